// Where the first start puts the clock on the desktop these tests run on: the work area the
// adapter hands to the corner placement gives the place the rule reckons from the system's
// own answers (the screen height S, the work-area width A, the taskbar's edge and its
// thickness h or w). Under Wine the taskbar is a strip 1 pixel high at the bottom of a work
// area as large as the screen, so the top is S - (137 + 1 + 10), one above S - 147.
#include <gtest/gtest.h>
#include <windows.h>
// (after windows.h)
#include <shellapi.h>

#include <cstdlib>

#include "app/corner_placement.h"
#include "platform/win32/taskbar_window.h"
#include "platform/win32/win32_desktop.h"

namespace dorvane {
namespace {

TEST(CornerOnThisDesktop, AdapterGivesThePlaceTheTaskbarRuleReckons) {
    const int S = GetSystemMetrics(SM_CYSCREEN);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const int A = work.right - work.left;
    APPBARDATA bar{};
    bar.cbSize = sizeof(bar);
    if (!SHAppBarMessage(ABM_GETTASKBARPOS, &bar)) GTEST_SKIP() << "no taskbar to ask";
    const int h = std::abs(bar.rc.bottom - bar.rc.top), w = std::abs(bar.rc.right - bar.rc.left);
    const int Iw = kCornerControlWidth, Ih = kCornerControlHeight;
    Point rule{};
    switch (bar.uEdge) {
        case ABE_BOTTOM:
            rule = {A - (Iw + 10), S - (Ih + h + 10)};
            break;
        case ABE_LEFT:
            rule = {A + w - (Iw + 10), S - (Ih + 10)};
            break;
        default:
            rule = {A - (Iw + 10), S - (Ih + 10)};
            break;
    }
    TaskbarWindow taskbar;
    Win32Desktop desktop(taskbar);
    const auto placed = CornerPlacement(desktop.primaryScreen(), desktop.primaryWorkArea());
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->x, rule.x);
    EXPECT_EQ(placed->y, rule.y) << "screen height " << S << ", taskbar edge " << bar.uEdge
                                 << " from " << bar.rc.left << ", " << bar.rc.top << " to "
                                 << bar.rc.right << ", " << bar.rc.bottom << ", work area "
                                 << work.left << ", " << work.top << " to " << work.right << ", "
                                 << work.bottom;
}

}  // namespace
}  // namespace dorvane
