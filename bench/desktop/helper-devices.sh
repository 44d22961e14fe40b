#!/usr/bin/env bash
# One sound helper for every device, or one each: the helper's memory (RSS, PSS) with one
# device that played the bundled bip.mp3, with a second device played in it, and two
# helpers of one device each; on a private desktop with a private PulseAudio.
#
#   bash bench/desktop/helper-devices.sh [BUILD_DIR]      (default build-bench)
# Not run by CI.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(realpath -m "${1:-build-bench}")
source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start --size 1280x800x24
/usr/bin/python3 bench/desktop/helper_devices.py "$BUILD" "$PWD/assets/sounds/bip.mp3"
