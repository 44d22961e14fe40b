// The GStreamer sound device playing real files into a captured, clock-paced output.
#include "platform/gst/gst_media_device.h"

#include <glib.h>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backend/helpers.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

using testing::TempDir;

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

// A mono 16-bit 8 kHz WAV header whose data chunk says `dataBytes`, followed by `actual`
// bytes of silence.
std::string WavHeader(std::uint32_t dataBytes, std::size_t actual) {
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    };
    const std::string fmt = std::string("fmt ") + le32(16) + std::string("\x01\x00\x01\x00", 4) +
                            le32(8000) + le32(16000) + std::string("\x02\x00\x10\x00", 4);
    return "RIFF" + le32(4 + static_cast<std::uint32_t>(fmt.size()) + 8 + dataBytes) + "WAVE" +
           fmt + "data" + le32(dataBytes) + std::string(actual, '\0');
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
        {scratch.path(), "\"" + scratch.path().string() + "\" is a directory."},
        {"", "No file name was given."},
    };
    GstMediaDevice device("fakesink sync=true");
    device.setOpenWait(test::kReadyWaitMs);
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
    device.setOpenWait(test::kReadyWaitMs);
    EXPECT_EQ(device.open(png), "The file holds no sound.");
}

TEST_F(GstMediaDeviceTest, PlaysAWaveToTheEndWithOneSuccessfulNotice) {
    GstMediaDevice device(captureSink());
    device.setOpenWait(test::kReadyWaitMs);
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

// The clock at rest goes without GStreamer: a device loads it only once made ready (or at its
// first open), and a device made ready plays as any other.
TEST_F(GstMediaDeviceTest, GStreamerIsLoadedOnlyOnceADeviceIsMadeReady) {
    if (gst_is_initialized()) GTEST_SKIP() << "GStreamer was started by an earlier test here";
    GstMediaDevice device(captureSink());
    GstMediaDevice other;
    runFor(600);
    EXPECT_FALSE(gst_is_initialized()) << "made devices load nothing by themselves";

    device.getReady();
    other.getReady();
    device.getReady();
    ASSERT_TRUE(runUntil([] { return gst_is_initialized() != FALSE; }));

    device.setOpenWait(test::kReadyWaitMs);
    record(device);
    ASSERT_EQ(device.open(file("tone.wav")), "");
    device.play(true);
    ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Successful});
    device.close();
    EXPECT_NEAR(SecondsOfCapture(capture()), 0.5, 0.05);
}

TEST_F(GstMediaDeviceTest, PlayWithoutNoticeEndsSilently) {
    GstMediaDevice device("fakesink sync=true");
    device.setOpenWait(test::kReadyWaitMs);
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
    device.setOpenWait(test::kReadyWaitMs);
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
    device.setOpenWait(test::kReadyWaitMs);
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
    device.setOpenWait(test::kReadyWaitMs);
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
    device.setOpenWait(test::kReadyWaitMs);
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
    device.setOpenWait(test::kReadyWaitMs);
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
        device.setOpenWait(test::kReadyWaitMs);
        EXPECT_EQ(device.open(file(c.name)), "") << c.name;
        // An MP3 parser tells the length a moment after the file is ready.
        EXPECT_TRUE(runUntil([&] { return device.length() > 0; })) << c.name;
        EXPECT_NEAR(device.length(), c.lengthMs, c.toleranceMs) << c.name;
    }
}

// fluiddec's own gain leaves a single note barely audible; the device raises it.
TEST_F(GstMediaDeviceTest, MidiPlaysAudiblyThroughTheSoundFont) {
    GstMediaDevice device(captureSink());
    device.setOpenWait(test::kReadyWaitMs);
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
    device.setOpenWait(test::kReadyWaitMs);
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
    device.setOpenWait(test::kReadyWaitMs);
    EXPECT_EQ(device.open(file("tone.wav")), "No audio output device.");
    EXPECT_FALSE(device.isOpen());
}

TEST_F(GstMediaDeviceTest, BrokenSinkDescriptionFailsEveryOpen) {
    GstMediaDevice device("no-such-element-here");
    device.setOpenWait(test::kReadyWaitMs);
    const std::string text = device.open(file("tone.wav"));
    EXPECT_EQ(text.rfind("The audio output could not be set up: ", 0), 0u) << text;
    EXPECT_FALSE(device.isOpen());
}

