/*
 * Runs a throwaway PulseAudio server around each test and turns what its null sink plays into
 * samples. SetUp writes the server's configuration, starts it and waits for it to answer;
 * startRecording must come before the sound, and recorded ends that recording and reads its file.
 */
#include "backend/private_pulse.h"

#include <glib.h>

#include <cstdint>
#include <cstring>

namespace dorvane::test {

void PrivatePulseTest::SetUp() {
    for (const char* program : {"pulseaudio", "pactl", "parec", "sox"}) {
        // The skip leaves only this function, so a derived SetUp has to check IsSkipped() before
        // going on.
        if (!HaveProgram(program)) GTEST_SKIP() << program << " is not installed";
    }
    // The socket path must match the one in PULSE_SERVER, or clients would not find this server.
    WriteFile(dir.file("default.pa"),
              "load-module module-null-sink sink_name=capture\n"
              "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                  dir.file("native") + "\nset-default-sink capture\n");
    server = Start({"pulseaudio", "-n", "-F", dir.file("default.pa"), "--daemonize=no",
                    "--exit-idle-time=-1", "--use-pid-file=no", "--disallow-exit"});
    ASSERT_GT(server, 0);
    const gint64 deadline = g_get_monotonic_time() + 15 * G_USEC_PER_SEC;
    while (test::Run({"pactl", "info"}) != 0) {
        ASSERT_LT(g_get_monotonic_time(), deadline) << "the sound server did not come up";
        g_usleep(50000);
    }
}

void PrivatePulseTest::TearDown() {
    if (recorder > 0) Stop(recorder);
    Stop(server);
}

void PrivatePulseTest::startRecording() {
    recorder = Start({"parec", "--latency-msec=20", "--device=capture.monitor", "--format=s16le",
                      "--channels=1", "--rate=44100", "--raw"},
                     dir.file("captured.raw"));
    ASSERT_GT(recorder, 0);
    // The monitor gives samples, silent ones too, once the recorder is connected.
    const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
    while (ReadFile(dir.file("captured.raw")).empty()) {
        ASSERT_LT(g_get_monotonic_time(), deadline) << "the recorder delivered nothing";
        g_usleep(10000);
    }
}

std::vector<double> PrivatePulseTest::recorded() {
    g_usleep(200000);  // let the recorder take in the sink's last buffers
    Stop(recorder);
    // Marks the recorder as stopped, so TearDown does not stop it again.
    recorder = -1;
    const std::string data = ReadFile(dir.file("captured.raw"));
    std::vector<double> samples;
    // An odd last byte, half a sample, is dropped; a raw 16384 becomes 0.5.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, data.data() + i, 2);
        samples.push_back(sample / 32768.0);
    }
    return samples;
}

}  // namespace dorvane::test
