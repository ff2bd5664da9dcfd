/*
 * Runs the press, move, release and abort messages of a selection gesture as a small state
 * machine: idle, dragging or banding. A press hit-tests the point and either starts a drag, which
 * m_dragProc then receives, or starts a rubber band whose region is tested at release. The band is
 * drawn by XOR, so it has to be erased with the same points it was drawn with before they change.
 * A drag runs inside the outer hold opened at the press, and EndDrag settles that hold.
 */
#include <orvane/interact/SelectionProcessor.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

namespace {

int s_hitType = HITTYPE_BOX;

} // namespace

void SelectionProcessor::setHitType(int type)
{
    if (type == HITTYPE_BOX || type == HITTYPE_CIRCLE || type == HITTYPE_FENCE)
        s_hitType = type;
}

int SelectionProcessor::getHitType()
{
    return s_hitType;
}

// Pairs with ReleaseView: proc acquires a view for each message and gives it back before it
// answers. Null comes back when there is no core interface.
ViewExp* SelectionProcessor::AcquireView(HWND hwnd)
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetViewExp(hwnd) : nullptr;
}

void SelectionProcessor::ReleaseView(ViewExp* vpt)
{
    Interface* ip = GetCOREInterface();
    if (ip && vpt)
        ip->ReleaseViewExp(vpt);
}

void SelectionProcessor::pan(IPoint2 delta)
{
    m_anchor = IPoint2(m_anchor.x + delta.x, m_anchor.y + delta.y);
    for (IPoint2& p : m_fence)
        p = IPoint2(p.x + delta.x, p.y + delta.y);
    if (m_state == kDragging && m_dragProc)
        m_dragProc->pan(delta);
}

// Draws or erases, depending on whether the band is up, and m_bandShown records which. A fence of
// one point draws nothing but still flips the flag, so the next call counts as its erase.
void SelectionProcessor::DrawBand(HWND hwnd)
{
    switch (getHitType()) {
    case HITTYPE_CIRCLE:
        XORDottedCircle(hwnd, m_anchor, m_edge);
        break;
    case HITTYPE_FENCE:
        XORDottedPolyline(hwnd, static_cast<int>(m_fence.size()), m_fence.data());
        break;
    default:
        XORDottedRect(hwnd, m_anchor, m_edge);
        break;
    }
    m_bandShown = !m_bandShown;
}

int SelectionProcessor::OnPress(HWND hwnd, ViewExp* vpt, int flags, IPoint2 m)
{
    m_anchor = m;
    m_edge = m;
    IPoint2 p = m;
    // A hit test that answers true without node hits picked what stands for
    // the selection (the transform gizmo's handles): the drag starts on the
    // selection as it is, and the press is not hit-tested a second time, so
    // what such a press saves is saved once.
    const BOOL pressHit = HitTest(vpt, &p, HITTYPE_POINT, HIT_PRESS | HIT_UNSELONLY);
    const bool hitUnselected = pressHit && AnyHits(vpt);
    const bool hitSelection = pressHit && !hitUnselected;
    // The second test runs without HIT_UNSELONLY, so it finds items that are already selected.
    // Pressing one of several selected items thus leaves the selection alone and drags them all.
    const bool hitAny = hitUnselected || hitSelection || (HitTest(vpt, &p, HITTYPE_POINT, HIT_PRESS) && AnyHits(vpt));
    if (!hitAny) {
        m_state = kBanding;
        m_fence.assign(1, m);
        DrawBand(hwnd);
        return TRUE;
    }
    if (hitUnselected) {
        if (flags & MOUSE_ALT)
            DeSelect(vpt, FALSE);
        else
            Select(vpt, FALSE, (flags & MOUSE_CTRL) ? FALSE : TRUE, FALSE);
    }
    if (!m_dragProc || (flags & MOUSE_ALT))
        return FALSE; // a plain pick: the gesture is over
    m_state = kDragging;
    // The hold opens before the clones are made and before the drag procedure sees the press, so
    // both happen inside it.
    BeginOuterHold();
    m_cloning = (flags & MOUSE_SHIFT) != 0;
    if (m_cloning)
        CloneSelected();
    // A drag procedure that answers 0 to the press ends the drag as accepted, not cancelled:
    // clones already made are kept.
    if (!m_dragProc->proc(hwnd, MOUSE_POINT, 0, flags, m)) {
        EndDrag(true);
        return FALSE;
    }
    return TRUE;
}

