// The Qt application around the clock: what has to be set before Qt starts, and once it
// runs.
#pragma once

#include "app/ui_assets.h"

namespace dorvane {

// The clock runs on X11 whatever platform the session names (QT_QPA_PLATFORM=wayland, or
// any other): it places its own windows, shapes them and reads the pointer from the X
// server, which no other platform allows. Under Wayland that is XWayland. The face is
// drawn pixel for pixel and the pointer is read in the X server's pixels, so Qt does not
// scale: on a screen of more device pixels per pixel the program draws the clock at that
// scale itself (screen_scale.h reads the ratio Qt would have used and maps the clock's
// units to device pixels); a QT_SCALE_FACTOR is taken over for it.
void PrepareQtEnvironment();

// The application's name and desktop entry; windows closing never end it by themselves.
void PrepareQtApplication();

// The program's icon and the hand cursor, from the window's pictures.
void UseProgramPictures(const UiAssets& ui);

}  // namespace dorvane
