// StraightColour: a pixel's colour as it was before premultiplication.
#include <algorithm>

#include "face/shown_pixels.h"

namespace dorvane {

void StraightColour(const std::uint8_t* bgra, std::uint8_t out[3]) {
    const int a = bgra[3];
    for (int i = 0; i < 3; ++i) {
        if (a >= kOpaqueThreshold || a == 0) {
            out[i] = bgra[i];
        } else {
            out[i] = static_cast<std::uint8_t>(std::min(255, (bgra[i] * 255 + a / 2) / a));
        }
    }
}

}  // namespace dorvane
