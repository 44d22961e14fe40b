#!/usr/bin/env bash
# Configures the Release Windows build of the Windows benches (bench/win32), once:
#   bash bench/win32/configure.sh BUILD_DIR
# The libraries for Windows come from build-win/deps (scripts/build-windows-deps.sh); ccache
# is used when installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$1
[ -f "$BUILD/build.ninja" ] && exit 0
bash scripts/build-windows-deps.sh build-win/deps
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DDORVANE_WIN_DEPS="$(pwd)/build-win/deps/prefix" -DCMAKE_BUILD_TYPE=Release \
  -DDORVANE_DESKTOP=win32 -DDORVANE_BUILD_TESTS=ON -DDORVANE_BUILD_BENCH=ON \
  "${launcher[@]}" >/dev/null
