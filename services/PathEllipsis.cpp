/*
 * Shortens a path from the front so that its end still shows in a dialog control.
 * SetDlgItemPathEllipsis measures with the control's own device context and font, passes them to
 * FitPathToWidth for the text, and then sets that text on the control.
 */
#include <services/PathEllipsis.h>

#include <cstring>

namespace {

// Its width is taken off the available room before the tail is measured, so both parts together
// fit.
constexpr const char* kEllipsis = "...";

// `length` lets a caller measure part of a string. The size starts at zero, so the result is
// defined even if the call fails.
int TextWidth(HDC dc, const char* text, size_t length)
{
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(length), &size);
    return size.cx;
}

} // namespace

// Binary search over the tail length, which needs few measurements even for a long path.
std::string FitPathToWidth(HDC dc, const char* path, int width)
{
    // Needed before strlen, which can't take null.
    if (!path)
        return std::string();
    const size_t length = std::strlen(path);
    if (TextWidth(dc, path, length) <= width)
        return path;
    // May be negative in a very narrow control. Then no tail passes the test, `low` stays 0 and
    // the result is the dots alone.
    const int room = width - TextWidth(dc, kEllipsis, std::strlen(kEllipsis));
    // The longest tail that fits: the widths only grow with the tail.
    size_t low = 0, high = length;
    // Tails up to `low` fit and tails above `high` don't. With 10 characters of which 4 fit, the
    // tails tried are 5, 2, 3 and 4, and the loop ends with both at 4. Rounding the middle up
    // matters: with low 3 and high 4, rounding down would try 3 again for ever.
    while (low < high) {
        const size_t tail = (low + high + 1) / 2;
        if (TextWidth(dc, path + length - tail, tail) <= room)
            low = tail;
        else
            high = tail - 1;
    }
    return std::string(kEllipsis) + (path + length - low);
}

// If the control or its device context can't be had, the old text stays as it is.
void SetDlgItemPathEllipsis(HWND dialog, int id, const char* path, HFONT font)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    RECT client{};
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    if (!dc)
        return;
    // WM_GETFONT answers null for a control that uses the system font. Nothing is selected then,
    // and the fresh context's default font does the measuring.
    HFONT used = font ? font : reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = used ? SelectObject(dc, used) : nullptr;
    // A null path becomes an empty string, so the control is cleared.
    const std::string shown = FitPathToWidth(dc, path ? path : "", client.right - client.left);
    // The caller or the control owns the font, so the context gets its former one back before it
    // is released.
    if (old)
        SelectObject(dc, old);
    ReleaseDC(control, dc);
    SetWindowTextA(control, shown.c_str());
}
