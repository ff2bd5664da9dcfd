#!/usr/bin/env python3
"""The transform type-in of the real program, as the screen shows it.

usage: type_in_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene with Box01 selected, opens the type-in in the move mode and prints the
rectangles of its two groups and of their six edit fields.  This script
checks on the screen that each group holds three fields and that each field
shows a value: dark digits on a light field.  On a failure the capture is
written to OUTPUT_DIR as type_in_actual.png.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, fail, read_until_ready,  # noqa: E402
                        rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
ACTUAL = "type_in_actual.png"
GROUPS = 2
FIELDS_PER_GROUP = 3
LIGHT = 200
DARK = 90
MIN_DARK_PIXELS = 6


def inside(inner, outer):
    return inner[0] >= outer[0] and inner[1] >= outer[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def shows_value(image, field):
    counts = colours(image, field)
    total = sum(counts.values())
    light = sum(n for c, n in counts.items() if min(c) >= LIGHT)
    dark = sum(n for c, n in counts.items() if max(c) <= DARK)
    return light * 2 > total and dark >= MIN_DARK_PIXELS


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the type-in did not open")
        groups = [rect_of(words) for words in found if words[0] == "group"]
        fields = [rect_of(words) for words in found if words[0] == "field"]
        if len(groups) != GROUPS or len(fields) != GROUPS * FIELDS_PER_GROUP:
            fail("expected two groups and six fields, got %r" % found)
        for group in groups:
            held = [f for f in fields if inside(f, group)]
            if len(held) != FIELDS_PER_GROUP:
                fail("the group at %r holds %d fields, not %d" % (group, len(held), FIELDS_PER_GROUP))
        window = (min(g[0] for g in groups), min(g[1] for g in groups), max(g[2] for g in groups),
                  max(g[3] for g in groups))

        def values_shown(image):
            blank = [f for f in fields if not shows_value(image, f)]
            return "fields without a value on a light ground: %r" % (blank,) if blank else None
        capture_when_still(lambda image: crop(image, window), values_shown, "the type-in never stopped changing",
                           out_dir, ACTUAL)
        close_probe(probe, lines)
    print("type-in: two groups of three fields, each showing its value")
    return 0


if __name__ == "__main__":
    sys.exit(main())
