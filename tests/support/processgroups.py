"""Programs that the Python tests and benchmarks start, each in a process group of its own,
ended with everything in it however the caller goes on (done, timed out, failed or
interrupted): what a program started in turn, as startup_latency starts the program it times,
is never left behind, its parent gone."""
import contextlib
import os
import signal
import subprocess


def end_group(process):
    """Kills the group process leads, whatever is still in it, and reaps process."""
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:  # nothing left in it
        pass
    process.wait()


@contextlib.contextmanager
def started(command, **options):
    """subprocess.Popen(command, **options) as the leader of a new group, ended on leaving."""
    process = subprocess.Popen(command, start_new_session=True, **options)
    try:
        yield process
    finally:
        end_group(process)


def run(command, timeout=None, check=False, **options):
    """subprocess.run in a group of its own: the group is ended once the command has ended,
    or when timeout seconds have passed (then subprocess.TimeoutExpired is raised)."""
    if options.pop("capture_output", False):
        options.update(stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    with started(command, **options) as process:
        output, errors = process.communicate(timeout=timeout)
    result = subprocess.CompletedProcess(command, process.returncode, output, errors)
    if check:
        result.check_returncode()
    return result
