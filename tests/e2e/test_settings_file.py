"""The settings file as users' machines have it: bad lines, a file that cannot
be written or read, and ends of the program that must save all the same and
never wait on a box."""

import os
import shutil
import signal
import stat
import subprocess
import time

import harness as h
from clockcase import ClockCase, TODAY

# An alarm armed for the minute the clock starts into, at a place of its own.
ARMED = h.default_settings(Alarme="Activée", Heure="07", Minutes="30", Position="Libre",
                           Haut="200", Gauche="300", Couleur="Marine")
WORDS = ("Alarme", "Heure", "Minutes", "Position", "Haut", "Gauche", "Couleur")


def keyfile(values):
    return "[Dorvane]\n" + "".join("%s=%s\n" % kv for kv in values.items())


def warning_boxes():
    return h.visible_windows("Warning")


def can_mount_privately():
    """True when this machine lets us make a private mount namespace (root, or
    a kernel that allows it): the read-only mount test needs one."""
    probe = ["unshare", "-m", "sh", "-c", "mount -t tmpfs none /mnt 2>/dev/null || "
             "mount -t tmpfs none /tmp"]
    try:
        return subprocess.run(probe, capture_output=True, timeout=10).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def nobody_ids():
    try:
        import pwd
        e = pwd.getpwnam("nobody")
        return e.pw_uid, e.pw_gid
    except (KeyError, ImportError):
        return None


class WrappedClock(h.Clock):
    """A clock started through a wrapper command (a private mount, another user)."""

    def __init__(self, workdir, wrapper, **kw):
        super().__init__(workdir, **kw)
        self.wrapper = wrapper

    def command(self):
        # libfaketime is given to the clock only: loaded into the wrapper, its shared memory
        # would belong to the wrapper's user, which the clock may no longer be.
        preload = super().env().get("LD_PRELOAD")
        tail = ["env", "LD_PRELOAD=" + preload] if preload else []
        return self.wrapper + tail + super().command()

    def env(self):
        e = super().env()
        e.pop("LD_PRELOAD", None)
        return e


