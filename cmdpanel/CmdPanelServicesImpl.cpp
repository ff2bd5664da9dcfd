#include <cmdpanel/intern/CmdPanelServicesImpl.h>

#include <cmdpanel/CmdPanelSubsystem.h>
#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/CommandPanelTask.h>

#include <cmdpanel/HierarchyTask.h>
#include <cmdpanel/ModifyTask.h>
#include <cmdpanel/intern/ModifyTask.h>
#include <cmdpanel/intern/UtilTask.h>
#include <cmdpanel/MotionTask.h>
#include <cmdpanel/RollupContainer.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <orvane/BaseObject.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/controls/UIServices.h>
#include <lexari/ResourceManager.h>

#include <string>

namespace {

CmdPanelServicesImpl s_cmdPanelServices;

// The redraw after a sub-object level cycle: interactive.
constexpr int kCycleRedrawMode = 2;

CommandPanelTask* CurrentTask()
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    return frame ? frame->GetCurrentTask() : nullptr;
}

HWND PanelWindow()
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    return frame ? frame->GetCommandPanelWindow() : nullptr;
}

CommandPanelTask* ModifyTaskOfPanel()
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    return frame ? frame->GetModifyTask() : nullptr;
}

// The non-uniform scale question: three texts joined, under the program's
// name, with its help topic.
constexpr int kNonUniformScaleText = 20917;
constexpr int kProductNameText = 60218;
constexpr DWORD kNonUniformScaleHelp = 5065;

// Runs `call` on the current task when there is one.
template <class Call> void OnCurrentTask(Call call)
{
    if (CommandPanelTask* task = CurrentTask())
        call(*task);
}

} // namespace

void InstallCmdPanelSubsystem()
{
    InstallCmdPanelServices(&s_cmdPanelServices);
}

// ---- command panel frame and its current object ----

Object* CmdPanelServicesImpl::CommandPanelCurrentObject()
{
    BaseObject* edited = nullptr;
    OnCurrentTask([&edited](CommandPanelTask& task) { edited = task.TaskGetEditedObject(); });
    return dynamic_cast<Object*>(edited);
}

HWND CmdPanelServicesImpl::GetCommandPanelWindow()
{
    return PanelWindow();
}

int CmdPanelServicesImpl::GetCurrentTaskId()
{
    return GetCommandPanelFrame() ? GetPanelTaskId() : 0;
}

// ---- Modify task ----

// The Modify task's level, whichever task is current.
int CmdPanelServicesImpl::GetModifyPanelSubObjectLevel()
{
    // A Modify task not made yet is at object level; views ask at every
    // redraw.
    CommandPanelTask* modify = MadeTaskOfFrame(kModifyTaskId);
    return modify ? modify->TaskGetSubObjectLevel() : 0;
}

// Before a non-uniform scale mode: at object level, and while the user has
// not switched the warning off, the question with its "do not show again"
// box; a checked box switches the warning off whatever the answer.
BOOL CmdPanelServicesImpl::ConfirmNonUniformScale()
{
    if (GetModifyPanelSubObjectLevel() != 0 || !GetNUMessagePref())
        return TRUE;
    std::string text;
    for (int id : {kNonUniformScaleText, kNonUniformScaleText + 1, kNonUniformScaleText + 2})
        if (const char* part = getResMgr()->getString(id))
            text += part;
    char caption[64] = {};
    LoadStringA(GetModuleHandleA(nullptr), kProductNameText, caption, sizeof caption);
    Interface* ip = GetCOREInterface();
    DWORD word = kNonUniformScaleHelp;
    const int answer = KivMsgBoxEx(ip ? ip->GetMainWindow() : nullptr, text.c_str(), caption,
                                   MB_YESNO | MB_ICONQUESTION | MB_HELP, KIVMB_DONTSHOWAGAIN, &word);
    if (word == KIVMB_DONTSHOWAGAIN)
        SetNUMessagePref(FALSE);
    return answer == IDYES ? TRUE : FALSE;
}

