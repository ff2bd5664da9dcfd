#!/usr/bin/env python3
"""Looks at the clipping slider and LiveShade of a real run as a user sees
them.

usage: clip_slider_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo, turns clipping on in the top left
viewport through its label menu's command and prints the screen rectangles
of the viewport panel and its four slots.  This script grabs the screen and
checks that the top left slot shows the slider in the clipping colour (red
by default) within the 15 pixels at its right edge, both the line and the
two markers, and that no other viewport shows it.  The probe has also
opened LiveShade in the bottom right slot over the test renderer: its
viewer shows the renderer's picture, black at the top left, red at the top
right, green at the bottom left and yellow at the bottom right.  On a
failure the capture is written to OUTPUT_DIR as clip_slider_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, crop, fail, panel_and_slots, pixel,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
STRIP = 15
# The line runs nearly the slot's height; the markers add columns beside it.
MIN_LINE_SHARE = 0.8
MIN_MARKER_COLUMNS = 5


def is_clip_colour(rgb):
    r, g, b = rgb
    return r > 200 and g < 60 and b < 60


def red_in_strip(image, rect):
    """The rows of the strip's red line and the columns holding red."""
    left, top, right, bottom = rect
    rows = 0
    columns = set()
    for y in range(top, bottom):
        row_has = False
        for x in range(right - STRIP, right):
            if is_clip_colour(pixel(image, x, y)):
                row_has = True
                columns.add(x - (right - STRIP))
        rows += 1 if row_has else 0
    return rows, columns


# Where the test renderer's picture is sampled, as fractions of the viewer,
# and what each sample must look like: (red high, green high).
PICTURE_SAMPLES = [((0.1, 0.1), (False, False)), ((0.9, 0.1), (True, False)), ((0.1, 0.9), (False, True)),
                   ((0.9, 0.9), (True, True))]


def picture_fault(image, rect):
    left, top, right, bottom = rect
    for (fx, fy), (red_high, green_high) in PICTURE_SAMPLES:
        x = int(left + (right - left) * fx)
        y = int(top + (bottom - top) * fy)
        r, g, b = pixel(image, x, y)
        if (r > 150) != red_high or (g > 150) != green_high or b > 80:
            return "LiveShade at (%d, %d) shows %r, not the renderer's picture" % (x, y, (r, g, b))
    return None


def check_picture(image, slots, liveshade):
    rows, columns = red_in_strip(image, slots[0])
    height = slots[0][3] - slots[0][1]
    if rows < MIN_LINE_SHARE * height:
        return "the top left slot's strip shows red on %d of %d rows" % (rows, height)
    if len(columns) < MIN_MARKER_COLUMNS:
        return "the markers are missing: red only in columns %r" % sorted(columns)
    # The bottom right slot shows LiveShade, whose picture has red of its own.
    for index, rect in enumerate(slots[1:3], 1):
        others, _ = red_in_strip(image, rect)
        if others:
            return "slot %d shows a slider too (%d rows)" % (index, others)
    return picture_fault(image, liveshade)


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        panel, slots = panel_and_slots(found)
        shown = [rect_of(words) for words in found if words[0] == "liveshade"]
        if len(shown) != 1:
            return fail("the probe printed no LiveShade viewer")
        capture_when_still(lambda image: crop(image, panel), lambda image: check_picture(image, slots, shown[0]),
                           "the panel never stopped changing", out_dir, "clip_slider_actual.png")
        close_probe(probe, lines)
    print("clip slider and LiveShade: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
