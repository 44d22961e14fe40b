#!/usr/bin/env bash
# dorvane.exe end to end under Wine: builds the Windows program and the tests of
# its adapters (build-win-desktop/, Debug, warnings as errors, against the
# libraries of build-win/deps), runs win32_tests.exe, starts the program
# on a private desktop with a compositor (scripts/virtual-desktop.sh) in a
# private 64-bit Wine prefix (made once, with Wine's own fonts) whose settings
# key holds a stored place and a theme, and checks it from outside
# (check_desktop.py): both windows at the stored place, a second start ends at
# once with status 0, the face on screen equals compose-face's face blended over
# the root colour within 2 levels, the hand cursor over the close picture, the
# alarm heard within 1.5 s of its minute from the private PulseAudio's null sink
# (its sound file missing: the bundled one stands in), and the close picture
# writes every value to the registry in its stored form and ends; started again,
# the end of the Windows session does the same. Started once more, its menu at
# the first opening (check_menu.py): no hint over it, the item picture clear of
# its caption and transparent, the submenu's arrow. Started at 192 and at 144 DPI
# (check_scale.py): both windows 404 x 280 (303 x 210) at the stored place, the
# face equal to compose-face --scale 2's (1.5's), a drag in device pixels, the 2x
# hand cursor, the place stored in device pixels.
#
#   bash tests/wine/run_desktop.sh [LINUX_BUILD]
#
# DORVANE_WIN_DESKTOP_BUILD=<folder> builds in a Windows build folder already
# configured with DORVANE_DESKTOP=win32 instead; DORVANE_WIN_ADAPTER_TESTS=0 skips
# win32_tests.exe where the caller runs it already. The prefix is always this
# script's own (a prefix in use by another desktop would show the clock there).
# LINUX_BUILD holds tools/compose-face (default build-test, else build-linux-core,
# as scripts/test-windows.sh leaves them). Ends with "N passed, M failed" and a
# non-zero status on any failure. Logs in out/logs/wine-desktop-*.log.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit
REPO=$(pwd)
JOBS=${JOBS:-$(nproc)}
BUILD=${DORVANE_WIN_DESKTOP_BUILD:-build-win-desktop}
DEPS=${DORVANE_WIN_DEPS:-$REPO/build-win/deps/prefix}
LOGS="$REPO/out/logs"
mkdir -p "$LOGS"

say_failed() { echo "FAIL $1"; echo "0 passed, 1 failed"; exit 1; }

RUN_ADAPTER_TESTS=${DORVANE_WIN_ADAPTER_TESTS:-1}
TARGETS=(dorvane)
[ "$RUN_ADAPTER_TESTS" = 0 ] || TARGETS+=(win32_tests)
if ! { cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
         -DDORVANE_WIN_DEPS="$DEPS" -DCMAKE_BUILD_TYPE=Debug -DDORVANE_WERROR=ON \
         -DDORVANE_DESKTOP=win32 -DDORVANE_BUILD_BENCH=OFF &&
       cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]}"; } >"$LOGS/wine-desktop-build.log" 2>&1; then
  tail -30 "$LOGS/wine-desktop-build.log"
  say_failed "building dorvane.exe"
fi
EXE="$REPO/$BUILD/src/platform/win32/dorvane.exe"

COMPOSE=
for dir in "${1:-build-test}" build-linux-core; do
  if [ -x "$dir/tools/compose-face" ]; then COMPOSE=$(realpath "$dir/tools/compose-face"); break; fi
done
[ -n "$COMPOSE" ] || say_failed "no Linux compose-face to compare with (build-test or build-linux-core)"
export COMPOSE_FACE="$COMPOSE"

source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start || say_failed "the private desktop did not start"
source tests/wine/wine_prefix.sh
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  vd_stop
}
trap cleanup EXIT

wine_prefix "$REPO/$BUILD/wine-desktop-prefix" "$LOGS/wine-desktop-prefix.log" --fonts ||
  say_failed "making the Wine prefix"

