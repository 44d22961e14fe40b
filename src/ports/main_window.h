// Port: the real window behind the main window model: what only the desktop
// can do with it (the model carries its bounds and visibility).
#pragma once

#include <functional>

#include "face/bitmap.h"
#include "ports/geometry.h"

namespace dorvane {

class MainWindow {
  public:
    virtual ~MainWindow() = default;
    MainWindow() = default;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Raises the main window to the top of the window order.
    virtual void bringToFront() = 0;
    // What the main window shows, as B, G, R, A pixels of its size: the visible
    // controls as rendered, colour premultiplied, with A = 0 wherever the transparent
    // background shows (the drag lays them over the face, face/shown_pixels.h).
    virtual Bitmap snapshot() = 0;
    // Who is told the new top-left when the desktop moves the window itself (a window
    // manager's or keyboard move, a change of screens); the program's own moves are not told.
    virtual void setMovedHandler(std::function<void(Point)> handler) = 0;
    // Who is told when the desktop asks to close the window (a window manager's close);
    // the window itself stays.
    virtual void setCloseHandler(std::function<void()> handler) = 0;
};

}  // namespace dorvane
