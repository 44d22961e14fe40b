#include "platform/qt/face_image.h"

#include <QRect>
#include <algorithm>
#include <vector>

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

FaceRendition RenderFace(const Bitmap& picture, QSize window, bool compositor) {
    const int w = std::max(0, window.width());
    const int h = std::max(0, window.height());
    QImage image(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int cw = std::min(w, picture.width);
    const int ch = std::min(h, picture.height);
    for (int y = 0; y < ch; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < cw; ++x) {
            const std::uint8_t* p = picture.pixel(x, y);
            const int a = p[3];
            if (compositor) {
                out[x] = qRgba(std::min<int>(p[2], a), std::min<int>(p[1], a),
                               std::min<int>(p[0], a), a);
            } else if (a >= kHardEdgeAlpha) {
                std::uint8_t c[3];
                StraightColour(p, c);
                out[x] = qRgba(c[2], c[1], c[0], 255);
            }
        }
    }
    return {image, RegionWhereAlphaAtLeast(image, 1)};
}

QRegion RegionWhereAlphaAtLeast(const QImage& source, int minAlpha) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    std::vector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && qAlpha(row[x]) < minAlpha) ++x;
            const int start = x;
            while (x < image.width() && qAlpha(row[x]) >= minAlpha) ++x;
            if (x > start) runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    if (!runs.empty()) region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

}  // namespace dorvane
