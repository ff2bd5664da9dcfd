#!/usr/bin/env python3
"""Looks at the real program's button set dialog as a user would.

usage: sets_dialog_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the
Utilities task's button set dialog in a private copy of Lumo and prints the
dialog's rectangle and those of its first two slots.  The selected slot is
framed two pixels outside its button in the highlight colour; the others'
frames are drawn in the dialog's own colour, so they do not show.  This
script checks the left edge of each frame against the dialog's colour just
beside it: at first the first slot is framed and the second is not; after
the probe clicks the second slot, the other way round.  The selected
frame's top and bottom edges must show too: the slots lie so close that
neighbouring frames share a row.  Text is never
compared: fonts differ between machines.  On a failure the capture is
written to OUTPUT_DIR as sets_dialog_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, crop, fail, pixel, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 30
# The frame lies this far outside the slot's button; the dialog's own
# colour is read a little further out, in the gap beside the class list.
FRAME_OUTSET = 2
BACKGROUND_OUTSET = 5
ACTUAL = "sets_dialog_actual.png"


def framed(image, slot):
    """Whether the frame's left edge differs from the dialog's colour
    beside it at every one of three heights; None when it is mixed."""
    left, top, right, bottom = slot
    shown = []
    for y in (top + 2, (top + bottom) // 2, bottom - 3):
        shown.append(pixel(image, left - FRAME_OUTSET, y) != pixel(image, left - BACKGROUND_OUTSET, y))
    return shown[0] if len(set(shown)) == 1 else None


def whole_edges(image, slot):
    """Whether the frame's top and bottom edges show against the row just
    inside them (neighbouring slots' frames share those rows)."""
    left, top, right, bottom = slot
    x = (left + right) // 2
    return (pixel(image, x, top - FRAME_OUTSET) != pixel(image, x, top - 1) and
            pixel(image, x, bottom - 1 + FRAME_OUTSET) != pixel(image, x, bottom))


def frames_check(slots, selected):
    def check(image):
        seen = [framed(image, slot) for slot in slots]
        wanted = [i == selected for i in range(len(slots))]
        if seen != wanted:
            return "slot %d should be the one framed; frames seen: %r" % (selected, seen)
        if not whole_edges(image, slots[selected]):
            return "the frame of slot %d lacks its top or bottom edge" % selected
        return None
    return check


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no button set dialog")
        rects = {words[0]: rect_of(words) for words in found if words[0] in ("dialog", "slot0", "slot1")}
        if len(rects) != 3:
            fail("the probe printed %r" % found)
        dialog = rects["dialog"]
        slots = [rects["slot0"], rects["slot1"]]
        region = lambda image: crop(image, dialog)  # noqa: E731

        capture_when_still(region, frames_check(slots, 0), "the dialog never stopped changing", out_dir, ACTUAL)
        probe.stdin.write(b"select\n")
        probe.stdin.flush()
        read_until_ready(lines, STEP_TIMEOUT_S, "the probe did not click the second slot")
        capture_when_still(region, frames_check(slots, 1), "the dialog never stopped changing", out_dir, ACTUAL)
        close_probe(probe, lines)
    print("button set dialog: the selected slot is framed, and a click moves the frame to the slot clicked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
