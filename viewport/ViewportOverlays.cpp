/*
 * Draws a viewport's label, clip slider and cross hair as foreground scene callbacks, and turns
 * mouse input on the slider into near and far clip fractions. Each overlay is one static object
 * that reports a rectangle and draws inside the callback, so a change to what is drawn may need
 * the matching change in its rectangle. ClipSliderMarkerY places the markers for both drawing and
 * hit testing, and OnSliderMove inverts its formula. The drag's remembered values, the cross hair
 * option and the cursor's shown state are file-wide, shared by the viewports.
 */
#include <viewport/ViewportOverlays.h>

#include <viewport/ViewPanel.h>
#include <viewport/ViewUndo.h>
#include <viewport/ViewportSubsystem.h>
#include <viewport/intern/ScreenDrawing.h>

#include <scene/Redraw.h>
#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/UIColors.h>
#include <lexari/ResourceManager.h>
#include <orvane/services/SceneDisplay.h>
#include <pravel/ConfigManager.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Overlays draw over the z-buffer's contents.
constexpr DWORD kOverlayZBufferLimit = 0x20;
constexpr int kOverlayLineKind = 0;
constexpr int kOverlayTextKind = 2;
constexpr int kLabelColour = kUIColorVPLabel;
constexpr int kDisabledTextColour = kUIColorVPInactive;
constexpr int kClipSliderColour = kUIColorVptClipping;
constexpr int kCrossHairColour = kUIColorCrossHairCursor;

// The label's area and where it writes.
constexpr int kLabelAreaWidth = 192;
constexpr int kLabelAreaHeight = 20;
constexpr int kLabelX = 4;
constexpr int kLabelY = 16;
constexpr int kDisabledSuffixId = 20006;
constexpr int kDisabledTextId = 20007;
// Taken from the width before the halving, so the notice starts 51 pixels left of the middle.
constexpr int kDisabledTextHalfWidth = 102;
// Also added before the halving: the notice starts 5 pixels below the middle.
constexpr int kDisabledTextDrop = 10;
// The height of the default GUI font's letters at 96 dots per inch, for a
// screen that answers no metrics.
constexpr int kFallbackTextHeight = 13;

// The slider's strip, ticks and markers.
constexpr int kSliderStripWidth = 15;
constexpr int kSliderMarkerInset = 10;
constexpr int kSliderMarkerHalf = 5;
constexpr int kSliderTickLength = 5;
constexpr int kSliderMarkerMargin = 5;
constexpr int kSliderTickDivisor = 10;
constexpr int kSliderGrab = 5;
// The fractions may run a tenth past either tick, so a marker can be dragged a little beyond the
// range 0 to 1.
constexpr float kSliderMin = -0.1f;
constexpr float kSliderMax = 1.1f;
constexpr int kClipUndoNameId = 20936;
constexpr int kDragNone = 0;
constexpr int kDragNear = 1;
constexpr int kDragFar = 2;

constexpr int kOverlayIniSectionId = 20167;
constexpr const char* kOverlayCrossHairKey = "CrossHairCursor";

// Cursor calls go through this table so that SetOverlaySystem can replace them; s_system starts at
// the real Windows functions.
const OverlaySystem kRealSystem = {GetCursorPos, WindowFromPoint, ShowCursor, SetCursor};
const OverlaySystem* s_system = &kRealSystem;

int s_labelFullArea = 0;
BOOL s_crossHair = FALSE;
// Mirrors the last ShowCursor request made here, and starts true because the cursor is taken to be
// visible at first.
bool s_cursorShown = true;
// The fractions at the last left press on the strip, put back by a right press. There is one pair,
// not one per viewport.
float s_rememberedNear = 0.0f;
float s_rememberedFar = 1.0f;
// Set by a right press so that the following release records no undo step; a new press or an
// effective drag clears it.
bool s_sliderCancelled = false;

void SetOverlayColour(GraphicsWindow* gw, int kind, int colour)
{
    const Point3 c = GetUIColor(colour);
    gw->setColor(kind, c.x, c.y, c.z);
}

void ClearOverlayZBufferLimit(GraphicsWindow* gw)
{
    gw->setRndLimits(gw->getRndLimits() & ~kOverlayZBufferLimit);
}

void OverlayLine(GraphicsWindow* gw, int x0, int y0, int x1, int y1)
{
    Point3 points[2] = {Point3(static_cast<float>(x0), static_cast<float>(y0), 0.0f),
                        Point3(static_cast<float>(x1), static_cast<float>(y1), 0.0f)};
    gw->polyline(2, points, nullptr, 0, nullptr);
}

