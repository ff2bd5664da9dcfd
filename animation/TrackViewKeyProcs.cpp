// The key editing mouse procedures of a track view's key panes: key
// selection (click, rectangle, modifiers, copy drags) and the tools it
// hands drags to, the right click, and adding a key at a point.
#include <animation/intern/TrackViewImages.h>
#include <animation/intern/TrackViewKeyPane.h>
#include <animation/intern/TrackViewMouseProcs.h>
#include <animation/intern/TrackViewRuler.h>
#include <animation/intern/TrackViewWindow.h>

#include <services/ModeServices.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/ParamDimension.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/UIServices.h>
#include <orvane/interact/ViewExp.h>

#include <lexari/ResourceManager.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Undo step names (the default module's texts) and the key drags' own
// texts (resource module 3).
constexpr int kSelectKeysLabel = 10007;
constexpr int kScaleKeysLabel = 30056;
constexpr int kAddKeyLabel = 30064;
constexpr int kScaleLabel = 30354;
constexpr int kMoveTangentLabel = 30118;
constexpr int kKeyTimeLabel = 30682;
constexpr int kOffsetLabel = 30683;

// RedrawViewsFromTrackView steps.
constexpr DWORD kKeyDragBegins = 4;
constexpr DWORD kKeyDragGoesOn = 0;
constexpr DWORD kKeyDragEnds = 8;

// NotifyTracksMouseCycle: the rows with selected keys.
constexpr int kCycleSelectedKeys = 1;

// A copy drag starts once the pointer moved this far (squared pixels).
constexpr int kDragThreshold = 5;

// The move cursor of the transform tools.
constexpr int kMoveCursor = 121;

// AddNewKey: select the new key and keep the value the track has there.
constexpr DWORD kAddKeyFlags = 5;

// Animatable::TrackParamsType: the right click opens the track's editor
// for the whole track (2); tracks of kind 0 have none.
constexpr int kParamsNone = 0;
constexpr int kParamsWhole = 2;
// The menu the right click offers with both modifiers.
constexpr int kKeyPaneSubMenu = 4;

const char* DefaultText(int id)
{
    return getResMgr()->getString(id);
}

const char* KeyDragText(int id)
{
    return getResMgr()->getString(id, kTrackViewResourceModule);
}

// A point goes to the hit tests as a rectangle whose corners coincide, so clicks, hovers and
// rectangle selections can share one HitTestKeys call.
RECT PointArea(IPoint2 m)
{
    return {m.x, m.y, m.x, m.y};
}

// Only these two answers count as a key under the pointer; a tangent (kHitAnswerCurveAlone) or a
// range bar is told apart by the callers themselves.
bool IsKeyHit(int result)
{
    return result == kHitAnswerFound || result == kHitAnswerOnCurve;
}

// A window that is not the second key pane maps to pane 0. The result can be null, so callers test
// it before use.
TVTrackWindow* PaneOf(TVWindow& view, HWND pane)
{
    return view.TrackPane(pane == view.KeyPane(1) ? 1 : 0);
}

void UpdateValueRange(TVWindow& view, HWND pane)
{
    if (TVTrackWindow* keys = PaneOf(view, pane))
        keys->UpdateValueScrollRange();
}

// The script line of a drag step: moveKeys <track> <offset> #selection for
// each row with selected keys (a drag records its last step only).
void RecordMovedKeys(TVWindow& view, TimeValue offset)
{
    if (!macroRecorder || !macroRecorder->Recording())
        return;
    TrackList& list = view.GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        // Rows without an animatable or without selected keys add nothing to the script, so the
        // recorded lines match the rows whose keys the drag moves.
        Animatable* anim = list.GetTrackItem(i).anim;
        if (!anim || anim->NumSelKeys() == 0)
            continue;
        MacroTrack track;
        list.ScriptTrackOf(i, track);
        macroRecorder->FunctionCall("moveKeys", 3, 0, mr_track, &track, mr_time, offset, mr_name, "selection");
    }
}

} // namespace

HCURSOR RangeBarCursor(int part)
{
    switch (part) {
    case kRangeBarStart:
        return GetTrackViewCursor(TrackViewCursor::RangeStart);
    case kRangeBarEnd:
        return GetTrackViewCursor(TrackViewCursor::RangeEnd);
    case kRangeBarMiddle:
        return GetTrackViewCursor(TrackViewCursor::KeyMove);
    default:
        return LoadCursor(nullptr, IDC_ARROW);
    }
}

// ---- the steps drags share ----

void TrackViewMouseProc::BeginDrag()
{
    // Remembered so that CancelDrag can scroll back to it, because the drags scroll the view by
    // themselves when the pointer nears an edge. Without a scroll bar the value is 0 and
    // CancelDrag skips the scrolling.
    m_scroll = m_view.TimeScroll() ? GetScrollPos(m_view.TimeScroll(), SB_CTL) : 0;
    // This hold stays open for the whole drag. RestoreStep rolls back to this point on each mouse
    // move, and AcceptDrag, CancelDrag or the tool's own end closes it.
    theHold.Begin();
    SuspendPlaybackTicks();
    RedrawViewports(kKeyDragBegins);
}

void TrackViewMouseProc::AcceptDrag(int cycle, const char* name)
{
    ResumePlaybackTicks();
    // The tracks hear of the finished drag while the hold is still open, so whatever they record
    // in answer belongs to the same undo step.
    m_view.GetTrackList().NotifyTracksMouseCycle(cycle);
    theHold.Accept(name);
    m_view.TimeRuler().UpdateTimeScrollRange(false);
}

