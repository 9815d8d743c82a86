#!/usr/bin/python3
"""Overlap under Wayland: the real program on a headless weston, driven over the accessibility
bus as a screen reader user would (each button pressed with its "Press" action), its pixels
read from the compositor's screenshots.

  golden       create, overlap, create, delete, create: after each, the drawing area shows,
               pixel for pixel, what the plain reference of the program's rules draws, and
               the area caption its sum
  errorbox     a create that fails for want of memory: the box shows, painted (light, with dark
               text) at about its size; its OK answers it, the picture is unchanged, and once
               memory is back the next create works
  smallscreen  on a 320 x 240 output the window with its frame fits the screen, and
               "Rechtecke erstellen", which has the focus at start, shows on it

Each run has its own compositor socket, runtime folder and D-Bus session, so runs can go side
by side. Exit 77 where a check cannot run here (ctest counts it as skipped).
Usage: wayland_test.py CHECK PROGRAM PICTURES [--sanitized]
  PICTURES is the screen_pictures helper: the expected pictures and the image work.
"""
import atexit
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import checks  # noqa: E402
from checks import SKIPPED, fail  # noqa: E402

TIMEOUT_S = 60  # generous: the machine may be busy with builds; every wait polls
BACKGROUND = "0xff808080"  # mid grey: neither the light nor the dark of a painted box

CHECK, PROGRAM, PICTURES = sys.argv[1:4]
SANITIZED = "--sanitized" in sys.argv[4:]
OUTPUTS = {"golden": (1024, 768), "errorbox": (1024, 768), "smallscreen": (320, 240)}


STARTED = []  # what the check started, ended however the check ends


@atexit.register
def end_started():
    for process in STARTED:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=TIMEOUT_S)
            except subprocess.TimeoutExpired:
                process.kill()


def wait_for(what, find, timeout=TIMEOUT_S):
    return checks.wait_for(what, find, timeout)


def outer():
    """Starts weston on a socket and runtime folder of this run's own, then runs the check in a
    D-Bus session of its own, whose accessibility bus keeps its socket in the same folder."""
    for tool in ("weston", "weston-screenshooter", "dbus-run-session"):
        if shutil.which(tool) is None:
            fail(f"{tool} is not installed")
    if CHECK not in OUTPUTS:
        fail(f"no check named {CHECK}")
    runtime = tempfile.mkdtemp(prefix="overlap-wayland-")  # 0700, as Wayland requires
    config = os.path.join(runtime, "weston.ini")
    with open(config, "w", encoding="utf-8") as ini:
        ini.write(f"[core]\nidle-time=0\n[shell]\npanel-position=none\n"
                  f"background-color={BACKGROUND}\nlocking=false\n")
    socket = f"overlap-{CHECK}-{os.getpid()}"
    width, height = OUTPUTS[CHECK]
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket,
               OVERLAP_WAYLAND_RUN="1")
    env.pop("DISPLAY", None)
    log = open(os.path.join(runtime, "weston.log"), "w", encoding="utf-8")
    # --debug lets weston-screenshooter take the screenshots; pixman draws the output.
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={socket}",
         "--debug", f"--width={width}", f"--height={height}", f"--config={config}"],
        env=env, stdout=log, stderr=subprocess.STDOUT)
    status = 1
    try:
        wait_for("weston opens its socket",
                 lambda: weston.poll() is None and os.path.exists(os.path.join(runtime, socket)))
        status = subprocess.run(["dbus-run-session", "--", sys.executable] + sys.argv,
                                env=env, check=False).returncode
    finally:
        weston.terminate()
        try:
            weston.wait(timeout=TIMEOUT_S)
        except subprocess.TimeoutExpired:
            weston.kill()
            weston.wait()
        log.close()
        if status not in (0, SKIPPED):
            with open(os.path.join(runtime, "weston.log"), encoding="utf-8") as text:
                print("weston's log, the end:\n" + text.read()[-2000:])
        shutil.rmtree(runtime, ignore_errors=True)
    sys.exit(status)


