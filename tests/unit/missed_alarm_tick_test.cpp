// Missed alarms through the whole clock: a jump of the clock over the alarm
// minute rings late for a full minute or shows the "Missed alarm" balloon, a
// clock set back or a fall-back hour does not ring the minute twice, the
// spring-forward day rings an alarm of the skipped hour, a sleep while ringing
// stops the sound; and every time the alarm rings again the next day.
#include <gtest/gtest.h>

#include <string>

#include "unit/alarm_fixture.h"

namespace dorvane::testing {
namespace {

class MissedAlarmTickTest : public AlarmFixture {
  protected:
    // The clock jumps to `time` (same day) and ticks once.
    void jump(const std::string& time) {
        at(time);
        tick();
    }

    // Goes to 07:29:58 of the next day and checks that 07:30 rings.
    void expectRingsNextDay() {
        const LocalTime& t = clock.current();
        clock.set(t.year, t.month, t.day, 23, 0, 0);
        clock.advance(86400 - 23 * 3600 + 7 * 3600 + 29 * 60 + 58);
        tick();
        ASSERT_EQ(now(), "07:29:58");
        const size_t opens = alarmDevice.opens.size();
        until("07:30:00");
        EXPECT_EQ(alarmDevice.opens.size(), opens + 1) << "no ring the next day";
        EXPECT_TRUE(indicatorShown());
    }
};

TEST_F(MissedAlarmTickTest, AJumpOverTheMinuteRingsAFullMinuteFromTheWake) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 7000;
    start("07:20:00", "07:30", sound);
    jump("07:34:10");
    EXPECT_TRUE(indicatorShown());
    EXPECT_EQ(form->AlarmSounding(), 1);
    ASSERT_EQ(alarmDevice.opens.size(), 1u);
    EXPECT_EQ(alarmDevice.opens.back(), sound);
    // Without loop the 7 s sound starts again after each pass, as in the alarm minute.
    until("07:35:09", [&] { EXPECT_TRUE(indicatorShown()) << now(); });
    EXPECT_EQ(alarmDevice.opens.size(), 9u);  // 07:34:10, :17 ... 07:35:06
    EXPECT_TRUE(alarmDevice.playing);
    second();  // 07:35:10: sixty seconds after the late start
    EXPECT_FALSE(alarmDevice.playing);
    EXPECT_FALSE(indicatorShown());
    EXPECT_EQ(form->AlarmSounding(), 0);
    second();
    EXPECT_EQ(form->AlarmSilenced(), 0);
    until("07:40:00");
    EXPECT_EQ(alarmDevice.opens.size(), 9u);
    EXPECT_TRUE(balloon.shown.empty());
    EXPECT_EQ(form->AlarmArmed(), 1);
    expectRingsNextDay();
}

TEST_F(MissedAlarmTickTest, ALateRingLandingInTheFollowUpMinuteLoopsForAFullMinute) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 7000;
    start("07:29:50", "07:30", sound, true, true);
    jump("07:31:30");
    EXPECT_TRUE(indicatorShown());
    until("07:32:29", [&] { EXPECT_TRUE(alarmDevice.playing) << now(); });
    EXPECT_EQ(alarmDevice.opens.size(), 1u);
    second();  // 07:32:30
    EXPECT_FALSE(alarmDevice.playing);
    EXPECT_FALSE(indicatorShown());
    until("07:33:00");
    EXPECT_EQ(form->AlarmSounding(), 0);
    EXPECT_EQ(form->AlarmSilenced(), 0);
    expectRingsNextDay();
}

TEST_F(MissedAlarmTickTest, AClickOnTheIndicatorSilencesTheLateRing) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 5000;
    start("07:20:00", "07:30", sound);
    jump("07:36:00");
    until("07:36:20");
    form->Buzz.onClick();
    EXPECT_FALSE(alarmDevice.playing);
    const size_t opens = alarmDevice.opens.size();
    until("07:38:00");
    EXPECT_EQ(alarmDevice.opens.size(), opens);
    EXPECT_EQ(form->AlarmSilenced(), 0);
    expectRingsNextDay();
}

TEST_F(MissedAlarmTickTest, TooLateShowsTheMissedAlarmBalloonAndStaysArmed) {
    const std::string sound = programFile("wake.wav");
    start("07:00:00", "07:30", sound);
    jump("07:50:00");
    ASSERT_EQ(balloon.shown.size(), 1u);
    EXPECT_EQ(balloon.shown[0].title, "Missed alarm");
    EXPECT_EQ(balloon.shown[0].text, "07:30");
    EXPECT_EQ(balloon.shown[0].icon, BalloonIcon::Information);
    const Rect b = form->Form.bounds();
    EXPECT_EQ(balloon.shown[0].stem, (Point{b.x + b.w / 2, b.y + b.h}));
    EXPECT_TRUE(alarmDevice.opens.empty());
    EXPECT_FALSE(indicatorShown());
    runFor(120);
    EXPECT_EQ(balloon.shown.size(), 1u);
    EXPECT_TRUE(alarmDevice.opens.empty());
    EXPECT_EQ(form->AlarmArmed(), 1);
    expectRingsNextDay();
}

