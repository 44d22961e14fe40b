// Fake main window: counts raises and gives back the snapshot the test set.
#pragma once

#include "platform/main_window.h"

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
};

}  // namespace dorvane::testing
