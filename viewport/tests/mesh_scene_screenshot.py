#!/usr/bin/env python3
"""Looks at the meshes of an opened scene as a user sees them.

usage: mesh_scene_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo with the fixture scene on its command line and prints the
screen rectangles of the viewport panel and of its four slots.  This script
grabs the X screen and checks the top view (the upper left slot, wireframe):
where the fixture's two mesh objects lie, their edges cross the grid; where
no object lies, only the grid shows.  The top view shows 400 units across
its width, centred on the origin.  On a failure the capture is written to
OUTPUT_DIR as mesh_scene_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, panel_and_slots, read_until_ready,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 180
ORTHO_UNITS_ACROSS = 400.0
# Grid lines are grey; the home grid's origin lines and the objects'
# default wire colour black.
BLACK_BELOW = 24
# World rectangles (x0, y0, x1, y1) of the top view.  Mesh02 is a quad from
# (40, 35) to (56, 51); Mesh01 a pyramid on the square (30, -10)-(50, 10),
# of which the part above the x axis's black line is looked at.  The empty
# rectangle holds grid lines only.
MESHES = {"Mesh02": (38, 33, 58, 53), "Mesh01": (28, 3, 52, 12)}
EMPTY = (62, -40, 95, -15)
MIN_EDGE_PIXELS = 30
MAX_STRAY_PIXELS = 4


def is_drawn(rgb):
    """A pixel neither the background nor a grey grid line."""
    r, g, b = rgb
    return max(r, g, b) - min(r, g, b) > 12 or (r + g + b) // 3 < BLACK_BELOW


def screen_rect(slot, world):
    left, top, right, bottom = slot
    per_unit = (right - left) / ORTHO_UNITS_ACROSS
    cx, cy = (left + right) / 2.0, (top + bottom) / 2.0
    x0, y0, x1, y1 = world
    return (int(cx + x0 * per_unit), int(cy - y1 * per_unit), int(cx + x1 * per_unit), int(cy - y0 * per_unit))


def drawn_pixels(image, rect):
    return sum(count for colour, count in colours(image, rect).items() if is_drawn(colour))


def check_picture(image, top_view):
    counts = {name: drawn_pixels(image, screen_rect(top_view, world)) for name, world in MESHES.items()}
    stray = drawn_pixels(image, screen_rect(top_view, EMPTY))
    if stray > MAX_STRAY_PIXELS:
        return "%d drawn pixels where the top view shows no object: the check cannot tell edges apart" % stray
    missing = [name for name, count in counts.items() if count < MIN_EDGE_PIXELS]
    if missing:
        return "the top view shows no edges of %s (drawn pixels %r)" % (", ".join(missing), counts)
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        panel, slots = panel_and_slots(found)
        capture_when_still(lambda image: crop(image, panel), lambda image: check_picture(image, slots[0]),
                           "the panel never stopped changing", out_dir, "mesh_scene_actual.png")
        close_probe(probe, lines)
    print("mesh scene: the top view shows the mesh objects")
    return 0


if __name__ == "__main__":
    sys.exit(main())
