// cmdpanel/'s answers to services/CmdPanelServices.h, every operation of
// the set.  One block per feature, as in the set.
#pragma once

#include <services/CmdPanelServices.h>

class CommandPanelTask;

// A task at sub-object level a goes to level (a mod n) + 1 of its n levels
// (never back to object level); the active viewport takes the focus and
// the views are redrawn.  Nothing without sub-object levels.
void CycleTaskSubObjectLevel(CommandPanelTask& task);
// The Modify task's stack selection one level up (1) or down (0).
void StepModifyTaskStack(CommandPanelTask& modifyTask, int up);

class CmdPanelServicesImpl : public CmdPanelServices {
  public:
    // ---- command panel frame and its current object ----
    // The object the current task edits; a modifier is no object and is
    // not reported.
    Object* CommandPanelCurrentObject() override;
    HWND GetCommandPanelWindow() override;
    int GetCurrentTaskId() override;

    // ---- Modify task ----
    int GetModifyPanelSubObjectLevel() override;
    BOOL ConfirmNonUniformScale() override;
    BOOL ModifyGetShowDependencies() override;
    void ModifySetShowDependencies(BOOL on) override;
    void BindSelectionToSpaceWarp(INode* warp) override;
    void HierarchyBindToNode(INode* node) override;
    void ModifyStepStackSelection(int up) override;
    void ModifyCollapseStack(INodeTab& nodes, BOOL noWarning) override;
    int ModifyCollapseStackTo(INodeTab& nodes, int entry, BOOL noWarning) override;
    int ModifyConvertToBaseObject(int conversion, INodeTab& nodes) override;

    // ---- Utilities task ----
    int UtilOpenByName(const char* name, const char* argument) override;
    void UtilCloseCurrent() override;

    // ---- current task operations ----
    void TaskBeforeUndo() override;
    void TaskAfterUndo() override;
    void TaskBeforeRedo() override;
    void TaskAfterRedo() override;
    int TaskGetSubObjectLevel() override;
    void TaskActivateNamedSubSet(const char* name) override;
    void TaskNewNamedSubSet(const char* name) override;
    void TaskFillNamedSelList() override;
    int TaskGetNumSubObjectNamedSets() override;
    void TaskGetSubObjectNamedSetName(int index, char* name, int size) override;
    void TaskRenameSubObjectNamedSet(int index, const char* newName) override;
    void TaskCombineSubObjectNamedSets(const char* newName, const int* sets, int count, int operation) override;
    void TaskRemoveNamedSubSel(const char* name) override;
    void TaskSubObjectNamedSetsChanged() override;

    // ---- command panel frame: window and layout ----
    CommandPanelFrame* NewCommandPanelFrame(HWND parent, DWORD style) override;
    HWND CommandPanelGetWindow() override;
    DWORD GetCommandPanelWord() override;
    void CommandPanelFrontEndOp() override;

    // ---- current task ----
    void TaskSubObjectCommand() override;
    void CycleSubObjectLevel() override;

    // ---- current task: sub-object levels and the dependency switch ----
    void TaskSetSubObjectLevel(int level, BOOL force) override;
    BaseObject* TaskGetEditedObject() override;
    void TaskSetCurEditObject(BaseObject* object, INode* hintNode) override;
    BOOL TaskIsEditedObject(BaseObject* object) override;
    const char* GetSubObjectTypeName(BaseObject* object, int index) override;

    // ---- tasks of the main window ----
    int GetCurrentTask() override;

    // ---- command modes: the task's notices ----
    void TaskCommandModeChanged(CommandMode* oldMode, CommandMode* newMode) override;

    // ---- scene open and merges: the current task's edited objects ----
    void TaskEndEditing() override;
    void TaskBeginEditing() override;
    void MotionTaskEndEditing() override;
    void MotionTaskBeginEditing() override;

    // ---- scene reset ----
    void TaskReset(int taskId) override;

    // ---- current task: sub-object selection commands ----
    int CommandPanelRightClick(HWND window, int x, int y, int flags) override;
    void TaskSelectAllSubObjects() override;
    void TaskSelectNoSubObjects() override;
    void TaskInvertSubObjectSelection() override;

