#!/usr/bin/env python3
"""Opens the real program's selection floater as a user would.

usage: selection_floater_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene of five nodes in a private copy of Lumo, selects everything, opens
the floater and prints its node list's rectangle, the list's row height and
the system highlight colour.  This script finds the five selected rows as
highlighted bands of the list, whatever the font, then has the probe move
the floater and close it and the program; the program's ini file then holds
the floater's new place under "SelectionFloaterPos" of "WindowState".  On a
failure the capture is written to OUTPUT_DIR as selection_floater_actual.png.
"""
import configparser
import os
import queue
import sys
import tempfile

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, crop, fail, pixel, read_until_ready, rect_of, running_probe,  # noqa: E402
                        script_arguments)

READY_TIMEOUT_S = 120
END_TIMEOUT_S = 90
ROWS = 5
ACTUAL = "selection_floater_actual.png"


def highlighted_rows(image, rect, colour, row_height):
    """The number of list rows drawn in the highlight colour, from the
    highlighted lines of a column right of the names."""
    left, top, right, bottom = rect
    x = left + (right - left) * 3 // 4
    lines = sum(1 for y in range(top, bottom) if pixel(image, x, y) == colour)
    return round(lines / row_height) if row_height > 0 else 0


def rows_check(rect, colour, row_height):
    def check(image):
        rows = highlighted_rows(image, rect, colour, row_height)
        return None if rows == ROWS else "%d highlighted rows, not %d" % (rows, ROWS)
    return check


def to_wine(path):
    return "Z:" + path.replace("/", "\\")


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with tempfile.TemporaryDirectory(prefix="floater") as folder:
        with running_probe(winerun, probe_exe, [probe_name, to_wine(folder)]) as (probe, lines):
            found = read_until_ready(lines, READY_TIMEOUT_S, "the selection floater did not open")
            named = {words[0]: words[1:] for words in found}
            if not all(k in named for k in ("list", "row", "highlight")):
                fail("expected list, row and highlight lines, got %r" % found)
            rect = rect_of(["list"] + named["list"])
            row_height = int(named["row"][0])
            colour = tuple(int(c) for c in named["highlight"])
            capture_when_still(lambda image: crop(image, rect), rows_check(rect, colour, row_height),
                               "the floater never stopped changing", out_dir, ACTUAL, compose=True)
            probe.stdin.write(b"move\n")
            probe.stdin.flush()
            probe.wait(timeout=END_TIMEOUT_S)
            rest = []
            while True:  # up to the end of its output (None), blank lines too
                try:
                    line = lines.get(timeout=5)
                except queue.Empty:
                    break
                if line is None:
                    break
                rest.append(line.split())
            moved = [words for words in rest if words and words[0] == "moved"]
            if probe.returncode != 0 or not moved:
                fail("the probe did not move the floater and close cleanly: %r" % rest)
        config = configparser.ConfigParser()
        config.read(os.path.join(folder, "lumo.ini"))
        stored = config.get("WindowState", "SelectionFloaterPos", fallback="")
        if [int(v) for v in stored.split(",") if v.strip()] != [int(moved[0][1]), int(moved[0][2])]:
            fail("SelectionFloaterPos is %r, not the moved place %r" % (stored, moved[0][1:]))
    print("selection floater: the five selected nodes are highlighted, and the moved place is stored")
    return 0


if __name__ == "__main__":
    sys.exit(main())