// Undoes a drag begun by BeginDrag: the scroll position goes back first, then the key changes are
// dropped, and last the time range is computed from the restored keys and playback resumes.
void TrackViewMouseProc::CancelDrag()
{
    if (m_view.TimeScroll())
        SendMessageA(m_view.Window(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(m_scroll)),
                     reinterpret_cast<LPARAM>(m_view.TimeScroll()));
    BroadcastNotification(kNotifyKeyDragAborted);
    theHold.Cancel();
    m_view.TimeRuler().UpdateTimeScrollRange(false);
    ResumePlaybackTicks();
}

// Takes the keys back to their state at the press, so that a move applies the whole distance since
// the press and no rounding adds up from move to move. The key repaints are held until ShowStep,
// which keeps the restored state from flickering through.
void TrackViewMouseProc::RestoreStep()
{
    m_view.HoldKeyRepaints();
    theHold.Restore();
}

// Ends what RestoreStep began: repaints are let through again and the window is painted at once
// instead of when the message queue runs empty, so the keys follow the pointer.
void TrackViewMouseProc::ShowStep()
{
    m_view.ReleaseKeyRepaints();
    m_view.InvalidateKeyPanes();
    if (m_view.Window())
        UpdateWindow(m_view.Window());
}

void TrackViewMouseProc::RedrawViewports(DWORD step)
{
    m_view.RedrawViewsFromTrackView(CmdGetTime(), step);
}

// ---- time maps ----

TimeValue OffsetTimeMap::map(TimeValue t)
{
    // The sum is snapped, not the offset, so a key that sat between snap positions lands on one.
    // With m_offset 480 a key at 160 goes to SnapTime(640).
    return m_view.SnapTime(t + m_offset);
}

// Gives the time the same key had after the preceding move of the drag, so it must use the same
// formula as map with the preceding offset.
TimeValue OffsetTimeMap::prevmap(TimeValue t)
{
    return m_view.SnapTime(t + m_previous);
}

TimeValue ScaleAboutTimeMap::map(TimeValue t)
{
    // Scales the distance from the origin, so a key at the origin keeps its distance of 0. With
    // origin 800 and scale 1.5, a key at 1600 goes to 800 + 800 * 1.5 = 2000 before snapping. The
    // cast drops the fraction toward zero.
    return m_view.SnapTime(m_origin + static_cast<TimeValue>(static_cast<float>(t - m_origin) * m_scale));
}

TimeValue ScaleAboutTimeMap::prevmap(TimeValue t)
{
    return m_view.SnapTime(m_previousOrigin +
                           static_cast<TimeValue>(static_cast<float>(t - m_previousOrigin) * m_previousScale));
}

TimeValue LinearTimeMap::map(TimeValue t)
{
    // The scale applies about time 0 and the offset is added afterwards, unscaled: time 1000 with
    // scale 2 and offset 100 gives 2100 before snapping.
    return m_view.SnapTime(static_cast<TimeValue>(static_cast<float>(t) * m_scale) + m_offset);
}

TimeValue LinearTimeMap::prevmap(TimeValue t)
{
    return m_view.SnapTime(static_cast<TimeValue>(static_cast<float>(t) * m_previousScale) + m_previousOffset);
}

// ---- the view's part ----

float TVWindow::ValueAtPixel(HWND pane, int y)
{
    const int view = pane == m_keyPanes[1] ? 1 : 0;
    TVTrackWindow* keys = m_trackPanes[view].get();
    const float span = GetValueSpan(view);
    // 0 also stands for "no value can be told" when the pane is absent or has no scale.
    // ScaleValuesMouseProc refuses a press on 0, so that case starts no drag.
    if (!keys || span == 0.0f)
        return 0.0f;
    const RECT area = keys->GetCurveAreaRect();
    const int height = area.bottom - area.top;
    // The span is in pixels per value unit, and pixels grow downward while values grow upward.
    // With a height of 200, a scroll offset of 50, a span of 10 and y 100 pixels below the top,
    // the value is (200 - 50 - 100) / 10 = 5.
    return static_cast<float>(height - GetValueScrollOffset(view) - (y - area.top)) / span;
}

