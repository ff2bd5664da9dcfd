#!/usr/bin/env python3
"""A selection made with the mouse in the real program, as the screen shows it.

usage: band_select_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo and prints the top view's client area and
the pivots of Box01 and Box02 in it.  The fixture's nodes are drawn in their
wire colour, black.  This script grabs the top view, has the probe drag a
rectangle over both boxes and expects each box drawn selected, in light
lines, without any other redraw asked for.  On a failure the capture is
written to OUTPUT_DIR as band_select_actual.png.
"""
import math
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, fail, read_until_ready,  # noqa: E402
                        rect_of, running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 30
ACTUAL = "band_select_actual.png"
# Box01 and Box02 stand 35 units apart; a test box is 20 units wide, and
# this many pixels more stay round it for its lines.
PIVOTS_APART = 35.0
BOX_HALF_WIDTH = 10.0
MARGIN = 3
# Light lines: every channel at least this.
LIGHT = 180
# A box drawn selected shows at least this many more light pixels.
MIN_LIGHT_PIXELS = 20


def light_pixels(image, rect):
    return sum(n for c, n in colours(image, rect).items() if min(c) >= LIGHT)


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no top view")
        views = [rect_of(words) for words in found if words[0] == "view"]
        boxes = [(int(words[1]), int(words[2])) for words in found if words[0] == "box"]
        if len(views) != 1 or len(boxes) != 2:
            fail("expected a view and two box lines, got %r" % found)
        view = views[0]
        per_unit = math.hypot(boxes[1][0] - boxes[0][0], boxes[1][1] - boxes[0][1]) / PIVOTS_APART
        half = int(BOX_HALF_WIDTH * per_unit) + MARGIN
        squares = [(x - half, y - half, x + half + 1, y + half + 1) for x, y in boxes]
        region = lambda image: crop(image, view)  # noqa: E731
        before = capture_when_still(region, lambda image: None, "the top view never stopped changing", out_dir,
                                    ACTUAL)
        light_before = [light_pixels(before, square) for square in squares]
        tell_probe(probe, lines, "band", STEP_TIMEOUT_S, "the probe did not drag the band")

        def both_selected(image):
            for name, square, was in zip(("Box01", "Box02"), squares, light_before):
                now = light_pixels(image, square)
                if now < was + MIN_LIGHT_PIXELS:
                    return "%s is not drawn selected: %d light pixels round it, %d before" % (name, now, was)
            return None
        capture_when_still(region, both_selected, "the top view never stopped changing", out_dir, ACTUAL)
        close_probe(probe, lines)
    print("band select: both boxes the rectangle crosses are drawn selected at once")
    return 0


if __name__ == "__main__":
    sys.exit(main())
