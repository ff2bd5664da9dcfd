#!/bin/sh
# Checks that every C and C++ file of the repository is in the project's
# format (.clang-format, clang-format 14): names each file that is not and
# fails.  With --fix, formats them instead.
#   tools/check-format.sh [--fix]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
list=$(mktemp)
trap 'rm -f "$list"' EXIT
git ls-files -z '*.c' '*.cpp' '*.h' ':!:third_party/*' >"$list"
if [ "${1:-}" = --fix ]; then
    xargs -0 -P "$(nproc)" -n 40 clang-format -i <"$list"
    exit 0
fi
off=$(xargs -0 -P "$(nproc)" -n 40 clang-format --dry-run 2>&1 <"$list" |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$off" ]; then
    echo "check-format: not in the project's format (tools/check-format.sh --fix formats them):" >&2
    echo "$off" | sed 's/^/  /' >&2
    exit 1
fi
