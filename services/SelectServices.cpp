/*
 * Lets callers use the selection, group, cloning, drop and object colour operations as plain
 * functions, without naming the object that does the work. A call fetches the current
 * SelectServices through GetSelectServices() and hands its arguments to the virtual of the same
 * name, so the outcome depends on which set is installed at that moment. Nothing is stored or
 * checked on the way: null pointers, bad indices and refused changes are left to the installed
 * set. PickObjectColor is the exception, turning a dialog's result into a return value and a flag.
 * The operations that share a SelProcState or SelCloneState rely on the caller passing the same
 * object from the first call to the last.
 */
#include <services/SelectServices.h>

// ---- selection: the one node selection and its prompt ----

NodeSelection* GetSelectionSet()
{
    // The set is looked up on every call and not cached, so one installed later through
    // InstallSelectServices answers from the next call on. The result can be null and has to be
    // tested before use.
    return GetSelectServices().GetSelectionSet();
}

int NodeSelGetCount(NodeSelection* selection)
{
    return GetSelectServices().NodeSelGetCount(selection);
}

// The port answers null for an index out of range, so a loop that changes the selection as it goes
// must test each result and not rely on a count taken earlier.
INode* NodeSelGetNode(NodeSelection* selection, int i)
{
    return GetSelectServices().NodeSelGetNode(selection, i);
}

void UpdateSelectionPrompt(NodeSelection* selection)
{
    GetSelectServices().UpdateSelectionPrompt(selection);
}

// The class is that of the object evaluated at t, so the answer belongs to that time and should
// not be reused for another.
ULONG GetNodeSuperClassID(INode* node, TimeValue t)
{
    return GetSelectServices().GetNodeSuperClassID(node, t);
}

void UnlinkSelection()
{
    GetSelectServices().UnlinkSelection();
}

// ---- groups ----

void InvalidateGroupBoxes(INode* node)
{
    GetSelectServices().InvalidateGroupBoxes(node);
}

void RecalcGroupHeadBox(INode* node)
{
    GetSelectServices().RecalcGroupHeadBox(node);
}

// The switch stays as it was last set; nothing restores it when the caller returns. Code that
// passes FALSE must pass TRUE again on every way out, or later box changes go unnoticed.
void SetGroupBoxInvalidation(BOOL on)
{
    GetSelectServices().SetGroupBoxInvalidation(on);
}

// A null or empty name makes the installed set ask the user, so code that must run without
// interaction has to supply one. The table is a non-const reference here and in the group
// functions below, so callers should not count on it staying unchanged.
INode* GroupSelection(INodeTab& nodes, const char* name, BOOL selectHead)
{
    return GetSelectServices().GroupSelection(nodes, name, selectHead);
}

void UngroupSelection(INodeTab& nodes)
{
    GetSelectServices().UngroupSelection(nodes);
}

void ExplodeSelection(INodeTab& nodes)
{
    GetSelectServices().ExplodeSelection(nodes);
}

void OpenGroups(INodeTab& nodes, BOOL clearSelection)
{
    GetSelectServices().OpenGroups(nodes, clearSelection);
}

void CloseGroups(INodeTab& nodes, BOOL reselectHeads)
{
    GetSelectServices().CloseGroups(nodes, reselectHeads);
}

void DetachFromGroups()
{
    GetSelectServices().DetachFromGroups();
}

void StartGroupAttach()
{
    GetSelectServices().StartGroupAttach();
}

// ---- named selection sets ----

ReferenceTarget* NewNamedSelSetList()
{
    return GetSelectServices().NewNamedSelSetList();
}

void ShowEditNamedSelections()
{
    GetSelectServices().ShowEditNamedSelections();
}

void NamedSelSetSelectByName(const char* name)
{
    GetSelectServices().NamedSelSetSelectByName(name);
}

void NamedSelSetAddFromSelection(const char* name)
{
    GetSelectServices().NamedSelSetAddFromSelection(name);
}

// ---- selection filters ----

int SelectFilterComboCount()
{
    return GetSelectServices().SelectFilterComboCount();
}

DWORD SelectFilterComboHitFlags(int combo)
{
    return GetSelectServices().SelectFilterComboHitFlags(combo);
}

// The three class arguments share the type ULONG, so swapping them compiles silently; keep the
// order super class, then the two class parts.
BOOL SelectFilterEntryAccepts(int index, ULONG superClass, ULONG classA, ULONG classB, INode* node)
{
    return GetSelectServices().SelectFilterEntryAccepts(index, superClass, classA, classB, node);
}

