// The neutral answers of the command panel services: what answers before the owner is
// installed at start-up, and the base every test double derives from.
#pragma once

#include <services/CmdPanelServices.h>

// Answers the command panel calls as if there were no panel, no current task and no edited object.
// Each override runs NEUTRAL_ANSWER(), and commands then end without touching the nodes, axes or
// callbacks they were given. Queries return constants: mostly 0, FALSE or null, but TRUE where
// that answer lets the caller proceed or describes an empty selection. Nothing is stored between
// calls, so a derived class that overrides one half of a set and get pair needs to override the
// other half as well.
class NeutralCmdPanelServices : public CmdPanelServices {
  public:
    // Defined in the .cpp file, which also holds the static instance returned by Default().
    ~NeutralCmdPanelServices() override;

    // ---- command panel frame and its current object ----
    Object* CommandPanelCurrentObject() override
    {
        NEUTRAL_ANSWER();
        // Null means no current object, so a caller must test the result before calling anything
        // on it.
        return nullptr;
    }
    HWND GetCommandPanelWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The same 0 comes from GetCurrentTask() further down; a derived class that changes one should
    // keep the two in step.
    int GetCurrentTaskId() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- Modify task ----
    int GetModifyPanelSubObjectLevel() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // TRUE counts as consent given without asking anyone, so a non-uniform scale is not held up
    // where no user can answer.
    BOOL ConfirmNonUniformScale() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    void ModifyStepStackSelection(int /*up*/) override { NEUTRAL_ANSWER(); }
    BOOL ModifyGetShowDependencies() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The switch is not stored: ModifyGetShowDependencies() answers FALSE even after this is
    // called with TRUE.
    void ModifySetShowDependencies(BOOL /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- Display task ----
    BOOL GetHideFrozenObjects() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Likewise dropped, so GetHideFrozenObjects() does not follow it.
    void SetHideFrozenObjects(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void UpdateDisplayTaskControls() override { NEUTRAL_ANSWER(); }
    void RefreshDisplayTask() override { NEUTRAL_ANSWER(); }

    // ---- current task operations ----
    void TaskBeforeUndo() override { NEUTRAL_ANSWER(); }
    void TaskAfterUndo() override { NEUTRAL_ANSWER(); }
    void TaskBeforeRedo() override { NEUTRAL_ANSWER(); }
    void TaskAfterRedo() override { NEUTRAL_ANSWER(); }
    // Level 0 holds whatever was passed to TaskSetSubObjectLevel(): after a request for level 2
    // the answer is still 0, as it is from GetModifyPanelSubObjectLevel().
    int TaskGetSubObjectLevel() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void TaskActivateNamedSubSet(const char*) override { NEUTRAL_ANSWER(); }
    void TaskNewNamedSubSet(const char*) override { NEUTRAL_ANSWER(); }

    // ---- Create task ----
    ClassDesc* CreateTaskActiveClass() override
    {
        // No class is active in the Create task, which fits CreateTaskIsCreating() answering
        // FALSE.
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- command panel frame: window and layout ----
    CommandPanelFrame* NewCommandPanelFrame(HWND, DWORD) override
    {
        NEUTRAL_ANSWER();
        // No frame is made, and CommandPanelGetWindow() accordingly has no window to give.
        return nullptr;
    }
    HWND CommandPanelGetWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    DWORD GetCommandPanelWord() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void CommandPanelFrontEndOp() override { NEUTRAL_ANSWER(); }
    void SendDisplayTaskCommand(int /*id*/, int /*code*/, HWND /*control*/) override { NEUTRAL_ANSWER(); }
    void HideSelection() override { NEUTRAL_ANSWER(); }
    void FreezeSelection() override { NEUTRAL_ANSWER(); }
    // No node is hidden and, even with the deselect flag set, the selection stays as it was.
    void HideSelectedNodes(BOOL /*deselect*/) override { NEUTRAL_ANSWER(); }
    void UnhideSelectedNodes() override { NEUTRAL_ANSWER(); }
    void UnfreezeSelectedNodes() override { NEUTRAL_ANSWER(); }
    void EnableBoxModeOnSelection() override { NEUTRAL_ANSWER(); }
    void DisableBoxModeOnSelection() override { NEUTRAL_ANSWER(); }
    void EnableBackfaceCullOnSelection() override { NEUTRAL_ANSWER(); }
    void DisableBackfaceCullOnSelection() override { NEUTRAL_ANSWER(); }
    void ShowTrajectoryOnSelection() override { NEUTRAL_ANSWER(); }
    void HideTrajectoryOnSelection() override { NEUTRAL_ANSWER(); }
    void EnableSeeThroughOnSelection() override { NEUTRAL_ANSWER(); }
    void DisableSeeThroughOnSelection() override { NEUTRAL_ANSWER(); }
    void EnableIgnoreExtentsOnSelection() override { NEUTRAL_ANSWER(); }
    void DisableIgnoreExtentsOnSelection() override { NEUTRAL_ANSWER(); }
    void ToggleEdgesOnlyOnSelection() override { NEUTRAL_ANSWER(); }
    void ToggleVertexTicksOnSelection() override { NEUTRAL_ANSWER(); }
    void UnhideAll() override { NEUTRAL_ANSWER(); }
    void HideUnselected() override { NEUTRAL_ANSWER(); }
    void FreezeUnselected() override { NEUTRAL_ANSWER(); }
    void UnfreezeAll() override { NEUTRAL_ANSWER(); }
    void UnhideByName() override { NEUTRAL_ANSWER(); }
    void UnfreezeByName() override { NEUTRAL_ANSWER(); }
    void HideByName() override { NEUTRAL_ANSWER(); }
    void HideByHit() override { NEUTRAL_ANSWER(); }
    void FreezeByName() override { NEUTRAL_ANSWER(); }
    void FreezeByHit() override { NEUTRAL_ANSWER(); }
    void UnfreezeByHit() override { NEUTRAL_ANSWER(); }
    // The category bits are dropped along with the redraw, undo and deselect requests, so a call
    // leaves no undo step behind.
    void SetHideByCategory(int /*bits*/, int /*redraw*/, int /*undo*/, int /*deselect*/) override { NEUTRAL_ANSWER(); }
    void SetHideCategoryAndFilter(int /*bits*/, int /*redraw*/, int /*index*/, int /*on*/) override
    {
        NEUTRAL_ANSWER();
    }
    void SetHideCategoryAndFilterList(int /*bits*/, int /*redraw*/, HWND /*list*/) override { NEUTRAL_ANSWER(); }
    // The table is taken by reference but not changed; the caller's nodes keep their hidden and
    // frozen state.
    void UnhideAndUnfreezeNodes(Tab<INode*>& /*nodes*/) override { NEUTRAL_ANSWER(); }
    // FALSE for every kind, so a caller that enables a command by this test leaves it disabled.
    BOOL AnyNodeInDisplayState(int /*kind*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The question is put in the negative, so TRUE is the answer for an empty selection: no open
    // group is in it. FALSE would claim that there is one.
    BOOL NoOpenGroupSelected() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    BOOL IsPivotEditActive() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- viewports: the panel's part in right-clicks and binds ----
    int CommandPanelRightClick(HWND /*window*/, int /*x*/, int /*y*/, int /*flags*/) override
    {
        NEUTRAL_ANSWER();
        // Zero is returned for every window, position and flag value; the click itself is not
        // looked at.
        return 0;
    }
    // The node is not bound to anything, and the current selection is not read.
    void BindSelectionToSpaceWarp(INode* /*warp*/) override { NEUTRAL_ANSWER(); }
    void HierarchyBindToNode(INode* /*node*/) override { NEUTRAL_ANSWER(); }

    // ---- current task ----
    void TaskSubObjectCommand() override { NEUTRAL_ANSWER(); }
    void CycleSubObjectLevel() override { NEUTRAL_ANSWER(); }

    // ---- Hierarchy task ----
    void ApplyIKCommand() override { NEUTRAL_ANSWER(); }
    BOOL HierarchyGetInteractiveIK() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Dropped as well: HierarchyGetInteractiveIK() answers FALSE after this is called with TRUE.
    void HierarchySetInteractiveIK(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void HierarchyToggleIKTerminator() override { NEUTRAL_ANSWER(); }

    // ---- current task: sub-object levels and the dependency switch ----
    BaseObject* TaskGetEditedObject() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void TaskSetCurEditObject(BaseObject*, INode*) override { NEUTRAL_ANSWER(); }
    // The object is not compared with TaskGetEditedObject(). Even a null argument gets FALSE,
    // although the edited object is null too, so FALSE means that nothing is being edited.
    BOOL TaskIsEditedObject(BaseObject*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void TaskSetSubObjectLevel(int, BOOL) override { NEUTRAL_ANSWER(); }
    const char* GetSubObjectTypeName(BaseObject*, int) override
    {
        NEUTRAL_ANSWER();
        // An empty literal, not null, so the name can be read as a string for any object and
        // level. The caller must not free it.
        return "";
    }

    // ---- tasks of the main window ----
    int GetCurrentTask() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void TaskFillNamedSelList() override { NEUTRAL_ANSWER(); }
    // With a count of 0 no index is valid for the name, rename and combine calls that follow.
    int TaskGetNumSubObjectNamedSets() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Gives an empty name for any index, so a caller that prints its buffer without checking the
    // count does not read leftover characters.
    void TaskGetSubObjectNamedSetName(int /*index*/, char* name, int size) override
    {
        NEUTRAL_ANSWER();
        // The terminator needs one byte, hence the test for size > 0. A 32-byte buffer gets only
        // name[0] set and the other 31 bytes keep their contents; a null buffer or a size of 0 or
        // less is left alone.
        if (name && size > 0)
            name[0] = '\0';
    }
    void TaskRenameSubObjectNamedSet(int /*index*/, const char* /*newName*/) override { NEUTRAL_ANSWER(); }
    // The set indexes and their count are not read, so even a null array with a count above 0 is
    // not followed.
    void TaskCombineSubObjectNamedSets(const char* /*newName*/, const int* /*sets*/, int /*count*/,
                                       int /*operation*/) override
    {
        NEUTRAL_ANSWER();
    }
    void TaskRemoveNamedSubSel(const char* /*name*/) override { NEUTRAL_ANSWER(); }
    void TaskSubObjectNamedSetsChanged() override { NEUTRAL_ANSWER(); }
    // Neither the name nor the argument is looked up; 0 comes back for every utility.
    int UtilOpenByName(const char* /*name*/, const char* /*argument*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void UtilCloseCurrent() override { NEUTRAL_ANSWER(); }

    // ---- scene file configuration ----
    IOResult SaveHierarchyTask(ISave* /*isave*/) override
    {
        NEUTRAL_ANSWER();
        // Success with nothing written, so a caller that stops at the first result other than
        // IO_OK goes on saving the rest of the scene.
        return IO_OK;
    }
    // The stream is not read, yet the load counts as done, so the caller continues with what comes
    // next.
    IOResult LoadHierarchyTask(ILoad* /*iload*/) override
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }

    // ---- command modes: the task's notices ----
    void TaskCommandModeChanged(CommandMode* /*oldMode*/, CommandMode* /*newMode*/) override { NEUTRAL_ANSWER(); }
    // With FALSE here there is no creation under way for StopCreating() to end.
    BOOL CreateTaskIsCreating() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- scene open ----
    void CancelDisplayPickModes() override { NEUTRAL_ANSWER(); }
    void StopCreating() override { NEUTRAL_ANSWER(); }
    void TaskEndEditing() override { NEUTRAL_ANSWER(); }
    void TaskBeginEditing() override { NEUTRAL_ANSWER(); }
    void MotionTaskEndEditing() override { NEUTRAL_ANSWER(); }
    void MotionTaskBeginEditing() override { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    void TaskReset(int /*taskId*/) override { NEUTRAL_ANSWER(); }

    // ---- current task: sub-object selection commands ----
    void TaskSelectAllSubObjects() override { NEUTRAL_ANSWER(); }
    void TaskSelectNoSubObjects() override { NEUTRAL_ANSWER(); }
    void TaskInvertSubObjectSelection() override { NEUTRAL_ANSWER(); }

    // ---- transform axes: sub-object axes of the current task ----
    void TaskGetSubObjectCenters(int /*node*/, SubObjectAxisCallback* /*callback*/) override { NEUTRAL_ANSWER(); }
    // As with the centers, no matrix is delivered, so the caller's starting axes remain in force.
    void TaskGetSubObjectTMs(int /*node*/, SubObjectAxisCallback* /*callback*/) override { NEUTRAL_ANSWER(); }

    // ---- current task: transforms of the sub-object selection ----
    void TaskMoveSubObjects(TimeValue /*t*/, Matrix3& /*axis*/, Point3& /*offset*/) override { NEUTRAL_ANSWER(); }
    void TaskRotateSubObjects(TimeValue /*t*/, Matrix3& /*axis*/, AngAxis& /*rotation*/) override { NEUTRAL_ANSWER(); }
    void TaskScaleSubObjects(TimeValue /*t*/, Matrix3& /*axis*/, Point3& /*factors*/) override { NEUTRAL_ANSWER(); }
    void TaskTransformBegin(TimeValue /*t*/) override { NEUTRAL_ANSWER(); }
    void TaskTransformHeld(TimeValue /*t*/) override { NEUTRAL_ANSWER(); }
    void TaskTransformEnd(TimeValue /*t*/) override { NEUTRAL_ANSWER(); }
    void TaskTransformEnded(TimeValue /*t*/) override { NEUTRAL_ANSWER(); }
    // The begin call records no starting state, so there is nothing to restore here.
    void TaskTransformCancel(TimeValue /*t*/) override { NEUTRAL_ANSWER(); }

    // ---- current task: rollup pages ----
    IRollupWindow* CurrentTaskRollupWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- command panel frame: its tasks and its end ----
    CommandPanelTask* GetCurrentPanelTask() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Null for every task id, the current one included, which agrees with GetCurrentPanelTask().
    CommandPanelTask* GetPanelTask(int /*taskId*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Frees nothing. NewCommandPanelFrame() in this class returns only null, so a frame made
    // elsewhere remains the business of whoever made it.
    void DeleteCommandPanelFrame(CommandPanelFrame* /*frame*/) override { NEUTRAL_ANSWER(); }
    void UpdateCreateTypeButtons() override { NEUTRAL_ANSWER(); }
    // TRUE means that each new spline starts a shape of its own instead of joining an existing
    // one.
    BOOL GetStartNewShape() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }

    // ---- Modify task: collapsing and converting the stack of nodes ----
    void ModifyCollapseStack(INodeTab& /*nodes*/, BOOL /*noWarning*/) override { NEUTRAL_ANSWER(); }
    // No stack is collapsed and the node table is left as it was; the 0 does not depend on the
    // entry or on noWarning.
    int ModifyCollapseStackTo(INodeTab& /*nodes*/, int /*entry*/, BOOL /*noWarning*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Every conversion code gives 0 and the nodes keep their objects, so a caller must not treat
    // them as converted.
    int ModifyConvertToBaseObject(int /*conversion*/, INodeTab& /*nodes*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
};
