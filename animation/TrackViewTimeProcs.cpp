// The mouse procedures of a track view that act on time rather than single
// keys: selecting, inserting and scaling time, dragging range bars, and
// the navigation tools (pan, zoom, zoom region), which change the view
// only and open no hold.
#include <animation/intern/TrackViewImages.h>
#include <animation/intern/TrackViewKeyPane.h>
#include <animation/intern/TrackViewMouseProcs.h>
#include <animation/intern/TrackViewRuler.h>
#include <animation/intern/TrackViewWindow.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/interact/ViewExp.h>

#include <lexari/ResourceManager.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Undo step names (the default module's texts, resource module 3 for
// insert time, whose text the default module lacks).
constexpr int kInsertTimeLabel = 30071;
// Names the undo step both when time is scaled and when a range bar is dragged.
constexpr int kTimeEditLabel = 30055;
// Stands before the percentage in the prompt while time is being scaled. The undo step of that
// drag is named by kTimeEditLabel instead.
constexpr int kScaleTimeLabel = 30354;

// Passed to RedrawViewports by the moves of a drag; the release and the abort pass kTimeDragEnds.
constexpr DWORD kTimeDragGoesOn = 0;
constexpr DWORD kTimeDragEnds = 8;

// NotifyTracksMouseCycle: the selected rows; every row.
constexpr int kCycleSelectedRows = 2;
// Range bars use this when a drag is accepted, while inserting and scaling time notify the
// selected rows only.
constexpr int kCycleAllRows = 3;

// Range bars: the track's own range and the key mapping of an edited range
// (plain, and in subtree mode down the whole tree).
constexpr DWORD kOwnRangeFlags = 2;
constexpr DWORD kRangeMapFlags = 82;
// The plain set with one more bit: 82 + 32 = 114. A change to kRangeMapFlags therefore has to be
// made here as well.
constexpr DWORD kSubtreeRangeMapFlags = 114;

// Repaints every pane of a navigation step at once.
void ShowNavigationStep(TVWindow& view, HWND pane)
{
    // Invalidating only marks the panes. The UpdateWindow calls below then paint the ruler and the
    // dragged pane within the same mouse message, so the two stay in step while the mouse moves.
    view.InvalidateTrackViewPanes(kAllPanes, false);
    if (HWND ruler = view.TimeRulerWindow())
        UpdateWindow(ruler);
    UpdateWindow(pane);
}

// Takes the percentage itself, not the factor: a scale factor of 1.5 arrives as 150 and reads
// "150.000%". A label too long for the buffer is cut off by snprintf, not written past its end.
void ShowPercentage(TVWindow& view, float percent)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s: %.3f%%", getResMgr()->getString(kScaleTimeLabel), percent);
    view.UpdatePrompt(text);
}

int ViewIndexOf(TVWindow& view, HWND pane)
{
    // A negative answer, for a window that is no pane of a view, falls back to view 0, so callers
    // can use the result as an index without a check.
    return std::max(0, view.ViewOfPane(pane));
}

int PaneWidth(HWND pane)
{
    RECT rc = {0, 0, 0, 0};
    GetClientRect(pane, &rc);
    return rc.right - rc.left;
}

int PaneHeight(HWND pane)
{
    RECT rc = {0, 0, 0, 0};
    GetClientRect(pane, &rc);
    return rc.bottom - rc.top;
}

// d pixels forward multiply by what d pixels back divide by.
double ZoomFactor(int pixels)
{
    // For example, 50 pixels give 1.5, and -50 give f = 0.5 and so 1 / (2.0 - 0.5) = 0.667, the
    // exact inverse. The result stays above zero however far the mouse goes back, so a scale
    // multiplied by it cannot turn negative.
    const double f = 1.0 + 0.01 * pixels;
    return f < 1.0 ? 1.0 / (2.0 - f) : f;
}

} // namespace

// ---- select time ----

