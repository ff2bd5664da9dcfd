// What other folders call in the selection and object operations: a pure
// port, each operation one virtual.  select/ implements it
// (SelectServicesImpl, select/SelectServicesImpl.h) and app/ installs it at
// start-up (InstallSelectSubsystem).  Before that, and in tests,
// NeutralSelectServices (services/neutral/) answers; every test double
// derives from it.  The free functions at the end are inline forwarders to
// the installed set.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/INodeTab.h>
#include <orvane/Interval.h>

#include <baskel/Tab.h>

#include <tessal/IPoint2.h>
#include <tessal/Point3.h>

#include <windows.h>

class ClassDesc;
class DragAndDropHandler;
class ExclList;
class MouseCallBack;
class NameCache;
class RemapDir;
class HitByNameDlgCallback;
class HitNodeFilter;
class IPoint2;
class SelectFilterCallback;
class ViewExp;
class INode;
class ViewExp;
class INodeTab;
class NodeSelection;
class Point3;
class ReferenceTarget;
class SceneRedrawHandler;
class ViewExp;

// What the selection processor's actions read and change of the processor
// that calls them (the transform and pick modes' processor owns it).
struct SelProcState {
    // The selection to act on; null for the scene selection.
    NodeSelection* selection = nullptr;
    // Set by a press (hit flag 0x80) that picked the transform gizmo;
    // the end of the drag restores the snap state and clears it.
    int gizmoMark = 0;
};
class ViewExp;
class IPoint2;

// What the clone operations keep from the first copies of a Shift-drag to
// its end; the transform modes' processor (and the mirror tool's cloner)
// owns it, the selection side fills and empties it.
struct SelCloneState {
    // The selection to clone; null for the scene selection.
    NodeSelection* selection = nullptr;
    // FALSE makes the three clone operations do nothing.
    BOOL enabled = TRUE;
    // A light is among the sources (its list is rebuilt after cloning).
    BOOL anyLight = FALSE;
    // The selection was locked when cloning started.
    BOOL wasLocked = FALSE;
    // The nodes selected when cloning started.
    INodeTab sources;
    // The copies of the nodes that were selected, rebuilt at every pass.
    INodeTab clonesToSelect;
    // Every copy of the last pass, parallel to the list it copied.
    INodeTab clones;
    // The list the first pass copied: the selection and the look-at
    // partners it added.
    INodeTab copiedSources;
    // Owned by the selection side while a clone runs; null between.
    NameCache* nameCache = nullptr;
    RemapDir* remap = nullptr;
};

class SelectServices {
  public:
    static constexpr const char* kServiceSetName = "select services";

    virtual ~SelectServices() = default;

    // ---- selection: the one node selection and its prompt ----
    // The scene selection set; null while there is none.
    virtual NodeSelection* GetSelectionSet() = 0;
    virtual int NodeSelGetCount(NodeSelection*) = 0;
    // Selected node i of the selection set (null out of range).
    virtual INode* NodeSelGetNode(NodeSelection*, int) = 0;
    // Writes the selection summary to the status line.
    virtual void UpdateSelectionPrompt(NodeSelection*) = 0;
    // The super class of the node's evaluated object at a time (a look-at target answers its look-at node's).
    virtual ULONG GetNodeSuperClassID(INode* node, TimeValue t) = 0;
    // A super class's display name, singular or plural.
    virtual const char* GetSuperClassDisplayName(ULONG superClass, int plural) = 0;
    // Detaches every selected node from its parent.
    virtual void UnlinkSelection() = 0;

    // ---- groups ----
    // Invalidates the boxes of the group heads from the node up its
    // parent chain.
    virtual void InvalidateGroupBoxes(INode*) = 0;
    // Recomputes a group head's box from its members.
    virtual void RecalcGroupHeadBox(INode*) = 0;
    // Turns the invalidation of group boxes off while a group is built.
    virtual void SetGroupBoxInvalidation(BOOL on) = 0;
    // Groups the nodes; a null or empty name asks for one.  The new head is
    // selected with `selectHead`.
    virtual INode* GroupSelection(INodeTab&, const char*, BOOL selectHead) = 0;
    virtual void UngroupSelection(INodeTab&) = 0;
    virtual void ExplodeSelection(INodeTab&) = 0;
    // Opens the closed groups; `clearSelection` empties the selection after.
    virtual void OpenGroups(INodeTab&, BOOL clearSelection) = 0;
    virtual void CloseGroups(INodeTab&, BOOL) = 0;
    virtual void DetachFromGroups() = 0;
    virtual void StartGroupAttach() = 0;

