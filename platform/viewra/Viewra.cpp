/*
 * Shows a bitmap in a Win32 window behind the IKivBitmapViewer interface. A new viewer has no
 * window until Display, which registers the window class if needed and passes the viewer along as
 * the creation parameter. The window procedure keeps that pointer in the window's user data and
 * forwards messages to Handle, which asks the message hook first and then paints. Painting and
 * coordinate conversion share one image offset, so they agree when the strip is toggled. The
 * bitmap and the hooks are borrowed pointers and must stay valid while they are set.
 */
#include "Viewra.h"

#include <modal/CallbackBoundary.h>
#include <pixmor/Bitmap.h>

#include <new>

namespace {

constexpr char kViewerClass[] = "KivBitmapViewer";
// The optional strip above the image.
constexpr int kToolbarHeight = 24;

// Finds the module that contains this function by its own address, so the class is registered
// under the module that holds its code. The reference count is left alone, so there is nothing to
// free.
HINSTANCE ViewraModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ViewraModule), &module);
    return module;
}

// One window class, one viewer: the window keeps its viewer in its user
// data and the procedure hands every message to it.
class BitmapViewer final : public IKivBitmapViewer {
  public:
    BitmapViewer(Bitmap* bitmap, int style) : m_bitmap(bitmap), m_style(style) {}
    // The window holds a raw pointer to this object, so it has to go first.
    ~BitmapViewer() { UnDisplay(); }

    void Show() override
    {
        if (m_window)
            ShowWindow(m_window, SW_SHOW);
    }
    void Hide() override
    {
        if (m_window)
            ShowWindow(m_window, SW_HIDE);
    }
    HWND GetHWnd() override { return m_window; }
    void SetPos(int x, int y, int w, int h) override
    {
        if (m_window)
            MoveWindow(m_window, x, y, w, h, TRUE);
    }
    void SetSetting(int value) override { m_setting = value; }
    void SetDragAndDropHandler(DragAndDropHandler* handler) override { m_dropHandler = handler; }
    void SetMessageHook(ViewerMessageHook* hook) override { m_messageHook = hook; }
    void SetPaintHook(ViewerPaintHook* hook) override { m_paintHook = hook; }
    void SetBitmap(Bitmap* bitmap) override
    {
        // The previous bitmap is not freed, and the window keeps its size.
        m_bitmap = bitmap;
        Refresh(0);
    }
    Bitmap* GetBitmap() override { return m_bitmap; }
    void SetSwitchA(BOOL on) override { m_switches[0] = on; }
    void SetSwitchB(BOOL on) override { m_switches[1] = on; }
    void SetSwitchC(BOOL on) override { m_switches[2] = on; }
    void SetSwitchD(BOOL on) override { m_switches[3] = on; }
    void Display(const char* title, HWND parent, int x0, int y0, int x1, int y1) override;
    void UnDisplay() override
    {
        if (!m_window)
            return;
        // The handle is cleared and the user data cut before DestroyWindow, which sends its
        // messages before it returns. They then find no viewer and go to DefWindowProcA, so
        // neither Handle nor the message hook sees them.
        HWND window = m_window;
        m_window = nullptr;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    void WindowToBitmap(POINT* point) override
    {
        // Only y shifts, because the image is drawn unscaled from the left edge: with the strip
        // on, window y 25 is bitmap y 1.
        if (point)
            point->y -= ImageTop();
    }
    void BitmapRectToWindow(RECT* rect) override
    {
        if (rect)
            OffsetRect(rect, 0, ImageTop());
    }
    void BitmapToWindow(POINT* point) override
    {
        if (point)
            point->y += ImageTop();
    }
    void ToggleToolbar() override
    {
        m_toolbar = !m_toolbar;
        Refresh(0);
    }
    void GetImageRect(RECT* rect) override
    {
        if (!rect)
            return;
        // Without a bitmap the rectangle is empty but still starts below the strip.
        const int w = m_bitmap ? m_bitmap->Width() : 0;
        const int h = m_bitmap ? m_bitmap->Height() : 0;
        SetRect(rect, 0, ImageTop(), w, ImageTop() + h);
    }
    void Refresh(int) override
    {
        if (m_window)
            InvalidateRect(m_window, nullptr, FALSE);
    }

    DragAndDropHandler* DropHandler() const { return m_dropHandler; }
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    int ImageTop() const { return m_toolbar ? kToolbarHeight : 0; }
    void OnPaint(HWND window);
    void PaintImage(HDC dc, const RECT& client);

    Bitmap* m_bitmap;
    int m_style;
    HWND m_window = nullptr;
    int m_setting = 0;
    BOOL m_switches[4] = {FALSE, FALSE, FALSE, FALSE};
    bool m_toolbar = false;
    DragAndDropHandler* m_dropHandler = nullptr;
    ViewerMessageHook* m_messageHook = nullptr;
    ViewerPaintHook* m_paintHook = nullptr;
};

LRESULT CALLBACK ViewerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE brings the viewer pointer. Messages that come before it, or after the user data
    // is cleared, get default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* viewer = reinterpret_cast<BitmapViewer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!viewer)
        return DefWindowProcA(window, message, wParam, lParam);
    return viewer->Handle(window, message, wParam, lParam);
}

