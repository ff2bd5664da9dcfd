/*
 * Lets callers reach the command panel through plain functions, each of which makes one virtual
 * call of the same name on the service set that GetCmdPanelServices returns. The set is looked up
 * again on every call and never kept, so installing another one takes effect from the next call.
 * The functions hold no state, check no arguments and hand results back unchanged; null handling,
 * ranges and call order are therefore matters between the caller and the installed set.
 */
#include <services/CmdPanelServices.h>

// ---- command panel frame and its current object ----

Object* CommandPanelCurrentObject()
{
    // The pointer is passed on as it comes, so a caller has to test for null before using the
    // object.
    return GetCmdPanelServices().CommandPanelCurrentObject();
}

HWND GetCommandPanelWindow()
{
    // This and CommandPanelGetWindow are separate virtuals of the port; neither is routed through
    // the other, so a set or test double that overrides one has to consider the other as well.
    return GetCmdPanelServices().GetCommandPanelWindow();
}

int GetCurrentTaskId()
{
    // Test for 0 before turning the id into an index: 60005 - 60000 gives 5, but with no current
    // task the same subtraction gives -60000.
    return GetCmdPanelServices().GetCurrentTaskId();
}

// ---- Modify task ----

int GetModifyPanelSubObjectLevel()
{
    // Asks about the Modify panel in particular, whereas TaskGetSubObjectLevel asks whichever task
    // is current, so the two answers need not agree.
    return GetCmdPanelServices().GetModifyPanelSubObjectLevel();
}

// This can put a question to the user, so a caller should ask once for a mode change and keep the
// answer; a second call may ask again.
BOOL ConfirmNonUniformScale()
{
    return GetCmdPanelServices().ConfirmNonUniformScale();
}

void LeaveModifySubObjectLevel()
{
    GetCmdPanelServices().LeaveModifySubObjectLevel();
}

// `up` is a direction and not a distance: 1 moves up and 0 moves down, one entry per call, so
// moving three entries takes three calls.
void ModifyStepStackSelection(int up)
{
    GetCmdPanelServices().ModifyStepStackSelection(up);
}

BOOL ModifyGetShowDependencies()
{
    return GetCmdPanelServices().ModifyGetShowDependencies();
}

void ModifySetShowDependencies(BOOL on)
{
    GetCmdPanelServices().ModifySetShowDependencies(on);
}

// ---- Display task ----

BOOL GetHideFrozenObjects()
{
    return GetCmdPanelServices().GetHideFrozenObjects();
}

void SetHideFrozenObjects(BOOL on)
{
    GetCmdPanelServices().SetHideFrozenObjects(on);
}

void UpdateDisplayTaskControls()
{
    GetCmdPanelServices().UpdateDisplayTaskControls();
}

void RefreshDisplayTask()
{
    GetCmdPanelServices().RefreshDisplayTask();
}

// ---- current task operations ----

void TaskBeforeUndo()
{
    // The four undo and redo notices come in pairs around a single step. Nothing here matches them
    // up, so a caller that sends the first must also send the second, once for each step.
    GetCmdPanelServices().TaskBeforeUndo();
}

void TaskAfterUndo()
{
    GetCmdPanelServices().TaskAfterUndo();
}

void TaskBeforeRedo()
{
    GetCmdPanelServices().TaskBeforeRedo();
}

void TaskAfterRedo()
{
    GetCmdPanelServices().TaskAfterRedo();
}

int TaskGetSubObjectLevel()
{
    return GetCmdPanelServices().TaskGetSubObjectLevel();
}

void TaskActivateNamedSubSet(const char* name)
{
    GetCmdPanelServices().TaskActivateNamedSubSet(name);
}

void TaskNewNamedSubSet(const char* name)
{
    GetCmdPanelServices().TaskNewNamedSubSet(name);
}

// ---- Create task ----

ClassDesc* CreateTaskActiveClass()
{
    return GetCmdPanelServices().CreateTaskActiveClass();
}

// ---- command panel frame: window and layout ----

