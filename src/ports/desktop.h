// Port: what the clock asks of the desktop: the primary screen, its work area
// and the screens for the corner placement, the pointer for dragging and the menu, cursors, the
// taskbar button, beeps and the asynchronous balloon sound.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ports/geometry.h"

namespace dorvane {

// MB_OK, MB_ICONASTERISK, MB_ICONHAND, 0; and the alarm's last resort, a tone the program
// makes itself (ports/beep_tone.h), so that it is heard with the system's sounds off too.
enum class Beep { Default, Asterisk, Hand, Plain, Alarm };

enum class CursorShape { Default, Hand, SizeAll };

class Desktop {
  public:
    virtual ~Desktop() = default;
    Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The primary screen's rectangle on the desktop (zero when no screen is known).
    virtual Rect primaryScreen() = 0;
    // The primary screen's work area: the screen less the panels around it.
    virtual Rect primaryWorkArea() = 0;
    // The rectangles of all screens, for telling whether a place is visible at all.
    virtual std::vector<Rect> screens() = 0;
    // Calls handler on the UI thread whenever the primary work area may have changed: a panel
    // started, moved or closed, a monitor added, removed or resized.
    virtual void setWorkAreaChangedHandler(std::function<void()> handler) = 0;
    // Pointer position in screen coordinates.
    virtual Point cursorPos() = 0;
    // Where the pointer was at the latest button press on the program's windows (the
    // press's own place, however late its handler runs); the cursor position if none.
    virtual Point pressPos() = 0;
    // True while the left mouse button is held down, read from the device.
    virtual bool leftButtonDown() = 0;
    // Sets the application-wide cursor override (Default removes it).
    virtual void setAppCursor(CursorShape shape) = 0;
    // Shows or hides the program's taskbar button.
    virtual void setTaskbarButtonVisible(bool visible) = 0;
    // Sounds one of the system beeps.
    virtual void beep(Beep kind) = 0;
    // Plays a wave file without waiting; failures are ignored.
    virtual void playSoundAsync(const std::string& path) = 0;
    // Runs every pending event of the program (nested loops such as the drag).
    virtual void processMessages() = 0;
    // Sleeps the UI thread.
    virtual void sleepMs(int ms) = 0;
    // Device pixels per unit of the clock's layout: the controls, the windows' sizes and
    // the corner's margins are in the clock's 1 x units, which the desktop draws at this
    // ratio; places on the screen (the windows' corners, the pointer, the screens) are
    // device pixels whatever it is. 1 on a desktop that draws the clock at 1 x.
    virtual double pixelRatio() { return 1.0; }
};

}  // namespace dorvane
