#!/usr/bin/env bash
# The program on a headless weston of its own, which is then killed, ROUNDS times: each time
# the program ends and says once, not once from each of its threads, that the connection
# broke.
#
#   wayland_connection_test.sh PROGRAM ROUNDS
set -u
case ${1-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac # the usage above
program=$1
rounds=$2
runtime=$(mktemp -d "${TMPDIR:-/tmp}/overlap-wayland-XXXXXX") || exit 1 # 0700, as Wayland wants
weston_pid=""
program_pid=""
finish() {
    [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill -9 "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap finish EXIT
export XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=wayland
unset DISPLAY

for round in $(seq "$rounds"); do
    socket=overlap-$$-$round
    weston --backend=headless-backend.so --use-pixman --socket="$socket" \
        >"$runtime/weston.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 600); do
        [ -S "$runtime/$socket" ] && break
        sleep 0.05
    done
    [ -S "$runtime/$socket" ] || { echo "weston did not open its socket" >&2; exit 1; }

    WAYLAND_DISPLAY=$socket "$program" 2>"$runtime/said" &
    program_pid=$!
    # The threads the window paints with start once its first picture shows.
    ready=""
    for _ in $(seq 400); do
        grep -qs "Thread (pooled)" /proc/"$program_pid"/task/*/comm && { ready=1; break; }
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$ready" ] || { echo "round $round: the window did not show:" >&2; cat "$runtime/said" >&2; exit 1; }

    # Then idle, waiting for events as a window mostly is: each of its threads that reads from
    # the compositor then notices the end.
    sleep 0.5
    kill -9 "$weston_pid"
    wait "$weston_pid" 2>/dev/null
    weston_pid=""
    status=0
    wait "$program_pid" || status=$?
    program_pid=""
    said=$(grep -c "The Wayland connection" "$runtime/said")
    if [ "$status" -eq 0 ] || [ "$said" -ne 1 ]; then
        echo "round $round: exit status $status, the broken connection said $said times:" >&2
        cat "$runtime/said" >&2
        exit 1
    fi
    rm -f "$runtime/$socket" "$runtime/$socket.lock"
done
echo "$rounds rounds: the program ended each time, saying once that the connection broke"
