// How a face pixel shows over the desktop: straight colour, the cut to alpha,
// the hard edge, and the controls laid over the face for a drag.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "face/shown_pixels.h"
#include "face_fixtures.h"

namespace dorvane {
namespace {

using Px = std::array<std::uint8_t, 4>;  // B, G, R, A

// Lays the pixels out as a bitmap one row high, bytes copied as given, so a case can hold any mix
// of colour and alpha.
Bitmap Row(const std::vector<Px>& pixels) {
    Bitmap b(static_cast<int>(pixels.size()), 1);
    for (std::size_t x = 0; x < pixels.size(); ++x)
        std::copy(pixels[x].begin(), pixels[x].end(), b.pixel(static_cast<int>(x), 0));
    return b;
}

// Reports the first difference as text instead of dumping both bitmaps, which matters for the 256
// x 256 picture below.
void ExpectSame(const Bitmap& expected, const Bitmap& actual) {
    const auto difference = face_test::FirstDifference(expected, actual);
    EXPECT_FALSE(difference.has_value()) << difference.value_or("");
}

TEST(FaceStraightColour, WorkedPixels) {
    struct Case {
        Px in;
        std::array<int, 3> out;
    };
    // Expected values follow (c * 255 + A / 2) / A in whole numbers, capped at 255, for A from 1
    // to 239. For example 15 at 128 gives 3889 / 128 = 30.38, so 30.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0}},
        {{7, 8, 9, 0}, {7, 8, 9}},                // nothing to undo at A = 0
        {{15, 10, 5, 128}, {30, 20, 10}},         // a prepared glyph pixel back to its PNG colour
        {{64, 32, 0, 128}, {128, 64, 0}},         // 8224 / 128 = 64.25
        {{200, 100, 50, 100}, {255, 255, 128}},   // above its alpha: capped; 255.5 -> 255
        {{1, 1, 1, 1}, {255, 255, 255}},          //
        {{0, 0, 239, 239}, {0, 0, 255}},          // last premultiplied level
        {{200, 200, 200, 240}, {200, 200, 200}},  // from the opaque threshold up: unscaled
        {{250, 10, 0, 254}, {250, 10, 0}},        //
        {{255, 255, 255, 255}, {255, 255, 255}},  //
    };
    for (const Case& c : cases) {
        std::uint8_t out[3];
        StraightColour(c.in.data(), out);
        EXPECT_EQ((std::array<int, 3>{out[0], out[1], out[2]}), c.out)
            << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]) << "," << int(c.in[3]);
    }
}

// Every colour premultiplied at every level below the threshold comes back within
// the rounding of the two steps: |S - C| <= 127.5 / A + 0.5. Elsewhere it is kept.
TEST(FaceStraightColour, UndoesPremultiplicationAtEveryLevel) {
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            // Adding 127 before dividing by 255 rounds to the nearest level. At A = 0 and from the
            // threshold up the colour goes in as it is, because there it must come back unchanged.
            const int premultiplied = a > 0 && a < kOpaqueThreshold ? (c * a + 127) / 255 : c;
            const Px in{static_cast<std::uint8_t>(premultiplied), 0, 0,
                        static_cast<std::uint8_t>(a)};
            std::uint8_t out[3];
            StraightColour(in.data(), out);
            if (a == 0 || a >= kOpaqueThreshold) {
                ASSERT_EQ(out[0], c) << "a=" << a;
            } else {
                // The bound above multiplied by 2A, to stay in whole numbers. At A = 1 a colour of
                // 127 premultiplies to 0 and comes back as 0, an error of 127 where 128 is
                // allowed; at A = 239 an error of 1 is the most that passes.
                ASSERT_LE(std::abs(out[0] - c) * 2 * a, 255 + a) << "c=" << c << " a=" << a;
            }
        }
    }
}

TEST(FaceColourCut, EveryColourAtEveryAlpha) {
    Bitmap picture(256, 256);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            // Column is colour and row is alpha. The three channels run differently, so swapped
            // channels would show.
            std::uint8_t* p = picture.pixel(c, a);
            p[0] = static_cast<std::uint8_t>(c);
            p[1] = static_cast<std::uint8_t>(255 - c);
            p[2] = static_cast<std::uint8_t>(c / 2);
            p[3] = static_cast<std::uint8_t>(a);
        }
    Bitmap expected = picture;
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            // Each channel is cut on its own and alpha is kept: blue 200, green 55, red 100 at
            // alpha 100 becomes 100, 55, 100.
            std::uint8_t* p = expected.pixel(c, a);
            for (int k = 0; k < 3; ++k)
                p[k] = std::min<std::uint8_t>(p[k], static_cast<std::uint8_t>(a));
        }
    ExpectSame(expected, CutColourToAlpha(picture));
}

TEST(FaceColourCut, WorkedPixels) {
    // Premultiplied colour already lies within its alpha, so 15, 10, 5 at 128 passes unchanged.
    // Unscaled colour at 240 may exceed it, so 250 and 241 both drop to 240. At alpha 0 colour is
    // cut to 0, whereas StraightColour keeps it.
    ExpectSame(Row({{200, 200, 200, 240},
                    {240, 240, 100, 240},
                    {0, 0, 0, 0},
                    {255, 255, 255, 255},
                    {15, 10, 5, 128}}),
               CutColourToAlpha(Row({{200, 200, 200, 240},
                                     {250, 241, 100, 240},
                                     {5, 5, 5, 0},
                                     {255, 255, 255, 255},
                                     {15, 10, 5, 128}})));
}

