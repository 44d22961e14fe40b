#!/usr/bin/python3
"""dorvane.exe on the private desktop under Wine, checked from outside:

1. its two windows (the face and the controls) appear at the stored place;
2. a second start ends at once with status 0 and shows no window;
3. the face on screen equals compose-face's face blended over the root
   colour as Windows blends a layered window (colour plus background times
   1 - A/255, saturating, with no cut of colour to alpha), within 2 levels,
   the controls drawn over it left out;
4. the cursor over the close picture is the program's hand (32 x 32, hot
   spot 12, 5);
5. the alarm, armed for a minute with a sound file that does not exist, is
   heard within 1.5 s of that minute (the bundled "alarm.mp3" stands in),
   recorded from the private PulseAudio's null sink as Wine plays it;
6. the close picture ends the program and writes every value to the
   registry in its stored form, emptied just before (read back with
   `reg export`, whose UTF-16 shows "Activée" only where the value holds the
   code page 1252 byte E9);
7. started again, the clock saves the same values and ends when the Windows
   session ends (`wineboot --end-session`: WM_QUERYENDSESSION and
   WM_ENDSESSION; as on Windows, a process still there once WM_ENDSESSION has
   been answered is ended by the system, so the save cannot wait for it).

Run by tests/wine/run_desktop.sh, which starts the desktop, the Wine prefix
and the clock; prints PASS/FAIL lines and exits non-zero on any failure.
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness as h  # noqa: E402
from Xlib import display  # noqa: E402

TOLERANCE = 2
HEARD_WITHIN = 1.5  # s after the alarm's minute starts
KEY = r"HKCU\Software\Meltrin\Dorvane"
failures = []


def result(ok, text):
    print(("PASS " if ok else "FAIL ") + text, flush=True)
    if not ok:
        failures.append(text)


def clock_windows():
    """The visible windows of the clock's size, with their geometry."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Dorvane$"],
                         capture_output=True, text=True).stdout.split()
    found = []
    for wid in out:
        g = h.window_geometry(int(wid))
        if g and g[2:] == (h.FACE_W, h.FACE_H):
            found.append(g)
    return found


def on_screen_windows(face, root):
    """compose-face's face as a layered window shows it under Windows."""
    def shown(r, g, b, a):
        keep = 1.0 - a / 255.0
        return tuple(min(255, int(round(c + keep * bg))) for c, bg in zip((r, g, b), root))
    return face._render(shown)


def face_difference(theme, alarm, left, top):
    """Compares the face on screen at left, top with compose-face's of the minute the
    screenshot was taken (retried across a minute's turn, for 15 s), the controls
    left out: (pixels that differ, the first of them, "hhmm")."""
    root = h.root_colour()
    masks = list(h.CONTROLS.values())
    bad, first, hhmm = -1, None, ""
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        before = time.strftime("%H%M")
        shot = h.screenshot()
        if time.strftime("%H%M") != before:
            continue
        hhmm = before
        expected = on_screen_windows(h.compose_face(theme, hhmm, alarm), root)
        bad, first = h.compare(shot, left, top, expected, masks=masks, tolerance=TOLERANCE)
        if bad == 0:
            break
        time.sleep(0.3)
    return bad, first, hhmm


def point_at_close(left, top):
    """Moves the pointer onto the close picture, twice within it, so that the window
    sets its cursor."""
    close_x, close_y = h.CONTROLS["close"][:2]
    for dx in (5, 6):
        subprocess.run(["xdotool", "mousemove", str(left + close_x + dx),
                        str(top + close_y + 6)], check=True)
        time.sleep(0.2)


def cursor_shape():
    """(width, height, hot x, hot y) of the pointer's cursor now (XFixes)."""
    x = display.Display()
    try:
        x.xfixes_query_version()
        image = x.xfixes_get_cursor_image(x.screen().root)
        return (image.width, image.height, image.xhot, image.yhot)
    finally:
        x.close()


