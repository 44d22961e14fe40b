// A file opened ahead on the MCI sound device (prepare()): the open() of that file at the
// alarm minute takes over the device opened ahead instead of opening the file anew, which
// for an MP3 under Wine takes from a quarter of a second to seconds; a device opened ahead
// that no longer fits (another file, a changed file, let go) is never played. Which devices
// are open is asked of MCI itself: a device opened ahead is listed under an alias
// "dorvane-ahead-…", one opened by open() under its file's name.
#include <windows.h>
// (after windows.h)
#include <gtest/gtest.h>
#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/mci_media_device.h"
#include "platform/win32/text_encoding.h"
#include "platform/win32/tone_sound.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

using namespace std::chrono_literals;
using win32test::PumpFor;
using win32test::PumpUntil;

// The aliases of the MCI devices this process has open, in MCI's order.
std::vector<std::wstring> OpenMciDevices() {
    DWORD count = 0;
    MCI_SYSINFO_PARMSW quantity{};
    quantity.lpstrReturn = reinterpret_cast<LPWSTR>(&count);
    quantity.dwRetSize = sizeof count;
    if (mciSendCommandW(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_QUANTITY | MCI_SYSINFO_OPEN,
                        reinterpret_cast<DWORD_PTR>(&quantity)) != 0)
        return {};
    std::vector<std::wstring> names;
    for (DWORD i = 1; i <= count; ++i) {
        wchar_t name[MAX_PATH + 64] = {};
        MCI_SYSINFO_PARMSW query{};
        query.lpstrReturn = name;
        query.dwRetSize = static_cast<DWORD>(std::size(name));
        query.dwNumber = i;
        if (mciSendCommandW(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_NAME | MCI_SYSINFO_OPEN,
                            reinterpret_cast<DWORD_PTR>(&query)) == 0)
            names.emplace_back(name);
    }
    return names;
}

bool OpenedAhead(const std::wstring& alias) {
    return alias.rfind(L"dorvane-ahead-", 0) == 0;
}

// For messages: the aliases, one after the other.
std::string Listed(const std::vector<std::wstring>& aliases) {
    std::string text;
    for (const std::wstring& alias : aliases) {
        text += text.empty() ? "" : ", ";
        for (wchar_t c : alias) text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return "[" + text + "]";
}

// Moves the file's last write a few seconds later, as a change of it would. (A file opened by
// MCI's drivers cannot be written meanwhile: they keep others from writing it.)
bool WrittenLater(const std::string& path) {
    const std::optional<std::wstring> name = Utf8ToWide(path);
    if (!name) return false;
    const HANDLE file = CreateFileW(name->c_str(), FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME written{};
    bool done = GetFileTime(file, nullptr, nullptr, &written);
    if (done) {
        ULARGE_INTEGER t{};
        t.LowPart = written.dwLowDateTime;
        t.HighPart = written.dwHighDateTime;
        t.QuadPart += 3ULL * 10000000ULL;  // 100 ns units
        written.dwLowDateTime = t.LowPart;
        written.dwHighDateTime = t.HighPart;
        done = SetFileTime(file, nullptr, nullptr, &written);
    }
    CloseHandle(file);
    return done;
}

class MciOpenAheadTest : public ::testing::Test {
  protected:
    win32test::TempFolder folder;
    MciMediaDevice device;
    std::vector<NotifyReason> notices;
    std::vector<std::wstring> before;  // devices other tests left open

    void SetUp() override {
        before = OpenMciDevices();
        device.setNotifyHandler([this](NotifyReason reason) { notices.push_back(reason); });
    }
    // The devices open now that were not open before the test.
    std::vector<std::wstring> ours() const {
        std::vector<std::wstring> now = OpenMciDevices();
        std::erase_if(now, [this](const std::wstring& alias) {
            return std::find(before.begin(), before.end(), alias) != before.end();
        });
        return now;
    }
};

// The alarm's MP3, opened ahead while the preview still holds the same file open on the device,
// is taken over by the open at the alarm minute: no device is opened then, and it plays.
TEST_F(MciOpenAheadTest, TheOpenOfThePreparedMp3TakesItOverAndPlays) {
    const std::string bundled = win32test::WindowsPathOf(DORVANE_ASSETS_DIR "/sounds/alarm.mp3");
    const std::string mp3 = folder.file("Zoë\\alarme.mp3");
    ASSERT_TRUE(win32test::WriteBytes(mp3, win32test::ReadBytes(bundled))) << bundled;

    // The preview: the file open on the device and playing.
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(device.open(mp3), "");
    const auto freshOpen = std::chrono::steady_clock::now() - start;
    device.play(false);
    ASSERT_EQ(ours().size(), 1u) << Listed(ours());

    device.prepare(mp3);
    const std::vector<std::wstring> withSpare = ours();
    ASSERT_EQ(withSpare.size(), 2u)
        << "the file opened ahead beside the preview's: " << Listed(withSpare);
    const auto ahead = std::find_if(withSpare.begin(), withSpare.end(), OpenedAhead);
    ASSERT_NE(ahead, withSpare.end()) << Listed(withSpare);
    const std::wstring spare = *ahead;
    device.prepare(mp3);
    EXPECT_EQ(ours(), withSpare) << "asked again for the same file: nothing more is opened";

    device.stop();
    start = std::chrono::steady_clock::now();
    ASSERT_EQ(device.open(mp3), "");
    const auto takeOver = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ours(), std::vector<std::wstring>{spare})
        << "the open took over the device opened ahead and opened none";
    std::cout << "MP3 open: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(freshOpen).count()
              << " ms anew, "
              << std::chrono::duration_cast<std::chrono::milliseconds>(takeOver).count()
              << " ms when opened ahead\n";

    EXPECT_EQ(device.position(), 0);
    EXPECT_GT(device.length(), 500);
    device.play(true);
    EXPECT_TRUE(PumpUntil([&] { return device.position() >= 200; }, 3s))
        << "the MP3 opened ahead does not advance";
    EXPECT_TRUE(device.isPlaying());
    device.stop();
    ASSERT_TRUE(PumpUntil([&] { return !notices.empty(); }, 2s));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Aborted});
    device.close();
    EXPECT_TRUE(ours().empty()) << Listed(ours());
}

