// The one pixel format of the clock: rows from the top, four bytes a pixel in
// the order B, G, R, A. Where A is below 240 the colour is premultiplied; where
// it is 240 or more the colour is unscaled (the opaque threshold).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dorvane {

inline constexpr int kOpaqueThreshold = 240;

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, B, G, R, A

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::size_t stride() const { return static_cast<std::size_t>(width) * 4; }
    std::uint8_t* pixel(int x, int y) {
        return pixels.data() + y * stride() + static_cast<std::size_t>(x) * 4;
    }
    const std::uint8_t* pixel(int x, int y) const {
        return pixels.data() + y * stride() + static_cast<std::size_t>(x) * 4;
    }
    bool operator==(const Bitmap&) const = default;
};

}  // namespace dorvane
