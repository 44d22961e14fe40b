// The kept glyphs: faces byte for byte those of a fresh preparation, the same errors,
// and a picture decoded again only when the picture in its place changed.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "face/face_assets.h"
#include "face/glyph.h"
#include "face/glyph_cache.h"
#include "face_fixtures.h"

namespace dorvane {
namespace {

bool AssetsPresent() {
    return std::filesystem::exists(std::string(DORVANE_ASSETS_DIR) + "/themes/Marine/face.png");
}

// A week of faces in every theme, themes changing in between, from one cache: each face
// and its errors as a fresh composition gives them.
TEST(GlyphCache, FacesAreThoseOfAFreshPreparation) {
    if (!AssetsPresent()) GTEST_SKIP() << "no assets under " << DORVANE_ASSETS_DIR;
    FaceAssets assets = LoadFaceAssets(DORVANE_ASSETS_DIR);
    GlyphCache glyphs;
    const std::pair<const char*, const char*> minutes[] = {
        {"0000", "0000"}, {"0729", "0645"}, {"0730", "2359"}, {"1358", "1210"},
        {"1359", "0801"}, {"2359", "1958"}, {"1846", "0000"}, {"0729", "0645"}};
    for (std::size_t row : {0u, 1u, 2u, 0u, 3u, 4u, 5u, 0u}) {
        const GlyphSources sources = ThemeSources(assets, row);
        for (const auto& [time, alarm] : minutes) {
            SCOPED_TRACE(std::string(ThemeTable[row].word) + " " + time + " " + alarm);
            Bitmap fresh, kept(5, 5);
            const auto freshErrors = ComposeFace(sources, DigitsOf(time), DigitsOf(alarm), fresh);
            EXPECT_TRUE(freshErrors.empty());
            EXPECT_EQ(ComposeFace(glyphs, sources, DigitsOf(time), DigitsOf(alarm), kept),
                      freshErrors);
            const auto difference = face_test::FirstDifference(fresh, kept);
            ASSERT_FALSE(difference.has_value()) << *difference;
        }
    }
    // One glyph per place: the background and the items of the eight lists at most.
    EXPECT_LE(glyphs.size(), 1u + 3 + 10 + 6 + 10 + 3 + 10 + 6 + 10);
}

TEST(GlyphCache, DecodesOnlyWhatItHasNotSeen) {
    if (!AssetsPresent()) GTEST_SKIP() << "no assets under " << DORVANE_ASSETS_DIR;
    FaceAssets assets = LoadFaceAssets(DORVANE_ASSETS_DIR);
    GlyphCache glyphs;
    Bitmap face;
    const GlyphSources marine = ThemeSources(assets, 0);
    ComposeFace(glyphs, marine, DigitsOf("0729"), DigitsOf("0645"), face);
    EXPECT_EQ(glyphs.decodes(), 9u) << "the background and eight digits";
    ComposeFace(glyphs, marine, DigitsOf("0729"), DigitsOf("0645"), face);
    EXPECT_EQ(glyphs.decodes(), 9u) << "the same minute again";
    ComposeFace(glyphs, marine, DigitsOf("0730"), DigitsOf("0645"), face);
    EXPECT_EQ(glyphs.decodes(), 11u) << "the minute's two new digits";
    ComposeFace(glyphs, marine, DigitsOf("0729"), DigitsOf("0645"), face);
    EXPECT_EQ(glyphs.decodes(), 11u) << "kept: both 9 and 2 are still the live ones";

    // Another theme: its background and small digits; the large digits are kept.
    ComposeFace(glyphs, ThemeSources(assets, 4), DigitsOf("0729"), DigitsOf("0645"), face);
    EXPECT_EQ(glyphs.decodes(), 16u);
    // Back: the first theme's were replaced by the second's, so they are decoded again.
    ComposeFace(glyphs, marine, DigitsOf("0729"), DigitsOf("0645"), face);
    EXPECT_EQ(glyphs.decodes(), 21u);
}

// A picture changed in its place is prepared anew; one that cannot be prepared fails
// with PrepareGlyph's text at every call, and is decoded once while it stays the same.
TEST(GlyphCache, AChangedPictureIsPreparedAgainAndABrokenOneFailsEveryTime) {
    ImageList list{"LD", {face_test::PngPicture("square.png")}, 0};
    GlyphSources sources;
    sources.LD = &list;
    GlyphCache glyphs;
    Bitmap fresh;
    ASSERT_TRUE(PrepareGlyph(sources, "LD", "0", fresh));
    {
        const GlyphCache::Result r = glyphs.Prepare(sources, "LD", "0");
        EXPECT_TRUE(r.prepared);
        EXPECT_EQ(r.glyph, fresh);
    }

    Picture broken = list.items[0];
    broken.bytes.resize(broken.bytes.size() / 2);  // cut short
    list.items[0] = broken;
    for (int call = 0; call < 2; ++call) {
        const GlyphCache::Result r = glyphs.Prepare(sources, "LD", "0");
        EXPECT_EQ(r.prepared.error, "Erreur format PNG (0)");
        EXPECT_TRUE(r.glyph.empty());
    }
    EXPECT_EQ(glyphs.decodes(), 2u);

    Bitmap slot(3, 3);
    EXPECT_EQ(glyphs.PrepareInto(sources, "LD", "+0x0", slot).error, "Erreur format PNG (+0x0)")
        << "the text names the index as given";
    EXPECT_TRUE(slot.empty());
    EXPECT_EQ(glyphs.Prepare(sources, "LD", "1").prepared.error, "Erreur format PNG (1)")
        << "no such item";
    EXPECT_EQ(glyphs.Prepare(sources, "Lxx", "0").prepared.error, "Erreur format PNG (0)");

    list.items[0] = face_test::PngPicture("square.png");
    const GlyphCache::Result r = glyphs.Prepare(sources, "LD", "0");
    EXPECT_TRUE(r.prepared);
    EXPECT_EQ(r.glyph, fresh);
    EXPECT_EQ(glyphs.decodes(), 3u);
}

TEST(FaceAssets, EveryThemeIsReadAtStart) {
    if (!AssetsPresent()) GTEST_SKIP() << "no assets under " << DORVANE_ASSETS_DIR;
    FaceAssets assets = LoadFaceAssets(DORVANE_ASSETS_DIR);
    EXPECT_EQ(assets.LD.items.size(), 10u);
    EXPECT_FALSE(assets.LD.items[9].empty());
    for (std::size_t row = 0; row < assets.themes.size(); ++row) {
        const std::string folder =
            std::string(DORVANE_ASSETS_DIR) + "/themes/" + std::string(ThemeTable[row].word) + "/";
        EXPECT_EQ(assets.themes[row].pictures().face, LoadPictureFile(folder + "face.png"))
            << ThemeTable[row].word;
        EXPECT_EQ(assets.themes[row].pictures().ldd.items.at(9),
                  LoadPictureFile(folder + "Ldd/9.png"))
            << ThemeTable[row].word;
    }
}

}  // namespace
}  // namespace dorvane
