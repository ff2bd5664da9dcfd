#!/usr/bin/env python3
"""Looks at a camera view of the real program as a user sees it.

usage: camera_view_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo whose fixture plug-in adds an
orthographic camera straight above the origin, framed as the top view
frames the scene at zoom 1, and makes the active viewport (bottom right,
the perspective view until then) look through it.  This script checks that
this viewport now looks straight down as the top view (top left) does: it
shows the background, grid and black origin lines, and its origin lines
are a full-height column and a full-width row at the same places in the
slot as the top view's (the default perspective view's origin lines run
slanted).  The grid's own spacing is not compared.  On a failure the
capture is written to OUTPUT_DIR as camera_view_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, crop, fail, pixel, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)
from four_viewports_screenshot import check_slot  # noqa: E402

READY_TIMEOUT_S = 120
# The label's corner and the border frame are left out.
LABEL_ROWS = 24
INSET = 4
BLACK_BELOW = 24
# A line is black along this share of the slot's height or width.
LINE_SHARE = 0.9
# The origin lines of the two views lie this close in the slot.
SAME_PLACE = 2


def is_black(rgb):
    return max(rgb) < BLACK_BELOW


def origin_lines(image, rect):
    """The slot-relative columns and rows that are black nearly all along."""
    left, top, right, bottom = rect
    xs = range(left + INSET, right - INSET)
    ys = range(top + LABEL_ROWS, bottom - INSET)
    columns = [x - left for x in xs
               if sum(is_black(pixel(image, x, y)) for y in ys) >= LINE_SHARE * len(ys)]
    rows = [y - top for y in ys
            if sum(is_black(pixel(image, x, y)) for x in xs) >= LINE_SHARE * len(xs)]
    return columns, rows


def same_places(a, b):
    return bool(a) and len(a) == len(b) and all(abs(p - q) <= SAME_PLACE for p, q in zip(a, b))


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        panel = [rect_of(words) for words in found if words[0] == "panel"][0]
        slots = sorted((rect_of(words) for words in found if words[0] == "slot"), key=lambda r: (r[1], r[0]))
        if len(slots) != 4:
            fail("expected four slots, got %r" % slots)
        top_view, camera_view = slots[0], slots[3]

        def check(image):
            problems, counts = check_slot(image, camera_view)
            if problems:
                return "the camera view: %s %r" % (", ".join(problems), counts)
            top_lines = origin_lines(image, top_view)
            camera_lines = origin_lines(image, camera_view)
            if not (same_places(top_lines[0], camera_lines[0]) and same_places(top_lines[1], camera_lines[1])):
                return "the origin lines (columns, rows) of the top view %r and the camera view %r differ" % (
                    top_lines, camera_lines)
            return None

        capture_when_still(lambda image: crop(image, panel), check, "the panel never stopped changing", out_dir,
                           "camera_view_actual.png")
        close_probe(probe, lines)
    print("camera view: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
