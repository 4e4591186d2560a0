#!/usr/bin/env python3
"""The native program where it cannot show its dialogs: run from cron, a
pipe, `kelvane a b > log`, with TERM unset, unknown, or a terminal that can
neither position the cursor nor clear the screen (TERM=dumb). Each time it
must refuse at once: one line on stderr naming the cause and
KELVANE_DISPLAY=headless, a non-zero status, nothing drawn on the terminal,
and no file copied. KELVANE_DISPLAY=headless still starts it.

Writes a JUnit report (--report).
"""
import argparse
import os
import pty
import select
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
import junit_report

# Only a program that hangs reaches this; a refusal takes milliseconds.
HANG = 30


class Failed(Exception):
    pass


def environment(term, display=None):
    env = {k: v for k, v in os.environ.items() if k not in ("TERM", "KELVANE_DISPLAY")}
    if term is not None:
        env["TERM"] = term
    if display is not None:
        env["KELVANE_DISPLAY"] = display
    return env


def drain(fd):
    """What the terminal side received, once the program has ended."""
    data = b""
    while select.select([fd], [], [], 0.2)[0]:
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the other side is closed
            break
        if not chunk:
            break
        data += chunk
    return data


# (name, stdin, stdout, TERM, KELVANE_DISPLAY, words the line must hold)
# stdin/stdout: "tty" (a pseudo-terminal), "pipe", "file" (a log file), "null".
CASES = [
    ("output_to_a_log_file", "tty", "file", "xterm", None, "standard output is not a terminal"),
    ("output_to_a_pipe", "tty", "pipe", "xterm", None, "standard output is not a terminal"),
    ("input_from_a_pipe", "pipe", "tty", "xterm", None, "standard input is not a terminal"),
    ("no_terminal_at_all", "null", "null", "xterm", None, "standard input is not a terminal"),
    ("term_unset", "tty", "tty", None, None, "TERM is not set"),
    ("term_empty", "tty", "tty", "", None, "TERM is not set"),
    ("term_dumb", "tty", "tty", "dumb", None, "TERM=dumb cannot position the cursor or clear the screen"),
    ("term_unknown", "tty", "tty", "nonsense", None, "TERM=nonsense is a terminal type this system does not know"),
    ("terminal_asked_for_through_a_pipe", "tty", "pipe", "xterm", "terminal", "standard output is not a terminal"),
]


def refused(program, folder, case):
    name, stdin, stdout, term, display, words = case
    source = os.path.join(folder, name, "source")
    destination = os.path.join(folder, name, "destination")
    os.makedirs(source)
    os.makedirs(destination)
    with open(os.path.join(source, "a.txt"), "w") as f:
        f.write("a")
    master, slave = pty.openpty()
    log = open(os.path.join(folder, name, "log"), "w+b")
    ends = {"tty": slave, "pipe": subprocess.PIPE, "file": log, "null": subprocess.DEVNULL}
    try:
        child = subprocess.Popen([program, source, destination], stdin=ends[stdin], stdout=ends[stdout],
                                 stderr=subprocess.PIPE, env=environment(term, display), start_new_session=True)
        try:
            _, err = child.communicate(input=b"\r\r\r" if stdin == "pipe" else None, timeout=HANG)
        except subprocess.TimeoutExpired:
            child.kill()
            child.communicate()
            raise Failed("it waited instead of refusing")
        os.close(slave)
        slave = -1
        drawn = drain(master)
    finally:
        if slave >= 0:
            os.close(slave)
        os.close(master)
    log.seek(0)
    logged = log.read()
    log.close()
    lines = err.decode(errors="replace").splitlines()
    if child.returncode == 0:
        raise Failed(f"exit status 0; stderr {lines!r}")
    if len(lines) != 1:
        raise Failed(f"stderr holds {len(lines)} lines, not one: {lines!r}")
    for wanted in (words, "KELVANE_DISPLAY=headless"):
        if wanted not in lines[0]:
            raise Failed(f"the line {lines[0]!r} does not say {wanted!r}")
    if drawn or logged:
        raise Failed(f"it wrote to its output: {(drawn or logged)[:80]!r}")
    if os.listdir(destination):
        raise Failed(f"a job ran: the destination holds {os.listdir(destination)}")


def headless_still_starts(program, folder):
    """Headless, the settings dialog waits for input that never comes: the
    program is still there, and has said nothing, when it is ended."""
    source = os.path.join(folder, "headless", "source")
    os.makedirs(source)
    child = subprocess.Popen([program, source, source + "-copy"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=environment(None, "headless"))
    try:
        child.wait(timeout=1)
    except subprocess.TimeoutExpired:
        pass
    still = child.poll() is None
    child.kill()
    out, err = child.communicate()
    if not still:
        raise Failed(f"it ended with status {child.returncode}: {err.decode(errors='replace')!r}")
    if out or err:
        raise Failed(f"it wrote {(out or err)[:80]!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", help="the native kelvane executable")
    parser.add_argument("--report", help="where to write the JUnit report")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    cases = []
    with tempfile.TemporaryDirectory(prefix="kelvane-no-screen-") as folder:
        stories = [(c[0], lambda c=c: refused(program, folder, c)) for c in CASES]
        stories.append(("headless_still_starts", lambda: headless_still_starts(program, folder)))
        for name, story in stories:
            started = time.monotonic()
            try:
                story()
                cases.append(junit_report.Case(name, time.monotonic() - started, junit_report.PASSED))
                print(f"PASS {name}")
            except Failed as why:
                cases.append(junit_report.Case(name, time.monotonic() - started, junit_report.FAILED, str(why)))
                print(f"FAIL {name}: {why}")
    if args.report:
        junit_report.write(args.report, "outside_no_screen", cases)
    return 1 if junit_report.count(cases, junit_report.FAILED) else 0


if __name__ == "__main__":
    sys.exit(main())
