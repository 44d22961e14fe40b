#!/usr/bin/python3
"""The program's icon for desktops: the Marine clock at 07:30 as PNG pictures of
the hicolor theme's sizes (icons/dorvane-<N>.png) and as a drawing of its own
(icons/dorvane.svg), written under the assets folder given as argument.

The PNGs reduce the face that icon.py composes; the SVG draws the same clock
from layout.py's geometry: body and feet, the dark window, the time in
seven-segment digits, the alarm time, the LED and the switch."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import layout as L  # noqa: E402
from icon import _composed_2x, _fit  # noqa: E402
from palette import THEMES  # noqa: E402
from pngutil import save_png  # noqa: E402
from segments import DIGIT_SEGMENTS, segment_polygons  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
TIME, ALARM = (0, 7, 3, 0), (0, 6, 4, 5)


def _hex(c):
    return "#%02x%02x%02x" % tuple(c[:3])


def _mix(a, b, k):
    return tuple(round(x + (y - x) * k) for x, y in zip(a, b))


def _rrect(box, **attrs):
    l, t, r, b, rad = box
    extra = " ".join('%s="%s"' % (k.replace("_", "-"), v) for k, v in attrs.items())
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>'
            % (l, t, r - l, b - t, rad, extra))


def _digit(n, cx, top, w, h, thick, gap, fill, ghost):
    polys = segment_polygons(left=cx - w / 2, top=top, width=w, height=h,
                             thick=thick, gap=gap, slant=L.SLANT)
    out = []
    for name, pts in sorted(polys.items()):
        points = " ".join("%.2f,%.2f" % p for p in pts)
        colour = fill if name in DIGIT_SEGMENTS[n] else ghost
        out.append('<polygon points="%s" fill="%s"/>' % (points, colour))
    return out


def make_svg(t):
    black, white = (0, 0, 0), (255, 255, 255)
    side = L.FACE_W
    top = (side - L.FACE_H) / 2
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 %d %d">'
        % (side, side),
        '<defs>',
        '<linearGradient id="body" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="%s"/><stop offset="0.42" stop-color="%s"/>'
        '<stop offset="0.92" stop-color="%s"/></linearGradient>'
        % (_hex(t["light"]), _hex(t["base"]), _hex(_mix(t["base"], t["dark"], 0.7))),
        '<linearGradient id="glass" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0.1" stop-color="%s"/><stop offset="0.9" stop-color="%s"/></linearGradient>'
        % (_hex(_mix(t["dark"], black, 0.55)), _hex(_mix(t["dark"], black, 0.78))),
        '<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.45"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0.05"/></linearGradient>',
        '</defs>',
        '<g transform="translate(0 %g)">' % top,
    ]
    dark = _hex(_mix(t["dark"], black, 0.35))
    # Shadow, feet, body with its outline and gloss
    l, tp, r, b, rad = L.BODY
    parts.append(_rrect((l + 1.5, tp + 3.5, r + 1.5, b + 3.5, rad), fill="#000000",
                        fill_opacity="0.3"))
    for f in L.FEET:
        parts.append(_rrect(f, fill=_hex(_mix(t["dark"], black, 0.35))))
    parts.append(_rrect(L.BODY, fill=dark))
    parts.append(_rrect((l + 1, tp + 1, r - 1, b - 1, rad - 1), fill="url(#body)"))
    parts.append(_rrect((8, 4, 190, 44, 14), fill="url(#gloss)"))
    # The window: time above, alarm time in the tab below
    for box in (L.LCD, L.LCD_TAB):
        bl, bt, br, bb, brad = box
        parts.append(_rrect((bl - 2, bt - 2, br + 2, bb + 2, brad + 2),
                            fill=_hex(_mix(t["dark"], black, 0.3))))
    for box in (L.LCD, L.LCD_TAB):
        parts.append(_rrect(box, fill="url(#glass)"))
    lit, ghost = "#ffffff", _hex(_mix(_mix(t["dark"], black, 0.6), white, 0.05))
    for key, n in zip(("LA", "LB", "LC", "LD"), TIME):
        parts += _digit(n, L.LARGE[key]["cx"], L.LARGE_TOP, L.LARGE_W, L.LARGE_H,
                        L.LARGE_THICK, L.LARGE_GAP, lit, ghost)
    for cx, cy in L.COLON_DOTS:
        parts.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, L.COLON_R, lit))
    accent = _hex(t["accent"])
    for key, n in zip(("Laa", "Lbb", "Lcc", "Ldd"), ALARM):
        parts += _digit(n, L.SMALL[key]["cx"], L.SMALL_TOP, L.SMALL_W, L.SMALL_H,
                        L.SMALL_THICK, L.SMALL_GAP, accent, ghost)
    for cx, cy in L.SMALL_COLON_DOTS:
        parts.append('<circle cx="%g" cy="%g" r="1.05" fill="%s"/>' % (cx, cy, accent))
    # Speaker grille, LED (lit) and the alarm switch
    g = L.GRILLE
    for y in g["rows"]:
        for x in g["cols"]:
            parts.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>'
                         % (x, y, g["r"], _hex(_mix(t["dark"], black, 0.6))))
    cx, cy = L.LED_CENTRE
    parts.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>'
                 % (cx, cy, L.LED_R + 1.4, _hex(_mix(t["dark"], black, 0.3))))
    parts.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, L.LED_R, _hex(t["led"])))
    parts.append('<circle cx="%g" cy="%g" r="1.3" fill="#ffffff" fill-opacity="0.8"/>'
                 % (cx - 1.2, cy - 1.6))
    sl, st, sr, sb, srad = L.SWITCH_SLOT
    parts.append(_rrect(L.SWITCH_SLOT, fill=_hex(_mix(t["dark"], black, 0.35))))
    parts.append(_rrect((sl + 2, st + 2, sr - 2, sb - 2, srad - 2),
                        fill=_hex(_mix(t["light"], white, 0.35))))
    parts.append('</g>')
    parts.append('</svg>')
    return "\n".join(parts) + "\n"


def main(root):
    out = os.path.join(root, "icons")
    os.makedirs(out, exist_ok=True)
    face = _composed_2x(THEMES["Marine"])
    for side in SIZES:
        save_png(_fit(face, side, max(1, side // 64)), os.path.join(out, f"dorvane-{side}.png"))
    with open(os.path.join(out, "dorvane.svg"), "w", encoding="utf-8") as f:
        f.write(make_svg(THEMES["Marine"]))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
