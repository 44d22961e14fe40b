// CompositeGlyph: premultiplied "over", bent by the opaque threshold T (kOpaqueThreshold).
//
// Both roundings are done exactly in integers. The blended alpha
// d + e * (255 - d) / T is num / T with num = T d + e (255 - d); it is
// capped at T and rounded to the nearest, ties to even. The colour
// s + t * (255 - d) / 255 is never half-way (255 is odd), so rounding half up
// is exact there.
#include <algorithm>

#include "face/glyph.h"

namespace dorvane {
namespace {

unsigned BlendedAlpha(unsigned d, unsigned e) {
    constexpr unsigned kCap = kOpaqueThreshold;
    const unsigned num = kCap * d + e * (255 - d);
    if (num >= kCap * kCap) return kCap;
    unsigned q = num / kCap;
    const unsigned r = num % kCap;
    if (r > kCap / 2 || (r == kCap / 2 && (q & 1) != 0)) ++q;
    return q;
}

void BlendPixel(const std::uint8_t* s, std::uint8_t* t) {
    const unsigned d = s[3];
    if (d >= kOpaqueThreshold) {
        t[0] = s[0];
        t[1] = s[1];
        t[2] = s[2];
        t[3] = kOpaqueThreshold;
        return;
    }
    const unsigned e = t[3];
    const unsigned alpha = e < kOpaqueThreshold ? BlendedAlpha(d, e) : e;
    const unsigned keep = 255 - d;
    for (int k = 0; k < 3; ++k) {
        const unsigned v = (s[k] * 255 + t[k] * keep + 127) / 255;
        t[k] = static_cast<std::uint8_t>(std::min(v, 255u));
    }
    t[3] = static_cast<std::uint8_t>(alpha);
}

}  // namespace

void CompositeGlyph(int x, int y, const Bitmap* glyph, Bitmap* face) {
    if (glyph == nullptr || face == nullptr || face->width <= 0) return;
    for (int r = 0; r < glyph->height; ++r) {
        const int faceRow = y + r;
        if (faceRow < 0 || faceRow > face->height - 1) continue;
        for (int c = 0; c < glyph->width; ++c) {
            const int faceColumn = std::clamp(x + c, 0, face->width - 1);
            BlendPixel(glyph->pixel(c, r), face->pixel(faceColumn, faceRow));
        }
    }
}

}  // namespace dorvane
