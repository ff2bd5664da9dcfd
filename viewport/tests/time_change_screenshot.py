#!/usr/bin/env python3
"""Looks at the views after the time changes, as Redraw All Views draws them.

usage: time_change_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo with Box01 (and its child) keyed to move
between frames 0 and 50 and nothing selected, and prints the rectangles of
the viewport panel and its four slots.  This script then changes the time
as a user does (the time panel's Go to End button, a frame typed into the
time field, Go to Start), grabs the panel each time, has the views redrawn
whole (Views > Redraw All Views) and expects the same picture: the keyed
boxes drawn where they stand at the new time, not where they stood before.
On a failure the capture is written to OUTPUT_DIR as time_change_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, changed_pixels, close_probe, crop, fail, panel_and_slots,  # noqa: E402
                        read_until_ready, running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 240
STEP_TIMEOUT_S = 90
ACTUAL = "time_change_actual.png"
# The boxes move some 60 units, a good many pixels in every view.
MIN_MOVED_PIXELS = 200


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe did not get the keyed scene ready")
        panel, _ = panel_and_slots(found)
        width = panel[2] - panel[0]
        region = lambda image: crop(image, panel)  # noqa: E731
        still = "the viewport panel never stopped changing"

        def grab():
            return capture_when_still(region, lambda image: None, still, out_dir, ACTUAL)

        before = region(grab())
        for step in ("end", "time 25", "start"):
            tell_probe(probe, lines, step, STEP_TIMEOUT_S, "the probe did not do \"%s\"" % step)
            shown_image = grab()
            shown = region(shown_image)
            moved = len(changed_pixels(before, shown, width))
            if moved < MIN_MOVED_PIXELS:
                fail("\"%s\" changed only %d pixels of the views" % (step, moved), shown_image, out_dir, ACTUAL)
            tell_probe(probe, lines, "redraw", STEP_TIMEOUT_S, "the probe did not redraw the views")
            redrawn = region(grab())
            stale = len(changed_pixels(shown, redrawn, width))
            if stale:
                fail("after \"%s\", %d pixels of the views differ from Redraw All Views (the capture is the view "
                     "before the redraw)" % (step, stale), shown_image, out_dir, ACTUAL)
            before = redrawn
        close_probe(probe, lines)
    print("time change: the views show the keyed boxes at the new time, as Redraw All Views does")
    return 0


if __name__ == "__main__":
    sys.exit(main())
