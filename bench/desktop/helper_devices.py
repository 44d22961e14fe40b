"""The sound helper's memory with one device played, with two, and two helpers of one device
each (see helper-devices.sh): the program started with --sound-helper by hand, its
requests sent as the clock sends them (src/platform/linux/sound_helper_protocol.h)."""
import fcntl
import os
import socket
import struct
import subprocess
import sys
import time

BUILD, SOUND = sys.argv[1], sys.argv[2]
PROGRAM = os.path.join(BUILD, "src/platform/qt/dorvane")
MODULE = os.path.join(BUILD, "src/platform/qt/dorvane-sound.so")
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from proc_figures import smaps_kb  # noqa: E402

HEAD = struct.Struct("<IIIIi")  # kind, op, seq, device, value
REQUEST, REPLY = 2, 3
MAKE, OPEN, PLAY = 1, 4, 6


def start():
    ours, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
    module = os.open(MODULE, os.O_RDONLY)
    # Above 4, so that the child's dup2 to 3 and 4 never meets them.
    sock_fd = fcntl.fcntl(theirs.fileno(), fcntl.F_DUPFD, 20)
    module_fd = fcntl.fcntl(module, fcntl.F_DUPFD, 20)

    def child():
        os.dup2(sock_fd, 3)
        os.dup2(module_fd, 4)
    p = subprocess.Popen([PROGRAM, "--sound-helper", "3", "4", str(os.getpid())],
                         pass_fds=(3, 4), preexec_fn=child)
    for fd in (sock_fd, module_fd, module):
        os.close(fd)
    theirs.close()
    return ours, p


SEQ = [0]


def ask(sock, op, device, value=0, text=b""):
    SEQ[0] += 1
    sock.send(HEAD.pack(REQUEST, op, SEQ[0], device, value) + text)
    while True:
        kind, _, seq, _, answer = HEAD.unpack(sock.recv(70000)[:HEAD.size])
        if kind == REPLY and seq == SEQ[0]:
            return answer


def play(sock, device):
    ask(sock, MAKE, device, -1)
    ask(sock, OPEN, device, text=SOUND.encode())
    ask(sock, PLAY, device)
    time.sleep(1.5)


def mb(pid):
    m = smaps_kb(pid)
    return m["Rss"] / 1024, m["Pss"] / 1024


one, p1 = start()
play(one, 1)
print("one helper, one device played: RSS %.1f, PSS %.1f MB" % mb(p1.pid))
play(one, 2)
print("one helper, two devices played: RSS %.1f, PSS %.1f MB" % mb(p1.pid))
two, p2 = start()
play(two, 1)
(r1, s1), (r2, s2) = mb(p1.pid), mb(p2.pid)
print("two helpers, one device each: RSS %.1f, PSS %.1f MB together" % (r1 + r2, s1 + s2))
for sock, p in ((one, p1), (two, p2)):
    sock.close()  # the helper ends with its socket
    p.wait()
