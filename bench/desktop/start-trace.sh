#!/usr/bin/env bash
# Where a first start's wall time goes, as an ordinary user would meet it: the clock
# started as USER (default nobody) in a fresh home, with a session bus of its own, under
# strace -f -tt -T on a private desktop (Xvfb 1280x800, openbox, picom). The trace is cut
# where the first window became viewable (an X poll beside it), and the main thread's
# waits before that are summed by kind: the disk (fsync), the X server's replies, other
# threads (Qt's X reader and D-Bus threads), file opens and reads. strace slows every
# call down, so the totals are larger than an untraced start's; the kinds are what count.
#
#   bash bench/desktop/start-trace.sh [BUILD_DIR] [USER]     (default build-bench, nobody)
# Keeps the trace in a temporary folder and prints its path.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(realpath "${1:-build-bench}")
USER_NAME=${2:-nobody}
command -v strace >/dev/null || { echo "strace is not installed" >&2; exit 1; }
[ -x "$BUILD/src/platform/qt/dorvane" ] || { echo "no program in $BUILD" >&2; exit 1; }

source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start --size 1280x800x24

RUN=$(mktemp -d /tmp/dorvane-trace.XXXXXX)
chmod 755 "$RUN"
mkdir -p "$RUN/home/rt"
chown -R "$USER_NAME" "$RUN/home"
chmod 700 "$RUN/home/rt"
user=(runuser -u "$USER_NAME" -- env -i "HOME=$RUN/home" "XDG_RUNTIME_DIR=$RUN/home/rt"
      "DISPLAY=$DISPLAY" PATH=/usr/bin:/bin)
BUS_OUT=$("${user[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1 \
  "--address=unix:dir=$RUN/home/rt")
BUS=$(head -n 1 <<<"$BUS_OUT")
BUS_PID=$(tail -n 1 <<<"$BUS_OUT")

/usr/bin/python3 - "$RUN" "$BUILD" "${user[@]}" "DBUS_SESSION_BUS_ADDRESS=$BUS" <<'PY'
import datetime, os, re, subprocess, sys, time
from Xlib import X, display, error

run, build, user = sys.argv[1], sys.argv[2], sys.argv[3:]
trace = os.path.join(run, "home", "trace")
d = display.Display()
d.set_error_handler(lambda *a: None)

def viewable(w=d.screen().root, depth=0):
    try:
        kids = w.query_tree().children
    except error.XError:
        return False
    for c in kids:
        try:
            if c.get_wm_name() == "Dorvane" and c.get_attributes().map_state == X.IsViewable:
                return True
        except error.XError:
            continue
        if depth < 2 and viewable(c, depth + 1):
            return True
    return False

p = subprocess.Popen(user + ["strace", "-f", "-tt", "-T", "-o", trace,
                             os.path.join(build, "src/platform/qt/dorvane")],
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
deadline = time.monotonic() + 30
while not viewable():
    if time.monotonic() > deadline:
        sys.exit("no window within 30 s")
    time.sleep(0.002)
shown = datetime.datetime.now()
time.sleep(2)
subprocess.run(["pkill", "-f", os.path.join(build, "src/platform/qt/dorvane")])
p.wait()

def at(line):
    return datetime.datetime.combine(shown.date(),
                                     datetime.time.fromisoformat(line.split()[1]))

lines = [l for l in open(trace, errors="replace").read().splitlines() if l[:1].isdigit()]
main = lines[0].split()[0]
start = at(lines[0])
kinds = {"the disk (fsync, fdatasync)": r"\b(fsync|fdatasync)\(",
         "the X server (its replies, and the window manager mapping the window)": r"\b(poll|ppoll|recvmsg)\(",
         "other threads (futex)": r"\bfutex\(",
         "file opens and reads": r"\b(openat|read|pread64|newfstatat|statx)\("}
spent = {k: 0.0 for k in kinds}
calls = {k: 0 for k in kinds}
pending = {}
for line in lines:
    if line.split()[0] != main or at(line) > shown:
        continue
    m = re.search(r"<([0-9.]+)>$", line)
    if "<unfinished" in line:
        pending[main] = line
        continue
    if not m:
        continue
    text = pending.pop(main, line) if "resumed>" in line else line
    for kind, pattern in kinds.items():
        if re.search(pattern, text):
            spent[kind] += float(m.group(1))
            calls[kind] += 1
            break
print(f"launch to the first viewable window, traced: {(shown - start).total_seconds() * 1000:.1f} ms")
print("the main thread's waits before it:")
for kind in kinds:
    print(f"  {kind}: {spent[kind] * 1000:.1f} ms in {calls[kind]} calls")
print(f"trace: {trace}")
PY
kill "$BUS_PID" 2>/dev/null || true
