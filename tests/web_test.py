#!/usr/bin/python3
"""Overlap in the browser: the page served by a plain static web server, shown in headless
Chromium, driven over the DevTools protocol with the mouse and the keys as a user would, and
read from the browser's screenshots.

  golden    create, overlap, create, overlap, delete, create, overlap: after each, the drawing
            area shows, pixel for pixel, what the plain reference of the program's rules
            draws, and the area caption its sum
  keyboard  Space and Enter on the focused button, Tab between the controls, the scroll
            bar's keys
  mouse     the scroll bar's arrows, track, wheel and thumb, and the buttons
  errorbox  a create that fails for want of the page's memory: the box says so, a press on
            the window meanwhile is refused, Enter answers it, the picture is unchanged, and
            once memory is back the next create works
  caption   at 6,500 rectangles the caption shows the whole sum, above 2^31
  scale2    at two device pixels per pixel the same picture, each pixel 2 x 2

Each run has its own server and browser, so runs can go side by side. Exit 77 where a check
cannot run here (ctest counts it as skipped).
Usage: web_test.py CHECK PAGE_FOLDER PICTURES
  PICTURES is the screen_pictures helper of the Linux build: the expected pictures and the
  image work.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "web"), os.path.join(HERE, "support")]
import checks  # noqa: E402
from checks import fail, skip  # noqa: E402
from devtools import Browser, serve  # noqa: E402

TIMEOUT_S = 90  # generous: the machine may be busy with builds; every wait polls

# The stored layout (src/window/layout/layout.h), in the window's pixels.
IMAGE_PAINT = (32, 32, 410, 394)
LABEL_AREA = (467, 160, 119, 16)
CREATE = (464 + 68, 32 + 12)
OVERLAP = (464 + 68, 112 + 12)
DELETE = (464 + 68, 208 + 12)
SCROLL_BAR = (464, 64, 137, 16)

if sys.argv[1:] in (["-h"], ["--help"]):
    print(__doc__)
    sys.exit(0)
if len(sys.argv) != 4:
    sys.exit(__doc__)
CHECK, PAGE, PICTURES = sys.argv[1:4]
WORK = tempfile.mkdtemp(prefix="overlap-web-")


def wait_for(what, find, timeout=TIMEOUT_S):
    return checks.wait_for(what, find, timeout)


def pictures(*arguments):
    done = subprocess.run([PICTURES, *arguments], capture_output=True, text=True, check=False)
    return done.returncode, done.stdout.strip()


def expected(steps, scale=1):
    """The drawing area's picture after steps, and the caption's area then."""
    path = os.path.join(WORK, "expected.png")
    code, caption = pictures("expected", path, *steps)
    if code != 0:
        fail(f"screen_pictures expected {' '.join(steps)} failed")
    if scale != 1:
        if pictures("scaled", path, path, str(scale))[0] != 0:
            fail("screen_pictures scaled failed")
    return path, int(caption)


class Page:
    """The program's page in a browser of its own, served from PAGE."""

    def __init__(self, scale=1):
        if not os.path.isfile(PICTURES):
            skip("no screen_pictures of a Linux build given (-DOVERLAP_SCREEN_PICTURES)")
        chromium = shutil.which("chromium")
        if chromium is None:
            skip("Chromium is not installed (Debian: chromium)")
        if not os.path.exists(os.path.join(PAGE, "overlap.wasm")):
            fail(f"no overlap.wasm in {PAGE}")
        self.server, address = serve(PAGE)
        self.scale = scale
        self.browser = Browser(chromium, 800, 700, scale)
        self.browser.navigate(address + "overlap.html")
        wait_for(lambda: f"the page did not start Overlap: {self.browser.console}",
                 lambda: self.browser.evaluate(
                     "typeof qtLoader !== 'undefined' && qtLoader.status === 'Running'"))
        rect = self.browser.evaluate(
            "(r => [r.left, r.top, r.width, r.height])"
            "(document.querySelector('#screen').getBoundingClientRect())")
        if rect[2:] != [626, 513]:
            fail(f"the window's canvas is {rect[2]} x {rect[3]}, not 626 x 513")
        self.origin = rect[:2]  # the window fills the canvas
        self.shots = 0
        # The window's first picture: its buttons are light on the black window.
        wait_for("the window never showed its buttons",
                 lambda: self.shares(self.screenshot(), (464, 32, 137, 25))[0] > 500)

    def close(self):
        self.browser.close()
        self.server.shutdown()

    def at(self, point):
        return self.origin[0] + point[0], self.origin[1] + point[1]

    def click(self, point):
        self.browser.click(*self.at(point))

    def screenshot(self):
        self.shots += 1
        path = os.path.join(WORK, f"screen{self.shots % 2}.png")
        self.browser.screenshot(path)
        return path

    def device(self, rect):
        return [round(v * self.scale) for v in
                (self.origin[0] + rect[0], self.origin[1] + rect[1], rect[2], rect[3])]

    def shares(self, screen, rect):
        code, said = pictures("shares", screen, *map(str, self.device(rect)))
        if code != 0:
            fail("screen_pictures shares failed")
        return tuple(int(v) for v in said.split())

    def shows(self, picture):
        """Whether the drawing area shows picture where it stands, pixel for pixel."""
        screen = self.screenshot()
        code, found = pictures("find", screen, picture)
        left, top = self.device(IMAGE_PAINT)[:2]
        return code == 0 and found == f"{left} {top}"

    def wait_shows(self, steps):
        picture, caption = expected(steps, self.scale)
        wait_for(f"the drawing area never showed the picture after {' '.join(steps)}",
                 lambda: self.shows(picture))
        return caption

    def text(self, rect, *options):
        """The line of text in rect of the window, read from the screen."""
        reading = os.path.join(WORK, "text.png")
        if pictures("reading", self.screenshot(), *map(str, self.device(rect)),
                    reading)[0] != 0:
            fail("screen_pictures reading failed")
        done = subprocess.run(["tesseract", reading, "-", "--psm", "7", *options],
                              capture_output=True, text=True, check=False)
        return done.stdout.strip()

    def caption(self):
        """The area caption's digits."""
        return self.text(LABEL_AREA, "-c", "tessedit_char_whitelist=0123456789")

    def wait_caption(self, area):
        wait_for(lambda: f"the caption read '{self.caption()}', not {area}",
                 lambda: self.caption() == str(area))


