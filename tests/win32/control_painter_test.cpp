// How the main window's painted controls turn into window pixels over the key.
#include "platform/win32/control_painter.h"

#include <gtest/gtest.h>

namespace dorvane {
namespace {

Bitmap Filled(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
    Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = bitmap.pixel(x, y);
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = a;
        }
    return bitmap;
}

std::vector<std::uint8_t> Finish(const Bitmap& layer, const Bitmap& face, Point origin = {}) {
    std::vector<std::uint8_t> out(layer.pixels.size());
    FinishOverKey(layer, face, origin, kFuchsia, out.data());
    return out;
}

// Where no control covers, the window shows the key colour, whatever the face is.
TEST(ControlPainter, UncoveredPixelsAreTheKey) {
    const Bitmap layer(2, 1);
    const auto out = Finish(layer, Filled(2, 1, 10, 20, 30, 255));
    for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(out[x * 4 + 0], 255);
        EXPECT_EQ(out[x * 4 + 1], 0);
        EXPECT_EQ(out[x * 4 + 2], 255);
        EXPECT_EQ(out[x * 4 + 3], 255);
    }
}

// A covered pixel is the control's colour over the face's straight colour beneath:
// premultiplied face colour is divided back by its alpha, unscaled at 240 and above.
TEST(ControlPainter, CoveredPixelsBlendOverTheFaceBeneath) {
    struct Case {
        int faceColour, faceAlpha;  // one grey face pixel
        int pictureColour, pictureAlpha;
        int shown;
    };
    const Case cases[] = {
        {100, 255, 200, 255, 200},  // opaque control: its own colour
        {100, 255, 200, 0, -1},     // transparent control pixel: the key
        {100, 255, 200, 128, 150},  // half over the face: 200 * 128/255 + 100 * 127/255
        {200, 240, 0, 128, 100},    // face at 240 keeps its unscaled colour 200
        {64, 128, 0, 128, 64},      // face premultiplied 64 at 128: straight 128
        {0, 0, 255, 255, 255},      // no face beneath: the control alone
    };
    for (const Case& c : cases) {
        Bitmap layer(1, 1);
        const auto v = static_cast<std::uint8_t>(c.pictureColour);
        PaintPicture(layer, Filled(1, 1, v, v, v, static_cast<std::uint8_t>(c.pictureAlpha)),
                     {0, 0}, {0, 0, 1, 1});
        const auto f = static_cast<std::uint8_t>(c.faceColour);
        const auto out =
            Finish(layer, Filled(1, 1, f, f, f, static_cast<std::uint8_t>(c.faceAlpha)));
        if (c.shown < 0) {
            EXPECT_EQ(out[1], 0) << "key expected";
            continue;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.shown, 1)
                << "face " << c.faceColour << "/" << c.faceAlpha << ", picture " << c.pictureColour
                << "/" << c.pictureAlpha;
    }
}

// A control whose colour is the key itself must not vanish through the window.
TEST(ControlPainter, ControlColourEqualToTheKeyStaysVisible) {
    Bitmap layer(1, 1);
    PaintFill(layer, {0, 0, 1, 1}, kFuchsia);
    const auto out = Finish(layer, Bitmap{});
    EXPECT_FALSE(out[0] == 255 && out[1] == 0 && out[2] == 255);
}

// Pictures land at their origin and only inside their clip; later ones lie on top.
TEST(ControlPainter, PicturesAreClippedAndStacked) {
    Bitmap layer(4, 1);
    PaintPicture(layer, Filled(3, 1, 0, 0, 255, 255), {-1, 0}, {0, 0, 4, 1});  // red, x -1..1
    PaintPicture(layer, Filled(3, 1, 255, 0, 0, 255), {1, 0}, {0, 0, 2, 1});   // blue, clip x 0..1
    EXPECT_EQ(layer.pixel(0, 0)[2], 255);                                      // red
    EXPECT_EQ(layer.pixel(1, 0)[0], 255);                                      // blue on top
    EXPECT_EQ(layer.pixel(1, 0)[2], 0);
    EXPECT_EQ(layer.pixel(2, 0)[3], 0);  // blue clipped away, red ended at x 1
}

// Text coverage of a label through the painter: the colour where the glyphs are.
TEST(ControlPainter, CoverageLaysTheLabelColour) {
    Bitmap layer(2, 1);
    PaintCoverage(layer, {255, 0}, {0, 0, 2, 1}, Colour{10, 20, 30});
    EXPECT_EQ(layer.pixel(0, 0)[0], 30);
    EXPECT_EQ(layer.pixel(0, 0)[1], 20);
    EXPECT_EQ(layer.pixel(0, 0)[2], 10);
    EXPECT_EQ(layer.pixel(0, 0)[3], 255);
    EXPECT_EQ(layer.pixel(1, 0)[3], 0);
}

}  // namespace
}  // namespace dorvane
