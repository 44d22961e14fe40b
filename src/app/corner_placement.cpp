#include "app/corner_placement.h"

#include <cstdlib>

namespace dorvane {

std::optional<Point> CornerPlacement(const TaskbarInfo& taskbar, int screenHeight,
                                     int workAreaWidth) {
    const int h = std::abs(taskbar.rect.h);
    const int w = std::abs(taskbar.rect.w);
    const int S = screenHeight;
    const int A = workAreaWidth;
    const int Iw = kCornerControlWidth;
    const int Ih = kCornerControlHeight;
    switch (taskbar.edge) {
        case TaskbarEdge::Bottom:
            return Point{A - (Iw + 10), S - (Ih + h + 10)};
        case TaskbarEdge::Right:
        case TaskbarEdge::Top:
            return Point{A - (Iw + 10), S - (Ih + 10)};
        case TaskbarEdge::Left:
            return Point{A + w - (Iw + 10), S - (Ih + 10)};
        case TaskbarEdge::None:
            break;
    }
    return std::nullopt;
}

bool WhollyOffScreen(const Rect& window, const std::vector<Rect>& screens) {
    if (screens.empty()) return false;
    for (const Rect& screen : screens) {
        if (window.intersects(screen)) return false;
    }
    return true;
}

}  // namespace dorvane