    // ---- transform axes: sub-object axes of the current task ----
    void TaskGetSubObjectCenters(int node, SubObjectAxisCallback* callback) override;
    void TaskGetSubObjectTMs(int node, SubObjectAxisCallback* callback) override;

    // ---- current task: transforms of the sub-object selection ----
    void TaskMoveSubObjects(TimeValue t, Matrix3& axis, Point3& offset) override;
    void TaskRotateSubObjects(TimeValue t, Matrix3& axis, AngAxis& rotation) override;
    void TaskScaleSubObjects(TimeValue t, Matrix3& axis, Point3& factors) override;
    void TaskTransformBegin(TimeValue t) override;
    void TaskTransformHeld(TimeValue t) override;
    void TaskTransformEnd(TimeValue t) override;
    void TaskTransformEnded(TimeValue t) override;
    void TaskTransformCancel(TimeValue t) override;

    // ---- command panel frame: its tasks and its end ----
    CommandPanelTask* GetCurrentPanelTask() override;
    IRollupWindow* CurrentTaskRollupWindow() override;
    CommandPanelTask* GetPanelTask(int taskId) override;
    void DeleteCommandPanelFrame(CommandPanelFrame* frame) override;

    // ---- Create task (CreateTaskServices.cpp) ----
    ClassDesc* CreateTaskActiveClass() override;
    BOOL CreateTaskIsCreating() override;
    void StopCreating() override;
    void UpdateCreateTypeButtons() override;
    BOOL GetStartNewShape() override;

    // ---- display attributes (DisplayServices.cpp) ----
    void HideSelection() override;
    void FreezeSelection() override;
    void HideSelectedNodes(BOOL deselect) override;
    void UnhideSelectedNodes() override;
    void UnfreezeSelectedNodes() override;
    void EnableBoxModeOnSelection() override;
    void DisableBoxModeOnSelection() override;
    void EnableBackfaceCullOnSelection() override;
    void DisableBackfaceCullOnSelection() override;
    void ShowTrajectoryOnSelection() override;
    void HideTrajectoryOnSelection() override;
    void EnableSeeThroughOnSelection() override;
    void DisableSeeThroughOnSelection() override;
    void EnableIgnoreExtentsOnSelection() override;
    void DisableIgnoreExtentsOnSelection() override;
    void ToggleEdgesOnlyOnSelection() override;
    void ToggleVertexTicksOnSelection() override;
    void UnhideAll() override;
    void HideUnselected() override;
    void FreezeUnselected() override;
    void UnfreezeAll() override;
    void UnhideAndUnfreezeNodes(Tab<INode*>& nodes) override;
    BOOL AnyNodeInDisplayState(int kind) override;
    BOOL NoOpenGroupSelected() override;

    // ---- Display task (DisplayTaskServices.cpp) ----
    BOOL GetHideFrozenObjects() override;
    void SetHideFrozenObjects(BOOL on) override;
    void UpdateDisplayTaskControls() override;
    void RefreshDisplayTask() override;
    void SendDisplayTaskCommand(int id, int code, HWND control) override;

    // ---- hide by category and display filters (DisplayTaskServices.cpp) ----
    void SetHideByCategory(int bits, int redraw, int undo, int deselect) override;
    void SetHideCategoryAndFilter(int bits, int redraw, int index, int on) override;
    void SetHideCategoryAndFilterList(int bits, int redraw, HWND list) override;

    // ---- hide and freeze by name and by hit (DisplayTaskServices.cpp) ----
    void HideByName() override;
    void UnhideByName() override;
    void FreezeByName() override;
    void UnfreezeByName() override;
    void HideByHit() override;
    void FreezeByHit() override;
    void UnfreezeByHit() override;
    void CancelDisplayPickModes() override;

    // ---- Hierarchy task (HierarchyTaskServices.cpp) ----
    BOOL IsPivotEditActive() override;
    void ApplyIKCommand() override;
    BOOL HierarchyGetInteractiveIK() override;
    void HierarchySetInteractiveIK(BOOL on) override;
    void HierarchyToggleIKTerminator() override;
    IOResult SaveHierarchyTask(ISave* isave) override;
    IOResult LoadHierarchyTask(ILoad* iload) override;
};

// InstallCmdPanelSubsystem (cmdpanel/CmdPanelSubsystem.h) installs the one
// instance.
