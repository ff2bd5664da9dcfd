#!/usr/bin/env python3
"""Looks at the real program's navigation panel as a user sees it.

usage: navigation_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo with a fresh ini file and prints the
screen rectangles of the navigation panel and of its buttons.  This script
checks that the buttons stand in two rows of four inside the panel, each
showing a picture (dark pixels on its face), then has the probe click the pan
button: the pan mode starts and the button shows pressed in the highlight
colour, which no other button shows.  Then the probe holds the region zoom
button down: its fly-off shows two cells of the button's size rising from
it; released over the second, the button shows that entry's other picture.  On a failure the capture is written to
OUTPUT_DIR as navigation_actual.png.
"""
import collections
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, colours, crop, fail, pixel,  # noqa: E402
                        read_until_ready, running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 120
PRESS_TIMEOUT_S = 30
PAN_BUTTON = 50017
# In the perspective view a fresh copy starts with, the region zoom button
# flies off to field of view (its first entry) and region zoom, whose
# pictures differ.
FLYOFF_BUTTON = 50014
FLYOFF_ENTRIES = 2
CHOSEN_ENTRY = 1
ORDINARY_BUTTONS = {50013, 1, 50016, 50100, 50014, 50017, 50018, 50026}
# A picture's ink is dark; a face is light grey.
INK_BELOW = 60
MIN_INK_PIXELS = 4
# The face is the most common colour of a button's inside.
INSET = 3
# The highlight must cover this share of the pressed button's inside.
MIN_HIGHLIGHT_SHARE = 0.3


def inside(rect):
    left, top, right, bottom = rect
    return (left + INSET, top + INSET, right - INSET, bottom - INSET)


def face_colour(image, rect):
    return collections.Counter(colours(image, inside(rect))).most_common(1)[0][0]


def check_layout(panel, buttons):
    if set(buttons) != ORDINARY_BUTTONS:
        return "expected the eight ordinary buttons, got %r" % sorted(buttons)
    rows = collections.defaultdict(list)
    for rect in buttons.values():
        rows[rect[1]].append(rect)
    if sorted(len(r) for r in rows.values()) != [4, 4]:
        return "the buttons are not two rows of four: %r" % buttons
    for rect in buttons.values():
        if not (panel[0] <= rect[0] < rect[2] <= panel[2] and panel[1] <= rect[1] < rect[3] <= panel[3]):
            return "button %r lies outside the panel %r" % (rect, panel)
    return None


def check_pictures(image, buttons):
    for ident, rect in buttons.items():
        ink = sum(n for (r, g, b), n in colours(image, inside(rect)).items() if max(r, g, b) < INK_BELOW)
        if ink < MIN_INK_PIXELS:
            return "button %d shows no picture" % ident
    return None


def check_pressed(image, buttons, released_face):
    pan = buttons[PAN_BUTTON]
    face = face_colour(image, pan)
    if face == released_face:
        return "the pan button does not show pressed"
    left, top, right, bottom = inside(pan)
    if colours(image, inside(pan))[face] < MIN_HIGHLIGHT_SHARE * (right - left) * (bottom - top):
        return "the pan button's highlight covers too little of it"
    others = [i for i, rect in buttons.items() if i != PAN_BUTTON and face_colour(image, rect) == face]
    if others:
        return "buttons %r show the highlight too" % others
    return None


def ink(image, rect):
    """The positions of the dark pixels inside rect, relative to its corner."""
    left, top, right, bottom = inside(rect)
    return {(x - left, y - top) for y in range(top, bottom) for x in range(left, right)
            if max(pixel(image, x, y)) < INK_BELOW}


def check_flyoff(flyoff, button):
    width, height = button[2] - button[0], button[3] - button[1]
    if (flyoff[2] - flyoff[0], flyoff[3] - flyoff[1]) != (width, FLYOFF_ENTRIES * height):
        return "the fly-off %r is not %d cells of the button %r" % (flyoff, FLYOFF_ENTRIES, button)
    if flyoff[3] != button[3] or flyoff[0] != button[0]:
        return "the fly-off %r does not rise from the button %r" % (flyoff, button)
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no navigation panel")
        panels = [tuple(int(w) for w in words[1:5]) for words in found if words[0] == "panel"]
        buttons = {int(words[1]): tuple(int(w) for w in words[2:6]) for words in found if words[0] == "button"}
        if len(panels) != 1:
            fail("expected one navigation panel, got %r" % panels)
        panel = panels[0]
        problem = check_layout(panel, buttons)
        if problem:
            fail(problem)
        image = capture_when_still(lambda image: crop(image, panel), lambda image: check_pictures(image, buttons),
                                   "the panel never stopped changing", out_dir, "navigation_actual.png")
        released = face_colour(image, buttons[PAN_BUTTON])
        tell_probe(probe, lines, "press %d" % PAN_BUTTON, PRESS_TIMEOUT_S, "the probe did not press the button")
        image = capture_when_still(lambda image: crop(image, panel),
                                   lambda image: check_pressed(image, buttons, released),
                                   "the panel never stopped changing", out_dir, "navigation_actual.png")

        # The fly-off's cells are placed by the probe's report: a window over
        # the main window shows black under Xvfb (a known fault of the test
        # display), so its pictures are not looked at.
        flying = buttons[FLYOFF_BUTTON]
        before = ink(image, flying)
        shown = ask_probe(probe, lines, "hold %d" % FLYOFF_BUTTON, PRESS_TIMEOUT_S,
                          "the probe saw no fly-off while holding the button")
        problem = check_flyoff(tuple(int(w) for w in shown["flyoff"]), flying)
        if problem:
            fail(problem)
        tell_probe(probe, lines, "release %d %d" % (FLYOFF_BUTTON, CHOSEN_ENTRY), PRESS_TIMEOUT_S,
                   "the fly-off did not close on the release")
        # The button may show pressed now (its mode started): a picture then
        # sits one pixel lower right.
        own = (before, {(x + 1, y + 1) for x, y in before})
        capture_when_still(lambda image: crop(image, panel),
                           lambda image: None if len(ink(image, flying)) >= MIN_INK_PIXELS and ink(image, flying) not in own
                           else "the button does not show another entry's picture",
                           "the panel never stopped changing", out_dir, "navigation_actual.png")
        close_probe(probe, lines)
    print("navigation panel: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
