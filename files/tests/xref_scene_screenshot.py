#!/usr/bin/env python3
"""An xref scene's Visible switch and the Add button of XRef Scenes in the
real program, as the screen shows them.

usage: xref_scene_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo with the fixture scene and Box01 selected, and prints the
rectangles of the viewport panel and its four slots.  The probe makes the
selection an xref scene with File > XRef Scenes' Convert Selected; this
script grabs the views, and expects unticking the dialog's Visible switch
to take the xref scene's boxes off them and ticking it to bring them back.
With them taken off once more, a scene added with the dialog's Add (a copy
of the fixture, boxes and all) draws the boxes again.  On a failure the
capture is written to OUTPUT_DIR as xref_scene_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, changed_pixels, close_probe, crop, fail, panel_and_slots,  # noqa: E402
                        read_until_ready, running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 90
# Box01 and its child cover many pixels of the four views.
MIN_SCENE_PIXELS = 200
ACTUAL = "xref_scene_actual.png"


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        panel, _ = panel_and_slots(found)
        width = panel[2] - panel[0]
        region = lambda image: crop(image, panel)  # noqa: E731
        still = "the viewport panel never stopped changing"

        def after(step):
            tell_probe(probe, lines, step, STEP_TIMEOUT_S, "the probe did not do \"%s\"" % step)
            image = capture_when_still(region, lambda image: None, still, out_dir, ACTUAL)
            return image, region(image)

        def differ(a, b):
            return len(changed_pixels(a, b, width))

        shown = region(capture_when_still(region, lambda image: None, still, out_dir, ACTUAL))
        image, hidden = after("visible")
        if differ(shown, hidden) < MIN_SCENE_PIXELS:
            fail("with Visible unticked, only %d pixels of the views changed" % differ(shown, hidden), image, out_dir,
                 ACTUAL)
        image, again = after("visible")
        if differ(hidden, again) < MIN_SCENE_PIXELS:
            fail("with Visible ticked again, only %d pixels of the views changed" % differ(hidden, again), image,
                 out_dir, ACTUAL)
        _, hidden = after("visible")
        image, added = after("add")
        if differ(hidden, added) < MIN_SCENE_PIXELS:
            fail("with a scene added, only %d pixels of the views changed" % differ(hidden, added), image, out_dir,
                 ACTUAL)
        close_probe(probe, lines)
    print("xref scene: Visible takes the scene off the views and back, and an added scene draws")
    return 0


if __name__ == "__main__":
    sys.exit(main())
