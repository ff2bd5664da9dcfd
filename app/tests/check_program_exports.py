#!/usr/bin/env python3
"""Checks that Lumo.exe exports the functions plug-ins import from the
program: the undo lock, the snap class's candidate count and the NURBS
trim point's and texture channel's inline methods.

usage: check_program_exports.py OBJDUMP Lumo.exe

Each must be exported by name; other exports may come and go.
"""
import subprocess
import sys

REQUIRED = {
    "_Z15DisableUndoMenuv": "DisableUndoMenu",
    "_Z14EnableUndoMenuv": "EnableUndoMenu",
    "_ZNK5Osnap13NumCandidatesEv": "Osnap::NumCandidates",
    "_ZN14NURBSTrimPointC1Ed18NURBSTrimDirection": "NURBSTrimPoint::NURBSTrimPoint",
    "_ZN14NURBSTrimPoint12GetParameterEv": "NURBSTrimPoint::GetParameter",
    "_ZN14NURBSTrimPoint12GetDirectionEv": "NURBSTrimPoint::GetDirection",
    "_ZN19NURBSTextureChannel10GetChannelEv": "NURBSTextureChannel::GetChannel",
    "_ZN19NURBSTextureChannel17GetTextureSurfaceEv": "NURBSTextureChannel::GetTextureSurface",
}


def export_names(objdump, program):
    out = subprocess.run([objdump, "-p", program], check=True, capture_output=True, text=True).stdout
    if "[Ordinal/Name Pointer] Table" not in out:
        return []
    table = out.split("[Ordinal/Name Pointer] Table")[1].split("\n\n")[0]
    names = []
    for line in table.splitlines():
        parts = line.split("]", 1)
        if len(parts) == 2 and parts[1].strip():
            names.append(parts[1].strip())
    return names


def main():
    names = set(export_names(sys.argv[1], sys.argv[2]))
    missing = [f"{readable} ({symbol})" for symbol, readable in REQUIRED.items() if symbol not in names]
    for name in missing:
        print("not exported:", name)
    print("ok" if not missing else f"{len(missing)} missing of {len(REQUIRED)}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
