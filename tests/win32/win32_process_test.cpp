// The running process on Windows.
#include "platform/win32/win32_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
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
