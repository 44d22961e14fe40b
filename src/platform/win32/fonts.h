// The form's fonts as GDI fonts: the family the form names ("MS Sans Serif",
// which Windows maps to its sans-serif UI face), its pixel height, bold or
// not; one font per kind, kept for the whole run.
#pragma once

#include <windows.h>

#include "form/controls.h"

namespace dorvane {

HFONT FontFor(const Font& font);

}  // namespace dorvane
