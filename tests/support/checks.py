"""What the Python tests share: their verdicts, in words ctest shows, and waiting on a state,
never for a fixed time."""
import sys
import time

SKIPPED = 77  # the exit status ctest counts as skipped (SKIP_RETURN_CODE)


def fail(message):
    print("FAIL:", message, flush=True)
    sys.exit(1)


def skip(message):
    print("SKIP:", message, flush=True)
    sys.exit(SKIPPED)


def wait_for(what, find, timeout):
    """Polls find until it gives something; fails with what (a text, or a function giving
    one) after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        found = find()
        if found is not None and found is not False:
            return found
        if time.monotonic() > deadline:
            fail(what() if callable(what) else what)
        time.sleep(0.1)
