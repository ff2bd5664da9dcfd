// The track views' shared pictures, menu and cursors.  Loaded on the
// first view (or the first request for the tool pictures), read again when
// the UI colours change, released at exit.
#include <animation/intern/TrackViewImages.h>
#include <animation/intern/TrackViewWindow.h>

#include <lexari/ResourceManager.h>
#include <orvane/Notify.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/IconLoad.h>
#include <orvane/ids.h>

#include <string>

namespace {

// Keeps one set of image lists, cursors, menu, brush and text in s_images for all track views.
// Each getter first calls LoadTrackViewImages, which does its work once and registers for colour
// changes; that notification leads to ReloadTrackViewImages, which refills the icon strips and
// replaces the label brush. Icon strips come from files, or are drawn here when a file supplies
// too few pictures. ReleaseTrackViewImages frees the set and returns it to the unloaded state, so
// a getter called after it would load everything again.
constexpr int kTrackViewMenu = 105;
constexpr UINT kRemovedFilterCommand = 40004;
constexpr int kOutOfRangeBitmap = 107;
constexpr int kButtonsBitmap = 122;
constexpr int kButtonsMask = 123;
// The colour that AddDrawnIcons is given as transparent. A picture must not use it for parts that
// should be seen.
const COLORREF kDrawnTransparent = RGB(255, 0, 255);

// Names a cursor by the module number passed to the resource manager and the cursor's ID within
// that module.
struct CursorSource {
    int module;
    int id;
};
// In TrackViewCursor's order.
constexpr CursorSource kCursors[] = {{kTrackViewResourceModule, 120},
                                     {kTrackViewResourceModule, 118},
                                     {kTrackViewResourceModule, 119},
                                     {0, 190},
                                     {0, 191},
                                     {0, 193},
                                     {kTrackViewResourceModule, 104}};
// Taken from the table, so a new cursor also enlarges the array in Images and the range
// GetTrackViewCursor accepts.
constexpr int kCursorCount = static_cast<int>(sizeof kCursors / sizeof kCursors[0]);

// The defaults describe the unloaded state, and ReleaseTrackViewImages returns to it by assigning
// a fresh Images. A new handle member therefore needs a null default here and its own cleanup
// there.
struct Images {
    bool loaded = false;
    HIMAGELIST trackIcons = nullptr;
    HIMAGELIST tools = nullptr;
    HIMAGELIST status = nullptr;
    HIMAGELIST outOfRange = nullptr;
    HIMAGELIST outOfRangeButtons = nullptr;
    HMENU menu = nullptr;
    HCURSOR cursors[kCursorCount] = {};
    std::string unnamedTrack;
    // Owned here but also used by the window classes, so it may be deleted only after they have a
    // new brush or are gone.
    HBRUSH labelBrush = nullptr;
} s_images;

// ---- drawn pictures, for a scheme without the icon files ----

void DrawBox(HDC dc, int x, bool open)
{
    // Rectangle leaves out its right and bottom edge, so the box covers pixels 3 to 11 and its
    // centre is pixel 7. LineTo leaves out its end point, so the bar covers 5 to 9 and is centred
    // as well; the upright stroke does the same in y.
    Rectangle(dc, x + 3, 3, x + 12, 12);
    MoveToEx(dc, x + 5, 7, nullptr);
    LineTo(dc, x + 10, 7);
    if (!open) {
        MoveToEx(dc, x + 7, 5, nullptr);
        LineTo(dc, x + 7, 10);
    }
}

// One picture per track icon index of the label pane.
void DrawTrackIcon(HDC dc, int index, int x)
{
    static const COLORREF kFills[] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                      RGB(80, 160, 230),  RGB(90, 200, 90),   RGB(200, 200, 200), RGB(255, 0, 255),
                                      RGB(255, 0, 255),   RGB(230, 160, 50),  RGB(150, 120, 220), RGB(220, 90, 90),
                                      RGB(90, 190, 200),  RGB(240, 230, 120), RGB(200, 120, 180)};
    HBRUSH fill = CreateSolidBrush(kFills[index % kTrackIconCount]);
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    switch (index) {
    case 0:
    case 2:
        DrawBox(dc, x, true);
        break;
    case 1:
    case 3:
        DrawBox(dc, x, false);
        break;
    // These two indexes draw nothing but keep their place, so the pictures after them hold their
    // numbers.
    case 7:
    case 8:
        break;
    case 4: // a node: a cube's face and top
        Rectangle(dc, x + 2, 5, x + 11, 14);
        MoveToEx(dc, x + 2, 5, nullptr);
        LineTo(dc, x + 5, 2);
        LineTo(dc, x + 14, 2);
        LineTo(dc, x + 14, 11);
        LineTo(dc, x + 11, 14);
        break;
    case 5: { // a controller: a curve over its keys
        Rectangle(dc, x + 1, 1, x + 15, 15);
        const POINT curve[] = {{x + 3, 12}, {x + 6, 6}, {x + 9, 9}, {x + 13, 3}};
        Polyline(dc, curve, 4);
        break;
    }
    case 13: // a note track: a page
        Rectangle(dc, x + 3, 1, x + 13, 15);
        MoveToEx(dc, x + 5, 5, nullptr);
        LineTo(dc, x + 11, 5);
        MoveToEx(dc, x + 5, 9, nullptr);
        LineTo(dc, x + 11, 9);
        break;
    case 14: // a map: a checker
        Rectangle(dc, x + 2, 2, x + 14, 14);
        Rectangle(dc, x + 2, 2, x + 8, 8);
        Rectangle(dc, x + 8, 8, x + 14, 14);
        break;
    case 9: // a modifier: a bent bar
        Rectangle(dc, x + 3, 2, x + 7, 14);
        Rectangle(dc, x + 7, 2, x + 13, 6);
        break;
    default: // the scene, materials, sound and anything else: a ball
        Ellipse(dc, x + 2, 2, x + 14, 14);
        break;
    }
    // The old brush goes back before the deletion, because a brush must not be deleted while it is
    // selected into a device context.
    SelectObject(dc, oldBrush);
    DeleteObject(fill);
}

