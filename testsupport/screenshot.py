"""Host side of the real-program screenshot tests.

A Win32 probe, run in the build's Wine prefix, starts a private copy of the
program and prints lines ("ready" last, or "error ..."); the test grabs the
X screen with xwd (or, composed, through Xlib), reads its pixels (through
ImageMagick where the dump is not the usual 24-bit one), looks again until
the picture is still, and finally tells the probe to "quit".

Each test has an X server of its own (Xvfb, the size of the suite's), so
no other test's windows come into its pictures and the screenshot tests
run beside the rest of the suite.
"""
import atexit
import collections
import contextlib
import ctypes
import os
import queue
import re
import signal
import struct
import subprocess
import sys
import threading
import time

STABLE_TIMEOUT_S = 30
CAPTURE_INTERVAL_S = 0.5


def convert_tool():
    # A stand-in named convert may come first on the PATH; ImageMagick's
    # own lives in /usr/bin.
    return "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def fail(message, image=None, out_dir=None, name="actual.png"):
    """Prints the failure (with the capture written to out_dir/name) and exits 1."""
    if image is not None and out_dir:
        path = os.path.join(out_dir, name)
        width, height, pixels = image
        header = b"P6\n%d %d\n255\n" % (width, height)
        subprocess.run([convert_tool(), "ppm:-", path], input=header + pixels, check=False)
        message += " (capture: %s)" % path
    print("FAIL: " + message)
    sys.exit(1)


def parse_ppm(data):
    """(width, height, RGB bytes) of an 8-bit binary PPM."""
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


# The header of an xwd dump: 25 big-endian 32-bit fields, of which these
# first 20 tell how to read the pixels.
XWD_HEADER = struct.Struct(">20I")
XWD_Z_PIXMAP = 2
XWD_TRUE_COLOR, XWD_DIRECT_COLOR = 4, 5
XWD_COLOR_SIZE = 12


def parse_xwd(data):
    """(width, height, RGB bytes) of an xwd dump whose pixels are 32-bit
    words of 8-bit red, green and blue (what a 24-bit X server gives), or
    None for any other kind."""
    if len(data) < XWD_HEADER.size:
        return None
    (header_size, version, pixmap_format, _depth, width, height, _x_offset, byte_order, _unit, _bit_order, _pad,
     bits_per_pixel, bytes_per_line, visual_class, red_mask, green_mask, blue_mask, _bits_per_rgb, _entries,
     ncolors) = XWD_HEADER.unpack_from(data)
    if (version != 7 or pixmap_format != XWD_Z_PIXMAP or bits_per_pixel != 32
            or visual_class not in (XWD_TRUE_COLOR, XWD_DIRECT_COLOR)
            or (red_mask, green_mask, blue_mask) != (0xff0000, 0xff00, 0xff) or bytes_per_line < width * 4):
        return None
    at = header_size + ncolors * XWD_COLOR_SIZE
    words = data[at:at + bytes_per_line * height]
    if len(words) < bytes_per_line * height:
        return None
    return image_of_words(words, width, height, bytes_per_line, byte_order)


def image_of_words(words, width, height, bytes_per_line, byte_order):
    """(width, height, RGB bytes) of rows of 32-bit words of 8-bit red,
    green and blue, `bytes_per_line` apart; byte order 0 is least
    significant byte first."""
    if bytes_per_line != width * 4:
        words = b"".join(words[y * bytes_per_line:y * bytes_per_line + width * 4] for y in range(height))
    # Blue is the word's lowest byte: first in a least significant byte first dump.
    red, green, blue = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
    rgb = bytearray(width * height * 3)
    rgb[0::3] = words[red::4]
    rgb[1::3] = words[green::4]
    rgb[2::3] = words[blue::4]
    return width, height, bytes(rgb)


