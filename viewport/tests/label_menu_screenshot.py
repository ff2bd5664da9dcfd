#!/usr/bin/env python3
"""Uses the real program's viewport label menu as a user does and looks at it.

usage: label_menu_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a fresh private copy of Lumo.  This script checks that the
top view shows its grid, has the probe right-click the view's label: a menu
opens at the click point, drawn light with dark text and tall enough for
the label menu's items (the screen is composed from the windows, as the
menu lies over the main window).  The probe then chooses "Show Grid" from
the keyboard: the top view shows its background without grid lines.  Text
in the picture is never compared: fonts differ between machines.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, colours, fail, menu_check,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 60
CORNER_SLACK = 8
MIN_TEXT_PIXELS = 100
# The label menu holds more than a dozen items.
MIN_MENU_HEIGHT = 150
# Leave out the label and the border at the view's edges.
INSET = 24
# The background grey 0.69; grid lines are darker by at least this.
GRID_DARKER_BY = 8
MIN_GRID_SHARE = 0.01


def grid_share(image, rect):
    left, top, right, bottom = rect
    counts = colours(image, (left + INSET, top + INSET, right - INSET, bottom - INSET))
    total = sum(counts.values())
    fill = counts.most_common(1)[0][0]
    darker = sum(n for c, n in counts.items() if sum(c) <= sum(fill) - 3 * GRID_DARKER_BY)
    return darker / float(total)


def grid_check(rect, shown):
    def check(image):
        share = grid_share(image, rect)
        if shown and share < MIN_GRID_SHARE:
            return "the top view shows no grid (%.4f of its pixels are lines)" % share
        if not shown and share >= MIN_GRID_SHARE / 4:
            return "the top view still shows lines (%.4f of its pixels)" % share
        return None
    return check


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no top view")
        view = rect_of(found[0])
        region = lambda image: colours(image, view)  # noqa: E731
        capture_when_still(region, grid_check(view, True), "the top view never showed its grid", out_dir,
                           "label_menu_grid.png")

        shown = ask_probe(probe, lines, "menu", STEP_TIMEOUT_S, "no menu after the right click")
        menu = tuple(int(w) for w in shown["menu"][:4])
        click = tuple(int(w) for w in shown["click"][:2])
        if abs(menu[0] - click[0]) > CORNER_SLACK or abs(menu[1] - click[1]) > CORNER_SLACK:
            fail("the menu %r does not open at the click %r" % (menu, click))
        if menu[3] - menu[1] < MIN_MENU_HEIGHT:
            fail("the menu %r is too short for the label menu" % (menu,))
        capture_when_still(lambda image: colours(image, menu), menu_check(menu, MIN_TEXT_PIXELS), "the menu never settled", out_dir,
                           "label_menu_open.png", compose=True)

        ask_probe(probe, lines, "grid", STEP_TIMEOUT_S, "Show Grid was not taken")
        capture_when_still(region, grid_check(view, False), "the grid stayed after Show Grid", out_dir,
                           "label_menu_no_grid.png")
        close_probe(probe, lines)
    print("label menu: opens on the label and switches the grid")
    return 0


if __name__ == "__main__":
    sys.exit(main())
