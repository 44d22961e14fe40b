#!/usr/bin/env bash
# dorvane.exe's alarm heard through whole minutes under Wine (check_alarm_minutes.py):
# the preview played again after its end, the MP3 alarm with the loop box clear and
# ticked, and the program's own tones when no sound can be played; with the alarm's
# onset beside a bare MCI program's. Three recorded minutes and about a minute more.
#
#   bash tests/wine/alarm_minutes.sh
#
# DORVANE_WIN_DESKTOP_BUILD=<folder> is a Windows build folder configured with
# DORVANE_DESKTOP=win32 (default build-win); dorvane.exe and bare_mci_alarm.exe are
# built there. The Wine prefix is the build's wine-desktop-prefix (tests/wine/run_desktop.sh
# makes the same), made here when missing. Ends with "N passed, M failed" and a
# non-zero status on any failure. Logs in out/logs/wine-alarm-*.log.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit
REPO=$(pwd)
JOBS=${JOBS:-$(nproc)}
BUILD=${DORVANE_WIN_DESKTOP_BUILD:-build-win}
LOGS="$REPO/out/logs"
mkdir -p "$LOGS"

say_failed() { echo "FAIL $1"; echo "0 passed, 1 failed"; exit 1; }

cmake --build "$BUILD" -j "$JOBS" --target dorvane bare_mci_alarm >"$LOGS/wine-alarm-build.log" 2>&1 ||
  { tail -30 "$LOGS/wine-alarm-build.log"; say_failed "building dorvane.exe and bare_mci_alarm.exe"; }
EXE_DIR="$REPO/$BUILD/src/platform/win32"

# A copy of the program beside its pictures and sounds, its bundled alarm.mp3 broken.
WORK="$REPO/$BUILD/alarm-minutes"
rm -rf "$WORK"
mkdir -p "$WORK/broken"
cp -a "$EXE_DIR"/dorvane.exe "$EXE_DIR"/*.mp3 "$EXE_DIR"/*.wav "$EXE_DIR"/themes "$EXE_DIR"/digits \
  "$EXE_DIR"/ui "$WORK/broken/" || say_failed "copying the program"
printf 'ID3 but nothing after it' >"$WORK/broken/alarm.mp3"

own_desktop=0
if [ -z "${VD_DIR:-}" ]; then
  source scripts/virtual-desktop.sh
  VD_QUIET=1 vd_start --no-compositor || say_failed "the private desktop did not start"
  own_desktop=1
fi
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
export WINEPREFIX="$REPO/$BUILD/wine-desktop-prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" WINELOADER="$WINE"
SECOND_PREFIX="$REPO/$BUILD/wine-alarm-prefix"
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  WINEPREFIX="$SECOND_PREFIX" "$WINESERVER" -k 2>/dev/null || true
  if [ "$own_desktop" = 1 ]; then vd_stop; fi
}
trap cleanup EXIT

# Two prefixes, so that one clock can start while the other rings.
for prefix in "$WINEPREFIX" "$SECOND_PREFIX"; do
  [ -f "$prefix/.dorvane-ready" ] && continue
  rm -rf "$prefix"
  WINEPREFIX="$prefix" "$WINE" wineboot --init >>"$LOGS/wine-alarm-prefix.log" 2>&1 &&
    WINEPREFIX="$prefix" "$WINESERVER" -w || say_failed "making the Wine prefix $prefix"
  cp /usr/share/wine/fonts/{ms_sans_serif.ttf,sserife.fon,tahoma.ttf,tahomabd.ttf,marlett.ttf} \
    "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
  touch "$prefix/.dorvane-ready"
done

/usr/bin/python3 tests/wine/check_alarm_minutes.py --wine "$WINE" --exe "$EXE_DIR/dorvane.exe" \
  --broken-exe "$WORK/broken/dorvane.exe" --bare "$REPO/$BUILD/tests/bare_mci_alarm.exe" \
  --work "$WORK" --prefixes "$WINEPREFIX" "$SECOND_PREFIX" 2>&1 | tee "$LOGS/wine-alarm-check.log"
status=${PIPESTATUS[0]}
passed=$(grep -c '^PASS ' "$LOGS/wine-alarm-check.log")
failed=$(grep -c '^FAIL ' "$LOGS/wine-alarm-check.log")
[ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
