# 64-bit Windows: used to run the test suite on machines whose kernel
# cannot execute 32-bit code (and so cannot run 32-bit Wine).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(LUMO_TRIPLE x86_64-w64-mingw32)
set(LUMO_GCC_RUNTIME_DLL libgcc_s_seh-1.dll)
set(LUMO_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
