#!/usr/bin/env bash
# The clock on Windows: cross-builds the core, its tests, compose-face and
# dorvane.exe with mingw-w64 and runs them under Wine, on a Debian 12 machine:
#   1. libpng and GoogleTest for Windows (scripts/build-windows-deps.sh; kept
#      in build-win/deps and rebuilt only when their sources change),
#   2. build-win/: Debug, warnings as errors, DORVANE_DESKTOP=win32,
#   3. each program links only DLLs that Windows ships (one self-contained .exe),
#   4. unit_tests.exe under wine64 in a private prefix (build-win/wine-prefix,
#      made once and reused), holding the same tests as the Linux build's,
#   5. win32_tests.exe under Wine: the Windows adapters for real (registry,
#      Run key, instance mutex, MCI sound played to the desktop's PulseAudio),
#   6. compose-face.exe under Wine writes the same face bytes as the Linux
#      compose-face, one face per theme.
#   7. dorvane.exe itself under Wine, checked from outside
#      (tests/wine/run_desktop.sh), and its alarm heard through whole
#      minutes (tests/wine/alarm_minutes.sh),
#   8. the zip and installer made from this build (scripts/build-windows.sh)
#      and the installer tried under Wine (tests/wine/installer_check.sh),
#   9. the installer and the installed clock for a user named "Łukasz", and in
#      a folder with "é" and "ł" (tests/wine/non_ascii_check.sh).
#
#   bash scripts/test-windows.sh [LINUX_BUILD]
#
# LINUX_BUILD is a Linux build folder with tests/unit_tests and
# tools/compose-face (default build-test, as scripts/test-all.sh makes it);
# without them the script builds the two in build-linux-core/. Runs inside
# the private desktop of scripts/virtual-desktop.sh (its own unless it already
# runs in one). Ends with one plain line "N passed, M failed" and a non-zero
# status on any failure. Logs in out/logs/windows-*.log. DORVANE_SKIP_INSTALL=1
# skips scripts/install-deps.sh (test-all.sh has run it already).
set -uo pipefail
cd "$(dirname "$0")/.." || exit
REPO=$(pwd)
JOBS=${JOBS:-$(nproc)}
LINUX_BUILD=${1:-build-test}
BUILD=build-win
LOGS="$REPO/out/logs"
mkdir -p "$LOGS"