CommandPanelFrame* NewCommandPanelFrame(HWND parent, DWORD style)
{
    // Ownership passes through to the caller. The frame is given back with
    // DeleteCommandPanelFrame, and the set that made it should still be installed then, because
    // the delete goes to whichever set is current.
    return GetCmdPanelServices().NewCommandPanelFrame(parent, style);
}

HWND CommandPanelGetWindow()
{
    return GetCmdPanelServices().CommandPanelGetWindow();
}

DWORD GetCommandPanelWord()
{
    return GetCmdPanelServices().GetCommandPanelWord();
}

void CommandPanelFrontEndOp()
{
    GetCmdPanelServices().CommandPanelFrontEndOp();
}

// `id` and `code` are both int, so swapping them compiles without complaint; the control's id
// comes first.
void SendDisplayTaskCommand(int id, int code, HWND control)
{
    GetCmdPanelServices().SendDisplayTaskCommand(id, code, control);
}

void HideSelection()
{
    GetCmdPanelServices().HideSelection();
}

void FreezeSelection()
{
    GetCmdPanelServices().FreezeSelection();
}

// With `deselect` TRUE the selection is cleared, so a following UnhideSelectedNodes, which works
// on the selection, no longer reaches the nodes just hidden. Pass FALSE when the same nodes are to
// be shown again that way.
void HideSelectedNodes(BOOL deselect)
{
    GetCmdPanelServices().HideSelectedNodes(deselect);
}

void UnhideSelectedNodes()
{
    GetCmdPanelServices().UnhideSelectedNodes();
}

void UnfreezeSelectedNodes()
{
    GetCmdPanelServices().UnfreezeSelectedNodes();
}

void EnableBoxModeOnSelection()
{
    GetCmdPanelServices().EnableBoxModeOnSelection();
}

void DisableBoxModeOnSelection()
{
    GetCmdPanelServices().DisableBoxModeOnSelection();
}

void EnableBackfaceCullOnSelection()
{
    GetCmdPanelServices().EnableBackfaceCullOnSelection();
}

void DisableBackfaceCullOnSelection()
{
    GetCmdPanelServices().DisableBackfaceCullOnSelection();
}

void ShowTrajectoryOnSelection()
{
    GetCmdPanelServices().ShowTrajectoryOnSelection();
}

void HideTrajectoryOnSelection()
{
    GetCmdPanelServices().HideTrajectoryOnSelection();
}

void EnableSeeThroughOnSelection()
{
    GetCmdPanelServices().EnableSeeThroughOnSelection();
}

void DisableSeeThroughOnSelection()
{
    GetCmdPanelServices().DisableSeeThroughOnSelection();
}

void EnableIgnoreExtentsOnSelection()
{
    GetCmdPanelServices().EnableIgnoreExtentsOnSelection();
}

void DisableIgnoreExtentsOnSelection()
{
    GetCmdPanelServices().DisableIgnoreExtentsOnSelection();
}

// Takes no on or off argument, so a caller cannot ask for a definite state through it, unlike the
// Enable and Disable pairs above.
void ToggleEdgesOnlyOnSelection()
{
    GetCmdPanelServices().ToggleEdgesOnlyOnSelection();
}

void ToggleVertexTicksOnSelection()
{
    GetCmdPanelServices().ToggleVertexTicksOnSelection();
}

void UnhideAll()
{
    GetCmdPanelServices().UnhideAll();
}

void HideUnselected()
{
    GetCmdPanelServices().HideUnselected();
}

void FreezeUnselected()
{
    GetCmdPanelServices().FreezeUnselected();
}

void UnfreezeAll()
{
    GetCmdPanelServices().UnfreezeAll();
}

void UnhideByName()
{
    GetCmdPanelServices().UnhideByName();
}

void UnfreezeByName()
{
    GetCmdPanelServices().UnfreezeByName();
}

void HideByName()
{
    GetCmdPanelServices().HideByName();
}

void HideByHit()
{
    GetCmdPanelServices().HideByHit();
}

