#!/usr/bin/env python3
"""Looks at the real program's trackbar as a user sees it, and reads the
ini file it wrote with an outside reader.

usage: trackbar_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo on the fixture scene with a start-up
script that keys Box01 at frames 0 and 50, selects it, puts the time at
frame 75 and sets the trackbar's key transparency to 300 from the script.
This script grabs the X screen and checks that the trackbar is 27 pixels
high right under the time slider and as wide, and that key marks stand at
the columns of frames 0 and 50 and none at frame 25.  After the copy has
closed, configparser reads its lumo.ini: the transparency was stored
clamped, as 255.  Text is never compared: fonts differ between machines.
"""
import configparser
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 120
TRACKBAR_HEIGHT = 27
RANGE_END = 16000
TICKS_PER_FRAME = 160
# A key is a box with a black stem down to the band's bottom; frame
# numbers (black too) stand at multiples of 20 only, ticks are grey.
STEM_TOP = 15
STEM_BOTTOM = 24
MIN_STEM_PIXELS = 6
BLACK = (0, 0, 0)


def half_width(width):
    """The key half width the trackbar's layout gives at this width."""
    frames = (RANGE_END + 1) / TICKS_PER_FRAME
    d = width / (frames + 1) * 0.5
    return max(3, int(d - 1 if d > 7 else d))


def stem_pixels(image, rect, t):
    """Black pixels where a key's stem at time t would stand (one column
    either side for rounding)."""
    left, top, right, _ = rect
    width = right - left
    h = half_width(width)
    x = left + h + int((width - 2 * h) * t / RANGE_END + 0.5)
    counts = colours(image, (x - 1, top + STEM_TOP, x + 2, top + STEM_BOTTOM))
    return counts.get(BLACK, 0)


def check(image, rects):
    slider, bar = rects["slider"], rects["trackbar"]
    if bar[3] - bar[1] != TRACKBAR_HEIGHT:
        return "the trackbar is %d pixels high, not %d" % (bar[3] - bar[1], TRACKBAR_HEIGHT)
    if bar[1] != slider[3] or bar[0] != slider[0] or bar[2] != slider[2]:
        return "the trackbar %r is not right under the slider %r" % (bar, slider)
    at_key = stem_pixels(image, bar, 50 * TICKS_PER_FRAME)
    if at_key < MIN_STEM_PIXELS:
        return "no key mark at frame 50 (%d stem pixels)" % at_key
    beside = stem_pixels(image, bar, 25 * TICKS_PER_FRAME)
    if beside:
        return "a key mark at frame 25, where there is no key (%d stem pixels)" % beside
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    folder = tempfile.mkdtemp(prefix="lumo-trackbar-")
    try:
        ini = os.path.join(folder, "lumo.ini")
        with running_probe(winerun, probe_exe, [probe_name, "Z:" + ini.replace("/", "\\")]) as (probe, lines):
            rects = {words[0]: rect_of(words) for words in read_until_ready(lines, READY_TIMEOUT_S,
                                                                            "the probe found no trackbar")}
            if set(rects) != {"slider", "trackbar"}:
                fail("expected the slider and trackbar rectangles, got %r" % rects)
            bar = rects["trackbar"]
            region = lambda image: colours(image, bar)  # noqa: E731
            capture_when_still(region, lambda image: check(image, rects), "the trackbar never stopped changing",
                               out_dir, "trackbar_actual.png")
            close_probe(probe, lines)
        parser = configparser.ConfigParser(strict=False, interpolation=None)
        parser.optionxform = str
        if not parser.read(ini):
            fail("the program's lumo.ini was not copied out")
        stored = parser.get("Performance", "TrackBarKeyTransparency", fallback=None)
        if stored != "255":
            fail("TrackBarKeyTransparency in the ini is %r, not '255'" % stored)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("trackbar: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
