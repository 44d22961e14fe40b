// Helpers shared by the face tests: fixture files and bitmap comparison that
// names the first differing pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "face/bitmap.h"
#include "form/picture.h"

namespace dorvane::face_test {

// DORVANE_TEST_DATA has to be a string literal supplied by the build; the slash is added here.
inline std::string DataPath(const std::string& name) {
    return std::string(DORVANE_TEST_DATA) + "/" + name;
}

// A missing file fails the test but does not stop it, because a fatal assertion cannot be used in
// a function that returns a value. The caller then gets an empty vector.
inline std::vector<std::uint8_t> ReadData(const std::string& name) {
    std::ifstream in(DataPath(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    // Stream buffer iterators take the bytes as they are, without skipping white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Picture PngPicture(const std::string& name) {
    Picture p = LoadPictureFile(DataPath(name));
    EXPECT_EQ(p.format, Picture::Format::Png) << name;
    return p;
}

// The first pixel where two bitmaps differ, as a readable text; nothing when equal.
inline std::optional<std::string> FirstDifference(const Bitmap& expected, const Bitmap& actual) {
    std::ostringstream out;
    // Sizes go first, since the loop below uses the expected size for both bitmaps.
    if (expected.width != actual.width || expected.height != actual.height) {
        out << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
            << "x" << expected.height;
        return out.str();
    }
    // Goes row by row, so the pixel named is the leftmost one in the topmost differing row.
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::uint8_t* e = expected.pixel(x, y);
            const std::uint8_t* a = actual.pixel(x, y);
            if (e[0] != a[0] || e[1] != a[1] || e[2] != a[2] || e[3] != a[3]) {
                // The casts make the bytes print as numbers; as they stand they would print as
                // characters.
                out << "first difference at x=" << x << " y=" << y << ": got B,G,R,A " << int(a[0])
                    << "," << int(a[1]) << "," << int(a[2]) << "," << int(a[3]) << ", expected "
                    << int(e[0]) << "," << int(e[1]) << "," << int(e[2]) << "," << int(e[3]);
                return out.str();
            }
        }
    }
    return std::nullopt;
}

}  // namespace dorvane::face_test
