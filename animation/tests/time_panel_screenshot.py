#!/usr/bin/env python3
"""Looks at the real program's time panel as a user sees it.

usage: time_panel_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo with a fresh ini file and prints
the screen rectangles of the time panel, the main window's client area and
the Animate button.  This script grabs the X screen and checks that the
panel is 176 pixels wide at 274 from the client area's right edge, that its
buttons show their pictures and that the Animate button shows the face
colour.  It then has the probe click the Animate button and checks that the
button turns the animate red (the click went to the main window as the
animate toggle, which switched the mode and repainted the button).  Last
the probe types frame 200 into the time field and presses Enter: the field
then shows 100, the end of the range the time was clamped to.  Text on the
screen is never compared: fonts differ between machines.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 120
PANEL_WIDTH = 176
PANEL_OFFSET = 274
# The Animate button's UI colour (0.78, 0.16, 0.16), each part times 255.5
# and truncated.
ANIMATE_RED = (199, 40, 40)
SLACK = 3
# The share of the Animate button inside its bevel that must be the red,
# and the least ink pixels of the drawn button pictures.
MIN_RED_SHARE = 0.6
MIN_INK_PIXELS = 100
INK = (20, 20, 20)


def near(a, b):
    return all(abs(x - y) <= SLACK for x, y in zip(a, b))


def red_share(image, rect):
    left, top, right, bottom = rect
    counts = colours(image, (left + 2, top + 2, right - 2, bottom - 2))
    red = sum(n for c, n in counts.items() if near(c, ANIMATE_RED))
    return red / max(1, sum(counts.values()))


def check_layout(image, rects):
    panel, client = rects["panel"], rects["client"]
    if panel[2] - panel[0] != PANEL_WIDTH:
        return "the panel is %d pixels wide, not %d" % (panel[2] - panel[0], PANEL_WIDTH)
    if client[2] - panel[0] != PANEL_OFFSET:
        return "the panel starts %d pixels from the right edge, not %d" % (client[2] - panel[0], PANEL_OFFSET)
    ink = colours(image, panel).get(INK, 0)
    if ink < MIN_INK_PIXELS:
        return "the panel's buttons show no pictures (%d ink pixels)" % ink
    share = red_share(image, rects["animate"])
    if share > 0.1:
        return "the Animate button is red (%.2f) while animate mode is off" % share
    return None


def check_animate(image, rects):
    share = red_share(image, rects["animate"])
    if share < MIN_RED_SHARE:
        return "after the click the Animate button is red over %.2f only" % share
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        rects = {words[0]: rect_of(words) for words in read_until_ready(lines, READY_TIMEOUT_S,
                                                                        "the probe found no time panel")}
        if set(rects) != {"panel", "client", "animate"}:
            fail("expected the panel, client and Animate rectangles, got %r" % rects)
        region = lambda image: crop(image, rects["panel"])  # noqa: E731
        capture_when_still(region, lambda image: check_layout(image, rects), "the panel never stopped changing",
                           out_dir, "time_panel_actual.png")

        tell_probe(probe, lines, "animate", READY_TIMEOUT_S, "the probe did not click the Animate button")
        capture_when_still(region, lambda image: check_animate(image, rects), "the panel never stopped changing",
                           out_dir, "time_panel_animate_actual.png")

        probe.stdin.write(b"time 200\n")
        probe.stdin.flush()
        answer = read_until_ready(lines, READY_TIMEOUT_S, "the probe did not type the time")
        if answer != [["field", "100"]]:
            fail("after typing frame 200 the time field reads %r, not the range end 100" % answer)
        close_probe(probe, lines)
    print("time panel: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
