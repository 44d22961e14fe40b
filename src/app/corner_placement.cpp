/*
 * Plain rectangle arithmetic for placing the clock's window and testing its visibility, using only
 * what the callers pass in.
 */
#include "app/corner_placement.h"

namespace dorvane {

std::optional<Point> CornerPlacement(const Rect& primaryScreen, const Rect& workArea,
                                     double ratio) {
    if (primaryScreen.empty()) return std::nullopt;
    Rect area = primaryScreen.intersected(workArea);
    if (workArea.empty() || area.empty()) area = primaryScreen;
    // At ratio 1, an area of 1920 x 1040 at the origin gives x = 1920 - 203 = 1717 and y = 1040 -
    // 147 = 893.
    return Point{area.x + area.w - DeviceLength(kCornerControlWidth + 10, ratio),
                 area.y + area.h - DeviceLength(kCornerControlHeight + 10, ratio)};
}

bool WhollyOffScreen(const Rect& window, const std::vector<Rect>& screens, double ratio) {
    if (screens.empty()) return false;
    const Rect shown = OnScreen(window, ratio);
    for (const Rect& screen : screens) {
        if (shown.intersects(screen)) return false;
    }
    return true;
}

}  // namespace dorvane
