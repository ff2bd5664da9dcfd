#!/usr/bin/env python3
"""Looks at the real program's splitter bars as a user sees and uses them.

usage: splitter_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo and prints the viewport panel, its
four slots and its splitter bars.  This script checks that the two bars
lie in the gaps between the slots and show one colour that is not the
black of a bare gap; then it has the probe drag the vertical bar to a
quarter of the panel's width and checks that the left slots narrowed to
it, the right ones widened, and the bar shows there.  On a failure the
capture is written to OUTPUT_DIR as splitter_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 120
DRAG_TIMEOUT_S = 30
# How far a slot edge may lie from the dropped line (gap and margins).
SLACK = 8
BLACK = (0, 0, 0)


def layout(found):
    def rects(name):
        return sorted((rect_of(words) for words in found if words[0] == name), key=lambda r: (r[1], r[0]))
    panels, slots, bars = rects("panel"), rects("slot"), rects("bar")
    if len(panels) != 1 or len(slots) != 4 or len(bars) != 2:
        fail("expected a panel, four slots and two bars, got %r, %r and %r" % (panels, slots, bars))
    return panels[0], slots, bars


def vertical(bars):
    return [b for b in bars if b[3] - b[1] > b[2] - b[0]][0]


def check_gaps(slots, bars):
    """None when no bar covers a slot and the vertical bar lies between the columns."""
    for bar in bars:
        for slot in slots:
            if bar[0] < slot[2] and slot[0] < bar[2] and bar[1] < slot[3] and slot[1] < bar[3]:
                return "bar %r covers slot %r" % (bar, slot)
    v = vertical(bars)
    if not (slots[0][2] <= v[0] and v[2] <= slots[1][0]):
        return "the vertical bar %r is not between the columns %r and %r" % (v, slots[0], slots[1])
    return None


def check_bars(image, bars):
    """None when every bar shows one colour, the same for all, not black."""
    seen = set()
    for bar in bars:
        counts = colours(image, bar)
        if len(counts) != 1:
            return "bar %r shows several colours %r" % (bar, counts.most_common(3))
        seen |= set(counts)
    if len(seen) != 1 or BLACK in seen:
        return "the bars show %r" % seen
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        panel, slots, bars = layout(read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel"))
        problem = check_gaps(slots, bars)
        if problem:
            fail(problem)
        capture_when_still(lambda image: crop(image, panel), lambda image: check_bars(image, bars),
                           "the panel never stopped changing", out_dir, "splitter_actual.png")

        quarter = (panel[2] - panel[0]) // 4
        probe.stdin.write(b"drag %d\n" % quarter)
        probe.stdin.flush()
        panel, moved, bars = layout(read_until_ready(lines, DRAG_TIMEOUT_S, "the drag changed nothing"))
        line = panel[0] + quarter
        for left, right in ((moved[0], moved[1]), (moved[2], moved[3])):
            if abs(left[2] - line) > SLACK or abs(right[0] - line) > SLACK:
                fail("after the drag to %d the columns are %r and %r" % (line, left, right))
        problem = check_gaps(moved, bars)
        if problem:
            fail(problem)
        capture_when_still(lambda image: crop(image, panel), lambda image: check_bars(image, bars),
                           "the panel never stopped changing", out_dir, "splitter_actual.png")
        close_probe(probe, lines)
    print("splitter bars: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
