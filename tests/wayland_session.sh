#!/usr/bin/env bash
# Runs a command on a headless weston of its own, in a D-Bus session of its own, whose
# accessibility bus keeps its socket in the same runtime folder: runs go side by side.
#
#   wayland_session.sh WIDTHxHEIGHT COMMAND...
#
# The output is WIDTH x HEIGHT, mid grey, with no panel; weston's --debug lets
# weston-screenshooter take screenshots. Exits with the command's status; where it failed,
# weston's log is shown.
set -u
case ${1-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac # the usage above
size=$1
shift
runtime=$(mktemp -d "${TMPDIR:-/tmp}/overlap-wayland-XXXXXX") || exit 1 # 0700, as Wayland wants
weston_pid=""
finish() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null
        wait "$weston_pid" 2>/dev/null
    fi
    rm -rf "$runtime"
}
trap finish EXIT

# Mid grey: neither the light nor the dark of a painted box or button.
cat >"$runtime/weston.ini" <<INI
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff808080
locking=false
INI
socket=overlap-$$
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket
unset DISPLAY
weston --backend=headless-backend.so --use-pixman --socket="$socket" --debug \
    --width="${size%x*}" --height="${size#*x}" --config="$runtime/weston.ini" \
    >"$runtime/weston.log" 2>&1 &
weston_pid=$!

# The socket shows once weston takes clients.
for _ in $(seq 600); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    echo "weston did not open its socket:" >&2
    tail -c 2000 "$runtime/weston.log" >&2
    exit 1
fi

dbus-run-session -- "$@"
status=$?
if [ "$status" -ne 0 ]; then
    echo "weston's log, the end:" >&2
    tail -c 2000 "$runtime/weston.log" >&2
fi
exit "$status"
