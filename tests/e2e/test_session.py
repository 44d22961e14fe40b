"""The clock and its session: no display to show on, a display that comes
late, and one clock per graphical session however the lock place is broken."""

import os
import shutil
import subprocess
import time

import harness as h
from clockcase import ClockCase

STARTS = 20
NOBODY = 65534


def display_key(display):
    """The graphical session part of a display name (":0.0" -> "0")."""
    host, _, rest = display.rpartition(":")
    number = "".join(c for c in rest.split(".")[0] if c.isdigit())
    host = "" if host == "unix" else host
    safe = "".join(c if c.isalnum() or c in ".-" else "_" for c in host)
    return number if not safe else safe + "_" + number


def free_display():
    for n in range(150, 400):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return n
    raise h.Failure("no free display number")


def held_locks(pid):
    """The lock files a process holds open."""
    out = []
    try:
        for fd in os.listdir("/proc/%d/fd" % pid):
            target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
            if target.endswith(".lock"):
                out.append(target)
    except OSError:
        pass
    return out


class SessionTest(ClockCase):

    # -- no display ----------------------------------------------------------

    def run_without_display(self, over, timeout=20):
        c = h.Clock(self.workdir, fake_time="2026-12-14 10:42:05", env_over=over)
        t = time.monotonic()
        r = subprocess.run(c.command(), env=c.env(), cwd=self.workdir, capture_output=True,
                           text=True, timeout=timeout)
        return r, time.monotonic() - t

    def test_no_display_is_one_line_and_exit_1(self):
        cases = [
            ("DISPLAY unset", {"DISPLAY": None, "WAYLAND_DISPLAY": None}, 3.0),
            ("only WAYLAND_DISPLAY", {"DISPLAY": None, "WAYLAND_DISPLAY": "wayland-0"}, 3.0),
            ("a display that does not answer", {"DISPLAY": ":%d" % free_display()}, 12.0),
        ]
        for what, over, limit in cases:
            r, took = self.run_without_display(over)
            self.assertEqual(r.returncode, 1, "%s: exit %d, output %r" % (what, r.returncode,
                                                                          r.stderr))
            lines = [line for line in r.stderr.splitlines() if line.strip()]
            self.assertEqual(len(lines), 1, "%s: expected one line, got %r" % (what, r.stderr))
            self.assertIn("display", lines[0].lower(), what)
            self.assertNotIn("Reinstalling", r.stderr, what)
            self.assertLess(took, limit, "%s took %.1f s" % (what, took))
            self.assertFalse(os.path.exists(os.path.join(self.workdir, "config", "Meltrin")),
                             "%s: a start without display wrote settings" % what)

    def test_a_display_that_comes_a_little_late_is_waited_for(self):
        n = free_display()
        display = ":%d" % n
        c = h.Clock(self.workdir, fake_time="2026-12-14 10:42:05", env_over={"DISPLAY": display},
                    settings=h.default_settings())
        self.clocks.append(c)
        c.start(wait=False)
        xvfb = None
        try:
            time.sleep(1.5)  # the session's X server is not there yet
            self.assertIsNone(c.proc.poll(), "the clock gave up at once (exit %s)" % c.proc.poll())
            xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24",
                                     "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            env = dict(os.environ, DISPLAY=display)
            shown = h.poll(lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^Dorvane$"], env=env,
                capture_output=True, text=True).stdout.split(), 15, interval=0.2)
            self.assertTrue(shown, "no clock on the late display (program %s): %s" %
                            (c.status(), c.log()))
            c.stop()
        finally:
            c.stop()
            if xvfb:
                xvfb.terminate()
                xvfb.wait(10)

    # -- one clock per graphical session -------------------------------------

    def test_a_second_graphical_session_of_the_same_user_has_its_own_clock(self):
        first = self.start_clock(h.default_settings(), at="10:42:05")
        n = free_display()
        display = ":%d" % n
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten",
                                 "tcp", "-noreset"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            # The same user, settings and runtime folder; another display (a remote desktop).
            second = h.Clock(self.workdir, fake_time="2026-12-14 10:42:06",
                             runtime_dir=first.runtime_dir, env_over={"DISPLAY": display})
            self.clocks.append(second)
            second.start(wait=False)
            env = dict(os.environ, DISPLAY=display)
            shown = h.poll(lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^Dorvane$"], env=env,
                capture_output=True, text=True).stdout.split(), 15, interval=0.2)
            self.assertTrue(shown, "no clock in the second session (program %s)" %
                            second.status())
            self.assertIsNone(first.proc.poll(), "the first session's clock ended")
            # A second start in the second session is refused as usual.
            third = h.Clock(self.workdir, fake_time="2026-12-14 10:42:07",
                            runtime_dir=first.runtime_dir, env_over={"DISPLAY": display})
            self.clocks.append(third)
            third.start(wait=False)
            self.assertEqual(third.wait_exit(10), 0, "a second start in the second session ran")
            second.stop()
        finally:
            xvfb.terminate()
            xvfb.wait(10)


    def lock_cases(self):
        """(what, prepare(folder) -> (env overrides, command prefix)) for each
        environment of the start and each state of the lock's places. The clock's
        places come from its user alone; a state of one of them is made in the
        shared place of this display's lock, and undone after the test."""
        lock_name = "DORVANE-%s.lock" % display_key(os.environ["DISPLAY"])
        shared = "/tmp/dorvane-%d" % os.geteuid()

        def remove(path):
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path)
            elif os.path.lexists(path):
                os.remove(path)

        def in_shared_place(make):
            # The lock file an earlier case's clock made (no clock runs now) gives way.
            os.makedirs(shared, mode=0o700, exist_ok=True)
            path = os.path.join(shared, lock_name)
            remove(path)
            make(path)
            self.addCleanup(remove, path)

        def normal(folder):
            return {}, []

        def unset(folder):
            return {"XDG_RUNTIME_DIR": None}, []

        def missing(folder):
            return {"XDG_RUNTIME_DIR": os.path.join(folder, "gone")}, []

        def elsewhere(folder):
            return {"XDG_RUNTIME_DIR": None, "XDG_CACHE_HOME": os.path.join(folder, "cache"),
                    "HOME": os.path.join(folder, "home"), "TMPDIR": folder}, []

        def symlink(folder):
            in_shared_place(lambda p: os.symlink(os.path.join(folder, "elsewhere"), p))
            return {}, []

        def a_folder(folder):
            in_shared_place(os.mkdir)
            return {}, []

        def foreign(folder):
            def make(path):
                open(path, "w").close()
                os.chown(path, NOBODY, NOBODY)
            in_shared_place(make)
            return {}, []

        def another_user(folder):
            for root, dirs, files in os.walk(folder):
                for name in dirs + files:
                    os.lchown(os.path.join(root, name), NOBODY, NOBODY)
            os.chown(folder, NOBODY, NOBODY)
            os.chmod(self.workdir, 0o755)  # the way to the folder
            return {}, ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY,
                        "--clear-groups"]

        cases = [("a working runtime folder", normal), ("no XDG_RUNTIME_DIR", unset),
                 ("a missing runtime folder", missing),
                 ("another cache, home and TMPDIR", elsewhere)]
        if os.geteuid() == 0:
            cases += [("the lock a symbolic link", symlink), ("the lock a folder", a_folder),
                      ("the lock another user's file", foreign)]
            if shutil.which("setpriv"):
                cases.append(("the clock run as another user", another_user))
        return cases

    @staticmethod
    def lock_places(uid):
        """Where the clock of this user locks: from its user id alone."""
        import pwd
        home = pwd.getpwuid(uid).pw_dir
        return {"/run/user/%d" % uid, os.path.join(home, ".cache", "dorvane"),
                "/tmp/dorvane-%d" % uid}

    def test_simultaneous_first_starts_leave_one_clock_whatever_the_lock_place(self):
        for i, (what, prepare) in enumerate(self.lock_cases()):
            folder = os.path.join(self.workdir, "case%d" % i)
            os.makedirs(os.path.join(folder, "run"), mode=0o700)
            os.chmod(folder, 0o755)
            over, prefix = prepare(folder)
            starts = [h.Clock(folder, env_over=over, prefix=prefix) for _ in range(STARTS)]
            if prefix:  # the folders the clocks made belong to the user they run as
                for root, dirs, files in os.walk(folder):
                    for name in dirs + files:
                        os.lchown(os.path.join(root, name), NOBODY, NOBODY)
            self.clocks.extend(starts)
            for c in starts:
                c.start(wait=False)

            def settled():
                ended = [c for c in starts if c.proc.poll() is not None]
                return len(ended) >= STARTS - 1 and ended
            h.poll(settled, 60, interval=0.2)
            running = [c for c in starts if c.proc.poll() is None]
            codes = sorted(c.proc.returncode for c in starts if c.proc.returncode is not None)
            self.assertEqual(len(running), 1, "%s: %d of %d starts kept running (exit codes %s, "
                             "locks held %s)" % (what, len(running), STARTS, codes,
                                                 [held_locks(c.proc.pid) for c in running]))
            self.assertEqual(codes, [0] * (STARTS - 1), "%s: the refused starts ended with %s"
                             % (what, codes))
            clock = running[0]
            locks = held_locks(clock.proc.pid)
            places = self.lock_places(NOBODY if prefix else os.geteuid())
            self.assertTrue(locks and all(os.path.dirname(p) in places for p in locks),
                            "%s: the clock's locks %s are not in its places %s" %
                            (what, locks, sorted(places)))
            clock.wait_windows()
            self.assertEqual(len(h.visible_windows("^Dorvane$")), 2,
                             "%s: expected the two windows of one clock" % what)
            clock.stop()
            self.assertEqual(clock.proc.returncode, 0, "%s: the clock ended with %s" %
                             (what, clock.proc.returncode))
            saved = h.read_settings(clock.settings_path)
            self.assertEqual(sorted(saved), sorted(h.SETTINGS_KEYS),
                             "%s: the settings file is not complete" % what)
            gone = h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
            self.assertTrue(gone, "%s: the clock's windows stayed" % what)
