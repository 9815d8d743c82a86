#!/usr/bin/env python3
"""Turns overlap_bench's JSON output (hot-loop detail) into the tables of bench/README.md.

    overlap_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
                  --benchmark_out=results.json
    bench/ratios.py results.json [--cpu]

Each figure is the median of the repetitions (a benchmark that ran once gives its one run),
in milliseconds of wall-clock time, or of CPU time with --cpu.
"""

import argparse
import json


def load(path, field):
    runs = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("error_occurred"):
            continue
        median = b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median"
        single = b.get("run_type") == "iteration" and b.get("repetitions", 1) == 1
        if median or single:
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            name = b["run_name"].replace("/repeats:1", "")
            runs[name] = {"ms": b[field] * scale, "once": single, **b}
    return runs


def ms(value):
    return f"{value:,.1f}" if value >= 10 else f"{value:.2f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("results", help="overlap_bench's --benchmark_out file")
    parser.add_argument("--cpu", action="store_true", help="CPU time instead of wall-clock time")
    options = parser.parse_args()
    runs = load(options.results, "cpu_time" if options.cpu else "real_time")
    sizes = sorted({int(name.rsplit("/", 1)[1]) for name in runs})

    def get(name, n):
        return runs.get(f"{name}/{n}")

    def time(name, n):
        run = get(name, n)
        return run["ms"] if run else None

    def cell(name, n):
        t = time(name, n)
        if t is None:
            return "—"
        return ms(t) + (" ¹" if get(name, n)["once"] else "")

    def ratio(a, b):
        if a is None or b is None:
            return "—"
        return f"{a / b:.1f}×" if a >= b else f"{a / b:.2f}×"

    print("CalcOverlaps (ms; speed-up = baseline / ours)\n")
    print("| n | overlaps | ours | A | A / ours | CGAL | CGAL / ours | double loop "
          "| loop / ours |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for n in sizes:
        ours = time("CalcOverlaps/Scene", n)
        run = get("CalcOverlaps/Scene", n)
        overlaps = f"{run['overlaps']:,.0f}" if run else "—"
        print(f"| {n:,} | {overlaps} | {cell('CalcOverlaps/Scene', n)} "
              f"| {cell('CalcOverlaps/PlainA', n)} | {ratio(time('CalcOverlaps/PlainA', n), ours)} "
              f"| {cell('CalcOverlaps/CGAL', n)} | {ratio(time('CalcOverlaps/CGAL', n), ours)} "
              f"| {cell('DoubleLoop', n)} | {ratio(time('DoubleLoop', n), ours)} |")

    print("\nDrawAll, CalcArea and the whole command (ms)\n")
    print("| n | DrawAll | B (QPainter) | B / ours | CalcArea | A | A / ours "
          "| command | plain command | plain / ours | loop / ours |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for n in sizes:
        draw, area, command = (time(f"{s}/Scene", n) for s in ("DrawAll", "CalcArea", "Command"))
        print(f"| {n:,} | {cell('DrawAll/Scene', n)} | {cell('DrawAll/QPainterB', n)} "
              f"| {ratio(time('DrawAll/QPainterB', n), draw)} "
              f"| {cell('CalcArea/Scene', n)} | {cell('CalcArea/PlainA', n)} "
              f"| {ratio(time('CalcArea/PlainA', n), area)} "
              f"| {cell('Command/Scene', n)} | {cell('Command/Plain', n)} "
              f"| {ratio(time('Command/Plain', n), command)} "
              f"| {ratio(time('DoubleLoop', n), command)} |")

    if any(run["once"] for run in runs.values()):
        print("\n¹ a single run, not a median")


if __name__ == "__main__":
    main()
