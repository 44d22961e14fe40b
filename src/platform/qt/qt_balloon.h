// The Balloon port on Qt: the date balloon.
//
// Implements: the title in bold, the information icon (the style's, 16 x 16),
// the close button, the stem pointing at the requested screen point, hiding
// after the time asked; a second show replaces the first.
// Not: fading or sliding in.
#pragma once

#include "ports/balloon.h"
#include "platform/qt/balloon_widget.h"

namespace dorvane {

class QtBalloon final : public Balloon {
  public:
    void show(const BalloonRequest& request) override;
    void hide() override;

  private:
    BalloonWidget widget_;
};

}  // namespace dorvane