// The Modify task's show-dependencies switch is its edit-notify switch: the
// objects that depend on the edited one show while it is on.
BOOL CmdPanelServicesImpl::ModifyGetShowDependencies()
{
    // A Modify task not made yet has the switch off.
    auto* task = dynamic_cast<ModifyTaskInterface*>(MadeTaskOfFrame(kModifyTaskId));
    return task ? task->TaskGetEditNotify() : FALSE;
}

void CmdPanelServicesImpl::ModifySetShowDependencies(BOOL on)
{
    if (auto* task = dynamic_cast<ModifyTaskInterface*>(ModifyTaskOfPanel()))
        task->TaskSetEditNotify(on ? 1 : 0);
}

void CmdPanelServicesImpl::BindSelectionToSpaceWarp(INode* warp)
{
    if (auto* task = dynamic_cast<ModifyTaskInterface*>(ModifyTaskOfPanel()))
        task->TaskBindSpaceWarp(warp);
}

void CmdPanelServicesImpl::HierarchyBindToNode(INode* node)
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    if (auto* task = dynamic_cast<HierarchyTaskInterface*>(frame ? frame->GetHierarchyTask() : nullptr))
        task->HierarchyBindFollowObject(node);
}

void CmdPanelServicesImpl::ModifyStepStackSelection(int up)
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    if (CommandPanelTask* modify = frame ? frame->GetModifyTask() : nullptr)
        StepModifyTaskStack(*modify, up);
}

void CmdPanelServicesImpl::ModifyCollapseStack(INodeTab& nodes, BOOL noWarning)
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    if (auto* task = dynamic_cast<ModifyTask*>(frame ? frame->GetModifyTask() : nullptr))
        task->ModifyCollapseStack(nodes, noWarning);
}

int CmdPanelServicesImpl::ModifyCollapseStackTo(INodeTab& nodes, int entry, BOOL noWarning)
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    auto* task = dynamic_cast<ModifyTask*>(frame ? frame->GetModifyTask() : nullptr);
    return task ? task->ModifyCollapseStackTo(nodes, entry, noWarning) : 0;
}

int CmdPanelServicesImpl::ModifyConvertToBaseObject(int conversion, INodeTab& nodes)
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    auto* task = dynamic_cast<ModifyTask*>(frame ? frame->GetModifyTask() : nullptr);
    return task ? task->ModifyConvertToBaseObject(Class_ID(static_cast<ULONG>(conversion), 0), nodes) : 0;
}

void StepModifyTaskStack(CommandPanelTask& modifyTask, int up)
{
    if (auto* task = dynamic_cast<ModifyTaskInterface*>(&modifyTask))
        task->TaskStepStackLevel(up ? TRUE : FALSE);
}

// ---- Utilities task ----

int CmdPanelServicesImpl::UtilOpenByName(const char* name, const char* argument)
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    auto* task = dynamic_cast<UtilTask*>(frame ? frame->GetUtilTask() : nullptr);
    return task && task->OpenUtilityByName(name, argument) ? 1 : 0;
}

void CmdPanelServicesImpl::UtilCloseCurrent()
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    if (auto* task = dynamic_cast<UtilTask*>(frame ? frame->GetUtilTask() : nullptr))
        task->CloseUtility();
}

// ---- current task operations ----

void CmdPanelServicesImpl::TaskBeforeUndo()
{
    OnCurrentTask([](CommandPanelTask& task) { task.TaskBeforeUndo(); });
}

void CmdPanelServicesImpl::TaskAfterUndo()
{
    OnCurrentTask([](CommandPanelTask& task) { task.TaskAfterUndo(); });
}

void CmdPanelServicesImpl::TaskBeforeRedo()
{
    OnCurrentTask([](CommandPanelTask& task) { task.TaskBeforeRedo(); });
}

void CmdPanelServicesImpl::TaskAfterRedo()
{
    OnCurrentTask([](CommandPanelTask& task) { task.TaskAfterRedo(); });
}

