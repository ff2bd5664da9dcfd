#!/usr/bin/env python3
"""Looks at a track view's curve mode in the real program as a user sees it.

usage: track_view_curve_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe starts a private copy of Lumo on the fixture scene with Box02
(at 0, 35, 0 in its parent) keyed at frames 0, 50 and 100, 30,20,30 and
60,40,0 further each time, and a start-up script that opens a named view and switches it
to the curve mode; the probe selects Box02's position track and fits the
time axis to the animation range and the values to the curve.  This script
grabs the X screen and follows the three linear curves the keys make: x
in red (0, 30, 60), y in green (35, 55, 75) and z in blue (0, 30, 0).
The key dots give the time axis (three columns, the middle one halfway)
and the value axis (at frame 50, green's above red's and blue's); every
other point must then lie where the keys put it: on the lines between the
keys, with a dot of each curve at each key.  The red and
the blue curve are the same up to frame 50, where the blue one hides the
red one.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, fail, pixel, read_until_ready,  # noqa: E402
                        rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
CURVE_COLOURS = {"x": (200, 0, 0), "y": (0, 150, 0), "z": (0, 0, 220)}
KEY_DOTS = ((40, 40, 40), (255, 255, 255))
KEY_FRAMES = (0, 50, 100)
KEY_VALUES = {"x": (0.0, 30.0, 60.0), "y": (35.0, 55.0, 75.0), "z": (0.0, 30.0, 0.0)}
# A key dot is this many pixels either side of its key.
DOT_HALF = 2
# Of a dot's middle three rows, what a time cursor through it leaves at
# least.
MIN_DOT = 12
# The area the curves are drawn in, inside the key pane.
AREA_LEFT = 32
AREA_INSET = 6
# Frames looked at between the keys, clear of their dots and of the time
# cursor at frame 0.
LOOKED_AT = (10, 25, 40, 60, 75, 90)
# Two curves closer than this at a frame may hide each other there.
APART = 5
NEAR = 3


def value_at(axis, frame):
    values = KEY_VALUES[axis]
    if frame >= KEY_FRAMES[-1]:
        return values[-1]
    for (f0, v0), (f1, v1) in zip(zip(KEY_FRAMES, values), zip(KEY_FRAMES[1:], values[1:])):
        if f0 <= frame <= f1:
            return v0 + (v1 - v0) * (frame - f0) / (f1 - f0)
    return values[0]


def dot_columns(image, rects):
    """The middle x of each column of key dots in the curve area.  The time
    cursor may cross a dot at frame 0: a dot is found by its two columns
    either side of its middle."""
    left, top, right, bottom = rects["keys"]
    rows = range(top + AREA_INSET + DOT_HALF, bottom - AREA_INSET - DOT_HALF)
    starts = []
    for x in range(left + AREA_LEFT, right - AREA_INSET - 1):
        for y in rows:
            colour = pixel(image, x, y)
            if colour in KEY_DOTS and all(pixel(image, x + dx, y + dy) == colour
                                          for dx in (0, 1) for dy in range(-DOT_HALF, DOT_HALF + 1)):
                starts.append(x)
                break
    runs = []
    for x in starts:
        if runs and x - runs[-1][-1] <= DOT_HALF + 1:
            runs[-1].append(x)
        else:
            runs.append([x])
    return [(run[0] + run[-1] + 1) / 2 for run in runs]


def time_axis(image, rects):
    """The x of frame 0 and the pixels per frame, from the key dots; or a
    problem."""
    columns = dot_columns(image, rects)
    if len(columns) != len(KEY_FRAMES):
        return (0, 0), "key dots stand in the columns %r, not in three" % columns
    # The time cursor may shift what is seen of the first dot: the two later
    # ones decide.
    first, middle, last = columns
    per_frame = (last - middle) / (KEY_FRAMES[2] - KEY_FRAMES[1])
    origin = middle - KEY_FRAMES[1] * per_frame
    if abs(first - origin) > 2:
        return (0, 0), "the key dots at %r are not evenly spaced" % columns
    return (origin, per_frame), None


def dot_rows(image, rects, x):
    """The middle y of each dot in the column of dots around x."""
    top, bottom = rects["keys"][1] + AREA_INSET, rects["keys"][3] - AREA_INSET
    marked = [y for y in range(top, bottom) if pixel(image, x, y) in KEY_DOTS]
    runs = []
    for y in marked:
        if runs and y == runs[-1][-1] + 1:
            runs[-1].append(y)
        else:
            runs.append([y])
    return [(run[0] + run[-1]) / 2 for run in runs if len(run) == 2 * DOT_HALF + 1]


def curve_ys(image, rects, x, colour):
    keys = rects["keys"]
    return [y for y in range(keys[1] + AREA_INSET, keys[3] - AREA_INSET) if pixel(image, x, y) == colour]


def check(image, rects):
    keys = rects["keys"]
    (origin, per_frame), problem = time_axis(image, rects)
    if problem:
        return problem
    frame_x = lambda rects, frame: round(origin + frame * per_frame)  # noqa: E731
    # The value axis from the dots at frame 50: green's above red's and
    # blue's.
    rows = dot_rows(image, rects, frame_x(rects, KEY_FRAMES[1]))
    if len(rows) != 2:
        return "the key dots at frame 50 stand at y %r, not at two values" % rows
    high, low = rows
    scale = (low - high) / (value_at("y", KEY_FRAMES[1]) - value_at("x", KEY_FRAMES[1]))
    if scale <= 0.5:
        return "the key dots at frame 50 stand at y %r, too close" % rows
    zero = low + value_at("x", KEY_FRAMES[1]) * scale
    place = lambda axis, frame: zero - value_at(axis, frame) * scale  # noqa: E731
    for frame in LOOKED_AT:
        x = frame_x(rects, frame)
        if x >= keys[2] - AREA_INSET or x <= keys[0] + AREA_LEFT:
            return "frame %d (x %d) falls outside the curve area %r" % (frame, x, keys)
        for axis, colour in CURVE_COLOURS.items():
            expected = place(axis, frame)
            if any(abs(place(other, frame) - expected) < APART for other in CURVE_COLOURS if other != axis):
                continue
            found = [y for dx in (-1, 0, 1) for y in curve_ys(image, rects, x + dx, colour)]
            if not any(abs(y - expected) <= NEAR for y in found):
                return "the %s curve at frame %d (x %d) lies at %r, not at y %.1f" % (axis, frame, x, found, expected)
            stray = [y for y in curve_ys(image, rects, x, colour) if abs(y - expected) > NEAR + 2]
            if stray:
                return "the %s curve shows at y %r too at frame %d" % (axis, stray, frame)
    for frame in KEY_FRAMES:
        for axis_name in CURVE_COLOURS:
            x, y = frame_x(rects, frame), round(place(axis_name, frame))
            near = [pixel(image, x + dx, y + dy) for dx in range(-4, 5) for dy in (-1, 0, 1)]
            if max(near.count(d) for d in KEY_DOTS) < MIN_DOT:
                return "no key dot of the %s curve at frame %d (%d, %d): %r" % (axis_name, frame, x, y, near)
    return None


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no track view in the curve mode")
        rects = {words[0]: rect_of(words) for words in found}
        if set(rects) != {"frame", "keys", "ruler"}:
            fail("expected the frame, key pane and ruler rectangles, got %r" % rects)
        capture_when_still(lambda image: colours(image, rects["frame"]), lambda image: check(image, rects),
                           "the curve view never stopped changing", out_dir, "track_view_curve_actual.png",
                           compose=True)
        close_probe(probe, lines)
    print("track view curves: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
