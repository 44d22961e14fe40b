// The alarm through whole minutes of ticks: passes of a sound with and without
// the loop box, the stop indicator, a preview at the alarm minute, arming and
// Apply inside the alarm minute, the follow-up minute across hours and midnight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/alarm_fixture.h"

namespace dorvane::testing {
namespace {

class AlarmEdgeTest : public AlarmFixture {};

TEST_F(AlarmEdgeTest, WithoutLoopTheSoundStartsAgainAfterEachPassUntilTheFollowUpMinute) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 7000;
    start("07:29:58", "07:30", sound);
    until("07:30:59", [&] {
        // Zero-padded times compare as text in clock order within one day.
        if (now() >= "07:30:00") {
            EXPECT_TRUE(indicatorShown()) << now();
            EXPECT_EQ(form->AlarmSounding(), 1) << now();
        }
    });
    // Each pass ends after 7 s and the tick that brings its notice starts the next.
    const std::vector<std::string> starts = {"07:30:00", "07:30:07", "07:30:14",
                                             "07:30:21", "07:30:28", "07:30:35",
                                             "07:30:42", "07:30:49", "07:30:56"};
    std::vector<std::string> expected;
    for (const auto& t : starts) expected.push_back(t + " " + sound);
    EXPECT_EQ(openedAt, expected);
    EXPECT_EQ(alarmDevice.rewinds, 0);

