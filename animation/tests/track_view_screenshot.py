#!/usr/bin/env python3
"""Looks at a track view of the real program as a user sees it.

usage: track_view_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo on the fixture scene with Box02
keyed at frames 0, 50 and 100 and a floating track view open; it brings
Box02's row to the top, fits the time axis to the animation range and opens
Box02's transform, so that the position track is the third row.  This
script grabs the X screen and checks that the label and key panes start
together with the time ruler along the key panes' bottom, that the key pane
draws a sunken row frame every 16 pixels, that the position row shows its keys
where the fitted axis puts frames 0, 50 and 100 (the middle one under the
middle of the ruler) and nothing between them, that Box02, its transform
and the transform's three tracks show names beside their icons, that the
label pane's rows lie on the window colour, that Box02, selected, is
marked behind its icon and shows its name in light text on the highlight
colour and the other names in black, that a dotted tree line joins the
transform's row to Box02's box, that the ruler draws its label lines, and, after the probe scrolled one line down,
that the keys moved up one row.  Then the probe opens Box02's object and its
parameter block: the object's row names the object's class (its name
reaches well beyond the transform's), the block's row and its three
parameter rows (a float, a colour and a boolean without a controller) show
names beside their icons, and the boolean another icon than the two
parameters with controllers.
Text is never compared: fonts differ between machines.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, colours, fail, pixel,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 120
ROW = 16
KEY_COLOUR = (40, 40, 40)
BLACK = (0, 0, 0)
# The label pane's open box, icon and indent per level; a name's least ink.
BOX = 9
ICON = 16
INDENT = 16
MIN_NAME_INK = 8
# The label pane's background (Wine's window colour), its highlight (own
# colour 13) behind a selected name and the icon of a node selected in the
# scene, and a selected name's text (own colour 14).
WINDOW = (255, 255, 255)
HIGHLIGHT = (40, 90, 170)
SELECTED_TEXT = (255, 255, 255)
MIN_MARK = 40
# The axis fits the range in the ruler less 8 pixels, with a tenth to spare.
ANIMATION_TICKS = 16001
KEYS_AT = (0, 8000, 16000)


def key_columns(image, keys, row):
    """The x of the middle of each run of key-coloured columns in the row's
    key band, in key pane pixels."""
    left, top, right, _ = keys
    band_top = top + row * ROW + 5
    marked = []
    for x in range(left, right):
        if any(pixel(image, x, y) == KEY_COLOUR for y in range(band_top, band_top + 6)):
            marked.append(x - left)
    runs = []
    for x in marked:
        if runs and x == runs[-1][-1] + 1:
            runs[-1].append(x)
        else:
            runs.append([x])
    return [(run[0] + run[-1]) // 2 for run in runs]


def check_keys(image, rects, row):
    keys, ruler = rects["keys"], rects["ruler"]
    found = key_columns(image, keys, row)
    width = ruler[2] - ruler[0]
    scale = max(width - 8, 20) / (ANIMATION_TICKS * 1.1)
    spacing = scale * KEYS_AT[1]
    # Frame 0 may hide under the time cursor: the two later keys decide.
    later = [x for x in found if x > spacing / 2]
    if len(later) != 2:
        return "row %d shows key marks at %r, not at frames 50 and 100" % (row, found)
    if abs((later[1] - later[0]) - spacing) > 2:
        return "the keys are %d pixels apart, not %.1f" % (later[1] - later[0], spacing)
    middle = (width + 1) // 2
    if abs(later[0] - middle) > 3:
        return "frame 50 stands at %d, not under the middle of the ruler (%d)" % (later[0], middle)
    for other in range(0, 6):
        if other != row and key_columns(image, keys, other):
            return "row %d shows key marks too" % other
    return None


def check_names(image, labels):
    """Box02 (row 0, its open box the leftmost black right of the pane's
    edge lines), its transform (one level deeper) and the transform's three
    tracks (two levels) each show a name right of their icon: Box02's,
    selected, in light text on the highlight, the others in black; every
    row lies on the window colour, and only Box02, selected in the scene,
    is marked behind its icon."""
    left, top, right, _ = labels
    band = lambda row: range(top + row * ROW + 3, top + row * ROW + ROW - 3)  # noqa: E731
    # Right of the pane's two edge lines, the first column black down the
    # box's whole left edge (the dotted tree lines are never two pixels
    # high).
    edge = range(top + 3, top + 3 + BOX)
    box = next((x for x in range(left + 2, right) if all(pixel(image, x, y) == BLACK for y in edge)), None)
    if box is None:
        return "Box02's row shows no open box"
    # The transform's row joins Box02's box with a dotted line across to its
    # own box, every other pixel black.
    line_y = top + ROW + 7
    across = [pixel(image, x, line_y) == BLACK for x in range(box + BOX // 2 + 1, box + INDENT - 1)]
    if not any(across) or all(across) or any(a and b for a, b in zip(across, across[1:])):
        return "the transform's row shows no dotted tree line: %r" % across
    for row, deeper in ((0, 0), (1, 1), (2, 2), (3, 2), (4, 2)):
        text = box + deeper * INDENT + BOX + 2 + ICON + 2
        marked = [x for x in range(text - 2, right) if pixel(image, x, top + row * ROW) == HIGHLIGHT]
        if row == 0:
            if not marked:
                return "Box02's selected name shows no highlight"
            ink = sum(1 for x in range(text, marked[-1]) for y in band(row) if pixel(image, x, y) == SELECTED_TEXT)
        else:
            if marked:
                return "row %d's name is highlighted, though not selected" % row
            ink = sum(1 for x in range(text, right) for y in band(row) if pixel(image, x, y) == BLACK)
        if ink < MIN_NAME_INK:
            return "row %d shows no name right of its icon (%d pixels of its text colour)" % (row, ink)
        background = pixel(image, right - 3, top + row * ROW + ROW // 2)
        if background != WINDOW:
            return "row %d lies on %r, not on the window colour" % (row, background)
        icon = box + deeper * INDENT + BOX + 2
        mark = sum(1 for x in range(icon, icon + ICON) for y in range(top + row * ROW, top + row * ROW + ROW)
                   if pixel(image, x, y) == HIGHLIGHT)
        if (mark >= MIN_MARK) != (row == 0):
            return "row %d shows %d highlight pixels behind its icon" % (row, mark)
    return None


def name_width(image, labels, row, level):
    """How far right of its icon the row's black text reaches, in pixels."""
    left, top, right, _ = labels
    text = left + level * INDENT + 4 + BOX + 2 + ICON + 2
    band = range(top + row * ROW + 3, top + row * ROW + ROW - 3)
    inked = [x for x in range(text, right) if any(pixel(image, x, y) == BLACK for y in band)]
    return inked[-1] - text + 1 if inked else 0


