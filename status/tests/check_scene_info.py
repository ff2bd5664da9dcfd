#!/usr/bin/env python3
"""Reads back on the host a Scene Info report the program saved.

usage: check_scene_info.py REPORT DESCRIPTION

The report is plain text with CR LF line ends.  It must start with the
header "Scene Info of <scene> (<time mode>: <time>)", hold the description
between two rows of eight dashes, then one section per category with
nodes: the category's name and a colon, two title rows and a row of
dashes, and a line per node, every row of a section with as many
tab-separated fields.  The scene totals list the five categories and
their sum; the mesh totals are the sums of the vertex and face fields of
the object lines ("-" for an object that is not a mesh counts nothing).
Prints "ok" when all of that holds, else each problem.
"""
import re
import sys

CATEGORIES = ["Objects", "Shapes", "Cameras", "Lights", "Helpers"]


def sections(lines):
    """Each category section: name -> its rows (titles, dashes, nodes)."""
    found = {}
    i = 0
    while i < len(lines):
        name = lines[i][:-1] if lines[i].endswith(":") else None
        if name in CATEGORIES and name not in found:
            rows = []
            i += 1
            while i < len(lines) and lines[i] != "":
                rows.append(lines[i])
                i += 1
            found[name] = rows
        i += 1
    return found


def totals(lines, title):
    """The "  <name>: <count>" lines after the title line, up to a blank."""
    values = {}
    if title not in lines:
        return values
    for line in lines[lines.index(title) + 1:]:
        if line == "" and values:
            break
        match = re.fullmatch(r"  (.+): (\d+)", line)
        if match:
            values[match.group(1)] = int(match.group(2))
    return values


def check(text, description):
    problems = []
    if "\r\n" not in text or re.search(r"[^\r]\n", text):
        problems.append("the lines do not all end in CR LF")
    lines = text.replace("\r\n", "\n").split("\n")
    if not re.fullmatch(r"Scene Info of .+ \(.+: .+\)", lines[0]):
        problems.append("header: %r" % lines[0])
    block = ["Description:", "--------", description, "--------"]
    if lines[1:5] != block:
        problems.append("description block: %r" % lines[1:5])

    found = sections(lines)
    vertices = faces = 0
    for name, rows in found.items():
        if len(rows) < 4:
            problems.append("%s: %d rows" % (name, len(rows)))
            continue
        widths = {row.count("\t") + 1 for row in rows}
        if len(widths) != 1:
            problems.append("%s: rows of %s fields" % (name, sorted(widths)))
        if not all(row.startswith("  ") for row in rows):
            problems.append("%s: a row without its two leading spaces" % name)
        dashes = rows[2].strip().split("\t")
        if len(dashes[0]) != 24 or len(dashes[-1]) != 24 or any(len(d) != 12 for d in dashes[1:-1]):
            problems.append("%s: dashes %r" % (name, rows[2]))
        if name == "Objects":
            for row in rows[3:]:
                fields = row.strip().split("\t")
                if fields[2] != "-":
                    vertices += int(fields[2])
                    faces += int(fields[3])

    scene = totals(lines, "Scene Totals:")
    counts = {name: len(found[name]) - 3 if name in found else 0 for name in CATEGORIES}
    for name in CATEGORIES:
        if scene.get(name) != counts[name]:
            problems.append("scene totals: %s %r, the sections list %d" % (name, scene.get(name), counts[name]))
    if scene.get("Total") != sum(counts.values()):
        problems.append("scene totals: Total %r" % scene.get("Total"))
    mesh = totals(lines, "Mesh Totals:")
    if mesh.get("Vertices") != vertices or mesh.get("Faces") != faces:
        problems.append("mesh totals %r, the object lines sum to %d vertices and %d faces" % (mesh, vertices, faces))
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    with open(sys.argv[1], "rb") as report:
        text = report.read().decode("latin-1")
    problems = check(text, sys.argv[2])
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
