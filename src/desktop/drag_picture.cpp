/*
 * Replaces face pixels by the snapshot's visible ones in a copy, with no blending between the two.
 */
#include "desktop/drag_picture.h"

namespace dorvane {

Bitmap BuildDragPicture(const Bitmap& face, const Bitmap& snapshot) {
    Bitmap drag = face;
    for (int y = 0; y < drag.height && y < snapshot.height; ++y) {
        for (int x = 0; x < drag.width && x < snapshot.width; ++x) {
            const std::uint8_t* s = snapshot.pixel(x, y);
            if (s[3] == 0) continue;
            std::uint8_t* d = drag.pixel(x, y);
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            // The lowest alpha at which colour is read as unscaled, so the copied bytes need no
            // premultiplying.
            d[3] = kOpaqueThreshold;
        }
    }
    return drag;
}

}  // namespace dorvane
