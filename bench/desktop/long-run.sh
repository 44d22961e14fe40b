#!/usr/bin/env bash
# A long run of the clock on one private desktop: a simulated week of ticks (the wall
# clock faked and sped up, every tick a new face), then theme changes through the menu,
# then drags of the face; prints how its resident memory, file descriptors and threads
# went in each phase.
#
#   bash bench/desktop/long-run.sh [BUILD_DIR]      (default build-bench, Release)
# Environment: DAYS (7), THEMES (10000), DRAGS (10000): each theme change or drag takes
# about half a second. Not run by CI.
set -euo pipefail
cd "$(dirname "$0")/../.."
REPO=$(pwd)
BUILD=$(realpath -m "${1:-build-bench}")
if [ ! -x "$BUILD/src/platform/qt/dorvane" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDORVANE_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD" --target dorvane >/dev/null

source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start --size 1280x800x24
echo "private desktop on $DISPLAY"
exec /usr/bin/python3 bench/desktop/long_run.py "$REPO" "$BUILD"
