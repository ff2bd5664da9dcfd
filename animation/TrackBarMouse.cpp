// Key editing on the trackbar: the key operations run by the filtered walk,
// the hit tests, the mouse protocol with its key drags (move, copy, scale)
// and rubber band, the Alt+Ctrl range drags and the Delete key.
#include <animation/TrackBar.h>

#include <animation/intern/TrackBarIntern.h>

#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/TimeMap.h>

#include <baskel/CStr.h>

#include <tessal/Quat.h>

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Undo labels and texts of the default module, cursors of module 3.
const int kSelectKeysLabel = 10007;
const int kMoveKeysLabel = 30055;
const int kScaleKeysLabel = 30056;
const int kDeleteKeysLabel = 30057;
const int kCopyKeysLabel = 30061;
const int kScalePromptLabel = 30354;
const int kMovingPrompt = 60108;
const int kCopyingPrompt = 60109;
const int kCursorModule = 3;
const int kRangeStartCursor = 118;
const int kRangeEndCursor = 119;
const int kRangeMoveCursor = 120;
const int kKeyCursor = 121;

// The drags of a key drag.
const int kDragMove = 0;
const int kDragCopy = 1;
const int kDragScale = 2;
// Hits of the key and range tests.
const int kHitNone = 0;
const int kHitKey = 1;
const int kHitSelectedKey = 2;
// These range hits, 1 to 3, also index the cursor table in SetHoverCursor, so renumbering them
// means reordering that table.
const int kHitRangeStart = 1;
const int kHitRangeEnd = 2;
const int kHitRangeInside = 3;
// Kinds of the range drag.
const int kRangeStart = 0;
const int kRangeEnd = 1;
const int kRangeWhole = 2;
// Points this close to the top or bottom edge hit no key.
const int kEdgeMargin = 3;
// Both ends of the animation range are held within plus and minus this many ticks while a range
// drag changes them.
const TimeValue kRangeLimit = 1000000000;
// Tells a controller's dependents that a mouse cycle on its keys ended.
const RefMessage kKeysEditedMessage = 336;
const int kRedrawNormal = 2;
// EvaluateBeforeKeyDelete picks the value type by these classes and treats one it doesn't name as
// a Point3. A class added here whose value has another type needs its own branch there.
const SClass_ID kEvaluatedBeforeDelete[] = {CTRL_FLOAT_CLASS_ID, CTRL_POINT3_CLASS_ID, CTRL_POSITION_CLASS_ID,
                                            CTRL_ROTATION_CLASS_ID, CTRL_SCALE_CLASS_ID};

struct ModifierKeys {
    bool ctrl;
    bool shift;
    bool alt;
};

// Ctrl, Shift and Alt as held now: the one place the trackbar reads them.
ModifierKeys ReadModifierKeys()
{
    // GetKeyState sets the high bit of its short result while a key is down, which makes the
    // result negative.
    return {GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0};
}

// Touches only keys that are selected. A key count of -1 simply keeps the loop from running, so it
// needs no test of its own.
class DeselectAllKeys : public TrackBarKeyCallback {
  public:
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        for (int i = 0; i < anim->NumKeys(); ++i) {
            if (anim->IsKeySelected(i))
                anim->SelectKeyByIndex(i, FALSE);
        }
        return true;
    }
};

// Selects (or deselects) the keys whose time lies in the interval.
class SelectKeysIn : public TrackBarKeyCallback {
  public:
    SelectKeysIn(Interval range, bool select) : m_range(range), m_select(select) {}
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        for (int i = 0; i < anim->NumKeys(); ++i) {
            const bool selected = anim->IsKeySelected(i) != FALSE;
            // Keys already in the wanted state are skipped, so SelectKeyByIndex is called only
            // where the selection changes.
            if (selected != m_select && m_range.InInterval(anim->GetKeyTime(i)))
                anim->SelectKeyByIndex(i, m_select ? TRUE : FALSE);
        }
        return true;
    }

  private:
    Interval m_range;
    bool m_select;
};

