"""One run of the dorvane program (Clock): its settings folder, its environment, its faked
wall clock under libfaketime, its windows and its end."""

import calendar
import os
import signal
import subprocess
import time

from build import dorvane_binary
from checks import Failure, check, poll
from settings_file import write_settings
from xdesk import (override_redirect, stacking, transient_for, visible_windows, window_geometry,
                   window_pid)

FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


class Clock:
    """One run of the dorvane program with its own settings folder."""

    def __init__(self, workdir, settings=None, fake_time=None, runtime_dir=None, binary=None,
                 jumpable=False, env_over=None, prefix=None):
        self.workdir = workdir
        self.binary = binary  # None: the built program
        self.env_over = env_over or {}  # variables to set; None as a value unsets one
        self.prefix = prefix or []  # a command the program runs under (setpriv ...)
        self.config_home = os.path.join(workdir, "config")
        self.settings_path = os.path.join(self.config_home, "Meltrin", "Dorvane.conf")
        self.runtime_dir = runtime_dir or os.path.join(workdir, "run")
        os.makedirs(self.config_home, exist_ok=True)
        os.makedirs(self.runtime_dir, mode=0o700, exist_ok=True)
        if settings is not None:
            write_settings(self.settings_path, settings)
        self.fake_time = fake_time
        # A clock whose faked time the test can move while it runs (jump_to):
        # libfaketime reads the offset from this file at every reading.
        self.fake_file = os.path.join(workdir, "faketime-offset") if jumpable else None
        self._fake_ref = None  # (monotonic time, "hh:mm:ss" the clock read then)
        self.proc = None
        self.t_launch = None
        self.log_path = os.path.join(workdir, "dorvane.log")
        self.main = self.alpha = None

    def env(self):
        e = dict(os.environ)
        e.update({
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "HOME": self.workdir,
            "LANG": "en_GB.UTF-8" if _has_locale("en_GB.utf8") else "C.UTF-8",
            "LC_ALL": "",
            "QT_QPA_PLATFORM": "xcb",
        })
        e["TZ"] = "UTC"
        for k, v in self.env_over.items():
            if v is None:
                e.pop(k, None)
            else:
                e[k] = v
        if self.fake_time:
            # A fractional offset from the real clock: the fake clock runs at
            # the real pace, leaves the monotonic clock (Qt's timers) alone,
            # and reads self.fake_time at the moment of the launch.
            target = calendar.timegm(time.strptime(self.fake_time, "%Y-%m-%d %H:%M:%S"))
            offset = "%+.3f" % (target - time.time())
            if self.fake_file:
                self._write_offset(offset)
                e["FAKETIME_TIMESTAMP_FILE"] = self.fake_file
                e["FAKETIME_NO_CACHE"] = "1"
                # File times stay real: with the offset read from a file at every
                # reading, libfaketime's lock around stat() could hang a thread
                # (seen in Qt's D-Bus thread at start-up, one start in two).
                e["NO_FAKE_STAT"] = "1"
            else:
                e["FAKETIME"] = offset
            e["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
            e["LD_PRELOAD"] = FAKETIME_LIB
        return e

    def command(self):
        binary = self.binary or dorvane_binary()
        check(binary is not None, "the dorvane program is not built")
        return self.prefix + [binary]

    def start(self, wait=True):
        log = open(self.log_path, "ab")
        env = self.env()
        self.t_launch = time.monotonic()
        self.proc = subprocess.Popen(self.command(), env=env, cwd=self.workdir,
                                     stdout=log, stderr=subprocess.STDOUT)
        log.close()
        if wait:
            self.wait_windows()
        return self

    def fake_at(self, hhmmss):
        """Monotonic time at which the clock's fake wall clock reads hhmmss."""
        when, then = self._fake_ref or (self.t_launch, self.fake_time.split()[-1])
        def secs(s):
            h, m, sec = (int(v) for v in s.split(":"))
            return h * 3600 + m * 60 + sec
        return when + (secs(hhmmss) - secs(then))

    def jump_to(self, hhmmss):
        """Sets the running clock's faked wall clock to hhmmss of the same day
        at once, as a suspend or a clock set by hand would; returns the
        monotonic time of the jump. Only for a clock started jumpable."""
        check(self.fake_file is not None, "this clock was not started jumpable")
        day = self.fake_time.split()[0]
        target = calendar.timegm(time.strptime("%s %s" % (day, hhmmss), "%Y-%m-%d %H:%M:%S"))
        self._write_offset("%+.3f" % (target - time.time()))
        self._fake_ref = (time.monotonic(), hhmmss)
        return self._fake_ref[0]

    def _write_offset(self, offset):
        # Whole or not at all: the clock must never read a half-written file.
        tmp = self.fake_file + ".new"
        with open(tmp, "w") as f:
            f.write(offset)
        os.replace(tmp, self.fake_file)

    def wait_windows(self, timeout=20):
        """Waits until both "Dorvane" windows are viewable; returns their ids."""
        try:
            subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Dorvane$"],
                           capture_output=True, timeout=timeout, check=True)
        except subprocess.TimeoutExpired:
            raise Failure("no visible Dorvane window within %d s (program %s)" %
                          (timeout, self.status()))
        ids = poll(lambda: (lambda s: s if len(s) >= 2 else None)(self.windows()), 5)
        check(ids, "only one Dorvane window became visible (expected the face and the controls)")
        return ids

    def controls_on_top(self):
        """True once the controls window belongs to the face window (WM_TRANSIENT_FOR, set
        by the clock once both are shown) and stands above it: a click then reaches the
        controls, not the face beneath them."""
        ids = self.windows()
        places = stacking(ids)
        for w in ids:
            face = transient_for(w)
            if face in ids and w in places and face in places:
                return places[w][0] > places[face][0]
        return False

    def windows(self):
        """The clock's two windows: its balloons and menu, which Qt names after the program
        too, are left out."""
        pid = self.proc.pid if self.proc else None
        ids = set(w for w in visible_windows("^Dorvane$") if not override_redirect(w))
        if pid is not None:
            own = set(w for w in ids if window_pid(w) in (pid, None))
            if own:
                ids = own
        return sorted(ids)

    def position(self):
        """(x, y) shared by the two windows, or None while they differ."""
        geos = [window_geometry(w) for w in self.windows()]
        geos = [g for g in geos if g]
        if len(geos) < 2:
            return None
        xy = set((g[0], g[1]) for g in geos)
        return xy.pop() if len(xy) == 1 else None

    def geometries(self):
        return [window_geometry(w) for w in self.windows()]

    def wait_position(self, x, y, timeout=5):
        return poll(lambda: self.position() == (x, y), timeout)

    def status(self):
        if self.proc is None:
            return "not started"
        rc = self.proc.poll()
        return "running" if rc is None else "exited with %d" % rc

    def log(self):
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode("utf-8", "replace")[-2000:]
        except OSError:
            return ""

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        """Ends the clock by SIGTERM (an orderly end), then by force."""
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            if self.wait_exit(5) is None:
                self.proc.kill()
                self.proc.wait()


_locales = None


def _has_locale(name):
    global _locales
    if _locales is None:
        try:
            _locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
        except OSError:
            _locales = []
    return name in _locales
