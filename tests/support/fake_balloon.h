// Fake balloon: records every balloon shown and every hide.
#pragma once

#include <vector>

#include "ports/balloon.h"

namespace dorvane::testing {

class FakeBalloon final : public Balloon {
  public:
    std::vector<BalloonRequest> shown;
    int hides = 0;
    void show(const BalloonRequest& request) override { shown.push_back(request); }
    void hide() override { ++hides; }
};

}  // namespace dorvane::testing