// Appends one time for each selected key without merging equal ones, so two controllers with a
// selected key at the same time yield it twice. The table belongs to the caller and must outlive
// the walk.
class CollectSelectedTimes : public TrackBarKeyCallback {
  public:
    explicit CollectSelectedTimes(Tab<int>& times) : m_times(times) {}
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        for (int i = 0; i < anim->NumKeys(); ++i) {
            if (anim->IsKeySelected(i)) {
                int t = anim->GetKeyTime(i);
                m_times.Append(1, &t, kGhostGrowth);
            }
        }
        return true;
    }

  private:
    static constexpr int kGhostGrowth = 25;
    Tab<int>& m_times;
};

class CloneSelectedKeys : public TrackBarKeyCallback {
  public:
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        anim->CloneSelectedKeys(FALSE);
        return true;
    }
};

class MapSelectedKeys : public TrackBarKeyCallback {
  public:
    explicit MapSelectedKeys(TimeMap& map) : m_map(map) {}
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        // The other callbacks loop up to NumKeys, where -1 does nothing by itself; here MapKeys
        // would be called directly, so -1 has to be tested.
        if (anim->NumKeys() != -1)
            anim->MapKeys(&m_map, MAPKEYS_SELECTED | MAPKEYS_RANGE);
        return true;
    }

  private:
    TimeMap& m_map;
};

// One class serves both ends of a key drag: BeginKeyDrag walks it with completed false, EndKeyDrag
// with true. Dependents are notified only on completion, and only where the object hands out a
// control interface.
class MouseCycle : public TrackBarKeyCallback {
  public:
    MouseCycle(bool completed, TimeValue t) : m_completed(completed), m_t(t) {}
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        if (!m_completed) {
            anim->MouseCycleStarted(m_t);
            return true;
        }
        anim->MouseCycleCompleted(m_t);
        if (auto* control = static_cast<Control*>(anim->GetInterface(I_CONTROL)))
            control->NotifyDependents(FOREVER, PART_ALL, kKeysEditedMessage);
        return true;
    }

  private:
    bool m_completed;
    TimeValue m_t;
};

} // namespace

// The value itself is not used.
void EvaluateBeforeKeyDelete(Animatable* anim)
{
    const SClass_ID sclass = anim->SuperClassID();
    if (std::find(std::begin(kEvaluatedBeforeDelete), std::end(kEvaluatedBeforeDelete), sclass) ==
        std::end(kEvaluatedBeforeDelete))
        return;
    auto* control = static_cast<Control*>(anim->GetInterface(I_CONTROL));
    if (!control)
        return;
    // GetValue takes the validity interval by reference and narrows it, so it starts as FOREVER;
    // the result is dropped along with the value.
    Interval valid = FOREVER;
    const TimeValue t = CmdGetTime();
    // GetValue writes through an untyped pointer, so the local passed in must have exactly the
    // type that the super class produces. A wrong branch would overwrite the stack or leave the
    // value half filled.
    if (sclass == CTRL_ROTATION_CLASS_ID) {
        Quat q;
        control->GetValue(t, &q, valid, CTRL_ABSOLUTE);
    } else if (sclass == CTRL_SCALE_CLASS_ID) {
        ScaleValue s;
        control->GetValue(t, &s, valid, CTRL_ABSOLUTE);
    } else if (sclass == CTRL_FLOAT_CLASS_ID) {
        float f = 0.0f;
        control->GetValue(t, &f, valid, CTRL_ABSOLUTE);
    } else {
        Point3 p(0.0f, 0.0f, 0.0f);
        control->GetValue(t, &p, valid, CTRL_ABSOLUTE);
    }
}

namespace {

class DeleteSelectedKeys : public TrackBarKeyCallback {
  public:
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        // The evaluation has to come first, while the selected keys still exist.
        EvaluateBeforeKeyDelete(anim);
        anim->DeleteKeys(DELKEYS_SELECTED);
        return true;
    }
};

// The move map: t + delta, snapped.
class MoveKeysMap : public TimeMap {
  public:
    MoveKeysMap(const TrackBarScale& scale, bool snap, TimeValue delta) : m_scale(scale), m_snap(snap), m_delta(delta)
    {
    }
    TimeValue map(TimeValue t) override
    {
        // The sum is snapped, not the delta, so a key that lay between frames is snapped as well
        // instead of keeping its offset.
        const TimeValue moved = t + m_delta;
        return m_snap ? m_scale.Snap(moved) : moved;
    }