void FreezeByName()
{
    GetCmdPanelServices().FreezeByName();
}

void FreezeByHit()
{
    GetCmdPanelServices().FreezeByHit();
}

void UnfreezeByHit()
{
    GetCmdPanelServices().UnfreezeByHit();
}

// Easily confused with SetHideCategoryAndFilter, which also takes four ints. The arguments (bits,
// 1, 0, 1) mean redraw, no undo, deselect here, but redraw and switch filter 0 on there.
void SetHideByCategory(int bits, int redraw, int undo, int deselect)
{
    GetCmdPanelServices().SetHideByCategory(bits, redraw, undo, deselect);
}

// An `index` of -1 sets the category bits and leaves the filters alone, while 0 is a real filter,
// so 0 must not be used to mean none.
void SetHideCategoryAndFilter(int bits, int redraw, int index, int on)
{
    GetCmdPanelServices().SetHideCategoryAndFilter(bits, redraw, index, on);
}

void SetHideCategoryAndFilterList(int bits, int redraw, HWND list)
{
    GetCmdPanelServices().SetHideCategoryAndFilterList(bits, redraw, list);
}

// No hold is opened here, so a caller that wants the change to be undoable opens one before the
// call.
void UnhideAndUnfreezeNodes(Tab<INode*>& nodes)
{
    GetCmdPanelServices().UnhideAndUnfreezeNodes(nodes);
}

// The kinds are single codes and not flags: 0 is a valid one, and 11 | 12 gives 15, which is not
// among the listed states. Ask about two states with two calls.
BOOL AnyNodeInDisplayState(int kind)
{
    return GetCmdPanelServices().AnyNodeInDisplayState(kind);
}

BOOL NoOpenGroupSelected()
{
    return GetCmdPanelServices().NoOpenGroupSelected();
}

BOOL IsPivotEditActive()
{
    return GetCmdPanelServices().IsPivotEditActive();
}

// The result must not be dropped: non-zero tells the viewport that the task claimed the click, and
// showing the menu is left to the caller.
int CommandPanelRightClick(HWND window, int x, int y, int flags)
{
    return GetCmdPanelServices().CommandPanelRightClick(window, x, y, flags);
}

void BindSelectionToSpaceWarp(INode* warp)
{
    GetCmdPanelServices().BindSelectionToSpaceWarp(warp);
}

void HierarchyBindToNode(INode* node)
{
    GetCmdPanelServices().HierarchyBindToNode(node);
}

// ---- current task ----

void TaskSubObjectCommand()
{
    GetCmdPanelServices().TaskSubObjectCommand();
}

void CycleSubObjectLevel()
{
    GetCmdPanelServices().CycleSubObjectLevel();
}

// ---- Hierarchy task ----

void ApplyIKCommand()
{
    GetCmdPanelServices().ApplyIKCommand();
}

BOOL HierarchyGetInteractiveIK()
{
    return GetCmdPanelServices().HierarchyGetInteractiveIK();
}

void HierarchySetInteractiveIK(BOOL on)
{
    GetCmdPanelServices().HierarchySetInteractiveIK(on);
}

void HierarchyToggleIKTerminator()
{
    GetCmdPanelServices().HierarchyToggleIKTerminator();
}

// ---- current task: sub-object levels and the dependency switch ----

BaseObject* TaskGetEditedObject()
{
    return GetCmdPanelServices().TaskGetEditedObject();
}

// `hintNode` only says where to look first, so it does not restrict the edit to that node.
void TaskSetCurEditObject(BaseObject* object, INode* hintNode)
{
    GetCmdPanelServices().TaskSetCurEditObject(object, hintNode);
}

BOOL TaskIsEditedObject(BaseObject* object)
{
    return GetCmdPanelServices().TaskIsEditedObject(object);
}

void TaskSetSubObjectLevel(int level, BOOL force)
{
    GetCmdPanelServices().TaskSetSubObjectLevel(level, force);
}

