// PresentLayered: a picture of the clock (the face, or a drag picture) handed to
// AlphaForm as its whole content, in the form its desktop takes.
#pragma once

#include "face/bitmap.h"
#include "ports/layered_window.h"

namespace dorvane {

// A desktop that blends and saturates gets the picture as composed; one whose blend
// needs valid premultiplied colour gets it cut to the alpha; one that does not blend
// gets the hard edge (face/shown_pixels.h). A picture larger than the window each way
// (composed at 2 x for a ratio between 1 and 2) is first reduced to the window's size.
void PresentLayered(LayeredWindow& window, const Bitmap& picture);

}  // namespace dorvane
