#!/usr/bin/env python3
"""Reads back on the host what the render session writes under Wine.

usage: check_rendered_files.py WINERUN WRITER_EXE

The writer (render_files_writer) renders frames 0-3 of the test renderer
into frame0000.bmp ... frame0003.bmp, the same as PNG and TGA, and into one
movie.avi.  ImageMagick's identify must see each file's format, size, depth
and alpha, and compare -metric AE must find 0 pixels differing from the
renderer's picture computed here; ffprobe must see one video stream of four
frames of the size.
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


def picture(frame):
    """The test renderer's frame as 8-bit RGBA rows, top to bottom."""
    blue = to8((frame % 16) * 4096)
    pixels = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            pixels += bytes((to8(x * 65535 // (WIDTH - 1)), to8(y * 65535 // (HEIGHT - 1)), blue, 255))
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


def check_movie(folder, problems):
    probe_movie(os.path.join(folder, "movie.avi"), FRAMES, problems)


def main():
    return run_readback(("identify", "compare", "ffprobe"), "render-readback-", (check_frames, check_movie),
                        "all rendered files read back")


if __name__ == "__main__":
    sys.exit(main())
