#!/usr/bin/env bash
# The Debian package, checked as a user would meet it:
#   1. built by scripts/build-package.sh (a Release build in build-package/);
#   2. its contents and Depends, lintian (no errors; warnings printed), the launcher
#      (desktop-file-validate) and the metainfo (appstreamcli validate --no-net);
#   3. installed with apt-get, every file in place, the installed clock run on the
#      private desktop (its face, the date chime, its window class, its autostart entry:
#      tests/e2e/test_package.py);
#   4. purged: none of its files is left (the user's settings are never the package's).
# Needs root or sudo (apt-get). Refuses to run when a dorvane package is installed already.
# Prints PASS/FAIL lines and ends with "N passed, M failed"; non-zero status on a failure.
set -uo pipefail
cd "$(dirname "$0")/.."
REPO=$(pwd)
BUILD=${BUILD_PACKAGE:-build-package}
LOGS="$REPO/out/logs"
mkdir -p "$LOGS"
SUDO=()
[ "$(id -u)" -ne 0 ] && SUDO=(sudo)
APT=("${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=900)

TALLY_LABEL="package: "
source scripts/tally.sh
finish() { tally; [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]; exit; }

if dpkg-query -W -f='${db:Status-Abbrev}' dorvane 2>/dev/null | grep -q '^i'; then
  fail "a dorvane package is installed on this machine already; not touching it"
  finish
fi

# 1. Build.
if deb=$(bash scripts/build-package.sh "$BUILD" 2>"$LOGS/package-build.log" | tail -1) &&
   [ -f "$deb" ]; then
  pass "built $(basename "$deb")"
else
  tail -30 "$LOGS/package-build.log"
  fail "the package did not build (out/logs/package-build.log)"
  finish
fi

# 2. Contents, Depends, lintian, validators.
files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
launcher=$(grep -E '^/usr/share/applications/[^/]+\.desktop$' <<<"$files" | head -1)
app_id=$(basename "$launcher" .desktop)
missing=()
for f in /usr/bin/dorvane /usr/lib/x86_64-linux-gnu/dorvane/dorvane-sound.so \
         /usr/share/dorvane/alarm.mp3 /usr/share/dorvane/bip.mp3 \
         /usr/share/dorvane/Infobulle.wav /usr/share/dorvane/themes/Marine/face.png \
         /usr/share/dorvane/digits/LA/0.png /usr/share/dorvane/ui/icon-256.png \
         /usr/share/dorvane/themes/Marine/face@2x.png /usr/share/dorvane/digits/LA/0@2x.png \
         /usr/share/dorvane/ui/stop@2x.gif \
         "/usr/share/metainfo/$app_id.metainfo.xml" /usr/share/man/man1/dorvane.1.gz \
         /usr/share/doc/dorvane/copyright /usr/share/doc/dorvane/changelog.gz \
         "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
  grep -qxF "$f" <<<"$files" || missing+=("$f")
done
for side in 16 22 24 32 48 64 128 256; do
  f="/usr/share/icons/hicolor/${side}x${side}/apps/$app_id.png"
  grep -qxF "$f" <<<"$files" || missing+=("$f")
done
if [ -n "$launcher" ] && [ ${#missing[@]} -eq 0 ]; then
  pass "contents: program, sound module, pictures, sounds, launcher $app_id, icons, metainfo, man page"
else
  fail "contents: missing ${missing[*]:-the launcher}"
fi

depends=$(dpkg-deb -f "$deb" Depends)
need=(libc6 libqt6widgets6 libgstreamer1.0-0 libglib2.0-0 libpng16-16 gstreamer1.0-plugins-base
      gstreamer1.0-plugins-good gstreamer1.0-plugins-bad timgm6mb-soundfont qt6-qpa-plugins)
absent=()
for p in "${need[@]}"; do grep -qE "(^|, )$p( |,|$)" <<<"$depends" || absent+=("$p"); done
if [ ${#absent[@]} -eq 0 ]; then pass "Depends: $depends"; else fail "Depends lacks ${absent[*]}: $depends"; fi

if command -v lintian >/dev/null; then
  lintian --no-tag-display-limit "$deb" >"$LOGS/lintian.log" 2>&1
  if grep -q '^E: ' "$LOGS/lintian.log"; then
    grep '^E: ' "$LOGS/lintian.log"
    fail "lintian reports errors (out/logs/lintian.log)"
  else
    pass "lintian: no errors; $(grep -c '^W: ' "$LOGS/lintian.log") warnings"
    grep '^W: ' "$LOGS/lintian.log" | sed 's/^/    /'
  fi
else
  fail "lintian is not installed (scripts/install-deps.sh)"
fi

extract=$(mktemp -d)
trap 'rm -rf "$extract"' EXIT
dpkg-deb -x "$deb" "$extract"
if out=$(desktop-file-validate "$extract$launcher" 2>&1) && [ -z "$out" ]; then
  pass "desktop-file-validate $app_id.desktop"
else
  fail "desktop-file-validate: $out"
fi
if out=$(appstreamcli validate --no-net "$extract/usr/share/metainfo/$app_id.metainfo.xml" 2>&1); then
  pass "appstreamcli validate --no-net $app_id.metainfo.xml"
else
  fail "appstreamcli validate: $out"
fi

# 3. Install; purge whatever happens next.
installed=0
purge() {
  [ "$installed" = 1 ] || return 0
  "${APT[@]}" purge dorvane >"$LOGS/package-purge.log" 2>&1
  installed=0
}
trap 'purge; rm -rf "$extract"' EXIT
if "${APT[@]}" install --no-install-recommends "$deb" >"$LOGS/package-install.log" 2>&1; then
  installed=1
  pass "apt-get install ./$(basename "$deb")"
else
  tail -20 "$LOGS/package-install.log"
  fail "apt-get install failed (out/logs/package-install.log)"
  finish
fi
listed=$(dpkg -L dorvane)
gone=()
for f in $(grep -v '/$' <<<"$files"); do [ -e "$f" ] || gone+=("$f"); done
if [ ${#gone[@]} -eq 0 ] && [ -x /usr/bin/dorvane ]; then
  pass "every file of the package is installed"
else
  fail "installed files missing: ${gone[*]}"
fi

e2e_log="$LOGS/package-e2e.log"
DORVANE_INSTALLED=/usr/bin/dorvane DORVANE_LAUNCHER="$launcher" \
DORVANE_BIN="$REPO/$BUILD/src/platform/qt/dorvane" COMPOSE_FACE="$REPO/$BUILD/tools/compose-face" \
  /usr/bin/python3 tests/e2e/run_e2e.py -k InstalledClockTest >"$e2e_log" 2>&1
if grep -qE '^1 passed, 0 failed$' "$e2e_log"; then
  pass "the installed clock runs: face, date chime, window class, autostart entry"
else
  grep -E '^(FAIL|SKIP|     )' "$e2e_log" | head -20
  fail "the installed clock (out/logs/package-e2e.log)"
fi

# 4. Purge: nothing of the package may stay behind.
purge
if [ "$installed" = 0 ] && ! dpkg-query -W -f='${db:Status-Abbrev}' dorvane 2>/dev/null | grep -q '^[ic]'; then
  left=()
  while read -r f; do
    case "$f" in '' | /.) continue ;; esac
    if [ -d "$f" ] && [ ! -L "$f" ]; then
      # A folder stays only when another package owns it.
      dpkg -S "$f" >/dev/null 2>&1 || left+=("$f")
    elif [ -e "$f" ] || [ -L "$f" ]; then
      left+=("$f")
    fi
  done <<<"$listed"
  if [ ${#left[@]} -eq 0 ]; then pass "apt-get purge dorvane leaves none of its files"
  else fail "left after purge: ${left[*]}"; fi
else
  fail "apt-get purge dorvane failed (out/logs/package-purge.log)"
fi
finish
