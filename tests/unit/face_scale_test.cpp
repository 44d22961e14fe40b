#include "face/face_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "face/digit_places.h"
#include "face/face_assets.h"
#include "face/glyph.h"
#include "ports/geometry.h"

namespace dorvane {
namespace {

using Px = std::array<std::uint8_t, 4>;  // B, G, R, A

Bitmap Pixels(int w, int h, const std::vector<Px>& pixels) {
    Bitmap b(w, h);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        std::memcpy(&b.pixels[i * 4], pixels[i].data(), 4);
    return b;
}

std::vector<Px> PixelsOf(const Bitmap& b) {
    std::vector<Px> out(b.pixels.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) std::memcpy(out[i].data(), &b.pixels[i * 4], 4);
    return out;
}

TEST(FaceScale, ScaledFileNames) {
    struct Case {
        const char* name;
        int scale;
        const char* file;
    };
    for (const Case& c : {Case{"face.png", 1, "face.png"}, Case{"face.png", 2, "face@2x.png"},
                          Case{"colon.gif", 2, "colon@2x.gif"}, Case{"7.png", 2, "7@2x.png"},
                          Case{"icon-256.png", 3, "icon-256@3x.png"}, Case{"noext", 2, "noext@2x"},
                          Case{"a.d/noext", 2, "a.d/noext@2x"}}) {
        EXPECT_EQ(ScaledFileName(c.name, c.scale), c.file) << c.name << " at " << c.scale;
    }
}

TEST(FaceScale, CompositionForEachRatio) {
    struct Case {
        double ratio;
        FaceScale want;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{0.5, {1, false, 202, 140}}, Case{1.0, {1, false, 202, 140}},
                          Case{nan, {1, false, 202, 140}}, Case{1.25, {2, true, 253, 175}},
                          Case{1.5, {2, true, 303, 210}}, Case{1.75, {2, true, 354, 245}},
                          Case{2.0, {2, false, 404, 280}}, Case{3.0, {2, false, 404, 280}}}) {
        const FaceScale got = FaceScaleFor(c.ratio, 202, 140);
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(got.compose, c.want.compose);
        EXPECT_EQ(got.reduce, c.want.reduce);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
}

// The clock's scale on a screen, the one rule every desktop takes: the ratio its units are
// drawn at (1 up to 2) and the pictures' whole scale; and a picture's length at it.
TEST(FaceScale, ClockScaleAndPictureLengthsForEachRatio) {
    struct Case {
        double ratio;
        ClockScale want;
        int picture16, picture42;  // a 16 and a 42 pixel long picture read at want.pictures
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c :
         {Case{nan, {1.0, 1}, 16, 42}, Case{0.75, {1.0, 1}, 16, 42}, Case{1.0, {1.0, 1}, 16, 42},
          Case{1.25, {1.25, 2}, 20, 53}, Case{1.5, {1.5, 2}, 24, 63}, Case{1.75, {1.75, 2}, 28, 74},
          Case{2.0, {2.0, 2}, 32, 84}, Case{2.5, {2.0, 2}, 32, 84}, Case{3.0, {2.0, 2}, 32, 84}}) {
        SCOPED_TRACE(c.ratio);
        const ClockScale got = ClockScaleFor(c.ratio);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(PictureLength(16 * got.pictures, got), c.picture16);
        EXPECT_EQ(PictureLength(42 * got.pictures, got), c.picture42);
        // The face's own size at that ratio agrees with the units mapped.
        const FaceScale face = FaceScaleFor(c.ratio, 202, 140);
        EXPECT_EQ(face.width, DeviceLength(202, got.ratio));
        EXPECT_EQ(face.height, DeviceLength(140, got.ratio));
    }
    EXPECT_EQ(PictureLength(1, ClockScaleFor(1.25)), 1) << "never less than a pixel";
}

// Worked reductions. Alpha 255 and 240 carry unscaled colour, lower alphas
// premultiplied colour (bitmap.h).
TEST(FaceScale, ScaleDownWorkedCases) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<Px> source;
        int toW, toH;
        std::vector<Px> want;
    };
    const Px opaque{10, 120, 250, 240};
    const Case cases[] = {
        {"a uniform area keeps its unscaled colour exactly",
         2,
         2,
         {opaque, opaque, opaque, opaque},
         1,
         1,
         {opaque}},
        {"a uniform translucent area keeps its premultiplied colour",
         2,
         2,
         {{7, 8, 9, 50}, {7, 8, 9, 50}, {7, 8, 9, 50}, {7, 8, 9, 50}},
         1,
         1,
         {{7, 8, 9, 50}}},
        // Opaque 200 and 50 of 100 premultiplied: (200 + 50) / 2 = 125 at alpha 177.5.
        // Averaging the straight colours (200 and 127.5) would give 114.
        {"opaque beside translucent, averaged premultiplied",
         2,
         1,
         {{200, 200, 200, 255}, {50, 50, 50, 100}},
         1,
         1,
         {{125, 125, 125, 178}}},
        {"a clear pixel lends no colour",
         2,
         1,
         {{0, 0, 200, 255}, {0, 0, 0, 0}},
         1,
         1,
         {{0, 0, 100, 128}}},
        // Above the threshold the colour is unscaled: (200 x 240 + 100 x 255) / 495.
        {"mixed alphas above the threshold give the weighted straight colour",
         2,
         1,
         {{200, 0, 0, 240}, {100, 0, 0, 255}},
         1,
         1,
         {{148, 0, 0, 248}}},
        // Three to two: each target pixel takes one pixel and half of the middle one.
        {"three to two across",
         3,
         1,
         {{0, 0, 0, 255}, {90, 0, 0, 255}, {180, 0, 0, 255}},
         2,
         1,
         {{30, 0, 0, 255}, {150, 0, 0, 255}}},
        {"three to two down",
         1,
         3,
         {{0, 0, 0, 255}, {0, 90, 0, 255}, {0, 180, 0, 255}},
         1,
         2,
         {{0, 30, 0, 255}, {0, 150, 0, 255}}},
        {"four to two keeps the quarters apart",
         4,
         2,
         {{40, 0, 0, 255},
          {40, 0, 0, 255},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
          {40, 0, 0, 255},
          {40, 0, 0, 255},
          {0, 0, 0, 0},
          {0, 0, 0, 0}},
         2,
         1,
         {{40, 0, 0, 255}, {0, 0, 0, 0}}},
        {"the same size changes nothing",
         2,
         1,
         {{1, 2, 3, 4}, opaque},
         2,
         1,
         {{1, 2, 3, 4}, opaque}},
        {"a larger size is refused", 1, 1, {opaque}, 2, 1, {}},
        {"no size is refused", 2, 2, {opaque, opaque, opaque, opaque}, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bitmap got = ScaleDown(Pixels(c.w, c.h, c.source), c.toW, c.toH);
        if (c.want.empty()) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.width, c.toW);
        ASSERT_EQ(got.height, c.toH);
        EXPECT_EQ(PixelsOf(got), c.want);
    }
    EXPECT_TRUE(ScaleDown(Bitmap(), 1, 1).empty());
}

