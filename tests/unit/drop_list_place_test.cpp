// Where a time box's list opens: never over a button to keep clear while a place
// on the screen allows it, never off the screen.
#include "form/drop_list_place.h"

#include <gtest/gtest.h>

#include <vector>

namespace dorvane::testing {
namespace {

// The alarm panel of a clock whose window is at (300, 200): the hour and minute boxes,
// and Apply and Cancel beneath them.
constexpr Rect kHour{365, 220, 37, 21};
// The minute box ends at x = 442, past Apply's right edge at 435, so a list opened directly on its
// right clears both buttons. The hour box ends at 402, where such a list would still cover Apply.
constexpr Rect kMinute{405, 220, 37, 21};
constexpr Rect kApply{385, 269, 50, 19};
constexpr Rect kCancel{327, 266, 49, 20};
const std::vector<Rect> kButtons = {kApply, kCancel};
constexpr Rect kScreen{0, 0, 1280, 800};

// Shifts a rectangle and keeps its size, so a whole clock can be put elsewhere with its box and
// buttons in the same relation.
Rect Moved(Rect r, int dx, int dy) {
    return {r.x + dx, r.y + dy, r.w, r.h};
}

// A list 126 high below the hour box would run from y = 241 to 367 and cover both buttons, so it
// goes above, at 220 - 126 = 94. With the clock 200 higher there is no room above and the list
// goes to x = 435, where Apply ends. Another 800 to the right it would end at 1291, past 1280, so
// it ends where Cancel starts, at 1127.
TEST(DropListPlaceTest, OpensWhereItCoversNoButtonAndStaysOnTheScreen) {
    const struct {
        const char* what;
        Rect box;
        int w, h;
        Rect screen;
        std::vector<Rect> keepClear;
        // The size stays as asked even when nothing fits; the corner moves instead. In the first
        // small-screen case 51 + 126 passes 170, so y becomes 44, and 10 + 56 passes 60, so x
        // becomes 4.
        Rect expected;
    } cases[] = {
        {"nothing to keep clear: below", kHour, 56, 126, kScreen, {}, {365, 241, 56, 126}},
        {"a short list that ends above the buttons: below",
         kHour,
         56,
         20,
         kScreen,
         kButtons,
         {365, 241, 56, 20}},
        {"hour box: above, the buttons being below",
         kHour,
         56,
         126,
         kScreen,
         kButtons,
         {365, 94, 56, 126}},
        {"minute box: above", kMinute, 56, 126, kScreen, kButtons, {405, 94, 56, 126}},
        {"clock at the top of the screen, minute box: on its right",
         Moved(kMinute, 0, -200),
         56,
         126,
         kScreen,
         {Moved(kApply, 0, -200), Moved(kCancel, 0, -200)},
         {442, 20, 56, 126}},
        {"clock at the top, hour box: right of the buttons",
         Moved(kHour, 0, -200),
         56,
         126,
         kScreen,
         {Moved(kApply, 0, -200), Moved(kCancel, 0, -200)},
         {435, 20, 56, 126}},
        {"clock at the top right corner, partly off the screen, hour box: left of the buttons",
         Moved(kHour, 800, -200),
         56,
         126,
         kScreen,
         {Moved(kApply, 800, -200), Moved(kCancel, 800, -200)},
         {327 + 800 - 56, 20, 56, 126}},
        {"a screen too small for any clear place: below, moved onto the screen",
         {10, 30, 37, 21},
         56,
         126,
         {0, 0, 60, 170},
         {{0, 60, 60, 20}},
         {4, 44, 56, 126}},
        {"no room below: above, moved onto the screen",
         {10, 140, 37, 21},
         56,
         126,
         {0, 0, 60, 170},
         {{0, 100, 60, 20}},
         {4, 14, 56, 126}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect place = DropListPlace(c.box, c.w, c.h, c.screen, c.keepClear);
        EXPECT_EQ(place, c.expected)
            << place.x << ", " << place.y << " " << place.w << " x " << place.h;
    }
}

}  // namespace
}  // namespace dorvane::testing