// Adds one key to the row under the point as an undo step of its own. False means that a row was
// hit but could take no key; a point that hits no row answers true with nothing added, so the
// caller must not read true as "a key exists now".
bool TVWindow::AddKeyAtPoint(HWND pane, IPoint2 m)
{
    const TimeValue t = PixelToTime(m.x);
    int row = -1;
    // In the curve editor the pointer has to be on a curve to name a row; in the other modes the
    // row comes from the height of the point in the pane.
    if (editMode == kEditCurvesMode) {
        TrackHitList* hits = nullptr;
        RECT area = PointArea(m);
        if (IsKeyHit(HitTestKeys(pane, area, hits, kHitAddKey)) && hits)
            row = hits->row;
        FreeTrackHitList(hits);
    } else if (TVTrackWindow* keys = PaneOf(*this, pane)) {
        int part = 0;
        row = keys->HitTestRangeBar(m.x, m.y, part);
    }
    TrackList& list = GetTrackList();
    if (!list.IsValidRow(row))
        return true;
    // Stays set while the key is being added and goes back to 0 on both ways out below; a new
    // early return in between has to reset it too, and close the hold.
    modeSetting0 = 1;
    theHold.Begin();
    ClearAllKeySelection();
    Animatable* shown = list.GetTrackItem(row).anim;
    Animatable* anim = shown;
    if (!anim || !anim->GetInterface(I_CONTROL))
        anim = GetOrCreateRowController(row);
    if (auto* control = anim ? static_cast<Control*>(anim->GetInterface(I_CONTROL)) : nullptr)
        control->KeyOperation(1);
    // A new controller of an unassigned parameter is shown by the row once
    // the list is read again.
    if (list.IsValidRow(row) && anim && list.GetTrackItem(row).anim == anim) {
        // The snapped time goes both to the track and to the script line, so a replay puts the key
        // at the same place.
        const TimeValue at = SnapTime(t);
        list.SelectTrackRow(row);
        anim->AddNewKey(at, kAddKeyFlags);
        if (macroRecorder && macroRecorder->Recording()) {
            MacroTrack track;
            list.ScriptTrackOf(row, track);
            macroRecorder->FunctionCall("addNewKey", 3, 0, mr_track, &track, mr_time, at, mr_name, "select");
            macroRecorder->EmitPending();
        }
        theHold.Accept(DefaultText(kAddKeyLabel));
        TimeRuler().UpdateTimeScrollRange(false);
        modeSetting0 = 0;
        RedrawViewsFromTrackView(CmdGetTime(), kKeyDragGoesOn);
        SetCurrentKeyOwner(row, anim);
        InvalidateKeyPanes();
        InvalidateLabelPanes();
        return true;
    }
    // Also drops the cleared selection and a controller made above, as far as they were recorded
    // on this hold.
    theHold.Cancel();
    modeSetting0 = 0;
    return false;
}

// ---- key selection ----

int KeySelectMouseProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    switch (msg) {
    case MOUSE_POINT:
        // Point 0 is the press, later points are the release. A 0 from the press ends the
        // interaction before any move arrives.
        return point == 0 ? Press(hwnd, flags, m) : Release(hwnd, flags, m);
    case MOUSE_MOVE:
        return Move(hwnd, flags, m);
    case MOUSE_ABORT:
        Abort(hwnd, m);
        return 0;
    case MOUSE_FREEMOVE:
        FreeMove(hwnd, m);
        return 1;
    default:
        return 1;
    }
}

int KeySelectMouseProc::Press(HWND hwnd, int flags, IPoint2 m)
{
    // Release leaves some of these flags set, so each press has to start from a clean state.
    m_dragging = m_clickPending = m_region = m_clearOnRelease = m_rangeActive = m_cloning = false;
    m_press = m_last = m;
    m_add = (flags & kAddModifier) != 0;
    // Copying needs a tool that moves the selected keys; with no tool, or with the add and slide
    // tools, the modifier has no copy to make.
    m_clone = (flags & kCloneModifier) && m_tool && m_toolId != kAddKeysTool && m_toolId != kSlideKeysTool;
    m_view.SetCurrentKeyOwner(-1, nullptr);

    // With a locked selection the press needs no hit test: the selection stays as it is, and since
    // m_region is false a drag from any point goes to the tool.
    if (m_view.selectionLocked) {
        if (m_clone) {
            m_view.BeginKeyClone();
            m_cloning = true;
        }
        return 1;
    }
    // The add tool works from the press itself instead of waiting for a drag. In the curve editor
    // a press off the curves is refused before the tool sees it.
    if (m_toolId == kAddKeysTool) {
        if (m_view.editMode == kEditCurvesMode) {
            TrackHitList* hits = nullptr;
            RECT area = PointArea(m);
            const int result = m_view.HitTestKeys(hwnd, area, hits, kHitAddKey);
            FreeTrackHitList(hits);
            if (!IsKeyHit(result))
                return 0;
        }
        // A tangent left over from an earlier press would make MoveKeysMouseProc::Move drag that
        // tangent instead of the new key.
        m_view.tangentKey = -1;
        m_clone = false;
        if (!m_tool || !m_tool->proc(hwnd, MOUSE_POINT, 0, 0, m))
            return 0;
        // The tool already has its press, so Move must skip the drag threshold and the second
        // MOUSE_POINT it would otherwise send.
        m_dragging = true;
        return 1;
    }
    // A refusal or a range bar drag is passed on unchanged. After any other press with no tool
    // set, a rectangle is started even when a key was hit, since nothing else could use the drag.
    const int answer = PressKeys(hwnd, flags, m);
    if (answer != 1 || m_rangeActive)
        return answer;
    if (!m_tool && !m_region)
        StartRegion(flags);
    RedrawViewports(kKeyDragEnds);
    return 1;
}

