// The program's own tones on Windows: the wave made in memory, and PlaySound taking it.
#include "platform/win32/tone_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ports/beep_tone.h"

namespace dorvane {
namespace {

std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::int16_t Sample(const std::string& wave, std::size_t i) {
    return static_cast<std::int16_t>(Le(wave, 44 + 2 * i, 2));
}

TEST(ToneSoundTest, TheWaveHoldsTheToneOfTheAskedPitchAndLength) {
    const struct {
        int hz;
        int ms;
    } cases[] = {{1000, 300}, {440, 250}, {1320, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz, " + std::to_string(c.ms) + " ms");
        const std::string wave = ToneWave(c.hz, c.ms);
        ASSERT_GE(wave.size(), 44u);
        EXPECT_EQ(wave.substr(0, 4), "RIFF");
        EXPECT_EQ(Le(wave, 4, 4), wave.size() - 8);
        EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Le(wave, 20, 2), 1u);  // PCM
        EXPECT_EQ(Le(wave, 22, 2), 1u);  // mono
        const std::uint32_t rate = Le(wave, 24, 4);
        EXPECT_EQ(Le(wave, 28, 4), rate * 2);
        EXPECT_EQ(Le(wave, 34, 2), 16u);
        EXPECT_EQ(wave.substr(36, 4), "data");
        const std::uint32_t bytes = Le(wave, 40, 4);
        ASSERT_EQ(bytes, wave.size() - 44);
        const std::size_t samples = bytes / 2;
        EXPECT_NEAR(samples * 1000.0 / rate, c.ms, 1.0);
        // Loud in its middle, silent at both ends (faded, so it does not click).
        int peak = 0;
        std::size_t crossings = 0;
        for (std::size_t i = 0; i < samples; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(Sample(wave, i))));
            if (i > 0 && (Sample(wave, i - 1) < 0) != (Sample(wave, i) < 0)) ++crossings;
        }
        EXPECT_GT(peak, 12000);
        EXPECT_LT(std::abs(static_cast<int>(Sample(wave, 0))), 200);
        EXPECT_LT(std::abs(static_cast<int>(Sample(wave, samples - 1))), 200);
        EXPECT_NEAR(crossings / 2.0 / (samples / static_cast<double>(rate)), c.hz, c.hz * 0.02);
    }
}

// The alarm's last resort is played by the program, from its own memory: with a wave output
// (the desktop's PulseAudio under Wine) PlaySound takes it.
TEST(ToneSoundTest, TheAlarmToneIsTakenByTheWaveOutput) {
    const BeepTone tone = ToneOf(Beep::Alarm);
    EXPECT_TRUE(PlayTone(tone.hz, tone.ms));
    EXPECT_TRUE(PlayTone(tone.hz, tone.ms)) << "a tone again, cutting the last";
}

}  // namespace
}  // namespace dorvane
