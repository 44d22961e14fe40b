#include "platform/win32/cursors.h"

#include <map>

#include "platform/win32/screen_scale.h"

namespace dorvane {
namespace {

CursorShape& Override() {
    static CursorShape shape = CursorShape::Default;
    return shape;
}

}  // namespace

int HandCursorSize(double ratio) {
    return ratio >= 1.5 ? 64 : 32;
}

HCURSOR CursorFor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Hand: {
            // The image of the cursor's size at the scale in use, each loaded once.
            static std::map<int, HCURSOR> hands;
            const int size = HandCursorSize(CurrentClockScale().ratio);
            HCURSOR& hand = hands[size];
            if (!hand) {
                hand = static_cast<HCURSOR>(LoadImageW(GetModuleHandleW(nullptr), L"CURSOR",
                                                       IMAGE_CURSOR, size, size, LR_SHARED));
                if (!hand) hand = LoadCursorW(nullptr, IDC_HAND);
            }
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