void OverlayText(GraphicsWindow* gw, int x, int y, const char* text)
{
    Point3 at(static_cast<float>(x), static_cast<float>(y), 0.0f);
    gw->text(&at, text);
}

// The size of a text as a graphics window writes it: in the default GUI
// font, the top left of its letters at the point it is given.
SIZE WrittenTextSize(const char* text)
{
    // The fallback has no width, only a height, and is returned when there is no screen context or
    // the measuring fails.
    SIZE size = {0, kFallbackTextHeight};
    HDC dc = GetDC(nullptr);
    if (!dc)
        return size;
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE measured = {};
    if (GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &measured) && measured.cy > 0)
        size = measured;
    // The earlier font goes back before the context is released; the stock font needs no deleting.
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return size;
}

// The label's area: the redraw restores it before the label is drawn again,
// so it holds all the letters (a letter left outside grows heavier with each
// smoothed copy drawn over it).
// The sizes are measured once: the redraw asks for the area several times
// in every pass.
RECT LabelArea(const Viewport* vp, bool disabled)
{
    static const int s_textHeight = WrittenTextSize("X").cy;
    // With the fallback height of 13 the bottom is max(20, 16 + 13) = 29, so letters that start at
    // row 16 fit.
    RECT area = {0, 0, kLabelAreaWidth, std::max(kLabelAreaHeight, kLabelY + s_textHeight)};
    if (!disabled)
        return area;
    static const SIZE s_notice = WrittenTextSize(getResMgr()->getString(kDisabledTextId));
    const SIZE& notice = s_notice;
    // These must match the position used in DrawViewportLabelText, or the notice falls outside the
    // restored area. A viewport of 800 by 600 gives left 349 and top 305.
    const int noticeLeft = (vp->width - kDisabledTextHalfWidth) / 2;
    const int noticeTop = (vp->height + kDisabledTextDrop) / 2;
    area.right = std::max<LONG>(area.right, noticeLeft + notice.cx);
    area.bottom = std::max<LONG>({area.bottom, (vp->height + kLabelAreaHeight) / 2, noticeTop + notice.cy});
    return area;
}

Viewport* OverlayViewportOf(ViewExp* vpt)
{
    Viewport* vp = vpt ? ViewportOfViewExp(vpt) : nullptr;
    return vp && vp->gw ? vp : nullptr;
}

RECT OverlayClientRect(const Viewport* vp)
{
    RECT client = {};
    GetClientRect(vp->gw->getHWnd(), &client);
    return client;
}

bool IsDisabledView(const Viewport* vp)
{
    return !vp->enabled;
}

int TickOffset(int height)
{
    return height / kSliderTickDivisor;
}

// Makes changed clip fractions visible. The projection is updated before the redraw, so the
// picture is drawn with the new clipping.
void RedrawClipped(Viewport* vp)
{
    InvalidateViewport(vp, 0);
    vp->UpdateViewportProjection();
    RedrawViews(CmdGetTime(), kRedrawKindInteractive);
}

// The marker of `fraction` as a closed triangle pointing left.
void DrawMarker(Viewport* vp, float fraction, int windowHeight)
{
    const int x = vp->width - kSliderMarkerInset;
    const int y = ClipSliderMarkerY(vp->height, fraction);
    // Rows are held inside the window, from 0 to windowHeight - 1, so a marker near an edge is
    // flattened rather than drawn outside.
    auto row = [windowHeight](int value) { return static_cast<float>(std::max(0, std::min(windowHeight - 1, value))); };
    Point3 points[3] = {
        Point3(static_cast<float>(x - kSliderMarkerHalf), row(y), 0.0f),
        Point3(static_cast<float>(x + kSliderMarkerHalf), row(y - kSliderMarkerHalf), 0.0f),
        Point3(static_cast<float>(x + kSliderMarkerHalf), row(y + kSliderMarkerHalf), 0.0f),
    };
    // The 1 closes the outline, joining the third point to the first.
    vp->gw->polyline(3, points, nullptr, 1, nullptr);
}

// True within 4 pixels of the marker's middle in both directions, since the comparison with 5 is
// strict. It uses the limited marker row, so a marker held at an edge is grabbed where it is
// drawn.
bool NearMarker(const Viewport* vp, float fraction, int x, int y)
{
    const int mx = vp->width - kSliderMarkerInset;
    const int my = ClipSliderMarkerY(vp->height, fraction);
    return std::abs(x - mx) < kSliderGrab && std::abs(y - my) < kSliderGrab;
}

