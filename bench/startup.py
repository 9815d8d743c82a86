#!/usr/bin/env python3
"""Start-up as a person meets it: from starting the program until its window Form1 is mapped
and painted, Overlap against the least Qt window.

    bench/startup.py [--build build/bench] [--runs 21] [--pause 0.3] [--smoke]
                     [--overlap COMMAND] [--least COMMAND]

Each sample is a fresh process timed by startup_latency (see bench/startup_latency.cpp): from
the moment it is started until Form1 is mapped, and until the window's centre pixel is no
longer the X server's background. The two programs alternate sample by sample, each pair in
turn order swapped, after one untimed start of each; the figures are medians. Runs on the X
server DISPLAY names, or without one on an Xvfb of its own (1024 x 768 x 24, no window
manager). The programs start with Qt's platform for X11 (xcb), or with the one QT_QPA_PLATFORM
names where that one maps windows there too: windows, for Qt for Windows under Wine. Any
other (offscreen, minimal, wayland) would never map Form1 on that X server, so it is not
passed on. --overlap and --least replace the programs with a command (e.g. a script that
starts the Windows program under Wine). Whatever happens, each sample's processes end with it.

--smoke: 7 samples each, and exit status 1 when Overlap takes 2 times the least window's time
or more to be painted, in the medians and in the fastest samples alike: a burst of load on a
shared machine may spoil one of them, not both. It guards against a start-up that has grown
out of all proportion, not against a few milliseconds.
"""

import argparse
import contextlib
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
import processgroups  # noqa: E402

SMOKE_RUNS = 7
SMOKE_LIMIT = 2.0
SAMPLE_TIMEOUT_S = 90  # startup_latency gives up after 60 s
# The platforms that map a window on the X server startup_latency watches.
ON_AN_X_SERVER = ("xcb", "windows")


def platform(asked):
    """The platform the programs start with, given the caller's QT_QPA_PLATFORM (or None)."""
    if asked and asked.split(":")[0].split(";")[0] in ON_AN_X_SERVER:
        return asked
    if asked:
        print(f"startup.py: QT_QPA_PLATFORM={asked} maps no window on the X server; "
              f"timing with xcb", file=sys.stderr)
    return "xcb"


def own_xvfb(stack):
    """Starts an Xvfb on a free display, ended when stack closes; returns the display's name."""
    read, write = os.pipe()
    # -noreset: between two samples it has no client, and a start during a reset would fail.
    stack.enter_context(processgroups.started(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        sys.exit("startup.py: Xvfb did not start")
    return f":{number}"


def sample(driver, command, environment):
    try:
        result = processgroups.run([driver] + command, capture_output=True, text=True,
                                   env=environment, timeout=SAMPLE_TIMEOUT_S)
    except subprocess.TimeoutExpired:
        sys.exit(f"startup.py: {' '.join(command)}: no answer in {SAMPLE_TIMEOUT_S} s")
    if result.returncode != 0:
        sys.exit(f"startup.py: {' '.join(command)}: {result.stderr.strip()}")
    mapped, painted = result.stdout.split()[:2]
    return float(mapped), float(painted)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--pause", type=float, default=0.3)
    parser.add_argument("--smoke", action="store_true")
    parser.add_argument("--overlap")
    parser.add_argument("--least")
    options = parser.parse_args()
    runs = SMOKE_RUNS if options.smoke else options.runs
    driver = os.path.join(options.build, "bench", "startup_latency")
    programs = {
        "least": options.least.split() if options.least
        else [os.path.join(options.build, "bench", "least_window")],
        "overlap": options.overlap.split() if options.overlap
        else [os.path.join(options.build, "src", "overlap")],
    }

    environment = dict(os.environ, QT_QPA_PLATFORM=platform(os.environ.get("QT_QPA_PLATFORM")))
    with contextlib.ExitStack() as stack:
        if "DISPLAY" not in os.environ:
            environment["DISPLAY"] = own_xvfb(stack)
        load_before = os.getloadavg()
        began = time.monotonic()
        taken = {name: [] for name in programs}
        for name, command in programs.items():
            sample(driver, command, environment)  # the files in the page cache, as on a desktop
        for turn in range(runs):
            order = list(programs) if turn % 2 == 0 else list(reversed(programs))
            for name in order:
                time.sleep(options.pause)  # the last program's exit settled
                taken[name].append(sample(driver, programs[name], environment))

    median = {name: tuple(statistics.median(s[i] for s in samples) for i in (0, 1))
              for name, samples in taken.items()}
    fastest = {name: min(s[1] for s in samples) for name, samples in taken.items()}
    ratio = median["overlap"][1] / median["least"][1]
    fastest_ratio = fastest["overlap"] / fastest["least"]
    print(f"Start-up, from starting the program until Form1 is mapped and painted; medians of "
          f"{runs} fresh processes each, alternating (ms). Load average {load_before[0]:.1f} at "
          f"the start, {os.getloadavg()[0]:.1f} at the end; {time.monotonic() - began:.0f} s "
          f"in all.\n")
    print("| program | mapped | painted | painted, fastest–slowest |")
    print("|---|---:|---:|---:|")
    for name, title in (("least", "least Qt window"), ("overlap", "Overlap")):
        painted = [s[1] for s in taken[name]]
        print(f"| {title} | {median[name][0]:.0f} | {median[name][1]:.0f} "
              f"| {min(painted):.0f}–{max(painted):.0f} |")
    print(f"\nOverlap / least Qt window, painted: {ratio:.2f}× (medians), "
          f"{fastest_ratio:.2f}× (fastest)")
    if options.smoke and min(ratio, fastest_ratio) >= SMOKE_LIMIT:
        print(f"FAIL: Overlap takes {SMOKE_LIMIT:g} times the least window's start-up or more")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
