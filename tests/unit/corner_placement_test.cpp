// Where the corner placement puts the clock: the lower right corner of the
// primary screen's work area, for any panels and any monitor layout.
#include "app/corner_placement.h"

#include <gtest/gtest.h>

namespace dorvane {
namespace {

TEST(CornerPlacement, PutsTheWindowInTheLowerRightCornerOfThePrimaryWorkArea) {
    struct Case {
        const char* what;
        Rect screen;
        Rect workArea;
        std::optional<Point> expected;
    };
    const Case cases[] = {
        // One screen, one panel on either edge.
        {"bottom panel, 30 high, 1024 x 768",
         {0, 0, 1024, 768},
         {0, 0, 1024, 738},
         Point{821, 591}},
        {"left panel, 60 wide", {0, 0, 1024, 768}, {60, 0, 964, 768}, Point{821, 621}},
        {"right panel, 60 wide", {0, 0, 1024, 768}, {0, 0, 964, 768}, Point{761, 621}},
        {"top panel, 30 high", {0, 0, 1024, 768}, {0, 30, 1024, 738}, Point{821, 621}},
        {"bottom panel on 1920 x 1080, 40 high",
         {0, 0, 1920, 1080},
         {0, 0, 1920, 1040},
         Point{1717, 893}},
        {"no panel at all", {0, 0, 1024, 768}, {0, 0, 1024, 768}, Point{821, 621}},
        // Several panels: every one counts, not only the thickest.
        {"48 px top panel and 27 px bottom panel",
         {0, 0, 1280, 800},
         {0, 48, 1280, 725},
         Point{1077, 626}},
        {"panels on all four edges", {0, 0, 1280, 800}, {40, 24, 1200, 740}, Point{1037, 617}},
        // Two monitors: the primary one counts, wherever it lies.
        {"right monitor primary, beside a left one",
         {1280, 0, 1280, 1024},
         {1280, 0, 1280, 997},
         Point{2357, 850}},
        {"left monitor primary, the right one taller",
         {0, 0, 1280, 800},
         {0, 0, 1280, 773},
         Point{1077, 626}},
        {"primary monitor below another",
         {0, 1080, 1920, 1080},
         {0, 1128, 1920, 1005},
         Point{1717, 1986}},
        {"primary monitor left of the origin",
         {-1280, 200, 1280, 800},
         {-1280, 200, 1280, 770},
         Point{-203, 823}},
        // What cannot be a work area counts as the whole screen.
        {"empty work area", {0, 0, 1024, 768}, {}, Point{821, 621}},
        {"work area on another monitor", {0, 0, 1024, 768}, {2000, 0, 800, 600}, Point{821, 621}},
        {"work area wider than the screen is cut to it",
         {1280, 0, 1280, 1024},
         {0, 0, 2560, 997},
         Point{2357, 850}},
        {"no screen known: the window keeps its place", {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto placed = CornerPlacement(c.screen, c.workArea);
        ASSERT_EQ(placed.has_value(), c.expected.has_value());
        if (placed) {
            EXPECT_EQ(*placed, *c.expected);
        }
    }
}

// On a screen of more device pixels per pixel the margins are the clock's, at that ratio:
// the screen and work area are device pixels, and so is the place.
TEST(CornerPlacement, TakesTheMarginsAtTheScreensRatio) {
    struct Case {
        double ratio;
        Point expected;
    };
    // 1 x: 203 and 147 from the corner; 2 x: 406 and 294; 1.5 x: 304.5 and 220.5, halves up;
    // from 2 up the clock is drawn at 2 x.
    const Case cases[] = {{1.0, {2357, 1393}}, {2.0, {2154, 1246}}, {1.5, {2255, 1319}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        const auto placed = CornerPlacement({0, 0, 2560, 1600}, {0, 0, 2560, 1540}, c.ratio);
        ASSERT_TRUE(placed.has_value());
        EXPECT_EQ(*placed, c.expected);
    }
}

TEST(WhollyOffScreen, TheWindowsSizeIsTakenAtTheRatioItsPlaceAsItIs) {
    const std::vector<Rect> screen{{0, 0, 2560, 1600}};
    struct Case {
        Rect window;  // place in device pixels, size in the clock's units
        double ratio;
        bool off;
    };
    const Case cases[] = {
        {{-300, 0, 202, 140}, 1.0, true},   // 202 wide: ends 98 left of the screen
        {{-300, 0, 202, 140}, 2.0, false},  // 404 wide: its right part shows
        {{-303, 0, 202, 140}, 1.5, true},   // 303 wide: ends at the edge
        {{-302, 0, 202, 140}, 1.5, false},  // one column shows
        {{0, -280, 202, 140}, 2.0, true},   // 280 high: ends at the top edge
        {{2560, 0, 202, 140}, 2.0, true},   // right of the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.x << "," << c.window.y << " at " << c.ratio);
        EXPECT_EQ(WhollyOffScreen(c.window, screen, c.ratio), c.off);
    }
}

TEST(WhollyOffScreen, OnlyAWindowThatNoScreenShowsAtAllIsOff) {
    const std::vector<Rect> twoScreens{{0, 0, 1024, 768}, {1024, 0, 1280, 1024}};
    struct Case {
        Rect window;
        bool off;
    };
    const Case cases[] = {
        {{100, 200, 202, 140}, false},   // inside
        {{2000, -50, 202, 140}, false},  // partly on the second screen
        {{-201, 0, 202, 140}, false},    // one column still on screen
        {{-202, 0, 202, 140}, true},     // just off the left edge
        {{0, 768, 202, 140}, true},      // just below the first screen
        {{5000, 5000, 202, 140}, true},  // far away
        {{2304, 0, 202, 140}, true},     // right of the second screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.x << "," << c.window.y);
        EXPECT_EQ(WhollyOffScreen(c.window, twoScreens), c.off);
    }
    EXPECT_FALSE(WhollyOffScreen({5000, 5000, 202, 140}, {})) << "no screens known: keep the place";
}

}  // namespace
}  // namespace dorvane
