#!/usr/bin/python3
"""dorvane.exe's pop-up menu at its first opening under Wine, checked from outside:

1. the pointer comes onto the menu picture and presses it at once, as a quick
   user does; 1.2 s later the menu is open and no "Menu" hint shows over the
   clock or the menu (the hint's white balloon: the face's pure white pixels
   outside the menu may not grow by more than a minute's turn of the digits);
2. the "Launch at startup" picture, in the menu's first row, shows no black
   (its fuchsia background is transparent, and the picture has no black) and
   stands at least 3 columns of plain menu background clear of its caption;
3. the "Screen color" submenu's arrow is drawn at the right end of the menu.

Run by tests/wine/run_desktop.sh with the clock started at --left, --top and
not yet touched; prints PASS/FAIL lines and exits non-zero on any failure.
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness as h  # noqa: E402

failures = []
HINT_WHITE = 200  # more new pure white pixels than a change of the time digits makes


def result(ok, text):
    print(("PASS " if ok else "FAIL ") + text, flush=True)
    if not ok:
        failures.append(text)


PROGRAM_CLASS = "dorvane.exe"  # Wine names a program's windows' class after its file


def program_windows():
    """(x, y, w, h) of every visible window of the program."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", PROGRAM_CLASS],
                         capture_output=True, text=True).stdout.split()
    return [g for g in (h.window_geometry(int(w)) for w in out) if g]


def white_outside(shot, rect, menu):
    """Pure white pixels of the rectangle that the menu does not cover."""
    x0, y0, w, hgt = rect
    px = shot.load()
    return sum(1 for x in range(x0, x0 + w) for y in range(y0, y0 + hgt)
               if px[x, y] == (255, 255, 255) and not h.in_rects(x, y, [menu]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--left", type=int, required=True)
    ap.add_argument("--top", type=int, required=True)
    ap.add_argument("--exe", required=True, help="the running program's file")
    args = ap.parse_args()
    global PROGRAM_CLASS
    PROGRAM_CLASS = os.path.basename(args.exe)
    face = (args.left, args.top, h.FACE_W, h.FACE_H)
    if not h.poll(lambda: program_windows().count(face) >= 2, 60, interval=0.2):
        result(False, "the clock showed at %s (seen %s)" % (face, program_windows()))
        return 1

    # 1. A quick press on the menu picture, the pointer coming from elsewhere.
    subprocess.run(["xdotool", "mousemove", "5", "5"], check=True)
    time.sleep(0.3)
    before = h.screenshot()
    mx, my, mw, mh = h.CONTROLS["menu"]
    subprocess.run(["xdotool", "mousemove", str(args.left + mx + mw // 2),
                    str(args.top + my + mh // 2), "click", "1"], check=True)
    menus = lambda: [g for g in program_windows() if g != face and g[2] > 50]  # noqa: E731
    if not h.poll(menus, 10, interval=0.1):
        result(False, "the menu opened on a press of the menu picture")
        return 1
    time.sleep(1.2)
    shot = h.screenshot()
    menu = menus()[0]
    grown = white_outside(shot, face, menu) - white_outside(before, face, menu)
    result(grown <= HINT_WHITE, "no hint over the open menu: %d more pure white pixels on the "
           "clock beside the menu %s 1.2 s after the press (at most %d)" % (grown, menu,
                                                                           HINT_WHITE))

    # 2. The first row's picture: no black, clear of the caption.
    x0, y0, w, hgt = menu
    px = shot.load()
    back = px[x0 + w // 2, y0 + 2]  # the menu's background, above the first row
    row = range(y0 + 3, y0 + 21)
    ink = lambda x: any(px[x, y] != back for y in row)  # noqa: E731
    x = x0 + 3
    while x < x0 + w // 2 and not ink(x):
        x += 1
    left = x
    while x < x0 + w // 2 and ink(x):
        x += 1
    end = x
    while x < x0 + w // 2 and not ink(x):
        x += 1
    black = sum(1 for cx in range(left, end) for y in row if px[cx, y] == (0, 0, 0))
    result(black == 0 and x - end >= 3,
           "the \"Launch at startup\" picture (x %d to %d of the screen) shows %d black pixels "
           "and stands %d columns clear of its caption (no black, at least 3 wanted)" % (
               left, end - 1, black, x - end))

    # 3. The submenu's arrow at the right end of the menu.
    arrow = sum(1 for cx in range(x0 + w - 20, x0 + w - 3) for y in range(y0 + 3, y0 + hgt - 3)
                if sum(px[cx, y]) < 100)
    result(arrow > 0, "the \"Screen color\" submenu's arrow is drawn at the menu's first "
           "opening (%d dark pixels in the last 20 columns)" % arrow)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
