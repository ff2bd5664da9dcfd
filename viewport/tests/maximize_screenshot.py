#!/usr/bin/env python3
"""Looks at the real program's maximize button command as a user sees it.

usage: maximize_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo and prints the viewport panel and
its four slots; then, told "toggle 1", it sends the maximize command and
prints the one slot left.  This script checks that this slot fills the
panel and shows the perspective view's background and grid, then has the
probe send the command again and checks that the same four slots as before
come back.  On a failure the capture is written to OUTPUT_DIR as
maximize_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, crop, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)
from four_viewports_screenshot import check_slot  # noqa: E402

READY_TIMEOUT_S = 120
TOGGLE_TIMEOUT_S = 30
# The one slot lies inside the panel's margins.
MARGIN = 4


def panel_and_slots(found):
    panels = [rect_of(words) for words in found if words[0] == "panel"]
    slots = sorted((rect_of(words) for words in found if words[0] == "slot"), key=lambda r: (r[1], r[0]))
    if len(panels) != 1:
        fail("expected one panel, got %r" % panels)
    return panels[0], slots


def toggle(probe, lines, count):
    probe.stdin.write(b"toggle %d\n" % count)
    probe.stdin.flush()
    return panel_and_slots(read_until_ready(lines, TOGGLE_TIMEOUT_S, "the maximize command changed nothing"))


def check_fills(panel, slot):
    left, top, right, bottom = panel
    if any(abs(a - b) > MARGIN for a, b in zip(slot, panel)):
        return "the one slot %r does not fill the panel %r" % (slot, (left, top, right, bottom))
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        panel, four = panel_and_slots(read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel"))
        if len(four) != 4:
            fail("expected four slots at start, got %r" % four)

        panel, one = toggle(probe, lines, 1)
        if len(one) != 1:
            fail("expected one slot once maximized, got %r" % one)
        problem = check_fills(panel, one[0])
        if problem:
            fail(problem)

        def check_maximized(image):
            problems, counts = check_slot(image, one[0])
            return "the maximized slot: %s %r" % (", ".join(problems), counts) if problems else None

        capture_when_still(lambda image: crop(image, panel), check_maximized, "the panel never stopped changing",
                           out_dir, "maximize_actual.png")

        panel, again = toggle(probe, lines, 4)
        if again != four:
            fail("restoring gave the slots %r instead of %r" % (again, four))
        close_probe(probe, lines)
    print("maximize: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