// Tool and status pictures: pairs of an enabled and a greyed picture, told
// apart by shape and colour.
void DrawToolPicture(HDC dc, int index, int x)
{
    // Index 4 gives pair 2, enabled, and index 5 gives pair 2, greyed. Both are ellipses; the
    // first is RGB(174, 122, 98), the second plain grey.
    const int pair = index / 2;
    const bool greyed = (index & 1) != 0;
    // The remainder keeps each channel between 40 and 219, so no computed colour can equal the
    // transparent one, whose channels are 255 and 0.
    const COLORREF colour =
        greyed ? RGB(150, 150, 150) : RGB(40 + (pair * 67) % 180, 40 + (pair * 131) % 180, 40 + (pair * 29) % 180);
    HBRUSH fill = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    // The shape repeats after four pairs, so pairs 0 and 4 are both rectangles and differ by
    // colour.
    switch (pair % 4) {
    case 0:
        Rectangle(dc, x + 3, 3, x + 13, 12);
        break;
    case 1: {
        const POINT key[] = {{x + 8, 2}, {x + 13, 7}, {x + 8, 12}, {x + 3, 7}};
        Polygon(dc, key, 4);
        break;
    }
    case 2:
        Ellipse(dc, x + 3, 2, x + 13, 12);
        break;
    default: {
        const POINT curve[] = {{x + 2, 12}, {x + 6, 4}, {x + 10, 10}, {x + 14, 2}};
        Polyline(dc, curve, 4);
        break;
    }
    }
    SelectObject(dc, oldBrush);
    DeleteObject(fill);
}

void FillFromFileOrDraw(HIMAGELIST list, const char* file, int start, int width, int height, int count,
                        void (*draw)(HDC, int, int))
{
    // The loader must supply all the pictures from start up to count. With fewer, the whole strip
    // is drawn instead, so a strip never mixes file pictures and drawn ones.
    if (LoadKIVFileIcon(file, list, start, 0) >= count - start)
        return;
    // Pictures from a short file are removed first; otherwise the drawn ones would be added after
    // them and each index would be off.
    ImageList_RemoveAll(list);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // The black outline pen is shared by all the pictures. It is taken out of the device context
    // after each one, so that it is free when it is deleted below.
    AddDrawnIcons(list, width, height, count, kDrawnTransparent, [pen, draw](HDC dc, int index, int x) {
        HGDIOBJ oldPen = SelectObject(dc, pen);
        draw(dc, index, x);
        SelectObject(dc, oldPen);
    });
    DeleteObject(pen);
}

