#!/usr/bin/env python3
"""Checks that the program answers every operation of every service set.

usage: check-service-sets.py [ROOT] [--list]     (default: this repository)

A service set (services/*Services.h) declares its operations as virtual
functions with neutral bodies; the subsystem that owns the set implements it
in a class of its own, which the program installs at start-up.  The script
reads each set's virtual operations, finds the program's classes derived
from the set (and the classes derived from those) outside the tests,
benchmarks, test doubles and plug-ins, and prints every operation none of
them overrides, unless tools/service-set-constants.txt lists it as a
constant answer the set gives by design.  Exit status 1 names each missing
operation, and each listed one that is overridden after all or no longer
declared (the list must stay true).  --list prints every set with its
counts.
"""
import os
import re
import sys

SKIPPED_DIRS = {"tests", "testing", "bench", "third_party", ".git", "testsupport", "plugins", "tools", "docs"}
CONSTANTS_FILE = os.path.join("tools", "service-set-constants.txt")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def class_body(text, start):
    """The text between the braces of the class whose head starts at
    `start`, or None for a declaration without a body."""
    open_at = text.find("{", start)
    if open_at < 0 or ";" in text[start:open_at]:
        return None
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[open_at + 1:i]
    return None


def top_level(body):
    """The body without the bodies of its member functions."""
    out, depth = [], 0
    for c in body:
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


VIRTUAL = re.compile(r"\bvirtual\b[^;()]*?\b(\w+)\s*\(")
OVERRIDE = re.compile(r"\b(\w+)\s*\([^;{}]*?\)\s*(?:const\s*)?(?:noexcept\s*)?override\b")
DERIVED = re.compile(r"\bclass\s+(\w+)(?:\s+final)?\s*:\s*(?:public\s+\w+\s*,\s*)*public\s+(\w+)\b")


def service_sets(root):
    """{set class: set of operation names} of services/*Services.h."""
    sets = {}
    folder = os.path.join(root, "services")
    for name in sorted(os.listdir(folder)):
        if not name.endswith("Services.h"):
            continue
        text = strip_comments(read(os.path.join(folder, name)))
        for match in re.finditer(r"\bclass\s+(\w+Services)\s*\{", text):
            body = class_body(text, match.start())
            if body is None:
                continue
            operations = set(VIRTUAL.findall(top_level(body)))
            operations.discard(match.group(1))
            sets[match.group(1)] = operations
    return sets


def program_classes(root):
    """(class, base, overridden names, path) of every class of the program
    that names a public base."""
    found = []
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            text = strip_comments(read(path))
            for match in DERIVED.finditer(text):
                body = class_body(text, match.start())
                if body is None:
                    continue
                found.append((match.group(1), match.group(2), set(OVERRIDE.findall(top_level(body))),
                              os.path.relpath(path, root)))
    return found


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def constant_answers(root):
    """{(set, operation): line number} of the list of constant answers."""
    listed = {}
    path = os.path.join(root, CONSTANTS_FILE)
    if not os.path.exists(path):
        return listed
    for number, line in enumerate(read(path).splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if line:
            words = line.split()
            listed[(words[0], words[1] if len(words) > 1 else "")] = number
    return listed


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    listing = "--list" in argv
    sets = service_sets(root)
    classes = program_classes(root)
    listed = constant_answers(root)
    problems = []
    for set_name, operations in sorted(sets.items()):
        # The set's implementations and the classes built on them.
        bases, overridden, implementers = {set_name}, set(), []
        grew = True
        while grew:
            grew = False
            for cls, base, names, path in classes:
                if base in bases and cls not in bases:
                    bases.add(cls)
                    overridden |= names
                    implementers.append("%s (%s)" % (cls, path))
                    grew = True
        if not implementers:
            problems.append("%s: no class of the program implements it" % set_name)
            continue
        missing = sorted(operations - overridden)
        for operation in missing:
            if (set_name, operation) not in listed:
                problems.append("%s: %s keeps its neutral answer (%s)" % (set_name, operation, ", ".join(implementers)))
        for (listed_set, operation), line in sorted(listed.items()):
            if listed_set != set_name:
                continue
            if operation not in operations:
                problems.append("%s:%d: %s %s is no operation of the set" % (CONSTANTS_FILE, line, set_name, operation))
            elif operation in overridden:
                problems.append("%s:%d: %s %s is overridden: take it off the list" %
                                (CONSTANTS_FILE, line, set_name, operation))
        if listing:
            print("%s: %d operations, %d overridden, %d constant answers" %
                  (set_name, len(operations), len(operations & overridden), len(set(missing))))
    for (listed_set, operation), line in sorted(listed.items()):
        if listed_set not in sets:
            problems.append("%s:%d: %s is no service set" % (CONSTANTS_FILE, line, listed_set))
    for problem in problems:
        print(problem)
    print("check-service-sets: %d sets, %d problems" % (len(sets), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
