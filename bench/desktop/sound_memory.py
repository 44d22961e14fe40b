"""The clock's memory around a sound, and a click's sound after the helper was let go (see
sound-memory.sh). Memory is the clock's and its child processes' (the sound helper) from
/proc: RSS summed (pages shared between them counted twice) and PSS summed (each shared
page split between its users)."""
import os
import shutil
import statistics
import sys
import tempfile
import time

REPO = sys.argv[1]
PROGRAMS = [arg.split("=", 1) for arg in sys.argv[2:]]  # label=path to dorvane
ROUNDS = int(os.environ.get("ROUNDS", "3"))
SETTLE_S = float(os.environ.get("SETTLE_S", "10"))
AFTER_S = float(os.environ.get("AFTER_S", "60"))
HOVER_MS = float(os.environ.get("HOVER_MS", "400"))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
sys.path.insert(0, os.path.join(REPO, "bench"))
import harness as h  # noqa: E402
from proc_figures import children, smaps_kb  # noqa: E402

LEFT, TOP = 300, 200  # the default settings' place of the clock


def memory(pid):
    """(RSS MB, PSS MB) of the process and its children, and the children's (RSS, PSS)."""
    rss = pss = krss = kpss = 0
    for p in [pid] + children(pid):
        try:
            m = smaps_kb(p)
        except (FileNotFoundError, ProcessLookupError):
            continue
        rss += m.get("Rss", 0)
        pss += m.get("Pss", 0)
        if p != pid:
            krss += m.get("Rss", 0)
            kpss += m.get("Pss", 0)
    return rss / 1024, pss / 1024, krss / 1024, kpss / 1024


def switch_centre():
    x, y, w, hh = h.CONTROLS["switch"]
    return LEFT + x + w // 2, TOP + y + hh // 2


def click_after_rest(rec):
    """Pointer off the clock, then resting HOVER_MS over the switch, then a click; the time
    from the click to the sound's onset in ms (None: no sound)."""
    h.xdotool("mousemove", "0", "0")
    time.sleep(0.3)
    h.xdotool("mousemove", "--sync", *switch_centre())
    time.sleep(HOVER_MS / 1000)
    clicked = time.monotonic()
    h.click(*switch_centre())
    onset = h.poll(lambda: rec.first_sound(since=clicked), 5)
    return None if onset is None else (onset - clicked) * 1000


def one_round(binary, rec):
    workdir = tempfile.mkdtemp(prefix="dorvane-sound-memory-")
    h.xdotool("mousemove", "0", "0")
    clock = h.Clock(workdir, settings=h.default_settings(), binary=binary)
    try:
        clock.start()
        time.sleep(SETTLE_S)
        pid = clock.proc.pid
        out = {"rest": memory(pid)}
        out["first"] = click_after_rest(rec)
        time.sleep(1.5)  # the short switch sound has ended
        out["sound"] = memory(pid)
        time.sleep(AFTER_S - 1.5)
        out["after"] = memory(pid)
        out["again"] = click_after_rest(rec)
        return out
    finally:
        clock.stop()
        h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    rec = h.Recorder()
    results = {label: [] for label, _ in PROGRAMS}
    try:
        for r in range(ROUNDS):
            for label, binary in PROGRAMS:
                out = one_round(binary, rec)
                results[label].append(out)
                print("round %d %-16s rest %.1f/%.1f MB, sound %.1f/%.1f MB, after %.1f/%.1f MB "
                      "(RSS/PSS), clicks %s ms" % (
                          r + 1, label, *out["rest"][:2], *out["sound"][:2], *out["after"][:2],
                          ", ".join("none" if v is None else "%.0f" % v
                                    for v in (out["first"], out["again"]))), flush=True)
    finally:
        rec.stop()

    def med(runs, key, i):
        return statistics.median(run[key][i] for run in runs)

    def med_ms(runs, key):
        v = [run[key] for run in runs if run[key] is not None]
        return "%.0f" % statistics.median(v) if v else "—"

    print(f"\n{ROUNDS} rounds, medians; memory of the clock and its sound helper together "
          f"(the helper's own in brackets); the pointer rests {HOVER_MS:g} ms over the switch "
          "before each click\n")
    print(f"| program | at rest RSS / PSS MB | just after the sound | {AFTER_S:g} s after the sound "
          "| first click to sound, ms | click after that, ms |")
    print("|---|---|---|---|---|---|")
    for label, runs in results.items():
        cells = []
        for key in ("rest", "sound", "after"):
            cell = "%.1f / %.1f" % (med(runs, key, 0), med(runs, key, 1))
            if med(runs, key, 2) > 0:
                cell += " (%.1f / %.1f)" % (med(runs, key, 2), med(runs, key, 3))
            cells.append(cell)
        print(f"| {label} | " + " | ".join(cells) + f" | {med_ms(runs, 'first')} | "
              f"{med_ms(runs, 'again')} |")
    for label, runs in results.items():
        rest, after = med(runs, "rest", 0), med(runs, "after", 0)
        print(f"\n{label}: {AFTER_S:g} s after the sound, RSS is {after / rest:.2f} × at rest")


if __name__ == "__main__":
    main()
