#!/usr/bin/env python3
"""Renders in the real program and looks at the frame buffer as a user does.

usage: render_command_screenshot.py WINERUN PROBE_EXE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo with the test renderer in its plug-in folder, sends the main
window's render command and the command that shows the last rendering, and
prints the screen rectangle of the frame buffer's client area.  This script
grabs the X screen with xwd, turns it into a PPM with ImageMagick and checks
every pixel against the test renderer's picture of frame 0 at the default
output size (red ramps with x, green with y, no blue).  The probe then opens
the render dialog beside the frame and asks it to grow wider: its width
must snap back, each of its rollup pages must show a title (text drawn
over the title bar) and its copy and lock-view buttons their images.  On a failure the capture is written to OUTPUT_DIR as
render_command_actual.png or render_dialog_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, close_probe, colours, crop, fail,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 180
WIDTH = 640  # the default production output size
HEIGHT = 480
# 16-bit channels shown in 8 bits may round either way.
TOLERANCE = 1


def expected_pixel(x, y):
    """The test renderer's frame-0 pixel in 8 bits."""
    return (x * 65535 // (WIDTH - 1)) >> 8, (y * 65535 // (HEIGHT - 1)) >> 8, 0


def check_frame(image, rect):
    """None when the rectangle shows the renderer's picture, else what differs."""
    width, height, pixels = image
    left, top, right, bottom = rect
    if right - left < WIDTH or bottom - top < HEIGHT or left + WIDTH > width or top + HEIGHT > height:
        return "the frame window %r does not show the whole %dx%d frame on screen" % (rect, WIDTH, HEIGHT)
    differing = 0
    first = None
    for y in range(HEIGHT):
        row = ((top + y) * width + left) * 3
        for x in range(WIDTH):
            at = row + x * 3
            got = (pixels[at], pixels[at + 1], pixels[at + 2])
            want = expected_pixel(x, y)
            if any(abs(g - w) > TOLERANCE for g, w in zip(got, want)):
                differing += 1
                if first is None:
                    first = (x, y, got, want)
    if differing:
        return "%d pixels differ from the renderer's picture; first at %r" % (differing, first)
    return None


# The render dialog's pages: renderer assignment and common parameters.
MIN_PAGES = 2
# A title's text: this many pixels of colours other than the bar's own.
MIN_TITLE_TEXT_PIXELS = 15


def check_titles(image, titles):
    """None when every title bar shows some text, else what is missing."""
    for name, rect in titles:
        counts = colours(image, rect)
        if not counts:
            return "%s %r is off the screen" % (name, rect)
        bar, _ = counts.most_common(1)[0]
        text = sum(n for colour, n in counts.items() if colour != bar)
        if text < MIN_TITLE_TEXT_PIXELS:
            return "%s %r shows no title (%d text pixels)" % (name, rect, text)
    return None


# A lock or copy image inside a button: this many pixels of colours other
# than the face's, inside the button's edges (this many pixels wide).
MIN_IMAGE_PIXELS = 10
BUTTON_EDGE = 3


def check_images(image, buttons):
    """None when every button shows an image inside its edges, else which not."""
    for name, (left, top, right, bottom) in buttons:
        inside = (left + BUTTON_EDGE, top + BUTTON_EDGE, right - BUTTON_EDGE, bottom - BUTTON_EDGE)
        counts = colours(image, inside)
        if not counts:
            return "%s %r is off the screen" % (name, inside)
        face, _ = counts.most_common(1)[0]
        drawn = sum(n for colour, n in counts.items() if colour != face)
        if drawn < MIN_IMAGE_PIXELS:
            return "%s %r shows no image (%d pixels)" % (name, inside, drawn)
    return None


def check_dialog(probe, lines, out_dir):
    found = ask_probe(probe, lines, "dialog", READY_TIMEOUT_S, "the render dialog did not open")
    if "dialog" not in found or "widths" not in found:
        fail("the probe did not describe the render dialog: %r" % found)
    before, after = (int(w) for w in found["widths"])
    if before != after:
        fail("the render dialog grew from %d to %d pixels wide; only its height may change" % (before, after))
    titles = sorted((name, rect_of([name] + words)) for name, words in found.items() if name.startswith("title"))
    if len(titles) < MIN_PAGES:
        fail("the render dialog shows %d page titles, not %d" % (len(titles), MIN_PAGES))
    buttons = sorted((name, rect_of([name] + words)) for name, words in found.items() if name.startswith("image"))
    if len(buttons) != 2:
        fail("the probe found %d of the dialog's lock and copy buttons, not 2" % len(buttons))
    dialog = rect_of(["dialog"] + found["dialog"])
    capture_when_still(lambda image: crop(image, dialog),
                       lambda image: check_titles(image, titles) or check_images(image, buttons),
                       "the render dialog never stopped changing", out_dir, "render_dialog_actual.png")


def main():
    winerun, probe_exe, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE"])
    with running_probe(winerun, probe_exe) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe saw no rendering")
        frames = [rect_of(words) for words in found if words[0] == "frame"]
        if not frames:
            fail("the probe printed no frame rectangle")
        frame = frames[-1]
        capture_when_still(lambda image: image[2], lambda image: check_frame(image, frame),
                           "the frame never stopped changing", out_dir, "render_command_actual.png")
        check_dialog(probe, lines, out_dir)
        close_probe(probe, lines)
    print("OK: the frame buffer shows the test renderer's picture; the render dialog its page titles and images")
    return 0


if __name__ == "__main__":
    sys.exit(main())
