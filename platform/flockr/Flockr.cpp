#include "Flockr.h"

#include <modal/CallbackBoundary.h>

#include <cstdio>

namespace {

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;

HMODULE s_module = nullptr;
HWND s_views[kFlockrMaxViews] = {};
int s_viewsOpened = 0; // numbers the titles; restarts on reset
bool s_classRegistered = false;

// This library offers the particle views but no particle system classes of
// its own (the program needs none of them), so the wrangler registers
// nothing and GetWranglerCD answers null, which the caller skips.  Classes
// added here would enter the class directory through the application
// interface's run-time class addition (Interface::AddClass, reached with
// GetCOREInterface).
void RegisterParticleClasses() {}

void ForgetView(HWND hwnd)
{
    for (HWND& view : s_views) {
        if (view == hwnd)
            view = nullptr;
    }
}

LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_DESTROY)
        ForgetView(hwnd);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool RegisterViewClass()
{
    if (s_classRegistered)
        return true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = GuardedWindowProc<ViewProc>;
    wc.hInstance = s_module;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = FLOCKR_VIEW_CLASS;
    s_classRegistered = RegisterClassW(&wc) != 0;
    return s_classRegistered;
}

HWND* FreeSlot()
{
    for (HWND& view : s_views) {
        if (!view || !IsWindow(view)) {
            view = nullptr;
            return &view;
        }
    }
    return nullptr;
}

} // namespace

extern "C" FLOCKR_API void __cdecl MakeWrangler()
{
    RegisterParticleClasses();
}

extern "C" FLOCKR_API ClassDesc* __cdecl GetWranglerCD()
{
    return nullptr;
}

extern "C" FLOCKR_API void __cdecl FlushAllParticleViews()
{
    for (HWND view : s_views) {
        if (view && IsWindow(view))
            DestroyWindow(view);
    }
    for (HWND& view : s_views)
        view = nullptr;
}

extern "C" FLOCKR_API void __cdecl ResetParticleView()
{
    s_viewsOpened = 0;
}

extern "C" FLOCKR_API int __cdecl DoParticleView(HWND mainWindow, int /*reserved*/, HWND /*appWindow*/)
{
    HWND* slot = FreeSlot();
    if (!slot || !RegisterViewClass())
        return 0;
    wchar_t title[64];
    swprintf(title, sizeof title / sizeof title[0], L"Particle View %d", ++s_viewsOpened);
    *slot = CreateWindowExW(WS_EX_TOOLWINDOW, FLOCKR_VIEW_CLASS, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                            CW_USEDEFAULT, kViewWidth, kViewHeight, mainWindow, nullptr, s_module, nullptr);
    if (!*slot)
        return 0;
    ShowWindow(*slot, SW_SHOWNORMAL);
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        s_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
