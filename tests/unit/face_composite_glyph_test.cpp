/*
 * Lays small glyph bitmaps on faces and compares the outcome with worked pixels, with the blending
 * rule recomputed in floating point, and with numbered pixels that show where each column and row
 * went. A glyph alpha of 240 or more replaces the colour and writes alpha 240; below that the
 * pixel is blended, colour over 255 and alpha over 240. Rows outside the face are dropped, while
 * columns outside it pile up on the nearest edge column, in glyph order. The face is changed in
 * place, so tests that lay several glyphs depend on the order of the calls or refill the face in
 * between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "face/glyph.h"
#include "face_fixtures.h"

namespace dorvane {
namespace {

using Px = std::array<std::uint8_t, 4>;  // B, G, R, A

// Gives all pixels the same value; a 1 x 1 bitmap makes a single blend easy to observe.
Bitmap Filled(int w, int h, Px p) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::copy(p.begin(), p.end(), b.pixel(x, y));
    return b;
}

// Copies the four bytes into an array, so that one comparison covers colour and alpha. The
// coordinates must lie inside the bitmap.
Px At(const Bitmap& b, int x, int y) {
    const std::uint8_t* p = b.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The worked pixels of compositing: glyph over face -> face afterwards.
TEST(FaceCompositeGlyph, WorkedPixels) {
    struct Case {
        Px glyph, before, after;
    };
    // For glyph alpha 120 over face alpha 100, blue is 40 + 40 x 135 / 255 = 61.2, so 61, and
    // alpha is 120 + 100 x 135 / 240 = 176.25, so 176. Halves go to the even number: a clear glyph
    // turns alpha 8 (8.5) into 8 and 24 (25.5) into 26. Blended alpha stops at 240, but a face
    // alpha already at 255 stays 255.
    const Case cases[] = {
        {{50, 100, 200, 255}, {10, 20, 30, 255}, {50, 100, 200, 240}},
        {{50, 100, 200, 240}, {0, 0, 0, 0}, {50, 100, 200, 240}},
        {{40, 60, 80, 239}, {100, 150, 200, 255}, {46, 69, 93, 255}},
        {{40, 60, 80, 120}, {100, 150, 200, 255}, {93, 139, 186, 255}},
        {{40, 60, 80, 120}, {100, 150, 200, 240}, {93, 139, 186, 240}},
        {{40, 60, 80, 120}, {0, 0, 0, 0}, {40, 60, 80, 120}},
        {{0, 0, 0, 0}, {100, 150, 200, 255}, {100, 150, 200, 255}},
        {{0, 0, 0, 0}, {40, 60, 80, 100}, {40, 60, 80, 106}},
        {{0, 0, 0, 0}, {3, 3, 3, 8}, {3, 3, 3, 8}},
        {{0, 0, 0, 0}, {9, 9, 9, 24}, {9, 9, 9, 26}},
        {{0, 0, 0, 0}, {0, 0, 0, 239}, {0, 0, 0, 240}},
        {{40, 60, 80, 120}, {40, 60, 80, 100}, {61, 92, 122, 176}},
        {{30, 30, 30, 135}, {1, 1, 1, 1}, {30, 30, 30, 136}},
        {{100, 100, 100, 200}, {90, 90, 90, 200}, {119, 119, 119, 240}},
    };
    for (const Case& c : cases) {
        const Bitmap glyph = Filled(1, 1, c.glyph);
        Bitmap face = Filled(1, 1, c.before);
        CompositeGlyph(0, 0, &glyph, &face);
        EXPECT_EQ(At(face, 0, 0), c.after)
            << "glyph " << int(c.glyph[0]) << "," << int(c.glyph[3]) << " face " << int(c.before[0])
            << "," << int(c.before[3]);
    }
}

// Exhaustive over d and e for one colour pair: the blended alpha against the
// rule computed in floating point, ties to even.
TEST(FaceCompositeGlyph, BlendedAlphaForEveryPair) {
    // Stops at 239 because from 240 on the glyph pixel replaces the face pixel instead of
    // blending. All colours are 0, so alpha alone is tested.
    for (int d = 0; d < 240; ++d) {
        for (int e = 0; e < 256; ++e) {
            const Bitmap glyph = Filled(1, 1, {0, 0, 0, static_cast<std::uint8_t>(d)});
            Bitmap face = Filled(1, 1, {0, 0, 0, static_cast<std::uint8_t>(e)});
            CompositeGlyph(0, 0, &glyph, &face);
            // A face alpha of 240 or more is left as it is. Below that, d = 100 and e = 120 give
            // 177.5, which nearbyint takes to the even 178 in the default rounding mode.
            int expected = e;
            if (e < 240)
                expected =
                    static_cast<int>(std::nearbyint(std::min(d + e * (255.0 - d) / 240.0, 240.0)));
            ASSERT_EQ(face.pixel(0, 0)[3], expected) << "d=" << d << " e=" << e;
        }
    }
}

TEST(FaceCompositeGlyph, ColourForEveryGlyphAlpha) {
    for (int d = 0; d < 240; ++d) {
        // The value never exceeds d, as premultiplied colour requires, so even over a face value
        // of 255 the sum stays within 255.
        const std::uint8_t s = static_cast<std::uint8_t>(d * 200 / 255);  // a premultiplied value
        for (int t : {0, 1, 77, 128, 254, 255}) {
            const Bitmap glyph = Filled(1, 1, {s, s, s, static_cast<std::uint8_t>(d)});
            // Three face values are tested at once: t in blue, 0 in green and 255 in red.
            Bitmap face = Filled(1, 1, {static_cast<std::uint8_t>(t), 0, 255, 255});
            CompositeGlyph(0, 0, &glyph, &face);
            // For d = 120 the glyph value is 94, and over t = 128 the result is 94 + 128 x 135 /
            // 255 = 161.8, so 162.
            const auto blend = [&](int tv) {
                return static_cast<int>(
                    std::min(255.0, std::nearbyint(s + tv * (255.0 - d) / 255.0)));
            };
            ASSERT_EQ(face.pixel(0, 0)[0], blend(t)) << "d=" << d << " t=" << t;
            ASSERT_EQ(face.pixel(0, 0)[1], blend(0));
            ASSERT_EQ(face.pixel(0, 0)[2], blend(255));
        }
    }
}

// A glyph whose pixel (c, r) is opaque with B = c and G = r, so every face pixel
// tells which glyph pixel landed on it last.
Bitmap Numbered(int w, int h) {
    Bitmap b(w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            std::uint8_t* p = b.pixel(c, r);
            p[0] = static_cast<std::uint8_t>(c);
            p[1] = static_cast<std::uint8_t>(r);
            p[2] = 200;
            p[3] = 255;
        }
    return b;
}

TEST(FaceCompositeGlyph, RowsOutsideTheFaceAreSkipped) {
    const Px background{1, 2, 3, 255};
    const Bitmap glyph = Numbered(4, 10);
    Bitmap face = Filled(6, 8, background);
    // Glyph rows 5 to 9 land on face rows 0 to 4, hence y + 5 below. The opaque 255 arrives as
    // 240.
    CompositeGlyph(1, -5, &glyph, &face);  // top five rows lost
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool covered = y < 5 && x >= 1 && x <= 4;
            const Px expected = covered ? Px{static_cast<std::uint8_t>(x - 1),
                                             static_cast<std::uint8_t>(y + 5), 200, 240}
                                        : background;
            EXPECT_EQ(At(face, x, y), expected) << "x=" << x << " y=" << y;
        }
    }
    face = Filled(6, 8, background);
    CompositeGlyph(0, 3, &glyph, &face);  // bottom five rows pass the last face row
    // Face row 7 holds glyph row 4. If rows were pushed onto the edge as columns are, it would
    // hold 9.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(face, x, 7)[1], 4) << x;
    EXPECT_EQ(At(face, 0, 2), background);

    face = Filled(6, 8, background);
    const Bitmap before = face;
    // Both offsets are the first at which no row touches the face: 8 is its height, and -10 is
    // minus the glyph's height.
    CompositeGlyph(0, 8, &glyph, &face);
    CompositeGlyph(0, -10, &glyph, &face);
    EXPECT_EQ(face, before);
}

TEST(FaceCompositeGlyph, ColumnsPastTheRightEdgeLandOnTheLastColumn) {
    const Px background{1, 2, 3, 255};
    const Bitmap glyph = Numbered(31, 2);
    Bitmap face = Filled(202, 3, background);
    // Columns 0 to 11 fall on face columns 190 to 201 by themselves; columns 12 to 30 would pass
    // the edge and are laid on 201 as well.
    CompositeGlyph(190, 0, &glyph, &face);
    for (int x = 190; x <= 200; ++x) EXPECT_EQ(At(face, x, 0)[0], x - 190) << x;
    EXPECT_EQ(At(face, 201, 0)[0], 30);  // the last glyph column landed last
    EXPECT_EQ(At(face, 189, 0), background);

    // Translucent columns blend one after the other: columns 11 to 30 (twenty)
    // all land on face column 201.
    const Bitmap clear = Filled(31, 1, {0, 0, 0, 0});
    // A clear glyph still changes a translucent face, since alpha is multiplied by 255 / 240 and
    // rounded at each pass. From 16 it goes to 17, 18, 19 and so on, reaching 51 after twenty
    // passes, so the final alpha counts the passes.
    const Px start{4, 6, 8, 16};
    Bitmap wide = Filled(202, 1, start);
    CompositeGlyph(190, 0, &clear, &wide);
    Bitmap one = Filled(1, 1, start);
    const Bitmap clearPixel = Filled(1, 1, {0, 0, 0, 0});
    for (int i = 0; i < 20; ++i) CompositeGlyph(0, 0, &clearPixel, &one);
    EXPECT_EQ(At(wide, 201, 0), At(one, 0, 0));
    CompositeGlyph(0, 0, &clearPixel, &one);
    EXPECT_NE(At(wide, 201, 0), At(one, 0, 0));  // twenty, not twenty-one
    EXPECT_EQ(At(wide, 200, 0), (Px{4, 6, 8, 17}));
    EXPECT_EQ(At(wide, 201, 0), (Px{4, 6, 8, 51}));
}

TEST(FaceCompositeGlyph, ColumnsLeftOfTheFaceLandOnColumnZero) {
    const Bitmap glyph = Numbered(5, 1);
    Bitmap face = Filled(4, 1, {1, 2, 3, 255});
    // Columns 0 to 2 lie left of the face and land on column 0, then column 3 lands there in its
    // own right and is the one seen.
    CompositeGlyph(-3, 0, &glyph, &face);
    EXPECT_EQ(At(face, 0, 0)[0], 3);
    EXPECT_EQ(At(face, 1, 0)[0], 4);
    EXPECT_EQ(At(face, 2, 0), (Px{1, 2, 3, 255}));
}

TEST(FaceCompositeGlyph, NothingToLayOrNowhereToLayIt) {
    const Bitmap glyph = Numbered(3, 3);
    Bitmap face = Filled(4, 4, {1, 2, 3, 255});
    const Bitmap before = face;
    CompositeGlyph(0, 0, nullptr, &face);
    const Bitmap empty;
    CompositeGlyph(0, 0, &empty, &face);
    EXPECT_EQ(face, before);
    // A null face has no result to compare; the call just has to return.
    CompositeGlyph(0, 0, &glyph, nullptr);
    Bitmap emptyFace;
    CompositeGlyph(0, 0, &glyph, &emptyFace);
    EXPECT_EQ(emptyFace, Bitmap{});
}

TEST(FaceCompositeGlyph, TwiceChangesTranslucentPixelsOnly) {
    Bitmap glyph(2, 1);
    const Px translucent{40, 60, 80, 120}, opaque{50, 100, 200, 255};
    std::copy(translucent.begin(), translucent.end(), glyph.pixel(0, 0));
    std::copy(opaque.begin(), opaque.end(), glyph.pixel(1, 0));
    Bitmap face = Filled(2, 1, {40, 60, 80, 100});
    CompositeGlyph(0, 0, &glyph, &face);
    const Px once0 = At(face, 0, 0), once1 = At(face, 1, 0);
    // The second pass takes the first one's output as its background: alpha 176 becomes 120 + 176
    // x 135 / 240 = 219. The opaque pixel ignores what lies beneath, so it stays the same.
    CompositeGlyph(0, 0, &glyph, &face);
    EXPECT_NE(At(face, 0, 0), once0);
    EXPECT_EQ(At(face, 1, 0), once1);
    EXPECT_EQ(once1, (Px{50, 100, 200, 240}));
}

}  // namespace
}  // namespace dorvane
