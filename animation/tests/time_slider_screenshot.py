#!/usr/bin/env python3
"""Looks at the real program's time slider as a user sees it.

usage: time_slider_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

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
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, crop, fail, read_until_ready, rect_of,  # noqa: E402
                        running_probe, script_arguments, tell_probe)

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


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        rects = {words[0]: rect_of(words) for words in read_until_ready(lines, READY_TIMEOUT_S,
                                                                        "the probe found no time slider")}
        if set(rects) != {"slider", "thumb", "prev", "next"}:
            fail("expected the slider, thumb and arrow rectangles, got %r" % rects)
        region = lambda image: crop(image, rects["slider"])  # noqa: E731
        capture_when_still(region, lambda image: check_neutral(image, rects), "the slider never stopped changing",
                           out_dir, "time_slider_actual.png")

        tell_probe(probe, lines, "animate", READY_TIMEOUT_S, "the probe did not switch animate mode on")
        capture_when_still(region, lambda image: check_animate(image, rects), "the slider never stopped changing",
                           out_dir, "time_slider_animate_actual.png")
        close_probe(probe, lines)
    print("time slider: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