int SelectTimeMouseProc::proc(HWND hwnd, int msg, int point, int, IPoint2 m)
{
    return SelectTime(hwnd, msg, point, m);
}

// The shared time selection: InsertTimeMouseProc passes its messages on to it, and
// ScaleTimeMouseProc does so while it is not scaling. A return of 1 lets the interaction go on and
// 0 ends it.
int SelectTimeMouseProc::SelectTime(HWND, int msg, int point, IPoint2 m)
{
    const TimeValue t = m_view.PixelToTime(m.x);
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0) {
            // The scroll position and the old range are kept for an abort, because the moves
            // scroll the view and overwrite the range. Without a scroll bar the position is simply
            // 0.
            m_scroll = m_view.TimeScroll() ? GetScrollPos(m_view.TimeScroll(), SB_CTL) : 0;
            m_before[0] = m_view.timeRange[0];
            m_before[1] = m_view.timeRange[1];
            m_anchor = t;
            // Both ends start at the press, so a press without a move selects an empty range.
            m_view.SetTimeRange(m_anchor, m_anchor);
            UpdateWindow(m_view.Window());
            return 1;
        }
        m_view.SetTimeRange(m_anchor, t);
        m_view.MarkTimeLines(m_before[0], m_before[1], false);
        UpdateWindow(m_view.Window());
        return 0;
    case MOUSE_MOVE:
        // Must come before SetTimeRange: it needs the range whose lines the last step drew, and
        // that range is gone once the new one is set.
        m_view.MarkTimeLines(m_view.timeRange[0], m_view.timeRange[1], false);
        m_view.SetTimeRange(m_anchor, t);
        m_view.TimeRuler().UpdateTimeScrollRange(true);
        m_view.AutoScrollDuringDrag(m.x);
        UpdateWindow(m_view.Window());
        m_view.DrawTimeLines(m_anchor, t, false);
        return 1;
    case MOUSE_DBLCLICK: {
        // A double click selects the whole animation range, whatever was selected before.
        const Interval range(GetAnimStart(), GetAnimEnd());
        m_view.SetTimeRange(range.Start(), range.End());
        return 1;
    }
    case MOUSE_ABORT:
        // The moves may have scrolled the view, so the position kept at the press is sent back as
        // if the user had dragged the scroll thumb there. The range is put back after that.
        if (m_view.TimeScroll())
            SendMessageA(m_view.Window(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(m_scroll)),
                         reinterpret_cast<LPARAM>(m_view.TimeScroll()));
        m_view.MarkTimeLines(m_view.timeRange[0], m_view.timeRange[1], false);
        m_view.SetTimeRange(m_before[0], m_before[1]);
        return 0;
    case MOUSE_FREEMOVE:
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return 1;
    default:
        return 1;
    }
}

// ---- insert time ----

int InsertTimeMouseProc::proc(HWND hwnd, int msg, int point, int, IPoint2 m)
{
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0) {
            m_press = m;
            m_anchor = m_view.PixelToTime(m.x);
            BeginDrag();
            return SelectTime(hwnd, msg, point, m);
        }
        // The release edits nothing itself: what is accepted is the state the last move left.
        // SelectTime comes last because its return of 0 ends the interaction.
        AcceptDrag(kCycleSelectedRows, getResMgr()->getString(kInsertTimeLabel, kTrackViewResourceModule));
        RedrawViewports(kTimeDragEnds);
        return SelectTime(hwnd, msg, point, m);
    case MOUSE_MOVE: {
        const TimeValue t = m_view.SnapTime(m_view.PixelToTime(m.x));
        const TimeValue a = m_view.SnapTime(m_anchor);
        // The length below is counted from the press, not from the last move, so the previous
        // insertion must be taken back first. With the anchor at 1000, moves to 1480 and then 1640
        // insert 480 and then 640; without the restore they would add up to 1120. Dragging left of
        // the anchor gives a negative length.
        RestoreStep();
        m_view.GetTrackList().InsertTrackTime(a, t - a);
        m_view.TimeRuler().UpdateTimeScrollRange(true);
        ShowStep();
        RedrawViewports(kTimeDragGoesOn);
        return SelectTime(hwnd, msg, point, m);
    }
    case MOUSE_ABORT:
        // Takes back the inserted time; SelectTime then restores the selected range and the scroll
        // position.
        CancelDrag();
        RedrawViewports(kTimeDragEnds);
        return SelectTime(hwnd, msg, point, m);
    default:
        return SelectTime(hwnd, msg, point, m);
    }
}

