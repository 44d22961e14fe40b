// The single-instance marker against real processes.
#include "platform/linux/instance_lock.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "backend/helpers.h"
#include "support/temp_dir.h"

extern char** environ;

namespace dorvane {
namespace {

using testing::TempDir;

// Every acquire holds its lock until the test program ends, so each test uses its own name.
// The three places lie in the test's own folder; the display is ":7".
class InstanceLockTest : public ::testing::Test {
  protected:
    TempDir root;
    LockPlaces places{root.file("run"), root.file("home/.cache/dorvane"),
                      root.file("tmp/dorvane-" + std::to_string(geteuid()))};
    std::string display = ":7.0";

    void SetUp() override {
        ASSERT_EQ(mkdir(places.runtime.c_str(), 0700), 0);
        ASSERT_EQ(mkdir(root.file("home").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(root.file("tmp").c_str(), 0777), 0);
    }
    InstanceMarker acquire(const std::string& name) {
        return AcquireInstanceLock(name, display, places);
    }
    static std::string lockIn(const std::string& folder, const std::string& name) {
        return folder + "/" + name + "-7.lock";
    }
    // True when some process holds the lock at path (flock(1) cannot take it).
    static bool Held(const std::string& path) {
        return test::Run({"flock", "-n", path, "true"}) == 1;
    }
};

TEST(DisplaySessionKey, NamesTheDisplayWithoutItsScreen) {
    const std::pair<const char*, const char*> cases[] = {
        {":0", "0"},
        {":0.0", "0"},
        {":0.1", "0"},
        {"unix:0", "0"},
        {":10", "10"},
        {"localhost:10.0", "localhost_10"},
        {"host.example:2", "host.example_2"},
        {"[::1]:3", "___1__3"},
        {"/tmp/launch-x/org.xquartz:0", "_tmp_launch-x_org.xquartz_0"},
        {"", ""},
        {"nonsense", ""},
        {":", ""},
        {":x", ""},
    };
    for (const auto& [display, key] : cases) {
        EXPECT_EQ(DisplaySessionKey(display), key) << display;
    }
}

TEST(InstanceLockFileName, CarriesTheSession) {
    EXPECT_EQ(InstanceLockFileName("DORVANE", ":0.0"), "DORVANE-0.lock");
    EXPECT_EQ(InstanceLockFileName("DORVANE", "localhost:10.0"), "DORVANE-localhost_10.lock");
    EXPECT_EQ(InstanceLockFileName("DORVANE", ""), "DORVANE.lock");
}

// The places come from the user id alone: the environment of a start plays no part.
TEST(DefaultLockPlaces, FollowTheUserIdNotTheEnvironment) {
    const std::string uid = std::to_string(geteuid());
    const LockPlaces places = DefaultLockPlaces();
    EXPECT_EQ(places.runtime, "/run/user/" + uid);
    EXPECT_EQ(places.shared, "/tmp/dorvane-" + uid);
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(places.cache, std::string(account->pw_dir) + "/.cache/dorvane");
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", "/elsewhere/run");
    test::ScopedEnv cache("XDG_CACHE_HOME", "/elsewhere/cache");
    test::ScopedEnv home("HOME", "/elsewhere/home");
    test::ScopedEnv tmp("TMPDIR", "/elsewhere/tmp");
    const LockPlaces again = DefaultLockPlaces();
    EXPECT_EQ(std::tie(again.runtime, again.cache, again.shared),
              std::tie(places.runtime, places.cache, places.shared));
}

TEST_F(InstanceLockTest, OneLockPerDisplayTakenInEveryPlace) {
    ASSERT_EQ(acquire("DORVANE-sessions"), InstanceMarker::Acquired);
    for (const std::string& folder : {places.runtime, places.cache, places.shared}) {
        EXPECT_TRUE(Held(lockIn(folder, "DORVANE-sessions"))) << folder;
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
        ASSERT_EQ(stat(lockIn(folder, "DORVANE-sessions").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << folder;
    }
    EXPECT_EQ(acquire("DORVANE-sessions"), InstanceMarker::AlreadyExists);
    // Two graphical sessions of one user: each display has its own clock.
    display = ":10";
    EXPECT_EQ(acquire("DORVANE-sessions"), InstanceMarker::Acquired);
    EXPECT_TRUE(Held(places.runtime + "/DORVANE-sessions-10.lock"));
    // One folder under two names is locked once, not refused as held by another.
    const LockPlaces twice{places.runtime, places.runtime, places.runtime};
    EXPECT_EQ(AcquireInstanceLock("DORVANE-twice", ":7", twice), InstanceMarker::Acquired);
}

// Starts `flock -o <path> sh -c 'touch ready; exec sleep 60'` in its own process group and
// waits until it holds the lock. -o keeps the lock in flock itself, not in the shell.
pid_t StartHolder(const std::string& lockPath, const std::string& readyPath) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string script = "touch '" + readyPath + "'; exec sleep 60";
    const char* argv[] = {"flock", "-o", lockPath.c_str(), "sh", "-c", script.c_str(), nullptr};
    pid_t pid = -1;
    const int rc =
        posix_spawnp(&pid, "flock", nullptr, &attributes, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) return -1;
    for (int i = 0; i < 1000 && !test::FileExists(readyPath); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return test::FileExists(readyPath) ? pid : -1;
}

TEST_F(InstanceLockTest, HeldByAnotherProcessUntilItDies) {
    if (!test::HaveProgram("flock")) GTEST_SKIP() << "flock(1) is not installed";
    const std::string name = "DORVANE-held";
    // The other holder has it in the last place only: that is enough.
    ASSERT_EQ(mkdir(places.shared.c_str(), 0700), 0);
    const pid_t holder = StartHolder(lockIn(places.shared, name), root.file("ready"));
    ASSERT_GT(holder, 0);
    EXPECT_EQ(acquire(name), InstanceMarker::AlreadyExists);
    EXPECT_FALSE(Held(lockIn(places.runtime, name))) << "a refused start keeps no lock";
    EXPECT_EQ(acquire(name), InstanceMarker::AlreadyExists);

    kill(-holder, SIGKILL);  // however the holder ends, the kernel drops the lock
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_EQ(acquire(name), InstanceMarker::Acquired);
    // Now this process holds it: another process is refused, and so is a second acquire here.
    EXPECT_EQ(test::Run({"flock", "-n", lockIn(places.runtime, name), "true"}), 1);
    EXPECT_EQ(acquire(name), InstanceMarker::AlreadyExists);
}

TEST_F(InstanceLockTest, ProgramsWeStartDoNotInheritTheLock) {
    const std::string name = "DORVANE-cloexec";
    ASSERT_EQ(acquire(name), InstanceMarker::Acquired);
    // A child lists the files it holds open.
    const std::string listing = root.file("fds");
    ASSERT_EQ(test::Run({"sh", "-c", "ls -l /proc/$$/fd/ > '" + listing + "'"}), 0);
    const std::string held = test::ReadFile(listing);
    EXPECT_NE(held.find(listing), std::string::npos) << held;  // it lists its own output file
    EXPECT_EQ(held.find(name), std::string::npos) << held;
}

TEST_F(InstanceLockTest, ALockPathThatIsNotOurOwnFileIsPassedOver) {
    if (!test::HaveProgram("flock")) GTEST_SKIP() << "flock(1) is not installed";
    struct Case {
        const char* name;
        void (*prepare)(const std::string& lockPath, const TempDir& root);
    };
    const Case cases[] = {
        {"DORVANE-symlink",
         [](const std::string& lockPath, const TempDir& root) {
             test::WriteFile(root.file("target"), "");
             ASSERT_EQ(symlink(root.file("target").c_str(), lockPath.c_str()), 0);
         }},
        {"DORVANE-dangling",
         [](const std::string& lockPath, const TempDir& root) {
             ASSERT_EQ(symlink(root.file("nowhere").c_str(), lockPath.c_str()), 0);
         }},
        {"DORVANE-folder", [](const std::string& lockPath,
                              const TempDir&) { ASSERT_EQ(mkdir(lockPath.c_str(), 0700), 0); }},
        {"DORVANE-fifo", [](const std::string& lockPath,
                            const TempDir&) { ASSERT_EQ(mkfifo(lockPath.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(lockIn(places.runtime, c.name), root);
        EXPECT_EQ(acquire(c.name), InstanceMarker::Acquired);
        EXPECT_TRUE(Held(lockIn(places.cache, c.name)));
        EXPECT_TRUE(Held(lockIn(places.shared, c.name)));
        EXPECT_EQ(acquire(c.name), InstanceMarker::AlreadyExists);
    }
    EXPECT_FALSE(test::FileExists(root.file("nowhere")));  // nothing made through the link
    EXPECT_FALSE(Held(root.file("target")));               // the link's target was not locked
    EXPECT_EQ(acquire("a/b"), InstanceMarker::Failed);
    EXPECT_EQ(acquire(""), InstanceMarker::Failed);
}

TEST_F(InstanceLockTest, ALockFileOrFolderOfAnotherUserIsNeverUsed) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    if (!test::HaveProgram("flock")) GTEST_SKIP() << "flock(1) is not installed";
    const std::string name = "DORVANE-foreign";
    test::WriteFile(lockIn(places.runtime, name), "");
    ASSERT_EQ(chown(lockIn(places.runtime, name).c_str(), 65534, 65534), 0);
    EXPECT_EQ(acquire(name), InstanceMarker::Acquired);
    EXPECT_TRUE(Held(lockIn(places.cache, name)));

    // Folders that belong to someone else, made before the user's own (a squatter in /tmp).
    ASSERT_EQ(chown(places.runtime.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(places.cache.c_str(), 65534, 65534), 0);
    EXPECT_EQ(acquire("DORVANE-foreign2"), InstanceMarker::Acquired);
    EXPECT_TRUE(Held(lockIn(places.shared, "DORVANE-foreign2")));
    EXPECT_FALSE(test::FileExists(lockIn(places.runtime, "DORVANE-foreign2")));
    EXPECT_FALSE(test::FileExists(lockIn(places.cache, "DORVANE-foreign2")));
}

TEST_F(InstanceLockTest, AMissingRuntimeFolderIsNotMade) {
    if (!test::HaveProgram("flock")) GTEST_SKIP() << "flock(1) is not installed";
    places.runtime = root.file("gone/deeper");
    EXPECT_EQ(acquire("DORVANE-nofolder"), InstanceMarker::Acquired);
    EXPECT_FALSE(test::FileExists(root.file("gone")));
    EXPECT_TRUE(Held(lockIn(places.cache, "DORVANE-nofolder")));
    EXPECT_TRUE(Held(lockIn(places.shared, "DORVANE-nofolder")));
}

// One display, one clock: whichever places two starts can use, and whether the runtime
// folder appears or vanishes between them, the second start never runs a second clock.
TEST_F(InstanceLockTest, TwoStartsOnOneDisplayNeverBothRun) {
    int number = 0;
    for (const bool runtimeFirst : {true, false}) {
        for (const bool runtimeSecond : {true, false}) {
            for (const bool cacheUsable : {true, false}) {
                for (const bool sharedUsable : {true, false}) {
                    const std::string name = "DORVANE-pair" + std::to_string(++number);
                    SCOPED_TRACE(::testing::Message()
                                 << name << ": runtime folder " << runtimeFirst << " then "
                                 << runtimeSecond << ", cache " << cacheUsable << ", shared "
                                 << sharedUsable);
                    TempDir other;
                    LockPlaces here{other.file("run"), other.file("cache/dorvane"),
                                    other.file("tmp")};
                    // A plain file where a folder should be makes the place unusable.
                    if (!cacheUsable) test::WriteFile(other.file("cache"), "");
                    if (!sharedUsable) test::WriteFile(here.shared, "");
                    if (runtimeFirst) {
                        ASSERT_EQ(mkdir(here.runtime.c_str(), 0700), 0);
                    }
                    const InstanceMarker first = AcquireInstanceLock(name, ":7", here);
                    const bool anyPlace = runtimeFirst || cacheUsable || sharedUsable;
                    EXPECT_EQ(first, anyPlace ? InstanceMarker::Acquired : InstanceMarker::Failed);
                    if (runtimeFirst && !runtimeSecond) {
                        ASSERT_EQ(rename(here.runtime.c_str(), other.file("moved").c_str()), 0);
                    }
                    if (!runtimeFirst && runtimeSecond) {
                        ASSERT_EQ(mkdir(here.runtime.c_str(), 0700), 0);
                    }
                    // A first start that found no place did not run: the second may.
                    const InstanceMarker second = AcquireInstanceLock(name, ":7.0", here);
                    if (first == InstanceMarker::Acquired) {
                        EXPECT_NE(second, InstanceMarker::Acquired);
                    }
                }
            }
        }
    }
}

TEST_F(InstanceLockTest, NoPlaceForALockIsAFailureNeverAnAcquire) {
    // Every folder lies under a plain file, so none can be made.
    test::WriteFile(root.file("file"), "");
    places = {root.file("file/run"), root.file("file/cache/dorvane"), root.file("file/tmp")};
    EXPECT_EQ(acquire("DORVANE-nowhere"), InstanceMarker::Failed);
}

// What the program does with the real places, whatever the start's environment: a start
// with a runtime folder and no usable cache, then one without either, meet (as two
// sessions' starts of one display do). The lock files are removed afterwards.
TEST(InstanceLockEnvironment, TwoStartsWithDifferentEnvironmentsMeet) {
    if (!test::HaveProgram("flock")) GTEST_SKIP() << "flock(1) is not installed";
    TempDir runtime;
    TempDir blocked;
    TempDir tmpA;
    TempDir tmpB;
    test::WriteFile(blocked.file("file"), "");
    test::ScopedEnv display("DISPLAY", ":7");
    test::ScopedEnv cache("XDG_CACHE_HOME", blocked.file("file/cache"));
    test::ScopedEnv home("HOME", blocked.file("file/home"));
    const std::string name = "DORVANE-env" + std::to_string(getpid());
    InstanceMarker second = InstanceMarker::Failed;
    {
        test::ScopedEnv run("XDG_RUNTIME_DIR", runtime.path());
        test::ScopedEnv tmp("TMPDIR", tmpA.path());
        ASSERT_EQ(AcquireInstanceLock(name), InstanceMarker::Acquired);
    }
    {
        test::ScopedEnv run("XDG_RUNTIME_DIR");
        test::ScopedEnv tmp("TMPDIR", tmpB.path());
        second = AcquireInstanceLock(name);
    }
    const LockPlaces places = DefaultLockPlaces();
    for (const std::string& folder : {places.runtime, places.cache, places.shared})
        std::remove((folder + "/" + name + "-7.lock").c_str());
    EXPECT_EQ(second, InstanceMarker::AlreadyExists);
}

// The README tells where the lock lives: the places the program uses, as a user writes them.
TEST(InstanceLockReadme, NamesThePlacesOfTheLock) {
    std::ifstream readme(std::string(DORVANE_ASSETS_DIR) + "/../README.md");
    ASSERT_TRUE(readme.good());
    std::stringstream text;
    text << readme.rdbuf();
    const std::string uid = std::to_string(geteuid());
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    const LockPlaces places = DefaultLockPlaces();
    const std::string home = account->pw_dir;
    for (std::string folder : {places.runtime, places.cache, places.shared}) {
        if (folder.rfind(home, 0) == 0) folder = "~" + folder.substr(home.size());
        if (const std::size_t at = folder.find(uid); at != std::string::npos)
            folder.replace(at, uid.size(), "<uid>");
        EXPECT_NE(text.str().find("`" + folder + "/`"), std::string::npos) << folder;
    }
    for (const char* stale : {"lives in `$XDG_RUNTIME_DIR`", "`$XDG_RUNTIME_DIR/DORVANE"})
        EXPECT_EQ(text.str().find(stale), std::string::npos) << stale;
}

}  // namespace
}  // namespace dorvane
