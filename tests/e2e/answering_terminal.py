"""A fake terminal for the tests of what the program makes of a terminal's answers: it
runs a program on a pty of its own between this terminal (tmux) and it, passing keys
and screen through, but answers the program's questions at start itself, on a slow
link's schedule if need be.

answer(data, now) is called with the program's output (questions held back across
reads where `held` says one may go on) and gives the output to pass on and a list of
(time, bytes) to send the program then. run() returns the program's exit status.

Without a terminal of its own (window: rows, columns and the window's pixel width and
height): no keys, the output thrown away once answer() has seen it, and the program
ended (SIGTERM) once until(now) says so.
"""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time
import tty


def run(argv, answer, held=(b"\x1b", b"\x1b[", b"\x1b[>"), window=None, until=None):
    interactive = window is None
    if interactive:
        size = fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)
    else:
        size = struct.pack("HHHH", *window)
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, size)
        os.execv(argv[0], argv)
    if interactive:
        saved = termios.tcgetattr(0)
        tty.setraw(0)
    due = []  # (time, bytes): what goes to the program when
    pending = b""
    status = 0
    try:
        while True:
            if until and until(time.time()):
                os.kill(pid, signal.SIGTERM)
                until = None
            wait = max(0.0, min(due)[0] - time.time()) if due else None
            if not interactive:
                wait = 0.1 if wait is None else min(wait, 0.1)
            ready, _, _ = select.select([0, master] if interactive else [master], [], [], wait)
            while due and time.time() >= min(due)[0]:
                first = min(due)
                due.remove(first)
                os.write(master, first[1])
            if master in ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    break
                if not data:
                    break
                data, later = answer(pending + data, time.time())
                pending = b""
                due.extend(later)
                # A question cut between two reads waits for its rest.
                for tail in sorted(held, key=len, reverse=True):
                    if data.endswith(tail):
                        pending, data = data[-len(tail):], data[:-len(tail)]
                        break
                if interactive:
                    os.write(1, data)
            if 0 in ready:
                os.write(master, os.read(0, 65536))
    finally:
        if interactive:
            termios.tcsetattr(0, termios.TCSADRAIN, saved)
        _, status = os.waitpid(pid, 0)
    return os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status)


if __name__ == "__main__":
    sys.exit("a module for the e2e tests: import it")
