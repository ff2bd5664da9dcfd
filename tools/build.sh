#!/bin/sh
# Configures (once) and builds one architecture into build/ARCH.
#   tools/build.sh [i686|x86_64] [extra cmake -D options...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# LUMO_BUILD_ROOT moves the build folders, so that several builds can run at once.
builds=${LUMO_BUILD_ROOT:-$root/build}
arch=${1:-i686}
[ $# -gt 0 ] && shift
build="$builds/$arch"
# Let ccache share results between clones and build folders.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Debug -DLUMO_UBSAN=ON "$@" >/dev/null
fi
cmake --build "$build"
