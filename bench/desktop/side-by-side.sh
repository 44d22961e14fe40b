#!/usr/bin/env bash
# The clock side by side with the floor of its field, on one private desktop
# (Xvfb 1280x800, openbox, picom, a private PulseAudio):
#   - a bare Xlib 202x140 ARGB window redrawn once a second (floor_xlib),
#   - xclock -update 1,
#   - a bare Qt 6 frameless translucent window with a label changed once a
#     second (floor_qt),
#   - dorvane, at rest, and dorvane through a ringing alarm minute.
# Launches are interleaved, ROUNDS of each; prints medians and dorvane's ratios.
#
#   bash bench/desktop/side-by-side.sh [BUILD_DIR]      (default build-bench, Release)
# Environment: ROUNDS (3), REST_S (60, seconds of rest measured), SETTLE_S (10),
# BASE_BUILD (a build folder of another commit, measured interleaved as "dorvane before"),
# AS_USER (a user name: every program starts as that user, in a fresh home with a session
# bus of its own, as on a first login; the clock then makes its settings: a first start),
# SCALE (a scale such as 2: the clock also at that QT_SCALE_FACTOR, measured interleaved).
# Not run by CI: it takes ROUNDS x 4 x (SETTLE_S + REST_S) seconds and more.
set -euo pipefail
cd "$(dirname "$0")/../.."
REPO=$(pwd)
BUILD=$(realpath -m "${1:-build-bench}")

bash scripts/install-deps.sh
if ! command -v xclock >/dev/null; then
  sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get install -y --no-install-recommends x11-apps >/dev/null
fi
if [ ! -x "$BUILD/src/platform/qt/dorvane" ] || [ ! -x "$BUILD/bench/desktop/floor_qt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDORVANE_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD" --target dorvane floor_xlib floor_qt >/dev/null

source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start --size 1280x800x24
echo "private desktop on $DISPLAY"
/usr/bin/python3 bench/desktop/side_by_side.py "$REPO" "$BUILD"
