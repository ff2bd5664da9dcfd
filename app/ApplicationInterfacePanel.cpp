// The application interface's positions for the command panel and the main
// toolbar: the current task's sub-object level, the Modify task, the
// selection lock, the transform buttons, the task switch, the Animate
// button, the display filters and the transform axes.
//
// A position that asks the current task answers 0 (or does nothing) while
// the panel has no task.
#include <app/ApplicationInterface.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>

#include <cmdpanel/ModifyTask.h>
#include <scene/Scene.h>
#include <services/AnimationServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <viewport/ViewPanel.h>

#include <drawsy/HitRegion.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/ModContextList.h>
#include <orvane/NodeDisplay.h>
#include <orvane/Object.h>

namespace {

// Posted to the main window: the current task refills its named
// sub-object selections.
constexpr UINT kSubObjectNamedSelRefresh = 37679;

constexpr int kPanelFirstTaskId = 60000;
constexpr int kPanelTasks = 6;
constexpr int kPanelModifyTaskId = 60001;
constexpr int kPanelDisplayTaskId = 60004;
// Commands 300-305 switch the command panel to tasks 1-6.
constexpr int kFirstTaskSwitchCommand = 300;
constexpr WORD kTaskSwitchNotification = 1;

// The toolbar's transform buttons by the interface's button kinds 1-6; the
// three scale kinds share one flyout button.
constexpr int kToolButtonCommands[] = {50001, 50002, 50003, 50003, 50003, 50027};
constexpr int kFirstToolButtonKind = 1;
constexpr int kLastToolButtonKind = 6;
constexpr int kLastRememberedKind = 5;
// The enable words of kinds 1, 2 and 3-5, each enabled at start.
int s_toolButtonEnabled[3] = {1, 1, 1};

constexpr int kAnimateButtonCommand = 50024;

// The selection-filter list: six fixed filters, then two dividers around
// the combinations entry before the stored filters.

// The points a hit region was made from, as the objects' hit tests take
// them: a point, two corners, a centre and an edge point, or the fence's
// own list.  Null for a region of no kind.
IPoint2* HitRegionPoints(const HitRegion& region, IPoint2 (&points)[2])
{
    switch (region.type) {
    case kHitRegionPoint:
        points[0] = IPoint2(region.point.x, region.point.y);
        return points;
    case kHitRegionRect:
        points[0] = IPoint2(region.rect.left, region.rect.top);
        points[1] = IPoint2(region.rect.right, region.rect.bottom);
        return points;
    case kHitRegionCircle:
        points[0] = IPoint2(region.center.x, region.center.y);
        points[1] = IPoint2(region.center.x + region.radius, region.center.y);
        return points;
    case kHitRegionFence:
        return const_cast<IPoint2*>(region.fence);
    default:
        return nullptr;
    }
}

CommandPanelTask* PanelCurrentTask()
{
    return GetCurrentPanelTask();
}

ModifyTaskInterface* PanelModifyTask()
{
    return dynamic_cast<ModifyTaskInterface*>(GetPanelTask(kPanelModifyTaskId));
}

int ToolButtonCommand(int kind)
{
    return kind >= kFirstToolButtonKind && kind <= kLastToolButtonKind ? kToolButtonCommands[kind - 1] : 0;
}

int& ToolButtonEnableWord(int kind)
{
    return s_toolButtonEnabled[kind < 3 ? kind - 1 : 2];
}

DisplayFilterCallback* DisplayFilterAt(int index)
{
    Scene* scene = ::GetScene();
    if (!scene || index < 0 || index >= static_cast<int>(scene->displayFilters.size()))
        return nullptr;
    return scene->displayFilters[static_cast<size_t>(index)];
}

// The node's index in the selection, or -1.
int SelectionIndexOf(INode* node)
{
    NodeSelection* selection = GetSelectionSet();
    const int count = node ? NodeSelGetCount(selection) : 0;
    for (int i = 0; i < count; ++i) {
        if (NodeSelGetNode(selection, i) == node)
            return i;
    }
    return -1;
}

} // namespace

// ---- 107-109: named selection sets ----

void ApplicationInterface::ClearCurNamedSelSet()
{
    MainToolbarClearNamedSelSetField();
}

void ApplicationInterface::SetCurNamedSelSet(const char* name)
{
    MainToolbarSetNamedSelSetField(name);
}