class Screen:
    """The compositor's screenshots and the helper's image work, in the run's own folder."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def shot(self, name=None):
        self.count += 1
        into = os.path.join(self.folder, f"shot-{self.count}")
        os.mkdir(into)
        subprocess.run(["weston-screenshooter"], cwd=into, check=True, timeout=TIMEOUT_S,
                       stdout=subprocess.DEVNULL)
        taken = [f for f in os.listdir(into) if f.endswith(".png")]
        if len(taken) != 1:
            fail(f"weston-screenshooter wrote {taken}")
        path = os.path.join(self.folder, name or f"screen-{self.count}.png")
        os.replace(os.path.join(into, taken[0]), path)
        os.rmdir(into)
        return path

    def expected(self, steps):
        """The picture the drawing area must show after steps, and the area the caption must."""
        path = os.path.join(self.folder, "expected-" + "-".join(steps) + ".png")
        caption = self.helper("expected", path, *steps)
        if caption is None or len(caption) != 1:
            fail(f"screen_pictures expected {' '.join(steps)} gave no area: {caption}")
        return path, caption[0]

    def helper(self, *arguments):
        """The helper's answer as numbers, or None where it found nothing (exit 1)."""
        done = subprocess.run([PICTURES, *arguments], capture_output=True, text=True,
                              check=False, timeout=TIMEOUT_S)
        if done.returncode == 1:
            return None
        if done.returncode != 0:
            fail(f"screen_pictures {' '.join(arguments)}: {done.stderr.strip()}")
        return [int(n) for n in done.stdout.split()]

    def find(self, part):
        """Where part shows on the screen now, and that screenshot; or None."""
        path = self.shot()
        where = self.helper("find", path, part)
        if where is None:
            os.remove(path)
            return None
        return tuple(where), path

    def settled(self, what, differs_from=None):
        """A screenshot equal to the one before it (and unlike differs_from, if given)."""
        last = [self.shot()]

        def look():
            time.sleep(0.2)
            now = self.shot()
            same = self.helper("changed", last[0], now) is None
            os.remove(last[0])
            last[0] = now
            if same and (differs_from is None or self.helper("changed", differs_from, now)):
                return now
            return None
        return wait_for(what, look)


class Program:
    def __init__(self, folder):
        import pyatspi  # Debian's python3-pyatspi, on the session's accessibility bus
        self.pyatspi = pyatspi
        env = dict(os.environ, QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.stderr = open(os.path.join(folder, "program.stderr"), "w+", encoding="utf-8")
        self.process = subprocess.Popen([PROGRAM], env=env, stderr=self.stderr)
        STARTED.append(self.process)
        self.app = wait_for("the program appears on the accessibility bus", self.application)
        self.window = wait_for("the window Form1", lambda: self.top_level("Form1"))
        self.buttons = {}
        for name in ("Rechtecke erstellen", "Überlagerungsflächen", "Rechtecke löschen"):
            self.buttons[name] = wait_for(f"the button {name}", lambda n=name: self.button(
                self.window, n))

    def application(self):
        self.check_running()
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def top_level(self, name):
        return next((w for w in self.app if w is not None and w.name == name), None)

    def button(self, root, name):
        role = self.pyatspi.ROLE_PUSH_BUTTON
        return self.pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)

    def label(self, name):
        role = self.pyatspi.ROLE_LABEL
        return self.pyatspi.findDescendant(self.window,
                                           lambda a: a.getRole() == role and a.name == name)

    def press(self, accessible):
        self.check_running()
        action = accessible.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            fail(f"{accessible.name} has no Press action, only {names}")
        action.doAction(names.index("Press"))

    def extents(self, accessible):
        box = accessible.queryComponent().getExtents(self.pyatspi.WINDOW_COORDS)
        return box.x, box.y, box.width, box.height

    def address_space(self):
        with open(f"/proc/{self.process.pid}/status", encoding="utf-8") as status:
            for line in status:
                if line.startswith("VmSize:"):
                    return int(line.split()[1]) * 1024
        fail("no VmSize in the program's status")

    def limit_address_space(self, limit):
        subprocess.run(["prlimit", "--pid", str(self.process.pid), f"--as={limit}:"], check=True)

    def check_running(self):
        if self.process.poll() is not None:
            self.stderr.seek(0)
            fail(f"the program ended with status {self.process.returncode}: "
                 f"{self.stderr.read()[-600:]}")



