#!/usr/bin/env python3
"""What a click costs in the real window, from the click to the window's answer on screen.

    xvfb-run -a -s "-screen 0 1024x768x24" bench/e2e_latency.py [--build build/release] \
        [--sizes 1000,5000,10000] [--runs 3] [--pause 3] [--plain-once-from 20000]

Each sample starts the window afresh on the X server, clicks "Rechtecke erstellen" until
the scene holds n rectangles (50 per click), pauses as a person does, then clicks one
command and times until the window shows its answer (see bench/e2e_latency.cpp). The same
is done with the plain window (bench/plain_window.cpp: baseline A's lists, baseline B's
painting). The harness's own cost, the same command on a one-click scene of 50 rectangles,
is measured for each window and subtracted: the figures are net. Medians of --runs samples;
from --plain-once-from rectangles on the plain window runs once per command (marked ¹).
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

COMMANDS = ("first", "again", "create", "delete")
NAMES = {"first": "first \"Überlagerungsflächen\"", "again": "\"Überlagerungsflächen\" again",
         "create": "\"Rechtecke erstellen\", overlaps listed", "delete": "\"Rechtecke löschen\""}


def median_ms(driver, program, n, command, pause, runs):
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb")
    samples = [float(subprocess.run([driver, program, str(n), command, str(pause)], check=True,
                                    capture_output=True, text=True, env=environment).stdout)
               for _ in range(runs)]
    return statistics.median(samples)


def ms(value):
    return f"{value:,.0f}" if value >= 100 else f"{value:.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--sizes", default="1000,5000,10000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--pause", type=float, default=3.0)
    parser.add_argument("--plain-once-from", type=int, default=20000)
    options = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("needs an X server: run it under xvfb-run, as the usage says")
    driver = os.path.join(options.build, "bench", "e2e_latency")
    windows = {"ours": os.path.join(options.build, "src", "overlap"),
               "plain": os.path.join(options.build, "bench", "plain_window")}
    sizes = [int(n) for n in options.sizes.split(",")]
    started = time.monotonic()
    load_before = os.getloadavg()

    fixed, net, once = {}, {}, set()
    for window, program in windows.items():
        for command in COMMANDS:
            fixed[window, command] = median_ms(driver, program, 50, command, options.pause,
                                               options.runs)
            for n in sizes:
                runs = options.runs
                if window == "plain" and n >= options.plain_once_from:
                    runs = 1
                    once.add((window, n, command))
                net[window, n, command] = median_ms(driver, program, n, command, options.pause,
                                                    runs) - fixed[window, command]
                print(f"{window} n={n} {command}: {ms(net[window, n, command])} ms net",
                      file=sys.stderr)

    print(f"End to end under Xvfb, click to answer on screen, net of the one-click scene; "
          f"{options.pause:g} s pause before the command; median of {options.runs} fresh "
          f"windows (ms). Load average {load_before[0]:.1f} at the start, "
          f"{os.getloadavg()[0]:.1f} at the end; {time.monotonic() - started:,.0f} s in all.\n")
    print("| command | n | Overlap | plain window | plain / Overlap |")
    print("|---|---:|---:|---:|---:|")
    for command in COMMANDS:
        for n in sizes:
            ours, plain = net["ours", n, command], net["plain", n, command]
            mark = " ¹" if ("plain", n, command) in once else ""
            speedup = f"{plain / ours:.1f}×" if ours > 0 else "—"
            print(f"| {NAMES[command]} | {n:,} | {ms(ours)} | {ms(plain)}{mark} | {speedup} |")
    print("\nHarness cost subtracted (one-click scene): " + ", ".join(
        f"{command} {ms(fixed['ours', command])} / {ms(fixed['plain', command])}"
        for command in COMMANDS) + " ms (Overlap / plain window)")
    if once:
        print("\n¹ a single run, not a median")


if __name__ == "__main__":
    main()
