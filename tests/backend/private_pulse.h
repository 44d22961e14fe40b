// A private PulseAudio server for a backend test: a null sink "capture" as the default
// output, its monitor recorded by parec, as a desktop session's sound server would play.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/helpers.h"
#include "support/temp_dir.h"

namespace dorvane::test {

class PrivatePulseTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts recording the sink's monitor (mono, 16 bits, 44.1 kHz) and waits for its first
    // samples.
    void startRecording();
    // Stops the recording and gives its samples, -1 to 1.
    std::vector<double> recorded();

    testing::TempDir dir;
    // The server's state and socket stay in the private folder.
    ScopedEnv home{"HOME", dir.path()};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path()};
    ScopedEnv pulse{"PULSE_SERVER", "unix:" + dir.file("native")};
    // A sink or source named by the surrounding session does not exist on this server.
    ScopedEnv sink{"PULSE_SINK"};
    ScopedEnv source{"PULSE_SOURCE"};
    int server = -1;
    int recorder = -1;
};

}  // namespace dorvane::test
