# The Wine that the Windows tests run under, and their private prefixes:
#   source tests/wine/wine_prefix.sh
#   wine_prefix FOLDER LOG [--fonts] || ...   # exports WINEPREFIX and the rest
# A prefix is made once (wineboot) and reused while it holds the current user's
# profile folder; --fonts copies Wine's own MS Sans Serif, Tahoma and Marlett
# (fonts-wine) into it, the fonts of the program's controls. Fails, with
# wineboot's output in LOG, when the prefix cannot be made.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64

wine_prefix() {
  local folder="$1" log="$2" fonts="${3:-}"
  export WINEPREFIX="$folder" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=" WINELOADER="$WINE"
  local ready="$WINEPREFIX/.dorvane-ready"
  if [ -f "$ready" ] && [ -d "$WINEPREFIX/drive_c/users/${USER:-$(id -un)}" ]; then return 0; fi
  rm -rf "$WINEPREFIX"
  { "$WINE" wineboot --init && "$WINESERVER" -w; } >"$log" 2>&1 || return 1
  if [ "$fonts" = --fonts ]; then
    cp /usr/share/wine/fonts/{ms_sans_serif.ttf,sserife.fon,tahoma.ttf,tahomabd.ttf,marlett.ttf} \
      "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  touch "$ready"
}
