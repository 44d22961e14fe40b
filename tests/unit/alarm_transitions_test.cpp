// Every transition of the alarm's state, as one table: the flags before, the
// event and its condition, then the flags after, the stop indicator and the
// commands the alarm player sent to its device.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

// Alarm at 07:30: 07:30 is its minute, 07:31 the follow-up minute.
struct Flags {
    // Written through the setters before the event and compared with the getters after it; the
    // table uses only 0 and 1.
    int armed;
    int sounding;
    int silenced;
    // One value drives both visible and animate on Buzz, so a row cannot describe an indicator
    // that is shown but standing still.
    bool indicator;  // shown: visible and animating
};

// What the alarm player's device is doing before the event.
enum class Device {
    Closed,   // nothing was ever opened
    Playing,  // 5 s sound at 2 s
    AtEnd,    // the sound ran out: position = length, not playing
    Stopped,  // opened, stopped half-way
};

// Each value becomes one direct call on the form. The ticks hand AlarmStep four digits of hour and
// minute, without the seconds.
enum class Event {
    TickAlarmMinute,  // a tick at 07:30:20
    TickFollowUp,     // a tick at 07:31:05
    TickOther,        // a tick at 12:00:00
    Notice,           // the player's end-of-sound notice
    IndicatorClick,
    SwitchClick,
    Apply,  // boxes 07 / 30
    Cancel,
    PreviewClick,
    SoundChosen,  // the chooser answers other.wav
};

// The rows are filled by position, so a new field here shifts the initializers of the whole table.
struct Row {
    const char* name;
    Flags from;
    Device device;
    bool loop;
    Event event;
    Flags to;
    // Compared whole and in order; an empty list means the event must send the device nothing.
    std::vector<std::string> calls;  // the device's log; paths cut to file names
};