    // The pass opened at 07:30:56 would run to 07:31:03, so the stop at 07:31:00 cuts it off.
    // Clearing the log leaves just that tick's commands.
    alarmDevice.log.clear();
    second();  // 07:31:00, the last pass still plays
    EXPECT_EQ(alarmDevice.log, std::vector<std::string>{"stop"});
    EXPECT_FALSE(indicatorShown());
    EXPECT_EQ(form->AlarmSounding(), 0);
    // The silenced mark outlives the stop by one tick, then clears while 07:31 still runs; the
    // remaining ticks must not open the sound again.
    EXPECT_EQ(form->AlarmSilenced(), 1);
    second();
    EXPECT_EQ(form->AlarmSilenced(), 0);
    until("07:32:00");
    EXPECT_EQ(openedAt.size(), starts.size());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(AlarmEdgeTest, WithLoopTheSoundPlaysWithoutGapsUntilTheFollowUpMinute) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 7000;
    start("07:29:58", "07:30", sound, true, true);
    until("07:30:59", [&] {
        if (now() >= "07:30:00") {
            EXPECT_TRUE(alarmDevice.playing) << now();
        }
    });
    EXPECT_EQ(openedAt, std::vector<std::string>{"07:30:00 " + sound});
    EXPECT_EQ(alarmDevice.rewinds, 8);  // at :07, :14 ... :56
    second();
    EXPECT_FALSE(alarmDevice.playing);
    EXPECT_FALSE(indicatorShown());
    // The stop's aborted notice finds the position before the end: no replay.
    second();
    EXPECT_FALSE(alarmDevice.playing);
    EXPECT_EQ(form->AlarmSounding(), 0);
    EXPECT_EQ(form->AlarmSilenced(), 0);
}

TEST_F(AlarmEdgeTest, AClickOnTheIndicatorSilencesTheMinuteAndTheAlarmRingsNextDay) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 5000;
    start("07:29:59", "07:30", sound);
    until("07:30:20");
    ASSERT_TRUE(indicatorShown());
    // The passes opened at :00, :05, :10, :15 and :20 are already counted, so a later opening
    // would show as a larger number.
    const size_t opens = openedAt.size();
    alarmDevice.log.clear();
    form->Buzz.onClick();
    EXPECT_EQ(alarmDevice.log, std::vector<std::string>{"stop"});
    EXPECT_FALSE(indicatorShown());
    until("07:30:59", [&] {
        EXPECT_FALSE(indicatorShown()) << now();
        EXPECT_EQ(form->AlarmSilenced(), 1) << now();
    });
    EXPECT_EQ(openedAt.size(), opens);
    // After a click the mark clears on the first tick of 07:31, one tick earlier than after an
    // alarm stopped by the follow-up minute.
    second();
    EXPECT_EQ(form->AlarmSilenced(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());

    // The clock jumps to one second before the alarm with no ticks between, so the state the
    // 07:31:00 tick left behind must be enough for it to ring again.
    clock.set(2026, 12, 15, 7, 29, 59);
    openedAt.clear();
    second();
    EXPECT_TRUE(indicatorShown());
    EXPECT_EQ(openedAt, std::vector<std::string>{"07:30:00 " + sound});
}

TEST_F(AlarmEdgeTest, TheFollowUpMinuteCarriesOverHoursAndMidnight) {
    const struct {
        const char* alarm;
        const char* before;
        const char* lastOfMinute;
        const char* followUp;
    } cases[] = {
        {"07:29", "07:28:59", "07:29:59", "07:30:00"},
        {"09:59", "09:58:59", "09:59:59", "10:00:00"},
        {"23:59", "23:58:59", "23:59:59", "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alarm);
        // create() keeps an existing form, so each case drops the last one to have its stored
        // alarm read by a new TForm1.
        dropForm();
        const std::string sound = programFile("wake.wav");
        alarmDevice.lengths[sound] = 120000;  // longer than the minute
        start(c.before, c.alarm, sound);
        // This is 59 s into a 120 s sound, so only the follow-up minute can end it one tick later;
        // for 23:59 that tick is 00:00:00.
        until(c.lastOfMinute);
        EXPECT_TRUE(alarmDevice.playing);
        EXPECT_TRUE(indicatorShown());
        second();
        EXPECT_EQ(now(), c.followUp);
        EXPECT_FALSE(alarmDevice.playing);
        EXPECT_FALSE(indicatorShown());
    }
}

TEST_F(AlarmEdgeTest, APreviewSoundingAtTheAlarmMinuteDelaysTheAlarmUntilItEnds) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 10000;
    start("07:29:55", "07:30", sound);
    form->Changerdepeau1.onClick();
    form->Image10.onClick();  // the preview, 10 s
    ASSERT_EQ(form->AlarmSounding(), 1);
    // The preview started at 07:29:55 has reached 9 s at 07:30:04 and still holds the player, so
    // five ticks of the alarm minute go by without ringing.
    until("07:30:04", [&] { EXPECT_FALSE(indicatorShown()) << now(); });
    // The preview was opened by a click; openedAt records only openings made during the tick of
    // second().
    EXPECT_TRUE(openedAt.empty());
    second();  // 07:30:05: the preview's end is noticed, the alarm starts
    EXPECT_TRUE(indicatorShown());
    EXPECT_EQ(openedAt, std::vector<std::string>{"07:30:05 " + sound});
}

TEST_F(AlarmEdgeTest, ArmingInsideTheAlarmMinuteRingsAtTheNextTick) {
    const std::string sound = programFile("wake.wav");
    start("07:30:40", "07:30", sound, false);
    EXPECT_FALSE(indicatorShown());
    // The click only arms; the sound opens when the next tick checks the minute.
    form->Image2.onClick();
    EXPECT_EQ(form->AlarmArmed(), 1);
    second();
    EXPECT_TRUE(indicatorShown());
    EXPECT_EQ(openedAt, std::vector<std::string>{"07:30:41 " + sound});
}

TEST_F(AlarmEdgeTest, StartingArmedInsideTheAlarmMinuteRingsAtTheFirstTick) {
    const std::string sound = programFile("wake.wav");
    start("07:30:30", "07:30", sound);
    EXPECT_TRUE(indicatorShown());
    // No second() has run, so the alarm started within FormCreate; openedAt is still empty and the
    // device's own list of openings is read instead.
    EXPECT_EQ(alarmDevice.opens, std::vector<std::string>{sound});
    EXPECT_TRUE(alarmDevice.playing);
}

TEST_F(AlarmEdgeTest, ApplyingTheCurrentMinuteRingsAtTheNextTickAndRedrawsTheFace) {
    const std::string sound = programFile("wake.wav");
    start("07:30:10", "08:00", sound);
    form->Changerdepeau1.onClick();
    form->ComboBox1.setText("07");
    form->ComboBox2.setText("30");
    // Taken with the panel already open, so the click and the tick together may present the face
    // just once.
    const int presents = alphaForm.presentCount;
    form->Button1.onClick();
    EXPECT_FALSE(indicatorShown());
    second();
    EXPECT_TRUE(indicatorShown());
    EXPECT_EQ(openedAt, std::vector<std::string>{"07:30:11 " + sound});
    // The minute is still 07:30, so the redraw comes from Apply and not from a change of time;
    // both groups of digits now read 0730.
    EXPECT_EQ(alphaForm.presentCount, presents + 1);
    EXPECT_EQ(alphaForm.lastPresented, expectedFace("0730", "0730"));
}

}  // namespace
}  // namespace dorvane::testing