  private:
    TrackBarScale m_scale;
    bool m_snap;
    TimeValue m_delta;
};

// The scale map: a key at the anchor stays, one at the dragged end moves
// by delta, the others in proportion.
class ScaleKeysMap : public TimeMap {
  public:
    ScaleKeysMap(const TrackBarScale& scale, bool snap, TimeValue anchor, TimeValue dragged, TimeValue delta)
        : m_scale(scale), m_snap(snap), m_anchor(anchor), m_dragged(dragged), m_delta(delta)
    {
    }
    TimeValue map(TimeValue t) override
    {
        // With no span between anchor and dragged end there is no proportion to apply and the
        // division below would be by zero, so times pass through unchanged.
        if (m_dragged == m_anchor)
            return t;
        // With anchor 0, dragged end 1000 and delta 200, a key at 500 gets 500 / 1000 * 200 + 500
        // = 600, the end goes to 1200 and the anchor stays at 0. The cast below drops any fraction
        // toward zero.
        const double shifted =
            static_cast<double>(t - m_anchor) / (m_dragged - m_anchor) * m_delta + static_cast<double>(t);
        const TimeValue mapped = static_cast<TimeValue>(shifted);
        return m_snap ? m_scale.Snap(mapped) : mapped;
    }

  private:
    TrackBarScale m_scale;
    bool m_snap;
    TimeValue m_anchor, m_dragged, m_delta;
};

// Takes a long long so that a sum of range end and delta is limited before it is narrowed to
// TimeValue.
TimeValue ClampToRangeLimit(long long t)
{
    return static_cast<TimeValue>(std::min<long long>(std::max<long long>(t, -kRangeLimit), kRangeLimit));
}

// Returns an own copy of the text, so several results can be used in one call, as the move prompt
// does.
std::string TimeText(TimeValue t)
{
    CStr text;
    TimeToString(t, text);
    return text.data();
}

} // namespace

// ---- hit tests ----

int TrackBar::KeyHit(int x, int y, TimeValue* time)
{
    if (y < kEdgeMargin || y > m_height - kEdgeMargin)
        return kHitNone;
    const TrackBarScale scale = Scale();
    // The hit window is m_halfWidth pixels to each side, converted to unsnapped times. LeftDown
    // builds the same window to select by, so the two must stay alike.
    const Interval around(scale.XToTime(x - m_halfWidth, false), scale.XToTime(x + m_halfWidth, false));
    const TrackBarKeyCache& cache = KeyCache();
    // The search runs from the back of the cache, so when several keys fall into the window the
    // last one in the cache decides both the time and whether the hit counts as selected.
    for (int i = cache.keys.Count() - 1; i >= 0; --i) {
        const TrackBarKey& key = cache.keys[i];
        if (around.InInterval(key.time)) {
            // The time is written only on a hit and may be null, as the hover test passes it.
            if (time)
                *time = key.time;
            return key.selected ? kHitSelectedKey : kHitKey;
        }
    }
    return kHitNone;
}

// Tests the bar that spans the selected keys in the bottom band. The start is tested before the
// end, so it wins where both grips cover the mouse. When both ends fall on the same pixel there is
// no bar to grab, and the click is left to the key test.
int TrackBar::RangeHit(int x, int y)
{
    if (!m_showSelectionRange || y < m_height - kTrackBarRangeBandHeight)
        return kHitNone;
    const TrackBarKeyCache& cache = KeyCache();
    if (cache.selectedCount == 0)
        return kHitNone;
    const TrackBarScale scale = Scale();
    const int a = scale.TimeToX(cache.selectedMin);
    const int b = scale.TimeToX(cache.selectedMax);
    if (a == b)
        return kHitNone;
    if (std::abs(a - x) <= m_halfWidth)
        return kHitRangeStart;
    if (std::abs(b - x) <= m_halfWidth)
        return kHitRangeEnd;
    const TimeValue t = scale.XToTime(x, false);
    return t >= cache.selectedMin && t <= cache.selectedMax ? kHitRangeInside : kHitNone;
}

// ---- the mouse protocol ----

