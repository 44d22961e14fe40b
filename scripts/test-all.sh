#!/usr/bin/env bash
# The whole check of Dorvane on a Debian 12 machine, as CI runs it:
#   1. install the packages (skipped when present),
#   2. Debug build with warnings as errors, unit and backend tests,
#   3. AddressSanitizer + UBSan build of the core, unit tests again,
#   4. the core and its unit tests cross-built for Windows (mingw-w64) and
#      run under Wine, its faces compared with Linux's byte for byte,
#   5. the end-to-end suite on the real program in a private desktop,
#   6. the Debian package: built from a Release build, checked, installed, run, purged.
# Ends with one plain line "N passed, M failed" and a non-zero status on any
# failure. Build folders: build-test/, build-asan/, build-win/ and build-package/.
set -uo pipefail
cd "$(dirname "$0")/.."
REPO=$(pwd)
JOBS=${JOBS:-$(nproc)}

passed=0
failed=0
failures=()
t_start=$SECONDS

step() { echo; echo "==> $* ($((SECONDS - t_start)) s)"; }
fail_step() { failed=$((failed + 1)); failures+=("$1"); echo "FAIL $1"; }

# Adds the counts of one ctest run (its output in $1) to the totals.
count_ctest() {
  local line total nfail
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -1)
  if [ -z "$line" ]; then
    if grep -q 'No tests were found' "$1"; then
      fail_step "$2: no tests were found"
    else
      fail_step "$2: ctest gave no summary"
    fi
    return
  fi
  nfail=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + total - nfail))
  failed=$((failed + nfail))
  if [ "$nfail" -gt 0 ]; then
    failures+=("$2: $nfail of $total")
    grep -E '^\s+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Not Run)\)' "$1" |
      sed 's/^/    /' | head -40
  fi
}

