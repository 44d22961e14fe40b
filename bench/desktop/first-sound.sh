#!/usr/bin/env bash
# How late the clock's first sound is when nothing made the sound machinery ready: the
# clock at rest (alarm off) on a private desktop with a private PulseAudio, the alarm
# switch clicked twice, the time from each click to the switch sound's onset.
#
#   bash bench/desktop/first-sound.sh [BUILD_DIR]      (default build-bench)
# Environment: ROUNDS (5), REST_S (3, seconds of rest before the first click), HOVER_MS (0:
# how long the pointer rests over the switch before each click),
# BASE_BUILD (a build folder of another commit, measured interleaved as "dorvane before").
# Not run by CI.
set -euo pipefail
cd "$(dirname "$0")/../.."
REPO=$(pwd)
BUILD=$(realpath -m "${1:-build-bench}")
programs=("dorvane=$BUILD/src/platform/qt/dorvane")
if [ -n "${BASE_BUILD:-}" ]; then
  programs=("dorvane before=$(realpath -m "$BASE_BUILD")/src/platform/qt/dorvane" "${programs[@]}")
fi
source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start --size 1280x800x24
/usr/bin/python3 bench/desktop/first_sound.py "$REPO" "${programs[@]}"
