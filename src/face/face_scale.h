// The face on screens of more than one device pixel per pixel. The pictures
// exist at 1 x and 2 x (name.png and name@2x.png, drawn from the same shapes);
// the face is composed at one of these whole scales, with the digit places of
// digit_places.h multiplied by it. A fractional ratio (1.25, 1.5, 1.75) takes the
// 2 x face reduced once to its size.
#pragma once

#include <string>
#include <string_view>

#include "face/bitmap.h"
#include "form/picture.h"

namespace dorvane {

// The whole scales the pictures are drawn at.
inline constexpr int kLargestFaceScale = 2;

// The file holding a picture at a whole scale: "face.png" at 1, "face@2x.png" at 2.
std::string ScaledFileName(std::string_view name, int scale);
// The picture file `name` read at a whole scale (ScaledFileName), knowing that scale.
Picture LoadScaledPicture(std::string_view name, int scale);

// How the face is made for a device pixel ratio: composed at `compose` (1 or 2),
// then, when `reduce` holds, reduced once to `width` x `height` device pixels for a
// face of faceWidth x faceHeight pixels at scale 1. Ratios up to 1 (and anything not
// a number) give 1 x; from 2 up the 2 x face is used as it is and any further
// enlargement is the desktop's. The device size of a fractional ratio is rounded to
// the nearest pixel, halves up.
struct FaceScale {
    int compose = 1;
    bool reduce = false;
    int width = 0;
    int height = 0;
};
FaceScale FaceScaleFor(double devicePixelRatio, int faceWidth, int faceHeight);

// The clock's scale on a screen, the same on every desktop: the ratio its 1 x units are
// drawn at (1 up to 2, as FaceScaleFor: from 2 up the 2 x pictures are used as they are)
// and the whole scale its pictures are read at (1 or 2). A desktop maps each of its units
// to device pixels by DeviceLength(units, ratio) (ports/geometry.h).
struct ClockScale {
    double ratio = 1.0;
    int pictures = 1;
    bool operator==(const ClockScale&) const = default;
};
ClockScale ClockScaleFor(double devicePixelRatio);

// A picture's length, read at scale.pictures, as drawn at scale.ratio: the same between
// whole scales, reduced once (at least 1 pixel) between them.
int PictureLength(int pixels, const ClockScale& scale);

// The picture reduced to width x height (each at most the source's and at least 1)
// by area averaging: every target pixel is the mean of the source area it covers,
// partial source pixels counted by the share they cover, taken in premultiplied
// colour so that clear pixels lend no colour to the edges. Colour and alpha are
// rounded to the nearest; the result is in the clock's format again (colour
// premultiplied below kOpaqueThreshold, unscaled from it up, capped at 255).
// Anything else (an empty source, a size out of range) gives a 0 x 0 bitmap.
Bitmap ScaleDown(const Bitmap& source, int width, int height);

}  // namespace dorvane
