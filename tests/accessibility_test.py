#!/usr/bin/python3
"""What a screen reader learns from Overlap over AT-SPI, the Linux accessibility bus.

Run on an X server inside a D-Bus session: the window must be a frame named Form1, and
after "Überlagerungsflächen" is clicked, the button, which then has the focus, must
announce the new sum through a change of its description. Qt 6.4 sends a reference to
the changed object with the event rather than the new text; a newer Qt sends the text,
and then it must be the same.
Usage: accessibility_test.py PROGRAM
"""
import argparse
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import processgroups  # noqa: E402

TIMEOUT_S = 20


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for(what, find):
    deadline = time.monotonic() + TIMEOUT_S
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    fail(what + " does not appear")


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def descendant(root, role, name):
    return pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)


def click(accessible):
    """Clicks the middle of a control with the mouse, where the screen shows it."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    with processgroups.started([parser.parse_args().program], env=env) as program:
        app = wait_for("the program on the accessibility bus", lambda: application(program.pid))
        window = wait_for("the window Form1",
                          lambda: next((w for w in app if w is not None and w.name == "Form1"),
                                       None))
        if window.getRole() != pyatspi.ROLE_FRAME:
            fail(f"the window's role is {window.getRoleName()}, not frame")

        create = wait_for("Rechtecke erstellen", lambda: descendant(
            window, pyatspi.ROLE_PUSH_BUTTON, "Rechtecke erstellen"))
        overlap = descendant(window, pyatspi.ROLE_PUSH_BUTTON, "Überlagerungsflächen")
        if overlap is None:
            fail("no button Überlagerungsflächen")

        heard = []

        def listen(event):
            if event.source == overlap:
                focused = event.source.getState().contains(pyatspi.STATE_FOCUSED)
                heard.append((event.any_data, event.source.description, focused))
                pyatspi.Registry.stop()

        pyatspi.Registry.registerEventListener(
            listen, "object:property-change:accessible-description")

        def act():
            click(create)
            click(overlap)
            return False

        GLib.timeout_add(100, act)
        GLib.timeout_add_seconds(TIMEOUT_S, lambda: pyatspi.Registry.stop() or False)
        pyatspi.Registry.start()

        if not heard:
            fail("no description change from Überlagerungsflächen")
        carried, description, focused = heard[0]
        if carried != (description if isinstance(carried, str) else overlap):
            fail(f"the event carries {carried!r}, neither the button nor its description")
        # The label beside the sum is named the same way.
        area = descendant(window, pyatspi.ROLE_LABEL, description)
        if area is None or not description.startswith("Überlagerungsfläche: ") or \
                description.endswith(" 0"):
            fail(f"the button says {description!r}, which is not the new sum on the window")
        if not focused:
            fail("the button announcing the sum does not have the focus")
        print(f"PASS: window role frame; on the button, after the click: {description!r}")


main()