// ---- scale time ----

int ScaleTimeMouseProc::proc(HWND hwnd, int msg, int point, int, IPoint2 m)
{
    const TimeValue t = m_view.PixelToTime(m.x);
    if (msg == MOUSE_POINT && point == 0) {
        const TimeValue start = m_view.timeRange[0], end = m_view.timeRange[1];
        if (start != end && t >= start && t <= end) {
            // The distance from the range's start to the press is the divisor of the scale factor
            // in the moves, so a press exactly on the start is refused before a hold is opened.
            if (t == start)
                return 0;
            m_active = true;
            m_press = m;
            m_start = start;
            m_end = end;
            m_origin = start;
            BeginDrag();
            return 1;
        }
        // An outside press starts a selection, and the moves and the release that follow must
        // reach SelectTime too.
        m_active = false;
    }
    if (!m_active)
        return SelectTime(hwnd, msg, point, m);
    switch (msg) {
    case MOUSE_MOVE: {
        // Worked out again on each move, since auto scrolling shifts both the view and m_press.x;
        // the pixel kept at the press would otherwise come to mean another time.
        const TimeValue pressTime = m_view.PixelToTime(m_press.x);
        // The time under the mouse at the press follows the mouse while the start stays put. With
        // the range 0 to 1000, a press at 500 and the mouse at 750, the factor is 1.5 and the
        // range ends at 1500. Left of the start the factor turns negative.
        const float factor = static_cast<float>(t - m_origin) / static_cast<float>(pressTime - m_origin);
        RestoreStep();
        // Scales the range as it was at the press, which is why the last step was restored first;
        // otherwise the factors of successive moves would multiply.
        m_view.GetTrackList().ScaleTrackTime(m_start, m_end, factor);
        m_view.SetTimeRange(m_start, m_origin + static_cast<TimeValue>(static_cast<float>(m_end - m_origin) * factor));
        m_view.TimeRuler().UpdateTimeScrollRange(true);
        // Keeps m_press on the time first pressed after the view has scrolled, so that the factor
        // does not jump at the next move.
        m_press.x -= m_view.AutoScrollDuringDrag(m.x);
        ShowStep();
        RedrawViewports(kTimeDragGoesOn);
        ShowPercentage(m_view, factor * 100.0f);
        return 1;
    }
    case MOUSE_POINT:
        m_active = false;
        AcceptDrag(kCycleSelectedRows, getResMgr()->getString(kTimeEditLabel));
        RedrawViewports(kTimeDragEnds);
        m_view.UpdatePrompt();
        return 0;
    case MOUSE_ABORT:
        // Cleared before the drag is closed, so that later messages go to SelectTime again. The
        // range has to be set back by hand, as the moves changed it along with the keys.
        m_active = false;
        CancelDrag();
        m_view.SetTimeRange(m_start, m_end);
        RedrawViewports(kTimeDragEnds);
        m_view.UpdatePrompt();
        return 0;
    default:
        return 1;
    }
}

// ---- range bars ----

int RangeBarMouseProc::proc(HWND hwnd, int msg, int point, int, IPoint2 m)
{
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0)
            return Press(hwnd, m);
        Finish(true);
        return 0;
    case MOUSE_MOVE:
        Move(hwnd, m);
        return 1;
    case MOUSE_ABORT:
        Finish(false);
        return 0;
    case MOUSE_FREEMOVE: {
        int part = kRangeBarOutside;
        if (TVTrackWindow* keys = m_view.TrackPane(ViewIndexOf(m_view, hwnd)))
            keys->HitTestRangeBar(m.x, m.y, part);
        SetCursor(RangeBarCursor(part));
        return 1;
    }
    default:
        return 1;
    }
}