// Clones are settled before the hold that was opened ahead of them, and DragEnd comes last.
// m_cloning is cleared only at the end because both branches read it.
void SelectionProcessor::EndDrag(bool accept)
{
    m_state = kIdle;
    if (accept) {
        if (m_cloning)
            AcceptClone();
        AcceptOuterHold();
        DragEnd();
    } else {
        if (m_cloning)
            AbortClone();
        CancelOuterHold();
        // What the press saved for the drag comes back as after a release.
        DragEnd();
    }
    m_cloning = false;
}

int SelectionProcessor::OnRelease(HWND hwnd, ViewExp* vpt, int point, int flags, IPoint2 m)
{
    if (m_state == kDragging) {
        m_dragProc->proc(hwnd, MOUSE_POINT, point, flags, m);
        EndDrag(true);
        return FALSE;
    }
    if (m_state != kBanding)
        return FALSE;
    // Erase before m_edge takes the release point, since the band on screen still ends at the old
    // edge.
    if (m_bandShown)
        DrawBand(hwnd);
    m_state = kIdle;
    m_edge = m;
    std::vector<IPoint2> points;
    if (getHitType() == HITTYPE_FENCE) {
        points = m_fence;
        points.push_back(m);
        // HitTest gets no point count, so the negative x marks the end. A press at (10,10), moves
        // to (20,10) and (20,20) and a release at (10,20) give those four points, then (-1,-1).
        points.push_back(IPoint2(-1, -1));
    } else {
        points = {m_anchor, m};
    }
    if (HitTest(vpt, points.data(), getHitType(), HIT_PRESS) && AnyHits(vpt)) {
        if (flags & MOUSE_ALT)
            DeSelect(vpt, TRUE);
        else
            Select(vpt, TRUE, (flags & MOUSE_CTRL) ? FALSE : TRUE, FALSE);
    } else if (!(flags & (MOUSE_CTRL | MOUSE_ALT))) {
        ClearSelection();
    }
    return FALSE;
}

int SelectionProcessor::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    // The view may be null and reaches the hooks that way, so a subclass must expect it. Each case
    // leaves by break, which keeps ReleaseView on every path.
    ViewExp* vpt = AcquireView(hwnd);
    int answer = TRUE;
    switch (msg) {
    case MOUSE_FREEMOVE: {
        IPoint2 p = m;
        const bool hit = HitTest(vpt, &p, HITTYPE_POINT, HIT_HOVER) && AnyHits(vpt);
        HCURSOR cursor = hit ? GetTransformCursor() : nullptr;
        SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
        break;
    }
    case MOUSE_POINT:
        // Point 0 is the press; any other number is handled as a release.
        answer = point == 0 ? OnPress(hwnd, vpt, flags, m) : OnRelease(hwnd, vpt, point, flags, m);
        break;
    case MOUSE_MOVE:
        if (m_state == kDragging) {
            answer = m_dragProc->proc(hwnd, MOUSE_MOVE, point, flags, m);
            if (!answer)
                EndDrag(true);
        } else if (m_state == kBanding) {
            if (m_bandShown)
                DrawBand(hwnd);
            m_edge = m;
            m_fence.push_back(m);
            DrawBand(hwnd);
        }
        break;
    case MOUSE_ABORT:
        if (m_state == kDragging) {
            // The drag procedure hears of the abort while the outer hold is still open; EndDrag
            // then cancels it.
            m_dragProc->proc(hwnd, MOUSE_ABORT, point, flags, m);
            EndDrag(false);
        } else if (m_state == kBanding && m_bandShown) {
            DrawBand(hwnd);
        }
        m_state = kIdle;
        answer = FALSE;
        break;
    case MOUSE_DBLCLICK:
        SelectChildren(vpt);
        break;
    case MOUSE_KEYBOARD:
        if (m_state == kDragging)
            answer = m_dragProc->proc(hwnd, msg, point, flags, m);
        break;
    }
    ReleaseView(vpt);
    return answer;
}
