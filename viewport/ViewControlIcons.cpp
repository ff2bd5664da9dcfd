// The navigation buttons' pictures, at the icon indexes the button tables
// name (odd indexes; the even one after each is its greyed form).  An icon
// file "ViewControls" in the icon directory (a scheme's icons) wins; without
// one the panel draws its own simple pictures, so no button is blank.
#include <viewport/intern/ViewControlIntern.h>

#include <orvane/controls/IconLoad.h>

#include <iterator>

namespace {

constexpr int kNavIconWidth = 16;
constexpr int kNavIconHeight = 15;
// Icon indexes 0-46: the highest the tables name is 45, its greyed form 46.
constexpr int kNavIconCount = 47;
const COLORREF kNavTransparent = RGB(255, 0, 255);
const COLORREF kNavInk = RGB(10, 10, 10);
const COLORREF kNavGreyInk = RGB(140, 140, 140);

enum class Glyph {
    kBlank,
    kMagnifier,
    kMagnifierAll,
    kExtents,
    kRegion,
    kCross,
    kOrbitRing,
    kMaximize,
    kCone,
    kArrow,
    kTrapezoid,
    kRoll,
    kEllipse
};

// The picture of each odd icon index (icon / 2).
constexpr Glyph kNavGlyphs[] = {
    Glyph::kMagnifier,    // 1 zoom
    Glyph::kMagnifierAll, // 3 zoom all
    Glyph::kExtents,      // 5 zoom extents
    Glyph::kExtents,      // 7 zoom extents selected
    Glyph::kExtents,      // 9 zoom extents all
    Glyph::kExtents,      // 11 zoom extents all selected
    Glyph::kRegion,       // 13 region zoom
    Glyph::kCross,        // 15 pan
    Glyph::kOrbitRing,    // 17 arc rotate
    Glyph::kOrbitRing,    // 19 arc rotate selected
    Glyph::kOrbitRing,    // 21 arc rotate sub-object
    Glyph::kMaximize,     // 23 maximize
    Glyph::kCone,         // 25 field of view
    Glyph::kArrow,        // 27 dolly
    Glyph::kTrapezoid,    // 29 perspective
    Glyph::kRoll,         // 31 roll
    Glyph::kCross,        // 33 truck
    Glyph::kEllipse,      // 35 pan camera
    Glyph::kEllipse,      // 37 orbit
    Glyph::kCone,         // 39 hotspot
    Glyph::kCone,         // 41 falloff
    Glyph::kArrow,        // 43 dolly target
    Glyph::kArrow,        // 45 dolly both
};

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

void DrawGlyph(HDC dc, int x, Glyph glyph)
{
    switch (glyph) {
    case Glyph::kBlank:
        break;
    case Glyph::kMagnifier:
        Ellipse(dc, x + 2, 1, x + 11, 10);
        Line(dc, x + 9, 9, x + 14, 14);
        break;
    case Glyph::kMagnifierAll:
        Ellipse(dc, x + 1, 1, x + 8, 8);
        Ellipse(dc, x + 8, 1, x + 15, 8);
        Line(dc, x + 4, 8, x + 4, 14);
        Line(dc, x + 11, 8, x + 11, 14);
        break;
    case Glyph::kExtents:
        Rectangle(dc, x + 4, 4, x + 12, 11);
        Line(dc, x + 1, 1, x + 4, 1);
        Line(dc, x + 1, 1, x + 1, 4);
        Line(dc, x + 14, 13, x + 11, 13);
        Line(dc, x + 14, 13, x + 14, 10);
        break;
    case Glyph::kRegion:
        Rectangle(dc, x + 1, 1, x + 10, 9);
        Line(dc, x + 8, 8, x + 14, 14);
        break;
    case Glyph::kCross:
        Line(dc, x + 8, 1, x + 8, 14);
        Line(dc, x + 1, 7, x + 15, 7);
        Line(dc, x + 6, 3, x + 8, 1);
        Line(dc, x + 10, 3, x + 8, 1);
        break;
    case Glyph::kOrbitRing:
        Arc(dc, x + 1, 1, x + 15, 14, x + 15, 7, x + 8, 1);
        Line(dc, x + 8, 1, x + 11, 3);
        break;
    case Glyph::kMaximize:
        Rectangle(dc, x + 2, 2, x + 14, 13);
        Line(dc, x + 2, 4, x + 14, 4);
        break;
    case Glyph::kCone:
        Line(dc, x + 2, 7, x + 14, 1);
        Line(dc, x + 2, 7, x + 14, 13);
        Line(dc, x + 14, 1, x + 14, 13);
        break;
    case Glyph::kArrow:
        Line(dc, x + 8, 1, x + 8, 14);
        Line(dc, x + 4, 5, x + 8, 1);
        Line(dc, x + 12, 5, x + 8, 1);
        break;
    case Glyph::kTrapezoid: {
        const POINT shape[] = {{x + 5, 2}, {x + 11, 2}, {x + 14, 13}, {x + 2, 13}};
        Polygon(dc, shape, static_cast<int>(std::size(shape)));
        break;
    }
    case Glyph::kRoll:
        Arc(dc, x + 2, 2, x + 14, 13, x + 2, 7, x + 14, 7);
        Line(dc, x + 14, 7, x + 12, 4);
        break;
    case Glyph::kEllipse:
        Arc(dc, x + 1, 4, x + 15, 11, x + 1, 7, x + 1, 7);
        Ellipse(dc, x + 6, 5, x + 10, 9);
        break;
    }
}

void AddOwnNavigationPictures(HIMAGELIST images)
{
    HPEN pens[2] = {CreatePen(PS_SOLID, 1, kNavInk), CreatePen(PS_SOLID, 1, kNavGreyInk)};
    AddDrawnIcons(images, kNavIconWidth, kNavIconHeight, kNavIconCount, kNavTransparent,
                  [&pens](HDC dc, int index, int x) {
                      if (index == 0)
                          return;
                      const size_t glyph = static_cast<size_t>((index - 1) / 2);
                      SelectObject(dc, pens[index % 2 == 0 ? 1 : 0]);
                      DrawGlyph(dc, x, glyph < std::size(kNavGlyphs) ? kNavGlyphs[glyph] : Glyph::kBlank);
                  });
    DeleteObject(pens[0]);
    DeleteObject(pens[1]);
}

} // namespace

void LoadNavigationIcons(HIMAGELIST images)
{
    if (!images)
        return;
    if (LoadKIVFileIcon("ViewControls", images, 0, 0) >= kNavIconCount)
        return;
    ImageList_RemoveAll(images);
    AddOwnNavigationPictures(images);
}
