// The default audio output for real: a private PulseAudio server with a null sink, its
// monitor recorded by parec, as a desktop session's sound server would play it.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backend/helpers.h"
#include "platform/gst/gst_media_device.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

using testing::TempDir;

class PulseOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* program : {"pulseaudio", "pactl", "parec", "sox"}) {
            if (!test::HaveProgram(program)) GTEST_SKIP() << program << " is not installed";
        }
        test::WriteFile(dir.file("default.pa"),
                        "load-module module-null-sink sink_name=capture\n"
                        "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                            dir.file("native") + "\nset-default-sink capture\n");
        server = test::Start({"pulseaudio", "-n", "-F", dir.file("default.pa"), "--daemonize=no",
                              "--exit-idle-time=-1", "--use-pid-file=no", "--disallow-exit"});
        ASSERT_GT(server, 0);
        const gint64 deadline = g_get_monotonic_time() + 15 * G_USEC_PER_SEC;
        while (test::Run({"pactl", "info"}) != 0) {
            ASSERT_LT(g_get_monotonic_time(), deadline) << "the sound server did not come up";
            g_usleep(50000);
        }
        ASSERT_EQ(test::Run({"sox", "-n", "-r", "44100", "-c", "1", dir.file("tone.wav"), "synth",
                             "0.5", "sine", "440", "vol", "0.5"}),
                  0);
    }
    void TearDown() override { test::Stop(server); }

    TempDir dir;
    // The server's state and socket stay in the private folder.
    test::ScopedEnv home{"HOME", dir.path()};
    test::ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path()};
    test::ScopedEnv pulse{"PULSE_SERVER", "unix:" + dir.file("native")};
    // A sink or source named by the surrounding session does not exist on this server.
    test::ScopedEnv sink{"PULSE_SINK"};
    test::ScopedEnv source{"PULSE_SOURCE"};
    int server = -1;
};

TEST_F(PulseOutputTest, DefaultOutputPlaysToTheSoundServer) {
    const std::string captured = dir.file("captured.raw");
    const int recorder = test::Start({"parec", "--latency-msec=20", "--device=capture.monitor",
                                      "--format=s16le", "--channels=1", "--rate=44100", "--raw"},
                                     captured);
    ASSERT_GT(recorder, 0);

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
    g_usleep(200000);  // let the recorder take in the sink's last buffers
    test::Stop(recorder);

    const std::string data = test::ReadFile(captured);
    std::vector<double> levels;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, data.data() + i, 2);
        levels.push_back(std::abs(sample) / 32768.0);
    }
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
