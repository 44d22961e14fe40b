"""Where things sit on the 202 x 140 face (face pixels), shared by the scripts."""

import os
import re

FACE_W, FACE_H = 202, 140


def _read_digit_places():
    """The digit table of src/face/digit_places.h: key -> size, at, count."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                          "..", "..", "src", "face", "digit_places.h")
    with open(header, encoding="utf-8") as f:
        text = f.read()
    rows = re.findall(r'\{"(\w+)",\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\}', text)
    if len(rows) != 8:
        raise RuntimeError(f"{header}: expected 8 digit places, found {len(rows)}")
    return {k: dict(size=(int(w), int(h)), at=(int(x), int(y)), count=int(n))
            for k, x, y, w, h, n in rows}


_DIGITS = _read_digit_places()

# Large time digits: (list, glyph size, where the glyph lands, digit's centre x).
# Sizes, places and counts come from the program's own table.
LARGE = {
    "LA": dict(_DIGITS["LA"], cx=39.5),
    "LB": dict(_DIGITS["LB"], cx=62.5),
    "LC": dict(_DIGITS["LC"], cx=97.0),
    "LD": dict(_DIGITS["LD"], cx=122.0),
}
LARGE_TOP, LARGE_H, LARGE_W = 27.0, 36.0, 18.0
LARGE_THICK, LARGE_GAP, SLANT = 4.0, 0.45, 0.06

# Small alarm digits
SMALL = {
    "Laa": dict(_DIGITS["Laa"], cx=87.5),
    "Lbb": dict(_DIGITS["Lbb"], cx=99.0),
    "Lcc": dict(_DIGITS["Lcc"], cx=117.0),
    "Ldd": dict(_DIGITS["Ldd"], cx=128.5),
}
SMALL_TOP, SMALL_H, SMALL_W = 76.0, 13.0, 8.0
SMALL_THICK, SMALL_GAP = 2.0, 0.3

# Colon animation (12 x 32 at 73, 37) and the small fixed colon of the alarm time
COLON_AT, COLON_SIZE = (73, 37), (12, 32)
COLON_DOTS = [(80.0, 39.5), (79.3, 51.5)]
COLON_R = 2.1
SMALL_COLON_DOTS = [(108.4, 79.8), (108.0, 85.4)]

# Body and windows (edges in face pixels)
BODY = (5, 2, 193, 124, 17)
FEET = [(24, 118, 46, 130, 3), (150, 118, 172, 130, 3)]
LCD = (24, 19, 139, 70, 6)
LCD_TAB = (80, 64, 139, 94, 5)
GRILLE = dict(cols=[152.5, 158.5, 164.5, 170.5, 176.5, 182.5], rows=[30, 36, 42, 48, 54, 60], r=1.6)
LED_CENTRE, LED_R = (25.0, 82.0), 4.2
SWITCH_SLOT = (32.5, 73.5, 75.5, 90.5, 8)

# Controls the program draws on top (for the preview only)
CONTROLS = {
    "close": (154, 5, 13, 13), "menu": (144, 97, 12, 13), "switch": (33, 75, 41, 14),
    "led": (15, 65, 24, 28), "colon": (73, 37, 12, 32), "stop": (54, 96, 42, 16),
}
