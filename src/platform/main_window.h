// Port: the real window behind the main window model: what only the desktop
// can do with it (the model carries its bounds and visibility).
#pragma once

#include "face/bitmap.h"
#include "platform/geometry.h"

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
    // controls, with A = 0 wherever the transparent background shows.
    virtual Bitmap snapshot() = 0;
};

}  // namespace dorvane
