// The Hierarchy task's operations of the command panel's service set.
#include <cmdpanel/intern/CmdPanelServicesImpl.h>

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

BOOL CmdPanelServicesImpl::HierarchyGetInteractiveIK()
{
    HierarchyTask* task = TheHierarchyTask();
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

IOResult CmdPanelServicesImpl::SaveHierarchyTask(ISave* isave)
{
    HierarchyTask* task = TheHierarchyTask();
    return task ? task->HierarchySave(isave) : IO_OK;
}

IOResult CmdPanelServicesImpl::LoadHierarchyTask(ILoad* iload)
{
    HierarchyTask* task = TheHierarchyTask();
    return task ? task->HierarchyLoad(iload) : IO_OK;
}
