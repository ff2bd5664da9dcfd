// The Create task's operations of the command panel's service set.
#include <cmdpanel/intern/CmdPanelServicesImpl.h>

#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/intern/CreateTask.h>

namespace {

CreateTask* TheCreateTask()
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    return frame ? dynamic_cast<CreateTask*>(frame->GetCreateTask()) : nullptr;
}

} // namespace

ClassDesc* CmdPanelServicesImpl::CreateTaskActiveClass()
{
    CreateTask* task = TheCreateTask();
    return task ? task->ActiveClass() : nullptr;
}

BOOL CmdPanelServicesImpl::CreateTaskIsCreating()
{
    CreateTask* task = TheCreateTask();
    return task ? task->IsCreating() : FALSE;
}

void CmdPanelServicesImpl::StopCreating()
{
    if (CreateTask* task = TheCreateTask())
        task->StopCreating();
}

void CmdPanelServicesImpl::UpdateCreateTypeButtons()
{
    CreateTask* task = TheCreateTask();
    if (task && task->CurrentCategory() >= 0 && task->CurrentGroup() >= 0)
        task->UpdateCreateTypeButtons();
}

// The switch is the Create task's own; it stays on without a panel.
BOOL CmdPanelServicesImpl::GetStartNewShape()
{
    return CreateTaskStartNewShape() ? TRUE : FALSE;
}