// ---- link messages ----

void ShowLinkLoopMessage()
{
    GetSelectServices().ShowLinkLoopMessage();
}

// ---- drag and drop: the drop targets ----

BOOL enableDragAndDrop(HWND window, BOOL on, DragAndDropHandler* handler)
{
    // Differs from EnableDragAndDrop only in the case of its first letter. This one takes a
    // handler and returns a result; the other has neither, so check which is meant when editing a
    // call.
    return GetSelectServices().enableDragAndDrop(window, on, handler);
}

// ---- selection commands ----

void DeleteSelection(int redraw, int notify)
{
    GetSelectServices().DeleteSelection(redraw, notify);
}

void SelectAllCommand()
{
    GetSelectServices().SelectAllCommand();
}

void SelectNoneCommand()
{
    GetSelectServices().SelectNoneCommand();
}

void SelectInvertCommand()
{
    GetSelectServices().SelectInvertCommand();
}

void StartSelectByColor()
{
    GetSelectServices().StartSelectByColor();
}

void SelectChildrenCommand()
{
    GetSelectServices().SelectChildrenCommand();
}

void DeselectChildrenCommand()
{
    GetSelectServices().DeselectChildrenCommand();
}

void SelectParentLevelCommand()
{
    GetSelectServices().SelectParentLevelCommand();
}

void SelectChildLevelCommand()
{
    GetSelectServices().SelectChildLevelCommand();
}

// A return of 0 means the node was refused, so code that goes on to act on the selection should
// test it. The third argument is `force` here but `ignoreLock` in DeselectNode.
int SelectNode(INode* node, int redraw, int force, int wholeGroups)
{
    return GetSelectServices().SelectNode(node, redraw, force, wholeGroups);
}

int DeselectNode(INode* node, int redraw, int ignoreLock, int wholeGroups)
{
    return GetSelectServices().DeselectNode(node, redraw, ignoreLock, wholeGroups);
}

void NodeSelClearFlags()
{
    GetSelectServices().NodeSelClearFlags();
}

// ---- selection lock ----

void NodeSelLock()
{
    // A locked selection makes calls such as ClearSelection and SelectNodes return 0 unless they
    // are told to ignore the lock. Code that locks for a while should read NodeSelIsLocked first
    // and put that state back, as SelCloneState does with wasLocked; unlocking outright would drop
    // a lock the user had set.
    GetSelectServices().NodeSelLock();
}

void NodeSelUnlock()
{
    GetSelectServices().NodeSelUnlock();
}

BOOL NodeSelIsLocked()
{
    return GetSelectServices().NodeSelIsLocked();
}

// ---- select by name ----

int RunSelectObjectsDialog(HWND owner, HINSTANCE instance, HitByNameDlgCallback* callback)
{
    // The dialog is modal, so the call returns only once it closes. Passing the result of
    // GetGroupAttachPickMode as the callback makes the choice serve a group attach and not a plain
    // selection.
    return GetSelectServices().RunSelectObjectsDialog(owner, instance, callback);
}

HitByNameDlgCallback* GetGroupAttachPickMode()
{
    return GetSelectServices().GetGroupAttachPickMode();
}

// ---- cloning, array and spacing ----

void DoArray(HWND owner, int cloneOnce)
{
    GetSelectServices().DoArray(owner, cloneOnce);
}

// The settings travel as void*, so the compiler cannot check their type. A result of 0 has two
// meanings: with null settings it can simply mean that the tool was already open.
int ShowSpacingTool(HWND owner, void* settings)
{
    return GetSelectServices().ShowSpacingTool(owner, settings);
}

void ShowSelectionFloater()
{
    GetSelectServices().ShowSelectionFloater();
}

// ---- axis tripod ----

void ShowAxisTripod()
{
    GetSelectServices().ShowAxisTripod();
}

void HideAxisTripod()
{
    GetSelectServices().HideAxisTripod();
}

// ---- axis tripod ----

BOOL IsAxisTripodShown()
{
    return GetSelectServices().IsAxisTripodShown();
}

// ---- groups and the axis tripod: the states the main UI shows ----

INode* FindCommonGroupParent(NodeSelection* selection)
{
    return GetSelectServices().FindCommonGroupParent(selection);
}

// With only an open group head selected, openToo FALSE gives false and TRUE gives true.
// HasGroupMember treats members the same way.
BOOL HasGroupHead(NodeSelection* selection, BOOL openToo)
{
    return GetSelectServices().HasGroupHead(selection, openToo);
}

