#!/usr/bin/env python3
"""Start-up when one allocation fails: for allocations spread over all that the program makes
until its window Form1 shows, the run where that one fails must either end with a last line
of its own and exit status 1, or show its window and keep running; never a crash, a hang or
another status. The line is mostly the one below; a failure that Qt's platform plugin meets
while the application is made reads as a display that cannot be opened, also one line and
status 1. Runs on the X server it is given (xvfb-run).

    startup_memory_test.py PROGRAM PRELOAD

PRELOAD is the library that fails the allocation OVERLAP_FAIL_AT names and tells the count
so far on SIGUSR1.
"""

import argparse
import contextlib
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import processgroups  # noqa: E402

SAMPLES = 40
LINE = b"overlap: out of memory; the program cannot go on"
PLATFORM_LINE = b"overlap: cannot open a display: "


def window_shown(pid):
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                            str(pid), "--name", "^Form1$"], capture_output=True)
    return found.returncode == 0 and found.stdout.strip() != b""


@contextlib.contextmanager
def started(program, preload, fail_at):
    """The program and the file its standard error goes to; it is ended on leaving."""
    environment = dict(os.environ, LD_PRELOAD=preload, OVERLAP_FAIL_AT=str(fail_at))
    with tempfile.TemporaryFile() as errors, \
            processgroups.started([program], env=environment, stdout=subprocess.DEVNULL,
                                  stderr=errors) as process:
        yield process, errors


def said(errors):
    errors.seek(0)
    return errors.read()


def outcome(process, errors, deadline=20):
    """'ends' (the line, status 1), 'runs' (Form1 shown, still running a moment later), or
    what happened instead."""
    start_time = time.monotonic()
    while time.monotonic() - start_time < deadline:
        status = process.poll()
        if status is not None:
            own = [line for line in said(errors).splitlines() if line.startswith(b"overlap: ")]
            if status == 1 and own and own[-1].startswith((LINE, PLATFORM_LINE)):
                return "ends"
            return f"exit status {status}: {said(errors)[-300:]!r}"
        if window_shown(process.pid):
            time.sleep(0.5)
            if process.poll() is None:
                return "runs"
        time.sleep(0.05)
    return "neither ended nor showed its window"


def allocations_until_shown(program, preload):
    with started(program, preload, 0) as (process, errors):
        if outcome(process, errors) != "runs":
            sys.exit("the program does not show its window even without a failure")
        process.send_signal(signal.SIGUSR1)
        start_time = time.monotonic()
        while time.monotonic() - start_time < 20:
            for line in said(errors).splitlines():
                if line.startswith(b"allocations: "):
                    return int(line.split()[1])
            time.sleep(0.05)
        sys.exit("the failing allocator did not tell its count")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("preload")
    options = parser.parse_args()
    program, preload = options.program, options.preload
    count = allocations_until_shown(program, preload)
    print(f"{count} allocations until Form1 shows; failing one of every {count // SAMPLES}")
    faults = []
    tally = {}
    for fail_at in range(1, count + 1, max(1, count // SAMPLES)):
        with started(program, preload, fail_at) as (process, errors):
            seen = outcome(process, errors)
        kind = seen if seen in ("ends", "runs") else "fault"
        tally[kind] = tally.get(kind, 0) + 1
        if kind == "fault":
            faults.append(f"allocation {fail_at}: {seen}")
    print(", ".join(f"{what}: {n}" for what, n in sorted(tally.items())))
    for fault in faults:
        print(fault, file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
