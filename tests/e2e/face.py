"""The face's pixels: screenshots of the screen, the face compose-face says the clock must
show, and comparing the two."""

import io
import os
import subprocess
import tempfile

from PIL import Image

from build import REPO, compose_face_binary
from checks import check, run

FACE_W, FACE_H = 202, 140

# Controls of the main window drawn over the face (x, y, w, h in window
# pixels). Pixels under them are not the face's.
CONTROLS = {
    "close": (154, 5, 13, 13),
    "menu": (144, 97, 12, 13),
    "switch": (33, 75, 41, 14),
    "led": (15, 65, 24, 28),
    "colon": (73, 37, 12, 32),
    "stop": (54, 96, 42, 16),
}

THEME_WORDS = ["Marine", "Pomme", "Grenadine", "Ambre", "Violette", "Anthracite"]
# Position of each theme in the "Screen color" submenu.
THEME_MENU_INDEX = {"Marine": 0, "Pomme": 1, "Grenadine": 2, "Ambre": 3, "Violette": 4,
                    "Anthracite": 5}


def screenshot():
    """The whole screen as an RGB PIL image."""
    data = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"],
                          capture_output=True, timeout=20, check=True).stdout
    return Image.open(io.BytesIO(data)).convert("RGB")


class Face:
    """A face as compose-face renders it: BGRA rows, premultiplied below 240."""

    def __init__(self, width, height, bgra):
        self.w, self.h, self.bgra = width, height, bgra

    def alpha(self, x, y):
        return self.bgra[(y * self.w + x) * 4 + 3]

    def _render(self, shown):
        """An RGB picture of the face, each pixel shown(r, g, b, a)."""
        img = Image.new("RGB", (self.w, self.h))
        px = img.load()
        b = self.bgra
        for y in range(self.h):
            for x in range(self.w):
                i = (y * self.w + x) * 4
                px[x, y] = shown(b[i + 2], b[i + 1], b[i], b[i + 3])
        return img

    def on_screen(self, root):
        """The face as the desktop shows it over a solid root colour.

        The window's pixels are composited as premultiplied (source plus
        background times 1 - alpha). Pixels at 240 and above keep their plain
        colour in the bitmap; the window clamps each channel to the alpha so
        the pixel stays a valid premultiplied one, and the background shows
        through by the missing alpha like everywhere else."""
        def shown(r, g, b, a):
            k = 1.0 - a / 255.0
            return tuple(min(255, int(round(min(c, a) + k * bg)))
                         for c, bg in zip((r, g, b), root))
        return self._render(shown)

    def cut_to_shape(self, root):
        """The face as the desktop shows it with no compositor: the window is
        cut to the pixels with A of 128 or more, each shown opaque in its
        plain (un-premultiplied) colour; the desktop shows everywhere else."""
        def shown(r, g, b, a):
            if a < 128:
                return root
            if a >= 240:
                return (r, g, b)
            return tuple(min(255, (c * 255 + a // 2) // a) for c in (r, g, b))
        return self._render(shown)


_face_cache = {}


def compose_face(theme, time_hhmm, alarm_hhmm, scale=1):
    """The face compose-face makes at a whole scale (1 or 2)."""
    key_ = (theme, time_hhmm, alarm_hhmm, scale)
    if key_ in _face_cache:
        return _face_cache[key_]
    tool = compose_face_binary()
    check(tool is not None, "compose-face is not built")
    with tempfile.TemporaryDirectory() as d:
        png, raw = os.path.join(d, "face.png"), os.path.join(d, "face.bgra")
        run([tool, "--theme", theme, "--time", time_hhmm, "--alarm", alarm_hhmm, "--out", png,
             "--raw", raw, "--assets", os.path.join(REPO, "assets")] +
            (["--scale", str(scale)] if scale != 1 else []))
        with Image.open(png) as im:
            w, h = im.size
        with open(raw, "rb") as f:
            data = f.read()
    check(len(data) == w * h * 4, "compose-face raw output is %d bytes for %dx%d" % (len(data), w, h))
    face = Face(w, h, data)
    _face_cache[key_] = face
    return face


def in_rects(x, y, rects):
    return any(rx <= x < rx + rw and ry <= y < ry + rh for rx, ry, rw, rh in rects)


def compare(shot, left, top, expected, masks=(), region=None, tolerance=4):
    """Compares the screen at (left, top) with an expected RGB picture.

    Returns (number of differing pixels, first difference text or None).
    Pixels inside masks (window rectangles) are skipped; region limits the
    comparison to one rectangle of the window."""
    exp = expected.load()
    got = shot.load()
    x0, y0, w, h = region if region else (0, 0, expected.size[0], expected.size[1])
    bad, first = 0, None
    sw, sh = shot.size
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            if in_rects(x, y, masks):
                continue
            sx, sy = left + x, top + y
            if not (0 <= sx < sw and 0 <= sy < sh):
                continue
            e, g = exp[x, y], got[sx, sy]
            if max(abs(a - b) for a, b in zip(e, g)) > tolerance:
                bad += 1
                if first is None:
                    first = "first difference at window (%d, %d): expected %s, screen %s" % (
                        x, y, e, g)
    return bad, first
