/*
 * Draws bevels as two L-shaped pen strokes and provides a memory DC for painting without flicker.
 * The rectangle and groove functions only choose colours and geometry, then share one bevel
 * routine. A buffer is painted through its DC and reaches the window when Blit copies it; after
 * the window changes size, Resize must run before painting again.
 */
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/Drawing.h>

#include <algorithm>

namespace {

void Bevel(HDC dc, const RECT& rc, COLORREF light, COLORREF dark, int style)
{
    COLORREF topLeft = style == RECT3D_IN ? dark : light;
    COLORREF bottomRight = style == RECT3D_IN ? light : dark;
    HPEN first = CreatePen(PS_SOLID, 1, topLeft);
    HPEN second = CreatePen(PS_SOLID, 1, bottomRight);
    HGDIOBJ old = SelectObject(dc, first);
    // LineTo leaves out its end point. For a rectangle 0,0,10,10 the first pen stops at x = 8 on
    // the top row; the second starts at (9,0), goes down and then left to a target of x = -1, so
    // it still paints (0,9).
    MoveToEx(dc, rc.left, rc.bottom - 1, nullptr);
    LineTo(dc, rc.left, rc.top);
    LineTo(dc, rc.right - 1, rc.top);
    SelectObject(dc, second);
    LineTo(dc, rc.right - 1, rc.bottom - 1);
    LineTo(dc, rc.left - 1, rc.bottom - 1);
    SelectObject(dc, old);
    DeleteObject(first);
    DeleteObject(second);
}

class OffScreenBuf final : public IOffScreenBuf {
  public:
    explicit OffScreenBuf(HWND hwnd) : m_hwnd(hwnd), m_bk(GetColorManager()->GetSysColor(COLOR_BTNFACE))
    {
        HDC windowDc = ::GetDC(hwnd);
        m_dc = CreateCompatibleDC(windowDc);
        ::ReleaseDC(hwnd, windowDc);
        Resize();
    }
    ~OffScreenBuf()
    {
        // A bitmap cannot be deleted while selected into a DC, so the original one goes back
        // first.
        if (m_oldBitmap)
            SelectObject(m_dc, m_oldBitmap);
        if (m_bitmap)
            DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }

    void SetBkColor(COLORREF colour) override { m_bk = colour; }
    void Erase(RECT* rect) override
    {
        RECT all = {0, 0, m_w, m_h};
        HBRUSH brush = CreateSolidBrush(m_bk);
        FillRect(m_dc, rect ? rect : &all, brush);
        DeleteObject(brush);
    }
    void Resize() override
    {
        RECT rc = {};
        GetClientRect(m_hwnd, &rc);
        // A zero-sized window still gets a one-pixel buffer, so the DC
        // always has a bitmap to draw into.
        int w = std::max(1, static_cast<int>(rc.right));
        int h = std::max(1, static_cast<int>(rc.bottom));
        // An unchanged size keeps both the bitmap and its contents.
        if (m_bitmap && w == m_w && h == m_h)
            return;
        HDC windowDc = ::GetDC(m_hwnd);
        // Made from the window's DC because a new memory DC holds a monochrome bitmap, and a
        // bitmap compatible with that would be monochrome too.
        HBITMAP bitmap = CreateCompatibleBitmap(windowDc, w, h);
        ::ReleaseDC(m_hwnd, windowDc);
        if (!bitmap)
            return;
        HGDIOBJ previous = SelectObject(m_dc, bitmap);
        // The first bitmap replaced is the DC's own and is kept for the destructor; later ones
        // were created here and are deleted.
        if (!m_oldBitmap)
            m_oldBitmap = previous;
        else
            DeleteObject(previous);
        m_bitmap = bitmap;
        m_w = w;
        m_h = h;
    }
    HDC GetDC() override { return m_dc; }
    void Blit(RECT* rect) override
    {
        RECT all = {0, 0, m_w, m_h};
        RECT rc = rect ? *rect : all;
        HDC windowDc = ::GetDC(m_hwnd);
        BitBlt(windowDc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_dc, rc.left, rc.top, SRCCOPY);
        ::ReleaseDC(m_hwnd, windowDc);
    }
    void DeleteThis() override { delete this; }

  private:
    HWND m_hwnd;
    COLORREF m_bk;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    int m_w = 0;
    int m_h = 0;
};

} // namespace

void Rect3D(HDC dc, RECT rect, int style)
{
    IColorManager* colours = GetColorManager();
    Bevel(dc, rect, colours->GetSysColor(COLOR_BTNHIGHLIGHT), colours->GetSysColor(COLOR_BTNSHADOW), style);
}

void WhiteRect3D(HDC dc, RECT rect, int style)
{
    Bevel(dc, rect, RGB(255, 255, 255), GetColorManager()->GetSysColor(COLOR_BTNSHADOW), style);
}

void ShadedHorizLine(HDC dc, int y, int x0, int x1)
{
    // The ends may come in either order. At y = 10 the sunken bevel gives a dark row 10 and a
    // light row 11.
    RECT groove = {std::min(x0, x1), y, std::max(x0, x1), y + 2};
    Rect3D(dc, groove, RECT3D_IN);
}

IOffScreenBuf* CreateIOffScreenBuf(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return nullptr;
    // The caller owns the buffer and ends it with DeleteThis.
    return new OffScreenBuf(hwnd);
}
