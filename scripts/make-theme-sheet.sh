#!/usr/bin/env bash
# Draws docs/themes.png: the clock face in its six colour themes side by
# side, each composed by compose-face exactly as the clock composes it and
# blended over a desktop colour the way the screen shows it.
#   bash scripts/make-theme-sheet.sh [OUT.png] [--time HHMM] [--alarm HHMM]
set -euo pipefail
cd "$(dirname "$0")/.."
REPO=$(pwd)

OUT=docs/themes.png
TIME=1042
ALARM=0730
while [ $# -gt 0 ]; do
  case "$1" in
    --time) TIME=$2; shift ;;
    --alarm) ALARM=$2; shift ;;
    *) OUT=$1 ;;
  esac
  shift
done

TOOL=${COMPOSE_FACE:-}
if [ -z "$TOOL" ]; then
  bash scripts/install-deps.sh >/dev/null
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDORVANE_WERROR=OFF \
    -DDORVANE_BUILD_TESTS=OFF -DDORVANE_BUILD_BENCH=OFF >/dev/null
  cmake --build build -j "${JOBS:-$(nproc)}" --target compose-face >/dev/null
  TOOL="$REPO/build/tools/compose-face"
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
for word in Marine Pomme Grenadine Ambre Violette Anthracite; do
  "$TOOL" --theme "$word" --time "$TIME" --alarm "$ALARM" --assets "$REPO/assets" \
    --out "$TMP/$word.png" --raw "$TMP/$word.bgra"
done

mkdir -p "$(dirname "$OUT")"
/usr/bin/python3 - "$TMP" "$OUT" <<'PY'
import sys
from PIL import Image, ImageDraw, ImageFont

tmp, out = sys.argv[1], sys.argv[2]
themes = [("Marine", "Aqua Blue"), ("Pomme", "Green Apple"), ("Grenadine", "Pomegranate"),
          ("Ambre", "Clear Amber"), ("Violette", "Sweet Violet"), ("Anthracite", "Anthracite")]
desk = (58, 110, 165)  # the desktop colour the end-to-end tests use
font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13)
bold = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 13)
faces = []
for word, caption in themes:
    w, h = Image.open("%s/%s.png" % (tmp, word)).size
    raw = open("%s/%s.bgra" % (tmp, word), "rb").read()
    img = Image.new("RGB", (w, h))
    px = img.load()
    for y in range(h):
        for x in range(w):
            i = (y * w + x) * 4
            b, g, r, a = raw[i:i + 4]
            if a >= 240:  # shown opaque
                px[x, y] = (r, g, b)
            else:  # premultiplied colour over the desktop
                k = 1 - a / 255.0
                px[x, y] = tuple(min(255, round(c + k * d)) for c, d in zip((r, g, b), desk))
    faces.append((word, caption, img))

cols, pad, text_h = 3, 16, 40
fw, fh = faces[0][2].size
sheet = Image.new("RGB", (cols * (fw + pad) + pad, 2 * (fh + text_h + pad) + pad), desk)
d = ImageDraw.Draw(sheet)
for n, (word, caption, img) in enumerate(faces):
    x = pad + (n % cols) * (fw + pad)
    y = pad + (n // cols) * (fh + text_h + pad)
    sheet.paste(img, (x, y))
    d.text((x + fw // 2, y + fh + 6), caption, fill=(255, 255, 255), font=bold, anchor="mt")
    d.text((x + fw // 2, y + fh + 23), '"Couleur" = %s' % word, fill=(220, 230, 240), font=font,
           anchor="mt")
sheet.save(out, optimize=True)
print(out)
PY