CREATE, OVERLAP, DELETE = "Rechtecke erstellen", "Überlagerungsflächen", "Rechtecke löschen"
AREA = "Überlagerungsfläche:"  # the label's name is this and the sum it shows
BUTTON_OF = {"create": CREATE, "overlap": OVERLAP, "delete": DELETE}


def shows(screen, program, steps, at=None):
    """Waits until the drawing area shows the scene after steps, and the caption its area;
    returns where the area is, and the shot."""
    expected, area = screen.expected(steps)
    what = f"the drawing area does not show the picture after {' '.join(steps)}"

    def look():
        program.check_running()
        found = screen.find(expected)
        if found and at is not None and found[0] != at:
            fail(f"{what} where it showed before, {at}, but at {found[0]}")
        return found
    found = wait_for(what + f" (expected: {expected})", look)
    wait_for(f"the caption does not show the area {area} after {' '.join(steps)}",
             lambda: program.check_running() or program.label(f"{AREA} {area}"))
    return found


def golden(screen, program):
    steps = []
    at = None
    for step in ("create", "overlap", "create", "delete", "create"):
        program.press(program.buttons[BUTTON_OF[step]])
        steps.append(step)
        at, shot = shows(screen, program, steps, at)
        os.remove(shot)
        print(f"ok: {' '.join(steps)}: the drawing area at {at} shows the scene's picture "
              "and the caption its area")


