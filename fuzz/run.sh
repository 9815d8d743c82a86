#!/usr/bin/env bash
# Builds the scene fuzzer with clang and runs it for SECONDS (default 60) on the seed corpus.
# Exits non-zero when it finds a failure; the input is left in build/fuzz/findings/ and
# belongs in fuzz/corpus/ once the fault is fixed, so that every later run replays it.
#
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
case ${1-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac # the usage above
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]]; then
    echo "usage: fuzz/run.sh [SECONDS]" >&2
    exit 2
fi
build=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel 2

# New inputs go to a scratch copy so the corpus in the repository stays small.
work=$build/corpus
findings=$build/findings
mkdir -p "$work" "$findings"

# Every seed must pass before new ground is explored.
"$build/fuzz/scene_fuzz" -runs=0 fuzz/corpus

"$build/fuzz/scene_fuzz" "$work" fuzz/corpus -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=512 -print_final_stats=1 -artifact_prefix="$findings/"
