#!/usr/bin/env python3
"""Looks at a viewport tooltip of the real program as a user sees it.

usage: tooltip_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe opens the fixture scene in a private copy of Lumo, rests the
mouse on an edge of the quad Mesh02 in the top view and prints the tip
that came up.  This script checks that the tip names Mesh02 and that the
screen shows it: a box of one fill colour with the pixels of its text in
another.  On a failure the capture is written to OUTPUT_DIR as
tooltip_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 180
# Inside the border.
INSET = 1
MIN_FILL_SHARE = 0.5
MIN_TEXT_PIXELS = 10


def check_tip(image, rect):
    left, top, right, bottom = rect
    inner = (left + INSET, top + INSET, right - INSET, bottom - INSET)
    counts = colours(image, inner)
    total = sum(counts.values())
    fill, filled = counts.most_common(1)[0]
    # The text colour stands apart from the fill, lighter or darker.
    text = sum(n for colour, n in counts.items() if abs(sum(colour) - sum(fill)) > 60)
    if filled < MIN_FILL_SHARE * total or text < MIN_TEXT_PIXELS:
        return "the tip %r shows no text on one fill (%r)" % (rect, counts.most_common(4))
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "no tooltip came up")
        tips = [words for words in found if words[0] == "tip"]
        if len(tips) != 1 or tips[0][5:] != ["Mesh02"]:
            fail("expected one tip naming Mesh02, got %r" % tips)
        rect = rect_of(tips[0])
        capture_when_still(lambda image: crop(image, rect), lambda image: check_tip(image, rect),
                           "the tip never stopped changing", out_dir, "tooltip_actual.png")
        close_probe(probe, lines)
    print("tooltip: names the object under the cursor")
    return 0


if __name__ == "__main__":
    sys.exit(main())
