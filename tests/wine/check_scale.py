#!/usr/bin/python3
"""dorvane.exe under Wine on a screen of more than 96 DPI (LogPixels in the
prefix: 192 for 2x, 144 for 1.5x), checked from outside:

1. its two windows appear at the stored place, 404 x 280 device pixels each at
   2x, 303 x 210 at 1.5x;
2. the face on screen equals compose-face --scale RATIO blended over the root
   colour as Windows blends a layered window, within 2 levels, the controls drawn
   over it (at their places at the ratio, a pixel around each) left out;
3. a drag by (150, 100) device pixels puts both windows there;
4. the cursor over the close picture is the program's hand at 2x (64 x 64, hot
   spot 24, 10);
5. the close picture, at its place at the ratio, ends the program and the stored
   place Haut/Gauche is the device pixels it was dragged to.

Run by tests/wine/run_desktop.sh with the clock started; prints PASS/FAIL lines and
exits non-zero on any failure.
"""

import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)  # this folder's check_desktop, before the end-to-end suite's
import harness as h  # noqa: E402
from check_desktop import cursor_shape, on_screen_windows, reg_values  # noqa: E402

TOLERANCE = 2
failures = []


def result(ok, text):
    print(("PASS " if ok else "FAIL ") + text, flush=True)
    if not ok:
        failures.append(text)


def clock_windows():
    """The visible windows named Dorvane, with their geometry."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Dorvane$"],
                         capture_output=True, text=True).stdout.split()
    return [g for g in (h.window_geometry(int(wid)) for wid in out) if g and g[2] > 1]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True)
    ap.add_argument("--left", type=int, required=True)
    ap.add_argument("--top", type=int, required=True)
    ap.add_argument("--theme", required=True)
    ap.add_argument("--alarm", required=True)
    ap.add_argument("--pid", type=int, required=True, help="the running clock's Wine process")
    ap.add_argument("--dpi", type=int, default=192, help="the prefix's LogPixels")
    args = ap.parse_args()
    left, top = args.left, args.top
    ratio = args.dpi / 96
    dpi = "at %d DPI" % args.dpi
    controls = {n: (int(x * ratio), int(y * ratio), int(w * ratio) + 1, int(hh * ratio) + 1)
                for n, (x, y, w, hh) in h.CONTROLS.items()}

    # 1. Both windows at the stored place, at twice the clock's size.
    want = (left, top, int(h.FACE_W * ratio + 0.5), int(h.FACE_H * ratio + 0.5))
    h.poll(lambda: len([g for g in clock_windows() if g == want]) >= 2, 60, interval=0.2)
    shown = clock_windows()
    result(len([g for g in shown if g == want]) >= 2,
           "%s the face and the controls appear at the stored place, %s (seen %s)"
           % (dpi, want, shown))

    # 2. The face: compose-face's at 2x, within one minute of the clock.
    root = h.root_colour()
    masks = [(x - 1, y - 1, w + 2, hh + 2) for x, y, w, hh in controls.values()]
    bad, first, hhmm, size = -1, None, "", None
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        before = time.strftime("%H%M")
        shot = h.screenshot()
        if time.strftime("%H%M") != before:
            continue
        hhmm = before
        face = h.compose_face(args.theme, hhmm, args.alarm, scale=ratio)
        size = (face.w, face.h)
        bad, first = h.compare(shot, left, top, on_screen_windows(face, root), masks=masks,
                               tolerance=TOLERANCE)
        if bad == 0:
            break
        time.sleep(0.3)
    result(bad == 0 and size == want[2:],
           "%s the face (%s %s, alarm %s) equals compose-face --scale %s's (%s) blended "
           "over the root within %d levels: %d pixels differ%s" % (
               dpi, args.theme, hhmm, args.alarm, ratio, size, TOLERANCE, bad,
               "; " + first if first else ""))

    # 3. A drag by (150, 100) device pixels from an opaque point of the face, clear of the
    # controls: both windows land there, the grab kept in device pixels.
    gx, gy = next((x, y) for y in range(face.h - 30, 30, -1)
                  for x in range(face.w // 2, face.w - 24)
                  if face.alpha(x, y) >= 240
                  and not h.in_rects(x, y, [(cx - 8, cy - 8, cw + 16, ch + 16)
                                            for cx, cy, cw, ch in controls.values()]))
    sx, sy = left + gx, top + gy
    h.xdotool("mousemove", "--sync", sx, sy)
    h.xdotool("mousedown", 1)
    for i in range(1, 11):
        h.xdotool("mousemove", "--sync", sx + 15 * i, sy + 10 * i)
        time.sleep(0.05)
    h.xdotool("mouseup", 1)
    left, top = left + 150, top + 100
    want = (left, top) + want[2:]
    h.poll(lambda: len([g for g in clock_windows() if g == want]) >= 2, 5, interval=0.1)
    shown = clock_windows()
    result(len([g for g in shown if g == want]) >= 2,
           "%s a drag by (150, 100) puts both windows at %s (seen %s)" % (dpi, want, shown))
    time.sleep(5.5)  # the date balloon, over the clock's lower edge, gone

    # 4. The hand at 2x over the close picture's 2x place.
    cx, cy, cw, ch = controls["close"]
    for dx in (cw // 2 - 1, cw // 2):
        subprocess.run(["xdotool", "mousemove", str(left + cx + dx), str(top + cy + ch // 2)],
                       check=True)
        time.sleep(0.2)
    h.poll(lambda: cursor_shape() == (64, 64, 24, 10), 3, interval=0.1)
    shape = cursor_shape()
    result(shape == (64, 64, 24, 10), "%s the cursor over the close picture is the "
           "program's hand at 2x, 64 x 64 with its hot spot at 24, 10 (seen %d x %d at %d, %d)"
           % ((dpi,) + shape))

    # 5. The close picture ends the clock; the place stored is the same device pixels.
    subprocess.run(["xdotool", "click", "1"], check=True)
    ended = h.poll(lambda: not os.path.exists("/proc/%d" % args.pid), 20, interval=0.1)
    stored = reg_values(args.wine)
    place = (stored.get("Gauche"), stored.get("Haut"))
    result(ended and place == (str(left), str(top)),
           "%s the close picture ends the clock (%s) and stores Gauche, Haut %s (stored %s)"
           % (dpi, "ended" if ended else "still running", (left, top), place))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
