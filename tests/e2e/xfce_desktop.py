"""A second private desktop with XFCE's window manager and panel, shared by the
tests of one class: xfwm4 compositing, xfce4-panel 31 pixels high along the
bottom edge (scripts/virtual-desktop.sh --xfce).

While it runs, DISPLAY names it, so every helper of the harness (xdotool,
xprop, screenshots) and every clock started meanwhile are on it; stop() puts
the suite's own desktop back.
"""

import os
import subprocess
import sys

import harness as h

PANEL_HEIGHT = 31


class XfceDesktop:
    def __init__(self):
        self.proc = None
        self.saved = {}

    def start(self):
        script = os.path.join(h.REPO, "scripts", "virtual-desktop.sh")
        # The desktop lives as long as the command inside it reads its input.
        inner = 'echo "$DISPLAY $DBUS_SESSION_BUS_ADDRESS $VD_ROOT_COLOUR"; exec cat >/dev/null'
        env = dict(os.environ)
        for name in [n for n in env if n.startswith("VD_")]:
            env.pop(name)  # the suite's own desktop: not this one's to stop
        env["VD_QUIET"] = "1"
        self.proc = subprocess.Popen(["bash", script, "--xfce", "--", "sh", "-c", inner],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=sys.stderr, env=env, text=True)
        line = self.proc.stdout.readline().split()
        h.check(len(line) == 3, "the XFCE desktop did not start (%s)" % self.proc.poll())
        for name, value in zip(("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "VD_ROOT_COLOUR"), line):
            self.saved[name] = os.environ.get(name)
            os.environ[name] = value
        area = h.work_area()
        w, hh = h.screen_size()
        h.check(area == (0, 0, w, hh - PANEL_HEIGHT),
                "the XFCE panel reserves %s of a %dx%d screen, expected its bottom %d rows" %
                (area, w, hh, PANEL_HEIGHT))
        h.check(h.compositor_running(), "xfwm4 does not composite")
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
