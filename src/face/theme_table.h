// The six colour themes, in the order of the "Screen color" submenu.
#pragma once

#include <array>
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

}  // namespace dorvane
