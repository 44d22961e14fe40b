"""Runs the bare Win32 floor program and dorvane.exe interleaved under one Wine prefix on the
current DISPLAY and prints a table of start-up, memory and processor time at rest (see
side-by-side.sh). Linux /proc figures of each .exe's own Linux process; the wineserver and
the desktop process (explorer.exe), which serve its requests and windows, measured apart; an X poll
for the program's first viewable 202 x 140 window."""
import os
import statistics
import subprocess
import sys
import time

from Xlib import display as xdisplay, error as xerror

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from proc_figures import on_cpu_ms, smaps_kb, switches, viewable_named  # noqa: E402

REPO, BUILD, WINE = sys.argv[1], sys.argv[2], sys.argv[3]
PREFIX = os.environ["WINEPREFIX"]
ROUNDS = int(os.environ.get("ROUNDS", "3"))
REST_S = float(os.environ.get("REST_S", "60"))
SETTLE_S = float(os.environ.get("SETTLE_S", "10"))
W, H = 202, 140
KEY = r"HKEY_CURRENT_USER\Software\Meltrin\Dorvane"

try:
    DPY = xdisplay.Display()
except (xerror.DisplayError, xerror.ConnectionClosedError):
    sys.exit("no X display")
DPY.set_error_handler(lambda err, request: None)
ROOT = DPY.screen().root


def viewable(name):
    """A viewable window of this name and of the face's size (the clock's other windows
    carry its name too)."""
    return viewable_named(ROOT, name, (W, H))


def wakeups(pid):
    return switches(pid)[0]


def memory_mb(pid):
    """RSS, and the private part of it, and the anonymous part (smaps_rollup), in MB."""
    fields = smaps_kb(pid)
    private = fields.get("Private_Clean", 0) + fields.get("Private_Dirty", 0)
    return fields.get("Rss", 0) / 1024, private / 1024, fields.get("Anonymous", 0) / 1024


def prefix_processes():
    """The pids of every process of this Wine prefix: the wineserver (whose working folder is
    the prefix's server folder) and the Wine processes whose WINEPREFIX is the prefix."""
    st = os.stat(PREFIX)
    server_dir = f"/tmp/.wine-{os.getuid()}/server-{st.st_dev:x}-{st.st_ino:x}"
    want = b"WINEPREFIX=" + PREFIX.encode()
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.readlink(f"/proc/{entry}/cwd") == server_dir:
                pids.append(int(entry))
                continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if want in f.read().split(b"\0"):
                    pids.append(int(entry))
        except (FileNotFoundError, ProcessLookupError, PermissionError):
            pass
    return pids