// Steps 4 to 6 of a press: what the press point hits decides between a
// tangent drag, a range bar, a click on a key and a rectangle.  Answers the
// press's answer (a range tool's own when it took the press).
int KeySelectMouseProc::PressKeys(HWND hwnd, int flags, IPoint2 m)
{
    const bool curves = m_view.editMode == kEditCurvesMode;
    const bool remove = (flags & kRemoveModifier) != 0;
    TrackHitList* hits = nullptr;
    RECT area = PointArea(m);
    int result =
        m_view.HitTestKeys(hwnd, area, hits, curves && m_toolId == kMoveKeysTool ? kHitPressCurveMove : kHitPress);
    bool cloneNow = false;
    // A tangent handle was hit. Its row and the first hit's two numbers are kept in the view,
    // where MoveKeysMouseProc::DragTangent picks them up on each move.
    if (result == kHitAnswerCurveAlone) {
        m_view.tangentKey = hits ? hits->row : -1;
        if (hits && hits->hits.Count() > 0) {
            m_view.tangentKeyData[0] = hits->hits[0].hit;
            m_view.tangentKeyData[1] = hits->hits[0].flags;
        }
        // No keys are copied for a tangent; DragTangent reads the clone modifier anew from the
        // flags of each move and passes it on to the track.
        m_clone = false;
    } else {
        m_view.tangentKey = -1;
        bool handled = false;
        if (result == kHitAnswerOnRangeBar) {
            int part = kRangeBarOutside;
            TVTrackWindow* keys = PaneOf(m_view, hwnd);
            if (keys && keys->HitTestRangeBar(m.x, m.y, part) >= 0 && part != kRangeBarOutside) {
                // Set before the call so that a taken press sends the following messages to the
                // range tool. If the tool refuses, the flag is cleared and the press goes on as an
                // ordinary selection.
                m_rangeActive = true;
                if (const int answer = m_rangeTool.proc(hwnd, MOUSE_POINT, 0, flags, m)) {
                    FreeTrackHitList(hits);
                    return answer;
                }
                m_rangeActive = false;
            }
        }
        if (IsKeyHit(result)) {
            // Without modifiers the selection is left alone here, so that a drag can move all of
            // it; only a release without a drag narrows it to the clicked key. With the add or
            // remove modifier the hit keys leave the selection instead, which makes an add click
            // on them a toggle.
            handled = true;
            if (!m_add && !remove) {
                m_clickPending = true;
                cloneNow = m_clone;
            } else {
                theHold.Begin();
                m_view.DeselectHitKeys(hits, result == kHitAnswerOnCurve, false);
                theHold.Accept(DefaultText(kSelectKeysLabel));
            }
        }
        // The second test looks for keys the first one did not report and selects them right at
        // the press, so one gesture can both select and drag a key.
        if (!handled && !remove) {
            // The list belongs to this method and the variable is reused, so the first result has
            // to be freed before the next test fills it.
            FreeTrackHitList(hits);
            hits = nullptr;
            result = m_view.HitTestKeys(hwnd, area, hits, kHitClick);
            if (IsKeyHit(result)) {
                handled = true;
                theHold.Begin();
                if (!m_add)
                    m_view.ClearAllKeySelection();
                m_view.SelectHitKeys(hits, result == kHitAnswerOnCurve);
                theHold.Accept(DefaultText(kSelectKeysLabel));
                cloneNow = m_clone;
            }
        }
        if (!handled)
            StartRegion(flags);
    }
    // Whatever was hit last, key or tangent, becomes the current key. This has to come before the
    // list is freed.
    if (hits) {
        m_view.SetCurrentKeyOwner(hits->row, hits->anim);
        if (hits->anim && hits->hits.Count() > 0)
            hits->anim->SetCurrentKey(hits->hits[0].hit, hits->hits[0].flags);
    }
    FreeTrackHitList(hits);
    // The copy starts only now, after the selection is settled, because a key selected by this
    // very press has to be part of it.
    if (cloneNow) {
        m_view.BeginKeyClone();
        m_cloning = true;
    }
    return 1;
}

void KeySelectMouseProc::StartRegion(int flags)
{
    m_region = true;
    // Decides what a click on empty space does: without modifiers it clears the selection at the
    // release, with one it leaves the selection untouched.
    m_clearOnRelease = !m_add && !(flags & kRemoveModifier);
}

int KeySelectMouseProc::HandToTool(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    // A missing tool counts as a refusal. The release is the exception below, because tools answer
    // 0 to it in the normal case, and Release still needs m_cloning to finish the copy.
    const int answer = m_tool ? m_tool->proc(hwnd, msg, point, flags, m) : 0;
    if (!answer && !(msg == MOUSE_POINT && point == 1)) {
        // The tool refused: the interaction ends here, and the copy with it.
        if (m_cloning)
            m_view.CancelKeyClone();
        m_cloning = m_dragging = m_clickPending = false;
    }
    return answer;
}

int KeySelectMouseProc::Move(HWND hwnd, int flags, IPoint2 m)
{
    if (m_rangeActive)
        return m_rangeTool.proc(hwnd, MOUSE_MOVE, 1, flags, m);
    int answer = 1;
    if (!m_dragging) {
        const int dx = m.x - m_press.x, dy = m.y - m_press.y;
        // Small moves still count as a click. A shift of (2, 0) gives 4 and is ignored; (2, 1)
        // gives 5 and starts the drag.
        if (dx * dx + dy * dy < kDragThreshold) {
            m_last = m;
            return 1;
        }
        m_dragging = true;
        if (m_region) {
            XORDottedRect(hwnd, m_press, m);
        } else {
            // The tool receives its press at the original point and then a move to the present
            // one, so the pixels used up by the threshold still count in the offset. If it refuses
            // the press, the move is not sent.
            answer = HandToTool(hwnd, MOUSE_POINT, 0, flags, m_press);
            if (answer)
                answer = HandToTool(hwnd, MOUSE_MOVE, 1, flags, m);
        }
    } else if (m_region) {
        // Drawing the same rectangle a second time with XOR erases it, so m_last must hold exactly
        // the corner drawn last.
        XORDottedRect(hwnd, m_press, m_last);
        XORDottedRect(hwnd, m_press, m);
    } else {
        answer = HandToTool(hwnd, MOUSE_MOVE, 1, flags, m);
    }
    m_last = m;
    return answer;
}

