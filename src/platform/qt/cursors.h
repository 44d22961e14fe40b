// The program's cursors: the hand cursor "CURSOR" (hand_cursor.png, hot spot
// at the fingertip 12, 5) given to the clickable controls, and the move cursor
// of the drag.
#pragma once

#include <QCursor>

#include "form/picture.h"
#include "ports/desktop.h"

namespace dorvane {

// Registers the hand cursor's picture; until then Hand is Qt's pointing hand.
void SetHandCursorPicture(const Picture& picture);

// The Qt cursor for a shape of the form model.
QCursor CursorFor(CursorShape shape);

}  // namespace dorvane
