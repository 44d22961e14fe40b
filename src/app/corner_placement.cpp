#include "app/corner_placement.h"

#include <algorithm>

namespace dorvane {

namespace {

bool Empty(const Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

Rect Intersection(const Rect& a, const Rect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

}  // namespace

std::optional<Point> CornerPlacement(const Rect& primaryScreen, const Rect& workArea) {
    if (Empty(primaryScreen)) return std::nullopt;
    Rect area = Intersection(primaryScreen, workArea);
    if (Empty(workArea) || Empty(area)) area = primaryScreen;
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
