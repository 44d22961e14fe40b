// The hints of the main window's controls as balloon tooltips (TTS_BALLOON,
// no title, no icon), as every tooltip of the clock is.
//
// Implements: one tooltip window for the main window; tools for rectangles of
// the main window (its painted pictures and labels) and for whole child
// windows (the native controls), set anew whenever a hint, a visibility or a
// place changes; the first tool that holds the pointer shows (the caller hands
// them top first); a press hides the hint showing; hints held back while a
// press's own loop runs (the menu), so none shows over it.
// Not: hints of the menu.
#pragma once

#include <windows.h>
// (after windows.h)
#include <commctrl.h>

#include <string>
#include <vector>

namespace dorvane {

struct HintTool {
    HWND window = nullptr;  // the child window, or the main window for a rectangle
    bool wholeWindow = false;
    RECT rect{};  // in the main window's client coordinates, when not wholeWindow
    std::wstring text;
};

class HintTips {
  public:
    explicit HintTips(HWND owner);
    ~HintTips();
    HintTips(const HintTips&) = delete;
    HintTips& operator=(const HintTips&) = delete;

    void setTools(const std::vector<HintTool>& tools);
    // Hides the hint showing and shows none until resume() (its tools are taken away): a
    // hint that fell due during a press would come up over the menu the press opened.
    void suspend();
    void resume();

  private:
    HWND owner_;
    HWND tip_ = nullptr;
    void addTools();
    void removeTools();

    std::vector<HintTool> tools_;  // the tools' texts live here while they are added
    std::vector<TOOLINFOW> current_;
    bool suspended_ = false;
};

}  // namespace dorvane
