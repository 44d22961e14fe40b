// Port: AlphaForm, the frameless top-level window that shows the face with
// per-pixel alpha and passes presses on its visible pixels to the clock.
#pragma once

#include <functional>

#include "face/bitmap.h"
#include "ports/geometry.h"

namespace dorvane {

class LayeredWindow {
  public:
    virtual ~LayeredWindow() = default;
    LayeredWindow() = default;
    LayeredWindow(const LayeredWindow&) = delete;
    LayeredWindow& operator=(const LayeredWindow&) = delete;

    // Creates the window at the given screen rectangle, hidden.
    virtual void create(const Rect& bounds) = 0;
    // Shows the top-left part of the picture, of the window's size, as the whole
    // content, each pixel as colour + (1 - A/255) x beneath; pixels of alpha 0 let
    // presses through. The picture comes as PresentLayered made it for this desktop.
    virtual void present(const Bitmap& picture) = 0;
    // Moves the window; its content moves with it.
    virtual void move(Point topLeft) = 0;
    // Shows the window and raises it.
    virtual void show() = 0;
    // Hides the window.
    virtual void hide() = 0;
    // The window's current screen rectangle.
    virtual Rect bounds() const = 0;
    // Who receives mouse presses on the window.
    virtual void setMouseDownHandler(std::function<void(MouseButton)> handler) = 0;
    // Who is told the new top-left when the desktop moves the window itself (a window
    // manager's or keyboard move, a change of screens); the program's own moves are not told.
    virtual void setMovedHandler(std::function<void(Point)> handler) = 0;
    // Who is told when the desktop asks to close the window (a window manager's close);
    // the window itself stays.
    virtual void setCloseHandler(std::function<void()> handler) = 0;
    // True when the desktop blends translucent pixels (a compositor runs); without one
    // the window is shaped by the picture's alpha instead.
    virtual bool hasCompositor() const = 0;
    // True when the desktop's blend takes only colour at or below its alpha (valid
    // premultiplied colour), so that PresentLayered cuts the colour to the alpha; false
    // when it takes the picture as composed and saturates.
    virtual bool needsColourCut() const = 0;
    // Who is told when the desktop starts or stops blending (a compositor comes or
    // goes): the picture last presented is then to be presented again.
    virtual void setBlendChangedHandler(std::function<void()> handler) = 0;
};

}  // namespace dorvane
