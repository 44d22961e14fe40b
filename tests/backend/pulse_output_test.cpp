// The default audio output for real: a private PulseAudio server with a null sink, its
// monitor recorded by parec, as a desktop session's sound server would play it; and looped
// sounds on sinks at the two common rates, recorded sample by sample.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "backend/helpers.h"
#include "backend/private_pulse.h"
#include "platform/gst/gst_media_device.h"

namespace dorvane {
namespace {

class PulseOutputTest : public test::PrivatePulseTest {
  protected:
    void SetUp() override {
        test::PrivatePulseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(test::Run({"sox", "-n", "-r", "44100", "-c", "1", dir.file("tone.wav"), "synth",
                             "0.5", "sine", "440", "vol", "0.5"}),
                  0);
    }
};

TEST_F(PulseOutputTest, DefaultOutputPlaysToTheSoundServer) {
    startRecording();

    GstMediaDevice device;  // the desktop default: autoaudiosink finds the server
    device.setOpenWait(test::kReadyWaitMs);
    NotifyReason last = NotifyReason::Failure;
    int notices = 0;
    device.setNotifyHandler([&](NotifyReason reason) {
        last = reason;
        ++notices;
    });
    ASSERT_EQ(device.open(dir.file("tone.wav")), "");
    EXPECT_NEAR(device.length(), 500, 50);
    device.play(true);
    const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
    while (notices == 0 && g_get_monotonic_time() < deadline) {
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
    }
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(last, NotifyReason::Successful);
    device.close();

    std::vector<double> levels = recorded();
    for (double& level : levels) level = std::abs(level);
    const double peak = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    // The server mixes a mono stream into its stereo sink and back at -6 dB (paplay gives
    // the same), so the half-scale tone arrives at a quarter scale.
    EXPECT_GT(peak, 0.2);
    EXPECT_LT(peak, 0.55);
    // A sine is above half its peak two thirds of the time: about 0.33 s of the 0.5 s tone.
    const auto loud = std::count_if(levels.begin(), levels.end(),
                                    [peak](double level) { return level > peak / 2; });
    EXPECT_NEAR(static_cast<double>(loud) / 44100, 0.5 * 2 / 3, 0.05);
}

// Reads a raw mono 16-bit recording.
std::vector<std::int16_t> Samples(const std::string& path) {
    const std::string data = test::ReadFile(path);
    std::vector<std::int16_t> samples(data.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), data.data(), samples.size() * 2);
    return samples;
}

// A General MIDI file of one drawbar organ A (440 Hz) held for half a second; the organ
// sounds as long as the note is held and is heard within a third of a millisecond.
std::string HalfSecondOrgan() {
    const unsigned char track[] = {
        0x00, 0xC0, 16,          // program: drawbar organ
        0x00, 0x90, 69,   100,   // note on
        0x60, 0x80, 69,   0x40,  // 96 ticks (a beat at 120 bpm) later: note off
        0x00, 0xFF, 0x2F, 0x00,  // end of track
    };
    const unsigned char header[] = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                    1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, sizeof track};
    return std::string(reinterpret_cast<const char*>(header), sizeof header) +
           std::string(reinterpret_cast<const char*>(track), sizeof track);
}

