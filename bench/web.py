#!/usr/bin/python3
"""What the page costs as its user meets it, in headless Chromium (Debian's, software WebGL):

  load     from asking for the page, in a fresh browser, until the window shows its buttons;
           on the way, until the loader has fetched and compiled the wasm and main runs
  create   at 10,000 rectangles, one more "Rechtecke erstellen" (50 rectangles): from the
           click until the frame that shows its picture
  overlap  at 10,000 rectangles, "Überlagerungsflächen": the same

The page is served by a plain static web server from PAGE_FOLDER. Each round is a fresh
browser; the medians of ROUNDS rounds are printed, with every sample. A click is timed from
sending its release until the browser has drawn two frames after the page handled it (the
command runs inside the release's handler, so its time is in there whole); a click on the
empty window beside the buttons measures what the clicking itself costs.
Usage: bench/web.py PAGE_FOLDER [ROUNDS]
"""
import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from devtools import Browser, serve  # noqa: E402

if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help"):
    print(__doc__)
    sys.exit(0)
if len(sys.argv) < 2:
    print(__doc__, file=sys.stderr)
    sys.exit(2)
PAGE = sys.argv[1]
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
CREATE = (464 + 68, 32 + 12)
OVERLAP = (464 + 68, 112 + 12)
EMPTY = (530, 400)  # the black window below the buttons
NEXT_FRAMES = "new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))"


def light_buttons(browser, origin):
    """Whether the create button is drawn yet: light grey on the black window."""
    return browser.pixel(origin[0] + CREATE[0] - 40, origin[1] + CREATE[1] + 8)[0] > 128


def one_round(chromium, address):
    browser = Browser(chromium, 800, 700)
    try:
        started = time.monotonic()
        browser.navigate(address + "overlap.html")
        while not browser.evaluate("typeof qtLoader !== 'undefined' && "
                                   "qtLoader.status === 'Running'"):
            time.sleep(0.01)
        running = time.monotonic() - started
        box = browser.evaluate("(r => [r.left, r.top])"
                               "(document.querySelector('#screen').getBoundingClientRect())")
        while not light_buttons(browser, box):
            time.sleep(0.01)
        load = time.monotonic() - started

        def at(point):
            return box[0] + point[0], box[1] + point[1]

        def timed_click(point):
            x, y = at(point)
            browser.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y,
                         button="left", clickCount=1)
            browser.evaluate(NEXT_FRAMES)
            begin = time.monotonic()
            browser.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y,
                         button="left", clickCount=1)
            browser.evaluate(NEXT_FRAMES)
            return time.monotonic() - begin

        browser.key("Tab")
        browser.key("Tab")
        browser.key("Tab")  # the count's scroll bar
        browser.key("End")  # 50 per click
        for _ in range(200):
            browser.click(*at(CREATE))
        browser.evaluate(NEXT_FRAMES)
        click = timed_click(EMPTY)
        create = timed_click(CREATE)  # the 10,001st to 10,050th
        overlap = timed_click(OVERLAP)
        return running, load, click, create, overlap
    finally:
        browser.close()


def main():
    chromium = shutil.which("chromium")
    if chromium is None:
        sys.exit("Chromium is not installed (Debian: chromium)")
    server, address = serve(PAGE)
    samples = [one_round(chromium, address) for _ in range(ROUNDS)]
    server.shutdown()
    names = ("fetched, compiled, main runs", "load", "click on nothing", "create at 10,000",
             "overlap at 10,000")
    for name, column in zip(names, zip(*samples)):
        print(f"{name:28} median {statistics.median(column) * 1000:7.0f} ms   samples "
              + " ".join(f"{v * 1000:.0f}" for v in column))


if __name__ == "__main__":
    main()
