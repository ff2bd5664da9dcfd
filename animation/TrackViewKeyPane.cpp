// The key panes of a track view: painting rows and curves, the XOR time
// cursor and edit-time bars, the hit tests and the curve mode's value zoom.
// All coordinates are the pane's client pixels; x(t) is the time's pixel
// on the axis, drawn one pixel left for the cursor and the tick lines.
#include <animation/intern/TrackViewKeyPane.h>
#include <animation/intern/TrackViewWindow.h>

#include <services/ModeServices.h>

#include <orvane/Control.h>
#include <orvane/Notify.h>
#include <orvane/ParamDimension.h>
#include <orvane/TimeUnits.h>
#include <orvane/TreeEntries.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/Drawing.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The constructor registers under this code and the destructor unregisters under it; the two calls
// must name the same one.
constexpr int kPaneColourNotification = 85;
// Row geometry: the frame, the background inside it, the key area.
constexpr int kRowFrameLeft = 4;
// Also the gap below the curve frame, and part of the right-hand clamp of the edit-time bars.
constexpr int kRowFrameRightGap = 4;
constexpr int kKeyAreaInset = 6;
// The time cursor's vertical extent depends on this: DrawTrackRow reaches one pixel beyond the
// inset, which gives top + 2 to bottom - 2, the same span that DrawTrackTimeCursor writes out as
// numbers.
constexpr int kKeyAreaRowInset = 3;
// The curve frame and the area inside it.
constexpr int kCurveFrameLeft = 30;
constexpr int kCurveFrameTop = 4;
constexpr int kCurveAreaLeft = 32;
constexpr int kCurveAreaInset = 6;
// Twice kCurveAreaInset, so Height() minus this is the height of GetCurveAreaRect(). Change the
// two together, or the value scale no longer fits the area that the curves are painted in.
constexpr int kCurveHeightMargin = 12;
constexpr int kValueLabelX = 2;
// A cursor this close to the pane's edges is not drawn.
constexpr int kCursorEdge = 7;
// The bar covers the centre row and two rows on either side, five pixels in all.
constexpr int kRangeBarHalf = 2;
constexpr int kRangeHandleHalf = 4;
// Exclusive on the left of a handle and on its right: a handle at x = 100 is hit from 97 to 103.
constexpr int kRangeHitReach = 4;
constexpr double kTickSpacing = 60.0;
constexpr int kFramesPerCoarseTick = 5;
constexpr int kCoarseTicksOtherwise = 5;
// Matches the three decimals of the grid labels; a finer step would give neighbouring lines the
// same text.
constexpr float kMinGridStep = 0.001f;
constexpr double kGridPixels = 50.0;
// A curve with next to no height is shown with this much room above and below it, in value units.
constexpr float kFlatCurveHalfSpan = 20.0f;
constexpr float kMinCurveSpan = 0.001f;
constexpr float kDefaultCurveHigh = 100.0f;
// Pixels per unit are divided by this, so the curves fill 1 / 1.2 of the height, about 83 percent,
// and the rest is split above and below.
constexpr float kValueZoomSlack = 1.2f;
constexpr DWORD kPaintSelectedKeys = 0x1;
constexpr DWORD kPaintHideStatic = 0x200;
// The curve flags go to PaintFCurves and the two above to PaintTrack; the shared value 0x1 does
// not mix, because no call gets both sets.
constexpr DWORD kCurvePaintKeys = 0x1;
constexpr DWORD kCurvePaintToggle1060 = 0x2;
constexpr DWORD kCurvePaintToggleB = 0x4;
constexpr SClass_ID kRangeKeysSuperClass = 0xD00;
constexpr int kSysFace = 15;
constexpr int kSysShadow = 16;

// Falls back to black when there is no colour manager. For an XOR pen black means no visible
// change, so the time cursor would then not show.
COLORREF UiColour(DWORD id)
{
    IColorManager* colours = GetColorManager();
    return colours ? colours->GetColor(ColorId(id)) : RGB(0, 0, 0);
}

COLORREF SysColour(int index)
{
    IColorManager* colours = GetColorManager();
    return colours ? colours->GetSysColor(index) : GetSysColor(index);
}

