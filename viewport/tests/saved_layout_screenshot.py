#!/usr/bin/env python3
"""Looks at a viewport layout, camera view and background kept in a scene
file, as the real program shows the scene again.

usage: saved_layout_screenshot.py WINERUN PROBE_EXE PROBE KIND [OUTPUT_DIR]

KIND is "plain" or "maximized".  The probe has a first copy of Lumo give
the fixture scene layout 0x43, a camera view and a flat-coloured
background in the active viewport (and, when maximized, show that viewport
alone) and save it; a second copy opens the saved scene.  This script
checks that the second copy shows three slots, exactly one of them filled
with the image's colour outside its grid lines and none of it in the
others; or, maximized, one slot that fills the panel and shows the image.  On a failure the capture is written to
OUTPUT_DIR as saved_layout_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 240
IMAGE_COLOUR = (220, 60, 160)
SLACK = 6
LABEL_ROWS = 24
INSET = 4
MIN_IMAGE_SHARE = 0.5
MARGIN = 4


def is_image(rgb):
    return all(abs(c - e) <= SLACK for c, e in zip(rgb, IMAGE_COLOUR))


def image_share(image, rect):
    left, top, right, bottom = rect
    inner = colours(image, (left + INSET, top + LABEL_ROWS, right - INSET, bottom - INSET))
    total = sum(inner.values())
    return sum(n for rgb, n in inner.items() if is_image(rgb)) / float(max(total, 1))


def check_plain(image, slots):
    showing = [i for i, s in enumerate(slots) if image_share(image, s) >= MIN_IMAGE_SHARE]
    if len(showing) != 1:
        return "expected one slot showing the image, got %r" % showing
    for i, s in enumerate(slots):
        if i not in showing and image_share(image, s) > 0:
            return "slot %d shows some of the image" % i
    return None


def main():
    winerun, probe_exe, probe_name, kind, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE", "KIND"])
    with running_probe(winerun, probe_exe, [probe_name, kind]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        panels = [rect_of(words) for words in found if words[0] == "panel"]
        slots = sorted((rect_of(words) for words in found if words[0] == "slot"), key=lambda r: (r[1], r[0]))
        if len(panels) != 1:
            fail("expected one panel, got %r" % panels)
        panel = panels[0]
        if kind == "maximized":
            if len(slots) != 1:
                fail("expected one slot of the maximized scene, got %r" % slots)
            if any(abs(a - b) > MARGIN for a, b in zip(slots[0], panel)):
                fail("the one slot %r does not fill the panel %r" % (slots[0], panel))

            def check(image):
                share = image_share(image, slots[0])
                return None if share >= MIN_IMAGE_SHARE else "the maximized viewport shows the image in %.2f" % share
        else:
            if len(slots) != 3:
                fail("expected the three slots of layout 0x43, got %r" % slots)

            def check(image):
                return check_plain(image, slots)

        capture_when_still(lambda image: crop(image, panel), check,
                           "the panel never stopped changing", out_dir, "saved_layout_actual.png")
        close_probe(probe, lines)
    print("saved layout (%s): as expected" % kind)
    return 0


if __name__ == "__main__":
    sys.exit(main())