# Adds the counts of a run that ends with "N passed, M failed" (its output in
# $1) to the totals.
count_summary() {
  local line p f
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$1" | tail -1)
  if [ -z "$line" ]; then
    fail_step "$2 did not finish"
    return
  fi
  p=${line%% passed*}
  f=${line#*, }
  f=${f%% failed}
  passed=$((passed + p))
  failed=$((failed + f))
  [ "$f" -gt 0 ] && failures+=("$2: $f")
}

step "packages"
bash scripts/install-deps.sh || { echo "package installation failed"; echo "0 passed, 1 failed"; exit 1; }

mkdir -p out
LOGS="$REPO/out/logs"
mkdir -p "$LOGS"

step "Debug build (warnings are errors)"
if cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDORVANE_WERROR=ON \
     >"$LOGS/configure-test.log" 2>&1 &&
   cmake --build build-test -j "$JOBS" >"$LOGS/build-test.log" 2>&1; then
  built=1
  echo "built"
else
  built=0
  tail -40 "$LOGS/build-test.log" 2>/dev/null || tail -40 "$LOGS/configure-test.log"
  fail_step "Debug build"
fi

# Unit, backend and e2e tests run inside one private desktop (display and
# sound server of their own), so nothing touches the user's session.
source scripts/virtual-desktop.sh
VD_QUIET=1 vd_start || { echo "the private desktop did not start"; echo "$passed passed, $((failed + 1)) failed"; exit 1; }

if [ "$built" = 1 ]; then
  step "unit tests"
  ctest --test-dir build-test -L unit -j "$JOBS" --output-on-failure >"$LOGS/unit.log" 2>&1
  tail -3 "$LOGS/unit.log"
  count_ctest "$LOGS/unit.log" "unit tests"

  step "backend tests"
  ctest --test-dir build-test -L backend --output-on-failure >"$LOGS/backend.log" 2>&1
  tail -3 "$LOGS/backend.log"
  count_ctest "$LOGS/backend.log" "backend tests"
fi

step "sanitizer build of the core and its unit tests (ASan + UBSan)"
if cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDORVANE_WERROR=ON \
     -DDORVANE_SANITIZE=ON -DDORVANE_DESKTOP=none -DDORVANE_BUILD_BENCH=OFF \
     >"$LOGS/configure-asan.log" 2>&1 &&
   cmake --build build-asan -j "$JOBS" >"$LOGS/build-asan.log" 2>&1; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan -L unit -j "$JOBS" --output-on-failure >"$LOGS/unit-asan.log" 2>&1
  tail -3 "$LOGS/unit-asan.log"
  count_ctest "$LOGS/unit-asan.log" "unit tests under sanitizers"
else
  tail -40 "$LOGS/build-asan.log" 2>/dev/null || tail -40 "$LOGS/configure-asan.log"
  fail_step "sanitizer build"
fi

step "the core cross-built for Windows, its unit tests and faces under Wine"
DORVANE_SKIP_INSTALL=1 JOBS="$JOBS" bash scripts/test-windows.sh build-test >"$LOGS/windows.log" 2>&1
grep -E '^(FAIL|failed:|.* tests under Wine|windows:)|^    ' "$LOGS/windows.log" | head -50
tail -1 "$LOGS/windows.log"
count_summary "$LOGS/windows.log" "Windows build and Wine tests"

if command -v clang++ >/dev/null && [ -f tests/fuzz/CMakeLists.txt ]; then
  step "fuzzing the PNG decoder and glyph preparation, and the settings file against GLib (${FUZZ_SECONDS:=30} s each)"
  corpus=$(mktemp -d)
  find assets -name '*.png' -size -64k | head -40 | while read -r f; do cp "$f" "$corpus/"; done
  # The settings file's seeds are copied: libFuzzer adds what it finds to its corpus folder.
  keyfile_corpus=$(mktemp -d)
  cp tests/fuzz/key_file_corpus/* "$keyfile_corpus/"
  if CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
       -DDORVANE_FUZZ=ON -DDORVANE_SANITIZE=ON -DDORVANE_DESKTOP=none -DDORVANE_BUILD_BENCH=OFF \
       >"$LOGS/configure-fuzz.log" 2>&1 &&
     cmake --build build-fuzz -j "$JOBS" --target png_glyph_fuzz key_file_fuzz \
       >"$LOGS/build-fuzz.log" 2>&1; then
    for target in png_glyph_fuzz key_file_fuzz; do
      seeds=$corpus
      [ "$target" = key_file_fuzz ] && seeds=$keyfile_corpus
      if build-fuzz/tests/fuzz/$target -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=1024 \
           -artifact_prefix="$LOGS/$target-" "$seeds" >"$LOGS/$target.log" 2>&1; then
        passed=$((passed + 1))
        echo "PASS $target: $(grep -E '^Done [0-9]+ runs' "$LOGS/$target.log" | tail -1)"
      else
        tail -30 "$LOGS/$target.log"
        fail_step "$target found a fault (out/logs/$target-*)"
      fi
    done
  else
    tail -30 "$LOGS/build-fuzz.log" 2>/dev/null || tail -30 "$LOGS/configure-fuzz.log"
    fail_step "fuzz build"
  fi
  rm -rf "$corpus" "$keyfile_corpus"
fi

if [ "$built" = 1 ]; then
  step "end-to-end tests"
  /usr/bin/python3 tests/e2e/check_desktop.py || fail_step "private desktop check"
  DORVANE_BIN="$REPO/build-test/src/platform/qt/dorvane" \
  COMPOSE_FACE="$REPO/build-test/tools/compose-face" \
    /usr/bin/python3 tests/e2e/run_e2e.py 2>&1 | tee "$LOGS/e2e.log"
  count_summary "$LOGS/e2e.log" "end-to-end suite"
fi

step "Debian package"
bash scripts/test-package.sh 2>&1 | tee "$LOGS/package.log"
count_summary "$LOGS/package.log" "package test"

vd_stop
trap - EXIT

echo
echo "time: $((SECONDS - t_start)) s; logs in out/logs/"
for f in "${failures[@]}"; do echo "failed: $f"; done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
