#!/usr/bin/env python3
"""Reads a node-name list the test exporter wrote: one name a line, in
UTF-8 without a byte-order mark.  Prints "nodes N" and then each name on a
line of its own, and exits 1 when the file is missing, empty or holds a
line that is not a name (blank or with surrounding blanks)."""
import sys


def main(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        print("cannot read %s: %s" % (path, error))
        return 1
    text = data.decode("utf-8")
    if text.startswith("\ufeff") or not text.endswith("\n"):
        print("not a node list")
        return 1
    names = text[:-1].split("\n")
    if any(not name or name != name.strip() for name in names):
        print("a line is not a name")
        return 1
    print("nodes %d" % len(names))
    for name in names:
        print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
