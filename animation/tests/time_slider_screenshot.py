#!/usr/bin/env python3
"""Looks at the real program's time slider as a user sees it.

usage: time_slider_screenshot.py WINERUN PROBE_EXE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo with a fresh ini file and prints the screen rectangles of the
time slider, its thumb and its two arrow buttons.  This script grabs the X
screen and checks that the slider is 18 pixels high, that its track right
of the ">" button is filled with one neutral colour, and that the thumb
shows its face with text on it.  It then has the probe switch animate mode
on and checks that the track turns the Animate button's red.  Text is never
compared: fonts differ between machines.  On a failure the capture is
written to OUTPUT_DIR.
"""
import collections
import os
import sys
import time

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, fail, read_line, require_display,  # noqa: E402
                        start_probe, stop_probe)

READY_TIMEOUT_S = 120
SLIDER_HEIGHT = 18
# The Animate button's UI colour (0.78, 0.16, 0.16), each part times 255.5
# and truncated.
ANIMATE_RED = (199, 40, 40)
SLACK = 3
# The share of the track that must be its one fill colour (the bottom line
# is left out), and the least text pixels on the thumb.
MIN_FILL_SHARE = 0.98
MIN_TEXT_PIXELS = 10
TEXT_DARKER_BY = 60


def pixel(image, x, y):
    width, _, pixels = image
    at = (y * width + x) * 3
    return pixels[at], pixels[at + 1], pixels[at + 2]


def crop(image, rect):
    width, _, pixels = image
    left, top, right, bottom = rect
    return b"".join(pixels[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom))


def colours(image, rect):
    left, top, right, bottom = rect
    return collections.Counter(pixel(image, x, y) for y in range(top, bottom) for x in range(left, right))


def near(a, b):
    return all(abs(x - y) <= SLACK for x, y in zip(a, b))


def track_fill(image, rects):
    """The track's main colour right of the ">" button and its share."""
    slider, nxt = rects["slider"], rects["next"]
    counts = colours(image, (nxt[2] + 1, slider[1], slider[2] - 1, slider[3] - 1))
    colour, count = counts.most_common(1)[0]
    return colour, count / max(1, sum(counts.values()))


def check_neutral(image, rects):
    slider = rects["slider"]
    if slider[3] - slider[1] != SLIDER_HEIGHT:
        return "the slider is %d pixels high, not %d" % (slider[3] - slider[1], SLIDER_HEIGHT)
    fill, share = track_fill(image, rects)
    if share < MIN_FILL_SHARE:
        return "the track is not filled with one colour: %r covers %.2f" % (fill, share)
    if near(fill, ANIMATE_RED):
        return "the track shows the animate colour while animate mode is off"
    face_counts = colours(image, rects["thumb"])
    face = face_counts.most_common(1)[0][0]
    text = sum(n for c, n in face_counts.items() if sum(face) - sum(c) >= TEXT_DARKER_BY * 3)
    if text < MIN_TEXT_PIXELS:
        return "the thumb shows no text on its face %r" % (face,)
    return None


def check_animate(image, rects):
    fill, share = track_fill(image, rects)
    if share < MIN_FILL_SHARE or not near(fill, ANIMATE_RED):
        return "in animate mode the track should be %r, it is %r over %.2f" % (ANIMATE_RED, fill, share)
    return None


def read_rects(lines):
    rects = {}
    deadline = time.time() + READY_TIMEOUT_S
    while True:
        line = read_line(lines, deadline)
        if not line or line.startswith("error"):
            fail("the probe found no time slider: %r" % line)
        words = line.split()
        if words[0] == "ready":
            return rects
        rects[words[0]] = tuple(int(w) for w in words[1:5])


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    winerun, probe_exe = sys.argv[1], sys.argv[2]
    out_dir = sys.argv[3] if len(sys.argv) > 3 else None
    require_display()

    probe, lines = start_probe(winerun, probe_exe)
    try:
        rects = read_rects(lines)
        if set(rects) != {"slider", "thumb", "prev", "next"}:
            fail("expected the slider, thumb and arrow rectangles, got %r" % rects)
        region = lambda image: crop(image, rects["slider"])  # noqa: E731
        capture_when_still(region, lambda image: check_neutral(image, rects), "the slider never stopped changing",
                           out_dir, "time_slider_actual.png")

        probe.stdin.write(b"animate\n")
        probe.stdin.flush()
        if read_line(lines, time.time() + READY_TIMEOUT_S) != "ready":
            fail("the probe did not switch animate mode on")
        capture_when_still(region, lambda image: check_animate(image, rects), "the slider never stopped changing",
                           out_dir, "time_slider_animate_actual.png")
        close_probe(probe, lines)
    finally:
        stop_probe(probe)
    print("time slider: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