    // ---- named selection sets ----
    // The named selection sets list the scene holds (null until it exists).
    virtual ReferenceTarget* NewNamedSelSetList() = 0;
    virtual void ShowEditNamedSelections() = 0;
    // Selects the nodes of the set of that name.
    virtual void NamedSelSetSelectByName(const char*) = 0;
    // Adds a set of that name holding the current selection.
    virtual void NamedSelSetAddFromSelection(const char*) = 0;

    // ---- selection filters ----
    // The stored selection filter combinations and the hit flags of one.
    virtual int SelectFilterComboCount() = 0;
    virtual DWORD SelectFilterComboHitFlags(int) = 0;
    // The decision of custom select filter `index` for a node of that class.
    virtual BOOL SelectFilterEntryAccepts(int index, ULONG superClass, ULONG classA, ULONG classB, INode*) = 0;

    // ---- link messages ----
    // Tells the user a link was refused because it would close a loop.
    virtual void ShowLinkLoopMessage() = 0;

    // ---- drag and drop: the drop targets ----
    // Shell drops on or off for a window; on registers it again as a drop
    // target with the handler (the default one when null).
    virtual BOOL enableDragAndDrop(HWND, BOOL, DragAndDropHandler*) = 0;

    // ---- selection commands ----
    // Deletes the selected nodes (macro recorded by the caller).
    virtual void DeleteSelection(int, int) = 0;
    virtual void SelectAllCommand() = 0;
    virtual void SelectNoneCommand() = 0;
    virtual void SelectInvertCommand() = 0;
    virtual void StartSelectByColor() = 0;
    virtual void SelectChildrenCommand() = 0;
    virtual void DeselectChildrenCommand() = 0;
    virtual void SelectParentLevelCommand() = 0;
    virtual void SelectChildLevelCommand() = 0;
    // One node in or out of the selection; 0 when refused.
    virtual int SelectNode(INode*, int, int, int) = 0;
    virtual int DeselectNode(INode*, int, int, int) = 0;
    // Clears the flag word of the selection's embedded change-flag object.
    virtual void NodeSelClearFlags() = 0;

    // ---- selection lock ----
    virtual void NodeSelLock() = 0;
    virtual void NodeSelUnlock() = 0;
    virtual BOOL NodeSelIsLocked() = 0;

    // ---- select by name ----
    // The modal select-by-name dialog serving `callback` (null: plain
    // selection); nonzero when the user chose.
    virtual int RunSelectObjectsDialog(HWND, HINSTANCE, HitByNameDlgCallback*) = 0;
    // The group-attach pick mode as the select-by-name dialog's callback.
    virtual HitByNameDlgCallback* GetGroupAttachPickMode() = 0;

    // ---- cloning, array and spacing ----
    // Second argument 1 clones the selection once, 0 opens the Array dialog.
    virtual void DoArray(HWND, int) = 0;
    // The spacing tool; null settings for the interactive tool.  0 when a
    // modal caller cancelled or the open tool was only brought forward.
    virtual int ShowSpacingTool(HWND, void*) = 0;
    virtual void ShowSelectionFloater() = 0;

    // ---- axis tripod ----
    // Show or hide the axis tripod in the viewports and write
    // "ShowAxisIcon".
    virtual void ShowAxisTripod() = 0;
    virtual void HideAxisTripod() = 0;

    // ---- axis tripod ----
    // The axis tripod in the viewports ("ShowAxisIcon").
    virtual BOOL IsAxisTripodShown() = 0;

