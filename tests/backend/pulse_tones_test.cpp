// The beeps' tones for real: played to a private sound server, recorded from its sink and
// measured. They need nothing of the sound module or of GStreamer.
#include "platform/linux/pulse_tones.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "backend/helpers.h"
#include "backend/private_pulse.h"

namespace dorvane {
namespace {

// A stretch of sound in a recording: where it starts and ends (in samples) and its pitch.
struct Burst {
    std::size_t from, to;
    double hz;
    double seconds() const { return double(to - from) / 44100; }
};

// The sounds of a recording: loud 10 ms windows, with no quiet one of 40 ms inside.
std::vector<Burst> Bursts(const std::vector<double>& samples) {
    constexpr std::size_t kWindow = 441;
    std::vector<Burst> bursts;
    std::size_t quiet = 0;
    for (std::size_t at = 0; at + kWindow <= samples.size(); at += kWindow) {
        double peak = 0;
        for (std::size_t i = at; i < at + kWindow; ++i) peak = std::max(peak, std::abs(samples[i]));
        if (peak < 0.02) {
            ++quiet;
            continue;
        }
        if (bursts.empty() || quiet >= 4) bursts.push_back({at, at, 0});
        bursts.back().to = at + kWindow;
        quiet = 0;
    }
    // The pitch from the zero crossings: two a period, counted from the first to the last.
    for (Burst& b : bursts) {
        std::size_t first = 0, last = 0, crossings = 0;
        for (std::size_t i = b.from + 1; i < b.to; ++i) {
            if ((samples[i - 1] < 0) == (samples[i] < 0)) continue;
            if (crossings++ == 0) first = i;
            last = i;
        }
        if (crossings > 1) b.hz = (crossings - 1) / 2.0 / (double(last - first) / 44100);
    }
    return bursts;
}

class PulseTonesTest : public test::PrivatePulseTest {};

TEST_F(PulseTonesTest, PlaysAToneOfTheAskedPitchAndLengthAndReturnsAtOnce) {
    startRecording();
    PulseTones tones;
    const gint64 before = g_get_monotonic_time();
    ASSERT_TRUE(tones.beep(1000, 300));
    EXPECT_LT(g_get_monotonic_time() - before, 200 * 1000) << "beep() waited for its tone";
    g_usleep(800 * 1000);

    const std::vector<Burst> bursts = Bursts(recorded());
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].seconds(), 0.3, 0.03);
    EXPECT_NEAR(bursts[0].hz, 1000, 20);
}

TEST_F(PulseTonesTest, TwoBeepsInARowAreTwoWholeTonesOneAfterTheOther) {
    startRecording();
    PulseTones tones;
    const gint64 before = g_get_monotonic_time();
    ASSERT_TRUE(tones.beep(440, 300));
    ASSERT_TRUE(tones.beep(880, 300));
    EXPECT_LT(g_get_monotonic_time() - before, 200 * 1000) << "beep() waited for the first tone";
    g_usleep(1200 * 1000);

    const std::vector<Burst> bursts = Bursts(recorded());
    ASSERT_EQ(bursts.size(), 2u) << "the second beep cut the first short or ran into it";
    EXPECT_NEAR(bursts[0].seconds(), 0.3, 0.03);
    EXPECT_NEAR(bursts[0].hz, 440, 15);
    EXPECT_NEAR(bursts[1].seconds(), 0.3, 0.03);
    EXPECT_NEAR(bursts[1].hz, 880, 20);
    EXPECT_NEAR(double(bursts[1].from - bursts[0].to) / 44100, 0.08, 0.06);
}

// The alarm's beeps, one a second: every one heard, also after the stream was let go.
TEST_F(PulseTonesTest, BeepsASecondApartAreEachHeard) {
    startRecording();
    PulseTones tones;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tones.beep(1000, 300));
        g_usleep(1000 * 1000);
    }
    g_usleep(1700 * 1000);  // the stream let go after the last
    ASSERT_TRUE(tones.beep(660, 200));
    g_usleep(600 * 1000);

    const std::vector<Burst> bursts = Bursts(recorded());
    ASSERT_EQ(bursts.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(bursts[i].hz, 1000, 20) << i;
    EXPECT_NEAR(double(bursts[2].from - bursts[0].from) / 44100, 2.0, 0.1);
    EXPECT_NEAR(bursts[3].hz, 660, 20);
    EXPECT_NEAR(bursts[3].seconds(), 0.2, 0.03);
}

TEST(PulseTonesNoServerTest, WithoutASoundServerTheBeepSaysItCouldNotPlay) {
    testing::TempDir dir;
    test::ScopedEnv server{"PULSE_SERVER", "unix:" + dir.file("no-server-here")};
    PulseTones tones;
    EXPECT_FALSE(tones.beep(1000, 100));
    EXPECT_FALSE(tones.beep(1000, 100));
}

// A sound server that takes the connection and never answers (libpulse waits 30 s for it):
// neither the beep nor the program's end waits for it.
TEST(PulseTonesNoServerTest, AServerThatNeverAnswersHoldsNeitherTheBeepNorTheEnd) {
    testing::TempDir dir;
    const std::string path = dir.file("mute");
    const int mute = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(mute, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(mute, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(mute, 4), 0);
    test::ScopedEnv server{"PULSE_SERVER", "unix:" + path};
    const gint64 before = g_get_monotonic_time();
    {
        PulseTones tones;
        tones.beep(1000, 100);
        EXPECT_LT(g_get_monotonic_time() - before, 600 * 1000) << "the beep waited for the server";
        tones.beep(1000, 100);
    }
    EXPECT_LT(g_get_monotonic_time() - before, 1500 * 1000) << "the end waited for the server";
    ::close(mute);
}

}  // namespace
}  // namespace dorvane