source scripts/tally.sh
source tests/wine/wine_prefix.sh
t_start=$SECONDS
times=()
# Records how long the phase named $1 took since $2 (a $SECONDS value).
took() { times+=("$1 $((SECONDS - $2)) s"); }
finish() {
  echo "windows: ${times[*]/%/;} total $((SECONDS - t_start)) s"
  for f in "${failures[@]}"; do echo "failed: $f"; done
  tally
  [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
  exit
}

if [ -z "${DORVANE_SKIP_INSTALL:-}" ]; then
  bash scripts/install-deps.sh || { fail "package installation"; finish; }
fi

t=$SECONDS
bash scripts/build-windows-deps.sh "$BUILD/deps" || { fail "libraries for Windows"; finish; }
took "libraries" "$t"

t=$SECONDS
if cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
     -DDORVANE_WIN_DEPS="$REPO/$BUILD/deps/prefix" -DCMAKE_BUILD_TYPE=Debug \
     -DDORVANE_WERROR=ON -DDORVANE_DESKTOP=win32 -DDORVANE_BUILD_BENCH=OFF \
     >"$LOGS/windows-configure.log" 2>&1 &&
   cmake --build "$BUILD" -j "$JOBS" --target unit_tests win32_tests compose-face dorvane \
     >"$LOGS/windows-build.log" 2>&1; then
  echo "built unit_tests.exe, win32_tests.exe, compose-face.exe and dorvane.exe in $BUILD"
else
  tail -40 "$LOGS/windows-build.log" 2>/dev/null || tail -40 "$LOGS/windows-configure.log"
  fail "Windows build"
  finish
fi
took "build" "$t"

# The Linux programs to compare with.
if [ ! -x "$LINUX_BUILD/tests/unit_tests" ] || [ ! -x "$LINUX_BUILD/tools/compose-face" ]; then
  LINUX_BUILD=build-linux-core
  if ! { cmake -S . -B "$LINUX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDORVANE_WERROR=ON \
           -DDORVANE_DESKTOP=none -DDORVANE_BUILD_BENCH=OFF &&
         cmake --build "$LINUX_BUILD" -j "$JOBS" --target unit_tests compose-face; } \
       >"$LOGS/windows-linux-build.log" 2>&1; then
    tail -40 "$LOGS/windows-linux-build.log"
    fail "Linux build of the programs to compare with"
    finish
  fi
fi

# 3. Only DLLs of Windows itself: no libstdc++, libgcc, winpthread, zlib or
# libpng DLL next to the program.
for exe in "$BUILD/tests/unit_tests.exe" "$BUILD/tests/win32_tests.exe" "$BUILD/tools/compose-face.exe" \
    "$BUILD/src/platform/win32/dorvane.exe"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  foreign=$(grep -viE '^(kernel32|msvcrt|ucrtbase|advapi32|user32|gdi32|shell32|ole32|ws2_32|winmm|comctl32|comdlg32|windowscodecs|api-ms-win-.*)\.dll$' \
    <<<"$dlls")
  if [ -n "$dlls" ] && [ -z "$foreign" ]; then
    pass "$(basename "$exe") needs only Windows' own DLLs (${dlls//$'\n'/ })"
  else
    foreign=${foreign:-none found}
    fail "$(basename "$exe") needs DLLs that Windows does not ship: ${foreign//$'\n'/ }"
  fi
done

# Wine, on a private desktop, in a private 64-bit prefix with no .NET or
# browser engine to install and no debug chatter.
own_desktop=0
if [ -z "${VD_DIR:-}" ]; then
  source scripts/virtual-desktop.sh
  VD_QUIET=1 vd_start --no-compositor || { fail "the private desktop did not start"; finish; }
  own_desktop=1
fi
# Ends the Wine processes of our prefix (and the desktop, when it is ours).
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  if [ "$own_desktop" = 1 ]; then vd_stop; fi
}
trap cleanup EXIT

t=$SECONDS
if ! wine_prefix "$REPO/$BUILD/wine-prefix" "$LOGS/windows-prefix.log"; then
  tail -20 "$LOGS/windows-prefix.log"
  fail "making the Wine prefix"
  finish
fi
took "Wine prefix" "$t"

# Runs one GoogleTest program under Wine and counts its tests in the totals:
#   run_tests LABEL PROGRAM LOG (Wine writes the console's line ends as CR LF).
run_tests() {
  local label=$1 exe=$2 log=$3 status ran ok skipped
  timeout 900 "$WINE" "$exe" --gtest_color=no 2>&1 | tr -d '\r' >"$log"
  status=${PIPESTATUS[0]}
  ran=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log")
  ok=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$log")
  if [ -z "$ran" ]; then
    tail -30 "$log"
    fail "$label under Wine did not finish (status $status)"
    return
  fi
  skipped=$(sed -nE 's/^\[  SKIPPED \] ([0-9]+) tests?, listed below:.*/\1/p' "$log")
  ok=${ok:-0} skipped=${skipped:-0}
  passed=$((passed + ok))
  failed=$((failed + ran - ok - skipped))
  if [ "$skipped" -gt 0 ]; then
    echo "$label under Wine: $ok of $ran passed, $skipped skipped"
  else
    echo "$label under Wine: $ok of $ran passed"
  fi
  if [ "$((ok + skipped))" -lt "$ran" ]; then
    failures+=("$label under Wine: $((ran - ok - skipped)) of $ran")
    awk '/^\[  FAILED  \] [0-9]+ tests?, listed below:/ { listed = 1; next }
         listed && /^\[  FAILED  \] / { print "    " $0 }' "$log" | head -40
  elif [ "$status" -ne 0 ]; then
    fail "$(basename "$exe") passed every test but ended with status $status"
  fi
  # A test that cannot run under Wine says why, on the line before its mark.
  grep -B1 -E '^\[  SKIPPED \] [A-Za-z].* \([0-9]+ ms\)$' "$log" | grep -v '^--$' | head -20 |
    sed 's/^/    /'
  return 0
}