    // ---- groups and the axis tripod: the states the main UI shows ----
    // The group head that every selected node shares; null when none.
    virtual INode* FindCommonGroupParent(NodeSelection*) = 0;
    // Whether the selection holds a closed group head (an open one too with
    // `openToo`), or a group member likewise.
    virtual BOOL HasGroupHead(NodeSelection*, BOOL) = 0;
    virtual BOOL HasGroupMember(NodeSelection*, BOOL) = 0;
    // Whether every selected node is a member of an open group.
    virtual BOOL AllNodesInOpenGroups(NodeSelection*) = 0;
    // Whether the selection may be attached to a group, and whether a group
    // head other than the selection's exists.
    virtual BOOL CanAttachToGroup(NodeSelection*) = 0;
    virtual BOOL ExistsOtherGroupHead(NodeSelection*) = 0;
    // ---- drag and drop and named selections ----
    // The drag-and-drop manager's drop targets (null handler: the default
    // one).
    virtual void EnableDragAndDrop(HWND window, BOOL on) = 0;
    virtual void HandleDroppedFiles(HWND window, HDROP drop) = 0;
    // The scene's named selection sets refill the main toolbar's list.
    virtual void NamedSelSetFillToolbarList() = 0;
    // ---- command modes: the selection's redraw handler and axes ----
    // The redraw handler embedded in the node selection (the modes' code 1).
    virtual SceneRedrawHandler* GetNodeSelectionRedrawHandler() = 0;
    // Drops the cached transform axes and redraws.
    virtual void InvalidateAxesAndRedraw() = 0;

    // ---- scene open ----
    // Empties the selection.
    // 0 when the lock refused it.
    virtual int ClearSelection(int redraw, int ignoreLock, int clearNamedSet) = 0;

    // ---- scene reset ----
    virtual void CloseSelectionFloater() = 0;
    // The Array dialog and the Spacing tool back to their defaults.
    virtual void ResetArrayParams() = 0;
    virtual void ResetSpacingTool() = 0;

