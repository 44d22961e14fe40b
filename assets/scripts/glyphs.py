"""Digit glyphs: the large time digits (all themes) and the small alarm digits
(one set per theme), drawn so that each lands at its place on the face."""
from PIL import Image

import layout as L
from draw import S, blank, blur, mask, paint, reduce, scale_mask, vgradient
from segments import digit_masks

LARGE_LIT = [(0.0, (255, 255, 255)), (1.0, (214, 232, 248))]
LARGE_GLOW = (150, 205, 255)


def _glyph(size, at, cx, top, w, h, thick, gap, digit, lit, glow, glow_alpha, glow_r, ghost_alpha):
    gw, gh = size
    geom = dict(left=cx - w / 2 - at[0], top=top - at[1], width=w, height=h,
                thick=thick, gap=gap, slant=L.SLANT)
    m_lit, m_ghost = mask(gw, gh), mask(gw, gh)
    digit_masks(m_lit, m_ghost, digit, geom)
    img = blank(gw, gh)
    paint(img, scale_mask(blur(m_lit, glow_r), glow_alpha / 255), glow + (255,))
    paint(img, scale_mask(m_ghost, ghost_alpha / 255), lit[-1][1] if isinstance(lit, list) else lit)
    source = vgradient(img.size, lit) if isinstance(lit, list) else lit
    paint(img, m_lit, source)
    return reduce(img)


def large_digit(key, digit):
    g = L.LARGE[key]
    return _glyph(g["size"], g["at"], g["cx"], L.LARGE_TOP, L.LARGE_W, L.LARGE_H,
                  L.LARGE_THICK, L.LARGE_GAP, digit, LARGE_LIT, LARGE_GLOW, 120, 1.6, 20)


def small_digit(key, digit, theme):
    g = L.SMALL[key]
    acc = theme["accent"]
    lit = [(0.0, tuple(min(255, c + 40) for c in acc)), (1.0, acc)]
    return _glyph(g["size"], g["at"], g["cx"], L.SMALL_TOP, L.SMALL_W, L.SMALL_H,
                  L.SMALL_THICK, L.SMALL_GAP, digit, lit, acc, 90, 0.9, 26)
