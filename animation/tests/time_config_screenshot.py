#!/usr/bin/env python3
"""Looks at the real program's Time Configuration dialog as a user sees it.

usage: time_config_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo, opens Time Configuration with the
main window's command and prints the screen rectangles of the dialog where
it opened and of the main window; it then moves the dialog clear above the
main window (the tests' X server, without a window manager, leaves a
dialog over the viewports black) and prints where.  This script checks
that the dialog opened centred over the main window, grabs the X screen
and checks that the dialog is drawn in a light face colour with its texts
and controls on it.  It then has the probe type frame 50 into the End
Time field and press OK: the dialog closes, and frame 200 typed into the
time panel's field shows 50, the new end of the range the time is clamped
to.  Text on the screen is never compared: fonts differ between machines.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, fail, read_until_ready,  # noqa: E402
                        rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
CENTRE_SLACK = 2
# The share of the dialog's client area in its face colour, and the least
# dark pixels its texts and frames draw.
MIN_FACE_SHARE = 0.5
MIN_INK_PIXELS = 400
DARK = 80
LIGHT = 150
MIN_SIZE = 200


def check_placed(rects):
    placed, main = rects["placed"], rects["main"]
    width, height = placed[2] - placed[0], placed[3] - placed[1]
    if width < MIN_SIZE or height < MIN_SIZE:
        return "the dialog is only %d x %d pixels" % (width, height)
    for axis in (0, 1):
        dialog_centre = (placed[axis] + placed[axis + 2]) / 2
        main_centre = (main[axis] + main[axis + 2]) / 2
        if abs(dialog_centre - main_centre) > CENTRE_SLACK:
            return "the dialog did not open centred over the main window (%r over %r)" % (placed, main)
    return None


def check_dialog(image, rects):
    counts = colours(image, rects["dialog"])
    face, share = counts.most_common(1)[0]
    share = share / sum(counts.values())
    if share < MIN_FACE_SHARE or min(face) < LIGHT:
        return "the dialog's most common colour %r covers %.2f of it" % (face, share)
    ink = sum(n for c, n in counts.items() if max(c) < DARK)
    if ink < MIN_INK_PIXELS:
        return "the dialog shows no texts or controls (%d dark pixels)" % ink
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        rects = {words[0]: rect_of(words) for words in read_until_ready(lines, READY_TIMEOUT_S,
                                                                        "Time Configuration did not open")}
        if set(rects) != {"placed", "main", "dialog"}:
            fail("expected the dialog's and the main window's rectangles, got %r" % rects)
        problem = check_placed(rects)
        if problem:
            fail(problem)
        capture_when_still(lambda image: crop(image, rects["dialog"]), lambda image: check_dialog(image, rects),
                           "the dialog never stopped changing", out_dir, "time_config_actual.png")

        probe.stdin.write(b"end 50\n")
        probe.stdin.flush()
        answer = read_until_ready(lines, READY_TIMEOUT_S, "the probe did not set the end")
        if answer != [["closed"]]:
            fail("after End 50 and OK the dialog is %r" % answer)
        probe.stdin.write(b"time 200\n")
        probe.stdin.flush()
        answer = read_until_ready(lines, READY_TIMEOUT_S, "the probe did not type the time")
        if answer != [["field", "50"]]:
            fail("after frame 200 typed the time field reads %r, not the new range end 50" % answer)
        close_probe(probe, lines)
    print("time configuration: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