int KeySelectMouseProc::Release(HWND hwnd, int flags, IPoint2 m)
{
    if (m_rangeActive)
        return m_rangeTool.proc(hwnd, MOUSE_POINT, 1, flags, m);
    if (m_region && m_dragging) {
        XORDottedRect(hwnd, m_press, m_last);
        theHold.Begin();
        // The modifiers held at the release decide, not those of the press. With both held, remove
        // wins.
        const bool add = (flags & kAddModifier) != 0, remove = (flags & kRemoveModifier) != 0;
        if (!add && !remove)
            m_view.ClearAllKeySelection();
        TrackHitList* hits = nullptr;
        RECT area = {m_press.x, m_press.y, m.x, m.y};
        if (remove) {
            m_view.HitTestKeys(hwnd, area, hits, kHitRectRemove);
            m_view.DeselectHitKeys(hits, true, false);
        } else {
            m_view.HitTestKeys(hwnd, area, hits, add ? kHitRectAdd : kHitRectReplace);
            m_view.SelectHitKeys(hits, true);
        }
        FreeTrackHitList(hits);
        // Clearing and selecting share one hold, so a single undo brings back the former
        // selection.
        theHold.Accept(DefaultText(kSelectKeysLabel));
    } else if (m_region) {
        // A press on empty space that never became a drag: there is no rectangle on the screen to
        // erase.
        if (m_clearOnRelease) {
            theHold.Begin();
            m_view.ClearAllKeySelection();
            theHold.Accept(DefaultText(kSelectKeysLabel));
        }
    } else if (!m_dragging) {
        // The copy was begun at the press, so it has to be ended even though nothing moved; in
        // that case the click does not narrow the selection.
        if (m_cloning) {
            m_view.EndKeyClone();
        } else if (m_clickPending) {
            // This is the click put off by PressKeys. The point is tested again, and the selection
            // is cleared only if a key is still found there, so a miss changes nothing.
            TrackHitList* hits = nullptr;
            RECT area = PointArea(m);
            const int result = m_view.HitTestKeys(hwnd, area, hits, kHitClick);
            if (IsKeyHit(result)) {
                theHold.Begin();
                m_view.ClearAllKeySelection();
                m_view.SelectHitKeys(hits, result == kHitAnswerOnCurve);
                theHold.Accept(DefaultText(kSelectKeysLabel));
            }
            FreeTrackHitList(hits);
        }
    } else {
        // The tool closes its own hold before the copy around it is ended.
        HandToTool(hwnd, MOUSE_POINT, 1, flags, m);
        if (m_cloning)
            m_view.EndKeyClone();
    }
    m_cloning = false;
    RedrawViewports(kKeyDragEnds);
    return 0;
}

void KeySelectMouseProc::Abort(HWND hwnd, IPoint2 m)
{
    if (m_rangeActive) {
        m_rangeTool.proc(hwnd, MOUSE_ABORT, 0, 0, m);
        m_rangeActive = false;
        return;
    }
    // Without a drag the tool has not been given a press, so it must not get an abort either.
    if (!m_dragging) {
        // A copy begun at the press goes with the press.
        if (m_cloning)
            m_view.CancelKeyClone();
    } else if (m_region) {
        XORDottedRect(hwnd, m_press, m_last);
    } else {
        // The reverse of the order in which they began: first the tool gives up its drag, then the
        // copy is withdrawn.
        if (m_tool)
            m_tool->proc(hwnd, MOUSE_ABORT, 0, 0, m);
        if (m_cloning)
            m_view.CancelKeyClone();
    }
    m_cloning = false;
    m_dragging = false;
}

void KeySelectMouseProc::FreeMove(HWND hwnd, IPoint2 m)
{
    HCURSOR moveCursor = getResMgr()->getCursor(kMoveCursor);
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR cursor = arrow;
    const bool curves = m_view.editMode == kEditCurvesMode;
    TrackHitList* hits = nullptr;
    RECT area = PointArea(m);
    if (m_view.selectionLocked) {
        cursor = moveCursor;
    } else if (m_toolId == kAddKeysTool) {
        // The add tool's press needs a curve under the pointer in the curve editor, and the cursor
        // shows whether it would find one.
        cursor = curves && IsKeyHit(m_view.HitTestKeys(hwnd, area, hits, kHitAddKey))
                     ? moveCursor
                     : GetTrackViewCursor(TrackViewCursor::CopyKeys);
    } else {
        const int result = m_view.HitTestKeys(hwnd, area, hits, kHitHover);
        if (result == kHitAnswerFound || result == kHitAnswerCurveAlone) {
            cursor = moveCursor;
        } else if (result == kHitAnswerOnCurve) {
            cursor = m_view.modeToggleA ? arrow : moveCursor;
        } else if (result == kHitAnswerOnRangeBar) {
            // The hit answer says only that a bar is there, so the pane is asked again for the
            // part, which picks the cursor for an end or the middle.
            int part = kRangeBarOutside;
            if (TVTrackWindow* keys = PaneOf(m_view, hwnd))
                keys->HitTestRangeBar(m.x, m.y, part);
            cursor = RangeBarCursor(part);
        }
    }
    FreeTrackHitList(hits);
    SetCursor(cursor ? cursor : arrow);
}

// ---- move and add keys ----

int MoveKeysMouseProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0)
            return Press(hwnd, m);
        Release();
        return 0;
    case MOUSE_MOVE:
        Move(hwnd, flags, m);
        return 1;
    case MOUSE_ABORT:
        Abort();
        return 0;
    default:
        return 1;
    }
}

int MoveKeysMouseProc::Press(HWND hwnd, IPoint2 m)
{
    m_previousOffset = 0;
    m_tangent = false;
    if (m_addKeys) {
        // AddKeyAtPoint accepts a hold of its own and BeginDrag opens another. The super hold
        // joins both, so that one undo removes the key and its drag. Release and Abort must close
        // it.
        theHold.SuperBegin();
        if (!m_view.AddKeyAtPoint(hwnd, m)) {
            theHold.SuperCancel();
            return 0;
        }
    }
    BeginDrag();
    m_press = m;
    return 1;
}

void MoveKeysMouseProc::Move(HWND hwnd, int flags, IPoint2 m)
{
    m_view.MarkTimeLines(0, 0, true);
    RestoreStep();
    const bool curves = m_view.editMode == kEditCurvesMode;
    if (curves && m_view.tangentKey >= 0) {
        DragTangent(hwnd, flags, m);
    } else {
        // Outside the curve editor there is no value axis, so the drag moves keys in time only,
        // whatever the view's setting says.
        const int entry = curves ? m_view.moveKeysEntry : kMoveTimeOnly;
        // Back at the press column nothing needs mapping, since RestoreStep has already returned
        // the keys to their old times.
        if (entry != kMoveValueOnly && m.x != m_press.x) {
            // timeScale is in pixels per time unit: 30 pixels at a scale of 0.0625 make an offset
            // of 480.
            const auto offset = static_cast<TimeValue>((m.x - m_press.x) / m_view.timeScale);
            OffsetTimeMap map(m_view, offset, m_previousOffset);
            m_view.GetTrackList().MapTrackKeys(&map, MAPKEYS_SELECTED, curves);
            RecordMovedKeys(m_view, m_view.SnapTime(offset));
            m_view.TimeRuler().UpdateTimeScrollRange(true);
            // When the view scrolls under the pointer, the press point moves with the contents.
            // After a scroll of 10 pixels a press at 100 counts as 90, so the next offset includes
            // the scrolled distance.
            m_press.x -= m_view.AutoScrollDuringDrag(m.x);
            // Stored only after the map was built, because prevmap needs the offset of the move
            // before this one.
            m_previousOffset = offset;
            ShowOffset(offset);
        }
        const float span = m_view.GetValueSpan(std::max(0, m_view.ViewOfPane(hwnd)));
        // Screen y grows downward, hence press minus present: 40 pixels up at a span of 20 raises
        // the values by 2. The test on span avoids a division by zero.
        if (curves && entry != kMoveTimeOnly && m.y != m_press.y && span != 0.0f)
            m_view.GetTrackList().MoveTrackKeyValues(static_cast<float>(m_press.y - m.y) / span, 0);
    }
    ShowStep();
    m_view.DrawTimeLines(0, 0, true);
}

void MoveKeysMouseProc::DragTangent(HWND hwnd, int flags, IPoint2 m)
{
    TrackList& list = m_view.GetTrackList();
    if (!list.IsValidRow(m_view.tangentKey))
        return;
    const TrackItem row = list.GetTrackItem(m_view.tangentKey);
    TVTrackWindow* keys = PaneOf(m_view, hwnd);
    if (!row.anim || !keys)
        return;
    // The parameter's own dimension converts between stored and shown values; a row without a
    // client parameter falls back to the default one.
    ParamDimension* dim = row.client && row.subNum >= 0 ? row.client->GetParamDimension(row.subNum) : defaultDim;
    RECT graph = keys->GetCurveAreaRect();
    const int view = std::max(0, m_view.ViewOfPane(hwnd));
    const float span = m_view.GetValueSpan(view) * (dim ? dim->Convert(1.0f) : 1.0f);
    // Bit 2 carries the clone modifier and bit 1 the view's toggle. The modifier is read at each
    // move, so pressing or letting go of it in mid-drag takes effect.
    const DWORD dragFlags = ((flags & kCloneModifier) ? 2u : 0u) | (m_view.modeToggleC ? 1u : 0u);
    // The distances are measured from the press, not from the last move, which fits the state
    // RestoreStep has just brought back.
    row.anim->DragTangent(m_view.tangentKeyData[0], m_view.tangentKeyData[1], dim, graph, m_view.timeScale,
                          m_view.TimeOrigin(), span, m_view.GetValueScrollOffset(view), m.x - m_press.x,
                          m.y - m_press.y, dragFlags);
    // Only tells Release which undo name to use.
    m_tangent = true;
}

void MoveKeysMouseProc::ShowOffset(TimeValue offset)
{
    CStr keyTime, shift;
    TimeToString(m_view.GetCurrentKeyTime(), keyTime);
    TimeToString(m_view.SnapTime(offset), shift);
    // snprintf cuts longer texts to 255 characters and still ends them with a zero.
    char text[256];
    std::snprintf(text, sizeof text, "%s:%s   %s:%s", KeyDragText(kKeyTimeLabel), keyTime.data(),
                  KeyDragText(kOffsetLabel), shift.data());
    m_view.UpdatePrompt(text);
}

