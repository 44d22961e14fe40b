"""The program's icon: the Marine clock showing 07:30, drawn at twice the face
size and reduced to 256 x 256, 64 x 64 and 128 x 128 (the 64 x 64 one at 2 x)."""
from PIL import Image

import draw
import layout as L
from face import make_face
from glyphs import large_digit, small_digit
from palette import THEMES
from theme_parts import colon_frames, make_led, make_switch


def _composed_2x(t):
    with draw.at_scale(2):
        face = make_face(t)
        for key, n in zip(("LA", "LB", "LC", "LD"), (0, 7, 3, 0)):
            x, y = L.LARGE[key]["at"]
            face.alpha_composite(large_digit(key, n), (2 * x, 2 * y))
        for key, n in zip(("Laa", "Lbb", "Lcc", "Ldd"), (0, 6, 4, 5)):
            x, y = L.SMALL[key]["at"]
            face.alpha_composite(small_digit(key, n, t), (2 * x, 2 * y))
        colon = Image.new("RGBA", face.size, (0, 0, 0, 0))
        for fr_x, fr_y in [L.COLON_AT]:
            lit = colon_frames(t, None)[0]
            colon.alpha_composite(lit, (2 * fr_x, 2 * fr_y))
        face.alpha_composite(colon)
        sw = make_switch(t)
        face.alpha_composite(sw, (2 * 34 + 1, 2 * 75 + 1))
        led = make_led(t)
        face.alpha_composite(led, (2 * 15, 2 * 65))
    return face


def _fit(img, side, margin):
    k = (side - 2 * margin) / img.width
    w, h = round(img.width * k), round(img.height * k)
    small = img.convert("RGBa").resize((w, h), Image.LANCZOS).convert("RGBA")
    out = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    out.alpha_composite(small, ((side - w) // 2, (side - h) // 2 + margin // 2))
    return out


def make_icons():
    """The 256 x 256 icon and the 64 x 64 one, the latter also at twice its size."""
    face = _composed_2x(THEMES["Marine"])
    return _fit(face, 256, 4), _fit(face, 64, 1), _fit(face, 128, 2)
