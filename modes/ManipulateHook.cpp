// The manipulate mode's hook: hover, drag, cancel and double click on the
// manipulators, before the current mode's procedure sees the message.
#include <modes/ManipulateMode.h>
#include <modes/Playback.h>

#include <scene/BaseNode.h>
#include <scene/NodeDisplay.h>
#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <services/ModeServices.h>
#include <services/ViewExpAdapter.h>

#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/builtin/Manipulator.h>
#include <orvane/interact/ViewExp.h>

#include <drawsy/HitRegion.h>

#include <windowsx.h>

namespace {

// Redraw kinds: a drag's first step, a step, its end, a full redraw.
constexpr DWORD kHookRedrawBegin = 1;
constexpr DWORD kHookRedrawStep = kRedrawKindInteractive;
constexpr DWORD kHookRedrawEnd = kRedrawKindEnd;
constexpr DWORD kHookRedrawFull = kRedrawKindForced;
// Pixels around the mouse a manipulator still answers.
constexpr int kManipPickEpsilon = 4;
// The interface's cursor shown over a manipulator.
constexpr int kManipHoverCursor = 6;
constexpr const char* kManipUndoName = "Manipulate";

void HookRedraw(DWORD kind)
{
    if (Interface* ip = GetCOREInterface())
        ip->RedrawViewsAt(GetTimeAndPlayback().GetTime(), kind, nullptr);
}

// The first test is a range, so it relies on the command class values from MOVE_COMMAND to
// SELECT_COMMAND lying next to each other.
bool IsManipulatableClass(int modeClass)
{
    return (modeClass >= MOVE_COMMAND && modeClass <= SELECT_COMMAND) || modeClass == CREATE_COMMAND;
}

int ManipCurrentModeClass()
{
    Interface* ip = GetCOREInterface();
    CommandMode* mode = ip ? ip->GetCommandMode() : nullptr;
    return mode ? mode->Class() : 0;
}

// The working modes manipulators answer in (transforms, select, create).
bool Manipulatable()
{
    return IsManipulatableClass(ManipCurrentModeClass());
}

// An object still being made: the creation mode with its one new node.
bool CreationInProgress()
{
    // Needs exactly one selected node: an empty or larger selection means no half-made object,
    // even in creation mode.
    Interface* ip = GetCOREInterface();
    if (ManipCurrentModeClass() != CREATE_COMMAND || !ip || ip->GetSelNodeCount() != 1)
        return false;
    INode* node = ip->GetSelNode(0);
    Object* obj = node ? node->EvalWorldState(GetTimeAndPlayback().GetTime()).obj : nullptr;
    return obj && obj->TestObjectFlag(OBJECT_NOT_IN_NODE | OBJECT_BEING_CREATED);
}

// The hit with the smallest distance among those on manipulators (the
// first of equals).
ManipHitData* ClosestManipHit(HitLog& log)
{
    HitRecord* best = nullptr;
    // The dynamic_cast drops records with other hit data or none. Distances 5, 3 and 3 give the
    // second record, as an equal distance does not replace the best.
    for (HitRecord* rec = log.First(); rec; rec = rec->Next())
        if (dynamic_cast<ManipHitData*>(rec->m_hitData) && (!best || rec->m_distance < best->m_distance))
            best = rec;
    return best ? static_cast<ManipHitData*>(best->m_hitData) : nullptr;
}

void SelectManipulatedNode(INode* node, bool ctrl)
{
    Interface* ip = GetCOREInterface();
    if (!ip || !node)
        return;
    if (!ctrl)
        ip->SelectSceneNode(node, TRUE);
    else if (node->Selected())
        ip->DeselectSceneNode(node);
    else
        ip->SelectSceneNode(node, FALSE);
}

Manipulator* ManipOf(ManipHitData* hit)
{
    return hit ? hit->GetManip() : nullptr;
}

// Two null hits do not count as the same. Two parts of one manipulator differ as well, which lets
// OnIdleMove report a move from one part to the next.
bool SameHit(ManipHitData* a, ManipHitData* b)
{
    return a && b && a->GetManip() == b->GetManip() && a->GetPart() == b->GetPart();
}

} // namespace

