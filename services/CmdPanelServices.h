// What other folders call in the command panel: a pure port, each operation
// one virtual.  cmdpanel/ implements it (CmdPanelServicesImpl,
// cmdpanel/intern/CmdPanelServicesImpl.h) and app/ installs it at start-up
// (InstallCmdPanelSubsystem).  Before that, and in tests,
// NeutralCmdPanelServices (services/neutral/) answers; every test double
// derives from it.  The free functions at the end are inline forwarders to
// the installed set.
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
    virtual Object* CommandPanelCurrentObject() = 0;
    // The command panel window; null while there is none.
    virtual HWND GetCommandPanelWindow() = 0;
    // The current task id, 60000 (Create) to 60005; 0 while there is none.
    virtual int GetCurrentTaskId() = 0;

    // ---- Modify task ----
    // The Modify panel's sub-object level, 0 at object level.
    virtual int GetModifyPanelSubObjectLevel() = 0;
    // Asks before a non-uniform scale mode; true when the user agrees.
    virtual BOOL ConfirmNonUniformScale() = 0;
    // Moves the modifier stack selection one entry (1 up, 0 down).
    virtual void ModifyStepStackSelection(int up) = 0;
    virtual BOOL ModifyGetShowDependencies() = 0;
    virtual void ModifySetShowDependencies(BOOL on) = 0;

    // ---- Display task ----
    // The Display task's "Hide Frozen Objects" switch.
    virtual BOOL GetHideFrozenObjects() = 0;
    virtual void SetHideFrozenObjects(BOOL on) = 0;
    // Refreshes the Display task's filter controls when the panel and its
    // Display task exist.
    virtual void UpdateDisplayTaskControls() = 0;
    virtual void RefreshDisplayTask() = 0;

    // ---- current task operations ----
    // Notices to the current task around one undo or redo step.
    virtual void TaskBeforeUndo() = 0;
    virtual void TaskAfterUndo() = 0;
    virtual void TaskBeforeRedo() = 0;
    virtual void TaskAfterRedo() = 0;
    // The current task's sub-object level; 0 at object level.
    virtual int TaskGetSubObjectLevel() = 0;
    // The named sub-object sets of the current task's edited object.
    virtual void TaskActivateNamedSubSet(const char*) = 0;
    virtual void TaskNewNamedSubSet(const char*) = 0;

    // ---- Create task ----
    // The active creation class; null when none.
    virtual ClassDesc* CreateTaskActiveClass() = 0;

    // ---- command panel frame: window and layout ----
    // The command panel frame on the parent window; null when none was
    // made.  The application deletes it at shutdown.
    virtual CommandPanelFrame* NewCommandPanelFrame(HWND, DWORD) = 0;
    virtual HWND CommandPanelGetWindow() = 0;
    // The frame's stored word (the user-interface extension reads it).
    virtual DWORD GetCommandPanelWord() = 0;
    // What the frame does for a front-end object that asks for it
    // (front-end layout flag 8).
    virtual void CommandPanelFrontEndOp() = 0;
    // Forwards a control command to the Display task's rollup.
    virtual void SendDisplayTaskCommand(int id, int code, HWND control) = 0;
    // The Display commands on the selection and the scene.
    virtual void HideSelection() = 0;
    virtual void FreezeSelection() = 0;
    // Hides the selected nodes, clearing the selection when asked; shows
    // them again; unfreezes them.
    virtual void HideSelectedNodes(BOOL deselect) = 0;
    virtual void UnhideSelectedNodes() = 0;
    virtual void UnfreezeSelectedNodes() = 0;
    virtual void EnableBoxModeOnSelection() = 0;
    virtual void DisableBoxModeOnSelection() = 0;
    virtual void EnableBackfaceCullOnSelection() = 0;
    virtual void DisableBackfaceCullOnSelection() = 0;
    virtual void ShowTrajectoryOnSelection() = 0;
    virtual void HideTrajectoryOnSelection() = 0;
    virtual void EnableSeeThroughOnSelection() = 0;
    virtual void DisableSeeThroughOnSelection() = 0;
    virtual void EnableIgnoreExtentsOnSelection() = 0;
    virtual void DisableIgnoreExtentsOnSelection() = 0;
    virtual void ToggleEdgesOnlyOnSelection() = 0;
    virtual void ToggleVertexTicksOnSelection() = 0;
    virtual void UnhideAll() = 0;
    virtual void HideUnselected() = 0;
    virtual void FreezeUnselected() = 0;
    virtual void UnfreezeAll() = 0;
    virtual void UnhideByName() = 0;
    virtual void UnfreezeByName() = 0;
    virtual void HideByName() = 0;
    virtual void HideByHit() = 0;
    virtual void FreezeByName() = 0;
    virtual void FreezeByHit() = 0;
    virtual void UnfreezeByHit() = 0;
    // Sets the scene's hide-by-category bits.
    virtual void SetHideByCategory(int bits, int redraw, int undo, int deselect) = 0;
    // Sets the hide-by-category bits and switches display filter `index`
    // (below 0: none) on or off.
    virtual void SetHideCategoryAndFilter(int bits, int redraw, int index, int on) = 0;
    // Switches every display filter on or off by whether its item is
    // selected in `list` (items in filter order).
    virtual void SetHideCategoryAndFilterList(int bits, int redraw, HWND list) = 0;
    // Shows and unfreezes those of the nodes that are hidden or frozen,
    // recording the change when a hold is open.
    virtual void UnhideAndUnfreezeNodes(Tab<INode*>& nodes) = 0;
    // Whether some scene node is in the state (0 hidden, 1 frozen, 7 not
    // selected, 11 not hidden, 12 not frozen).
    virtual BOOL AnyNodeInDisplayState(int kind) = 0;
    // True when the selection holds no open group head or member.
    virtual BOOL NoOpenGroupSelected() = 0;
    // True while the Hierarchy task moves pivots or objects apart.
    virtual BOOL IsPivotEditActive() = 0;

    // ---- viewports: the panel's part in right-clicks and binds ----
    // A right-click in viewport `window` at (x, y) with mouse flags: non-zero
    // when the current task claims it (the viewport menu then shows).
    virtual int CommandPanelRightClick(HWND window, int x, int y, int flags) = 0;
    // Binds the selected nodes to the space warp `warp`.
    virtual void BindSelectionToSpaceWarp(INode* warp) = 0;
    // The Hierarchy task's IK "Bind": the selected nodes follow `node`; the
    // task reports the nodes it cannot bind.
    virtual void HierarchyBindToNode(INode* node) = 0;

    // ---- current task ----
    // The current task's "Sub-Object" command.
    virtual void TaskSubObjectCommand() = 0;
    // Advances a task at a sub-object level to its next level.
    virtual void CycleSubObjectLevel() = 0;

    // ---- Hierarchy task ----
    virtual void ApplyIKCommand() = 0;
    virtual BOOL HierarchyGetInteractiveIK() = 0;
    virtual void HierarchySetInteractiveIK(BOOL on) = 0;
    virtual void HierarchyToggleIKTerminator() = 0;

    // ---- current task: sub-object levels and the dependency switch ----
    // The object the current task edits (an object, or a modifier at its
    // level of the stack); null when none.
    virtual BaseObject* TaskGetEditedObject() = 0;
    // Asks the current task to edit `object` (an object or a modifier);
    // `hintNode` names the node to look under first.
    virtual void TaskSetCurEditObject(BaseObject*, INode*) = 0;
    virtual BOOL TaskIsEditedObject(BaseObject*) = 0;
    // Makes `level` the current task's sub-object level.
    virtual void TaskSetSubObjectLevel(int, BOOL) = 0;
    // The name of sub-object type `index` of `object`.
    virtual const char* GetSubObjectTypeName(BaseObject*, int) = 0;
    // ---- tasks of the main window ----
    // The current task, 60000 (Create) to 60005 (Utilities); 0 without a panel.
    virtual int GetCurrentTask() = 0;
    // The current task refills the main toolbar's named-selection list.
    virtual void TaskFillNamedSelList() = 0;
    // The current task's named sub-object selection sets, as the Edit Named
    // Selections dialog edits them (operation 1 combine, 2 intersection,
    // 3 subtraction).
    virtual int TaskGetNumSubObjectNamedSets() = 0;
    // Copies set `index`'s name into `name` (`size` characters at most).
    virtual void TaskGetSubObjectNamedSetName(int index, char* name, int size) = 0;
    virtual void TaskRenameSubObjectNamedSet(int index, const char* newName) = 0;
    virtual void TaskCombineSubObjectNamedSets(const char* newName, const int* sets, int count, int operation) = 0;
    virtual void TaskRemoveNamedSubSel(const char* name) = 0;
    virtual void TaskSubObjectNamedSetsChanged() = 0;
    // The Utilities task opens the utility of that name with its argument; 0
    // when there is none.
    virtual int UtilOpenByName(const char* name, const char* argument) = 0;
    virtual void UtilCloseCurrent() = 0;

    // ---- scene file configuration ----
    // The Hierarchy task's settings, inside Config chunk 0x2130.
    virtual IOResult SaveHierarchyTask(ISave* isave) = 0;
    // The Hierarchy task's settings, from Config chunk 0x2130.
    virtual IOResult LoadHierarchyTask(ILoad* iload) = 0;
    // ---- command modes: the task's notices ----
    // The current task's notice after each command-mode activation.
    virtual void TaskCommandModeChanged(CommandMode* oldMode, CommandMode* newMode) = 0;
    // True while the Create task has a creation under way.
    virtual BOOL CreateTaskIsCreating() = 0;

    // ---- scene open ----
    // Ends the pick modes the Display task started.
    virtual void CancelDisplayPickModes() = 0;
    // The Create task's end of the object being created.
    virtual void StopCreating() = 0;
    // The current task lets go of the objects it edits, and takes them up
    // again (around a replace of the scene nodes' objects).
    virtual void TaskEndEditing() = 0;
    virtual void TaskBeginEditing() = 0;
    // The Motion task alone, whichever task is current: a controller
    // assignment replaces what its rollups edit.  Nothing while it is not
    // shown.
    virtual void MotionTaskEndEditing() = 0;
    virtual void MotionTaskBeginEditing() = 0;

    // ---- scene reset ----
    // Puts one command panel task (60000 Create to 60005 Utilities) back to its start-up state.
    virtual void TaskReset(int taskId) = 0;

    // ---- current task: sub-object selection commands ----
    // Select All, None and Invert at a sub-object level of the current task.
    virtual void TaskSelectAllSubObjects() = 0;
    virtual void TaskSelectNoSubObjects() = 0;
    virtual void TaskInvertSubObjectSelection() = 0;

    // ---- transform axes: sub-object axes of the current task ----
    // The current task reports the sub-object centres, or the sub-object
    // transforms, of selected node `node` into the callback.
    virtual void TaskGetSubObjectCenters(int node, SubObjectAxisCallback* callback) = 0;
    virtual void TaskGetSubObjectTMs(int node, SubObjectAxisCallback* callback) = 0;

    // ---- current task: transforms of the sub-object selection ----
    // Move, rotate (the angle-axis counts) and scale the current task's
    // sub-object selection in the axis matrix's space.
    virtual void TaskMoveSubObjects(TimeValue t, Matrix3& axis, Point3& offset) = 0;
    virtual void TaskRotateSubObjects(TimeValue t, Matrix3& axis, AngAxis& rotation) = 0;
    virtual void TaskScaleSubObjects(TimeValue t, Matrix3& axis, Point3& factors) = 0;
    // The notices around a sub-object transform, passed to the edited
    // object: before the hold begins, after it began, before it is
    // accepted, after it was accepted, and before it is cancelled.
    virtual void TaskTransformBegin(TimeValue t) = 0;
    virtual void TaskTransformHeld(TimeValue t) = 0;
    virtual void TaskTransformEnd(TimeValue t) = 0;
    virtual void TaskTransformEnded(TimeValue t) = 0;
    virtual void TaskTransformCancel(TimeValue t) = 0;

    // ---- current task: rollup pages ----
    // The current task's rollup window (its rollup container); null without
    // a panel or a current task.
    virtual IRollupWindow* CurrentTaskRollupWindow() = 0;

    // ---- command panel frame: its tasks and its end ----
    // The current task itself; null without a panel or a current task.
    virtual CommandPanelTask* GetCurrentPanelTask() = 0;
    // The task of an id, 60000 (Create) to 60005; null for any other id.
    virtual CommandPanelTask* GetPanelTask(int taskId) = 0;
    // Deletes the frame NewCommandPanelFrame made, with its tasks.
    virtual void DeleteCommandPanelFrame(CommandPanelFrame* frame) = 0;
    // The Create task's object type buttons show whether they can be used now.
    virtual void UpdateCreateTypeButtons() = 0;
    // The Create task's "Start New Shape" switch: each new shape starts a
    // new object while it is on.
    virtual BOOL GetStartNewShape() = 0;

    // ---- Modify task: collapsing and converting the stack of nodes ----
    // Collapses the nodes' whole modifier stacks (after the warning unless
    // `noWarning`).
    virtual void ModifyCollapseStack(INodeTab& nodes, BOOL noWarning) = 0;
    // Collapses the stacks up to the entry (1 is the top modifier).
    virtual int ModifyCollapseStackTo(INodeTab& nodes, int entry, BOOL noWarning) = 0;
    // Converts the nodes' current objects to base objects of the class
    // whose id is (conversion, 0), as the core's own classes are numbered;
    // 0 when some node's object could not be converted.
    virtual int ModifyConvertToBaseObject(int conversion, INodeTab& nodes) = 0;
};

