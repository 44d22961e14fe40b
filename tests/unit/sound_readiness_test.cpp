// The alarm's sound is made ready a little before the alarm minute, and otherwise only
// when the alarm panel (with its preview) is shown: the decision as a table, the tick
// asking the alarm player's device once per approach, and the panel asking it. Until the
// alarm minute the file the alarm will open is kept open ahead, and let go after it.
#include "alarm/sound_readiness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "unit/alarm_fixture.h"

namespace dorvane::testing {
namespace {

constexpr int At(int hour, int minute) {
    return hour * 60 + minute;
}

TEST(SoundReadiness, ReadyFromTwoMinutesBeforeTheArmedAlarmMinuteUntilItsEnd) {
    struct Case {
        const char* what;
        int now;
        std::optional<int> alarm;
        bool armed;
        bool ready;
        bool openAhead;  // the file the alarm will open is kept open ahead
    };
    const Case cases[] = {
        {"armed, hours ahead", At(7, 0), At(12, 0), true, false, false},
        {"armed, three minutes ahead", At(7, 27), At(7, 30), true, false, false},
        {"armed, two minutes ahead", At(7, 28), At(7, 30), true, true, true},
        {"armed, one minute ahead", At(7, 29), At(7, 30), true, true, true},
        {"armed, the alarm minute itself", At(7, 30), At(7, 30), true, true, false},
        {"armed, the follow-up minute", At(7, 31), At(7, 30), true, false, false},
        {"armed, a minute that has just passed is a day ahead", At(7, 40), At(7, 30), true, false,
         false},
        {"off, the alarm minute itself", At(7, 30), At(7, 30), false, false, false},
        {"off, one minute ahead", At(7, 29), At(7, 30), false, false, false},
        {"over midnight: 23:58 for 00:00", At(23, 58), At(0, 0), true, true, true},
        {"over midnight: 23:59 for 00:01", At(23, 59), At(0, 1), true, true, true},
        {"over midnight: 23:57 for 00:00 is too early", At(23, 57), At(0, 0), true, false, false},
        {"midnight itself", At(0, 0), At(0, 0), true, true, false},
        {"00:00 for 23:59 is a day ahead", At(0, 0), At(23, 59), true, false, false},
        {"alarm digits that are no time", At(7, 30), std::nullopt, true, false, false},
        {"an alarm minute out of the day", At(7, 30), 1440 + At(7, 30), true, false, false},
        {"a time out of the day", -1, At(0, 0), true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlarmSoundDueSoon({c.now, c.alarm, c.armed}), c.ready) << c.what;
        EXPECT_EQ(AlarmSoundOpenAhead({c.now, c.alarm, c.armed}), c.openAhead) << c.what;
    }
}

class SoundReadinessTickTest : public AlarmFixture {
  protected:
    // The alarm device was made ready before the alarm opened its first sound.
    bool readiedBeforeFirstOpen() const {
        const auto open =
            std::find_if(alarmDevice.log.begin(), alarmDevice.log.end(),
                         [](const std::string& entry) { return entry.rfind("open ", 0) == 0; });
        if (open == alarmDevice.log.end() || alarmDevice.readies.empty()) return false;
        // readies hold the number of commands before each call: the open's index or less.
        return alarmDevice.readies.front() <=
               static_cast<std::size_t>(open - alarmDevice.log.begin());
    }
    // Drops the form and forgets what its alarm device saw.
    void restart() {
        dropForm();
        alarmDevice.readies.clear();
        alarmDevice.log.clear();
        alarmDevice.opens.clear();
        alarmDevice.prepares.clear();
        clickDevice.readies.clear();
    }
    // The paths the alarm device was asked to open ahead, in order, each repeat shown once.
    std::vector<std::string> preparedPaths() const {
        std::vector<std::string> paths;
        for (const auto& p : alarmDevice.prepares)
            if (paths.empty() || paths.back() != p.path) paths.push_back(p.path);
        return paths;
    }
};

TEST_F(SoundReadinessTickTest, AnArmedAlarmReadiesItsDeviceOnceTwoMinutesBeforeItRings) {
    const std::string sound = programFile("wake.wav");
    start("07:20:00", "07:30", sound);
    until("07:27:59");
    EXPECT_TRUE(alarmDevice.readies.empty()) << "nothing loaded while the alarm is far";
    second();  // 07:28:00
    EXPECT_EQ(alarmDevice.readies.size(), 1u);
    EXPECT_TRUE(alarmDevice.opens.empty());
    until("07:32:00");
    ASSERT_FALSE(alarmDevice.opens.empty()) << "the alarm rang";
    EXPECT_EQ(alarmDevice.readies.size(), 1u) << "once for the whole approach and ring";
    EXPECT_TRUE(readiedBeforeFirstOpen());
    EXPECT_TRUE(clickDevice.readies.empty()) << "only the alarm's player";

    // The next day's approach asks again.
    at("07:27:59");
    tick();
    second();
    EXPECT_EQ(alarmDevice.readies.size(), 2u);
}

TEST_F(SoundReadinessTickTest, NothingIsReadiedWhenTheAlarmIsOffOrFar) {
    struct Case {
        const char* what;
        const char* alarm;
        bool armed;
    };
    for (const Case c : {Case{"off", "07:30", false}, Case{"hours later", "12:00", true},
                         Case{"just passed", "07:24", true}}) {
        SCOPED_TRACE(c.what);
        restart();
        start("07:25:00", c.alarm, programFile("wake.wav"), c.armed);
        until("07:36:00");
        EXPECT_TRUE(alarmDevice.readies.empty());
        EXPECT_TRUE(clickDevice.readies.empty());
    }
}

TEST_F(SoundReadinessTickTest, TheStartAndTheAlarmTimeChangesReadyAtTheirFirstTick) {
    // Started armed within the lead: the start's own tick readies, before any ring.
    const std::string sound = programFile("wake.wav");
    start("07:29:55", "07:30", sound);
    EXPECT_EQ(alarmDevice.readies.size(), 1u);
    EXPECT_TRUE(alarmDevice.opens.empty());

    // Armed by the switch within the lead of another time: the next tick readies.
    restart();
    start("07:29:00", "07:30", sound, /*armed=*/false);
    EXPECT_TRUE(alarmDevice.readies.empty());
    form->Image2Click();
    second();
    EXPECT_EQ(alarmDevice.readies.size(), 1u);
    until("07:30:01");
    EXPECT_TRUE(readiedBeforeFirstOpen());

    // Applied for a nearer time while armed for a far one: the next tick readies.
    restart();
    start("07:29:00", "12:00", sound);
    form->ComboBox1.setText("07");
    form->ComboBox2.setText("31");
    form->Button1Click();
    EXPECT_TRUE(alarmDevice.readies.empty());
    second();
    EXPECT_EQ(alarmDevice.readies.size(), 1u);
}

// The file the alarm opens at its minute is the one kept open ahead through the two minutes
// before (asked at every tick: a stale one is found at once), nothing is opened ahead in the
// minute itself, and the follow-up minute lets it go.
TEST_F(SoundReadinessTickTest, TheAlarmsFileIsOpenedAheadUntilItsMinuteAndLetGoAfter) {
    const std::string sound = programFile("wake.wav");
    start("07:20:00", "07:30", sound);
    until("07:27:59");
    EXPECT_TRUE(alarmDevice.prepares.empty()) << "nothing opened ahead while the alarm is far";
    second();  // 07:28:00
    ASSERT_EQ(alarmDevice.prepares.size(), 1u);
    until("07:29:59");
    EXPECT_EQ(alarmDevice.prepares.size(), 120u) << "every tick of the two minutes asks";
    EXPECT_EQ(preparedPaths(), std::vector<std::string>{sound});
    EXPECT_TRUE(alarmDevice.opens.empty());
    const std::size_t ahead = alarmDevice.prepares.size();

    until("07:30:30");
    ASSERT_FALSE(alarmDevice.opens.empty()) << "the alarm rang";
    EXPECT_EQ(alarmDevice.opens.front(), sound) << "the file opened ahead";
    EXPECT_EQ(alarmDevice.prepares.size(), ahead) << "nothing opened ahead in the alarm minute";
    until("07:31:00");
    EXPECT_EQ(preparedPaths(), (std::vector<std::string>{sound, ""})) << "let go";
    until("07:40:00");
    EXPECT_EQ(alarmDevice.prepares.size(), ahead + 1);
}

// What is opened ahead is what the alarm will open, as it is at each tick: the bundled alarm when
// its own sound is no file, a sound chosen in the two minutes, nothing once the alarm is turned
// off or moved away.
TEST_F(SoundReadinessTickTest, WhatIsOpenedAheadFollowsTheAlarmsSoundAndSwitch) {
    const std::string sound = programFile("wake.wav");
    const std::string other = programFile("other.wav");
    const struct {
        const char* what;
        std::string sound;
        void (*change)(TForm1&, const std::string& other);  // at 07:29:00
        std::vector<std::string> prepared;
    } cases[] = {
        {"its own sound", sound, nullptr, {sound}},
        {"its own sound missing", programPath("missing.wav"), nullptr, {programPath("alarm.mp3")}},
        {"another sound chosen",
         sound,
         [](TForm1& f, const std::string& o) { f.SetSoundPath(o); },
         {sound, other}},
        {"turned off", sound, [](TForm1& f, const std::string&) { f.Image2Click(); }, {sound, ""}},
        {"moved to the evening",
         sound,
         [](TForm1& f, const std::string&) {
             f.ComboBox1.setText("19");
             f.Button1Click();
         },
         {sound, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        start("07:27:30", "07:30", c.sound);
        until("07:29:00");
        if (c.change) c.change(*form, other);
        until("07:29:59");
        EXPECT_EQ(preparedPaths(), c.prepared);
        EXPECT_TRUE(alarmDevice.opens.empty()) << "nothing opened before the minute";
    }
}

// The configuration panel readies the alarm player's device, so that its preview is on time,
// whatever the alarm; nothing else on the panel's way does.
TEST_F(SoundReadinessTickTest, ShowingTheAlarmPanelReadiesThePreviewsDevice) {
    start("07:25:00", "12:00", programFile("wake.wav"), /*armed=*/false);
    second();
    EXPECT_TRUE(alarmDevice.readies.empty());
    form->Changerdepeau1Click();
    EXPECT_EQ(alarmDevice.readies.size(), 1u);
    EXPECT_TRUE(alarmDevice.log.empty()) << "nothing opened or played";
    EXPECT_TRUE(clickDevice.readies.empty());
}

TEST_F(SoundReadinessTickTest, ALateRingAfterAJumpReadiesBeforeItOpens) {
    const std::string sound = programFile("wake.wav");
    start("07:20:00", "07:30", sound);
    at("07:34:10");  // the machine slept through the alarm minute
    tick();
    ASSERT_EQ(alarmDevice.opens.size(), 1u) << "the late ring";
    ASSERT_EQ(alarmDevice.readies.size(), 1u);
    EXPECT_TRUE(readiedBeforeFirstOpen());
}

}  // namespace
}  // namespace dorvane::testing
