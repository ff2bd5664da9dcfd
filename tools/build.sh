#!/bin/sh
# Configures and builds one architecture and kind of build.
#   tools/build.sh [i686|x86_64] [test|debug|bench] [extra cmake -D options...]
#
#   test   build/ARCH: optimised (-O2, with debug information), traps on
#          undefined behaviour, with the tests; tools/test.sh and
#          tools/run.sh use it.  The default.  The x86_64 one, never
#          shipped, is optimised at -Og: it builds faster.
#   debug  build/ARCH-debug: no optimisation, traps on undefined behaviour,
#          with the tests; for stepping through in a debugger.
#   bench  build/ARCH-bench: optimised without sanitizers, as shipped, with
#          the benchmarks and without the tests; tools/bench.sh uses it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# LUMO_BUILD_ROOT moves the build folders, so that several builds can run at once.
builds=${LUMO_BUILD_ROOT:-$root/build}
arch=${1:-i686}
[ $# -gt 0 ] && shift
kind=test
case "${1:-}" in
test | debug | bench)
    kind=$1
    shift
    ;;
esac

case "$kind" in
test)
    build="$builds/$arch"
    options="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_UBSAN=ON -DLUMO_TESTS=ON"
    if [ "$arch" = x86_64 ]; then
        options="$options -DLUMO_CODE_OPT=-Og"
    fi
    ;;
debug)
    build="$builds/$arch-debug"
    options="-DCMAKE_BUILD_TYPE=Debug -DLUMO_UBSAN=ON -DLUMO_TESTS=ON"
    ;;
bench)
    build="$builds/$arch-bench"
    options="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_UBSAN=OFF -DLUMO_TESTS=OFF -DLUMO_BENCH=ON"
    ;;
esac
options="$options $*"

# Configure when the folder is new or asked for other options than last time.
stamp="$build/lumo-options.txt"
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$options" ]; then
    # shellcheck disable=SC2086
    cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" $options >/dev/null
    echo "$options" >"$stamp"
fi
# As many compiler runs as cores, where ninja's default is two more (three
# on two cores): on this virtual machine a core shared by two compilers
# costs more than it saves.  Measured side by side on two cores each, fresh
# clones, the build stage of .ci/run: 13.0 min wall and 25.7 min CPU at two
# jobs, 15.5 and 30.8 at three.  CMAKE_BUILD_PARALLEL_LEVEL still chooses.
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL
# The compilers' heaps in huge pages (tools/hugepages.c): on this virtual
# machine a 4 KB page fault costs about 10 us, and a test batch's compile
# took 17-20 s with its 250,000 faults, 14-15 s with them in huge pages.
# Made with the machine's own C compiler; without one, the build goes on
# without it.
shim="$build/lumo-hugepages.so"
if [ ! -f "$shim" ] || [ "$root/tools/hugepages.c" -nt "$shim" ]; then
    cc -O2 -shared -fPIC -o "$shim" "$root/tools/hugepages.c" 2>/dev/null || rm -f "$shim"
fi
if [ -f "$shim" ]; then
    export LD_PRELOAD="$shim${LD_PRELOAD:+ $LD_PRELOAD}"
    export GLIBC_TUNABLES="glibc.malloc.hugetlb=1${GLIBC_TUNABLES:+:$GLIBC_TUNABLES}"
fi
cmake --build "$build"
