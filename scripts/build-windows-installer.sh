#!/usr/bin/env bash
# The Windows installer, Dorvane-setup.exe, from a folder that holds dorvane.exe
# and its files as the program expects them beside it:
#
#   bash scripts/build-windows-installer.sh STAGE_DIR OUT_DIR ICON
#
# ICON is the program's .ico (the Windows build makes it beside dorvane.exe's
# resources).
# The first settings come from the clock's own list (tools/first-settings, built
# for this machine in build-linux-core/); NSIS (Debian's makensis) builds the
# installer. Writes OUT_DIR/Dorvane-setup.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
STAGE=$(realpath "$1")
OUT=$(realpath -m "$2")
ICON=$(realpath "$3")
HOST=build-linux-core
JOBS=${JOBS:-$(nproc)}

[ -f "$STAGE/dorvane.exe" ] || { echo "build-windows-installer: no dorvane.exe in $STAGE" >&2; exit 1; }
command -v makensis >/dev/null || { echo "build-windows-installer: makensis missing (apt-get install nsis)" >&2; exit 1; }

cmake -S . -B "$HOST" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDORVANE_DESKTOP=none \
  -DDORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$HOST" -j "$JOBS" --target first-settings >/dev/null

mkdir -p "$OUT"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's data folder is its own folder: "Son" names the installed alarm.mp3
# (the installer's $DataDir is $INSTDIR, or its short form: packaging/windows/dorvane.nsi).
"$HOST/tools/first-settings" --key 'Software\Meltrin\Dorvane' --data-dir '$DataDir\' \
  --out "$work/first-settings.nsh"
version=$(sed -nE 's/^project\(Dorvane VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
makensis -V2 -DSTAGE="$STAGE" -DFIRST_SETTINGS="$work/first-settings.nsh" \
  -DICON="$ICON" -DVERSION="$version" -DOUTFILE="$OUT/Dorvane-setup.exe" \
  packaging/windows/dorvane.nsi
echo "build-windows-installer: $OUT/Dorvane-setup.exe"
