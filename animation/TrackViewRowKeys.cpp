// The track view operations that the key and navigation mouse procedures
// and the track commands share: the selected rows as lists, a controller
// for a parameter row, ease and multiplier curve switches, key hit tests
// and key selection, panning and scrolling at the pane edges during a
// drag, time lines, and the viewport redraw after an edit.
#include <animation/intern/TrackViewRuler.h>
#include <animation/intern/TrackViewKeyPane.h>
#include <animation/intern/TrackViewWindow.h>

#include <scene/Redraw.h>
#include <scene/SceneServices.h>
#include <services/ModeServices.h>

#include <holdra/ParamBlock.h>
#include <orvane/Control.h>
#include <orvane/TreeEntries.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/controls/ColorMan.h>

#include <algorithm>
#include <vector>

namespace {

// Pixels added on each side of a click or a dragged rectangle when testing for keys.
constexpr int kHitSlop = 4;
constexpr int kAutoScrollEdge = 6;
constexpr int kAutoScrollReach = 26;
constexpr DWORD kTimeLineColour = 52;
constexpr PartID kRedrawPart = 1;
constexpr SClass_ID kRedrawClassFilter = 0xFFFFFFF0;

bool IsParamBlockClient(Animatable* client)
{
    if (!client)
        return false;
    const SClass_ID superClass = client->SuperClassID();
    return superClass == PARAMETER_BLOCK_CLASS_ID || superClass == PARAMETER_BLOCK2_CLASS_ID;
}

// A super class without a case here gives null, and GetOrCreateRowController then leaves the row
// with the track it has.
Control* NewControllerOf(SClass_ID superClass)
{
    switch (superClass) {
    case CTRL_FLOAT_CLASS_ID:
        return NewDefaultFloatController();
    case CTRL_POINT3_CLASS_ID:
        return NewDefaultPoint3Controller();
    case CTRL_COLOR_CLASS_ID:
        return NewDefaultColorController();
    default:
        return nullptr;
    }
}

// The ease or multiplier curve a row stands for: its client's controller
// numbers ease curves first, multiplier curves after them.
struct RowCurve {
    // Null when the row stands for no curve; callers test this before using the other two fields.
    Control* control = nullptr;
    // Counted within its own kind, as the ease and multiplier calls of the controller expect it.
    int index = -1;
    bool ease = false;
};

RowCurve CurveOfRow(const TrackItem& row)
{
    RowCurve curve;
    if (!row.client || row.subNum < 0 || row.IsNoteTrack())
        return curve;
    // A client with neither kind of list numbers its sub-animatables differently, so its
    // sub-number must not be read as a curve.
    if (!row.client->GetInterface(I_EASE_LIST) && !row.client->GetInterface(I_MULT_LIST))
        return curve;
    auto* control = static_cast<Control*>(row.client->GetInterface(I_CONTROL));
    if (!control)
        return curve;
    // With two ease curves, sub-number 1 is ease curve 1 and sub-number 3 is multiplier curve 1. A
    // number beyond the last multiplier curve clears the control, which marks the row as standing
    // for no curve.
    const int eases = control->NumEaseCurves();
    curve.control = control;
    curve.ease = row.subNum < eases;
    curve.index = curve.ease ? row.subNum : row.subNum - eases;
    if (!curve.ease && curve.index >= control->NumMultCurves())
        curve.control = nullptr;
    return curve;
}

void SelectRecordKeys(const TrackHitList& record, bool replace, DWORD flags)
{
    // With replace set, all the hit keys of the record are passed on, otherwise only the first. A
    // record without hits gives an empty list, which still reaches the track together with the
    // flags.
    TrackHitTab keys;
    if (replace)
        keys = record.hits;
    else if (record.hits.Count() > 0)
        keys.Append(1, &record.hits[0]);
    // Keys of a sub-curve are reached through the client and the sub-number, other keys through
    // the animatable itself.
    if (record.subCurve && record.client)
        record.client->SelectSubKeys(record.subNum, keys, flags);
    else if (record.anim)
        record.anim->SelectKeys(keys, flags);
}

} // namespace

