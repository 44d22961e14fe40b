/*
 * Checks the 256-entry mapping from alpha to mask level against 17a/16 rounded, with 255 from
 * alpha 240 on, and then checks which levels can occur at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "face/glyph.h"

namespace dorvane {
namespace {

// The fifteen alphas for which 17a/16 is half-way, with their levels.
const std::map<int, int> kHalfWay{{8, 8},     {24, 26},   {40, 42},   {56, 60},   {72, 76},
                                  {88, 93},   {104, 111}, {120, 128}, {136, 144}, {152, 161},
                                  {168, 178}, {184, 196}, {200, 213}, {216, 230}, {232, 247}};

TEST(FaceMaskLevel, EveryAlpha) {
    for (int a = 0; a < 256; ++a) {
        int expected;
        if (a >= 240) {
            expected = 255;
        } else if (kHalfWay.count(a) != 0) {
            // Half-way values follow no single rounding rule, 8.5 giving 8 but 59.5 giving 60, so
            // they are looked up before lround could round them all up.
            expected = kHalfWay.at(a);
        } else {
            expected = static_cast<int>(std::lround(255.0 * a / 240.0));
        }
        EXPECT_EQ(MaskLevel(static_cast<std::uint8_t>(a)), expected) << "a=" << a;
    }
}

TEST(FaceMaskLevel, ValuesTakenAndNeverTaken) {
    // Alphas 0 to 239 give 240 different levels between 0 and 254, which leaves these fifteen out.
    const std::set<int> never{9, 25, 43, 59, 77, 94, 110, 127, 145, 162, 179, 195, 212, 229, 246};
    std::set<int> taken;
    for (int a = 0; a < 256; ++a) taken.insert(MaskLevel(static_cast<std::uint8_t>(a)));
    for (int m = 0; m < 256; ++m) EXPECT_EQ(taken.count(m) == 0, never.count(m) != 0) << "m=" << m;

    // 225 x 17 / 16 is 239.06 and 226 x 17 / 16 is 240.13, so the level reaches 240 between them.
    EXPECT_EQ(MaskLevel(225), 239);  // last premultiplied level
    EXPECT_EQ(MaskLevel(226), 240);
    EXPECT_EQ(MaskLevel(239), 254);
    for (int a = 0; a < 256; ++a) {
        EXPECT_EQ(MaskLevel(static_cast<std::uint8_t>(a)) < 240, a <= 225) << "a=" << a;
    }
}

}  // namespace
}  // namespace dorvane
