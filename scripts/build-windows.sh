#!/usr/bin/env bash
# Builds the Windows program on Debian with mingw-w64, in one command:
#   out/windows/dorvane/               dorvane.exe (Release, one self-contained
#                                      program) with its pictures and sounds
#                                      beside it, as its data folder expects
#   out/windows/dorvane-windows.zip    that folder as a portable zip
#   out/windows/Dorvane-setup.exe      the installer, by scripts/build-windows-installer.sh
#
#   bash scripts/build-windows.sh
#
# The libraries for Windows come from scripts/build-windows-deps.sh (kept in
# build-win/deps, rebuilt only when their sources change) unless DORVANE_WIN_DEPS
# names a prefix that holds them already. Installs the packages it needs
# (scripts/install-deps.sh; DORVANE_SKIP_INSTALL=1 skips that). The build folder is build-win-release/, or the
# already configured Windows build that DORVANE_WIN_BUILD names (the tests'
# Debug build-win/, so that they try the installer without a second build).
set -euo pipefail
cd "$(dirname "$0")/.."
REPO=$(pwd)
JOBS=${JOBS:-$(nproc)}
BUILD=${DORVANE_WIN_BUILD:-build-win-release}
OUT=out/windows
STAGE="$OUT/dorvane"

if [ -z "${DORVANE_SKIP_INSTALL:-}" ]; then
  bash scripts/install-deps.sh
fi
if [ -z "${DORVANE_WIN_BUILD:-}" ]; then
  if [ -z "${DORVANE_WIN_DEPS:-}" ]; then
    bash scripts/build-windows-deps.sh build-win/deps
    DORVANE_WIN_DEPS="$REPO/build-win/deps/prefix"
  fi
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DDORVANE_WIN_DEPS="$DORVANE_WIN_DEPS" -DCMAKE_BUILD_TYPE=Release -DDORVANE_DESKTOP=win32 \
    -DDORVANE_BUILD_TESTS=OFF -DDORVANE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS" --target dorvane

# The program and, beside it, what its data folder holds.
rm -rf "$STAGE"
mkdir -p "$STAGE"
x86_64-w64-mingw32-strip -o "$STAGE/dorvane.exe" "$BUILD/src/platform/win32/dorvane.exe"
cp assets/sounds/alarm.mp3 assets/sounds/bip.mp3 assets/sounds/Infobulle.wav "$STAGE/"
cp -r assets/digits assets/themes assets/ui "$STAGE/"
cp assets/LICENSES.md "$STAGE/"

rm -f "$OUT/dorvane-windows.zip"
# Python's zipfile where the zip program is not installed.
if command -v zip >/dev/null; then
  (cd "$OUT" && zip -qr -X dorvane-windows.zip dorvane)
else
  (cd "$OUT" && python3 -m zipfile -c dorvane-windows.zip dorvane)
fi
echo "built $STAGE/dorvane.exe and $OUT/dorvane-windows.zip"

# The installer (Dorvane-setup.exe), made from the staged folder by NSIS.
bash scripts/build-windows-installer.sh "$STAGE" "$OUT" "$BUILD/src/platform/win32/dorvane.ico"
