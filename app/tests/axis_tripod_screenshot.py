#!/usr/bin/env python3
"""Toggles the real program's axis tripod as a user would.

usage: axis_tripod_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo and prints the viewport panel's rectangle
and the ini key "ShowAxisIcon".  This script grabs the panel before and
after Select All (the selection's tripod appears), then posts Show
Transform Gizmo (40105) three times: the first writes the key 0 and takes
the tripod away, the second writes 1 and brings it back, the third writes 0
and leaves the panel as the first did.  Text is never compared: fonts
differ between machines.  On a failure the capture is written to
OUTPUT_DIR as axis_tripod_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, crop, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 30
# A tripod in four viewports covers more than this many pixels; a picture
# brought back is the same but for a few (a blinking caret, say).
MIN_TRIPOD_PIXELS = 40
MAX_STRAY_PIXELS = 8
ACTUAL = "axis_tripod_actual.png"


def differing(a, b):
    """How many pixels differ between two crops of one rectangle."""
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def step(probe, lines, command):
    """Sends the probe a command; its lines up to "ready", split into words."""
    probe.stdin.write(command.encode() + b"\n")
    probe.stdin.flush()
    return read_until_ready(lines, STEP_TIMEOUT_S, "the probe did not answer %r" % command)


def key_of(words):
    values = [int(w[1]) for w in words if w[0] == "ShowAxisIcon"]
    if len(values) != 1:
        fail("the probe printed no ShowAxisIcon line: %r" % words)
    return values[0]


def toggled(probe, lines, region, out_dir, key, check):
    """Posts the toggle, expects the ini key, and answers the still picture
    that passes the check."""
    written = key_of(step(probe, lines, "toggle"))
    if written != key:
        fail("the toggle wrote ShowAxisIcon=%d, expected %d" % (written, key))
    return capture_when_still(region, check, "the panel never stopped changing", out_dir, ACTUAL)


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no viewport panel")
        panels = [rect_of(words) for words in found if words[0] == "panel"]
        if len(panels) != 1:
            fail("expected one panel, got %r" % panels)
        panel = panels[0]
        region = lambda image: crop(image, panel)  # noqa: E731

        nothing = region(capture_when_still(region, lambda image: None, "the panel never stopped changing",
                                            out_dir, ACTUAL))
        step(probe, lines, "select")
        selected = region(capture_when_still(
            region, lambda image: None if differing(nothing, region(image)) >= MIN_TRIPOD_PIXELS else
            "Select All changed nothing in the panel", "the panel never stopped changing", out_dir, ACTUAL))

        hidden = region(toggled(probe, lines, region, out_dir, 0, lambda image: None if differing(
            selected, region(image)) >= MIN_TRIPOD_PIXELS else "the tripod is still shown after the first toggle"))
        toggled(probe, lines, region, out_dir, 1, lambda image: None if differing(
            hidden, region(image)) >= MIN_TRIPOD_PIXELS else "the tripod did not come back with the second toggle")
        toggled(probe, lines, region, out_dir, 0, lambda image: None if differing(
            hidden, region(image)) <= MAX_STRAY_PIXELS else "the third toggle left %d pixels unlike the first's" %
            differing(hidden, region(image)))
        close_probe(probe, lines)
    print("axis tripod: the toggle takes the tripod away and brings it back, writing ShowAxisIcon 0, 1, 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
