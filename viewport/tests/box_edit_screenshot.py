#!/usr/bin/env python3
"""Looks at a box made in the perspective view from the three orthographic
views.

usage: box_edit_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo and drags out a test box in the perspective view, then prints the screen rectangles of the viewport panel
and its four slots and the box's transform and size.  This script grabs
the X screen and checks that the Top, Front and Left views each show the
box's outline where its transform puts it: the square (or the side) drawn
along each of its edges, and nothing in the middle of its face.  The same
holds after the probe moves the box with the Move tool in the perspective
view, and after the move is undone: the other views redraw the whole
outline at its new place.  The orthographic views show 400 units across
their width, centred on the origin.  On a failure the capture is written
to OUTPUT_DIR as box_edit_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, colours, crop, fail,  # noqa: E402
                        panel_and_slots, read_until_ready, running_probe, script_arguments)

READY_TIMEOUT_S = 240
STEP_TIMEOUT_S = 90
ORTHO_UNITS_ACROSS = 400.0
BLACK_BELOW = 24
# The selection's wire colour is white, brighter than the background.
WHITE_ABOVE = 230
# Each edge of the outline is looked at in a band this many pixels wide,
# leaving its ends (the corners) out.
BAND = 2
MIN_EDGE_SHARE = 0.6
MAX_FILLED_SHARE = 0.1


def is_drawn(rgb):
    """A pixel neither the background nor a grey grid line."""
    r, g, b = rgb
    return max(r, g, b) - min(r, g, b) > 12 or not BLACK_BELOW <= (r + g + b) // 3 <= WHITE_ABOVE


def box_of(found):
    """The box's centre of its base and its size, from the probe's "box"
    line."""
    for words in found:
        if words[0] != "box":
            continue
        line = " ".join(words)
        tm = [float(v) for v in line.split(" tm=")[1].split()[:12]]
        size = float(line.split(" size=")[1].split()[0])
        return (tm[9], tm[10], tm[11]), size
    return None, None


def edge_share(image, rect, horizontal):
    """The share of the rows (or columns) across the band rect that hold a
    drawn pixel."""
    left, top, right, bottom = rect
    drawn_lines = 0
    lines = range(left, right) if horizontal else range(top, bottom)
    for i in lines:
        band = (i, top, i + 1, bottom) if horizontal else (left, i, right, i + 1)
        if any(is_drawn(c) for c in colours(image, band)):
            drawn_lines += 1
    return drawn_lines / max(1, len(lines))


def outline_problem(image, slot, name, x0, y0, x1, y1):
    """None when the slot shows the world rectangle's four edges (x and y in
    the view's own screen axes, world units)."""
    left, top, right, bottom = slot
    per_unit = (right - left) / ORTHO_UNITS_ACROSS
    cx, cy = (left + right) / 2.0, (top + bottom) / 2.0
    sx0, sx1 = int(round(cx + x0 * per_unit)), int(round(cx + x1 * per_unit))
    sy0, sy1 = int(round(cy - y1 * per_unit)), int(round(cy - y0 * per_unit))
    if sx1 - sx0 < 12 or sy1 - sy0 < 12:
        return "%s: the box covers too few pixels (%d x %d)" % (name, sx1 - sx0, sy1 - sy0)
    inset = 3
    edges = {
        "top": (sx0 + inset, sy0 - BAND, sx1 - inset, sy0 + BAND + 1),
        "bottom": (sx0 + inset, sy1 - BAND, sx1 - inset, sy1 + BAND + 1),
        "left": (sx0 - BAND, sy0 + inset, sx0 + BAND + 1, sy1 - inset),
        "right": (sx1 - BAND, sy0 + inset, sx1 + BAND + 1, sy1 - inset),
    }
    # A wireframe view shows the box's edges only: its faces filled with the
    # selection's white hide what lies behind them.
    inner = (sx0 + 4, sy0 + 4, sx1 - 4, sy1 - 4)
    inside = colours(image, inner)
    white = sum(count for colour, count in inside.items() if min(colour) > WHITE_ABOVE)
    if white > MAX_FILLED_SHARE * sum(inside.values()):
        return "%s: the box's face is filled (%d white pixels inside its outline)" % (name, white)
    shares = {edge: edge_share(image, rect, edge in ("top", "bottom")) for edge, rect in edges.items()}
    missing = [edge for edge, share in shares.items() if share < MIN_EDGE_SHARE]
    if missing:
        return "%s: no edge of the box at its %s (%r, screen %r)" % (name, ", ".join(missing), shares,
                                                                      (sx0, sy0, sx1, sy1))
    return None


def check_picture(image, slots, centre, size):
    x, y, z = centre
    half = size / 2.0
    views = [
        ("Top", slots[0], (x - half, y - half, x + half, y + half)),
        ("Front", slots[1], (x - half, z, x + half, z + size)),
        ("Left", slots[2], (-(y + half), z, -(y - half), z + size)),
    ]
    problems = [p for p in (outline_problem(image, slot, name, *r) for name, slot, r in views) if p]
    return "; ".join(problems) if problems else None


def prefixed(step, problem):
    return "after the %s, %s" % (step, problem) if problem else None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe made no box")
        panel, slots = panel_and_slots(found)
        centre, size = box_of(found)
        if centre is None:
            fail("the probe printed no box: %r" % found)
        capture_when_still(lambda image: crop(image, panel), lambda image: check_picture(image, slots, centre, size),
                           "the panel never stopped changing", out_dir, "box_edit_actual.png")
        for step in ("move", "undo"):
            answer = ask_probe(probe, lines, step, STEP_TIMEOUT_S, "the probe did not %s the box" % step)
            moved, size = box_of([["box"] + answer.get("box", [])])
            if moved is None:
                fail("after \"%s\" the probe printed no box: %r" % (step, answer))
            if step == "move" and moved == centre:
                fail("the move left the box where it was: %r" % (moved,))
            capture_when_still(lambda image: crop(image, panel),
                               lambda image, moved=moved, size=size, step=step: prefixed(
                                   step, check_picture(image, slots, moved, size)),
                               "the panel never stopped changing", out_dir, "box_edit_actual.png")
        close_probe(probe, lines)
    print("box edit: the orthographic views show the box's outline")
    return 0


if __name__ == "__main__":
    sys.exit(main())