class XImage(ctypes.Structure):
    """The leading fields of Xlib's XImage, as far as its pixels need."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


X_ALL_PLANES = 0xFFFFFFFF
X_Z_PIXMAP = 2
_xlib = {}


def read_screen():
    """The screen's pixels as the X server holds them, or None where Xlib
    cannot be loaded or the pixels are not 32-bit words of 8-bit red, green
    and blue.  xwd cannot give these: where top-level windows use colormaps
    other than the screen's (every Wine process makes one of its own), it
    puts the screen together window by window, and a window of a program
    lying over another window of the same program comes out black."""
    if "lib" not in _xlib:
        try:
            lib = ctypes.CDLL("libX11.so.6")
        except OSError:
            lib = None
        if lib:
            lib.XOpenDisplay.restype = ctypes.c_void_p
            lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
            lib.XDefaultRootWindow.restype = ctypes.c_ulong
            lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
            lib.XGetImage.restype = ctypes.POINTER(XImage)
            lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
            lib.XFree.argtypes = [ctypes.c_void_p]
            lib.XDisplayWidth.argtypes = lib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        _xlib["lib"] = lib
        _xlib["display"] = lib.XOpenDisplay(os.environ.get("DISPLAY", "").encode()) if lib else None
    lib, display = _xlib["lib"], _xlib["display"]
    if not display:
        return None
    width, height = lib.XDisplayWidth(display, 0), lib.XDisplayHeight(display, 0)
    image = lib.XGetImage(display, lib.XDefaultRootWindow(display), 0, 0, width, height, X_ALL_PLANES, X_Z_PIXMAP)
    if not image:
        return None
    try:
        header = image.contents
        if (header.bits_per_pixel != 32 or header.bytes_per_line < width * 4
                or (header.red_mask, header.green_mask, header.blue_mask) != (0xff0000, 0xff00, 0xff)):
            return None
        line = header.bytes_per_line
        words = ctypes.string_at(header.data, line * height)
        byte_order = header.byte_order
    finally:
        lib.XFree(image.contents.data)
        lib.XFree(image)
    return image_of_words(words, width, height, line, byte_order)


def grab(window):
    """The image xwd reads of an X window ("-root" for the screen), or None
    when the window cannot be read (unmapped, or gone meanwhile).  The
    usual 24-bit dump is read here; ImageMagick reads any other."""
    args = ["xwd", "-root", "-silent"] if window == "-root" else ["xwd", "-id", window, "-silent"]
    # xwd itself now and then fails a screen grab while a window is going
    # away (an X error on the window it was reading); a second grab reads
    # the screen as it then is.
    for attempt in range(3):
        run = subprocess.run(args, capture_output=True)
        if run.returncode == 0 or window != "-root":
            break
        time.sleep(0.2)
    else:
        run.check_returncode()
    xwd = run.stdout
    if not xwd:
        return None
    image = parse_xwd(xwd)
    if image is not None:
        return image
    ppm = subprocess.run([convert_tool(), "xwd:-", "ppm:-"], input=xwd, capture_output=True, check=True).stdout
    return parse_ppm(ppm)


# A top-level window in `xwininfo -root -children`: id, size and place.
TOP_LEVEL = re.compile(r"^\s+(0x[0-9a-f]+) .*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s")


def paste(screen, image, left, top):
    """The screen image with `image` laid over it at (left, top), clipped."""
    width, height, pixels = screen
    into = bytearray(pixels)
    w, h, rows = image
    x0, x1 = max(0, left), min(width, left + w)
    for y in range(max(0, top), min(height, top + h)):
        source = ((y - top) * w + (x0 - left)) * 3
        into[(y * width + x0) * 3:(y * width + x1) * 3] = rows[source:source + (x1 - x0) * 3]
    return width, height, bytes(into)


def capture(compose=False):
    """The X screen, as xwd puts it together.  Where top-level windows use
    colormaps of their own (each Wine process makes one), xwd shows black
    where a window of a program (a drop-down list, a menu, a dialog) lies
    over another window of the same program.  With `compose` the screen is
    what the X server holds (read through Xlib), as a display shows it;
    without Xlib, each top-level window read on its own is laid over the
    screen, bottom first."""
    if compose:
        screen = read_screen()
        if screen is not None:
            return screen
    screen = grab("-root")
    if not compose:
        return screen
    listing = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    windows = [m.groups() for m in map(TOP_LEVEL.match, listing.splitlines()) if m]
    for window, width, height, left, top in reversed(windows):
        image = grab(window) if int(width) > 1 and int(height) > 1 else None
        if image:
            screen = paste(screen, image, int(left), int(top))
    return screen


SCREEN = "1280x1024x24"
DISPLAY_TIMEOUT_S = 30
PR_SET_PDEATHSIG = 1


def die_with_parent():
    """Runs in the X server's process before it starts: a test killed at
    its time-out takes its server with it."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def start_private_display():
    """Starts an X server of this test's own and points DISPLAY at it (for
    the probe, the program and xwd); the server stops when the test ends."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              preexec_fn=die_with_parent)
    os.close(write_end)
    atexit.register(stop_private_display, server)
    number = b""
    deadline = time.time() + DISPLAY_TIMEOUT_S
    with os.fdopen(read_end, "rb", buffering=0) as pipe:
        while not number.endswith(b"\n") and time.time() < deadline:
            byte = pipe.read(1)
            if not byte:
                break
            number += byte
    if not number.strip().isdigit():
        fail("the private X server did not start")
    os.environ["DISPLAY"] = ":" + number.strip().decode()


def stop_private_display(server):
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


def script_arguments(usage, names):
    """The script's arguments: the ones named (WINERUN, PROBE_EXE ...) and
    the optional output folder for captures last (None when not given).
    Prints the usage and exits 2 when one is missing; starts the test's own
    X server."""
    if len(sys.argv) < 1 + len(names):
        print(usage)
        sys.exit(2)
    start_private_display()
    given = sys.argv[1:1 + len(names)]
    out_dir = sys.argv[1 + len(names)] if len(sys.argv) > 1 + len(names) else None
    return given + [out_dir]


def pixel(image, x, y):
    width, _, pixels = image
    at = (y * width + x) * 3
    return pixels[at], pixels[at + 1], pixels[at + 2]


def crop(image, rect):
    """The rows of (left, top, right, bottom) of the image, joined."""
    width, _, pixels = image
    left, top, right, bottom = rect
    return b"".join(pixels[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom))


def colours(image, rect):
    """How many pixels of each (r, g, b) colour (left, top, right, bottom) holds."""
    left, top, right, bottom = rect
    return collections.Counter(pixel(image, x, y) for y in range(top, bottom) for x in range(left, right))


def dark_pixels_off_axes(image, rect, dark_below, axis_share):
    """(x, y), relative to rect, of the pixels of rect darker than
    dark_below in every channel, less the view's axis lines: the rows and
    columns dark over more than axis_share of the view."""
    left, top, right, bottom = rect
    dark = {(x - left, y - top) for y in range(top, bottom) for x in range(left, right)
            if max(pixel(image, x, y)) < dark_below}
    rows = collections.Counter(y for _, y in dark)
    columns = collections.Counter(x for x, _ in dark)
    axis_rows = {y for y, n in rows.items() if n > axis_share * (right - left)}
    axis_columns = {x for x, n in columns.items() if n > axis_share * (bottom - top)}
    return [(x, y) for x, y in dark if y not in axis_rows and x not in axis_columns]


def changed_pixels(before, after, width):
    """(x, y, rgb after) of every pixel that differs between two crops of
    the same width."""
    out = []
    for i in range(0, len(before), 3):
        if before[i:i + 3] != after[i:i + 3]:
            n = i // 3
            out.append((n % width, n // width, tuple(after[i:i + 3])))
    return out


def start_probe(winerun, probe_exe, args=()):
    """The running probe (given `args`) and its lines, read by a thread so
    that waiting can time out."""
    probe = subprocess.Popen([winerun, probe_exe] + list(args), stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    lines = queue.Queue()

    def pump():
        for raw in probe.stdout:
            lines.put(raw.decode(errors="replace").strip())
        lines.put(None)

    threading.Thread(target=pump, daemon=True).start()
    return probe, lines


def read_line(lines, deadline):
    """The probe's next line, or "" at its end or the deadline."""
    try:
        return lines.get(timeout=max(0.0, deadline - time.time())) or ""
    except queue.Empty:
        return ""


