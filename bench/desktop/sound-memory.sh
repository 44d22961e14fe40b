#!/usr/bin/env bash
# The clock's memory around a sound, and how late a click's sound is once the sound helper
# was let go: the clock at rest (alarm off) on a private desktop with a private PulseAudio;
# its resident (RSS) and proportional (PSS) memory with its sound helper's, at rest, just
# after a click of the alarm switch (the pointer resting HOVER_MS over it first, as a hand's
# would) and AFTER_S after that sound; then a second click the same way, its time from the
# click to the sound's onset.
#
#   bash bench/desktop/sound-memory.sh [BUILD_DIR]      (default build-bench)
# Environment: ROUNDS (3), SETTLE_S (10), AFTER_S (60), HOVER_MS (400), BASE_BUILD (a build
# folder of another commit, measured interleaved as "dorvane before").
# Not run by CI: it takes ROUNDS x (SETTLE_S + AFTER_S + 10) seconds per program.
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
/usr/bin/python3 bench/desktop/sound_memory.py "$REPO" "${programs[@]}"
