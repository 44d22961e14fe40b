// The running process on Windows.
#include "platform/win32/win32_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win32/text_encoding.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

TEST(Win32ProcessTest, ExecutablePathAndDataFolder) {
    Win32Process process;
    const std::string path = process.executablePath();
    ASSERT_TRUE(path.ends_with("\\win32_tests.exe")) << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(*Utf8ToWide(path))) << path;
    EXPECT_EQ(process.dataFolder(), path.substr(0, path.size() - 15));
    EXPECT_TRUE(process.dataFolder().ends_with("\\"));
}

TEST(Win32ProcessTest, FolderOf) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Program Files\\Dorvane\\dorvane.exe", "C:\\Program Files\\Dorvane\\"},
        {"C:\\dorvane.exe", "C:\\"},
        {"\\\\server\\share\\Zoë\\dorvane.exe", "\\\\server\\share\\Zoë\\"},
        {"C:/mixed/dorvane.exe", "C:/mixed/"},
        {"dorvane.exe", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Win32Process::FolderOf(c.path), c.folder) << c.path;
}

// The marker is a named mutex of the session: the second taker is told it exists, whoever
// holds it; a marker of another name is free.
TEST(Win32ProcessTest, SecondInstanceMarkerAlreadyExists) {
    Win32Process process;
    const std::string name = "DORVANE-test-" + std::to_string(GetCurrentProcessId());
    EXPECT_EQ(process.acquireInstanceMarker(name), InstanceMarker::Acquired);
    EXPECT_EQ(process.acquireInstanceMarker(name), InstanceMarker::AlreadyExists);
    EXPECT_EQ(Win32Process().acquireInstanceMarker(name), InstanceMarker::AlreadyExists);
    EXPECT_EQ(process.acquireInstanceMarker(name + "-other"), InstanceMarker::Acquired);
    // Another program finds the same mutex by its name.
    const HANDLE seen = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    EXPECT_NE(seen, nullptr);
    if (seen != nullptr) CloseHandle(seen);
    EXPECT_EQ(process.acquireInstanceMarker("時計"), InstanceMarker::Failed);
}

// Run by MarkerOfAnotherProcess in a process of its own: takes the marker named in the
// environment and exits 0 when the answer is the one named there too.
TEST(Win32ProcessTest, DISABLED_TakeMarkerInAChild) {
    const char* name = std::getenv("DORVANE_TEST_MARKER");
    const char* expected = std::getenv("DORVANE_TEST_MARKER_ANSWER");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(expected, nullptr);
    const InstanceMarker answer = Win32Process().acquireInstanceMarker(name);
    const char* said = answer == InstanceMarker::Acquired        ? "Acquired"
                       : answer == InstanceMarker::AlreadyExists ? "AlreadyExists"
                                                                 : "Failed";
    EXPECT_STREQ(said, expected);
}

// A second program of the session is refused while the first holds the marker, and the
// marker goes with the program that held it, however it ended.
TEST(Win32ProcessTest, MarkerOfAnotherProcess) {
    const std::string exe = Win32Process().executablePath();
    const auto child = [&exe](const std::string& name, const char* answer) {
        SetEnvironmentVariableA("DORVANE_TEST_MARKER", name.c_str());
        SetEnvironmentVariableA("DORVANE_TEST_MARKER_ANSWER", answer);
        return win32test::RunAndWait("\"" + exe +
                                     "\" --gtest_also_run_disabled_tests "
                                     "--gtest_filter=Win32ProcessTest.DISABLED_TakeMarkerInAChild");
    };
    const std::string held = "DORVANE-test-held-" + std::to_string(GetCurrentProcessId());
    ASSERT_EQ(Win32Process().acquireInstanceMarker(held), InstanceMarker::Acquired);
    EXPECT_EQ(child(held, "AlreadyExists"), 0);

    const std::string childs = "DORVANE-test-child-" + std::to_string(GetCurrentProcessId());
    EXPECT_EQ(child(childs, "Acquired"), 0);
    EXPECT_EQ(Win32Process().acquireInstanceMarker(childs), InstanceMarker::Acquired)
        << "the marker of a program that ended is free again";
    EXPECT_NE(child(held, "Acquired"), 0) << "the child's check can fail";
}

TEST(Win32ProcessTest, TerminateCallsTheDesktopOrPostsQuit) {
    int calls = 0;
    Win32Process([&calls] { ++calls; }).terminate();
    EXPECT_EQ(calls, 1);

    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    Win32Process().terminate();
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
}

TEST(Win32ProcessTest, LogErrorWritesOneLineToStandardError) {
    win32test::TempFolder folder;
    const std::string file = folder.file("stderr.txt");
    std::fflush(stderr);
    const int saved = _dup(2);
    const int target = _wopen(Utf8ToWide(file)->c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, 0600);
    ASSERT_GE(target, 0);
    _dup2(target, 2);
    Win32Process().logError("le son « réveil.mp3 » ne s'ouvre pas");
    std::fflush(stderr);
    _dup2(saved, 2);
    _close(target);
    _close(saved);
    const std::string written = win32test::ReadBytes(file);
    EXPECT_TRUE(written == "dorvane: le son « réveil.mp3 » ne s'ouvre pas\n" ||
                written == "dorvane: le son « réveil.mp3 » ne s'ouvre pas\r\n")
        << written;
}

}  // namespace
}  // namespace dorvane
