#!/usr/bin/env python3
"""Looks at the meshes File Merge brought as a user sees them.

usage: merge_view_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (viewport/tests/probe/MeshSceneProbe.cpp, run in the build's Wine
prefix with "--merge") starts a private copy of Lumo with an empty scene,
merges the fixture scene through File Merge's real file dialog and object
list, and prints the screen rectangles of the viewport panel and of its
four slots.  This script grabs the X screen and checks the top view as the
opened scene's check does (viewport/tests/mesh_scene_screenshot.py), with
nothing else done after the merge: the merged quad Mesh02, selected, shows
without any other redraw.  (Mesh01 lies under the selection's transform
gizmo, which the merge's selection puts at its centre.)  On a failure the capture is written to
OUTPUT_DIR as merge_view_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "testsupport"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "viewport", "tests"))
from screenshot import (capture_when_still, close_probe, colours, crop, panel_and_slots, read_until_ready,  # noqa: E402
                        running_probe, script_arguments)
from mesh_scene_screenshot import EMPTY, MAX_STRAY_PIXELS, MESHES, MIN_EDGE_PIXELS, is_drawn, screen_rect  # noqa: E402

READY_TIMEOUT_S = 180
PROBE_ARGUMENTS = ["--merge"]
LOOKED_AT = "Mesh02"
# The merge selects what it brought: selected wires are drawn white.
WHITE_ABOVE = 230


def is_merged_edge(rgb):
    return is_drawn(rgb) or min(rgb) > WHITE_ABOVE


def edge_pixels(image, rect):
    return sum(count for colour, count in colours(image, rect).items() if is_merged_edge(colour))


def check_picture(image, top_view):
    count = edge_pixels(image, screen_rect(top_view, MESHES[LOOKED_AT]))
    stray = edge_pixels(image, screen_rect(top_view, EMPTY))
    if stray > MAX_STRAY_PIXELS:
        return "%d drawn pixels where the top view shows no object: the check cannot tell edges apart" % stray
    if count < MIN_EDGE_PIXELS:
        return "after File Merge the top view shows nothing of %s (%d drawn pixels)" % (LOOKED_AT, count)
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name] + PROBE_ARGUMENTS) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel after File Merge")
        panel, slots = panel_and_slots(found)
        capture_when_still(lambda image: crop(image, panel), lambda image: check_picture(image, slots[0]),
                           "the panel never stopped changing", out_dir, "merge_view_actual.png")
        close_probe(probe, lines)
    print("merge view: the top view shows the merged mesh objects")
    return 0


if __name__ == "__main__":
    sys.exit(main())
