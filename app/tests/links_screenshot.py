#!/usr/bin/env python3
"""Shows and hides the nodes' links in the real program as a user would.

usage: links_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo and prints the rectangles of the viewport
panel and its four slots.  The fixture holds two linked pairs, each child
35 units above its parent in the top view (the upper left slot).  This
script grabs the top view, posts the debug menu's Display Links (40172)
and expects new pixels in the nodes' wire colour (the fixture's nodes keep
the default, black) reaching up and down the screen between each pair; a second Display Links must give back the first
picture.  On a failure the capture is written to OUTPUT_DIR as
links_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, changed_pixels as changed, close_probe, crop, fail,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 30
# The two links with their markers cover more than this many pixels, each
# spanning more rows than this; a picture brought back is the same but for
# a few.
MIN_LINK_PIXELS = 60
MIN_LINK_ROWS = 20
MAX_STRAY_PIXELS = 8
# The wire colour, black, against the grey background and grid.
DARK_BELOW = 40
MIN_WIRE_SHARE = 0.9
ACTUAL = "links_actual.png"


def step(probe, lines, command):
    probe.stdin.write(command.encode() + b"\n")
    probe.stdin.flush()
    read_until_ready(lines, STEP_TIMEOUT_S, "the probe did not answer %r" % command)


def links_shown(plain, view):
    width = view[2] - view[0]

    def check(image):
        new = changed(plain, crop(image, view), width)
        if len(new) < MIN_LINK_PIXELS:
            return "Display Links changed only %d pixels of the top view" % len(new)
        coloured = [p for p in new if max(p[2]) < DARK_BELOW]
        if len(coloured) < MIN_WIRE_SHARE * len(new):
            return "only %d of %d new pixels are in the nodes' wire colour" % (len(coloured), len(new))
        # The left pair and the right pair: each reaches over many rows.
        middle = width // 2
        for side, pixels in (("left", [p for p in coloured if p[0] < middle]),
                             ("right", [p for p in coloured if p[0] >= middle])):
            rows = {p[1] for p in pixels}
            if len(rows) < MIN_LINK_ROWS:
                return "the %s pair's link spans %d rows of the top view" % (side, len(rows))
        return None
    return check


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        panels = [rect_of(words) for words in found if words[0] == "panel"]
        slots = sorted((rect_of(words) for words in found if words[0] == "slot"), key=lambda r: (r[1], r[0]))
        if len(panels) != 1 or len(slots) != 4:
            fail("expected a panel and four slots, got %r and %r" % (panels, slots))
        view = slots[0]
        region = lambda image: crop(image, view)  # noqa: E731
        plain = region(capture_when_still(region, lambda image: None, "the top view never stopped changing",
                                          out_dir, ACTUAL))
        step(probe, lines, "links")
        capture_when_still(region, links_shown(plain, view), "the top view never stopped changing", out_dir,
                           ACTUAL)
        step(probe, lines, "links")
        capture_when_still(region, lambda image: None if len(changed(plain, region(image), view[2] - view[0]))
                           <= MAX_STRAY_PIXELS else "the second Display Links left the links drawn",
                           "the top view never stopped changing", out_dir, ACTUAL)
        close_probe(probe, lines)
    print("links: Display Links draws each pair's link in its colours and takes it away again")
    return 0


if __name__ == "__main__":
    sys.exit(main())
