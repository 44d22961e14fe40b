#!/usr/bin/env bash
# A private, throw-away Linux desktop for running and testing the clock with
# no screen: Xvfb, openbox, optionally picom, a solid root colour and a
# private PulseAudio server whose only sink is a null sink ("dvsink") that
# tests can record from its monitor.
#
# With --xfce the window manager is xfwm4 with its own compositor (picom is
# not started) and an xfce4-panel of 31 pixels along the bottom edge holding a
# task list, on a private session bus whose xfconfd reads the settings made in
# $VD_DIR/xfce-config: XFCE as Debian 12 ships it, without the session manager.
#
# With --wayland mutter|kwin|sway there is no Xvfb: a Wayland compositor runs
# headless on a virtual output of the size asked, and X programs reach it
# through its Xwayland, as in a GNOME, KDE Plasma or sway session. DISPLAY and
# XAUTHORITY name that Xwayland, WAYLAND_DISPLAY the compositor, and the
# compositor's own interfaces (mutter's remote desktop, KWin's scripting, the
# sway socket) are on the private session bus or in SWAYSOCK. sway refuses to
# run as root: it runs as nobody, and lets root's X clients in.
#
# Two ways to use it:
#   source scripts/virtual-desktop.sh
#   vd_start [--no-compositor] [--xfce | --wayland NAME] [--root '#rrggbb'] [--size WxHxD]
#   ... DISPLAY, PULSE_SERVER, PULSE_SINK, VD_DIR are exported ...
#   vd_stop            # also run by the EXIT trap that vd_start installs
#
#   bash scripts/virtual-desktop.sh [options] -- command args...
#   runs the command inside a fresh desktop and returns its exit status.
#
# Every process is started by us and stopped by its own pid on exit.

VD_ROOT_COLOUR_DEFAULT='#3a6ea5'

_vd_log() { [ -n "${VD_QUIET:-}" ] || echo "virtual-desktop: $*" >&2; }

# Waits until "$@" succeeds, polling every 50 ms, at most $VD_WAIT_S seconds.
_vd_until() {
  local deadline=$((SECONDS + ${VD_WAIT_S:-20}))
  until "$@" >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ]; then return 1; fi
    sleep 0.05
  done
}

# True when some client owns the X selection named $1 (e.g. _NET_WM_CM_S0).
vd_selection_owned() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
from Xlib import X, display, error
try:
    d = display.Display()
except error.DisplayError:
    sys.exit(2)
sys.exit(0 if d.get_selection_owner(d.intern_atom(sys.argv[1])) != X.NONE else 1)
PY
}

_vd_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

vd_stop() {
  local pid
  # Reverse order of start; each by its own pid.
  for pid in ${VD_PA_PID:-} ${VD_PICOM_PID:-} ${VD_PANEL_PID:-} ${VD_WM_PID:-} ${VD_DBUS_PID:-} \
    ${VD_XVFB_PID:-}; do
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
      kill -9 "$pid" 2>/dev/null || true
    fi
  done
  VD_PA_PID= VD_PICOM_PID= VD_PANEL_PID= VD_WM_PID= VD_DBUS_PID= VD_XVFB_PID=
  if [ -n "${VD_DIR:-}" ] && [ -d "$VD_DIR" ] && [ -z "${VD_KEEP:-}" ]; then
    rm -rf "$VD_DIR"
  fi
}

vd_start() {
  local compositor=1 xfce=0 wayland= root="$VD_ROOT_COLOUR_DEFAULT" size=1280x800x24
  while [ $# -gt 0 ]; do
    case "$1" in
      --no-compositor) compositor=0 ;;
      --xfce) xfce=1 ;;
      --wayland) wayland="$2"; shift ;;
      --root) root="$2"; shift ;;
      --size) size="$2"; shift ;;
      *) echo "vd_start: unknown option $1" >&2; return 2 ;;
    esac
    shift
  done

  # A desktop started from inside another one stops only its own processes.
  VD_PA_PID= VD_PICOM_PID= VD_PANEL_PID= VD_WM_PID= VD_DBUS_PID= VD_XVFB_PID=
  VD_DIR=$(mktemp -d "${TMPDIR:-/tmp}/dorvane-vd.XXXXXX")
  export VD_DIR
  trap vd_stop EXIT
  trap 'vd_stop; exit 130' INT TERM

  if [ -n "$wayland" ]; then
    _vd_start_wayland "$wayland" "${size%x*}" || return 1
  else
    _vd_start_x "$xfce" "$compositor" "$size" || return 1
    # hsetroot sets _XROOTPMAP_ID as well, which the compositor paints.
    hsetroot -solid "$root" >/dev/null 2>&1 || { _vd_log "hsetroot failed"; return 1; }
    export VD_ROOT_COLOUR="$root"
  fi

  # Sound: a private server with a null sink. It runs as root too, with a
  # warning; its runtime files live in our temporary folder.
  mkdir -p "$VD_DIR/pulse" "$VD_DIR/home"
  (
    export XDG_RUNTIME_DIR="$VD_DIR" PULSE_RUNTIME_PATH="$VD_DIR/pulse" HOME="$VD_DIR/home"
    unset DISPLAY
    exec pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=false \
      --disallow-module-loading=false --log-target=stderr \
      -L 'module-null-sink sink_name=dvsink rate=48000 channels=2' \
      -L "module-native-protocol-unix socket=$VD_DIR/pulse/native auth-anonymous=1" \
      -L 'module-always-sink' >"$VD_DIR/pulseaudio.log" 2>&1
  ) &
  VD_PA_PID=$!
  export PULSE_SERVER="unix:$VD_DIR/pulse/native" PULSE_SINK=dvsink
  _vd_until pactl info ||
    { _vd_log "pulseaudio did not start"; cat "$VD_DIR/pulseaudio.log" >&2; return 1; }
  _vd_log "pulseaudio at $PULSE_SERVER, sink $PULSE_SINK"
  export VD_XVFB_PID VD_WM_PID VD_PICOM_PID VD_PA_PID VD_DBUS_PID VD_PANEL_PID
}