// Returns 0 to refuse the press and 1 once a drag is open. The refusals come before BeginDrag, so
// a refused press leaves no hold behind.
int RangeBarMouseProc::Press(HWND hwnd, IPoint2 m)
{
    // A scale of 1 and an offset of 0 stand for no change: the first move has no earlier step to
    // hand to its time map.
    m_previousScale = 1.0f;
    m_previousOffset = 0;
    TVTrackWindow* keys = m_view.TrackPane(ViewIndexOf(m_view, hwnd));
    m_part = kRangeBarOutside;
    m_row = keys ? keys->HitTestRangeBar(m.x, m.y, m_part) : -1;
    TrackList& list = m_view.GetTrackList();
    if (!list.IsValidRow(m_row) || m_part < kRangeBarStart || m_part > kRangeBarMiddle)
        return 0;
    const TrackItem row = list.GetTrackItem(m_row);
    if (!row.anim)
        return 0;
    if (m_view.editMode == kPositionRangesMode) {
        auto* control = static_cast<Control*>(row.anim->GetInterface(I_CONTROL));
        if (!control || (!row.IsNoteTrack() && !control->IsKeyable()))
            return 0;
        // The unedited range that each move scales afresh; it is read only in this mode, and Move
        // uses it only there.
        m_ownRange = row.anim->GetTimeRange(kOwnRangeFlags);
    }
    m_range = m_view.GetTrackTimeRange(m_row, kTrackRangeFromAnimation);
    m_current = m_range;
    // Dragging one end holds the opposite one still. A drag of the middle moves the whole bar and
    // does not use the anchor in Move.
    m_anchor = m_part == kRangeBarStart ? m_range.End() : m_range.Start();
    // The distance from the anchor to the press is the divisor in Move, so an end drag that starts
    // on the anchor, as with a bar of no length, is refused.
    if (m_part != kRangeBarMiddle && m_view.PixelToTime(m.x) == m_anchor)
        return 0;
    BeginDrag();
    m_press = m;
    return 1;
}

