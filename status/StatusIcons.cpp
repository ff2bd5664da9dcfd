// The status panel's button pictures.  An icon file "StatusPanel" in the
// icon directory (a scheme's icons) wins; without one the panel draws its
// own, so that no button is blank.
#include <status/intern/StatusIntern.h>

#include <orvane/controls/IconLoad.h>

namespace {

// Builds the image list for the panel's buttons, either from the icon file or by drawing each
// picture with GDI. MakeStatusImages tries the file first and otherwise hands PaintIcon to
// AddDrawnIcons as the painter. PaintIcon draws the lock or looks up a short text mark by picture
// index.
const COLORREF kTransparent = RGB(255, 0, 255);
const COLORREF kInk = RGB(20, 20, 20);
const COLORREF kAccent = RGB(40, 110, 200);
constexpr int kLockIcon = 3;

// The short mark each used picture shows; other indexes stay empty.
struct IconMark {
    int index;
    const char* mark;
};
const IconMark kMarks[] = {{5, "W"},  {7, "C"},  {9, "D"},  {11, "D"},  {17, "2"}, {19, "25"}, {21, "3"},
                           {23, "A"}, {25, "%"}, {27, "S"}, {29, "DP"}, {30, "K"}, {34, "Ab"}, {35, "Of"}};

void DrawLock(HDC dc, int x)
{
    HPEN pen = CreatePen(PS_SOLID, 2, kInk);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Arc runs counter-clockwise by default, from the right end to the left, so only the upper
    // half of the ellipse is drawn as the shackle.
    Arc(dc, x + 4, 1, x + 12, 11, x + 12, 6, x + 4, 6);
    SelectObject(dc, oldBrush);
    HBRUSH body = CreateSolidBrush(kAccent);
    RECT box{x + 3, 7, x + 13, 14};
    FillRect(dc, &box, body);
    DeleteObject(body);
    // A GDI object must not be deleted while it is selected, so the old pen goes back first.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void DrawMark(HDC dc, int x, const char* mark)
{
    // Smoothed text would blend its edges with the key colour and leave tinted pixels that the
    // mask does not remove.
    HFONT font =
        CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "MS Shell Dlg");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kInk);
    RECT cell{x, 0, x + kStatusImageWidth, kStatusImageHeight};
    DrawTextA(dc, mark, -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(font);
}

void PaintIcon(HDC dc, int index, int x)
{
    if (index == kLockIcon) {
        DrawLock(dc, x);
        return;
    }
    for (const IconMark& m : kMarks) {
        if (m.index == index)
            DrawMark(dc, x, m.mark);
    }
}

} // namespace

// The caller owns the list; the panel destroys it in its destructor. Null means that no list could
// be created.
HIMAGELIST MakeStatusImages()
{
    HIMAGELIST images =
        ImageList_Create(kStatusImageWidth, kStatusImageHeight, ILC_COLOR24 | ILC_MASK, kStatusIconCount, 0);
    if (!images)
        return nullptr;
    if (LoadKIVFileIcon("StatusPanel", images, 0, 0) >= kStatusIconCount)
        return images;
    // A file with too few pictures may have added some already; they are removed so that the drawn
    // ones start at index 0.
    ImageList_RemoveAll(images);
    AddDrawnIcons(images, kStatusImageWidth, kStatusImageHeight, kStatusIconCount, kTransparent, PaintIcon);
    return images;
}
