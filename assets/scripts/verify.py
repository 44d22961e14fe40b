#!/usr/bin/python3
"""Checks the generated assets against the sizes and formats the program loads:
every PNG 8-bit RGBA (colour type 6), not interlaced, with a gAMA chunk and
its exact size; the GIFs' sizes, frames, delays and looping; the sounds."""
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout as L  # noqa: E402
from draw import SCALES, scaled_name  # noqa: E402
from palette import ORDER, THEMES  # noqa: E402
from pngutil import GAMMA_DARKER, GAMMA_IDENTITY, read_chunks  # noqa: E402

errors = []


def fail(msg):
    errors.append(msg)


def check_png(path, size, gamma=GAMMA_IDENTITY):
    if not os.path.isfile(path):
        return fail(f"missing {path}")
    chunks = read_chunks(path)
    if chunks[0][0] != b"IHDR":
        return fail(f"{path}: IHDR is not first")
    w, h, depth, ctype, comp, filt, inter = struct.unpack(">IIBBBBB", chunks[0][1])
    if (w, h) != size:
        fail(f"{path}: size {w}x{h}, want {size[0]}x{size[1]}")
    if depth != 8 or ctype != 6 or inter != 0:
        fail(f"{path}: depth {depth}, colour type {ctype}, interlace {inter}")
    gamas = [c for c in chunks if c[0] == b"gAMA"]
    if len(gamas) != 1 or struct.unpack(">I", gamas[0][1])[0] != gamma:
        fail(f"{path}: gAMA {[struct.unpack('>I', g[1])[0] for g in gamas]}, want {gamma}")
    if chunks[1][0] != b"gAMA":
        fail(f"{path}: gAMA does not follow IHDR")
    if chunks[-1][0] != b"IEND":
        fail(f"{path}: does not end with IEND")
    return Image.open(path)


def check_gif(path, size, frames_at_least, delay_ms=None):
    if not os.path.isfile(path):
        return fail(f"missing {path}")
    im = Image.open(path)
    if im.size != size:
        fail(f"{path}: size {im.size}, want {size}")
    if im.n_frames < frames_at_least:
        fail(f"{path}: {im.n_frames} frames")
    if im.info.get("loop") != 0:
        fail(f"{path}: loop {im.info.get('loop')}, want 0 (for ever)")
    for i in range(im.n_frames):
        im.seek(i)
        if delay_ms is not None and im.info.get("duration") != delay_ms:
            fail(f"{path}: frame {i} delay {im.info.get('duration')} ms, want {delay_ms}")


def check_alpha(img, path, fully_opaque_at, fully_clear_at):
    a = img.getchannel("A")
    for p in fully_opaque_at:
        if a.getpixel(p) != 255:
            fail(f"{path}: alpha {a.getpixel(p)} at {p}, want 255")
    for p in fully_clear_at:
        if a.getpixel(p) != 0:
            fail(f"{path}: alpha {a.getpixel(p)} at {p}, want 0")
    if not any(0 < v < 255 for v in a.getdata()):
        fail(f"{path}: no partial alpha at all")


def sound_length(path):
    out = subprocess.run(["soxi", "-D", path], capture_output=True, text=True, check=True)
    return float(out.stdout)


def check_pictures(root, k):
    """The pictures of output scale k: sizes and places are those of 1 x times k,
    in the files named by draw.scaled_name (face.png, face@2x.png)."""
    def at(*parts):
        return os.path.join(root, *parts[:-1], scaled_name(parts[-1], k))

    def times(size):
        return (size[0] * k, size[1] * k)

    def points(ps):
        # A pixel of the 1 x picture becomes a k x k block: its last pixel, or its
        # first on the top and left edges, so that corners stay corners.
        return [(x * k + (k - 1) * (x > 0), y * k + (k - 1) * (y > 0)) for x, y in ps]

    for key, g in L.LARGE.items():
        for n in range(g["count"]):
            p = at("digits", key, f"{n}.png")
            img = check_png(p, times(g["size"]), GAMMA_DARKER if key == "LD" else GAMMA_IDENTITY)
            if img:
                check_alpha(img, p, [], [(0, 0)])
        if os.path.exists(at("digits", key, f"{g['count']}.png")):
            fail(f"{key}: more than {g['count']} digits")
    for word in ORDER:
        face = check_png(at("themes", word, "face.png"), times((L.FACE_W, L.FACE_H)))
        if face:
            # Opaque under every digit place and the colon, clear in the corners.
            check_alpha(face, at("themes", word, "face.png"),
                        points([(30, 24), (140 - 4, 24), (30, 68), (78, 50), (84, 90), (135, 92), (100, 110)]),
                        points([(0, 0), (201, 0), (0, 139), (201, 139)]))
        check_png(at("themes", word, "panel.png"), times((151, 101)))
        check_png(at("themes", word, "led.png"), times((24, 28)))
        check_png(at("themes", word, "switch.png"), times((38, 13)))
        check_gif(at("themes", word, "colon.gif"), times((12, 32)), 2, THEMES[word]["colon_ms"] * 10)
        for key, g in L.SMALL.items():
            for n in range(g["count"]):
                check_png(at("themes", word, key, f"{n}.png"), times(g["size"]))
    pictures = [("close", (13, 13)), ("menu", (12, 13)), ("preview", (16, 17)),
                ("chooser", (16, 16)), ("launch_on", (16, 16)), ("launch_off", (16, 16)),
                ("icon", (64, 64)), ("donation_ask", (156, 106)), ("donation_remind", (156, 106))]
    if k == 1:
        pictures += [("hand_cursor", (32, 32)), ("icon-256", (256, 256))]
    else:
        for name in ("hand_cursor", "icon-256"):
            if os.path.exists(at("ui", name + ".png")):
                fail(f"{at('ui', name + '.png')}: this picture is drawn at 1 x only")
    for name, size in pictures:
        check_png(at("ui", name + ".png"), times(size))
    check_gif(at("ui", "stop.gif"), times((42, 16)), 2)
    for name in ("launch_on", "launch_off"):
        img = Image.open(at("ui", name + ".png"))
        for px in img.getdata():
            if (px[3] == 0) != (px[:3] == (255, 0, 255)):
                fail(f"{name}.png: fuchsia and alpha 0 do not coincide at {px}")
                break
    for name in ("donation_ask", "donation_remind"):
        img = Image.open(at("ui", name + ".png"))
        check_alpha(img, name, points([(78, 53), (60, 78), (110, 80), (3, 53)]),
                    points([(0, 0), (155, 105)]))
        for p in points([(57, 74), (72, 85), (105, 76), (125, 87), (109, 77), (125, 88)]):
            if img.getpixel(p) != (0, 0, 0, 255):
                fail(f"{name}.png: label place {p} is {img.getpixel(p)}, not the black plate")


