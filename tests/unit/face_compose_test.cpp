/*
 * Checks a composed clock face pixel by pixel against a stored one, and checks the pictures it is
 * composed from for count, size and blink pace. The composition tests load the artwork, pick one
 * theme's sources, sometimes replace a source with an empty one, then compare both the returned
 * error texts and the resulting bitmap. The artwork tests decode the digit and still pictures at
 * scales 1 and 2 and read the colon's frame delays straight from the GIF bytes. Tests that need
 * the artwork skip themselves when it is absent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "face/face_assets.h"
#include "face/glyph.h"
#include "face/png_decode.h"
#include "face_fixtures.h"

namespace dorvane {
namespace {

// One file stands for the whole set: if it exists, the tests run and any other absent picture is a
// failure, not a skip.
bool AssetsPresent() {
    return std::filesystem::exists(std::string(DORVANE_ASSETS_DIR) + "/themes/Marine/face.png");
}

// The golden face was written by compose-face and cross-checked against the
// independent tests/data/reference_compose.py. When the artwork changes, make it
// again with tests/data/make_golden.sh BUILD_DIR, which runs both.
TEST(FaceCompose, MarineAtSevenTwentyNineWithAlarmSixFortyFive) {
    if (!AssetsPresent()) GTEST_SKIP() << "no assets under " << DORVANE_ASSETS_DIR;
    FaceAssets assets = LoadFaceAssets(DORVANE_ASSETS_DIR);
    Bitmap face;
    EXPECT_EQ(
        ComposeFace(ThemeSources(assets, 0), {"0", "7", "2", "9"}, {"0", "6", "4", "5"}, face),
        std::vector<std::string>{});

    const std::vector<std::uint8_t> bytes = face_test::ReadData("golden_marine_0729_0645.bgra");
    Bitmap golden(202, 140);
    // The fixture is raw pixels without a header, so its length is the one check of its size: 202
    // x 140 x 4 = 113120 bytes. It must hold before the assignment, or pixel() would index a
    // buffer that does not match the width and height.
    ASSERT_EQ(bytes.size(), golden.pixels.size());
    golden.pixels = bytes;
    const auto difference = face_test::FirstDifference(golden, face);
    EXPECT_FALSE(difference.has_value()) << difference.value_or("");
}

// A digit that cannot be prepared is told and missing; the others are drawn.
TEST(FaceCompose, MissingAlarmDigitsAreReportedAndSkipped) {
    if (!AssetsPresent()) GTEST_SKIP() << "no assets under " << DORVANE_ASSETS_DIR;
    FaceAssets assets = LoadFaceAssets(DORVANE_ASSETS_DIR);
    GlyphSources sources = ThemeSources(assets, 0);
    const ImageList none{"Laa", {}, 0};
    // The four alarm places share one list without items, so no alarm digit can be found whatever
    // its value. The sources hold its address, so it must outlive the calls below.
    sources.Laa = sources.Lbb = sources.Lcc = sources.Ldd = &none;

    Bitmap face;
    // The texts name the digit asked for, not the list, and come in the order of the alarm digits.
    EXPECT_EQ(ComposeFace(sources, {"0", "7", "2", "9"}, {"0", "6", "4", "5"}, face),
              (std::vector<std::string>{"Erreur format PNG (0)", "Erreur format PNG (6)",
                                        "Erreur format PNG (4)", "Erreur format PNG (5)"}));

    // The time digits are as in a full composition; the alarm area is the bare background.
    Bitmap full, background;
    ComposeFace(ThemeSources(assets, 0), {"0", "7", "2", "9"}, {"0", "6", "4", "5"}, full);
    ASSERT_TRUE(PrepareGlyph(sources, "", "fondpng", background));
    // The bounds are half-open: x 28 to 141 and y 24 to 70 here. Four bytes are compared, so alpha
    // counts as well as colour.
    for (int y = 24; y < 71; ++y)
        for (int x = 28; x < 142; ++x)
            ASSERT_EQ(0, std::memcmp(face.pixel(x, y), full.pixel(x, y), 4)) << x << "," << y;
    for (int y = 71; y < 94; ++y)
        for (int x = 81; x < 135; ++x)
            ASSERT_EQ(0, std::memcmp(face.pixel(x, y), background.pixel(x, y), 4)) << x << "," << y;
}

TEST(FaceCompose, NoBackgroundLeavesAnEmptyFace) {
    if (!AssetsPresent()) GTEST_SKIP() << "no assets under " << DORVANE_ASSETS_DIR;
    FaceAssets assets = LoadFaceAssets(DORVANE_ASSETS_DIR);
    GlyphSources sources = ThemeSources(assets, 0);
    const Picture nothing;
    sources.fondpng = &nothing;
    // Starts with a size of its own, so the last check proves that a failed composition empties
    // the bitmap instead of leaving the old one.
    Bitmap face(3, 3);
    // The digits are all available here, so the background is the one failure told.
    EXPECT_EQ(ComposeFace(sources, {"1", "2", "3", "4"}, {"2", "3", "5", "9"}, face),
              std::vector<std::string>{"Erreur format PNG (fondpng)"});
    EXPECT_EQ(face, Bitmap{});
}

// Every face picture is where the loader looks, with its list key and its size.
// The delays of a GIF's frames, in ms, from its graphic control extensions
// (21 F9 04, packed byte, delay in hundredths little-endian, colour index, 00).
std::vector<int> GifFrameDelaysMs(const std::vector<std::uint8_t>& gif) {
    std::vector<int> delays;
    // The bound keeps gif[i + 7] inside the data; a file shorter than eight bytes gives an empty
    // list.
    for (std::size_t i = 0; i + 8 <= gif.size(); ++i) {
        if (gif[i] == 0x21 && gif[i + 1] == 0xF9 && gif[i + 2] == 0x04 && gif[i + 7] == 0) {
            // The shift binds tighter than the or, so bytes 0x32 0x00 give 50 hundredths, that is
            // 500 ms.
            delays.push_back((gif[i + 4] | gif[i + 5] << 8) * 10);
            // Together with the loop's own step this passes the eight bytes just read.
            i += 7;
        }
    }
    return delays;
}

void ListsAndSizesAt(int k);

// At 2 x every picture is twice as wide and high (N@2x.png, face@2x.png, ...).
TEST(FaceAssets, ListsAndSizes) {
    if (!AssetsPresent()) GTEST_SKIP() << "no assets under " << DORVANE_ASSETS_DIR;
    for (const int k : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(k));
        ListsAndSizesAt(k);
    }
}

// A fatal assertion leaves just the function it stands in, so a failure at scale 1 does not keep
// scale 2 from being checked.
void ListsAndSizesAt(int k) {
    FaceAssets assets = LoadFaceAssets(DORVANE_ASSETS_DIR, k);
    EXPECT_EQ(assets.scale, k);
    struct ListCase {
        const ImageList* list;
        const char* key;
        std::size_t count;
        int width, height;
    };
    // Sizes are given for scale 1 and multiplied here: an LB digit of 28 x 42 must be 56 x 84 at
    // scale 2. A fatal failure ends this list's check and the next list still runs.
    const auto check = [k](const ListCase& c, const std::string& where) {
        SCOPED_TRACE(where + c.key);
        EXPECT_EQ(c.list->key, c.key);
        ASSERT_EQ(c.list->items.size(), c.count);
        for (const Picture& p : c.list->items) {
            DecodedPng png;
            std::string error;
            ASSERT_TRUE(DecodePng(p.bytes, png, error)) << p.origin << ": " << error;
            EXPECT_EQ(png.width, c.width * k) << p.origin;
            EXPECT_EQ(png.height, c.height * k) << p.origin;
        }
    };
    // The counts follow the digits a 24-hour time can show in each place: 0 to 2, 0 to 9, 0 to 5,
    // 0 to 9.
    for (const ListCase& c :
         {ListCase{&assets.LA, "LA", 3, 24, 41}, ListCase{&assets.LB, "LB", 10, 28, 42},
          ListCase{&assets.LC, "LC", 6, 29, 46}, ListCase{&assets.LD, "LD", 10, 31, 47}}) {
        check(c, "");
    }
    for (std::size_t i = 0; i < ThemeTable.size(); ++i) {
        const ThemePictures& t = assets.themes[i].pictures();
        const std::string word(ThemeTable[i].word);
        for (const ListCase& c :
             {ListCase{&t.laa, "Laa", 3, 13, 19}, ListCase{&t.lbb, "Lbb", 10, 14, 19},
              ListCase{&t.lcc, "Lcc", 6, 15, 20}, ListCase{&t.ldd, "Ldd", 10, 14, 19}}) {
            check(c, word + " ");
        }
        const ImageList stills{"stills", {t.face, t.panel, t.led, t.alarmSwitch}, 0};
        // Paired by index with the items of stills, so both must keep the same order.
        const std::pair<int, int> sizes[] = {{202, 140}, {151, 101}, {24, 28}, {38, 13}};
        for (std::size_t n = 0; n < 4; ++n) {
            const Picture& p = stills.items[n];
            DecodedPng png;
            std::string error;
            ASSERT_TRUE(DecodePng(p.bytes, png, error)) << word << " " << p.origin << ": " << error;
            EXPECT_EQ(std::make_pair(png.width, png.height),
                      std::make_pair(sizes[n].first * k, sizes[n].second * k))
                << p.origin;
        }
        EXPECT_EQ(t.colon.format, Picture::Format::Gif) << word;
        // Comparing the whole vector also requires exactly two frames, both with the theme's
        // delay.
        EXPECT_EQ(GifFrameDelaysMs(t.colon.bytes),
                  (std::vector<int>{ThemeTable[i].colonFrameMs, ThemeTable[i].colonFrameMs}))
            << word << ": the colon blinks at its theme's pace";
    }
}

// A missing folder still gives lists of full length with empty pictures, so a digit can index them
// without a length check.
TEST(FaceAssets, MissingFolderGivesEmptyPictures) {
    FaceAssets assets = LoadFaceAssets("/nonexistent/dorvane-assets");
    ASSERT_EQ(assets.LB.items.size(), 10u);
    EXPECT_TRUE(assets.LB.items[3].empty());
    EXPECT_TRUE(assets.themes[5].pictures().face.empty());
    EXPECT_EQ(assets.themes[5].pictures().ldd.items.size(), 10u);
}

}  // namespace
}  // namespace dorvane
