#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the tests and the
# end-to-end suite need. Non-interactive and idempotent: when all packages
# are already present it does nothing (no apt-get update, no root needed).
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config make
  qt6-base-dev qt6-base-private-dev qt6-qpa-plugins libgl-dev
  libpng-dev libglib2.0-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  libxcb1-dev libxcb-shape0-dev
  libgtest-dev libbenchmark-dev
  clang
  # sound at run time: playbin, MP3, WAV, MIDI through fluidsynth
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-tools timgm6mb-soundfont
  # the end-to-end suite: a private X display, window manager, compositor,
  # sound server, fake clock, pixel and sound tools
  xvfb xauth x11-utils x11-xserver-utils openbox picom xdotool hsetroot imagemagick
  faketime pulseaudio pulseaudio-utils sox libsox-fmt-mp3 lame
  fonts-dejavu-core python3 python3-pil
  # the date balloon's day and month names in another language (a test)
  locales
  # a zone with daylight-saving days, and a private message bus, for the
  # tests of the clock's time zone and of the sleep/resume signal
  tzdata dbus-daemon
  # artwork scripts
  git
  # the Debian package: dpkg-shlibdeps, the checks of the package, its launcher and
  # its metainfo
  dpkg-dev file lintian desktop-file-utils appstream
  # measuring the one-second tick under load (scripts/measure-ticks-under-load.sh)
  stress-ng
)

# French locales for the tests of the balloon's date in the user's language, in
# UTF-8 and in a one-byte encoding; localedef only adds them, nothing else of
# the system's locale setup changes.
add_test_locale() {
  command -v localedef >/dev/null || return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  if ! locale -a 2>/dev/null | grep -qix 'fr_FR.utf8'; then
    "${sudo[@]}" localedef -i fr_FR -f UTF-8 fr_FR.UTF-8 ||
      echo "install-deps: could not add the fr_FR.UTF-8 locale (its test will be skipped)"
  fi
  if ! locale -a 2>/dev/null | grep -qix 'fr_FR.iso88591'; then
    "${sudo[@]}" localedef -i fr_FR -f ISO-8859-1 fr_FR.ISO-8859-1 ||
      echo "install-deps: could not add the fr_FR.ISO-8859-1 locale (its test will be skipped)"
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  # "ii" is installed and configured; no pipe into grep -q, which under
  # pipefail could fail a long listing by closing the pipe early.
  if [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null)" != "ii " ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  add_test_locale
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
add_test_locale
