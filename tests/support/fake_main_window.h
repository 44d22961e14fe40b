// Fake main window: counts raises, gives back the snapshot the test set, and
// lets the test move or close it as a window manager would.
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
    void setCloseHandler(std::function<void()> handler) override { close_ = std::move(handler); }
    // The desktop asks to close the window (a window manager's close).
    void closeByDesktop() {
        if (close_) close_();
    }
    bool hasCloseHandler() const { return static_cast<bool>(close_); }
    // The desktop moves the window by itself (a window manager's move).
    void moveByDesktop(Point topLeft) {
        if (moved_) moved_(topLeft);
    }

  private:
    std::function<void(Point)> moved_;
    std::function<void()> close_;
};

}  // namespace dorvane::testing