// A file opened ahead that no longer fits is closed, and the open opens its file anew: what
// plays is the file as it is now.
TEST_F(MciOpenAheadTest, AStaleFileOpenedAheadIsClosedAndNeverPlayed) {
    const std::string alarm = folder.file("Réveil\\alarme.wav");
    const std::string other = folder.file("Réveil\\autre.wav");
    const struct {
        const char* what;
        void (*after)(MciMediaDevice&, const std::string& alarm, const std::string& other);
        const std::string* opened;  // what open() is then asked for
        std::int32_t length;        // the length the file has then
    } cases[] = {
        {"another file opened", [](MciMediaDevice&, const std::string&, const std::string&) {},
         &other, 150},
        {"the file written since",
         [](MciMediaDevice&, const std::string& a, const std::string&) {
             ASSERT_TRUE(WrittenLater(a));
         },
         &alarm, 400},
        {"let go", [](MciMediaDevice& d, const std::string&, const std::string&) { d.prepare({}); },
         &alarm, 400},
        {"another file opened ahead since",
         [](MciMediaDevice& d, const std::string&, const std::string& o) { d.prepare(o); }, &alarm,
         400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(win32test::WriteBytes(alarm, ToneWave(440, 400)));
        ASSERT_TRUE(win32test::WriteBytes(other, ToneWave(440, 150)));
        device.prepare(alarm);
        ASSERT_EQ(ours().size(), 1u) << Listed(ours());
        ASSERT_TRUE(OpenedAhead(ours().front())) << Listed(ours());
        c.after(device, alarm, other);
        ASSERT_EQ(device.open(*c.opened), "");
        const std::vector<std::wstring> open = ours();
        ASSERT_EQ(open.size(), 1u) << "nothing but the file opened: " << Listed(open);
        EXPECT_FALSE(OpenedAhead(open.front())) << "opened anew: " << Listed(open);
        EXPECT_NEAR(device.length(), c.length, 2);
        notices.clear();
        device.play(true);
        ASSERT_TRUE(PumpUntil([&] { return !notices.empty(); }, 3s));
        EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Successful});
        device.close();
        device.prepare({});
        EXPECT_TRUE(ours().empty()) << Listed(ours());
    }
}

// What cannot be opened ahead leaves nothing open, and its open() still tells why.
TEST_F(MciOpenAheadTest, AFileThatCannotBeOpenedAheadIsOpenedAtItsOpen) {
    const std::string absent = folder.file("absent.wav");
    device.prepare(absent);
    EXPECT_TRUE(ours().empty()) << Listed(ours());
    EXPECT_EQ(device.open(absent),
              "Cannot find the specified file. Make sure the path and filename are correct.");

    const std::string broken = folder.file("cassé.wav");
    ASSERT_TRUE(win32test::WriteBytes(broken, "RIFF junk"));
    device.prepare(broken);
    EXPECT_TRUE(ours().empty()) << Listed(ours());
    EXPECT_NE(device.open(broken), "");
    EXPECT_FALSE(device.isOpen());

    // Mended since: opened ahead, and taken over.
    ASSERT_TRUE(win32test::WriteBytes(broken, ToneWave(440, 150)));
    device.prepare(broken);
    ASSERT_EQ(ours().size(), 1u) << Listed(ours());
    const std::wstring spare = ours().front();
    EXPECT_TRUE(OpenedAhead(spare)) << Listed(ours());
    ASSERT_EQ(device.open(broken), "");
    EXPECT_EQ(ours(), std::vector<std::wstring>{spare});
    EXPECT_NEAR(device.length(), 150, 2);
}

}  // namespace
}  // namespace dorvane
