#!/usr/bin/env python3
"""What a click costs in the real window, from the click to the window's answer on screen.

    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bench/e2e_latency.py [--build build/bench] \
        [--sizes 1000,10000,30000,100000] [--runs 3] [--pause 3] [--plain-up-to 30000] \
        [--plain-once-from 30000] [--limit 8G] [--commands first,again,create,delete]

Each sample starts the window afresh on the X server, clicks "Rechtecke erstellen" until
the scene holds n rectangles (50 per click), pauses as a person does, then clicks one
command and times until the window shows its answer (see bench/e2e_latency.cpp). "Again" is
the overlap command after one more create, as a person asks again after adding a batch.
Overlap runs under an address-space limit of --limit, as on a common laptop. The same is
done with the plain window (bench/plain_window.cpp: baseline A's lists, baseline B's
painting) up to --plain-up-to rectangles, where its lists fit in memory. The harness's own
cost, the same command on a one-click scene of 50 rectangles, is measured for each window
and subtracted: the figures are net. Beside them, the plain double loop that only sums the
pairs' areas (cold_bench --commands=loop), the least a method that visits every pair can do.
Medians of --runs samples; from --plain-once-from rectangles on the plain window runs once
per command (marked ¹).
"""

import argparse
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
import processgroups  # noqa: E402

COMMANDS = ("first", "again", "create", "delete")
NAMES = {"first": "first \"Überlagerungsflächen\"",
         "again": "\"Überlagerungsflächen\" again, after one more create",
         "create": "\"Rechtecke erstellen\", overlaps listed", "delete": "\"Rechtecke löschen\""}


def bytes_of(text):
    units = {"K": 1 << 10, "M": 1 << 20, "G": 1 << 30}
    return int(text[:-1]) * units[text[-1]] if text[-1] in units else int(text)


def samples(driver, program, n, command, pause, runs, limit=None):
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb")
    arguments = [driver, program, str(n), command, str(pause)] + ([str(limit)] if limit else [])
    taken = []
    for _ in range(runs):
        lines = processgroups.run(arguments, check=True, capture_output=True, text=True,
                                  env=environment).stdout.split()
        taken.append((float(lines[0]), int(lines[1])))
    return statistics.median(t[0] for t in taken), statistics.median(t[1] for t in taken)


def loop_ms(cold_bench, n, runs):
    result = []
    for _ in range(runs):
        output = processgroups.run([cold_bench, f"--n={n}", "--pause=0", "--commands=loop",
                                    "--benchmark_format=json"], check=True,
                                   capture_output=True, text=True).stdout
        run = json.loads(output)["benchmarks"][0]
        result.append(run["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]])
    return statistics.median(result)


def ms(value):
    return f"{value:,.0f}" if value >= 100 else f"{value:.1f}"


def ratio(a, b):
    """How many times b fits in a; a dash where either is within the harness's noise (≤ 0)."""
    return f"{a / b:,.1f}×" if a > 0 and b > 0 else "—"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--sizes", default="1000,10000,30000,100000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--pause", type=float, default=3.0)
    parser.add_argument("--plain-up-to", type=int, default=30000)
    parser.add_argument("--plain-once-from", type=int, default=30000)
    parser.add_argument("--limit", default="8G")
    parser.add_argument("--commands", default=",".join(COMMANDS))
    options = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("needs an X server: run it under xvfb-run, as the usage says")
    driver = os.path.join(options.build, "bench", "e2e_latency")
    cold_bench = os.path.join(options.build, "bench", "cold_bench")
    windows = {"ours": os.path.join(options.build, "src", "overlap"),
               "plain": os.path.join(options.build, "bench", "plain_window")}
    sizes = [int(n) for n in options.sizes.split(",")]
    commands = options.commands.split(",")
    limit = bytes_of(options.limit)
    started = time.monotonic()
    load_before = os.getloadavg()

    loops = {n: loop_ms(cold_bench, n, options.runs) for n in sizes}
    fixed, net, peak, once = {}, {}, {}, set()
    for window, program in windows.items():
        for command in commands:
            window_limit = limit if window == "ours" else None
            fixed[window, command], _ = samples(driver, program, 50, command, options.pause,
                                                options.runs, window_limit)
            for n in sizes:
                if window == "plain" and n > options.plain_up_to:
                    continue
                runs = options.runs
                if window == "plain" and n >= options.plain_once_from:
                    runs = 1
                    once.add((window, n, command))
                took, peak[window, n, command] = samples(driver, program, n, command,
                                                         options.pause, runs, window_limit)
                net[window, n, command] = took - fixed[window, command]
                print(f"{window} n={n} {command}: {ms(net[window, n, command])} ms net, "
                      f"peak {peak[window, n, command] / 1e6:,.0f} MB", file=sys.stderr)

    print(f"End to end under Xvfb, click to answer on screen, net of the one-click scene; "
          f"{options.pause:g} s pause before the command; median of {options.runs} fresh "
          f"windows (ms); Overlap under a {options.limit} address-space limit. Load average "
          f"{load_before[0]:.1f} at the start, {os.getloadavg()[0]:.1f} at the end; "
          f"{time.monotonic() - started:,.0f} s in all.\n")
    print("| command | n | Overlap | peak MB | plain window | peak MB | plain / Overlap "
          "| double loop | loop / Overlap |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for command in commands:
        for n in sizes:
            ours = net["ours", n, command]
            plain = net.get(("plain", n, command))
            mark = " ¹" if ("plain", n, command) in once else ""
            plain_cells = (f"{ms(plain)}{mark} | {peak['plain', n, command] / 1e6:,.0f} "
                           f"| {ratio(plain, ours)}" if plain is not None else "— | — | —")
            loop = f"{ms(loops[n])} | {ratio(loops[n], ours)}" if command in ("first", "again") \
                else "— | —"
            print(f"| {NAMES[command]} | {n:,} | {ms(ours)} | {peak['ours', n, command] / 1e6:,.0f} "
                  f"| {plain_cells} | {loop} |")
    print("\nHarness cost subtracted (one-click scene): " + ", ".join(
        f"{command} {ms(fixed['ours', command])} / {ms(fixed['plain', command])}"
        for command in commands) + " ms (Overlap / plain window)")
    if once:
        print("\n¹ a single run, not a median")


if __name__ == "__main__":
    main()
