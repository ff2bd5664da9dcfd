#!/usr/bin/env python3
"""Looks at the real program's main toolbar as a user would.

usage: main_toolbar_screenshot.py WINERUN PROBE_EXE ICON_DIR [OUTPUT_DIR]

The probe (the status panel's, run in the build's Wine prefix) starts a
private copy of Lumo without a UI layout file and prints the main toolbar's
rectangle and each of its buttons'.  This script checks that the toolbar
lies across the top of the main window with every button showing its
picture (dark strokes on the button's face, none left blank), each one a
picture of the icon file the program ships (ICON_DIR's "Maintoolbar16"
pair), that the Create task's category list, opened over the main window,
shows on the screen (a list's light face with its rows, not what lay there
before), and that a right click on Undo drops the history list down under
the button, drawn (its list and buttons) over what was there.  Text is
never compared: fonts differ between machines.  On a failure the capture
is written to OUTPUT_DIR as main_toolbar_actual.png.
"""
import os
import struct
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, colours, crop, fail, pixel,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 180
STEP_TIMEOUT_S = 30
UNDO = 50034
MIN_TOOLS = 26
MIN_INK_PIXELS = 6
EDGE = 3
INK_LEVEL = 90
# The history list covers the toolbar's area below Undo with a window of
# its own: at least this many of its pixels differ from the capture before.
MIN_LIST_CHANGE = 200
# A drop-down list's face (the window colour) is light.
LIGHT_FACE = 160
ACTUAL = "main_toolbar_actual.png"


ICON_WIDTH = 16
ICON_HEIGHT = 15


