// A sound whose path has a letter the ANSI code page lacks ("żółw", "Łukasz") opens in MCI:
// its wave driver reads names in that code page, and finds such a file by its short form.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/win32/mci_media_device.h"
#include "platform/win32/short_path.h"
#include "platform/win32/text_encoding.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

// A WAV file of silence: 16-bit mono at 8000 Hz, `ms` long.
std::string SilentWave(int ms) {
    const auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const std::uint32_t data = 8000u * 2u * static_cast<std::uint32_t>(ms) / 1000u;
    return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
           le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

TEST(MciBeyondAnsi, AWaveInAFolderNamedBeyondTheCodePageOpens) {
    win32test::TempFolder folder;
    for (const char* name : {"Łukasz\\żółw.wav", "Ωμέγα\\réveil.wav", "時計\\bip.wav"}) {
        SCOPED_TRACE(name);
        const std::string wave = folder.file(name);
        ASSERT_TRUE(win32test::WriteBytes(wave, SilentWave(300)));
        MciMediaDevice device;
        EXPECT_EQ(device.open(wave), "");
        EXPECT_NEAR(device.length(), 300, 2);
        device.close();
    }
}

// Only a name the code page cannot hold is changed, and only for a short form that exists.
TEST(MciBeyondAnsi, OtherPathsAreHandedOnAsTheyAre) {
    const std::wstring held = L"C:\\Zo\u00eb\\Sonnerie d'\u00e9t\u00e9.wav";
    if (GetACP() == 1252) {
        EXPECT_EQ(PathForAnsiReaders(held), held);
    }
    const std::wstring absent = L"C:\\absent-\u017c\u00f3\u0142w\\bip.wav";
    EXPECT_EQ(PathForAnsiReaders(absent), absent) << "no short form: the path itself";
}

}  // namespace
}  // namespace dorvane
