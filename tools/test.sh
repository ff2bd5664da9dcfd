#!/bin/sh
# Sets up what is missing, builds, and runs every test.
#
# Lumo ships as a 32-bit program.  Where this machine's kernel cannot run
# 32-bit code (and so no 32-bit Wine), the same sources are also built for
# 64-bit Windows and the suite runs there; the 32-bit build is still made
# and its imports checked.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# LUMO_BUILD_ROOT moves the build folders, so that several builds can run at once.
builds=${LUMO_BUILD_ROOT:-$root/build}
# LUMO_TEST_STAGE=build stops after the build, =suite runs only the suite
# of a build made before (tools/ci-time.sh times the two apart).
stage=${LUMO_TEST_STAGE:-all}
. "$root/tools/wine-env.sh"

# Set-up first: it installs the 32-bit Wine that decides which build the
# suite runs on, so a fresh machine and one set up before choose alike.
[ "$stage" = suite ] || "$root/tools/setup.sh"

arch=i686
if ! lumo_can_run_32bit; then
    arch=x86_64
    echo "test: this machine cannot run 32-bit code; the suite runs on the 64-bit build" >&2
fi

if [ "$stage" != suite ]; then
    # Each folder uses only the folders below it.
    python3 "$root/tools/check-layers.py"
    # Every C and C++ file is in the project's format.
    "$root/tools/check-format.sh"
    if [ "$arch" = i686 ]; then
        "$root/tools/build.sh" i686
    else
        # The shipped architecture without the tests, which run on the other:
        # nothing there is run, so it spends nothing on the sanitizer, and the
        # benchmarks compile in the other build only.
        "$root/tools/build.sh" i686 -DLUMO_TESTS=OFF -DLUMO_UBSAN=OFF -DLUMO_BENCH=OFF
        "$root/tools/build.sh" "$arch"
        python3 "$root/tools/check-imports.py" i686-w64-mingw32-objdump "$builds/i686/bin" \
            --system-only KIVComponents.dll
    fi
fi
[ "$stage" != build ] || exit 0

began=$(date +%s)
lumo_env_start "$builds/$arch" "$arch" private-x
trap lumo_env_stop EXIT
# A fresh clone creates its Wine prefix here, once.
echo "test: Wine and the display were ready in $(($(date +%s) - began)) s" >&2
# Most tests wait on Wine and the program copies more than they compute:
# two jobs more than the cores keep the cores busy (on two cores the same
# build's suite took 3.9 minutes at four jobs against 5.5 at two).
jobs=$(($(nproc) + 2))
# Without arguments, every test program runs once for all its cases
# (tools/suite.py); with arguments, CTest runs the cases they select, each
# in a process of its own.
if [ $# -eq 0 ]; then
    python3 "$root/tools/suite.py" "$builds/$arch" -j "$jobs"
    exit
fi
# Wine 8 itself now and then dies of a segmentation fault while a test
# program exits, after every test in it passed (a thread of its own, woken
# in a server call, faults in its signal handler).  A fault of the program
# itself is a Windows exception and ends in an exit code, never in that
# signal.  So when every failed test died of a segmentation fault, those
# tests run once more, by name, and only a second failure counts; any
# other failure ends the run red at once.
log="$builds/$arch/ctest-output.txt"
{
    status=0
    ctest --test-dir "$builds/$arch" --output-on-failure --no-tests=error -j "$jobs" "$@" 2>&1 || status=$?
    echo "$status" >"$log.status"
} | tee "$log"
status=$(cat "$log.status")
if grep -q '^The following tests FAILED:' "$log"; then
    failed=$(sed -n '/^The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' || true)
    if [ -n "$failed" ] && ! printf '%s\n' "$failed" | grep -qv '(SEGFAULT)$'; then
        echo "test: every failure was a segmentation fault of Wine; running those tests once more" >&2
        status=0
        ctest --test-dir "$builds/$arch" --output-on-failure --rerun-failed -j "$jobs" || status=$?
        exit $status
    fi
    exit 1
fi
exit $status
