// The single-instance marker against real processes.
#include "platform/linux/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "backend/helpers.h"
#include "support/temp_dir.h"

extern char** environ;

namespace dorvane {
namespace {

using testing::TempDir;

// Every acquire holds its lock until the test program ends, so each test uses its own name.
// The runtime, cache and temporary folders are the test's own; the display is ":7".
class InstanceLockTest : public ::testing::Test {
  protected:
    TempDir dir;
    TempDir cache;
    TempDir tmp;
    test::ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path()};
    test::ScopedEnv cacheHome{"XDG_CACHE_HOME", cache.path()};
    test::ScopedEnv tmpDir{"TMPDIR", tmp.path()};
    test::ScopedEnv display{"DISPLAY", ":7.0"};

    // Where the lock of this name lives when the runtime folder cannot hold it.
    std::string privateLock(const std::string& name) const {
        return cache.file("dorvane/" + name + "-7.lock");
    }
    // True when some process holds the lock at path (flock(1) cannot take it).
    static bool Held(const std::string& path) {
        return test::Run({"flock", "-n", path, "true"}) == 1;
    }
};

std::string InstanceLockPath(const std::string& name) {
    return InstanceLockPaths(name).front();
}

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

TEST_F(InstanceLockTest, OneLockPerDisplayInTheRuntimeFolderThenInPrivateFolders) {
    const std::string uid = std::to_string(geteuid());
    EXPECT_EQ(InstanceLockPaths("DORVANE"),
              (std::vector<std::string>{dir.file("DORVANE-7.lock"), privateLock("DORVANE"),
                                        tmp.file("dorvane-" + uid + "/DORVANE-7.lock")}));
    {
        test::ScopedEnv unset("XDG_RUNTIME_DIR");
        test::ScopedEnv remote("DISPLAY", "localhost:10.0");
        EXPECT_EQ(InstanceLockPaths("DORVANE").front(),
                  cache.file("dorvane/DORVANE-localhost_10.lock"));
    }
    // Two graphical sessions of one user: each display has its own clock.
    ASSERT_EQ(AcquireInstanceLock("DORVANE-sessions"), InstanceMarker::Acquired);
    EXPECT_EQ(AcquireInstanceLock("DORVANE-sessions"), InstanceMarker::AlreadyExists);
    test::ScopedEnv second("DISPLAY", ":10");
    EXPECT_EQ(AcquireInstanceLock("DORVANE-sessions"), InstanceMarker::Acquired);
    EXPECT_TRUE(test::FileExists(dir.file("DORVANE-sessions-7.lock")));
    EXPECT_TRUE(test::FileExists(dir.file("DORVANE-sessions-10.lock")));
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
    const pid_t holder = StartHolder(InstanceLockPath(name), dir.file("ready"));
    ASSERT_GT(holder, 0);
    EXPECT_EQ(AcquireInstanceLock(name), InstanceMarker::AlreadyExists);
    EXPECT_EQ(AcquireInstanceLock(name), InstanceMarker::AlreadyExists);

    kill(-holder, SIGKILL);  // however the holder ends, the kernel drops the lock
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_EQ(AcquireInstanceLock(name), InstanceMarker::Acquired);
    // Now this process holds it: another process is refused, and so is a second acquire here.
    EXPECT_EQ(test::Run({"flock", "-n", InstanceLockPath(name), "true"}), 1);
    EXPECT_EQ(AcquireInstanceLock(name), InstanceMarker::AlreadyExists);
}

TEST_F(InstanceLockTest, ProgramsWeStartDoNotInheritTheLock) {
    const std::string name = "DORVANE-cloexec";
    ASSERT_EQ(AcquireInstanceLock(name), InstanceMarker::Acquired);
    struct stat lock {};
    ASSERT_EQ(stat(InstanceLockPath(name).c_str(), &lock), 0);
    EXPECT_EQ(lock.st_mode & 0777, 0600u);
    // A child lists the files it holds open.
    const std::string listing = dir.file("fds");
    ASSERT_EQ(test::Run({"sh", "-c", "ls -l /proc/$$/fd/ > '" + listing + "'"}), 0);
    const std::string held = test::ReadFile(listing);
    EXPECT_NE(held.find(listing), std::string::npos) << held;  // it lists its own output file
    EXPECT_EQ(held.find(name), std::string::npos) << held;
}

TEST_F(InstanceLockTest, ALockPathThatIsNotOurOwnFileFallsBackToAPrivateLock) {
    if (!test::HaveProgram("flock")) GTEST_SKIP() << "flock(1) is not installed";
    struct Case {
        const char* name;
        void (*prepare)(const std::string& lockPath, const TempDir& dir);
    };
    const Case cases[] = {
        {"DORVANE-symlink",
         [](const std::string& lockPath, const TempDir& dir) {
             test::WriteFile(dir.file("target"), "");
             ASSERT_EQ(symlink(dir.file("target").c_str(), lockPath.c_str()), 0);
         }},
        {"DORVANE-dangling",
         [](const std::string& lockPath, const TempDir& dir) {
             ASSERT_EQ(symlink(dir.file("nowhere").c_str(), lockPath.c_str()), 0);
         }},
        {"DORVANE-folder", [](const std::string& lockPath,
                              const TempDir&) { ASSERT_EQ(mkdir(lockPath.c_str(), 0700), 0); }},
        {"DORVANE-fifo", [](const std::string& lockPath,
                            const TempDir&) { ASSERT_EQ(mkfifo(lockPath.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(InstanceLockPath(c.name), dir);
        EXPECT_EQ(AcquireInstanceLock(c.name), InstanceMarker::Acquired);
        EXPECT_TRUE(Held(privateLock(c.name)));
        EXPECT_EQ(AcquireInstanceLock(c.name), InstanceMarker::AlreadyExists);
    }
    EXPECT_FALSE(test::FileExists(dir.file("nowhere")));  // nothing made through the link
    EXPECT_FALSE(Held(dir.file("target")));               // the link's target was not locked
    struct stat folder {};
    ASSERT_EQ(stat(cache.file("dorvane").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    struct stat lock {};
    ASSERT_EQ(stat(privateLock("DORVANE-symlink").c_str(), &lock), 0);
    EXPECT_EQ(lock.st_mode & 0777, 0600u);
    EXPECT_EQ(AcquireInstanceLock("a/b"), InstanceMarker::Failed);
    EXPECT_EQ(AcquireInstanceLock(""), InstanceMarker::Failed);
}

TEST_F(InstanceLockTest, ALockFileOrFolderOfAnotherUserIsNeverUsed) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    if (!test::HaveProgram("flock")) GTEST_SKIP() << "flock(1) is not installed";
    const std::string name = "DORVANE-foreign";
    test::WriteFile(InstanceLockPath(name), "");
    ASSERT_EQ(chown(InstanceLockPath(name).c_str(), 65534, 65534), 0);
    EXPECT_EQ(AcquireInstanceLock(name), InstanceMarker::Acquired);
    EXPECT_TRUE(Held(privateLock(name)));

    // A runtime folder and a cache folder that belong to someone else: the last place.
    TempDir foreignRuntime;
    TempDir foreignCache;
    ASSERT_EQ(chown(foreignRuntime.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(mkdir(foreignCache.file("dorvane").c_str(), 0777), 0);
    ASSERT_EQ(chown(foreignCache.file("dorvane").c_str(), 65534, 65534), 0);
    test::ScopedEnv runtimeElsewhere("XDG_RUNTIME_DIR", foreignRuntime.path());
    test::ScopedEnv cacheElsewhere("XDG_CACHE_HOME", foreignCache.path());
    const std::string last = InstanceLockPaths("DORVANE-foreign2").back();
    EXPECT_EQ(AcquireInstanceLock("DORVANE-foreign2"), InstanceMarker::Acquired);
    EXPECT_TRUE(Held(last));
    EXPECT_FALSE(test::FileExists(foreignRuntime.file("DORVANE-foreign2-7.lock")));
    EXPECT_FALSE(test::FileExists(foreignCache.file("dorvane/DORVANE-foreign2-7.lock")));
}

TEST_F(InstanceLockTest, AMissingRuntimeFolderFallsBackAndIsNotMade) {
    if (!test::HaveProgram("flock")) GTEST_SKIP() << "flock(1) is not installed";
    test::ScopedEnv missing("XDG_RUNTIME_DIR", dir.file("gone/deeper"));
    test::ScopedEnv freshAccount("XDG_CACHE_HOME", cache.file("not-yet"));
    EXPECT_EQ(AcquireInstanceLock("DORVANE-nofolder"), InstanceMarker::Acquired);
    EXPECT_FALSE(test::FileExists(dir.file("gone")));
    EXPECT_TRUE(Held(cache.file("not-yet/dorvane/DORVANE-nofolder-7.lock")));
}

TEST_F(InstanceLockTest, ARuntimeFolderThatAppearsOrVanishesBetweenStartsKeepsOneClock) {
    // Missing at the first start (Qt makes it later), there at the second.
    test::ScopedEnv late("XDG_RUNTIME_DIR", dir.file("late"));
    EXPECT_EQ(AcquireInstanceLock("DORVANE-appears"), InstanceMarker::Acquired);
    ASSERT_EQ(mkdir(dir.file("late").c_str(), 0700), 0);
    EXPECT_EQ(AcquireInstanceLock("DORVANE-appears"), InstanceMarker::AlreadyExists);

    // There at the first start, moved away before the second.
    ASSERT_EQ(mkdir(dir.file("early").c_str(), 0700), 0);
    test::ScopedEnv early("XDG_RUNTIME_DIR", dir.file("early"));
    EXPECT_EQ(AcquireInstanceLock("DORVANE-vanishes"), InstanceMarker::Acquired);
    ASSERT_EQ(rename(dir.file("early").c_str(), dir.file("moved").c_str()), 0);
    EXPECT_EQ(AcquireInstanceLock("DORVANE-vanishes"), InstanceMarker::AlreadyExists);
}

TEST_F(InstanceLockTest, NoPlaceForALockIsAFailureNeverAnAcquire) {
    // Every folder lies under a plain file, so none can be made.
    test::WriteFile(dir.file("file"), "");
    test::ScopedEnv runtimeUnder("XDG_RUNTIME_DIR", dir.file("file/run"));
    test::ScopedEnv cacheUnder("XDG_CACHE_HOME", dir.file("file/cache"));
    test::ScopedEnv tmpUnder("TMPDIR", dir.file("file/tmp"));
    EXPECT_EQ(AcquireInstanceLock("DORVANE-nowhere"), InstanceMarker::Failed);
}

}  // namespace
}  // namespace dorvane
