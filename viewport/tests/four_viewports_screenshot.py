#!/usr/bin/env python3
"""Looks at the real program's four viewports as a user sees them.

usage: four_viewports_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo with a fresh ini file and prints the screen rectangles of the
viewport panel and of its four slots.  This script grabs the X screen with
xwd, turns it into a PPM with ImageMagick and checks that every slot shows
the grey background crossed by grid lines and the black origin lines, and
that the active viewport (bottom right at start-up) has a border of its own
colour.  Text is never compared: fonts differ between machines.  On a
failure the capture is written to OUTPUT_DIR as four_viewports_actual.png.
"""
import collections
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, panel_and_slots, pixel, read_until_ready,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 120
# The background grey 0.69 in 8 bits; grid lines are darker, origin lines black.
BACKGROUND = 176
BACKGROUND_SLACK = 3
GRID_DARKER_BY = 8
BLACK_BELOW = 24
# The part of a slot that must be background, and the least pixels that
# make lines, relative to the slot's area.
MIN_BACKGROUND_SHARE = 0.3
MIN_GRID_SHARE = 0.01
MIN_BLACK_PIXELS = 100
# The slot's edge is left out: the label and the border frame lie there.
INSET = 4
# The border frame lies 1 and 2 pixels outside the slot.
BORDER_OFFSET = 1


def classify(rgb):
    r, g, b = rgb
    if max(r, g, b) - min(r, g, b) > 12:
        return "colour"
    grey = (r + g + b) // 3
    if abs(grey - BACKGROUND) <= BACKGROUND_SLACK:
        return "background"
    if grey < BLACK_BELOW:
        return "black"
    if grey <= BACKGROUND - GRID_DARKER_BY:
        return "grid"
    return "other"


def check_slot(image, rect):
    left, top, right, bottom = rect
    counts = collections.Counter()
    for colour, count in colours(image, (left + INSET, top + INSET, right - INSET, bottom - INSET)).items():
        counts[classify(colour)] += count
    area = (right - left - 2 * INSET) * (bottom - top - 2 * INSET)
    problems = []
    if counts["background"] < MIN_BACKGROUND_SHARE * area:
        problems.append("too little background grey")
    if counts["grid"] < MIN_GRID_SHARE * area:
        problems.append("no grid lines")
    if counts["black"] < MIN_BLACK_PIXELS:
        problems.append("no black origin lines")
    return problems, dict(counts)


def border_colour(image, rect):
    left, top, right, bottom = rect
    d = BORDER_OFFSET
    ring = [(x, top - 1 - d) for x in range(left, right)] + [(x, bottom + d) for x in range(left, right)]
    ring += [(left - 1 - d, y) for y in range(top, bottom)] + [(right + d, y) for y in range(top, bottom)]
    return collections.Counter(pixel(image, x, y) for x, y in ring).most_common(1)[0][0]


def check_picture(image, slots):
    """None when the slots show what is expected, else what is wrong."""
    # Two by two: sorted by row, then by column.
    if not (slots[0][1] == slots[1][1] < slots[2][1] == slots[3][1] and slots[0][0] == slots[2][0] <
            slots[1][0] == slots[3][0]):
        return "the slots are not laid out two by two: %r" % slots
    for index, rect in enumerate(slots):
        problems, counts = check_slot(image, rect)
        if problems:
            return "slot %d %r: %s %r" % (index, rect, ", ".join(problems), counts)
    colours = [border_colour(image, rect) for rect in slots]
    inactive, active = colours[:3], colours[3]
    if len(set(inactive)) != 1 or active == inactive[0]:
        return ("the active (bottom right) viewport's border should differ from the other three, "
                "which should agree: %r" % colours)
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        panel, slots = panel_and_slots(found)
        # The start-up redraw may still be under way, and a start-up screen
        # of a parallel run may pass over the panel: look again until two
        # captures in a row are the same and show what is expected.
        capture_when_still(lambda image: crop(image, panel), lambda image: check_picture(image, slots),
                           "the panel never stopped changing", out_dir, "four_viewports_actual.png")
        close_probe(probe, lines)
    print("four viewports: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