class SettingsFileTest(ClockCase):

    # -- helpers -------------------------------------------------------------

    def start_wrapped(self, contents, wrapper, at, prepare=None, wait=True):
        c = WrappedClock(self.workdir, wrapper, fake_time="%s %s" % (TODAY, at))
        os.makedirs(os.path.dirname(c.settings_path), exist_ok=True)
        if contents is not None:
            with open(c.settings_path, "wb") as f:
                f.write(contents)
        if prepare:
            prepare(c)
        self.clocks.append(c)
        c.start(wait=wait)
        return c

    def watch_boxes(self, seconds, until=None):
        """Distinct warning boxes seen within `seconds` (or until `until()`)."""
        seen = set()
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            seen |= warning_boxes()
            if until and until():
                break
            time.sleep(0.1)
        return seen

    def end_by_sigterm(self, c):
        t = time.monotonic()
        c.proc.send_signal(signal.SIGTERM)
        rc = c.wait_exit(10)
        took = time.monotonic() - t
        self.assertEqual(rc, 0, "SIGTERM ended the program with %s" % rc)
        self.assertLess(took, 2.0, "the program took %.1f s to end after SIGTERM" % took)

    def temporaries(self, c, mine=()):
        """Files beside the settings file other than the file and the user's own."""
        folder = os.path.dirname(c.settings_path)
        return sorted(set(os.listdir(folder)) - {"Dorvane.conf"} - set(mine))

    def ended_pid(self):
        """A process id that no process has now."""
        p = subprocess.Popen(["true"])
        p.wait()
        return p.pid

    # -- bad files -----------------------------------------------------------

    def test_bad_lines_cost_only_themselves_and_the_alarm_rings(self):
        good = keyfile(ARMED).encode("utf-8")
        cases = [
            ("a stray line", good.replace(b"Heure=", b"this is no key line\nHeure=")),
            ("a byte-order mark", b"\xef\xbb\xbf" + good),
            ("keys before the group", b"Alarme=D\xc3\xa9sactiv\xc3\xa9e\nHeure=11\n" + good),
            ("random bytes after the head", good + bytes(range(256)) * 3),
            ("an unreadable counter", good.replace(b"D\xc3\xa9calage=57", b"D\xc3\xa9calage=5\\q")),
        ]
        for what, contents in cases:
            self.check_armed_clock_survives(what, contents, writable=True)

    def check_armed_clock_survives(self, what, contents, writable, wrapper=(), prepare=None,
                                   at="07:29:56"):
        c = self.start_wrapped(contents, list(wrapper), at, prepare=prepare, wait=False)
        c.wait_windows()
        self.left, self.top = 300, 200
        self.assertTrue(c.wait_position(300, 200), "%s: the clock is at %s, not at its "
                        "stored place" % (what, c.geometries()))
        minute = c.fake_at("07:30:00")
        ringing = lambda: self.control_shown("stop", "Marine", "0730", "0730") > 0.1  # noqa: E731
        boxes = self.watch_boxes(max(0.5, minute + 3 - time.monotonic()), until=ringing)
        self.assertTrue(ringing(), "%s: the alarm armed for 07:30 did not ring in its minute" %
                        what)
        boxes |= self.watch_boxes(1.0)
        self.assertLessEqual(len(boxes), 1, "%s: %d warning boxes" % (what, len(boxes)))
        self.end_by_sigterm(c)
        if writable:
            saved = h.read_settings(c.settings_path)
            for k in WORDS:
                self.assertEqual(saved.get(k), ARMED[k], "%s: %s after the save" % (what, k))
            self.assertEqual(sorted(set(h.SETTINGS_KEYS) - set(saved)), [],
                             "%s: the save left keys out" % what)
            self.assertRegex(saved["Décalage"], r"^-?[0-9]+$", what)
            self.assertEqual(self.temporaries(c), [], what)
        else:
            with open(c.settings_path, "rb") as f:
                self.assertEqual(f.read(), contents, "%s: the file changed" % what)
        for clock in list(self.clocks):
            clock.stop()
        self.clocks = []
        h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)

    def test_a_read_only_file_system_is_read_and_the_alarm_rings(self):
        if not can_mount_privately():
            self.skipTest("no private mount namespace on this machine (needs root or user "
                          "namespaces)")
        contents = keyfile(ARMED).encode("utf-8")

        folder = os.path.join(self.workdir, "config", "Meltrin")
        wrapper = ["unshare", "-m", "sh", "-c", 'mount --bind "$0" "$0" && '
                   'mount -o remount,bind,ro "$0" "$0" && exec "$@"', folder]
        self.check_armed_clock_survives("a read-only mount", contents, writable=False,
                                        wrapper=wrapper)

    def test_files_an_ordinary_user_cannot_write_are_read_and_the_alarm_rings(self):
        ids = nobody_ids()
        if ids is None:
            self.skipTest("no user nobody to run the clock as")
        uid, gid = ids
        contents = keyfile(ARMED).encode("utf-8")
        as_user = ["setpriv", "--reuid=%d" % uid, "--regid=%d" % gid, "--clear-groups"]
        if os.getuid() != 0:
            as_user = []  # already an ordinary user: the modes alone refuse

        def open_to(c, file_mode, folder_owner_root):
            # The user reaches the folder; the file is read-only, the folder its owner's.
            for d in (self.workdir, c.config_home, c.runtime_dir):
                os.chmod(d, 0o755)
            if as_user:
                os.chown(c.runtime_dir, uid, gid)
                os.chown(self.workdir, uid, gid)
            folder = os.path.dirname(c.settings_path)
            os.chmod(folder, 0o755)
            if as_user:
                owner = (0, 0) if folder_owner_root else (uid, gid)
                os.chown(folder, *owner)
                os.chown(c.settings_path, *owner)
            os.chmod(c.settings_path, file_mode)

        for what, mode, root_folder in (("a 0444 file", 0o444, False),
                                        ("a root-owned file in a root-owned folder", 0o644, True)):
            if not as_user and root_folder:
                continue
            self.check_armed_clock_survives(
                what, contents, writable=False, wrapper=as_user,
                prepare=lambda c, m=mode, r=root_folder: open_to(c, m, r))

        # A folder of mode 0000 around the file: nothing can be read; the clock starts as
        # laid out, says so once, and ends at once.
        def closed_folder(c):
            open_to(c, 0o644, False)
            os.chmod(os.path.dirname(c.settings_path), 0o000)
        c = self.start_wrapped(contents, as_user, "10:42:05", prepare=closed_folder)
        try:
            boxes = self.watch_boxes(2.0)
            self.assertEqual(len(boxes), 1, "%d warning boxes for a folder that cannot be read" %
                             len(boxes))
            self.assertEqual(c.position(), (244, 103), "the clock is not at its laid-out place")
            self.end_by_sigterm(c)
        finally:
            os.chmod(os.path.dirname(c.settings_path), 0o755)
        with open(c.settings_path, "rb") as f:
            self.assertEqual(f.read(), contents, "the file in the closed folder changed")

    def test_what_stands_in_the_files_place_is_kept_and_nothing_waits(self):
        def folder(p):
            shutil.rmtree(os.path.dirname(p))
            os.makedirs(p)

        def fifo(p):
            shutil.rmtree(os.path.dirname(p))
            os.makedirs(os.path.dirname(p))
            os.mkfifo(p)

        def dangling(p):
            shutil.rmtree(os.path.dirname(p))
            os.makedirs(os.path.dirname(p))
            os.symlink(os.path.join(self.workdir, "nowhere", "Dorvane.conf"), p)

        for what, make in (("a folder", folder), ("a FIFO", fifo),
                           ("a dangling link", dangling)):
            c = self.start_wrapped(None, [], "10:42:05",
                                   prepare=lambda c, m=make: m(c.settings_path))
            before = os.lstat(c.settings_path)
            boxes = self.watch_boxes(2.0)
            self.assertLessEqual(len(boxes), 1, "%s: %d warning boxes" % (what, len(boxes)))
            # The clock runs: its switch answers, and the change is tried at once.
            self.left, self.top = c.position() or (self.left, self.top)
            if boxes:
                self.move_aside(boxes)
            self.arm_with_switch("Marine", "1042", "0800", what)
            boxes |= self.watch_boxes(1.0)
            self.assertLessEqual(len(boxes), 1, "%s: %d warning boxes" % (what, len(boxes)))
            self.end_by_sigterm(c)
            after = os.lstat(c.settings_path)
            self.assertEqual((after.st_ino, stat.S_IFMT(after.st_mode)),
                             (before.st_ino, stat.S_IFMT(before.st_mode)),
                             "%s was replaced" % what)
            self.clocks = []
            h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)

    def move_aside(self, notice):
        """The notice stands over the clock: moved aside, it leaves the clock's controls free."""
        box = max(notice)
        h.xdotool("windowmove", box, 700, 500)
        self.assertTrue(h.poll(lambda: (h.window_geometry(box) or (0,))[0] >= 600, 3),
                        "the notice could not be moved aside")

    def test_a_line_the_clock_cannot_read_is_told_once_and_kept(self):
        # The settings file is a link into the user's own folder, beside copies of the user.
        dotfiles = os.path.join(self.workdir, "dotfiles")
        os.makedirs(dotfiles)
        target = os.path.join(dotfiles, "dorvane.conf")
        text = keyfile(dict(h.default_settings(Alarme="Désactivée"))).replace(
            "Heure=", "this is no key line\nHeure=", 1)
        text = "# my own notes\n[Other]\nsize = 12\n" + text
        number = text.splitlines().index("this is no key line") + 1
        with open(target, "w") as f:
            f.write(text)
        copies = ("dorvane.conf.backup", "dorvane.conf.Ab12Cd", "Dorvane.conf.before")
        for name in copies:
            with open(os.path.join(dotfiles, name), "w") as f:
                f.write("mine")

        def link(c):
            os.symlink(target, c.settings_path)
        c = self.start_wrapped(None, [], "10:42:05", prepare=link)
        notice = h.poll(warning_boxes, 5)
        self.assertTrue(notice, "a line that cannot be read gave no notice")
        boxes = self.watch_boxes(1.5)
        self.assertEqual(len(boxes), 1, "%d warning boxes" % len(boxes))
        self.left, self.top = 300, 200
        self.move_aside(notice)
        self.arm_with_switch("Marine", "1042", "0730")  # the clock runs: saved at once
        self.end_by_sigterm(c)
        with open(c.log_path, "rb") as f:
            told = [line for line in f.read().decode("utf-8", "replace").splitlines()
                    if "could not be read" in line]
        self.assertEqual(len(told), 1, "the error output told it %d times" % len(told))
        self.assertIn("Line %d of the settings file" % number, told[0])
        self.assertTrue(os.path.islink(c.settings_path), "the link was replaced")
        with open(target) as f:
            saved = f.read()
        for line in ("# my own notes", "[Other]", "size = 12",
                     "# Dorvane could not read this line: this is no key line",
                     "Alarme=Activée"):
            self.assertIn(line + "\n", saved)
        for name in copies:
            self.assertTrue(os.path.exists(os.path.join(dotfiles, name)), "%s was removed" % name)

    # -- ends ----------------------------------------------------------------

    def test_a_change_is_on_disk_at_once_so_sigkill_loses_nothing(self):
        # The user's copies beside the file stay, whatever their names; what a save of the
        # clock cut short left (its own marked name, of an ended process) goes.
        folder = os.path.join(self.workdir, "config", "Meltrin")
        os.makedirs(folder)
        mine = ("Dorvane.conf.backup", "Dorvane.conf.before", "Dorvane.conf.2026v1",
                "Dorvane.conf.mine00", "Dorvane.conf.AbC123")
        for name in mine + (".Dorvane.conf.dorvane-save-%d" % self.ended_pid(),):
            with open(os.path.join(folder, name), "w") as f:
                f.write("[Dorvane]\nAlarme=Désactivée\n")
        c = self.start_clock(h.default_settings(Alarme="Désactivée"), at="10:42:05")
        self.arm_with_switch("Marine", "1042", "0730")
        time.sleep(1.0)
        c.proc.kill()
        c.wait_exit(10)
        self.assertEqual(h.read_settings(c.settings_path).get("Alarme"), "Activée")
        self.assertEqual(self.temporaries(c, mine), [])
        for name in mine:
            self.assertTrue(os.path.exists(os.path.join(folder, name)), "%s was removed" % name)
        h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)

        # A drag ends with the new place on disk.
        c = self.start_clock(h.default_settings(), at="10:42:05")
        gx, gy = self.grab_point("Marine", "1042", "0730")
        sx, sy = self.at(gx, gy)
        h.xdotool("mousemove", "--sync", sx, sy)
        h.xdotool("mousedown", 1)
        for i in range(1, 6):
            h.xdotool("mousemove", "--sync", sx + 20 * i, sy + 10 * i)
            time.sleep(0.03)
        h.xdotool("mouseup", 1)
        moved = h.poll(lambda: c.position() not in (None, (300, 200)), 3)
        self.assertTrue(moved, "the drag did not move the clock")
        left, top = c.position()
        time.sleep(1.0)
        c.proc.kill()
        c.wait_exit(10)
        saved = h.read_settings(c.settings_path)
        self.assertEqual((saved.get("Gauche"), saved.get("Haut")), (str(left), str(top)))
        self.assertEqual(self.temporaries(c, mine), [])

    def test_sigint_and_sigquit_save_like_sigterm(self):
        for sig in (signal.SIGINT, signal.SIGQUIT):
            c = self.start_clock(h.default_settings(Alarme="Désactivée", Gauche="310"),
                                 at="10:42:05")
            # Changed behind the clock's back: only the end's save puts the clock's values back.
            h.write_settings(c.settings_path, h.default_settings(Alarme="Désactivée",
                                                                 Gauche="999", Bouton="x"))
            t = time.monotonic()
            c.proc.send_signal(sig)
            self.assertEqual(c.wait_exit(10), 0, "%s did not end the program with 0" % sig.name)
            self.assertLess(time.monotonic() - t, 2.0)
            saved = h.read_settings(c.settings_path)
            self.assertEqual((saved.get("Gauche"), saved.get("Bouton")), ("310", "Affiché"),
                             "after %s" % sig.name)
            self.clocks = []
            h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)

    def test_the_x_servers_end_saves(self):
        display, xvfb = self.private_display()
        try:
            c = h.Clock(self.workdir, settings=h.default_settings(Alarme="Désactivée"),
                        fake_time="%s 10:42:05" % TODAY)
            env = c.env()
            env["DISPLAY"] = display
            c.env = lambda: env
            self.clocks.append(c)
            c.start(wait=False)
            xdo = dict(os.environ, DISPLAY=display)
            up = h.poll(lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^Dorvane$"], env=xdo,
                capture_output=True).stdout.split(), 20)
            self.assertTrue(up, "the clock did not show on the private display")
            # Changed behind the clock's back: only a save at the X server's end puts it back.
            h.write_settings(c.settings_path, h.default_settings(Alarme="Activée", Gauche="999"))
            xvfb.kill()
            xvfb.wait()
            rc = c.wait_exit(5)
            self.assertIsNotNone(rc, "the clock outlived its X server by 5 s")
            saved = h.read_settings(c.settings_path)
            self.assertEqual((saved.get("Alarme"), saved.get("Gauche")), ("Désactivée", "300"))
        finally:
            if xvfb.poll() is None:
                xvfb.kill()
                xvfb.wait()

    def private_display(self):
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-nolisten", "tcp",
                                 "-screen", "0", "1024x768x24"], pass_fds=(w,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        self.assertTrue(number.strip(), "the private X server did not start")
        return ":" + number.decode().strip(), xvfb

    def test_sigterm_ends_the_clock_whatever_box_is_open(self):
        # A start-up whose face picture is broken shows the picture's box; an end then
        # must not wait for the box. The pictures lie beside the program's copy.
        folder = os.path.join(self.workdir, "bin")
        for sub in ("digits", "themes", "ui"):
            shutil.copytree(os.path.join(h.REPO, "assets", sub), os.path.join(folder, sub))
        binary = h.copy_program(folder)
        with open(os.path.join(folder, "themes", "Marine", "face.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\nbroken")
        settings = h.default_settings(Alarme="Activée")
        c = h.Clock(self.workdir, settings=settings, fake_time="%s 10:42:05" % TODAY,
                    binary=binary)
        self.clocks.append(c)
        c.start(wait=False)
        box = h.poll(lambda: h.visible_windows("^Dorvane"), 20)
        self.assertTrue(box, "no box of the broken picture came up")
        self.end_by_sigterm(c)
        self.assertEqual(h.read_settings(c.settings_path).get("Alarme"), "Activée",
                         "an end inside start-up overwrote a stored value")

        # A modal box while running (the sound chooser) over a notice of start-up.
        c = self.start_clock(dict(h.default_settings(), **{"Décalage": "5\\q"}), at="10:42:05")
        notice = h.poll(warning_boxes, 5)
        self.assertTrue(notice, "an unreadable counter gave no notice")
        self.move_aside(notice)
        self.click_control("switch")
        self.open_alarm_panel()
        before = h.visible_windows()
        h.click(*self.at(61 + 8, 46 + 8))  # the sound chooser picture
        chooser = h.poll(lambda: h.visible_windows() - before, 5)
        self.assertTrue(chooser, "the sound chooser did not open")
        self.end_by_sigterm(c)
        saved = h.read_settings(c.settings_path)
        self.assertEqual(saved.get("Alarme"), "Activée")
        self.assertEqual(saved.get("Décalage"), "57", "the unreadable counter was not rewritten")
