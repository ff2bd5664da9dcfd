#!/usr/bin/env python3
"""Saves the real program's perspective view, moves it and restores it.

usage: saved_view_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a fresh private copy of Lumo, whose active viewport is the
perspective view.  This script has it save the active view, zoom the view
one step from the navigation panel (the picture of the view changes) and restore the
saved view: the picture is the one from before the pan again.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, crop, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 60
# Leave out the label and the border at the view's edges.
INSET = 24
# Share of the view's pixels that must differ after the zoom, and that may
# differ after the restore.
MIN_MOVED_SHARE = 0.02
MAX_RESTORED_SHARE = 0.002


def differing_share(a, b):
    pixels = len(a) // 3
    differ = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
    return differ / float(max(pixels, 1))


def step(probe, lines, command, what):
    probe.stdin.write(command.encode() + b"\n")
    probe.stdin.flush()
    read_until_ready(lines, STEP_TIMEOUT_S, what)


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no perspective view")
        left, top, right, bottom = rect_of(found[0])
        inner = (left + INSET, top + INSET, right - INSET, bottom - INSET)
        region = lambda image: crop(image, inner)  # noqa: E731
        before = region(capture_when_still(region, lambda image: None, "the view never settled", out_dir,
                                           "saved_view_before.png"))
        step(probe, lines, "save", "the view was not saved")
        step(probe, lines, "zoom", "the view was not zoomed")
        moved = capture_when_still(region, lambda image: None, "the zoomed view never settled", out_dir,
                                   "saved_view_moved.png")
        if differing_share(before, region(moved)) < MIN_MOVED_SHARE:
            fail("the zoom step did not move the view", moved, out_dir, "saved_view_moved.png")
        step(probe, lines, "restore", "the view was not restored")

        def same_as_before(image):
            share = differing_share(before, region(image))
            if share > MAX_RESTORED_SHARE:
                return "the restored view differs from the saved one in %.4f of its pixels" % share
            return None
        capture_when_still(region, same_as_before, "the restored view never settled", out_dir,
                           "saved_view_restored.png")
        close_probe(probe, lines)
    print("saved view: the restored view is the saved one")
    return 0


if __name__ == "__main__":
    sys.exit(main())