def read_bmp(path):
    """(width, height, rows top-down of bits-per-pixel values): a 24-bit
    pixel is (r, g, b), a 1-bit one 0 or 1."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(abs(height)):
        row = data[offset + y * stride:offset + (y + 1) * stride]
        if bits == 24:
            rows.append([(row[3 * x + 2], row[3 * x + 1], row[3 * x]) for x in range(width)])
        else:
            rows.append([(row[x // 8] >> (7 - x % 8)) & 1 for x in range(width)])
    if height > 0:
        rows.reverse()
    return width, abs(height), rows


def shipped_pictures(icon_dir):
    """Each picture of the icon file as its opaque pixels, (x, y, rgb)."""
    width, _, colour = read_bmp(os.path.join(icon_dir, "Maintoolbar16.bmp"))
    _, _, mask = read_bmp(os.path.join(icon_dir, "Maintoolbar16Mask.bmp"))
    pictures = []
    for left in range(0, width - ICON_WIDTH + 1, ICON_WIDTH):
        opaque = [(x, y, colour[y][left + x]) for y in range(ICON_HEIGHT) for x in range(ICON_WIDTH)
                  if not mask[y][left + x]]
        if opaque:
            pictures.append(opaque)
    return pictures


def shows_a_picture(image, rect, pictures):
    """True when some picture lies whole, at some place, inside the rect."""
    left, top, right, bottom = rect
    for y0 in range(top, bottom - ICON_HEIGHT + 1):
        for x0 in range(left, right - ICON_WIDTH + 1):
            for opaque in pictures:
                if all(pixel(image, x0 + x, y0 + y) == rgb for x, y, rgb in opaque):
                    return True
    return False


def ink(image):
    data = image[2] if isinstance(image, tuple) else image
    return sum(1 for i in range(0, len(data), 3) if max(data[i:i + 3]) < INK_LEVEL)


def inside(rect):
    left, top, right, bottom = rect
    return (left + EDGE, top + EDGE, right - EDGE, bottom - EDGE)


def differing(a, b):
    a = a[2] if isinstance(a, tuple) else a
    b = b[2] if isinstance(b, tuple) else b
    return sum(1 for i in range(0, min(len(a), len(b)), 3) if a[i:i + 3] != b[i:i + 3])


def check_category_list(probe, lines, out_dir):
    """The Create task's category list, opened over the main window, as the
    screen itself shows it: its rows on a light face, not what lay there."""
    screen = capture_when_still(lambda image: image, lambda image: None, "the program never stopped changing",
                                out_dir, ACTUAL, compose=True)
    answer = ask_probe(probe, lines, "category", STEP_TIMEOUT_S, "the probe did not answer 'category'")
    if "list" not in answer:
        fail("the Create task's category list did not open", screen, out_dir, ACTUAL)
    shown = rect_of(["list"] + answer["list"])
    under = crop(screen, shown)

    def categories_drawn(image):
        now = crop(image, shown)
        if differing(under, now) < MIN_LIST_CHANGE:
            return "the screen shows what lay under the open category list %r" % (shown,)
        face = colours(image, shown).most_common(1)[0][0]
        if min(face) < LIGHT_FACE:
            return "the open category list %r shows %r over most of it, not a list's light face" % (shown, face)
        if ink(now) < MIN_INK_PIXELS:
            return "the open category list shows no rows"
        return None

    capture_when_still(lambda image: crop(image, shown), categories_drawn, "the category list never stopped changing",
                       out_dir, ACTUAL, compose=True)


def main():
    winerun, probe_exe, icon_dir, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "ICON_DIR"])
    pictures = shipped_pictures(icon_dir)
    with running_probe(winerun, probe_exe) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no status panel")
        toolbars = [rect_of(words) for words in found if words[0] == "toolbar"]
        tools = {int(words[1]): rect_of(words[1:]) for words in found if words[0] == "tool"}
        panels = [rect_of(words) for words in found if words[0] == "panel"]
        if len(toolbars) != 1 or len(tools) < MIN_TOOLS or len(panels) != 1:
            fail("expected the toolbar and its %d buttons, got %r" % (MIN_TOOLS, found))
        toolbar = toolbars[0]
        if toolbar[3] > panels[0][1]:
            fail("the toolbar %r is not above the status panel %r" % (toolbar, panels[0]))
        region = lambda image: crop(image, toolbar)  # noqa: E731

        def pictures_shown(image):
            blank = [t for t, rect in tools.items() if ink(crop(image, inside(rect))) < MIN_INK_PIXELS]
            if blank:
                return "tools without their picture: %r" % blank
            # A tool past the toolbar's end (a narrow window) shows only in part.
            foreign = [t for t, rect in tools.items()
                       if rect[2] <= toolbar[2] and not shows_a_picture(image, rect, pictures)]
            return "tools showing no picture of the icon file: %r" % foreign if foreign else None

        before = capture_when_still(region, pictures_shown, "the toolbar never stopped changing", out_dir, ACTUAL)
        check_category_list(probe, lines, out_dir)

        answer = ask_probe(probe, lines, "history", STEP_TIMEOUT_S, "the probe did not answer 'history'")
        if "list" not in answer:
            fail("no history list showed", before, out_dir, ACTUAL)
        listed = rect_of(["list"] + answer["list"])
        undo = tools[UNDO]
        if not (undo[0] <= listed[0] <= undo[2] + 4 and undo[3] <= listed[1] <= undo[3] + 6):
            fail("the history list %r is not under Undo %r" % (listed, undo), before, out_dir, ACTUAL)
        old = crop(before, listed)

        def list_drawn(image):
            now = crop(image, listed)
            changed = differing(old, now)
            if changed < MIN_LIST_CHANGE:
                return "the history list is not drawn (%d pixels changed)" % changed
            if ink(now) < MIN_INK_PIXELS:
                return "the history list shows no buttons or text"
            return None

        capture_when_still(lambda image: crop(image, listed), list_drawn, "the history list never stopped changing",
                           out_dir, ACTUAL, compose=True)
        close_probe(probe, lines)
    print("main toolbar: every tool shows its picture; Undo's right click drops the history list under it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