BOOL HasGroupMember(NodeSelection* selection, BOOL openToo)
{
    return GetSelectServices().HasGroupMember(selection, openToo);
}

BOOL AllNodesInOpenGroups(NodeSelection* selection)
{
    return GetSelectServices().AllNodesInOpenGroups(selection);
}

BOOL CanAttachToGroup(NodeSelection* selection)
{
    return GetSelectServices().CanAttachToGroup(selection);
}

BOOL ExistsOtherGroupHead(NodeSelection* selection)
{
    return GetSelectServices().ExistsOtherGroupHead(selection);
}

// ---- drag and drop and named selections ----

void EnableDragAndDrop(HWND window, BOOL on)
{
    GetSelectServices().EnableDragAndDrop(window, on);
}

void HandleDroppedFiles(HWND window, HDROP drop)
{
    GetSelectServices().HandleDroppedFiles(window, drop);
}

void NamedSelSetFillToolbarList()
{
    GetSelectServices().NamedSelSetFillToolbarList();
}

// ---- command modes: the selection's redraw handler and axes ----

SceneRedrawHandler* GetNodeSelectionRedrawHandler()
{
    // The handler is part of the selection object, so the caller must not delete it or keep it
    // beyond DeleteSelectionSets.
    return GetSelectServices().GetNodeSelectionRedrawHandler();
}

void InvalidateAxesAndRedraw()
{
    GetSelectServices().InvalidateAxesAndRedraw();
}

// ---- scene open ----

int ClearSelection(int redraw, int ignoreLock, int clearNamedSet)
{
    return GetSelectServices().ClearSelection(redraw, ignoreLock, clearNamedSet);
}

// ---- scene reset ----

void CloseSelectionFloater()
{
    GetSelectServices().CloseSelectionFloater();
}

void ResetArrayParams()
{
    GetSelectServices().ResetArrayParams();
}

void ResetSpacingTool()
{
    GetSelectServices().ResetSpacingTool();
}

// ---- selection: changing it by a table ----

int SelectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField)
{
    // With wholeGroups set, a table holding one member of a closed group brings in the entire
    // group, so the selection can grow by more nodes than the table has.
    return GetSelectServices().SelectNodes(nodes, redraw, ignoreLock, wholeGroups, clearNamedField);
}

int DeselectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField)
{
    return GetSelectServices().DeselectNodes(nodes, redraw, ignoreLock, wholeGroups, clearNamedField);
}

// ---- transform gizmo: the selection objects ----

ReferenceTarget* GetSelectionSetTarget()
{
    return GetSelectServices().GetSelectionSetTarget();
}

// Watchers must release their references before this runs. Afterwards, pointers kept from
// GetSelectionSet, GetSelectionSetTarget or GetNodeSelectionRedrawHandler no longer point to live
// objects.
void DeleteSelectionSets()
{
    GetSelectServices().DeleteSelectionSets();
}

// ---- transform gizmo: the selection's centre and ancestry ----

Point3 GetSelectionCenter(TimeValue t, ViewExp* vpt, Point3& centre, int worldFlag)
{
    // The two modes differ when boxes differ in size. Along one axis, boxes spanning 0 to 2 and 8
    // to 20 have centres 1 and 14: worldFlag 0 averages them to 7.5, while the union 0 to 20 has
    // its centre at 10.
    return GetSelectServices().GetSelectionCenter(t, vpt, centre, worldFlag);
}

BOOL IsAncestorSelected(NodeSelection* selection, INode* node)
{
    return GetSelectServices().IsAncestorSelected(selection, node);
}

// ---- selection: what the viewports and modes ask of it ----

BOOL IsNodeInSelection(INode* node)
{
    return GetSelectServices().IsNodeInSelection(node);
}

void LinkSelectionToParent(INode* parent)
{
    GetSelectServices().LinkSelectionToParent(parent);
}

// It redraws all views, so call it once after a batch of changes and not once per node.
void NotifySelectionChanged()
{
    GetSelectServices().NotifySelectionChanged();
}

int CountSelectedDescendants()
{
    return GetSelectServices().CountSelectedDescendants();
}

int CountUnselectedDescendants()
{
    return GetSelectServices().CountUnselectedDescendants();
}

// ---- selection processor ----

void SelProcEndDrag(SelProcState& state)
{
    // Reads the gizmoMark that a press left in the state during SelProcHitTest. Both calls need
    // the same SelProcState object; with a copy, the snap state would not be restored or the mark
    // would stay set in the original.
    GetSelectServices().SelProcEndDrag(state);
}

