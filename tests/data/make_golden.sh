#!/bin/sh
# Remakes the golden composed face from the current artwork, then checks it
# against the independent Python composition. Usage: make_golden.sh BUILD_DIR
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: make_golden.sh BUILD_DIR (holding tools/compose-face)}
"$build/tools/compose-face" --theme Marine --time 0729 --alarm 0645 \
    --out "${TMPDIR:-/tmp}/golden_marine_0729_0645.png" --raw "$here/golden_marine_0729_0645.bgra"
/usr/bin/python3 "$here/reference_compose.py" --golden "$here/golden_marine_0729_0645.bgra"
