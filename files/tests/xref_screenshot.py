#!/usr/bin/env python3
"""Xref objects in the real program, as the screen shows it.

usage: xref_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo that adds Box01 of a copy of the fixture scene as an xref
object (source.lumo), and prints the rectangles of the viewport panel and
its four slots.  The xref box shows in the top view (the upper left slot)
where the source has Box01, left of the view's centre: dark edges off the
view's axis lines.  Then the probe opens File > XRef Objects, which lists
the one source file.  On a failure the capture is written to OUTPUT_DIR as
xref_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, crop, dark_pixels_off_axes, fail,  # noqa: E402
                        panel_and_slots, read_until_ready, running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 30
# The box's edges are drawn in the wire colour, black, against the grey
# background and grid; a box of the fixture's size covers more than this
# many dark pixels of the top view.
DARK_BELOW = 40
MIN_BOX_PIXELS = 30
# An axis line is dark over more than this share of the view.
AXIS_SHARE = 0.5
ACTUAL = "xref_actual.png"


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        _, slots = panel_and_slots(found)
        view = slots[0]
        width = view[2] - view[0]

        def box_shown(image):
            box = dark_pixels_off_axes(image, view, DARK_BELOW, AXIS_SHARE)
            if len(box) < MIN_BOX_PIXELS:
                return "the top view shows only %d dark pixels off its axes, no xref box" % len(box)
            mean_x = sum(x for x, _ in box) / len(box)
            if mean_x >= width / 2:
                return "the xref box is not left of the top view's centre (around x %d of %d)" % (mean_x, width)
            return None
        capture_when_still(lambda image: crop(image, view), box_shown, "the top view never stopped changing",
                           out_dir, ACTUAL)

        listed = ask_probe(probe, lines, "objects", STEP_TIMEOUT_S, "the XRef Objects dialog did not open")
        if listed.get("files") != ["1"]:
            fail("XRef Objects lists %r files, not the one source file" % listed.get("files"))
        close_probe(probe, lines)
    print("xref: the xref box shows where its source node is, and XRef Objects lists its file")
    return 0


if __name__ == "__main__":
    sys.exit(main())