void MoveKeysMouseProc::Release()
{
    m_view.MarkTimeLines(0, 0, true);
    if (m_addKeys) {
        // The inner step needs no name, since the super hold around it gives the undo entry its
        // text. It has to be closed before SuperAccept.
        AcceptDrag(kCycleSelectedKeys, "");
        theHold.SuperAccept(DefaultText(kAddKeyLabel));
    } else {
        AcceptDrag(kCycleSelectedKeys, m_tangent ? KeyDragText(kMoveTangentLabel) : DefaultText(kMoveKeysLabel));
    }
    if (m_view.editMode == kEditCurvesMode)
        UpdateValueRange(m_view, m_view.KeyPane(m_view.CurrentView()));
    m_view.UpdatePrompt();
    ShowStep();
    RedrawViewports(kKeyDragEnds);
}

void MoveKeysMouseProc::Abort()
{
    m_view.MarkTimeLines(0, 0, true);
    // Cancelling the drag takes back the movement only; for the add tool, the SuperCancel that
    // follows also removes the key added at the press.
    CancelDrag();
    if (m_addKeys)
        theHold.SuperCancel();
    ShowStep();
    m_view.UpdatePrompt();
}

// ---- slide keys ----

int SlideKeysMouseProc::proc(HWND, int msg, int point, int, IPoint2 m)
{
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0) {
            m_previousOffset = 0;
            BeginDrag();
            m_press = m;
            return 1;
        }
        m_view.MarkTimeLines(0, 0, true);
        AcceptDrag(kCycleSelectedKeys, DefaultText(kMoveKeysLabel));
        ShowStep();
        RedrawViewports(kKeyDragEnds);
        return 0;
    case MOUSE_MOVE: {
        m_view.MarkTimeLines(0, 0, true);
        const int dx = m.x - m_press.x;
        const auto offset = static_cast<TimeValue>(dx / m_view.timeScale);
        RestoreStep();
        OffsetTimeMap map(m_view, offset, m_previousOffset);
        // Zero and negative distances count as leftward and set MAPKEYS_RIGHT_TO_LEFT. The sign
        // comes from dx, which was read before the automatic scroll shifts m_press.
        const DWORD flags = MAPKEYS_SELECTED | MAPKEYS_SLIDE_UNSELECTED | (dx > 0 ? 0 : MAPKEYS_RIGHT_TO_LEFT);
        m_view.GetTrackList().MapTrackKeys(&map, flags, false);
        m_view.TimeRuler().UpdateTimeScrollRange(true);
        m_press.x -= m_view.AutoScrollDuringDrag(m.x);
        ShowStep();
        m_view.DrawTimeLines(0, 0, true);
        RedrawViewports(kKeyDragGoesOn);
        m_previousOffset = offset;
        return 1;
    }
    case MOUSE_ABORT:
        m_view.MarkTimeLines(0, 0, true);
        CancelDrag();
        ShowStep();
        RedrawViewports(kKeyDragEnds);
        return 0;
    default:
        return 1;
    }
}

// ---- scale keys about the current time ----

int ScaleKeysMouseProc::proc(HWND, int msg, int point, int, IPoint2 m)
{
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0) {
            m_previousScale = 1.0f;
            m_previousOrigin = 0;
            // A press at the current time is refused: its distance to the origin would be 0, and
            // the scale of each move is divided by that distance.
            if (m_view.PixelToTime(m.x) == CmdGetTime())
                return 0;
            // Fixed for the whole drag, so a change of the current time in between does not shift
            // the centre of the scaling.
            m_origin = CmdGetTime();
            BeginDrag();
            m_press = m;
            return 1;
        }
        m_view.MarkTimeLines(0, 0, true);
        AcceptDrag(kCycleSelectedKeys, DefaultText(kScaleKeysLabel));
        Finish();
        return 0;
    case MOUSE_MOVE: {
        m_view.MarkTimeLines(0, 0, true);
        // The pointer's distance from the origin over the press's distance. With origin 0, a press
        // at 1600 and the pointer at 2400 the scale is 1.5; a pointer on the other side of the
        // origin makes it negative and mirrors the keys.
        const float scale = static_cast<float>(m_view.PixelToTime(m.x) - m_origin) /
                            static_cast<float>(m_view.PixelToTime(m_press.x) - m_origin);
        RestoreStep();
        ScaleAboutTimeMap map(m_view, scale, m_origin, m_previousScale, m_previousOrigin);
        m_view.GetTrackList().MapTrackKeys(&map, MAPKEYS_SELECTED, m_view.editMode == kEditCurvesMode);
        m_view.TimeRuler().UpdateTimeScrollRange(true);
        m_press.x -= m_view.AutoScrollDuringDrag(m.x);
        ShowStep();
        m_view.DrawTimeLines(0, 0, true);
        RedrawViewports(kKeyDragGoesOn);
        // Both values feed prevmap at the next move. At the first move they are 1 and 0, which
        // leaves times unchanged apart from snapping.
        m_previousScale = scale;
        m_previousOrigin = m_origin;
        char text[128];
        std::snprintf(text, sizeof text, "%s: %.3f%%", DefaultText(kScaleLabel), scale * 100.0f);
        m_view.UpdatePrompt(text);
        return 1;
    }
    case MOUSE_ABORT:
        m_view.MarkTimeLines(0, 0, true);
        CancelDrag();
        Finish();
        return 0;
    default:
        return 1;
    }
}

void ScaleKeysMouseProc::Finish()
{
    ShowStep();
    RedrawViewports(kKeyDragEnds);
    m_view.UpdatePrompt();
}

// ---- scale values about 0 ----

