#!/usr/bin/env bash
# The Windows program left alone under Wine uses no processor: started, its window Form1
# shown with "Rechtecke erstellen" focused as at every start, then given a moment to settle,
# it may spend at most LIMIT_MS of processor time (user and system) over the next 5 seconds,
# measured on the program's own process, whatever else the machine does meanwhile.
# Usage: wine_idle_test.sh WINE_RUN PROGRAM LIMIT_MS (on an X server: DISPLAY set)
set -euo pipefail
case ${1-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac # the usage above
. "$(dirname "$0")/wine_form1.sh"
wine=$1 program=$2 limit_ms=$3
tick_ms=$((1000 / $(getconf CLK_TCK)))

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Processor time the process has spent so far, in ms (fields 14 and 15 of its stat line,
# counted after the name, which may hold spaces).
spent_ms() {
    local fields
    fields=$(sed 's/^.*) //' "/proc/$1/stat") || fail "the program ended"
    read -r -a stat <<<"$fields"
    echo $(((stat[11] + stat[12]) * tick_ms))
}

"$wine" "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(form1_of "$pid")
[ -n "$window" ] || fail "$program shows no window Form1"
xdotool windowfocus --sync "$window"
sleep 3 # the first paint, the icon and the reserve made after it
before=$(spent_ms "$pid")
sleep 5
after=$(spent_ms "$pid")
echo "idle for 5 s, the program used $((after - before)) ms of processor time (limit $limit_ms ms)"
[ $((after - before)) -le "$limit_ms" ] || fail "the program is busy while nothing happens"
