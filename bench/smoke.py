#!/usr/bin/env python3
"""A quick look at the overlap command's speed, for the test command: fails only when it has
become an order of magnitude slower than it was when the figures below were recorded.

    bench/smoke.py <build folder>

It times, in fresh cold_bench processes taken in turn, the first "Überlagerungsflächen" at
100,000 rectangles and the plain double loop at 10,000, and holds their ratio against the
recorded one: the loop stands for the machine's speed, so a slower or busier machine moves
both alike. Prints the figures for the log; no timing in it is a target.
"""

import argparse
import json
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
import processgroups  # noqa: E402

RUNS = 3
PAUSE = "--pause=0.3"  # short: a smoke, not the benchmark
COMMAND = ["--n=100000", "--commands=scene", "--command=first", PAUSE]
LOOP = ["--n=10000", "--commands=loop", PAUSE]
# Overlap command at 100,000 / double loop at 10,000, as measured on a 2-core machine in a
# Release build: 29 to 41 ms against 343 to 356 ms at a load of 3 (116 against 1,267 ms at 7.6).
RECORDED_RATIO = 0.1
TOLERANCE = 10  # an order of magnitude


def milliseconds(binary, arguments):
    output = processgroups.run([binary, *arguments, "--benchmark_format=json"], check=True,
                               capture_output=True, text=True).stdout
    run = json.loads(output)["benchmarks"][0]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
    return run["real_time"] * scale


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build folder, holding bench/cold_bench")
    binary = f"{parser.parse_args().build}/bench/cold_bench"
    command, loop = [], []
    for _ in range(RUNS):
        command.append(milliseconds(binary, COMMAND))
        loop.append(milliseconds(binary, LOOP))
    command_ms, loop_ms = statistics.median(command), statistics.median(loop)
    ratio = command_ms / loop_ms
    print(f"overlap command, n = 100,000: {command_ms:.1f} ms (median of {RUNS} fresh processes)")
    print(f"double loop, n = 10,000: {loop_ms:.1f} ms")
    print(f"ratio {ratio:.3f}, recorded {RECORDED_RATIO}, fails from {RECORDED_RATIO * TOLERANCE:.2f}")
    if ratio >= RECORDED_RATIO * TOLERANCE:
        print("the overlap command is an order of magnitude slower than recorded", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
