/*
 * Decodes fixture PNG files and compares size and RGBA bytes with known values, covering gamma,
 * pixel layouts, interlacing and damaged input. Gamma is tested first as a plain function on one
 * byte and then through whole files, where it must touch colour and leave alpha alone. Failures
 * must return false with an error text and an emptied result. The last test checks that a
 * picture's format is told from its content.
 */
#include <gtest/gtest.h>

#include <string>

#include "face/png_decode.h"
#include "face_fixtures.h"

namespace dorvane {
namespace {

using face_test::ReadData;

// A failed decode is recorded but the test goes on with whatever the decoder left, so callers that
// index rgba assert the size first.
DecodedPng MustDecode(const std::string& name) {
    DecodedPng png;
    std::string error;
    EXPECT_TRUE(DecodePng(ReadData(name), png, error)) << name << ": " << error;
    return png;
}

TEST(FaceGammaMap, Gama45452IsTheIdentity) {
    for (int v = 0; v < 256; ++v) EXPECT_EQ(GammaMap(static_cast<std::uint8_t>(v), 45452), v) << v;
}

TEST(FaceGammaMap, Gama45000LowersTwentyToOneHundredNinetyEightByOne) {
    for (int v = 0; v < 256; ++v) {
        // The range includes both ends: 19 stays 19, 20 becomes 19, 198 becomes 197 and 199 stays
        // 199.
        const int expected = (v >= 20 && v <= 198) ? v - 1 : v;
        EXPECT_EQ(GammaMap(static_cast<std::uint8_t>(v), 45000), expected) << v;
    }
}

// The 256 x 1 ramps hold colour v, v, v and alpha 255 - v in pixel v: the decoder
// maps the colour by the file's gAMA and leaves alpha as stored.
TEST(FacePngDecode, AppliesGamaToColourOnly) {
    struct Case {
        const char* file;
        int lowFrom, lowTo;  // colour values that come out one lower
    };
    // A range from 1 to 0 is empty, so for those two files no colour is lowered.
    for (const Case& c : {Case{"ramp_nogama.png", 1, 0}, Case{"ramp_gama45452.png", 1, 0},
                          Case{"ramp_gama45000.png", 20, 198}}) {
        SCOPED_TRACE(c.file);
        const DecodedPng png = MustDecode(c.file);
        ASSERT_EQ(png.width, 256);
        ASSERT_EQ(png.height, 1);
        for (int v = 0; v < 256; ++v) {
            const int colour = (v >= c.lowFrom && v <= c.lowTo) ? v - 1 : v;
            // Four bytes per pixel and one row, so pixel v starts at byte 4v.
            const std::uint8_t* p = &png.rgba[static_cast<std::size_t>(v) * 4];
            ASSERT_EQ(p[0], colour) << v;
            ASSERT_EQ(p[1], colour) << v;
            ASSERT_EQ(p[2], colour) << v;
            ASSERT_EQ(p[3], 255 - v) << v;
        }
    }
}

TEST(FacePngDecode, OtherLayoutsBecomeEightBitRgba) {
    struct Case {
        const char* file;
        int width, height;
        std::vector<std::uint8_t> rgba;
    };
    // The results are always four bytes per pixel in R, G, B, A order, whatever the file stores;
    // grey is repeated in the three colours.
    const Case cases[] = {
        // No alpha: every pixel opaque.
        {"rgb_noalpha.png",
         2,
         2,
         {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255}},
        {"grey.png", 3, 1, {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}},
        // Palette transparency becomes the alpha plane.
        {"palette_trns.png", 3, 1, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}},
        // 16-bit samples keep their high byte.
        {"rgba16.png", 2, 1, {0x12, 0x34, 0x56, 0xFF, 0x00, 0x80, 0xFE, 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const DecodedPng png = MustDecode(c.file);
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
        EXPECT_EQ(png.rgba, c.rgba);
    }
}

TEST(FacePngDecode, InterlacedEqualsPlain) {
    const DecodedPng plain = MustDecode("square.png");
    const DecodedPng interlaced = MustDecode("square_interlaced.png");
    ASSERT_EQ(plain.width, 9);
    ASSERT_EQ(plain.height, 9);
    // Row 4 of a picture 9 wide starts at pixel 36, so pixel (7, 4) is number 43 and its red is
    // byte 172, worth 20 x 7 = 140. Its alpha is 255 - 7 - 4 = 244.
    EXPECT_EQ(plain.rgba[(4 * 9 + 7) * 4 + 0], 140);  // pixel (7, 4): R = 20 x
    EXPECT_EQ(plain.rgba[(4 * 9 + 7) * 4 + 3], 244);  // A = 255 - x - y
    EXPECT_EQ(interlaced.width, 9);
    EXPECT_EQ(interlaced.height, 9);
    EXPECT_EQ(interlaced.rgba, plain.rgba);
}

TEST(FacePngDecode, DamagedFilesFailCleanly) {
    for (const char* file : {"corrupt.png", "truncated.png", "not_a_png.bin", "too_wide.png"}) {
        SCOPED_TRACE(file);
        DecodedPng png;
        // A width left over from earlier use, so the check below shows that a failed decode resets
        // the result.
        png.width = 7;
        std::string error;
        EXPECT_FALSE(DecodePng(ReadData(file), png, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(png.width, 0);
        EXPECT_TRUE(png.rgba.empty());
    }
    DecodedPng png;
    std::string error;
    EXPECT_FALSE(DecodePng({}, png, error));
}

// Every cut of a good file fails without a crash (the sanitizer build checks leaks).
TEST(FacePngDecode, EveryTruncationFails) {
    const std::vector<std::uint8_t> file = ReadData("glyph_worked.png");
    // Starts with no bytes and ends one byte short of the whole file, so losing just the last byte
    // must fail too.
    for (std::size_t n = 0; n < file.size(); ++n) {
        DecodedPng png;
        std::string error;
        EXPECT_FALSE(
            DecodePng(std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<long>(n)),
                      png, error))
            << n;
    }
}

TEST(FacePicture, FormatIsToldBySignature) {
    using F = Picture::Format;
    EXPECT_EQ(LoadPictureFile(face_test::DataPath("grey.png")).format, F::Png);
    // The name ends in .bin, yet the format is Gif, so the extension plays no part.
    const Picture gif = LoadPictureFile(face_test::DataPath("not_a_png.bin"));
    EXPECT_EQ(gif.format, F::Gif);  // starts with GIF89a
    const Picture missing = LoadPictureFile(face_test::DataPath("no_such_file.png"));
    EXPECT_TRUE(missing.empty());
    // A file with content but neither signature has format None.
    EXPECT_EQ(LoadPictureFile(face_test::DataPath("make_fixtures.py")).format, F::None);
}

}  // namespace
}  // namespace dorvane
