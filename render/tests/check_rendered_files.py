#!/usr/bin/env python3
"""Reads back on the host what the render session writes under Wine.

usage: check_rendered_files.py WINERUN WRITER_EXE

The writer (render_files_writer) renders frames 0-3 of the test renderer
into frame0000.bmp ... frame0003.bmp, the same as PNG and TGA, and into one
movie.avi.  ImageMagick's identify must see each file's format, size, depth
and alpha, and compare -metric AE must find 0 pixels differing from the
renderer's picture computed here; ffprobe must see one video stream of four
frames of the size.  Frames 0-1 rendered with the effect raising red by
8192 (clamped) and a render element are shot0000.png and shot0001.png, and
the element's pictures (red and green exchanged) shot_TestElement0000.png
and shot_TestElement0001.png.
"""
import os
import sys

# Reuse the bitmap library's readback helpers without leaving a compiled copy
# beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "pixmor", "tests"))
from check_images import (HEIGHT, STILL_FORMATS, WIDTH, check_still, probe_movie, run_readback, to8,  # noqa: E402
                          write_pam)

FRAMES = 4
EFFECT_FRAMES = 2
RED_STEP = 8192


def picture(frame, red_step=0, exchanged=False):
    """The test renderer's frame as 8-bit RGBA rows, top to bottom: with
    red raised by red_step (clamped), or the element's picture with red and
    green exchanged."""
    blue = to8((frame % 16) * 4096)
    pixels = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            red, green = x * 65535 // (WIDTH - 1), y * 65535 // (HEIGHT - 1)
            if exchanged:
                red, green = green, red
            pixels += bytes((to8(min(65535, red + red_step)), to8(green), blue, 255))
    return bytes(pixels)


def check_frames(folder, problems):
    for frame in range(FRAMES):
        expected = os.path.join(folder, "expected%d.pam" % frame)
        write_pam(expected, picture(frame))
        for extension, coder, alpha in STILL_FORMATS:
            name = "frame%04d.%s" % (frame, extension)
            path = os.path.join(folder, name)
            if not os.path.exists(path):
                problems.append("%s was not written" % name)
                continue
            check_still(path, name, coder, alpha, expected, problems, "the renderer's picture")


def check_effect_and_element(folder, problems):
    for frame in range(EFFECT_FRAMES):
        for name, expected_picture in (("shot%04d.png" % frame, picture(frame, red_step=RED_STEP)),
                                       ("shot_TestElement%04d.png" % frame, picture(frame, exchanged=True))):
            expected = os.path.join(folder, name + ".pam")
            write_pam(expected, expected_picture)
            path = os.path.join(folder, name)
            if not os.path.exists(path):
                problems.append("%s was not written" % name)
                continue
            check_still(path, name, "PNG", True, expected, problems, "the rendered picture")


def check_movie(folder, problems):
    probe_movie(os.path.join(folder, "movie.avi"), FRAMES, problems)


def main():
    return run_readback(("identify", "compare", "ffprobe"), "render-readback-", (check_frames, check_movie, check_effect_and_element),
                        "all rendered files read back")


if __name__ == "__main__":
    sys.exit(main())
