#!/usr/bin/python3
"""Writes every picture of the clock under the assets folder given as argument."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import layout as L  # noqa: E402
from draw import SCALES, at_scale, scaled_name  # noqa: E402
from face import make_face  # noqa: E402
from glyphs import large_digit, small_digit  # noqa: E402
from palette import ORDER, THEMES  # noqa: E402
from pngutil import GAMMA_DARKER, GAMMA_IDENTITY, save_png  # noqa: E402
from theme_parts import colon_gif, make_led, make_panel, make_switch  # noqa: E402
import ui  # noqa: E402


def ensure(path):
    os.makedirs(path, exist_ok=True)
    return path


def write_scale(root, scale):
    """Every picture at one output scale: face.png at 1, face@2x.png at 2, ..."""
    def name(folder, file):
        return os.path.join(folder, scaled_name(file, scale))

    for key, g in L.LARGE.items():
        d = ensure(os.path.join(root, "digits", key))
        # The LD list carries gAMA 45000, so the decoder's second mapping is used.
        gamma = GAMMA_DARKER if key == "LD" else GAMMA_IDENTITY
        for n in range(g["count"]):
            save_png(large_digit(key, n), name(d, f"{n}.png"), gamma)
    for word in ORDER:
        t = THEMES[word]
        d = ensure(os.path.join(root, "themes", word))
        face = make_face(t)
        save_png(face, name(d, "face.png"))
        save_png(make_panel(t), name(d, "panel.png"))
        save_png(make_led(t), name(d, "led.png"))
        save_png(make_switch(t), name(d, "switch.png"))
        colon_gif(t, face, name(d, "colon.gif"))
        for key, g in L.SMALL.items():
            sd = ensure(os.path.join(d, key))
            for n in range(g["count"]):
                save_png(small_digit(key, n, t), name(sd, f"{n}.png"))
    ui.write_all(ensure(os.path.join(root, "ui")), scale)


def main(root):
    for scale in SCALES:
        with at_scale(scale):
            write_scale(root, scale)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
