/*
 * Keeps one point shared by all windows, empty until the first NotePress, which must run while the
 * press's message is being handled.
 */
#include "platform/win32/press_watch.h"

#include <windows.h>

namespace dorvane {
namespace {

std::optional<Point>& Last() {
    static std::optional<Point> last;
    return last;
}

}  // namespace

void NotePress() {
    const DWORD pos = GetMessagePos();
    // The halves are read as signed, since a monitor left of or above the primary one has negative
    // coordinates: 0xFFF6 is -10.
    Last() = Point{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
}

std::optional<Point> LastPress() {
    return Last();
}

}  // namespace dorvane
