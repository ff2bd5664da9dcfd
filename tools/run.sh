#!/bin/sh
# Sets up what is missing, builds the optimised program (the build the
# tests use, build/ARCH), and starts it on the current X display when there
# is one, else on a private Xvfb.  Arguments go to Lumo.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# LUMO_BUILD_ROOT moves the build folders, so that several builds can run at once.
builds=${LUMO_BUILD_ROOT:-$root/build}
"$root/tools/setup.sh"
. "$root/tools/wine-env.sh"

arch=i686
if ! lumo_can_run_32bit; then
    arch=x86_64
    echo "run: this machine cannot run 32-bit code; starting the 64-bit build" >&2
fi
"$root/tools/build.sh" "$arch"
lumo_env_start "$builds/$arch" "$arch"
trap lumo_env_stop EXIT
status=0
# The program folder a user gets, which every build makes again.
"$builds/$arch/winerun" "$builds/$arch/Lumo/Lumo.exe" "$@" || status=$?
exit $status