void TrackBar::TrackBarMouse(UINT message, WPARAM, POINT point)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        LeftDown(point);
        break;
    case WM_RBUTTONDOWN:
        RightDown(point);
        break;
    case WM_MBUTTONDOWN:
        MiddleDown(point);
        break;
    case WM_MOUSEMOVE:
        MouseMove(point);
        break;
    case WM_LBUTTONUP:
        LeftUp(point);
        break;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // Either button's release ends a range drag; a left release does so through LeftUp.
        if (m_rangeDrag)
            EndRangeDrag();
        break;
    }
}

// Decides what a left press starts, in this order: Alt+Ctrl range drag, scale or move by the
// selection bar, key drag, rubber band. Each earlier case returns, so moving one changes which
// gesture wins where they overlap.
void TrackBar::LeftDown(POINT point)
{
    const ModifierKeys keys = ReadModifierKeys();
    if (Dragging())
        return;
    if (keys.alt && keys.ctrl && !CmdIsAnimPlaying()) {
        BeginRangeDrag(kRangeStart, point);
        return;
    }
    const TrackBarScale scale = Scale();
    const TrackBarKeyCache& cache = KeyCache();
    switch (RangeHit(point.x, point.y)) {
    case kHitRangeStart:
        // The opposite end is the anchor: dragging the start scales about the latest selected
        // time, dragging the end about the earliest.
        BeginKeyDrag(kDragScale, point.x, cache.selectedMax, cache.selectedMin);
        return;
    case kHitRangeEnd:
        BeginKeyDrag(kDragScale, point.x, cache.selectedMin, cache.selectedMax);
        return;
    case kHitRangeInside:
        BeginKeyDrag(kDragMove, scale.TimeToX(scale.XToTime(point.x, false)), 0, 0);
        return;
    }
    TimeValue keyTime = 0;
    const int hit = KeyHit(point.x, point.y, &keyTime);
    const Interval around(scale.XToTime(point.x - m_halfWidth, false), scale.XToTime(point.x + m_halfWidth, false));
    if (hit != kHitNone) {
        // A plain press on a selected key changes nothing, so the whole selection can be dragged.
        // Ctrl or Alt takes a selected key out, and Alt on an unselected key leaves it unselected.
        const bool deselect = hit == kHitSelectedKey && (keys.ctrl || keys.alt);
        const bool select = hit == kHitKey && !keys.alt;
        if (select || deselect) {
            theHold.Begin();
            // Without Ctrl the new selection replaces the old one. Both walks run in the same
            // hold, so a single undo brings the old selection back.
            if (select && !keys.ctrl) {
                DeselectAllKeys none;
                Walk(none);
            }
            // Applies to every key in the window, not just the one KeyHit found, so keys of
            // several controllers at one time change together.
            SelectKeysIn change(around, select);
            Walk(change);
            theHold.Accept(TrackBarString(kSelectKeysLabel));
            m_cache.Clear();
        }
        // The drag starts from the pixel of the key, not of the mouse, so distances are measured
        // from the key's own time even if the press was slightly beside it.
        BeginKeyDrag(keys.shift ? kDragCopy : kDragMove, scale.TimeToX(keyTime), 0, 0);
        return;
    }
    // Checking the count first keeps a click on empty space from leaving an undo step when nothing
    // was selected.
    if (!keys.ctrl && !keys.alt && KeyCache().selectedCount > 0) {
        theHold.Begin();
        DeselectAllKeys none;
        Walk(none);
        theHold.Accept(TrackBarString(kSelectKeysLabel));
        m_cache.Clear();
        TrackBarRedraw(FALSE);
    }
    m_rubberBand = true;
    m_pressX = m_currentX = point.x;
    SetCapture(m_window);
}

// Once a range drag has been ruled out, a right press during a key drag cancels it and during a
// rubber band drops the band without selecting. The context menu opens only when no drag is
// running.
void TrackBar::RightDown(POINT point)
{
    const ModifierKeys keys = ReadModifierKeys();
    if (keys.alt && keys.ctrl && !CmdIsAnimPlaying() && !m_rangeDrag) {
        BeginRangeDrag(kRangeEnd, point);
        return;
    }
    if (m_moving || m_scaling || m_copying) {
        EndKeyDrag(true);
    } else if (m_rubberBand) {
        m_rubberBand = false;
        ReleaseCapture();
        TrackBarRedraw(FALSE);
    } else if (!m_rangeDrag) {
        TrackBarContextMenu(point);
    }
}