int CmdPanelServicesImpl::TaskGetSubObjectLevel()
{
    CommandPanelTask* task = CurrentTask();
    return task ? task->TaskGetSubObjectLevel() : 0;
}

void CmdPanelServicesImpl::TaskActivateNamedSubSet(const char* name)
{
    OnCurrentTask([name](CommandPanelTask& task) { task.TaskActivateNamedSubSel(name); });
}

void CmdPanelServicesImpl::TaskNewNamedSubSet(const char* name)
{
    OnCurrentTask([name](CommandPanelTask& task) { task.TaskNewNamedSubSel(name); });
}

// The main toolbar's named-selection list at a sub-object level: the object
// the current task edits fills it with its own sets, as it does when they
// change.  Only the Modify task edits an object.
void CmdPanelServicesImpl::TaskFillNamedSelList()
{
    OnCurrentTask([](CommandPanelTask& task) {
        if (BaseObject* edited = task.TaskGetEditedObject())
            edited->SetupNamedSelDropDown();
    });
}

int CmdPanelServicesImpl::TaskGetNumSubObjectNamedSets()
{
    CommandPanelTask* task = CurrentTask();
    return task ? task->TaskGetNumSubObjectNamedSets() : 0;
}

void CmdPanelServicesImpl::TaskGetSubObjectNamedSetName(int index, char* name, int size)
{
    if (!name || size <= 0)
        return;
    name[0] = '\0';
    CommandPanelTask* task = CurrentTask();
    if (!task)
        return;
    const CStr setName = task->TaskGetSubObjectNamedSetName(index);
    lstrcpynA(name, setName.data(), size);
}

void CmdPanelServicesImpl::TaskRenameSubObjectNamedSet(int index, const char* newName)
{
    OnCurrentTask([index, newName](CommandPanelTask& task) { task.TaskRenameSubObjectNamedSet(index, newName); });
}

void CmdPanelServicesImpl::TaskCombineSubObjectNamedSets(const char* newName, const int* sets, int count, int operation)
{
    OnCurrentTask([&](CommandPanelTask& task) { task.TaskCombineSubObjectNamedSets(newName, sets, count, operation); });
}

void CmdPanelServicesImpl::TaskRemoveNamedSubSel(const char* name)
{
    OnCurrentTask([name](CommandPanelTask& task) { task.TaskRemoveNamedSubSel(name); });
}

void CmdPanelServicesImpl::TaskSubObjectNamedSetsChanged()
{
    OnCurrentTask([](CommandPanelTask& task) { task.TaskSubObjectNamedSetsChanged(); });
}

// ---- command panel frame: window and layout ----

CommandPanelFrame* CmdPanelServicesImpl::NewCommandPanelFrame(HWND parent, DWORD)
{
    return ::NewCommandPanelFrame(parent);
}

HWND CmdPanelServicesImpl::CommandPanelGetWindow()
{
    return PanelWindow();
}

DWORD CmdPanelServicesImpl::GetCommandPanelWord()
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    return frame ? frame->GetReservedWordA() : 0;
}

// A front end that lays the panel out its own way shows no task tabs.
void CmdPanelServicesImpl::CommandPanelFrontEndOp()
{
    if (CommandPanelFrame* frame = GetCommandPanelFrame())
        frame->HideTaskTabs();
}

// ---- current task ----

void CmdPanelServicesImpl::TaskSubObjectCommand()
{
    OnCurrentTask([](CommandPanelTask& task) { task.TaskToggleSubObjectMode(); });
}

void CmdPanelServicesImpl::CycleSubObjectLevel()
{
    OnCurrentTask([](CommandPanelTask& task) { CycleTaskSubObjectLevel(task); });
}

