"""Runs the floor programs and the clock interleaved on the current DISPLAY and
prints a table of start-up, memory and processor time at rest (see
side-by-side.sh). Linux /proc figures; an X poll for the first viewable window."""
import datetime
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import display as xdisplay, error as xerror

REPO, BUILD = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
sys.path.insert(0, os.path.join(REPO, "bench"))

import harness as h  # noqa: E402
from proc_figures import on_cpu_ms, smaps_kb, switches, viewable_named  # noqa: E402

ROUNDS = int(os.environ.get("ROUNDS", "3"))
REST_S = float(os.environ.get("REST_S", "60"))
SETTLE_S = float(os.environ.get("SETTLE_S", "10"))
# AS_USER=name: each program starts as that (unprivileged) user, in a home of its own made
# for the launch, with a session bus of its own, as on a fresh login: the clock then finds
# no settings and makes them (a first start).
AS_USER = os.environ.get("AS_USER")
HZ = os.sysconf("SC_CLK_TCK")

# --- X: is a window of this name viewable?
try:
    DPY = xdisplay.Display()
except (xerror.DisplayError, xerror.ConnectionClosedError):
    sys.exit("no X display")
# Windows come and go while we look: ignore errors about vanished ones.
DPY.set_error_handler(lambda err, request: None)
ROOT = DPY.screen().root
# The pointer off every window: a clock under the pointer readies its sounds (more memory).
ROOT.warp_pointer(0, 0)
DPY.sync()


def viewable(name):
    return viewable_named(ROOT, name)


# --- /proc
def cpu_s(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / HZ  # utime + stime, all threads


def memory_mb(pid):
    fields = smaps_kb(pid)
    return fields.get("Rss", 0) / 1024, fields.get("Pss", 0) / 1024


# --- the programs
HOME = tempfile.mkdtemp(prefix="dorvane-side-")
if AS_USER:
    os.chmod(HOME, 0o755)


def dorvane_env(ringing):
    run = tempfile.mkdtemp(dir=HOME)
    os.makedirs(os.path.join(run, "rt"), mode=0o700)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(run, "config"),
               XDG_RUNTIME_DIR=os.path.join(run, "rt"), HOME=HOME)
    alarm = datetime.datetime.now() + datetime.timedelta(minutes=10)
    settings = {"Position": "Libre", "Haut": "300", "Gauche": "400", "Couleur": "Marine",
                "Décalage": "1", "Boucle": "Désactivée",
                "Son": f"{BUILD}/src/platform/qt/alarm.mp3",
                "Alarme": "Activée" if ringing else "Désactivée"}
    if ringing:
        # The clock starts SETTLE_S before a faked alarm minute and rings through it.
        target = datetime.datetime.now().replace(second=0, microsecond=0) + \
            datetime.timedelta(minutes=2)
        env.update(FAKETIME="%+.3f" % (target.timestamp() - SETTLE_S - time.time()),
                   FAKETIME_DONT_FAKE_MONOTONIC="1", LD_PRELOAD=h.FAKETIME_LIB)
        alarm = target
    settings.update(Heure=f"{alarm.hour:02d}", Minutes=f"{alarm.minute:02d}")
    h.write_settings(os.path.join(run, "config", "Meltrin", "Dorvane.conf"), settings)
    return env


PROGRAMS = [
    ("bare Xlib ARGB window", "floor-xlib", lambda: [f"{BUILD}/bench/desktop/floor_xlib"], None),
    ("xclock -update 1", "xclock", lambda: ["xclock", "-update", "1"], None),
    ("bare Qt 6 translucent window", "floor-qt", lambda: [f"{BUILD}/bench/desktop/floor_qt"],
     None),
    ("dorvane at rest", "Dorvane", lambda: [f"{BUILD}/src/platform/qt/dorvane"],
     lambda: dorvane_env(False)),
]
# BASE_BUILD: another build of the clock (an earlier commit), run interleaved with the rest
# so that a change is measured before and after in one run.
BASE_BUILD = os.environ.get("BASE_BUILD")
if BASE_BUILD:
    PROGRAMS.append(("dorvane before (BASE_BUILD)", "Dorvane",
                     lambda: [f"{BASE_BUILD}/src/platform/qt/dorvane"], lambda: dorvane_env(False)))
# SCALE=2 (or 1.5 ...): the clock also at that scale (QT_SCALE_FACTOR), interleaved with the
# rest, so that what the extra pixels cost is measured against the clock at 1 x.
SCALE = os.environ.get("SCALE")
if SCALE:
    PROGRAMS.append((f"dorvane at {SCALE} ×", "Dorvane", lambda: [f"{BUILD}/src/platform/qt/dorvane"],
                     lambda: dict(dorvane_env(False), QT_SCALE_FACTOR=SCALE)))
RINGING = ("dorvane ringing", "Dorvane", lambda: [f"{BUILD}/src/platform/qt/dorvane"],
           lambda: dorvane_env(True))


