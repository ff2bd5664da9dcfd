#!/usr/bin/env python3
"""Draws the main toolbar's icon file.

usage: make-toolbar-icons.py OUTPUT_DIR

Writes Maintoolbar16.bmp (a 24-bit strip of 16 x 15 pictures side by side,
picture n at x = 16 n) and Maintoolbar16Mask.bmp (1 bit: white where the
strip is transparent), the pair the icon loader reads from the UI
directory.  The pictures are drawn here from a few shapes, so that a
changed picture is a changed line of this script; the BMP files beside the
program are its output, committed as data (status/art/).  An odd index is
the disabled look of the even one before it unless it has a picture of its
own.
"""
import math
import os
import struct
import sys

WIDTH = 16
HEIGHT = 15
COUNT = 97

INK = (24, 24, 24)
GREY = (112, 112, 112)
RED = (200, 40, 40)
GREEN = (30, 150, 50)
BLUE = (40, 80, 200)
YELLOW = (230, 190, 30)
WHITE = (255, 255, 255)
TEAL = (20, 140, 150)


class Picture:
    """One 16 x 15 picture: None is a transparent pixel."""

    def __init__(self):
        self.pixels = [[None] * WIDTH for _ in range(HEIGHT)]

    def dot(self, x, y, colour=INK):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.pixels[y][x] = colour

    def line(self, x0, y0, x1, y1, colour=INK, dash=0):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            if dash and (i // dash) % 2:
                continue
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def rect(self, x0, y0, x1, y1, colour=INK, dash=0):
        self.line(x0, y0, x1, y0, colour, dash)
        self.line(x1, y0, x1, y1, colour, dash)
        self.line(x1, y1, x0, y1, colour, dash)
        self.line(x0, y1, x0, y0, colour, dash)

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, colour)

    def arc(self, cx, cy, r, start, end, colour=INK, dash=0):
        """Degrees counter-clockwise from east, y up on screen."""
        steps = max(8, int(abs(end - start) / 6))
        for i in range(steps + 1):
            if dash and (i // dash) % 2:
                continue
            a = math.radians(start + (end - start) * i / steps)
            self.dot(round(cx + r * math.cos(a)), round(cy - r * math.sin(a)), colour)

    def disc(self, cx, cy, r, colour):
        for y in range(HEIGHT):
            for x in range(WIDTH):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.5:
                    self.dot(x, y, colour)

    def head(self, x, y, direction, colour=INK, size=2):
        """An arrow head with its point at (x, y) looking along direction."""
        dx, dy = direction
        for i in range(1, size + 1):
            if dx:
                self.line(x - dx * i, y - i, x - dx * i, y + i, colour)
            else:
                self.line(x - i, y - dy * i, x + i, y - dy * i, colour)

    def text(self, x, y, word, colour=INK):
        for ch in word:
            rows = FONT[ch]
            for j, row in enumerate(rows):
                for i, bit in enumerate(row):
                    if bit == "#":
                        self.dot(x + i, y + j, colour)
            x += len(rows[0]) + 1

    def greyed(self):
        grey = Picture()
        for y in range(HEIGHT):
            for x in range(WIDTH):
                p = self.pixels[y][x]
                if p is not None:
                    level = (p[0] * 30 + p[1] * 59 + p[2] * 11) // 100
                    grey.pixels[y][x] = (GREY[0] + level // 4,) * 3
        return grey


# A 3 x 5 font for the axis and help pictures.
FONT = {
    "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."],
    "Z": ["###", "..#", ".#.", "#..", "###"],
    "?": ["##.", "..#", ".#.", "...", ".#."],
}


def draw_undo(p):
    for a in range(0, 181, 5):
        r = math.radians(a)
        for rad in (4, 5):
            p.dot(round(8 + rad * math.cos(r)), round(10 - rad * math.sin(r)))
    p.line(0, 10, 6, 10)
    p.line(1, 11, 5, 11)
    p.line(2, 12, 4, 12)
    p.dot(3, 13)


def draw_redo(p):
    draw_undo(p)
    p.pixels = [list(reversed(row)) for row in p.pixels]


def draw_chain(p, broken):
    p.rect(1, 5, 7, 9)
    p.rect(2, 6, 6, 8)
    p.rect(8, 5, 14, 9) if not broken else p.rect(9, 5, 15, 9)
    p.rect(9, 6, 13, 8) if not broken else p.rect(10, 6, 14, 8)
    if broken:
        p.line(7, 1, 8, 3, RED)
        p.line(7, 11, 8, 13, RED)
    else:
        p.line(5, 7, 10, 7, INK)


def draw_bind(p):
    draw_chain(p, False)
    for x in range(0, 16):
        p.dot(x, 12 + round(math.sin(x * 0.9)), BLUE)
    p.disc(12, 2, 1.5, BLUE)


def draw_cursor(p, colour=WHITE):
    outline = [(3, 1), (3, 12), (6, 9), (8, 13), (10, 12), (8, 8), (12, 8), (3, 1)]
    for (x0, y0), (x1, y1) in zip(outline, outline[1:]):
        p.line(x0, y0, x1, y1)
    for y in range(3, 11):
        for x in range(4, 11):
            if p.pixels[y][x] is None and inside_cursor(x, y):
                p.dot(x, y, colour)


def inside_cursor(x, y):
    return x >= 4 and y >= 3 and x - 3 < (y - 1) * 0.9 and not (y >= 9 and x >= 7) and y <= 10


def draw_region(p, shape):
    if shape == "rect":
        p.rect(1, 2, 14, 12, INK, dash=2)
    elif shape == "circle":
        p.arc(8, 7, 6, 0, 360, INK, dash=2)
    else:
        points = [(1, 3), (10, 1), (14, 7), (7, 13), (2, 10), (1, 3)]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            p.line(x0, y0, x1, y1, INK, dash=2)
    p.fill(6, 6, 9, 8, BLUE)


def draw_select_by_name(p):
    p.rect(1, 1, 11, 13)
    p.fill(2, 2, 10, 12, WHITE)
    for y in (4, 7, 10):
        p.line(3, y, 9, y)
    p.line(13, 3, 13, 11, BLUE)
    p.head(13, 13, (0, 1), BLUE)


def draw_move(p):
    p.line(7, 1, 7, 13)
    p.line(1, 7, 13, 7)
    p.head(7, 1, (0, -1))
    p.head(7, 13, (0, 1))
    p.head(1, 7, (-1, 0))
    p.head(13, 7, (1, 0))
    p.fill(6, 6, 8, 8, BLUE)


def draw_rotate(p):
    p.arc(7, 7, 5, 30, 330)
    p.arc(7, 7, 4, 30, 330)
    p.head(12, 4, (0, -1), INK)
    p.fill(6, 6, 8, 8, BLUE)


def draw_scale(p, kind):
    if kind == "uniform":
        p.rect(1, 1, 13, 13)
        p.fill(2, 7, 7, 12, BLUE)
        p.line(7, 7, 12, 2)
        p.head(12, 2, (1, 0), INK, 1)
    elif kind == "nonuniform":
        p.rect(1, 4, 14, 10)
        p.fill(2, 5, 6, 9, BLUE)
        p.line(7, 7, 13, 7)
        p.head(13, 7, (1, 0))
    else:
        p.rect(4, 1, 10, 13)
        p.fill(5, 8, 9, 12, BLUE)
        p.line(1, 7, 3, 7)
        p.line(11, 7, 13, 7)
        p.head(3, 7, (1, 0), INK, 1)
        p.head(11, 7, (-1, 0), INK, 1)


def draw_center(p, kind):
    if kind == "pivot":
        for cx, cy in ((4, 4), (11, 10)):
            p.rect(cx - 3, cy - 3, cx + 3, cy + 3)
            p.fill(cx - 1, cy - 1, cx + 1, cy + 1, RED)
    elif kind == "selection":
        p.rect(1, 1, 6, 6)
        p.rect(8, 8, 13, 13)
        p.line(7, 3, 7, 11, RED)
        p.line(3, 7, 11, 7, RED)
    else:
        p.line(2, 12, 13, 12)
        p.line(2, 12, 2, 1)
        p.head(2, 1, (0, -1), INK, 1)
        p.head(13, 12, (1, 0), INK, 1)
        p.fill(1, 11, 3, 13, RED)
        p.rect(6, 3, 11, 8, GREY)


AXIS_COLOURS = {"X": RED, "Y": GREEN, "Z": BLUE}


def draw_axis(p, name):
    p.text(6, 5, name, INK)
    p.line(2, 12, 13, 12, AXIS_COLOURS[name])
    p.line(2, 13, 13, 13, AXIS_COLOURS[name])


def draw_plane(p, names):
    p.text(3, 4, names[0], AXIS_COLOURS[names[0]])
    p.text(9, 4, names[1], AXIS_COLOURS[names[1]])
    p.line(1, 12, 14, 12)


def draw_manipulate(p):
    draw_cursor(p)
    p.arc(11, 11, 3, 0, 360, GREEN)
    p.dot(11, 11, GREEN)


def draw_mirror(p):
    p.line(7, 0, 7, 14, BLUE, dash=2)
    triangle = [(5, 2), (5, 12), (1, 12), (5, 2)]
    for (x0, y0), (x1, y1) in zip(triangle, triangle[1:]):
        p.line(x0, y0, x1, y1)
    for (x0, y0), (x1, y1) in zip(triangle, triangle[1:]):
        p.line(14 - x0, y0, 14 - x1, y1, GREY)
    p.fill(2, 10, 4, 11, INK)


def draw_array(p):
    for x in (1, 6, 11):
        for y in (1, 9):
            p.rect(x, y, x + 3, y + 3)
    p.fill(2, 2, 3, 3, BLUE)


def draw_snapshot(p):
    for i, colour in enumerate((GREY, GREY, INK)):
        p.rect(1 + 4 * i, 9 - 4 * i, 5 + 4 * i, 13 - 4 * i, colour)
    p.fill(10, 2, 12, 4, BLUE)


def draw_align(p):
    p.rect(1, 6, 6, 13)
    p.rect(9, 1, 14, 8)
    p.line(0, 13, 15, 13, RED)
    p.line(11, 10, 11, 12, RED)


def draw_normal_align(p):
    p.line(1, 12, 14, 12)
    p.line(7, 12, 7, 2, RED)
    p.head(7, 2, (0, -1), RED)
    p.line(2, 13, 13, 13)


def draw_place_highlight(p):
    p.disc(7, 8, 4, YELLOW)
    p.arc(7, 8, 4, 0, 360)
    for a in range(0, 360, 45):
        r = math.radians(a)
        p.dot(round(7 + 6 * math.cos(r)), round(8 - 6 * math.sin(r)), INK)


def draw_track_view(p):
    p.rect(0, 1, 15, 13)
    p.fill(1, 2, 14, 12, WHITE)
    p.line(1, 5, 14, 5, GREY)
    p.line(1, 9, 14, 9, GREY)
    points = [(2, 11), (5, 4), (9, 9), (13, 3)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        p.line(x0, y0, x1, y1, RED)


def draw_material_editor(p):
    for cx, cy, colour in ((4, 4, RED), (11, 4, GREEN), (4, 11, BLUE), (11, 11, YELLOW)):
        p.disc(cx, cy, 3, colour)
        p.arc(cx, cy, 3, 200, 340)
        p.dot(cx - 1, cy - 1, WHITE)


def draw_teapot(p, accent):
    p.disc(7, 9, 4, accent)
    p.arc(7, 9, 4, 0, 360)
    p.line(5, 4, 9, 4)
    p.line(7, 3, 7, 4)
    p.line(11, 8, 14, 5)
    p.arc(3, 9, 2, 90, 270)
    p.line(3, 13, 11, 13)


def draw_render_last(p):
    draw_teapot(p, YELLOW)
    p.line(0, 1, 4, 1, GREEN)
    p.head(4, 1, (1, 0), GREEN, 1)


def draw_quick_render(p, accent, mark=None):
    draw_teapot(p, accent)
    p.line(13, 0, 11, 3, RED)
    p.line(11, 3, 14, 3, RED)
    p.line(14, 3, 12, 6, RED)
    if mark:
        p.fill(0, 0, 2, 2, mark)


def draw_help(p):
    draw_cursor(p)
    p.text(11, 9, "?", BLUE)


def draw_align_camera(p):
    p.fill(2, 5, 9, 10, INK)
    p.line(10, 7, 14, 4)
    p.line(10, 8, 14, 11)
    p.line(14, 4, 14, 11)
    p.disc(4, 3, 1.5, INK)
    p.disc(8, 3, 1.5, INK)
    p.line(1, 13, 14, 13, RED)


def draw_align_view(p):
    p.rect(0, 2, 15, 12)
    p.rect(4, 5, 11, 10, BLUE)
    p.line(7, 7, 8, 7, RED)


def draw_spacing(p):
    points = [(1, 12), (4, 5), (9, 3), (14, 6)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        p.line(x0, y0, x1, y1, GREY)
    for x, y in points:
        p.fill(x - 1, y - 1, x + 1, y + 1, BLUE)
        p.rect(x - 1, y - 1, x + 1, y + 1)


def draw_schematic(p):
    p.rect(5, 0, 10, 4)
    p.rect(0, 10, 5, 14)
    p.rect(10, 10, 15, 14)
    p.line(7, 5, 7, 7)
    p.line(2, 7, 13, 7)
    p.line(2, 7, 2, 9)
    p.line(13, 7, 13, 9)
    p.fill(6, 1, 9, 3, TEAL)


DRAWN = {
    0: draw_undo,
    2: draw_redo,
    4: lambda p: draw_quick_render(p, TEAL, BLUE),
    6: lambda p: draw_chain(p, True),
    8: draw_bind,
    10: draw_cursor,
    12: lambda p: draw_region(p, "rect"),
    14: lambda p: draw_region(p, "circle"),
    16: lambda p: draw_region(p, "fence"),
    18: draw_select_by_name,
    20: draw_move,
    22: draw_rotate,
    24: lambda p: draw_scale(p, "uniform"),
    26: lambda p: draw_scale(p, "nonuniform"),
    28: lambda p: draw_scale(p, "squash"),
    30: lambda p: draw_center(p, "pivot"),
    32: lambda p: draw_center(p, "selection"),
    34: lambda p: draw_center(p, "transform"),
    36: lambda p: draw_axis(p, "X"),
    38: lambda p: draw_axis(p, "Y"),
    40: lambda p: draw_axis(p, "Z"),
    42: lambda p: draw_plane(p, "XY"),
    44: lambda p: draw_plane(p, "YZ"),
    46: lambda p: draw_plane(p, "ZX"),
    48: draw_manipulate,
    50: draw_mirror,
    52: draw_array,
    54: draw_snapshot,
    56: draw_align,
    58: draw_normal_align,
    60: draw_place_highlight,
    62: draw_track_view,
    64: draw_material_editor,
    66: lambda p: draw_teapot(p, YELLOW),
    68: draw_render_last,
    70: lambda p: draw_quick_render(p, YELLOW),
    72: draw_help,
    73: draw_align_camera,
    75: draw_align_view,
    76: lambda p: draw_quick_render(p, GREY, GREEN),
    84: draw_spacing,
    92: draw_schematic,
    96: draw_manipulate,
}
# Pictures whose odd neighbour is not their disabled look.
STANDALONE = {72, 73, 75, 92, 96}


def pictures():
    made = [Picture() for _ in range(COUNT)]
    for index, draw in DRAWN.items():
        draw(made[index])
        if index % 2 == 0 and index not in STANDALONE and index + 1 < COUNT and index + 1 not in DRAWN:
            made[index + 1] = made[index].greyed()
    return made


def bmp(width, height, bits, row_bytes, palette=b""):
    header_size = 14 + 40 + len(palette)
    image = b"".join(row_bytes(y).ljust((len(row_bytes(y)) + 3) // 4 * 4, b"\0") for y in reversed(range(height)))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(image), 2835, 2835,
                       len(palette) // 4, 0)
    return struct.pack("<2sIHHI", b"BM", header_size + len(image), 0, 0, header_size) + info + palette + image


def write_strip(made, picture_width, height, out_dir, name):
    """Writes the pictures side by side as NAME.bmp (24-bit) and NAMEMask.bmp
    (1-bit, set where a picture is transparent)."""
    width = picture_width * len(made)
    # Transparent pixels get the loader's key colour too, for readers that
    # go by the corner pixel.
    key = (255, 0, 255)

    def colour_row(y):
        row = bytearray()
        for p in made:
            for x in range(picture_width):
                r, g, b = p.pixels[y][x] or key
                row += bytes((b, g, r))
        return bytes(row)

    def mask_row(y):
        row = bytearray((width + 7) // 8)
        for i, p in enumerate(made):
            for x in range(picture_width):
                if p.pixels[y][x] is None:
                    at = i * picture_width + x
                    row[at // 8] |= 0x80 >> (at % 8)
        return bytes(row)

    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    with open(os.path.join(out_dir, name + ".bmp"), "wb") as f:
        f.write(bmp(width, height, 24, colour_row))
    with open(os.path.join(out_dir, name + "Mask.bmp"), "wb") as f:
        f.write(bmp(width, height, 1, mask_row, palette))


def write(out_dir):
    made = pictures()
    assert len(made) == COUNT
    write_strip(made, WIDTH, HEIGHT, out_dir, "Maintoolbar16")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write(sys.argv[1])
