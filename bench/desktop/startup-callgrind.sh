#!/usr/bin/env bash
# Instructions of the clock's start-up, up to its event loop (AlphaForm shown, the
# first face composed and presented, the main window readied), counted by callgrind
# on a private desktop (Xvfb 1280x800, openbox, picom, a private PulseAudio) with
# its own settings (theme Marine, alarm off, a remembered place). Instructions are
# not time: the load of other programs does not change them.
#
#   bash bench/desktop/startup-callgrind.sh BUILD_DIR [OUT_DIR]
# BUILD_DIR: a build with symbols (RelWithDebInfo). OUT_DIR (default a temporary
# folder) keeps callgrind.out.* and the annotated listing start-up.txt.
# Prints the instructions of main before the loop, and its largest callees.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(realpath "${1:?usage: startup-callgrind.sh BUILD_DIR [OUT_DIR]}")
OUT=$(realpath -m "${2:-$(mktemp -d /tmp/dorvane-callgrind.XXXXXX)}")
mkdir -p "$OUT"
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start --size 1280x800x24

RUN=$(mktemp -d /tmp/dorvane-cg-run.XXXXXX)
mkdir -p "$RUN/config/Meltrin" "$RUN/rt" "$RUN/home"
chmod 700 "$RUN/rt"
cat >"$RUN/config/Meltrin/Dorvane.conf" <<EOF
[Dorvane]
Position=Libre
Haut=300
Gauche=400
Couleur=Marine
Décalage=1
Boucle=Désactivée
Son=$BUILD/src/platform/qt/alarm.mp3
Alarme=Désactivée
Heure=06
Minutes=45
EOF

# The profile is cut where the event loop starts: part 1 is the whole start-up.
rm -f "$OUT"/callgrind.out.*
XDG_CONFIG_HOME="$RUN/config" XDG_RUNTIME_DIR="$RUN/rt" HOME="$RUN/home" \
  valgrind --tool=callgrind --callgrind-out-file="$OUT/callgrind.out.%p" \
  --dump-before='dorvane::QtEventLoop::run()' \
  "$BUILD/src/platform/qt/dorvane" >/dev/null 2>"$OUT/valgrind.log" &
PID=$!
# Wait for the start-up's part, then end the clock as a session end would.
for _ in $(seq 600); do
  ls "$OUT"/callgrind.out.*.1 >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
kill -TERM "$PID" 2>/dev/null || true
wait "$PID" || true
rm -rf "$RUN"

PART=$(ls "$OUT"/callgrind.out.*.1 | head -1)
callgrind_annotate --inclusive=yes --threshold=100 "$PART" >"$OUT/start-up.txt" 2>/dev/null
echo "profile: $PART"
grep -E ' (\*|[^ ]*)main( |$)|[^:]main \[' "$OUT/start-up.txt" | head -3 || true
grep -E 'dorvane::(Session::Run|TForm1::FormCreate|MainWindowView::attach|LoadFaceAssets|LoadUiAssets|PrepareGlyph|ComposeFace|TForm1::ClockTick)|QApplication::QApplication' \
  "$OUT/start-up.txt" | head -20
