// The Hierarchy task's operations of the command panel's service set.
#include <cmdpanel/intern/CmdPanelServicesImpl.h>

#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/intern/HierarchyTask.h>

BOOL CmdPanelServicesImpl::IsPivotEditActive()
{
    return PivotEditActive();
}

// Runs on the IK sub-panel whether it is open or not.
void CmdPanelServicesImpl::ApplyIKCommand()
{
    if (HierarchyTask* task = TheHierarchyTask())
        task->IKPanel()->ApplyIK();
}

// A Hierarchy task not made yet has interactive IK off; every transform
// drag asks.
BOOL CmdPanelServicesImpl::HierarchyGetInteractiveIK()
{
    HierarchyTask* task = HierarchyTaskIfMade();
    return task ? task->HierarchyIsInteractiveIK() : FALSE;
}

void CmdPanelServicesImpl::HierarchySetInteractiveIK(BOOL on)
{
    if (HierarchyTask* task = TheHierarchyTask())
        task->HierarchySetInteractiveIK(on);
}

void CmdPanelServicesImpl::HierarchyToggleIKTerminator()
{
    if (HierarchyTask* task = TheHierarchyTask())
        task->HierarchyToggleIKTerminator();
}

// Every scene file holds the task's chunks: a run that opens or saves one
// need not make the task's windows.
IOResult CmdPanelServicesImpl::SaveHierarchyTask(ISave* isave)
{
    if (HierarchyTask* task = HierarchyTaskIfMade())
        return task->HierarchySave(isave);
    return GetCommandPanelFrame() ? SaveHierarchyWithoutTask(isave) : IO_OK;
}

IOResult CmdPanelServicesImpl::LoadHierarchyTask(ILoad* iload)
{
    if (HierarchyTask* task = HierarchyTaskIfMade())
        return task->HierarchyLoad(iload);
    return GetCommandPanelFrame() ? LoadHierarchyWithoutTask(iload) : IO_OK;
}
