// The drag picture: the face with the main window's visible controls laid over
// it, so that the whole clock follows the cursor as one picture.
#pragma once

#include "face/bitmap.h"

namespace dorvane {

// A copy of face in which every pixel that the snapshot shows (its A is not 0) takes
// the snapshot's B, G, R unscaled and A = 240. The loop runs over the face's size;
// snapshot pixels outside it are ignored, and face pixels outside the snapshot stay.
Bitmap BuildDragPicture(const Bitmap& face, const Bitmap& snapshot);

}  // namespace dorvane
