// HardEdge: the face for a desktop that shows a pixel opaque or not at all.
#include "face/shown_pixels.h"

namespace dorvane {

Bitmap HardEdge(Bitmap picture) {
    std::uint8_t* p = picture.pixels.data();
    for (std::size_t i = 0, n = picture.pixels.size(); i < n; i += 4) {
        std::uint8_t* px = p + i;
        if (px[3] >= kHardEdgeAlpha) {
            std::uint8_t c[3];
            StraightColour(px, c);
            px[0] = c[0];
            px[1] = c[1];
            px[2] = c[2];
            px[3] = 255;
        } else {
            px[0] = px[1] = px[2] = px[3] = 0;
        }
    }
    return picture;
}

}  // namespace dorvane
