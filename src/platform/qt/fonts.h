// The form's fonts on this desktop. "MS Sans Serif" is not here: it becomes
// DejaVu Sans, semi-condensed to come near its widths, at the same pixel height (in the
// clock's units, so at the screen's scale in device pixels: screen_scale.h).
#pragma once

#include <QFont>

#include "form/controls.h"

namespace dorvane {

QFont QtFont(const Font& font);

}  // namespace dorvane