// Two mixed states come back in several rows: sounding 1 with the indicator false is a preview,
// and sounding 0 with the indicator true and the device AtEnd is the gap between two passes of a
// ringing alarm.
const std::vector<Row> kRows = {
    // trigger check
    {"Waiting rings in the alarm minute",
     {1, 0, 0, false},
     Device::Closed,
     false,
     Event::TickAlarmMinute,
     {1, 1, 0, true},
     {"open sound.wav", "play notify"}},
    {"Waiting stays outside the alarm minute",
     {1, 0, 0, false},
     Device::Closed,
     false,
     Event::TickOther,
     {1, 0, 0, false},
     {}},
    {"Disarmed does not ring",
     {0, 0, 0, false},
     Device::Closed,
     false,
     Event::TickAlarmMinute,
     {0, 0, 0, false},
     {}},
    {"Ringing does not start again",
     {1, 1, 0, true},
     Device::Playing,
     false,
     Event::TickAlarmMinute,
     {1, 1, 0, true},
     {}},
    {"Dismissed stays dismissed in the alarm minute",
     {1, 0, 1, false},
     Device::Stopped,
     false,
     Event::TickAlarmMinute,
     {1, 0, 1, false},
     {}},
    {"a preview sounding blocks the trigger",
     {1, 1, 0, false},
     Device::Playing,
     false,
     Event::TickAlarmMinute,
     {1, 1, 0, false},
     {}},
    // end-of-sound notice
    {"the end without loop frees the player, indicator kept",
     {1, 1, 0, true},
     Device::AtEnd,
     false,
     Event::Notice,
     {1, 0, 0, true},
     {}},
    {"the end with loop plays again",
     {1, 1, 0, true},
     Device::AtEnd,
     true,
     Event::Notice,
     {1, 1, 0, true},
     {"rewind", "play notify"}},
    {"a stopped play's notice changes nothing",
     {1, 1, 0, true},
     Device::Stopped,
     false,
     Event::Notice,
     {1, 1, 0, true},
     {}},
    {"a stopped play's notice does not loop",
     {1, 1, 0, true},
     Device::Stopped,
     true,
     Event::Notice,
     {1, 1, 0, true},
     {}},
    {"a preview's end frees the player while disarmed",
     {0, 1, 0, false},
     Device::AtEnd,
     false,
     Event::Notice,
     {0, 0, 0, false},
     {}},
    // the stop indicator
    {"a click on the indicator dismisses Ringing",
     {1, 1, 0, true},
     Device::Playing,
     false,
     Event::IndicatorClick,
     {1, 0, 1, false},
     {"stop"}},
    {"a click between two passes dismisses",
     {1, 0, 0, true},
     Device::AtEnd,
     false,
     Event::IndicatorClick,
     {1, 0, 1, false},
     {"stop"}},
    // re-arm and auto-stop in the follow-up minute
    {"Dismissed becomes Waiting",
     {1, 0, 1, false},
     Device::Stopped,
     false,
     Event::TickFollowUp,
     {1, 0, 0, false},
     {}},
    {"a ringing sound is stopped",
     {1, 1, 0, true},
     Device::Playing,
     false,
     Event::TickFollowUp,
     {1, 0, 1, false},
     {"stop"}},
    {"a preview is stopped also when disarmed",
     {0, 1, 0, false},
     Device::Playing,
     false,
     Event::TickFollowUp,
     {0, 0, 1, false},
     {"stop"}},
    {"the indicator between passes is hidden",
     {1, 0, 0, true},
     Device::AtEnd,
     false,
     Event::TickFollowUp,
     {1, 0, 0, false},
     {}},
    // the alarm switch
    {"disarming while it rings stops it",
     {1, 1, 0, true},
     Device::Playing,
     false,
     Event::SwitchClick,
     {0, 0, 0, false},
     {"stop"}},
    {"disarming between passes hides nothing",
     {1, 0, 0, true},
     Device::AtEnd,
     false,
     Event::SwitchClick,
     {0, 0, 0, true},
     {}},
    {"disarming Dismissed clears the silence",
     {1, 0, 1, false},
     Device::Stopped,
     false,
     Event::SwitchClick,
     {0, 0, 0, false},
     {}},
    {"arming gives Waiting",
     {0, 0, 0, false},
     Device::Closed,
     false,
     Event::SwitchClick,
     {1, 0, 0, false},
     {}},
    {"arming during a preview gives Ringing",
     {0, 1, 0, false},
     Device::Playing,
     false,
     Event::SwitchClick,
     {1, 1, 0, false},
     {}},
    // the panel
    {"Apply stops a playing sound",
     {1, 1, 1, false},
     Device::Playing,
     false,
     Event::Apply,
     {1, 0, 0, false},
     {"stop"}},
    {"Apply leaves a player that does not play",
     {1, 1, 1, true},
     Device::AtEnd,
     false,
     Event::Apply,
     {1, 1, 0, true},
     {}},
    {"Cancel stops a playing sound",
     {1, 1, 0, true},
     Device::Playing,
     false,
     Event::Cancel,
     {1, 0, 0, true},
     {"stop"}},
    {"Cancel keeps the silence",
     {1, 0, 1, false},
     Device::Stopped,
     false,
     Event::Cancel,
     {1, 0, 1, false},
     {}},
    {"a preview click stops what sounds",
     {1, 1, 0, true},
     Device::Playing,
     false,
     Event::PreviewClick,
     {1, 0, 0, true},
     {"stop"}},
    {"a preview click plays the sound, no indicator",
     {1, 0, 0, false},
     Device::Closed,
     false,
     Event::PreviewClick,
     {1, 1, 0, false},
     {"open sound.wav", "play notify"}},
    {"a chosen sound frees the player and the sound goes on",
     {1, 1, 0, true},
     Device::Playing,
     false,
     Event::SoundChosen,
     {1, 0, 0, true},
     {}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// FormFixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class AlarmTransitionsTest : public FormFixture, public ::testing::WithParamInterface<Row> {};

// Turns "open <folder>sound.wav" into "open sound.wav"; an entry without the folder, such as "play
// notify", comes back unchanged. The folder must end with its separator for the bare name to
// remain.
std::string FileNamesOnly(std::string entry, const std::string& dir) {
    // The search restarts from the beginning after each cut and ends when nothing matches. An
    // empty dir would match at 0 for ever, so it must not be empty.
    for (auto at = entry.find(dir); at != std::string::npos; at = entry.find(dir)) {
        entry.erase(at, dir.size());
    }
    return entry;
}

// The start state is written straight into the form and the fake device, not reached by earlier
// events, so each row tests one transition alone and can start from any combination of flags.
TEST_P(AlarmTransitionsTest, Row) {
    {
        const Row& row = GetParam();
        SCOPED_TRACE(row.name);
        TForm1& f = construct();
        const std::string sound = programFile("sound.wav");
        f.SetSoundPath(sound);
        f.SetAlarmDigits(DigitsOf("0730"));
        // The boxes hold the same time as the alarm digits, so the Apply rows keep the alarm at
        // 07:30.
        f.ComboBox1.setText("07");
        f.ComboBox2.setText("30");
        f.CheckBox1.setChecked(row.loop);

        f.SetAlarmArmed(row.from.armed);
        f.SetAlarmSounding(row.from.sounding);
        f.SetAlarmSilenced(row.from.silenced);
        f.Buzz.setVisible(row.from.indicator);
        f.Buzz.setAnimate(row.from.indicator);
        if (row.device != Device::Closed) {
            f.MediaPlayer1.FileName = sound;
            f.MediaPlayer1.Open();
            // A Stopped device is opened but never played; its half-way position comes from the
            // assignment below.
            if (row.device != Device::Stopped) f.MediaPlayer1.Play();
            alarmDevice.positionMs = 2000;
            // Has to follow the assignment of the position, which would otherwise replace the end
            // position with 2000.
            if (row.device == Device::AtEnd) alarmDevice.finish();
            // Drops what the setup left queued, so that the event below is the only thing acting
            // on the form.
            alarmDevice.queued.clear();
        }
        // Without this the Open and Play of the setup would show up in the calls compared with the
        // row.
        alarmDevice.log.clear();

        switch (row.event) {
            case Event::TickAlarmMinute:
                f.AlarmStep(Digits("0730"));
                break;
            case Event::TickFollowUp:
                f.AlarmStep(Digits("0731"));
                break;
            case Event::TickOther:
                f.AlarmStep(Digits("1200"));
                break;
            case Event::Notice:
                // The reason is Successful in every Notice row, so what differs is the device:
                // AtEnd without loop takes sounding from 1 to 0, while Stopped leaves it at 1.
                f.MediaPlayer1Notify(NotifyReason::Successful);
                break;
            case Event::IndicatorClick:
                f.BuzzClick();
                break;
            case Event::SwitchClick:
                // The same click arms and disarms; the armed flag the row starts from decides the
                // direction.
                f.Image2Click();
                break;
            case Event::Apply:
                f.Button1Click();
                break;
            case Event::Cancel:
                f.Button2Click();
                break;
            case Event::PreviewClick:
                f.Image10Click();
                break;
            case Event::SoundChosen:
                // The answer must be in place before the click, since the handler asks the chooser
                // while it runs.
                dialogs.chooserAnswer = programPath("other.wav");
                f.Image12Click();
                break;
        }

        EXPECT_EQ(f.AlarmArmed(), row.to.armed);
        EXPECT_EQ(f.AlarmSounding(), row.to.sounding);
        EXPECT_EQ(f.AlarmSilenced(), row.to.silenced);
        EXPECT_EQ(f.Buzz.visible(), row.to.indicator);
        EXPECT_EQ(f.Buzz.animate(), row.to.indicator);
        // The setup sets the armed flag without touching the lamp, so LedOn is expected only after
        // a switch click that ends armed. "Waiting rings in the alarm minute" ends with armed 1
        // and still expects it hidden.
        EXPECT_EQ(f.LedOn.visible(), row.to.armed == 1 && row.event == Event::SwitchClick);
        std::vector<std::string> calls;
        for (const auto& entry : alarmDevice.log) {
            calls.push_back(FileNamesOnly(entry, programFolder()));
        }
        EXPECT_EQ(calls, row.calls);
        // No transition in the table may open a message box or fall back to the beeps, so both are
        // checked for every row.
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_TRUE(desktop.beeps.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AlarmTransitionsTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name once. "a stopped play's notice does not loop" becomes
                             // "a_stopped_plays_notice_does_not_loop", so two rows that differ
                             // only in punctuation would clash.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 // The cast matters because isalnum is undefined for a negative
                                 // char.
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                                 else if (*c == ' ')
                                     name += '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace dorvane::testing
