// Where the corner placement puts the clock, by the taskbar's edge.
#include "app/corner_placement.h"

#include <gtest/gtest.h>

namespace dorvane {
namespace {

TEST(CornerPlacement, PutsTheWindowNextToTheTaskbarByItsEdge) {
    struct Case {
        const char* what;
        TaskbarInfo taskbar;
        int screenHeight;
        int workAreaWidth;
        std::optional<Point> expected;
    };
    const Case cases[] = {
        {"bottom, 30 high, 1024 x 768",
         {TaskbarEdge::Bottom, {0, 738, 1024, 30}},
         768,
         1024,
         Point{821, 591}},
        {"left, 60 wide, work area 964",
         {TaskbarEdge::Left, {0, 0, 60, 768}},
         768,
         964,
         Point{821, 621}},
        {"right, 60 wide, work area 964",
         {TaskbarEdge::Right, {964, 0, 60, 768}},
         768,
         964,
         Point{761, 621}},
        {"top, 30 high", {TaskbarEdge::Top, {0, 0, 1024, 30}}, 768, 1024, Point{821, 621}},
        {"bottom on 1920 x 1080, 40 high",
         {TaskbarEdge::Bottom, {0, 1040, 1920, 40}},
         1080,
         1920,
         Point{1717, 893}},
        {"a rectangle given bottom-up counts by its size",
         {TaskbarEdge::Bottom, {0, 768, 1024, -30}},
         768,
         1024,
         Point{821, 591}},
        {"unknown edge: the window keeps its place",
         {TaskbarEdge::None, {}},
         768,
         1024,
         std::nullopt},
        {"a failed query (edge and rectangle 0) is a left taskbar of width 0",
         {TaskbarEdge::Left, {}},
         768,
         1024,
         Point{821, 621}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto placed = CornerPlacement(c.taskbar, c.screenHeight, c.workAreaWidth);
        ASSERT_EQ(placed.has_value(), c.expected.has_value());
        if (placed) {
            EXPECT_EQ(*placed, *c.expected);
        }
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
