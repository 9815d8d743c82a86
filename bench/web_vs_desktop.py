#!/usr/bin/env python3
"""The page against the Linux desktop program, each measured the same way: click to the frame
that shows the result, at 10,000 rectangles, gross and net of the same command on the
one-click scene (50 rectangles).

    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bench/web_vs_desktop.py [--build build/bench] \
        [--page build/web] [--runs 3] [--pause 3] [--limit 8G] [--commands first,again,create]

Command by command, the desktop first (bench/e2e_latency.cpp: Overlap under --limit, a fresh
window per sample, from xdotool's start to the answer on the screen), then the page (bench/web.js:
a fresh headless Chromium per sample, from the press's release to the display's swap of the
frame after it), so that both see the same load. Medians of --runs samples, after a pause of
--pause seconds, as e2e_latency.py takes them; the ratio is page / desktop, a dash where a net
figure is within the noise (0 or less). Prints the load average at the start and the end.
"""

import argparse
import json
import os
import subprocess
import sys
import time

import e2e_latency

HERE = os.path.dirname(os.path.abspath(__file__))
N = 10000


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--page", default="build/web")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--pause", type=float, default=3.0)
    parser.add_argument("--limit", default="8G")
    parser.add_argument("--commands", default="first,again,create")
    options = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("needs an X server: run it under xvfb-run, as the usage says")
    driver = os.path.join(options.build, "bench", "e2e_latency")
    program = os.path.join(options.build, "src", "overlap")
    limit = e2e_latency.bytes_of(options.limit)
    started = time.monotonic()
    load_before = os.getloadavg()

    rows = []
    for command in options.commands.split(","):
        desktop = [e2e_latency.samples(driver, program, n, command, options.pause, options.runs,
                                       limit)[0] for n in (N, 50)]
        page = json.loads(subprocess.run(
            ["node", os.path.join(HERE, "web.js"), options.page, str(options.runs), "--pause",
             str(options.pause), "--commands", command, "--json"],
            check=True, capture_output=True, text=True).stdout)
        taken = page[command]
        rows.append((command, desktop, (taken["n"]["frame"], taken["oneClick"]["frame"]),
                     (taken["n"]["work"], taken["oneClick"]["work"]), page["press"]["frame"]))
        print(f"{command}: desktop {desktop}, page {rows[-1][2]}", file=sys.stderr)

    print(f"Click to the frame that shows the result, n = {N:,}; {options.pause:g} s pause; median "
          f"of {options.runs} fresh windows / pages (ms); net of the same command on the one-click "
          f"scene. Load average {load_before[0]:.1f} at the start, {os.getloadavg()[0]:.1f} at the "
          f"end; {time.monotonic() - started:,.0f} s in all.\n")
    print("| command | desktop gross | desktop net | page gross | page net | page / desktop, gross "
          "| page / desktop, net | page's handlers, n / one-click | page, plain press |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for command, desktop, page, work, press in rows:
        desktop_net, page_net = desktop[0] - desktop[1], page[0] - page[1]
        print(f"| {e2e_latency.NAMES[command]} | {desktop[0]:.1f} | {desktop_net:.1f} "
              f"| {page[0]:.1f} | {page_net:.1f} | {page[0] / desktop[0]:.2f}× "
              f"| {e2e_latency.ratio(page_net, desktop_net)} | {work[0]:.1f} / {work[1]:.1f} "
              f"| {press:.1f} |")


if __name__ == "__main__":
    main()
