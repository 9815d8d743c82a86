#!/usr/bin/env python3
"""The Windows program under Wine beside the Linux one, on the same machine and X server.

    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bench/wine.py [--linux build/bench] \
        [--windows build/windows-ci] [--sizes 10000,100000] [--runs 3]

Start-up: from starting the program until its window Form1 is shown (xdotool), with Wine's
server already running, as after a first Windows program. The overlap command: the first
"Überlagerungsflächen" on a scene of n rectangles, from the click until the window shows its
answer (e2e_latency, from the Linux build's benchmarks), less the same harness's time for the
command on a one-click scene of 50 rectangles. Medians of --runs samples, in milliseconds.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
import processgroups  # noqa: E402

# Each program on its own platform, whatever QT_QPA_PLATFORM the caller has: the Linux
# programs (the driver, the Linux program) on X11; the Windows one, which inherits that
# environment through Wine, on Qt for Windows' own.
ON_X11 = dict(os.environ, QT_QPA_PLATFORM="xcb")


def startup_ms(command, runs):
    taken = []
    for _ in range(runs):
        start = time.monotonic()
        with processgroups.started(command, env=ON_X11, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL) as program:
            processgroups.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                               str(program.pid), "--name", "^Form1$"], check=True,
                              capture_output=True, timeout=120)
            taken.append((time.monotonic() - start) * 1000)
        time.sleep(1)
    return statistics.median(taken)


def overlap_ms(driver, program, n, runs):
    def median(size):
        return statistics.median(
            float(processgroups.run([driver, program, str(size), "first", "1"], check=True,
                                    capture_output=True, text=True,
                                    env=ON_X11).stdout.split()[0])
            for _ in range(runs))

    return median(n) - median(50)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--linux", default="build/bench")
    parser.add_argument("--windows", default="build/windows-ci")
    parser.add_argument("--sizes", default="10000,100000")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    wine_run = os.path.abspath(f"{args.windows}/wine-run.sh")
    exe = os.path.abspath(f"{args.windows}/overlap.exe")
    linux = os.path.abspath(f"{args.linux}/src/overlap")
    driver = os.path.abspath(f"{args.linux}/bench/e2e_latency")
    # The driver starts a program without arguments: one that runs the Windows program.
    with tempfile.NamedTemporaryFile("w", suffix=".sh", delete=False) as script:
        script.write(f"#!/bin/sh\nQT_QPA_PLATFORM=windows exec {wine_run} {exe}\n")
    os.chmod(script.name, 0o755)
    try:
        # Wine's server kept running between the samples, as on a desktop where it already is.
        with processgroups.started([wine_run, "cmd", "/c", "pause"], stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL):
            time.sleep(5)
            print("| | Linux | Windows program under Wine |")
            print("|---|---:|---:|")
            print(f"| start-up to a shown window | {startup_ms([linux], args.runs):,.0f} | "
                  f"{startup_ms([script.name], args.runs):,.0f} |")
            for n in (int(size) for size in args.sizes.split(",")):
                print(f"| first \"Überlagerungsflächen\", n = {n:,} | "
                      f"{overlap_ms(driver, linux, n, args.runs):,.1f} | "
                      f"{overlap_ms(driver, script.name, n, args.runs):,.1f} |", flush=True)
    finally:
        os.unlink(script.name)


if __name__ == "__main__":
    main()
