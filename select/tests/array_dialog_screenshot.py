#!/usr/bin/env python3
"""Opens the real program's Array dialog as a user would.

usage: array_dialog_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo, selects everything, opens the Array dialog
and prints the rectangles of the dialog, of its Uniform and Re-Orient check
boxes and of the Scale row's fields.  This script checks that neither check
box lies over a Scale field, that the dialog is drawn (light, with dark
text), and that clicking Uniform shows its check mark inside the check box.
On a failure the capture is written to OUTPUT_DIR as array_dialog_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, changed_pixels, close_probe, crop, fail, menu_check,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 120
ACTUAL = "array_dialog_actual.png"
# The dialog's labels ("Array Transformation", "Incremental", ...) draw at
# least this many dark pixels.
MIN_TEXT_PIXELS = 300
# A check mark drawn in the box changes at least this many pixels.
MIN_MARK_PIXELS = 8


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the Array dialog did not open")
        named = {words[0]: rect_of(words) for words in found if words[0] != "field"}
        fields = [rect_of(words) for words in found if words[0] == "field"]
        if not all(k in named for k in ("dialog", "uniform", "reorient")) or len(fields) != 12:
            fail("expected dialog, uniform, reorient and twelve field lines, got %r" % found)
        for name in ("uniform", "reorient"):
            covered = [f for f in fields if overlaps(named[name], f)]
            if covered:
                fail("the %s check box %r lies over the Scale fields %r" % (name, named[name], covered))
        dialog = named["dialog"]
        uniform = named["uniform"]
        before = capture_when_still(lambda image: crop(image, dialog), menu_check(dialog, MIN_TEXT_PIXELS),
                                    "the dialog never stopped changing", out_dir, ACTUAL, compose=True)
        tell_probe(probe, lines, "uniform", READY_TIMEOUT_S, "the Uniform check box was not clicked")

        def marked(image):
            changed = changed_pixels(crop(before, uniform), crop(image, uniform), uniform[2] - uniform[0])
            if len(changed) < MIN_MARK_PIXELS:
                return "the Uniform check box shows no check mark (%d pixels changed)" % len(changed)
            return None
        capture_when_still(lambda image: crop(image, dialog), marked, "the dialog never stopped changing", out_dir,
                           ACTUAL, compose=True)
        close_probe(probe, lines)
    print("array dialog: the check boxes stand clear of the Scale fields and Uniform shows its check mark")
    return 0


if __name__ == "__main__":
    sys.exit(main())
