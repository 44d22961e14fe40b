/*
 * Keeps one tooltip window's registered tools in step with a list of hints. setTools() replaces
 * the list and registers it unless suspended; suspend() only unregisters, so resume() can register
 * the same list, or one set meanwhile.
 */
#include "platform/win32/hint_tips.h"

#include <commctrl.h>

#include "platform/win32/screen_scale.h"

namespace dorvane {

HintTips::HintTips(HWND owner) : owner_(owner) {
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_BALLOON | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

HintTips::~HintTips() {
    if (tip_) DestroyWindow(tip_);
}

void HintTips::suspend() {
    suspended_ = true;
    removeTools();
}

void HintTips::resume() {
    suspended_ = false;
    addTools();
}

void HintTips::setTools(const std::vector<HintTool>& tools) {
    // Done before tools_ changes, because the infos in current_ point into its strings.
    removeTools();
    tools_ = tools;
    if (!suspended_) addTools();
}

void HintTips::removeTools() {
    if (!tip_) return;
    for (TOOLINFOW& info : current_)
        SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    current_.clear();
}

void HintTips::addTools() {
    if (!tip_) return;
    // The widest line, 400 in the clock's units, at the scale in use.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, ToDevice(400));
    UINT_PTR next = 1;
    for (HintTool& tool : tools_) {
        if (tool.text.empty()) continue;
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = tool.wholeWindow ? owner_ : tool.window;
        if (tool.wholeWindow) {
            info.uFlags |= TTF_IDISHWND;
            // With TTF_IDISHWND the id is the child's handle and no rectangle is needed; rectangle
            // tools get running numbers from 1.
            info.uId = reinterpret_cast<UINT_PTR>(tool.window);
        } else {
            info.uId = next++;
            info.rect = tool.rect;
        }
        info.lpszText = tool.text.data();
        // Only tools the control accepted are remembered, so removal names just those.
        if (SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)))
            current_.push_back(info);
    }
}

}  // namespace dorvane
