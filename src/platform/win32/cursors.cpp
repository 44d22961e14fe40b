#include "platform/win32/cursors.h"

namespace dorvane {
namespace {

CursorShape& Override() {
    static CursorShape shape = CursorShape::Default;
    return shape;
}

}  // namespace

HCURSOR CursorFor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Hand: {
            static const HCURSOR hand = [] {
                HCURSOR own = LoadCursorW(GetModuleHandleW(nullptr), L"CURSOR");
                return own ? own : LoadCursorW(nullptr, IDC_HAND);
            }();
            return hand;
        }
        case CursorShape::SizeAll:
            return LoadCursorW(nullptr, IDC_SIZEALL);
        case CursorShape::Default:
            break;
    }
    return LoadCursorW(nullptr, IDC_ARROW);
}

void SetAppCursorOverride(CursorShape shape) {
    Override() = shape;
    // Back to the default, the window under the pointer sets its own again at the next move.
    SetCursor(CursorFor(shape));
}

bool AppCursorOverridden() {
    return Override() != CursorShape::Default;
}

bool SetCursorFor(CursorShape own) {
    SetCursor(CursorFor(Override() != CursorShape::Default ? Override() : own));
    return true;
}

}  // namespace dorvane
