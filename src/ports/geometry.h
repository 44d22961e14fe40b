// Plain screen geometry shared by the ports and the form model.
#pragma once

namespace dorvane {

enum class MouseButton { Left, Right, Middle };

enum class ScreenEdge { Left, Top, Right, Bottom };

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
    bool intersects(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool empty() const { return w <= 0 || h <= 0; }
    // The common part; empty (w or h <= 0) when there is none.
    Rect intersected(const Rect& o) const {
        const int left = x > o.x ? x : o.x;
        const int top = y > o.y ? y : o.y;
        const int right = x + w < o.x + o.w ? x + w : o.x + o.w;
        const int bottom = y + h < o.y + o.h ? y + h : o.y + o.h;
        return {left, top, right - left, bottom - top};
    }
};

// A length in the clock's own 1 x units as device pixels at a screen's ratio, rounded
// halves up (as the face's own size at that ratio).
inline int DeviceLength(int units, double ratio) {
    if (ratio == 1.0) return units;
    const double device = units * ratio + 0.5;
    const int whole = static_cast<int>(device);
    return whole > device ? whole - 1 : whole;  // floor, for negative lengths too
}

// The clock's bounds as the screen shows them: the top-left corner is already in
// device pixels (places are), the size is in the clock's units.
inline Rect OnScreen(const Rect& bounds, double ratio) {
    return {bounds.x, bounds.y, DeviceLength(bounds.w, ratio), DeviceLength(bounds.h, ratio)};
}

}  // namespace dorvane