class LabelDisplay : public SceneDisplayCallback {
  public:
    int CallbackDisplay(TimeValue, ViewExp* vpt, int) override
    {
        Viewport* vp = OverlayViewportOf(vpt);
        ViewPanel* panel = vp ? static_cast<ViewPanel*>(vp->panel) : nullptr;
        // A preview layout gets no label. A viewport without a panel still reaches the drawing,
        // which then finds an empty label text.
        if (vp && !(panel && panel->IsPreviewLayout()))
            DrawViewportLabelText(vp);
        return 0;
    }
    void CallbackGetRect(TimeValue, ViewExp* vpt, RECT* rect) override
    {
        // Only the viewport's size is needed for the rectangle, so unlike the drawing this does
        // not ask for a graphics window.
        Viewport* vp = vpt ? ViewportOfViewExp(vpt) : nullptr;
        SetRectEmpty(rect);
        if (!vp)
            return;
        if (s_labelFullArea)
            SetRect(rect, 0, 0, vp->width, vp->height);
        else
            *rect = LabelArea(vp, IsDisabledView(vp));
    }
    // Always foreground, even while the full-area switch is on: a label
    // drawn into the background would be kept in the viewport's saved frame,
    // and every foreground pass draws it again over the restored frame,
    // where its smoothed letters grow heavier with each copy.
    int CallbackIsForeground() override { return 1; }
};

class ClipSliderDisplay : public SceneDisplayCallback {
  public:
    int CallbackDisplay(TimeValue, ViewExp* vpt, int) override
    {
        Viewport* vp = OverlayViewportOf(vpt);
        if (!vp || !vp->clippingOn)
            return 0;
        GraphicsWindow* gw = vp->gw;
        ClearOverlayZBufferLimit(gw);
        const ScreenDrawing screen(*vp);
        SetOverlayColour(gw, kOverlayLineKind, kClipSliderColour);
        const RECT client = OverlayClientRect(vp);
        const int left = client.right - kSliderStripWidth;
        // The ticks mark fractions 1 (upper) and 0 (lower): at height 600 they lie at rows 60 and
        // 540.
        const int a = TickOffset(vp->height);
        OverlayLine(gw, left, client.top + 1, left, client.bottom - 1);
        OverlayLine(gw, left, a, left + kSliderTickLength, a);
        OverlayLine(gw, left, vp->height - a, left + kSliderTickLength, vp->height - a);
        DrawMarker(vp, vp->nearClipFraction, client.bottom);
        DrawMarker(vp, vp->farClipFraction, client.bottom);
        return 0;
    }
    void CallbackGetRect(TimeValue, ViewExp* vpt, RECT* rect) override
    {
        Viewport* vp = OverlayViewportOf(vpt);
        SetRectEmpty(rect);
        if (!vp || !vp->clippingOn)
            return;
        const RECT client = OverlayClientRect(vp);
        SetRect(rect, client.right - kSliderStripWidth, client.top, client.right, client.bottom);
    }
    int CallbackIsForeground() override { return 1; }
};

class CrossHairDisplay : public SceneDisplayCallback {
  public:
    int CallbackDisplay(TimeValue, ViewExp* vpt, int) override
    {
        Viewport* vp = OverlayViewportOf(vpt);
        if (!vp || !s_crossHair || !vp->active)
            return 0;
        GraphicsWindow* gw = vp->gw;
        ClearOverlayZBufferLimit(gw);
        const ScreenDrawing screen(*vp);
        SetOverlayColour(gw, kOverlayLineKind, kCrossHairColour);
        const RECT area = OverlayClientRect(vp);
        // The position is read afresh at drawing time and converted from screen to client
        // coordinates, in which the lines are drawn.
        POINT cursor = {};
        s_system->getCursorPos(&cursor);
        ScreenToClient(gw->getHWnd(), &cursor);
        const bool across = cursor.y >= area.top && cursor.y < area.bottom;
        const bool down = cursor.x >= area.left && cursor.x < area.right;
        if (across)
            OverlayLine(gw, area.left, cursor.y, area.right - 1, cursor.y);
        if (down)
            OverlayLine(gw, cursor.x, area.top, cursor.x, area.bottom - 1);
        // The system cursor is hidden only when both lines are drawn, that is, when the cursor is
        // inside the client area; otherwise the user would have no pointer.
        ShowSystemCursor(!(across && down));
        return 0;
    }
    void CallbackGetRect(TimeValue, ViewExp* vpt, RECT* rect) override
    {
        Viewport* vp = OverlayViewportOf(vpt);
        SetRectEmpty(rect);
        if (!vp || !s_crossHair || !vp->active) {
            // Asking for the rectangle also brings the system cursor back when no cross hair
            // applies, for instance after the option was switched off.
            ShowSystemCursor(true);
            return;
        }
        *rect = OverlayClientRect(vp);
    }
    int CallbackIsForeground() override { return 1; }
};

