// What other folders call in the command panel.  Until cmdpanel/ has its own
// code, every call goes to a replaceable service set: the installed one when
// there is one, else a neutral set that does nothing.  Tests install recording
// doubles.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/Interval.h>
#include <orvane/SceneFile.h>

#include <baskel/Tab.h>

#include <windows.h>

class SubObjectAxisCallback;
class ClassDesc;
class CommandPanelFrame;
class CommandPanelTask;
class ClassDesc;
class BaseObject;
class Object;
class CommandMode;
class IRollupWindow;
class INodeTab;
class INode;
class Matrix3;
class Point3;
class AngAxis;

class CmdPanelServices {
  public:
    static constexpr const char* kServiceSetName = "command panel services";

    virtual ~CmdPanelServices() = default;

    // ---- command panel frame and its current object ----
    // The object the panel reports as current (the one being edited), or
    // null; its sub-object selection can take a sub-material.
    virtual Object* CommandPanelCurrentObject()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The command panel window; null while there is none.
    virtual HWND GetCommandPanelWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The current task id, 60000 (Create) to 60005; 0 while there is none.
    virtual int GetCurrentTaskId()
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- Modify task ----
    // The Modify panel's sub-object level, 0 at object level.
    virtual int GetModifyPanelSubObjectLevel()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Asks before a non-uniform scale mode; true when the user agrees.
    virtual BOOL ConfirmNonUniformScale()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    // The Modify task goes back to object level, whichever task is current.
    virtual void LeaveModifySubObjectLevel() { NEUTRAL_ANSWER(); }
    // Moves the modifier stack selection one entry (1 up, 0 down).
    virtual void ModifyStepStackSelection(int /*up*/) { NEUTRAL_ANSWER(); }
    virtual BOOL ModifyGetShowDependencies()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void ModifySetShowDependencies(BOOL /*on*/) { NEUTRAL_ANSWER(); }