def golden(page):
    steps = []
    for command in ("create", "overlap", "create", "overlap", "delete", "create", "overlap"):
        page.click({"create": CREATE, "overlap": OVERLAP, "delete": DELETE}[command])
        steps.append(command)
        area = page.wait_shows(steps)
        if command != "create":
            page.wait_caption(area)


def keyboard(page):
    keys = page.browser.key
    keys("Space")  # the create button has the focus at start
    page.wait_shows(["create"])
    keys("Tab")  # to "Rechtecke löschen"
    keys("Tab")  # to "Überlagerungsflächen"
    keys("Enter")
    page.wait_caption(page.wait_shows(["create", "overlap"]))
    keys("Tab")  # to the count's scroll bar
    keys("Right")
    keys("Right")  # 12
    keys("Left")  # 11
    keys("Tab")  # around to the create button
    keys("Space")
    page.wait_shows(["create", "overlap", "create=11"])
    steps = ["create", "overlap", "create=11"]
    for key, count in (("Home", 1), ("End", 50), ("PageUp", 49), ("Down", 50)):
        keys("Tab")
        keys("Tab")
        keys("Tab")  # the scroll bar again
        keys(key)
        keys("Tab")
        keys("Space")
        steps.append(f"create={count}")
        picture = expected(steps, page.scale)[0]
        wait_for(f"{key} on the scroll bar did not give {count} per click",
                 lambda: page.shows(picture))
        keys("Tab")
        keys("Enter")  # "Rechtecke löschen": the next round starts from nothing
        steps.append("delete")
        page.wait_shows(steps)
        keys("Tab")
        keys("Tab")
        keys("Tab")  # the create button


