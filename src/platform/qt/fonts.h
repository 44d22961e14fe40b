// The form's fonts on this desktop. "MS Sans Serif" is not here: it becomes
// DejaVu Sans, semi-condensed to come near its widths, at the same pixel height.
#pragma once

#include <QFont>

#include "form/controls.h"

namespace dorvane {

QFont QtFont(const Font& font);

}  // namespace dorvane
