#!/usr/bin/env bash
# The Windows installer under Wine: a silent per-user install, the files and the
# first settings it writes, a second install that keeps the user's settings,
# the installed clock starting, and a silent uninstall that removes the Run
# value and the files and keeps the settings.
#
#   bash tests/wine/installer_check.sh SETUP.EXE
#
# Runs in the Wine prefix and desktop of its caller (scripts/test-windows.sh):
# WINEPREFIX, WINELOADER and DISPLAY set; the prefix is left as it found it
# (no Dorvane key, no install). Prints PASS/FAIL lines and ends with
# "N passed, M failed".
set -uo pipefail
SETUP=$(realpath "$1")
WINE=${WINELOADER:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver64}
KEY='HKCU\Software\Meltrin\Dorvane'
RUN='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
source "$(dirname "$0")/../../scripts/tally.sh"

EXPORT=$(mktemp --suffix=.reg)
trap 'rm -f "$EXPORT"' EXIT
win_path_of_tmp() { "$WINE" winepath -w "$EXPORT" 2>/dev/null | tr -d '\r'; }
win_path() { "$WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# The value's text as `reg query` prints it, or nothing.
reg_value() {
  "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -nE "s/^ +$2 +REG_[A-Z_]+ +(.*)$/\1/p"
}

"$WINE" reg delete "$KEY" /f >/dev/null 2>&1
"$WINE" reg delete "$RUN" /v Dorvane /f >/dev/null 2>&1
local_app_data=$("$WINE" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
install_dir="$local_app_data\\Programs\\Dorvane"
install_unix=$(win_path "$install_dir")
programs_unix=$(win_path "$("$WINE" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")

# 1. A silent install, as a user (the installer asks for no administrator rights).
timeout 120 "$WINE" "$SETUP" /S
status=$?
"$WINESERVER" -w
check "the installer ends with status 0 ($status)" '[ "$status" = 0 ]'
check "dorvane.exe is installed in $install_dir" '[ -f "$install_unix/dorvane.exe" ]'
check "the sounds lie beside it" '[ -f "$install_unix/alarm.mp3" ] && [ -f "$install_unix/bip.mp3" ]'
check "an uninstaller is installed" '[ -f "$install_unix/uninstall.exe" ]'
check "a Start-menu shortcut exists" '[ -f "$programs_unix/Dorvane.lnk" ]'
check "the first settings are written (Couleur = Marine)" '[ "$(reg_value "$KEY" Couleur)" = Marine ]'
check "the first alarm sound is the installed alarm.mp3" \
  '[ "$(reg_value "$KEY" Son)" = "$install_dir\\alarm.mp3" ]'
# `reg query` prints in the console's code page: the export (UTF-16) tells the
# stored characters.
"$WINE" reg export "$KEY" "$(win_path_of_tmp)" /y >/dev/null 2>&1
"$WINESERVER" -w
check "accented names and values are stored (Alarme = Désactivée, Décalage = 57)" \
  'iconv -f UTF-16 -t UTF-8 "$EXPORT" | tr -d "\r" | grep -qx "\"Alarme\"=\"Désactivée\"" &&
   iconv -f UTF-16 -t UTF-8 "$EXPORT" | tr -d "\r" | grep -qx "\"Décalage\"=\"57\""'

# 2. A reinstall keeps what the user set.
"$WINE" reg add "$KEY" /v Couleur /d Ambre /f >/dev/null 2>&1
timeout 120 "$WINE" "$SETUP" /S
"$WINESERVER" -w
check "a reinstall keeps the user's settings (Couleur = Ambre)" '[ "$(reg_value "$KEY" Couleur)" = Ambre ]'

# 3. The installed clock starts, and ends on request saving its settings.
if [ -n "${DORVANE_CHECK_START:-1}" ] && [ "${DORVANE_CHECK_START:-1}" != 0 ]; then
  "$WINE" "$install_unix/dorvane.exe" &
  clock=$!
  started=0
  for _ in $(seq 1 100); do
    if xdotool search --onlyvisible --name '^Dorvane$' >/dev/null 2>&1; then started=1; break; fi
    sleep 0.2
  done
  check "the installed clock starts and shows its window" '[ "$started" = 1 ]'
  "$WINE" taskkill /im dorvane.exe >/dev/null 2>&1
  for _ in $(seq 1 50); do kill -0 "$clock" 2>/dev/null || break; sleep 0.2; done
  kill "$clock" 2>/dev/null
  wait "$clock" 2>/dev/null
fi

# 4. A silent uninstall: files, shortcut and Run value go, the settings stay.
"$WINE" reg add "$RUN" /v Dorvane /d "\"$install_dir\\dorvane.exe\"" /f >/dev/null 2>&1
timeout 120 "$WINE" "$install_unix/uninstall.exe" /S
"$WINESERVER" -w
# The uninstaller copies itself to a temporary folder and runs from there.
for _ in $(seq 1 50); do [ -e "$install_unix" ] || break; sleep 0.2; done
check "the uninstall removes the program folder" '[ ! -e "$install_unix" ]'
check "the uninstall removes the Start-menu shortcut" '[ ! -e "$programs_unix/Dorvane.lnk" ]'
check "the uninstall removes the Run value" '[ -z "$(reg_value "$RUN" Dorvane)" ]'
check "a silent uninstall keeps the settings" '[ "$(reg_value "$KEY" Couleur)" = Ambre ]'

"$WINE" reg delete "$KEY" /f >/dev/null 2>&1
tally
[ "$failed" = 0 ]
