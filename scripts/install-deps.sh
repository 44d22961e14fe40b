#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the tests and the
# end-to-end suite need, and a deb-src entry for the Windows build's libpng.
# Non-interactive and idempotent: when all packages and the source index are
# already present it does nothing (no apt-get update, no root needed).
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config make
  qt6-base-dev qt6-base-private-dev qt6-qpa-plugins libgl-dev
  libpng-dev libglib2.0-dev libsystemd-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  libpulse-dev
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
  # the XFCE desktop of the end-to-end suite (virtual-desktop.sh --xfce): its window
  # manager and panel, a maximise request, and the startup notices on the X display
  xfwm4 xfce4-panel wmctrl python3-xlib
  # the Wayland sessions of the end-to-end suite (virtual-desktop.sh --wayland): GNOME's,
  # KDE's and sway's compositors with Xwayland; mutter's remote desktop interface is
  # driven over D-Bus from Python
  mutter kwin-wayland sway xwayland python3-gi gir1.2-glib-2.0 libglib2.0-bin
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
  # the core cross-built for Windows and its tests under Wine
  # (scripts/build-windows-deps.sh, scripts/test-windows.sh): the mingw-w64
  # compiler, zlib for it, Wine and GoogleTest's sources (apt-get source
  # unpacks libpng's Debian source package with dpkg-dev, above); Wine's own
  # fonts (MS Sans Serif, Tahoma, Marlett) for dorvane.exe's controls
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 googletest fonts-wine
  # the Windows installer (scripts/build-windows-installer.sh)
  nsis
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

# libpng for Windows is built from Debian's own source package, which
# apt-get source fetches only with a deb-src entry for this machine's suite.
# Adds one when none is configured; returns 0 when it changed the sources (so
# that the package lists must be fetched again).
DEB_SRC_FILE=/etc/apt/sources.list.d/dorvane-deb-src.sources
add_deb_src() {
  local codename releases
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || return 1
  releases=$(apt-get indextargets --no-release-info --format '$(RELEASE)' 'Created-By: Sources')
  if grep -qx "$codename" <<<"$releases"; then return 1; fi
  echo "install-deps: adding deb-src entries for $codename in $DEB_SRC_FILE"
  "${SUDO[@]}" tee "$DEB_SRC_FILE" >/dev/null <<EOF_SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF_SOURCES
}

# True when the source index of a configured deb-src entry has been fetched.
have_source_index() {
  local f
  while read -r f; do
    [ -n "$f" ] && compgen -G "$f*" >/dev/null && return 0
  done < <(apt-get indextargets --format '$(FILENAME)' 'Created-By: Sources')
  return 1
}

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

need_update=0
if add_deb_src || ! have_source_index; then need_update=1; fi

missing=()
for p in "${PACKAGES[@]}"; do
  # "ii" is installed and configured; no pipe into grep -q, which under
  # pipefail could fail a long listing by closing the pipe early.
  if [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null)" != "ii " ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ] && [ "$need_update" = 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  add_test_locale
  exit 0
fi

"${SUDO[@]}" apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
add_test_locale
