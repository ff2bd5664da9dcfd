#!/usr/bin/env python3
"""Looks at a maximized panel brought back from a scene file as a user sees it.

usage: hold_fetch_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo, maximizes the active viewport,
holds the scene, restores the four viewports and fetches the scene, then
prints the panel and the one slot shown.  This script checks that the slot
fills the panel and shows the viewport's background, grid and origin
lines.  On a failure the capture is written to OUTPUT_DIR as
hold_fetch_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, crop, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)
from four_viewports_screenshot import check_slot  # noqa: E402
from maximize_screenshot import check_fills, panel_and_slots  # noqa: E402

READY_TIMEOUT_S = 180


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        panel, slots = panel_and_slots(read_until_ready(lines, READY_TIMEOUT_S, "the probe's steps did not end"))
        if len(slots) != 1:
            fail("expected one slot after the fetch, got %r" % slots)
        problem = check_fills(panel, slots[0])
        if problem:
            fail(problem)

        def check(image):
            problems, counts = check_slot(image, slots[0])
            return "the fetched maximized slot: %s %r" % (", ".join(problems), counts) if problems else None

        capture_when_still(lambda image: crop(image, panel), check, "the panel never stopped changing", out_dir,
                           "hold_fetch_actual.png")
        close_probe(probe, lines)
    print("hold and fetch: the maximized viewport came back")
    return 0


if __name__ == "__main__":
    sys.exit(main())