// Marks its redraw step whenever a key edit changed what the viewports show;
// the step makes every animated row's track tell its dependents.
void TrackViewRedrawHandler::HandlerSelectForeground(TimeValue t, SceneEnumerator*)
{
    TrackList& list = m_view.GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        Animatable* anim = list.GetTrackItem(i).anim;
        // The cast also gives null for a row without an animatable, so the test below covers both
        // cases before anim is used.
        auto* target = dynamic_cast<ReferenceTarget*>(anim);
        if (target && anim->IsAnimated())
            target->NotifyDependents(Interval(t, t), kRedrawPart, REFMSG_FLAGDEPENDENTS, kRedrawClassFilter, TRUE);
    }
}

void FreeTrackHitList(TrackHitList* list)
{
    while (list) {
        // The link has to be read before the record holding it is deleted.
        TrackHitList* next = list->next;
        delete list;
        list = next;
    }
}

int TVWindow::CountSelectedTracks()
{
    return GetTrackList().CountSelectedTracks();
}

// The three tabs run in parallel: the same position in each describes the same row, and a row
// without an animatable adds a null to keep them in step. The tabs are not emptied first, so new
// entries follow what they already hold.
void TVWindow::GetSelectedTrackLists(Tab<Animatable*>& clients, Tab<Animatable*>& anims, Tab<int>& subNums)
{
    TrackList& list = GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (!row.IsSelected())
            continue;
        Animatable* client = row.client;
        Animatable* anim = row.anim;
        int subNum = row.subNum;
        clients.Append(1, &client);
        anims.Append(1, &anim);
        subNums.Append(1, &subNum);
    }
    clients.Shrink();
    anims.Shrink();
    subNums.Shrink();
}

// Gives the time of the first selected key of the key owner. The answer is 0 without an owner or a
// selected key, which the caller cannot tell from a key at time 0.
TimeValue TVWindow::GetCurrentKeyTime()
{
    if (!m_keyOwner)
        return 0;
    const int keys = m_keyOwner->NumKeys();
    for (int k = 0; k < keys; ++k) {
        if (m_keyOwner->IsKeySelected(k))
            return m_keyOwner->GetKeyTime(k);
    }
    return 0;
}

// Answers the animatable a key edit on the row should work on. Only a parameter block row without
// a fitting controller gets a new one; in every other case the row's own track comes back, and
// that can be null. An invalid row gives null.
Animatable* TVWindow::GetOrCreateRowController(int row)
{
    TrackList& list = GetTrackList();
    if (!list.IsValidRow(row))
        return nullptr;
    const TrackItem& item = list.GetTrackItem(row);
    if (!IsParamBlockClient(item.client))
        return item.anim;
    // IsParamBlockClient lets both kinds of block through, but the calls below need a ParamBlock.
    // A client that is not one keeps its track.
    auto* block = dynamic_cast<ParamBlock*>(item.client);
    if (!block || item.subNum < 0 || item.subNum >= block->NumParams())
        return item.anim;
    const SClass_ID expected = block->ParamControllerSuperClass(item.subNum);
    if (item.anim && item.anim->SuperClassID() == expected)
        return item.anim;
    // The parameter type is asked before the super class, because NewControllerOf has no case for
    // an on/off parameter. The other types are chosen by super class.
    Control* control = block->ParamType(item.subNum) == TYPE_RGBA   ? NewDefaultColorController()
                       : block->ParamType(item.subNum) == TYPE_BOOL ? NewDefaultBoolController()
                                                                    : NewControllerOf(expected);
    if (!control)
        return item.anim;
    // A refused controller has no owner and is deleted here; the row goes on with the track it
    // had.
    if (!block->SetController(item.subNum, control, TRUE)) {
        control->DeleteThis();
        return item.anim;
    }
    // A view listing only selected tracks keeps showing the new controller.
    if (TestTrackFilterFlag(TVF_SELECTED_TRACKS, 0))
        SetSelInTrackView(control, treeEntryId, TRUE);
    return control;
}

namespace {

// The curves of the selected rows that stand for one.
std::vector<RowCurve> SelectedRowCurves(TrackList& list)
{
    std::vector<RowCurve> curves;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (!row.IsSelected())
            continue;
        const RowCurve curve = CurveOfRow(row);
        if (curve.control)
            curves.push_back(curve);
    }
    return curves;
}

} // namespace