def check_drawn_not_enlarged(root, k):
    """Each picture of scale k is drawn at its size: it is not its 1 x twin with
    every pixel repeated k x k times."""
    for folder, _, files in os.walk(root):
        for name in files:
            one = os.path.join(folder, name)
            twin = os.path.join(folder, scaled_name(name, k))
            if "@" in name or twin == one or not os.path.isfile(twin):
                continue
            small = Image.open(one).convert("RGBA")
            big = Image.open(twin).convert("RGBA")
            if big.size == (small.width * k, small.height * k) and \
                    big.tobytes() == small.resize(big.size, Image.NEAREST).tobytes():
                fail(f"{twin}: {name} enlarged, not drawn at {k} x")


def main(root):
    for k in SCALES:
        check_pictures(root, k)
        if k > 1:
            check_drawn_not_enlarged(root, k)
    ui = os.path.join(root, "ui")
    cur = Image.open(os.path.join(ui, "hand_cursor.png"))
    if cur.getpixel((12, 5))[3] != 255 or cur.getpixel((12, 2))[3] != 0:
        fail("hand_cursor.png: the fingertip is not at 12, 5")
    if any(0 < a < 255 for a in cur.getchannel("A").getdata()):
        fail("hand_cursor.png: a cursor is black and white, with no partial alpha")

    icons = os.path.join(root, "icons")
    for side in (16, 22, 24, 32, 48, 64, 128, 256):
        check_png(os.path.join(icons, f"dorvane-{side}.png"), (side, side))
    try:
        svg = ET.parse(os.path.join(icons, "dorvane.svg")).getroot()
        if svg.tag != "{http://www.w3.org/2000/svg}svg" or svg.get("viewBox") is None:
            fail("icons/dorvane.svg: not an SVG drawing with a viewBox")
    except (OSError, ET.ParseError) as e:
        fail(f"icons/dorvane.svg: {e}")

    snd = os.path.join(root, "sounds")
    if sound_length(os.path.join(snd, "bip.mp3")) >= 0.2:
        fail("bip.mp3 is 0.2 s or longer")
    if not 2.5 <= sound_length(os.path.join(snd, "alarm.mp3")) <= 5.0:
        fail("alarm.mp3 is not a few seconds long")
    info = Image  # noqa: F841
    wav = os.path.join(snd, "Infobulle.wav")
    if sound_length(wav) >= 1.0:
        fail("Infobulle.wav is 1 s or longer")
    with open(wav, "rb") as f:
        head = f.read(64)
    if head[:4] != b"RIFF" or head[8:12] != b"WAVE" or b"fmt " not in head:
        fail("Infobulle.wav is not a RIFF WAVE file")
    else:
        i = head.index(b"fmt ")
        fmt, _, _, _, _, bits = struct.unpack("<HHIIHH", head[i + 8:i + 24])
        if fmt != 1 or bits != 16:
            fail(f"Infobulle.wav: format {fmt}, {bits} bits; want 16-bit PCM")

    total = sum(os.path.getsize(os.path.join(dp, f)) for dp, _, fs in os.walk(root)
                for f in fs if "__pycache__" not in dp)
    if total > 2_000_000:
        fail(f"assets folder holds {total} bytes, over 2 MB")
    for e in errors:
        print("FAIL", e)
    print("assets check:", "FAILED" if errors else "all good")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
