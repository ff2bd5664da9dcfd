// The time panel's button pictures.  An icon file "TimePanel" in the icon
// directory (a scheme's icons) wins; without one the panel draws its own
// simple pictures, so that the buttons are never blank.
#include <animation/intern/TimePanelIntern.h>

#include <orvane/controls/IconLoad.h>

namespace {

// The strip is filled with this colour, and ImageList_AddMasked turns every pixel that still has
// it into the mask, so no ink below may equal it.
const COLORREF kPanelTransparent = RGB(255, 0, 255);
const COLORREF kPanelInk = RGB(20, 20, 20);
const COLORREF kPanelPressedInk = RGB(30, 90, 200);
const COLORREF kPanelKeyInk = RGB(200, 40, 40);

enum PanelPicture {
    kPicStart,
    kPicPrevious,
    kPicPreviousKey,
    kPicPlay,
    kPicPlaySelected,
    kPicPlayFast,
    kPicPlaySelectedFast,
    kPicNext,
    kPicNextKey,
    kPicEnd,
    kPicKeyMode,
    kPicTimeConfig,
};

// The position of a slot in kPanelSlots is the image index the buttons use. The picture chooses
// the shapes, while pressed changes only their colour.
struct PanelPictureSlot {
    PanelPicture picture;
    bool pressed;
};

// What each index of the strip shows (the even slots below 24 repeat the
// odd one above them: the disabled looks the buttons never ask for).
const PanelPictureSlot kPanelSlots[kTimePanelImageCount] = {
    {kPicStart, false},
    {kPicStart, false},
    {kPicPrevious, false},
    {kPicPrevious, false},
    {kPicPreviousKey, false},
    {kPicPreviousKey, false},
    {kPicPlay, false},
    {kPicPlay, false},
    {kPicPlay, true},
    {kPicPlay, true},
    {kPicNext, false},
    {kPicNext, false},
    {kPicNextKey, false},
    {kPicNextKey, false},
    {kPicEnd, false},
    {kPicEnd, false},
    {kPicKeyMode, false},
    {kPicKeyMode, false},
    {kPicTimeConfig, false},
    {kPicTimeConfig, false},
    {kPicPlaySelected, false},
    {kPicPlaySelected, false},
    {kPicPlaySelected, true},
    {kPicPlaySelected, true},
    {kPicPlay, false},
    {kPicPlayFast, false},
    {kPicPlayFast, true},
    {kPicPlaySelectedFast, false},
    {kPicPlaySelectedFast, true},
};

// Fills a triangle between the offsets left and right of the cell that starts at x, on rows 3 to
// 11 with the tip on row 7. The start picture passes 6, 12 and false, which puts the tip at x + 6
// and the upright side at x + 12.
void PanelTriangle(HDC dc, int x, int left, int right, bool pointsRight)
{
    const int tip = pointsRight ? right : left;
    const int base = pointsRight ? left : right;
    const POINT points[] = {{x + base, 3}, {x + tip, 7}, {x + base, 11}};
    Polygon(dc, points, 3);
}

// The top is the triangle's top row, 3, so the two shapes line up. The bottom is given as 12
// because Rectangle leaves out its right and bottom edges.
void PanelBar(HDC dc, int x, int left)
{
    Rectangle(dc, x + left, 3, x + left + 2, 12);
}

// The diamond reaches 3 pixels to each side of centre, so a centre of 11 spans x + 8 to x + 14; it
// shares the triangle's rows and middle.
void PanelKey(HDC dc, int x, int centre)
{
    const POINT diamond[] = {{x + centre, 3}, {x + centre + 3, 7}, {x + centre, 11}, {x + centre - 3, 7}};
    Polygon(dc, diamond, 4);
}

void PanelClock(HDC dc, int x)
{
    Ellipse(dc, x + 2, 1, x + 14, 13);
    MoveToEx(dc, x + 8, 7, nullptr);
    LineTo(dc, x + 8, 3);
    MoveToEx(dc, x + 8, 7, nullptr);
    LineTo(dc, x + 11, 7);
}

// Sets no colours itself: the shapes take the brush and pen that AddPanelPictures has selected
// into dc. Here x is the left edge of the picture's cell in the strip, and the offsets below count
// from it.
void DrawPanelPicture(HDC dc, int x, PanelPicture picture)
{
    switch (picture) {
    case kPicStart:
        PanelBar(dc, x, 3);
        PanelTriangle(dc, x, 6, 12, false);
        return;
    case kPicPrevious:
        PanelTriangle(dc, x, 3, 9, false);
        PanelBar(dc, x, 11);
        return;
    case kPicPreviousKey:
        PanelTriangle(dc, x, 2, 7, false);
        PanelKey(dc, x, 11);
        return;
    case kPicPlay:
        PanelTriangle(dc, x, 5, 11, true);
        return;
    case kPicPlaySelected:
        PanelTriangle(dc, x, 5, 11, true);
        // The small square at the lower left is what tells the selected-only picture from plain
        // play.
        Rectangle(dc, x + 1, 10, x + 5, 14);
        return;
    case kPicPlayFast:
        PanelTriangle(dc, x, 2, 7, true);
        PanelTriangle(dc, x, 8, 13, true);
        return;
    case kPicPlaySelectedFast:
        PanelTriangle(dc, x, 3, 8, true);
        PanelTriangle(dc, x, 9, 14, true);
        Rectangle(dc, x + 1, 10, x + 5, 14);
        return;
    case kPicNext:
        PanelBar(dc, x, 3);
        PanelTriangle(dc, x, 6, 12, true);
        return;
    case kPicNextKey:
        PanelKey(dc, x, 4);
        PanelTriangle(dc, x, 8, 13, true);
        return;
    case kPicEnd:
        PanelTriangle(dc, x, 3, 9, true);
        PanelBar(dc, x, 11);
        return;
    case kPicKeyMode:
        PanelKey(dc, x, 5);
        Rectangle(dc, x + 8, 6, x + 14, 8);
        return;
    case kPicTimeConfig:
        PanelClock(dc, x);
        return;
    }
}

// The pressed colour is tested first and wins over the key colour. Slot 8, a pressed play,
// therefore gets the blue ink, and slot 4, the previous-key picture, gets the red one.
COLORREF PanelInkOf(const PanelPictureSlot& slot)
{
    if (slot.pressed)
        return kPanelPressedInk;
    const bool key = slot.picture == kPicPreviousKey || slot.picture == kPicNextKey || slot.picture == kPicKeyMode;
    return key ? kPanelKeyInk : kPanelInk;
}

// Draws all the pictures side by side into one wide bitmap and adds it in one call; the image list
// cuts it up by its own image width. If the drawing objects can't be made, the list is left as it
// was passed in.
void AddPanelPictures(HIMAGELIST images)
{
    const int width = kTimePanelImageWidth * kTimePanelImageCount;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen and not dc: a new memory DC holds a monochrome
    // bitmap, and one made to match it would lose the colours.
    HBITMAP strip = CreateCompatibleBitmap(screen, width, kTimePanelImageHeight);
    ReleaseDC(nullptr, screen);
    // Either object can fail without the other, so each is freed only if it exists.
    if (!dc || !strip) {
        if (strip)
            DeleteObject(strip);
        if (dc)
            DeleteDC(dc);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, strip);
    RECT all = {0, 0, width, kTimePanelImageHeight};
    HBRUSH clear = CreateSolidBrush(kPanelTransparent);
    FillRect(dc, &all, clear);
    DeleteObject(clear);
    // With the null pen the polygons and rectangles are filled without an outline. It is a stock
    // object and needs no deletion.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    for (int i = 0; i < kTimePanelImageCount; i++) {
        HBRUSH ink = CreateSolidBrush(PanelInkOf(kPanelSlots[i]));
        HGDIOBJ oldBrush = SelectObject(dc, ink);
        DrawPanelPicture(dc, i * kTimePanelImageWidth, kPanelSlots[i].picture);
        // The old brush goes back first, because GDI does not delete a brush that is still
        // selected into a DC.
        SelectObject(dc, oldBrush);
        DeleteObject(ink);
    }
    SelectObject(dc, oldPen);
    // The strip has to leave dc before ImageList_AddMasked uses it, since a bitmap can be selected
    // into only one DC at a time.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    // The list copies the pixels, so the strip is deleted straight after.
    ImageList_AddMasked(images, strip, kPanelTransparent);
    DeleteObject(strip);
}

HIMAGELIST s_timePanelImages = nullptr;

} // namespace

// Creates and fills the list on first use and returns the same handle from then on. If creation
// fails the handle stays null, LoadTimePanelImages returns at once, and the next call tries again.
HIMAGELIST TimePanelImages()
{
    if (!s_timePanelImages) {
        s_timePanelImages = ImageList_Create(kTimePanelImageWidth, kTimePanelImageHeight, ILC_COLOR24 | ILC_MASK,
                                             kTimePanelImageCount, 0);
        LoadTimePanelImages(s_timePanelImages);
    }
    return s_timePanelImages;
}

// Refills an existing list in place, so handles already given out stay valid. The icon file is
// accepted only when its result reaches kTimePanelImageCount.
void LoadTimePanelImages(HIMAGELIST images)
{
    if (!images)
        return;
    ImageList_RemoveAll(images);
    if (LoadKIVFileIcon("TimePanel", images, 0, 0) >= kTimePanelImageCount)
        return;
    // Images from a file with too few pictures are dropped, so that the drawn ones start at index
    // 0 and match kPanelSlots.
    ImageList_RemoveAll(images);
    AddPanelPictures(images);
}