void CycleTaskSubObjectLevel(CommandPanelTask& task)
{
    const int count = task.TaskGetNumSubObjectLevels();
    if (count <= 0)
        return;
    task.TaskSetSubObjectLevel(task.TaskGetSubObjectLevel() % count + 1, FALSE);
    if (HWND view = GetViewportWindow(GetActiveViewportIndex()))
        SetFocus(view);
    if (Interface* ip = GetCOREInterface())
        ip->RedrawViewsAt(ip->GetTime(), kCycleRedrawMode, nullptr);
}

// ---- current task: sub-object levels and the dependency switch ----

void CmdPanelServicesImpl::TaskSetSubObjectLevel(int level, BOOL force)
{
    OnCurrentTask([level, force](CommandPanelTask& task) { task.TaskSetSubObjectLevel(level, force); });
}

BaseObject* CmdPanelServicesImpl::TaskGetEditedObject()
{
    CommandPanelTask* task = CurrentTask();
    return task ? task->TaskGetEditedObject() : nullptr;
}

void CmdPanelServicesImpl::TaskSetCurEditObject(BaseObject* object, INode* hintNode)
{
    if (CommandPanelTask* task = CurrentTask())
        task->TaskSetCurEditObject(object, hintNode);
}

BOOL CmdPanelServicesImpl::TaskIsEditedObject(BaseObject* object)
{
    CommandPanelTask* task = CurrentTask();
    return task && task->TaskIsEditedObject(object);
}

// The sub-object level menu names each level by its type; a type the
// object does not have gets an empty name.
const char* CmdPanelServicesImpl::GetSubObjectTypeName(BaseObject* object, int index)
{
    SubObjType* type =
        object && index >= 0 && index < object->NumSubObjTypes() ? object->GetSubObjType(index) : nullptr;
    const char* name = type ? type->GetName() : nullptr;
    return name ? name : "";
}

// ---- tasks of the main window ----

int CmdPanelServicesImpl::GetCurrentTask()
{
    return GetCurrentTaskId();
}

// ---- command modes: the task's notices ----

void CmdPanelServicesImpl::TaskCommandModeChanged(CommandMode* oldMode, CommandMode* newMode)
{
    OnCurrentTask([oldMode, newMode](CommandPanelTask& task) { task.TaskCommandModeChanged(oldMode, newMode); });
}

// ---- scene open and merges: the current task's edited objects ----

void CmdPanelServicesImpl::TaskEndEditing()
{
    OnCurrentTask([](CommandPanelTask& task) { task.TaskEndEditing(); });
}

void CmdPanelServicesImpl::TaskBeginEditing()
{
    OnCurrentTask([](CommandPanelTask& task) { task.TaskBeginEditing(); });
}

void CmdPanelServicesImpl::MotionTaskEndEditing()
{
    if (CommandPanelTask* motion = MadeTaskOfFrame(kMotionTaskId))
        motion->TaskEndEditing();
}

void CmdPanelServicesImpl::MotionTaskBeginEditing()
{
    if (CommandPanelTask* motion = MadeTaskOfFrame(kMotionTaskId))
        motion->TaskBeginEditing();
}

// ---- scene reset ----

void CmdPanelServicesImpl::TaskReset(int taskId)
{
    if (CommandPanelTask* task = GetPanelTask(taskId))
        task->TaskReset();
}

// ---- viewports: the current task's part in a right-click ----

// Of the tasks only the Motion task claims a right-click, on a trajectory
// key at its key level.
int CmdPanelServicesImpl::CommandPanelRightClick(HWND window, int x, int y, int flags)
{
    auto* motion = dynamic_cast<MotionTaskInterface*>(CurrentTask());
    const int index = motion && window ? FindViewportIndex(window) : -1;
    Viewport* vp = index >= 0 ? GetLayoutViewport(index) : nullptr;
    if (!vp)
        return 0;
    ViewExpAdapter view(vp);
    return motion->TaskRightClickHitTest(&view, IPoint2(x, y), flags);
}

// ---- current task: sub-object selection commands ----

