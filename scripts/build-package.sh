#!/usr/bin/env bash
# Builds the Debian package of the clock from a Release build:
#   bash scripts/build-package.sh [build folder]      (default: build-package)
# installs the packages the build needs (scripts/install-deps.sh), then prints the
# path of build-package/package/dorvane_<version>_amd64.deb as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-package}
JOBS=${JOBS:-$(nproc)}

bash scripts/install-deps.sh >&2
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
fi
# Debian's hardening flags (stack protector, fortified functions, relro, bind now).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDORVANE_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DDORVANE_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >&2
cmake --build "$BUILD" -j "$JOBS" >&2
rm -f "$BUILD"/package/dorvane_*.deb
(cd "$BUILD" && cpack -G DEB >&2)
deb=$(ls "$BUILD"/package/dorvane_*_*.deb)
echo "$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