// The neutral set (services/neutral/) answers while no owner is installed.
template <> CmdPanelServices& ServiceSet<CmdPanelServices>::Default();

inline CmdPanelServices& GetCmdPanelServices()
{
    return ServiceSet<CmdPanelServices>::Get();
}

inline void InstallCmdPanelServices(CmdPanelServices* services)
{
    ServiceSet<CmdPanelServices>::Install(services);
}

// clang-format off
// ---- command panel frame and its current object ----
inline Object* CommandPanelCurrentObject() { return GetCmdPanelServices().CommandPanelCurrentObject(); }
inline HWND GetCommandPanelWindow() { return GetCmdPanelServices().GetCommandPanelWindow(); }
inline int GetCurrentTaskId() { return GetCmdPanelServices().GetCurrentTaskId(); }

// ---- Modify task ----
inline int GetModifyPanelSubObjectLevel() { return GetCmdPanelServices().GetModifyPanelSubObjectLevel(); }
inline BOOL ConfirmNonUniformScale() { return GetCmdPanelServices().ConfirmNonUniformScale(); }
inline void ModifyStepStackSelection(int up) { GetCmdPanelServices().ModifyStepStackSelection(up); }
inline BOOL ModifyGetShowDependencies() { return GetCmdPanelServices().ModifyGetShowDependencies(); }
inline void ModifySetShowDependencies(BOOL on) { GetCmdPanelServices().ModifySetShowDependencies(on); }

