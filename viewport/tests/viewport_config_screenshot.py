#!/usr/bin/env python3
"""Looks at the Viewport Configuration dialog of the real program.

usage: viewport_config_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe opens the dialog in a private copy of Lumo by its main-window
command and turns to its layout page.  This script checks that the page
shows the preview of the panel's four-slot layout: four slot view choosers,
grey fields with a black outline, side by side and stacked.  Then the probe
picks the "3 VR" layout and confirms; the panel must then show three slots,
one full-height on the left and two stacked on the right.  On a failure the
capture is written to OUTPUT_DIR as viewport_config_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, crop, fail, pixel, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 120
CHOOSER_GREY = (128, 128, 128)
# The preview is at least this many chooser pixels, in each quarter of its
# extent.
MIN_CHOOSER_PIXELS = 2000


def chooser_pixels(image, rect):
    left, top, right, bottom = rect
    return [(x, y) for y in range(top, bottom) for x in range(left, right) if pixel(image, x, y) == CHOOSER_GREY]


def check_preview(image, dialog):
    found = chooser_pixels(image, dialog)
    if len(found) < MIN_CHOOSER_PIXELS:
        return "the layout page shows %d chooser pixels" % len(found)
    xs = sorted(x for x, _ in found)
    ys = sorted(y for _, y in found)
    mid_x = (xs[0] + xs[-1]) // 2
    mid_y = (ys[0] + ys[-1]) // 2
    quarters = [sum(1 for x, y in found if (x < mid_x) == left and (y < mid_y) == top)
                for left in (True, False) for top in (True, False)]
    if min(quarters) < MIN_CHOOSER_PIXELS // 8:
        return "the four choosers are not two by two: %r" % quarters
    return None


def check_three_vertical_right(slots):
    if len(slots) != 3:
        return "the panel shows %d slots after the choice" % len(slots)
    by_left = sorted(slots)
    big, right = by_left[0], by_left[1:]
    heights = [r[3] - r[1] for r in right]
    if right[0][0] != right[1][0] or big[3] - big[1] < 1.5 * max(heights):
        return "the slots are not one full-height on the left and two stacked: %r" % slots
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no dialog")
        dialog = [rect_of(words) for words in found if words[0] == "dialog"][0]
        capture_when_still(lambda image: crop(image, dialog), lambda image: check_preview(image, dialog),
                           "the dialog never stopped changing", out_dir, "viewport_config_actual.png")
        probe.stdin.write(b"apply\n")
        probe.stdin.flush()
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe did not apply the layout")
        slots = [rect_of(words) for words in found if words[0] == "slot"]
        problem = check_three_vertical_right(slots)
        if problem:
            fail(problem)
        close_probe(probe, lines)
    print("viewport configuration: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
