// The default audio output for real: a private PulseAudio server with a null sink, its
// monitor recorded by parec, as a desktop session's sound server would play it.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

}  // namespace
}  // namespace dorvane
