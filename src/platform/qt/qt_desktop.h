// The Desktop port on Qt/X11.
//
// Implements: the primary screen's geometry and its work area: Qt's available
// geometry, cut further by the struts the panels reserve on that monitor (with
// several monitors Qt reports each one whole), every screen's rectangle, and word of a change
// of either (Qt's screen signals; on X11 the window manager's _NET_WORKAREA); the place of the
// latest press on the program's windows (from the press event); the pointer and the left button
// read from the X server (Qt's view of them lags a release), with Qt's as fallback off X11; the
// application cursor override (hand, move); the taskbar button (taskbar_button.h); beeps as a short
// tone of their own per kind on the audio output, or the X bell when no tone can be played; a wave
// file played without waiting on a player of its own; processing pending events; sleeping. Not: the
// desktop's sound theme for beeps.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "ports/desktop.h"
#include "ports/media_device.h"

namespace dorvane {

class QtDesktop final : public Desktop {
  public:
    // soundDevice plays the asynchronous sounds (the balloon's click sound); tone plays
    // a beep's tone (hz, ms) and says whether it could.
    QtDesktop(std::unique_ptr<MediaDevice> soundDevice, std::function<bool(int, int)> tone);

    Rect primaryScreen() override;
    Rect primaryWorkArea() override;
    std::vector<Rect> screens() override;
    void setWorkAreaChangedHandler(std::function<void()> handler) override;
    Point cursorPos() override;
    Point pressPos() override;
    bool leftButtonDown() override;
    void setAppCursor(CursorShape shape) override;
    void setTaskbarButtonVisible(bool visible) override;
    void beep(Beep kind) override;
    void playSoundAsync(const std::string& path) override;
    void processMessages() override;
    void sleepMs(int ms) override;
    double pixelRatio() override;

  private:
    std::unique_ptr<MediaDevice> soundDevice_;
    std::unique_ptr<QObject> pressWatch_;  // notes the place of every press on our windows
    std::function<bool(int, int)> tone_;
    std::unique_ptr<QObject> workAreaWatch_;  // holds the connections to the screens' signals
};

}  // namespace dorvane