void TrackBar::MiddleDown(POINT point)
{
    const ModifierKeys keys = ReadModifierKeys();
    if (keys.alt && keys.ctrl && !CmdIsAnimPlaying() && !m_rangeDrag)
        BeginRangeDrag(kRangeWhole, point);
}

void TrackBar::MouseMove(POINT point)
{
    if (m_rangeDrag) {
        StepRangeDrag(point.x);
    } else if (m_moving || m_copying || m_scaling) {
        // Puts the keys back to where they were when BeginKeyDrag opened the hold, because each
        // step maps by the full distance from the press. Without it steps would add up: moves to
        // +160 and then +320 would leave the keys at +480.
        theHold.Restore();
        StepKeyDrag(point.x);
    } else if (m_rubberBand) {
        // The captured mouse also reports positions outside the window, so the band is limited to
        // the bar's width.
        m_currentX = std::min(std::max(static_cast<int>(point.x), 0), m_width);
        TrackBarRedraw(FALSE);
    } else {
        SetHoverCursor(point);
    }
}

void TrackBar::LeftUp(POINT)
{
    if (GetCapture() == m_window)
        ReleaseCapture();
    if (m_rangeDrag) {
        EndRangeDrag();
        return;
    }
    if (m_rubberBand) {
        m_rubberBand = false;
        // Alt is read at the release, not at the press, and turns the band from selecting into
        // deselecting.
        SelectKeysBetween(m_pressX, m_currentX, !ReadModifierKeys().alt);
    }
    if (m_moving || m_copying || m_scaling)
        EndKeyDrag(false);
    TrackBarRedraw(FALSE);
}

void TrackBar::SelectKeysBetween(int x0, int x1, bool select)
{
    const TrackBarScale scale = Scale();
    // Sorting the two positions lets the band be drawn in either direction.
    const TimeValue a = scale.XToTime(std::min(x0, x1), false);
    const TimeValue b = scale.XToTime(std::max(x0, x1), false);
    theHold.Begin();
    SelectKeysIn change(Interval(a, b), select);
    Walk(change);
    theHold.Accept(TrackBarString(kSelectKeysLabel));
    // The cache holds selected flags, count and limits, so it must be rebuilt after a selection
    // change before the next hit test.
    m_cache.Clear();
}

void TrackBar::SetHoverCursor(POINT point)
{
    ResourceManager* resources = getResMgr();
    HCURSOR cursor = LoadCursor(nullptr, IDC_ARROW);
    if (m_showSelectionRange && point.y >= m_height - kTrackBarRangeBandHeight) {
        // Indexed by the result of RangeHit; entry 0 stands for no hit and is never loaded.
        const int ids[4] = {0, kRangeStartCursor, kRangeEndCursor, kRangeMoveCursor};
        const int hit = RangeHit(point.x, point.y);
        if (hit != kHitNone)
            cursor = resources->getCursor(ids[hit], resources->getHInst(kCursorModule));
    } else {
        const int hit = KeyHit(point.x, point.y, nullptr);
        if (hit == kHitSelectedKey)
            cursor = LoadCursor(nullptr, IDC_SIZEWE);
        else if (hit == kHitKey)
            cursor = resources->getCursor(kKeyCursor);
    }
    // A resource cursor that can't be loaded falls back to the arrow.
    SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
}

// ---- key drags ----

