// The GStreamer sound device playing real files into a captured, clock-paced output.
#include "platform/linux/gst_media_device.h"

#include <glib.h>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backend/temp_dir.h"

namespace dorvane {
namespace {

using test::TempDir;

// A General MIDI file of one piano note held for two beats at 120 bpm: one second.
std::string OneSecondMidi() {
    const unsigned char track[] = {
        0x00, 0xC0, 0x00,              // program: acoustic grand piano
        0x00, 0x90, 0x3C, 0x64,        // note on, middle C
        0x81, 0x40, 0x80, 0x3C, 0x40,  // 192 ticks later: note off
        0x00, 0xFF, 0x2F, 0x00,        // end of track
    };
    const unsigned char header[] = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                    1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, sizeof track};
    return std::string(reinterpret_cast<const char*>(header), sizeof header) +
           std::string(reinterpret_cast<const char*>(track), sizeof track);
}

// Peak of the raw 16-bit mono samples of a capture, 0..1.
double PeakOfCapture(const std::string& path) {
    const std::string data = test::ReadFile(path);
    double peak = 0;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, data.data() + i, 2);
        peak = std::max(peak, std::abs(sample) / 32768.0);
    }
    return peak;
}

// Seconds of raw 16-bit mono 44.1 kHz sound in a capture.
double SecondsOfCapture(const std::string& path) {
    return static_cast<double>(test::ReadFile(path).size()) / 2 / 44100;
}

class GstMediaDeviceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!test::HaveProgram("sox")) return;
        dir_ = new TempDir;
        // Half a second of 440 Hz at half scale, and a one-second MP3 of the same.
        ok_ = test::Run({"sox", "-n", "-r", "44100", "-c", "1", dir_->file("tone.wav"), "synth",
                         "0.5", "sine", "440", "vol", "0.5"}) == 0;
        mp3_ = test::Run({"sox", "-n", "-r", "44100", "-c", "1", dir_->file("tone.mp3"), "synth",
                          "1.0", "sine", "440", "vol", "0.5"}) == 0;
        test::WriteFile(dir_->file("tone.mid"), OneSecondMidi());
        test::WriteFile(dir_->file("notes.txt"), "Réveil à 7 h\n");
        test::WriteFile(dir_->file("empty.wav"), "");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        if (!ok_) GTEST_SKIP() << "sox could not make the test sounds";
    }

    static std::string file(const std::string& name) { return dir_->file(name); }
    std::string capture() const { return scratch.file("capture.raw"); }
    // Converted to raw 16-bit mono 44.1 kHz samples in a file, paced by the clock like a device.
    std::string captureSink() const {
        return "audioconvert ! audioresample ! audio/x-raw,format=S16LE,channels=1,rate=44100 ! "
               "filesink sync=true location=" +
               capture();
    }

    // Runs the default main context, as the UI thread's loop does, until done() or 10 s.
    static bool runUntil(const std::function<bool()>& done) {
        const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
        while (!done()) {
            if (g_get_monotonic_time() > deadline) return false;
            if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
        }
        return true;
    }
    // Lets the main context run for a while (for checking that nothing more arrives).
    static void runFor(int ms) {
        const gint64 end = g_get_monotonic_time() + ms * 1000;
        while (g_get_monotonic_time() < end) {
            if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
        }
    }

    void record(GstMediaDevice& device) {
        device.setNotifyHandler([this](NotifyReason reason) { notices.push_back(reason); });
    }

    TempDir scratch;
    std::vector<NotifyReason> notices;

    static TempDir* dir_;
    static bool ok_;
    static bool mp3_;
};

TempDir* GstMediaDeviceTest::dir_ = nullptr;
bool GstMediaDeviceTest::ok_ = false;
bool GstMediaDeviceTest::mp3_ = false;

TEST_F(GstMediaDeviceTest, OpenFailuresGiveGStreamersText) {
    struct Case {
        std::string path;
        std::string text;
    };
    const Case cases[] = {
        {file("missing.wav"), "Resource not found."},
        {file("notes.txt"), "Could not determine type of stream."},
        {file("empty.wav"), "Stream contains no data."},
        {scratch.path(), "\"" + scratch.path() + "\" is a directory."},
        {"", "No file name was given."},
    };
    GstMediaDevice device("fakesink sync=true");
    for (const Case& c : cases) {
        EXPECT_EQ(device.open(c.path), c.text) << c.path;
        EXPECT_FALSE(device.isOpen());
        EXPECT_FALSE(device.isPlaying());
        EXPECT_EQ(device.length(), 0);
    }
    // A failed open leaves the device usable for the next file.
    EXPECT_EQ(device.open(file("tone.wav")), "");
    EXPECT_TRUE(device.isOpen());
}

