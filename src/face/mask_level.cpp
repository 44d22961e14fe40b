// The mask level: a PNG alpha value a turned into the glyph's alpha. It is the
// grey level of an HSL colour of lightness a on a scale of 240, that is
// 255 * a / 240 = 17a/16 rounded; a at or above 240 is full.
#include <array>

#include "face/glyph.h"

namespace dorvane {
namespace {

// 17a/16 lies half-way between two integers when a is an odd multiple of 8; the
// grey level then follows no single tie rule. Indexed by a / 16.
constexpr std::array<std::uint8_t, 15> kHalfWayLevels{8,   26,  42,  60,  76,  93,  111, 128,
                                                      144, 161, 178, 196, 213, 230, 247};

}  // namespace

std::uint8_t MaskLevel(std::uint8_t a) {
    if (a >= 240) return 255;
    if (a % 16 == 8) return kHalfWayLevels[a / 16];
    // Not half-way: rounding half up is rounding to the nearest.
    return static_cast<std::uint8_t>((17 * a + 8) / 16);
}

}  // namespace dorvane