int ApplicationInterface::RequestSubObjNamedSelRefresh()
{
    return PostMessageA(GetAppWindow(), kSubObjectNamedSelRefresh, 0, 0);
}

// ---- 110-113: the current task ----

int ApplicationInterface::GetSubObjectLevel()
{
    CommandPanelTask* task = PanelCurrentTask();
    return task ? task->TaskGetSubObjectLevel() : 0;
}

int ApplicationInterface::SetSubObjectLevel(int level, BOOL force)
{
    CommandPanelTask* task = PanelCurrentTask();
    if (!task)
        return 0;
    task->TaskSetSubObjectLevel(level, force);
    return 1;
}

int ApplicationInterface::GetNumSubObjectLevels()
{
    CommandPanelTask* task = PanelCurrentTask();
    return task ? task->TaskGetNumSubObjectLevels() : 0;
}

int ApplicationInterface::PassTaskText(const char* text)
{
    CommandPanelTask* task = PanelCurrentTask();
    if (!task)
        return 0;
    task->TaskPassText(text);
    return 1;
}

int ApplicationInterface::GetTaskOption()
{
    CommandPanelTask* task = PanelCurrentTask();
    return task ? task->TaskSubObjectSwitch() : 0;
}

// ---- 115, 116, 118, 125-127: the Modify task ----

void ApplicationInterface::InvalidateModifyStack()
{
    if (ModifyTaskInterface* modify = PanelModifyTask())
        modify->TaskRequestStackRebuild();
}

int ApplicationInterface::PassModifyText(const char* text)
{
    ModifyTaskInterface* modify = PanelModifyTask();
    if (!modify)
        return 0;
    modify->TaskPassModifyText(text);
    return 1;
}

// The contexts and nodes of the Modify task's current stack entry; 0
// without a Modify task.
int ApplicationInterface::GetModContexts(ModContextList& contexts, INodeTab& nodes)
{
    ModifyTaskInterface* modify = PanelModifyTask();
    if (!modify)
        return 0;
    modify->TaskGetModContexts(contexts, nodes);
    return 1;
}

// The current task hit-tests its sub-objects against the region's points.
BOOL ApplicationInterface::SubObHitTest(TimeValue t, int type, int crossing, int flags, const HitRegion* region,
                                        ViewExp* view)
{
    CommandPanelTask* task = PanelCurrentTask();
    if (!task || !region)
        return FALSE;
    IPoint2 points[2];
    IPoint2* regionPoints = HitRegionPoints(*region, points);
    return regionPoints && task->TaskHitTestSubObjects(t, type, crossing, flags, regionPoints, view) ? TRUE : FALSE;
}

Object* ApplicationInterface::GetCurEditObject()
{
    ModifyTaskInterface* modify = PanelModifyTask();
    return modify ? dynamic_cast<Object*>(modify->TaskGetEditedObject()) : nullptr;
}

int ApplicationInterface::EnableShowEndResult(BOOL available)
{
    ModifyTaskInterface* modify = PanelModifyTask();
    if (!modify)
        return 0;
    modify->EnableShowEndResult(available);
    return 1;
}

BOOL ApplicationInterface::GetShowEndResult()
{
    ModifyTaskInterface* modify = PanelModifyTask();
    return modify ? modify->TaskGetShowEndResult() : FALSE;
}

int ApplicationInterface::SetShowEndResult(BOOL on)
{
    ModifyTaskInterface* modify = PanelModifyTask();
    if (!modify)
        return 0;
    modify->SetShowEndResult(on);
    return 1;
}

// ---- 120-122, 128: the selection ----

BOOL ApplicationInterface::IsSelectionLocked()
{
    return NodeSelIsLocked();
}

void ApplicationInterface::LockSelection()
{
    NodeSelLock();
}

void ApplicationInterface::UnlockSelection()
{
    NodeSelUnlock();
}

BOOL ApplicationInterface::GetCrossing()
{
    Application* app = GetApplication();
    return app ? app->m_crossing : FALSE;
}

// ---- 129-132: the toolbar's transform buttons and the undo entries ----

void ApplicationInterface::SetToolButtonState(int kind, BOOL checked)
{
    if (const int command = ToolButtonCommand(kind))
        MainToolbarSetButtonCheck(command, checked);
}

BOOL ApplicationInterface::GetToolButtonState(int kind)
{
    const int command = ToolButtonCommand(kind);
    return command ? MainToolbarIsButtonChecked(command) : FALSE;
}

