#!/usr/bin/env python3
"""View navigation in the real program, as the screen shows it.

usage: navigate_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo and prints the perspective view's client
area.  This script has the probe make that view active and then, with
messages to the program's windows only, zoom it to the scene's extents, take
one wheel step, pan it and rotate it by drags and undo the view three times.
Each step must change what the view shows, and the undos must bring the
framing of the zoom extents back.  Throughout, the world axis tripod shows
in the view's lower left corner: at least two of its axes (the third may
point straight into the view) in their pure red, green or blue.  On a failure the capture is written to OUTPUT_DIR as
navigate_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, changed_pixels, close_probe, colours, crop, fail,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 30
ACTUAL = "navigate_actual.png"
# A step that moves the view changes at least this many pixels of it.
MIN_CHANGED = 200
# Back at the framing, at most this share of the pixels may differ.
MAX_BACK_SHARE = 0.005
# The tripod stands 25 pixels in from the lower left corner, 25 long.
TRIPOD_SIDE = 60
AXIS_COLOURS = {"x": (255, 0, 0), "y": (0, 255, 0), "z": (0, 0, 255)}
MIN_AXIS_PIXELS = 5


def tripod_problem(image, view):
    corner = (view[0], view[3] - TRIPOD_SIDE, view[0] + TRIPOD_SIDE, view[3])
    found = colours(image, corner)
    shown = [name for name, rgb in AXIS_COLOURS.items() if found.get(rgb, 0) >= MIN_AXIS_PIXELS]
    if len(shown) < 2:
        return "the tripod shows only the axes %r in the lower left corner" % shown
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no perspective view")
        views = [rect_of(words) for words in found if words[0] == "view"]
        if len(views) != 1:
            fail("expected one view line, got %r" % found)
        view = views[0]
        width = view[2] - view[0]
        region = lambda image: crop(image, view)  # noqa: E731

        def still(what):
            return region(capture_when_still(region, lambda image: tripod_problem(image, view),
                                             "the view never stopped changing after " + what, out_dir, ACTUAL))

        def step(command, what, since):
            tell_probe(probe, lines, command, STEP_TIMEOUT_S, "the probe did not " + what)
            now = still(what)
            changed = len(changed_pixels(since, now, width))
            if changed < MIN_CHANGED:
                fail("%s changed only %d pixels of the view" % (what, changed), None, out_dir, ACTUAL)
            return now

        tell_probe(probe, lines, "click", STEP_TIMEOUT_S, "the probe did not click the view")
        start = still("the click")
        framed = step("extents", "zoom extents", start)
        stepped = step("wheel", "the wheel step", framed)
        panned = step("pan", "the pan drag", stepped)
        step("rotate", "the rotate drag", panned)
        for what in ("the rotation", "the pan", "the wheel step"):
            tell_probe(probe, lines, "undo", STEP_TIMEOUT_S, "the probe did not undo " + what)
        back = still("the three undos")
        differ = len(changed_pixels(framed, back, width))
        if differ > MAX_BACK_SHARE * width * (view[3] - view[1]):
            fail("after the undos %d pixels differ from the zoom extents" % differ, None, out_dir, ACTUAL)
        close_probe(probe, lines)
    print("navigate: zoom extents, the wheel, a pan and a rotate drag move the view; undo brings the framing back;"
          " the tripod shows throughout")
    return 0


if __name__ == "__main__":
    sys.exit(main())
