/*
 * Builds a sine tone as a complete wave file in memory and plays it from there. The samples are
 * computed first, since the header in front of them must state their length. Finished waves stay
 * in a map keyed by pitch and length, so a repeated tone is not computed again.
 */
#include "platform/win32/tone_sound.h"

#include <windows.h>
// (after windows.h)
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace dorvane {
namespace {

constexpr std::uint32_t kRate = 22050;
constexpr double kAmplitude = 16000.0;  // about half of the full scale
// Whole-number division gives 110 samples.
constexpr std::uint32_t kFadeSamples = kRate * 5 / 1000;

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string ToneWave(int hz, int ms) {
    // 100 ms gives 2205 samples, or 4410 bytes of data; zero or negative lengths give a wave with
    // a header only.
    const std::uint32_t samples =
        ms > 0 ? kRate * static_cast<std::uint32_t>(ms) / 1000 : std::uint32_t{0};
    std::string data;
    data.reserve(samples * 2);
    constexpr double kTwoPi = 6.283185307179586;
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The distance to the nearer end, so the first and last samples are both silent and the
        // fade is symmetrical.
        const std::uint32_t edge = std::min(i, samples - 1 - i);
        const double fade = edge < kFadeSamples ? static_cast<double>(edge) / kFadeSamples : 1.0;
        const double value = kAmplitude * fade * std::sin(kTwoPi * hz * i / kRate);
        PutLe(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value))), 2);
    }
    std::string wave = "RIFF";
    // The 36 bytes are "WAVE" (4), the format chunk (8 + 16) and the data chunk's header (8).
    PutLe(wave, static_cast<std::uint32_t>(36 + data.size()), 4);
    wave += "WAVEfmt ";
    PutLe(wave, 16, 4);
    PutLe(wave, 1, 2);  // PCM
    PutLe(wave, 1, 2);  // mono
    PutLe(wave, kRate, 4);
    PutLe(wave, kRate * 2, 4);
    PutLe(wave, 2, 2);   // bytes per sample frame
    PutLe(wave, 16, 2);  // bits per sample
    wave += "data";
    PutLe(wave, static_cast<std::uint32_t>(data.size()), 4);
    return wave + data;
}

bool PlayTone(int hz, int ms) {
    if (waveOutGetNumDevs() == 0) return false;
    // PlaySound reads an asynchronous sound from the caller's memory while it plays.
    static std::map<std::pair<int, int>, std::string> waves;
    // Adding to a std::map does not move its existing entries, so a wave still playing keeps its
    // address.
    auto found = waves.find({hz, ms});
    if (found == waves.end()) found = waves.emplace(std::pair{hz, ms}, ToneWave(hz, ms)).first;
    return PlaySoundW(reinterpret_cast<LPCWSTR>(found->second.data()), nullptr,
                      SND_MEMORY | SND_ASYNC | SND_NODEFAULT) != FALSE;
}

}  // namespace dorvane
