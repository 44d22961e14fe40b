#!/usr/bin/env bash
# The alarm's onset after its minute under Wine, beside a bare MCI program's playing the same
# file through the same calls (alarm_onset.py): MINUTES alarm minutes of dorvane.exe, then
# RUNS plays of bare_mci_alarm.exe each way (opened ahead, opened and paused ahead, opened at
# the instant). One private desktop without a compositor (scripts/virtual-desktop.sh), one
# Wine prefix whose wineserver is started once and kept running. The recording's own latency
# is measured apart: bench/win32/recorder_latency.py.
#
#   bash bench/win32/alarm-onset.sh [BUILD_DIR]      (default build-win-bench, Release)
# Environment: MINUTES (3), RUNS (3), JOBS. About MINUTES + 1.5 minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
REPO=$(pwd)
BUILD=$(realpath -m "${1:-build-win-bench}")
JOBS=${JOBS:-$(nproc)}

bash bench/win32/configure.sh "$BUILD"
cmake --build "$BUILD" -j "$JOBS" --target dorvane bare_mci_alarm >/dev/null

source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start --no-compositor
source tests/wine/wine_prefix.sh
wine_prefix "$BUILD/wine-bench-prefix" "$BUILD/wine-bench-prefix.log" --fonts
"$WINESERVER" -p
trap '"$WINESERVER" -k 2>/dev/null || true; vd_stop' EXIT
# The session's own processes start with the first command: without pipes to keep.
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1
/usr/bin/python3 bench/win32/alarm_onset.py "$WINE" "$BUILD/src/platform/win32/dorvane.exe" \
  "$BUILD/tests/bare_mci_alarm.exe" "$BUILD/alarm-onset"
