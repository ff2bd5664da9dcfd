#!/usr/bin/env python3
"""Looks at the real program's material/map browser as a user would.

usage: mtl_browser_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo whose default renderer is the test
renderer, gives two boxes materials, opens the browser twice and prints the
count of browser windows, the browser's rectangle and the stamps of the
first two list rows; told "grid", it switches to the grid view and prints
the first two grid stamps.  Each stamp is the renderer's picture of its
material, a ramp: no stamp may be one flat colour (a grey placeholder or an
empty place), whichever view shows it.  On a failure the capture is
written to OUTPUT_DIR as mtl_browser_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, colours, crop, fail, read_until_ready,  # noqa: E402
                        rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
ACTUAL = "mtl_browser_actual.png"
# A rendered stamp has many colours; a placeholder or an empty place few.
MIN_COLOURS = 12


def stamps_check(named):
    def check(image):
        for name, rect in named:
            found = len(colours(image, rect))
            if found < MIN_COLOURS:
                return "%s shows %d colour(s), not a rendered stamp" % (name, found)
        return None
    return check


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no material browser")
        words = {w[0]: w for w in found}
        if words.get("browsers", ["", ""])[1] != "1":
            fail("a second Material/Map Browser command did not raise the same window: %r" % found)
        if any(name not in words for name in ("browser", "row0", "row1")):
            fail("the probe printed %r" % found)
        browser = rect_of(words["browser"])
        rows = [(name, rect_of(words[name])) for name in ("row0", "row1")]
        capture_when_still(lambda image: crop(image, browser), stamps_check(rows),
                           "the list view never stopped changing", out_dir, ACTUAL)
        grid = ask_probe(probe, lines, "grid", READY_TIMEOUT_S, "the probe did not switch to the grid")
        if any(name not in grid for name in ("cell0", "cell1")):
            fail("the probe printed %r for the grid" % grid)
        cells = [(name, rect_of([name] + grid[name])) for name in ("cell0", "cell1")]
        capture_when_still(lambda image: crop(image, browser), stamps_check(cells),
                           "the grid view never stopped changing", out_dir, ACTUAL)
        close_probe(probe, lines)
    print("material browser: two rendered stamps in the list view, two side by side in the grid")
    return 0


if __name__ == "__main__":
    sys.exit(main())
