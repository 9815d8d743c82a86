#!/usr/bin/env python3
"""What one click costs in a fresh program: the cold benchmark's tables.

    bench/cold.py [--build build/bench] [--sizes 1000,10000,30000,100000] [--runs 3]
                  [--pause 3] [--plain-up-to 30000] [--plain-once-from 30000]

Each sample is a fresh cold_bench process: it builds the scene 50 rectangles at a time on a
410 x 394 area, pauses as a person does (--pause seconds), then times one command once.
"Again" is the overlap command after one more create of 50, as a person asks again after
adding a batch. Every figure is the median of --runs samples, taken in turn with the other
configurations of the same size so that the machine's load falls on all alike. Baseline A
("plain": one heap object per rectangle and per overlap, QPainter painting) runs up to
--plain-up-to rectangles, where its lists still fit in memory, and once per command from
--plain-once-from on (marked ¹). The double loop only sums the pairs' areas, storing and
drawing nothing: the least a method that visits every pair can do.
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


def sample(binary, arguments):
    output = processgroups.run([binary, *arguments, "--benchmark_format=json"], check=True,
                               capture_output=True, text=True).stdout
    run = json.loads(output)["benchmarks"][0]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
    return {"ms": run["real_time"] * scale, "overlaps": run.get("overlaps", 0),
            "rss": run.get("rss_peak_B", 0), "process": run.get("rss_process_peak_B", 0)}


def medians(binary, configurations):
    """Samples the configurations in turn, run after run, so that a change in the machine's
    load falls on all of them alike; returns the median of each."""
    samples = {name: [] for name in configurations}
    for run in range(max(count for _, count in configurations.values())):
        for name, (arguments, count) in configurations.items():
            if run < count:
                samples[name].append(sample(binary, arguments))
    result = {}
    for name, taken in samples.items():
        pick = lambda key: statistics.median(s[key] for s in taken)
        result[name] = {"ms": pick("ms"), "overlaps": taken[0]["overlaps"], "rss": pick("rss"),
                        "process": pick("process"), "runs": len(taken)}
    return result


def ms(value):
    return f"{value:,.0f}" if value >= 100 else f"{value:.1f}" if value >= 10 else f"{value:.2f}"


def mb(value):
    return f"{value / 1e6:,.1f}"


def cell(result):
    if result is None:
        return "—"
    return ms(result["ms"]) + (" ¹" if result["runs"] == 1 else "")


def ratio(a, b):
    if a is None:
        return "—"
    return f"{a['ms'] / b['ms']:,.1f}×" if a["ms"] >= b["ms"] else f"{a['ms'] / b['ms']:.2f}×"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--sizes", default="1000,10000,30000,100000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--pause", type=float, default=3.0)
    parser.add_argument("--plain-up-to", type=int, default=30000)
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
        configurations = {(n, "loop"): (common + ["--commands=loop"], options.runs)}
        for command in COMMANDS:
            chosen = [("scene", options.runs)]
            if n <= options.plain_up_to:
                chosen.append(("plain", plain_runs))
            for commands, runs in chosen:
                arguments = common + [f"--commands={commands}", f"--command={command}"]
                configurations[n, commands, command] = (arguments, runs)
        results.update(medians(binary, configurations))
        print(f"n={n} done after {time.monotonic() - started:,.0f} s", file=sys.stderr)

    print(f"Cold, fresh process per sample, {options.pause:g} s pause before the command; "
          f"median of {options.runs} (ms, MB). Load average {load_before[0]:.1f} at the start, "
          f"{os.getloadavg()[0]:.1f} at the end; {time.monotonic() - started:,.0f} s in all.\n")
    print("| n | overlaps | double loop (sum only) |")
    print("|---:|---:|---:|")
    for n in sizes:
        print(f"| {n:,} | {results[n, 'scene', 'first']['overlaps']:,.0f} "
              f"| {cell(results[n, 'loop'])} |")
    for command in COMMANDS:
        print(f"\n{NAMES[command]}\n")
        print("| n | ours | resident peak of the command | resident peak of the process "
              "| A | A / ours | double loop / ours |")
        print("|---:|---:|---:|---:|---:|---:|---:|")
        for n in sizes:
            ours, plain = results[n, "scene", command], results.get((n, "plain", command))
            print(f"| {n:,} | {cell(ours)} | {mb(ours['rss'])} | {mb(ours['process'])} "
                  f"| {cell(plain)} | {ratio(plain, ours)} | {ratio(results[n, 'loop'], ours)} |")
    if any(r["runs"] == 1 for r in results.values()):
        print("\n¹ a single run, not a median")


if __name__ == "__main__":
    main()
