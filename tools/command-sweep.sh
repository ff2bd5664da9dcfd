#!/bin/sh
# Sends every command of the main window (the main UI action table and the
# command rows) in turn to a private copy of the real program, every
# question answered at once with its default, and prints one line per
# command: ok, opened a window (its class; the sweep closes it), asked a
# question, crashed (exit code, last log lines), hung, or ended the program
# on purpose (Exit); under it the neutral operations ("FIXME: <set>:
# <operation> is neutral") and failed assertions it reached; then a summary
# line and the neutral operations by service set.  A crash or hang ends that
# copy and the next command gets a fresh one.  Before the first command, the
# first part's copy opens each popup of the menu bar and the viewport menu as
# a user does, and the report lists every item's enabled and checked state
# with the neutral operations its state queries reached.  Exit code 1 when a
# command or the menus crashed or hung.
#
#   tools/command-sweep.sh [--build DIR] [--no-build] [--only=ID,ID... | --part=K/N] [SCENE]
#
#   --build DIR   the build folder (default: build/i686, or build/x86_64
#                 where 32-bit code cannot run)
#   --no-build    use the build as it is (the test suite does)
#   --only=...    sweep only these commands, in this order
#   --part=K/N    sweep only the K-th of N runs of consecutive commands (the
#                 suite sweeps two parts at once)
#   SCENE         a scene file each copy opens at start-up (default: the
#                 tests' fixture scene, nodes with a hierarchy and a modifier)
#
# A neutral operation shows under the first command that reached it in a
# copy: each is said once per run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# LUMO_BUILD_ROOT moves the build folders, so that several builds can run at once.
builds=${LUMO_BUILD_ROOT:-$root/build}
. "$root/tools/wine-env.sh"

build=""
make=1
while [ $# -gt 0 ]; do
    case "$1" in
    --build)
        build=$(cd "$2" && pwd)
        shift 2
        ;;
    --no-build)
        make=0
        shift
        ;;
    --only=* | --part=*) break ;;
    -*)
        sed -n '2,/^set -eu/p' "$0" | sed '$d' >&2
        exit 2
        ;;
    *) break ;;
    esac
done

arch=i686
if [ -z "$build" ]; then
    lumo_can_run_32bit || arch=x86_64
    build="$builds/$arch"
elif grep -q 'WINEARCH="win64"' "$build/winerun" 2>/dev/null; then
    arch=x86_64
fi

if [ "$make" = 1 ]; then
    if [ ! -f "$build/build.ninja" ]; then
        "$root/tools/setup.sh"
        "$root/tools/build.sh" "$arch"
    fi
    cmake --build "$build" --target command_sweep
fi

# Inside the test suite the build's Wine prefix and X display are already up.
if [ "${WINEPREFIX:-}" != "$build/wineprefix" ] || [ -z "${DISPLAY:-}" ]; then
    lumo_env_start "$build" "$arch" private-x
    trap lumo_env_stop EXIT
fi

status=0
WINEDEBUG=-all,+debugstr python3 "$root/tools/command-sweep-report.py" \
    "$build/winerun" "$build/bin/command_sweep.exe" "$@" || status=$?
exit $status
