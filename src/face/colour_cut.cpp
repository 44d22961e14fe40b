// CutColourToAlpha: min(c, A) per channel, for desktops that take only valid
// premultiplied colour.
#include <algorithm>

#include "face/shown_pixels.h"

namespace dorvane {

Bitmap CutColourToAlpha(Bitmap picture) {
    std::uint8_t* p = picture.pixels.data();
    for (std::size_t i = 0, n = picture.pixels.size(); i < n; i += 4) {
        const std::uint8_t a = p[i + 3];
        p[i] = std::min(p[i], a);
        p[i + 1] = std::min(p[i + 1], a);
        p[i + 2] = std::min(p[i + 2], a);
    }
    return picture;
}

}  // namespace dorvane
