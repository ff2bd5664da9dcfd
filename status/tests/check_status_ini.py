#!/usr/bin/env python3
"""Reads back on the host what the status panel and the main toolbar write
to the ini file under Wine.

usage: check_status_ini.py WINERUN WRITER_EXE

The writer (status_ini_writer) drags the panel's separator to x = 50 and
adds the combination Shapes and Cameras in the Filter Combinations dialog
beside a stored one and the class filter of a box, then ends.  Python's
configparser must read the file as it stands and find [WindowState]
ListenerWidth 50 and, in [Performance], two CustomFilters, one class
filter and its six integers with zeros at the second, fourth and sixth
places.
"""
import configparser
import os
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


if __name__ == "__main__":
    sys.exit(run_readback([], "status_ini_", [check], "configparser reads the listener width and the three filter keys"))