def mouse(page):
    x, y, width, height = SCROLL_BAR
    right_arrow = (x + width - 4, y + height // 2)
    left_arrow = (x + 4, y + height // 2)
    track_right = (x + width - 24, y + height // 2)  # between the thumb and the right arrow
    page.click(right_arrow)
    page.click(right_arrow)  # 12
    page.click(left_arrow)  # 11
    page.click(track_right)  # a page, which is one: 12
    page.click(CREATE)
    page.wait_shows(["create=12"])
    page.click(OVERLAP)
    page.wait_caption(page.wait_shows(["create=12", "overlap"]))
    page.click(DELETE)
    page.wait_shows(["create=12", "overlap", "delete"])
    page.browser.wheel(*page.at((x + width // 2, y + height // 2)), 100)  # one notch down: 13
    page.click(CREATE)
    page.wait_shows(["create=12", "overlap", "delete", "create=13"])
    page.click(left_arrow)  # 12, and the focus back from the create button
    page.browser.key("Home")  # 1
    thumb_at_1 = (x + 20, y + height // 2)  # just past the left arrow
    page.browser.drag(*page.at(thumb_at_1), *page.at((x + width + 20, y + height // 2)))
    page.click(CREATE)  # dragged past the end of the track: 50
    page.wait_shows(["create=12", "overlap", "delete", "create=13", "create=50"])


def errorbox(page):
    page.click(CREATE)
    page.wait_shows(["create"])
    # Every block of 256 KiB or more the page's memory still has room for, taken from the
    # program's own heap: what is left is enough for a click, not for a new picture.
    taken = page.browser.evaluate("""(() => {
        const module = qtLoader.module();
        window.taken = [];
        for (let size = 1 << 26; size >= 1 << 18; size >>= 1)
            for (let block; (block = module._malloc(size)) !== 0;)
                window.taken.push(block);
        return window.taken.length;
    })()""")
    if not taken:
        fail("the page's memory had no room to take")
    page.click(CREATE)
    box = (626 // 2 - 100, 513 // 2 - 40, 200, 80)  # the middle of the box over the window
    wait_for("no error box showed over the window",
             lambda: page.shares(page.screenshot(), box)[0] > 500)
    message = (236, 218, 200, 30)  # beside the box's icon
    wait_for(lambda: f"the box said '{page.text(message)}', not 'Out of memory.'",
             lambda: page.text(message) == "Out of memory.")
    page.browser.evaluate("""(() => {
        const module = qtLoader.module();
        window.taken.forEach(block => module._free(block));
        return window.taken.length;
    })()""")
    page.click(DELETE)  # refused: pressed while the box shows
    page.browser.key("Enter")  # the box's OK has the focus
    wait_for("the error box did not go on Enter",
             lambda: page.shares(page.screenshot(), box)[0] < 100)
    time.sleep(1)  # for a refused press to show, had it been run
    if not page.shows(expected(["create"])[0]):
        fail("the picture changed: the failed create or the refused delete changed the lists")
    page.click(CREATE)
    page.wait_shows(["create", "create"])


def caption(page):
    for _ in range(3):
        page.browser.key("Tab")  # from the create button to the scroll bar
    page.browser.key("End")  # 50 per click
    for _ in range(130):
        page.click(CREATE)
    page.wait_shows(["create=50"] * 130)
    page.click(OVERLAP)
    area = page.wait_shows(["create=50"] * 130 + ["overlap"])
    if area <= 2**31:
        fail(f"the reference's sum {area} is no test of a 32-bit caption")
    page.wait_caption(area)


def scale2(page):
    golden(page)


def main():
    checks = {"golden": golden, "keyboard": keyboard, "mouse": mouse, "errorbox": errorbox,
              "caption": caption, "scale2": scale2}
    if CHECK not in checks:
        fail(f"no check named {CHECK}")
    if CHECK in ("golden", "errorbox", "caption", "scale2") and shutil.which("tesseract") is None:
        skip("tesseract, which reads the captions, is not installed (Debian: tesseract-ocr)")
    page = Page(scale=2 if CHECK == "scale2" else 1)
    try:
        checks[CHECK](page)
    finally:
        page.close()
        shutil.rmtree(WORK, ignore_errors=True)
    print(f"PASS: {CHECK}")


if __name__ == "__main__":
    main()
