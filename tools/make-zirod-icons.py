#!/usr/bin/env python3
"""Draws the material editor's tool icon file.

usage: make-zirod-icons.py OUTPUT_DIR

Writes ZirodTools16.bmp (a 24-bit strip of 41 pictures of 16 x 15 side by
side) and ZirodTools16Mask.bmp (1 bit: white where the strip is
transparent), read by the editor from the UI directory for its fly-offs:
pictures 0-3 the sample object (sphere, cylinder, box, the sample-object
file), 4-7 the sample UV tiling (1 x 1 to 4 x 4), 8-23 the effects channels
0 to 15, 24-26 the preview (make, view, rename); the rest are left empty.  The drawing helpers are those of the
main toolbar's script; the BMP files are committed as data (zirod/art/).
"""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location("toolbar_icons", os.path.join(HERE, "make-toolbar-icons.py"))
icons = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(icons)

Picture = icons.Picture
WIDTH = icons.WIDTH
HEIGHT = icons.HEIGHT
INK = icons.INK
WHITE = icons.WHITE
BLUE = icons.BLUE
COUNT = 41

SAMPLE_FIRST = 0
TILING_FIRST = 4
CHANNEL_FIRST = 8
PREVIEW_FIRST = 24
RED = icons.RED
YELLOW = icons.YELLOW
GREEN = icons.GREEN

# A 3 x 5 font of the digits.
DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
}


def shade(level):
    v = max(0, min(255, int(level)))
    return (v, v, min(255, v + 30))


def draw_sphere(p):
    cx, cy, r = 7.5, 7, 6.5
    for y in range(HEIGHT):
        for x in range(WIDTH):
            dx, dy = x - cx, y - cy
            if dx * dx + dy * dy <= r * r:
                # Lit from the upper left.
                light = 1.0 - math.hypot(dx + 2.5, dy + 2.5) / (2 * r)
                p.dot(x, y, shade(60 + 190 * light))


def draw_cylinder(p):
    for y in range(3, 13):
        for x in range(3, 13):
            p.dot(x, y, shade(90 + 14 * (12 - x)))
    for x in range(3, 13):
        p.dot(x, 2, shade(210))
        p.dot(x, 13, shade(70))
    p.line(3, 2, 3, 13, INK)
    p.line(12, 2, 12, 13, INK)
    p.line(4, 1, 11, 1, INK)
    p.line(4, 14, 11, 14, INK)


def draw_box(p):
    top = shade(210)
    front = shade(150)
    side = shade(90)
    for y in range(5, 14):
        for x in range(2, 10):
            p.dot(x, y, front)
    for i in range(4):
        p.line(2 + i, 4 - i, 9 + i, 4 - i, top)
        p.line(10 + i, 4 - i, 10 + i, 13 - i, side)
    p.rect(2, 4, 9, 13, INK)
    p.line(2, 4, 5, 1, INK)
    p.line(9, 4, 12, 1, INK)
    p.line(5, 1, 12, 1, INK)
    p.line(12, 1, 12, 10, INK)
    p.line(9, 13, 12, 10, INK)


def draw_file_object(p):
    # A page with a folded corner and a small object on it.
    p.fill(3, 1, 12, 13, WHITE)
    p.line(3, 1, 9, 1, INK)
    p.line(9, 1, 12, 4, INK)
    p.line(12, 4, 12, 13, INK)
    p.line(12, 13, 3, 13, INK)
    p.line(3, 13, 3, 1, INK)
    p.line(9, 1, 9, 4, INK)
    p.line(9, 4, 12, 4, INK)
    p.disc(7, 9, 2, BLUE)


def draw_tiling(p, n):
    side = 12
    x0, y0 = 2, 1
    for y in range(side):
        for x in range(side):
            cell = (x * n // side + y * n // side) % 2
            p.dot(x0 + x, y0 + y, shade(200) if cell else shade(80))
    p.rect(x0 - 1, y0 - 1, x0 + side, y0 + side, INK)


def draw_channel(p, number):
    p.fill(1, 2, 14, 12, WHITE)
    p.rect(1, 2, 14, 12, INK)
    text = str(number)
    width = len(text) * 4 - 1
    x = (WIDTH - width) // 2
    for ch in text:
        for j, row in enumerate(DIGITS[ch]):
            for i, bit in enumerate(row):
                if bit == "#":
                    p.dot(x + i, 5 + j, INK)
        x += 4


def draw_film(p):
    p.fill(1, 3, 14, 11, INK)
    for x in range(2, 14, 3):
        p.dot(x, 4, WHITE)
        p.dot(x, 10, WHITE)
    p.fill(3, 6, 12, 8, shade(170))


def draw_make_preview(p):
    draw_film(p)
    p.disc(12, 11, 2.5, RED)


def draw_view_preview(p):
    for i in range(6):
        p.line(4 + i, 2 + i, 4 + i, 12 - i, GREEN)
    p.line(3, 1, 3, 13, INK)
    p.line(3, 1, 10, 7, INK)
    p.line(3, 13, 10, 7, INK)


def draw_rename_preview(p):
    draw_film(p)
    # A pencil across the strip's lower right.
    for i in range(6):
        p.dot(8 + i, 13 - i, YELLOW)
        p.dot(9 + i, 13 - i, INK)
    p.dot(7, 14, INK)


def pictures():
    made = [Picture() for _ in range(COUNT)]
    for i, draw in enumerate((draw_sphere, draw_cylinder, draw_box, draw_file_object)):
        draw(made[SAMPLE_FIRST + i])
    for n in range(4):
        draw_tiling(made[TILING_FIRST + n], n + 1)
    for channel in range(16):
        draw_channel(made[CHANNEL_FIRST + channel], channel)
    for i, draw in enumerate((draw_make_preview, draw_view_preview, draw_rename_preview)):
        draw(made[PREVIEW_FIRST + i])
    return made


def write(out_dir):
    made = pictures()
    assert len(made) == COUNT
    icons.write_strip(made, WIDTH, HEIGHT, out_dir, "ZirodTools16")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write(sys.argv[1])
