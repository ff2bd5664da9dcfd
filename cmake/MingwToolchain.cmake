# What both Windows toolchains share: the POSIX-threads flavour of the
# mingw-w64 cross compilers of LUMO_TRIPLE, searched for nothing but
# libraries and headers under its own root, and the runtime DLLs the
# program folder carries.  The including file sets LUMO_TRIPLE,
# CMAKE_SYSTEM_PROCESSOR, LUMO_GCC_RUNTIME_DLL (the GCC runtime of its
# exception model) and LUMO_WINE_LOADER.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${LUMO_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMO_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMO_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${LUMO_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(LUMO_GCC_RUNTIME_DIR /usr/lib/gcc/${LUMO_TRIPLE}/12-posix)
set(LUMO_RUNTIME_DLLS
    ${LUMO_GCC_RUNTIME_DIR}/${LUMO_GCC_RUNTIME_DLL}
    ${LUMO_GCC_RUNTIME_DIR}/libstdc++-6.dll
    /usr/${LUMO_TRIPLE}/lib/libwinpthread-1.dll)
