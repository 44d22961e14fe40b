// What the tests of the sound helper's devices share: a helper started from the built
// program, playing into a sink that keeps nothing at the pace of its clock, its open waiting
// until the file is ready (helpers.h), and its notices served as the UI thread serves them.
#pragma once

#include <poll.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

#include "backend/helpers.h"
#include "platform/linux/helper_media_device.h"
#include "platform/linux/sound_library.h"

namespace dorvane::test {

inline SoundHelperOptions TestHelperOptions() {
    SoundHelperOptions options;
    options.program = DORVANE_PROGRAM;
    options.sink = "fakesink sync=true";
    options.openWaitMs = kReadyWaitMs;
    options.replyWaitMs = kReadyWaitMs + 5000;
    return options;
}

// Serves the helper's notices, as the UI thread's loop does, until done() holds (true) or
// the time is up (false).
inline bool ServeHelperUntil(SoundHelper& helper, const std::function<bool()>& done,
                             std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        pollfd ready{helper.eventFd(), POLLIN, 0};
        if (::poll(&ready, 1, 2) > 0) helper.dispatch();
    }
    return true;
}

// A wave file (16-bit mono PCM, 44.1 kHz) of a 440 Hz tone at half scale lasting ms milliseconds.
inline std::string ToneWave(int ms) {
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    const std::uint32_t rate = 44100;
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(ms) / 1000;
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double value = 0.5 * std::sin(2 * std::numbers::pi * 440 * i / rate);
        data += le(static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)), 2);
    }
    return "RIFF" + le(36 + static_cast<std::uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) +
           le(1, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" +
           le(static_cast<std::uint32_t>(data.size()), 4) + data;
}

}  // namespace dorvane::test
