#!/usr/bin/env python3
"""Shows a node's trajectory in the real program as a user would.

usage: trajectory_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo with "Box01" keyed to move over the
animation range and selected, and prints the rectangles of the viewport
panel and its four slots.  This script grabs the top view (the upper left
slot), posts the Display command that switches the selection's trajectory
on, and expects new pixels along the path over many rows and columns: at
this scale the frame ticks (white) cover the path's own colour, and the key
markers of a selected node take the selection colour (white too).  Show Key
Times then adds the keys' labels (more new pixels); both commands again
give back the first picture.  On a failure the capture is written to
OUTPUT_DIR as trajectory_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, changed_pixels, close_probe, crop, panel_and_slots,  # noqa: E402
                        read_until_ready, running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 30
# The path runs 36 units across the view (about 25 pixels): ticks and key
# markers cover more than this many pixels over more rows and columns than
# these.
MIN_PATH_PIXELS = 20
MIN_PATH_SPAN = 8
MIN_LABEL_PIXELS = 8
MAX_STRAY_PIXELS = 8
ACTUAL = "trajectory_actual.png"


def is_white(c):
    return min(c) > 230


def trajectory_shown(plain, view):
    width = view[2] - view[0]

    def check(image):
        new = changed_pixels(plain, crop(image, view), width)
        path = [p for p in new if is_white(p[2])]
        if len(path) < MIN_PATH_PIXELS:
            return "the trajectory drew %d white pixels of %d new ones in the top view" % (len(path), len(new))
        rows = {p[1] for p in path}
        columns = {p[0] for p in path}
        if len(rows) < MIN_PATH_SPAN or len(columns) < MIN_PATH_SPAN:
            return "the path spans %d rows and %d columns" % (len(rows), len(columns))
        return None
    return check


def labelled(shown, view):
    width = view[2] - view[0]

    def check(image):
        labels = [p for p in changed_pixels(shown, crop(image, view), width) if is_white(p[2])]
        if len(labels) < MIN_LABEL_PIXELS:
            return "Show Key Times added %d white pixels (labels expected)" % len(labels)
        return None
    return check


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        _, slots = panel_and_slots(found)
        view = slots[0]
        region = lambda image: crop(image, view)  # noqa: E731
        still = "the top view never stopped changing"
        plain = region(capture_when_still(region, lambda image: None, still, out_dir, ACTUAL))
        tell_probe(probe, lines, "trajectory", STEP_TIMEOUT_S, "the probe did not post the trajectory command")
        shown = region(capture_when_still(region, trajectory_shown(plain, view), still, out_dir, ACTUAL))
        tell_probe(probe, lines, "times", STEP_TIMEOUT_S, "the probe did not post Show Key Times")
        capture_when_still(region, labelled(shown, view), still, out_dir, ACTUAL)
        tell_probe(probe, lines, "times", STEP_TIMEOUT_S, "the probe did not post Show Key Times")
        tell_probe(probe, lines, "trajectory", STEP_TIMEOUT_S, "the probe did not post the trajectory command")
        capture_when_still(region, lambda image: None if len(changed_pixels(plain, region(image), view[2] - view[0]))
                           <= MAX_STRAY_PIXELS else "switching the trajectory off left it drawn", still, out_dir,
                           ACTUAL)
        close_probe(probe, lines)
    print("trajectory: the selection's trajectory shows its path, ticks and keys, labels them and goes again")
    return 0


if __name__ == "__main__":
    sys.exit(main())
