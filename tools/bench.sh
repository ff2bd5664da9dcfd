#!/bin/sh
# Sets up what is missing, builds the optimised program without sanitizers
# and with the benchmarks (build/ARCH-bench), and runs every benchmark: each
# program named *_bench in the build, in name order, with its default
# arguments.  Each prints its own figures against a baseline measured in
# the same run.  The test suite (tools/test.sh, CI) runs each once with a
# small argument, for what it calls, not for its figures
# (bench/CMakeLists.txt).
#   tools/bench.sh [name filter, e.g. corvix]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# LUMO_BUILD_ROOT moves the build folders, so that several builds can run at once.
builds=${LUMO_BUILD_ROOT:-$root/build}
filter=${1:-}
"$root/tools/setup.sh"
. "$root/tools/wine-env.sh"

arch=i686
if ! lumo_can_run_32bit; then
    arch=x86_64
    echo "bench: this machine cannot run 32-bit code; the benchmarks run on the 64-bit build" >&2
fi
"$root/tools/build.sh" "$arch" bench
build="$builds/$arch-bench"

lumo_env_start "$build" "$arch" private-x
trap lumo_env_stop EXIT
status=0
found=0
for program in "$build"/bin/*_bench.exe; do
    [ -f "$program" ] || continue
    name=$(basename "$program" .exe)
    case "$name" in *"$filter"*) ;; *) continue ;; esac
    found=$((found + 1))
    echo "== $name"
    (cd "$build/bin" && "$build/winerun" "$program") || {
        echo "bench: $name failed" >&2
        status=1
    }
done
if [ "$found" = 0 ]; then
    echo "bench: no benchmark matches '$filter'" >&2
    exit 1
fi
exit $status
