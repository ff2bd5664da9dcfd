// select/'s answers to the selection processor's and the hit test's
// operations of services/SelectServices.h.
#include <select/AxisTripod.h>
#include <select/NodeHitTest.h>
#include <select/SelProcActions.h>
#include <select/SelectCursors.h>
#include <select/SelectFilters.h>
#include <select/SelectServicesImpl.h>

#include <services/StatusServices.h>

// ---- selection processor ----

void SelectServicesImpl::SelProcEndDrag(SelProcState& state)
{
    // The Selection:: qualifier is needed here and in the other forwards of the same name: an
    // unqualified name would find this member first and call it again without end.
    Selection::SelProcEndDrag(state);
}

BOOL SelectServicesImpl::SelProcHitTest(SelProcState& state, ViewExp* vpt, IPoint2* p, int type, int flags)
{
    // Fills the viewport's hit table, which the hit count, select and deselect calls below read,
    // so it has to run before them. A press that lands on the gizmo also sets the mark in state
    // that SelProcEndDrag later clears.
    return Selection::SelProcHitTest(state, vpt, p, type, flags);
}

int SelectServicesImpl::SelProcHitCount(ViewExp* vpt)
{
    return Selection::SelProcHitCount(vpt);
}

HCURSOR SelectServicesImpl::SelProcCursor()
{
    return Selection::SelProcCursor();
}

void SelectServicesImpl::SelProcSelect(SelProcState& state, ViewExp* vpt, BOOL all, BOOL clear, BOOL invert)
{
    // With clear set and nothing hit, the selection is cleared with a redraw; with invert set,
    // clear has no effect.
    Selection::SelProcSelect(state, vpt, all, clear, invert);
}

void SelectServicesImpl::SelProcDeselect(SelProcState& state, ViewExp* vpt, BOOL all)
{
    // An empty hit table leaves the selection as it is.
    Selection::SelProcDeselect(state, vpt, all);
}

void SelectServicesImpl::SelProcClear(SelProcState& state)
{
    Selection::SelProcClear(state);
}

void SelectServicesImpl::SelProcSelectChildren(SelProcState& state, ViewExp* vpt)
{
    // Neither argument affects the result: the action ignores both and runs the select-children
    // command as its own undo step.
    Selection::SelProcSelectChildren(state, vpt);
}

// ---- node hit test, cursors, selection filters and the axis tripod ----

INode* SelectServicesImpl::HitNodeAtPoint(HWND window, TimeValue t, int x, int y, int flags, HitNodeFilter* filter)
{
    return Selection::HitNodeAtPoint(window, t, x, y, flags, filter);
}

void SelectServicesImpl::SetSelectCursor(HWND window, TimeValue t, const IPoint2& point, int kind)
{
    Selection::SetSelectCursor(window, t, point, kind);
}

void SelectServicesImpl::RegisterSelectFilter(SelectFilterCallback* filter)
{
    Selection::RegisterSelectFilter(filter);
}

void SelectServicesImpl::UnRegisterSelectFilter(SelectFilterCallback* filter)
{
    Selection::UnRegisterSelectFilter(filter);
}

int SelectServicesImpl::SelectFilterComboCount()
{
    return FilterCombinationCount();
}

DWORD SelectServicesImpl::SelectFilterComboHitFlags(int combo)
{
    return FilterCombinationBits(combo);
}

BOOL SelectServicesImpl::SelectFilterEntryAccepts(int index, ULONG superClass, ULONG classA, ULONG classB, INode*)
{
    // The node is left unnamed because only the super class and the two class numbers decide the
    // answer.
    return SelectFilterClassAccepts(index, superClass, classA, classB);
}

void SelectServicesImpl::ShowAxisTripod()
{
    Selection::ShowAxisTripod();
}

void SelectServicesImpl::HideAxisTripod()
{
    Selection::HideAxisTripod();
}

BOOL SelectServicesImpl::IsAxisTripodShown()
{
    return Selection::IsAxisTripodShown();
}

void SelectServicesImpl::ClearGizmoHighlight()
{
    Selection::ClearGizmoHighlight();
}