int ScaleValuesMouseProc::proc(HWND hwnd, int msg, int point, int, IPoint2 m)
{
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0) {
            m_startValue = m_view.ValueAtPixel(hwnd, m.y);
            // The start value is the divisor of each step's factor, so a press on the zero line
            // cannot scale anything and is refused.
            if (m_startValue == 0.0f)
                return 0;
            BeginDrag();
            m_press = m;
            return 1;
        }
        // The drag changes values and no times, so it closes the hold itself and leaves out the
        // time range update that AcceptDrag would make; Finish resumes playback.
        m_view.GetTrackList().NotifyTracksMouseCycle(kCycleSelectedKeys);
        theHold.Accept(DefaultText(kScaleKeysLabel));
        Finish(hwnd);
        return 0;
    case MOUSE_MOVE: {
        const float value = m_view.ValueAtPixel(hwnd, m.y);
        RestoreStep();
        // The factor is relative to the press: pressing at 4 and moving to 6 gives 1.5, so a key
        // value of 10 becomes 15.
        m_view.GetTrackList().ScaleTrackKeyValues(0.0f, value / m_startValue, 0);
        ShowStep();
        RedrawViewports(kKeyDragGoesOn);
        char text[128];
        std::snprintf(text, sizeof text, "%s: %.3f%%", DefaultText(kScaleLabel), value * 100.0f / m_startValue);
        m_view.UpdatePrompt(text);
        return 1;
    }
    case MOUSE_ABORT:
        theHold.Cancel();
        BroadcastNotification(kNotifyKeyDragAborted);
        Finish(hwnd);
        return 0;
    default:
        return 1;
    }
}

void ScaleValuesMouseProc::Finish(HWND hwnd)
{
    // The keys' values are final or restored by now, so the vertical scroll range can be fitted to
    // them.
    UpdateValueRange(m_view, hwnd);
    ResumePlaybackTicks();
    RedrawViewports(kKeyDragEnds);
    m_view.UpdatePrompt();
}

// ---- the right click ----

int KeyPaneRightClickMouseProc::proc(HWND hwnd, int msg, int, int flags, IPoint2 m)
{
    if (msg != MOUSE_RIGHTCLICK)
        return 1;
    // While a navigation tool is active, the right click only leaves that tool and opens nothing.
    if (m_view.navigationTool != kNoNavigationTool) {
        m_view.CancelNavigationTool();
        return 1;
    }
    const TimeValue t = m_view.PixelToTime(m.x);
    const bool addKeys = m_view.RememberedKeyTool() == kAddKeysTool;
    TrackList& list = m_view.GetTrackList();
    // Outside the curve editor the row under the pointer is asked first. Tracks of the two kinds
    // handled here end the click; other kinds, and points without a track, go on to the key test
    // below.
    if (m_view.editMode != kEditCurvesMode) {
        int part = kRangeBarOutside;
        TVTrackWindow* keys = PaneOf(m_view, hwnd);
        const int row = keys ? keys->HitTestRangeBar(m.x, m.y, part) : -1;
        Animatable* anim = list.IsValidRow(row) ? list.GetTrackItem(row).anim : nullptr;
        if (anim) {
            const int kind = anim->TrackParamsType();
            if (kind == kParamsWhole) {
                m_view.EditTrackProperties(row, t, true);
                return 1;
            }
            if (kind == kParamsNone) {
                // With the add tool active the right click means "stop adding" and goes back to
                // the move tool; the menu needs another tool and both modifiers.
                if (addKeys) {
                    m_view.SetKeyTool(kMoveKeysTool);
                } else if ((flags & kCloneModifier) && (flags & kAddModifier)) {
                    POINT at = {m.x, m.y};
                    // The mouse point is relative to the pane, while the menu is placed in screen
                    // coordinates.
                    ClientToScreen(hwnd, &at);
                    HMENU menu = GetTrackViewMenu();
                    if (HMENU sub = menu ? GetSubMenu(menu, kKeyPaneSubMenu) : nullptr) {
                        // A result of 0 means that no command was chosen.
                        if (const UINT command = TrackControlMenu(sub, m_view.Window(), at))
                            m_view.OnCommand(0, static_cast<int>(command), 0);
                    }
                }
                return 1;
            }
        }
    }
    TrackHitList* hits = nullptr;
    RECT area = PointArea(m);
    int result = m_view.HitTestKeys(hwnd, area, hits, kHitPress);
    // Only when the press test finds nothing is the wider right click test made. A key found that
    // way is selected first, in its own undo step, so the editor opens on it.
    if (result == kHitAnswerNone) {
        FreeTrackHitList(hits);
        hits = nullptr;
        result = m_view.HitTestKeys(hwnd, area, hits, kHitRightClick);
        if (result == kHitAnswerFound) {
            SetFocus(hwnd);
            theHold.Begin();
            m_view.ClearAllKeySelection();
            m_view.SelectHitKeys(hits, false);
            theHold.Accept(DefaultText(kSelectKeysLabel));
        }
    }
    // Keys and tangents open the editor, with row -1 if the test gave no list. On empty space or a
    // range bar the click just ends the add tool, if that is active.
    if (result != kHitAnswerNone && result != kHitAnswerOnRangeBar)
        m_view.EditTrackProperties(hits ? hits->row : -1, t, true);
    else if (addKeys)
        m_view.SetKeyTool(kMoveKeysTool);
    FreeTrackHitList(hits);
    return 1;
}