// Switches multiplier curves as well as ease curves: each selected row says which kind it stands
// for, and rows that stand for no curve are left out.
void TVWindow::SetEaseCurvesEnabled(bool on)
{
    for (const RowCurve& curve : SelectedRowCurves(GetTrackList())) {
        if (curve.ease && on)
            curve.control->EnableEaseCurve(curve.index);
        else if (curve.ease)
            curve.control->DisableEaseCurve(curve.index);
        else if (on)
            curve.control->EnableMultCurve(curve.index);
        else
            curve.control->DisableMultCurve(curve.index);
    }
    InvalidateKeyPanes();
}

// Looks at ease and multiplier curves together. One curve on and another off give the mixed state,
// and a selection without curves gives kNoEaseCurves.
int TVWindow::GetEaseCurveState()
{
    bool anyOn = false, anyOff = false;
    for (const RowCurve& curve : SelectedRowCurves(GetTrackList())) {
        const bool on =
            curve.ease ? curve.control->IsEaseEnabled(curve.index) : curve.control->IsMultEnabled(curve.index);
        (on ? anyOn : anyOff) = true;
    }
    if (anyOn && anyOff)
        return kEaseCurvesMixed;
    if (anyOn)
        return kEaseCurvesEnabled;
    return anyOff ? kEaseCurvesDisabled : kNoEaseCurves;
}

int TVWindow::HitTestKeys(HWND pane, const RECT& area, TrackHitList*& hits, DWORD flags)
{
    RECT test;
    if (flags & kHitTestPoint) {
        // A point test uses only the left and top of the area: a click at 100, 50 tests 96 to 104
        // across and 46 to 54 down.
        test = {area.left - kHitSlop, area.top - kHitSlop, area.left + kHitSlop, area.top + kHitSlop};
    } else if (flags & kHitTestRect) {
        // A drag can run in any direction, so the corners are put in order before the rectangle is
        // widened; InflateRect on a reversed one would shrink it.
        test = {std::min(area.left, area.right), std::min(area.top, area.bottom), std::max(area.left, area.right),
                std::max(area.top, area.bottom)};
        InflateRect(&test, kHitSlop, kHitSlop);
    } else {
        return 0;
    }
    // Any window other than the second key pane is taken as the first.
    TVTrackWindow* keys = m_trackPanes[pane == m_keyPanes[1] ? 1 : 0].get();
    return keys ? keys->HitTestTracks(test, hits, flags) : 0;
}

void TVWindow::SelectHitKeys(TrackHitList* hits, bool replace)
{
    const bool curves = editMode == kEditCurvesMode;
    for (TrackHitList* record = hits; record; record = record->next) {
        // In curve mode a record without hit keys still goes to its track with the curve flag; in
        // the other modes there is nothing to select.
        if (record->hits.Count() == 0 && !curves)
            continue;
        // The handler is made by the first RedrawViewsFromTrackView, so until then it can be null.
        if (m_redrawHandler)
            m_redrawHandler->HandlerInvalidate();
        SelectRecordKeys(*record, replace, curves ? SELKEYS_SELECT | SELKEYS_FCURVE : SELKEYS_SELECT);
        // Curve mode repaints all the panes, the other modes only the row that was hit.
        if (curves)
            InvalidateTrackViewPanes(kAllPanes, false);
        else
            InvalidateTrackRow(record->row, true);
    }
    if (curves)
        InvalidateLabelPanes();
    RepaintAfterKeyEdit();
    RefreshStatusAfterKeySelection();
}

// The counterpart of SelectHitKeys. Here keepEmpty, not the edit mode, decides whether records
// without hits go to their tracks, and it adds the clear-curve flag to the call.
void TVWindow::DeselectHitKeys(TrackHitList* hits, bool replace, bool keepEmpty)
{
    const bool curves = editMode == kEditCurvesMode;
    DWORD flags = SELKEYS_DESELECT;
    if (keepEmpty)
        flags |= SELKEYS_CLEARCURVE;
    if (curves)
        flags |= SELKEYS_FCURVE;
    for (TrackHitList* record = hits; record; record = record->next) {
        if (record->hits.Count() == 0 && !keepEmpty)
            continue;
        if (m_redrawHandler)
            m_redrawHandler->HandlerInvalidate();
        SelectRecordKeys(*record, replace, flags);
        InvalidateTrackRow(record->row, true);
    }
    if (curves)
        InvalidateLabelPanes();
    RepaintAfterKeyEdit();
    RefreshStatusAfterKeySelection();
}

