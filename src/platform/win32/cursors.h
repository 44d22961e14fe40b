// The program's cursors on Windows.
//
// Implements: the hand as the program's cursor resource "CURSOR" (made from
// assets/ui/hand_cursor.png at build time: 32 x 32 with its hot spot at 12, 5,
// and the same drawing at 2x, 64 x 64 at 24, 10, loaded from a scale of 1.5 up,
// as Windows' own cursors grow with the screen's scale), the system's hand where
// the resource is missing; the move arrow; the application-wide
// override that the drag sets, which every window of the program shows while
// it is on (their WM_SETCURSOR goes through SetCursorFor).
// Not: animated cursors.
#pragma once

#include <windows.h>

#include "ports/desktop.h"

namespace dorvane {

// The hand's size at a ratio: 32, or its 2x image of 64 from 1.5 up.
int HandCursorSize(double ratio);
HCURSOR CursorFor(CursorShape shape);
// Sets the override (Default removes it) and shows it at once.
void SetAppCursorOverride(CursorShape shape);
// True while the override is set.
bool AppCursorOverridden();
// Answers WM_SETCURSOR for a window of the program whose own cursor is `own`:
// the override while one is set. Always true (handled).
bool SetCursorFor(CursorShape own);

}  // namespace dorvane