// An opaque ExtTextOut without text fills the rectangle, which saves creating a brush. It leaves
// the DC's background colour changed, so code that draws opaque text afterwards has to set its
// own.
void FillColour(HDC dc, const RECT& rc, COLORREF colour)
{
    SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

// LineTo leaves out its end point, so the row at bottom is not drawn: 10 to 20 covers rows 10 to
// 19. XOR lines must be erased with exactly the same two ends.
void VerticalLine(HDC dc, int x, int top, int bottom)
{
    MoveToEx(dc, x, top, nullptr);
    LineTo(dc, x, bottom);
}

// New records go to the front of the list.
void PushHitRecord(TrackHitList*& list, int row, Animatable* anim, Animatable* client, const TrackHitTab& hits)
{
    auto* record = new TrackHitList;
    record->row = row;
    record->anim = anim;
    record->client = client;
    record->hits = hits;
    record->next = list;
    // The parameter is a reference to the caller's head pointer, so right after the call the
    // caller's list is the new record. HitTestCurves relies on this to fill in the remaining
    // fields.
    list = record;
}

Control* ControllerOfRow(Animatable* anim)
{
    return anim ? static_cast<Control*>(anim->GetInterface(I_CONTROL)) : nullptr;
}

// False for a row without an animatable or without a controller interface, so callers need no null
// test of their own.
bool IsKeyableRowController(Animatable* anim)
{
    Control* control = ControllerOfRow(anim);
    return control && control->IsKeyable();
}

// Paints every animatable of a row's sub-tree into the row's key area.
class PaintTrackEnum : public AnimEnum {
  public:
    // own is the row's own animatable; proc compares against it to tell the row's keys from those
    // of the nodes below it.
    PaintTrackEnum(HDC dc, RECT area, float zoom, int scroll, DWORD flags, Animatable* own, DWORD views)
        : AnimEnum(ANIMENUM_SCOPE_ALL, 0, views), m_dc(dc), m_area(area), m_zoom(zoom), m_scroll(scroll),
          m_flags(flags), m_own(own)
    {
    }
    int proc(Animatable* anim, Animatable* client, int subNum) override
    {
        ParamDimension* dim = client && subNum >= 0 ? client->GetParamDimension(subNum) : nullptr;
        // Fresh copies on each visit, so whatever a paint call does to its rectangles cannot reach
        // the next animatable.
        RECT track = m_area, paint = m_area;
        // Everything but the row's own animatable is painted with TRACKPAINT_SUBTREE. The answer
        // is not kept, so in subtree mode DrawTrackRow's own answer stays TRACK_DONE and cannot
        // ask for a range bar.
        anim->PaintTrack(dim, m_dc, track, paint, m_zoom, m_scroll, m_flags | (anim == m_own ? 0 : TRACKPAINT_SUBTREE));
        return ANIM_ENUM_PROCEED;
    }

  private:
    HDC m_dc;
    RECT m_area;
    float m_zoom;
    int m_scroll;
    DWORD m_flags;
    Animatable* m_own;
};

// Hit-tests every animatable of a row's sub-tree; each with hits gets a
// record.
class KeyHitEnum : public AnimEnum {
  public:
    // list is held by reference, so records found during the walk appear directly in the caller's
    // list and survive the walker.
    KeyHitEnum(int row, RECT area, RECT track, float zoom, int scroll, DWORD flags, Animatable* own, DWORD views,
               TrackHitList*& list)
        : AnimEnum(ANIMENUM_SCOPE_ALL, 0, views), m_row(row), m_area(area), m_track(track), m_zoom(zoom),
          m_scroll(scroll), m_flags(flags), m_own(own), m_list(list)
    {
    }
    int proc(Animatable* anim, Animatable* client, int) override
    {
        TrackHitTab hits;
        // The first-only flag is taken out of the call and applied by the walk itself below: an
        // animatable reports its hits without that limit, and the walk ends after the first one
        // that has some.
        const DWORD flags = (m_flags & ~TRACKHIT_FIRST_ONLY) | (anim == m_own ? 0 : TRACKPAINT_SUBTREE);
        anim->HitTestTrack(hits, m_area, m_track, m_zoom, m_scroll, flags);
        if (hits.Count() == 0)
            return ANIM_ENUM_PROCEED;
        PushHitRecord(m_list, m_row, anim, client, hits);
        if (m_flags & TRACKHIT_FIRST_ONLY) {
            // Tells HitTestTrackRow that the walk ended on a hit, which it turns into the answer 0
            // and so ends the search over the rows as well.
            stopped = true;
            return ANIM_ENUM_STOP;
        }
        return ANIM_ENUM_PROCEED;
    }
    bool stopped = false;

  private:
    int m_row;
    RECT m_area, m_track;
    float m_zoom;
    int m_scroll;
    DWORD m_flags;
    Animatable* m_own;
    TrackHitList*& m_list;
};

} // namespace

// Registers itself with the notification system by address, so the object must stay where it is
// until the destructor has unregistered it. Without a window there is no buffer, and every use of
// m_buffer tests for that.
TVTrackWindow::TVTrackWindow(TVWindow& owner, int index, HWND window) : m_owner(owner), m_index(index), m_window(window)
{
    RegisterNotification(OnColoursChanged, this, kPaneColourNotification);
    m_buffer = window ? CreateIOffScreenBuf(window) : nullptr;
    if (m_buffer)
        m_buffer->SetBkColor(SysColour(kSysFace));
}

// Unregisters before the buffer goes, so that no colour notification can reach a pane whose buffer
// is already released.
TVTrackWindow::~TVTrackWindow()
{
    UnRegisterNotification(OnColoursChanged, this, kPaneColourNotification);
    if (m_buffer)
        m_buffer->DeleteThis();
}

// Static callback; param is the this pointer given at registration. Only the buffer's erase colour
// changes here; the pane is neither invalidated nor marked stale.
void TVTrackWindow::OnColoursChanged(void* param, NotifyInfo*)
{
    auto* pane = static_cast<TVTrackWindow*>(param);
    if (pane->m_buffer)
        pane->m_buffer->SetBkColor(SysColour(kSysFace));
}

// A client rectangle starts at 0, 0, so its right edge is the width. The rectangle is zeroed
// first, which makes a failed call read as width 0.
int TVTrackWindow::Width() const
{
    RECT rc = {0, 0, 0, 0};
    GetClientRect(m_window, &rc);
    return rc.right;
}

int TVTrackWindow::Height() const
{
    RECT rc = {0, 0, 0, 0};
    GetClientRect(m_window, &rc);
    return rc.bottom;
}

// The one mapping from time to pixel for painting and hit tests alike. It uses the owner's current
// scale and origin, so an XOR shape can only be erased while both are what they were when it was
// drawn.
int TVTrackWindow::X(TimeValue t) const
{
    return TrackTimeToPixel(t, m_owner.timeScale, m_owner.TimeOrigin());
}

// Pixels per value unit. With a client height of 212 and a valueScale of 0.01 this is (212 - 12) *
// 0.01 = 2. It turns negative when the pane is lower than the margin, which DrawValueGrid tests
// for.
float TVTrackWindow::ValueScale() const
{
    return static_cast<float>(Height() - kCurveHeightMargin) * m_owner.valueScale;
}

int TVTrackWindow::ValueOffset() const
{
    return m_owner.GetValueScrollOffset(m_index);
}

// In subtree mode every row counts, even one without an animatable, because the animation may sit
// further down in its tree.
bool TVTrackWindow::RowHoldsAnimation(const TrackItem& row) const
{
    return m_owner.InSubtreeMode() || (row.anim && row.anim->IsAnimated());
}

LRESULT TVTrackWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    // Reports the background as erased without drawing anything, which avoids flicker; Paint fills
    // the background itself.
    case WM_ERASEBKGND:
        return 1;
    case WM_COMMAND:
        if (LOWORD(wp) == kNoEraseDrawingCommand) {
            // The option is shared by the open track views, so each of them has its key panes
            // invalidated, not just this one.
            SetTrackViewNoEraseDrawingOption(!GetTrackViewNoEraseDrawing());
            for (TVWindow* view : OpenTrackViews())
                view->InvalidateKeyPanes();
        }
        return 0;
    case WM_INITMENUPOPUP:
        // A non-zero high word marks the window's system menu, which does not hold this command.
        if (!HIWORD(lp))
            CheckMenuItem(reinterpret_cast<HMENU>(wp), kNoEraseDrawingCommand,
                          MF_BYCOMMAND | (GetTrackViewNoEraseDrawing() ? MF_CHECKED : MF_UNCHECKED));
        return 0;
    default:
        return DefWindowProcA(m_window, msg, wp, lp);
    }
}