def comm(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except (FileNotFoundError, ProcessLookupError):
        return ""


def exe_pid(p, name, t0):
    """The Linux process that runs the .exe: the one started, or one of the prefix's processes
    named after it (Wine names each process after its .exe)."""
    while time.monotonic() - t0 < 20:
        if comm(p.pid) == name[:15]:
            return p.pid
        for pid in prefix_processes():
            if comm(pid) == name[:15]:
                return pid
        time.sleep(0.005)
    raise RuntimeError(f"{name}: no process")


# The processes that serve a program's requests and windows: the wineserver and the desktop
# process. The session's services (services.exe, winedevice.exe, plugplay.exe, rpcss.exe,
# svchost.exe) run the same with or without a program and are left out.
SERVING = ("wineserver64", "wineserver", "explorer.exe")


def session_totals(exclude):
    """Processor ms and wake-ups of the wineserver and the desktop process, together."""
    cpu = wake = 0
    for pid in prefix_processes():
        if pid == exclude or comm(pid) not in SERVING:
            continue
        try:
            cpu += on_cpu_ms(pid)
            wake += wakeups(pid)
        except (FileNotFoundError, ProcessLookupError):
            pass
    return cpu, wake


# --- the programs
def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def write_settings():
    """The clock at rest: its alarm off, its place and theme stored, started by hand."""
    values = {"Alarme": "Désactivée", "Démarrage": "Manuel", "Position": "Libre", "Haut": "300",
              "Gauche": "400", "Couleur": "Marine", "Boucle": "Désactivée", "Heure": "07",
              "Minutes": "00", "Bouton": "Affiché"}
    lines = ["Windows Registry Editor Version 5.00", "", "[-%s]" % KEY, "", "[%s]" % KEY]
    lines += ['"%s"="%s"' % (k, v) for k, v in values.items()]
    path = os.path.join(BUILD, "bench-settings.reg")
    with open(path, "w", encoding="utf-16") as f:
        f.write("\r\n".join(lines) + "\r\n")
    # No pipes: the session's processes that Wine starts with the first command keep them.
    subprocess.run([WINE, "reg", "import", windows_path(path)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


PROGRAMS = [
    ("bare Win32 layered window", "floor-win32", f"{BUILD}/bench/win32/floor_win32.exe"),
    ("dorvane.exe at rest", "Dorvane", f"{BUILD}/src/platform/win32/dorvane.exe"),
]
BASE_BUILD = os.environ.get("BASE_BUILD")
if BASE_BUILD:
    PROGRAMS.append(("dorvane.exe before (BASE_BUILD)", "Dorvane",
                     f"{BASE_BUILD}/src/platform/win32/dorvane.exe"))


def measure(program, rest=True):
    label, title, exe = program
    t0 = time.monotonic()
    p = subprocess.Popen([WINE, exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not viewable(title):
            if p.poll() is not None or time.monotonic() - t0 > 30:
                raise RuntimeError(f"{label}: no window")
            time.sleep(0.002)
        start_ms = (time.monotonic() - t0) * 1000
        pid = exe_pid(p, os.path.basename(exe), t0)
        start_cpu = on_cpu_ms(pid)
        time.sleep(max(0.0, SETTLE_S - (time.monotonic() - t0)))
        rss, private, anon = memory_mb(pid)
        c0, w0 = on_cpu_ms(pid), wakeups(pid)
        s0 = session_totals(pid)
        if rest:
            time.sleep(REST_S)
        c1, w1 = on_cpu_ms(pid), wakeups(pid)
        s1 = session_totals(pid)
        threads = len(os.listdir(f"/proc/{pid}/task"))
        per60 = 60 / REST_S
        return dict(start=start_ms, start_cpu=start_cpu, rss=rss, private=private, anon=anon,
                    cpu=(c1 - c0) * per60, wake=(w1 - w0) / REST_S,
                    scpu=(s1[0] - s0[0]) * per60, swake=(s1[1] - s0[1]) / REST_S,
                    threads=threads)
    finally:
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
        time.sleep(1)  # the prefix's processes settle


COLUMNS = [("start", "start ms"), ("start_cpu", "start CPU ms"), ("rss", "RSS MB"),
           ("private", "private MB"), ("anon", "anonymous MB"), ("cpu", "CPU ms/60 s"),
           ("wake", "wake-ups/s"), ("scpu", "server CPU ms/60 s"),
           ("swake", "server wake-ups/s"), ("threads", "threads")]
RATIOS = ("start", "start_cpu", "rss", "private", "anon", "cpu", "wake", "scpu", "swake")


def main():
    write_settings()
    for program in PROGRAMS:  # warm-up: the prefix's processes, the file cache, fonts
        measure(program, rest=False)
    results = {p[0]: [] for p in PROGRAMS}
    for r in range(ROUNDS):
        for program in PROGRAMS:
            results[program[0]].append(measure(program))
            print(f"round {r + 1}: {program[0]} done", file=sys.stderr)
    med = {k: {c: statistics.median(run[c] for run in v) for c, _ in COLUMNS}
           for k, v in results.items()}

    print(f"\n{ROUNDS} rounds, medians; under Wine ({PREFIX}), one wineserver kept running; "
          f"rest measured over {REST_S:g} s after {SETTLE_S:g} s; start = launch to the first "
          "viewable 202 x 140 window; CPU and wake-ups (voluntary context switches) of all "
          "the .exe's threads; server = the wineserver and the "
          "desktop process (explorer.exe) over the same rest\n")
    print("| program | " + " | ".join(h for _, h in COLUMNS) + " |")
    print("|---|" + "---|" * len(COLUMNS))
    for name, m in med.items():
        print(f"| {name} | " + " | ".join(f"{m[c]:.1f}" for c, _ in COLUMNS) + " |")
    floor = med[PROGRAMS[0][0]]
    print("\nas a multiple of the bare Win32 layered window:\n")
    print("| program | " + " | ".join(h for c, h in COLUMNS if c in RATIOS) + " |")
    print("|---|" + "---|" * len(RATIOS))
    for name, m in list(med.items())[1:]:
        ratio = [m[c] / floor[c] if floor[c] else float("inf") for c in RATIOS]
        print(f"| {name} | " + " | ".join(f"{v:.2f} ×" for v in ratio) + " |")


main()
