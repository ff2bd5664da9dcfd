#!/usr/bin/env python3
"""Each resource module's string tables give an id once.

usage: duplicate_strings_test.py MODULES_DIR

The resource compiler keeps the last of two entries with one id without a
word, so a second entry silently replaces the first text (an ini section
name, say).  Lists every id given twice within one module's scripts.
"""
import glob
import os
import re
import sys

ENTRY = re.compile(r"^\s*(\d+)\s*,\s*\"")


def string_ids(script):
    """(id, line number) of every entry inside the script's STRINGTABLE blocks."""
    inside = False
    with open(script, encoding="utf-8", errors="replace") as lines:
        for number, line in enumerate(lines, 1):
            word = line.strip()
            if word.startswith("STRINGTABLE"):
                inside = True
            elif word == "END":
                inside = False
            elif inside:
                match = ENTRY.match(line)
                if match:
                    yield int(match.group(1)), number


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    problems = []
    for module in sorted(glob.glob(os.path.join(sys.argv[1], "*"))):
        seen = {}
        for script in sorted(glob.glob(os.path.join(module, "*.rc"))):
            for string_id, number in string_ids(script):
                where = "%s:%d" % (os.path.relpath(script, sys.argv[1]), number)
                if string_id in seen:
                    problems.append("string %d given twice: %s and %s" % (string_id, seen[string_id], where))
                else:
                    seen[string_id] = where
    for problem in problems:
        print(problem)
    print("duplicate strings: %d" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
