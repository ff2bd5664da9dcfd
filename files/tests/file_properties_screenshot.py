#!/usr/bin/env python3
"""Opens the real program's File Properties dialog as a user would.

usage: file_properties_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo, posts the File Properties command and
prints the dialog's rectangle, the number of its tab pages and the button
face colour.  This script checks that the dialog has its three pages and
that the screen shows it drawn: a good part of its pixels are the face
colour and few are black (an undrawn dialog shows black).  Text is never compared: fonts
differ between machines.  Then the probe presses Cancel and closes the
copy.  On a failure the capture is written to OUTPUT_DIR as
file_properties_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 120
# The shares of the dialog's pixels in the face colour (its frame, the tab
# strip and the buttons; the page and the edit fields have their own) and
# in black (text and lines only, unless the dialog is not drawn).
MIN_FACE_SHARE = 0.25
MAX_BLACK_SHARE = 0.05
BLACK = (0, 0, 0)
ACTUAL = "file_properties_actual.png"


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the File Properties dialog did not open")
        by_name = {words[0]: words[1:] for words in found}
        if "dialog" not in by_name or "tabs" not in by_name or "face" not in by_name:
            fail("expected dialog, tabs and face lines, got %r" % found)
        if by_name["tabs"] != ["3"]:
            fail("the dialog shows %s pages, not 3" % by_name["tabs"])
        dialog = rect_of(["dialog"] + by_name["dialog"])
        face = tuple(int(c) for c in by_name["face"])
        area = max(1, (dialog[2] - dialog[0]) * (dialog[3] - dialog[1]))

        def drawn(image):
            shown = colours(image, dialog)
            share, black = shown.get(face, 0) / area, shown.get(BLACK, 0) / area
            if share < MIN_FACE_SHARE:
                return "only %.0f%% of the dialog shows the face colour %r" % (share * 100, face)
            if black > MAX_BLACK_SHARE:
                return "%.0f%% of the dialog is black" % (black * 100)
            return None

        capture_when_still(lambda image: colours(image, dialog), drawn, "the dialog never stopped changing", out_dir,
                           ACTUAL)
        close_probe(probe, lines)
    print("file properties: the dialog shows its three pages drawn, and Cancel closes it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