void TrackBar::BeginKeyDrag(int kind, int x, TimeValue anchor, TimeValue dragged)
{
    // The ghosts are taken before any cloning or mapping, so they mark where the selected keys
    // stood at the press. They are stored as pixels of the scale at that moment.
    Tab<int> times;
    CollectSelectedTimes collect(times);
    Walk(collect);
    const TrackBarScale scale = Scale();
    m_ghosts.Init();
    for (int i = 0; i < times.Count(); ++i) {
        int at = scale.TimeToX(times[i]);
        m_ghosts.Append(1, &at);
    }
    // The clones are accepted in a hold of their own, so the Restore on each mouse move undoes
    // only the mapping and not the copies. The super hold joins both steps into one undo and stays
    // open until EndKeyDrag.
    if (kind == kDragCopy) {
        theHold.SuperBegin();
        theHold.Begin();
        CloneSelectedKeys clone;
        Walk(clone);
        theHold.Accept(TrackBarString(kCopyKeysLabel));
    }
    // This hold stays open for the whole drag; MouseMove restores it and EndKeyDrag must accept or
    // cancel it.
    theHold.Begin();
    MouseCycle started(false, CmdGetTime());
    Walk(started);
    SuspendPlaybackTicks();
    StatusPushPrompt("");
    m_moving = kind == kDragMove;
    m_copying = kind == kDragCopy;
    m_scaling = kind == kDragScale;
    m_pressX = m_currentX = x;
    m_scaleAnchor = anchor;
    m_scaleDragged = dragged;
    SetCapture(m_window);
}

void TrackBar::StepKeyDrag(int x)
{
    m_currentX = x;
    const TrackBarScale scale = Scale();
    const bool snap = m_snapToFrames != FALSE;
    const TimeValue from = scale.XToTime(m_pressX, snap);
    const TimeValue to = scale.XToTime(x, snap);
    // At zero distance nothing is mapped, and the keys stay as the Restore in MouseMove left them.
    if (from == to)
        return;
    char prompt[256] = {};
    if (m_scaling) {
        ScaleKeysMap map(scale, snap, m_scaleAnchor, m_scaleDragged, to - from);
        MapSelectedKeys apply(map);
        Walk(apply);
        const double span = static_cast<double>(m_scaleDragged) - m_scaleAnchor;
        // The new span as a share of the old: with anchor 0, dragged end 1000 and the mouse at
        // 1500 this gives 150. An empty span reads 100, matching the map that then leaves keys
        // alone.
        const double percent = span != 0.0 ? (static_cast<double>(to) - m_scaleAnchor) / span * 100.0 : 100.0;
        std::snprintf(prompt, sizeof(prompt), "%s: %.3f%%", TrackBarString(kScalePromptLabel), percent);
    } else {
        MoveKeysMap map(scale, snap, to - from);
        MapSelectedKeys apply(map);
        Walk(apply);
        // The prompt text is itself the format and gets three strings in the order from, to,
        // distance, so a changed text must keep to them.
        std::snprintf(prompt, sizeof(prompt), TrackBarString(m_copying ? kCopyingPrompt : kMovingPrompt),
                      TimeText(from).c_str(), TimeText(to).c_str(), TimeText(to - from).c_str());
    }
    StatusReplacePrompt(prompt);
    m_cache.Clear();
    TrackBarRedraw(FALSE);
}

void TrackBar::EndKeyDrag(bool cancel)
{
    // The kind is read before the flags are reset below, since both the label and the closing of
    // the super hold depend on it.
    const bool copying = m_copying;
    const int label = m_moving ? kMoveKeysLabel : m_scaling ? kScaleKeysLabel : kCopyKeysLabel;
    m_ghosts.Init();
    ResumePlaybackTicks();
    MouseCycle completed(true, CmdGetTime());
    Walk(completed);
    if (cancel) {
        // The inner hold is closed before the super hold, the reverse of how BeginKeyDrag opened
        // them. For a copy, cancelling the super hold also takes back the accepted clones.
        theHold.Cancel();
        if (copying)
            theHold.SuperCancel();
    } else {
        theHold.Accept(TrackBarString(label));
        if (copying)
            theHold.SuperAccept(TrackBarString(kCopyKeysLabel));
        RedrawViews(CmdGetTime(), kRedrawNormal);
    }
    m_moving = m_copying = m_scaling = false;
    StatusPopPrompt();
    // LeftUp has already let go of the capture, but a cancel from RightDown arrives here with it
    // still held.
    if (GetCapture() == m_window)
        ReleaseCapture();
    m_cache.Clear();
    TrackBarRedraw(FALSE);
}

// ---- range drags: no undo step ----

