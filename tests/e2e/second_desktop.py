"""A second private desktop, shared by the tests of one class, started by
scripts/virtual-desktop.sh with the options given: XFCE (xfwm4 compositing,
xfce4-panel 31 pixels high along the bottom edge), or a Wayland compositor
with Xwayland.

While it runs, the variables that name it (DISPLAY, the session bus, ...) are
set, so every helper of the harness (xdotool, xprop) and every clock started
meanwhile are on it; stop() puts the suite's own desktop back.
"""

import os
import subprocess
import sys

import harness as h

PANEL_HEIGHT = 31

# What names a desktop to the programs started on it.
_NAMES = ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS",
          "VD_ROOT_COLOUR")


class SecondDesktop:
    def __init__(self, *options):
        self.options = list(options)
        self.proc = None
        self.saved = {}
        self.dir = None

    def start(self):
        script = os.path.join(h.REPO, "scripts", "virtual-desktop.sh")
        # The desktop lives as long as the command inside it reads its input.
        inner = ('for n in VD_DIR %s; do eval "echo $n=\\${$n:-}"; done; echo .; '
                 'exec cat >/dev/null' % " ".join(_NAMES))
        env = dict(os.environ)
        for name in [n for n in env if n.startswith("VD_")]:
            env.pop(name)  # the suite's own desktop: not this one's to stop
        env["VD_QUIET"] = "1"
        self.proc = subprocess.Popen(["bash", script] + self.options + ["--", "sh", "-c", inner],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=sys.stderr, env=env, text=True)
        told = {}
        for line in iter(self.proc.stdout.readline, ""):
            if line.strip() == ".":
                break
            name, _, value = line.rstrip("\n").partition("=")
            told[name] = value
        if not told.get("DISPLAY"):
            self.stop()
            raise h.Failure("the desktop %s did not start" % " ".join(self.options))
        self.dir = told.get("VD_DIR")  # its logs
        for name in _NAMES:
            self.saved[name] = os.environ.get(name)
            if told.get(name):
                os.environ[name] = told[name]
            else:
                os.environ.pop(name, None)
        return self

    def stop(self):
        for name, value in self.saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
        self.saved = {}
        if self.proc:
            self.proc.stdin.close()
            try:
                self.proc.wait(30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
            self.proc = None


class XfceDesktop(SecondDesktop):
    def __init__(self):
        super().__init__("--xfce")

    def start(self):
        super().start()
        try:
            self._check()
        except Exception:
            self.stop()
            raise
        return self

    def _check(self):
        area = h.work_area()
        w, hh = h.screen_size()
        h.check(area == (0, 0, w, hh - PANEL_HEIGHT),
                "the XFCE panel reserves %s of a %dx%d screen, expected its bottom %d rows" %
                (area, w, hh, PANEL_HEIGHT))
        h.check(h.compositor_running(), "xfwm4 does not composite")

    def panel_rect(self):
        """Where xfce4-panel's panel window is (x, y, w, h), or None."""
        for wid in h.run(["xdotool", "search", "--classname", "xfce4-panel"],
                         check_rc=False).split():
            g = h.window_geometry(int(wid))
            if g and g[3] == PANEL_HEIGHT:
                return g
        return None

    def restart_panel(self, expected):
        """Has xfce4-panel place itself anew (after a change of monitors) and waits
        until its panel stands at `expected`."""
        h.run(["xfce4-panel", "--restart"],
              env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.dir, "xfce-config")))
        h.check(h.poll(lambda: self.panel_rect() == expected, 10),
                "xfce4-panel is at %s, expected %s" % (self.panel_rect(), expected))