int ApplicationInterface::EnableToolButton(int kind, BOOL enable)
{
    const int command = ToolButtonCommand(kind);
    if (!command)
        return kind - 1;
    if (kind <= kLastRememberedKind)
        ToolButtonEnableWord(kind) = enable ? 1 : 0;
    return MainToolbarEnableButton(command, enable);
}

void ApplicationInterface::EnableUndo(BOOL enable)
{
    if (enable)
        EnableUndoMenu();
    else
        DisableUndoMenu();
}

// ---- 133, 134: the command panel's task ----

int ApplicationInterface::GetCommandPanelTaskMode()
{
    const int id = GetPanelTaskId();
    return id >= kPanelFirstTaskId && id < kPanelFirstTaskId + kPanelTasks ? id - kPanelFirstTaskId + 1 : 0;
}

int ApplicationInterface::SetCommandPanelTaskMode(int mode)
{
    if (mode < 1 || mode > kPanelTasks)
        return mode - 1;
    const WPARAM command = MAKEWPARAM(kFirstTaskSwitchCommand + mode - 1, kTaskSwitchNotification);
    return static_cast<int>(SendMessageA(GetAppWindow(), WM_COMMAND, command, 0));
}

// ---- 137-139: the Animate button ----

int ApplicationInterface::SetAnimateButtonEnabled(BOOL enable)
{
    EnableAnimateButton(enable);
    return 1;
}

BOOL ApplicationInterface::IsAnimateButtonEnabled()
{
    return ::IsAnimateButtonEnabled();
}

int ApplicationInterface::SetAnimateButtonState(BOOL on)
{
    SetAnimateMode(on ? 1 : 0);
    SetTimePanelButtonState(kAnimateButtonCommand, GetAnimateMode());
    ViewPanel* views = GetViewportLayout();
    if (HWND window = views ? views->GetWindow() : nullptr) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    return 1;
}

// ---- 153: the selection filter ----

// The toolbar already gives the filters after its dividers as their
// interface index (the list entry less the three dividing entries).
int ApplicationInterface::GetSelectFilter()
{
    return MainToolbarGetSelectFilter();
}

// ---- 157-161: the display filters ----

BOOL ApplicationInterface::GetDisplayFilter(int index)
{
    DisplayFilterCallback* filter = DisplayFilterAt(index);
    return filter ? filter->on : FALSE;
}

void ApplicationInterface::SetDisplayFilter(int index, BOOL on)
{
    if (!DisplayFilterAt(index))
        return;
    const int hasDisplayTask = GetPanelTask(kPanelDisplayTaskId) != nullptr;
    SetHideCategoryAndFilter(::GetScene()->hideByCategory, hasDisplayTask, index, on);
}

int ApplicationInterface::GetNumberDisplayFilters()
{
    Scene* scene = ::GetScene();
    return scene ? static_cast<int>(scene->displayFilters.size()) : 0;
}

// A filter catches the nodes it hides.
BOOL ApplicationInterface::DisplayFilterIsNodeVisible(int index, SClass_ID superClass, Class_ID classId, INode* node)
{
    DisplayFilterCallback* filter = DisplayFilterAt(index);
    return filter ? !filter->CatchesNode(superClass, classId.PartA(), classId.PartB(), node) : FALSE;
}

const char* ApplicationInterface::GetDisplayFilterName(int index)
{
    DisplayFilterCallback* filter = DisplayFilterAt(index);
    return filter ? filter->FilterName() : nullptr;
}

// ---- 162-165: the transform axes ----

// A node outside the selection has no axis of its own: the identity, locked.
Matrix3 ApplicationInterface::GetTransformAxis(INode* node, int subObject, BOOL* locked)
{
    const int index = SelectionIndexOf(node);
    if (index < 0) {
        if (locked)
            *locked = TRUE;
        return Matrix3(1);
    }
    int pivotCentred = 0;
    Matrix3 axis = GetNodeTransformAxis(index, subObject, &pivotCentred);
    if (locked)
        *locked = pivotCentred;
    return axis;
}

int ApplicationInterface::GetNumAxis()
{
    return GetTransformAxisKind();
}

int ApplicationInterface::LockAxisTripods(BOOL lock)
{
    return LockTransformAxes(lock);
}

BOOL ApplicationInterface::AxisTripodLocked()
{
    return AreTransformAxesLocked();
}
