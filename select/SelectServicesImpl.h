// select/'s answers to services/SelectServices.h, every operation of the
// set.  One block per feature, as in the set.
#pragma once

#include <services/SelectServices.h>

// Implements the selection services that the rest of the program calls through the SelectServices
// interface. The class has no data members: the selection lives in the NodeSelection object, and
// longer operations keep their progress in a SelProcState or SelCloneState that the caller passes
// in by reference. One instance can therefore serve every caller, and InstallSelectSubsystem
// installs it. It has to be installed before the interface is used to reach this code.
class SelectServicesImpl : public SelectServices {
  public:
    // ---- selection: the one node selection and its prompt ----
    NodeSelection* GetSelectionSet() override;
    // Null means the scene's selection, here and in the group queries below that take a
    // NodeSelection.
    int NodeSelGetCount(NodeSelection* selection) override;
    INode* NodeSelGetNode(NodeSelection* selection, int i) override;
    void UpdateSelectionPrompt(NodeSelection* selection) override;
    // The cursor code compares the same Selection answer with WSM_OBJECT_CLASS_ID to recognise a
    // space warp.
    ULONG GetNodeSuperClassID(INode* node, TimeValue t) override;
    const char* GetSuperClassDisplayName(ULONG superClass, int plural) override;

    // ---- selection: changing it ----
    int SelectNode(INode* node, int redraw, int ignoreLock, int wholeGroups) override;
    int DeselectNode(INode* node, int redraw, int ignoreLock, int wholeGroups) override;
    // The table is a non-const reference, so a temporary cannot be passed; hand over a copy when
    // the original must stay as it is.
    int SelectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField) override;
    int DeselectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField) override;
    int ClearSelection(int redraw, int ignoreLock, int clearNamedField) override;
    // Touches the redraw handler only; the table of selected nodes stays as it is.
    void NodeSelClearFlags() override;
    void NodeSelLock() override;
    void NodeSelUnlock() override;
    // The clone code notes the lock when a clone starts, so that cancelling can lock the selection
    // again.
    BOOL NodeSelIsLocked() override;
    SceneRedrawHandler* GetNodeSelectionRedrawHandler() override;
    void InvalidateAxesAndRedraw() override;

    // ---- selection: what the viewports and modes ask of it ----
    BOOL IsAncestorSelected(NodeSelection* selection, INode* node) override;
    // Tests the node itself, and only against the scene's selection, as there is no parameter for
    // another one.
    BOOL IsNodeInSelection(INode* node) override;
    void LinkSelectionToParent(INode* parent) override;
    void NotifySelectionChanged() override;

    // ---- transform gizmo: the selection objects, centre and deletion ----
    ReferenceTarget* GetSelectionSetTarget() override;
    Point3 GetSelectionCenter(TimeValue t, ViewExp* vpt, Point3& centre, int worldFlag) override;
    void DeleteSelectionSets() override;

    // ---- groups ----
    void InvalidateGroupBoxes(INode* node) override;
    // Works at the current time; there is no way to ask for the box at another.
    void RecalcGroupHeadBox(INode* head) override;
    void SetGroupBoxInvalidation(BOOL on) override;
    INode* GroupSelection(INodeTab& nodes, const char* name, BOOL selectHead) override;
    void UngroupSelection(INodeTab& nodes) override;
    void ExplodeSelection(INodeTab& nodes) override;
    void OpenGroups(INodeTab& nodes, BOOL clearSelection) override;
    void CloseGroups(INodeTab& nodes, BOOL reselect) override;
    void DetachFromGroups() override;
    void StartGroupAttach() override;
    HitByNameDlgCallback* GetGroupAttachPickMode() override;
    INode* FindCommonGroupParent(NodeSelection* selection) override;
    // Any non-zero value of open asks for open groups, zero for closed ones; the same holds for
    // HasGroupMember.
    BOOL HasGroupHead(NodeSelection* selection, BOOL open) override;
    BOOL HasGroupMember(NodeSelection* selection, BOOL open) override;
    BOOL AllNodesInOpenGroups(NodeSelection* selection) override;
    BOOL CanAttachToGroup(NodeSelection* selection) override;
    BOOL ExistsOtherGroupHead(NodeSelection* selection) override;
    INode* FindSingleGroupHead(const Tab<INode*>& nodes) override;
    INode* FindTopGroupHead(const Tab<INode*>& nodes) override;
    BOOL SelectionAllowsColorChange(const Tab<INode*>& nodes) override;
    void ExpandTabToGroups(Tab<INode*>& nodes, int openMode) override;
    void DeselectHiddenNodes() override;

    // ---- selection commands ----
    void DeleteSelection(int keepChildPos, int expandRelated) override;
    void UnlinkSelection() override;
    void SelectAllCommand() override;
    void SelectNoneCommand() override;
    void SelectInvertCommand() override;
    void SelectChildrenCommand() override;
    void DeselectChildrenCommand() override;
    void SelectParentLevelCommand() override;
    void SelectChildLevelCommand() override;

    // ---- selection processor ----
    void SelProcEndDrag(SelProcState& state) override;
    BOOL SelProcHitTest(SelProcState& state, ViewExp* vpt, IPoint2* p, int type, int flags) override;
    int SelProcHitCount(ViewExp* vpt) override;
    HCURSOR SelProcCursor() override;
    void SelProcSelect(SelProcState& state, ViewExp* vpt, BOOL all, BOOL clear, BOOL invert) override;
    void SelProcDeselect(SelProcState& state, ViewExp* vpt, BOOL all) override;
    void SelProcClear(SelProcState& state) override;
    void SelProcSelectChildren(SelProcState& state, ViewExp* vpt) override;

    // ---- node hit test, cursors, selection filters and the axis tripod ----
    INode* HitNodeAtPoint(HWND window, TimeValue t, int x, int y, int flags, HitNodeFilter* filter) override;
    // The kind is one of the three kSelectCursor values. Selection::SetSelectCursor gives any
    // other value the mode's cursor without a hit test.
    void SetSelectCursor(HWND window, TimeValue t, const IPoint2& point, int kind) override;
    void RegisterSelectFilter(SelectFilterCallback* filter) override;
    // Takes out one entry per call, so a filter registered twice needs two calls before it may be
    // destroyed.
    void UnRegisterSelectFilter(SelectFilterCallback* filter) override;
    // The stored combinations and class filters are the toolbar's list.
    int SelectFilterComboCount() override;
    DWORD SelectFilterComboHitFlags(int combo) override;
    BOOL SelectFilterEntryAccepts(int index, ULONG superClass, ULONG classA, ULONG classB, INode* node) override;
    void ShowAxisTripod() override;
    void HideAxisTripod() override;
    BOOL IsAxisTripodShown() override;
    void ClearGizmoHighlight() override;

    // ---- link messages ----
    void ShowLinkLoopMessage() override;

    // ---- object colours ----
    COLORREF GetActiveObjectColor() override;
    COLORREF GetNewObjectColor() override;
    void SetRandomObjectColors(BOOL on) override;
    void SetActiveColorIndex(int entry) override;
    void LoadCustomColors() override;
    void SetUseXCIPalette(BOOL on) override;
    BOOL ShowObjectColorDialog(HWND owner, COLORREF& colour) override;
    void SetSelectionWireColor(HWND owner) override;

    // ---- named selection sets ----
    ReferenceTarget* NewNamedSelSetList() override;
    // The parameter is a plain function pointer, so a lambda that captures cannot be passed.
    void RegisterNamedSelSetClasses(void (*addClass)(ClassDesc*)) override;
    void DeleteAllNamedSelSets() override;
    void NamedSelSetSelectByName(const char* name) override;
    void NamedSelSetAddFromSelection(const char* name) override;
    void NamedSelSetFillToolbarList() override;
    void RefreshNamedSelSetList() override;
    void ShowEditNamedSelections() override;
    void StartSelectByColor() override;
    int RunExclusionListDialog(ExclList* list, int flags) override;

    // ---- cloning ----
    BOOL DoCloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType, INodeTab* actualNodes,
                      INodeTab* newNodes) override;
    // In Selection::MakeSelectionClones a non-zero initial starts afresh: it records the sources
    // and the lock and fills the name cache. Zero copies the current selection again, which by
    // then is the previous copies. Nothing happens unless the state is enabled.
    void MakeSelectionClones(SelCloneState& state, int initial) override;
    // The Selection function deletes the copies, selects the sources again and restores a lock
    // that was on at the start.
    void CancelSelectionClones(SelCloneState& state) override;
    // To Selection::FinishSelectionClones a cloneKind below 0 means asking the user in the dialog.
    // A value of 0 or more is taken as the object kind, with copied controllers, one copy and no
    // dialog.
    void FinishSelectionClones(SelCloneState& state, int cloneKind) override;
    // The interactive ending: the Selection function finishes with kind -1 inside a macro recorder
    // group and then frees the remap directory.
    void AcceptSelectionClones(SelCloneState& state) override;
    void DoArray(HWND owner, int cloneMode) override;
    void ResetArrayParams() override;
    // The untyped settings pointer gets no check from the compiler, so caller and implementation
    // must agree on the type behind it.
    int ShowSpacingTool(HWND owner, void* settings) override;
    void ResetSpacingTool() override;

    // ---- drag and drop ----
    BOOL enableDragAndDrop(HWND window, BOOL on, DragAndDropHandler* handler) override;
    // Differs in name from enableDragAndDrop only by its first letter and takes no handler. They
    // are two separate virtual functions, so check the case when calling or overriding.
    void EnableDragAndDrop(HWND window, BOOL on) override;
    void HandleDroppedFiles(HWND window, HDROP drop) override;
    void BeginDropPlacement(MouseCallBack* callback, BYTE singleNode) override;
    void EndDropPlacement(MouseCallBack* callback) override;
    int DropPlaceMouseProc(MouseCallBack* callback, HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
    INode* ImportContextNode() override;

    // ---- select by name and the selection floater ----
    int RunSelectObjectsDialog(HWND owner, HINSTANCE instance, HitByNameDlgCallback* callback) override;
    void ShowSelectionFloater() override;
    void UpdateSelectionFloater() override;
    void CloseSelectionFloater() override;
};

// Installs the one instance (the program does at start-up).
void InstallSelectSubsystem();