void RangeBarMouseProc::Move(HWND, IPoint2 m)
{
    TrackList& list = m_view.GetTrackList();
    if (!list.IsValidRow(m_row))
        return;
    Animatable* anim = list.GetTrackItem(m_row).anim;
    float scale = 1.0f, offset = 0.0f;
    if (m_part == kRangeBarMiddle) {
        // timeScale is pixels per time unit, so dividing turns the dragged pixels into time: 100
        // pixels at a scale of 0.05 shift the bar by 2000.
        offset = static_cast<float>(m.x - m_press.x) / m_view.timeScale;
    } else {
        scale = static_cast<float>(m_view.PixelToTime(m.x) - m_anchor) /
                static_cast<float>(m_view.PixelToTime(m_press.x) - m_anchor);
        // Chosen so that the anchor maps to itself. With the anchor at 1000 and a scale of 1.5 the
        // offset is -500: 1000 becomes 1500 - 500 = 1000, and 2000 becomes 2500.
        offset = (1.0f - scale) * static_cast<float>(m_anchor);
    }
    const auto shift = static_cast<TimeValue>(offset);
    m_view.MarkTimeLines(m_current.Start(), m_current.End(), false);
    // Scale and shift are measured from the press, so the edit of the previous move has to go
    // before the new one is applied.
    theHold.Restore();
    if (m_view.editMode == kPositionRangesMode) {
        // Starts from the range kept at the press, not from the restored track, and snaps each end
        // on its own, so the length may change slightly even when the whole bar is moved.
        const Interval range(m_view.SnapTime(shift + static_cast<TimeValue>(m_ownRange.Start() * scale)),
                             m_view.SnapTime(shift + static_cast<TimeValue>(m_ownRange.End() * scale)));
        if (anim)
            anim->EditTimeRange(range, 0);
        m_view.TimeRuler().UpdateTimeScrollRange(true);
        m_press.x -= m_view.AutoScrollDuringDrag(m.x);
        m_current = range;
    } else {
        // Carries the scale and shift of the previous move besides the new ones; both are stored
        // below once the keys are mapped.
        LinearTimeMap map(m_view, scale, shift, m_previousScale, m_previousOffset);
        if (anim)
            anim->MapKeys(&map, m_view.IsSubtreeMode() ? kSubtreeRangeMapFlags : kRangeMapFlags);
        m_view.TimeRuler().UpdateTimeScrollRange(true);
        // Only a drag of the whole bar is recorded, as a moveKeys call for each listed track that
        // has selected keys; scaling by an end is not.
        if (m_part == kRangeBarMiddle && macroRecorder && macroRecorder->Recording()) {
            for (int i = 0; i < list.Count(); ++i) {
                Animatable* keyed = list.GetTrackItem(i).anim;
                if (!keyed || keyed->NumSelKeys() == 0)
                    continue;
                MacroTrack track;
                list.ScriptTrackOf(i, track);
                macroRecorder->FunctionCall("moveKeys", 2, 0, mr_track, &track, mr_time, m_view.SnapTime(shift));
            }
        }
        m_press.x -= m_view.AutoScrollDuringDrag(m.x);
        m_previousScale = scale;
        m_previousOffset = shift;
        // Read back from the edited track rather than computed, so the lines drawn below match the
        // keys as they now stand.
        m_current = m_view.GetTrackTimeRange(m_row, kTrackRangeFromAnimation);
    }
    ShowStep();
    m_view.DrawTimeLines(m_current.Start(), m_current.End(), false);
}

void RangeBarMouseProc::Finish(bool accept)
{
    if (accept)
        AcceptDrag(kCycleAllRows, getResMgr()->getString(kTimeEditLabel));
    else
        CancelDrag();
    RedrawViewports(kTimeDragEnds);
    // m_current still holds the range whose time lines the last move drew, also after a cancel, so
    // it tells which lines to mark for repainting.
    m_view.MarkTimeLines(m_current.Start(), m_current.End(), false);
    UpdateWindow(m_view.Window());
}

// ---- pan ----

int TVPanMouseProc::proc(HWND hwnd, int msg, int point, int, IPoint2 m)
{
    const int view = ViewIndexOf(m_view, hwnd);
    const bool curves = m_view.editMode == kEditCurvesMode;
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0) {
            m_press = m;
            m_origin = m_view.TimeOrigin();
            // m_offset means two things: the value scroll offset in curve mode and the row scroll
            // position otherwise. The move and abort cases branch on the same test to read it
            // back.
            m_offset = curves ? m_view.GetValueScrollOffset(view) : m_view.GetRowScrollPos(view);
            return 1;
        }
        m_view.TimeRuler().UpdateTimeScrollRange(false);
        return 0;
    case MOUSE_MOVE:
        SetCursor(GetTrackViewCursor(TrackViewCursor::Pan));
        // Counted from the origin kept at the press, so steps do not add up. Dragging 30 pixels to
        // the right lowers the origin by 30, and the contents follow the mouse.
        m_view.SetTimeOrigin(m_origin + (m_press.x - m.x));
        if (curves)
            m_view.SetValueScrollOffset(view, m_offset + (m_press.y - m.y));
        else
            m_view.ScrollViewRows(view, m_press.y - m.y, m_offset);
        ShowNavigationStep(m_view, hwnd);
        return 1;
    case MOUSE_ABORT:
        m_view.SetTimeOrigin(m_origin);
        if (curves)
            m_view.SetValueScrollOffset(view, m_offset);
        else
            m_view.ScrollViewRows(view, 0, m_offset);
        ShowNavigationStep(m_view, hwnd);
        return 0;
    case MOUSE_FREEMOVE:
        SetCursor(GetTrackViewCursor(TrackViewCursor::Pan));
        return 1;
    default:
        return 1;
    }
}

