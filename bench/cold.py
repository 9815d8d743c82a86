#!/usr/bin/env python3
"""What one click costs in a fresh program: the cold benchmark's tables.

    bench/cold.py [--build build/release] [--sizes 1000,5000,10000,20000,30000] [--runs 5]
                  [--pause 3] [--plain-once-from 30000]

Each sample is a fresh cold_bench process: it builds the scene 50 rectangles at a time on a
410 x 394 area, pauses as a person does (--pause seconds), then times one command once. Every
figure is the median of --runs samples, taken in turn with the other configurations of the
same size so that the machine's load falls on all alike. Baseline A ("plain": one heap object per rectangle,
QPainter painting) runs once per command from --plain-once-from rectangles on, where one
sample takes minutes; such cells are marked ¹. The floor is a fresh process that, after the
same pause, writes as many rectangles as the scene has overlaps into newly allocated memory.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time


def sample(binary, arguments):
    output = subprocess.run([binary, *arguments, "--benchmark_format=json"],
                            check=True, capture_output=True, text=True).stdout
    run = json.loads(output)["benchmarks"][0]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
    return {"ms": run["real_time"] * scale, "overlaps": run.get("overlaps", 0),
            "heap": run.get("heap_peak_B", 0), "rss": run.get("rss_peak_B", 0)}


def medians(binary, configurations):
    """Samples the configurations in turn, run after run, so that a change in the machine's
    load falls on all of them alike; returns the median of each."""
    samples = {name: [] for name in configurations}
    for run in range(max(count for _, count in configurations.values())):
        for name, (arguments, count) in configurations.items():
            if run < count:
                samples[name].append(sample(binary, arguments(samples)))
    result = {}
    for name, taken in samples.items():
        pick = lambda key: statistics.median(s[key] for s in taken)
        result[name] = {"ms": pick("ms"), "overlaps": taken[0]["overlaps"], "heap": pick("heap"),
                        "rss": pick("rss"), "runs": len(taken)}
    return result


def common_floor(taken, n, pause):
    overlaps = int(taken[n, "scene", "first"][-1]["overlaps"])
    return [f"--n={n}", f"--pause={pause}", f"--floor={overlaps}"]


def ms(value):
    return f"{value:,.0f}" if value >= 100 else f"{value:.1f}" if value >= 10 else f"{value:.2f}"


def cell(result):
    return ms(result["ms"]) + (" ¹" if result["runs"] == 1 else "")


def ratio(a, b):
    return f"{a / b:.1f}×" if a >= b else f"{a / b:.2f}×"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--sizes", default="1000,5000,10000,20000,30000")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--pause", type=float, default=3.0)
    parser.add_argument("--plain-once-from", type=int, default=30000)
    options = parser.parse_args()
    binary = os.path.join(options.build, "bench", "cold_bench")
    sizes = [int(n) for n in options.sizes.split(",")]
    started = time.monotonic()
    load_before = os.getloadavg()

    results = {}
    for n in sizes:
        common = [f"--n={n}", f"--pause={options.pause}"]
        plain_runs = 1 if n >= options.plain_once_from else options.runs
        configurations = {}
        for command in ("first", "again", "create", "delete"):
            for commands, runs in (("scene", options.runs), ("plain", plain_runs)):
                arguments = common + [f"--commands={commands}", f"--command={command}"]
                configurations[n, commands, command] = (lambda _, a=arguments: a, runs)
            if command == "first":  # the floor writes as many rectangles as the scene has overlaps
                floor = lambda taken, n=n: common_floor(taken, n, options.pause)
                configurations[n, "floor"] = (floor, options.runs)
        results.update(medians(binary, configurations))
        for command in ("first", "again", "create", "delete"):
            print(f"n={n} {command}: ours {cell(results[n, 'scene', command])} ms, "
                  f"A {cell(results[n, 'plain', command])} ms", file=sys.stderr)

    print(f"Cold, fresh process per sample, {options.pause:g} s pause before the command; "
          f"median of {options.runs} (ms). Load average {load_before[0]:.1f} at the start, "
          f"{os.getloadavg()[0]:.1f} at the end; {time.monotonic() - started:,.0f} s in all.\n")
    print("First \"Überlagerungsflächen\" (OverlapList emptied, CalcOverlaps, DrawAll, CalcArea)\n")
    print("| n | overlaps | ours | floor | ours / floor | A | A / ours "
          "| heap peak B/overlap | resident peak B/overlap |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for n in sizes:
        ours, plain, floor = (results[n, "scene", "first"], results[n, "plain", "first"],
                              results[n, "floor"])
        k = ours["overlaps"]
        print(f"| {n:,} | {k:,.0f} | {cell(ours)} | {cell(floor)} "
              f"| {ratio(ours['ms'], floor['ms'])} | {cell(plain)} "
              f"| {ratio(plain['ms'], ours['ms'])} | {ours['heap'] / k:.1f} "
              f"| {ours['rss'] / k:.1f} |")

    print("\nThe other commands, each the first in its process after the pause\n")
    print("| n | overlap again | A | A / ours | create, overlaps listed | A | A / ours "
          "| delete | A | A / ours |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for n in sizes:
        row = f"| {n:,} "
        for command in ("again", "create", "delete"):
            ours, plain = results[n, "scene", command], results[n, "plain", command]
            row += f"| {cell(ours)} | {cell(plain)} | {ratio(plain['ms'], ours['ms'])} "
        print(row + "|")
    if any(r["runs"] == 1 for r in results.values()):
        print("\n¹ a single run, not a median")


if __name__ == "__main__":
    main()
