#!/usr/bin/env bash
# The clock of a user whose name is not ASCII, under Wine: a prefix made with
# USER=Łukasz (its profile folder C:\users\Łukasz; made once and reused, in
# <build>/wine-prefix-nonascii), on a private desktop with a compositor:
#   1. the installer, run silently, installs into
#      C:\users\Łukasz\AppData\Local\Programs\Dorvane; the installed clock shows
#      its face with no error box, and its close picture saves a "Son" that
#      names the installed alarm.mp3 (tests/wine/check_installed_face.py);
#      the silent uninstall removes the folder;
#   2. the same with an install folder chosen with /D=C:\Applis\Hélène\Dorvane-łąka.
#
#   bash tests/wine/non_ascii_check.sh SETUP.EXE [LINUX_BUILD]
#
# LINUX_BUILD holds tools/compose-face (default build-test, else
# build-linux-core). DORVANE_WIN_BUILD names the Windows build folder that
# holds the prefix (default build-win). Prints PASS/FAIL lines and ends with
# "N passed, M failed".
set -uo pipefail
SETUP=$(realpath "$1")
cd "$(dirname "$0")/../.." || exit
REPO=$(pwd)
BUILD=${DORVANE_WIN_BUILD:-build-win}
source scripts/tally.sh
source tests/wine/wine_prefix.sh
finish() { tally; [ "$failed" = 0 ]; exit; }

COMPOSE=
for dir in "${2:-build-test}" build-linux-core; do
  if [ -x "$dir/tools/compose-face" ]; then COMPOSE=$(realpath "$dir/tools/compose-face"); break; fi
done
[ -n "$COMPOSE" ] || { fail "no Linux compose-face to compare with"; finish; }
export COMPOSE_FACE="$COMPOSE"

source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start || { fail "the private desktop did not start"; finish; }
# The user's name reaches Wine as UTF-8 whatever the caller's locale; the
# ANSI code page stays 1252 (an English system).
export USER=Łukasz LC_ALL=C.UTF-8
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  vd_stop
}
trap cleanup EXIT

wine_prefix "$REPO/$BUILD/wine-prefix-nonascii" /dev/null --fonts ||
  { fail "making the Wine prefix of user $USER"; finish; }
check "the prefix's profile folder is C:\\users\\$USER" '[ -d "$WINEPREFIX/drive_c/users/$USER" ]'

KEY='HKCU\Software\Meltrin\Dorvane'
# One install: silent, to the folder given (empty: the installer's own choice,
# under the user's profile), the clock started and checked, a silent uninstall.
#   install_and_check WHAT WINDOWS_FOLDER LINUX_FOLDER [/D=FOLDER]
install_and_check() {
  local what=$1 folder=$2 unix=$3 status clock
  shift 3
  "$WINE" reg delete "$KEY" /f >/dev/null 2>&1
  timeout 120 "$WINE" "$SETUP" /S "$@"
  status=$?
  "$WINESERVER" -w
  check "$what: the installer ends with status 0 ($status) and installs dorvane.exe in $folder" \
    '[ "$status" = 0 ] && [ -f "$unix/dorvane.exe" ]'
  [ -f "$unix/dorvane.exe" ] || return
  for value in Position=Libre Haut=200 Gauche=300 Couleur=Pomme; do
    "$WINE" reg add "$KEY" /v "${value%%=*}" /t REG_SZ /d "${value#*=}" /f >/dev/null 2>&1
  done
  "$WINE" "$unix/dorvane.exe" >/dev/null 2>&1 &
  clock=$!
  /usr/bin/python3 tests/wine/check_installed_face.py --wine "$WINE" --what "$what" \
    --left 300 --top 200 --theme Pomme --alarm 0800 --pid "$clock" --sound "$unix/alarm.mp3" \
    >"$WINEPREFIX/check.log" 2>&1
  cat "$WINEPREFIX/check.log"
  passed=$((passed + $(grep -c '^PASS ' "$WINEPREFIX/check.log")))
  failed=$((failed + $(grep -c '^FAIL ' "$WINEPREFIX/check.log")))
  grep -q '^\(PASS\|FAIL\) ' "$WINEPREFIX/check.log" || fail "$what: the check of the face did not run"
  kill "$clock" 2>/dev/null
  "$WINE" taskkill /im dorvane.exe >/dev/null 2>&1
  wait "$clock" 2>/dev/null
  timeout 120 "$WINE" "$unix/uninstall.exe" /S
  "$WINESERVER" -w
  for _ in $(seq 1 50); do [ -e "$unix" ] || break; sleep 0.2; done
  check "$what: the uninstall removes the program folder" '[ ! -e "$unix" ]'
}

# 1. The installer's own folder, under the user's profile.
install_and_check "user $USER" "C:\\users\\$USER\\AppData\\Local\\Programs\\Dorvane" \
  "$WINEPREFIX/drive_c/users/$USER/AppData/Local/Programs/Dorvane"
# 2. A folder chosen on the installer's command line.
install_and_check "folder Hélène\\Dorvane-łąka" 'C:\Applis\Hélène\Dorvane-łąka' \
  "$WINEPREFIX/drive_c/Applis/Hélène/Dorvane-łąka" '/D=C:\Applis\Hélène\Dorvane-łąka'

"$WINE" reg delete "$KEY" /f >/dev/null 2>&1
finish
