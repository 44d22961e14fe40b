"""How late the first sound of a clock at rest comes (see first-sound.sh): the clock
starts with the alarm off, rests, and the alarm switch is clicked twice; each click
plays the switch sound, and the time from the click to the sound's onset on the
private sound server is taken. The first click pays for loading the sound machinery
when nothing made it ready; the second shows the same path with it loaded. With
HOVER_MS, the pointer rests that long over the switch before each click, as a hand's
would: the clock loads its sound machinery when the pointer arrives."""
import os
import shutil
import statistics
import sys
import tempfile
import time

REPO = sys.argv[1]
PROGRAMS = [arg.split("=", 1) for arg in sys.argv[2:]]  # label=path to dorvane
ROUNDS = int(os.environ.get("ROUNDS", "5"))
REST_S = float(os.environ.get("REST_S", "3"))
HOVER_MS = float(os.environ.get("HOVER_MS", "0"))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
import harness as h  # noqa: E402

LEFT, TOP = 300, 200  # the default settings' place of the clock


def switch_centre():
    x, y, w, hh = h.CONTROLS["switch"]
    return LEFT + x + w // 2, TOP + y + hh // 2


def hover_switch():
    if HOVER_MS > 0:
        h.xdotool("mousemove", "0", "0")  # off the clock, then onto it
        time.sleep(0.2)
        h.xdotool("mousemove", "--sync", *switch_centre())
        time.sleep(HOVER_MS / 1000)


def click_switch():
    h.click(*switch_centre())


def one_round(binary, rec):
    workdir = tempfile.mkdtemp(prefix="dorvane-first-sound-")
    clock = h.Clock(workdir, settings=h.default_settings(), binary=binary)
    try:
        clock.start()
        time.sleep(REST_S)
        lates = []
        for _ in range(2):
            hover_switch()
            clicked = time.monotonic()
            click_switch()
            onset = h.poll(lambda: rec.first_sound(since=clicked), 5)
            lates.append(None if onset is None else (onset - clicked) * 1000)
            time.sleep(1.5)  # the short switch sound ends
        return lates
    finally:
        clock.stop()
        h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    rec = h.Recorder()
    results = {label: ([], []) for label, _ in PROGRAMS}
    try:
        for r in range(ROUNDS):
            for label, binary in PROGRAMS:
                first, second = one_round(binary, rec)
                print("round %d %-16s first %s ms, second %s ms" % (
                    r + 1, label, "%.0f" % first if first is not None else "none",
                    "%.0f" % second if second is not None else "none"), flush=True)
                if first is not None:
                    results[label][0].append(first)
                if second is not None:
                    results[label][1].append(second)
    finally:
        rec.stop()
    print()
    print("| program | first click to sound, ms (median) | second click, ms (median) | rounds |")
    print("|---|---|---|---|")
    for label, (first, second) in results.items():
        med = lambda v: "%.0f" % statistics.median(v) if v else "—"  # noqa: E731
        print("| %s | %s | %s | %d |" % (label, med(first), med(second), len(first)))


if __name__ == "__main__":
    main()
