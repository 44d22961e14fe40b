#!/usr/bin/python3
"""An independent, plain reimplementation of the clock face composition, used to
cross-check the committed golden face bitmap made by compose-face.

  /usr/bin/python3 tests/data/reference_compose.py [--assets DIR] [--theme Marine]
        [--time 0729] [--alarm 0645] [--golden tests/data/golden_marine_0729_0645.bgra]

Decodes the pictures with PIL, applies the gAMA mapping read from the file's own
chunk, prepares each picture into B, G, R, A with the mask level, and lays the
eight digits over the background, everything in floating point with Python's
round() (ties to even). Exit status 0 when every byte matches; otherwise prints
the first differing x, y with both pixels.
"""
import argparse
import os
import struct
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

HALF_WAY = {8: 8, 24: 26, 40: 42, 56: 60, 72: 76, 88: 93, 104: 111, 120: 128, 136: 144,
            152: 161, 168: 178, 184: 196, 200: 213, 216: 230, 232: 247}

PLACES = [("LA", 28, 24), ("LB", 49, 24), ("LC", 85, 24), ("LD", 111, 24),
          ("Laa", 81, 71), ("Lbb", 92, 72), ("Lcc", 108, 73), ("Ldd", 121, 74)]


def gama_of(path):
    data = open(path, "rb").read()
    pos = 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"gAMA":
            return struct.unpack(">I", data[pos + 8:pos + 12])[0]
        if kind == b"IDAT":
            return None
        pos += 12 + length
    return None


def mask_level(a):
    if a >= 240:
        return 255
    if a in HALF_WAY:
        return HALF_WAY[a]
    return round(255 * a / 240)


def prepare(path):
    """A picture as a glyph: (width, height, list of [B, G, R, A] rows-major)."""
    image = Image.open(path)
    assert image.mode == "RGBA", f"{path}: mode {image.mode}"
    g = gama_of(path)
    width, height = image.size
    pixels = []
    for r, gr, b, a in image.getdata():
        colour = [b, gr, r]
        if g is not None:
            colour = [round(255 * (v / 255) ** (100000 / (2.2 * g))) for v in colour]
        m = mask_level(a)
        if m < 240:
            colour = [round(c * m / 255) for c in colour]
        pixels.append(colour + [m])
    return width, height, pixels


def composite(x, y, glyph, face):
    gw, gh, gp = glyph
    fw, fh, fp = face
    for r in range(gh):
        fy = y + r
        if fy < 0 or fy > fh - 1:
            continue
        for c in range(gw):
            fx = min(max(x + c, 0), fw - 1)
            s = gp[r * gw + c]
            t = fp[fy * fw + fx]
            d, e = s[3], t[3]
            if d >= 240:
                fp[fy * fw + fx] = s[:3] + [240]
                continue
            alpha = e
            if e < 240:
                alpha = round(min(d + e * (255 - d) / 240, 240))
            colour = [min(round(s[k] + t[k] * (255 - d) / 255), 255) for k in range(3)]
            fp[fy * fw + fx] = colour + [alpha]


def compose(assets, theme, time, alarm):
    face = prepare(os.path.join(assets, "themes", theme, "face.png"))
    digits = list(time) + list(alarm)
    for (key, x, y), digit in zip(PLACES, digits):
        folder = os.path.join(assets, "digits", key) if key in ("LA", "LB", "LC", "LD") \
            else os.path.join(assets, "themes", theme, key)
        composite(x, y, prepare(os.path.join(folder, digit + ".png")), face)
    return face


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--theme", default="Marine")
    parser.add_argument("--time", default="0729")
    parser.add_argument("--alarm", default="0645")
    parser.add_argument("--golden", default=os.path.join(HERE, "golden_marine_0729_0645.bgra"))
    args = parser.parse_args()

    width, height, pixels = compose(args.assets, args.theme, args.time, args.alarm)
    golden = open(args.golden, "rb").read()
    if len(golden) != width * height * 4:
        print(f"golden holds {len(golden)} bytes, reference face is {width}x{height}")
        return 1
    for i, ref in enumerate(pixels):
        got = list(golden[i * 4:i * 4 + 4])
        if got != ref:
            print(f"first difference at x={i % width} y={i // width}: golden B,G,R,A {got}, "
                  f"reference {ref}")
            return 1
    print(f"golden matches the reference: {width}x{height}, {args.theme} {args.time} alarm {args.alarm}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