// The number of points is not passed, so it follows from the type. A fence with three corners
// needs four entries, the last with a negative x such as -1; without it, reading would run past
// the array.
BOOL SelProcHitTest(SelProcState& state, ViewExp* vpt, IPoint2* p, int type, int flags)
{
    return GetSelectServices().SelProcHitTest(state, vpt, p, type, flags);
}

int SelProcHitCount(ViewExp* vpt)
{
    return GetSelectServices().SelProcHitCount(vpt);
}

HCURSOR SelProcCursor()
{
    return GetSelectServices().SelProcCursor();
}

// The three BOOLs are easy to swap unnoticed; their order is all, clear, invert.
void SelProcSelect(SelProcState& state, ViewExp* vpt, BOOL all, BOOL clear, BOOL invert)
{
    GetSelectServices().SelProcSelect(state, vpt, all, clear, invert);
}

void SelProcDeselect(SelProcState& state, ViewExp* vpt, BOOL all)
{
    GetSelectServices().SelProcDeselect(state, vpt, all);
}

void SelProcClear(SelProcState& state)
{
    GetSelectServices().SelProcClear(state);
}

void SelProcSelectChildren(SelProcState& state, ViewExp* vpt)
{
    GetSelectServices().SelProcSelectChildren(state, vpt);
}

// ---- node hit test, cursors and selection filters ----

INode* HitNodeAtPoint(HWND window, TimeValue t, int x, int y, int flags, HitNodeFilter* filter)
{
    return GetSelectServices().HitNodeAtPoint(window, t, x, y, flags, filter);
}

HCURSOR GetModeCursor(int kind)
{
    return GetSelectServices().GetModeCursor(kind);
}

void SetSelectCursor(HWND window, TimeValue t, const IPoint2& point, int kind)
{
    GetSelectServices().SetSelectCursor(window, t, point, kind);
}

void RegisterSelectFilter(SelectFilterCallback* filter)
{
    GetSelectServices().RegisterSelectFilter(filter);
}

// The filter is identified by its pointer, so the caller has to keep the one it registered.
void UnRegisterSelectFilter(SelectFilterCallback* filter)
{
    GetSelectServices().UnRegisterSelectFilter(filter);
}

int GetSelectFilterCount()
{
    return GetSelectServices().GetSelectFilterCount();
}

SelectFilterCallback* GetSelectFilter(int index)
{
    return GetSelectServices().GetSelectFilter(index);
}

void ClearGizmoHighlight()
{
    GetSelectServices().ClearGizmoHighlight();
}

// ---- Modify task: name and colour ----

INode* FindSingleGroupHead(const Tab<INode*>& nodes)
{
    // A table with one node returns that node even when it is no group head, so a non-null result
    // does not prove that a group was found.
    return GetSelectServices().FindSingleGroupHead(nodes);
}

INode* FindTopGroupHead(const Tab<INode*>& nodes)
{
    return GetSelectServices().FindTopGroupHead(nodes);
}

COLORREF GetActiveObjectColor()
{
    return GetSelectServices().GetActiveObjectColor();
}

BOOL SelectionAllowsColorChange(const Tab<INode*>& nodes)
{
    return GetSelectServices().SelectionAllowsColorChange(nodes);
}

void SetSelectionWireColor(HWND owner)
{
    GetSelectServices().SetSelectionWireColor(owner);
}

// The caller's table itself grows, so pass a copy if the original list is still needed. For one
// member of an open group, openMode 0 adds nothing on that group's account, while 1 adds the rest
// of the group.
void ExpandTabToGroups(Tab<INode*>& nodes, int openMode)
{
    GetSelectServices().ExpandTabToGroups(nodes, openMode);
}

void UpdateSelectionFloater()
{
    GetSelectServices().UpdateSelectionFloater();
}

void DeselectHiddenNodes()
{
    GetSelectServices().DeselectHiddenNodes();
}

// ---- Modify task: the sub-object level ----

void RefreshNamedSelSetList()
{
    GetSelectServices().RefreshNamedSelSetList();
}

// ---- cloning ----

BOOL DoCloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType, INodeTab* actualNodes,
                  INodeTab* newNodes)
{
    // With expandHierarchy set, a parent passed alone with two children below it yields more
    // clones than `nodes` has entries. Match clones to sources through actualNodes and newNodes,
    // not through the input table.
    return GetSelectServices().DoCloneNodes(nodes, offset, expandHierarchy, cloneType, actualNodes, newNodes);
}

// ---- cloning the selection (the Shift-drag) ----

