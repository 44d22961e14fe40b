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

#include "backend/temp_dir.h"

extern char** environ;

namespace dorvane {
namespace {

using test::TempDir;

// Every acquire holds its lock until the test program ends, so each test uses its own name.
class InstanceLockTest : public ::testing::Test {
  protected:
    TempDir dir;
    test::ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path()};
};

TEST_F(InstanceLockTest, LockFileLivesInTheRuntimeFolderElseInTmpPerUser) {
    EXPECT_EQ(InstanceLockPath("DORVANE"), dir.path() + "/DORVANE.lock");
    test::ScopedEnv unset("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstanceLockPath("DORVANE"), "/tmp/DORVANE-" + std::to_string(getuid()) + ".lock");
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

TEST_F(InstanceLockTest, RefusesALockPathThatIsNotOurOwnFile) {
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
        c.prepare(InstanceLockPath(c.name), dir);
        EXPECT_EQ(AcquireInstanceLock(c.name), InstanceMarker::Failed) << c.name;
    }
    EXPECT_FALSE(test::FileExists(dir.file("nowhere")));  // nothing made through the link
    if (test::HaveProgram("flock")) {                     // the link's target was not locked either
        EXPECT_EQ(test::Run({"flock", "-n", dir.file("target"), "true"}), 0);
    }
    EXPECT_EQ(AcquireInstanceLock("a/b"), InstanceMarker::Failed);
    EXPECT_EQ(AcquireInstanceLock(""), InstanceMarker::Failed);
}

TEST_F(InstanceLockTest, RefusesALockFileOfAnotherUser) {
    if (getuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const std::string name = "DORVANE-foreign";
    test::WriteFile(InstanceLockPath(name), "");
    ASSERT_EQ(chown(InstanceLockPath(name).c_str(), 65534, 65534), 0);
    EXPECT_EQ(AcquireInstanceLock(name), InstanceMarker::Failed);
}

TEST_F(InstanceLockTest, UnusableRuntimeFolderFails) {
    test::ScopedEnv missing("XDG_RUNTIME_DIR", dir.file("gone"));
    EXPECT_EQ(AcquireInstanceLock("DORVANE-nofolder"), InstanceMarker::Failed);
}

}  // namespace
}  // namespace dorvane