def read_until_ready(lines, timeout_s, what):
    """The probe's lines before "ready", each split into words; fails with
    `what` and the line when the probe prints an error or ends first."""
    found = []
    deadline = time.time() + timeout_s
    while True:
        line = read_line(lines, deadline)
        if not line or line.startswith("error"):
            fail("%s: %r" % (what, line))
        words = line.split()
        if words[0] == "ready":
            return found
        found.append(words)


def rect_of(words):
    """The rectangle of a probe line "name left top right bottom"."""
    return tuple(int(w) for w in words[1:5])


def panel_and_slots(found):
    """The viewport panel's rectangle and its four slots' in reading order
    (top row first), from the lines of a probe that printed one "panel" and
    four "slot" lines; fails otherwise."""
    panels = [rect_of(words) for words in found if words[0] == "panel"]
    slots = sorted((rect_of(words) for words in found if words[0] == "slot"), key=lambda r: (r[1], r[0]))
    if len(panels) != 1 or len(slots) != 4:
        fail("expected a panel and four slots, got %r and %r" % (panels, slots))
    return panels[0], slots


def tell_probe(probe, lines, command, timeout_s, what):
    """Sends the probe a command line and waits for its "ready"; fails with
    `what` when it does not come."""
    probe.stdin.write(command.encode() + b"\n")
    probe.stdin.flush()
    if read_line(lines, time.time() + timeout_s) != "ready":
        fail(what)