void MakeSelectionClones(SelCloneState& state, int initial)
{
    // Call it with initial 1 first, then with 0 for each further set, always with the same state.
    // One of the cancel, finish or accept calls must follow: until then undo stays off and the
    // state holds its name cache and remap objects.
    GetSelectServices().MakeSelectionClones(state, initial);
}

void CancelSelectionClones(SelCloneState& state)
{
    GetSelectServices().CancelSelectionClones(state);
}

void FinishSelectionClones(SelCloneState& state, int cloneKind)
{
    GetSelectServices().FinishSelectionClones(state, cloneKind);
}

// The user may cancel in the dialog, which removes the copies, and nothing is returned to say so.
// Do not assume afterwards that the clones exist.
void AcceptSelectionClones(SelCloneState& state)
{
    GetSelectServices().AcceptSelectionClones(state);
}

// ---- drag and drop: placing dropped objects, the drop in progress ----

void BeginDropPlacement(MouseCallBack* callback, BYTE singleNode)
{
    GetSelectServices().BeginDropPlacement(callback, singleNode);
}

// Closes what BeginDropPlacement opened and should get the same callback, as should the
// DropPlaceMouseProc calls in between.
void EndDropPlacement(MouseCallBack* callback)
{
    GetSelectServices().EndDropPlacement(callback);
}

int DropPlaceMouseProc(MouseCallBack* callback, HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    return GetSelectServices().DropPlaceMouseProc(callback, hwnd, msg, point, flags, m);
}

INode* ImportContextNode()
{
    return GetSelectServices().ImportContextNode();
}

BOOL DownloadUrlToDisk(HWND window, const char* url, const char* fileName, DWORD flags)
{
    return GetSelectServices().DownloadUrlToDisk(window, url, fileName, flags);
}

void SetRandomObjectColors(BOOL on)
{
    GetSelectServices().SetRandomObjectColors(on);
}

// Has no visible effect on new objects while random colours are on, because GetNewObjectColor then
// ignores the active colour.
void SetActiveColorIndex(int index)
{
    GetSelectServices().SetActiveColorIndex(index);
}

void LoadCustomColors()
{
    GetSelectServices().LoadCustomColors();
}

void SetUseDCIPalette(BOOL on)
{
    GetSelectServices().SetUseDCIPalette(on);
}

// ---- object colours ----

COLORREF GetNewObjectColor()
{
    // With random colours on, two calls can give different colours, so call it once per object and
    // keep the result.
    return GetSelectServices().GetNewObjectColor();
}

void SetUseXCIPalette(BOOL on)
{
    GetSelectServices().SetUseXCIPalette(on);
}

BOOL GetRandomObjectColors()
{
    return GetSelectServices().GetRandomObjectColors();
}

BOOL ShowObjectColorDialog(HWND owner, COLORREF& colour)
{
    return GetSelectServices().ShowObjectColorDialog(owner, colour);
}

COLORREF PickObjectColor(COLORREF colour, BOOL& picked)
{
    // `colour` is a by-value parameter, so the dialog writes to this function's copy and the
    // caller's variable stays untouched. Starting from 0x000000FF, choosing 0x00FF0000 returns
    // that value with picked true; cancelling returns 0x000000FF with picked false. Callers must
    // test picked, since accepting the starting colour returns the same value as cancelling. The
    // null owner means the dialog is given no parent window.
    picked = GetSelectServices().ShowObjectColorDialog(nullptr, colour);
    return colour;
}

// ---- named selection sets: the list and its classes ----

ReferenceTarget* GetNamedSelSetList()
{
    return GetSelectServices().GetNamedSelSetList();
}

// The callback is a plain function pointer, so a lambda with captures cannot be passed; anything
// it needs must be reachable without a context argument.
void RegisterNamedSelSetClasses(void (*addClass)(ClassDesc*))
{
    GetSelectServices().RegisterNamedSelSetClasses(addClass);
}

// Concerns the named sets stored in the scene, unlike DeleteSelectionSets, which destroys the
// selection objects. It leaves no undo step, so the sets cannot be brought back that way.
void DeleteAllNamedSelSets()
{
    GetSelectServices().DeleteAllNamedSelSets();
}

// ---- include/exclude lists ----

int RunExclusionListDialog(ExclList* list, int flags)
{
    // Flags 0x2 or 0x4 alone narrow the dialog to one list, and 0 offers both. Editing works on a
    // copy, so a result of 0 means `list` still has its earlier contents.
    return GetSelectServices().RunExclusionListDialog(list, flags);
}