TEST_F(GstMediaDeviceTest, DestroyedDeviceDeliversNoLateNotice) {
    {
        GstMediaDevice device("fakesink sync=true");
        device.setOpenWait(test::kReadyWaitMs);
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
    device.setOpenWait(test::kReadyWaitMs);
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

namespace dorvane {
namespace {

// Files that open, or seem to, but hold nothing to hear. Each one either fails open()
// or, with the file found wanting only later, ends its play at once: with a Failure
// notice, or at its end with a length of 0. Never a play that goes on, never a second
// notice. A FIFO, a device and a folder fail open() at once without being read, so
// open() returns even though no writer ever comes to the FIFO.
TEST_F(GstMediaDeviceTest, BadSoundFilesAreNeverHeardAndEndAtOnce) {
    TempDir bad;
    test::WriteFile(bad.file("zero-samples.wav"), WavHeader(0, 0));
    test::WriteFile(bad.file("header-only.wav"), WavHeader(16000, 0));
    test::WriteFile(bad.file("text.wav"), "Réveil à 7 h\n");
    test::WriteFile(bad.file("truncated.wav"), test::ReadFile(file("tone.wav")).substr(0, 20));
    ASSERT_EQ(::mkdir(bad.file("folder.wav").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(bad.file("fifo.wav").c_str(), 0600), 0);
    const struct {
        std::string path;
        bool refusedAtOnce;  // never read at all
    } cases[] = {
        {bad.file("zero-samples.wav"), false},
        {bad.file("header-only.wav"), false},
        {bad.file("text.wav"), false},
        {bad.file("truncated.wav"), false},
        {bad.file("folder.wav"), true},
        {bad.file("fifo.wav"), true},
        {"/dev/zero", true},
    };
    // 0: every file is judged after open(); the product's own short wait; a long wait.
    // With the loop on as well: nothing loops that plays nothing.
    for (const bool loop : {false, true}) {
        for (const int wait : {0, -1, test::kReadyWaitMs}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(c.path + " wait " + std::to_string(wait) + (loop ? " loop" : ""));
                GstMediaDevice device("fakesink sync=true");
                device.setLoop(loop);
                if (wait >= 0) device.setOpenWait(wait);
                notices.clear();
                record(device);
                const std::string error = device.open(c.path);
                if (c.refusedAtOnce) {
                    EXPECT_FALSE(error.empty());
                    EXPECT_FALSE(device.isOpen());
                    continue;
                }
                if (!error.empty()) {
                    EXPECT_FALSE(device.isOpen());
                    continue;
                }
                device.play(true);
                ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
                const bool failed = notices[0] == NotifyReason::Failure;
                const bool endedEmpty =
                    notices[0] == NotifyReason::Successful && device.length() == 0;
                EXPECT_TRUE(failed || endedEmpty)
                    << static_cast<int>(notices[0]) << " length " << device.length();
                EXPECT_FALSE(device.isPlaying());
                runFor(200);
                EXPECT_EQ(notices.size(), 1u);
            }
        }
    }
}

// Wave files of every sample size play whole, those whose data chunk has an odd number of
// bytes (and so a pad byte after it) too: 8-bit sound of an odd number of samples.
TEST_F(GstMediaDeviceTest, WaveFilesOfOddSizesPlayWhole) {
    const struct {
        const char* name;
        const char* rate;
        const char* channels;
        const char* bits;
        const char* encoding;
        double seconds;
    } cases[] = {
        {"8-bit 22.05 kHz mono, 2205 bytes", "22050", "1", "8", "unsigned", 0.1},
        {"8-bit 8 kHz mono, 12001 bytes", "8000", "1", "8", "unsigned", 1.500125},
        {"8-bit 11.025 kHz stereo, even", "11025", "2", "8", "unsigned", 0.1},
        {"16-bit 44.1 kHz mono", "44100", "1", "16", "signed", 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.file("odd.wav");
        ASSERT_EQ(
            test::Run({"sox", "-n", "-e", c.encoding, "-b", c.bits, "-c", c.channels, "-r", c.rate,
                       path, "synth", std::to_string(c.seconds), "sine", "600", "vol", "0.5"}),
            0);
        notices.clear();
        GstMediaDevice device(captureSink());
        device.setOpenWait(test::kReadyWaitMs);
        record(device);
        ASSERT_EQ(device.open(path), "");
        EXPECT_NEAR(device.length(), c.seconds * 1000, 5);
        device.play(true);
        ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
        EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Successful});
        EXPECT_EQ(device.position(), device.length());
        device.close();
        EXPECT_NEAR(SecondsOfCapture(capture()), c.seconds, 0.01);
        EXPECT_NEAR(PeakOfCapture(capture()), 0.5, 0.05);
    }
}

// With the loop on, a file plays on past its end without a notice, pass after pass,
// until it is stopped.
TEST_F(GstMediaDeviceTest, ALoopedFilePlaysOnWithoutANoticeUntilStopped) {
    GstMediaDevice device(captureSink());
    device.setOpenWait(test::kReadyWaitMs);
    record(device);
    device.setLoop(true);
    ASSERT_EQ(device.open(file("tone.wav")), "");  // half a second
    device.play(true);
    runFor(1700);
    EXPECT_TRUE(device.isPlaying());
    EXPECT_TRUE(notices.empty());
    device.stop();
    ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Aborted});
    device.close();
    EXPECT_GT(SecondsOfCapture(capture()), 1.4) << "more than two passes were played";
}

// A loop let go mid-pass plays that pass to its end and then ends as any play, with a whole
// number of passes heard; while it runs, the position is that within the pass, so that it is
// never taken for a sound stuck at its end.
TEST_F(GstMediaDeviceTest, ALoopLetGoEndsWithItsPassAndItsPositionStaysWithinThePass) {
    // Opened ready, and played before the file could tell its length.
    for (const int wait : {test::kReadyWaitMs, 0}) {
        SCOPED_TRACE("open wait " + std::to_string(wait));
        notices.clear();
        GstMediaDevice device(captureSink());
        device.setOpenWait(wait);
        record(device);
        device.setLoop(true);
        ASSERT_EQ(device.open(file("tone.wav")), "");  // half a second
        device.play(true);
        std::vector<std::int32_t> positions;
        for (int i = 0; i < 12; ++i) {
            runFor(110);
            positions.push_back(device.position());
        }
        const std::int32_t length = device.length();
        EXPECT_NEAR(length, 500, 5);
        for (const std::int32_t position : positions) {
            EXPECT_GE(position, 0);
            EXPECT_LT(position, length);
        }
        EXPECT_FALSE(std::is_sorted(positions.begin(), positions.end()))
            << "the position never went back to the start of the pass";
        device.setLoop(false);
        ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
        EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Successful});
        EXPECT_EQ(device.position(), length);
        EXPECT_FALSE(device.isPlaying());
        device.close();
        const double passes = SecondsOfCapture(capture()) / 0.5;
        EXPECT_GE(passes, 2.5);
        EXPECT_NEAR(passes, std::round(passes), 0.02) << "the last pass was cut";
    }
}

}  // namespace
}  // namespace dorvane