bool RegisterViewerClass()
{
    WNDCLASSA cls{};
    // The class outlives each window, and registering the same name again would fail, so an
    // existing class counts as success.
    if (GetClassInfoA(ViewraModule(), kViewerClass, &cls))
        return true;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = GuardedWindowProc<ViewerWndProc>;
    cls.hInstance = ViewraModule();
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.lpszClassName = kViewerClass;
    return RegisterClassA(&cls) != 0;
}

void BitmapViewer::Display(const char* title, HWND parent, int x0, int y0, int x1, int y1)
{
    // A viewer has at most one window; a second Display changes nothing until the first window is
    // gone.
    if (m_window || !RegisterViewerClass())
        return;
    // The four values are the window's corners.
    const DWORD style = m_style == kViewerChild ? WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS
                                                : WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN;
    // Corners (10, 20) and (210, 170) make a window of 200 by 150. The result is not needed here,
    // because Handle stores the handle during WM_NCCREATE.
    CreateWindowExA(0, kViewerClass, title ? title : "", style, x0, y0, x1 - x0, y1 - y0, parent, nullptr,
                    ViewraModule(), this);
}

LRESULT BitmapViewer::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Set before the hook runs, so a hook that calls GetHWnd gets the window from this first
    // message on.
    if (message == WM_NCCREATE)
        m_window = window;
    // The program sees every message first; its answer decides whether the
    // viewer handles it too.
    if (m_messageHook && !m_messageHook->hook(window, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_PAINT:
        OnPaint(window);
        return 0;
    // Paints into the caller's device context, with no BeginPaint, as no update region is
    // involved.
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(window, &client);
        PaintImage(reinterpret_cast<HDC>(wParam), client);
        if (m_paintHook)
            m_paintHook->hook(window, reinterpret_cast<HDC>(wParam));
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background is erased: PaintImage fills the area around the image itself, and
        // erasing first would flicker.
        return 1;
    case WM_NCDESTROY:
        // Reached when the window goes by another way than UnDisplay, such as the user closing it
        // or its parent being destroyed. Clearing the handle lets Display make a new window.
        if (m_window == window)
            m_window = nullptr;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void BitmapViewer::OnPaint(HWND window)
{
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    PaintImage(dc, client);
    if (m_paintHook)
        m_paintHook->hook(window, dc);
    EndPaint(window, &ps);
}

// The bitmap 1:1 below the strip; what it does not cover is the face colour.
void BitmapViewer::PaintImage(HDC dc, const RECT& client)
{
    RECT image;
    GetImageRect(&image);
    // Fills the client area minus the image, so image pixels are not painted twice. A 4 by 3
    // bitmap in a 30 by 30 client leaves all but its top left 4 by 3 pixels to the face colour.
    HRGN rest = CreateRectRgnIndirect(&client);
    HRGN covered = CreateRectRgnIndirect(&image);
    CombineRgn(rest, rest, covered, RGN_DIFF);
    FillRgn(dc, rest, GetSysColorBrush(COLOR_BTNFACE));
    DeleteObject(covered);
    DeleteObject(rest);
    if (!m_bitmap)
        return;
    BITMAPINFOHEADER* dib = m_bitmap->ToDib(32);
    if (!dib)
        return;
    const int width = dib->biWidth;
    // A negative height marks a DIB stored top row first; the row count is its absolute value.
    const int height = dib->biHeight < 0 ? -dib->biHeight : dib->biHeight;
    // Pixels are read from right behind the header, so the DIB must have no colour table or masks
    // in between.
    SetDIBitsToDevice(dc, image.left, image.top, width, height, 0, 0, 0, height, dib + 1,
                      reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS);
    // The DIB belongs to this function, not to the bitmap, and is freed once drawn.
    BMMFree(dib);
}

} // namespace

extern "C" VIEWRA_API IKivBitmapViewer* __cdecl CreateIKivBitmapViewer(Bitmap* bitmap, int style)
{
    if (style != kViewerFloating && style != kViewerChild)
        return nullptr;
    return new (std::nothrow) BitmapViewer(bitmap, style);
}

extern "C" VIEWRA_API void __cdecl ReleaseIKivBitmapViewer(IKivBitmapViewer* viewer)
{
    // The interface has no virtual destructor, so the delete must go through the concrete type.
    // Only viewers made by CreateIKivBitmapViewer may be passed.
    delete static_cast<BitmapViewer*>(viewer);
}