def as_user(argv, scale=None):
    """argv started as AS_USER in a fresh home and runtime folder, with a session bus of its
    own, started before the launch is timed (at QT_SCALE_FACTOR scale, when given); returns
    the command and the bus's pid."""
    home = tempfile.mkdtemp(dir=HOME)
    runtime = os.path.join(home, "rt")
    os.makedirs(runtime, mode=0o700)
    subprocess.run(["chown", "-R", AS_USER, home], check=True)
    env = [f"HOME={home}", f"XDG_RUNTIME_DIR={runtime}", f"DISPLAY={os.environ['DISPLAY']}",
           "PATH=/usr/bin:/bin"] + ([f"QT_SCALE_FACTOR={scale}"] if scale else [])
    user = ["runuser", "-u", AS_USER, "--", "env", "-i"] + env
    bus = subprocess.run(user + ["dbus-daemon", "--session", "--fork", "--print-address=1",
                                 "--print-pid=1", f"--address=unix:dir={runtime}"],
                         capture_output=True, text=True, check=True).stdout.split()
    return user + [f"DBUS_SESSION_BUS_ADDRESS={bus[0]}"] + argv, int(bus[1])


def program_pid(p, name, t0):
    """The pid of the program itself: p, or p's descendant named name under AS_USER."""
    if not AS_USER:
        return p.pid
    while time.monotonic() - t0 < 20:
        parents = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        fields = f.read().rsplit(")", 1)
                    parents[int(entry)] = (int(fields[1].split()[1]),
                                           fields[0].split("(", 1)[1])
                except (FileNotFoundError, ProcessLookupError, IndexError):
                    pass
        for pid, (ppid, comm) in parents.items():
            up = ppid
            while up in parents and up != p.pid:
                up = parents[up][0]
            if up == p.pid and comm == name[:15]:
                return pid
        time.sleep(0.002)
    raise RuntimeError(f"{name}: no process")


def measure(program, rest=True):
    label, title, argv, env = program
    t0 = time.monotonic()
    command = argv()
    name = os.path.basename(command[0])
    bus = None
    if AS_USER:
        scale = (env() if env else {}).get("QT_SCALE_FACTOR")
        (command, bus), env = as_user(command, scale), None
        t0 = time.monotonic()
    p = subprocess.Popen(command, env=env() if env else None, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    pid = None
    try:
        while not viewable(title):
            if p.poll() is not None or time.monotonic() - t0 > 20:
                raise RuntimeError(f"{label}: no window")
            time.sleep(0.002)
        start_ms = (time.monotonic() - t0) * 1000
        pid = program_pid(p, name, t0)
        start_cpu = on_cpu_ms(pid)
        time.sleep(SETTLE_S - (time.monotonic() - t0))
        rss, pss = memory_mb(pid)
        c0, (v0, i0) = cpu_s(pid), switches(pid)
        if rest:
            time.sleep(REST_S)
        c1, (v1, i1) = cpu_s(pid), switches(pid)
        threads = len(os.listdir(f"/proc/{pid}/task"))
        per60 = 60 / REST_S
        return dict(start=start_ms, start_cpu=start_cpu, rss=rss, pss=pss, cpu=(c1 - c0) * 1000 * per60,
                    wake=(v1 - v0) / REST_S, cs=((v1 - v0) + (i1 - i0)) * per60,
                    threads=threads)
    finally:
        if pid and pid != p.pid:
            subprocess.run(["kill", str(pid)], capture_output=True)
        h.end_process(p)
        if bus:
            subprocess.run(["kill", str(bus)], capture_output=True)


COLUMNS = [("start", "start ms"), ("start_cpu", "start CPU ms"), ("rss", "RSS MB"), ("pss", "PSS MB"),
           ("cpu", "CPU ms/60 s"), ("wake", "wake-ups/s"), ("cs", "ctx sw/60 s"),
           ("threads", "threads")]


def main():
    for program in PROGRAMS:  # warm-up: caches, the GStreamer registry, fonts
        measure(program, rest=False)
    results = {p[0]: [] for p in PROGRAMS + [RINGING]}
    for r in range(ROUNDS):
        for program in PROGRAMS:
            results[program[0]].append(measure(program))
            print(f"round {r + 1}: {program[0]} done", file=sys.stderr)
    if not AS_USER:  # the ringing clock needs the desktop's sound server, which is root's
        results[RINGING[0]].append(measure(RINGING))
    med = {k: {c: statistics.median(run[c] for run in v) for c, _ in COLUMNS}
           for k, v in results.items() if v}

    print(f"\n{ROUNDS} rounds, medians; rest measured over {REST_S:g} s after {SETTLE_S:g} s; "
          "start = launch to the first viewable window, start CPU = the processor time the "
          "program used by then; CPU of the whole process\n")
    print("| program | " + " | ".join(h for _, h in COLUMNS) + " |")
    print("|---|" + "---|" * len(COLUMNS))
    for name, m in med.items():
        print(f"| {name} | " + " | ".join(f"{m[c]:.1f}" for c, _ in COLUMNS) + " |")
    for clock in [n for n in med if n.startswith("dorvane") and "ringing" not in n]:
        d = med[clock]
        print(f"\n{clock} as a multiple of each floor:\n")
        print("| floor | start | start CPU | RSS | PSS | CPU | wake-ups |")
        print("|---|---|---|---|---|---|---|")
        for floor in ("bare Xlib ARGB window", "xclock -update 1", "bare Qt 6 translucent window"):
            f = med[floor]
            ratio = [d[c] / f[c] if f[c] else float("inf") for c in ("start", "start_cpu", "rss",
                                                                       "pss", "cpu", "wake")]
            print(f"| {floor} | " + " | ".join(f"{v:.2f} ×" for v in ratio) + " |")
    ring = med.get("dorvane ringing")
    if ring:
        print(f"\nwhile ringing: {ring['cpu'] / 600:.2f} % of one core "
              f"({ring['cpu']:.0f} ms of processor time in 60 s)")
    shutil.rmtree(HOME, ignore_errors=True)


main()