TEST_F(GstMediaDeviceTest, PictureFileHoldsNoSound) {
    const std::string png = std::string(DORVANE_ASSETS_DIR) + "/preview.png";
    if (!test::FileExists(png)) GTEST_SKIP() << "no picture in the assets yet";
    GstMediaDevice device("fakesink sync=true");
    EXPECT_EQ(device.open(png), "The file holds no sound.");
}

TEST_F(GstMediaDeviceTest, PlaysAWaveToTheEndWithOneSuccessfulNotice) {
    GstMediaDevice device(captureSink());
    record(device);
    ASSERT_EQ(device.open(file("tone.wav")), "");
    EXPECT_NEAR(device.length(), 500, 50);
    EXPECT_FALSE(device.isPlaying());
    EXPECT_EQ(device.position(), 0);

    device.play(true);
    EXPECT_TRUE(device.isPlaying());
    ASSERT_TRUE(runUntil([&] { return device.position() > 100; }));
    EXPECT_TRUE(device.isPlaying());
    EXPECT_TRUE(notices.empty());

    ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Successful});
    EXPECT_FALSE(device.isPlaying());
    EXPECT_TRUE(device.isOpen());  // stays open after the end
    // At the end the position is the length, which the loop of the alarm relies on.
    EXPECT_EQ(device.position(), device.length());
    runFor(100);
    EXPECT_EQ(notices.size(), 1u);

    device.close();
    EXPECT_NEAR(SecondsOfCapture(capture()), 0.5, 0.05);
    EXPECT_NEAR(PeakOfCapture(capture()), 0.5, 0.05);
}

TEST_F(GstMediaDeviceTest, PlayWithoutNoticeEndsSilently) {
    GstMediaDevice device("fakesink sync=true");
    record(device);
    ASSERT_EQ(device.open(file("tone.wav")), "");
    device.play(false);
    ASSERT_TRUE(runUntil([&] { return !device.isPlaying(); }));
    runFor(100);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(device.position(), device.length());
}

// Notices come from the main loop afterwards, never from inside the command itself.
TEST_F(GstMediaDeviceTest, StopAbortsThePendingNoticeAndReplayStartsOver) {
    GstMediaDevice device(captureSink());
    record(device);
    ASSERT_EQ(device.open(file("tone.wav")), "");
    device.play(true);
    ASSERT_TRUE(runUntil([&] { return device.position() > 100; }));
    device.stop();
    EXPECT_TRUE(notices.empty());  // posted, not called inside stop()
    EXPECT_FALSE(device.isPlaying());
    EXPECT_EQ(device.position(), 0);
    ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Aborted});

    // A stop without a pending notice tells nothing.
    device.stop();
    runFor(50);
    EXPECT_EQ(notices.size(), 1u);

    notices.clear();
    device.play(true);  // the whole sound again
    EXPECT_TRUE(device.isPlaying());
    ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Successful});
    EXPECT_EQ(device.position(), device.length());
}

