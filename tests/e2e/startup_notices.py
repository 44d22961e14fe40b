"""Startup notices on the X display (_NET_STARTUP_INFO, the freedesktop
startup-notification protocol): the launcher's side, as a menu or a panel
sends them, and a listener on the root window that reads every message."""

import threading
import time

from Xlib import X, display
from Xlib.protocol import event

CHUNK = 20  # bytes of text per client message


def send(text):
    """Sends one message, as a launcher does before it starts a program."""
    d = display.Display()
    try:
        root = d.screen().root
        # The messages name a window of the sender's.
        window = root.create_window(-100, -100, 1, 1, 0, X.CopyFromParent,
                                    override_redirect=True)
        begin = d.intern_atom("_NET_STARTUP_INFO_BEGIN")
        more = d.intern_atom("_NET_STARTUP_INFO")
        data = text.encode("utf-8") + b"\0"
        for i in range(0, len(data), CHUNK):
            part = data[i:i + CHUNK].ljust(CHUNK, b"\0")
            message = event.ClientMessage(window=window, client_type=begin if i == 0 else more,
                                          data=(8, part))
            root.send_event(message, event_mask=X.PropertyChangeMask)
        d.sync()
        window.destroy()
        d.sync()
    finally:
        d.close()


def escape(value):
    """A value as the protocol writes it: spaces, quotes and backslashes escaped."""
    return "".join("\\" + ch if ch in ' "\\' else ch for ch in value)


def parse(text):
    """("remove", {"ID": ...}) from 'remove: ID=...': values unquoted as the
    protocol writes them (double quotes, backslash escapes)."""
    kind, _, rest = text.partition(":")
    values, key, value, quoted, i = {}, "", None, False, 0
    while i < len(rest):
        ch = rest[i]
        if value is None:
            if ch == "=":
                value = ""
            elif ch != " ":
                key += ch
        elif ch == "\\" and i + 1 < len(rest):
            i += 1
            value += rest[i]
        elif ch == '"':
            quoted = not quoted
        elif ch == " " and not quoted:
            values[key], key, value = value, "", None
        else:
            value += ch
        i += 1
    if value is not None:
        values[key] = value
    return kind, values


class Listener:
    """Collects the startup messages sent to the root window while it is open."""

    def __init__(self):
        self.d = display.Display()
        self.begin = self.d.intern_atom("_NET_STARTUP_INFO_BEGIN")
        self.more = self.d.intern_atom("_NET_STARTUP_INFO")
        self.d.screen().root.change_attributes(event_mask=X.PropertyChangeMask)
        self.d.sync()
        self.lock = threading.Lock()
        self.partial = {}  # sending window -> bytes so far
        self.messages = []  # (monotonic time, text)
        self.running = True
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while self.running:
            while self.d.pending_events():
                self._take(self.d.next_event())
            time.sleep(0.01)

    def _take(self, e):
        if e.type != X.ClientMessage or e.client_type not in (self.begin, self.more):
            return
        fmt, data = e.data
        if fmt != 8:
            return
        key = e.window.id
        so_far = b"" if e.client_type == self.begin else self.partial.get(key, b"")
        so_far += bytes(data)
        if b"\0" in so_far:
            text = so_far.split(b"\0", 1)[0].decode("utf-8", "replace")
            with self.lock:
                self.messages.append((time.monotonic(), text))
            self.partial.pop(key, None)
        else:
            self.partial[key] = so_far

    def texts(self):
        with self.lock:
            return [t for _, t in self.messages]

    def removed(self, sid):
        """True once a "remove:" message for this startup id came."""
        return any(kind == "remove" and values.get("ID") == sid
                   for kind, values in map(parse, self.texts()))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.running = False
        self.thread.join(2)
        self.d.close()