// ---- Display task ----
inline BOOL GetHideFrozenObjects() { return GetCmdPanelServices().GetHideFrozenObjects(); }
inline void SetHideFrozenObjects(BOOL on) { GetCmdPanelServices().SetHideFrozenObjects(on); }
inline void UpdateDisplayTaskControls() { GetCmdPanelServices().UpdateDisplayTaskControls(); }
inline void RefreshDisplayTask() { GetCmdPanelServices().RefreshDisplayTask(); }

// ---- current task operations ----
inline void TaskBeforeUndo() { GetCmdPanelServices().TaskBeforeUndo(); }
inline void TaskAfterUndo() { GetCmdPanelServices().TaskAfterUndo(); }
inline void TaskBeforeRedo() { GetCmdPanelServices().TaskBeforeRedo(); }
inline void TaskAfterRedo() { GetCmdPanelServices().TaskAfterRedo(); }
inline int TaskGetSubObjectLevel() { return GetCmdPanelServices().TaskGetSubObjectLevel(); }
inline void TaskActivateNamedSubSet(const char* name) { GetCmdPanelServices().TaskActivateNamedSubSet(name); }
inline void TaskNewNamedSubSet(const char* name) { GetCmdPanelServices().TaskNewNamedSubSet(name); }

// ---- Create task ----
inline ClassDesc* CreateTaskActiveClass() { return GetCmdPanelServices().CreateTaskActiveClass(); }

