"""One part of the long run (see long-run.sh) on the private desktop in DISPLAY:

  ticks-themes  a simulated week of ticks on a fast faked wall clock, then theme changes
                through the pop-up menu (click on its button, keys in the menu);
  drags         drags of the face (press, moves, release) on the same fast clock;
  menus         THEMES times the menu opened and closed with Escape (no change), to tell
                the menu from the change itself.

Input goes through the X server (XTEST, as xdotool sends it) and every step waits for
what it causes (the menu mapped and unmapped, the setting written, the clock moved)
rather than for a fixed time. The clock's resident and proportional memory, anonymous
memory, descriptors and threads are sampled every SAMPLE_S seconds and every EVERY
operations; the samples go to OUT/<part>.csv and a summary to the output."""
import os
import signal
import sys
import tempfile
import threading
import time

REPO, BUILD, PART, OUT = sys.argv[1:5]
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
from x_session import XSession  # noqa: E402


def wait_for(predicate, timeout_s):
    # Steps wait for what they cause, checked often: a step is a few milliseconds.
    return h.poll(predicate, timeout_s, interval=0.005)

DAYS = float(os.environ.get("DAYS", "7"))
THEMES = int(os.environ.get("THEMES", "10000"))
DRAGS = int(os.environ.get("DRAGS", "10000"))
EVERY = int(os.environ.get("EVERY", "500"))
SAMPLE_S = float(os.environ.get("SAMPLE_S", "5"))
REST_S = float(os.environ.get("REST_S", "200"))
# 121 faked minutes a second: every tick (about a second) lands on another minute-units
# digit, so every tick composes and presents a new face.
SPEED = 121 * 60
# FAKE_CLOCK=0: the real wall clock (a new face a minute) instead of the fast one.
FAKE_CLOCK = os.environ.get("FAKE_CLOCK", "1") != "0"
# A command the clock runs under, e.g. "heaptrack -o /tmp/themes" (its samples stay the
# clock's own).
PREFIX = os.environ.get("CLOCK_PREFIX", "").split()
# Generous: the machine is shared and the run niced; every wait ends at the event itself.
STEP_TIMEOUT_S = 30
# The longest wait for the clock to follow one step of a drag before the next step.
STEP_WAIT_S = float(os.environ.get("STEP_WAIT_S", "0.5"))
# Operations that may fail (input lost, a step not seen in time) before the run gives up;
# each failure is counted and reported, and the clock is left with no menu open.
MAX_MISSES = int(os.environ.get("MAX_MISSES", "20"))


def _kb(path, *names):
    out = dict.fromkeys(names, 0)
    with open(path) as f:
        for line in f:
            name = line.split(":", 1)[0]
            if name in out:
                out[name] = int(line.split()[1])
    return out


def sample(pid):
    status = _kb(f"/proc/{pid}/status", "VmRSS")
    rollup = _kb(f"/proc/{pid}/smaps_rollup", "Pss", "Anonymous")
    return dict(t=time.monotonic(), rss_kb=status["VmRSS"], pss_kb=rollup["Pss"],
                anon_kb=rollup["Anonymous"], fds=len(os.listdir(f"/proc/{pid}/fd")),
                threads=len(os.listdir(f"/proc/{pid}/task")))