void TrackBar::BeginRangeDrag(int kind, POINT point)
{
    m_rangeDrag = true;
    m_rangeKind = kind;
    // The range at the press is kept because every later step is computed from it, not from the
    // range the previous step set.
    m_rangeStartAtPress = GetAnimStart();
    m_rangeEndAtPress = GetAnimEnd();
    m_pressX = m_currentX = point.x;
    ShowTimeTip(true, kind, m_rangeStartAtPress, m_rangeEndAtPress, point.x, point.y);
    StatusPushPrompt("");
    SetCapture(m_window);
}

void TrackBar::StepRangeDrag(int x)
{
    m_currentX = x;
    const TimeValue frame = GetTicksPerFrame();
    if (m_rangeKind == kRangeWhole) {
        const TrackBarScale scale = Scale();
        // Press minus mouse, so dragging to the right shifts the range to earlier times. The wide
        // type keeps the sums below from overflowing before they are limited.
        long long delta = static_cast<long long>(scale.XToTime(m_pressX, true)) - scale.XToTime(x, true);
        // The limit shortens the delta instead of one end, so the range keeps its length. With
        // start -999999000 and delta -2000 the delta becomes -1000.
        if (m_rangeStartAtPress + delta <= -kRangeLimit)
            delta = -kRangeLimit - static_cast<long long>(m_rangeStartAtPress);
        if (m_rangeEndAtPress + delta >= kRangeLimit)
            delta = kRangeLimit - static_cast<long long>(m_rangeEndAtPress);
        const TimeValue start = static_cast<TimeValue>(m_rangeStartAtPress + delta);
        const TimeValue end = static_cast<TimeValue>(m_rangeEndAtPress + delta);
        CmdSetAnimStart(start);
        CmdSetAnimEnd(end);
        ShowTimeTip(true, kRangeWhole, start, end, x, 0);
        return;
    }
    // At or beyond the left edge the start and end drags hold their last value.
    if (x <= 0)
        return;
    // The times under the press and under the mouse, over the range as it
    // was at the press.
    TrackBarScale atPress = Scale();
    // Earlier steps have already changed the range, so measuring with the current one would make
    // the distance depend on the drag's own result.
    atPress.start = m_rangeStartAtPress;
    atPress.end = m_rangeEndAtPress;
    const long long delta = static_cast<long long>(atPress.XToTime(m_pressX, true)) - atPress.XToTime(x, true);
    if (m_rangeKind == kRangeStart) {
        TimeValue start = ClampToRangeLimit(m_rangeStartAtPress + delta);
        const TimeValue end = GetAnimEnd();
        // Keeps the range at least one frame long. With 160 ticks per frame, end 1600 and a wanted
        // start of 1500, the start is set back to 1440.
        if (end < static_cast<long long>(start) + frame)
            start = end - frame;
        CmdSetAnimStart(start);
        ShowTimeTip(true, kRangeStart, start, end, x, 0);
    } else {
        TimeValue end = ClampToRangeLimit(m_rangeEndAtPress + delta);
        const TimeValue start = GetAnimStart();
        // The same minimum from the other side: with start 0 and 160 ticks per frame, a wanted end
        // of 100 becomes 160.
        if (static_cast<long long>(end) - frame < start)
            end = start + frame;
        CmdSetAnimEnd(end);
        ShowTimeTip(true, kRangeEnd, start, end, x, 0);
    }
}

// The range stays as the last step set it; there is no hold to accept or cancel, so every way of
// ending the drag keeps the result.
void TrackBar::EndRangeDrag()
{
    m_rangeDrag = false;
    ShowTimeTip(false, 0, 0, 0, 0, 0);
    StatusPopPrompt();
    if (GetCapture() == m_window)
        ReleaseCapture();
}

// ---- deleting ----

void TrackBar::TrackBarDeleteSelectedKeys()
{
    // One hold around the walk makes the deletion a single undo step, however many controllers
    // lose keys.
    theHold.Begin();
    DeleteSelectedKeys remove;
    Walk(remove);
    theHold.Accept(TrackBarString(kDeleteKeysLabel));
    m_cache.Clear();
    TrackBarRedraw(FALSE);
}

// Deletes like the method above and then redraws the views, which that method leaves to its
// caller.
void TrackBar::Notify()
{
    TrackBarDeleteSelectedKeys();
    RedrawViews(CmdGetTime(), kRedrawNormal);
}
