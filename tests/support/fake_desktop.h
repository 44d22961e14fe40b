// Fake desktop: a screen the test describes (the primary screen, its work area,
// all screens), a pointer and a left button the test moves, and records of cursor
// overrides, taskbar button changes, beeps, sounds, nested loops and sleeps.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ports/desktop.h"

namespace dorvane::testing {

class FakeDesktop final : public Desktop {
  public:
    // --- what the test sets up
    Rect primary{0, 0, 1024, 768};
    Rect workArea{0, 0, 1024, 738};  // a 30 pixel panel at the bottom
    double ratio = 1.0;              // what pixelRatio() answers
    std::vector<Rect> screenRects{{0, 0, 1024, 768}};
    Point cursor{500, 400};
    std::optional<Point> press;  // where the latest press was; none: the cursor
    bool leftDown = false;
    // Runs at every processMessages(), with the number of that call (1, 2, ...):
    // the place to move the pointer, release the button or run a tick.
    std::function<void(int)> onProcessMessages;
    // Runs at every cursorPos() read, with the number of that read (1, 2, ...).
    std::function<void(int)> onCursorRead;

    // --- what the fake saw
    std::vector<CursorShape> cursorOverrides;
    std::vector<bool> taskbarButtonChanges;
    bool taskbarButtonVisible = true;
    std::vector<Beep> beeps;
    std::vector<std::string> asyncSounds;
    int processMessagesCalls = 0;
    std::vector<int> sleeps;
    int cursorReads = 0;
    // What the clock asked to hear of work area changes; the test calls it.
    std::function<void()> workAreaChanged;

    Rect primaryScreen() override { return primary; }
    Rect primaryWorkArea() override { return workArea; }
    std::vector<Rect> screens() override { return screenRects; }
    void setWorkAreaChangedHandler(std::function<void()> handler) override {
        workAreaChanged = std::move(handler);
    }
    Point cursorPos() override {
        ++cursorReads;
        if (onCursorRead) onCursorRead(cursorReads);
        return cursor;
    }
    Point pressPos() override { return press.value_or(cursor); }
    bool leftButtonDown() override { return leftDown; }
    void setAppCursor(CursorShape shape) override { cursorOverrides.push_back(shape); }
    void setTaskbarButtonVisible(bool visible) override {
        taskbarButtonChanges.push_back(visible);
        taskbarButtonVisible = visible;
    }
    void beep(Beep kind) override { beeps.push_back(kind); }
    void playSoundAsync(const std::string& path) override { asyncSounds.push_back(path); }
    void processMessages() override {
        ++processMessagesCalls;
        if (onProcessMessages) onProcessMessages(processMessagesCalls);
    }
    void sleepMs(int ms) override { sleeps.push_back(ms); }
    double pixelRatio() override { return ratio; }
};

}  // namespace dorvane::testing
