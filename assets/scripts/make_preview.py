#!/usr/bin/python3
"""assets/preview.png: the six faces with digits and controls in place, over
mid-grey and over a checkerboard, for looking at the artwork."""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout as L  # noqa: E402
from palette import ORDER  # noqa: E402


def load(path):
    return Image.open(path).convert("RGBA")


def composed(root, word, time_digits, alarm_digits, armed, ringing):
    th = os.path.join(root, "themes", word)
    face = load(os.path.join(th, "face.png"))
    for key, n in zip(("LA", "LB", "LC", "LD"), time_digits):
        face.alpha_composite(load(os.path.join(root, "digits", key, f"{n}.png")), L.LARGE[key]["at"])
    for key, n in zip(("Laa", "Lbb", "Lcc", "Ldd"), alarm_digits):
        face.alpha_composite(load(os.path.join(th, key, f"{n}.png")), L.SMALL[key]["at"])

    def put(img, x, y, w, h):
        face.alpha_composite(img, (x + (w - img.width) // 2, y + (h - img.height) // 2))

    put(load(os.path.join(root, "ui", "close.png")), *L.CONTROLS["close"])
    put(load(os.path.join(root, "ui", "menu.png")), *L.CONTROLS["menu"])
    put(load(os.path.join(th, "switch.png")), *L.CONTROLS["switch"])
    if armed:
        face.alpha_composite(load(os.path.join(th, "led.png")), L.CONTROLS["led"][:2])
    colon = Image.open(os.path.join(th, "colon.gif"))
    colon.seek(0)
    face.alpha_composite(colon.convert("RGBA"), L.CONTROLS["colon"][:2])
    if ringing:
        stop = Image.open(os.path.join(root, "ui", "stop.gif"))
        stop.seek(0)
        face.alpha_composite(stop.convert("RGBA"), L.CONTROLS["stop"][:2])
    return face


def checker(w, h, n=8):
    img = Image.new("RGBA", (w, h), (255, 255, 255, 255))
    px = img.load()
    for y in range(h):
        for x in range(w):
            if (x // n + y // n) % 2:
                px[x, y] = (204, 204, 204, 255)
    return img


def main(root):
    fw, fh = L.FACE_W, L.FACE_H
    pad = 10
    sheet = Image.new("RGBA", (pad + 6 * (fw + pad), pad + 3 * (fh + pad)), (128, 128, 128, 255))
    sheet.alpha_composite(checker(sheet.width, fh + 2 * pad), (0, fh + pad // 2 + pad // 2))
    sheet.paste(Image.new("RGBA", (sheet.width, fh + pad), (40, 44, 52, 255)), (0, 2 * (fh + pad) + pad // 2))
    times = ["0729", "1258", "2340", "0816", "1905", "2147"]
    for i, word in enumerate(ORDER):
        x = pad + i * (fw + pad)
        t = times[i]
        sheet.alpha_composite(composed(root, word, t, "0645", True, i % 2 == 0), (x, pad))
        sheet.alpha_composite(composed(root, word, "1234", "5678"[:0] + "1359", i % 2 == 1, i % 2 == 1),
                              (x, pad + fh + pad))
        sheet.alpha_composite(composed(root, word, "2059", "2307", False, False), (x, pad + 2 * (fh + pad)))
    sheet.convert("RGB").save(os.path.join(root, "preview.png"), optimize=True)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
