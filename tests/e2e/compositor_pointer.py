"""A pointer moved and pressed through the Wayland compositor itself, as a hand
on a mouse would. X programs see it only through Xwayland, so whatever the
clock does to the compositor's pointer grab shows here; XTEST would go round
the compositor and hide it.

mutter: its remote desktop interface on the session bus. KWin: its fake-input
protocol. sway: wlroots' virtual pointer protocol. The two protocols are
spoken by a small Wayland client written here (a few requests, no library).
"""

import os
import socket
import struct
import time

BTN_LEFT = 0x110  # linux/input-event-codes.h


def for_compositor(name, size):
    return {"mutter": MutterPointer, "kwin": KWinPointer, "sway": SwayPointer}[name](size)


class _Pointer:
    def __init__(self, size):
        self.size = size

    def drag(self, start, end, steps=10, pause=0.03):
        """Presses at `start`, moves to `end` in steps paced like a hand, releases."""
        self.move_to(*start)
        time.sleep(0.1)
        self.button(True)
        for i in range(1, steps + 1):
            self.move_to(start[0] + (end[0] - start[0]) * i // steps,
                         start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(pause)
        self.button(False)

    def click(self, at):
        self.move_to(*at)
        time.sleep(0.1)
        self.button(True)
        time.sleep(0.05)
        self.button(False)


def _u32(*values):
    return struct.pack("=%dI" % len(values), *values)


def _fixed(value):
    return struct.pack("=i", int(round(value * 256)))


def _string(text):
    data = text.encode() + b"\0"
    return _u32(len(data)) + data + b"\0" * (-len(data) % 4)


class _WaylandClient:
    """The wire protocol: a message is the object, its size and opcode, then its
    arguments in 32-bit words."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(os.environ["WAYLAND_DISPLAY"])
        self.last_id = 1  # wl_display
        self.registry = self.new_id()
        self.send(1, 1, _u32(self.registry))  # wl_display.get_registry
        self.globals = {}
        self.roundtrip()

    def new_id(self):
        self.last_id += 1
        return self.last_id

    def send(self, obj, opcode, args=b""):
        self.sock.sendall(_u32(obj, (8 + len(args)) << 16 | opcode) + args)

    def _read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise ConnectionError("the compositor closed the connection")
            data += chunk
        return data

    def roundtrip(self):
        """Waits until the compositor has handled every request sent so far."""
        callback = self.new_id()
        self.send(1, 0, _u32(callback))  # wl_display.sync
        while True:
            obj, word = struct.unpack("=II", self._read(8))
            body = self._read((word >> 16) - 8)
            opcode = word & 0xFFFF
            if obj == 1 and opcode == 0:  # wl_display.error
                length = struct.unpack_from("=I", body, 8)[0]
                raise RuntimeError("Wayland error: %s" % body[12:12 + length - 1].decode())
            if obj == self.registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("=II", body)
                interface = body[8:8 + length - 1].decode()
                version = struct.unpack_from("=I", body, 8 + length + (-length % 4))[0]
                self.globals[interface] = (name, version)
            if obj == callback and opcode == 0:
                return

    def bind(self, interface, version):
        if interface not in self.globals:
            raise RuntimeError("the compositor offers no %s" % interface)
        name, offered = self.globals[interface]
        new = self.new_id()
        self.send(self.registry, 0,
                  _u32(name) + _string(interface) + _u32(min(version, offered), new))
        return new


class KWinPointer(_Pointer):
    def __init__(self, size):
        super().__init__(size)
        self.wl = _WaylandClient()
        self.fake = self.wl.bind("org_kde_kwin_fake_input", 4)
        self.wl.send(self.fake, 0, _string("Dorvane tests") + _string("end-to-end tests"))

    def move_to(self, x, y):
        self.wl.send(self.fake, 9, _fixed(x) + _fixed(y))  # pointer_motion_absolute
        self.wl.roundtrip()

    def button(self, down):
        self.wl.send(self.fake, 2, _u32(BTN_LEFT, 1 if down else 0))
        self.wl.roundtrip()


class SwayPointer(_Pointer):
    def __init__(self, size):
        super().__init__(size)
        self.wl = _WaylandClient()
        manager = self.wl.bind("zwlr_virtual_pointer_manager_v1", 1)
        self.pointer = self.wl.new_id()
        self.wl.send(manager, 0, _u32(0, self.pointer))  # on the default seat

    def _ms(self):
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def move_to(self, x, y):
        w, h = self.size
        self.wl.send(self.pointer, 1, _u32(self._ms(), x, y, w, h))  # motion_absolute
        self.wl.send(self.pointer, 4)  # frame
        self.wl.roundtrip()

    def button(self, down):
        self.wl.send(self.pointer, 2, _u32(self._ms(), BTN_LEFT, 1 if down else 0))
        self.wl.send(self.pointer, 4)
        self.wl.roundtrip()


class MutterPointer(_Pointer):
    """Moves by relative motions (absolute ones need a screen cast stream): first
    far into the top-left corner, where the pointer stops at 0,0, then from
    there."""

    def __init__(self, size):
        super().__init__(size)
        from gi.repository import Gio, GLib
        self.GLib = GLib
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self.session = self._call("/org/gnome/Mutter/RemoteDesktop",
                                  "org.gnome.Mutter.RemoteDesktop", "CreateSession")[0]
        self._session_call("Start")
        self.at = None

    def _call(self, path, interface, method, args=None):
        reply = self.bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method,
                                   args, None, 0, 5000, None)
        return reply.unpack() if reply else ()

    def _session_call(self, method, args=None):
        return self._call(self.session, "org.gnome.Mutter.RemoteDesktop.Session", method, args)

    def _relative(self, dx, dy):
        self._session_call("NotifyPointerMotionRelative", self.GLib.Variant("(dd)", (dx, dy)))

    def move_to(self, x, y):
        if self.at is None:
            self._relative(-4 * self.size[0], -4 * self.size[1])
            self.at = (0, 0)
        self._relative(x - self.at[0], y - self.at[1])
        self.at = (x, y)

    def button(self, down):
        self._session_call("NotifyPointerButton", self.GLib.Variant("(ib)", (BTN_LEFT, down)))