// Expects the three lists to exist and to be empty: LoadTrackViewImages has just created them, and
// ReloadTrackViewImages has just cleared them.
void FillIconStrips()
{
    FillFromFileOrDraw(s_images.trackIcons, "TrackViewIcons", 7, 16, 16, kTrackIconCount, DrawTrackIcon);
    FillFromFileOrDraw(s_images.tools, "TrackViewTools", 0, 16, 15, kToolImageCount, DrawToolPicture);
    FillFromFileOrDraw(s_images.status, "TrackViewStatus", 0, 16, 15, kStatusImageCount, DrawToolPicture);
}

// The label panes' background: the window colour of the current scheme.
HBRUSH NewLabelBrush()
{
    IColorManager* colours = GetColorManager();
    // Falls back to the system colour when there is no colour manager. Each call creates a new
    // brush, which the caller must delete.
    return CreateSolidBrush(colours ? colours->GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_WINDOW));
}

// Registered together with the address of s_images; the same pair must be given again to
// unregister it.
void OnColoursChanged(void*, NotifyInfo*)
{
    ReloadTrackViewImages();
}

} // namespace

void LoadTrackViewImages()
{
    if (s_images.loaded)
        return;
    // Set before the work starts, so a getter reached while loading is under way returns at once
    // and does not begin a second load.
    s_images.loaded = true;
    ResourceManager* resources = getResMgr();
    HINSTANCE module = resources->getHInst(kTrackViewResourceModule);
    InitCustomControls(module);
    s_images.unnamedTrack = resources->getString(kTrackNegativeSubString, kTrackViewResourceModule);

    // The numbers 14, 73 and 22 are starting capacities, not contents; the lists are empty until
    // FillIconStrips runs.
    s_images.trackIcons = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 14, 0);
    s_images.tools = ImageList_Create(16, 15, ILC_COLOR24 | ILC_MASK, 73, 0);
    s_images.status = ImageList_Create(16, 15, ILC_COLOR24 | ILC_MASK, 22, 0);
    FillIconStrips();
    s_images.outOfRange = ImageList_Create(48, 32, 0, 10, 0);
    if (HBITMAP pictures = LoadBitmapA(module, MAKEINTRESOURCEA(kOutOfRangeBitmap))) {
        // The image list copies the bitmap and splits it by its width, 48 pixels to a picture, so
        // the source can be deleted at once.
        ImageList_Add(s_images.outOfRange, pictures, nullptr);
        DeleteObject(pictures);
    }
    s_images.outOfRangeButtons = ImageList_Create(16, 15, ILC_MASK, 2, 0);
    HBITMAP buttons = LoadBitmapA(module, MAKEINTRESOURCEA(kButtonsBitmap));
    HBITMAP mask = LoadBitmapA(module, MAKEINTRESOURCEA(kButtonsMask));
    // The pictures are added only if both bitmaps loaded. Each is deleted by its own test below,
    // so one that loaded alone is not leaked.
    if (buttons && mask)
        ImageList_Add(s_images.outOfRangeButtons, buttons, mask);
    if (buttons)
        DeleteObject(buttons);
    if (mask)
        DeleteObject(mask);
    RegisterNotification(OnColoursChanged, &s_images, NOTIFY_COLOR_CHANGE);

    s_images.menu = LoadMenuA(module, MAKEINTRESOURCEA(kTrackViewMenu));
    // The command is taken out of the shared menu once, at load, so every user of GetTrackViewMenu
    // gets it without that entry.
    if (s_images.menu)
        DeleteMenu(s_images.menu, kRemovedFilterCommand, MF_BYCOMMAND);
    for (int i = 0; i < kCursorCount; ++i) {
        HINSTANCE source = resources->getHInst(kCursors[i].module);
        // LoadCursorA returns shared cursors, which must not be destroyed; that is why
        // ReleaseTrackViewImages has no step for them.
        s_images.cursors[i] = LoadCursorA(source, MAKEINTRESOURCEA(kCursors[i].id));
    }
    s_images.labelBrush = NewLabelBrush();
}

