# Sourced by the build and run scripts: a private Wine prefix inside the
# build directory, its persistent wineserver and, when asked, a private
# Xvfb.  Everything started here is stopped by lumo_env_stop, by pid, so
# other Wine or X sessions on the machine are never touched.
#
#   lumo_env_start BUILD_DIR ARCH [private-x]
#   lumo_env_stop

lumo_xvfb_pid=""
lumo_env_prefix=""

lumo_wine_loader() {
    if [ "$1" = "x86_64" ]; then echo /usr/lib/wine/wine64; else echo /usr/lib/wine/wine; fi
}

# True when this machine can execute 32-bit x86 code.  Some virtual
# machines run kernels without 32-bit compatibility mode; 32-bit Wine
# cannot start there.
lumo_can_run_32bit() {
    /usr/lib/wine/wine --version >/dev/null 2>&1
}

lumo_start_xvfb() {
    fifo=$(mktemp -u /tmp/lumo-xvfb.XXXXXX)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    lumo_xvfb_pid=$!
    read -r display_number <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$display_number"
    # The private display has no resource database, and where neither the
    # display nor the user's files give one, Xlib looks for the files again
    # at every default it is asked for: Wine's cursor library asks at each
    # pixmap, 7,400 times a program start, two file opens and a uname each
    # (a fifth of the program's system calls).  An empty environment file
    # gives the display an empty database once.
    export XENVIRONMENT=/dev/null
}

lumo_env_start() {
    build_dir=$(cd "$1" && pwd)
    arch=$2
    if [ "${3:-}" = "private-x" ] || [ -z "${DISPLAY:-}" ]; then
        lumo_start_xvfb
    fi

    lumo_env_prefix="$build_dir/wineprefix"
    export WINEPREFIX="$lumo_env_prefix"
    if [ "$arch" = "x86_64" ]; then export WINEARCH=win64; else export WINEARCH=win32; fi
    # No .NET or HTML engine to install, and no desktop menu entries or
    # file associations written to the user's home: making a fresh prefix
    # took about 4 s less CPU (of 17-21) without the menu builder.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export WINEDEBUG="${WINEDEBUG:--all}"
    export LANG=C.UTF-8
    loader=$(lumo_wine_loader "$arch")

    mkdir -p "$lumo_env_prefix"
    # Wine's helper processes inherit the standard handles of whoever
    # started the server; keep them away from the build's captured output.
    /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
    # The prefix's settings, made once; .lumo-ready names the version of
    # them the prefix has, so that an older prefix gets the newer ones.
    if [ "$(cat "$lumo_env_prefix/.lumo-ready" 2>/dev/null)" != 2 ]; then
        [ -f "$lumo_env_prefix/.lumo-ready" ] || "$loader" wineboot -i </dev/null >/dev/null 2>&1 || true
        "$loader" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
        "$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
        # Wine's game-controller bus, given SDL, wakes some 3,000 times a
        # second for as long as the server runs: on one core, a case that
        # starts the program took about a fifth more CPU beside it.  No
        # test uses a game controller.  The bus reads this when it starts,
        # so the server that started it goes and a new one comes.
        "$loader" reg add 'HKLM\System\CurrentControlSet\Services\winebus' /v 'Enable SDL' /t REG_DWORD /d 0 /f \
            </dev/null >/dev/null 2>&1
        /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
        /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
        /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
        echo 2 >"$lumo_env_prefix/.lumo-ready"
    fi
    "$loader" wineboot </dev/null >/dev/null 2>&1 || true
    # Test runs (on their private display) hold the desktop open until
    # lumo_env_stop (testsupport/DesktopKeeper.cpp): otherwise each program
    # waits for Wine's desktop process to start and to end, and its output is
    # not closed until that process ends.  A caller's bare `wait` would wait
    # for the holder too.
    if [ "${3:-}" = "private-x" ] && [ -f "$build_dir/bin/desktop_keeper.exe" ]; then
        "$loader" "$build_dir/bin/desktop_keeper.exe" </dev/null >/dev/null 2>&1 &
    fi
}

lumo_env_stop() {
    if [ -n "$lumo_env_prefix" ]; then
        WINEPREFIX="$lumo_env_prefix" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
        lumo_env_prefix=""
    fi
    if [ -n "$lumo_xvfb_pid" ]; then
        kill "$lumo_xvfb_pid" 2>/dev/null || true
        wait "$lumo_xvfb_pid" 2>/dev/null || true
        lumo_xvfb_pid=""
    fi
}
