// What AlphaForm hands to UpdateLayeredWindow: the face's bytes as composed.
#include <gtest/gtest.h>

#include "platform/win32/layered_window.h"

namespace dorvane {
namespace {

Bitmap OnePixel(std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
    Bitmap bitmap(1, 1);
    std::uint8_t* p = bitmap.pixel(0, 0);
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = a;
    return bitmap;
}

// Windows blends saturating, so colour above its alpha (an opaque digit's unscaled colour
// at 240) goes over unchanged: every byte of every alpha, never cut to min(c, A).
TEST(LayeredPixels, EveryByteGoesOverUnchanged) {
    for (int a = 0; a <= 255; ++a) {
        for (int c : {0, 1, 100, 200, 254, 255}) {
            const auto v = static_cast<std::uint8_t>(c);
            const auto pixels =
                LayeredPixels(OnePixel(v, v, 255 - v, static_cast<std::uint8_t>(a)), 1, 1);
            ASSERT_EQ(pixels.size(), 4u);
            EXPECT_EQ(pixels[0], v) << "alpha " << a;
            EXPECT_EQ(pixels[1], v) << "alpha " << a;
            EXPECT_EQ(pixels[2], 255 - v) << "alpha " << a;
            EXPECT_EQ(pixels[3], a);
        }
    }
}

// The window's size rules: a larger picture shows its top-left part; where a smaller
// one does not reach, the window is transparent.
TEST(LayeredPixels, WindowSizeCutsOrPadsThePicture) {
    Bitmap picture(3, 2);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<std::uint8_t>(i + 1);

    const auto cut = LayeredPixels(picture, 2, 1);
    ASSERT_EQ(cut.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(cut[i], i + 1);

    const auto padded = LayeredPixels(picture, 4, 3);
    ASSERT_EQ(padded.size(), 48u);
    EXPECT_EQ(padded[4 * 4 + 0], picture.pixel(0, 1)[0]);  // row 1 starts a window row
    for (std::size_t i = 3 * 4; i < 4 * 4; ++i) EXPECT_EQ(padded[i], 0) << "x 3 of row 0";
    for (std::size_t i = 2 * 16; i < 48; ++i) EXPECT_EQ(padded[i], 0) << "row 2";

    EXPECT_TRUE(LayeredPixels(Bitmap{}, 0, 0).empty());
    EXPECT_EQ(LayeredPixels(Bitmap{}, 2, 2), std::vector<std::uint8_t>(16, 0));
}

}  // namespace
}  // namespace dorvane
