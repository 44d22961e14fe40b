// The MCI sound device for real: files played through Wine's (or Windows') MCI drivers to
// the desktop's audio output, notices served by this thread's message loop.
#include "platform/win32/mci_media_device.h"

#include <gtest/gtest.h>
#include <mmsystem.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/text_encoding.h"
#include "platform/win32/tone_sound.h"
#include "support/contract/media_device_contract.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

using namespace std::chrono_literals;
using win32test::PumpUntil;

void PutBe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A standard MIDI file of one track: a piano note held for half a second.
std::string OneNoteMidi() {
    std::string midi = "MThd";
    PutBe(midi, 6, 4);
    PutBe(midi, 0, 2);  // one track
    PutBe(midi, 1, 2);
    PutBe(midi, 480, 2);  // ticks per quarter note (500 ms at the default tempo)
    const std::string events = std::string("\x00\x90\x3c\x60", 4) +      // note on, middle C
                               std::string("\x83\x60\x80\x3c\x00", 5) +  // 480 ticks on: off
                               std::string("\x00\xff\x2f\x00", 4);       // end of track
    midi += "MTrk";
    PutBe(midi, static_cast<std::uint32_t>(events.size()), 4);
    return midi + events;
}

class MciMediaDeviceTest : public ::testing::Test {
  protected:
    win32test::TempFolder folder;
    // The tone under a folder whose names are not ASCII, as a user's music folder may be.
    std::string wave = folder.file("Zoë\\réveil\\Sonnerie d'été.wav");
    MciMediaDevice device;
    std::vector<NotifyReason> notices;

    void SetUp() override {
        ASSERT_TRUE(win32test::WriteBytes(wave, ToneWave(440, 400)));
        device.setNotifyHandler([this](NotifyReason reason) { notices.push_back(reason); });
    }
    bool waitForNotices(std::size_t count, std::chrono::milliseconds limit = 5s) {
        return PumpUntil([&] { return notices.size() >= count; }, limit);
    }
};

TEST_F(MciMediaDeviceTest, WaveUnderAUnicodePathPlaysToItsEndAndNotifiesSuccess) {
    ASSERT_EQ(device.open(wave), "");
    ASSERT_TRUE(device.isOpen());
    EXPECT_NEAR(device.length(), 400, 2);
    EXPECT_EQ(device.position(), 0);
    const auto start = std::chrono::steady_clock::now();
    device.play(true);
    EXPECT_TRUE(device.isPlaying());
    EXPECT_TRUE(notices.empty()) << "a notice never comes inside a command";
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << "the sound was not played out";
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Successful});
    EXPECT_FALSE(device.isPlaying());
    EXPECT_EQ(device.position(), device.length());
    win32test::PumpFor(300ms);
    EXPECT_EQ(notices.size(), 1u) << "one notice per play";

    // Back to the start, and again.
    device.rewind();
    EXPECT_EQ(device.position(), 0);
    device.play(true);
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(notices.back(), NotifyReason::Successful);
}

TEST_F(MciMediaDeviceTest, CommandsBeforeTheEndSettleTheNoticeOnce) {
    const struct {
        const char* what;
        void (*command)(MciMediaDevice&);
        std::vector<NotifyReason> expected;
    } cases[] = {
        {"stop", [](MciMediaDevice& d) { d.stop(); }, {NotifyReason::Aborted}},
        {"rewind", [](MciMediaDevice& d) { d.rewind(); }, {NotifyReason::Aborted}},
        {"close", [](MciMediaDevice& d) { d.close(); }, {NotifyReason::Aborted}},
        {"another play",
         [](MciMediaDevice& d) { d.play(true); },
         {NotifyReason::Superseded, NotifyReason::Successful}},
        {"another play without a notice",
         [](MciMediaDevice& d) { d.play(false); },
         {NotifyReason::Superseded}},
    };
    for (const auto& c : cases) {
        notices.clear();
        ASSERT_EQ(device.open(wave), "") << c.what;
        device.play(true);
        win32test::PumpFor(100ms);
        c.command(device);
        EXPECT_TRUE(notices.empty()) << c.what << ": a notice never comes inside a command";
        waitForNotices(c.expected.size());
        win32test::PumpFor(600ms);
        EXPECT_EQ(notices, c.expected) << c.what;
    }
}

TEST_F(MciMediaDeviceTest, LoopPlaysAgainWithoutANoticeUntilStopped) {
    ASSERT_EQ(device.open(wave), "");
    device.setLoop(true);
    device.play(true);
    // Well past two ends of the 400 ms tone, whose passes take 500 to 900 ms under Wine.
    win32test::PumpFor(2200ms);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(device.isPlaying());
    device.stop();
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Aborted});

    // With the loop off again, the next play ends.
    device.setLoop(false);
    device.rewind();
    device.play(true);
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(notices.back(), NotifyReason::Successful);
}