// No copy of the text is made here, so how long the pointer stays valid depends on the installed
// set; copy the name if it has to be kept.
const char* GetSubObjectTypeName(BaseObject* object, int index)
{
    return GetCmdPanelServices().GetSubObjectTypeName(object, index);
}

// ---- tasks of the main window ----

int GetCurrentTask()
{
    return GetCmdPanelServices().GetCurrentTask();
}

void TaskFillNamedSelList()
{
    GetCmdPanelServices().TaskFillNamedSelList();
}

int TaskGetNumSubObjectNamedSets()
{
    return GetCmdPanelServices().TaskGetNumSubObjectNamedSets();
}

// The caller owns the buffer, and `size` must be its real length: for char name[64] pass 64, since
// the pointer alone tells the callee nothing about the room available.
void TaskGetSubObjectNamedSetName(int index, char* name, int size)
{
    GetCmdPanelServices().TaskGetSubObjectNamedSetName(index, name, size);
}

void TaskRenameSubObjectNamedSet(int index, const char* newName)
{
    GetCmdPanelServices().TaskRenameSubObjectNamedSet(index, newName);
}

// `sets` is a bare pointer to set indices, so `count` has to match it. For example {0, 2} with
// count 2 and operation 2 asks for the intersection of sets 0 and 2 under the new name.
void TaskCombineSubObjectNamedSets(const char* newName, const int* sets, int count, int operation)
{
    GetCmdPanelServices().TaskCombineSubObjectNamedSets(newName, sets, count, operation);
}

void TaskRemoveNamedSubSel(const char* name)
{
    GetCmdPanelServices().TaskRemoveNamedSubSel(name);
}

void TaskSubObjectNamedSetsChanged()
{
    GetCmdPanelServices().TaskSubObjectNamedSetsChanged();
}

int UtilOpenByName(const char* name, const char* argument)
{
    return GetCmdPanelServices().UtilOpenByName(name, argument);
}

void UtilCloseCurrent()
{
    GetCmdPanelServices().UtilCloseCurrent();
}

// ---- scene file configuration ----
IOResult SaveHierarchyTask(ISave* isave)
{
    // The IOResult is returned without being looked at, so stopping the save on an error is up to
    // the caller; the load below works the same way.
    return GetCmdPanelServices().SaveHierarchyTask(isave);
}

IOResult LoadHierarchyTask(ILoad* iload)
{
    return GetCmdPanelServices().LoadHierarchyTask(iload);
}

// ---- command modes: the task's notices ----

void TaskCommandModeChanged(CommandMode* oldMode, CommandMode* newMode)
{
    GetCmdPanelServices().TaskCommandModeChanged(oldMode, newMode);
}

BOOL CreateTaskIsCreating()
{
    return GetCmdPanelServices().CreateTaskIsCreating();
}

// ---- scene open ----

void CancelDisplayPickModes()
{
    GetCmdPanelServices().CancelDisplayPickModes();
}

void StopCreating()
{
    GetCmdPanelServices().StopCreating();
}

void TaskEndEditing()
{
    // Has to be followed by TaskBeginEditing once the objects have been replaced, otherwise the
    // task is left without the objects it was editing.
    GetCmdPanelServices().TaskEndEditing();
}

void TaskBeginEditing()
{
    GetCmdPanelServices().TaskBeginEditing();
}

// ---- scene reset ----

void TaskReset(int taskId)
{
    // The task is chosen by id and need not be the current one, so a full reset takes one call for
    // each id from 60000 to 60005.
    GetCmdPanelServices().TaskReset(taskId);
}

// ---- current task: sub-object selection commands ----

void TaskSelectAllSubObjects()
{
    GetCmdPanelServices().TaskSelectAllSubObjects();
}

void TaskSelectNoSubObjects()
{
    GetCmdPanelServices().TaskSelectNoSubObjects();
}

void TaskInvertSubObjectSelection()
{
    GetCmdPanelServices().TaskInvertSubObjectSelection();
}

// ---- transform axes: sub-object axes of the current task ----

