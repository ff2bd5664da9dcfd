#!/usr/bin/env python3
"""Uses the real program's trackbar menu as a user does and looks at it.

usage: trackbar_menu_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo on the fixture scene with a start-up
script that keys Box01 at frames 0 and 50 and selects it.  This script
checks that both keys show on the trackbar, has the probe right-click the
key at frame 50: a menu opens with its bottom left corner at the click
point.  It lies over the main window, so this script composes the screen
from the windows read one by one: the menu is drawn light with dark text.  The probe then
chooses "Delete Key" > "All" from the keyboard: the key at frame 50 is gone
from the trackbar and the one at frame 0 stays.  Last, "Go to Time" on
frame 30's column puts 30 into the time panel's field.  Text in the
picture is never compared: fonts differ between machines.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, colours, fail, menu_check,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 60
RANGE_END = 16000
TICKS_PER_FRAME = 160
STEM_TOP = 15
STEM_BOTTOM = 24
MIN_STEM_PIXELS = 6
BLACK = (0, 0, 0)
# The menu's corner may sit a few pixels off the click point (its frame).
CORNER_SLACK = 4
MIN_TEXT_PIXELS = 50


def half_width(width):
    """The key half width the trackbar's layout gives at this width."""
    frames = (RANGE_END + 1) / TICKS_PER_FRAME
    d = width / (frames + 1) * 0.5
    return max(3, int(d - 1 if d > 7 else d))


def stem_pixels(image, rect, frame):
    """Black pixels where a key's stem at the frame would stand."""
    left, top, right, _ = rect
    width = right - left
    h = half_width(width)
    x = left + h + int((width - 2 * h) * frame * TICKS_PER_FRAME / RANGE_END + 0.5)
    return colours(image, (x - 1, top + STEM_TOP, x + 2, top + STEM_BOTTOM)).get(BLACK, 0)


def keys_check(bar, expected):
    """A check that the frames of `expected` show a key exactly when True."""
    def check(image):
        for frame, shown in expected.items():
            stems = stem_pixels(image, bar, frame)
            if shown and stems < MIN_STEM_PIXELS:
                return "no key mark at frame %d (%d stem pixels)" % (frame, stems)
            if not shown and stems:
                return "a key mark at frame %d, which was deleted (%d stem pixels)" % (frame, stems)
        return None
    return check


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no trackbar")
        bar = rect_of(found[0])
        region = lambda image: colours(image, bar)  # noqa: E731
        capture_when_still(region, keys_check(bar, {0: True, 50: True}), "the trackbar never showed both keys",
                           out_dir, "trackbar_menu_keys.png")

        shown = ask_probe(probe, lines, "menu", STEP_TIMEOUT_S, "no menu after the right click")
        menu = tuple(int(w) for w in shown["menu"][:4])
        click = tuple(int(w) for w in shown["click"][:2])
        if abs(menu[0] - click[0]) > CORNER_SLACK or abs(menu[3] - click[1]) > CORNER_SLACK:
            fail("the menu %r does not stand with its bottom left at the click %r" % (menu, click))
        # The menu lies over the main window: the screen is composed of the
        # windows read one by one.
        capture_when_still(lambda image: colours(image, menu), menu_check(menu, MIN_TEXT_PIXELS), "the menu never settled", out_dir,
                           "trackbar_menu_open.png", compose=True)

        ask_probe(probe, lines, "delete", STEP_TIMEOUT_S, "Delete Key > All was not taken")
        capture_when_still(region, keys_check(bar, {0: True, 50: False}), "the key at frame 50 stayed", out_dir,
                           "trackbar_menu_deleted.png")

        time = ask_probe(probe, lines, "goto", STEP_TIMEOUT_S, "Go to Time was not taken").get("time", [])
        if time != ["30"]:
            fail("after Go to Time on frame 30 the time field shows %r" % " ".join(time))
        close_probe(probe, lines)
    print("trackbar menu: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
