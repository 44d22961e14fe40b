// A screen's work area: the screen less the strips that panels reserve along
// the edges of the desktop (a taskbar, a top bar, a dock on one monitor only).
#pragma once

#include <vector>

#include "ports/geometry.h"

namespace dorvane {

// A strip a panel keeps for itself along one edge, in desktop coordinates, and the
// panel window's own rectangle (empty when not known).
struct ReservedStrip {
    ScreenEdge edge;
    Rect rect;
    Rect panel{};
};

// The screen cut by every strip that overlaps it, each from its own edge; strips on
// other monitors leave it alone. Empty when the strips cover the whole screen.
Rect WorkAreaOf(const Rect& screen, const std::vector<ReservedStrip>& strips);

// The strips as the monitors show them. A strip is stated from the desktop's edge;
// where monitors of unequal size leave that part of the desktop unseen, some panels
// (xfce4-panel) state it from their own monitor's edge instead, and the strip lands
// on no monitor. Such a strip is read as the panel window itself, when that lies on
// a monitor; every other strip stays as stated.
std::vector<ReservedStrip> StripsOnMonitors(std::vector<ReservedStrip> strips,
                                            const std::vector<Rect>& monitors);

}  // namespace dorvane
