#!/usr/bin/env python3
"""Looks at the real program's preference settings dialog as a user would.

usage: preferences_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the
preferences from the main window of a private copy of Lumo and prints the
dialog's rectangle, its tab count and the general page's precision slider.
The dialog must show seven tabs, a page drawn with text and frames, and a
slider with its thumb.  On the gamma page, the two swatches a user matches
the display gamma with: the grey one is half brightness corrected with the
default gamma 2.2 (186 in each channel), the pattern one is half its pixels
lit, so that it averages half brightness.  Text is never compared: fonts
differ between machines.  On a failure the capture is written to
OUTPUT_DIR as preferences_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, colours, crop, fail, pixel,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 30
ACTUAL = "preferences_actual.png"
PAGE_COUNT = 7
CORRECTED_HALF = 186
HALF = 127.5
# How far the pattern's average may stray from half brightness.
PATTERN_SLACK = 8


def dialog_check(dialog, slider):
    def check(image):
        if len(colours(image, dialog)) < 3:
            return "the dialog shows fewer than three colours"
        if len(colours(image, slider)) < 2:
            return "the precision slider is drawn in one colour"
        return None
    return check


def swatch_check(pattern, grey):
    def check(image):
        left, top, right, bottom = grey
        middle = pixel(image, (left + right) // 2, (top + bottom) // 2)
        if any(abs(c - CORRECTED_HALF) > 1 for c in middle):
            return "the grey swatch shows %r, not %d grey" % (middle, CORRECTED_HALF)
        left, top, right, bottom = pattern
        inside = (left + 2, top + 2, right - 2, bottom - 2)
        counts = colours(image, inside)
        total = sum(counts.values())
        average = sum(sum(c) / 3.0 * n for c, n in counts.items()) / max(total, 1)
        if abs(average - HALF) > PATTERN_SLACK:
            return "the pattern swatch averages %.1f, not half brightness" % average
        return None
    return check


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no preferences dialog")
        words = {line[0]: line for line in found}
        if "tabs" not in words or "dialog" not in words or "slider" not in words:
            fail("the probe printed %r" % found)
        if int(words["tabs"][1]) != PAGE_COUNT:
            fail("the dialog shows %s tabs, not %d" % (words["tabs"][1], PAGE_COUNT))
        dialog = rect_of(words["dialog"])
        slider = rect_of(words["slider"])
        region = lambda image: crop(image, dialog)  # noqa: E731
        capture_when_still(region, dialog_check(dialog, slider), "the dialog never stopped changing", out_dir, ACTUAL)
        shown = ask_probe(probe, lines, "gamma", STEP_TIMEOUT_S, "the probe did not show the gamma page")
        pattern = rect_of(["pattern"] + shown["pattern"])
        grey = rect_of(["grey"] + shown["grey"])
        capture_when_still(region, swatch_check(pattern, grey), "the dialog never stopped changing", out_dir, ACTUAL)
        close_probe(probe, lines)
    print("preferences: seven tabs, a drawn general page, and the gamma swatches at half brightness")
    return 0


if __name__ == "__main__":
    sys.exit(main())
