// A press on the clock: the drag that moves it, then the date balloon; and the
// clock moved by the desktop itself (a window manager's move), both windows together.
#pragma once

#include <functional>

#include "face/bitmap.h"
#include "form/controls.h"
#include "ports/balloon.h"
#include "ports/desktop.h"
#include "ports/layered_window.h"
#include "ports/local_clock.h"
#include "ports/main_window.h"
#include "ports/process.h"

namespace dorvane {

class ClockDrag {
  public:
    struct Needs {
        Desktop& desktop;
        LayeredWindow& alphaForm;  // the face window
        MainWindow& mainWindow;    // the controls' window
        LocalClock& clock;         // the balloon's date
        Balloon& balloon;
        Process& process;  // the program's own balloon sound
        // Shows a picture on the face window and keeps it as the one shown.
        std::function<void(const Bitmap&)> show;
        std::function<const Bitmap&()> face;   // the plain face
        std::function<const Bitmap&()> shown;  // what the face window shows now
    };

    // Form: the main window model, whose bounds are the clock's place.
    ClockDrag(Control& form, Needs needs);

    // A press on the clock: with the left button, the drag until the button is up,
    // then the balloon.
    void Press(MouseButton button);
    // The desktop moved one of the two windows by itself: the other follows, and the
    // place is the clock's place. Ignored during a drag, whose loop alone places them.
    void MovedByDesktop(Point topLeft);
    bool Dragging() const { return dragging_; }

  private:
    Control& form_;
    Needs needs_;
    bool dragging_ = false;
};

}  // namespace dorvane