LabelDisplay s_labelDisplay;
ClipSliderDisplay s_clipSliderDisplay;
CrossHairDisplay s_crossHairDisplay;

int OnSliderButtonDown(Viewport* vp, int x, int y)
{
    s_rememberedNear = vp->nearClipFraction;
    s_rememberedFar = vp->farClipFraction;
    s_sliderCancelled = false;
    // The state is recorded before a drag can change the fractions; the release in
    // ClipSliderMouseInput records the matching after state.
    RecordViewUndo(*vp, kViewUndoBefore, kClipUndoNameId);
    // Near is tested first, so it wins when the two markers overlap.
    if (NearMarker(vp, vp->nearClipFraction, x, y))
        vp->clipDragState = kDragNear;
    else if (NearMarker(vp, vp->farClipFraction, x, y))
        vp->clipDragState = kDragFar;
    else
        vp->clipDragState = kDragNone;
    return vp->clipDragState != kDragNone ? 1 : 0;
}

int OnSliderMove(Viewport* vp, int keyFlags, int x, int y)
{
    const bool overMarker = NearMarker(vp, vp->nearClipFraction, x, y) || NearMarker(vp, vp->farClipFraction, x, y);
    if (overMarker)
        s_system->setCursor(LoadCursor(nullptr, IDC_SIZENS));
    // With no drag under way a move only reports whether it is over a marker, and changes nothing.
    if (vp->clipDragState == kDragNone)
        return overMarker ? 1 : 0;
    // The drag state alone is not enough: a release left of the strip is turned away by
    // ClipSliderMouseInput and leaves the state set.
    if (!(keyFlags & MK_LBUTTON))
        return 0;
    const int a = TickOffset(vp->height);
    const int span = vp->height - 2 * a;
    // The inverse of ClipSliderMarkerY: at height 600, a is 60 and span 480, so row 180 gives 1 -
    // 120 / 480 = 0.75. A zero height would divide by zero and gives 0 instead.
    float f = span != 0 ? 1.0f - static_cast<float>(y - a) / static_cast<float>(span) : 0.0f;
    f = std::max(kSliderMin, std::min(kSliderMax, f));
    const float oldNear = vp->nearClipFraction;
    const float oldFar = vp->farClipFraction;
    if (vp->clipDragState == kDragNear) {
        // Near never ends up above far: with near 0.2 and far 0.6, dragging near to 0.7 stores
        // near 0.6 and far 0.7. The far branch below does the same downwards.
        if (f >= oldFar) {
            vp->nearClipFraction = oldFar;
            vp->farClipFraction = f;
        } else {
            vp->nearClipFraction = f;
        }
    } else if (f > oldNear) {
        vp->farClipFraction = f;
    } else {
        vp->farClipFraction = oldNear;
        vp->nearClipFraction = f;
    }
    // A move that leaves both fractions as they were costs no redraw and does not undo a cancel.
    if (vp->nearClipFraction != oldNear || vp->farClipFraction != oldFar) {
        s_sliderCancelled = false;
        RedrawClipped(vp);
    }
    return 1;
}

} // namespace

SceneDisplayCallback* GetViewportLabelDisplay()
{
    return &s_labelDisplay;
}

SceneDisplayCallback* GetClipSliderDisplay()
{
    return &s_clipSliderDisplay;
}

SceneDisplayCallback* GetCrossHairDisplay()
{
    return &s_crossHairDisplay;
}

void SetLabelDisplayFullArea(int on)
{
    s_labelFullArea = on;
}

void DrawViewportLabelText(Viewport* vp)
{
    if (!vp || !vp->gw)
        return;
    GraphicsWindow* gw = vp->gw;
    ClearOverlayZBufferLimit(gw);
    const ScreenDrawing screen(*vp);
    SetOverlayColour(gw, kOverlayTextKind, kLabelColour);
    ViewPanel* panel = static_cast<ViewPanel*>(vp->panel);
    std::string label;
    // The panel holds the label texts by slot, so the viewport's own slot is searched for; a null
    // text leaves the label empty.
    for (int i = 0; panel && i < kViewportSlotCount; ++i) {
        if (panel->GetViewport(i) == vp && panel->GetViewportLabel(i))
            label = panel->GetViewportLabel(i);
    }
    if (!IsWindowVisible(gw->getHWnd()))
        return;
    if (!IsDisabledView(vp)) {
        OverlayText(gw, kLabelX, kLabelY, label.c_str());
        return;
    }
    OverlayText(gw, kLabelX, kLabelY, (label + getResMgr()->getString(kDisabledSuffixId)).c_str());
    // The active viewport shows the disabled suffix but not the notice in the middle.
    if (vp->active)
        return;
    SetOverlayColour(gw, kOverlayTextKind, kDisabledTextColour);
    const RECT client = OverlayClientRect(vp);
    OverlayText(gw, (client.right - kDisabledTextHalfWidth) / 2, (client.bottom + kDisabledTextDrop) / 2,
                getResMgr()->getString(kDisabledTextId));
}