def errorbox(screen, program):
    program.press(program.buttons[CREATE])
    at, shot = shows(screen, program, ["create"])
    os.remove(shot)
    before = screen.settled("the window does not settle after the first create")

    program.limit_address_space(program.address_space())
    program.press(program.buttons[CREATE])
    # The box is built at start-up and only hidden, so it is always on the bus; it has a
    # size once it shows.
    box = wait_for("the program shows no error box", lambda: program.check_running() or next(
        (w for w in program.app if w is not None and w.getRoleName() == "alert"
         and program.extents(w)[2] > 0), None))
    _, _, width, height = program.extents(box)
    measured = []

    # The box with its frame: at least its own size, with a title bar and borders at most;
    # inside, at its own size at the bottom of the frame, mostly light with dark text and
    # icon. A box that is not there, blank or black fails.
    def painted():
        program.check_running()
        now = screen.shot("box.png")
        region = screen.helper("changed", before, now)
        measured[:] = [region]
        if region is None:
            return False
        x, y, w, h = region
        if not (width <= w <= width + 40 and height <= h <= height + 80):
            return False
        inside = [str(n) for n in (x + (w - width) // 2, y + h - height, width, height)]
        light, dark = screen.helper("shares", now, *inside)
        measured.append((light, dark))
        return light >= 600 and dark >= 20
    wait_for(lambda: f"the error box ({width} x {height}) is not painted: the changed region "
             f"(x y w h) is {measured[0]}, its inside (light‰ dark‰) {measured[1:]}; "
             f"see {screen.folder}", painted)
    print(f"ok: the error box of {width} x {height} shows at {measured[0]} with its frame, "
          f"{measured[1][0]}‰ light and {measured[1][1]}‰ dark pixels inside")

    ok = wait_for("the error box has no button OK", lambda: program.button(box, "OK"))
    program.press(ok)
    wait_for("after OK the screen does not return to the picture before the failure",
             lambda: program.check_running() or screen.helper(
                 "changed", before, screen.shot("after-ok.png")) is None)
    print("ok: OK closes the box, and the failed create changed nothing")

    program.limit_address_space("unlimited")
    program.press(program.buttons[CREATE])
    shows(screen, program, ["create", "create"], at)
    print("ok: once memory is back the next create works")


def smallscreen(screen, program_folder):
    width, height = OUTPUTS[CHECK]
    def background_only():
        shot = screen.settled("the empty screen does not settle")
        if screen.helper("shares", shot, "0", "0", str(width), str(height)) == [0, 0]:
            return shot
        return None
    empty = wait_for("weston does not paint its background", background_only)

    # What the compositor and Qt put around a window: measured on a window of our own.
    marker_png = os.path.join(screen.folder, "marker.png")
    env = dict(os.environ, QT_QPA_PLATFORM="wayland")
    marker = subprocess.Popen([PICTURES, "window", marker_png], env=env)
    STARTED.append(marker)
    client, _ = wait_for("the marker window does not show", lambda: os.path.exists(
        marker_png) and screen.find(marker_png))
    frame = screen.helper("changed", empty,
                          screen.settled("the marker window does not settle", empty))
    marker.terminate()
    marker.wait(timeout=TIMEOUT_S)
    with open(marker_png, "rb") as png:  # its size, from the PNG header
        marker_w, marker_h = struct.unpack(">II", png.read(24)[16:24])
    left, top = client[0] - frame[0], client[1] - frame[1]
    extra_w, extra_h = frame[2] - marker_w, frame[3] - marker_h
    print(f"a window's frame adds {extra_w} x {extra_h}; its inside starts at ({left}, {top})")
    wait_for("the marker window does not go", lambda: screen.helper(
        "changed", empty, screen.shot()) is None)

    program = Program(program_folder)
    shown = screen.settled("the window does not settle", empty)
    problems = []
    _, _, w, h = program.extents(program.window)
    if w + extra_w > width or h + extra_h > height:
        problems.append(f"the window with its frame is {w + extra_w} x {h + extra_h}, "
                        f"larger than the {width} x {height} screen")
    else:
        print(f"ok: the window with its frame, {w + extra_w} x {h + extra_h}, fits the screen")

    origin = screen.helper("changed", empty, shown)
    bx, by, bw, bh = program.extents(program.buttons[CREATE])
    sx, sy = origin[0] + left + bx, origin[1] + top + by
    if sx < 0 or sy < 0 or sx + bw > width or sy + bh > height:
        problems.append(f"{CREATE} is at ({sx}, {sy}) on the screen, {bw} x {bh}: "
                        f"outside the {width} x {height} screen")
    else:
        light, dark = screen.helper("shares", shown, str(sx), str(sy), str(bw), str(bh))
        if light < 500 or dark < 20:
            problems.append(f"where {CREATE} should be, ({sx}, {sy}), the screen shows no "
                            f"button: {light}‰ light and {dark}‰ dark pixels")
        else:
            print(f"ok: {CREATE} shows at ({sx}, {sy})")
    if problems:
        fail("; ".join(problems) + f"; see {shown}")


def inner():
    # Kept where ctest runs the test, for a look after a failure.
    folder = os.path.abspath(f"wayland-{CHECK}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    screen = Screen(folder)
    if CHECK == "errorbox" and SANITIZED:
        print("SKIP: AddressSanitizer reserves more address space than any limit leaves")
        sys.exit(SKIPPED)
    if CHECK == "smallscreen":
        smallscreen(screen, folder)
    else:
        {"golden": golden, "errorbox": errorbox}[CHECK](screen, Program(folder))
    print(f"PASS: {CHECK} under Wayland")


if os.environ.get("OVERLAP_WAYLAND_RUN") == "1":
    inner()
else:
    outer()
