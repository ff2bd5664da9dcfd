#!/usr/bin/env python3
"""Renders in the real program and looks at the frame buffer as a user does.

usage: render_command_screenshot.py WINERUN PROBE_EXE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo with the test renderer in its plug-in folder, sends the main
window's render command and the command that shows the last rendering, and
prints the screen rectangle of the frame buffer's client area.  This script
grabs the X screen with xwd, turns it into a PPM with ImageMagick and checks
every pixel against the test renderer's picture of frame 0 at the default
output size (red ramps with x, green with y, no blue).  On a failure the
capture is written to OUTPUT_DIR as render_command_actual.png.
"""
import os
import queue
import subprocess
import sys
import threading
import time

READY_TIMEOUT_S = 180
STABLE_TIMEOUT_S = 30
CAPTURE_INTERVAL_S = 0.5
WIDTH = 640  # the default production output size
HEIGHT = 480
# 16-bit channels shown in 8 bits may round either way.
TOLERANCE = 1


def convert_tool():
    # A stand-in named convert may come first on the PATH; ImageMagick's
    # own lives in /usr/bin.
    return "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def fail(message, image=None, out_dir=None):
    if image is not None and out_dir:
        path = os.path.join(out_dir, "render_command_actual.png")
        width, height, pixels = image
        header = b"P6\n%d %d\n255\n" % (width, height)
        subprocess.run([convert_tool(), "ppm:-", path], input=header + pixels, check=False)
        message += " (capture: %s)" % path
    print("FAIL: " + message)
    sys.exit(1)


def parse_ppm(data):
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + width * height * 3]


def capture():
    xwd = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, check=True).stdout
    ppm = subprocess.run([convert_tool(), "xwd:-", "ppm:-"], input=xwd, capture_output=True, check=True).stdout
    return parse_ppm(ppm)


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


def start_reader(probe):
    lines = queue.Queue()

    def pump():
        for raw in probe.stdout:
            lines.put(raw.decode(errors="replace").strip())
        lines.put(None)

    threading.Thread(target=pump, daemon=True).start()
    return lines


def read_line(lines, deadline):
    try:
        return lines.get(timeout=max(0.0, deadline - time.time())) or ""
    except queue.Empty:
        return ""


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    winerun, probe_exe = sys.argv[1], sys.argv[2]
    out_dir = sys.argv[3] if len(sys.argv) > 3 else None
    if not os.environ.get("DISPLAY"):
        fail("no X display: run the tests through tools/test.sh")

    probe = subprocess.Popen([winerun, probe_exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    lines = start_reader(probe)
    try:
        frame = None
        deadline = time.time() + READY_TIMEOUT_S
        while True:
            line = read_line(lines, deadline)
            if not line or line.startswith("error"):
                fail("the probe saw no rendering: %r" % line)
            words = line.split()
            if words[0] == "ready":
                break
            if words[0] == "frame":
                frame = tuple(int(w) for w in words[1:5])
        if frame is None:
            fail("the probe printed no frame rectangle")

        # Look again until two captures in a row agree and show the picture.
        previous, image, problem = None, None, "the frame never stopped changing"
        deadline = time.time() + STABLE_TIMEOUT_S
        while time.time() < deadline:
            image = capture()
            if previous is not None and image[2] == previous[2]:
                problem = check_frame(image, frame)
                if problem is None:
                    break
            previous = image
            time.sleep(CAPTURE_INTERVAL_S)
        else:
            fail(problem, image, out_dir)

        probe.stdin.write(b"quit\n")
        probe.stdin.flush()
        probe.wait(timeout=90)
        rest = []
        while True:
            line = read_line(lines, time.time() + 5)
            if not line:
                break
            rest.append(line)
        if probe.returncode != 0:
            fail("the program did not close cleanly: %s" % " / ".join(rest))
    finally:
        if probe.poll() is None:
            probe.kill()
    print("OK: the frame buffer shows the test renderer's picture")
    return 0


if __name__ == "__main__":
    sys.exit(main())