// Every file looped on outputs at 44.1 and at 48 kHz plays on without a moment of silence:
// each file is a continuous tone, so every run of quiet samples longer than 2 ms between
// the first sound recorded and the last is a hole in the loop.
TEST_F(PulseOutputTest, ALoopedSoundHasNoSilenceOnOutputsAt44And48kHz) {
    const int outputRates[] = {44100, 48000};
    for (const int rate : outputRates) {
        ASSERT_EQ(test::Run({"pactl", "load-module", "module-null-sink",
                             "sink_name=out" + std::to_string(rate), "rate=" + std::to_string(rate),
                             "channels=2"}),
                  0);
    }
    std::vector<std::string> files;
    const bool lame = test::HaveProgram("lame");
    for (const char* fileRate : {"22050", "44100", "48000"}) {
        for (const char* channels : {"1", "2"}) {
            const std::string wav = dir.file(std::string(fileRate) + "-" + channels + ".wav");
            ASSERT_EQ(test::Run({"sox", "-n", "-r", fileRate, "-c", channels, "-b", "16", wav,
                                 "synth", "0.5", "sine", "440", "vol", "0.5"}),
                      0);
            files.push_back(wav);
            if (!lame) continue;
            // lame writes its encoder delay and padding into the file's first frame, which the
            // decoder trims. At 64 kbit/s that frame has room for it at every rate; lame's
            // default for 22.05 kHz mono (32 kbit/s) leaves it out, and such a file holds 75 ms
            // of silence of its own, which every player plays.
            const std::string mp3 = dir.file(std::string(fileRate) + "-" + channels + ".mp3");
            ASSERT_EQ(test::Run({"lame", "--quiet", "-b", "64", wav, mp3}), 0);
            files.push_back(mp3);
        }
    }
    test::WriteFile(dir.file("organ.mid"), HalfSecondOrgan());
    files.push_back(dir.file("organ.mid"));

    std::ostringstream figures;
    for (const std::string& file : files) {
        for (const int rate : outputRates) {
            SCOPED_TRACE(file + " on " + std::to_string(rate) + " Hz");
            const std::string name = "out" + std::to_string(rate);
            const std::string raw = dir.file(name + ".raw");
            const int recorder = test::Start(
                {"parec", "--latency-msec=20", "--device=" + name + ".monitor", "--format=s16le",
                 "--channels=1", "--rate=" + std::to_string(rate), "--raw"},
                raw);
            ASSERT_GT(recorder, 0);
            // The monitor gives silence while nothing plays: the recording has begun once
            // its file grows.
            const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
            while (test::ReadFile(raw).empty()) {
                ASSERT_LT(g_get_monotonic_time(), deadline) << "parec recorded nothing";
                g_usleep(10000);
            }
            {
                GstMediaDevice device("pulsesink device=" + name);
                device.setOpenWait(test::kReadyWaitMs);
                device.setLoop(true);
                ASSERT_EQ(device.open(file), "");
                device.play(true);
                // Four passes and more.
                const gint64 end = g_get_monotonic_time() + 2300 * 1000;
                while (g_get_monotonic_time() < end) {
                    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
                }
                EXPECT_TRUE(device.isPlaying());
            }
            g_usleep(100000);
            test::Stop(recorder);

            const std::vector<std::int16_t> samples = Samples(raw);
            std::vector<std::size_t> loud;
            for (std::size_t i = 0; i < samples.size(); ++i) {
                if (std::abs(samples[i]) >= 300) loud.push_back(i);
            }
            ASSERT_FALSE(loud.empty()) << "nothing was heard";
            EXPECT_GT(loud.back() - loud.front(), static_cast<std::size_t>(rate) * 3 / 2)
                << "the sound ended early";
            std::ostringstream silences;
            for (std::size_t i = 1; i < loud.size(); ++i) {
                const double ms = (loud[i] - loud[i - 1] - 1) * 1000.0 / rate;
                if (ms > 2.0) {
                    silences << " " << ms << " ms at "
                             << (loud[i - 1] - loud.front()) / static_cast<double>(rate) << " s;";
                }
            }
            figures << file.substr(file.rfind('/') + 1) << " on " << rate
                    << " Hz: " << (loud.back() - loud.front()) / static_cast<double>(rate)
                    << " s heard," << (silences.str().empty() ? " no silence" : silences.str())
                    << "\n";
            EXPECT_EQ(silences.str(), "") << "silences in the loop";
        }
    }
    std::printf("silences of each loop:\n%s", figures.str().c_str());
}

}  // namespace
}  // namespace dorvane
