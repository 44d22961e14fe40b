// Fake main window: counts raises, gives back the snapshot the test set, and
// lets the test move it as a window manager would.
#pragma once

#include <functional>

#include "ports/main_window.h"

namespace dorvane::testing {

class FakeMainWindow final : public MainWindow {
  public:
    int raises = 0;
    int snapshots = 0;
    Bitmap snapshotPicture;  // what snapshot() returns

    void bringToFront() override { ++raises; }
    Bitmap snapshot() override {
        ++snapshots;
        return snapshotPicture;
    }
    void setMovedHandler(std::function<void(Point)> handler) override {
        moved_ = std::move(handler);
    }
    // The desktop moves the window by itself (a window manager's move).
    void moveByDesktop(Point topLeft) {
        if (moved_) moved_(topLeft);
    }

  private:
    std::function<void(Point)> moved_;
};

}  // namespace dorvane::testing
