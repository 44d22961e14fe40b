// Where the pointer was at the latest button press on the program's windows:
// each window notes its presses as they arrive, so a press handled late keeps
// its own place (the drag's grab offset).
//
// Implements: the press's own screen position (GetMessagePos of the message
// being handled), kept until the next press.
// Not: presses on other programs' windows.
#pragma once

#include <optional>

#include "ports/geometry.h"

namespace dorvane {

// Notes the press of the message being handled (its own screen position).
void NotePress();
std::optional<Point> LastPress();

}  // namespace dorvane
