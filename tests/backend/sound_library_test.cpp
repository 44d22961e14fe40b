// The sound module loaded at the first sound: what the program gets when the module
// loads, when it is missing or is not one, and when it is replaced while the clock runs.
#include "platform/linux/sound_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "backend/helpers.h"
#include "platform/linux/loaded_media_device.h"
#include "platform/linux/loaded_tones.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

using testing::TempDir;

std::string CopyOfTheModule(const TempDir& dir, const char* name) {
    const std::string copy = dir.file(name);
    test::WriteFile(copy, test::ReadFile(DORVANE_SOUND_MODULE));
    return copy;
}

TEST(SoundLibraryTest, TheBuiltModuleGivesGStreamerDevices) {
    SoundLibrary library(DORVANE_SOUND_MODULE);
    LoadedMediaDevice device(library);
    EXPECT_FALSE(device.isOpen());
    // The module's device answers: a folder is refused by GStreamer's device, unread.
    EXPECT_EQ(device.open("/"), "\"/\" is a directory.");
    EXPECT_TRUE(library.error().empty()) << library.error();
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.isPlaying());
}

TEST(SoundLibraryTest, AModuleThatDoesNotLoadFailsTheOpenWithItsReasonAndTheBeeps) {
    TempDir dir;
    test::WriteFile(dir.file("text.so"), "not a library\n");
    const struct {
        std::string path;
        const char* reason;  // found in the error text
    } cases[] = {
        {dir.file("missing/dorvane-sound.so"), "No such file or directory"},
        {dir.file("text.so"), "text.so"},
        {"", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SoundLibrary library(c.path);
        LoadedMediaDevice device(library);
        LoadedTones tones(library);
        device.setLoop(true);
        device.setNotifyHandler(
            [](NotifyReason) { ADD_FAILURE() << "no notice without a device"; });
        device.getReady();
        const std::string error = device.open(DORVANE_ASSETS_DIR "/sounds/bip.mp3");
        EXPECT_TRUE(error.starts_with("The sound library " + c.path + " could not be loaded: "))
            << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(library.error(), error);
        EXPECT_FALSE(tones.beep(880, 50));
        device.play(true);
        device.stop();
        device.rewind();
        device.close();
        EXPECT_FALSE(device.isOpen());
        EXPECT_FALSE(device.isPlaying());
        EXPECT_EQ(device.position(), 0);
        EXPECT_EQ(device.length(), 0);
    }
}

TEST(SoundLibraryTest, ALibraryWithoutTheEntryIsNotTakenForTheModule) {
    TempDir dir;
    // A real shared library of the system, without the module's entry.
    const std::string other = "/lib/x86_64-linux-gnu/libz.so.1";
    if (!test::FileExists(other)) GTEST_SKIP() << other << " is not here";
    SoundLibrary library(other);
    EXPECT_EQ(library.load(), nullptr);
    EXPECT_NE(library.error().find("it is not the clock's sound module."), std::string::npos)
        << library.error();
}

// A package upgrade replaces the module's file while the clock runs: the clock still loads
// the module of its own build, opened at start-up, not the file now at that path.
TEST(SoundLibraryTest, TheModuleOpenedAtStartUpIsLoadedWhateverNowStandsAtItsPath) {
    TempDir dir;
    const std::string path = CopyOfTheModule(dir, "dorvane-sound.so");
    SoundLibrary library(path);
    test::WriteFile(dir.file("new.so"), "another build\n");
    ASSERT_EQ(std::rename(dir.file("new.so").c_str(), path.c_str()), 0);
    ASSERT_NE(library.load(), nullptr) << library.error();
    LoadedMediaDevice device(library);
    EXPECT_EQ(device.open("/"), "\"/\" is a directory.");

    SoundLibrary later(path);  // a clock started after the upgrade reads the new file
    EXPECT_EQ(later.load(), nullptr);
}

}  // namespace
}  // namespace dorvane
