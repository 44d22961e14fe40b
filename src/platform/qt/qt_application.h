// The Qt application around the clock: what has to be set before Qt starts, and once it
// runs.
#pragma once

#include "app/ui_assets.h"

namespace dorvane {

// Under Wayland the clock runs through XWayland: it places its own windows and shapes them,
// which only X11 allows. A platform chosen by the user (the offscreen one of the tests) is
// kept. The face is drawn pixel for pixel and the pointer is read from the X server in its
// pixels, so Qt does not scale.
void PrepareQtEnvironment();

// The application's name and desktop entry; windows closing never end it by themselves.
void PrepareQtApplication();

// The program's icon and the hand cursor, from the window's pictures.
void UseProgramPictures(const UiAssets& ui);

}  // namespace dorvane