bool AssetsPresent() {
    return std::filesystem::exists(std::string(DORVANE_ASSETS_DIR) + "/themes/Marine/face@2x.png");
}

const ClockDigits kTime = DigitsOf("2858"), kAlarm = DigitsOf("2858");

bool SamePixel(const Bitmap& a, int ax, int ay, const Bitmap& b, int bx, int by) {
    return std::memcmp(a.pixel(ax, ay), b.pixel(bx, by), 4) == 0;
}

// Inside one of the eight digit places at scale k.
bool InDigitPlace(int x, int y, int k) {
    for (const DigitPlace& p : kDigitPlaces) {
        if (x >= p.x * k && x < (p.x + p.width) * k && y >= p.y * k && y < (p.y + p.height) * k)
            return true;
    }
    return false;
}

// The pixels of a 1 x face around the digits' edges: inside a digit place, where the
// pixel and its right or lower neighbour differ clearly.
std::vector<std::pair<int, int>> DigitEdges(const Bitmap& face) {
    std::vector<std::pair<int, int>> edges;
    const auto apart = [&](int x, int y, int x2, int y2) {
        for (int k = 0; k < 4; ++k)
            if (std::abs(face.pixel(x, y)[k] - face.pixel(x2, y2)[k]) >= 24) return true;
        return false;
    };
    for (int y = 0; y + 1 < face.height; ++y)
        for (int x = 0; x + 1 < face.width; ++x)
            if (InDigitPlace(x, y, 1) && (apart(x, y, x + 1, y) || apart(x, y, x, y + 1)))
                edges.emplace_back(x, y);
    return edges;
}

// Of the 2 x 2 blocks of a 2 x face over those edge pixels, how many are one colour.
std::size_t UniformBlocks(const Bitmap& face2x, const std::vector<std::pair<int, int>>& edges) {
    std::size_t uniform = 0;
    for (const auto& [x, y] : edges) {
        const int X = 2 * x, Y = 2 * y;
        if (SamePixel(face2x, X, Y, face2x, X + 1, Y) &&
            SamePixel(face2x, X, Y, face2x, X, Y + 1) &&
            SamePixel(face2x, X, Y, face2x, X + 1, Y + 1))
            ++uniform;
    }
    return uniform;
}

Bitmap Enlarged(const Bitmap& b) {
    Bitmap out(b.width * 2, b.height * 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) std::memcpy(out.pixel(x, y), b.pixel(x / 2, y / 2), 4);
    return out;
}

