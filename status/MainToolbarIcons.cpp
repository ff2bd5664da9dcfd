// The main toolbar's pictures.  An icon file "Maintoolbar" in the icon
// directory (a scheme's icons) wins; without one the toolbar draws its
// own short marks, so that no button is blank.  Odd pictures are the
// disabled look of the even one before them: the same mark in grey.
#include <status/intern/ToolbarIntern.h>

#include <orvane/controls/IconLoad.h>

namespace {

const COLORREF kToolbarTransparent = RGB(255, 0, 255);
const COLORREF kToolbarInk = RGB(20, 20, 20);
const COLORREF kToolbarGrey = RGB(128, 128, 128);

struct ToolbarMark {
    int index;
    const char* mark;
};
// By the even picture of each pair (the odd one shares the mark).
const ToolbarMark kToolbarMarks[] = {
    {0, "U"},   {2, "R"},   {4, "Q3"},  {6, "Ul"},  {8, "B"},   {10, "S"},  {12, "[]"}, {14, "()"}, {16, "F"},
    {18, "N"},  {20, "M"},  {22, "Ro"}, {24, "Sc"}, {26, "Sn"}, {28, "Sq"}, {30, "Pc"}, {32, "Sc"}, {34, "Tc"},
    {36, "X"},  {38, "Y"},  {40, "Z"},  {42, "XY"}, {44, "YZ"}, {46, "ZX"}, {48, "Mp"}, {50, "Mi"}, {52, "Ar"},
    {54, "Sh"}, {56, "Al"}, {58, "Nm"}, {60, "Hl"}, {62, "TV"}, {64, "ME"}, {66, "RS"}, {68, "RL"}, {70, "Q"},
    {72, "?"},  {73, "Cm"}, {75, "Vw"}, {76, "Q2"}, {84, "Sp"}, {92, "SV"},
};

const char* MarkOf(int index)
{
    for (const ToolbarMark& m : kToolbarMarks) {
        if (m.index == index || (m.index % 2 == 0 && m.index + 1 == index && index != 73 && index != 75))
            return m.mark;
    }
    return nullptr;
}

void PaintMark(HDC dc, int index, int x, int width, int height)
{
    const char* mark = MarkOf(index);
    if (!mark)
        return;
    const bool grey = index % 2 == 1 && index != 73 && index != 75;
    HFONT font = CreateFontA(height >= 24 ? -14 : -10, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                             NONANTIALIASED_QUALITY, 0, "MS Shell Dlg");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, grey ? kToolbarGrey : kToolbarInk);
    RECT cell{x, 0, x + width, height};
    DrawTextA(dc, mark, -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(font);
}

} // namespace

HIMAGELIST MakeToolbarImages(int width, int height, int initial)
{
    HIMAGELIST images = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, initial, 0);
    if (!images)
        return nullptr;
    if (LoadKIVFileIcon("Maintoolbar", images, 0, 0) >= kToolbarImageCount)
        return images;
    ImageList_RemoveAll(images);
    AddDrawnIcons(images, width, height, kToolbarImageCount, kToolbarTransparent,
                  [width, height](HDC dc, int index, int x) { PaintMark(dc, index, x, width, height); });
    return images;
}