TEST_F(MissedAlarmTickTest, ADisarmedAlarmIsNeitherRungNorMissed) {
    start("07:00:00", "07:30", programFile("wake.wav"), false);
    jump("07:34:00");
    jump("09:00:00");
    EXPECT_TRUE(alarmDevice.opens.empty());
    EXPECT_TRUE(balloon.shown.empty());
}

TEST_F(MissedAlarmTickTest, AClockSetBackDoesNotRingTheMinuteTwice) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 60000;
    start("07:29:59", "07:30", sound, true, true);
    second();
    ASSERT_TRUE(alarmDevice.playing);
    until("07:30:20");
    // Set back out of the ringing minute: its follow-up minute would come only
    // after half a minute, so the sound stops at once.
    jump("07:29:50");
    EXPECT_FALSE(alarmDevice.playing);
    EXPECT_FALSE(indicatorShown());
    until("07:31:05", [&] { EXPECT_FALSE(alarmDevice.playing) << now(); });
    EXPECT_EQ(alarmDevice.opens.size(), 1u);
    EXPECT_EQ(form->AlarmSilenced(), 0);
    // Set back again an hour later, across the minute: still no second ring.
    jump("08:30:00");
    jump("07:29:55");
    until("07:32:00");
    EXPECT_EQ(alarmDevice.opens.size(), 1u);
    EXPECT_TRUE(balloon.shown.empty());
    expectRingsNextDay();
}

TEST_F(MissedAlarmTickTest, AClockSetBackIntoTheMinuteDuringALateRingDoesNotRingItAgain) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 7000;
    start("07:20:00", "07:30", sound);
    jump("07:34:10");
    until("07:34:30");
    const size_t opens = alarmDevice.opens.size();
    jump("07:30:05");
    EXPECT_FALSE(alarmDevice.playing);
    until("07:31:10", [&] { EXPECT_FALSE(indicatorShown()) << now(); });
    EXPECT_EQ(alarmDevice.opens.size(), opens);
    EXPECT_EQ(form->AlarmSilenced(), 0);
    expectRingsNextDay();
}

TEST_F(MissedAlarmTickTest, SleepingWhileItRingsStopsTheSoundOnWaking) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 7000;
    start("07:29:59", "07:30", sound, true, true);
    second();
    until("07:30:20");
    ASSERT_TRUE(alarmDevice.playing);
    jump("09:00:00");
    EXPECT_FALSE(alarmDevice.playing);
    EXPECT_FALSE(indicatorShown());
    EXPECT_EQ(form->AlarmSounding(), 0);
    second();
    second();
    EXPECT_EQ(form->AlarmSilenced(), 0);
    EXPECT_TRUE(balloon.shown.empty());
    expectRingsNextDay();
}

// Paris, 25 October 2026: 03:00 CEST becomes 02:00 CET.
TEST_F(MissedAlarmTickTest, TheFallBackHourRingsOnce) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 7000;
    clock.setUtcOffset(2 * 3600);
    clock.set(2026, 10, 25, 0, 0, 0);
    start("02:29:58", "02:30", sound);
    until("02:30:00");
    EXPECT_TRUE(indicatorShown());
    until("02:59:59");
    const size_t opens = alarmDevice.opens.size();
    EXPECT_GE(opens, 8u);
    clock.advance(1);
    clock.setUtcOffset(3600);
    tick();
    ASSERT_EQ(now(), "02:00:00");
    until("02:32:00", [&] { EXPECT_FALSE(indicatorShown()) << now(); });
    EXPECT_EQ(alarmDevice.opens.size(), opens);
    EXPECT_EQ(form->AlarmSilenced(), 0);
    EXPECT_EQ(form->AlarmSounding(), 0);
}

// Paris, 29 March 2026: 02:00 CET becomes 03:00 CEST.
TEST_F(MissedAlarmTickTest, OnTheSpringForwardDayAnAlarmOfTheSkippedHourRingsAtTheJump) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 7000;
    clock.setUtcOffset(3600);
    clock.set(2026, 3, 29, 0, 0, 0);
    start("01:59:58", "02:30", sound, true, true);
    second();
    clock.advance(1);
    clock.setUtcOffset(2 * 3600);
    tick();
    ASSERT_EQ(now(), "03:00:00");
    EXPECT_TRUE(indicatorShown());
    EXPECT_TRUE(alarmDevice.playing);
    until("03:00:59", [&] { EXPECT_TRUE(alarmDevice.playing) << now(); });
    second();
    EXPECT_FALSE(alarmDevice.playing);
    EXPECT_FALSE(indicatorShown());
    EXPECT_TRUE(balloon.shown.empty());
}

}  // namespace
}  // namespace dorvane::testing