LRESULT ManipulateMode::Hook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Alt hands the message on to the current mode, but only between drags; a drag under way keeps
    // getting its moves and its release whatever keys are down.
    if ((GetKeyState(VK_MENU) & 0x8000) && m_proc.idle)
        return 0;
    Interface* ip = GetCOREInterface();
    ViewExp* vpt = ip ? ip->GetViewExp(hwnd) : nullptr;
    if (!vpt)
        return 0;
    const IPoint2 m(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    LRESULT answer = 0;
    switch (msg) {
    case WM_MOUSEMOVE:
        answer = OnMove(vpt, m);
        break;
    case WM_LBUTTONDOWN:
        answer = OnPress(hwnd, vpt, m);
        break;
    case WM_LBUTTONUP:
        answer = OnRelease(vpt, m);
        break;
    case WM_LBUTTONDBLCLK:
        answer = OnDoubleClick(vpt, m, wParam);
        break;
    case WM_RBUTTONDOWN:
        answer = OnCancel(vpt, m);
        break;
    default:
        break;
    }
    // Every handler comes back to this point, so the view taken by GetViewExp is released once; a
    // return inside the switch would skip that.
    ip->ReleaseViewExp(vpt);
    return answer;
}

BOOL ManipulateMode::HitTest(ViewExp* vpt, IPoint2 m)
{
    if (!Manipulatable())
        return FALSE;
    // Capture without a drag of this mode belongs to some other interaction, or to a cancelled
    // drag whose button is still down; manipulators stay silent until it ends.
    if ((GetCapture() && m_proc.idle) || CreationInProgress())
        return FALSE;
    HitLog& log = vpt->GetSubObjHitList();
    log.Clear();
    HitRegion region;
    MakeHitRegion(region, kHitRegionPoint, kHitWindow, kManipPickEpsilon, &m);
    const BOOL answer = HitTestSceneNodes(GetScene(), GetTimeAndPlayback().GetTime(), kHitRegionPoint, kHitWindow,
                                          &region, kHitManipulatorsOnly, nullptr, ViewportOfViewExp(vpt), nullptr);
    m_proc.hover = false;
    ManipHitData* hit = ClosestManipHit(log);
    if (!hit) {
        log.Clear();
        return answer;
    }
    m_proc.hover = true;
    // The copy is taken before the log is cleared, as later messages need the hit. The mode owns
    // its copy, so the earlier one is deleted before it is replaced.
    ManipHitData* copy = hit->Copy();
    if (m_proc.hit)
        m_proc.hit->DeleteThis();
    m_proc.hit = copy;
    log.Clear();
    return TRUE;
}

LRESULT ManipulateMode::OnMove(ViewExp* vpt, IPoint2 m)
{
    if (m_proc.idle)
        return OnIdleMove(vpt, m);
    IPoint2 at = m;
    Interface* ip = GetCOREInterface();
    if (ip && ip->IsObjectSnapActive())
        vpt->SnapPoint(m, at, nullptr, 0);
    if (Manipulator* manip = ManipOf(m_proc.hit))
        manip->OnMouseMove(GetTimeAndPlayback().GetTime(), vpt, at, 0, m_proc.hit);
    HookRedraw(kHookRedrawStep);
    return 1;
}

