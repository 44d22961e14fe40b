// Where start-up puts the clock: in the corner of the work area next to the
// taskbar, and whether a remembered place can still be seen at all.
#pragma once

#include <optional>
#include <vector>

#include "platform/desktop.h"
#include "platform/geometry.h"

namespace dorvane {

// The control size the margins are reckoned from (Image3 as laid out), not the window's.
inline constexpr int kCornerControlWidth = 193;
inline constexpr int kCornerControlHeight = 137;

// The window's new top-left for the taskbar's edge; nothing when the edge is unknown
// (the window then keeps its place). screenHeight is S, workAreaWidth is A.
std::optional<Point> CornerPlacement(const TaskbarInfo& taskbar, int screenHeight,
                                     int workAreaWidth);

// True when the rectangle shares no pixel with any screen. With no screens known
// nothing can be told, and the answer is false.
bool WhollyOffScreen(const Rect& window, const std::vector<Rect>& screens);

}  // namespace dorvane
