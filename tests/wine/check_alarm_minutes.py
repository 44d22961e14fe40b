#!/usr/bin/python3
"""dorvane.exe's alarm under Wine, heard through whole minutes, recorded from the
private PulseAudio's null sink:

1. before the first alarm minute, the preview of an MP3 in the alarm panel is
   heard, plays to its end, and the next click on the preview plays it again;
2. the alarm, its sound an MP3 (a copy of the bundled alarm.mp3), the loop box
   clear: sound at +5, +20 and +50 s after its minute;
3. the same with the loop box ticked, in the next minute;
4. its sound a file that is no sound and the bundled alarm.mp3 broken too: the
   program's own tones (about 1000 Hz) at +5, +20 and +50 s, in the minute after.

Each minute's onset (the time from the minute to the first sound) is printed,
and, beside it, the onset of a bare MCI program (bare_mci_alarm.exe) playing the
same file through the same MCI calls under the same Wine, opening it at the
instant as the clock's alarm tick does and opening it before.

Each clock is started with its settings well before its alarm minute, in one of two
Wine prefixes taken in turn (the clock's single-instance mutex holds within a prefix),
so that the next clock is up while the last one's minute is still recorded. Run by tests/wine/alarm_minutes.sh;
prints PASS/FAIL lines and exits non-zero on any failure.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness as h  # noqa: E402

KEY = r"HKEY_CURRENT_USER\Software\Meltrin\Dorvane"
LEFT, TOP = 300, 200
CHECK_POINTS = (5, 20, 50)  # s after the alarm minute
# s: a sound must start or go on within this time from each point. Without the loop each
# pass opens its file again, which takes Wine's MP3 driver up to 3 s on a busy machine.
WINDOW = 5.0
TONE_HZ = 1000  # the alarm's last resort (src/ports/beep_tone.cpp)
PREVIEW = (81, 47, 16, 17)  # the preview picture in the alarm panel
failures = []


def result(ok, text):
    print(("PASS " if ok else "FAIL ") + text, flush=True)
    if not ok:
        failures.append(text)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def write_key(wine, prefix, folder, name, values):
    """The settings key holding exactly these values, in one `reg import`."""
    lines = ["Windows Registry Editor Version 5.00", "", "[-%s]" % KEY, "", "[%s]" % KEY]
    for k, v in values.items():
        lines.append('"%s"="%s"' % (k, v.replace("\\", "\\\\").replace('"', '\\"')))
    path = os.path.join(folder, name + ".reg")
    with open(path, "w", encoding="utf-16") as f:
        f.write("\r\n".join(lines) + "\r\n")
    done = subprocess.run([wine, "reg", "import", windows_path(path)], capture_output=True,
                          timeout=60, env=dict(os.environ, WINEPREFIX=prefix))
    h.check(done.returncode == 0, "reg import of %s failed: %s" % (name, done.stderr[-300:]))


def settings(alarm_at, sound, loop):
    hhmm = time.strftime("%H%M", time.localtime(alarm_at))
    return {"Alarme": "Activée", "Démarrage": "Manuel", "Position": "Libre", "Haut": str(TOP),
            "Gauche": str(LEFT), "Boucle": "Activée" if loop else "Désactivée",
            "Son": windows_path(sound), "Heure": hhmm[:2], "Minutes": hhmm[2:],
            "Couleur": "Pomme", "Bouton": "Affiché"}


def clock_windows():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Dorvane$"],
                         capture_output=True, text=True).stdout.split()
    return [g for g in (h.window_geometry(int(w)) for w in out)
            if g and g[2:] == (h.FACE_W, h.FACE_H)]


class Clock:
    def __init__(self, wine, prefix, exe, log):
        before = len(clock_windows())
        self.proc = subprocess.Popen([wine, exe], stdout=log, stderr=subprocess.STDOUT,
                                     env=dict(os.environ, WINEPREFIX=prefix))
        shown = h.poll(lambda: len([g for g in clock_windows() if g[:2] == (LEFT, TOP)]) >=
                       before + 2, 60, interval=0.2)
        h.check(shown, "the clock's windows did not appear at %d, %d" % (LEFT, TOP))

    def end(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        time.sleep(1)


def click(x, y):
    subprocess.run(["xdotool", "mousemove", str(LEFT + x), str(TOP + y), "click", "1"],
                   check=True)


def open_alarm_panel():
    """The menu picture, then "Alarm configuration" (the fourth item) by the keyboard."""
    before = set(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                                capture_output=True, text=True).stdout.split())
    x, y, w, hh = h.CONTROLS["menu"]
    click(x + w // 2, y + hh // 2)
    h.poll(lambda: set(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                                      capture_output=True, text=True).stdout.split()) - before,
           3, interval=0.1)
    time.sleep(0.5)
    for key in ["Down"] * 4 + ["Return"]:
        subprocess.run(["xdotool", "key", key], check=True)
        time.sleep(0.1)
    time.sleep(0.5)


def next_minute(at_least):
    """The start of the first minute at least `at_least` s from now (seconds since 1970)."""
    return int((time.time() + at_least + 59) // 60 * 60)


def mono(wall):
    return time.monotonic() + (wall - time.time())


def wait_recorded(recorder, wall):
    h.poll(lambda: (recorder.covered_until() or 0) > mono(wall), max(0.0, wall - time.time()) + 10,
           interval=0.2)


def check_minute(recorder, label, minute, tones):
    """Sound at each check point of the minute; tones: each sound near TONE_HZ. The onset."""
    start = mono(minute)
    for point in CHECK_POINTS:
        since, until = start + point, start + point + WINDOW
        heard = recorder.first_sound(since=since, until=until)
        what = "%s: sound at +%d s" % (label, point)
        if heard is None:
            result(False, "%s: none from +%d to +%.0f s (last sound %s)" % (
                what, point, point + WINDOW, _ago(recorder.last_sound(since=start), start)))
            continue
        if tones:
            hz = recorder.frequency(since, until)
            result(abs(hz - TONE_HZ) < 0.1 * TONE_HZ, "%s, a tone of %.0f Hz (want %d)" % (
                what, hz, TONE_HZ))
        else:
            result(True, what)
    onset = recorder.first_sound(since=start - 0.5, until=start + 3)
    gap = recorder.longest_gap(start + 3, start + 52)
    print("     %s: onset %s, longest silence from +3 to +52 s %.2f s" % (
        label, "%.3f s" % (onset - start) if onset is not None else "none", gap), flush=True)
    return None if onset is None else onset - start


def _ago(t, start):
    return "none" if t is None else "at +%.1f s" % (t - start)


def preview_case(recorder, length_s):
    """Preview, its end, then one more click: heard again."""
    open_alarm_panel()
    x, y, w, hh = PREVIEW
    t = time.monotonic()
    click(x + w // 2, y + hh // 2)
    first = h.poll(lambda: recorder.first_sound(since=t), 3, interval=0.05)
    result(first is not None, "the preview's first click is heard %s" % (
        "not within 3 s" if first is None else "%.2f s after it" % (first - t)))
    if first is None:
        return
    # Its end: silence for a second after the length.
    h.poll(lambda: (recorder.covered_until() or 0) > first + length_s + 1.5, length_s + 5)
    last = recorder.last_sound(since=first)
    t = time.monotonic()
    click(x + w // 2, y + hh // 2)
    again = h.poll(lambda: recorder.first_sound(since=t), 3, interval=0.05)
    result(again is not None, "after the preview ended (its last sound %.1f s after its first), "
           "the next click is heard %s" % (last - first, "not within 3 s" if again is None else
                                           "%.2f s after it" % (again - t)))
    if again is not None:
        t = time.monotonic()
        click(x + w // 2, y + hh // 2)  # and stopped by the click after it
        h.poll(lambda: (recorder.covered_until() or 0) > t + 2, 5)
        late = recorder.last_sound(since=t + 1, until=t + 2)
        result(late is None, "a click on the playing preview stops it%s" % (
            "" if late is None else " (still heard %.1f s after it)" % (late - t)))


def bare_onsets(recorder, wine, prefix, bare, sound, mode, runs=3):
    """Onsets of the bare MCI program, each at an instant 3 s after its start."""
    env = dict(os.environ, WINEPREFIX=prefix)
    onsets = []
    for _ in range(runs):
        instant = (int(time.time()) + 3) * 1000
        args = [wine, bare, windows_path(sound), str(instant)] + (
            [mode] if mode != "open-at-instant" else [])
        out = subprocess.run(args, capture_output=True, text=True, timeout=30, env=env)
        start = mono(instant / 1000.0)
        wait_recorded(recorder, instant / 1000.0 + 2)
        heard = recorder.first_sound(since=start - 0.5, until=start + 3)
        if heard is not None:
            onsets.append(heard - start)
        else:
            print("     bare program (%s): nothing heard; it said %r" % (mode, out.stdout[-200:]))
        time.sleep(4.5)  # its sound ends (the program closes its device after the notice)
    return onsets


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True)
    ap.add_argument("--exe", required=True, help="dorvane.exe beside its sounds and pictures")
    ap.add_argument("--broken-exe", required=True,
                    help="a copy of dorvane.exe whose bundled alarm.mp3 is broken")
    ap.add_argument("--bare", required=True, help="bare_mci_alarm.exe")
    ap.add_argument("--work", required=True, help="a folder for the sounds and logs")
    ap.add_argument("--prefixes", nargs=2, required=True, help="two Wine prefixes")
    args = ap.parse_args()
    work = args.work
    mp3 = os.path.join(work, "Réveil été", "alarme.mp3")
    os.makedirs(os.path.dirname(mp3), exist_ok=True)
    with open(os.path.join(os.path.dirname(args.exe), "alarm.mp3"), "rb") as f, \
            open(mp3, "wb") as g:
        g.write(f.read())
    length_s = float(subprocess.run(["soxi", "-D", mp3], capture_output=True, text=True)
                     .stdout.strip() or 4.0)
    broken = os.path.join(work, "Réveil été", "pas un son.mp3")
    with open(broken, "w") as f:
        f.write("Ceci n'est pas un son.\n")
    log = open(os.path.join(work, "clock.log"), "ab")
    recorder = h.Recorder()
    onsets = []
    try:
        # 1. and 2.: one clock, its preview first, then its alarm minute.
        one, two = args.prefixes
        minute = next_minute(45)
        write_key(args.wine, one, work, "loop-off", settings(minute, mp3, False))
        first = Clock(args.wine, one, args.exe, log)
        preview_case(recorder, length_s)
        # 3. The next minute, the loop on: its clock started while the first one rings.
        wait_recorded(recorder, minute + 20)
        write_key(args.wine, two, work, "loop-on", settings(minute + 60, mp3, True))
        second = Clock(args.wine, two, args.exe, log)
        wait_recorded(recorder, minute + 50 + WINDOW)
        onsets.append(check_minute(recorder, "the MP3 alarm, loop off", minute, tones=False))
        first.end()
        # 4. The minute after: nothing to play but the program's own tones.
        write_key(args.wine, one, work, "broken", settings(minute + 120, broken, False))
        third = Clock(args.wine, one, args.broken_exe, log)
        minute += 60
        h.check(time.time() < minute - 1, "the third clock started too late for its minute")
        wait_recorded(recorder, minute + 50 + WINDOW)
        onsets.append(check_minute(recorder, "the MP3 alarm, loop on", minute, tones=False))
        second.end()
        minute += 60
        wait_recorded(recorder, minute + 50 + WINDOW)
        check_minute(recorder, "its sound and alarm.mp3 broken", minute, tones=True)
        third.end()
        # The bare program, the same file, the same MCI calls.
        at_instant = bare_onsets(recorder, args.wine, one, args.bare, mp3,
                                 "open-at-instant")
        opened_first = bare_onsets(recorder, args.wine, one, args.bare, mp3, "open-first")
    finally:
        recorder.stop()

    def ms(values):
        values = [v for v in values if v is not None]
        return ("%.0f ms (median of %s)" % (statistics.median(values) * 1000,
                                            ", ".join("%.0f" % (v * 1000) for v in values))
                if values else "none")
    clock_ms = [v for v in onsets if v is not None]
    print("     alarm onset: the clock %s; the bare MCI program opening at the instant %s, "
          "opening before it %s" % (ms(clock_ms), ms(at_instant), ms(opened_first)), flush=True)
    if clock_ms and opened_first:
        print("     ratio clock / bare (opened before): %.2f" % (
            statistics.median(clock_ms) / statistics.median(opened_first)), flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
