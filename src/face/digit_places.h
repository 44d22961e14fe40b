// Where the eight digits sit on the 202 x 140 face: the four time digits, then
// the four alarm digits, which step down one pixel each. Each list holds
// `count` glyphs of `width` x `height`, glyph n showing the digit n. These are
// the 1 x facts: on the face composed at scale k (face_scale.h) each place and
// size is k times its row here.
// The artwork scripts (assets/scripts/layout.py) read this table.
#pragma once

#include <array>
#include <string_view>

namespace dorvane {

struct DigitPlace {
    std::string_view listKey;
    int x, y;
    int width, height;
    int count;
};

inline constexpr std::array<DigitPlace, 8> kDigitPlaces{{
    {"LA", 28, 24, 24, 41, 3},
    {"LB", 49, 24, 28, 42, 10},
    {"LC", 85, 24, 29, 46, 6},
    {"LD", 111, 24, 31, 47, 10},
    {"Laa", 81, 71, 13, 19, 3},
    {"Lbb", 92, 72, 14, 19, 10},
    {"Lcc", 108, 73, 15, 20, 6},
    {"Ldd", 121, 74, 14, 19, 10},
}};

}  // namespace dorvane
