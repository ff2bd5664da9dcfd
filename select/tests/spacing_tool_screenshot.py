#!/usr/bin/env python3
"""Opens the real program's spacing tool as a user would.

usage: spacing_tool_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo, selects everything, opens the spacing tool
and prints the dialog's rectangle and its two lock buttons'.  This script
checks that the dialog is drawn (light, with dark text) and that each lock
button shows its lock picture, not a bare face; then has the probe click the
start lock and checks that its picture changed (the closed lock) while the
end lock's stayed.  On a failure the capture is written to OUTPUT_DIR as
spacing_tool_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, fail, menu_check,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 120
ACTUAL = "spacing_tool_actual.png"
# The dialog's texts ("Pick Path", "Parameters", "Count:" ...) draw at
# least this many dark pixels.
MIN_TEXT_PIXELS = 300
# A lock's picture is drawn in black on the button's light face: a bare
# button shows no pixel this dark inside its edges.
DARK = 60
MIN_PICTURE_PIXELS = 10
BORDER = 3


def inner(rect):
    """The rectangle without the button's edges."""
    left, top, right, bottom = rect
    return left + BORDER, top + BORDER, right - BORDER, bottom - BORDER


def pictures_check(locks):
    def check(image):
        for name, rect in locks.items():
            dark = sum(n for c, n in colours(image, inner(rect)).items() if max(c) <= DARK)
            if dark < MIN_PICTURE_PIXELS:
                return "the %s button shows no picture (%d dark pixels)" % (name, dark)
        return None
    return check


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = {words[0]: words[1:] for words in read_until_ready(lines, READY_TIMEOUT_S,
                                                                   "the spacing tool did not open")}
        if not all(k in found for k in ("dialog", "startlock", "endlock")):
            fail("expected dialog, startlock and endlock lines, got %r" % found)
        dialog = rect_of(["dialog"] + found["dialog"])
        locks = {name: rect_of([name] + found[name]) for name in ("startlock", "endlock")}
        drawn = menu_check(dialog, MIN_TEXT_PIXELS)
        pictures = pictures_check(locks)

        def both(image):
            return drawn(image) or pictures(image)
        before = capture_when_still(lambda image: crop(image, dialog), both, "the dialog never stopped changing",
                                    out_dir, ACTUAL, compose=True)
        tell_probe(probe, lines, "lock", READY_TIMEOUT_S, "the start lock was not clicked")

        def closed(image):
            problem = pictures(image)
            if problem:
                return problem
            if crop(image, inner(locks["startlock"])) == crop(before, inner(locks["startlock"])):
                return "the start lock's picture did not change when it was locked"
            if crop(image, inner(locks["endlock"])) != crop(before, inner(locks["endlock"])):
                return "the end lock's picture changed though it was not clicked"
            return None
        capture_when_still(lambda image: crop(image, dialog), closed, "the dialog never stopped changing", out_dir,
                           ACTUAL, compose=True)
        close_probe(probe, lines)
    print("spacing tool: the dialog is drawn with its lock pictures, and a click locks the start offset")
    return 0


if __name__ == "__main__":
    sys.exit(main())