# Xvfb, then openbox (and picom when $2 is 1) or XFCE when $1 is 1; $3 is the size.
_vd_start_x() {
  local xfce="$1" compositor="$2" size="$3"
  # X server: -displayfd picks a free display number and tells it once ready.
  mkfifo "$VD_DIR/displayfd"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset +extension Composite \
    3>"$VD_DIR/displayfd" >"$VD_DIR/xvfb.log" 2>&1 &
  VD_XVFB_PID=$!
  local num=
  if ! read -r -t 20 num <"$VD_DIR/displayfd" || [ -z "$num" ]; then
    _vd_log "Xvfb did not start:"; cat "$VD_DIR/xvfb.log" >&2; return 1
  fi
  export DISPLAY=":$num"
  unset WAYLAND_DISPLAY XAUTHORITY
  _vd_log "Xvfb on $DISPLAY ($size)"

  if [ "$xfce" = 1 ]; then
    _vd_start_xfce "$compositor" || return 1
    compositor=0  # xfwm4 composites itself
  else
    openbox --sm-disable >"$VD_DIR/openbox.log" 2>&1 &
    VD_WM_PID=$!
    _vd_until _vd_wm_running || { _vd_log "openbox did not start"; cat "$VD_DIR/openbox.log" >&2; return 1; }
  fi

  if [ "$compositor" = 1 ]; then
    picom --config /dev/null --backend xrender --no-fading-openclose \
      >"$VD_DIR/picom.log" 2>&1 &
    VD_PICOM_PID=$!
    _vd_until vd_selection_owned "_NET_WM_CM_S${num%%.*}" 2>/dev/null ||
      _vd_until vd_selection_owned _NET_WM_CM_S0 ||
      { _vd_log "picom did not start"; cat "$VD_DIR/picom.log" >&2; return 1; }
    _vd_log "picom composites"
  fi
}

# xfwm4 (compositing when $1 is 1) and xfce4-panel on a private session bus.
_vd_start_xfce() {
  local composite=off xml="$VD_DIR/xfce-config/xfce4/xfconf/xfce-perchannel-xml"
  [ "$1" = 1 ] && composite=on
  mkdir -p "$xml"
  cat >"$xml/xfce4-panel.xml" <<'EOF_PANEL'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=640;y=784"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="tasklist"/>
  </property>
</channel>
EOF_PANEL
  # The session bus starts xfconfd, which takes XDG_CONFIG_HOME from it.
  XDG_CONFIG_HOME="$VD_DIR/xfce-config" _vd_session_bus || return 1
  XDG_CONFIG_HOME="$VD_DIR/xfce-config" xfwm4 --compositor="$composite" --sm-client-disable \
    >"$VD_DIR/xfwm4.log" 2>&1 &
  VD_WM_PID=$!
  _vd_until _vd_wm_running || { _vd_log "xfwm4 did not start"; cat "$VD_DIR/xfwm4.log" >&2; return 1; }
  if [ "$composite" = on ]; then
    _vd_until vd_selection_owned _NET_WM_CM_S0 ||
      { _vd_log "xfwm4 does not composite"; cat "$VD_DIR/xfwm4.log" >&2; return 1; }
  fi
  XDG_CONFIG_HOME="$VD_DIR/xfce-config" xfce4-panel --sm-client-disable \
    >"$VD_DIR/xfce4-panel.log" 2>&1 &
  VD_PANEL_PID=$!
  _vd_until _vd_work_area_reserved ||
    { _vd_log "xfce4-panel did not start"; cat "$VD_DIR/xfce4-panel.log" >&2; return 1; }
  _vd_log "xfwm4 (compositor $composite) and xfce4-panel"
}

