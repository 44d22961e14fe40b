// The six colour themes, in the order of the "Screen color" submenu. Each row
// ties together everything a theme touches: its menu item, the word stored
// under "Couleur" (also the theme's picture folder), and how long each frame
// of its colon animation shows (the delay stored in its colon.gif).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace dorvane {

struct ThemeRow {
    std::string_view item;     // menu item name
    std::string_view caption;  // menu caption
    std::string_view word;     // stored under "Couleur"; also the theme's asset folder
    int colonFrameMs;          // each colon frame's time
};

inline constexpr std::array<ThemeRow, 6> ThemeTable{{
    {"AquaBlue1", "Aqua Blue", "Marine", 700},
    {"Pomme1", "Green Apple", "Pomme", 500},
    {"Grenadine1", "Pomegranate", "Grenadine", 500},
    {"Ambre1", "Clear Amber", "Ambre", 500},
    {"Violette1", "Sweet Violet", "Violette", 500},
    {"Cendres1", "Anthracite", "Anthracite", 500},
}};

// The row whose word is exactly `word` (letter case and spaces included).
constexpr std::optional<std::size_t> ThemeRowOfWord(std::string_view word) {
    for (std::size_t row = 0; row < ThemeTable.size(); ++row) {
        if (ThemeTable[row].word == word) return row;
    }
    return std::nullopt;
}

}  // namespace dorvane
