#!/usr/bin/env python3
"""Looks at a viewport background image of the real program.

usage: background_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe writes a flat-coloured BMP and starts a private copy of Lumo
whose fixture plug-in makes it the viewports' background image through the
interface and shows it in the active viewport (bottom right).  This script
checks that the active viewport is filled with the image's colour outside
the grid and origin lines (which still draw over it), and that the three
other viewports, whose background is not shown, have none of it.  On a
failure the capture is written to OUTPUT_DIR as background_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, panel_and_slots, read_until_ready,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 120
IMAGE_COLOUR = (220, 60, 160)
SLACK = 6
# The label's corner and the border frame are left out.
LABEL_ROWS = 24
INSET = 4
MIN_IMAGE_SHARE = 0.5
BLACK_BELOW = 24
MIN_BLACK_PIXELS = 100


def is_image(rgb):
    return all(abs(c - e) <= SLACK for c, e in zip(rgb, IMAGE_COLOUR))


def counts(image, rect):
    left, top, right, bottom = rect
    inner = colours(image, (left + INSET, top + LABEL_ROWS, right - INSET, bottom - INSET))
    total = sum(inner.values())
    shown = sum(n for rgb, n in inner.items() if is_image(rgb))
    black = sum(n for rgb, n in inner.items() if max(rgb) < BLACK_BELOW)
    return total, shown, black


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        panel, slots = panel_and_slots(found)

        def check(image):
            total, shown, black = counts(image, slots[3])
            if shown < MIN_IMAGE_SHARE * total:
                return "the active viewport shows the image in %d of %d pixels" % (shown, total)
            if black < MIN_BLACK_PIXELS:
                return "the active viewport lost its origin lines over the image (%d black pixels)" % black
            for index in range(3):
                _, other, _ = counts(image, slots[index])
                if other:
                    return "viewport %d shows the image in %d pixels" % (index, other)
            return None

        capture_when_still(lambda image: crop(image, panel), check, "the panel never stopped changing", out_dir,
                           "background_actual.png")
        close_probe(probe, lines)
    print("background: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
