#!/usr/bin/env bash
# A long run of the clock: two private desktops side by side, one clock on each (one
# clock per display). On the first, a simulated week of ticks (the wall clock faked and
# sped up, every tick a new face), then theme changes through the menu; on the second,
# drags of the face. Prints how each clock's memory, file descriptors and threads went
# in each phase and writes the samples to OUT.
#
#   nice -n 10 bash bench/desktop/long-run.sh [BUILD_DIR]   (default build-bench, Release)
# Environment: PARTS (ticks-themes drags), DAYS (7), THEMES (10000), DRAGS (10000), EVERY (500: a sample every so
# many operations), SAMPLE_S (5), REST_S (200: past a trim of the working set), OUT (a
# new folder under /tmp). A theme change or a drag takes about a tenth of a second; the
# program is built only when missing.
# Not run by CI.
set -euo pipefail
cd "$(dirname "$0")/../.."
REPO=$(pwd)
BUILD=$(realpath -m "${1:-build-bench}")
if [ ! -x "$BUILD/src/platform/qt/dorvane" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDORVANE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$BUILD" --target dorvane >/dev/null
fi
OUT=${OUT:-$(mktemp -d "${TMPDIR:-/tmp}/dorvane-long-run.XXXXXX")}
mkdir -p "$OUT"
export OUT

# One part on a desktop of its own; the subshell's exit stops that desktop.
part() {
  (
    source scripts/virtual-desktop.sh
    VD_QUIET=1 vd_start --size 1280x800x24
    echo "$1 on private desktop $DISPLAY"
    /usr/bin/python3 bench/desktop/long_run.py "$REPO" "$BUILD" "$1" "$OUT"
  ) >"$OUT/$1.log" 2>&1
}

pids=()
for name in ${PARTS:-ticks-themes drags}; do
  part "$name" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=$?; done
for name in ${PARTS:-ticks-themes drags}; do cat "$OUT/$name.log"; done
echo "logs and samples: $OUT"
exit $status
