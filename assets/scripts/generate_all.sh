#!/bin/sh
# Regenerates every picture and sound of the clock, then checks them.
# Needs Debian's python3-pil (run by /usr/bin/python3), fonts-dejavu-core, sox, lame.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
assets=$(dirname "$here")
export PYTHONDONTWRITEBYTECODE=1
/usr/bin/python3 "$here/gen_pictures.py" "$assets"
"$here/gen_sounds.sh" "$assets/sounds"
/usr/bin/python3 "$here/desktop_icons.py" "$assets"
/usr/bin/python3 "$here/make_preview.py" "$assets"
/usr/bin/python3 "$here/verify.py" "$assets"
