#!/usr/bin/env bash
# Builds the libraries of the Windows build with the mingw-w64 toolchain
# (cmake/mingw-w64.cmake), from Debian's own sources only:
#   libpng      Debian's source package (apt-get source libpng1.6, through the
#               deb-src entry that scripts/install-deps.sh adds), patches applied
#   GoogleTest  the sources that Debian's googletest package installs in
#               /usr/src/googletest
# zlib is Debian's libz-mingw-w64-dev, used as it is. Nothing is downloaded
# from anywhere else and nothing prebuilt is used.
#
#   bash scripts/build-windows-deps.sh [FOLDER]    (default build-win/deps)
#
# Installs static libraries and headers into FOLDER/prefix, which the Windows
# build takes as DORVANE_WIN_DEPS. Does nothing when FOLDER/prefix already
# holds a build made with the same toolchain file, compiler, zlib and
# GoogleTest (remove FOLDER to fetch libpng's source again).
# Needs the packages of scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
REPO=$(pwd)
DEPS=${1:-build-win/deps}
mkdir -p "$DEPS"
DEPS=$(cd "$DEPS" && pwd)
PREFIX="$DEPS/prefix"
JOBS=${JOBS:-$(nproc)}
TOOLCHAIN="$REPO/cmake/mingw-w64.cmake"
LOG="$DEPS/build.log"

for tool in x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-g++-posix cmake ninja dpkg-source; do
  command -v "$tool" >/dev/null || {
    echo "build-windows-deps: $tool is missing; run scripts/install-deps.sh" >&2
    exit 1
  }
done
[ -f /usr/src/googletest/CMakeLists.txt ] || {
  echo "build-windows-deps: /usr/src/googletest is missing; run scripts/install-deps.sh" >&2
  exit 1
}

# What the libraries were built from; a change of any of these rebuilds them.
stamp() {
  dpkg-query -W -f='${Package} ${Version}\n' googletest g++-mingw-w64-x86-64-posix \
    libz-mingw-w64-dev
  sha256sum "$TOOLCHAIN" "$REPO/scripts/build-windows-deps.sh" | cut -d' ' -f1
}
STAMP_FILE="$PREFIX/built-from.txt"
if [ -f "$STAMP_FILE" ] && [ "$(stamp)" = "$(sed '/^libpng1.6 /d' "$STAMP_FILE")" ]; then
  echo "build-windows-deps: $PREFIX is up to date ($(grep '^libpng1.6 ' "$STAMP_FILE"))"
  exit 0
fi

rm -rf "$PREFIX" "$DEPS/src" "$DEPS/build"
mkdir -p "$DEPS/src" "$DEPS/build"
: >"$LOG"

failed() {
  echo "build-windows-deps: $1 failed; the end of $LOG:" >&2
  tail -30 "$LOG" >&2
  exit 1
}

# libpng's source, newest version first. A mirror can list a version in its
# index and still lack its files (a security update not mirrored yet), so an
# older version of the same suite is taken when a newer one cannot be fetched.
versions=$(apt-cache showsrc libpng1.6 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
[ -n "$versions" ] || {
  echo "build-windows-deps: apt knows no source of libpng1.6; run scripts/install-deps.sh" \
    "(it adds a deb-src entry)" >&2
  exit 1
}
ordered=$(for v in $versions; do
  newer=0
  for w in $versions; do dpkg --compare-versions "$w" gt "$v" && newer=$((newer + 1)); done
  echo "$newer $v"
done | sort -n | cut -d' ' -f2)
png_version=
for v in $ordered; do
  rm -rf "$DEPS/src"/*
  if (cd "$DEPS/src" && apt-get source -q "libpng1.6=$v") >>"$LOG" 2>&1; then
    png_version=$v
    break
  fi
  echo "build-windows-deps: libpng1.6 $v could not be fetched, trying an older version"
done
[ -n "$png_version" ] || failed "apt-get source libpng1.6"
png_src=$(find "$DEPS/src" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*' | head -1)
echo "build-windows-deps: libpng1.6 $png_version from Debian's source package"

# Static only; no test programs or tools of libpng's own.
cmake -S "$png_src" -B "$DEPS/build/libpng" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -Dld-version-script=OFF >>"$LOG" 2>&1 || failed "configuring libpng"
cmake --build "$DEPS/build/libpng" -j "$JOBS" >>"$LOG" 2>&1 || failed "building libpng"
cmake --install "$DEPS/build/libpng" >>"$LOG" 2>&1 || failed "installing libpng"

# GoogleTest without GoogleMock, which the tests do not use.
cmake -S /usr/src/googletest -B "$DEPS/build/googletest" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
  >>"$LOG" 2>&1 || failed "configuring GoogleTest"
cmake --build "$DEPS/build/googletest" -j "$JOBS" >>"$LOG" 2>&1 || failed "building GoogleTest"
cmake --install "$DEPS/build/googletest" >>"$LOG" 2>&1 || failed "installing GoogleTest"

{
  echo "libpng1.6 $png_version"
  stamp
} >"$STAMP_FILE"
echo "build-windows-deps: libpng and GoogleTest for Windows in $PREFIX"