# 4. The unit tests.
t=$SECONDS
run_tests "unit tests" "$BUILD/tests/unit_tests.exe" "$LOGS/windows-unit.log"
took "unit tests" "$t"

# 5. The Windows adapters (their sounds go to the private desktop's PulseAudio).
t=$SECONDS
run_tests "Windows adapter tests" "$BUILD/tests/win32_tests.exe" "$LOGS/windows-adapters.log"
took "adapter tests" "$t"

# The same tests as on Linux: a test left out of either build shows here.
# (The order of the suites follows the order of static initialisation, which
# differs between the two linkers, so the full names are compared sorted.)
test_names() {
  tr -d '\r' | awk '/^Running main/ { next } /^[^ ]/ { suite = $1; next }
                   /^  / { print suite $1 }' | sort
}
"$LINUX_BUILD/tests/unit_tests" --gtest_list_tests 2>&1 | test_names \
  >"$LOGS/windows-linux-tests.txt"
"$WINE" "$BUILD/tests/unit_tests.exe" --gtest_list_tests 2>&1 | test_names \
  >"$LOGS/windows-tests.txt"
if [ -s "$LOGS/windows-tests.txt" ] &&
   diff -u "$LOGS/windows-linux-tests.txt" "$LOGS/windows-tests.txt" >"$LOGS/windows-tests.diff"; then
  pass "unit_tests.exe holds the same $(wc -l <"$LOGS/windows-tests.txt") tests as the Linux build"
else
  head -20 "$LOGS/windows-tests.diff"
  fail "unit_tests.exe and the Linux unit_tests hold different tests"
fi

# 6. The same face bytes from both compose-face programs: every theme, times
# that use every digit. Paths relative to the repository work for both.
# Where two raw faces differ: the first x, y with both pixels (the width is
# read from the PNG of the first).
first_difference() {
  /usr/bin/python3 - "$@" <<'PY'
import struct, sys
png, a, b = sys.argv[1:4]
try:
    width = struct.unpack(">I", open(png, "rb").read()[16:20])[0]
    linux, windows = open(a, "rb").read(), open(b, "rb").read()
except OSError as error:
    sys.exit(print(error))
if len(linux) != len(windows):
    sys.exit(print(f"{len(linux)} bytes on Linux, {len(windows)} under Wine"))
i = next(i for i in range(len(linux)) if linux[i] != windows[i]) // 4
print(f"first at x {i % width}, y {i // width}: B, G, R, A {tuple(linux[4 * i:4 * i + 4])} "
      f"on Linux, {tuple(windows[4 * i:4 * i + 4])} under Wine")
PY
}

t=$SECONDS
FACES="$BUILD/faces"
rm -rf "$FACES"
mkdir -p "$FACES"
while read -r theme time alarm; do
  name="$theme-$time-$alarm"
  "$LINUX_BUILD/tools/compose-face" --theme "$theme" --time "$time" --alarm "$alarm" \
    --out "$FACES/$name-linux.png" --raw "$FACES/$name-linux.bgra" >>"$LOGS/windows-faces.log" 2>&1
  linux_status=$?
  "$WINE" "$BUILD/tools/compose-face.exe" --theme "$theme" --time "$time" --alarm "$alarm" \
    --out "$FACES/$name-windows.png" --raw "$FACES/$name-windows.bgra" >>"$LOGS/windows-faces.log" 2>&1
  windows_status=$?
  if [ "$linux_status" -ne 0 ] || [ "$windows_status" -ne 0 ]; then
    fail "face $name: compose-face ended with status $linux_status on Linux, $windows_status under Wine"
  elif [ -s "$FACES/$name-linux.bgra" ] && cmp -s "$FACES/$name-linux.bgra" "$FACES/$name-windows.bgra"; then
    pass "face $name: the same $(stat -c %s "$FACES/$name-linux.bgra") bytes under Wine as on Linux"
  else
    fail "face $name differs: $(first_difference "$FACES/$name-linux.png" \
      "$FACES/$name-linux.bgra" "$FACES/$name-windows.bgra")"
  fi