    // ---- selection: changing it by a table ----
    // Adds the nodes to the selection (a closed group whole with wholeGroups); 0 when the lock refused it.
    virtual int SelectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField) = 0;
    virtual int DeselectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField) = 0;

    // ---- transform gizmo: the selection objects ----
    // The scene selection as the reference target that watchers refer to
    // (null while there is none).
    virtual ReferenceTarget* GetSelectionSetTarget() = 0;
    // Deletes the two selection objects at shutdown, after their watchers
    // dropped their references.
    virtual void DeleteSelectionSets() = 0;

    // ---- transform gizmo: the selection's centre and ancestry ----
    // With world flag 0 the mean of the selected nodes' box centres in the
    // viewport, else the centre of the union of their world boxes.
    virtual Point3 GetSelectionCenter(TimeValue, ViewExp*, Point3& centre, int worldFlag) = 0;
    // Whether any ancestor of the node is selected.
    virtual BOOL IsAncestorSelected(NodeSelection*, INode*) = 0;

    // ---- selection: what the viewports and modes ask of it ----
    virtual BOOL IsNodeInSelection(INode* node) = 0;
    // Links every selected node to the parent under the group rules.
    virtual void LinkSelectionToParent(INode* parent) = 0;
    // Marks the selection changed and redraws all views.
    virtual void NotifySelectionChanged() = 0;

    // ---- selection processor ----
    // The selection-side actions of the transform and pick modes' selection
    // processor, in the order of its slots.
    virtual void SelProcEndDrag(SelProcState& state) = 0;
    // `p` holds one point (type 1), two for a rectangle or circle, or a
    // fence ended by a point with negative x.
    virtual BOOL SelProcHitTest(SelProcState& state, ViewExp* vpt, IPoint2* p, int type, int flags) = 0;
    virtual int SelProcHitCount(ViewExp* vpt) = 0;
    virtual HCURSOR SelProcCursor() = 0;
    virtual void SelProcSelect(SelProcState& state, ViewExp* vpt, BOOL all, BOOL clear, BOOL invert) = 0;
    virtual void SelProcDeselect(SelProcState& state, ViewExp* vpt, BOOL all) = 0;
    virtual void SelProcClear(SelProcState& state) = 0;
    virtual void SelProcSelectChildren(SelProcState& state, ViewExp* vpt) = 0;

    // ---- node hit test, cursors and selection filters ----
    // The node under a point of a viewport's window (hit type point, the
    // application's crossing setting); null when the window is no
    // viewport's or nothing is hit.
    virtual INode* HitNodeAtPoint(HWND window, TimeValue t, int x, int y, int flags, HitNodeFilter* filter) = 0;
    // Sets the cursor for what lies under the point.
    virtual void SetSelectCursor(HWND window, TimeValue t, const IPoint2& point, int kind) = 0;
    // The selection-filter objects plug-ins add to the toolbar's list.
    virtual void RegisterSelectFilter(SelectFilterCallback* filter) = 0;
    virtual void UnRegisterSelectFilter(SelectFilterCallback* filter) = 0;
    // Clears the gizmo's highlighted handle while it is displayed.
    virtual void ClearGizmoHighlight() = 0;

    // ---- Modify task: name and colour ----
    // The node itself for a one-node table, else FindTopGroupHead.
    virtual INode* FindSingleGroupHead(const Tab<INode*>& nodes) = 0;
    // The one closed group head under which all the nodes lie, else null.
    virtual INode* FindTopGroupHead(const Tab<INode*>& nodes) = 0;
    // The active wire colour (RGB) new objects take.
    virtual COLORREF GetActiveObjectColor() = 0;
    // False when the nodes' colours cannot change (a closed group's members
    // among others).
    virtual BOOL SelectionAllowsColorChange(const Tab<INode*>& nodes) = 0;
    // The object colour dialog for the selection's wire colour, over `owner`.
    virtual void SetSelectionWireColor(HWND owner) = 0;
    // Widens the table in place so closed groups are whole (openMode 0), or
    // so every group a node belongs to is whole (openMode 1).
    virtual void ExpandTabToGroups(Tab<INode*>& nodes, int openMode) = 0;
    // Brings the selection floater up to date after a display change.
    virtual void UpdateSelectionFloater() = 0;
    // Deselects every selected node that is hidden; no undo step of its own.
    virtual void DeselectHiddenNodes() = 0;

    // ---- Modify task: the sub-object level ----
    // The scene's named selection set list refreshes its contents (back at
    // object level, the node sets apply again).
    virtual void RefreshNamedSelSetList() = 0;

    // ---- cloning ----
    // Clones the nodes through the cloning engine (clone type 0 copy,
    // 1 instance, 2 reference), moved by the offset, with their
    // hierarchies when asked; fills the two out tables with the nodes
    // cloned and their clones.  True when it cloned.
    virtual BOOL DoCloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType,
                              INodeTab* actualNodes, INodeTab* newNodes) = 0;

    // ---- cloning the selection (the Shift-drag) ----
    // The first copies (initial 1) or the next set of copies (0) of the
    // selection, which they replace; undo is off while they exist.
    virtual void MakeSelectionClones(SelCloneState& state, int initial) = 0;
    // Deletes the copies and selects the sources again (locked when they
    // were).
    virtual void CancelSelectionClones(SelCloneState& state) = 0;
    // Ends a clone with that kind (0 copy, 1 instance, 2 reference) and
    // the controllers copied, without asking: one set of copies, one undo
    // step.
    virtual void FinishSelectionClones(SelCloneState& state, int cloneKind) = 0;
    // Ends a Shift-drag: the Clone Options dialog chooses kind, name and
    // number of copies; its Cancel cancels the clone.
    virtual void AcceptSelectionClones(SelCloneState& state) = 0;

    // ---- drag and drop: placing dropped objects, the drop in progress ----
    // The drop-placement mode's enter, exit and mouse procedure.
    virtual void BeginDropPlacement(MouseCallBack* callback, BYTE singleNode) = 0;
    virtual void EndDropPlacement(MouseCallBack* callback) = 0;
    virtual int DropPlaceMouseProc(MouseCallBack* callback, HWND hwnd, int msg, int point, int flags, IPoint2 m) = 0;
    // The node under the drop in progress, else null.
    virtual INode* ImportContextNode() = 0;

    // ---- start-up preferences: object colours ----
    // New objects' colours: random or the active one of the palette, the palette's custom colours (read
    // from the ini file) and the palette choice.
    virtual void SetRandomObjectColors(BOOL on) = 0;
    virtual void SetActiveColorIndex(int index) = 0;
    virtual void LoadCustomColors() = 0;

    // ---- object colours ----
    // The wire colour of a new object: a random palette colour when random
    // colours are on, else the active colour.
    virtual COLORREF GetNewObjectColor() = 0;
    // 0 the 64-colour palette, 1 the 255-colour one (no ini write).
    virtual void SetUseXCIPalette(BOOL on) = 0;
    // The modal object colour dialog on the selection; true on OK with the
    // chosen colour.
    virtual BOOL ShowObjectColorDialog(HWND owner, COLORREF& colour) = 0;

    // ---- named selection sets: the list and its classes ----
    // The named selection set classes, through the built-in-class callback.
    virtual void RegisterNamedSelSetClasses(void (*)(ClassDesc*)) = 0;
    // Removes every named selection set of the scene (a scene reset), not
    // as an undo step.
    virtual void DeleteAllNamedSelSets() = 0;

    // ---- include/exclude lists ----
    // The include/exclude dialog on a copy of the list (flag 0x2 the
    // illumination list, 0x4 the shadow list, both when neither); the copy
    // goes back on OK.  Nonzero on OK.
    virtual int RunExclusionListDialog(ExclList* list, int flags) = 0;
};

