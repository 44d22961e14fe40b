// The sound module, loaded by the sound helper from the copy read at start-up: what the
// program gets when the module loads, when it is missing or is not one, and when it is
// replaced while the clock runs.
#include "platform/linux/sound_library.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "backend/helpers.h"
#include "backend/sound_helper_fixture.h"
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
    SoundHelper helper(library, test::TestHelperOptions());
    HelperMediaDevice device(helper);
    EXPECT_FALSE(device.isOpen());
    // The module's device answers: a folder is refused by GStreamer's device, unread.
    EXPECT_EQ(device.open("/"), "\"/\" is a directory.");
    EXPECT_TRUE(library.error().empty()) << library.error();
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.isPlaying());
}

TEST(SoundLibraryTest, AModuleThatDoesNotLoadFailsTheOpenWithItsReason) {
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
        SoundHelper helper(library, test::TestHelperOptions());
        HelperMediaDevice device(helper);
        device.setLoop(true);
        device.setNotifyHandler(
            [](NotifyReason) { ADD_FAILURE() << "no notice without a device"; });
        device.getReady();
        const std::string error = device.open(DORVANE_ASSETS_DIR "/sounds/bip.mp3");
        EXPECT_TRUE(error.starts_with("The sound library " + c.path + " could not be loaded: "))
            << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(library.error(), error);
        device.play(true);
        device.stop();
        device.rewind();
        device.close();
        EXPECT_FALSE(device.isOpen());
        EXPECT_FALSE(device.isPlaying());
        EXPECT_EQ(device.position(), 0);
        EXPECT_EQ(device.length(), 0);
        EXPECT_EQ(helper.pid(), 0) << "no helper is started for a module known to be wanting";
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
    SoundHelper helper(library, test::TestHelperOptions());
    HelperMediaDevice device(helper);
    EXPECT_EQ(device.open("/"), "\"/\" is a directory.");
    EXPECT_TRUE(library.error().empty()) << library.error();

    SoundLibrary later(path);  // a clock started after the upgrade reads the new file
    EXPECT_EQ(later.load(), nullptr);
}

// The reason a module cannot be loaded is told once: from start-up when the file is missing
// or is no shared library, else when the helper fails to load it (and no helper is started
// after that); never for the module itself.
TEST(SoundLibraryTest, AModuleThatCannotBeLoadedIsToldOnceAsSoonAsThatIsKnown) {
    TempDir dir;
    test::WriteFile(dir.file("text.so"), "not a library\n");
    test::WriteFile(dir.file("empty.so"), "");
    const struct {
        std::string path;
        bool knownAtStartUp;
        bool loads;
    } cases[] = {
        {dir.file("missing.so"), true, false},
        {dir.file("text.so"), true, false},
        {dir.file("empty.so"), true, false},
        {dir.path(), true, false},  // a folder
        {"/lib/x86_64-linux-gnu/libz.so.1", false, false},
        {DORVANE_SOUND_MODULE, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.path.starts_with("/lib/") && !test::FileExists(c.path)) continue;  // not here
        SoundLibrary library(c.path);
        std::vector<std::string> told;
        library.setFailureHandler([&told](const std::string& why) { told.push_back(why); });
        EXPECT_EQ(told.size(), c.knownAtStartUp ? 1u : 0u);
        SoundHelper helper(library, test::TestHelperOptions());
        HelperMediaDevice device(helper);
        device.getReady();
        const std::string error = device.open("/");
        ASSERT_EQ(told.size(), c.loads ? 0u : 1u);
        if (!c.loads) {
            EXPECT_EQ(told[0], library.error());
            EXPECT_EQ(error, library.error());
            EXPECT_EQ(device.open("/"), library.error());
            EXPECT_EQ(helper.pid(), 0);
            EXPECT_EQ(told.size(), 1u);
        } else {
            EXPECT_EQ(error, "\"/\" is a directory.");
        }
    }
}

// The module's file changed in place while the clock runs (cp or truncate over it): the
// clock plays with the module as it was at start-up, whether the change comes before the
// module is loaded or after, and is neither stopped by the change nor left silent by it.
// Each case runs in a child process, so that a fault of one is reported as that case's.
TEST(SoundLibraryTest, AModuleChangedInPlaceAfterStartUpStillPlays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto truncateTo = [](off_t size) {
        return [size](const std::string& path) { return ::truncate(path.c_str(), size) == 0; };
    };
    // As cp does: the same file emptied, then written anew.
    const auto overwriteWith = [](std::string contents) {
        return [contents](const std::string& path) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
            if (fd < 0) return false;
            const bool whole =
                ::write(fd, contents.data(), contents.size()) == ssize_t(contents.size());
            return ::close(fd) == 0 && whole;
        };
    };
    const struct {
        const char* name;
        std::function<bool(const std::string&)> change;
    } changes[] = {
        {"truncated to nothing", truncateTo(0)},
        {"truncated to 4 KiB", truncateTo(4096)},
        {"overwritten with text", overwriteWith("another build\n")},
        {"overwritten with another library", overwriteWith(test::ReadFile("/bin/true"))},
    };
    for (const auto& c : changes) {
        for (const bool loadedFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (loadedFirst ? ", after the load" : ", before"));
            TempDir dir;
            const std::string path = CopyOfTheModule(dir, "dorvane-sound.so");
            EXPECT_EXIT(
                {
                    SoundLibrary library(path);
                    if (loadedFirst && !library.load()) {
                        std::cerr << "not loaded: " << library.error() << "\n";
                        std::_Exit(2);
                    }
                    if (!c.change(path)) std::_Exit(3);
                    // The module's device answers (GStreamer's refusal of a folder).
                    SoundHelper helper(library, test::TestHelperOptions());
                    HelperMediaDevice device(helper);
                    const std::string error = device.open("/");
                    if (error != "\"/\" is a directory.") {
                        std::cerr << "open: " << error << "\n";
                        std::_Exit(1);
                    }
                    std::_Exit(0);
                },
                ::testing::ExitedWithCode(0), "");
        }
    }
}

}  // namespace
}  // namespace dorvane
