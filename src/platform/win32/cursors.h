// The program's cursors on Windows.
//
// Implements: the hand as the program's cursor resource "CURSOR" (32 x 32, hot
// spot 12, 5, made from assets/ui/hand_cursor.png at build time), the system's
// hand where the resource is missing; the move arrow; the application-wide
// override that the drag sets, which every window of the program shows while
// it is on (their WM_SETCURSOR goes through SetCursorFor).
// Not: animated cursors.
#pragma once

#include <windows.h>

#include "ports/desktop.h"

namespace dorvane {

HCURSOR CursorFor(CursorShape shape);
// Sets the override (Default removes it) and shows it at once.
void SetAppCursorOverride(CursorShape shape);
// True while the override is set.
bool AppCursorOverridden();
// Answers WM_SETCURSOR for a window of the program whose own cursor is `own`:
// the override while one is set. Always true (handled).
bool SetCursorFor(CursorShape own);

}  // namespace dorvane
