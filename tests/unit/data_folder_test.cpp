// An installed clock: the program in bin/, its own sounds in share/dorvane/ beside
// it. Every sound of its own, and the first sound setting, come from that folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/alarm_fixture.h"

namespace dorvane::testing {
namespace {

// Gives the data folder a temporary directory of its own, apart from the program's folder, so each
// expected path shows which of the two a sound came from. The tests place files under the same
// name in one folder, the other or both, then start the form, let the alarm come due or press a
// control, and read the path that reached the device, the settings, the chooser or the desktop.
class DataFolderTest : public AlarmFixture {
  protected:
    // The body runs after the members are built, so data exists here although it is declared
    // below. Joining an empty name leaves a separator at the end of the path.
    DataFolderTest() { process.dataDir = (data.path() / "").string(); }
    // Creates the file and returns its path, while dataPath only names one that need not exist.
    std::string dataFile(const std::string& name) { return data.write(name); }
    std::string dataPath(const std::string& name) const { return (data.path() / name).string(); }

    TempDir data;
};

TEST_F(DataFolderTest, AFirstStartChoosesTheInstalledAlarmSound) {
    settings.values.clear();
    settings.keyExists = false;
    // Qualified because the alarm fixture's own start, with its arguments, hides this one.
    FormFixture::start();
    EXPECT_EQ(settings.text("Son"), dataPath("alarm.mp3"));
    EXPECT_EQ(form->SoundPath(), dataPath("alarm.mp3"));
}

TEST_F(DataFolderTest, AStoredSoundPathIsKeptAsItIs) {
    // A path stored by an earlier run from a build tree still names its file.
    const std::string earlier = programFile("alarm.mp3");
    start("07:29:59", "07:30", earlier);
    EXPECT_EQ(form->SoundPath(), earlier);
    second();
    EXPECT_EQ(alarmDevice.openPath, earlier);
    EXPECT_EQ(settings.text("Son"), earlier);
}

TEST_F(DataFolderTest, AnUnplayableAlarmFallsBackToTheInstalledAlarmSound) {
    const std::string bundled = dataFile("alarm.mp3");
    programFile("alarm.mp3");  // not this one: the program's folder holds no sounds
    // The stored sound names a file that was never written, which forces the fallback.
    start("07:29:59", "07:30", programPath("gone.wav"));
    second();
    EXPECT_TRUE(alarmDevice.playing);
    EXPECT_EQ(alarmDevice.openPath, bundled);
    EXPECT_TRUE(desktop.beeps.empty());
}

TEST_F(DataFolderTest, TheSwitchSoundComesFromTheDataFolder) {
    const std::string bip = dataFile("bip.mp3");
    programFile("bip.mp3");
    start("12:00:00", "07:30", dataPath("alarm.mp3"), false);
    form->Image2.onClick();
    ASSERT_FALSE(clickDevice.log.empty());
    EXPECT_EQ(clickDevice.log.front(), "open " + bip);
    EXPECT_EQ(form->AlarmArmed(), 1);
}

TEST_F(DataFolderTest, WithNoSoundTheChooserOpensInTheDataFolder) {
    start("12:00:00", "07:30", "", false);
    form->Image12.onClick();
    ASSERT_EQ(dialogs.chooserCalls.size(), 1u);
    EXPECT_EQ(dialogs.chooserCalls[0].initialDir, (data.path() / "").string());
}

TEST_F(DataFolderTest, TheChimeIsLookedUpInTheWorkingFolderThenInTheDataFolder) {
    struct Case {
        const char* name;
        bool inWorkingFolder;
        bool inDataFolder;
        bool playsWorkingFolders;  // else the data folder's, when there
    } cases[] = {
        {"in both", true, true, true},
        {"only in the working folder", true, false, true},
        {"only in the data folder", false, true, false},
        {"nowhere", false, false, false},
    };
    // One form serves every case, and the data folder changes after its creation, so the look-up
    // has to read the folder at the press.
    create();
    desktop.leftDown = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir working;
        TempDir own;
        process.dataDir = (own.path() / "").string();
        if (c.inWorkingFolder) working.write("Infobulle.wav");
        const std::string installed = (own.path() / "Infobulle.wav").string();
        if (c.inDataFolder) own.write("Infobulle.wav");
        desktop.asyncSounds.clear();
        // Balloons pile up over the cases, so each case checks for one more than before.
        const size_t balloons = balloon.shown.size();
        {
            // The working folder is changed for the press alone, and the change ends before the
            // temporary directories go.
            ScopedCwd cwd(working.path());
            form->Form.onMouseDown(MouseButton::Left);
        }
        std::vector<std::string> expected;
        if (c.playsWorkingFolders) {
            // The working folder's chime is asked for by its bare name, the installed one by its
            // full path.
            expected = {"Infobulle.wav"};
        } else if (c.inDataFolder) {
            expected = {installed};
        }
        EXPECT_EQ(desktop.asyncSounds, expected);
        EXPECT_EQ(balloon.shown.size(), balloons + 1) << "the balloon shows either way";
    }
}

}  // namespace
}  // namespace dorvane::testing
