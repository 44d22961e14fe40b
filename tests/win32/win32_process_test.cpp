// The running process on Windows.
#include "platform/win32/win32_process.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/win32/text_encoding.h"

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

}  // namespace
}  // namespace dorvane