# A private session bus, in DBUS_SESSION_BUS_ADDRESS. No accessibility bus: it
# would outlive the desktop.
_vd_session_bus() {
  local address
  export NO_AT_BRIDGE=1 GTK_A11Y=none
  exec 4< <(exec dbus-daemon --session --nofork --nopidfile --print-address=1 2>"$VD_DIR/dbus.log")
  VD_DBUS_PID=$!
  if ! read -r -t 20 address <&4 || [ -z "$address" ]; then
    _vd_log "the session bus did not start:"; cat "$VD_DIR/dbus.log" >&2; return 1
  fi
  exec 4<&-
  export DBUS_SESSION_BUS_ADDRESS="$address"
}

# The Wayland compositor $1 headless on an output of $2 (WxH), with Xwayland.
_vd_start_wayland() {
  local name="$1" w="${2%x*}" h="${2#*x}" run="$VD_DIR/run" found="$VD_DIR/run/xwayland"
  mkdir -p "$run" && chmod 700 "$run"
  _vd_session_bus || return 1
  case "$name" in
    mutter)
      XDG_RUNTIME_DIR="$run" mutter --wayland --headless --virtual-monitor "${w}x$h" \
        --wayland-display=wayland-dv >"$VD_DIR/compositor.log" 2>&1 &
      VD_WM_PID=$!
      # mutter says which X display its Xwayland has and keeps its cookie in the runtime folder.
      _vd_until grep -q 'Using public X11 display' "$VD_DIR/compositor.log" || {
        _vd_log "mutter did not start"; cat "$VD_DIR/compositor.log" >&2; return 1; }
      echo "$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$VD_DIR/compositor.log")" \
        "$(ls "$run"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)" >"$found"
      ;;
    kwin)
      # Debian's kwin_wayland carries a file capability, which a container cannot
      # grant: a copy without it runs.
      cp /usr/bin/kwin_wayland "$VD_DIR/kwin_wayland"
      # KWin starts the program it is given once its Xwayland is up, with DISPLAY
      # and XAUTHORITY naming it.
      printf '#!/bin/sh\necho "$DISPLAY $XAUTHORITY" >"%s.new" && mv "%s.new" "%s"\n' \
        "$found" "$found" "$found" >"$run/tell-xwayland"
      chmod +x "$run/tell-xwayland"
      # The tests speak its fake-input protocol, which KWin keeps to programs it trusts.
      XDG_RUNTIME_DIR="$run" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 "$VD_DIR/kwin_wayland" --virtual --xwayland --width "$w" \
        --height "$h" --socket wayland-dv --no-lockscreen "$run/tell-xwayland" \
        >"$VD_DIR/compositor.log" 2>&1 &
      VD_WM_PID=$!
      ;;
    sway)
      chown nobody: "$run"
      cat >"$VD_DIR/sway.config" <<EOF_SWAY
output HEADLESS-1 resolution ${w}x$h
xwayland enable
exec xhost +si:localuser:root && echo "\$DISPLAY" >"$found.new" && mv "$found.new" "$found"
EOF_SWAY
      chmod a+rx "$VD_DIR"
      env -i PATH="$PATH" HOME="$VD_DIR" XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        setpriv --reuid=nobody --regid=nogroup --clear-groups \
        sway -c "$VD_DIR/sway.config" >"$VD_DIR/compositor.log" 2>&1 &
      VD_WM_PID=$!
      ;;
    *) _vd_log "unknown Wayland compositor $name"; return 2 ;;
  esac
  _vd_until test -s "$found" || {
    _vd_log "$name did not start Xwayland"; cat "$VD_DIR/compositor.log" >&2; return 1; }
  local display auth
  read -r display auth <"$found"
  export DISPLAY="$display" WAYLAND_DISPLAY="$run/wayland-dv"
  if [ -n "$auth" ]; then export XAUTHORITY="$auth"; else unset XAUTHORITY; fi
  if [ "$name" = sway ]; then
    WAYLAND_DISPLAY="$(ls "$run"/wayland-? | head -1)"
    SWAYSOCK="$(ls "$run"/sway-ipc.*.sock)"
    export SWAYSOCK
  fi
  _vd_until _vd_x_answers || { _vd_log "Xwayland on $DISPLAY does not answer"; return 1; }
  _vd_log "$name with Xwayland on $DISPLAY"
}

_vd_x_answers() { xprop -root _NET_SUPPORTING_WM_CHECK; }

# True once a panel has made the window manager's work area smaller than the screen.
_vd_work_area_reserved() {
  local geometry area
  geometry=$(xprop -root _NET_DESKTOP_GEOMETRY | sed 's/.*= //; s/, / /')
  area=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\), *\([0-9]*\).*/\1 \2/p')
  [ -n "$area" ] && [ "$area" != "$geometry" ]
}

# Run as a command: options, then -- and the command to run inside.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  opts=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do opts+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  if [ $# -eq 0 ]; then
    echo "usage: $0 [--no-compositor] [--xfce | --wayland mutter|kwin|sway] [--root '#rrggbb'] [--size WxHxD] -- command args..." >&2
    exit 2
  fi
  vd_start "${opts[@]}" || exit 1
  "$@"
  status=$?
  vd_stop
  exit $status
fi
