#!/usr/bin/env python3
"""Opens the real program's Grid and Snap Settings floater as a user would.

usage: grid_snap_screenshot.py WINERUN PROBE_EXE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo, posts the floater's command and prints the rectangles of the
tabs of its tab strip and of the snaps page's vertical toolbar.  This script
checks on the screen that the four tabs each show their title (dark text on
the light strip) and that the toolbar shows its buttons (pictures of several
colours); then it has the probe post the command again and checks that the
floater is gone from the screen.  On a failure the capture is written to
OUTPUT_DIR as grid_snap_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, colours, crop, fail, read_until_ready,  # noqa: E402
                        rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 60
TABS = 4
DARK = 90
MIN_TITLE_PIXELS = 8
MIN_TOOLBAR_COLOURS = 4
ACTUAL = "grid_snap_actual.png"


def dark_pixels(image, rect):
    return sum(n for c, n in colours(image, rect).items() if max(c) <= DARK)


def floater_check(tabs, toolbar):
    def check(image):
        for i, rect in enumerate(tabs):
            if dark_pixels(image, rect) < MIN_TITLE_PIXELS:
                return "tab %d shows no title" % i
        shown = len(colours(image, toolbar))
        if shown < MIN_TOOLBAR_COLOURS:
            return "the snaps toolbar shows %d colours, not its buttons" % shown
        return None
    return check


def main():
    winerun, probe_exe, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE"])
    with running_probe(winerun, probe_exe) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the floater did not open")
        tabs = [rect_of(words) for words in found if words[0] == "tab"]
        toolbars = [rect_of(words) for words in found if words[0] == "toolbar"]
        if len(tabs) != TABS or len(toolbars) != 1:
            fail("expected %d tabs and a toolbar, got %r" % (TABS, found))
        left = min(r[0] for r in tabs + toolbars)
        top = min(r[1] for r in tabs + toolbars)
        right = max(r[2] for r in tabs + toolbars)
        bottom = max(r[3] for r in tabs + toolbars)
        region = (left, top, right, bottom)
        shown = capture_when_still(lambda image: crop(image, region), floater_check(tabs, toolbars[0]),
                                   "the floater never stopped changing", out_dir, ACTUAL, compose=True)
        said = ask_probe(probe, lines, "close", STEP_TIMEOUT_S, "the floater did not close")
        if "closed" not in said:
            fail("the probe did not close the floater: %r" % said)

        def gone(image):
            return None if crop(image, region) != crop(shown, region) else "the floater still shows"
        capture_when_still(lambda image: crop(image, region), gone, "the screen never settled", out_dir, ACTUAL,
                           compose=True)
        close_probe(probe, lines)


if __name__ == "__main__":
    main()