// ---- command panel frame: window and layout ----
inline CommandPanelFrame* NewCommandPanelFrame(HWND parent, DWORD style) { return GetCmdPanelServices().NewCommandPanelFrame(parent, style); }
inline HWND CommandPanelGetWindow() { return GetCmdPanelServices().CommandPanelGetWindow(); }
inline DWORD GetCommandPanelWord() { return GetCmdPanelServices().GetCommandPanelWord(); }
inline void CommandPanelFrontEndOp() { GetCmdPanelServices().CommandPanelFrontEndOp(); }
inline void SendDisplayTaskCommand(int id, int code, HWND control) { GetCmdPanelServices().SendDisplayTaskCommand(id, code, control); }
inline void HideSelection() { GetCmdPanelServices().HideSelection(); }
inline void FreezeSelection() { GetCmdPanelServices().FreezeSelection(); }
inline void HideSelectedNodes(BOOL deselect) { GetCmdPanelServices().HideSelectedNodes(deselect); }
inline void UnhideSelectedNodes() { GetCmdPanelServices().UnhideSelectedNodes(); }
inline void UnfreezeSelectedNodes() { GetCmdPanelServices().UnfreezeSelectedNodes(); }
inline void EnableBoxModeOnSelection() { GetCmdPanelServices().EnableBoxModeOnSelection(); }
inline void DisableBoxModeOnSelection() { GetCmdPanelServices().DisableBoxModeOnSelection(); }
inline void EnableBackfaceCullOnSelection() { GetCmdPanelServices().EnableBackfaceCullOnSelection(); }
inline void DisableBackfaceCullOnSelection() { GetCmdPanelServices().DisableBackfaceCullOnSelection(); }
inline void ShowTrajectoryOnSelection() { GetCmdPanelServices().ShowTrajectoryOnSelection(); }
inline void HideTrajectoryOnSelection() { GetCmdPanelServices().HideTrajectoryOnSelection(); }
inline void EnableSeeThroughOnSelection() { GetCmdPanelServices().EnableSeeThroughOnSelection(); }
inline void DisableSeeThroughOnSelection() { GetCmdPanelServices().DisableSeeThroughOnSelection(); }
inline void EnableIgnoreExtentsOnSelection() { GetCmdPanelServices().EnableIgnoreExtentsOnSelection(); }
inline void DisableIgnoreExtentsOnSelection() { GetCmdPanelServices().DisableIgnoreExtentsOnSelection(); }
inline void ToggleEdgesOnlyOnSelection() { GetCmdPanelServices().ToggleEdgesOnlyOnSelection(); }
inline void ToggleVertexTicksOnSelection() { GetCmdPanelServices().ToggleVertexTicksOnSelection(); }
inline void UnhideAll() { GetCmdPanelServices().UnhideAll(); }
inline void HideUnselected() { GetCmdPanelServices().HideUnselected(); }
inline void FreezeUnselected() { GetCmdPanelServices().FreezeUnselected(); }
inline void UnfreezeAll() { GetCmdPanelServices().UnfreezeAll(); }
inline void UnhideByName() { GetCmdPanelServices().UnhideByName(); }
inline void UnfreezeByName() { GetCmdPanelServices().UnfreezeByName(); }
inline void HideByName() { GetCmdPanelServices().HideByName(); }
inline void HideByHit() { GetCmdPanelServices().HideByHit(); }
inline void FreezeByName() { GetCmdPanelServices().FreezeByName(); }
inline void FreezeByHit() { GetCmdPanelServices().FreezeByHit(); }
inline void UnfreezeByHit() { GetCmdPanelServices().UnfreezeByHit(); }
inline void SetHideByCategory(int bits, int redraw, int undo, int deselect) { GetCmdPanelServices().SetHideByCategory(bits, redraw, undo, deselect); }
inline void SetHideCategoryAndFilter(int bits, int redraw, int index, int on) { GetCmdPanelServices().SetHideCategoryAndFilter(bits, redraw, index, on); }
inline void SetHideCategoryAndFilterList(int bits, int redraw, HWND list) { GetCmdPanelServices().SetHideCategoryAndFilterList(bits, redraw, list); }
inline void UnhideAndUnfreezeNodes(Tab<INode*>& nodes) { GetCmdPanelServices().UnhideAndUnfreezeNodes(nodes); }
inline BOOL AnyNodeInDisplayState(int kind) { return GetCmdPanelServices().AnyNodeInDisplayState(kind); }
inline BOOL NoOpenGroupSelected() { return GetCmdPanelServices().NoOpenGroupSelected(); }
inline BOOL IsPivotEditActive() { return GetCmdPanelServices().IsPivotEditActive(); }
inline int CommandPanelRightClick(HWND window, int x, int y, int flags) { return GetCmdPanelServices().CommandPanelRightClick(window, x, y, flags); }
inline void BindSelectionToSpaceWarp(INode* warp) { GetCmdPanelServices().BindSelectionToSpaceWarp(warp); }
inline void HierarchyBindToNode(INode* node) { GetCmdPanelServices().HierarchyBindToNode(node); }

