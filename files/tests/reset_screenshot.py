#!/usr/bin/env python3
"""File Reset in the real program, as the screen shows it.

usage: reset_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo and prints the rectangles of the viewport
panel and its four slots.  The fixture's nodes are drawn in their wire
colour, black, in the top view (the upper left slot).  This script grabs
the top view, posts File Reset (its question answered Yes) and expects the
nodes gone from the view without any other redraw asked for: of the dark
pixels off the view's axis lines, at most a few stay.  On a failure the capture is written to OUTPUT_DIR
as reset_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, crop, dark_pixels_off_axes, fail,  # noqa: E402
                        panel_and_slots, read_until_ready, running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 30
# The wire colour, black, against the grey background and grid.
DARK_BELOW = 40
# The fixture's nodes cover more than this many dark pixels of the top
# view; after the reset fewer than this share of them may stay (the view's
# own marks).
MIN_NODE_PIXELS = 200
MAX_LEFT_SHARE = 0.1
# An axis line is dark over more than this share of the view.
AXIS_SHARE = 0.5
ACTUAL = "reset_actual.png"


def dark_pixels(image, rect):
    """How many pixels of rect are dark off the view's axis lines."""
    return len(dark_pixels_off_axes(image, rect, DARK_BELOW, AXIS_SHARE))


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        _, slots = panel_and_slots(found)
        view = slots[0]
        region = lambda image: crop(image, view)  # noqa: E731
        before = dark_pixels(capture_when_still(region, lambda image: None, "the top view never stopped changing",
                                                out_dir, ACTUAL), view)
        if before < MIN_NODE_PIXELS:
            fail("the fixture's nodes show only %d dark pixels in the top view" % before)
        tell_probe(probe, lines, "reset", STEP_TIMEOUT_S, "the probe did not post File Reset")

        def nodes_gone(image):
            left = dark_pixels(image, view)
            if left > MAX_LEFT_SHARE * before:
                return "after File Reset %d of the %d dark pixels of the nodes stay in the top view" % (left, before)
            return None
        capture_when_still(region, nodes_gone, "the top view never stopped changing", out_dir, ACTUAL)
        close_probe(probe, lines)
    print("reset: File Reset takes the old nodes off the top view")
    return 0


if __name__ == "__main__":
    sys.exit(main())