// With the option on, a pane whose buffer went stale draws all of it into
// the buffer and copies what the window lacks; a valid buffer only copies.
void TVTrackWindow::OnPaint()
{
    const bool buffered = GetTrackViewNoEraseDrawing() && m_buffer;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_window, &ps);
    RECT client = {0, 0, Width(), Height()};
    RECT update = ps.rcPaint;
    if (!buffered) {
        // Without the buffer only the update rectangle is painted, unless BufferReset() asks for
        // the whole client area.
        Paint(dc, m_owner.BufferReset() ? client : update);
    } else if (!m_owner.PaneValid(m_index)) {
        // The valid flag speaks for the whole buffer, so the whole client area is drawn into it
        // even when the update rectangle is small. Painting just a part and then setting the flag
        // would leave old pixels to be copied later.
        m_buffer->Erase(&client);
        Paint(m_buffer->GetDC(), client);
        m_owner.SetPaneValid(m_index, true);
    }
    // The copy comes after EndPaint because it is not made through the paint DC. It is limited to
    // the update rectangle, whether or not the buffer was redrawn just now.
    EndPaint(m_window, &ps);
    if (buffered)
        m_buffer->Blit(&update);
}

// Row frames, clamps and the value scale depend on the pane's size, so the whole pane is
// invalidated and not just the strip that became visible. The stale mark makes the next OnPaint
// fill the resized buffer again.
void TVTrackWindow::OnSize()
{
    if (m_buffer) {
        m_buffer->Resize();
        m_buffer->Erase();
    }
    InvalidateRect(m_window, nullptr, FALSE);
    m_owner.SetPaneValid(m_index, false);
}

void TVTrackWindow::Paint(HDC dc, const RECT& update)
{
    // Curve mode takes no update rectangle: it repaints the whole pane and lets the DC clip.
    if (m_owner.editMode == kEditCurvesMode) {
        DrawFunctionCurves(dc);
    } else {
        FillColour(dc, update, SysColour(kSysFace));
        DrawTrackRows(dc, update);
    }
}

// Rows are placed by adding up their heights, since a row may have several lines. The scroll
// position counts lines and not rows: at position 3 the first row starts three line heights above
// the pane. Rows wholly above the update are only added up, and the loop ends at the first row
// below it.
void TVTrackWindow::DrawTrackRows(HDC dc, const RECT& update)
{
    TrackList& list = m_owner.GetTrackList();
    // The same x that DrawTrackTimeCursor works out; the cursor painted here is later erased by
    // that method.
    const int tx = X(m_owner.TimeCursor()) - 1;
    int y = -kTrackRowHeight * m_owner.GetRowScrollPos(m_index);
    for (int i = 0; i < list.Count() && y <= update.bottom; ++i) {
        const int height = kTrackRowHeight * list.GetTrackItem(i).Lines();
        if (y + height > update.top)
            DrawTrackRow(dc, i, tx, y);
        y += height;
    }
}

// Paints in a fixed order: frame, background and ticks, keys, range bar, then the XOR shapes on
// top. The XOR steps must stay last, because anything painted over them would break their later
// removal by a second XOR.
void TVTrackWindow::DrawTrackRow(HDC dc, int row, int tx, int top)
{
    TrackList& list = m_owner.GetTrackList();
    const TrackItem item = list.GetTrackItem(row);
    const int width = Width();
    const int height = kTrackRowHeight * item.Lines();
    const int bottom = top + height;
    RECT frame = {kRowFrameLeft, top + 1, width - kRowFrameRightGap, bottom - 1};
    Rect3D(dc, frame, RECT3D_IN);
    // The bottom passed is one short of the frame's inside, as DrawTrackBackground fills one row
    // further than the area it is given.
    DrawTrackBackground(dc, {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 2},
                        list.IsTrackRowSelected(row));

    RECT area = {kKeyAreaInset, top + kKeyAreaRowInset, width - kKeyAreaInset, bottom - kKeyAreaRowInset};
    // Keeps the clip and whatever the controllers select or set while painting from reaching the
    // next row; the matching RestoreDC undoes it all.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    const int mode = m_owner.editMode;
    int answer = TRACK_DONE;
    // Position-ranges mode leaves out the keys of note tracks, and edit-ranges mode shows keys
    // just for one super class. In the remaining rows of that mode the range bar is all there is.
    const bool paintsKeys = mode == kEditKeysMode || mode == kEditTimeMode ||
                            (mode == kPositionRangesMode && !item.IsNoteTrack()) ||
                            (mode == kEditRangesMode && item.anim && item.anim->SuperClassID() == kRangeKeysSuperClass);
    if (paintsKeys && item.anim) {
        DWORD flags = mode == kEditKeysMode ? kPaintSelectedKeys : 0;
        if (!m_owner.TestTrackFilterFlag(TVF_STATIC_VALUES, 0))
            flags |= kPaintHideStatic;
        if (m_owner.InSubtreeMode()) {
            PaintTrackEnum walker(dc, area, m_owner.timeScale, m_owner.TimeOrigin(), flags, item.anim,
                                  m_owner.treeEntryId);
            item.anim->EnumAnimTree(&walker, item.client, item.subNum);
        } else {
            ParamDimension* dim =
                item.client && item.subNum >= 0 ? item.client->GetParamDimension(item.subNum) : nullptr;
            RECT track = area, paint = area;
            // A controller may answer that its client should paint instead; the client then gets
            // the same rectangles and flags, and its answer replaces the first one.
            answer = item.anim->PaintTrack(dim, dc, track, paint, m_owner.timeScale, m_owner.TimeOrigin(), flags);
            if (answer == TRACK_ASKCLIENT && item.client)
                answer = item.client->PaintSubTrack(item.subNum, dim, dc, track, paint, m_owner.timeScale,
                                                    m_owner.TimeOrigin(), flags);
        }
    }
    // Besides the two range modes, a controller can ask for the bar itself by answering
    // TRACK_RANGEBAR, as can a client that painted for it.
    if (mode == kEditRangesMode || (mode == kPositionRangesMode && IsKeyableRowController(item.anim)) ||
        answer == TRACK_RANGEBAR)
        DrawRangeBar(dc, row, top, height);
    // Must come before the cursor is drawn: the cursor reaches one pixel beyond the key area at
    // the top and the bottom, and the clip would cut those pixels off. DrawTrackTimeCursor draws
    // them unclipped, so a later erase would then leave dots behind.
    RestoreDC(dc, saved);

    const int oldRop = SetROP2(dc, R2_XORPEN);
    HPEN cursor = CreatePen(PS_SOLID, 1, UiColour(kColorTrackTimeCursor));
    HGDIOBJ oldPen = SelectObject(dc, cursor);
    // The same limits as in DrawTrackTimeCursor. If they differed, a cursor near the edge would be
    // drawn by one and not erased by the other.
    if (tx >= kCursorEdge && tx <= width - kCursorEdge)
        VerticalLine(dc, tx, area.top - 1, area.bottom + 1);
    SelectObject(dc, oldPen);
    DeleteObject(cursor);
    if (mode == kEditTimeMode && item.IsSelected() && RowHoldsAnimation(item))
        DrawEditTimeBar(dc, top, bottom);
    SetROP2(dc, oldRop);
}

