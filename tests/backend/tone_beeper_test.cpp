// The beeps' tones for real: played into a clock-paced raw capture and measured.
#include "platform/gst/tone_beeper.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "backend/helpers.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

using testing::TempDir;

std::vector<double> Samples(const std::string& path) {
    const std::string data = test::ReadFile(path);
    std::vector<double> samples;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, data.data() + i, 2);
        samples.push_back(sample / 32768.0);
    }
    return samples;
}

// Lets the default main context run, as the UI thread's loop does.
void RunFor(int ms) {
    const gint64 end = g_get_monotonic_time() + ms * 1000;
    while (g_get_monotonic_time() < end) {
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
    }
}

class ToneBeeperTest : public ::testing::Test {
  protected:
    std::string capture() const { return dir.file("capture.raw"); }
    std::string captureSink() const {
        return "audio/x-raw,format=S16LE,channels=1,rate=44100 ! filesink sync=true location=" +
               capture();
    }
    TempDir dir;
};

TEST_F(ToneBeeperTest, PlaysAToneOfTheAskedPitchAndLengthAndReturnsAtOnce) {
    ToneBeeper beeper(captureSink());
    const gint64 before = g_get_monotonic_time();
    ASSERT_TRUE(beeper.beep(1000, 300));
    EXPECT_LT(g_get_monotonic_time() - before, 200 * 1000) << "beep() waited for its tone";
    RunFor(1200);  // the tone, then the player is let go

    const std::vector<double> samples = Samples(capture());
    EXPECT_NEAR(samples.size() / 44100.0, 0.3, 0.02);
    double peak = 0;
    int crossings = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
        if (i > 0 && (samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    EXPECT_GT(peak, 0.3);
    // Two zero crossings a period: 1000 Hz for 0.3 s.
    EXPECT_NEAR(crossings / 2.0 / (samples.size() / 44100.0), 1000, 20);
}

// Zero crossings per second of a stretch of samples, halved: its pitch.
double Pitch(const std::vector<double>& samples, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to && i < samples.size(); ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    return crossings / 2.0 / ((to - from) / 44100.0);
}

TEST_F(ToneBeeperTest, TwoBeepsInARowAreTwoWholeTonesOneAfterTheOther) {
    // Each tone's player appends to the capture, so the capture holds every tone played.
    ToneBeeper beeper(
        "audio/x-raw,format=S16LE,channels=1,rate=44100 ! filesink sync=true "
        "append=true location=" +
        capture());
    const gint64 before = g_get_monotonic_time();
    ASSERT_TRUE(beeper.beep(440, 300));
    ASSERT_TRUE(beeper.beep(880, 300));
    EXPECT_LT(g_get_monotonic_time() - before, 200 * 1000) << "beep() waited for the first tone";
    RunFor(1600);

    const std::vector<double> samples = Samples(capture());
    EXPECT_NEAR(samples.size() / 44100.0, 0.6, 0.03) << "the second beep cut the first short";
    ASSERT_GT(samples.size(), 26000u);
    EXPECT_NEAR(Pitch(samples, 0, 13000), 440, 15);
    EXPECT_NEAR(Pitch(samples, 13460, 26000), 880, 20);
}

TEST_F(ToneBeeperTest, AnOutputThatCannotBeMadeSaysSo) {
    ToneBeeper beeper("no-such-element-anywhere");
    EXPECT_FALSE(beeper.beep(1000, 100));
    ToneBeeper unwritable("audio/x-raw ! filesink location=" + dir.file("missing/folder/x.raw"));
    EXPECT_FALSE(unwritable.beep(1000, 100));
}

}  // namespace
}  // namespace dorvane
