/*
 * Picks the rectangle for a drop-down list by trying candidate places in order of preference.
 * DropListPlace collects them in a vector and returns the first that passes both OnScreen and
 * Clear. When none passes, it chooses again by the room below and above alone, then clamps the
 * result.
 */
#include "form/drop_list_place.h"

#include <algorithm>

namespace dorvane {

namespace {

bool OnScreen(const Rect& r, const Rect& screen) {
    return r.x >= screen.x && r.y >= screen.y && r.x + r.w <= screen.x + screen.w &&
           r.y + r.h <= screen.y + screen.h;
}

bool Clear(const Rect& r, const std::vector<Rect>& keepClear) {
    return std::none_of(keepClear.begin(), keepClear.end(),
                        [&r](const Rect& k) { return !k.empty() && r.intersects(k); });
}

}  // namespace

Rect DropListPlace(const Rect& box, int width, int height, const Rect& screen,
                   const std::vector<Rect>& keepClear) {
    const Rect below{box.x, box.y + box.h, width, height};
    const Rect above{box.x, box.y - height, width, height};
    std::vector<Rect> places = {
        below, above, {box.x + box.w, box.y, width, height}, {box.x - width, box.y, width, height}};
    // The edges start from front(), which needs a non-empty vector.
    if (!keepClear.empty()) {
        int right = keepClear.front().x + keepClear.front().w;
        int left = keepClear.front().x;
        for (const Rect& k : keepClear) {
            right = std::max(right, k.x + k.w);
            left = std::min(left, k.x);
        }
        places.push_back({right, box.y, width, height});
        places.push_back({left - width, box.y, width, height});
    }
    for (const Rect& place : places) {
        if (OnScreen(place, screen) && Clear(place, keepClear)) return place;
    }
    const int roomBelow = screen.y + screen.h - (box.y + box.h);
    const int roomAbove = box.y - screen.y;
    Rect place = roomBelow >= height || roomBelow >= roomAbove ? below : above;
    // std::clamp needs its upper bound no less than its lower one, hence the max. A list 900 wide
    // on a screen 800 wide at x 0 would give -100; the bound becomes 0, and the list starts at the
    // left edge.
    place.x = std::clamp(place.x, screen.x, std::max(screen.x, screen.x + screen.w - width));
    place.y = std::clamp(place.y, screen.y, std::max(screen.y, screen.y + screen.h - height));
    return place;
}

}  // namespace dorvane
