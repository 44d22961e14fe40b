// ControlsOverFace: what the main window shows over the face, as one picture.
// Partly covered pixels (text edges) are blended over the face they lie on, so
// that the picture a drag shows matches what the window showed.
#include <algorithm>

#include "face/shown_pixels.h"

namespace dorvane {

Bitmap ControlsOverFace(const Bitmap& controls, const Bitmap& face, int dx, int dy) {
    Bitmap out(controls.width, controls.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* c = controls.pixel(x, y);
            const int a = c[3];
            if (a == 0) continue;
            std::uint8_t under[3] = {0, 0, 0};
            const int fx = x + dx, fy = y + dy;
            if (fx >= 0 && fy >= 0 && fx < face.width && fy < face.height)
                StraightColour(face.pixel(fx, fy), under);
            std::uint8_t* px = out.pixel(x, y);
            for (int i = 0; i < 3; ++i)
                px[i] = static_cast<std::uint8_t>(
                    std::min(255, c[i] + (under[i] * (255 - a) + 127) / 255));
            px[3] = 255;
        }
    }
    return out;
}

}  // namespace dorvane
