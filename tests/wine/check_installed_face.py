#!/usr/bin/python3
"""An installed dorvane.exe under Wine, started by the caller, checked from outside:

1. its two windows appear at the stored place, and no other window (a box
   such as "Erreur format PNG (fondpng)") comes with them;
2. the face on screen equals compose-face's face blended over the root
   colour within 2 levels (check_desktop.py's comparison), the controls
   drawn over it left out;
3. the close picture ends the clock, and the "Son" it saves names the
   installed alarm.mp3 as the clock read it back (through the ANSI registry
   calls): a file that exists, not a name with "?" for a letter.

Run by tests/wine/non_ascii_check.sh; prints PASS/FAIL lines and exits
non-zero on any failure.
"""

import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# This folder's check_desktop.py, not the one of tests/e2e.
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)
import check_desktop as cd  # noqa: E402
import harness as h  # noqa: E402


def other_windows():
    """The names of visible windows besides the clock's two (boxes, dialogs)."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                         capture_output=True, text=True).stdout.split()
    names = []
    for wid in out:
        name = subprocess.run(["xdotool", "getwindowname", wid], capture_output=True,
                              text=True).stdout.strip()
        g = h.window_geometry(int(wid))
        if name == "Dorvane" and g and g[2:] == (h.FACE_W, h.FACE_H):
            continue
        if g and g[2] * g[3] < 100:  # a helper window of a pixel or two, no box
            continue
        if name:
            names.append("%s %s" % (name, g[2:] if g else ""))
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True)
    ap.add_argument("--what", required=True, help="the case, for the messages")
    ap.add_argument("--left", type=int, required=True)
    ap.add_argument("--top", type=int, required=True)
    ap.add_argument("--theme", required=True)
    ap.add_argument("--alarm", required=True)
    ap.add_argument("--pid", type=int, required=True, help="the running clock's Wine process")
    ap.add_argument("--sound", required=True, help="the installed alarm.mp3, a Linux path")
    args = ap.parse_args()

    # 1. Both windows at the stored place, and nothing else.
    want = (args.left, args.top, h.FACE_W, h.FACE_H)
    h.poll(lambda: len([g for g in cd.clock_windows() if g == want]) >= 2, 60, interval=0.2)
    shown = cd.clock_windows()
    time.sleep(1)  # a box shows up with the face, if one does
    boxes = other_windows()
    cd.result(len([g for g in shown if g == want]) >= 2 and not boxes,
              "%s: the face and the controls appear at %s with no other window (seen %s%s)" % (
                  args.what, want, shown, "; other windows: %s" % boxes if boxes else ""))

    # 2. The face, within one minute of the clock.
    bad, first, hhmm = cd.face_difference(args.theme, args.alarm, args.left, args.top)
    cd.result(bad == 0, "%s: the face (%s %s, alarm %s) is shown: %d pixels differ from "
              "compose-face's%s" % (args.what, args.theme, hhmm, args.alarm, bad,
                                    "; " + first if first else ""))

    # 3. The close picture ends the clock, which saves the sound as it read it.
    cd.point_at_close(args.left, args.top)
    subprocess.run(["xdotool", "click", "1"], check=True)
    ended = h.poll(lambda: not os.path.exists("/proc/%d" % args.pid), 20, interval=0.1)
    son = cd.reg_values(args.wine).get("Son", "")
    unix = subprocess.run([args.wine, "winepath", "-u", son], capture_output=True, text=True,
                          timeout=60).stdout.strip() if son else ""
    same = bool(unix) and os.path.isfile(unix) and os.path.samefile(unix, args.sound)
    cd.result(ended and same, "%s: the close picture ends the clock (%s) and the saved sound "
              "%r names the installed alarm.mp3" % (args.what, "ended" if ended else
                                                   "still running", son))
    return 1 if cd.failures else 0


if __name__ == "__main__":
    sys.exit(main())