// The neutral set (services/neutral/) answers while no owner is installed.
template <> SelectServices& ServiceSet<SelectServices>::Default();

inline SelectServices& GetSelectServices()
{
    return ServiceSet<SelectServices>::Get();
}

inline void InstallSelectServices(SelectServices* services)
{
    ServiceSet<SelectServices>::Install(services);
}

// clang-format off
// ---- selection: the one node selection and its prompt ----
inline NodeSelection* GetSelectionSet() { return GetSelectServices().GetSelectionSet(); }
inline int NodeSelGetCount(NodeSelection* selection) { return GetSelectServices().NodeSelGetCount(selection); }
inline INode* NodeSelGetNode(NodeSelection* selection, int i) { return GetSelectServices().NodeSelGetNode(selection, i); }
inline void UpdateSelectionPrompt(NodeSelection* selection) { GetSelectServices().UpdateSelectionPrompt(selection); }
inline ULONG GetNodeSuperClassID(INode* node, TimeValue t) { return GetSelectServices().GetNodeSuperClassID(node, t); }
inline void UnlinkSelection() { GetSelectServices().UnlinkSelection(); }

// ---- groups ----
inline void InvalidateGroupBoxes(INode* node) { GetSelectServices().InvalidateGroupBoxes(node); }
inline void RecalcGroupHeadBox(INode* node) { GetSelectServices().RecalcGroupHeadBox(node); }
inline void SetGroupBoxInvalidation(BOOL on) { GetSelectServices().SetGroupBoxInvalidation(on); }
inline INode* GroupSelection(INodeTab& nodes, const char* name, BOOL selectHead) { return GetSelectServices().GroupSelection(nodes, name, selectHead); }
inline void UngroupSelection(INodeTab& nodes) { GetSelectServices().UngroupSelection(nodes); }
inline void ExplodeSelection(INodeTab& nodes) { GetSelectServices().ExplodeSelection(nodes); }
inline void OpenGroups(INodeTab& nodes, BOOL clearSelection) { GetSelectServices().OpenGroups(nodes, clearSelection); }
inline void CloseGroups(INodeTab& nodes, BOOL reselectHeads) { GetSelectServices().CloseGroups(nodes, reselectHeads); }
inline void DetachFromGroups() { GetSelectServices().DetachFromGroups(); }
inline void StartGroupAttach() { GetSelectServices().StartGroupAttach(); }

// ---- named selection sets ----
inline ReferenceTarget* NewNamedSelSetList() { return GetSelectServices().NewNamedSelSetList(); }
inline void ShowEditNamedSelections() { GetSelectServices().ShowEditNamedSelections(); }
inline void NamedSelSetSelectByName(const char* name) { GetSelectServices().NamedSelSetSelectByName(name); }
inline void NamedSelSetAddFromSelection(const char* name) { GetSelectServices().NamedSelSetAddFromSelection(name); }

// ---- selection filters ----
inline int SelectFilterComboCount() { return GetSelectServices().SelectFilterComboCount(); }
inline DWORD SelectFilterComboHitFlags(int combo) { return GetSelectServices().SelectFilterComboHitFlags(combo); }
inline BOOL SelectFilterEntryAccepts(int index, ULONG superClass, ULONG classA, ULONG classB, INode* node) { return GetSelectServices().SelectFilterEntryAccepts(index, superClass, classA, classB, node); }

