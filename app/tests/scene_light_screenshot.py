#!/usr/bin/env python3
"""Looks at a scene lit by its own light as a user sees it.

usage: scene_light_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (viewport/tests/probe/MeshSceneProbe.cpp, run in the build's Wine
prefix with "--light 1,0,0") starts a private copy of Lumo with the fixture
scene, to which a test plug-in adds a pure red light and a white box, and
prints the screen rectangles of the viewport panel and of its
four slots.  This script grabs the X screen and checks the perspective view
(the lower right slot, shaded with lights): the white box's lit faces show
in red alone.  The default lights are white and the default ambient grey,
so a view lit without the scene's light shows the box white or grey, and
one over another ambient than the environment's black one shows green and
blue in its faces.  On a failure the
capture is written to OUTPUT_DIR as scene_light_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, panel_and_slots, read_until_ready,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 180
# The probe's arguments: the fixture plug-in adds a pure red light.
LIGHT_ARGS = ["--light", "1,0,0"]
# The middle of the view, clear of the label and the axis tripod.
MARGIN = 0.2
# Grey pixels (background, grid, black origin lines) differ this little
# between channels; the objects' lit faces more.
GREY_SPREAD = 12
# A face under the red light: red, with green and blue left at black.
OTHER_CHANNELS_BELOW = 10
RED_ABOVE = 40
MIN_LIT_PIXELS = 300
MIN_RED_SHARE = 0.95


def middle(slot):
    left, top, right, bottom = slot
    dx, dy = int((right - left) * MARGIN), int((bottom - top) * MARGIN)
    return (left + dx, top + dy, right - dx, bottom - dy)


def is_red(rgb):
    r, g, b = rgb
    return r > RED_ABOVE and g < OTHER_CHANNELS_BELOW and b < OTHER_CHANNELS_BELOW


def check_picture(image, view):
    counts = colours(image, middle(view))
    coloured = {rgb: n for rgb, n in counts.items() if max(rgb) - min(rgb) > GREY_SPREAD}
    total = sum(coloured.values())
    red = sum(n for rgb, n in coloured.items() if is_red(rgb))
    if total < MIN_LIT_PIXELS:
        return "the perspective view shows only %d coloured pixels" % total
    if red < MIN_RED_SHARE * total:
        common = sorted(coloured.items(), key=lambda item: -item[1])[:5]
        return "only %d of %d coloured pixels are lit red alone (most common %r)" % (red, total, common)
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name] + LIGHT_ARGS) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        panel, slots = panel_and_slots(found)
        capture_when_still(lambda image: crop(image, panel), lambda image: check_picture(image, slots[3]),
                           "the panel never stopped changing", out_dir, "scene_light_actual.png")
        close_probe(probe, lines)
    print("scene light: the perspective view is lit by the scene's red light")
    return 0


if __name__ == "__main__":
    sys.exit(main())