// ---- zoom ----

int TVZoomMouseProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0) {
            // Values can be zoomed in curve mode only, so elsewhere this tool refuses the press,
            // even with Ctrl held.
            if (m_view.navigationTool == kZoomValuesTool && m_view.editMode != kEditCurvesMode)
                return 0;
            const int view = ViewIndexOf(m_view, hwnd);
            m_press = m;
            m_valueScale = m_view.valueScale;
            m_valueSpan = m_view.GetValueSpan(view);
            m_timeScale = m_view.timeScale;
            m_origin = m_view.TimeOrigin();
            m_offset = m_view.GetValueScrollOffset(view);
            const double s = m_timeScale;
            // The time at the middle of the pane, rounded to the nearest unit; Zoom keeps it in
            // place. An origin of 100, a width of 600 and a scale of 0.05 give (100 + 300) / 0.05
            // = 8000.
            m_centreTime = static_cast<TimeValue>(std::floor(m_origin / s + (PaneWidth(hwnd) / 2) / s + 0.5));
            m_centreValue = m_view.ValueAtPixel(hwnd, PaneHeight(hwnd) / 2);
            return 1;
        }
        m_view.TimeRuler().UpdateTimeScrollRange(false);
        return 0;
    case MOUSE_MOVE:
        SetCursor(GetTrackViewCursor(TrackViewCursor::Zoom));
        Zoom(hwnd, flags, m);
        return 1;
    case MOUSE_ABORT:
        m_view.valueScale = m_valueScale;
        m_view.timeScale = m_timeScale;
        m_view.TimeRuler().UpdateTimeScrollRange(false);
        m_view.SetTimeOrigin(m_origin);
        m_view.SetValueScrollOffset(ViewIndexOf(m_view, hwnd), m_offset);
        ShowNavigationStep(m_view, hwnd);
        return 0;
    case MOUSE_FREEMOVE:
        SetCursor(GetTrackViewCursor(TrackViewCursor::Zoom));
        return 1;
    default:
        return 1;
    }
}

bool TVZoomMouseProc::ControlHeld()
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// Works from the scales, origin and offset kept at the press, so moving the mouse back to the
// press point brings the first view back. Ctrl swaps the time and value tools; outside curve mode
// the time tool with Ctrl therefore changes nothing.
void TVZoomMouseProc::Zoom(HWND hwnd, int flags, IPoint2 m)
{
    const int kind = m_view.navigationTool;
    const bool swap = ControlHeld();
    const bool curves = m_view.editMode == kEditCurvesMode;
    const bool valueZoom =
        kind == kZoomBothTool || (kind == kZoomValuesTool && !swap) || (kind == kZoomTimeTool && swap);
    const bool timeZoom =
        kind == kZoomBothTool || (kind == kZoomTimeTool && !swap) || (kind == kZoomValuesTool && swap);
    const int view = ViewIndexOf(m_view, hwnd);
    if (valueZoom && curves) {
        const double f = ZoomFactor(m_press.y - m.y);
        m_view.SetValueSpan(view, static_cast<float>(m_valueSpan * f));
        // A value's height in pixels is value * span + offset, and the offset makes up for the new
        // span at the centre value. With centre 10, span 4 and f = 1.5 the span becomes 6 and the
        // offset drops by 20: 60 - 20 is the old 40.
        m_view.SetValueScrollOffset(view,
                                    m_offset + static_cast<int>((m_centreValue - f * m_centreValue) * m_valueSpan));
        if (TVTrackWindow* keys = m_view.TrackPane(view))
            keys->UpdateValueScrollRange();
    }
    if (timeZoom) {
        // In curve mode the combined tool zooms both axes by the vertical drag. With Ctrl held,
        // time follows the horizontal drag instead, so each axis has its own direction.
        const int pixels = kind == kZoomBothTool && curves && !(flags & MOUSE_CTRL) ? m_press.y - m.y : m.x - m_press.x;
        const double f = ZoomFactor(pixels);
        m_view.timeScale = std::max(static_cast<float>(m_timeScale * f), kMinTimeScale);
        m_view.TimeRuler().UpdateTimeScrollRange(false);
        // The same correction for time, with the origin in pixels. For centre time 4000, scale
        // 0.05 and f = 2, the origin rises by 200: the centre moves from 200 to 400 pixels, and
        // the origin takes the 200 back.
        m_view.SetTimeOrigin(m_origin - static_cast<int>((m_centreTime - f * m_centreTime) * m_timeScale));
    }
    ShowNavigationStep(m_view, hwnd);
}