def reg_values(wine):
    """The key's texts as `reg export` writes them (UTF-16 with a byte order mark)."""
    path = os.path.join(os.environ.get("WINEPREFIX", "."), "dorvane-key.reg")
    subprocess.run([wine, "reg", "export", KEY, "Z:" + path.replace("/", "\\"), "/y"],
                   capture_output=True, timeout=60)
    try:
        with open(path, "rb") as f:
            text = f.read().decode("utf-16")
    except (OSError, UnicodeDecodeError):
        return {}
    values = {}
    for line in text.splitlines():
        m = re.fullmatch(r'"((?:[^"\\]|\\.)*)"="((?:[^"\\]|\\.)*)"', line.strip())
        if m:
            unescape = lambda s: re.sub(r"\\(.)", r"\1", s)  # noqa: E731
            values[unescape(m.group(1))] = unescape(m.group(2))
    return values


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True)
    ap.add_argument("--exe", required=True)
    ap.add_argument("--left", type=int, required=True)
    ap.add_argument("--top", type=int, required=True)
    ap.add_argument("--theme", required=True)
    ap.add_argument("--alarm", required=True)
    ap.add_argument("--alarm-at", type=int, required=True,
                    help="the alarm minute's start, in seconds since 1970")
    ap.add_argument("--pid", type=int, required=True, help="the running clock's Wine process")
    ap.add_argument("--settings", nargs="+", required=True,
                    help="the key's values at the start, name=text, as the close writes them")
    args = ap.parse_args()
    recorder = h.Recorder()

    # 1. Both windows at the stored place.
    want = want_place = (args.left, args.top, h.FACE_W, h.FACE_H)
    h.poll(lambda: len([g for g in clock_windows() if g == want]) >= 2, 60, interval=0.2)
    shown = clock_windows()
    result(len([g for g in shown if g == want]) >= 2,
           "the face and the controls appear at the stored place %s (seen %s)" % (want, shown))

    # 2. A second start ends at once, with status 0 and no window of its own.
    t = time.monotonic()
    second = subprocess.run([args.wine, args.exe], capture_output=True, timeout=60)
    took = time.monotonic() - t
    result(second.returncode == 0 and took < 10 and len(clock_windows()) == len(shown),
           "a second start ends with status %d after %.1f s, windows %d then %d" % (
               second.returncode, took, len(shown), len(clock_windows())))

    # 3. The face, within one minute of the clock.
    bad, first, hhmm = face_difference(args.theme, args.alarm, args.left, args.top)
    result(bad == 0, "the face (%s %s, alarm %s) equals compose-face's blended over the root "
           "within %d levels: %d pixels differ%s" % (
               args.theme, hhmm, args.alarm, TOLERANCE, bad, "; " + first if first else ""))

    # 4. The program's own hand cursor over the close picture.
    point_at_close(args.left, args.top)
    h.poll(lambda: cursor_shape() == (32, 32, 12, 5), 3, interval=0.1)
    shape = cursor_shape()
    result(shape == (32, 32, 12, 5), "the cursor over the close picture is the program's hand, "
           "32 x 32 with its hot spot at 12, 5 (seen %d x %d at %d, %d)" % shape)

    # 5. The alarm heard: the recording's first sound after the minute's start (the
    # monotonic clock of the recorder's windows, taken from the wall clock's minute).
    minute = time.monotonic() + (args.alarm_at - time.time())
    h.poll(lambda: (recorder.covered_until() or 0) > minute + 3, args.alarm_at - time.time() + 30,
           interval=0.2)
    heard = recorder.first_sound(since=minute - 0.5, until=minute + 3)
    result(heard is not None and heard - minute <= HEARD_WITHIN,
           "the alarm of %s (its sound missing, the bundled one instead) is heard %s" % (
               args.alarm, "%.2f s after its minute" % (heard - minute) if heard is not None
               else "not at all in the 3 s after its minute"))
    recorder.stop()

    # 6. The close picture writes every value in its stored form and ends the program.
    subprocess.run([args.wine, "reg", "delete", KEY, "/va", "/f"], capture_output=True,
                   timeout=60)
    point_at_close(args.left, args.top)
    subprocess.run(["xdotool", "click", "1"], check=True)
    ended = h.poll(lambda: not os.path.exists("/proc/%d" % args.pid), 20, interval=0.1)
    want = dict(v.split("=", 1) for v in args.settings)
    stored = reg_values(args.wine)
    wrong = {k: (want.get(k), stored.get(k)) for k in set(want) | set(stored)
             if want.get(k) != stored.get(k)}
    result(ended and not wrong,
           "the close picture ends the clock (%s) and writes its %d values as stored%s" % (
               "ended" if ended else "still running", len(want),
               "" if not wrong else "; wanted, found: %s" % wrong))

    # 7. The end of the Windows session saves and ends the clock.
    clock = subprocess.Popen([args.wine, args.exe], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    shown = h.poll(lambda: len([g for g in clock_windows() if g == want_place]) >= 2, 60,
                   interval=0.2)
    subprocess.run([args.wine, "reg", "delete", KEY, "/va", "/f"], capture_output=True,
                   timeout=60)
    subprocess.run([args.wine, "wineboot", "--end-session"], capture_output=True, timeout=60)
    try:
        status = clock.wait(20)
    except subprocess.TimeoutExpired:
        clock.kill()
        status = "none: still running after 20 s"
    stored = reg_values(args.wine)
    wrong = {k: (want.get(k), stored.get(k)) for k in set(want) | set(stored)
             if want.get(k) != stored.get(k)}
    result(shown and isinstance(status, int) and not wrong,
           "the session's end (clock %s) ends it (status %s) and writes its %d values as "
           "stored%s" % ("shown" if shown else "not shown", status, len(want),
                         "" if not wrong else "; wanted, found: %s" % wrong))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
