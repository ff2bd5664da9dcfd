// The pictures of the six task tabs.  An icon file "TaskPanel" in the icon
// directory (a scheme's icons) wins; without one the panel draws its own
// simple pictures, so that the tabs are never blank.
#include <cmdpanel/intern/FrameIntern.h>

#include <orvane/controls/IconLoad.h>

namespace {

constexpr int kPictureWidth = 22;
constexpr int kPictureHeight = 20;
const COLORREF kTransparent = RGB(255, 0, 255);
const COLORREF kInk = RGB(20, 20, 20);
const COLORREF kAccents[kTaskCount] = {RGB(40, 140, 230), RGB(230, 150, 30), RGB(60, 170, 80),
                                       RGB(200, 60, 60),  RGB(120, 90, 200), RGB(110, 110, 110)};

// Create: a star of three strokes.
void DrawCreate(HDC dc, int x)
{
    MoveToEx(dc, x + 11, 3, nullptr);
    LineTo(dc, x + 11, 17);
    MoveToEx(dc, x + 4, 10, nullptr);
    LineTo(dc, x + 18, 10);
    MoveToEx(dc, x + 6, 5, nullptr);
    LineTo(dc, x + 17, 16);
    MoveToEx(dc, x + 16, 5, nullptr);
    LineTo(dc, x + 5, 16);
}

// Modify: a bent bar.
void DrawModify(HDC dc, int x)
{
    const POINT bar[] = {{x + 5, 16}, {x + 5, 9},  {x + 9, 4},  {x + 17, 4},
                         {x + 17, 8}, {x + 11, 8}, {x + 9, 11}, {x + 9, 16}};
    Polygon(dc, bar, static_cast<int>(sizeof bar / sizeof bar[0]));
}

// Hierarchy: a parent over two children.
void DrawHierarchy(HDC dc, int x)
{
    MoveToEx(dc, x + 11, 7, nullptr);
    LineTo(dc, x + 11, 10);
    MoveToEx(dc, x + 6, 10, nullptr);
    LineTo(dc, x + 17, 10);
    MoveToEx(dc, x + 6, 10, nullptr);
    LineTo(dc, x + 6, 13);
    MoveToEx(dc, x + 16, 10, nullptr);
    LineTo(dc, x + 16, 13);
    Rectangle(dc, x + 8, 2, x + 15, 8);
    Rectangle(dc, x + 3, 13, x + 10, 19);
    Rectangle(dc, x + 13, 13, x + 20, 19);
}

// Motion: a ball with its trail.
void DrawMotion(HDC dc, int x)
{
    Ellipse(dc, x + 10, 5, x + 20, 15);
    MoveToEx(dc, x + 2, 7, nullptr);
    LineTo(dc, x + 9, 7);
    MoveToEx(dc, x + 3, 10, nullptr);
    LineTo(dc, x + 9, 10);
    MoveToEx(dc, x + 2, 13, nullptr);
    LineTo(dc, x + 9, 13);
}

// Display: a screen on its stand.
void DrawDisplay(HDC dc, int x)
{
    Rectangle(dc, x + 3, 3, x + 19, 14);
    MoveToEx(dc, x + 11, 14, nullptr);
    LineTo(dc, x + 11, 17);
    MoveToEx(dc, x + 6, 17, nullptr);
    LineTo(dc, x + 17, 17);
}

// Utilities: a hammer.
void DrawUtilities(HDC dc, int x)
{
    Rectangle(dc, x + 4, 3, x + 17, 8);
    Rectangle(dc, x + 9, 8, x + 13, 18);
}

void (*const kPainters[kTaskCount])(HDC, int) = {DrawCreate, DrawModify,  DrawHierarchy,
                                                 DrawMotion, DrawDisplay, DrawUtilities};

void AddOwnPictures(HIMAGELIST images)
{
    HPEN pen = CreatePen(PS_SOLID, 2, kInk);
    AddDrawnIcons(images, kPictureWidth, kPictureHeight, kTaskCount, kTransparent, [pen](HDC dc, int index, int x) {
        HBRUSH fill = CreateSolidBrush(kAccents[index]);
        SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        kPainters[index](dc, x);
        SelectObject(dc, oldBrush);
        DeleteObject(fill);
    });
    DeleteObject(pen);
}

} // namespace

void LoadTaskIcons(HIMAGELIST images)
{
    if (!images)
        return;
    if (LoadKIVFileIcon("TaskPanel", images, 0, 0) >= kTaskCount)
        return;
    ImageList_RemoveAll(images);
    AddOwnPictures(images);
}
