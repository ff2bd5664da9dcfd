#!/bin/sh
# Sets up what is missing, builds the shipped 32-bit program as shipped
# (optimised, without the sanitizer, the tests or the benchmarks) in a
# build folder of its own, build/package/i686, and zips its program folder:
# build/package/Lumo.zip holds the folder Lumo with Lumo.exe, its modules,
# KIVComponents.dll, Corvix.dll, the C++ runtime, the menu file and the
# plug-ins the program ships.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${LUMO_BUILD_ROOT:-$root/build}/package
"$root/tools/setup.sh"
LUMO_BUILD_ROOT="$builds" "$root/tools/build.sh" i686 -DLUMO_TESTS=OFF -DLUMO_UBSAN=OFF -DLUMO_BENCH=OFF
rm -f "$builds/Lumo.zip"
(cd "$builds/i686" && cmake -E tar cf ../Lumo.zip --format=zip Lumo)
echo "package: $builds/Lumo.zip"
