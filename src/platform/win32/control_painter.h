// How the main window draws its pictures and labels over the fuchsia colour
// key, so that what is not a control shows AlphaForm beneath and what is a
// control shows as it would over the face.
//
// The controls are laid bottom to top into a premultiplied B, G, R, A layer
// (pictures with their own alpha, label backgrounds opaque, label text by its
// grey coverage). The finished window pixels are the key colour where no
// control covers, else the layer over the face's straight colour beneath,
// opaque (the colour key shows nothing in between).
//
// Implements: pictures with their own alpha, clipped to their control; opaque
// fills; text by its grey coverage (GDI, antialiased, reduced to grey); the
// finish over the key and the face, a control colour equal to the key moved
// off it by one level of green so it stays visible.
// Not: partly transparent pixels over the key (the key shows all or nothing).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "face/bitmap.h"
#include "form/controls.h"

namespace dorvane {

// A straight-colour frame laid over the layer with its top-left at origin,
// only inside clip.
void PaintPicture(Bitmap& layer, const Bitmap& frame, Point origin, const Rect& clip);
// An opaque rectangle.
void PaintFill(Bitmap& layer, const Rect& rect, Colour colour);
// Colour laid through a coverage mask (one byte a pixel, rect's size).
void PaintCoverage(Bitmap& layer, const std::vector<std::uint8_t>& coverage, const Rect& rect,
                   Colour colour);
// The grey coverage of a text drawn with this font at the top-left of a w x h box.
std::vector<std::uint8_t> TextCoverage(const std::wstring& text, HFONT font, int w, int h);
// The window's pixels (B, G, R, A with A = 255): the key colour where the layer is
// empty, else the layer over the straight colour of the face pixel beneath (the
// face's top-left lies at faceOrigin in window coordinates).
void FinishOverKey(const Bitmap& layer, const Bitmap& face, Point faceOrigin, Colour key,
                   std::uint8_t* out);

}  // namespace dorvane
