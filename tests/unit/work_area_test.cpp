// A screen's work area: the screen less the strips the panels reserve on it.
#include "app/work_area.h"

#include <gtest/gtest.h>

namespace dorvane {
namespace {

// Checks the two steps that lead from reserved strips to the rectangle left free on a screen.
// StripsOnMonitors settles which rectangle a strip stands for, given the monitors, and WorkAreaOf
// cuts one screen by the strips. The tables try each step alone, and the end of the second test
// chains them in that order. Rectangles are x, y, width, height in desktop coordinates, so strips
// on the right monitor start at its x, not at 0.
TEST(WorkAreaOf, CutsTheScreenByEveryStripOnItFromItsEdge) {
    using E = ScreenEdge;
    const Rect left{0, 0, 1280, 1024};      // the left monitor
    const Rect right{1280, 0, 1280, 1024};  // the right monitor
    struct Case {
        const char* what;
        Rect screen;
        std::vector<ReservedStrip> strips;
        Rect expected;
    };
    // Strips on one edge do not add up: bottom panels 24 and 40 px thick leave 984 rows, not 960,
    // and the thicker cuts the full width though it is only 600 px wide. With all four edges, 1280
    // - 40 - 40 = 1200 and 1024 - 24 - 24 = 976.
    const Case cases[] = {
        {"no panel", right, {}, right},
        {"48 px top panel and 27 px bottom panel",
         {0, 0, 1280, 800},
         {{E::Top, {0, 0, 1280, 48}}, {E::Bottom, {0, 773, 1280, 27}}},
         {0, 48, 1280, 725}},
        {"a bottom panel on the right monitor only",
         right,
         {{E::Bottom, {1280, 997, 1280, 27}}},
         {1280, 0, 1280, 997}},
        {"the same panel leaves the left monitor whole",
         left,
         {{E::Bottom, {1280, 997, 1280, 27}}},
         left},
        {"a left dock on the right monitor",
         right,
         {{E::Left, {1280, 0, 64, 1024}}},
         {1344, 0, 1216, 1024}},
        {"a right panel reserved from the desktop's right edge",
         right,
         {{E::Right, {2500, 0, 60, 1024}}},
         {1280, 0, 1220, 1024}},
        {"the thinner of two bottom panels does not hide the thicker",
         right,
         {{E::Bottom, {1280, 1000, 1280, 24}}, {E::Bottom, {1280, 984, 600, 40}}},
         {1280, 0, 1280, 984}},
        {"panels on all four edges",
         right,
         {{E::Left, {1280, 0, 40, 1024}},
          {E::Top, {1280, 0, 1280, 24}},
          {E::Right, {2520, 0, 40, 1024}},
          {E::Bottom, {1280, 1000, 1280, 24}}},
         {1320, 24, 1200, 976}},
        {"an empty strip changes nothing", right, {{E::Top, {1280, 0, 1280, 0}}}, right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WorkAreaOf(c.screen, c.strips), c.expected);
    }
    EXPECT_TRUE(WorkAreaOf(right, {{E::Top, {1280, 0, 1280, 1024}}}).empty())
        << "a strip over the whole screen leaves nothing";
}

TEST(StripsOnMonitors, ReadsAStripNoMonitorShowsAsThePanelItself) {
    using E = ScreenEdge;
    // A 1280x800 desktop: the left monitor full height, the shorter right one 700 high.
    const std::vector<Rect> monitors{{0, 0, 640, 800}, {640, 0, 640, 700}};
    const Rect panelOnRight{640, 669, 640, 31};
    struct Case {
        const char* what;
        ReservedStrip strip;
        Rect expected;
    };
    // The right monitor ends at y 700, so a strip from 769 to 800 meets no monitor and the panel's
    // rectangle, 669 to 700, replaces it. A strip from 669 to 800 overlaps the monitor and stays
    // unclipped. When the panel's rectangle is empty or off the monitors too, the strip comes back
    // as given.
    const Case cases[] = {
        {"a bottom strut from the right monitor's edge, under which no monitor shows",
         {E::Bottom, {640, 769, 640, 31}, panelOnRight},
         panelOnRight},
        {"the same strut stated from the desktop's edge, as EWMH asks",
         {E::Bottom, {640, 669, 640, 131}, panelOnRight},
         {640, 669, 640, 131}},
        {"a strip on the left monitor",
         {E::Bottom, {0, 773, 640, 27}, {0, 773, 640, 27}},
         {0, 773, 640, 27}},
        {"the panel's rectangle unknown",
         {E::Bottom, {640, 769, 640, 31}, {}},
         {640, 769, 640, 31}},
        {"the panel itself off every monitor",
         {E::Bottom, {640, 769, 640, 31}, {640, 769, 640, 31}},
         {640, 769, 640, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shown = StripsOnMonitors({c.strip}, monitors);
        // A wrong count has to end the test here, as the next lines read shown[0].
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rect, c.expected);
        EXPECT_EQ(shown[0].edge, c.strip.edge);
    }
    // The right monitor's work area, with the panel read where it is.
    EXPECT_EQ(WorkAreaOf(monitors[1], StripsOnMonitors({cases[0].strip}, monitors)),
              (Rect{640, 0, 640, 669}));
}

}  // namespace
}  // namespace dorvane
