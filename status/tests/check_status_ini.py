#!/usr/bin/env python3
"""Reads back on the host what the status panel and the main toolbar write
to the ini file under Wine, and the stroke files the strokes keep.

usage: check_status_ini.py WINERUN WRITER_EXE

The writer (status_ini_writer) drags the panel's separator to x = 50 and
adds the combination Shapes and Cameras in the Filter Combinations dialog
beside a stored one and the class filter of a box, then ends.  Python's
configparser must read the file as it stands and find [WindowState]
ListenerWidth 50 and, in [Performance], two CustomFilters, one class
filter and its six integers with zeros at the second, fourth and sixth
places.  Python's struct module must read the stroke set (version 0, two
records of 78 bytes and 8 per point: "CD" with three points, "Alt+HK"
working on a rectangle by crossing) and the preference file (exactly 52
bytes: 300, 300, 4, 1 and "StrokeSet1").
"""
import configparser
import os
import struct
import sys

# The writer runs through the bitmap library's readback helper, without
# leaving a compiled copy beside it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "pixmor", "tests"))
from check_images import run_readback  # noqa: E402

BOX_CLASS = [16, 0, 0x28BF6E8D, 0, 0x2ECCA840, 0]


def integers(text):
    return [int(part) for part in text.split(",") if part.strip()]


def check(folder, problems):
    path = os.path.join(folder, "lumo.ini")
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    try:
        with open(path, encoding="latin-1") as file:
            parser.read_file(file)
    except (OSError, configparser.Error) as error:
        problems.append("configparser cannot read %s: %s" % (path, error))
        return
    width = parser.get("WindowState", "ListenerWidth", fallback=None)
    if width != "50":
        problems.append("ListenerWidth is %r, expected '50'" % width)
    filters = integers(parser.get("Performance", "CustomFilters", fallback=""))
    if len(filters) != 2:
        problems.append("CustomFilters holds %r, expected two combinations" % filters)
    count = parser.get("Performance", "CustomClassIDFiltersCount", fallback=None)
    if count != "1":
        problems.append("CustomClassIDFiltersCount is %r, expected '1'" % count)
    words = [word & 0xFFFFFFFF for word in integers(parser.get("Performance", "CustomClassIDFilters", fallback=""))]
    if words != BOX_CLASS:
        problems.append("CustomClassIDFilters is %r, expected %r" % (words, BOX_CLASS))


def text_field(data):
    return data.split(b"\0", 1)[0].decode("latin-1")


def check_strokes(folder, problems):
    try:
        with open(os.path.join(folder, "StrokeSet1.str"), "rb") as file:
            data = file.read()
        with open(os.path.join(folder, "StrokeSet1.prf"), "rb") as file:
            prefs = file.read()
    except OSError as error:
        problems.append("a stroke file is missing: %s" % error)
        return
    version, count = struct.unpack_from("<ii", data, 0)
    at = 8
    records = []
    for _ in range(count):
        name, crossing, kind, command, points = struct.unpack_from("<26sii40si", data, at)
        at += 78
        coordinates = struct.unpack_from("<%di" % (2 * points), data, at)
        at += 8 * points
        records.append((text_field(name), crossing, kind, bool(text_field(command)), coordinates))
    if version != 0 or at != len(data):
        problems.append("the stroke set reads as version %d, %d bytes of %d" % (version, at, len(data)))
    expected = [("CD", 0, 0, True, (0, 50, 50, 50, 100, 50)), ("Alt+HK", 1, 2, True, ())]
    if records != expected:
        problems.append("the stroke set holds %r, expected %r" % (records, expected))
    if len(prefs) != 52:
        problems.append("the preference file is %d bytes, expected 52" % len(prefs))
        return
    *times, name = struct.unpack("<iiii36s", prefs)
    if times != [300, 300, 4, 1] or text_field(name) != "StrokeSet1":
        problems.append("the preferences read %r %r" % (times, text_field(name)))


if __name__ == "__main__":
    sys.exit(run_readback([], "status_ini_", [check, check_strokes],
                          "configparser reads the listener width and the three filter keys; "
                          "struct reads the stroke set and its preferences"))