// ---- link messages ----
inline void ShowLinkLoopMessage() { GetSelectServices().ShowLinkLoopMessage(); }

// ---- drag and drop: the drop targets ----
inline BOOL enableDragAndDrop(HWND window, BOOL on, DragAndDropHandler* handler) { return GetSelectServices().enableDragAndDrop(window, on, handler); }

// ---- selection commands ----
inline void DeleteSelection(int redraw, int notify) { GetSelectServices().DeleteSelection(redraw, notify); }
inline void SelectAllCommand() { GetSelectServices().SelectAllCommand(); }
inline void SelectNoneCommand() { GetSelectServices().SelectNoneCommand(); }
inline void SelectInvertCommand() { GetSelectServices().SelectInvertCommand(); }
inline void StartSelectByColor() { GetSelectServices().StartSelectByColor(); }
inline void SelectChildrenCommand() { GetSelectServices().SelectChildrenCommand(); }
inline void DeselectChildrenCommand() { GetSelectServices().DeselectChildrenCommand(); }
inline void SelectParentLevelCommand() { GetSelectServices().SelectParentLevelCommand(); }
inline void SelectChildLevelCommand() { GetSelectServices().SelectChildLevelCommand(); }
inline int SelectNode(INode* node, int redraw, int force, int wholeGroups) { return GetSelectServices().SelectNode(node, redraw, force, wholeGroups); }
inline int DeselectNode(INode* node, int redraw, int ignoreLock, int wholeGroups) { return GetSelectServices().DeselectNode(node, redraw, ignoreLock, wholeGroups); }
inline void NodeSelClearFlags() { GetSelectServices().NodeSelClearFlags(); }

// ---- selection lock ----
inline void NodeSelLock() { GetSelectServices().NodeSelLock(); }
inline void NodeSelUnlock() { GetSelectServices().NodeSelUnlock(); }
inline BOOL NodeSelIsLocked() { return GetSelectServices().NodeSelIsLocked(); }

// ---- select by name ----
inline int RunSelectObjectsDialog(HWND owner, HINSTANCE instance, HitByNameDlgCallback* callback) { return GetSelectServices().RunSelectObjectsDialog(owner, instance, callback); }
inline HitByNameDlgCallback* GetGroupAttachPickMode() { return GetSelectServices().GetGroupAttachPickMode(); }

// ---- cloning, array and spacing ----
inline void DoArray(HWND owner, int cloneOnce) { GetSelectServices().DoArray(owner, cloneOnce); }
inline int ShowSpacingTool(HWND owner, void* settings) { return GetSelectServices().ShowSpacingTool(owner, settings); }
inline void ShowSelectionFloater() { GetSelectServices().ShowSelectionFloater(); }

// ---- axis tripod ----
inline void ShowAxisTripod() { GetSelectServices().ShowAxisTripod(); }
inline void HideAxisTripod() { GetSelectServices().HideAxisTripod(); }

// ---- axis tripod ----
inline BOOL IsAxisTripodShown() { return GetSelectServices().IsAxisTripodShown(); }

// ---- groups and the axis tripod: the states the main UI shows ----
inline INode* FindCommonGroupParent(NodeSelection* selection) { return GetSelectServices().FindCommonGroupParent(selection); }
inline BOOL HasGroupHead(NodeSelection* selection, BOOL openToo) { return GetSelectServices().HasGroupHead(selection, openToo); }
inline BOOL HasGroupMember(NodeSelection* selection, BOOL openToo) { return GetSelectServices().HasGroupMember(selection, openToo); }
inline BOOL AllNodesInOpenGroups(NodeSelection* selection) { return GetSelectServices().AllNodesInOpenGroups(selection); }
inline BOOL CanAttachToGroup(NodeSelection* selection) { return GetSelectServices().CanAttachToGroup(selection); }
inline BOOL ExistsOtherGroupHead(NodeSelection* selection) { return GetSelectServices().ExistsOtherGroupHead(selection); }

// ---- drag and drop and named selections ----
inline void EnableDragAndDrop(HWND window, BOOL on) { GetSelectServices().EnableDragAndDrop(window, on); }
inline void HandleDroppedFiles(HWND window, HDROP drop) { GetSelectServices().HandleDroppedFiles(window, drop); }
inline void NamedSelSetFillToolbarList() { GetSelectServices().NamedSelSetFillToolbarList(); }

