// What the test plug-ins' parameter pages share: the library's own module,
// which holds their templates, and a procedure for a page without controls
// to answer.
#pragma once

#include <windows.h>

inline HINSTANCE TestPluginsModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&TestPluginsModule), &module);
    return module;
}

inline INT_PTR CALLBACK StaticTestPageProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}
