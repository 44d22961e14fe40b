// The form's fonts as GDI fonts.
//
// Implements: the family the form names ("MS Sans Serif", Wine's own under
// Wine, given fonts-wine in the prefix), its pixel height in the clock's units
// as the em height in device pixels at the scale in use (screen_scale.h), bold
// or not, antialiased; one font per kind and device height, kept for the whole run.
// Not: italic, underline, sizes in points.
#pragma once

#include <windows.h>

#include "form/controls.h"

namespace dorvane {

HFONT FontFor(const Font& font);

}  // namespace dorvane
