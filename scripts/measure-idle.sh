#!/usr/bin/env bash
# Measures the clock at rest: starts the built program in a private virtual
# desktop (with DORVANE_TICK_LOG set), lets it run and prints
#  - when its one-second tick really ran: each tick's distance past the
#    wall-clock second and the gaps between ticks;
#  - how long it took from launch to its window on screen;
#  - the processor time it used while idle and its resident memory.
#
#   bash scripts/measure-idle.sh [SECONDS] [BUILD_DIR]     (default 300, build)
set -euo pipefail
cd "$(dirname "$0")/.."
REPO=$(pwd)
DURATION=${1:-300}
BUILD=${2:-build}
BIN="$REPO/$BUILD/src/platform/qt/dorvane"
[ -x "$BIN" ] || { echo "no program at $BIN: build it first (scripts/run-clock.sh)" >&2; exit 1; }

source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start
WORK=$(mktemp -d /tmp/dorvane-ticks.XXXXXX)
mkdir -p "$WORK/config" "$WORK/run"
chmod 700 "$WORK/run"
cleanup() {
  [ -n "${CLOCK_PID:-}" ] && kill "$CLOCK_PID" 2>/dev/null && wait "$CLOCK_PID" 2>/dev/null
  rm -rf "$WORK"
  vd_stop
}
trap cleanup EXIT

t0=$(date +%s%N)
env XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run" HOME="$WORK" \
  DORVANE_TICK_LOG="$WORK/ticks.log" "$BIN" >"$WORK/dorvane.log" 2>&1 &
CLOCK_PID=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Dorvane$' >/dev/null ||
  { echo "no window within 20 s" >&2; cat "$WORK/dorvane.log" >&2; exit 1; }
echo "start-up to the window on screen: $((($(date +%s%N) - t0) / 1000000)) ms (a first start: new settings, GStreamer registry built)"
echo "measuring $DURATION s on $DISPLAY ..."
sleep 5 # start-up is not idling
cpu_ticks() { awk '{print $14 + $15}' "/proc/$CLOCK_PID/stat"; }
c0=$(cpu_ticks)
sleep "$DURATION"
c1=$(cpu_ticks)
hz=$(getconf CLK_TCK)
awk -v c="$((c1 - c0))" -v hz="$hz" -v d="$DURATION" \
  'BEGIN { printf "processor time while idle: %.2f s in %d s (%.3f %%)\n", c / hz, d, 100 * c / hz / d }'
grep -E '^(VmRSS|VmHWM)' "/proc/$CLOCK_PID/status" | sed 's/^/memory: /'

/usr/bin/python3 - "$WORK/ticks.log" <<'PY'
import statistics, sys
ms = [int(l) for l in open(sys.argv[1]) if l.strip()]
ms = ms[2:]  # the first ticks run while the program is still starting
if len(ms) < 10:
    sys.exit(f"only {len(ms)} ticks were logged")
past = sorted(t % 1000 for t in ms)
gaps = sorted(b - a for a, b in zip(ms, ms[1:]))
def pct(v, p):
    return v[min(len(v) - 1, int(p / 100 * len(v)))]
def line(name, v):
    print(f"{name}: min {v[0]}  median {statistics.median(v):g}  p90 {pct(v, 90)}  "
          f"p99 {pct(v, 99)}  max {v[-1]}  (ms, {len(v)} values)")
line("past the second", past)
line("gap between ticks", gaps)
print(f"ticks more than 50 ms past the second: {sum(p > 50 for p in past)}")
print(f"gaps shorter than 1000 ms: {sum(g < 1000 for g in gaps)}; "
      f"seconds skipped: {sum(g > 1500 for g in gaps)}")
PY
