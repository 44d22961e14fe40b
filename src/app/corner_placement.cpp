#include "app/corner_placement.h"

namespace dorvane {

std::optional<Point> CornerPlacement(const Rect& primaryScreen, const Rect& workArea) {
    if (primaryScreen.empty()) return std::nullopt;
    Rect area = primaryScreen.intersected(workArea);
    if (workArea.empty() || area.empty()) area = primaryScreen;
    return Point{area.x + area.w - (kCornerControlWidth + 10),
                 area.y + area.h - (kCornerControlHeight + 10)};
}

bool WhollyOffScreen(const Rect& window, const std::vector<Rect>& screens) {
    if (screens.empty()) return false;
    for (const Rect& screen : screens) {
        if (window.intersects(screen)) return false;
    }
    return true;
}

}  // namespace dorvane