// ---- command modes: the selection's redraw handler and axes ----
inline SceneRedrawHandler* GetNodeSelectionRedrawHandler() { return GetSelectServices().GetNodeSelectionRedrawHandler(); }
inline void InvalidateAxesAndRedraw() { GetSelectServices().InvalidateAxesAndRedraw(); }

// ---- scene open ----
inline int ClearSelection(int redraw, int ignoreLock, int clearNamedSet) { return GetSelectServices().ClearSelection(redraw, ignoreLock, clearNamedSet); }

// ---- scene reset ----
inline void CloseSelectionFloater() { GetSelectServices().CloseSelectionFloater(); }
inline void ResetArrayParams() { GetSelectServices().ResetArrayParams(); }
inline void ResetSpacingTool() { GetSelectServices().ResetSpacingTool(); }

// ---- selection: changing it by a table ----
inline int SelectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField) { return GetSelectServices().SelectNodes(nodes, redraw, ignoreLock, wholeGroups, clearNamedField); }
inline int DeselectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField) { return GetSelectServices().DeselectNodes(nodes, redraw, ignoreLock, wholeGroups, clearNamedField); }

// ---- transform gizmo: the selection objects ----
inline ReferenceTarget* GetSelectionSetTarget() { return GetSelectServices().GetSelectionSetTarget(); }
inline void DeleteSelectionSets() { GetSelectServices().DeleteSelectionSets(); }

// ---- transform gizmo: the selection's centre and ancestry ----
inline Point3 GetSelectionCenter(TimeValue t, ViewExp* vpt, Point3& centre, int worldFlag) { return GetSelectServices().GetSelectionCenter(t, vpt, centre, worldFlag); }
inline BOOL IsAncestorSelected(NodeSelection* selection, INode* node) { return GetSelectServices().IsAncestorSelected(selection, node); }

// ---- selection: what the viewports and modes ask of it ----
inline BOOL IsNodeInSelection(INode* node) { return GetSelectServices().IsNodeInSelection(node); }
inline void LinkSelectionToParent(INode* parent) { GetSelectServices().LinkSelectionToParent(parent); }
inline void NotifySelectionChanged() { GetSelectServices().NotifySelectionChanged(); }

// ---- selection processor ----
inline void SelProcEndDrag(SelProcState& state) { GetSelectServices().SelProcEndDrag(state); }
inline BOOL SelProcHitTest(SelProcState& state, ViewExp* vpt, IPoint2* p, int type, int flags) { return GetSelectServices().SelProcHitTest(state, vpt, p, type, flags); }
inline int SelProcHitCount(ViewExp* vpt) { return GetSelectServices().SelProcHitCount(vpt); }
inline HCURSOR SelProcCursor() { return GetSelectServices().SelProcCursor(); }
inline void SelProcSelect(SelProcState& state, ViewExp* vpt, BOOL all, BOOL clear, BOOL invert) { GetSelectServices().SelProcSelect(state, vpt, all, clear, invert); }
inline void SelProcDeselect(SelProcState& state, ViewExp* vpt, BOOL all) { GetSelectServices().SelProcDeselect(state, vpt, all); }
inline void SelProcClear(SelProcState& state) { GetSelectServices().SelProcClear(state); }
inline void SelProcSelectChildren(SelProcState& state, ViewExp* vpt) { GetSelectServices().SelProcSelectChildren(state, vpt); }

// ---- node hit test, cursors and selection filters ----
inline INode* HitNodeAtPoint(HWND window, TimeValue t, int x, int y, int flags, HitNodeFilter* filter) { return GetSelectServices().HitNodeAtPoint(window, t, x, y, flags, filter); }
inline void SetSelectCursor(HWND window, TimeValue t, const IPoint2& point, int kind) { GetSelectServices().SetSelectCursor(window, t, point, kind); }
inline void RegisterSelectFilter(SelectFilterCallback* filter) { GetSelectServices().RegisterSelectFilter(filter); }
inline void UnRegisterSelectFilter(SelectFilterCallback* filter) { GetSelectServices().UnRegisterSelectFilter(filter); }
inline void ClearGizmoHighlight() { GetSelectServices().ClearGizmoHighlight(); }

