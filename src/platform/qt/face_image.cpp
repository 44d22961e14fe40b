/*
 * Copies a picture into a window-sized Qt image and finds the region of the pixels that show.
 * RenderFace clips to the smaller of picture and window and leaves the rest transparent.
 * RegionWhereAlphaAtLeast then gathers runs of pixels row by row and builds the region from them
 * in one step.
 */
#include "platform/qt/face_image.h"

#include <QRect>
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace dorvane {

FaceRendition RenderFace(const Bitmap& picture, QSize window) {
    const int w = std::max(0, window.width());
    const int h = std::max(0, window.height());
    // A QImage with a zero side is null and has no rows to write, so an empty window still gets
    // one transparent pixel.
    QImage image(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int cw = std::min(w, picture.width);
    const int ch = std::min(h, picture.height);
    for (int y = 0; cw > 0 && y < ch; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if constexpr (std::endian::native == std::endian::little) {
            // B, G, R, A bytes are an ARGB32 word on this byte order: rows copy as they are.
            std::memcpy(out, picture.pixel(0, y), static_cast<std::size_t>(cw) * 4);
        } else {
            for (int x = 0; x < cw; ++x) {
                const std::uint8_t* p = picture.pixel(x, y);
                out[x] = qRgba(p[2], p[1], p[0], p[3]);
            }
        }
    }
    // A threshold of 1 takes in every pixel that is not fully transparent.
    return {image, RegionWhereAlphaAtLeast(image, 1)};
}

QRegion RegionWhereAlphaAtLeast(const QImage& source, int minAlpha) {
    // Premultiplied colour has the same alpha: only other formats need converting.
    const bool alphaAsIs = source.format() == QImage::Format_ARGB32 ||
                           source.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage image = alphaAsIs ? source : source.convertToFormat(QImage::Format_ARGB32);
    std::vector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        // With minAlpha 1, alphas 0, 255, 255, 0, 9 give two runs: x 1 with width 2, and x 4 with
        // width 1.
        while (x < image.width()) {
            while (x < image.width() && qAlpha(row[x]) < minAlpha) ++x;
            const int start = x;
            while (x < image.width() && qAlpha(row[x]) >= minAlpha) ++x;
            if (x > start) runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    // setRects needs rectangles sorted by row and then by x, neither overlapping nor touching
    // within a row; the scan above yields them so.
    if (!runs.empty()) region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

}  // namespace dorvane
