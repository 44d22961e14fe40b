"""A long run of the clock (see long-run.sh): a simulated week of ticks on a fast faked
wall clock, then theme changes through the menu and drags of the face, recording the
clock's resident memory, open file descriptors and threads as it goes."""
import os
import statistics
import sys
import tempfile
import threading
import time

REPO, BUILD = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
import harness as h  # noqa: E402

DAYS = float(os.environ.get("DAYS", "7"))
THEMES = int(os.environ.get("THEMES", "10000"))
DRAGS = int(os.environ.get("DRAGS", "10000"))
# 121 faked minutes a second: every tick (about a second) lands on another minute-units
# digit, so every tick composes and presents a new face.
SPEED = 121 * 60
SAMPLE_S = 2.0


def sample(pid):
    with open(f"/proc/{pid}/status") as f:
        rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
    return dict(t=time.monotonic(), rss_kb=rss, fds=len(os.listdir(f"/proc/{pid}/fd")),
                threads=len(os.listdir(f"/proc/{pid}/task")))


class Recorder(threading.Thread):
    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid, self.samples, self.phase, self.done = pid, [], "start", False

    def run(self):
        while not self.done:
            try:
                self.samples.append(dict(sample(self.pid), phase=self.phase))
            except (OSError, StopIteration):
                return
            time.sleep(SAMPLE_S)


def theme_change(c, word):
    before = h.visible_windows()
    x, y, w, hh = h.CONTROLS["menu"]
    left, top = c.position()
    h.click(left + x + w // 2, top + y + hh // 2)
    menu = h.poll(lambda: h.visible_windows() - before, 3)
    h.check(menu, "no menu appeared")
    h.key(*(["Down"] * 5))
    h.key("Right")
    if h.THEME_MENU_INDEX[word]:
        h.key(*(["Down"] * h.THEME_MENU_INDEX[word]))
    h.key("Return")
    h.check(h.poll(lambda: not (h.visible_windows() - before), 3), "the menu stayed open")


def drag(c, i):
    left, top = c.position()
    # A point of the opaque face away from every control, then a move there and back.
    sx, sy = left + 101, top + 116
    dx = 40 if i % 2 == 0 else -40
    if h.pointer() != (sx, sy):
        h.xdotool("mousemove", "--sync", sx, sy)
    h.xdotool("mousedown", 1)
    for step in range(1, 5):
        h.xdotool("mousemove", "--sync", sx + dx * step // 4, sy)
    h.xdotool("mouseup", 1)
    h.check(h.poll(lambda: c.position() == (left + dx, top), 3), "the drag did not move the clock")
    h.key("Escape")  # closes the date balloon, if it is open


def summary(samples, phase):
    s = [x for x in samples if x["phase"] == phase]
    if len(s) < 2:
        return f"| {phase} | {len(s)} samples | | | |"
    first, last = s[0], s[-1]
    return (f"| {phase} | {(last['t'] - first['t']) / 60:.1f} min | "
            f"{first['rss_kb'] / 1024:.1f} → {last['rss_kb'] / 1024:.1f} "
            f"(max {max(x['rss_kb'] for x in s) / 1024:.1f}) | "
            f"{first['fds']} → {last['fds']} (max {max(x['fds'] for x in s)}) | "
            f"{first['threads']} → {last['threads']} (max {max(x['threads'] for x in s)}) |")


def main():
    os.environ["DORVANE_BIN"] = os.path.join(BUILD, "src/platform/qt/dorvane")
    work = tempfile.mkdtemp(prefix="dorvane-long-")
    c = h.Clock(work, settings=h.default_settings(Alarme="Désactivée"),
                env_over={"FAKETIME": "@2026-12-14 00:00:00 x%d" % SPEED,
                          "FAKETIME_DONT_FAKE_MONOTONIC": "1",
                          "LD_PRELOAD": h.FAKETIME_LIB})
    c.start()
    rec = Recorder(c.proc.pid)
    rec.start()
    time.sleep(5)
    try:
        rec.phase = "week of ticks"
        week_s = DAYS * 86400 / SPEED
        print(f"{DAYS:g} faked days: {week_s / 60:.1f} min of ticks, each a new face", flush=True)
        time.sleep(week_s)
        rec.phase = "theme changes"
        for i in range(THEMES):
            theme_change(c, h.THEME_WORDS[i % len(h.THEME_WORDS)])
        rec.phase = "drags"
        for i in range(DRAGS):
            drag(c, i)
        rec.phase = "rest after"
        time.sleep(10)
    finally:
        rec.done = True
        rec.join()
        c.stop()
    s = rec.samples
    print(f"\nclock {BUILD}; samples every {SAMPLE_S:g} s; {THEMES} theme changes, {DRAGS} drags\n")
    print("| phase | length | RSS MB first → last | fds | threads |")
    print("|---|---|---|---|---|")
    for phase in ("week of ticks", "theme changes", "drags", "rest after"):
        print(summary(s, phase))
    steady = [x["rss_kb"] for x in s if x["phase"] != "start"]
    if steady:
        print(f"\nRSS over the whole run: median {statistics.median(steady) / 1024:.1f} MB, "
              f"first {steady[0] / 1024:.1f}, last {steady[-1] / 1024:.1f}, "
              f"max {max(steady) / 1024:.1f}")
    with open(os.path.join(work, "samples.csv"), "w") as f:
        f.write("t,phase,rss_kb,fds,threads\n")
        for x in s:
            f.write(f"{x['t'] - s[0]['t']:.1f},{x['phase']},{x['rss_kb']},{x['fds']},{x['threads']}\n")
    print(f"samples: {work}/samples.csv")


main()
