// How a pixel of the clock's format (B, G, R, A; colour premultiplied below
// alpha 240, unscaled at 240 and above) shows over the desktop, one step per
// file. Which steps a desktop takes is PresentLayered's choice
// (app/present_layered.h).
#pragma once

#include <cstdint>

#include "face/bitmap.h"

namespace dorvane {

// Without a compositor a pixel either shows, opaque, or lets the desktop through:
// it shows from this alpha up.
inline constexpr int kHardEdgeAlpha = 128;

// The straight (un-premultiplied) colour of one pixel, B, G, R order in and out:
// colour * 255 / A rounded and capped at 255 below the opaque threshold, the
// colour itself at A = 0 and from the threshold up.
void StraightColour(const std::uint8_t* bgra, std::uint8_t out[3]);

// Each colour cut to its alpha, min(c, A), for a desktop whose blend takes only
// valid premultiplied colour (an X11 compositor): an unscaled colour at alpha
// 240..254 then shows no brighter than a premultiplied one and never overflows.
// Alpha is kept.
Bitmap CutColourToAlpha(Bitmap picture);

// The picture for a desktop that does not blend: pixels of alpha kHardEdgeAlpha
// and more take their straight colour at A = 255, all others become 0, 0, 0, 0.
Bitmap HardEdge(Bitmap picture);

// The main window's controls as rendered (premultiplied B, G, R, A, A = 0 where
// its background shows) laid over the face beneath them, whose pixel (x + dx,
// y + dy) lies under the controls' pixel (x, y): every pixel a control covers
// becomes control + (255 - a) / 255 x the face's straight colour (black off the
// face), capped at 255, with A = 255; the others stay 0, 0, 0, 0. Of the
// controls' size: what the window shows where it shows anything.
Bitmap ControlsOverFace(const Bitmap& controls, const Bitmap& face, int dx, int dy);

}  // namespace dorvane
