#!/usr/bin/env bash
# Builds Dorvane (Release, in build/) and runs the clock.
#
# With a display ($DISPLAY set) the clock simply runs there, with your own
# settings, until you close it.
# Without one, it runs in a private virtual desktop with fresh settings for a
# few seconds, a screenshot is saved (out/screenshot.png around the clock,
# out/screenshot-full.png of the whole screen), and the clock is closed with
# its close picture.
set -euo pipefail
cd "$(dirname "$0")/.."
REPO=$(pwd)

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDORVANE_WERROR=OFF \
  -DDORVANE_BUILD_TESTS=OFF -DDORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "${JOBS:-$(nproc)}"
BIN="$REPO/build/src/platform/qt/dorvane"

if [ -n "${DISPLAY:-}" ]; then
  echo "Running $BIN on $DISPLAY"
  exec "$BIN"
fi

source scripts/virtual-desktop.sh
vd_start
WORK=$(mktemp -d /tmp/dorvane-run.XXXXXX)
mkdir -p "$WORK/config" "$WORK/run"
chmod 700 "$WORK/run"
cleanup() {
  if [ -n "${CLOCK_PID:-}" ] && kill -0 "$CLOCK_PID" 2>/dev/null; then
    kill "$CLOCK_PID" 2>/dev/null || true
    wait "$CLOCK_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
  vd_stop
}
trap cleanup EXIT

(cd "$WORK" && exec env XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run" \
  HOME="$WORK" "$BIN" >"$WORK/dorvane.log" 2>&1) &
CLOCK_PID=$!

# Both windows ("Dorvane": the face and the controls above it).
if ! timeout 20 xdotool search --sync --onlyvisible --name '^Dorvane$' >/dev/null; then
  echo "The clock showed no window within 20 s:" >&2
  cat "$WORK/dorvane.log" >&2
  exit 1
fi
sleep 3 # let the colon blink and the first ticks run, as a user would see it

WID=$(xdotool search --onlyvisible --name '^Dorvane$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$WID")"
mkdir -p out
import -silent -window root out/screenshot-full.png
M=24
CX=$((X > M ? X - M : 0))
CY=$((Y > M ? Y - M : 0))
import -silent -window root -crop "$((WIDTH + 2 * M))x$((HEIGHT + 2 * M))+$CX+$CY" +repage \
  out/screenshot.png
echo "Clock at $X,$Y (${WIDTH}x$HEIGHT) on the private display $DISPLAY"
echo "Screenshot: $REPO/out/screenshot.png"
echo "Whole screen: $REPO/out/screenshot-full.png"

# Close it as a user would: the close picture at 154,5 (13 x 13).
xdotool mousemove --sync $((X + 160)) $((Y + 11)) click 1
if timeout 10 tail --pid="$CLOCK_PID" -f /dev/null; then
  wait "$CLOCK_PID" && echo "The clock closed cleanly; it saved its settings:" &&
    sed 's/^/  /' "$WORK/config/Meltrin/Dorvane.conf"
else
  echo "The clock did not close within 10 s after a click on its close picture" >&2
  exit 1
fi
