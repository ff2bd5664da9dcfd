// What other folders call in the selection and object operations.  Until
// select/ has its own code, every call goes to a replaceable service set: the
// installed one when there is one, else a neutral set that does nothing and
// answers 0, false or null.  Tests install recording doubles.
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
    virtual NodeSelection* GetSelectionSet()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual int NodeSelGetCount(NodeSelection*)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Selected node i of the selection set (null out of range).
    virtual INode* NodeSelGetNode(NodeSelection*, int)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Writes the selection summary to the status line.
    virtual void UpdateSelectionPrompt(NodeSelection*) { NEUTRAL_ANSWER(); }
    // The super class of the node's evaluated object at a time (a look-at target answers its look-at node's).
    virtual ULONG GetNodeSuperClassID(INode* /*node*/, TimeValue /*t*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // A super class's display name, singular or plural.
    virtual const char* GetSuperClassDisplayName(ULONG /*superClass*/, int /*plural*/)
    {
        NEUTRAL_ANSWER();
        return "";
    }
    // Detaches every selected node from its parent.
    virtual void UnlinkSelection() { NEUTRAL_ANSWER(); }

    // ---- groups ----
    // Invalidates the boxes of the group heads from the node up its
    // parent chain.
    virtual void InvalidateGroupBoxes(INode*) { NEUTRAL_ANSWER(); }
    // Recomputes a group head's box from its members.
    virtual void RecalcGroupHeadBox(INode*) { NEUTRAL_ANSWER(); }
    // Turns the invalidation of group boxes off while a group is built.
    virtual void SetGroupBoxInvalidation(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // Groups the nodes; a null or empty name asks for one.  The new head is
    // selected with `selectHead`.
    virtual INode* GroupSelection(INodeTab&, const char*, BOOL /*selectHead*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual void UngroupSelection(INodeTab&) { NEUTRAL_ANSWER(); }
    virtual void ExplodeSelection(INodeTab&) { NEUTRAL_ANSWER(); }
    // Opens the closed groups; `clearSelection` empties the selection after.
    virtual void OpenGroups(INodeTab&, BOOL /*clearSelection*/) { NEUTRAL_ANSWER(); }
    virtual void CloseGroups(INodeTab&, BOOL) { NEUTRAL_ANSWER(); }
    virtual void DetachFromGroups() { NEUTRAL_ANSWER(); }
    virtual void StartGroupAttach() { NEUTRAL_ANSWER(); }

    // ---- named selection sets ----
    // The named selection sets list the scene holds (null until it exists).
    virtual ReferenceTarget* NewNamedSelSetList()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual void ShowEditNamedSelections() { NEUTRAL_ANSWER(); }
    // Selects the nodes of the set of that name.
    virtual void NamedSelSetSelectByName(const char*) { NEUTRAL_ANSWER(); }
    // Adds a set of that name holding the current selection.
    virtual void NamedSelSetAddFromSelection(const char*) { NEUTRAL_ANSWER(); }

    // ---- selection filters ----
    // The stored selection filter combinations and the hit flags of one.
    virtual int SelectFilterComboCount()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual DWORD SelectFilterComboHitFlags(int)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The decision of custom select filter `index` for a node of that class.
    virtual BOOL SelectFilterEntryAccepts(int /*index*/, ULONG /*superClass*/, ULONG /*classA*/, ULONG /*classB*/,
                                          INode*)
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }

    // ---- link messages ----
    // Tells the user a link was refused because it would close a loop.
    virtual void ShowLinkLoopMessage() { NEUTRAL_ANSWER(); }

    // ---- drag and drop: the drop targets ----
    // Shell drops on or off for a window; on registers it again as a drop
    // target with the handler (the default one when null).
    virtual BOOL enableDragAndDrop(HWND, BOOL, DragAndDropHandler*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- selection commands ----
    // Deletes the selected nodes (macro recorded by the caller).
    virtual void DeleteSelection(int, int) { NEUTRAL_ANSWER(); }
    virtual void SelectAllCommand() { NEUTRAL_ANSWER(); }
    virtual void SelectNoneCommand() { NEUTRAL_ANSWER(); }
    virtual void SelectInvertCommand() { NEUTRAL_ANSWER(); }
    virtual void StartSelectByColor() { NEUTRAL_ANSWER(); }
    virtual void SelectChildrenCommand() { NEUTRAL_ANSWER(); }
    virtual void DeselectChildrenCommand() { NEUTRAL_ANSWER(); }
    virtual void SelectParentLevelCommand() { NEUTRAL_ANSWER(); }
    virtual void SelectChildLevelCommand() { NEUTRAL_ANSWER(); }
    // One node in or out of the selection; 0 when refused.
    virtual int SelectNode(INode*, int, int, int)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual int DeselectNode(INode*, int, int, int)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Clears the flag word of the selection's embedded change-flag object.
    virtual void NodeSelClearFlags() { NEUTRAL_ANSWER(); }

    // ---- selection lock ----
    virtual void NodeSelLock() { NEUTRAL_ANSWER(); }
    virtual void NodeSelUnlock() { NEUTRAL_ANSWER(); }
    virtual BOOL NodeSelIsLocked()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- select by name ----
    // The modal select-by-name dialog serving `callback` (null: plain
    // selection); nonzero when the user chose.
    virtual int RunSelectObjectsDialog(HWND, HINSTANCE, HitByNameDlgCallback*)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The group-attach pick mode as the select-by-name dialog's callback.
    virtual HitByNameDlgCallback* GetGroupAttachPickMode()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- cloning, array and spacing ----
    // Second argument 1 clones the selection once, 0 opens the Array dialog.
    virtual void DoArray(HWND, int) { NEUTRAL_ANSWER(); }
    // The spacing tool; null settings for the interactive tool.  0 when a
    // modal caller cancelled or the open tool was only brought forward.
    virtual int ShowSpacingTool(HWND, void*)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void ShowSelectionFloater() { NEUTRAL_ANSWER(); }

    // ---- axis tripod ----
    // Show or hide the axis tripod in the viewports and write
    // "ShowAxisIcon".
    virtual void ShowAxisTripod() { NEUTRAL_ANSWER(); }
    virtual void HideAxisTripod() { NEUTRAL_ANSWER(); }

    // ---- axis tripod ----
    // The axis tripod in the viewports ("ShowAxisIcon").
    virtual BOOL IsAxisTripodShown()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- groups and the axis tripod: the states the main UI shows ----
    // The group head that every selected node shares; null when none.
    virtual INode* FindCommonGroupParent(NodeSelection*)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Whether the selection holds a closed group head (an open one too with
    // `openToo`), or a group member likewise.
    virtual BOOL HasGroupHead(NodeSelection*, BOOL)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL HasGroupMember(NodeSelection*, BOOL)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Whether every selected node is a member of an open group.
    virtual BOOL AllNodesInOpenGroups(NodeSelection*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Whether the selection may be attached to a group, and whether a group
    // head other than the selection's exists.
    virtual BOOL CanAttachToGroup(NodeSelection*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL ExistsOtherGroupHead(NodeSelection*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // ---- drag and drop and named selections ----
    // The drag-and-drop manager's drop targets (null handler: the default
    // one).
    virtual void EnableDragAndDrop(HWND /*window*/, BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual void HandleDroppedFiles(HWND /*window*/, HDROP /*drop*/) { NEUTRAL_ANSWER(); }
    // The scene's named selection sets refill the main toolbar's list.
    virtual void NamedSelSetFillToolbarList() { NEUTRAL_ANSWER(); }
    // ---- command modes: the selection's redraw handler and axes ----
    // The redraw handler embedded in the node selection (the modes' code 1).
    virtual SceneRedrawHandler* GetNodeSelectionRedrawHandler()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Drops the cached transform axes and redraws.
    virtual void InvalidateAxesAndRedraw() { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    // Empties the selection.
    // 0 when the lock refused it.
    virtual int ClearSelection(int /*redraw*/, int /*ignoreLock*/, int /*clearNamedSet*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- scene reset ----
    virtual void CloseSelectionFloater() { NEUTRAL_ANSWER(); }
    // The Array dialog and the Spacing tool back to their defaults.
    virtual void ResetArrayParams() { NEUTRAL_ANSWER(); }
    virtual void ResetSpacingTool() { NEUTRAL_ANSWER(); }

    // ---- selection: changing it by a table ----
    // Adds the nodes to the selection (a closed group whole with wholeGroups); 0 when the lock refused it.
    virtual int SelectNodes(Tab<INode*>& /*nodes*/, int /*redraw*/, int /*ignoreLock*/, int /*wholeGroups*/,
                            int /*clearNamedField*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual int DeselectNodes(Tab<INode*>& /*nodes*/, int /*redraw*/, int /*ignoreLock*/, int /*wholeGroups*/,
                              int /*clearNamedField*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- transform gizmo: the selection objects ----
    // The scene selection as the reference target that watchers refer to
    // (null while there is none).
    virtual ReferenceTarget* GetSelectionSetTarget()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Deletes the two selection objects at shutdown, after their watchers
    // dropped their references.
    virtual void DeleteSelectionSets() { NEUTRAL_ANSWER(); }

    // ---- transform gizmo: the selection's centre and ancestry ----
    // With world flag 0 the mean of the selected nodes' box centres in the
    // viewport, else the centre of the union of their world boxes.
    virtual Point3 GetSelectionCenter(TimeValue, ViewExp*, Point3& centre, int /*worldFlag*/)
    {
        NEUTRAL_ANSWER();
        centre = Point3(0.0f, 0.0f, 0.0f);
        return centre;
    }
    // Whether any ancestor of the node is selected.
    virtual BOOL IsAncestorSelected(NodeSelection*, INode*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- selection: what the viewports and modes ask of it ----
    virtual BOOL IsNodeInSelection(INode* /*node*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Links every selected node to the parent under the group rules.
    virtual void LinkSelectionToParent(INode* /*parent*/) { NEUTRAL_ANSWER(); }
    // Marks the selection changed and redraws all views.
    virtual void NotifySelectionChanged() { NEUTRAL_ANSWER(); }
    // Selected nodes with a selected ancestor, and unselected ones (the viewport menu's children items).
    virtual int CountSelectedDescendants()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual int CountUnselectedDescendants()
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- selection processor ----
    // The selection-side actions of the transform and pick modes' selection
    // processor, in the order of its slots.
    virtual void SelProcEndDrag(SelProcState& /*state*/) { NEUTRAL_ANSWER(); }
    // `p` holds one point (type 1), two for a rectangle or circle, or a
    // fence ended by a point with negative x.
    virtual BOOL SelProcHitTest(SelProcState& /*state*/, ViewExp* /*vpt*/, IPoint2* /*p*/, int /*type*/, int /*flags*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual int SelProcHitCount(ViewExp* /*vpt*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual HCURSOR SelProcCursor()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual void SelProcSelect(SelProcState& /*state*/, ViewExp* /*vpt*/, BOOL /*all*/, BOOL /*clear*/, BOOL /*invert*/)
    {
        NEUTRAL_ANSWER();
    }
    virtual void SelProcDeselect(SelProcState& /*state*/, ViewExp* /*vpt*/, BOOL /*all*/) { NEUTRAL_ANSWER(); }
    virtual void SelProcClear(SelProcState& /*state*/) { NEUTRAL_ANSWER(); }
    virtual void SelProcSelectChildren(SelProcState& /*state*/, ViewExp* /*vpt*/) { NEUTRAL_ANSWER(); }

    // ---- node hit test, cursors and selection filters ----
    // The node under a point of a viewport's window (hit type point, the
    // application's crossing setting); null when the window is no
    // viewport's or nothing is hit.
    virtual INode* HitNodeAtPoint(HWND /*window*/, TimeValue /*t*/, int /*x*/, int /*y*/, int /*flags*/,
                                  HitNodeFilter* /*filter*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The current mode's cursor for kind 0 (select), 1 (bind) or 2 (link).
    virtual HCURSOR GetModeCursor(int /*kind*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Sets the cursor for what lies under the point.
    virtual void SetSelectCursor(HWND /*window*/, TimeValue /*t*/, const IPoint2& /*point*/, int /*kind*/)
    {
        NEUTRAL_ANSWER();
    }
    // The selection-filter objects plug-ins add to the toolbar's list.
    virtual void RegisterSelectFilter(SelectFilterCallback* /*filter*/) { NEUTRAL_ANSWER(); }
    virtual void UnRegisterSelectFilter(SelectFilterCallback* /*filter*/) { NEUTRAL_ANSWER(); }
    virtual int GetSelectFilterCount()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual SelectFilterCallback* GetSelectFilter(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Clears the gizmo's highlighted handle while it is displayed.
    virtual void ClearGizmoHighlight() { NEUTRAL_ANSWER(); }

    // ---- Modify task: name and colour ----
    // The node itself for a one-node table, else FindTopGroupHead.
    virtual INode* FindSingleGroupHead(const Tab<INode*>& /*nodes*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The one closed group head under which all the nodes lie, else null.
    virtual INode* FindTopGroupHead(const Tab<INode*>& /*nodes*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The active wire colour (RGB) new objects take.
    virtual COLORREF GetActiveObjectColor()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // False when the nodes' colours cannot change (a closed group's members
    // among others).
    virtual BOOL SelectionAllowsColorChange(const Tab<INode*>& /*nodes*/)
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    // The object colour dialog for the selection's wire colour, over `owner`.
    virtual void SetSelectionWireColor(HWND /*owner*/) { NEUTRAL_ANSWER(); }
    // Widens the table in place so closed groups are whole (openMode 0), or
    // so every group a node belongs to is whole (openMode 1).
    virtual void ExpandTabToGroups(Tab<INode*>& /*nodes*/, int /*openMode*/) { NEUTRAL_ANSWER(); }
    // Brings the selection floater up to date after a display change.
    virtual void UpdateSelectionFloater() { NEUTRAL_ANSWER(); }
    // Deselects every selected node that is hidden; no undo step of its own.
    virtual void DeselectHiddenNodes() { NEUTRAL_ANSWER(); }

    // ---- Modify task: the sub-object level ----
    // The scene's named selection set list refreshes its contents (back at
    // object level, the node sets apply again).
    virtual void RefreshNamedSelSetList() { NEUTRAL_ANSWER(); }

    // ---- cloning ----
    // Clones the nodes through the cloning engine (clone type 0 copy,
    // 1 instance, 2 reference), moved by the offset, with their
    // hierarchies when asked; fills the two out tables with the nodes
    // cloned and their clones.  True when it cloned.
    virtual BOOL DoCloneNodes(INodeTab& /*nodes*/, const Point3& /*offset*/, BOOL /*expandHierarchy*/,
                              int /*cloneType*/, INodeTab* /*actualNodes*/, INodeTab* /*newNodes*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- cloning the selection (the Shift-drag) ----
    // The first copies (initial 1) or the next set of copies (0) of the
    // selection, which they replace; undo is off while they exist.
    virtual void MakeSelectionClones(SelCloneState& /*state*/, int /*initial*/) { NEUTRAL_ANSWER(); }
    // Deletes the copies and selects the sources again (locked when they
    // were).
    virtual void CancelSelectionClones(SelCloneState& /*state*/) { NEUTRAL_ANSWER(); }
    // Ends a clone with that kind (0 copy, 1 instance, 2 reference) and
    // the controllers copied, without asking: one set of copies, one undo
    // step.
    virtual void FinishSelectionClones(SelCloneState& /*state*/, int /*cloneKind*/) { NEUTRAL_ANSWER(); }
    // Ends a Shift-drag: the Clone Options dialog chooses kind, name and
    // number of copies; its Cancel cancels the clone.
    virtual void AcceptSelectionClones(SelCloneState& /*state*/) { NEUTRAL_ANSWER(); }

    // ---- drag and drop: placing dropped objects, the drop in progress ----
    // The drop-placement mode's enter, exit and mouse procedure.
    virtual void BeginDropPlacement(MouseCallBack* /*callback*/, BYTE /*singleNode*/) { NEUTRAL_ANSWER(); }
    virtual void EndDropPlacement(MouseCallBack* /*callback*/) { NEUTRAL_ANSWER(); }
    virtual int DropPlaceMouseProc(MouseCallBack* /*callback*/, HWND /*hwnd*/, int /*msg*/, int /*point*/,
                                   int /*flags*/, IPoint2 /*m*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The node under the drop in progress, else null.
    virtual INode* ImportContextNode()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Fetches an address into a file; FALSE when it could not.
    virtual BOOL DownloadUrlToDisk(HWND /*window*/, const char* /*url*/, const char* /*fileName*/, DWORD /*flags*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- start-up preferences: object colours ----
    // New objects' colours: random or the active one of the palette, the palette's custom colours (read
    // from the ini file) and the palette choice.
    virtual void SetRandomObjectColors(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual void SetActiveColorIndex(int /*index*/) { NEUTRAL_ANSWER(); }
    virtual void LoadCustomColors() { NEUTRAL_ANSWER(); }
    virtual void SetUseDCIPalette(BOOL /*on*/) { NEUTRAL_ANSWER(); }

    // ---- object colours ----
    // The wire colour of a new object: a random palette colour when random
    // colours are on, else the active colour.
    virtual COLORREF GetNewObjectColor()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // 0 the 64-colour palette, 1 the 255-colour one (no ini write).
    virtual void SetUseXCIPalette(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual BOOL GetRandomObjectColors()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The modal object colour dialog on the selection; true on OK with the
    // chosen colour.
    virtual BOOL ShowObjectColorDialog(HWND /*owner*/, COLORREF& /*colour*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- named selection sets: the list and its classes ----
    // The scene's named selection set list (null while there is none).
    virtual ReferenceTarget* GetNamedSelSetList()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The named selection set classes, through the built-in-class callback.
    virtual void RegisterNamedSelSetClasses(void (*)(ClassDesc*)) { NEUTRAL_ANSWER(); }
    // Removes every named selection set of the scene (a scene reset), not
    // as an undo step.
    virtual void DeleteAllNamedSelSets() { NEUTRAL_ANSWER(); }

    // ---- include/exclude lists ----
    // The include/exclude dialog on a copy of the list (flag 0x2 the
    // illumination list, 0x4 the shadow list, both when neither); the copy
    // goes back on OK.  Nonzero on OK.
    virtual int RunExclusionListDialog(ExclList* /*list*/, int /*flags*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
};

inline SelectServices& GetSelectServices()
{
    return ServiceSet<SelectServices>::Get();
}

inline void InstallSelectServices(SelectServices* services)
{
    ServiceSet<SelectServices>::Install(services);
}

// ---- selection: the one node selection and its prompt ----
NodeSelection* GetSelectionSet();
int NodeSelGetCount(NodeSelection* selection);
INode* NodeSelGetNode(NodeSelection* selection, int i);
void UpdateSelectionPrompt(NodeSelection* selection);
ULONG GetNodeSuperClassID(INode* node, TimeValue t);
void UnlinkSelection();

// ---- groups ----
void InvalidateGroupBoxes(INode* node);
void RecalcGroupHeadBox(INode* node);
void SetGroupBoxInvalidation(BOOL on);
INode* GroupSelection(INodeTab& nodes, const char* name, BOOL selectHead);
void UngroupSelection(INodeTab& nodes);
void ExplodeSelection(INodeTab& nodes);
void OpenGroups(INodeTab& nodes, BOOL clearSelection);
void CloseGroups(INodeTab& nodes, BOOL reselectHeads);
void DetachFromGroups();
void StartGroupAttach();

// ---- named selection sets ----
ReferenceTarget* NewNamedSelSetList();
void ShowEditNamedSelections();
void NamedSelSetSelectByName(const char* name);
void NamedSelSetAddFromSelection(const char* name);

// ---- selection filters ----
int SelectFilterComboCount();
DWORD SelectFilterComboHitFlags(int combo);
BOOL SelectFilterEntryAccepts(int index, ULONG superClass, ULONG classA, ULONG classB, INode* node);

// ---- link messages ----
void ShowLinkLoopMessage();

// ---- drag and drop: the drop targets ----
BOOL enableDragAndDrop(HWND window, BOOL on, DragAndDropHandler* handler);

// ---- selection commands ----
void DeleteSelection(int redraw, int notify);
void SelectAllCommand();
void SelectNoneCommand();
void SelectInvertCommand();
void StartSelectByColor();
void SelectChildrenCommand();
void DeselectChildrenCommand();
void SelectParentLevelCommand();
void SelectChildLevelCommand();
int SelectNode(INode* node, int redraw, int force, int wholeGroups);
int DeselectNode(INode* node, int redraw, int ignoreLock, int wholeGroups);
void NodeSelClearFlags();

// ---- selection lock ----
void NodeSelLock();
void NodeSelUnlock();
BOOL NodeSelIsLocked();

// ---- select by name ----
int RunSelectObjectsDialog(HWND owner, HINSTANCE instance, HitByNameDlgCallback* callback);
HitByNameDlgCallback* GetGroupAttachPickMode();

// ---- cloning, array and spacing ----
void DoArray(HWND owner, int cloneOnce);
int ShowSpacingTool(HWND owner, void* settings);
void ShowSelectionFloater();

// ---- axis tripod ----
void ShowAxisTripod();
void HideAxisTripod();

// ---- axis tripod ----
BOOL IsAxisTripodShown();

// ---- groups and the axis tripod: the states the main UI shows ----
INode* FindCommonGroupParent(NodeSelection* selection);
BOOL HasGroupHead(NodeSelection* selection, BOOL openToo);
BOOL HasGroupMember(NodeSelection* selection, BOOL openToo);
BOOL AllNodesInOpenGroups(NodeSelection* selection);
BOOL CanAttachToGroup(NodeSelection* selection);
BOOL ExistsOtherGroupHead(NodeSelection* selection);

// ---- drag and drop and named selections ----
void EnableDragAndDrop(HWND window, BOOL on);
void HandleDroppedFiles(HWND window, HDROP drop);
void NamedSelSetFillToolbarList();

// ---- command modes: the selection's redraw handler and axes ----
SceneRedrawHandler* GetNodeSelectionRedrawHandler();
void InvalidateAxesAndRedraw();

// ---- scene open ----
int ClearSelection(int redraw, int ignoreLock, int clearNamedSet);

// ---- scene reset ----
void CloseSelectionFloater();
void ResetArrayParams();
void ResetSpacingTool();

// ---- selection: changing it by a table ----
int SelectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField);
int DeselectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField);

// ---- transform gizmo: the selection objects ----
ReferenceTarget* GetSelectionSetTarget();
void DeleteSelectionSets();

// ---- transform gizmo: the selection's centre and ancestry ----
Point3 GetSelectionCenter(TimeValue t, ViewExp* vpt, Point3& centre, int worldFlag);
BOOL IsAncestorSelected(NodeSelection* selection, INode* node);

// ---- selection: what the viewports and modes ask of it ----
BOOL IsNodeInSelection(INode* node);
void LinkSelectionToParent(INode* parent);
void NotifySelectionChanged();
int CountSelectedDescendants();
int CountUnselectedDescendants();

// ---- selection processor ----
void SelProcEndDrag(SelProcState& state);
BOOL SelProcHitTest(SelProcState& state, ViewExp* vpt, IPoint2* p, int type, int flags);
int SelProcHitCount(ViewExp* vpt);
HCURSOR SelProcCursor();
void SelProcSelect(SelProcState& state, ViewExp* vpt, BOOL all, BOOL clear, BOOL invert);
void SelProcDeselect(SelProcState& state, ViewExp* vpt, BOOL all);
void SelProcClear(SelProcState& state);
void SelProcSelectChildren(SelProcState& state, ViewExp* vpt);

// ---- node hit test, cursors and selection filters ----
INode* HitNodeAtPoint(HWND window, TimeValue t, int x, int y, int flags, HitNodeFilter* filter);
HCURSOR GetModeCursor(int kind);
void SetSelectCursor(HWND window, TimeValue t, const IPoint2& point, int kind);
void RegisterSelectFilter(SelectFilterCallback* filter);
void UnRegisterSelectFilter(SelectFilterCallback* filter);
int GetSelectFilterCount();
SelectFilterCallback* GetSelectFilter(int index);
void ClearGizmoHighlight();

// ---- Modify task: name and colour ----
INode* FindSingleGroupHead(const Tab<INode*>& nodes);
INode* FindTopGroupHead(const Tab<INode*>& nodes);
COLORREF GetActiveObjectColor();
BOOL SelectionAllowsColorChange(const Tab<INode*>& nodes);
void SetSelectionWireColor(HWND owner);
void ExpandTabToGroups(Tab<INode*>& nodes, int openMode);
void UpdateSelectionFloater();
void DeselectHiddenNodes();

// ---- Modify task: the sub-object level ----
void RefreshNamedSelSetList();

// ---- cloning ----
BOOL DoCloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType, INodeTab* actualNodes,
                  INodeTab* newNodes);

// ---- cloning the selection (the Shift-drag) ----
void MakeSelectionClones(SelCloneState& state, int initial);
void CancelSelectionClones(SelCloneState& state);
void FinishSelectionClones(SelCloneState& state, int cloneKind);
void AcceptSelectionClones(SelCloneState& state);

// ---- drag and drop: placing dropped objects, the drop in progress ----
void BeginDropPlacement(MouseCallBack* callback, BYTE singleNode);
void EndDropPlacement(MouseCallBack* callback);
int DropPlaceMouseProc(MouseCallBack* callback, HWND hwnd, int msg, int point, int flags, IPoint2 m);
INode* ImportContextNode();
BOOL DownloadUrlToDisk(HWND window, const char* url, const char* fileName, DWORD flags);

// ---- start-up preferences: object colours ----
void SetRandomObjectColors(BOOL on);
void SetActiveColorIndex(int index);
void LoadCustomColors();
void SetUseDCIPalette(BOOL on);

// ---- object colours ----
COLORREF GetNewObjectColor();
void SetUseXCIPalette(BOOL on);
BOOL GetRandomObjectColors();
BOOL ShowObjectColorDialog(HWND owner, COLORREF& colour);
// The application interface's entry to the same dialog: the chosen colour,
// or `colour` unchanged when cancelled (picked false).
COLORREF PickObjectColor(COLORREF colour, BOOL& picked);

// ---- named selection sets: the list and its classes ----
ReferenceTarget* GetNamedSelSetList();
void RegisterNamedSelSetClasses(void (*addClass)(ClassDesc*));
void DeleteAllNamedSelSets();

// ---- include/exclude lists ----
int RunExclusionListDialog(ExclList* list, int flags);
