#!/bin/sh
# Times a CI run as a new user's machine would make it: a fresh clone of
# the committed HEAD, no compiler cache, the set-up already done, and
# .ci/run held to two cores.  Prints the build and the suite minutes, wall
# and CPU (user + system), and the load average around each: on a shared
# machine the wall minutes depend on the others' load, the CPU minutes far
# less.
#
#   tools/ci-time.sh [CPUS] [--keep]
#
# CPUS is a taskset list of two cores, by default the machine's last two.
# The clone is made in a temporary folder, removed at the end unless
# --keep is given.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
last=$(($(nproc --all) - 1))
cpus="$((last - 1)),$last"
keep=""
for arg in "$@"; do
    case "$arg" in
    --keep) keep=1 ;;
    *) cpus=$arg ;;
    esac
done

work=$(mktemp -d /tmp/lumo-ci-time.XXXXXX)
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT
git clone -q "$root" "$work/lumo"
echo "ci-time: $(git -C "$work/lumo" log -1 --format='%h %s') on cores $cpus, in $work/lumo"

# One stage of .ci/run (tools/test.sh's LUMO_TEST_STAGE), timed.
stage() {
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    status=0
    CCACHE_DISABLE=1 CI=true LUMO_TEST_STAGE=$1 taskset -c "$cpus" \
        /usr/bin/time -f '%e %U %S' -o "$work/$1.time" sh "$work/lumo/.ci/run" \
        >"$work/$1.log" 2>&1 </dev/null || status=$?
    # time writes "Command exited with non-zero status N" first on a failure.
    read -r wall user system <<EOF
$(tail -n 1 "$work/$1.time")
EOF
    awk -v stage="$1" -v wall="$wall" -v user="$user" -v sys="$system" -v load="$load" -v end="$(cut -d' ' -f1-3 /proc/loadavg)" \
        'BEGIN { printf "ci-time: %-5s %6.1f min wall %6.1f min CPU (%.1f user, %.1f system)   load average %s -> %s\n", \
                 stage, wall / 60, (user + sys) / 60, user / 60, sys / 60, load, end }'
    if [ "$status" != 0 ]; then
        echo "ci-time: the $1 stage failed (exit $status); its log: $work/$1.log" >&2
        keep=1
        trap - EXIT
        exit "$status"
    fi
}
stage build
stage suite
tail -n 3 "$work/suite.log" | grep -E 'tests passed|Total Test time' || true