void CmdPanelServicesImpl::TaskSelectAllSubObjects()
{
    OnCurrentTask([](CommandPanelTask& task) { task.TaskSelectionOpA(); });
}

void CmdPanelServicesImpl::TaskSelectNoSubObjects()
{
    OnCurrentTask([](CommandPanelTask& task) { task.TaskSelectionOpB(); });
}

void CmdPanelServicesImpl::TaskInvertSubObjectSelection()
{
    OnCurrentTask([](CommandPanelTask& task) { task.TaskSelectionOpC(); });
}

// ---- transform axes: sub-object axes of the current task ----

void CmdPanelServicesImpl::TaskGetSubObjectCenters(int node, SubObjectAxisCallback* callback)
{
    OnCurrentTask([node, callback](CommandPanelTask& task) { task.TaskGetSubObjectCenters(callback, node); });
}

void CmdPanelServicesImpl::TaskGetSubObjectTMs(int node, SubObjectAxisCallback* callback)
{
    OnCurrentTask([node, callback](CommandPanelTask& task) { task.TaskGetSubObjectTMs(callback, node); });
}

// ---- current task: transforms of the sub-object selection ----
// The task's part matrix is its own business (it takes the edited
// object's); the rotation goes as the angle-axis and its quaternion.

void CmdPanelServicesImpl::TaskMoveSubObjects(TimeValue t, Matrix3& axis, Point3& offset)
{
    OnCurrentTask([&](CommandPanelTask& task) {
        Matrix3 part(1);
        task.TaskMoveSubObjects(t, part, axis, offset, FALSE);
    });
}

void CmdPanelServicesImpl::TaskRotateSubObjects(TimeValue t, Matrix3& axis, AngAxis& rotation)
{
    OnCurrentTask([&](CommandPanelTask& task) {
        Matrix3 part(1);
        Quat q(rotation);
        task.TaskRotateSubObjects(t, part, axis, q, rotation, FALSE);
    });
}

void CmdPanelServicesImpl::TaskScaleSubObjects(TimeValue t, Matrix3& axis, Point3& factors)
{
    OnCurrentTask([&](CommandPanelTask& task) {
        Matrix3 part(1);
        task.TaskScaleSubObjects(t, part, axis, factors, FALSE);
    });
}

void CmdPanelServicesImpl::TaskTransformBegin(TimeValue t)
{
    OnCurrentTask([t](CommandPanelTask& task) { task.TaskTransformBegin(t); });
}

void CmdPanelServicesImpl::TaskTransformHeld(TimeValue t)
{
    OnCurrentTask([t](CommandPanelTask& task) { task.TaskTransformHeld(t); });
}

void CmdPanelServicesImpl::TaskTransformEnd(TimeValue t)
{
    OnCurrentTask([t](CommandPanelTask& task) { task.TaskTransformEnd(t); });
}

void CmdPanelServicesImpl::TaskTransformEnded(TimeValue t)
{
    OnCurrentTask([t](CommandPanelTask& task) { task.TaskTransformEnded(t); });
}

void CmdPanelServicesImpl::TaskTransformCancel(TimeValue t)
{
    OnCurrentTask([t](CommandPanelTask& task) { task.TaskTransformCancel(t); });
}

// ---- command panel frame: its tasks and its end ----

CommandPanelTask* CmdPanelServicesImpl::GetCurrentPanelTask()
{
    return CurrentTask();
}

// Where plug-ins' pages go through the application interface.
IRollupWindow* CmdPanelServicesImpl::CurrentTaskRollupWindow()
{
    CommandPanelTask* task = CurrentTask();
    return task ? task->TaskGetRollupWindow() : nullptr;
}

CommandPanelTask* CmdPanelServicesImpl::GetPanelTask(int taskId)
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    return frame ? frame->TaskAtIndex(taskId - kCreateTaskId) : nullptr;
}

void CmdPanelServicesImpl::DeleteCommandPanelFrame(CommandPanelFrame* frame)
{
    delete frame;
}