# Box02's object row names its class after "Object", so its name reaches
# well beyond the transform's, a name as long as "Object ()" alone.
MIN_OBJECT_NAME_RATIO = 1.4


def check_parameter_names(image, labels, depth):
    """The block's row (line 5) and its three parameters (lines 6 to 8, at
    `depth`) show some black text right of their icons; the two parameters
    with a controller show the same icon, the boolean without one another.
    Box02's object row (line 4) names the object's class: its name is much
    wider than the transform's (line 0, at the same level)."""
    left, top, right, _ = labels
    transform = name_width(image, labels, 0, depth - 2)
    box_object = name_width(image, labels, 4, depth - 2)
    if box_object < transform * MIN_OBJECT_NAME_RATIO:
        return "the object row's name (%d pixels) is hardly wider than the transform's (%d): no class name" % (
            box_object, transform)
    for row, level in ((5, depth - 1), (6, depth), (7, depth), (8, depth)):
        text = left + level * INDENT + 4 + BOX + 2 + ICON + 2
        band = range(top + row * ROW + 3, top + row * ROW + ROW - 3)
        ink = sum(1 for x in range(text, right) for y in band if pixel(image, x, y) == BLACK)
        if ink < MIN_NAME_INK:
            return "parameter row %d shows no name right of its icon (%d black pixels)" % (row, ink)
    icon_left = left + depth * INDENT + 4 + BOX + 2
    icon = lambda row: [pixel(image, x, y) for x in range(icon_left, icon_left + ICON)  # noqa: E731
                        for y in range(top + row * ROW + 1, top + row * ROW + ROW - 1)]
    if icon(6) != icon(7):
        return "the float and the colour parameter show different icons"
    if icon(8) == icon(7):
        return "the boolean without a controller shows a controller's icon"
    return None


def check(image, rects):
    labels, keys, ruler = rects["labels"], rects["keys"], rects["ruler"]
    if labels[1] != keys[1] or labels[2] > keys[0]:
        return "the label pane %r does not stand left of the key pane %r" % (labels, keys)
    if ruler[3] != keys[3] or ruler[0] != keys[0] - 1 or ruler[3] - ruler[1] != ROW:
        return "the ruler %r does not lie along the key panes' bottom %r" % (ruler, keys)
    # Inside each row's frame near its right end: the frame's dark top edge
    # and light bottom edge, the same in every row, around the background.
    x = keys[2] - 8
    first_top = pixel(image, x, keys[1] + 1)
    for row in range(4):
        top = keys[1] + row * ROW
        edge, middle, bottom = pixel(image, x, top + 1), pixel(image, x, top + ROW // 2), pixel(image, x, top + ROW - 2)
        if edge != first_top or edge == middle or bottom == middle or edge == bottom:
            return "row %d shows no frame (%r, %r, %r)" % (row, edge, middle, bottom)
    lines = sum(1 for x in range(ruler[0] + 7, ruler[2] - 7)
                if pixel(image, x, (ruler[1] + ruler[3]) // 2 + 3) == BLACK)
    if lines < 3:
        return "the ruler shows %d label lines" % lines
    return check_names(image, labels) or check_keys(image, rects, 2)


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no track view")
        rects = {words[0]: rect_of(words) for words in found if words[0] != "timepos"}
        if set(rects) != {"frame", "labels", "keys", "ruler"}:
            fail("expected the frame, pane and ruler rectangles, got %r" % rects)
        frame = rects["frame"]
        region = lambda image: colours(image, frame)  # noqa: E731
        capture_when_still(region, lambda image: check(image, rects), "the track view never stopped changing",
                           out_dir, "track_view_actual.png", compose=True)
        tell_probe(probe, lines, "scroll", READY_TIMEOUT_S, "the probe did not scroll")
        capture_when_still(region, lambda image: check_keys(image, rects, 1), "the scrolled view never settled",
                           out_dir, "track_view_scrolled.png", compose=True)
        told = ask_probe(probe, lines, "params", READY_TIMEOUT_S, "the probe did not open the parameters")
        if not told.get("params"):
            fail("the probe told no depth of the parameter rows: %r" % told)
        depth = int(told["params"][0])
        capture_when_still(region, lambda image: check_parameter_names(image, rects["labels"], depth),
                           "the parameter rows never settled", out_dir, "track_view_params.png", compose=True)
        close_probe(probe, lines)
    print("track view: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