// ---- zoom region ----

int TVZoomRegionMouseProc::proc(HWND hwnd, int msg, int point, int, IPoint2 m)
{
    switch (msg) {
    case MOUSE_POINT: {
        if (point == 0) {
            m_press = m_last = m;
            return 1;
        }
        // Drawing the same rectangle a second time in XOR mode erases it, so this must use m_last,
        // the corner last drawn, and not the release point.
        XORDottedRect(hwnd, m_press, m_last);
        const int view = ViewIndexOf(m_view, hwnd);
        TVTrackWindow* keys = m_view.TrackPane(view);
        const RECT area = keys ? keys->GetCurveAreaRect() : RECT{0, 0, PaneWidth(hwnd), PaneHeight(hwnd)};
        const int dx = std::abs(m.x - m_press.x), dy = std::abs(m.y - m_press.y);
        // A rectangle without width leaves the time axis alone, as dx is the divisor below; the
        // values are tested by dy in the same way.
        if (dx != 0) {
            // Must be read before timeScale changes, because PixelToTime depends on it. A
            // rectangle 150 pixels wide in an area of 600 then multiplies the scale by 4.
            const TimeValue middle = m_view.PixelToTime((m.x + m_press.x) / 2);
            m_view.timeScale = std::max(m_view.timeScale * static_cast<float>(std::abs(area.right - area.left)) /
                                            static_cast<float>(dx),
                                        kMinTimeScale);
            m_view.TimeRuler().UpdateTimeScrollRange(false);
            const int centre = (area.left + area.right) / 2;
            m_view.SetTimeOrigin(static_cast<int>(std::floor(static_cast<double>(middle) * m_view.timeScale + 0.5)) -
                                 centre);
        }
        if (m_view.editMode == kEditCurvesMode && dy != 0) {
            // Read while the old span still holds; after SetValueSpan the same pixel would stand
            // for another value.
            const float middle = m_view.ValueAtPixel(hwnd, (m.y + m_press.y) / 2);
            const float span = m_view.GetValueSpan(view) * static_cast<float>(std::abs(area.bottom - area.top)) /
                               static_cast<float>(dy);
            m_view.SetValueSpan(view, span);
            // The middle value lands on the area's middle row.
            const int height = area.bottom - area.top;
            // The offset counts up from the bottom. In an area 401 high the middle row is 200 from
            // the top and so 401 - 200 = 201 from the bottom, which is why this is not simply
            // height / 2.
            m_view.SetValueScrollOffset(view, height - height / 2 - static_cast<int>(middle * span));
        }
        ShowNavigationStep(m_view, hwnd);
        return 0;
    }
    case MOUSE_MOVE:
        SetCursor(GetTrackViewCursor(TrackViewCursor::ZoomRegion));
        XORDottedRect(hwnd, m_press, m_last);
        XORDottedRect(hwnd, m_press, m);
        m_last = m;
        return 1;
    case MOUSE_ABORT:
        XORDottedRect(hwnd, m_press, m_last);
        return 0;
    case MOUSE_FREEMOVE:
        SetCursor(GetTrackViewCursor(TrackViewCursor::ZoomRegion));
        return 1;
    default:
        return 1;
    }
}
