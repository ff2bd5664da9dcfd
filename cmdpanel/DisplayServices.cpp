// The display attribute commands of the command panel's service set.
#include <cmdpanel/intern/CmdPanelServicesImpl.h>

#include <cmdpanel/intern/DisplayAttributes.h>

using DisplayAttrib::SelectionProperty;

// Forwards the display commands of the service set to the functions in DisplayAttrib and keeps no
// state of its own. Commands for the whole scene, for the selection and for a given list of nodes
// all pass through in the same way. Undo, redraw and selection handling are therefore not done
// here, and a change in behaviour belongs in DisplayAttrib. This particular command always
// deselects what it hides, while HideSelectedNodes leaves that choice to its caller.
void CmdPanelServicesImpl::HideSelection()
{
    DisplayAttrib::HideSelectedNodes(TRUE);
}

void CmdPanelServicesImpl::FreezeSelection()
{
    DisplayAttrib::FreezeSelection();
}

void CmdPanelServicesImpl::HideSelectedNodes(BOOL deselect)
{
    DisplayAttrib::HideSelectedNodes(deselect);
}

void CmdPanelServicesImpl::UnhideSelectedNodes()
{
    DisplayAttrib::UnhideSelectedNodes();
}

void CmdPanelServicesImpl::UnfreezeSelectedNodes()
{
    DisplayAttrib::UnfreezeSelectedNodes();
}

void CmdPanelServicesImpl::EnableBoxModeOnSelection()
{
    // The enable and disable commands share this one setter and differ only in the last argument.
    DisplayAttrib::SetSelectionProperty(SelectionProperty::kBoxMode, true);
}

void CmdPanelServicesImpl::DisableBoxModeOnSelection()
{
    DisplayAttrib::SetSelectionProperty(SelectionProperty::kBoxMode, false);
}

void CmdPanelServicesImpl::EnableBackfaceCullOnSelection()
{
    DisplayAttrib::SetSelectionProperty(SelectionProperty::kBackfaceCull, true);
}

void CmdPanelServicesImpl::DisableBackfaceCullOnSelection()
{
    DisplayAttrib::SetSelectionProperty(SelectionProperty::kBackfaceCull, false);
}

void CmdPanelServicesImpl::ShowTrajectoryOnSelection()
{
    // Trajectories go through a function of their own, not through SelectionProperty.
    DisplayAttrib::SetTrajectoryOnSelection(TRUE);
}

void CmdPanelServicesImpl::HideTrajectoryOnSelection()
{
    DisplayAttrib::SetTrajectoryOnSelection(FALSE);
}

void CmdPanelServicesImpl::EnableSeeThroughOnSelection()
{
    DisplayAttrib::SetSelectionProperty(SelectionProperty::kSeeThrough, true);
}

void CmdPanelServicesImpl::DisableSeeThroughOnSelection()
{
    DisplayAttrib::SetSelectionProperty(SelectionProperty::kSeeThrough, false);
}

void CmdPanelServicesImpl::EnableIgnoreExtentsOnSelection()
{
    DisplayAttrib::SetSelectionProperty(SelectionProperty::kIgnoreExtents, true);
}

void CmdPanelServicesImpl::DisableIgnoreExtentsOnSelection()
{
    DisplayAttrib::SetSelectionProperty(SelectionProperty::kIgnoreExtents, false);
}

void CmdPanelServicesImpl::ToggleEdgesOnlyOnSelection()
{
    // There is no separate on and off command here; DisplayAttrib decides the new state.
    DisplayAttrib::ToggleEdgesOnlyOnSelection();
}

void CmdPanelServicesImpl::ToggleVertexTicksOnSelection()
{
    DisplayAttrib::ToggleVertexTicksOnSelection();
}

void CmdPanelServicesImpl::UnhideAll()
{
    DisplayAttrib::UnhideAll();
}

void CmdPanelServicesImpl::HideUnselected()
{
    DisplayAttrib::HideUnselected();
}

void CmdPanelServicesImpl::FreezeUnselected()
{
    DisplayAttrib::FreezeUnselected();
}

void CmdPanelServicesImpl::UnfreezeAll()
{
    DisplayAttrib::UnfreezeAll();
}

void CmdPanelServicesImpl::UnhideAndUnfreezeNodes(Tab<INode*>& nodes)
{
    // Works on the caller's list, whatever is selected.
    DisplayAttrib::UnhideAndUnfreezeNodes(nodes);
}

BOOL CmdPanelServicesImpl::AnyNodeInDisplayState(int kind)
{
    // Takes the same state numbers that the by-hit table uses, such as 1 for frozen and 11 for
    // visible.
    return DisplayAttrib::AnyNodeInDisplayState(kind);
}

BOOL CmdPanelServicesImpl::NoOpenGroupSelected()
{
    return DisplayAttrib::NoOpenGroupSelected();
}