    // ---- Display task ----
    // The Display task's "Hide Frozen Objects" switch.
    virtual BOOL GetHideFrozenObjects()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetHideFrozenObjects(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // Refreshes the Display task's filter controls when the panel and its
    // Display task exist.
    virtual void UpdateDisplayTaskControls() { NEUTRAL_ANSWER(); }
    virtual void RefreshDisplayTask() { NEUTRAL_ANSWER(); }

    // ---- current task operations ----
    // Notices to the current task around one undo or redo step.
    virtual void TaskBeforeUndo() { NEUTRAL_ANSWER(); }
    virtual void TaskAfterUndo() { NEUTRAL_ANSWER(); }
    virtual void TaskBeforeRedo() { NEUTRAL_ANSWER(); }
    virtual void TaskAfterRedo() { NEUTRAL_ANSWER(); }
    // The current task's sub-object level; 0 at object level.
    virtual int TaskGetSubObjectLevel()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The named sub-object sets of the current task's edited object.
    virtual void TaskActivateNamedSubSet(const char*) { NEUTRAL_ANSWER(); }
    virtual void TaskNewNamedSubSet(const char*) { NEUTRAL_ANSWER(); }

    // ---- Create task ----
    // The active creation class; null when none.
    virtual ClassDesc* CreateTaskActiveClass()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- command panel frame: window and layout ----
    // The command panel frame on the parent window; null when none was
    // made.  The application deletes it at shutdown.
    virtual CommandPanelFrame* NewCommandPanelFrame(HWND, DWORD)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual HWND CommandPanelGetWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The frame's stored word (the user-interface extension reads it).
    virtual DWORD GetCommandPanelWord()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // What the frame does for a front-end object that asks for it
    // (front-end layout flag 8).
    virtual void CommandPanelFrontEndOp() { NEUTRAL_ANSWER(); }
    // Forwards a control command to the Display task's rollup.
    virtual void SendDisplayTaskCommand(int /*id*/, int /*code*/, HWND /*control*/) { NEUTRAL_ANSWER(); }
    // The Display commands on the selection and the scene.
    virtual void HideSelection() { NEUTRAL_ANSWER(); }
    virtual void FreezeSelection() { NEUTRAL_ANSWER(); }
    // Hides the selected nodes, clearing the selection when asked; shows
    // them again; unfreezes them.
    virtual void HideSelectedNodes(BOOL /*deselect*/) { NEUTRAL_ANSWER(); }
    virtual void UnhideSelectedNodes() { NEUTRAL_ANSWER(); }
    virtual void UnfreezeSelectedNodes() { NEUTRAL_ANSWER(); }
    virtual void EnableBoxModeOnSelection() { NEUTRAL_ANSWER(); }
    virtual void DisableBoxModeOnSelection() { NEUTRAL_ANSWER(); }
    virtual void EnableBackfaceCullOnSelection() { NEUTRAL_ANSWER(); }
    virtual void DisableBackfaceCullOnSelection() { NEUTRAL_ANSWER(); }
    virtual void ShowTrajectoryOnSelection() { NEUTRAL_ANSWER(); }
    virtual void HideTrajectoryOnSelection() { NEUTRAL_ANSWER(); }
    virtual void EnableSeeThroughOnSelection() { NEUTRAL_ANSWER(); }
    virtual void DisableSeeThroughOnSelection() { NEUTRAL_ANSWER(); }
    virtual void EnableIgnoreExtentsOnSelection() { NEUTRAL_ANSWER(); }
    virtual void DisableIgnoreExtentsOnSelection() { NEUTRAL_ANSWER(); }
    virtual void ToggleEdgesOnlyOnSelection() { NEUTRAL_ANSWER(); }
    virtual void ToggleVertexTicksOnSelection() { NEUTRAL_ANSWER(); }
    virtual void UnhideAll() { NEUTRAL_ANSWER(); }
    virtual void HideUnselected() { NEUTRAL_ANSWER(); }
    virtual void FreezeUnselected() { NEUTRAL_ANSWER(); }
    virtual void UnfreezeAll() { NEUTRAL_ANSWER(); }
    virtual void UnhideByName() { NEUTRAL_ANSWER(); }
    virtual void UnfreezeByName() { NEUTRAL_ANSWER(); }
    virtual void HideByName() { NEUTRAL_ANSWER(); }
    virtual void HideByHit() { NEUTRAL_ANSWER(); }
    virtual void FreezeByName() { NEUTRAL_ANSWER(); }
    virtual void FreezeByHit() { NEUTRAL_ANSWER(); }
    virtual void UnfreezeByHit() { NEUTRAL_ANSWER(); }
    // Sets the scene's hide-by-category bits.
    virtual void SetHideByCategory(int /*bits*/, int /*redraw*/, int /*undo*/, int /*deselect*/) { NEUTRAL_ANSWER(); }
    // Sets the hide-by-category bits and switches display filter `index`
    // (below 0: none) on or off.
    virtual void SetHideCategoryAndFilter(int /*bits*/, int /*redraw*/, int /*index*/, int /*on*/) { NEUTRAL_ANSWER(); }
    // Switches every display filter on or off by whether its item is
    // selected in `list` (items in filter order).
    virtual void SetHideCategoryAndFilterList(int /*bits*/, int /*redraw*/, HWND /*list*/) { NEUTRAL_ANSWER(); }
    // Shows and unfreezes those of the nodes that are hidden or frozen,
    // recording the change when a hold is open.
    virtual void UnhideAndUnfreezeNodes(Tab<INode*>& /*nodes*/) { NEUTRAL_ANSWER(); }
    // Whether some scene node is in the state (0 hidden, 1 frozen, 7 not
    // selected, 11 not hidden, 12 not frozen).
    virtual BOOL AnyNodeInDisplayState(int /*kind*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // True when the selection holds no open group head or member.
    virtual BOOL NoOpenGroupSelected()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    // True while the Hierarchy task moves pivots or objects apart.
    virtual BOOL IsPivotEditActive()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- viewports: the panel's part in right-clicks and binds ----
    // A right-click in viewport `window` at (x, y) with mouse flags: non-zero
    // when the current task claims it (the viewport menu then shows).
    virtual int CommandPanelRightClick(HWND /*window*/, int /*x*/, int /*y*/, int /*flags*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Binds the selected nodes to the space warp `warp`.
    virtual void BindSelectionToSpaceWarp(INode* /*warp*/) { NEUTRAL_ANSWER(); }
    // The Hierarchy task's IK "Bind": the selected nodes follow `node`; the
    // task reports the nodes it cannot bind.
    virtual void HierarchyBindToNode(INode* /*node*/) { NEUTRAL_ANSWER(); }

    // ---- current task ----
    // The current task's "Sub-Object" command.
    virtual void TaskSubObjectCommand() { NEUTRAL_ANSWER(); }
    // Advances a task at a sub-object level to its next level.
    virtual void CycleSubObjectLevel() { NEUTRAL_ANSWER(); }

    // ---- Hierarchy task ----
    virtual void ApplyIKCommand() { NEUTRAL_ANSWER(); }
    virtual BOOL HierarchyGetInteractiveIK()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void HierarchySetInteractiveIK(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual void HierarchyToggleIKTerminator() { NEUTRAL_ANSWER(); }

    // ---- current task: sub-object levels and the dependency switch ----
    // The object the current task edits (an object, or a modifier at its
    // level of the stack); null when none.
    virtual BaseObject* TaskGetEditedObject()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Asks the current task to edit `object` (an object or a modifier);
    // `hintNode` names the node to look under first.
    virtual void TaskSetCurEditObject(BaseObject*, INode*) { NEUTRAL_ANSWER(); }
    virtual BOOL TaskIsEditedObject(BaseObject*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Makes `level` the current task's sub-object level.
    virtual void TaskSetSubObjectLevel(int, BOOL) { NEUTRAL_ANSWER(); }
    // The name of sub-object type `index` of `object`.
    virtual const char* GetSubObjectTypeName(BaseObject*, int)
    {
        NEUTRAL_ANSWER();
        return "";
    }
    // ---- tasks of the main window ----
    // The current task, 60000 (Create) to 60005 (Utilities); 0 without a panel.
    virtual int GetCurrentTask()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The current task refills the main toolbar's named-selection list.
    virtual void TaskFillNamedSelList() { NEUTRAL_ANSWER(); }
    // The current task's named sub-object selection sets, as the Edit Named
    // Selections dialog edits them (operation 1 combine, 2 intersection,
    // 3 subtraction).
    virtual int TaskGetNumSubObjectNamedSets()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Copies set `index`'s name into `name` (`size` characters at most).
    virtual void TaskGetSubObjectNamedSetName(int /*index*/, char* name, int size)
    {
        NEUTRAL_ANSWER();
        if (name && size > 0)
            name[0] = '\0';
    }
    virtual void TaskRenameSubObjectNamedSet(int /*index*/, const char* /*newName*/) { NEUTRAL_ANSWER(); }
    virtual void TaskCombineSubObjectNamedSets(const char* /*newName*/, const int* /*sets*/, int /*count*/,
                                               int /*operation*/)
    {
        NEUTRAL_ANSWER();
    }
    virtual void TaskRemoveNamedSubSel(const char* /*name*/) { NEUTRAL_ANSWER(); }
    virtual void TaskSubObjectNamedSetsChanged() { NEUTRAL_ANSWER(); }
    // The Utilities task opens the utility of that name with its argument; 0
    // when there is none.
    virtual int UtilOpenByName(const char* /*name*/, const char* /*argument*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void UtilCloseCurrent() { NEUTRAL_ANSWER(); }

    // ---- scene file configuration ----
    // The Hierarchy task's settings, inside Config chunk 0x2130.
    virtual IOResult SaveHierarchyTask(ISave* /*isave*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // The Hierarchy task's settings, from Config chunk 0x2130.
    virtual IOResult LoadHierarchyTask(ILoad* /*iload*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // ---- command modes: the task's notices ----
    // The current task's notice after each command-mode activation.
    virtual void TaskCommandModeChanged(CommandMode* /*oldMode*/, CommandMode* /*newMode*/) { NEUTRAL_ANSWER(); }
    // True while the Create task has a creation under way.
    virtual BOOL CreateTaskIsCreating()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- scene open ----
    // Ends the pick modes the Display task started.
    virtual void CancelDisplayPickModes() { NEUTRAL_ANSWER(); }
    // The Create task's end of the object being created.
    virtual void StopCreating() { NEUTRAL_ANSWER(); }
    // The current task lets go of the objects it edits, and takes them up
    // again (around a replace of the scene nodes' objects).
    virtual void TaskEndEditing() { NEUTRAL_ANSWER(); }
    virtual void TaskBeginEditing() { NEUTRAL_ANSWER(); }
    // The Motion task alone, whichever task is current: a controller
    // assignment replaces what its rollups edit.  Nothing while it is not
    // shown.
    virtual void MotionTaskEndEditing() { NEUTRAL_ANSWER(); }
    virtual void MotionTaskBeginEditing() { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    // Puts one command panel task (60000 Create to 60005 Utilities) back to its start-up state.
    virtual void TaskReset(int /*taskId*/) { NEUTRAL_ANSWER(); }

    // ---- current task: sub-object selection commands ----
    // Select All, None and Invert at a sub-object level of the current task.
    virtual void TaskSelectAllSubObjects() { NEUTRAL_ANSWER(); }
    virtual void TaskSelectNoSubObjects() { NEUTRAL_ANSWER(); }
    virtual void TaskInvertSubObjectSelection() { NEUTRAL_ANSWER(); }

    // ---- transform axes: sub-object axes of the current task ----
    // The current task reports the sub-object centres, or the sub-object
    // transforms, of selected node `node` into the callback.
    virtual void TaskGetSubObjectCenters(int /*node*/, SubObjectAxisCallback* /*callback*/) { NEUTRAL_ANSWER(); }
    virtual void TaskGetSubObjectTMs(int /*node*/, SubObjectAxisCallback* /*callback*/) { NEUTRAL_ANSWER(); }

    // ---- current task: transforms of the sub-object selection ----
    // Move, rotate (the angle-axis counts) and scale the current task's
    // sub-object selection in the axis matrix's space.
    virtual void TaskMoveSubObjects(TimeValue /*t*/, Matrix3& /*axis*/, Point3& /*offset*/) { NEUTRAL_ANSWER(); }
    virtual void TaskRotateSubObjects(TimeValue /*t*/, Matrix3& /*axis*/, AngAxis& /*rotation*/) { NEUTRAL_ANSWER(); }
    virtual void TaskScaleSubObjects(TimeValue /*t*/, Matrix3& /*axis*/, Point3& /*factors*/) { NEUTRAL_ANSWER(); }
    // The notices around a sub-object transform, passed to the edited
    // object: before the hold begins, after it began, before it is
    // accepted, after it was accepted, and before it is cancelled.
    virtual void TaskTransformBegin(TimeValue /*t*/) { NEUTRAL_ANSWER(); }
    virtual void TaskTransformHeld(TimeValue /*t*/) { NEUTRAL_ANSWER(); }
    virtual void TaskTransformEnd(TimeValue /*t*/) { NEUTRAL_ANSWER(); }
    virtual void TaskTransformEnded(TimeValue /*t*/) { NEUTRAL_ANSWER(); }
    virtual void TaskTransformCancel(TimeValue /*t*/) { NEUTRAL_ANSWER(); }

    // ---- current task: rollup pages ----
    // The current task's rollup window (its rollup container); null without
    // a panel or a current task.
    virtual IRollupWindow* CurrentTaskRollupWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- command panel frame: its tasks and its end ----
    // The current task itself; null without a panel or a current task.
    virtual CommandPanelTask* GetCurrentPanelTask()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The task of an id, 60000 (Create) to 60005; null for any other id.
    virtual CommandPanelTask* GetPanelTask(int /*taskId*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Deletes the frame NewCommandPanelFrame made, with its tasks.
    virtual void DeleteCommandPanelFrame(CommandPanelFrame* /*frame*/) { NEUTRAL_ANSWER(); }
    // The Create task's object type buttons show whether they can be used now.
    virtual void UpdateCreateTypeButtons() { NEUTRAL_ANSWER(); }
    // Presses the Create task's button of the class (making the task current).
    virtual void PickCreateClass(ClassDesc* /*cd*/) { NEUTRAL_ANSWER(); }
    // The Create task's "Start New Shape" switch: each new shape starts a
    // new object while it is on.
    virtual BOOL GetStartNewShape()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }

    // ---- Modify task: collapsing and converting the stack of nodes ----
    // Collapses the nodes' whole modifier stacks (after the warning unless
    // `noWarning`).
    virtual void ModifyCollapseStack(INodeTab& /*nodes*/, BOOL /*noWarning*/) { NEUTRAL_ANSWER(); }
    // Collapses the stacks up to the entry (1 is the top modifier).
    virtual int ModifyCollapseStackTo(INodeTab& /*nodes*/, int /*entry*/, BOOL /*noWarning*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Converts the nodes' current objects to base objects of the class
    // whose id is (conversion, 0), as the core's own classes are numbered;
    // 0 when some node's object could not be converted.
    virtual int ModifyConvertToBaseObject(int /*conversion*/, INodeTab& /*nodes*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
};

inline CmdPanelServices& GetCmdPanelServices()
{
    return ServiceSet<CmdPanelServices>::Get();
}

inline void InstallCmdPanelServices(CmdPanelServices* services)
{
    ServiceSet<CmdPanelServices>::Install(services);
}

// ---- command panel frame and its current object ----
Object* CommandPanelCurrentObject();
HWND GetCommandPanelWindow();
int GetCurrentTaskId();

// ---- Modify task ----
int GetModifyPanelSubObjectLevel();
BOOL ConfirmNonUniformScale();
void LeaveModifySubObjectLevel();
void ModifyStepStackSelection(int up);
BOOL ModifyGetShowDependencies();
void ModifySetShowDependencies(BOOL on);

// ---- Display task ----
BOOL GetHideFrozenObjects();
void SetHideFrozenObjects(BOOL on);
void UpdateDisplayTaskControls();
void RefreshDisplayTask();

// ---- current task operations ----
void TaskBeforeUndo();
void TaskAfterUndo();
void TaskBeforeRedo();
void TaskAfterRedo();
int TaskGetSubObjectLevel();
void TaskActivateNamedSubSet(const char* name);
void TaskNewNamedSubSet(const char* name);

// ---- Create task ----
ClassDesc* CreateTaskActiveClass();

// ---- command panel frame: window and layout ----
CommandPanelFrame* NewCommandPanelFrame(HWND parent, DWORD style);
HWND CommandPanelGetWindow();
DWORD GetCommandPanelWord();
void CommandPanelFrontEndOp();
void SendDisplayTaskCommand(int id, int code, HWND control);
void HideSelection();
void FreezeSelection();
void HideSelectedNodes(BOOL deselect);
void UnhideSelectedNodes();
void UnfreezeSelectedNodes();
void EnableBoxModeOnSelection();
void DisableBoxModeOnSelection();
void EnableBackfaceCullOnSelection();
void DisableBackfaceCullOnSelection();
void ShowTrajectoryOnSelection();
void HideTrajectoryOnSelection();
void EnableSeeThroughOnSelection();
void DisableSeeThroughOnSelection();
void EnableIgnoreExtentsOnSelection();
void DisableIgnoreExtentsOnSelection();
void ToggleEdgesOnlyOnSelection();
void ToggleVertexTicksOnSelection();
void UnhideAll();
void HideUnselected();
void FreezeUnselected();
void UnfreezeAll();
void UnhideByName();
void UnfreezeByName();
void HideByName();
void HideByHit();
void FreezeByName();
void FreezeByHit();
void UnfreezeByHit();
void SetHideByCategory(int bits, int redraw, int undo, int deselect);
void SetHideCategoryAndFilter(int bits, int redraw, int index, int on);
void SetHideCategoryAndFilterList(int bits, int redraw, HWND list);
void UnhideAndUnfreezeNodes(Tab<INode*>& nodes);
BOOL AnyNodeInDisplayState(int kind);
BOOL NoOpenGroupSelected();
BOOL IsPivotEditActive();
int CommandPanelRightClick(HWND window, int x, int y, int flags);
void BindSelectionToSpaceWarp(INode* warp);
void HierarchyBindToNode(INode* node);

// ---- current task ----
void TaskSubObjectCommand();
void CycleSubObjectLevel();

// ---- Hierarchy task ----
void ApplyIKCommand();
BOOL HierarchyGetInteractiveIK();
void HierarchySetInteractiveIK(BOOL on);
void HierarchyToggleIKTerminator();

// ---- current task: sub-object levels and the dependency switch ----
BaseObject* TaskGetEditedObject();
void TaskSetCurEditObject(BaseObject* object, INode* hintNode);
BOOL TaskIsEditedObject(BaseObject* object);
void TaskSetSubObjectLevel(int level, BOOL force);
const char* GetSubObjectTypeName(BaseObject* object, int index);

// ---- tasks of the main window ----
int GetCurrentTask();
void TaskFillNamedSelList();
int TaskGetNumSubObjectNamedSets();
void TaskGetSubObjectNamedSetName(int index, char* name, int size);
void TaskRenameSubObjectNamedSet(int index, const char* newName);
void TaskCombineSubObjectNamedSets(const char* newName, const int* sets, int count, int operation);
void TaskRemoveNamedSubSel(const char* name);
void TaskSubObjectNamedSetsChanged();
int UtilOpenByName(const char* name, const char* argument);
void UtilCloseCurrent();

// ---- scene file configuration ----
IOResult SaveHierarchyTask(ISave* isave);
IOResult LoadHierarchyTask(ILoad* iload);

// ---- command modes: the task's notices ----
void TaskCommandModeChanged(CommandMode* oldMode, CommandMode* newMode);
BOOL CreateTaskIsCreating();

// ---- scene open ----
void CancelDisplayPickModes();
void StopCreating();
void TaskEndEditing();
void TaskBeginEditing();

// ---- scene reset ----
void TaskReset(int taskId);

// ---- current task: sub-object selection commands ----
void TaskSelectAllSubObjects();
void TaskSelectNoSubObjects();
void TaskInvertSubObjectSelection();

// ---- transform axes: sub-object axes of the current task ----
void TaskGetSubObjectCenters(int node, SubObjectAxisCallback* callback);
void TaskGetSubObjectTMs(int node, SubObjectAxisCallback* callback);

// ---- current task: transforms of the sub-object selection ----
void TaskMoveSubObjects(TimeValue t, Matrix3& axis, Point3& offset);
void TaskRotateSubObjects(TimeValue t, Matrix3& axis, AngAxis& rotation);
void TaskScaleSubObjects(TimeValue t, Matrix3& axis, Point3& factors);
void TaskTransformBegin(TimeValue t);
void TaskTransformHeld(TimeValue t);
void TaskTransformEnd(TimeValue t);
void TaskTransformEnded(TimeValue t);
void TaskTransformCancel(TimeValue t);

// ---- current task: rollup pages ----
IRollupWindow* CurrentTaskRollupWindow();

// ---- command panel frame: its tasks and its end ----
CommandPanelTask* GetCurrentPanelTask();
CommandPanelTask* GetPanelTask(int taskId);
void DeleteCommandPanelFrame(CommandPanelFrame* frame);
void UpdateCreateTypeButtons();
void PickCreateClass(ClassDesc* cd);
BOOL GetStartNewShape();

// ---- Modify task: collapsing and converting the stack of nodes ----
void ModifyCollapseStack(INodeTab& nodes, BOOL noWarning);
int ModifyCollapseStackTo(INodeTab& nodes, int entry, BOOL noWarning);
int ModifyConvertToBaseObject(int conversion, INodeTab& nodes);
