#include <select/SelProcActions.h>

#include <select/NodeHitTest.h>
#include <select/NodeSelection.h>
#include <select/SelectCommands.h>
#include <select/SelectCursors.h>

#include <scene/BaseNode.h>

#include <services/ModeServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>

#include <drawsy/HitRegion.h>
#include <orvane/Hold.h>
#include <orvane/interact/HitFlags.h>
#include <quenta/MacroRecorder.h>

#include <cstdlib>

namespace {

const IPoint2 kNoPoint(-1, -1);
IPoint2 s_lastPoint = kNoPoint;

// Flags of a hit test that may pick the gizmo: a hover, and a press that
// then drags it.
constexpr int kGizmoHitFlags = HIT_HOVER | HIT_PRESS;

// Redraw, lock and group arguments of the processor's selection changes:
// no redraw (the mouse procedure redraws), the lock respected, closed
// groups whole, the named-selection field cleared.
constexpr int kNoRedraw = 0;
constexpr int kRespectLock = 0;
constexpr int kWholeGroups = 1;
constexpr int kClearNamedField = 1;
constexpr int kRedraw = 1;

Viewport* ViewportOf(ViewExp* vpt)
{
    return ViewportOfViewExp(vpt);
}

// Every node of the viewport's hit table, in the table's order.
Tab<INode*> HitNodes(Viewport* vp)
{
    Tab<INode*> nodes;
    for (const NodeHitEntry& hit : vp->GetNodeHitTable()) {
        INode* node = hit.node;
        nodes.Append(1, &node);
    }
    return nodes;
}

// A camera or light hit on its look-at part asks for its target too.
INode* TargetToSelectWith(INode* hit)
{
    auto* node = dynamic_cast<BaseNode*>(hit);
    if (!node || !(node->m_flags2 & NODE2_RENDER19))
        return nullptr;
    return hit->GetTarget();
}

int SelectionCount(const SelProcState& state)
{
    return state.selection ? state.selection->m_nodes.Count() : Selection::NodeSelGetCount();
}

} // namespace

namespace Selection {

int NextHitCycleIndex(int index, const IPoint2& last, const IPoint2& point, int type, int flags)
{
    const bool nearby = std::abs(point.x - last.x) <= kHitCycleReach && std::abs(point.y - last.y) <= kHitCycleReach;
    if (type != kHitRegionPoint || !nearby)
        return 0;
    return flags == 0 ? index + 1 : index;
}

void ResetSelProcLastPoint()
{
    s_lastPoint = kNoPoint;
}

void SelProcEndDrag(SelProcState& state)
{
    if (!state.gizmoMark)
        return;
    GizmoRestoreSnapState();
    state.gizmoMark = 0;
}

BOOL SelProcHitTest(SelProcState& state, ViewExp* vpt, IPoint2* p, int type, int flags)
{
    Viewport* vp = ViewportOf(vpt);
    if (!vp || !p)
        return FALSE;
    vp->hitCycleIndex = NextHitCycleIndex(vp->hitCycleIndex, s_lastPoint, p[0], type, flags);
    s_lastPoint = p[0];
    vp->ClearNodeHits();
    BOOL gizmoHit = FALSE;
    if (flags & kGizmoHitFlags) {
        gizmoHit = GizmoHitTestAxes(&p[0], vp, flags);
        if (gizmoHit && (flags & HIT_PRESS))
            state.gizmoMark = 1;
    }
    Selection::HitTestViewportNodes(vp, CmdGetTime(), type, flags, p, nullptr);
    return gizmoHit || vp->GetCurrentNodeHit() != nullptr;
}

int SelProcHitCount(ViewExp* vpt)
{
    Viewport* vp = ViewportOf(vpt);
    return vp ? vp->GetNodeHitCount() : 0;
}

HCURSOR SelProcCursor()
{
    return Selection::GetModeCursor(kSelectCursorSelect);
}

void SelProcSelect(SelProcState&, ViewExp* vpt, BOOL all, BOOL clear, BOOL invert)
{
    Viewport* vp = ViewportOf(vpt);
    const bool hits = vp && vp->GetNodeHitCount() > 0;
    if (clear && !invert) {
        if (hits) {
            // The selection that follows announces the change once.
            Selection::SetSelectionNotify(FALSE);
            Selection::ClearSelection(kNoRedraw, kRespectLock, kClearNamedField);
            Selection::SetSelectionNotify(TRUE);
        } else {
            Selection::ClearSelection(kRedraw, kRespectLock, kClearNamedField);
        }
    }
    if (!hits)
        return;
    if (!all) {
        INode* hit = vp->GetCurrentNodeHit();
        if (INode* target = TargetToSelectWith(hit)) {
            Tab<INode*> pair;
            pair.Append(1, &hit);
            pair.Append(1, &target);
            Selection::SelectNodes(pair, kNoRedraw, kRespectLock, kWholeGroups, kClearNamedField);
        } else {
            Selection::SelectNode(hit, kNoRedraw, kRespectLock, kWholeGroups);
        }
        return;
    }
    Tab<INode*> nodes = HitNodes(vp);
    if (!invert) {
        Selection::SelectNodes(nodes, kNoRedraw, kRespectLock, kWholeGroups, kClearNamedField);
        return;
    }
    // Decide every node before changing any, so one toggle does not see
    // the other's result.
    Tab<INode*> toSelect;
    Tab<INode*> toDeselect;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        if (Selection::IsNodeInSelection(node))
            toDeselect.Append(1, &node);
        else
            toSelect.Append(1, &node);
    }
    Selection::SelectNodes(toSelect, kNoRedraw, kRespectLock, kWholeGroups, kClearNamedField);
    Selection::DeselectNodes(toDeselect, kNoRedraw, kRespectLock, kWholeGroups, kClearNamedField);
}

void SelProcDeselect(SelProcState&, ViewExp* vpt, BOOL all)
{
    Viewport* vp = ViewportOf(vpt);
    if (!vp || vp->GetNodeHitCount() == 0)
        return;
    if (!all) {
        Selection::DeselectNode(vp->GetCurrentNodeHit(), kNoRedraw, kRespectLock, kWholeGroups);
        return;
    }
    Tab<INode*> nodes = HitNodes(vp);
    Selection::DeselectNodes(nodes, kNoRedraw, kRespectLock, kWholeGroups, kClearNamedField);
}

void SelProcClear(SelProcState& state)
{
    Selection::ClearSelection(kNoRedraw, kRespectLock, kClearNamedField);
    // A selection the clear left standing (a locked one) is recorded as
    // the user's request all the same.
    if (SelectionCount(state) > 0 && macroRecorder)
        macroRecorder->FunctionCall("clearSelection", 0, 0);
}

void SelProcSelectChildren(SelProcState&, ViewExp*)
{
    theHold.Begin();
    Selection::SelectChildrenCommand();
    theHold.Accept(kSelectChildrenUndoString);
}

} // namespace Selection
