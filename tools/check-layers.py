#!/usr/bin/env python3
"""Checks that each folder of the program uses only the folders below it.

usage: check-layers.py [ROOT]     (default: this repository)

Reads the #include lines of the sources and the dependencies of the libraries
in the CMakeLists.txt files, prints one line per use of a higher or sideways
folder and exits 1 if there is any.  Plug-ins, benchmarks, tools, the test
support and every tests/ or testing/ folder may use whatever they need: they
are not checked.  Only test code may use testsupport/.
"""
import os
import re
import sys

UI = "viewport modes select files cmdpanel animation zirod render status".split()
RANK = {"modal": 0, "platform": 0, "services": 1, "scene": 2, "app": 4, **dict.fromkeys(UI, 3)}
# Tiers inside rank 0, from what the libraries link today: modal/ uses
# nothing of ours and the platform libraries use it; then the utility and
# geometry libraries, the stand-ins (any library not named here), the scene
# core, and the libraries built on the scene core.  A platform library may use
# those of its own tier or below.
TIER = {"modal": -1, "baskel": 0, "tessal": 0, "orvane": 2,
        **dict.fromkeys("ctrla holdra listro ombra pixmor quenta viewra".split(), 3)}
# The separate deliverables, each with all it may use.
APART = {"skinengine": {"platform/tessal", "platform/baskel"}, "comm": {"modal"}}
PROGRAM = [*RANK, *APART, "testsupport"]
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.M)
SOURCES = (".h", ".hpp", ".cpp", ".c", ".rc")
COMMAND = re.compile(r"\b(lumo_library|add_library|add_executable|lumo_test|target_link_libraries)"
                     r"\s*\(((?:[^()]|\([^()]*\))*)\)")


def unit(path):
    parts = path.split("/")
    return "platform/" + parts[1] if parts[0] == "platform" and len(parts) > 2 else parts[0]


def order(u):
    top, _, lib = u.partition("/")
    return RANK[top], TIER.get(lib, 1) if lib else TIER.get(top, 0)


def rank(u):
    if u in APART:
        return "apart"
    if u == "testsupport":
        return "tests only"
    return "%d.%d" % order(u) if "/" in u else str(RANK[u])


def allowed(a, b):
    if a == b or b in APART.get(a, ()):
        return True
    if a in APART or b in APART or b == "testsupport":
        return False
    same_tier = a.startswith("platform/") and b.startswith("platform/") and order(a) == order(b)
    return order(b) < order(a) or same_tier


def reached(root, rel, quote, name, headers):
    if quote == '"':
        path = os.path.normpath(os.path.join(os.path.dirname(rel), name))
        if os.path.isfile(os.path.join(root, path)):
            return unit(path) if path.split("/")[0] in PROGRAM else None
    if "/" not in name:
        return headers.get(name)
    first = name.split("/")[0]
    if os.path.isdir(os.path.join(root, "platform", first)):
        return "platform/" + first
    return unit(name) if first in PROGRAM else None


def uses(text, targets):
    """Each (dependency, offset) of the libraries made or linked in a CMakeLists.txt.
    Programs are not checked: a test program may link what it tests."""
    for m in COMMAND.finditer(text):
        words = [(w.group(), m.start(2) + w.start()) for w in re.finditer(r"\S+", m.group(2))] or [("", 0)]
        # Sources and keywords name no target: every other word is a dependency.
        library = targets.get(words[0][0], ("", ""))[1] in ("lumo_library", "add_library")
        if m.group(1) == "lumo_library" or (m.group(1) == "target_link_libraries" and library):
            yield from words[1:]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not os.path.isdir(root):
        sys.exit("check-layers: no folder " + root)
    files, headers, targets = [], {}, {}
    for top in PROGRAM:
        for folder, dirs, names in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(names):
                rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                if name == "CMakeLists.txt":
                    targets.update(((m.group(2).split() or [""])[0], (unit(rel), m.group(1)))
                                   for m in COMMAND.finditer(text) if m.group(1) != "target_link_libraries")
                if {"tests", "testing"} & set(rel.split("/")[:-1]):
                    continue
                if name.endswith((".h", ".hpp")):
                    headers[name] = unit(rel) if headers.get(name, unit(rel)) == unit(rel) else None
                if top != "testsupport" and (name == "CMakeLists.txt" or name.endswith(SOURCES)):
                    files.append((rel, text))
    found = []
    for rel, text in files:
        if rel.endswith("CMakeLists.txt"):
            used = [(at, targets[word][0], word) for word, at in uses(text, targets) if word in targets]
        else:
            used = [(m.start(), reached(root, rel, m.group(1), m.group(2), headers), m.group().strip())
                    for m in INCLUDE.finditer(text)]
        for at, u, what in used:
            if u and not allowed(unit(rel), u):
                found.append("%s:%d: %s (%s) uses %s (%s): %s" % (rel, text.count("\n", 0, at) + 1,
                             unit(rel), rank(unit(rel)), u, rank(u), what))
    print("\n".join(found), end="\n" if found else "")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
