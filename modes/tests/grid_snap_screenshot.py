#!/usr/bin/env python3
"""Opens the real program's Grid and Snap Settings floater as a user would.

usage: grid_snap_screenshot.py WINERUN PROBE_EXE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo, posts the floater's command and prints the rectangles of the
tab strip, of the snaps page's vertical toolbar and of the toolbar's buttons
(one per snap type of the test plug-ins' object snap).  This script checks on
the screen that the four tabs each show their title (dark text on the light
strip), that the toolbar lies below them and that each of its buttons shows
its label; then it has the probe post the command again and checks that the
floater is gone from the screen.  On a failure the capture is written to
OUTPUT_DIR as grid_snap_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, crop, fail, pixel, read_until_ready,  # noqa: E402
                        rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 60
TABS = 4
# The test plug-ins' object snap has two snap types.
TOOLS = 2
DARK = 90
GAP = 8
ACTUAL = "grid_snap_actual.png"


def titles(image, strip):
    """The runs of columns of the strip holding dark (title) pixels, runs
    closer than GAP columns joined: one a tab."""
    left, top, right, bottom = strip
    dark = [any(max(pixel(image, x, y)) <= DARK for y in range(top, bottom)) for x in range(left, right)]
    runs, gap = 0, GAP
    for column in dark:
        if column:
            runs += 1 if gap >= GAP else 0
            gap = 0
        else:
            gap += 1
    return runs


def labelled(image, tool):
    """Whether the button shows dark (label) pixels inside its frame."""
    left, top, right, bottom = tool
    return any(max(pixel(image, x, y)) <= DARK for y in range(top + 3, bottom - 3) for x in range(left + 3, right - 3))


def floater_check(strip, tools):
    def check(image):
        shown = titles(image, strip)
        if shown != TABS:
            return "the tab strip shows %d titles, not %d" % (shown, TABS)
        blank = [tool for tool in tools if not labelled(image, tool)]
        return "snap buttons without a label: %r" % (blank,) if blank else None
    return check


def main():
    winerun, probe_exe, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE"])
    with running_probe(winerun, probe_exe) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the floater did not open")
        strips = [rect_of(words) for words in found if words[0] == "strip"]
        toolbars = [rect_of(words) for words in found if words[0] == "toolbar"]
        if len(strips) != 1 or len(toolbars) != 1:
            fail("expected the tab strip and the toolbar, got %r" % found)
        strip, toolbar = strips[0], toolbars[0]
        if toolbar[2] <= toolbar[0] or toolbar[3] <= toolbar[1] or toolbar[1] < strip[3]:
            fail("the snaps toolbar is not shown below the tabs: %r" % (toolbar,))
        tools = [rect_of(words) for words in found if words[0] == "tool"]
        inside = [t for t in tools if t[0] >= toolbar[0] and t[1] >= toolbar[1] and t[2] <= toolbar[2] and
                  t[3] <= toolbar[3] and t[2] > t[0] and t[3] > t[1]]
        if len(tools) != TOOLS or inside != tools:
            fail("expected %d snap buttons inside the toolbar %r, got %r" % (TOOLS, toolbar, tools))
        region = (strip[0], strip[1], strip[2], toolbar[3])
        shown = capture_when_still(lambda image: crop(image, region), floater_check(strip, tools),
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
