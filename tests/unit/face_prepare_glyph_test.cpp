/*
 * Runs PrepareGlyph over small PNG fixtures and checks the bitmap it fills, or the error text and
 * the emptied bitmap when it fails. A Sources object owns the pictures, and its view() hands
 * PrepareGlyph pointers to them. The list key and index text then pick one picture, except that
 * the text "fondpng" picks the background. Many tests pass in a bitmap that already holds other
 * pixels, so a result that was never written can't look right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "face/glyph.h"
#include "face_fixtures.h"

namespace dorvane {
namespace {

using face_test::PngPicture;

ImageList ListOf(const std::string& key, std::vector<Picture> items) {
    return ImageList{key, std::move(items), 0};
}

// Sources with every list filled from small fixtures, Laa left empty.
struct Sources {
    Picture background = PngPicture("glyph_worked.png");
    ImageList la = ListOf("LA", {PngPicture("grey.png"), PngPicture("rgb_noalpha.png"),
                                 PngPicture("glyph_worked.png")});
    ImageList lb = ListOf("LB", {PngPicture("grey.png")});
    ImageList empty = ListOf("Laa", {});
    // The view only points into this object, so the Sources must outlive it. The four digit lists
    // LB, LC, LD and their doubled-letter counterparts share one single-item list, so only index 0
    // exists there.
    GlyphSources view() const {
        GlyphSources s;
        s.fondpng = &background;
        s.LA = &la;
        s.LB = s.LC = s.LD = &lb;
        s.Laa = &empty;
        s.Lbb = s.Lcc = s.Ldd = &lb;
        return s;
    }
};

// A filled 2 x 2 bitmap to pass as output: a failure that leaves it untouched differs from
// Bitmap{}, and a success must replace its size too.
Bitmap Stale() {
    Bitmap b(2, 2);
    b.pixels.assign(b.pixels.size(), 0xAB);
    return b;
}

// The worked pixels of glyph preparation: PNG R, G, B, alpha -> glyph B, G, R, A.
TEST(FacePrepareGlyph, WorkedPixels) {
    // Below level 240 colour is premultiplied and rounded: 50, 100, 200 at level 136 gives 26.67,
    // 53.3, 106.67, so 27, 53, 107. From 240 up it stays unscaled, so 200 remains 200 rather than
    // 188.
    const std::vector<std::vector<int>> expected = {
        {0, 0, 0, 0},         {0, 0, 0, 1},        {111, 111, 111, 111}, {15, 10, 5, 128},
        {27, 53, 107, 136},   {36, 36, 36, 93},    {0, 0, 239, 239},     {50, 100, 200, 240},
        {255, 255, 255, 244}, {50, 100, 200, 255}, {50, 100, 200, 255},
    };
    Sources sources;
    Bitmap glyph = Stale();
    ASSERT_TRUE(PrepareGlyph(sources.view(), "LA", "2", glyph));
    ASSERT_EQ(glyph.width, 11);
    ASSERT_EQ(glyph.height, 1);
    for (int x = 0; x < 11; ++x) {
        const std::uint8_t* p = glyph.pixel(x, 0);
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), expected[static_cast<std::size_t>(x)])
            << "x=" << x;
    }
}

// Every alpha over one colour: A is the mask level; colour premultiplied exactly below 240.
TEST(FacePrepareGlyph, EveryAlphaOverOneColour) {
    Sources sources;
    sources.background = PngPicture("alpha_all.png");
    Bitmap glyph;
    ASSERT_TRUE(PrepareGlyph(sources.view(), "", "fondpng", glyph));
    ASSERT_EQ(glyph.width, 16);
    ASSERT_EQ(glyph.height, 16);
    for (int a = 0; a < 256; ++a) {
        // The fixture holds its 256 alphas in row order, 16 to a row: alpha 37 lies at x = 5, y =
        // 2.
        const std::uint8_t* p = glyph.pixel(a % 16, a / 16);
        const int m = MaskLevel(static_cast<std::uint8_t>(a));
        // The step lies between levels 239 and 240: a colour of 200 is expected as 187 at 239 but
        // as 200 at 240.
        const auto scaled = [m](int c) {
            return m < 240 ? static_cast<int>(std::lround(c * m / 255.0)) : c;
        };
        EXPECT_EQ(p[3], m) << a;
        EXPECT_EQ(p[0], scaled(50)) << a;
        EXPECT_EQ(p[1], scaled(100)) << a;
        EXPECT_EQ(p[2], scaled(200)) << a;
    }
}

TEST(FacePrepareGlyph, PictureWithoutAlphaIsOpaque) {
    Sources sources;
    Bitmap glyph;
    ASSERT_TRUE(PrepareGlyph(sources.view(), "LA", "1", glyph));
    ASSERT_EQ(glyph.width, 2);
    ASSERT_EQ(glyph.height, 2);
    // Comparing the whole buffer also fixes its layout: 2 x 2 pixels of four bytes, row by row
    // with no padding.
    EXPECT_EQ(glyph.pixels, (std::vector<std::uint8_t>{30, 20, 10, 255, 60, 50, 40, 255, 90, 80, 70,
                                                       255, 120, 110, 100, 255}));
}

TEST(FacePrepareGlyph, FondpngTakesTheBackgroundWhateverTheListKey) {
    Sources sources;
    // "Laa" is empty and "nonsense" names no list, so success with these keys can only come from
    // the background.
    for (const char* key : {"", "LA", "Laa", "nonsense"}) {
        Bitmap glyph = Stale();
        EXPECT_TRUE(PrepareGlyph(sources.view(), key, "fondpng", glyph)) << key;
        EXPECT_EQ(glyph.width, 11) << key;
    }
}

TEST(FacePrepareGlyph, IndexTextIsReadAsAnInteger) {
    Sources sources;
    // A plus sign, a leading zero, a leading space and the prefixes $ and 0x are all accepted.
    // Width 11 tells item 2 from item 1, which is 2 pixels wide.
    for (const char* text : {"2", "+2", "02", " 2", "$2", "0x2"}) {
        Bitmap glyph;
        EXPECT_TRUE(PrepareGlyph(sources.view(), "LA", text, glyph)) << text;
        EXPECT_EQ(glyph.width, 11) << text;
    }
}

// Each failure tells the exact text of its box and leaves a 0 x 0 bitmap.
TEST(FacePrepareGlyph, Failures) {
    struct Case {
        const char* what;
        const char* listKey;
        const char* indexText;
        const char* message;
    };
    // The message quotes only what follows the last backslash or colon, so "a:b:12" shows 12.
    // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1, a valid index in LA, so it must be
    // refused and not wrapped.
    const Case cases[] = {
        {"index past the list", "LA", "3", "Erreur format PNG (3)"},
        {"negative index", "LA", "-1", "Erreur format PNG (-1)"},
        {"empty list", "Laa", "0", "Erreur format PNG (0)"},
        {"not a number", "LA", "x", "Erreur format PNG (x)"},
        {"number with trailing text", "LA", "1a", "Erreur format PNG (1a)"},
        {"empty text", "LA", "", "Erreur format PNG ()"},
        {"too large for 32 bits", "LA", "4294967297", "Erreur format PNG (4294967297)"},
        {"backslash", "LA", "C:\\digits\\7", "Erreur format PNG (7)"},
        {"colon", "LB", "a:b:12", "Erreur format PNG (12)"},
        {"unknown list", "LE", "0", "Erreur format PNG (0)"},
        {"list key is case-sensitive", "la", "0", "Erreur format PNG (0)"},
        {"fondpng is case-sensitive", "LA", "Fondpng", "Erreur format PNG (Fondpng)"},
    };
    Sources sources;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap glyph = Stale();
        EXPECT_EQ(PrepareGlyph(sources.view(), c.listKey, c.indexText, glyph).error, c.message);
        EXPECT_EQ(glyph, Bitmap{});
    }
}

TEST(FacePrepareGlyph, BadBackgroundPictures) {
    struct Case {
        const char* what;
        Picture picture;
    };
    Picture notPng = LoadPictureFile(face_test::DataPath("not_a_png.bin"));
    Picture gifLabelledPng = notPng;
    // With the format forced to Png, the label can't reject these bytes; the failure has to come
    // from reading them.
    gifLabelledPng.format = Picture::Format::Png;
    const Case cases[] = {
        {"no picture", Picture{}},
        {"not a PNG", notPng},
        {"GIF bytes held as PNG", gifLabelledPng},
        {"corrupt PNG", PngPicture("corrupt.png")},
        {"truncated PNG", PngPicture("truncated.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sources sources;
        sources.background = c.picture;
        Bitmap glyph = Stale();
        EXPECT_EQ(PrepareGlyph(sources.view(), "LA", "fondpng", glyph).error,
                  "Erreur format PNG (fondpng)");
        EXPECT_EQ(glyph, Bitmap{});
    }
    // No background holder at all.
    Sources sources;
    GlyphSources view = sources.view();
    // A null pointer is a different case from a holder with an empty picture, yet it must give the
    // same message.
    view.fondpng = nullptr;
    Bitmap glyph = Stale();
    EXPECT_EQ(PrepareGlyph(view, "", "fondpng", glyph).error, "Erreur format PNG (fondpng)");
    EXPECT_EQ(glyph, Bitmap{});
}

TEST(FacePrepareGlyph, BrokenListItemFails) {
    Sources sources;
    // Index 0 is within the list, so this failure comes from the picture itself, and reads the
    // same as an index out of range.
    sources.la.items[0] = PngPicture("truncated.png");
    Bitmap glyph = Stale();
    EXPECT_EQ(PrepareGlyph(sources.view(), "LA", "0", glyph).error, "Erreur format PNG (0)");
    EXPECT_EQ(glyph, Bitmap{});
}

}  // namespace
}  // namespace dorvane
