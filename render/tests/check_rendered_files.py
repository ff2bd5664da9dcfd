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
from check_images import differing_pixels, identify, run, run_readback, to8  # noqa: E402

WIDTH = 64
HEIGHT = 48
FRAMES = 4


def picture(frame):
    """The test renderer's frame as 8-bit RGBA rows, top to bottom."""
    blue = to8((frame % 16) * 4096)
    pixels = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            pixels += bytes((to8(x * 65535 // (WIDTH - 1)), to8(y * 65535 // (HEIGHT - 1)), blue, 255))
    return bytes(pixels)


def write_pam(path, rgba):
    header = ("P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
              % (WIDTH, HEIGHT)).encode()
    with open(path, "wb") as f:
        f.write(header + rgba)


def check_frames(folder, problems):
    for frame in range(FRAMES):
        expected = os.path.join(folder, "expected%d.pam" % frame)
        write_pam(expected, picture(frame))
        for extension, coder, alpha in (("bmp", "BMP", False), ("png", "PNG", True), ("tga", "TGA", True)):
            name = "frame%04d.%s" % (frame, extension)
            path = os.path.join(folder, name)
            if not os.path.exists(path):
                problems.append("%s was not written" % name)
                continue
            seen = identify(path, coder, problems)
            if seen is None:
                continue
            fmt, width, height, depth, has_alpha = seen[:5]
            if (fmt.rstrip("3"), int(width), int(height), int(depth)) != (coder, WIDTH, HEIGHT, 8):
                problems.append("%s: identify sees %s" % (name, " ".join(seen)))
            if (has_alpha.lower() not in ("false", "undefined")) != alpha:
                problems.append("%s: alpha %s, expected %s" % (name, has_alpha, alpha))
            count = differing_pixels(expected, path, coder, problems)
            if count is not None and count != 0:
                problems.append("%s: %d pixels differ from the renderer's picture" % (name, count))


def check_movie(folder, problems):
    movie = os.path.join(folder, "movie.avi")
    result = run(["ffprobe", "-v", "error", "-count_frames", "-show_entries",
                  "stream=codec_type,width,height,nb_read_frames", "-of", "csv=p=0", movie])
    if result.returncode != 0:
        problems.append("ffprobe failed: %s" % result.stderr.strip())
        return
    streams = [line.split(",") for line in result.stdout.split()]
    if streams != [["video", str(WIDTH), str(HEIGHT), str(FRAMES)]]:
        problems.append("ffprobe sees %r" % streams)


def main():
    return run_readback(("identify", "compare", "ffprobe"), "render-readback-", (check_frames, check_movie),
                        "all rendered files read back")


if __name__ == "__main__":
    sys.exit(main())
