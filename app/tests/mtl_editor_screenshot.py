#!/usr/bin/env python3
"""Looks at the real program's material editor as a user would.

usage: mtl_editor_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the
material editor twice in a private copy of Lumo whose default renderer is
the test renderer, and prints the count of editor windows, the editor's
rectangle and the boxes of the first six slots.  The test renderer's
picture is a ramp: red grows from left to right, green from top to bottom,
blue is 0 in frame 0.  Each of the six slots must show it; the active slot
(slot 0) is framed in white two pixels wide just outside its box, the
others in black.  The sample type fly-off shows the shaded sphere of the
shipped icon file, not a letter drawn in black on white.  On a failure the capture is written to OUTPUT_DIR as
mtl_editor_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, crop, fail, pixel, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 120
ACTUAL = "mtl_editor_actual.png"
# How far inside a slot's box the ramp is sampled, clear of the marks.
INSET = 12
# The ramp spans the whole box: its ends must differ by far more than this.
MIN_RISE = 100
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def ramp_problem(image, slot, index):
    left, top, right, bottom = slot
    mid_x, mid_y = (left + right) // 2, (top + bottom) // 2
    west = pixel(image, left + INSET, mid_y)
    east = pixel(image, right - INSET, mid_y)
    north = pixel(image, mid_x, top + INSET)
    south = pixel(image, mid_x, bottom - INSET)
    if east[0] - west[0] < MIN_RISE:
        return "slot %d: red does not grow from left to right (%r, %r)" % (index, west, east)
    if south[1] - north[1] < MIN_RISE:
        return "slot %d: green does not grow from top to bottom (%r, %r)" % (index, north, south)
    if max(west[2], east[2], north[2], south[2]) > 8:
        return "slot %d: the picture has blue in it" % index
    return None


def frame_problem(image, slot, index):
    left, top, right, bottom = slot
    mid_y = (top + bottom) // 2
    wanted = WHITE if index == 0 else BLACK
    for out in (1, 2):
        seen = pixel(image, left - out, mid_y)
        if seen != wanted:
            return "slot %d: the frame %d pixel(s) out is %r, not %r" % (index, out, seen, wanted)
    return None


# The sphere of the icon file is shaded grey with blue lifted by 30.
MIN_SPHERE_PIXELS = 20


def sample_type_problem(image, button):
    left, top, right, bottom = button
    bluish = 0
    for y in range(top + 2, bottom - 2):
        for x in range(left + 2, right - 2):
            r, g, b = pixel(image, x, y)[:3]
            if b - r >= 20 and abs(r - g) <= 4:
                bluish += 1
    if bluish < MIN_SPHERE_PIXELS:
        return "the sample type fly-off shows no sphere picture (%d shaded pixels)" % bluish
    return None


def editor_check(slots, sample_type):
    def check(image):
        for index, slot in enumerate(slots):
            problem = ramp_problem(image, slot, index) or frame_problem(image, slot, index)
            if problem:
                return problem
        return sample_type_problem(image, sample_type)
    return check


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no material editor")
        words = {w[0]: w for w in found}
        if words.get("editors", ["", ""])[1] != "1":
            fail("a second Material Editor command did not raise the same window: %r" % found)
        if "editor" not in words or "sampletype" not in words or any("slot%d" % i not in words for i in range(6)):
            fail("the probe printed %r" % found)
        editor = rect_of(words["editor"])
        slots = [rect_of(words["slot%d" % i]) for i in range(6)]
        sample_type = rect_of(words["sampletype"])
        capture_when_still(lambda image: crop(image, editor), editor_check(slots, sample_type),
                           "the editor never stopped changing", out_dir, ACTUAL)
        close_probe(probe, lines)
    print("material editor: six slots show the renderer's picture and the active slot is framed in white")
    return 0


if __name__ == "__main__":
    sys.exit(main())
