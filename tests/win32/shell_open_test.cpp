// Web addresses handed to the browser through ShellExecuteW: the tests put a recorder in
// place of the user's browser (the "http" and "https" classes of this user).
#include "platform/win32/shell_open.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/text_encoding.h"
#include "platform/win32/win32_process.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

using namespace std::chrono_literals;

// The test process sets this variable and the process started by the shell reads it, so both sides
// agree on the record's path without adding anything to the command line under test.
constexpr const char* kRecordVariable = "DORVANE_TEST_URL_RECORD";

// Started by the shell in place of a browser: appends its command line to the record.
TEST(ShellOpenTest, DISABLED_RecordCommandLine) {
    const char* record = std::getenv(kRecordVariable);
    ASSERT_NE(record, nullptr);
    // The raw command line still has its quotes, which show where the address begins and ends as
    // an argument. The closing line break marks a finished entry: the waiting test looks for it
    // and counts entries by it.
    const std::string line = WideToUtf8(GetCommandLineW()) + "\n";
    ASSERT_TRUE(win32test::WriteBytes(record, win32test::ReadBytes(record) + line));
}

// The browser of both schemes, for the life of the object: this user's classes on Windows;
// Wine reads only the machine's classes, which in the tests' own prefix are put back after.
class RecordingBrowser {
  public:
    explicit RecordingBrowser(const std::string& record) {
        // A child process gets its environment when it starts, so this has to be set before an
        // address is opened.
        SetEnvironmentVariableA(kRecordVariable, record.c_str());
        // The command runs this same test program. The filter keeps the child to the recording
        // test alone, which, being disabled, runs only with the first flag. The shell puts the
        // address in place of %1, inside the quotes, so a bare quote in an address would end the
        // argument early.
        const std::string command =
            "\"" + Win32Process().executablePath() +
            "\" --gtest_also_run_disabled_tests"
            " --gtest_filter=ShellOpenTest.DISABLED_RecordCommandLine \"%1\"";
        const std::wstring wide = *Utf8ToWide(command);
        for (const wchar_t* scheme : {L"http", L"https"}) {
            const std::wstring classes = std::wstring(L"Software\\Classes\\") + scheme;
            // The presence of this value marks the class as a URL scheme.
            SetText(HKEY_CURRENT_USER, classes, L"URL Protocol", L"");
            SetText(HKEY_CURRENT_USER, classes + L"\\shell\\open\\command", nullptr, wide);
            if (win32test::UnderWine()) {
                const std::wstring machine = std::wstring(scheme) + L"\\shell\\open\\command";
                wchar_t old[1024] = {};
                DWORD size = sizeof old;
                // The old command must be read before SetText overwrites it below; only one that
                // was read is noted for the destructor to put back.
                if (RegGetValueW(HKEY_CLASSES_ROOT, machine.c_str(), nullptr, RRF_RT_REG_SZ,
                                 nullptr, old, &size) == ERROR_SUCCESS) {
                    replaced_.push_back({machine, old});
                }
                SetText(HKEY_CLASSES_ROOT, machine, nullptr, wide);
            }
        }
    }
    ~RecordingBrowser() {
        for (const wchar_t* scheme : {L"http", L"https"}) {
            const std::wstring classes = std::wstring(L"Software\\Classes\\") + scheme;
            RegDeleteTreeW(HKEY_CURRENT_USER, classes.c_str());
            RegDeleteKeyW(HKEY_CURRENT_USER, classes.c_str());
        }
        for (const auto& [machine, old] : replaced_) {
            SetText(HKEY_CLASSES_ROOT, machine, nullptr, old);
        }
    }

  private:
    static void SetText(HKEY root, const std::wstring& path, const wchar_t* name,
                        const std::wstring& text) {
        // The size is in bytes and counts the closing zero: a text of 4 letters gives (4 + 1) * 2
        // = 10.
        RegSetKeyValueW(root, path.c_str(), name, REG_SZ, text.c_str(),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    std::vector<std::pair<std::wstring, std::wstring>> replaced_;
};

TEST(ShellOpenTest, OnlyWebAddressesReachTheBrowserAsOneArgument) {
    win32test::TempFolder folder;
    const std::string record = folder.file("record.txt");
    RecordingBrowser browser(record);
    ShellOpen shell;
    // These go first, so a wrongly opened one would leave its own line in the record and fail the
    // count below.
    for (const char* refused :
         {"", "ftp://example.org/", "file:///C:/windows/win.ini", "C:\\windows\\notepad.exe",
          "notepad.exe", "javascript:alert(1)", "http://", "https://exa mple.org/", "http://a\nb",
          "mailto:x@example.org", "\xff\xfe"}) {
        shell.openUrl(refused);
    }
    const std::string web = "HTTPS://example.org/don?a=1&b=%PATH%;x|y^z\"c%20d";
    shell.openUrl(web);
    ASSERT_TRUE(win32test::PumpUntil(
        [&] { return win32test::ReadBytes(record).find('\n') != std::string::npos; }, 20s))
        << "the address never reached the browser";
    // A second launch may finish later than the first, so it gets time to write its line before
    // the record is read.
    win32test::PumpFor(300ms);
    const std::string lines = win32test::ReadBytes(record);
    // The first line break is also the last byte only when the record holds a single line.
    EXPECT_EQ(lines.find('\n'), lines.size() - 1) << "only one address was opened:\n" << lines;
    EXPECT_NE(lines.find(" \"HTTPS://example.org/don?a=1&b=%25PATH%25;x|y^z%22c%20d\"\n"),
              std::string::npos)
        << "the address as one argument, its quote and lone percent signs encoded:\n"
        << lines;
}

// A percent sign stays when two hexadecimal digits follow, as in %2F; otherwise it becomes %25, so
// "%4" at the end gives "%254" and no %PATH% is left to expand.
TEST(ShellOpenTest, ShellSafeAddress) {
    const struct {
        const char* url;
        const char* safe;
    } cases[] = {
        {"https://example.org/", "https://example.org/"},
        {"https://example.org/a%20b%2Fc", "https://example.org/a%20b%2Fc"},
        {"https://example.org/?q=%PATH%", "https://example.org/?q=%25PATH%25"},
        {"https://example.org/%", "https://example.org/%25"},
        {"https://example.org/%4", "https://example.org/%254"},
        {"https://example.org/\"--new-window", "https://example.org/%22--new-window"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShellOpen::ShellSafeAddress(c.url), c.safe) << c.url;
}

}  // namespace
}  // namespace dorvane
