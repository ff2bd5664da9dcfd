#!/bin/sh
# Installs what the build and the tests need, when it is missing.
# Idempotent: a second run on a ready machine does nothing but check.
set -eu

PACKAGES="wine wine32:i386 wine64 fonts-wine g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix \
mingw-w64-i686-dev mingw-w64-x86-64-dev mingw-w64-tools libz-mingw-w64-dev libwine-dev cmake \
ninja-build lld googletest ccache xvfb xauth x11-apps imagemagick python3 \
python3-olefile ffmpeg gdb-mingw-w64 netbase clang-format"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" != "0" ]; then
    SUDO="sudo"
fi

echo "setup: installing$missing" >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