// The icon lists are emptied and refilled, not created again, so handles that callers already hold
// stay valid. The out-of-range pictures, menu and cursors are left alone.
void ReloadTrackViewImages()
{
    // With nothing loaded there is nothing to refresh; a later first load reads the current
    // colours anyway.
    if (!s_images.loaded)
        return;
    ImageList_RemoveAll(s_images.trackIcons);
    ImageList_RemoveAll(s_images.tools);
    ImageList_RemoveAll(s_images.status);
    FillIconStrips();
    // The classes take the new brushes before the old label brush goes, so
    // no pane is ever erased with a deleted brush.
    HBRUSH oldLabelBrush = s_images.labelBrush;
    s_images.labelBrush = NewLabelBrush();
    RenewTrackViewClassBrushes();
    if (oldLabelBrush)
        DeleteObject(oldLabelBrush);
    // The views are redrawn last, when the lists, the brush and the window classes are all up to
    // date.
    for (TVWindow* view : OpenTrackViews())
        view->RedrawAfterColourChange();
}

// Does nothing if the set was never loaded or is already released, so a second call is harmless.
void ReleaseTrackViewImages()
{
    if (!s_images.loaded)
        return;
    // Unregistered first, so that a colour change cannot start a reload while the handles are
    // being freed.
    UnRegisterNotification(OnColoursChanged, &s_images, NOTIFY_COLOR_CHANGE);
    for (HIMAGELIST list :
         {s_images.trackIcons, s_images.tools, s_images.status, s_images.outOfRange, s_images.outOfRangeButtons}) {
        if (list)
            ImageList_Destroy(list);
    }
    if (s_images.menu)
        DestroyMenu(s_images.menu);
    // Comes before the label brush is deleted, because the window classes still refer to that
    // brush.
    DestroyTrackViewClassWindows();
    if (s_images.labelBrush)
        DeleteObject(s_images.labelBrush);
    s_images = Images();
}

// Loads the set on first use, as each getter below does. The list stays owned by s_images, so
// callers must not destroy it.
HIMAGELIST GetTrackViewTrackIcons()
{
    LoadTrackViewImages();
    return s_images.trackIcons;
}

HIMAGELIST GetTrackViewToolImageList()
{
    LoadTrackViewImages();
    return s_images.tools;
}

HIMAGELIST GetTrackViewStatusImages()
{
    LoadTrackViewImages();
    return s_images.status;
}

HIMAGELIST GetTrackViewOutOfRangeImages()
{
    LoadTrackViewImages();
    return s_images.outOfRange;
}

HIMAGELIST GetTrackViewOutOfRangeButtons()
{
    LoadTrackViewImages();
    return s_images.outOfRangeButtons;
}

// Ask for the brush each time it is needed: a colour change replaces it and deletes the old one,
// so a stored handle goes stale.
HBRUSH GetTrackViewLabelBrush()
{
    LoadTrackViewImages();
    return s_images.labelBrush;
}

// One menu handle is shared by all views, so a change made to it shows in each of them. It is null
// if the menu could not be loaded.
HMENU GetTrackViewMenu()
{
    LoadTrackViewImages();
    return s_images.menu;
}

// The enumerator is used as an index into kCursors, so the two must keep the same order. With
// seven cursors, indexes 0 to 6 are valid and any other value gives null.
HCURSOR GetTrackViewCursor(TrackViewCursor which)
{
    LoadTrackViewImages();
    const int index = static_cast<int>(which);
    return index >= 0 && index < kCursorCount ? s_images.cursors[index] : nullptr;
}

// The text belongs to s_images, so the pointer is good only until ReleaseTrackViewImages.
const char* GetUnnamedTrackText()
{
    LoadTrackViewImages();
    return s_images.unnamedTrack.c_str();
}

// Changes x and y in place from the pane's client coordinates to its parent's. For a pane whose
// client area starts at (100, 20) in the parent, the point (5, 5) becomes (105, 25).
void MapPanePointToParent(HWND pane, int& x, int& y)
{
    POINT point = {x, y};
    MapWindowPoints(pane, GetParent(pane), &point, 1);
    x = point.x;
    y = point.y;
}
