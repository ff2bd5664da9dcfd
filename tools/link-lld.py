#!/usr/bin/env python3
"""Links a test program with LLVM's linker in place of GNU ld.

Usage: link-lld.py COMPILER ARGS... (the build's own link command, given to
this script as its link launcher).

The mingw-w64 compiler driver always calls GNU ld: its collect2 names the
linker by its full path and ignores -fuse-ld.  GNU ld takes about 8 seconds
for each test program; ld.lld takes under one.  So this asks the driver for
the linker's command line (-###, which runs nothing), drops the options meant
for the compiler's link-time plug-in, and runs ld.lld with the rest: the same
objects, libraries, start-up files and options.

Without ld.lld, or when the driver's line cannot be read, the link runs
unchanged with GNU ld.
"""

import os
import shlex
import shutil
import subprocess
import sys


def linker_arguments(command):
    """The arguments the driver would give collect2 for COMMAND, or None."""
    listing = subprocess.run(command + ["-###"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if listing.returncode != 0:
        return None
    for line in listing.stderr.splitlines():
        words = shlex.split(line)
        if words and os.path.basename(words[0]) == "collect2":
            return drop_plugin_options(words[1:])
    return None


def drop_plugin_options(words):
    kept = []
    skip_next = False
    for word in words:
        if skip_next:
            skip_next = False
        elif word == "-plugin":
            skip_next = True
        elif not word.startswith("-plugin-opt="):
            kept.append(word)
    return kept


def main():
    command = sys.argv[1:]
    lld = shutil.which("ld.lld")
    arguments = linker_arguments(command) if lld else None
    if arguments is None:
        os.execvp(command[0], command)
    os.execv(lld, [lld] + arguments)


if __name__ == "__main__":
    main()
