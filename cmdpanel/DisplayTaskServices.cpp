// The Display task's operations of the command panel's service set.
#include <cmdpanel/intern/CmdPanelServicesImpl.h>

#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/intern/DisplayFilters.h>
#include <cmdpanel/intern/DisplayPicks.h>
#include <cmdpanel/intern/DisplayTask.h>

// Forwards the command panel's display services to the Display task, its filters and its pick
// commands, keeping no state of its own; only the refresh and the command sending choose what to
// do by whether a task is there.
BOOL CmdPanelServicesImpl::GetHideFrozenObjects()
{
    return GetDisplayTaskHideFrozen();
}

void CmdPanelServicesImpl::SetHideFrozenObjects(BOOL on)
{
    SetDisplayTaskHideFrozen(on);
}

void CmdPanelServicesImpl::UpdateDisplayTaskControls()
{
    // An existing task refreshes its own controls. Without one, but with a command panel frame,
    // only the kept summary and the floater are updated; with neither, nothing happens.
    if (DisplayTask* task = DisplayTaskIfMade())
        task->UpdateControls();
    else if (GetCommandPanelFrame())
        UpdateDisplayWithoutTask();
}

void CmdPanelServicesImpl::RefreshDisplayTask()
{
    // Both refresh services do the same work, so a change to UpdateDisplayTaskControls reaches
    // callers of either.
    UpdateDisplayTaskControls();
}

void CmdPanelServicesImpl::SendDisplayTaskCommand(int id, int code, HWND control)
{
    // The command is dropped when TheDisplayTask gives no task.
    if (DisplayTask* task = TheDisplayTask())
        task->SendCommand(id, code, control);
}

void CmdPanelServicesImpl::SetHideByCategory(int bits, int redraw, int undo, int deselect)
{
    DisplayFilters::SetHideByCategory(bits, redraw, undo, deselect);
}

void CmdPanelServicesImpl::SetHideCategoryAndFilter(int bits, int redraw, int index, int on)
{
    DisplayFilters::SetHideCategoryAndFilter(bits, redraw, index, on);
}

void CmdPanelServicesImpl::SetHideCategoryAndFilterList(int bits, int redraw, HWND list)
{
    DisplayFilters::SetHideCategoryAndFilterList(bits, redraw, list);
}

void CmdPanelServicesImpl::HideByName()
{
    // The four by-name services differ only in the ByName value they pass to one shared runner.
    DisplayPicks::RunByName(DisplayPicks::ByName::kHide);
}

void CmdPanelServicesImpl::UnhideByName()
{
    DisplayPicks::RunByName(DisplayPicks::ByName::kUnhide);
}

void CmdPanelServicesImpl::FreezeByName()
{
    DisplayPicks::RunByName(DisplayPicks::ByName::kFreeze);
}

void CmdPanelServicesImpl::UnfreezeByName()
{
    DisplayPicks::RunByName(DisplayPicks::ByName::kUnfreeze);
}

void CmdPanelServicesImpl::HideByHit()
{
    // The by-hit services likewise share ByHitCommand and differ in the ByHit value.
    DisplayPicks::ByHitCommand(DisplayPicks::ByHit::kHide);
}

void CmdPanelServicesImpl::FreezeByHit()
{
    DisplayPicks::ByHitCommand(DisplayPicks::ByHit::kFreeze);
}

void CmdPanelServicesImpl::UnfreezeByHit()
{
    DisplayPicks::ByHitCommand(DisplayPicks::ByHit::kUnfreeze);
}

void CmdPanelServicesImpl::CancelDisplayPickModes()
{
    DisplayPicks::CancelDisplayPickModes();
}
