// Pictures of the form model (encoded PNG or GIF files) as Qt images.
#pragma once

#include <QImage>
#include <QPixmap>

#include "form/picture.h"

namespace dorvane {

// The picture decoded (the first frame of a GIF); a null image when empty or unreadable.
QImage ImageFromPicture(const Picture& picture);

// A 16 x 16 menu picture drawn on the fuchsia key: fuchsia pixels become transparent.
QPixmap KeyedPixmap(const Picture& picture);

}  // namespace dorvane
