// Port: the balloon tip shown below the clock (the date balloon).
#pragma once

#include <string>

#include "ports/geometry.h"

namespace dorvane {

enum class BalloonIcon { None, Information };

// Balloons point at the middle of the clock's lower edge.
inline Point StemBelow(const Rect& clock) {
    return {clock.x + clock.w / 2, clock.y + clock.h};
}

struct BalloonRequest {
    std::string title;  // drawn bold
    std::string text;
    BalloonIcon icon = BalloonIcon::None;
    Point stem;            // screen point the stem points at
    Rect avoid;            // kept clear (the clock): the balloon goes beside it if need be
    int timeoutMs = 5000;  // hides itself after this
    bool closeButton = true;
};

class Balloon {
  public:
    virtual ~Balloon() = default;
    Balloon() = default;
    Balloon(const Balloon&) = delete;
    Balloon& operator=(const Balloon&) = delete;

    // Closes a balloon still showing, then shows this one.
    virtual void show(const BalloonRequest& request) = 0;
    // Closes the balloon if one shows.
    virtual void hide() = 0;
};

}  // namespace dorvane
