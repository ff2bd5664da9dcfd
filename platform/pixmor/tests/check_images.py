#!/usr/bin/env python3
"""Reads back on the host what the bitmap library writes under Wine.

usage: check_images.py WINERUN WRITER_EXE

The writer (pixmor_picture_writer) puts picture.bmp, picture.png,
picture.tga and a four-frame movie.avi into a fresh folder.  ImageMagick's
identify must see each picture's format, size, depth and alpha, and
compare -metric AE must find 0 pixels differing from the picture computed
here; ffprobe must see one video stream of four frames of the size, and
each frame ffmpeg takes out of it must equal its picture.
"""
import os
import shutil
import subprocess
import sys
import tempfile

WIDTH = 64
HEIGHT = 48
MOVIE_FRAMES = 4
WRITER_TIMEOUT_S = 180


def to8(v16):
    """The library's rounding of a 16-bit channel to 8 bits."""
    return (v16 * 255 + 32767) // 65535


def picture(frame):
    """The writer's picture as 8-bit RGBA rows, top to bottom."""
    pixels = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            pixels += bytes((to8(x * 65535 // (WIDTH - 1)), to8(y * 65535 // (HEIGHT - 1)),
                             to8(0x2000 + frame * 4096), 255))
    return bytes(pixels)


def write_pam(path, rgba):
    header = ("P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
              % (WIDTH, HEIGHT)).encode()
    with open(path, "wb") as f:
        f.write(header + rgba)


def run(args):
    return subprocess.run(args, capture_output=True, text=True, check=False)


def refusal(tool, path, result):
    """Says why ImageMagick gave up, pointing at its policy when that refused."""
    if "not authorized" in result.stderr or "policy" in result.stderr.lower():
        return ("%s %s: ImageMagick's security policy refuses the file (its policy.xml limits "
                "coders and sizes): %s" % (tool, path, result.stderr.strip()))
    return "%s %s failed: %s" % (tool, path, result.stderr.strip())


def identify(path, coder, problems):
    """Format, size, depth and alpha as ImageMagick reads them."""
    result = run(["identify", "-format", "%m %w %h %z %A", "%s:%s" % (coder, path)])
    if result.returncode != 0:
        problems.append(refusal("identify", path, result))
        return None
    return result.stdout.split()


def differing_pixels(expected, actual, coder, problems):
    # compare answers 0 (same), 1 (different) or 2 (error); the count goes
    # to standard error.
    result = run(["compare", "-metric", "AE", expected, "%s:%s" % (coder, actual), "null:"])
    if result.returncode == 2:
        problems.append(refusal("compare", actual, result))
        return None
    return float(result.stderr.split()[0])


# The stills every readback test writes: file extension, ImageMagick coder,
# and whether the file keeps the alpha (BMP carries none).
STILL_FORMATS = (("bmp", "BMP", False), ("png", "PNG", True), ("tga", "TGA", True))


def check_still(path, name, coder, alpha, expected, problems, source="the picture"):
    """ImageMagick must see the still's format, size, 8-bit depth and alpha,
    and find no pixel differing from the expected PAM file."""
    seen = identify(path, coder, problems)
    if seen is None:
        return
    fmt, width, height, depth, has_alpha = seen[:5]
    # A BMP of the 40-byte header is "BMP3" to ImageMagick.
    if (fmt.rstrip("3"), int(width), int(height), int(depth)) != (coder, WIDTH, HEIGHT, 8):
        problems.append("%s: identify sees %s" % (name, " ".join(seen)))
    if (has_alpha.lower() not in ("false", "undefined")) != alpha:
        problems.append("%s: alpha %s, expected %s" % (name, has_alpha, alpha))
    count = differing_pixels(expected, path, coder, problems)
    if count is not None and count != 0:
        problems.append("%s: %d pixels differ from %s" % (name, count, source))


def probe_movie(movie, frames, problems):
    """True when ffprobe sees one video stream of `frames` frames of the size."""
    result = run(["ffprobe", "-v", "error", "-count_frames", "-show_entries",
                  "stream=codec_type,width,height,nb_read_frames", "-of", "csv=p=0", movie])
    if result.returncode != 0:
        problems.append("ffprobe failed: %s" % result.stderr.strip())
        return False
    streams = [line.split(",") for line in result.stdout.split()]
    if streams != [["video", str(WIDTH), str(HEIGHT), str(frames)]]:
        problems.append("ffprobe sees %r" % streams)
        return False
    return True


def check_pictures(folder, problems):
    expected = os.path.join(folder, "expected.pam")
    write_pam(expected, picture(0))
    for extension, coder, alpha in STILL_FORMATS:
        name = "picture." + extension
        check_still(os.path.join(folder, name), name, coder, alpha, expected, problems)


def check_movie(folder, problems):
    movie = os.path.join(folder, "movie.avi")
    if not probe_movie(movie, MOVIE_FRAMES, problems):
        return
    result = subprocess.run(["ffmpeg", "-v", "error", "-i", movie, "-f", "rawvideo", "-pix_fmt", "rgba", "-"],
                            capture_output=True, check=False)
    size = WIDTH * HEIGHT * 4
    if result.returncode != 0 or len(result.stdout) != size * MOVIE_FRAMES:
        problems.append("ffmpeg could not take the frames out: %s" % result.stderr.decode(errors="replace"))
        return
    frames = result.stdout
    for frame in range(MOVIE_FRAMES):
        got = frames[frame * size:(frame + 1) * size]
        want = picture(frame)
        differing = sum(1 for i in range(0, size, 4) if got[i:i + 4] != want[i:i + 4])
        if differing:
            problems.append("movie frame %d: %d pixels differ" % (frame, differing))


def run_readback(tools, prefix, checks, done_text):
    """Runs the writer named on the command line (WINERUN WRITER_EXE) into a
    fresh folder, then each check(folder, problems); answers the exit code."""
    if len(sys.argv) < 3:
        print(sys.modules["__main__"].__doc__)
        return 2
    winerun, writer = sys.argv[1], sys.argv[2]
    for tool in tools:
        if not shutil.which(tool):
            print("%s is missing: tools/setup.sh installs imagemagick and ffmpeg" % tool)
            return 1
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        windows_folder = "Z:" + folder.replace("/", "\\")
        run_result = subprocess.run([winerun, writer, windows_folder], capture_output=True, text=True,
                                    timeout=WRITER_TIMEOUT_S, check=False)
        if run_result.returncode != 0 or "ok" not in run_result.stdout.split():
            print("the writer failed (%d): %s %s" % (run_result.returncode, run_result.stdout, run_result.stderr))
            return 1
        problems = []
        for check in checks:
            check(folder, problems)
        for problem in problems:
            print(problem)
        if problems:
            return 1
        print(done_text)
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    return run_readback(("identify", "compare", "ffprobe", "ffmpeg"), "pixmor-readback-",
                        (check_pictures, check_movie), "all files read back")


if __name__ == "__main__":
    sys.exit(main())