void TVTrackWindow::DrawRangeBar(HDC dc, int row, int top, int height)
{
    const Interval range = m_owner.GetTrackTimeRange(row, kTrackRangeFromAnimation);
    // Both ends at negative infinity stand for no range at all, so there is nothing to draw.
    if (range.Start() == TIME_NegInfinity && range.End() == TIME_NegInfinity)
        return;
    const int x0 = X(range.Start()), x1 = X(range.End()), yc = top + height / 2;
    const bool editTime = m_owner.editMode == kEditTimeMode;
    const COLORREF bar = UiColour(editTime ? kColorTrackEditTimeBar : kColorTrackRangeBar);
    const COLORREF handles = UiColour(editTime ? kColorTrackEditTimeHandles : kColorTrackRangeHandles);
    HPEN pen = CreatePen(PS_SOLID, 1, editTime ? SysColour(kSysShadow) : bar);
    HBRUSH barBrush = CreateSolidBrush(bar);
    HBRUSH handleBrush = CreateSolidBrush(handles);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, barBrush);
    // Rectangle leaves out its right and bottom edges, hence the + 1: the bar reaches x1 itself
    // and is five pixels high.
    Rectangle(dc, x0, yc - kRangeBarHalf, x1 + 1, yc + kRangeBarHalf + 1);
    SelectObject(dc, handleBrush);
    // Drawn after the bar so that the handles lie over its ends. Each is eight pixels square, from
    // x - 4 to x + 3.
    for (int x : {x0, x1})
        Rectangle(dc, x - kRangeHandleHalf, yc - kRangeHandleHalf, x + kRangeHandleHalf, yc + kRangeHandleHalf);
    // GDI objects must be out of the DC before they are deleted, so the old ones go back in first.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(handleBrush);
    DeleteObject(barBrush);
    DeleteObject(pen);
}

