#include "Openex.h"

#include <modal/CallbackBoundary.h>

#include <windows.h>

#include <cstring>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 240;
constexpr int kStatusMargin = 16;
constexpr int kStatusHeight = 24;
constexpr DWORD kCloseWaitMs = 2000;
constexpr size_t kStatusMax = 256;
constexpr UINT WM_SPLASH_STATUS = WM_APP + 1;
constexpr UINT WM_SPLASH_CLOSE = WM_APP + 2;
constexpr COLORREF kBackground = RGB(40, 44, 52);
constexpr COLORREF kTitleColour = RGB(236, 236, 236);
constexpr COLORREF kStatusColour = RGB(170, 176, 186);

// All shared state is guarded by s_lock.  The splash thread creates its
// window under the lock after checking s_closed, so a close that comes
// first means the window is never made.
CRITICAL_SECTION s_lock;
HMODULE s_module = nullptr;
HWND s_window = nullptr;
bool s_closed = false;
char s_status[kStatusMax] = "";
HANDLE s_windowGone = nullptr; // manual-reset; set once no window exists or ever will

// Copies as much of `from` as fits in `size` bytes (size > 0) and always
// ends the copy with a terminator: a status longer than the buffer is cut.
void CopyCut(char* out, size_t size, const char* from)
{
    const size_t length = strnlen(from, size - 1);
    memcpy(out, from, length);
    out[length] = '\0';
}

void CopyStatus(char* out, size_t size)
{
    EnterCriticalSection(&s_lock);
    CopyCut(out, size, s_status);
    LeaveCriticalSection(&s_lock);
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH background = CreateSolidBrush(kBackground);
    FillRect(dc, &rc, background);
    DeleteObject(background);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTitleColour);
    RECT title = rc;
    title.bottom = rc.bottom - kStatusHeight - kStatusMargin;
    DrawTextW(dc, L"Lumo", -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    char status[kStatusMax];
    CopyStatus(status, sizeof status);
    SetTextColor(dc, kStatusColour);
    RECT line = {rc.left + kStatusMargin, rc.bottom - kStatusMargin - kStatusHeight, rc.right - kStatusMargin,
                 rc.bottom - kStatusMargin};
    DrawTextA(dc, status, -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    EndPaint(hwnd, &ps);
}

void OnStatus(HWND hwnd)
{
    char status[kStatusMax];
    CopyStatus(status, sizeof status);
    // The title carries the text as well, so it can be read from outside.
    SetWindowTextA(hwnd, status);
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT CALLBACK SplashProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SPLASH_STATUS:
        OnStatus(hwnd);
        return 0;
    case WM_SPLASH_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

HWND CreateSplashWindow()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = GuardedWindowProc<SplashProc>;
    wc.hInstance = s_module;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)); // IDC_APPSTARTING
    wc.lpszClassName = OPENEX_SPLASH_CLASS;
    RegisterClassW(&wc);
    int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    return CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, OPENEX_SPLASH_CLASS, L"", WS_POPUP, x,
                           y, kWidth, kHeight, nullptr, nullptr, s_module, nullptr);
}

void RunSplash()
{
    EnterCriticalSection(&s_lock);
    if (s_closed) {
        LeaveCriticalSection(&s_lock);
        return;
    }
    s_window = CreateSplashWindow();
    HWND window = s_window;
    LeaveCriticalSection(&s_lock);
    if (!window)
        return;
    OnStatus(window);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    EnterCriticalSection(&s_lock);
    s_window = nullptr;
    LeaveCriticalSection(&s_lock);
}

DWORD WINAPI SplashThread(LPVOID)
{
    RunSplash();
    SetEvent(s_windowGone);
    // The thread holds its own reference on the library, so code it still
    // runs is never unloaded under it.
    FreeLibraryAndExitThread(s_module, 0);
}

void StartSplash(HMODULE module)
{
    s_module = module;
    InitializeCriticalSection(&s_lock);
    s_windowGone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&SplashThread), &self)) {
        SetEvent(s_windowGone);
        return;
    }
    HANDLE thread = CreateThread(nullptr, 0, SplashThread, nullptr, 0, nullptr);
    if (!thread) {
        FreeLibrary(self);
        SetEvent(s_windowGone);
        return;
    }
    CloseHandle(thread);
}

// Marks the screen closed and asks its window, if any, to go.
void RequestClose()
{
    EnterCriticalSection(&s_lock);
    s_closed = true;
    HWND window = s_window;
    LeaveCriticalSection(&s_lock);
    if (window)
        PostMessageW(window, WM_SPLASH_CLOSE, 0, 0);
}

bool SplashThreadStarted()
{
    EnterCriticalSection(&s_lock);
    bool started = s_window != nullptr;
    LeaveCriticalSection(&s_lock);
    return started;
}

} // namespace

extern "C" OPENEX_API void __cdecl OpenexCloseSplash(int /*reserved*/)
{
    RequestClose();
    // Wait only for a window that exists: a thread that has not run yet will
    // see the closed flag and make none, and waiting for it could block on
    // the loader lock the caller may hold.
    if (SplashThreadStarted())
        WaitForSingleObject(s_windowGone, kCloseWaitMs);
}

extern "C" OPENEX_API void __cdecl OpenexSetStatus(const char* text)
{
    EnterCriticalSection(&s_lock);
    CopyCut(s_status, kStatusMax, text ? text : "");
    HWND window = s_window;
    LeaveCriticalSection(&s_lock);
    if (window)
        PostMessageW(window, WM_SPLASH_STATUS, 0, 0);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        StartSplash(instance);
    }
    return TRUE;
}
