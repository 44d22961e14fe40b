#!/usr/bin/env bash
# dorvane.exe under Wine side by side with the floor of a Windows desktop clock, a bare Win32
# 202x140 layered window redrawn once a second (floor_win32.exe), on one private desktop
# (Xvfb 1280x800, openbox, picom, a private PulseAudio) and in one Wine prefix whose
# wineserver is started once and kept running, as in a session. Launches are interleaved,
# ROUNDS of each after one warm-up; prints medians and dorvane.exe's ratios.
#
#   bash bench/win32/side-by-side.sh [BUILD_DIR]      (default build-win-bench, Release)
# Environment: ROUNDS (3), REST_S (60, seconds of rest measured), SETTLE_S (10), JOBS,
# BASE_BUILD (a Windows build folder of another commit, measured interleaved as
# "dorvane.exe before"). The libraries for Windows come from build-win/deps
# (scripts/build-windows-deps.sh). Not run by CI: it takes ROUNDS x 2 x (SETTLE_S + REST_S)
# seconds and more.
set -euo pipefail
cd "$(dirname "$0")/../.."
REPO=$(pwd)
BUILD=$(realpath -m "${1:-build-win-bench}")
JOBS=${JOBS:-$(nproc)}

bash bench/win32/configure.sh "$BUILD"
cmake --build "$BUILD" -j "$JOBS" --target dorvane floor_win32 >/dev/null

source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start --size 1280x800x24
source tests/wine/wine_prefix.sh
wine_prefix "$BUILD/wine-bench-prefix" "$BUILD/wine-bench-prefix.log" --fonts
# One wineserver for every launch, as a session has it; ended with the desktop.
"$WINESERVER" -p
trap '"$WINESERVER" -k 2>/dev/null || true; vd_stop' EXIT
# The session's own processes start with the first command: without pipes to keep.
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1
echo "private desktop on $DISPLAY, Wine prefix $WINEPREFIX"
/usr/bin/python3 bench/win32/side_by_side.py "$REPO" "$BUILD" "$WINE"
