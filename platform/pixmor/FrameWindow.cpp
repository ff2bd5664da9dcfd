// The frame-buffer window: a plain top-level window that shows a bitmap
// through the display gamma table, as every picture on the screen is shown.
// It never owns the bitmap; the bitmap closes it when it goes.
#include "Bitmap.h"
#include "BitmapManager.h"

#include "intern/FrameWindows.h"

#include <modal/CallbackBoundary.h>
#include <orvane/controls/Gamma.h>

#include <cstdlib>
#include <cwchar>

namespace {

const wchar_t kFrameWindowClass[] = L"LumoFrameBuffer";
// Null until RegisterFrameClass has run; windows are then created with the same module handle that
// registered the class.
HINSTANCE s_instance = nullptr;

// Null until WM_NCCREATE has stored the pointer, and again once UnDisplay has cleared it, so each
// caller tests the result.
Bitmap* BitmapOf(HWND hwnd)
{
    return reinterpret_cast<Bitmap*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The 32-bit picture's blue, green and red bytes through the display table.
void ToDisplayGamma(BITMAPINFOHEADER* dib)
{
    if (!gammaMgr.IsEnabled())
        return;
    BYTE* pixel = reinterpret_cast<BYTE*>(dib + 1);
    // The height of a DIB is negative when its rows run top down, hence the absolute value.
    // Four-byte pixels leave no padding at the row ends, so the whole picture can be walked as one
    // run.
    const size_t count = static_cast<size_t>(dib->biWidth) * static_cast<size_t>(std::abs(dib->biHeight));
    for (size_t i = 0; i < count; ++i, pixel += 4) {
        pixel[0] = gammaMgr.DisplayByte(pixel[0]);
        pixel[1] = gammaMgr.DisplayByte(pixel[1]);
        pixel[2] = gammaMgr.DisplayByte(pixel[2]);
    }
}

void OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even when there is no bitmap to show: they validate the update
    // region, and without them Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(hwnd, &ps);
    Bitmap* bitmap = BitmapOf(hwnd);
    // Each paint makes its own DIB, alters it in place and frees it, so a gamma change needs only
    // an invalidation to show.
    BITMAPINFOHEADER* dib = bitmap ? bitmap->ToDib(32) : nullptr;
    if (dib) {
        ToDisplayGamma(dib);
        SetDIBitsToDevice(dc, 0, 0, dib->biWidth, dib->biHeight, 0, 0, 0, dib->biHeight, dib + 1,
                          reinterpret_cast<BITMAPINFO*>(dib), DIB_RGB_COLORS);
        BMMFree(dib);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_NCCREATE:
        // The create parameter is the `this` that Display passes to CreateWindowExW. The message
        // still goes on to DefWindowProcW, whose result lets the creation continue.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        break;
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_CLOSE:
        // Closed by the user: the bitmap lets the window go, so that its
        // next Display shows a new one rather than refreshing this one.
        if (Bitmap* bitmap = BitmapOf(hwnd)) {
            // UnDisplay destroys the window itself, so the default handling, which would destroy
            // it too, is skipped. A window without a bitmap takes the default path.
            bitmap->UnDisplay();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool RegisterFrameClass()
{
    static bool s_registered = false;
    if (s_registered)
        return true;
    // Looks up the module that contains FrameProc, which need not be the program's own executable.
    // The reference count is left alone, so there is no handle to free later.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&FrameProc), &s_instance);
    WNDCLASSW wc{};
    wc.lpfnWndProc = GuardedWindowProc<FrameProc>;
    wc.hInstance = s_instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kFrameWindowClass;
    // A failed registration leaves the flag false, and the next Display tries again.
    s_registered = RegisterClassW(&wc) != 0;
    return s_registered;
}

// EnumWindows walks the top-level windows of all processes, so both the process and the class name
// must match. TRUE keeps the enumeration going after a match as well as after a mismatch.
BOOL CALLBACK RepaintIfFrameWindow(HWND hwnd, LPARAM)
{
    wchar_t className[64] = {};
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == GetCurrentProcessId() && GetClassNameW(hwnd, className, 64) &&
        wcscmp(className, kFrameWindowClass) == 0)
        InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

} // namespace

void pixmor::RepaintFrameWindows()
{
    EnumWindows(GuardedEnumProc<RepaintIfFrameWindow>, 0);
}

BOOL Bitmap::Display(const char* title, int /*position*/, BOOL /*autonomous*/, BOOL /*saveButton*/)
{
    if (m_window) {
        RefreshWindow();
        return TRUE;
    }
    if (!RegisterFrameClass())
        return FALSE;
    RECT rc = {0, 0, Width(), Height()};
    // Grows the client size by the frame and caption. The left and top edges become negative,
    // which is why the window size is taken as differences.
    AdjustWindowRectEx(&rc, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND owner = TheManager->Interface() ? TheManager->Interface()->AppWnd() : nullptr;
    HWND hwnd = CreateWindowExW(0, kFrameWindowClass, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                rc.right - rc.left, rc.bottom - rc.top, owner, nullptr, s_instance, this);
    if (!hwnd)
        return FALSE;
    SetWindowTextA(hwnd, title ? title : "");
    m_window = hwnd;
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return TRUE;
}

void Bitmap::UnDisplay()
{
    if (!m_window)
        return;
    // The member and the window's back pointer are both cleared before DestroyWindow, so messages
    // sent during destruction find no bitmap.
    HWND hwnd = m_window;
    m_window = nullptr;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
}

void Bitmap::RefreshWindow(RECT* rect)
{
    // A null rect invalidates the whole client area.
    if (m_window)
        InvalidateRect(m_window, rect, FALSE);
}
