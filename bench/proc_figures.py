"""What the side-by-side benches read of a running program: its processor time, wake-ups
and memory from Linux's /proc (all threads alive at the time), and whether its window is
on screen (an X poll through python-xlib)."""
import os

from Xlib import X, error as xerror


def children(pid):
    """The pids of the process's children (the clock's sound helper)."""
    kids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        kids.append(int(entry))
            except (FileNotFoundError, ProcessLookupError, IndexError, ValueError):
                pass
    return kids


def on_cpu_ms(pid):
    """Processor time of the process's live threads so far, in ms (schedstat, to the ns)."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError, ValueError):
            pass
    return total / 1e6


def switches(pid):
    """(voluntary, involuntary) context switches of the process's live threads so far; the
    voluntary ones are its wake-ups."""
    vol = invol = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches"):
                        vol += int(line.split()[1])
                    elif line.startswith("nonvoluntary_ctxt_switches"):
                        invol += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return vol, invol


def smaps_kb(pid):
    """The process's memory summary (smaps_rollup): {"Rss": kB, "Pss": kB, ...}."""
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0].endswith(":") and parts[1].isdigit():
                fields[parts[0][:-1]] = int(parts[1])
    return fields


def viewable_named(window, name, size=None, depth=0):
    """True when a viewable window of this name (and size (w, h), when given) lies within
    two levels under window (the root, then window manager frames)."""
    try:
        kids = window.query_tree().children
    except xerror.XError:
        return False
    for c in kids:
        try:
            if c.get_wm_name() == name and c.get_attributes().map_state == X.IsViewable:
                g = c.get_geometry()
                if size is None or (g.width, g.height) == size:
                    return True
        except xerror.XError:  # gone meanwhile
            continue
        if depth < 2 and viewable_named(c, name, size, depth + 1):
            return True
    return False
