// Where the drop-down list of a box opens, on the screen: the first of these
// places that lies wholly on the screen and covers none of the rectangles to keep
// clear (the window's buttons, so that a list left open never hides Apply):
// below the box, above it, beside it on the right, on the left, then beside the
// rectangles to keep clear, at the box's height (right, then left). When none
// does, below the box, or above it when there is more room there, moved onto the
// screen: a place that may cover a button, never one off the screen.
#pragma once

#include <vector>

#include "ports/geometry.h"

namespace dorvane {

Rect DropListPlace(const Rect& box, int width, int height, const Rect& screen,
                   const std::vector<Rect>& keepClear);

}  // namespace dorvane
