// The Run key value: the port contract, the quoted path, and the clock's own key and name.
#include "platform/win32/run_key_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "support/contract/startup_entry_contract.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

using win32test::ScratchKey;

// A Run key of its own, made as every profile has it.
struct ScratchRunKey {
    ScratchKey scratch{"Run"};
    ScratchRunKey() {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, scratch.path().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr);
        RegCloseKey(key);
    }
};

struct RunKeyHarness {
    static constexpr const char* kName = "RunKey";
    ScratchRunKey run;
    RunKeyEntry runKey{run.scratch.path(), "Dorvane"};
    StartupEntry& entry() { return runKey; }
    std::string executablePath() { return "C:\\Program Files\\Dorvane\\dorvane.exe"; }
};

// The value as another program reads it.
std::wstring ReadValue(const std::string& subkey, const wchar_t* name) {
    wchar_t text[512] = {};
    DWORD size = sizeof text;
    const std::wstring path(subkey.begin(), subkey.end());
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return L"<none>";
    return text;
}

}  // namespace

namespace testing {
INSTANTIATE_TYPED_TEST_SUITE_P(Windows, StartupEntryContract, ::testing::Types<RunKeyHarness>,
                               HarnessName);
}  // namespace testing

namespace {

// A path with blanks, unquoted, would start "C:\Program.exe" when someone put one there.
TEST(RunKeyEntryTest, ThePathIsStoredInDoubleQuotesAsREG_SZ) {
    ScratchRunKey run;
    RunKeyEntry entry(run.scratch.path(), "Dorvane");
    const struct {
        std::string path;
        std::wstring stored;
    } cases[] = {
        {"C:\\Program Files\\Dorvane\\dorvane.exe", L"\"C:\\Program Files\\Dorvane\\dorvane.exe\""},
        {"C:\\Users\\Zoë\\AppData\\Local\\Programs\\Dorvane\\dorvane.exe",
         L"\"C:\\Users\\Zo\u00eb\\AppData\\Local\\Programs\\Dorvane\\dorvane.exe\""},
        {"D:\\Ŀ時計\\dorvane.exe", L"\"D:\\\u013f\u6642\u8a08\\dorvane.exe\""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(entry.write(c.path)) << c.path;
        EXPECT_EQ(ReadValue(run.scratch.path(), L"Dorvane"), c.stored) << c.path;
        EXPECT_EQ(entry.storedCommand(), '"' + c.path + '"');
    }
    EXPECT_FALSE(entry.write("C:\\a\"b\\dorvane.exe")) << "a quote would end the quoting early";
    EXPECT_FALSE(entry.write(""));
}

TEST(RunKeyEntryTest, MissingRunKeyFailsTheWriteAndIsNotCreated) {
    ScratchKey absent("no Run");
    RunKeyEntry entry(absent.path(), "Dorvane");
    EXPECT_FALSE(entry.write("C:\\Dorvane\\dorvane.exe"));
    EXPECT_FALSE(entry.exists());
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, absent.path().c_str(), 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(entry.remove()) << "no Run key holds no value to remove";
}

// The clock's own value in this profile's Run key (the prefix is the tests' own), seen by
// reg.exe as well.
TEST(RunKeyEntryTest, TheClocksValueUnderTheUsersRunKey) {
    RunKeyEntry entry;
    const std::string run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    ASSERT_TRUE(entry.write("C:\\Program Files\\Dorvane\\dorvane.exe"));
    EXPECT_EQ(ReadValue(run, L"Dorvane"), L"\"C:\\Program Files\\Dorvane\\dorvane.exe\"");
    EXPECT_EQ(win32test::RunAndWait("reg.exe query \"HKCU\\" + run + "\" /v Dorvane"), 0);
    EXPECT_TRUE(entry.remove());
    EXPECT_FALSE(entry.exists());
    EXPECT_EQ(ReadValue(run, L"Dorvane"), L"<none>");
    EXPECT_NE(win32test::RunAndWait("reg.exe query \"HKCU\\" + run + "\" /v Dorvane"), 0);
}

}  // namespace
}  // namespace dorvane