// Turns a fraction into a window row, with 0 at the lower tick and 1 at the upper. At height 600,
// 0.5 gives 600 - 60 - 240 = 300, and the extremes -0.1 and 1.1 give about 588 and 12.
int ClipSliderMarkerY(int height, float fraction)
{
    const int a = TickOffset(height);
    const int y = static_cast<int>(height - a - (height - 2 * a) * fraction);
    // The upper margin is applied last, so in a window under 10 pixels high the result is 5.
    return std::max(kSliderMarkerMargin, std::min(height - kSliderMarkerMargin, y));
}

// Returns 1 when the slider has used the message and 0 when it has not. Input left of the 15-pixel
// strip is ignored before the message is looked at.
int ClipSliderMouseInput(Viewport* vp, UINT message, int keyFlags, int x, int y)
{
    if (!vp || x < vp->width - kSliderStripWidth)
        return 0;
    switch (message) {
    case WM_LBUTTONDOWN:
        return OnSliderButtonDown(vp, x, y);
    case WM_RBUTTONDOWN:
        vp->nearClipFraction = s_rememberedNear;
        vp->farClipFraction = s_rememberedFar;
        // The drag state is kept, so moving on with the left button held changes the fractions
        // again and makes the release record an undo step.
        s_sliderCancelled = true;
        RedrawClipped(vp);
        return 1;
    case WM_LBUTTONUP:
        if (!s_sliderCancelled)
            RecordViewUndo(*vp, kViewUndoAfter, kClipUndoNameId);
        vp->clipDragState = kDragNone;
        // The release is reported as unused even though it ends the drag.
        return 0;
    case WM_MOUSEMOVE:
        return OnSliderMove(vp, keyFlags, x, y);
    default:
        return 0;
    }
}

BOOL GetCrossHairOption()
{
    return s_crossHair;
}

// Stores the option for the session and in the configuration. It neither redraws nor touches the
// cursor: after switching off, the cross hair's CallbackGetRect shows the cursor again, as
// UpdateCrossHairDisplay returns early.
void SetCrossHairOption(BOOL on)
{
    s_crossHair = on;
    ConfigManager* config = getCfgMgr();
    // The section is chosen first, because the key is written into the current one.
    config->setSection(getResMgr()->getString(kOverlayIniSectionId));
    config->putInt(kOverlayCrossHairKey, on ? 1 : 0);
}

void ShowSystemCursor(bool show)
{
    // Windows counts ShowCursor calls, so a repeated hide would need as many shows to undo.
    // Passing on only changes keeps the count balanced.
    if (show == s_cursorShown)
        return;
    s_system->showCursor(show ? TRUE : FALSE);
    s_cursorShown = show;
}

void UpdateCrossHairDisplay()
{
    ViewPanel* panel = GetViewPanel();
    Viewport* vp = panel ? panel->GetActiveViewport() : nullptr;
    if (!s_crossHair || !vp || !vp->gw)
        return;
    POINT cursor = {};
    s_system->getCursorPos(&cursor);
    RECT window = {};
    GetWindowRect(vp->gw->getHWnd(), &window);
    const int index = panel->GetActiveViewportIndex();
    // The rectangle alone would also accept a cursor over another window lying on top, so the
    // window under the cursor must be the active slot's own.
    if (PtInRect(&window, cursor) && s_system->windowFromPoint(cursor) == panel->GetLabelWindow(index)) {
        ShowSystemCursor(false);
        // The cross hair follows the cursor by a redraw of the viewport, which reads the position
        // again.
        InvalidateViewport(vp, 0);
        RedrawViews(CmdGetTime(), kRedrawKindInteractive);
    } else {
        ShowSystemCursor(true);
    }
}

// Null puts the real functions back. The pointer is kept, not the table's contents, so the table
// must outlive its use here.
void SetOverlaySystem(const OverlaySystem* system)
{
    s_system = system ? system : &kRealSystem;
}
