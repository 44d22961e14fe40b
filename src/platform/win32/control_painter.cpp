/*
 * Composes the controls in a premultiplied B, G, R, A layer and turns that layer into opaque
 * window pixels. The Paint functions lay pictures, fills and masked colour in call order, so a
 * later call covers an earlier one; TextCoverage makes a mask in the form PaintCoverage takes.
 * FinishOverKey comes last: it reads alpha 0 as bare, gives those pixels the key, and mixes the
 * rest with the face beneath. Nothing is kept between calls; the caller owns the layer and the
 * output buffer.
 */
#include "platform/win32/control_painter.h"

#include <algorithm>

#include "platform/win32/dib_section.h"

namespace dorvane {
namespace {

// Divides by 255 to the nearest whole number: 127 gives 0, 128 gives 1, and 255 * 255 gives 255
// again.
std::uint8_t Div255(int v) {
    return static_cast<std::uint8_t>(std::min(255, (v + 127) / 255));
}

// Lays one premultiplied pixel over the layer's pixel.
void Over(std::uint8_t* dst, int b, int g, int r, int a) {
    // What is beneath keeps the share the new pixel leaves free: 128 laid at alpha 128 over 255
    // gives 128 + 127 = 255. The sums stay within 255 as long as b, g and r are not above a.
    const int keep = 255 - a;
    dst[0] = static_cast<std::uint8_t>(std::min(255, b + Div255(dst[0] * keep)));
    dst[1] = static_cast<std::uint8_t>(std::min(255, g + Div255(dst[1] * keep)));
    dst[2] = static_cast<std::uint8_t>(std::min(255, r + Div255(dst[2] * keep)));
    dst[3] = static_cast<std::uint8_t>(std::min(255, a + Div255(dst[3] * keep)));
}

Rect Clipped(const Bitmap& layer, const Rect& r) {
    return r.intersected({0, 0, layer.width, layer.height});
}

}  // namespace

void PaintPicture(Bitmap& layer, const Bitmap& frame, Point origin, const Rect& clip) {
    // Cut to the layer, the clip and the placed frame, so both pixel() calls below stay inside
    // their bitmaps.
    const Rect area =
        Clipped(layer, clip).intersected({origin.x, origin.y, frame.width, frame.height});
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            const std::uint8_t* p = frame.pixel(x - origin.x, y - origin.y);
            const int a = p[3];
            if (a == 0) continue;
            Over(layer.pixel(x, y), Div255(p[0] * a), Div255(p[1] * a), Div255(p[2] * a), a);
        }
    }
}

void PaintFill(Bitmap& layer, const Rect& rect, Colour c) {
    const Rect area = Clipped(layer, rect);
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            std::uint8_t* d = layer.pixel(x, y);
            d[0] = c.b;
            d[1] = c.g;
            d[2] = c.r;
            d[3] = 255;
        }
    }
}

void PaintCoverage(Bitmap& layer, const std::vector<std::uint8_t>& coverage, const Rect& rect,
                   Colour c) {
    const Rect area = Clipped(layer, rect);
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            // The index counts from rect's own corner, not the clipped one: with rect.x at -5,
            // layer column 0 reads mask column 5. Past the mask's end the coverage counts as 0.
            const std::size_t i = static_cast<std::size_t>(y - rect.y) * rect.w + (x - rect.x);
            const int a = i < coverage.size() ? coverage[i] : 0;
            if (a == 0) continue;
            Over(layer.pixel(x, y), Div255(c.b * a), Div255(c.g * a), Div255(c.r * a), a);
        }
    }
}

std::vector<std::uint8_t> TextCoverage(const std::wstring& text, HFONT font, int w, int h) {
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(std::max(0, w)) * std::max(0, h));
    DibSection dib(w, h);
    if (!dib.valid()) return coverage;
    HGDIOBJ old = SelectObject(dib.dc(), font);
    SetBkMode(dib.dc(), TRANSPARENT);
    // White on the section's zeroed black makes each channel's value the coverage itself.
    SetTextColor(dib.dc(), RGB(255, 255, 255));
    RECT box{0, 0, w, h};
    DrawTextW(dib.dc(), text.c_str(), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    SelectObject(dib.dc(), old);
    // GDI may batch its drawing; the flush finishes it before the bytes are read directly.
    GdiFlush();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = dib.row(y);
        for (int x = 0; x < w; ++x) {
            // Grey coverage: the brightest channel (subpixel text is reduced to grey).
            const std::uint8_t* p = row + x * 4;
            coverage[static_cast<std::size_t>(y) * w + x] = std::max({p[0], p[1], p[2]});
        }
    }
    return coverage;
}

void FinishOverKey(const Bitmap& layer, const Bitmap& face, Point faceOrigin, Colour key,
                   std::uint8_t* out) {
    for (int y = 0; y < layer.height; ++y) {
        for (int x = 0; x < layer.width; ++x) {
            const std::uint8_t* p = layer.pixel(x, y);
            std::uint8_t* o = out + (static_cast<std::size_t>(y) * layer.width + x) * 4;
            o[3] = 255;
            if (p[3] == 0) {
                o[0] = key.b;
                o[1] = key.g;
                o[2] = key.r;
                continue;
            }
            // Where the face does not reach, the control is mixed over black.
            int under[3] = {0, 0, 0};
            const int fx = x - faceOrigin.x, fy = y - faceOrigin.y;
            if (fx >= 0 && fy >= 0 && fx < face.width && fy < face.height) {
                const std::uint8_t* f = face.pixel(fx, fy);
                // Below the threshold the colour is divided back by its alpha: 100 at alpha 128
                // becomes (25500 + 64) / 128 = 199. Alpha 0 must skip the division.
                const int fa = f[3];
                for (int i = 0; i < 3; ++i) {
                    // The face's straight colour: unscaled at 240 and above.
                    under[i] = fa >= kOpaqueThreshold || fa == 0
                                   ? f[i]
                                   : std::min(255, (f[i] * 255 + fa / 2) / fa);
                }
            }
            const int keep = 255 - p[3];
            for (int i = 0; i < 3; ++i)
                o[i] = static_cast<std::uint8_t>(std::min(255, p[i] + Div255(under[i] * keep)));
            // A control colour that is the key itself would vanish: nudge it off the key.
            if (o[0] == key.b && o[1] == key.g && o[2] == key.r) o[1] = 1;
        }
    }
}

}  // namespace dorvane
