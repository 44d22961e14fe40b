// The hints' tools while a press's handler runs: none to show, all back afterwards.
#include "platform/win32/hint_tips.h"

#include <gtest/gtest.h>

namespace dorvane {
namespace {

// Follows the number of tools in the tooltip window that belongs to a HintTips' owner through
// setting, suspending and resuming. ToolCount walks the top-level tooltip windows until one has
// the given owner, and returns -1 if none has, so a missing tooltip cannot pass for one with 0
// tools.
int ToolCount(HWND owner) {
    HWND tip = nullptr;
    while ((tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)))
        if (GetWindow(tip, GW_OWNER) == owner) break;
    return tip ? static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0)) : -1;
}

TEST(HintTips, SuspendedHoldNoToolAndResumeWithTheLatestOnes) {
    HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"hint owner", WS_POPUP, 0, 0, 100,
                                 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    {
        // The block ends the life of hints before DestroyWindow, because Windows destroys owned
        // windows along with their owner.
        HintTips hints(owner);
        auto tool = [&](const wchar_t* text, int x) {
            HintTool t;
            t.window = owner;
            t.rect = {x, 0, x + 10, 10};
            t.text = text;
            return t;
        };
        hints.setTools({tool(L"Menu", 0), tool(L"", 20), tool(L"Close", 40)});
        EXPECT_EQ(ToolCount(owner), 2) << "a tool without a text shows nothing";
        hints.suspend();
        EXPECT_EQ(ToolCount(owner), 0);
        hints.setTools({tool(L"Menu", 0), tool(L"Close", 40), tool(L"Alarm", 60)});
        EXPECT_EQ(ToolCount(owner), 0) << "tools set while suspended wait for the resume";
        hints.resume();
        // 3 is the list set during the suspension, not the 2 tools shown before it.
        EXPECT_EQ(ToolCount(owner), 3);
        hints.setTools({tool(L"Menu", 0)});
        EXPECT_EQ(ToolCount(owner), 1);
    }
    DestroyWindow(owner);
}

}  // namespace
}  // namespace dorvane
