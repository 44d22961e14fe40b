// A screen's work area: the screen less the strips the panels reserve on it.
#include "app/work_area.h"

#include <gtest/gtest.h>

namespace dorvane {
namespace {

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

}  // namespace
}  // namespace dorvane