// The 2 x face is 404 x 280 device pixels, composed from pictures drawn at that
// resolution: over the digits' edges its 2 x 2 blocks differ within, where an
// enlarged 1 x face would repeat each pixel four times.
TEST(FaceScale, TwiceTheFaceIsDrawnNotEnlarged) {
    if (!AssetsPresent()) GTEST_SKIP() << "no 2x assets under " << DORVANE_ASSETS_DIR;
    FaceAssets one = LoadFaceAssets(DORVANE_ASSETS_DIR, 1);
    FaceAssets two = LoadFaceAssets(DORVANE_ASSETS_DIR, 2);
    for (std::size_t theme = 0; theme < ThemeTable.size(); ++theme) {
        SCOPED_TRACE(std::string(ThemeTable[theme].word));
        Bitmap face1, face2;
        ASSERT_TRUE(ComposeFace(ThemeSources(one, theme), kTime, kAlarm, face1).empty());
        ASSERT_TRUE(ComposeFace(ThemeSources(two, theme), kTime, kAlarm, face2).empty());
        ASSERT_EQ(face1.width, 202);
        ASSERT_EQ(face1.height, 140);
        ASSERT_EQ(face2.width, 404);
        ASSERT_EQ(face2.height, 280);

        const auto edges = DigitEdges(face1);
        ASSERT_GT(edges.size(), 300u) << "the digits show edges at 1 x";
        EXPECT_EQ(UniformBlocks(Enlarged(face1), edges), edges.size());
        const std::size_t uniform = UniformBlocks(face2, edges);
        EXPECT_LT(uniform * 10, edges.size())
            << uniform << " of " << edges.size() << " blocks over the digits' edges are one colour";
    }
}

// The digits land at their places times two: outside the places the 2 x face is
// its background, inside each place the digit shows.
TEST(FaceScale, TwiceTheFaceHasTheDigitsAtTwiceTheirPlaces) {
    if (!AssetsPresent()) GTEST_SKIP() << "no 2x assets under " << DORVANE_ASSETS_DIR;
    FaceAssets two = LoadFaceAssets(DORVANE_ASSETS_DIR, 2);
    const GlyphSources sources = ThemeSources(two, 2);
    ASSERT_EQ(sources.scale, 2);
    Bitmap face, background;
    ASSERT_TRUE(ComposeFace(sources, kTime, kAlarm, face).empty());
    ASSERT_TRUE(PrepareGlyph(sources, "", "fondpng", background));
    ASSERT_EQ(background.width, face.width);
    ASSERT_EQ(background.height, face.height);
    for (int y = 0; y < face.height; ++y) {
        for (int x = 0; x < face.width; ++x) {
            if (!InDigitPlace(x, y, 2)) {
                ASSERT_TRUE(SamePixel(face, x, y, background, x, y)) << x << "," << y;
            }
        }
    }
    for (const DigitPlace& p : kDigitPlaces) {
        int changed = 0;
        for (int y = 2 * p.y; y < 2 * (p.y + p.height); ++y)
            for (int x = 2 * p.x; x < 2 * (p.x + p.width); ++x)
                changed += !SamePixel(face, x, y, background, x, y);
        EXPECT_GT(changed, p.width * p.height / 4) << p.listKey;
    }
}

// Reduced to 1 x, the 2 x face shows over the digit places what the 1 x face
// shows: same shapes at the same places, the two drawings differing only by
// their filters.
TEST(FaceScale, TwiceTheFaceReducedMatchesTheFace) {
    if (!AssetsPresent()) GTEST_SKIP() << "no 2x assets under " << DORVANE_ASSETS_DIR;
    FaceAssets one = LoadFaceAssets(DORVANE_ASSETS_DIR, 1);
    FaceAssets two = LoadFaceAssets(DORVANE_ASSETS_DIR, 2);
    for (std::size_t theme = 0; theme < ThemeTable.size(); ++theme) {
        SCOPED_TRACE(std::string(ThemeTable[theme].word));
        Bitmap face1, face2;
        ComposeFace(ThemeSources(one, theme), kTime, kAlarm, face1);
        ComposeFace(ThemeSources(two, theme), kTime, kAlarm, face2);
        const Bitmap reduced = ScaleDown(face2, face1.width, face1.height);
        ASSERT_EQ(reduced.width, 202);
        long long total = 0;
        int worst = 0;
        long long count = 0;
        for (int y = 0; y < reduced.height; ++y) {
            for (int x = 0; x < reduced.width; ++x) {
                if (!InDigitPlace(x, y, 1)) continue;
                for (int k = 0; k < 4; ++k) {
                    const int d = std::abs(reduced.pixel(x, y)[k] - face1.pixel(x, y)[k]);
                    total += d;
                    worst = std::max(worst, d);
                    ++count;
                }
            }
        }
        const double mean = static_cast<double>(total) / static_cast<double>(count);
        // Drawn alike, the digit places differ by about 2.6 on average and 35 at
        // most; a digit one device pixel off its place, by about 9 and 120.
        EXPECT_LT(mean, 4.0);
        EXPECT_LT(worst, 64);
    }
}

}  // namespace
}  // namespace dorvane
