# 32-bit Windows: the architecture Lumo ships for.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(LUMO_TRIPLE i686-w64-mingw32)
set(LUMO_GCC_RUNTIME_DLL libgcc_s_dw2-1.dll)
set(LUMO_WINE_LOADER /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
