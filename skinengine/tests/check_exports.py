#!/usr/bin/env python3
"""Checks the export table of KIVComponents.dll.

usage: check_exports.py OBJDUMP DLL

Exactly 118 exports, all named: ordinals 1-4 are the COM entry points,
ordinals 5-118 the point maths members in ascending byte order of their
names, so a client that imports by ordinal keeps finding the same member.
"""
import re
import subprocess
import sys

COM_EXPORTS = ["DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"]
TOTAL = 118


def export_table(objdump, dll):
    out = subprocess.run([objdump, "-p", dll], check=True, capture_output=True, text=True).stdout
    base = int(re.search(r"Export Address Table -- Ordinal Base (\d+)", out).group(1))
    addresses = out.split("Export Address Table -- Ordinal Base")[1].split("\n\n")[0]
    count = len(re.findall(r"^\s*\[\s*\d+\] \+base", addresses, re.M))
    names_part = out.split("[Ordinal/Name Pointer] Table")[1].split("\n\n")[0]
    names = {}
    for idx, name in re.findall(r"^\s*\[\s*(\d+)\]\s+(\S+)", names_part, re.M):
        names[int(idx) + base] = name
    return count, names


def main():
    count, names = export_table(sys.argv[1], sys.argv[2])
    problems = []
    if count != TOTAL:
        problems.append(f"{count} exports, expected {TOTAL}")
    if sorted(names) != list(range(1, TOTAL + 1)):
        problems.append(f"named ordinals are not exactly 1-{TOTAL}")
    for ordinal, name in enumerate(COM_EXPORTS, start=1):
        if names.get(ordinal) != name:
            problems.append(f"ordinal {ordinal} is {names.get(ordinal)}, expected {name}")
    maths = [names.get(o, "") for o in range(5, TOTAL + 1)]
    as_bytes = [m.encode() for m in maths]
    if as_bytes != sorted(as_bytes):
        problems.append("ordinals 5-118 are not in ascending byte order of their names")
    for problem in problems:
        print(problem)
    print("ok" if not problems else f"{len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