// Takes one of two paths: the whole tree under the root in subtree mode, otherwise the listed
// rows. Both mark the redraw handler and end with the same repaint and status refresh.
void TVWindow::ClearAllKeySelection()
{
    // In subtree mode the rows show keys of tracks they do not list: every
    // animatable under the root lets go of its keys.
    if (InSubtreeMode()) {
        class KeySelectionClearer : public AnimEnum {
          public:
            KeySelectionClearer() : AnimEnum(ANIMENUM_SCOPE_ALL) {}
            int proc(Animatable* anim, Animatable*, int) override
            {
                // The list of hits stays empty because SELKEYS_CLEARKEYS clears the whole key
                // selection and needs no keys named.
                TrackHitTab none;
                anim->SelectKeys(none, SELKEYS_CLEARKEYS);
                return ANIM_ENUM_PROCEED;
            }
        } clearer;
        if (root)
            root->EnumAnimTree(&clearer, rootClient, rootSubNum);
        if (m_redrawHandler)
            m_redrawHandler->HandlerInvalidate();
        for (HWND pane : m_labelPanes)
            InvalidateRect(pane, nullptr, TRUE);
        InvalidateKeyPanes();
        RepaintAfterKeyEdit();
        RefreshStatusAfterKeySelection();
        return;
    }
    TrackList& list = GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        Animatable* anim = list.GetTrackItem(i).anim;
        // Rows that are not animated have no keys to let go of, so neither they nor their part of
        // the pane are touched.
        if (!anim || !anim->IsAnimated())
            continue;
        TrackHitTab none;
        anim->SelectKeys(none, SELKEYS_CLEARKEYS);
        InvalidateTrackRow(i, true);
        if (m_redrawHandler)
            m_redrawHandler->HandlerInvalidate();
    }
    RepaintAfterKeyEdit();
    RefreshStatusAfterKeySelection();
}

void TVWindow::ScrollViewRows(int view, int pixels, int position)
{
    HWND bar = m_rowScrolls[view];
    if (!bar)
        return;
    int low = 0, high = 0;
    GetScrollRange(bar, SB_CTL, &low, &high);
    // Pixels become whole rows by integer division, so a remainder smaller than a row is dropped.
    // The clamp keeps the result within the range of the scroll bar.
    const int next = std::max(low, std::min(position + pixels / kTrackRowHeight, high));
    const int moved = next - m_rowPos[view];
    if (moved == 0)
        return;
    // Comes before the repaint, since UpdateWindow below draws the uncovered label rows at once
    // and needs the new position.
    SetRowPos(view, next);
    // The label pane shifts its pixels and redraws only the uncovered strip, while the key pane is
    // marked invalid and redrawn whole. A negative distance moves the labels up when the row
    // position grows.
    ScrollWindow(m_labelPanes[view], 0, -kTrackRowHeight * moved, nullptr, nullptr);
    m_paneValid[view] = false;
    m_bufferReset = true;
    InvalidateRect(m_keyPanes[view], nullptr, FALSE);
    UpdateWindow(m_labelPanes[view]);
}

int TVWindow::AutoScrollDuringDrag(int x)
{
    RECT rc = {0, 0, 0, 0};
    GetClientRect(m_keyPanes[currentView], &rc);
    // Stays 0 unless x lies within kAutoScrollEdge of a side. In a pane from 0 to 500, x 3 gives 3
    // - 26 = -23 and x 498 gives 498 - 500 + 26 = 24.
    int d = 0;
    if (x < rc.left + kAutoScrollEdge)
        d = x - rc.left - kAutoScrollReach;
    else if (x > rc.right - kAutoScrollEdge)
        d = x - rc.right + kAutoScrollReach;
    if (d == 0)
        return 0;
    const int position = GetScrollPos(m_timeScroll, SB_CTL) + d / 2;
    // Sent as if the user had dragged the thumb, so the view's own scroll handling moves the time
    // range. The bar moves by half of d, 12 for a d of 24.
    SendMessageA(m_window, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(position)),
                 reinterpret_cast<LPARAM>(m_timeScroll));
    POINT pointer;
    // Puts the pointer back inside the pane: from 498 it goes to 474, outside the edge zone, so
    // the user has to push to the edge again for the next step.
    if (GetCursorPos(&pointer))
        SetCursorPos(pointer.x - d, pointer.y);
    return d;
}