def ask_probe(probe, lines, command, timeout_s, what):
    """Sends the probe a command line and answers the lines it prints up to
    its "ready", by their first word; fails with `what` when "ready" does
    not come."""
    probe.stdin.write(command.encode() + b"\n")
    probe.stdin.flush()
    return {words[0]: words[1:] for words in read_until_ready(lines, timeout_s, what)}


# A popup menu is drawn light, with dark text: its pixels at least this
# light (every channel) or this dark.
MENU_LIGHT = 170
MENU_DARK = 90


def menu_check(rect, min_text_pixels):
    """A check that the menu in `rect` is drawn light with some dark text."""
    def check(image):
        counts = colours(image, rect)
        total = sum(counts.values())
        light = sum(n for c, n in counts.items() if min(c) >= MENU_LIGHT)
        dark = sum(n for c, n in counts.items() if max(c) <= MENU_DARK)
        if light * 2 < total:
            return "the menu is not drawn light (%d of %d pixels)" % (light, total)
        if dark < min_text_pixels:
            return "the menu shows no text (%d dark pixels)" % dark
        return None
    return check


def capture_when_still(region, check, never_still, out_dir, name, compose=False):
    """Captures until two captures in a row agree in region(image) and
    check(image) finds nothing wrong (None); fails with the last problem
    when that does not happen in time.  `compose` as capture's."""
    previous, image, problem = None, None, never_still
    deadline = time.time() + STABLE_TIMEOUT_S
    while time.time() < deadline:
        image = capture(compose)
        current = region(image)
        if current == previous:
            problem = check(image)
            if problem is None:
                return image
        previous = current
        time.sleep(CAPTURE_INTERVAL_S)
    fail(problem, image, out_dir, name)
    return None


def close_probe(probe, lines):
    """Tells the probe to close its copy of the program; fails when that
    copy does not end cleanly."""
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


@contextlib.contextmanager
def running_probe(winerun, probe_exe, args=()):
    """The started probe and its lines; after a failure too the probe closes
    its copy of the program."""
    probe, lines = start_probe(winerun, probe_exe, args)
    try:
        yield probe, lines
    finally:
        stop_probe(probe)


def stop_probe(probe):
    """After a failure too the probe closes its copy of the program."""
    if probe.poll() is None:
        try:
            probe.stdin.write(b"quit\n")
            probe.stdin.flush()
            probe.wait(timeout=60)
        except (OSError, subprocess.TimeoutExpired):
            probe.kill()
            probe.wait()
