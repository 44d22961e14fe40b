// Where start-up puts the clock: in the lower right corner of the primary
// screen's work area (the screen less every panel around it), and whether a
// remembered place can still be seen at all.
#pragma once

#include <optional>
#include <vector>

#include "ports/geometry.h"

namespace dorvane {

// The control size the margins are reckoned from (Image3 as laid out), not the window's.
inline constexpr int kCornerControlWidth = 193;
inline constexpr int kCornerControlHeight = 137;

// The window's new top-left: Iw + 10 left of the work area's right edge and Ih + 10 above
// its bottom edge, wherever the primary screen lies among the others and whatever panels
// surround it. A work area that is empty or lies outside the screen counts as the whole
// screen; with no screen known, nothing (the window keeps its place). The margins are
// in the clock's units, taken at the desktop's ratio (ports/desktop.h).
std::optional<Point> CornerPlacement(const Rect& primaryScreen, const Rect& workArea,
                                     double ratio = 1.0);

// True when the rectangle shares no pixel with any screen. With no screens known
// nothing can be told, and the answer is false. The window's size is in the clock's
// units, taken at the ratio; its place is in device pixels.
bool WhollyOffScreen(const Rect& window, const std::vector<Rect>& screens, double ratio = 1.0);

}  // namespace dorvane
