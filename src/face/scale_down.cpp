// ScaleDown: area averaging in premultiplied colour, one axis after the other.
//
// Along an axis of n source and m target pixels, target pixel i covers the source
// span [i n / m, (i + 1) n / m). Measured in 1/m of a source pixel the span is
// [i n, (i + 1) n), whole numbers, so each source pixel's share is exact: the
// weights of one target pixel are integers summing to n. Both passes keep exact
// integer sums; each result is rounded once, by one division at the end.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "face/face_scale.h"

namespace dorvane {
namespace {

struct Share {
    int source;
    std::uint64_t weight;
};

// The source pixels under each target pixel with their shares, in 1/m of a pixel.
std::vector<std::vector<Share>> Shares(int n, int m) {
    std::vector<std::vector<Share>> shares(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        const long long from = static_cast<long long>(i) * n;
        const long long to = from + n;
        for (long long s = from / m; s * m < to; ++s) {
            const long long overlap = std::min(to, (s + 1) * m) - std::max(from, s * m);
            if (overlap > 0)
                shares[static_cast<std::size_t>(i)].push_back(
                    {static_cast<int>(s), static_cast<std::uint64_t>(overlap)});
        }
    }
    return shares;
}

// One pixel in premultiplied colour times 255 (exact for both kinds of pixel:
// an unscaled colour c at alpha A is c A, a premultiplied one c 255), then A.
void Premultiplied(const std::uint8_t* p, std::uint64_t out[4]) {
    const unsigned a = p[3];
    for (int k = 0; k < 3; ++k) out[k] = p[k] * (a >= kOpaqueThreshold ? a : 255u);
    out[3] = a;
}

}  // namespace

Bitmap ScaleDown(const Bitmap& source, int width, int height) {
    if (source.empty() || width < 1 || height < 1 || width > source.width || height > source.height)
        return Bitmap();
    const auto columns = Shares(source.width, width);
    const auto rows = Shares(source.height, height);

    // Horizontal pass: sums over each target column's share, per source row.
    std::vector<std::uint64_t> across(static_cast<std::size_t>(width) * source.height * 4, 0);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint64_t* sum = &across[(static_cast<std::size_t>(y) * width + x) * 4];
            for (const Share& c : columns[static_cast<std::size_t>(x)]) {
                std::uint64_t px[4];
                Premultiplied(source.pixel(c.source, y), px);
                for (int k = 0; k < 4; ++k) sum[k] += px[k] * c.weight;
            }
        }
    }

    Bitmap out(width, height);
    const std::uint64_t whole = static_cast<std::uint64_t>(source.width) * source.height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (const Share& r : rows[static_cast<std::size_t>(y)]) {
                const std::uint64_t* row =
                    &across[(static_cast<std::size_t>(r.source) * width + x) * 4];
                for (int k = 0; k < 4; ++k) sum[k] += row[k] * r.weight;
            }
            std::uint8_t* px = out.pixel(x, y);
            const std::uint64_t a = (sum[3] * 2 + whole) / (whole * 2);
            px[3] = static_cast<std::uint8_t>(a);
            for (int k = 0; k < 3; ++k) {
                // Unscaled colour: the premultiplied sum over the alpha sum; else the
                // premultiplied mean.
                const std::uint64_t c = a >= kOpaqueThreshold
                                            ? (sum[k] * 2 + sum[3]) / (sum[3] * 2)
                                            : (sum[k] * 2 + whole * 255) / (whole * 255 * 2);
                px[k] = static_cast<std::uint8_t>(std::min<std::uint64_t>(c, 255));
            }
        }
    }
    return out;
}

}  // namespace dorvane
