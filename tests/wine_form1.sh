# Sourced by the tests that start the Windows program under Wine.

# Prints the X window of the program's Form1 once it shows; nothing if the program ends or
# two minutes pass first. Asked again and again rather than with --sync: Wine makes and
# destroys windows while it starts, and xdotool gives up on one that goes while it looks.
# --all: the window must be the process's and be titled Form1 (xdotool otherwise takes a
# window that matches either, such as another program's Form1).
form1_of() { # Unix process id of the program
    local window=
    for _ in $(seq 240); do
        window=$(xdotool search --all --onlyvisible --pid "$1" --name '^Form1$' 2>/dev/null |
            head -n 1) || true
        [ -n "$window" ] || ! kill -0 "$1" 2>/dev/null && break
        sleep 0.5
    done
    echo "$window"
}
