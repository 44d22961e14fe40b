// How AlphaForm shows a picture of the clock's pixel format (B, G, R, A;
// colour premultiplied below alpha 240, unscaled at 240 and above).
//
// With a compositor the window is fully soft: the image is premultiplied
// ARGB32 and every pixel is blended by the compositor. A colour above its
// alpha (an unscaled colour at alpha 240..254, such as the opaque digit
// pixels) is not a valid premultiplied value: it is clamped to the alpha,
// min(c, A), so such a pixel shows at most as bright as a fully premultiplied
// one and never overflows in the blend. Colours at or below their alpha are
// handed over unchanged, so an unscaled 200, 200, 200 at alpha 240 shows as
// its colour plus 15/255 of what lies beneath.
// Without a compositor X shows the raw colour and ignores alpha, so soft edges
// would turn black: the window is then shaped to the pixels of alpha 128 and
// more, which show their straight (un-premultiplied) colour, opaque.
#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>

#include "face/bitmap.h"

namespace dorvane {

inline constexpr int kHardEdgeAlpha = 128;

struct FaceRendition {
    QImage image;   // window-sized, Format_ARGB32_Premultiplied
    QRegion shape;  // the pixels that show and take mouse presses
};

// The top-left window-sized part of the picture; parts of the window the
// picture does not reach are transparent.
FaceRendition RenderFace(const Bitmap& picture, QSize window, bool compositor);

// The straight colour of one pixel of the clock's format (B, G, R order in and out).
void StraightColour(const std::uint8_t* bgra, std::uint8_t out[3]);

// The region of an image's pixels whose alpha is at least minAlpha.
QRegion RegionWhereAlphaAtLeast(const QImage& image, int minAlpha);

}  // namespace dorvane