done <<'EOF'
Marine 0729 0645
Pomme 1042 0730
Grenadine 2359 0000
Violette 0816 1953
Ambre 1358 2218
Anthracite 0000 2359
EOF
took "faces" "$t"

# 7. dorvane.exe, built here; its adapters' tests ran above.
t=$SECONDS; if DORVANE_WIN_DESKTOP_BUILD="$BUILD" DORVANE_WIN_ADAPTER_TESTS=0 \
  bash tests/wine/run_desktop.sh "$LINUX_BUILD"; then pass "dorvane.exe under Wine (tests/wine/run_desktop.sh)"; else fail "dorvane.exe under Wine (tests/wine/run_desktop.sh, out/logs/wine-desktop-*.log)"; fi; took "dorvane.exe" "$t"

# 7b. The alarm heard through whole minutes, and its onset beside a bare MCI program's.
t=$SECONDS; if DORVANE_WIN_DESKTOP_BUILD="$BUILD" bash tests/wine/alarm_minutes.sh; then pass "the alarm under Wine (tests/wine/alarm_minutes.sh)"; else fail "the alarm under Wine (tests/wine/alarm_minutes.sh, out/logs/wine-alarm-*.log)"; fi; took "alarm minutes" "$t"

# 8. The installer, made from this build: a silent per-user install, its first
# settings, the installed clock starting, a silent uninstall.
t=$SECONDS
if DORVANE_SKIP_INSTALL=1 DORVANE_WIN_BUILD="$BUILD" bash scripts/build-windows.sh >"$LOGS/windows-installer-build.log" 2>&1; then
  timeout 600 bash tests/wine/installer_check.sh out/windows/Dorvane-setup.exe \
    >"$LOGS/windows-installer.log" 2>&1
  grep -E '^(PASS|FAIL) ' "$LOGS/windows-installer.log" | sed 's/^/  /'
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$LOGS/windows-installer.log" | tail -1)
  if [ -n "$line" ]; then
    passed=$((passed + ${line%% passed*}))
    n=${line#*, }; n=${n%% failed}
    failed=$((failed + n))
    [ "$n" -gt 0 ] && failures+=("installer under Wine: $n")
  else
    tail -20 "$LOGS/windows-installer.log"
    fail "the installer check did not finish"
  fi
else
  tail -20 "$LOGS/windows-installer-build.log"
  fail "building dorvane.exe's zip and installer (scripts/build-windows.sh)"
fi
took "installer" "$t"

# 9. A user whose name is not ASCII, in a prefix of his own (made once).
t=$SECONDS
if [ -f out/windows/Dorvane-setup.exe ] &&
   [ out/windows/Dorvane-setup.exe -nt "$BUILD/src/platform/win32/dorvane.exe" ]; then
  DORVANE_WIN_BUILD="$BUILD" timeout 900 bash tests/wine/non_ascii_check.sh \
    out/windows/Dorvane-setup.exe "$LINUX_BUILD" >"$LOGS/windows-nonascii.log" 2>&1
  grep -E '^(PASS|FAIL) ' "$LOGS/windows-nonascii.log" | sed 's/^/  /'
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$LOGS/windows-nonascii.log" | tail -1)
  if [ -n "$line" ]; then
    passed=$((passed + ${line%% passed*}))
    n=${line#*, }; n=${n%% failed}
    failed=$((failed + n))
    [ "$n" -gt 0 ] && failures+=("non-ASCII user under Wine: $n")
  else
    tail -20 "$LOGS/windows-nonascii.log"
    fail "the check of a non-ASCII user did not finish"
  fi
else
  fail "no installer of this build for the non-ASCII user's check"
fi
took "non-ASCII user" "$t"

finish