void TaskGetSubObjectCenters(int node, SubObjectAxisCallback* callback)
{
    // The answer arrives through the callback and not as a return value. `node` is an int that
    // picks one selected node, so covering a selection of three takes three calls.
    GetCmdPanelServices().TaskGetSubObjectCenters(node, callback);
}

void TaskGetSubObjectTMs(int node, SubObjectAxisCallback* callback)
{
    GetCmdPanelServices().TaskGetSubObjectTMs(node, callback);
}

// ---- current task: transforms of the sub-object selection ----

void TaskMoveSubObjects(TimeValue t, Matrix3& axis, Point3& offset)
{
    // The matrix and the offset travel as non-const references, so the callee works on the
    // caller's own objects; keep a copy if the values are needed unchanged afterwards. Rotate and
    // scale pass theirs the same way.
    GetCmdPanelServices().TaskMoveSubObjects(t, axis, offset);
}

void TaskRotateSubObjects(TimeValue t, Matrix3& axis, AngAxis& rotation)
{
    GetCmdPanelServices().TaskRotateSubObjects(t, axis, rotation);
}

void TaskScaleSubObjects(TimeValue t, Matrix3& axis, Point3& factors)
{
    GetCmdPanelServices().TaskScaleSubObjects(t, axis, factors);
}

// An accepted transform sends Begin, Held, End and Ended in that order, and a cancelled one sends
// Cancel in place of the last two. The order is the caller's duty, as each notice is forwarded by
// itself.
void TaskTransformBegin(TimeValue t)
{
    GetCmdPanelServices().TaskTransformBegin(t);
}

void TaskTransformHeld(TimeValue t)
{
    GetCmdPanelServices().TaskTransformHeld(t);
}

void TaskTransformEnd(TimeValue t)
{
    GetCmdPanelServices().TaskTransformEnd(t);
}

void TaskTransformEnded(TimeValue t)
{
    GetCmdPanelServices().TaskTransformEnded(t);
}

void TaskTransformCancel(TimeValue t)
{
    GetCmdPanelServices().TaskTransformCancel(t);
}

// ---- current task: rollup pages ----

IRollupWindow* CurrentTaskRollupWindow()
{
    return GetCmdPanelServices().CurrentTaskRollupWindow();
}

// ---- command panel frame: its tasks and its end ----

CommandPanelTask* GetCurrentPanelTask()
{
    return GetCmdPanelServices().GetCurrentPanelTask();
}

// An id outside the known range gives null, and so must be tested for before the task is used.
CommandPanelTask* GetPanelTask(int taskId)
{
    return GetCmdPanelServices().GetPanelTask(taskId);
}

void DeleteCommandPanelFrame(CommandPanelFrame* frame)
{
    GetCmdPanelServices().DeleteCommandPanelFrame(frame);
}

void UpdateCreateTypeButtons()
{
    GetCmdPanelServices().UpdateCreateTypeButtons();
}

void PickCreateClass(ClassDesc* cd)
{
    GetCmdPanelServices().PickCreateClass(cd);
}

BOOL GetStartNewShape()
{
    return GetCmdPanelServices().GetStartNewShape();
}

// ---- Modify task: collapsing and converting the stack of nodes ----

void ModifyCollapseStack(INodeTab& nodes, BOOL noWarning)
{
    // Returns nothing, so with the warning enabled a caller cannot learn from this call whether
    // the user went ahead.
    GetCmdPanelServices().ModifyCollapseStack(nodes, noWarning);
}

int ModifyCollapseStackTo(INodeTab& nodes, int entry, BOOL noWarning)
{
    // Entries count from the top, starting at 1: in a stack of three modifiers, 1 names the
    // uppermost and 3 the one nearest the base object.
    return GetCmdPanelServices().ModifyCollapseStackTo(nodes, entry, noWarning);
}

int ModifyConvertToBaseObject(int conversion, INodeTab& nodes)
{
    // Here the conversion comes before the nodes, the reverse of the collapse calls. A result of 0
    // means some node failed, which does not say that the others were left unconverted.
    return GetCmdPanelServices().ModifyConvertToBaseObject(conversion, nodes);
}