// Sends each bar to position 0 through the view's own scroll handling, as a dragged thumb would.
// The label bar scrolls sideways and the two row bars up and down, hence the different messages.
void TVWindow::ResetTrackViewScroll()
{
    for (HWND bar : {m_labelScroll, m_rowScrolls[0], m_rowScrolls[1]}) {
        SendMessageA(m_window, bar == m_labelScroll ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0),
                     reinterpret_cast<LPARAM>(bar));
    }
}

// The pixels of the time lines: the current key's time, else both snapped
// times.  Answers how many.
int TVWindow::TimeLinePixels(TimeValue a, TimeValue b, bool useCurrentKey, int* xs)
{
    // The caller's array needs room for two values. With a current key wanted but no owner or no
    // selected key the count is 0, and the array is left unset.
    if (useCurrentKey) {
        if (!m_keyOwner)
            return 0;
        const int keys = m_keyOwner->NumKeys();
        for (int k = 0; k < keys; ++k) {
            if (m_keyOwner->IsKeySelected(k)) {
                xs[0] = TimeToPixel(m_keyOwner->GetKeyTime(k));
                return 1;
            }
        }
        return 0;
    }
    xs[0] = TimeToPixel(SnapTime(a));
    xs[1] = TimeToPixel(SnapTime(b));
    return 2;
}

void TVWindow::MarkTimeLines(TimeValue a, TimeValue b, bool useCurrentKey)
{
    int xs[2];
    const int count = TimeLinePixels(a, b, useCurrentKey, xs);
    for (int i = 0; i < count; ++i) {
        for (HWND pane : m_keyPanes) {
            RECT rc;
            GetClientRect(pane, &rc);
            // A strip of three pixels around the line: a line at 100 gives 99 to 102, where the
            // right edge is not included.
            rc.left = xs[i] - 1;
            rc.right = xs[i] + 2;
            InvalidateRect(pane, &rc, !GetTrackViewNoEraseDrawing());
        }
    }
    // Both panes are marked as no longer valid, so that the next paint draws them anew and the
    // lines do not stay behind.
    if (count > 0)
        m_paneValid[0] = m_paneValid[1] = false;
}

// Draws straight onto the key panes outside their paint messages, so the lines last only until the
// panes repaint; MarkTimeLines asks for that at the same pixels.
void TVWindow::DrawTimeLines(TimeValue a, TimeValue b, bool useCurrentKey)
{
    int xs[2];
    const int count = TimeLinePixels(a, b, useCurrentKey, xs);
    IColorManager* colours = GetColorManager();
    HPEN pen = CreatePen(PS_SOLID, 1, colours ? colours->GetColor(ColorId(kTimeLineColour)) : RGB(0, 0, 0));
    for (HWND pane : m_keyPanes) {
        if (!pane)
            continue;
        RECT rc;
        GetClientRect(pane, &rc);
        HDC dc = GetDC(pane);
        HGDIOBJ old = SelectObject(dc, pen);
        for (int i = 0; i < count; ++i) {
            MoveToEx(dc, xs[i], 0, nullptr);
            LineTo(dc, xs[i], rc.bottom);
        }
        // The pen must be out of every device context before DeleteObject below, which cannot free
        // a pen that is still selected.
        SelectObject(dc, old);
        ReleaseDC(pane, dc);
    }
    DeleteObject(pen);
}

void TVWindow::RepaintTrackViewRanges()
{
    InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, true);
}

// Runs a viewport redraw with this view's handler in place, so that the handler can tell the
// dependents of the animated rows.
void TVWindow::RedrawViewsFromTrackView(TimeValue t, DWORD flags)
{
    if (!m_redrawHandler)
        m_redrawHandler = std::make_unique<TrackViewRedrawHandler>(*this);
    // The handler is installed only for the length of this redraw. Afterwards the previous one is
    // put back, or the slot is cleared, so that no pointer to this view's handler stays registered
    // once the view is gone.
    SceneRedrawHandler* previous = SetSceneRedrawHandler(m_redrawHandler.get());
    RedrawViews(t, static_cast<int>(flags));
    if (previous)
        SetSceneRedrawHandler(previous);
    else
        ClearSceneRedrawHandler(m_redrawHandler.get(), nullptr);
}