// The edit-time range of a selected row, in XOR: a single time is a 3-pixel
// bar of its own colour.
void TVTrackWindow::DrawEditTimeBar(HDC dc, int top, int bottom)
{
    // Two times that fall on the same pixel count as single, even if they differ. With both at
    // 100, xs is 99 and xe becomes 102; the null pen leaves out the right edge of the rectangle
    // that ends at 103, so 99 to 101 are filled.
    int xs = X(m_owner.timeRange[0]) - 1, xe = X(m_owner.timeRange[1]);
    const bool single = xe == xs + 1;
    xe = single ? xs + 3 : xe + 1;
    const int width = Width();
    if (xe <= kKeyAreaInset || xs > width - kCursorEdge)
        return;
    xs = std::max(xs, kKeyAreaInset);
    RECT bar = {xs, top + 2, std::min(width - kRowFrameRightGap - 1, xe), bottom - 1};
    HBRUSH brush = CreateSolidBrush(single ? UiColour(kColorTrackSingleTime) : SysColour(kSysFace));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const int oldRop = SetROP2(dc, R2_XORPEN);
    Rectangle(dc, bar.left, bar.top, bar.right + 1, bar.bottom + 1);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// Fills the area in two colours, inside and outside the animation range, and puts the tick lines
// over it. It serves the rows as well as the curve frame, where active is false.
void TVTrackWindow::DrawTrackBackground(HDC dc, RECT area, bool active)
{
    const double zoom = m_owner.timeScale;
    const int offset = m_owner.TimeOrigin();
    // The way back from pixel to time, rounded to the nearest tick: with left 5, origin 95 and
    // zoom 0.5 this gives 10 + 190 = 200.
    const TimeValue tl = static_cast<TimeValue>(std::floor(area.left / zoom + offset / zoom + 0.5));
    const TimeValue tr = static_cast<TimeValue>(std::floor(area.right / zoom + offset / zoom + 0.5));
    const TimeValue start = CmdGetAnimStart(), end = CmdGetAnimEnd();
    const COLORREF out = UiColour(kColorTrackOutOfRange);
    RECT full = {area.left, area.top, area.right, area.bottom + 1};
    // The animation range lies wholly off this area, so one fill does.
    if (end < tl || start > tr) {
        FillColour(dc, full, out);
    } else {
        RECT inside = full;
        if (tl < start) {
            // The border between the two colours is moved down to an even pixel, 101 to 100. Both
            // fills use the same xs, so there is neither a gap nor an overlap.
            const int xs = X(start) & ~1;
            FillColour(dc, {full.left, full.top, xs, full.bottom}, out);
            inside.left = xs;
        }
        if (end < tr) {
            const int xe = X(end) & ~1;
            FillColour(dc, {xe, full.top, full.right, full.bottom}, out);
            inside.right = xe;
        }
        FillColour(dc, inside, UiColour(active ? kColorTrackInRangeSelected : kColorTrackInRange));
    }
    DrawTickLines(dc, area, tl, tr);
}

// A line every frame (or every five ticks outside frame display) when that
// is 60 pixels or wider, else every five, else the next even multiple.
void TVTrackWindow::DrawTickLines(HDC dc, const RECT& area, TimeValue first, TimeValue)
{
    const double zoom = m_owner.timeScale;
    const TimeDisp display = GetTimeDisplayMode();
    // The first two display modes count in frames; the others get steps in plain ticks, where fine
    // and coarse are both five.
    const bool frames = static_cast<int>(display) == 0 || static_cast<int>(display) == 1;
    // Kept at 1 or more, because the step is later used as a divisor and as the loop's increment.
    const int fine = frames ? std::max(1, GetTicksPerFrame()) : kCoarseTicksOtherwise;
    const int coarse = frames ? fine * kFramesPerCoarseTick : kCoarseTicksOtherwise;
    TimeValue step = coarse;
    if (fine * zoom >= kTickSpacing) {
        step = fine;
    } else if (coarse * zoom < kTickSpacing) {
        // At 160 ticks per frame and a zoom of 0.01, five frames are 800 ticks or 8 pixels. Then
        // 60 / 8 + 1 gives n = 8, and lines stand 6400 ticks or 64 pixels apart. An odd n goes up
        // by one: at 10 pixels, 7 becomes 8.
        int n = static_cast<int>(std::floor(kTickSpacing / (coarse * zoom) + 1));
        n += n % 2;
        // Multiplied as double and capped, since at a very small zoom the product could exceed an
        // int.
        step = static_cast<TimeValue>(std::min<double>(static_cast<double>(coarse) * n, INT_MAX / 4));
    }
    HPEN pen = CreatePen(PS_SOLID, 1, UiColour(kColorTrackGrid));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Goes down to a multiple of the step, also for negative times, where % gives a negative
    // remainder: first = -7 with step 5 gives -10. Lines therefore stay on the same times while
    // the pane scrolls.
    TimeValue t = first - ((first % step) + step) % step;
    // x comes from t each time and not from a pixel step, so rounding errors do not add up across
    // the pane.
    for (int x = X(t) - 1; x < area.right; t += step, x = X(t) - 1) {
        // The first time was rounded down and may lie left of the area.
        if (x >= area.left)
            VerticalLine(dc, x, area.top, area.bottom + 2);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// Painting and hit tests both take the curve area from here, so a curve is hit where it is seen.
RECT TVTrackWindow::GetCurveAreaRect() const
{
    return {kCurveAreaLeft, kCurveAreaInset, Width() - kCurveAreaInset, Height() - kCurveAreaInset};
}

// Repaints the whole pane: background, frame, value grid, zero line, the curves of the selected
// rows and last the time cursor. Rows that are not selected have no part in it.
void TVTrackWindow::DrawFunctionCurves(HDC dc)
{
    const int width = Width(), height = Height();
    FillColour(dc, {0, 0, width, height}, UiColour(kColorTrackInRange));
    RECT frame = {kCurveFrameLeft, kCurveFrameTop, width - kRowFrameRightGap, height - kRowFrameRightGap};
    Rect3D(dc, frame, RECT3D_IN);
    DrawTrackBackground(dc, {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 2}, false);
    const RECT area = GetCurveAreaRect();
    const int saved = SaveDC(dc);
    // Comes before the clip is set, because the value labels stand at the left of the curve area
    // and would be cut off.
    DrawValueGrid(dc, area);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);

    const float s = ValueScale();
    const int o = ValueOffset();
    const int curveHeight = area.bottom - area.top;
    HPEN shadow = CreatePen(PS_SOLID, 1, SysColour(kSysShadow));
    HGDIOBJ oldPen = SelectObject(dc, shadow);
    // The value zero gets a line three pixels thick, centred on its own pixel and drawn before the
    // curves so that they run over it.
    const int zero = CurveValueToPixel(0.0f, curveHeight, s, o);
    for (int y = zero - 1; y <= zero + 1; ++y) {
        MoveToEx(dc, area.left, y, nullptr);
        LineTo(dc, area.right, y);
    }
    SelectObject(dc, oldPen);
    DeleteObject(shadow);

    DWORD paintFlags = kCurvePaintKeys;
    if (m_owner.modeToggleB)
        paintFlags |= kCurvePaintToggleB;
    if (m_owner.curveToggle1060)
        paintFlags |= kCurvePaintToggle1060;
    TrackList& list = m_owner.GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (!row.IsSelected() || row.IsNoteTrack() || !row.client || !row.anim)
            continue;
        DWORD flags = paintFlags | m_owner.GetCurveComponentMask(row);
        // With this toggle on, curves that are not selected are still painted but flagged as such;
        // HitTestCurves skips them if the row has a controller.
        if (m_owner.modeToggleA && !list.IsCurveItemSelected(i))
            flags |= TRACKPAINT_CURVE_UNSELECTED;
        ParamDimension* dim = row.subNum >= 0 ? row.client->GetParamDimension(row.subNum) : nullptr;
        RECT graph = area, paint = area;
        const int answer =
            row.anim->PaintFCurves(dim, dc, graph, paint, m_owner.timeScale, m_owner.TimeOrigin(), s, o, flags);
        // The controller leaves the curve to its client, which gets the same scale, offset and
        // flags.
        if (answer == TRACK_ASKCLIENT)
            row.client->PaintSubFCurves(row.subNum, dim, dc, graph, paint, m_owner.timeScale, m_owner.TimeOrigin(), s,
                                        o, flags);
    }

    // Takes the clip away again before the cursor, which is drawn without one whenever it moves.
    RestoreDC(dc, saved);
    // Drawn as a cursor move draws it, so that the move's XOR erases it.
    DrawTrackTimeCursor(dc, m_owner.TimeCursor(), 0, height);
}

// Grid lines every power of ten that keeps them about 50 pixels apart,
// labelled at the left; nine thin lines between them when there is room.
void TVTrackWindow::DrawValueGrid(HDC dc, const RECT& area)
{
    const float s = ValueScale();
    const int o = ValueOffset();
    const int curveHeight = area.bottom - area.top;
    // A pane no higher than the margin has no positive scale, and the logarithm and the divisions
    // below need one.
    if (s <= 0.0f)
        return;
    // At 2 pixels per unit, 50 / 2 = 25 has a logarithm of about 1.4, which rounds to 1: the step
    // is 10 units or 20 pixels. Rounding the exponent lets the spacing vary between about 16 and
    // 158 pixels, apart from the lower limit on the step.
    const float step =
        std::max(kMinGridStep, static_cast<float>(std::pow(10.0, std::lround(std::log10(kGridPixels / s)))));
    auto valueAt = [&](int y) { return static_cast<float>(curveHeight - o - y) / s; };
    const float bottomValue = valueAt(area.bottom), topValue = valueAt(area.top);
    // Starts on a multiple of the step at or below the bottom edge, so the lines keep their values
    // while the pane scrolls.
    float v = std::floor(bottomValue / step) * step;
    if (bottomValue <= 0.0f && v == bottomValue)
        v -= step;
    SIZE text = {0, 0};
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    // Just the text height is used, to centre each label on its line.
    GetTextExtentPoint32A(dc, "1234567890", 10, &text);
    SetTextColor(dc, UiColour(kColorTrackValueLabels));
    SetBkMode(dc, TRANSPARENT);
    HPEN pen = CreatePen(PS_SOLID, 1, UiColour(kColorTrackGrid));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Thin lines are left out when they would stand five pixels apart or closer, that is, when the
    // step is 50 pixels or less.
    const bool minor = step / 10.0f * s > 5.0f;
    // The guard ends the loop for very large values, where adding the step to a float no longer
    // changes it: 100000000 + 1 stays the same, and v would never reach topValue.
    for (int guard = 0; v <= topValue && guard < 10000; ++guard, v += step) {
        const int y = CurveValueToPixel(v, curveHeight, s, o);
        for (int line = y; line <= y + 1; ++line) {
            MoveToEx(dc, area.left, line, nullptr);
            LineTo(dc, area.right, line);
        }
        char label[32];
        // Steps of 1 and above are whole numbers, so their labels need no decimals.
        if (step >= 1.0f)
            std::snprintf(label, sizeof label, "%d", static_cast<int>(v));
        else
            std::snprintf(label, sizeof label, "%.3f", v);
        TextOutA(dc, kValueLabelX, y - text.cy / 2, label, static_cast<int>(std::strlen(label)));
        for (int n = 1; minor && n < 10; ++n) {
            const int my = CurveValueToPixel(v + step * n / 10.0f, curveHeight, s, o);
            MoveToEx(dc, area.left, my, nullptr);
            LineTo(dc, area.right, my);
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, oldFont);
}

// Draws in XOR, so a second call with the same time, scale and scroll position takes the cursor
// away again. The pen and both drawing modes are put back at the end, because the DC may be the
// buffer's, which lives on.
void TVTrackWindow::DrawTrackTimeCursor(HDC dc, TimeValue t, int top, int bottom)
{
    const int x = X(t) - 1;
    const int width = Width();
    const bool curves = m_owner.editMode == kEditCurvesMode;
    // In curve mode the left limit is the edge of the curve area, which keeps the cursor off the
    // value labels.
    if ((curves ? x <= kCurveAreaLeft : x < kCursorEdge) || x > width - kCursorEdge)
        return;
    const int oldRop = SetROP2(dc, R2_XORPEN);
    const int oldMode = SetBkMode(dc, OPAQUE);
    HPEN pen = CreatePen(PS_SOLID, 1, UiColour(kColorTrackTimeCursor));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    if (curves) {
        VerticalLine(dc, x, top + kCurveAreaInset, bottom - kCurveAreaInset);
    } else {
        TrackList& list = m_owner.GetTrackList();
        int y = -kTrackRowHeight * m_owner.GetRowScrollPos(m_index);
        for (int i = 0; i < list.Count() && y <= bottom; ++i) {
            const int height = kTrackRowHeight * list.GetTrackItem(i).Lines();
            // Drawn row by row, two pixels in from each end, so that the row frames stay untouched
            // and the pixels are the ones DrawTrackRow painted.
            if (y + height > top)
                VerticalLine(dc, x, y + 2, y + height - 2);
            y += height;
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SetBkMode(dc, oldMode);
    SetROP2(dc, oldRop);
}

// Two XOR passes: the first removes the cursor at from, the second draws it at to. from must be
// the time that is on screen now, or an old line stays and a new one appears. If both are equal,
// the passes cancel out and the cursor stays.
void TVTrackWindow::MoveTrackTimeCursor(TimeValue from, TimeValue to)
{
    const int height = Height();
    HDC dc = GetDC(m_window);
    for (TimeValue t : {from, to}) {
        DrawTrackTimeCursor(dc, t, 0, height);
        // The buffer holds a cursor too, so a valid one gets the same strokes; otherwise the next
        // copy would bring the old position back. A stale buffer is skipped, as OnPaint redraws it
        // whole.
        if (GetTrackViewNoEraseDrawing() && m_buffer && m_owner.PaneValid(m_index))
            DrawTrackTimeCursor(m_buffer->GetDC(), t, 0, height);
    }
    ReleaseDC(m_window, dc);
}

// XOR again: a repeated call with the same range restores the pane, provided the selection, scale,
// scroll position and pane size have not changed in between. Any of these should therefore change
// only while the bars are off or before a full repaint.
void TVTrackWindow::DrawTimeSelectionBars(HDC dc, Interval range)
{
    const int width = Width();
    int xs = X(range.Start()) - 1, xe = X(range.End()) + 1;
    // Compared in pixels and not in ticks, so a short range can count as a single time when zoomed
    // out.
    const bool single = X(range.End()) == X(range.Start());
    if (single)
        xe = xs + 3;
    if (xe < kCursorEdge || xs > width - kCursorEdge)
        return;
    xe = std::min(xe, width - kRowFrameRightGap - 1);
    xs = std::max(xs, kKeyAreaInset);
    HBRUSH brush = CreateSolidBrush(single ? UiColour(kColorTrackSingleTime) : SysColour(kSysFace));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const int oldRop = SetROP2(dc, R2_XORPEN);
    TrackList& list = m_owner.GetTrackList();
    int y = -kTrackRowHeight * m_owner.GetRowScrollPos(m_index);
    for (int i = 0; i < list.Count() && y < Height(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        const int height = kTrackRowHeight * row.Lines();
        // A null pen leaves the rectangle's right and bottom edges out.
        if (row.IsSelected() && RowHoldsAnimation(row))
            Rectangle(dc, xs, y + 2, xe + 2, y + height);
        y += height;
    }
    SetROP2(dc, oldRop);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// Toggles the bars on screen and, if it is valid, in the buffer as well, so that a later copy to
// the window does not undo the change.
void TVTrackWindow::DrawTimeSelection(Interval range)
{
    HDC dc = GetDC(m_window);
    DrawTimeSelectionBars(dc, range);
    ReleaseDC(m_window, dc);
    if (GetTrackViewNoEraseDrawing() && m_buffer && m_owner.PaneValid(m_index))
        DrawTimeSelectionBars(m_buffer->GetDC(), range);
}

void TVTrackWindow::InvalidateTimeCursorColumn(int x)
{
    // The right edge is exclusive: the column covers x - 1, x and x + 1.
    RECT column = {x - 1, 0, x + 2, Height()};
    InvalidateRect(m_window, &column, GetTrackViewNoEraseDrawing() ? FALSE : TRUE);
    // The buffer has no partial state, so even this narrow change makes the next buffered paint
    // draw all of it; only the column is then copied to the window.
    m_owner.SetPaneValid(m_index, false);
}

// Sets no XOR mode and draws to the window alone, so a second call does not remove the line. It
// goes when its pixels are repainted or copied from the buffer, as after
// InvalidateTimeCursorColumn(x).
void TVTrackWindow::DrawPaneTimeLine(int x)
{
    HDC dc = GetDC(m_window);
    HPEN pen = CreatePen(PS_SOLID, 1, UiColour(kColorTrackTimeLine));
    HGDIOBJ old = SelectObject(dc, pen);
    VerticalLine(dc, x, 0, Height());
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(m_window, dc);
}

// Answers 1 to go on with the next row, 0 to stop because the first hit was wanted and found, and
// -1 when the controller reports its range bar. Hits are added to the front of list.
int TVTrackWindow::HitTestTrackRow(int row, const RECT& area, int top, int bottom, TrackHitList*& list, DWORD flags)
{
    const TrackItem item = m_owner.GetTrackList().GetTrackItem(row);
    if (!item.anim || (m_owner.editMode == kPositionRangesMode && !IsKeyableRowController(item.anim)))
        return 1;
    // The same rectangle as the key area in DrawTrackRow; the two must change together, or keys
    // are hit beside where they are drawn.
    RECT track = {kKeyAreaInset, top + kKeyAreaRowInset, Width() - kKeyAreaInset, bottom - kKeyAreaRowInset};
    RECT hit = area;
    // Edit-ranges mode asks just the row's own animatable, even in subtree mode.
    if (m_owner.InSubtreeMode() && m_owner.editMode != kEditRangesMode) {
        KeyHitEnum walker(row, hit, track, m_owner.timeScale, m_owner.TimeOrigin(), flags, item.anim,
                          m_owner.treeEntryId, list);
        item.anim->EnumAnimTree(&walker, item.client, item.subNum);
        return walker.stopped ? 0 : 1;
    }
    TrackHitTab hits;
    const int answer = item.anim->HitTestTrack(hits, hit, track, m_owner.timeScale, m_owner.TimeOrigin(), flags);
    // Whatever the controller put into hits is dropped here; no record is made for a range bar.
    if (answer == TRACK_RANGEBAR)
        return -1;
    if (hits.Count() == 0)
        return 1;
    PushHitRecord(list, row, item.anim, item.client, hits);
    return (flags & TRACKHIT_FIRST_ONLY) ? 0 : 1;
}

// Walks the rows from the top as DrawTrackRows does and hands each one that overlaps the area to
// HitTestTrackRow. The caller owns the records in list. As the final answer looks only at whether
// list is null, it should be null on entry.
int TVTrackWindow::HitTestTracks(const RECT& area, TrackHitList*& list, DWORD flags)
{
    if (m_owner.editMode == kEditCurvesMode)
        return HitTestCurves(area, list, flags);
    TrackList& rows = m_owner.GetTrackList();
    const int height = Height();
    int top = -kTrackRowHeight * m_owner.GetRowScrollPos(m_index);
    for (int i = 0; i < rows.Count(); ++i) {
        const int bottom = top + kTrackRowHeight * rows.GetTrackItem(i).Lines();
        // The insets count as empty, so an area that lies wholly between the key areas of two rows
        // hits neither.
        if (bottom - kKeyAreaRowInset > area.top && top + kKeyAreaRowInset < area.bottom) {
            const int result = HitTestTrackRow(i, area, top, bottom, list, flags);
            // With kHitGoOnAfterRangeBar set, a range bar is passed over and the search moves on
            // to the next row.
            if (result == -1 && !(flags & kHitGoOnAfterRangeBar))
                return kHitAnswerOnRangeBar;
            if (result == 0)
                return kHitAnswerFound;
        }
        // Later rows start below this one's bottom, so none of them can touch the area or be
        // visible.
        if (bottom > height || bottom > area.bottom)
            break;
        top = bottom;
    }
    return list ? kHitAnswerFound : kHitAnswerNone;
}

int TVTrackWindow::HitTestCurves(const RECT& area, TrackHitList*& list, DWORD flags)
{
    TrackList& rows = m_owner.GetTrackList();
    const RECT graph = GetCurveAreaRect();
    const float s = ValueScale();
    const int o = ValueOffset();
    for (int i = 0; i < rows.Count(); ++i) {
        const TrackItem item = rows.GetTrackItem(i);
        if (!item.IsSelected() || !item.client || !item.anim)
            continue;
        Control* control = ControllerOfRow(item.anim);
        const bool curveSelected = rows.IsCurveItemSelected(i);
        // While the toggle is on, a row with a controller can be hit only if its curve is
        // selected.
        if (m_owner.modeToggleA && control && !curveSelected)
            continue;
        if ((flags & kHitSelectedCurvesOnly) && !curveSelected)
            continue;
        ParamDimension* dim = item.subNum >= 0 ? item.client->GetParamDimension(item.subNum) : nullptr;
        TrackHitTab hits;
        RECT hit = area, curveArea = graph;
        const DWORD trackFlags = flags | m_owner.GetCurveComponentMask(item);
        int answer = item.anim->HitTestFCurves(dim, hits, hit, curveArea, m_owner.timeScale, m_owner.TimeOrigin(), s, o,
                                               trackFlags);
        int subCurve = 0;
        // The client answers for the curve instead. subCurve records this, and only then is the
        // row's subNum stored in the record; otherwise it is 0.
        if (answer == TRACK_ASKCLIENT_CURVE) {
            subCurve = 1;
            answer = item.client->HitTestSubFCurves(item.subNum, dim, hits, hit, curveArea, m_owner.timeScale,
                                                    m_owner.TimeOrigin(), s, o, trackFlags);
        }
        // PushHitRecord has just made list point to the new record, so the two fields below belong
        // to it and not to an older one.
        auto push = [&]() {
            PushHitRecord(list, i, item.anim, item.client, hits);
            list->subCurve = subCurve;
            list->subNum = subCurve ? item.subNum : 0;
        };
        if (answer == TRACK_RANGEBAR) {
            // Recorded even when hits is empty, since the answer itself says that something was
            // touched.
            if (!(flags & kHitGoOnAfterRangeBar))
                push();
            if (flags & TRACKHIT_FIRST_ONLY)
                return kHitAnswerOnCurve;
        } else if (answer == TRACK_ASKCLIENT) {
            // This answer outranks all earlier hits: their records are freed and the list ends up
            // with this one alone. Clearing the pointer first matters, because push links the new
            // record to whatever list holds.
            FreeTrackHitList(list);
            list = nullptr;
            push();
            return kHitAnswerCurveAlone;
        } else if (hits.Count() > 0) {
            push();
            if (flags & TRACKHIT_FIRST_ONLY)
                return kHitAnswerFound;
        }
    }
    return list ? kHitAnswerFound : kHitAnswerNone;
}

// Returns the row under y, or -1 if there is none, and sets part to what lies under x. A row can
// come back with kRangeBarNoPart, so callers have to look at both.
int TVTrackWindow::HitTestRangeBar(int x, int y, int& part)
{
    part = kRangeBarNoPart;
    if (m_owner.editMode == kEditCurvesMode) {
        part = kRangeBarOutside;
        return -1;
    }
    TrackList& rows = m_owner.GetTrackList();
    const int height = Height();
    int top = -kTrackRowHeight * m_owner.GetRowScrollPos(m_index);
    for (int i = 0; i < rows.Count() && top < height; ++i) {
        const int bottom = top + kTrackRowHeight * rows.GetTrackItem(i).Lines();
        if (y >= top && y < bottom) {
            // These rows get no range bar in this mode, so the row is returned while part keeps
            // its starting value.
            if (m_owner.editMode == kPositionRangesMode && !IsKeyableRowController(rows.GetTrackItem(i).anim))
                return i;
            const Interval range = m_owner.GetTrackTimeRange(i, kTrackRangeFromAnimation);
            if (range.Start() == TIME_NegInfinity && range.End() == TIME_NegInfinity) {
                part = kRangeBarOutside;
                return i;
            }
            const int x0 = X(range.Start()), x1 = X(range.End());
            // The start is tested first and wins when the handles overlap. For a bar from 100 to
            // 104, 97 to 103 is the start, 104 to 107 the end, and no pixel is left for the
            // middle.
            if (x > x0 - kRangeHitReach && x < x0 + kRangeHitReach)
                part = kRangeBarStart;
            else if (x >= x0 + kRangeHitReach && x < x1 - kRangeHitReach)
                part = kRangeBarMiddle;
            else if (x >= x1 - kRangeHitReach && x < x1 + kRangeHitReach)
                part = kRangeBarEnd;
            else
                part = kRangeBarOutside;
            return i;
        }
        top = bottom;
    }
    return -1;
}

// Joins the value extents of the selected rows' curves. Without any usable curve the result is 0
// to 100, and a nearly flat one is widened, so the zoom has a span to work with.
void TVTrackWindow::GetSelectedCurvesValueRange(float& low, float& high)
{
    TrackList& rows = m_owner.GetTrackList();
    float lowest = FLT_MAX, highest = -FLT_MAX;
    for (int i = 0; i < rows.Count(); ++i) {
        const TrackItem item = rows.GetTrackItem(i);
        if (!item.IsSelected() || item.IsNoteTrack() || !item.client || !item.anim)
            continue;
        ParamDimension* dim = item.subNum >= 0 ? item.client->GetParamDimension(item.subNum) : nullptr;
        const DWORD flags = m_owner.GetCurveComponentMask(item) | (m_owner.modeToggleB ? 1 : 0);
        // Starts with low above high, so a row that reports nothing stays inverted and is ignored
        // below.
        float a = FLT_MAX, b = -FLT_MAX;
        if (item.anim->GetFCurveExtents(dim, a, b, flags) == TRACK_ASKCLIENT)
            item.client->GetSubFCurveExtents(item.subNum, dim, a, b, flags);
        if (a <= b) {
            lowest = std::min(lowest, a);
            highest = std::max(highest, b);
        }
    }
    if (lowest > highest) {
        lowest = 0.0f;
        highest = kDefaultCurveHigh;
    }
    // A constant curve at 5 comes out as -15 to 25.
    if (highest - lowest < kMinCurveSpan) {
        const float middle = (lowest + highest) / 2.0f;
        lowest = middle - kFlatCurveHalfSpan;
        highest = middle + kFlatCurveHalfSpan;
    }
    low = lowest;
    high = highest;
}

void TVTrackWindow::SetValueScrollRange(float low, float high)
{
    HWND bar = m_owner.ValueScroll(m_index);
    const float s = ValueScale();
    const int h = Height() - kCurveHeightMargin;
    // Also guards the divisions by h below.
    if (!bar || h <= 0)
        return;
    // The bar counts in hundredths of the usable height, with one full height to spare at each
    // end. For h = 200, s = 2 and values from 0 to 300: 600 - 200 = 400 pixels, so from is -200 -
    // 100 = -300 and to is 100.
    const int from = static_cast<int>(-std::max(s * high - h, s * low) * 100.0f / h - 100.0f);
    const int to = static_cast<int>(100.0f - s * low * 100.0f / h);
    SetScrollRange(bar, SB_CTL, std::min(from, to), std::max(from, to), TRUE);
}

void TVTrackWindow::UpdateValueScrollRange()
{
    float low = 0.0f, high = 0.0f;
    GetSelectedCurvesValueRange(low, high);
    SetValueScrollRange(low, high);
}

// Fits the selected curves into the pane's height and centres them. The scale has to be set first,
// because the scroll range and the offset are both worked out from ValueScale().
void TVTrackWindow::ZoomValueExtents()
{
    const int clientHeight = Height();
    if (m_owner.editMode != kEditCurvesMode || clientHeight <= 0)
        return;
    const int h = clientHeight - kCurveHeightMargin;
    float low = 0.0f, high = 0.0f;
    GetSelectedCurvesValueRange(low, high);
    const float span = high - low;
    // For values 0 to 100 in a pane 212 high, h is 200 and the scale 200 / 120, about 1.67 pixels
    // per unit.
    const float scale = span > 0.0f ? h / (kValueZoomSlack * span) : static_cast<float>(h);
    // ValueScale() multiplies by the height again, so it is divided out here. A pane no higher
    // than the margin keeps its old scale.
    m_owner.valueScale = h > 0 ? scale / h : m_owner.valueScale;
    SetValueScrollRange(low, high);
    const float middle = (low + high) / 2.0f;
    // Puts the middle value at half the client height. With the numbers above: 200 - 106 - 83 =
    // 11.
    m_owner.SetValueScrollOffset(m_index,
                                 h - (clientHeight + 1) / 2 - static_cast<int>(std::lround(ValueScale() * middle)));
    // The value scale belongs to the window and not to this pane, so the other panes have to be
    // redrawn too.
    m_owner.InvalidateTrackViewPanes(kAllPanes, false);
}
