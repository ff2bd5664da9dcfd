#!/usr/bin/env python3
"""Opens the real program's Object Color dialog as a user would.

usage: object_color_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo, selects everything, clicks the Create
task's colour swatch and prints the dialog's rectangle.  This script finds
every colour of the 64-colour palette (after the start-up adjustment) in
the dialog, switches to the XCI page and finds its standard colours and
gray shades there instead, switches back, and has the probe choose a
swatch and save the scene; the probe reads the saved file back in a fresh
copy and ends with 0 only when every node has the chosen colour.  Text is
never compared: fonts differ between machines.  On a failure the capture
is written to OUTPUT_DIR as object_color_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 60
# A swatch is some 19 pixels square; its inside shows the colour.
MIN_SWATCH_PIXELS = 40
ACTUAL = "object_color_actual.png"

PALETTE = [
    (96, 96, 96), (255, 185, 239), (238, 255, 185), (185, 255, 255), (253, 170, 170), (249, 96, 96),
    (196, 29, 29), (150, 7, 7), (254, 205, 171), (250, 159, 97), (197, 98, 30), (150, 66, 9),
    (254, 238, 171), (250, 221, 97), (197, 165, 30), (150, 123, 9), (238, 254, 171), (221, 250, 97),
    (165, 197, 30), (126, 150, 7), (205, 254, 171), (159, 250, 97), (98, 197, 30), (68, 150, 7),
    (171, 254, 171), (97, 250, 97), (30, 197, 30), (7, 150, 7), (171, 254, 205), (97, 250, 159),
    (30, 197, 98), (7, 150, 65), (171, 254, 238), (97, 250, 221), (30, 197, 165), (7, 150, 126),
    (172, 239, 255), (98, 222, 251), (32, 166, 197), (9, 123, 150), (172, 206, 255), (98, 160, 251),
    (32, 99, 197), (9, 68, 154), (172, 172, 255), (98, 98, 251), (32, 32, 197), (9, 9, 152),
    (205, 173, 255), (156, 98, 251), (95, 32, 197), (64, 9, 152), (237, 172, 255), (218, 98, 251),
    (162, 32, 197), (121, 9, 152), (255, 172, 239), (251, 98, 222), (197, 32, 166), (154, 9, 123),
    (254, 171, 205), (250, 97, 159), (197, 30, 98), (157, 8, 65)]
XCI_STANDARD = [(250, 0, 0), (250, 250, 0), (0, 250, 0), (0, 250, 250), (0, 0, 250), (250, 0, 250),
                (250, 250, 250), (135, 135, 135), (203, 203, 203), (84, 84, 84), (118, 118, 118),
                (152, 152, 152), (186, 186, 186), (220, 220, 220)]
PALETTE_FACTOR = 0.8999999761581421


def adjusted_palette():
    return [tuple(int(c * PALETTE_FACTOR) for c in rgb) for rgb in PALETTE]


def adjusted_xci():
    return [tuple(int((c / 255.0) ** 0.5882352941176471 * 255.5) for c in rgb) for rgb in XCI_STANDARD]


def missing(image, rect, wanted):
    """The wanted colours the rectangle does not show as a swatch."""
    found = colours(image, rect)
    return [c for c in wanted if found.get(c, 0) < MIN_SWATCH_PIXELS]


def shows(rect, wanted, what):
    """A check that every wanted colour is shown."""
    def check(image):
        gone = missing(image, rect, wanted)
        return None if not gone else "%s: %d colours not shown, e.g. %r" % (what, len(gone), gone[:4])
    return check


def step(probe, lines, command):
    probe.stdin.write(command.encode() + b"\n")
    probe.stdin.flush()
    return read_until_ready(lines, STEP_TIMEOUT_S, "the probe did not answer %r" % command)


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the Object Color dialog did not open")
        dialogs = [rect_of(words) for words in found if words[0] == "dialog"]
        if len(dialogs) != 1:
            fail("expected one dialog line, got %r" % found)
        dialog = dialogs[0]
        region = lambda image: colours(image, dialog)  # noqa: E731
        palette, xci = adjusted_palette(), adjusted_xci()

        capture_when_still(region, shows(dialog, palette, "the 64-colour page"), "the dialog never stopped changing",
                           out_dir, ACTUAL)
        step(probe, lines, "xci")
        image = capture_when_still(region, shows(dialog, xci, "the XCI page"), "the dialog never stopped changing",
                                   out_dir, ACTUAL)
        if len(missing(image, dialog, palette)) < len(palette) // 2:
            fail("the XCI page still shows the 64-colour palette", image, out_dir, ACTUAL)
        step(probe, lines, "palette")
        capture_when_still(region, shows(dialog, palette, "the 64-colour page again"),
                           "the dialog never stopped changing", out_dir, ACTUAL)
        saved = step(probe, lines, "choose")
        if ["saved"] not in saved:
            fail("the probe did not save the choice: %r" % saved)
        close_probe(probe, lines)
    print("object colour: the dialog shows both palettes, and the chosen colour is saved with every node")
    return 0


if __name__ == "__main__":
    sys.exit(main())
