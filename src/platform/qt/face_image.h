// AlphaForm's picture as Qt shows it. The picture comes as PresentLayered made
// it for this desktop (app/present_layered.h): with a compositor its colour cut
// to its alpha, so it is valid premultiplied ARGB32 that the compositor blends;
// without one hard-edged, and the window is shaped to the pixels that show.
#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>

#include "face/bitmap.h"

namespace dorvane {

struct FaceRendition {
    QImage image;   // window-sized, Format_ARGB32_Premultiplied
    QRegion shape;  // the pixels that show and take mouse presses
};

// The top-left window-sized part of the picture, pixel for pixel; parts of the
// window the picture does not reach are transparent.
FaceRendition RenderFace(const Bitmap& picture, QSize window);

// The region of an image's pixels whose alpha is at least minAlpha.
QRegion RegionWhereAlphaAtLeast(const QImage& image, int minAlpha);

}  // namespace dorvane
