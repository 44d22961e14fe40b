/*
 * Works out the part of a screen that panels leave free. StripsOnMonitors first puts right the
 * strips that land on no monitor, and WorkAreaOf then cuts the screen by them; neither calls the
 * other, so the caller keeps that order.
 */
#include "app/work_area.h"

#include <algorithm>

namespace dorvane {

Rect WorkAreaOf(const Rect& screen, const std::vector<ReservedStrip>& strips) {
    int left = screen.x, top = screen.y;
    int right = screen.x + screen.w, bottom = screen.y + screen.h;
    for (const ReservedStrip& strip : strips) {
        if (strip.rect.empty() || !strip.rect.intersects(screen)) continue;
        const Rect& r = strip.rect;
        switch (strip.edge) {
            case ScreenEdge::Left:
                // The deepest strip wins and widths don't add up: from x 0, left strips 40 and 60
                // wide give 60.
                left = std::max(left, r.x + r.w);
                break;
            case ScreenEdge::Top:
                top = std::max(top, r.y + r.h);
                break;
            case ScreenEdge::Right:
                right = std::min(right, r.x);
                break;
            case ScreenEdge::Bottom:
                bottom = std::min(bottom, r.y);
                break;
        }
    }
    if (right <= left || bottom <= top) return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

std::vector<ReservedStrip> StripsOnMonitors(std::vector<ReservedStrip> strips,
                                            const std::vector<Rect>& monitors) {
    const auto onAMonitor = [&monitors](const Rect& r) {
        return !r.empty() && std::any_of(monitors.begin(), monitors.end(),
                                         [&r](const Rect& m) { return m.intersects(r); });
    };
    for (ReservedStrip& strip : strips) {
        // An empty panel rectangle fails the test too, so a strip with no known panel stays as
        // stated.
        if (!onAMonitor(strip.rect) && onAMonitor(strip.panel)) strip.rect = strip.panel;
    }
    return strips;
}

}  // namespace dorvane
