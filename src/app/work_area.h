// A screen's work area: the screen less the strips that panels reserve along
// the edges of the desktop (a taskbar, a top bar, a dock on one monitor only).
#pragma once

#include <vector>

#include "ports/geometry.h"

namespace dorvane {

// A strip a panel keeps for itself along one edge, in desktop coordinates.
struct ReservedStrip {
    ScreenEdge edge;
    Rect rect;
};

// The screen cut by every strip that overlaps it, each from its own edge; strips on
// other monitors leave it alone. Empty when the strips cover the whole screen.
Rect WorkAreaOf(const Rect& screen, const std::vector<ReservedStrip>& strips);

}  // namespace dorvane