# The adapters' own tests (tests/win32), one PASS or FAIL line each.
: >"$LOGS/wine-desktop-check.log"
if [ "$RUN_ADAPTER_TESTS" != 0 ]; then
  timeout 300 "$WINE" "$BUILD/tests/win32_tests.exe" --gtest_color=no 2>&1 | tr -d '\r' \
    >"$LOGS/wine-desktop-adapters.log"
  sed -nE 's/^\[       OK \] ([^ ]+).*/PASS \1/p; s/^\[  FAILED  \] ([^ ,]+) \(.*/FAIL \1/p' \
    "$LOGS/wine-desktop-adapters.log" | tee -a "$LOGS/wine-desktop-check.log"
  grep -q '^\[  PASSED  \]' "$LOGS/wine-desktop-adapters.log" ||
    grep -q '^\[  FAILED  \]' "$LOGS/wine-desktop-adapters.log" ||
    echo "FAIL win32_tests.exe did not finish" | tee -a "$LOGS/wine-desktop-check.log"
fi

# A settings key with a stored place and a theme, the alarm armed for the first minute
# that starts at least 25 s from now, its sound a file that does not exist (the bundled
# "alarm.mp3" stands in). The donation counter is left out, as on a first start.
KEY='HKCU\Software\Meltrin\Dorvane'
ALARM_AT=$((($(date +%s) + 25 + 59) / 60 * 60))
ALARM=$(date -d "@$ALARM_AT" +%H%M)
SETTINGS=(Alarme=Activée Démarrage=Manuel Position=Libre Haut=200 Gauche=300
  Boucle=Désactivée 'Son=C:\Dorvane absent\réveil.mp3' "Heure=${ALARM:0:2}"
  "Minutes=${ALARM:2:2}" Couleur=Pomme Bouton=Affiché)
"$WINE" reg delete "$KEY" /f >/dev/null 2>&1
for value in "${SETTINGS[@]}"; do
  "$WINE" reg add "$KEY" /v "${value%%=*}" /t REG_SZ /d "${value#*=}" /f >/dev/null 2>&1 ||
    say_failed "writing the settings key"
done

"$WINE" "$EXE" >"$LOGS/wine-desktop-clock.log" 2>&1 &
clock=$!
/usr/bin/python3 tests/wine/check_desktop.py --wine "$WINE" --exe "$EXE" --left 300 --top 200 \
  --theme Pomme --alarm "$ALARM" --alarm-at "$ALARM_AT" --pid "$clock" --settings "${SETTINGS[@]}" \
  2>&1 | tee -a "$LOGS/wine-desktop-check.log"
status=${PIPESTATUS[0]}
kill "$clock" 2>/dev/null

# The menu at its first opening (check_menu.py), in a clock started afresh.
"$WINE" "$EXE" >>"$LOGS/wine-desktop-clock.log" 2>&1 &
clock=$!
/usr/bin/python3 tests/wine/check_menu.py --left 300 --top 200 --exe "$EXE" 2>&1 |
  tee -a "$LOGS/wine-desktop-check.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
kill "$clock" 2>/dev/null

# The clock on a 2x and a 1.5x screen (check_scale.py): LogPixels 192, then 144, in the
# prefix, where Wine 8 reads the DPI of its screens (HKCU\Control Panel\Desktop), each
# started from the place stored above; the prefix back at 96 DPI after.
DPI_KEY='HKCU\Control Panel\Desktop'
for dpi in 192 144; do
  "$WINE" reg add "$DPI_KEY" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  "$WINE" reg add "$KEY" /v Haut /t REG_SZ /d 200 /f >/dev/null 2>&1
  "$WINE" reg add "$KEY" /v Gauche /t REG_SZ /d 300 /f >/dev/null 2>&1
  "$WINE" "$EXE" >>"$LOGS/wine-desktop-clock.log" 2>&1 &
  clock=$!
  /usr/bin/python3 tests/wine/check_scale.py --wine "$WINE" --left 300 --top 200 --theme Pomme \
    --alarm "$ALARM" --pid "$clock" --dpi "$dpi" 2>&1 | tee -a "$LOGS/wine-desktop-check.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  kill "$clock" 2>/dev/null
done
"$WINE" reg delete "$DPI_KEY" /v LogPixels /f >/dev/null 2>&1
passed=$(grep -c '^PASS ' "$LOGS/wine-desktop-check.log")
failed=$(grep -c '^FAIL ' "$LOGS/wine-desktop-check.log")
[ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