LRESULT ManipulateMode::OnIdleMove(ViewExp* vpt, IPoint2 m)
{
    const bool wasOver = m_proc.hover;
    // HitTest deletes m_proc.hit when it finds a new one, so the old hit is copied here to compare
    // with and to pass to MouseLeavesObject. This method must delete the copy.
    ManipHitData* before = m_proc.hit ? m_proc.hit->Copy() : nullptr;
    Manipulator* beforeManip = ManipOf(before);
    const TimeValue t = GetTimeAndPlayback().GetTime();
    IPoint2 at = m;
    if (HitTest(vpt, m)) {
        Interface* ip = GetCOREInterface();
        if (HCURSOR cursor = ip ? ip->GetSysCursor(kManipHoverCursor) : nullptr)
            SetCursor(cursor);
    }
    const bool isOver = m_proc.hover;
    DWORD result = 0;
    // Moving straight from one hit to another sends the leave before the enter, and only the
    // enter's answer decides the redraw.
    if (wasOver && isOver && !SameHit(before, m_proc.hit)) {
        if (beforeManip)
            beforeManip->MouseLeavesObject(t, vpt, at, before);
        result = ManipOf(m_proc.hit)->MouseEntersObject(t, vpt, at, m_proc.hit);
    } else if (wasOver && !isOver) {
        if (beforeManip)
            result = beforeManip->MouseLeavesObject(t, vpt, at, before);
    } else if (!wasOver && isOver) {
        result = ManipOf(m_proc.hit)->MouseEntersObject(t, vpt, at, m_proc.hit);
    }
    if (before)
        before->DeleteThis();
    if (result == MANIP_REDRAW)
        HookRedraw(kHookRedrawFull);
    // Depends on the working mode alone: where manipulators answer, an idle move counts as handled
    // with or without a hit.
    return Manipulatable() ? 1 : 0;
}

LRESULT ManipulateMode::OnPress(HWND hwnd, ViewExp* vpt, IPoint2 m)
{
    if (!HitTest(vpt, m))
        return 0;
    m_proc.idle = 0;
    // The hold opens before OnButtonDown, so that whatever the manipulator records from the first
    // click on lies in the one step that OnRelease accepts or OnCancel drops.
    theHold.Begin();
    if (Manipulator* manip = ManipOf(m_proc.hit))
        manip->OnButtonDown(GetTimeAndPlayback().GetTime(), vpt, m, 0, m_proc.hit);
    HookRedraw(kHookRedrawBegin);
    m_captured = hwnd;
    SetCapture(hwnd);
    return 1;
}

LRESULT ManipulateMode::OnRelease(ViewExp* vpt, IPoint2 m)
{
    // Idle here means that the drag was cancelled or never began. OnCancel leaves the capture in
    // place, so it is given back when the button comes up, and the message goes on to the current
    // mode.
    if (m_proc.idle) {
        ReleaseOwnCapture();
        return 0;
    }
    HookRedraw(kHookRedrawEnd);
    if (Manipulator* manip = ManipOf(m_proc.hit))
        manip->OnButtonUp(GetTimeAndPlayback().GetTime(), vpt, m, 0, m_proc.hit);
    theHold.Accept(kManipUndoName);
    ReleaseOwnCapture();
    m_proc.idle = 1;
    return 1;
}

LRESULT ManipulateMode::OnCancel(ViewExp* vpt, IPoint2 m)
{
    if (m_proc.idle)
        return 0;
    // The manipulator hears of the button before the hold is cancelled, so changes it records on
    // release are dropped too.
    if (Manipulator* manip = ManipOf(m_proc.hit))
        manip->OnButtonUp(GetTimeAndPlayback().GetTime(), vpt, m, 0, m_proc.hit);
    theHold.Cancel();
    HookRedraw(kHookRedrawFull);
    m_proc.idle = 1;
    return 1;
}

LRESULT ManipulateMode::OnDoubleClick(ViewExp* vpt, IPoint2 m, WPARAM wParam)
{
    if (!HitTest(vpt, m))
        return 0;
    // The node is read from the manipulator before the selection changes: the selection notice
    // runs ClearAll, which deletes the hit and empties the tables, so manip must not be used after
    // the call.
    Manipulator* manip = ManipOf(m_proc.hit);
    SelectManipulatedNode(manip ? manip->GetINode() : nullptr, (wParam & MK_CONTROL) != 0);
    HookRedraw(kHookRedrawFull);
    return 1;
}

void ManipulateMode::ReleaseOwnCapture()
{
    // Capture may have passed to another window since the press; then only the note of it is
    // cleared. A second call does nothing.
    if (m_captured && GetCapture() == m_captured)
        ReleaseCapture();
    m_captured = nullptr;
}
