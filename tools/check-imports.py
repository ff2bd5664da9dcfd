#!/usr/bin/env python3
"""Checks that every program and DLL of a build needs nothing at run time
beyond Windows itself, the shared C++ runtime shipped beside it and the
build's own DLLs and plug-ins (a test program may link a test plug-in).

usage: check-imports.py OBJDUMP BIN_DIR [--system-only NAME ...]

Modules named with --system-only must import Windows DLLs alone: outside
programs load them without the rest of the build beside them.
"""
import os
import re
import subprocess
import sys

SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "comctl32.dll",
    "comdlg32.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll",
    "msvcrt.dll", "ws2_32.dll", "wsock32.dll", "netapi32.dll", "msvfw32.dll",
    "avifil32.dll", "winmm.dll", "version.dll", "rpcrt4.dll", "imm32.dll",
    "wininet.dll", "winspool.drv", "msimg32.dll", "uxtheme.dll", "iphlpapi.dll",
    "mpr.dll",
}
RUNTIME_DLLS = {
    "libgcc_s_dw2-1.dll", "libgcc_s_seh-1.dll", "libstdc++-6.dll",
    "libwinpthread-1.dll",
}


def imports(objdump, path):
    out = subprocess.run([objdump, "-p", path], check=True, capture_output=True,
                         text=True).stdout
    return [m.lower() for m in re.findall(r"DLL Name: (\S+)", out)]


def main():
    objdump, bin_dir = sys.argv[1], sys.argv[2]
    system_only = set()
    if "--system-only" in sys.argv:
        system_only = {n.lower() for n in sys.argv[sys.argv.index("--system-only") + 1:]}
    modules = sorted(f for f in os.listdir(bin_dir)
                     if f.lower().endswith((".exe", ".dll")))
    own = {f.lower() for f in os.listdir(bin_dir)}
    problems = []
    for module in modules:
        if module.lower() in RUNTIME_DLLS:
            continue
        for dll in imports(objdump, os.path.join(bin_dir, module)):
            if dll.startswith("api-ms-win-"):
                continue
            if dll in SYSTEM_DLLS:
                continue
            if module.lower() in system_only:
                problems.append(f"{module}: imports {dll}, but may use Windows DLLs only")
            elif dll in RUNTIME_DLLS or dll in own:
                continue
            else:
                problems.append(f"{module}: imports {dll}, which Windows does not have")
    for problem in problems:
        print(problem)
    print(f"{len(modules)} modules checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