TEST_F(GstMediaDeviceTest, NewPlaySupersedesThePendingNotice) {
    GstMediaDevice device("fakesink sync=true");
    record(device);
    ASSERT_EQ(device.open(file("tone.wav")), "");
    device.play(true);
    device.play(true);
    EXPECT_TRUE(notices.empty());
    ASSERT_TRUE(runUntil([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices,
              (std::vector<NotifyReason>{NotifyReason::Superseded, NotifyReason::Successful}));
}

TEST_F(GstMediaDeviceTest, OpenAndCloseAbortThePendingNotice) {
    GstMediaDevice device("fakesink sync=true");
    record(device);
    ASSERT_EQ(device.open(file("tone.wav")), "");
    device.play(true);
    ASSERT_EQ(device.open(file("tone.mid")), "");  // closes the playing file first
    EXPECT_EQ(device.position(), 0);
    device.play(true);
    device.close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.isPlaying());
    ASSERT_TRUE(runUntil([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices, (std::vector<NotifyReason>{NotifyReason::Aborted, NotifyReason::Aborted}));
}

// What the alarm's loop does at each end: position >= length, then rewind and play again.
// (A file capture cannot count the passes: filesink starts its file over at every rewind.)
TEST_F(GstMediaDeviceTest, RewindAndPlayAtTheEndLoops) {
    GstMediaDevice device("fakesink sync=true");
    int passes = 0;
    std::vector<int> furthest(3, 0);  // the furthest position seen in each pass
    device.setNotifyHandler([&](NotifyReason reason) {
        notices.push_back(reason);
        if (reason == NotifyReason::Successful && device.position() >= device.length() &&
            ++passes < 3) {
            device.rewind();
            EXPECT_EQ(device.position(), 0);
            EXPECT_FALSE(device.isPlaying());
            device.play(true);
        }
    });
    ASSERT_EQ(device.open(file("tone.wav")), "");
    device.play(true);
    ASSERT_TRUE(runUntil([&] {
        if (passes < 3 && device.isPlaying()) {
            furthest[passes] = std::max(furthest[passes], device.position());
        }
        return passes == 3;
    }));
    EXPECT_EQ(notices, std::vector<NotifyReason>(3, NotifyReason::Successful));
    for (int pass = 0; pass < 3; ++pass) EXPECT_GT(furthest[pass], 300) << "pass " << pass;
    EXPECT_FALSE(device.isPlaying());
}

TEST_F(GstMediaDeviceTest, PlayAtTheEndEndsAtOnce) {
    GstMediaDevice device("fakesink sync=true");
    record(device);
    ASSERT_EQ(device.open(file("tone.wav")), "");
    device.play(true);
    ASSERT_TRUE(runUntil([&] { return notices.size() == 1; }));
    device.play(true);  // no rewind: nothing left to play
    EXPECT_FALSE(device.isPlaying());
    ASSERT_TRUE(runUntil([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices[1], NotifyReason::Successful);
}

TEST_F(GstMediaDeviceTest, Mp3AndMidiOpenWithTheirLength) {
    struct Case {
        const char* name;
        int lengthMs;
        int toleranceMs;
    };
    // The MP3 encoder pads the last frame, so its stream is a little longer than the tone.
    const Case cases[] = {{"tone.mp3", 1000, 80}, {"tone.mid", 1000, 50}};
    for (const Case& c : cases) {
        if (std::string(c.name) == "tone.mp3" && !mp3_) continue;
        GstMediaDevice device("fakesink sync=true");
        EXPECT_EQ(device.open(file(c.name)), "") << c.name;
        EXPECT_NEAR(device.length(), c.lengthMs, c.toleranceMs) << c.name;
    }
}

// fluiddec's own gain leaves a single note barely audible; the device raises it.
TEST_F(GstMediaDeviceTest, MidiPlaysAudiblyThroughTheSoundFont) {
    GstMediaDevice device(captureSink());
    record(device);
    ASSERT_EQ(device.open(file("tone.mid")), "");
    device.play(true);
    ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices[0], NotifyReason::Successful);
    device.close();
    EXPECT_NEAR(SecondsOfCapture(capture()), 1.0, 0.1);
    EXPECT_GT(PeakOfCapture(capture()), 0.1);
}

TEST_F(GstMediaDeviceTest, RelativeNameIsFoundInTheWorkingFolder) {
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir_->path().c_str()), 0);
    GstMediaDevice device("fakesink sync=true");
    const std::string result = device.open("tone.wav");
    ASSERT_EQ(chdir(old), 0);
    std::free(old);
    EXPECT_EQ(result, "");
}

TEST_F(GstMediaDeviceTest, NoAudioDeviceIsAnOpenFailure) {
    if (GstElementFactory* alsa = gst_element_factory_find("alsasink")) {
        gst_object_unref(alsa);
        GTEST_SKIP() << "an ALSA output may exist besides the sound server";
    }
    test::ScopedEnv noServer("PULSE_SERVER", "unix:" + scratch.file("no-such-socket"));
    GstMediaDevice device;
    EXPECT_EQ(device.open(file("tone.wav")), "No audio output device.");
    EXPECT_FALSE(device.isOpen());
}

TEST_F(GstMediaDeviceTest, BrokenSinkDescriptionFailsEveryOpen) {
    GstMediaDevice device("no-such-element-here");
    const std::string text = device.open(file("tone.wav"));
    EXPECT_EQ(text.rfind("The audio output could not be set up: ", 0), 0u) << text;
    EXPECT_FALSE(device.isOpen());
}

TEST_F(GstMediaDeviceTest, DestroyedDeviceDeliversNoLateNotice) {
    {
        GstMediaDevice device("fakesink sync=true");
        record(device);
        ASSERT_EQ(device.open(file("tone.wav")), "");
        device.play(true);
        device.stop();  // an Aborted notice is posted but not yet delivered
    }
    runFor(100);
    EXPECT_TRUE(notices.empty());
}

TEST_F(GstMediaDeviceTest, CommandsWithoutAFileDoNothing) {
    GstMediaDevice device("fakesink sync=true");
    record(device);
    device.play(true);
    device.stop();
    device.rewind();
    device.close();
    EXPECT_FALSE(device.isPlaying());
    EXPECT_EQ(device.position(), 0);
    EXPECT_EQ(device.length(), 0);
    runFor(50);
    EXPECT_TRUE(notices.empty());
}

}  // namespace
}  // namespace dorvane