class Recorder(threading.Thread):
    """Samples every SAMPLE_S seconds; mark() adds one at an operation count."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid, self.samples, self.phase, self.ops = pid, [], "start", 0
        self.lock, self.stop = threading.Lock(), threading.Event()

    def take(self, kind):
        s = dict(sample(self.pid), phase=self.phase, ops=self.ops, kind=kind)
        with self.lock:
            self.samples.append(s)
        return s

    def run(self):
        while not self.stop.is_set():
            try:
                self.take("timer")
            except (OSError, ValueError):
                return
            self.stop.wait(SAMPLE_S)

    def mark(self, ops):
        self.ops = ops
        s = self.take("ops")
        print(f"{time.strftime('%H:%M:%S')} {self.phase} {ops}: RSS {s['rss_kb'] / 1024:.1f} MB, "
              f"PSS {s['pss_kb'] / 1024:.1f}, anon {s['anon_kb'] / 1024:.1f}, "
              f"{s['fds']} fds, {s['threads']} threads", flush=True)


class Driver:
    def __init__(self, clock):
        self.c, self.x, self.misses = clock, XSession(), []
        self.wins = clock.windows()
        h.check(len(self.wins) >= 2, "the clock's two windows are not both visible")

    def corner(self):
        xy = set(self.x.position(w) for w in self.wins)
        return xy.pop() if len(xy) == 1 else None

    def attempt(self, i, operation, arg):
        before = self.x.viewable_top_levels()
        try:
            operation(arg)
        except h.Failure as e:
            self.misses.append(f"{i}: {e}")
            print(f"{time.strftime('%H:%M:%S')} operation {i} failed: {e}", flush=True)
            h.check(len(self.misses) <= MAX_MISSES, f"{len(self.misses)} operations failed")
            self.recover(before)

    def _new(self, before):
        return self.x.viewable_top_levels() - before

    def theme_change(self, word):
        x, y, w, hh = h.CONTROLS["menu"]
        corner = wait_for(self.corner, STEP_TIMEOUT_S)
        h.check(corner, "the clock's two windows are not together")
        left, top = corner
        before = self.x.viewable_top_levels()
        self.x.click(left + x + w // 2, top + y + hh // 2)
        h.check(wait_for(lambda: self._new(before), STEP_TIMEOUT_S), "no menu appeared")
        # Down to "Screen color" and into its submenu; once it shows, down to the theme.
        self.x.keys(*(["Down"] * 5), "Right")
        menus = wait_for(lambda: (lambda n: n if len(n) >= 2 else None)(self._new(before)),
                         STEP_TIMEOUT_S)
        h.check(menus, "the theme submenu did not appear")
        self.x.keys(*(["Down"] * h.THEME_MENU_INDEX[word]), "Return")
        h.check(wait_for(lambda: not (self.x.viewable_top_levels() & menus), STEP_TIMEOUT_S),
                "the menu stayed open")
        h.check(wait_for(lambda: self._setting("Couleur") == word, STEP_TIMEOUT_S),
                f"the theme did not become {word}")

    def menu_only(self, _):
        """Opens the menu and closes it with Escape: a theme change without the change."""
        x, y, w, hh = h.CONTROLS["menu"]
        corner = wait_for(self.corner, STEP_TIMEOUT_S)
        h.check(corner, "the clock's two windows are not together")
        before = self.x.viewable_top_levels()
        self.x.click(corner[0] + x + w // 2, corner[1] + y + hh // 2)
        menus = wait_for(lambda: self._new(before), STEP_TIMEOUT_S)
        h.check(menus, "no menu appeared")
        self.x.keys("Escape")
        h.check(wait_for(lambda: not (self.x.viewable_top_levels() & menus), STEP_TIMEOUT_S),
                "the menu stayed open")

    def _setting(self, key):
        try:
            return h.read_settings(self.c.settings_path).get(key)
        except (OSError, UnicodeDecodeError):
            return None

    def recover(self, before):
        """After a failed operation: closes whatever it left open (a menu, a balloon)."""
        for _ in range(3):
            if not self._new(before):
                return
            self.x.keys("Escape")
            wait_for(lambda: not self._new(before), 2)

    def drag(self, i):
        corner = wait_for(self.corner, STEP_TIMEOUT_S)
        h.check(corner, "the clock's two windows are not together")
        left, top = corner
        # A point of the opaque face away from every control, moved there and back in four
        # steps. A hint balloon shown while the pointer rested there closes at the press.
        sx, sy = left + 101, top + 116
        dx = 40 if i % 2 == 0 else -40
        self.x.move(sx, sy)
        self.x.button(True)
        for step in range(1, 5):
            self.x.move(sx + dx * step // 4, sy)
            # The next step once the face has followed this one, as a hand would pace it
            # (the controls' window joins it at the release).
            at = (left + dx * step // 4, top)
            wait_for(lambda: at in (self.x.position(w) for w in self.wins), STEP_WAIT_S)
        self.x.button(False)
        h.check(wait_for(lambda: self.corner() == (left + dx, top), STEP_TIMEOUT_S),
                "the drag did not move the clock")


def summary(samples, phase):
    s = [x for x in samples if x["phase"] == phase]
    if len(s) < 2:
        return f"| {phase} | {len(s)} samples | | | | | |"
    first, last = s[0], s[-1]

    def mb(key):
        return (f"{first[key] / 1024:.1f} → {last[key] / 1024:.1f} "
                f"({max(x[key] for x in s) / 1024:.1f})")

    def n(key):
        return f"{first[key]} → {last[key]} ({max(x[key] for x in s)})"

    return (f"| {phase} | {last['ops'] - first['ops'] or ''} | {(last['t'] - first['t']) / 60:.1f} min"
            f" | {mb('rss_kb')} | {mb('pss_kb')} | {mb('anon_kb')} | {n('fds')} | {n('threads')} |")


def main():
    # Stopped early (SIGTERM to this process): the samples so far are still written.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    os.environ["DORVANE_BIN"] = os.path.join(BUILD, "src/platform/qt/dorvane")
    work = tempfile.mkdtemp(prefix=f"dorvane-long-{PART}-")
    fake = {"FAKETIME": "@2026-12-14 00:00:00 x%d" % SPEED, "FAKETIME_DONT_FAKE_MONOTONIC": "1",
            "LD_PRELOAD": h.FAKETIME_LIB} if FAKE_CLOCK else {}
    c = h.Clock(work, settings=h.default_settings(Alarme="Désactivée"), env_over=fake,
                prefix=PREFIX)
    c.start(wait=False)
    wins = c.wait_windows(timeout=180)
    # The clock itself, also when it runs under a wrapper (CLOCK_PREFIX).
    pid = h.window_pid(wins[0]) or c.proc.pid
    rec = Recorder(pid)
    rec.start()
    time.sleep(5)
    done, t0 = 0, time.monotonic()

    def operations(phase, count, one):
        # `count` operations as one phase, sampled every EVERY and at the last.
        rec.phase, start = phase, time.monotonic()
        rec.mark(0)
        for i in range(1, count + 1):
            one(i)
            if i % EVERY == 0 or i == count:
                rec.mark(i)
        return count, start

    try:
        d = Driver(c)
        if PART == "ticks-themes":
            rec.phase = "week of ticks"
            week_s = DAYS * 86400 / SPEED
            print(f"{DAYS:g} faked days: {week_s / 60:.1f} min of ticks, each a new face",
                  flush=True)
            time.sleep(week_s)
            # Starting from Marine, every change is to another theme.
            done, t0 = operations("theme changes", THEMES, lambda i: d.attempt(
                i, d.theme_change, h.THEME_WORDS[i % len(h.THEME_WORDS)]))
        elif PART == "drags":
            done, t0 = operations("drags", DRAGS, lambda i: d.attempt(i, d.drag, i))
        elif PART == "menus":
            done, t0 = operations("menus", THEMES, lambda i: d.attempt(i, d.menu_only, i))
        else:
            raise SystemExit(f"unknown part {PART}")
        print(f"{PART}: {done} operations, {len(d.misses)} failed", flush=True)
        rec.phase = "rest after"
        rec.take("ops")
        time.sleep(REST_S)
        rec.take("ops")
    except Exception as e:  # noqa: BLE001 - report what completed, then the samples
        print(f"{PART} stopped after {done} operations: {e!r}", flush=True)
        raise
    finally:
        rec.stop.set()
        rec.join()
        ops_s = (time.monotonic() - t0)
        if pid != c.proc.pid:  # the wrapper ends with the clock, writing what it gathered
            os.kill(pid, signal.SIGTERM)
            c.wait_exit(120)
        c.stop()
        write(rec.samples, work, ops_s)


def write(s, work, ops_s):
    path = os.path.join(OUT, f"{PART}.csv")
    with open(path, "w") as f:
        f.write("t,phase,kind,ops,rss_kb,pss_kb,anon_kb,fds,threads\n")
        for x in s:
            f.write(f"{x['t'] - s[0]['t']:.1f},{x['phase']},{x['kind']},{x['ops']},{x['rss_kb']},"
                    f"{x['pss_kb']},{x['anon_kb']},{x['fds']},{x['threads']}\n")
    print(f"\n{PART}: clock {BUILD}; samples every {SAMPLE_S:g} s and {EVERY} operations; "
          f"operations took {ops_s / 60:.1f} min; clock folder {work}\n")
    print("| phase | operations | length | RSS MB first → last (max) | PSS MB | anonymous MB "
          "| fds | threads |")
    print("|---|---|---|---|---|---|---|---|")
    for phase in ("start", "week of ticks", "theme changes", "drags", "menus", "rest after"):
        if any(x["phase"] == phase for x in s):
            print(summary(s, phase))
    print(f"samples: {path}", flush=True)


main()
