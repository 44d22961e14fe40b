// The pictures of the form's controls as pixels: a PNG as one frame, a GIF as
// its animation's frames with their delays.
//
// Implements: PNG through the clock's own decoder (the file's gAMA applied as
// for the face); GIF through GDI+ (every frame composed as the animation
// shows it, the frame delays of the file, 100 ms where a file states none or
// less than 20 ms); frames in straight B, G, R, A.
// The frames as drawn at a scale: read at its whole scale, reduced once by area
// averaging (ScaleDown, face/face_scale.h) to PictureLength when the ratio lies
// between whole scales.
// Not: pictures of other formats (an empty result).
#pragma once

#include <vector>

#include "face/bitmap.h"
#include "face/face_scale.h"
#include "form/picture.h"

namespace dorvane {

struct PictureFrames {
    std::vector<Bitmap> frames;  // straight colour, B, G, R, A
    std::vector<int> delaysMs;   // one per frame
    int width = 0;
    int height = 0;
    bool empty() const { return frames.empty(); }
};

PictureFrames DecodeFrames(const Picture& picture);
// A straight-colour frame reduced to w x h by area averaging (the colour weighed by alpha).
Bitmap ReducedStraight(const Bitmap& frame, int w, int h);
// Every frame at the scale (unchanged where the ratio is the pictures' whole scale).
PictureFrames AtScale(PictureFrames frames, const ClockScale& scale);

}  // namespace dorvane
