// The alarm's guards against its own faults: never a silent alarm, a failed
// alarm never blocks the next day's, Apply never takes a time that is not one,
// and a click sound that cannot be played never blocks the switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/alarm_fixture.h"

namespace dorvane::testing {
namespace {

class AlarmSafeguardsTest : public AlarmFixture {};

size_t Count(const std::vector<Beep>& beeps, Beep kind) {
    size_t n = 0;
    for (Beep b : beeps) n += b == kind;
    return n;
}

// An alarm whose own sound cannot be opened or played rings the bundled sound.
TEST_F(AlarmSafeguardsTest, AnUnplayableSoundRingsTheBundledAlarm) {
    const struct {
        const char* name;
        bool createSound;
        const char* openError;
        bool emptyPath;
    } cases[] = {
        {"missing file", false, "", false},
        {"unopenable file", true, "Could not determine type of stream.", false},
        {"empty sound path", false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dropForm();
        alarmDevice.log.clear();
        const std::string bundled = programFile("alarm.mp3");
        std::string sound = programPath(std::string("own-") + c.name + ".wav");
        if (c.createSound) programFile(std::string("own-") + c.name + ".wav");
        if (*c.openError) alarmDevice.openErrors[sound] = c.openError;
        if (c.emptyPath) sound.clear();
        start("07:29:59", "07:30", sound);
        second();
        EXPECT_TRUE(indicatorShown());
        EXPECT_EQ(form->AlarmSounding(), 1);
        EXPECT_TRUE(alarmDevice.playing);
        EXPECT_EQ(alarmDevice.openPath, bundled);
        const std::vector<std::string> tail(alarmDevice.log.end() - 2, alarmDevice.log.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"open " + bundled, "play notify"}));
        EXPECT_TRUE(desktop.beeps.empty());
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

TEST_F(AlarmSafeguardsTest, WhenTheBundledAlarmFailsTooItBeepsOnceASecondThroughTheMinute) {
    alarmDevice.openErrorForAll = "Resource not found.";
    programFile("alarm.mp3");
    start("07:29:58", "07:30", programFile("wake.wav"));
    size_t beepsBefore = 0;
    until("07:30:59", [&] {
        if (now() >= "07:30:00") {
            EXPECT_EQ(desktop.beeps.size(), ++beepsBefore) << now();
            EXPECT_TRUE(indicatorShown()) << now();
        } else {
            EXPECT_TRUE(desktop.beeps.empty());
        }
    });
    EXPECT_EQ(Count(desktop.beeps, Beep::Alarm), 60u);
    until("07:31:30");
    EXPECT_EQ(desktop.beeps.size(), 60u);
    EXPECT_FALSE(indicatorShown());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(AlarmSafeguardsTest, TheIndicatorStopsTheBeepsAsItStopsASound) {
    alarmDevice.openErrorForAll = "Resource not found.";
    start("07:29:59", "07:30", programPath("missing.wav"));  // and no alarm.mp3
    until("07:30:10");
    ASSERT_EQ(desktop.beeps.size(), 11u);
    form->Buzz.onClick();
    // As for any silent alarm: the player has no device to stop, which the error box says.
    EXPECT_EQ(dialogs.boxes,
              (std::vector<ShownBox>{{"Dorvane", "No MCI device open.", BoxIcon::Error}}));
    EXPECT_FALSE(indicatorShown());
    EXPECT_EQ(form->AlarmSilenced(), 1);
    until("07:30:59");
    EXPECT_EQ(desktop.beeps.size(), 11u);
}

TEST_F(AlarmSafeguardsTest, DisarmingStopsTheBeeps) {
    start("07:29:59", "07:30", programPath("missing.wav"));
    until("07:30:05");
    form->Image2.onClick();
    EXPECT_EQ(form->AlarmArmed(), 0);
    until("07:30:30");
    EXPECT_EQ(desktop.beeps.size(), 6u);
}

// A sound that opens but does not play stands still before its end: after two
// ticks the bundled sound takes over, and after two more the beeps.
TEST_F(AlarmSafeguardsTest, ASoundThatOpensButDoesNotPlayGivesWayToTheBundledAlarm) {
    const std::string bundled = programFile("alarm.mp3");
    const std::string sound = programFile("wake.wav");
    alarmDevice.playFails = true;
    start("07:29:59", "07:30", sound);
    second();
    alarmDevice.playFails = false;  // only the own sound fails
    until("07:30:06");
    // The bundled sound (5 s) ends at 07:30:07; the next pass keeps to it, the own sound
    // is not tried again within the minute.
    EXPECT_EQ(openedAt, (std::vector<std::string>{"07:30:00 " + sound, "07:30:02 " + bundled}));
    EXPECT_TRUE(alarmDevice.playing);
    second();
    EXPECT_EQ(openedAt.back(), "07:30:07 " + bundled);
    EXPECT_TRUE(alarmDevice.playing);
    EXPECT_TRUE(desktop.beeps.empty());
}

TEST_F(AlarmSafeguardsTest, WhenNothingPlaysAtAllTheBeepsTakeOver) {
    const std::string bundled = programFile("alarm.mp3");
    const std::string sound = programFile("wake.wav");
    alarmDevice.playFails = true;
    start("07:29:59", "07:30", sound);
    until("07:30:59");
    EXPECT_EQ(openedAt, (std::vector<std::string>{"07:30:00 " + sound, "07:30:02 " + bundled}));
    EXPECT_EQ(Count(desktop.beeps, Beep::Alarm), 56u);  // from 07:30:04 on
}

// After a silent alarm, the follow-up minute frees the alarm player, so the
// alarm rings again the next day.
TEST_F(AlarmSafeguardsTest, ASilentAlarmDoesNotBlockTheNextDaysAlarm) {
    alarmDevice.openErrorForAll = "Resource not found.";
    start("07:29:59", "07:30", programFile("wake.wav"));
    until("07:30:59", [&] { EXPECT_EQ(form->AlarmSounding(), 1) << now(); });
    second();
    EXPECT_EQ(form->AlarmSounding(), 0);
    EXPECT_FALSE(indicatorShown());

    clock.set(2026, 12, 15, 7, 29, 59);
    const size_t opens = alarmDevice.opens.size();
    const size_t beeps = desktop.beeps.size();
    second();
    EXPECT_TRUE(indicatorShown());
    EXPECT_GT(alarmDevice.opens.size(), opens);
    EXPECT_EQ(desktop.beeps.size(), beeps + 1);
}

// A sound played without a notice request brings no end notice; the
// follow-up minute frees the player all the same.
TEST_F(AlarmSafeguardsTest, ASoundThatEndedUnnoticedDoesNotBlockTheNextDaysAlarm) {
    const std::string sound = programFile("wake.wav");
    start("07:29:59", "07:30", sound);
    second();
    ASSERT_TRUE(alarmDevice.playing);
    alarmDevice.noticePending = false;  // its notice is lost
    until("07:30:59");
    EXPECT_EQ(form->AlarmSounding(), 1);
    EXPECT_FALSE(alarmDevice.playing);
    second();
    EXPECT_EQ(form->AlarmSounding(), 0);
    clock.set(2026, 12, 15, 7, 29, 59);
    openedAt.clear();
    second();
    EXPECT_EQ(openedAt, std::vector<std::string>{"07:30:00 " + sound});
}

TEST_F(AlarmSafeguardsTest, ApplyPadsOneDigitAndRefusesAnythingElseThatIsNotATime) {
    const struct {
        const char* hour;
        const char* minute;
        const char* takenHour;  // nullptr: refused
        const char* takenMinute;
    } cases[] = {
        {"7", "5", "07", "05"},    {"07", "30", "07", "30"},  {"23", "59", "23", "59"},
        {"0", "0", "00", "00"},    {"ab", "30", nullptr, ""}, {"24", "00", nullptr, ""},
        {"07", "60", nullptr, ""}, {"", "", nullptr, ""},     {"7 ", "30", nullptr, ""},
        {"07", "3x", nullptr, ""}, {"-1", "30", nullptr, ""}, {"123", "00", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hour) + ":" + c.minute);
        dropForm();
        desktop.beeps.clear();
        settings["Heure"] = "08";
        settings["Minutes"] = "00";
        settings["Son"] = programFile("wake.wav");
        at("12:00:00");
        TForm1& f = create();
        f.Changerdepeau1.onClick();
        f.Image10.onClick();  // a preview plays
        f.SetLastMinuteDigit(0);
        f.ComboBox1.setText(c.hour);
        f.ComboBox2.setText(c.minute);
        f.Button1.onClick();
        if (c.takenHour) {
            EXPECT_TRUE(desktop.beeps.empty());
            EXPECT_EQ(f.AlarmDigits(), Digits(std::string(c.takenHour) + c.takenMinute));
            EXPECT_EQ(f.ComboBox1.text(), c.takenHour);
            EXPECT_EQ(f.ComboBox2.text(), c.takenMinute);
            EXPECT_FALSE(f.Image9.visible());
            EXPECT_FALSE(alarmDevice.playing);
            EXPECT_EQ(f.LastMinuteDigit(), 99);
        } else {
            EXPECT_EQ(desktop.beeps, std::vector<Beep>{Beep::Default});
            EXPECT_EQ(f.AlarmDigits(), Digits("0800"));
            EXPECT_EQ(f.ComboBox1.text(), "08");
            EXPECT_EQ(f.ComboBox2.text(), "00");
            EXPECT_TRUE(f.Image9.visible());
            EXPECT_TRUE(f.Button1.visible());
            EXPECT_TRUE(alarmDevice.playing);  // nothing else happened
            EXPECT_EQ(f.LastMinuteDigit(), 0);
        }
        EXPECT_TRUE(dialogs.boxes.empty());
        // What the save at exit writes is always a time.
        f.SaveAndQuit();
        EXPECT_EQ(settings.text("Heure"), f.ComboBox1.text());
        EXPECT_EQ(settings.text("Minutes"), f.ComboBox2.text());
        EXPECT_EQ(settings.text("Heure").size(), 2u);
    }
}

TEST_F(AlarmSafeguardsTest, AClickSoundThatCannotBeOpenedNeverBlocksTheSwitch) {
    const std::string bip = programFile("bip.mp3");
    clickDevice.openErrors[bip] = "Could not determine type of stream.";
    start("12:00:00", "07:30", programFile("wake.wav"), false);
    form->Image2.onClick();
    EXPECT_EQ(form->AlarmArmed(), 1);
    EXPECT_TRUE(form->LedOn.visible());
    EXPECT_EQ(form->Image2.hint(), "Alarm activated");
    form->Image2.onClick();
    EXPECT_EQ(form->AlarmArmed(), 0);
    EXPECT_FALSE(form->LedOn.visible());
    EXPECT_EQ(form->Image2.hint(), "Alarm deactivated");
    EXPECT_EQ(clickDevice.opens, (std::vector<std::string>{bip, bip}));
    EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
}  // namespace dorvane::testing