TEST_F(MciMediaDeviceTest, FilesThatCannotBeOpenedGiveTheSystemsText) {
    const std::string notFound =
        "Cannot find the specified file. Make sure the path and filename are correct.";
    EXPECT_EQ(MciMediaDevice::ErrorText(275), notFound);
    EXPECT_EQ(device.open(folder.file("Zoë\\absent.wav")), notFound);
    EXPECT_FALSE(device.isOpen());

    // A file of a known type that holds no sound.
    const std::string broken = folder.file("cassé.wav");
    ASSERT_TRUE(win32test::WriteBytes(broken, "RIFF junk"));
    EXPECT_NE(device.open(broken), "");
    EXPECT_FALSE(device.isOpen());

    // Nothing is open: commands do nothing, the mode is not playing.
    device.play(true);
    device.stop();
    EXPECT_FALSE(device.isPlaying());
    EXPECT_EQ(device.position(), 0);
    EXPECT_EQ(device.length(), 0);
    win32test::PumpFor(100ms);
    EXPECT_TRUE(notices.empty());
}

TEST_F(MciMediaDeviceTest, OpeningAnotherFileClosesTheFirst) {
    const std::string shorter = folder.file("bip.wav");
    ASSERT_TRUE(win32test::WriteBytes(shorter, ToneWave(440, 150)));
    ASSERT_EQ(device.open(wave), "");
    device.play(true);
    ASSERT_EQ(device.open(shorter), "");
    EXPECT_NEAR(device.length(), 150, 2);
    EXPECT_FALSE(device.isPlaying());
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Aborted});
}

// A wave whose header promises more sound than the file holds ends long before its length:
// the play counts as failed, so the clock can fall back to another sound.
TEST_F(MciMediaDeviceTest, PlayEndingFarBeforeItsLengthFails) {
    std::string cut = ToneWave(440, 2000);
    cut.resize(44 + 22050 * 2 / 20);  // 50 ms of the promised 2 s
    const std::string path = folder.file("coupé.wav");
    ASSERT_TRUE(win32test::WriteBytes(path, cut));
    ASSERT_EQ(device.open(path), "");
    device.play(true);
    ASSERT_TRUE(waitForNotices(1, 3s));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Failure})
        << "length " << device.length() << ", position " << device.position();
}

// The bundled alarm sound. Wine plays MP3 through its GStreamer bridge (winegstreamer).
TEST_F(MciMediaDeviceTest, Mp3OpensAndPlays) {
    const std::string bundled = win32test::WindowsPathOf(DORVANE_ASSETS_DIR "/sounds/alarm.mp3");
    const std::string mp3 = folder.file("Zoë\\alarme.mp3");
    ASSERT_TRUE(win32test::WriteBytes(mp3, win32test::ReadBytes(bundled))) << bundled;
    ASSERT_EQ(device.open(mp3), "");
    EXPECT_GT(device.length(), 500);
    device.play(true);
    EXPECT_TRUE(PumpUntil([&] { return device.position() >= 200; }, 3s))
        << "the MP3 does not advance";
    EXPECT_TRUE(device.isPlaying());
    device.stop();
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Aborted});
}

// MIDI plays through the system's synthesizer. Wine here has no MIDI output device (no ALSA
// sequencer): its sequencer then opens the file and says "playing" at position 0 for ever, so
// the test runs only where a MIDI output exists, as on every Windows.
TEST_F(MciMediaDeviceTest, MidiOpensAndPlays) {
    if (midiOutGetNumDevs() == 0 && win32test::UnderWine()) {
        GTEST_SKIP() << "no MIDI output device under Wine here";
    }
    const std::string midi = folder.file("Zoë\\réveil.mid");
    ASSERT_TRUE(win32test::WriteBytes(midi, OneNoteMidi()));
    ASSERT_EQ(device.open(midi), "");
    EXPECT_NEAR(device.length(), 500, 50);
    device.play(true);
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Successful});
}

// MCI through Wine's drivers to the desktop's audio output, its notices served by this
// thread's messages.
struct MciMediaHarness {
    static constexpr const char* kName = "Mci";
    static constexpr bool kPlaysInRealTime = true;
    win32test::TempFolder folder;
    std::string soundPath = folder.file("Zoë\\Sonnerie d'été.wav");
    std::string corruptPath = folder.file("Zoë\\cassé.wav");
    MciMediaDevice mci;

    MciMediaHarness() {
        win32test::WriteBytes(soundPath, ToneWave(440, 500));
        win32test::WriteBytes(corruptPath, "RIFF junk");
    }
    MediaDevice& device() { return mci; }
    std::string sound() { return soundPath; }
    std::string missing() { return folder.file("Zoë\\absent.wav"); }
    std::string corrupt() { return corruptPath; }
    bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        return PumpUntil(done, limit);
    }
};

}  // namespace

namespace testing {
INSTANTIATE_TYPED_TEST_SUITE_P(Windows, MediaDeviceContract, ::testing::Types<MciMediaHarness>,
                               HarnessName);
}  // namespace testing
}  // namespace dorvane