// ---- current task ----
inline void TaskSubObjectCommand() { GetCmdPanelServices().TaskSubObjectCommand(); }
inline void CycleSubObjectLevel() { GetCmdPanelServices().CycleSubObjectLevel(); }

// ---- Hierarchy task ----
inline void ApplyIKCommand() { GetCmdPanelServices().ApplyIKCommand(); }
inline BOOL HierarchyGetInteractiveIK() { return GetCmdPanelServices().HierarchyGetInteractiveIK(); }
inline void HierarchySetInteractiveIK(BOOL on) { GetCmdPanelServices().HierarchySetInteractiveIK(on); }
inline void HierarchyToggleIKTerminator() { GetCmdPanelServices().HierarchyToggleIKTerminator(); }

// ---- current task: sub-object levels and the dependency switch ----
inline BaseObject* TaskGetEditedObject() { return GetCmdPanelServices().TaskGetEditedObject(); }
inline void TaskSetCurEditObject(BaseObject* object, INode* hintNode) { GetCmdPanelServices().TaskSetCurEditObject(object, hintNode); }
inline BOOL TaskIsEditedObject(BaseObject* object) { return GetCmdPanelServices().TaskIsEditedObject(object); }
inline void TaskSetSubObjectLevel(int level, BOOL force) { GetCmdPanelServices().TaskSetSubObjectLevel(level, force); }
inline const char* GetSubObjectTypeName(BaseObject* object, int index) { return GetCmdPanelServices().GetSubObjectTypeName(object, index); }