TEST(FaceHardEdge, WorkedPixels) {
    // Alpha 127 is cleared, colour included, while 128 becomes fully opaque with its
    // premultiplication undone: 64 turns into 128. At 240 the colour is already straight and only
    // alpha changes.
    ExpectSame(
        Row({{0, 0, 0, 0}, {128, 64, 0, 255}, {200, 200, 200, 255}, {0, 0, 0, 0}, {9, 9, 9, 255}}),
        HardEdge(Row({{64, 32, 0, 127},
                      {64, 32, 0, 128},
                      {200, 200, 200, 240},
                      {1, 2, 3, 0},
                      {9, 9, 9, 255}})));
}

TEST(FaceHardEdge, EveryAlpha) {
    Bitmap picture(256, 1);
    for (int a = 0; a < 256; ++a) {
        std::uint8_t* p = picture.pixel(a, 0);
        // Half the alpha never exceeds it, so below the threshold this is valid premultiplied
        // colour. At a = 200 the stored 100 comes out as 128; at a = 250 the stored 125 stays.
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(a / 2);
        p[3] = static_cast<std::uint8_t>(a);
    }
    const Bitmap edged = HardEdge(picture);
    for (int a = 0; a < 256; ++a) {
        const std::uint8_t* p = edged.pixel(a, 0);
        if (a < kHardEdgeAlpha) {
            EXPECT_EQ((Px{p[0], p[1], p[2], p[3]}), (Px{0, 0, 0, 0})) << "a=" << a;
        } else {
            std::uint8_t straight[3];
            StraightColour(picture.pixel(a, 0), straight);
            EXPECT_EQ((Px{p[0], p[1], p[2], p[3]}),
                      (Px{straight[0], straight[1], straight[2], 255}))
                << "a=" << a;
        }
    }
}

// One control pixel over one face pixel (or none: off the face).
TEST(FaceControlsOverFace, WorkedPixels) {
    struct Case {
        const char* what;
        Px control;
        std::vector<Px> face;  // empty: the pixel lies off the face
        Px shown;
    };
    // Where the control has some alpha, the result is its colour plus the face's straight colour
    // times (255 - control alpha) / 255, capped at 255 and made opaque. The face's own alpha plays
    // no further part. A control pixel with alpha 0 stays clear even over a face.
    const Case cases[] = {
        {"background of the window", {0, 0, 0, 0}, {{64, 32, 0, 128}}, {0, 0, 0, 0}},
        {"opaque control", {10, 20, 30, 255}, {{64, 32, 0, 128}}, {10, 20, 30, 255}},
        // 60 + 128 * 127 / 255 = 60 + 63.75, 60 + 64 * 127 / 255 = 60 + 31.87
        {"edge over a translucent face", {60, 60, 60, 128}, {{64, 32, 0, 128}}, {124, 92, 60, 255}},
        {"edge over an opaque digit, capped",
         {250, 10, 10, 128},
         {{200, 200, 200, 240}},
         {255, 110, 110, 255}},
        {"edge over a clear face", {60, 60, 60, 128}, {{0, 0, 0, 0}}, {60, 60, 60, 255}},
        {"edge off the face", {50, 50, 50, 128}, {}, {50, 50, 50, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty bitmap has no pixel at 0, 0, so the control lies off the face and blends as if
        // over black.
        const Bitmap face = c.face.empty() ? Bitmap{} : Row(c.face);
        ExpectSame(Row({c.shown}), ControlsOverFace(Row({c.control}), face, 0, 0));
    }
}

TEST(FaceControlsOverFace, TheFaceLiesAtTheOffset) {
    // The offset is added to the control's coordinates to find the face pixel. The controls are
    // one pixel wider than the face, so each shift leaves some of them without a face beneath.
    // Over the second face pixel, 60 + 200 * 127 / 255 = 159.6 gives 160.
    const Bitmap face = Row({{64, 32, 0, 128}, {200, 200, 200, 240}});
    const Bitmap controls = Row({{60, 60, 60, 128}, {60, 60, 60, 128}, {60, 60, 60, 128}});
    // The controls' pixel x lies over the face's pixel x - 1.
    ExpectSame(Row({{60, 60, 60, 255}, {124, 92, 60, 255}, {160, 160, 160, 255}}),
               ControlsOverFace(controls, face, -1, 0));
    // Over the face's pixel x + 1; a row below it finds no face.
    ExpectSame(Row({{160, 160, 160, 255}, {60, 60, 60, 255}, {60, 60, 60, 255}}),
               ControlsOverFace(controls, face, 1, 0));
    // Row 0 plus an offset of 1 asks for row 1 of a face one row high, so no control pixel finds a
    // face.
    ExpectSame(Row({{60, 60, 60, 255}, {60, 60, 60, 255}, {60, 60, 60, 255}}),
               ControlsOverFace(controls, face, 0, 1));
}

}  // namespace
}  // namespace dorvane
