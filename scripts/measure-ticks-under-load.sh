#!/usr/bin/env bash
# Measures the one-second tick on a loaded machine: starts the built program in a
# private virtual desktop (with DORVANE_TICK_LOG set) beside two busy processes
# (stress-ng --cpu 2), lets it run and prints
#  - every wall-clock second without a tick, and every second with two;
#  - each tick's distance past its wall-clock second (a distribution), and that
#    of the ticks of the first second of each minute;
#  - the gaps between ticks (the least must stay at or above 900 ms).
#
#   bash scripts/measure-ticks-under-load.sh [SECONDS] [BUILD_DIR]   (default 600, build)
set -euo pipefail
cd "$(dirname "$0")/.."
REPO=$(pwd)
DURATION=${1:-600}
BUILD=${2:-build}
BIN="$REPO/$BUILD/src/platform/qt/dorvane"
[ -x "$BIN" ] || { echo "no program at $BIN: build it first (scripts/run-clock.sh)" >&2; exit 1; }
command -v stress-ng >/dev/null || { echo "stress-ng is missing (scripts/install-deps.sh)" >&2; exit 1; }

source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start
WORK=$(mktemp -d /tmp/dorvane-ticks-load.XXXXXX)
mkdir -p "$WORK/config" "$WORK/run"
chmod 700 "$WORK/run"
cleanup() {
  [ -n "${STRESS_PID:-}" ] && kill "$STRESS_PID" 2>/dev/null && wait "$STRESS_PID" 2>/dev/null
  [ -n "${CLOCK_PID:-}" ] && kill "$CLOCK_PID" 2>/dev/null && wait "$CLOCK_PID" 2>/dev/null
  rm -rf "$WORK"
  vd_stop
}
trap cleanup EXIT

env XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run" HOME="$WORK" \
  DORVANE_TICK_LOG="$WORK/ticks.log" "$BIN" >"$WORK/dorvane.log" 2>&1 &
CLOCK_PID=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Dorvane$' >/dev/null ||
  { echo "no window within 20 s" >&2; cat "$WORK/dorvane.log" >&2; exit 1; }
sleep 3
stress-ng --cpu 2 --timeout "$((DURATION + 5))s" --quiet &
STRESS_PID=$!
sleep 2
: >"$WORK/ticks.log"  # only ticks under load count
echo "measuring $DURATION s beside stress-ng --cpu 2 on $DISPLAY ..."
sleep "$DURATION"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

/usr/bin/python3 - "$WORK/ticks.log" <<'PY'
import collections, statistics, sys
ms = [int(l) for l in open(sys.argv[1]) if l.strip()]
if len(ms) < 10:
    sys.exit(f"only {len(ms)} ticks were logged")
seconds = collections.Counter(t // 1000 for t in ms)
first, last = ms[0] // 1000, ms[-1] // 1000
missing = [s for s in range(first, last + 1) if s not in seconds]
double = [s for s, n in seconds.items() if n > 1]
past = sorted(t % 1000 for t in ms)
minute_past = sorted(t % 1000 for t in ms if (t // 1000) % 60 == 0)
gaps = sorted(b - a for a, b in zip(ms, ms[1:]))
def pct(v, p):
    return v[min(len(v) - 1, int(p / 100 * len(v)))]
def line(name, v):
    print(f"{name}: min {v[0]}  median {statistics.median(v):g}  p90 {pct(v, 90)}  "
          f"p99 {pct(v, 99)}  max {v[-1]}  (ms, {len(v)} values)")
print(f"ticks: {len(ms)} over {last - first + 1} wall-clock seconds")
print(f"seconds without a tick: {len(missing)}" + (f" (first at {missing[:5]})" if missing else ""))
print(f"seconds with two ticks: {len(double)}")
line("past the second", past)
buckets = [(0, 10), (10, 20), (20, 35), (35, 50), (50, 100), (100, 200), (200, 1000)]
print("past the second, ticks per range: " + "  ".join(
    f"{a}-{b} ms: {sum(a <= p < b for p in past)}" for a, b in buckets))
if minute_past:
    line("first second of a minute, past the second", minute_past)
line("gap between ticks", gaps)
print(f"gaps under 900 ms: {sum(g < 900 for g in gaps)}")
PY