// ---- tasks of the main window ----
inline int GetCurrentTask() { return GetCmdPanelServices().GetCurrentTask(); }
inline void TaskFillNamedSelList() { GetCmdPanelServices().TaskFillNamedSelList(); }
inline int TaskGetNumSubObjectNamedSets() { return GetCmdPanelServices().TaskGetNumSubObjectNamedSets(); }
inline void TaskGetSubObjectNamedSetName(int index, char* name, int size) { GetCmdPanelServices().TaskGetSubObjectNamedSetName(index, name, size); }
inline void TaskRenameSubObjectNamedSet(int index, const char* newName) { GetCmdPanelServices().TaskRenameSubObjectNamedSet(index, newName); }
inline void TaskCombineSubObjectNamedSets(const char* newName, const int* sets, int count, int operation) { GetCmdPanelServices().TaskCombineSubObjectNamedSets(newName, sets, count, operation); }
inline void TaskRemoveNamedSubSel(const char* name) { GetCmdPanelServices().TaskRemoveNamedSubSel(name); }
inline void TaskSubObjectNamedSetsChanged() { GetCmdPanelServices().TaskSubObjectNamedSetsChanged(); }
inline int UtilOpenByName(const char* name, const char* argument) { return GetCmdPanelServices().UtilOpenByName(name, argument); }
inline void UtilCloseCurrent() { GetCmdPanelServices().UtilCloseCurrent(); }

// ---- scene file configuration ----
inline IOResult SaveHierarchyTask(ISave* isave) { return GetCmdPanelServices().SaveHierarchyTask(isave); }
inline IOResult LoadHierarchyTask(ILoad* iload) { return GetCmdPanelServices().LoadHierarchyTask(iload); }