// ---- Modify task: name and colour ----
inline INode* FindSingleGroupHead(const Tab<INode*>& nodes) { return GetSelectServices().FindSingleGroupHead(nodes); }
inline INode* FindTopGroupHead(const Tab<INode*>& nodes) { return GetSelectServices().FindTopGroupHead(nodes); }
inline COLORREF GetActiveObjectColor() { return GetSelectServices().GetActiveObjectColor(); }
inline BOOL SelectionAllowsColorChange(const Tab<INode*>& nodes) { return GetSelectServices().SelectionAllowsColorChange(nodes); }
inline void SetSelectionWireColor(HWND owner) { GetSelectServices().SetSelectionWireColor(owner); }
inline void ExpandTabToGroups(Tab<INode*>& nodes, int openMode) { GetSelectServices().ExpandTabToGroups(nodes, openMode); }
inline void UpdateSelectionFloater() { GetSelectServices().UpdateSelectionFloater(); }
inline void DeselectHiddenNodes() { GetSelectServices().DeselectHiddenNodes(); }

// ---- Modify task: the sub-object level ----
inline void RefreshNamedSelSetList() { GetSelectServices().RefreshNamedSelSetList(); }

// ---- cloning ----
inline BOOL DoCloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType, INodeTab* actualNodes, INodeTab* newNodes) { return GetSelectServices().DoCloneNodes(nodes, offset, expandHierarchy, cloneType, actualNodes, newNodes); }

// ---- cloning the selection (the Shift-drag) ----
inline void MakeSelectionClones(SelCloneState& state, int initial) { GetSelectServices().MakeSelectionClones(state, initial); }
inline void CancelSelectionClones(SelCloneState& state) { GetSelectServices().CancelSelectionClones(state); }
inline void FinishSelectionClones(SelCloneState& state, int cloneKind) { GetSelectServices().FinishSelectionClones(state, cloneKind); }
inline void AcceptSelectionClones(SelCloneState& state) { GetSelectServices().AcceptSelectionClones(state); }

// ---- drag and drop: placing dropped objects, the drop in progress ----
inline void BeginDropPlacement(MouseCallBack* callback, BYTE singleNode) { GetSelectServices().BeginDropPlacement(callback, singleNode); }
inline void EndDropPlacement(MouseCallBack* callback) { GetSelectServices().EndDropPlacement(callback); }
inline int DropPlaceMouseProc(MouseCallBack* callback, HWND hwnd, int msg, int point, int flags, IPoint2 m) { return GetSelectServices().DropPlaceMouseProc(callback, hwnd, msg, point, flags, m); }
inline INode* ImportContextNode() { return GetSelectServices().ImportContextNode(); }

// ---- start-up preferences: object colours ----
inline void SetRandomObjectColors(BOOL on) { GetSelectServices().SetRandomObjectColors(on); }
inline void SetActiveColorIndex(int index) { GetSelectServices().SetActiveColorIndex(index); }
inline void LoadCustomColors() { GetSelectServices().LoadCustomColors(); }

// ---- object colours ----
inline COLORREF GetNewObjectColor() { return GetSelectServices().GetNewObjectColor(); }
inline void SetUseXCIPalette(BOOL on) { GetSelectServices().SetUseXCIPalette(on); }
inline BOOL ShowObjectColorDialog(HWND owner, COLORREF& colour) { return GetSelectServices().ShowObjectColorDialog(owner, colour); }
// The application interface's entry to the same dialog: the chosen colour,
// or `colour` unchanged when cancelled (picked false).
inline COLORREF PickObjectColor(COLORREF colour, BOOL& picked) { picked = GetSelectServices().ShowObjectColorDialog(nullptr, colour); return colour; }

// ---- named selection sets: the list and its classes ----
inline void RegisterNamedSelSetClasses(void (*addClass)(ClassDesc*)) { GetSelectServices().RegisterNamedSelSetClasses(addClass); }
inline void DeleteAllNamedSelSets() { GetSelectServices().DeleteAllNamedSelSets(); }

// ---- include/exclude lists ----
inline int RunExclusionListDialog(ExclList* list, int flags) { return GetSelectServices().RunExclusionListDialog(list, flags); }
// clang-format on
