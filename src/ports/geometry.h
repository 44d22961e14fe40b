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

}  // namespace dorvane