// ---- command modes: the task's notices ----
inline void TaskCommandModeChanged(CommandMode* oldMode, CommandMode* newMode) { GetCmdPanelServices().TaskCommandModeChanged(oldMode, newMode); }
inline BOOL CreateTaskIsCreating() { return GetCmdPanelServices().CreateTaskIsCreating(); }

// ---- scene open ----
inline void CancelDisplayPickModes() { GetCmdPanelServices().CancelDisplayPickModes(); }
inline void StopCreating() { GetCmdPanelServices().StopCreating(); }
inline void TaskEndEditing() { GetCmdPanelServices().TaskEndEditing(); }
inline void TaskBeginEditing() { GetCmdPanelServices().TaskBeginEditing(); }

// ---- scene reset ----
inline void TaskReset(int taskId) { GetCmdPanelServices().TaskReset(taskId); }

// ---- current task: sub-object selection commands ----
inline void TaskSelectAllSubObjects() { GetCmdPanelServices().TaskSelectAllSubObjects(); }
inline void TaskSelectNoSubObjects() { GetCmdPanelServices().TaskSelectNoSubObjects(); }
inline void TaskInvertSubObjectSelection() { GetCmdPanelServices().TaskInvertSubObjectSelection(); }

// ---- transform axes: sub-object axes of the current task ----
inline void TaskGetSubObjectCenters(int node, SubObjectAxisCallback* callback) { GetCmdPanelServices().TaskGetSubObjectCenters(node, callback); }
inline void TaskGetSubObjectTMs(int node, SubObjectAxisCallback* callback) { GetCmdPanelServices().TaskGetSubObjectTMs(node, callback); }

// ---- current task: transforms of the sub-object selection ----
inline void TaskMoveSubObjects(TimeValue t, Matrix3& axis, Point3& offset) { GetCmdPanelServices().TaskMoveSubObjects(t, axis, offset); }
inline void TaskRotateSubObjects(TimeValue t, Matrix3& axis, AngAxis& rotation) { GetCmdPanelServices().TaskRotateSubObjects(t, axis, rotation); }
inline void TaskScaleSubObjects(TimeValue t, Matrix3& axis, Point3& factors) { GetCmdPanelServices().TaskScaleSubObjects(t, axis, factors); }
inline void TaskTransformBegin(TimeValue t) { GetCmdPanelServices().TaskTransformBegin(t); }
inline void TaskTransformHeld(TimeValue t) { GetCmdPanelServices().TaskTransformHeld(t); }
inline void TaskTransformEnd(TimeValue t) { GetCmdPanelServices().TaskTransformEnd(t); }
inline void TaskTransformEnded(TimeValue t) { GetCmdPanelServices().TaskTransformEnded(t); }
inline void TaskTransformCancel(TimeValue t) { GetCmdPanelServices().TaskTransformCancel(t); }

// ---- current task: rollup pages ----
inline IRollupWindow* CurrentTaskRollupWindow() { return GetCmdPanelServices().CurrentTaskRollupWindow(); }

// ---- command panel frame: its tasks and its end ----
inline CommandPanelTask* GetCurrentPanelTask() { return GetCmdPanelServices().GetCurrentPanelTask(); }
inline CommandPanelTask* GetPanelTask(int taskId) { return GetCmdPanelServices().GetPanelTask(taskId); }
inline void DeleteCommandPanelFrame(CommandPanelFrame* frame) { GetCmdPanelServices().DeleteCommandPanelFrame(frame); }
inline void UpdateCreateTypeButtons() { GetCmdPanelServices().UpdateCreateTypeButtons(); }
inline BOOL GetStartNewShape() { return GetCmdPanelServices().GetStartNewShape(); }

// ---- Modify task: collapsing and converting the stack of nodes ----
inline void ModifyCollapseStack(INodeTab& nodes, BOOL noWarning) { GetCmdPanelServices().ModifyCollapseStack(nodes, noWarning); }
inline int ModifyCollapseStackTo(INodeTab& nodes, int entry, BOOL noWarning) { return GetCmdPanelServices().ModifyCollapseStackTo(nodes, entry, noWarning); }
inline int ModifyConvertToBaseObject(int conversion, INodeTab& nodes) { return GetCmdPanelServices().ModifyConvertToBaseObject(conversion, nodes); }
// clang-format on
