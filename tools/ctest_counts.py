#!/usr/bin/env python3
"""Counts what a ctest run did, from its JUnit file (ctest --output-junit FILE).

Prints "PASSED FAILED SKIPPED" on standard output, and on standard error why each skipped
test skipped and what each benchmark smoke (a test named bench.*) measured, for the log. Exits with 1, counting nothing, where the file is missing, unreadable or holds
no test.

ctest marks as "notrun" both a test that skipped itself and one that could not start (its
program missing, a fixture or a dependency failed); only the first is a skip, as ctest's own
summary has it. A disabled test counts as skipped.
"""

import argparse
import re
import sys
import xml.etree.ElementTree as ElementTree

# Where the output says why: Qt Test's plain and TAP logs, a script's own "SKIP: why", and
# GoogleTest's "file:line: Skipped" with the reason on the next line.
QT_SKIP = re.compile(r"^SKIP +: (.*)$|# SKIP (.*)$|^SKIP: (.*)$")
GTEST_SKIP = re.compile(r": Skipped$")


def why_skipped(case):
    lines = [line.rstrip("\r") for line in (case.findtext("system-out") or "").splitlines()]
    for number, line in enumerate(lines):
        if GTEST_SKIP.search(line) and number + 1 < len(lines):
            return lines[number + 1].strip()
        found = QT_SKIP.search(line)
        if found:
            return next(group for group in found.groups() if group is not None).strip()
    skipped = case.find("skipped")
    return skipped.get("message", "") if skipped is not None else case.get("status", "")


def outcome(case):
    status = case.get("status")
    if status == "run":
        return "passed"
    if status == "disabled":
        return "skipped"
    if status == "notrun":
        skipped = case.find("skipped")
        if skipped is not None and skipped.get("message", "").startswith("SKIP_"):
            return "skipped"
    return "failed"


def main(path):
    try:
        cases = ElementTree.parse(path).getroot().iter("testcase")
        counts = {"passed": 0, "failed": 0, "skipped": 0}
        for case in cases:
            result = outcome(case)
            counts[result] += 1
            if result == "skipped":
                print(f"skipped: {case.get('name')}: {why_skipped(case)}", file=sys.stderr)
            if case.get("name", "").startswith("bench."):
                for line in (case.findtext("system-out") or "").strip().splitlines():
                    print(f"{case.get('name')}: {line}", file=sys.stderr)
    except (OSError, ElementTree.ParseError) as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 1
    if sum(counts.values()) == 0:
        print(f"{path}: no test ran", file=sys.stderr)
        return 1
    print(counts["passed"], counts["failed"], counts["skipped"])
    return 0


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("junit_file", help="the file ctest --output-junit wrote")
    sys.exit(main(parser.parse_args().junit_file))
