// Calling a control's handler for an event a desktop received.
#pragma once

#include <functional>

#include "ports/geometry.h"

namespace dorvane {

// Runs the handler when one is set. An error escaping it is contained: the form reports its
// own errors before they get here, and the desktop's event loop goes on.
void Fire(const std::function<void()>& handler);
void Fire(const std::function<void(MouseButton)>& handler, MouseButton button);

}  // namespace dorvane
