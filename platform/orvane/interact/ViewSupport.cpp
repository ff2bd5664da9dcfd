/*
 * Draws the rubber bands straight onto a window's device context in XOR mode, so a second
 * identical draw restores the pixels. Each shape function goes through BeginXor and EndXor, which
 * set up and restore the context. EndXor also flips the window's entry in a shared map, from which
 * doingXORDraw answers.
 */
#include <orvane/interact/ViewExp.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// Count of bands up per window: each draw toggles the window's band.
std::map<HWND, int>& BandsUp()
{
    static std::map<HWND, int> s_bands;
    return s_bands;
}

void ToggleBand(HWND hwnd)
{
    // A new entry starts at 0, so the first draw sets it to 1 and the second returns it to 0 and
    // removes it. The map is therefore empty when no band is up.
    int& up = BandsUp()[hwnd];
    up = !up;
    if (!up)
        BandsUp().erase(hwnd);
}

HDC BeginXor(HWND hwnd, HPEN& oldPen, HBRUSH& oldBrush)
{
    HDC dc = GetDC(hwnd);
    SetROP2(dc, R2_XORPEN);
    SetBkMode(dc, TRANSPARENT);
    HPEN pen = CreatePen(PS_DOT, 1, ComputeViewportXORDrawColor());
    oldPen = static_cast<HPEN>(SelectObject(dc, pen));
    oldBrush = static_cast<HBRUSH>(SelectObject(dc, GetStockObject(NULL_BRUSH)));
    return dc;
}

void EndXor(HWND hwnd, HDC dc, HPEN oldPen, HBRUSH oldBrush)
{
    // Selecting the old pen back returns the dotted one, which can be deleted only once it is out
    // of the context.
    DeleteObject(SelectObject(dc, oldPen));
    SelectObject(dc, oldBrush);
    ReleaseDC(hwnd, dc);
    ToggleBand(hwnd);
}

} // namespace

void XORDottedRect(HWND hwnd, IPoint2 p0, IPoint2 p1, int)
{
    if (!hwnd)
        return;
    HPEN oldPen;
    HBRUSH oldBrush;
    HDC dc = BeginXor(hwnd, oldPen, oldBrush);
    // Rectangle leaves out the right and bottom edges, hence the + 1: corners at 10 and 20 pass 10
    // and 21. Ordering the corners lets the drag go in any direction.
    Rectangle(dc, std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x) + 1, std::max(p0.y, p1.y) + 1);
    EndXor(hwnd, dc, oldPen, oldBrush);
}

void XORDottedCircle(HWND hwnd, IPoint2 centre, IPoint2 edge, int)
{
    if (!hwnd)
        return;
    // An edge offset of (30,40) gives a radius of 40, not the distance 50.
    const int r = std::max(abs(edge.x - centre.x), abs(edge.y - centre.y));
    HPEN oldPen;
    HBRUSH oldBrush;
    HDC dc = BeginXor(hwnd, oldPen, oldBrush);
    Ellipse(dc, centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1);
    EndXor(hwnd, dc, oldPen, oldBrush);
}

void XORDottedPolyline(HWND hwnd, int count, const IPoint2* points, int)
{
    if (!hwnd || !points || count < 2)
        return;
    HPEN oldPen;
    HBRUSH oldBrush;
    HDC dc = BeginXor(hwnd, oldPen, oldBrush);
    MoveToEx(dc, points[0].x, points[0].y, nullptr);
    // LineTo leaves out its end pixel, so the next segment draws a shared corner once instead of
    // XOR-ing it away.
    for (int i = 1; i < count; ++i)
        LineTo(dc, points[i].x, points[i].y);
    EndXor(hwnd, dc, oldPen, oldBrush);
}

COLORREF ComputeViewportXORDrawColor()
{
    // XOR-ing the inverse of the background onto it gives white, which shows
    // on any background colour.  A white window colour would give black,
    // which XORs to nothing: the band then inverts what it crosses.
    COLORREF bk = GetSysColor(COLOR_WINDOW);
    const COLORREF inverse = RGB(255 - GetRValue(bk), 255 - GetGValue(bk), 255 - GetBValue(bk));
    return inverse == RGB(0, 0, 0) ? RGB(255, 255, 255) : inverse;
}

bool doingXORDraw()
{
    return !BandsUp().empty();
}

int GetScreenWidth()
{
    // Measures the primary monitor only, in pixels.
    return GetSystemMetrics(SM_CXSCREEN);
}

int GetScreenHeight()
{
    return GetSystemMetrics(SM_CYSCREEN);
}
