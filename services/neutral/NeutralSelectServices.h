// The neutral answers of the select services: what answers before the owner is
// installed at start-up, and the base every test double derives from.
#pragma once

#include <services/SelectServices.h>

class NeutralSelectServices : public SelectServices {
  public:
    ~NeutralSelectServices() override;

    // ---- selection: the one node selection and its prompt ----
    NodeSelection* GetSelectionSet() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    int NodeSelGetCount(NodeSelection*) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    INode* NodeSelGetNode(NodeSelection*, int) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void UpdateSelectionPrompt(NodeSelection*) override { NEUTRAL_ANSWER(); }
    ULONG GetNodeSuperClassID(INode* /*node*/, TimeValue /*t*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    const char* GetSuperClassDisplayName(ULONG /*superClass*/, int /*plural*/) override
    {
        NEUTRAL_ANSWER();
        return "";
    }
    void UnlinkSelection() override { NEUTRAL_ANSWER(); }

    // ---- groups ----
    void InvalidateGroupBoxes(INode*) override { NEUTRAL_ANSWER(); }
    void RecalcGroupHeadBox(INode*) override { NEUTRAL_ANSWER(); }
    void SetGroupBoxInvalidation(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    INode* GroupSelection(INodeTab&, const char*, BOOL /*selectHead*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void UngroupSelection(INodeTab&) override { NEUTRAL_ANSWER(); }
    void ExplodeSelection(INodeTab&) override { NEUTRAL_ANSWER(); }
    void OpenGroups(INodeTab&, BOOL /*clearSelection*/) override { NEUTRAL_ANSWER(); }
    void CloseGroups(INodeTab&, BOOL) override { NEUTRAL_ANSWER(); }
    void DetachFromGroups() override { NEUTRAL_ANSWER(); }
    void StartGroupAttach() override { NEUTRAL_ANSWER(); }

    // ---- named selection sets ----
    ReferenceTarget* NewNamedSelSetList() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void ShowEditNamedSelections() override { NEUTRAL_ANSWER(); }
    void NamedSelSetSelectByName(const char*) override { NEUTRAL_ANSWER(); }
    void NamedSelSetAddFromSelection(const char*) override { NEUTRAL_ANSWER(); }

    // ---- selection filters ----
    int SelectFilterComboCount() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    DWORD SelectFilterComboHitFlags(int) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    BOOL SelectFilterEntryAccepts(int /*index*/, ULONG /*superClass*/, ULONG /*classA*/, ULONG /*classB*/,
                                  INode*) override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }

    // ---- link messages ----
    void ShowLinkLoopMessage() override { NEUTRAL_ANSWER(); }

    // ---- drag and drop: the drop targets ----
    BOOL enableDragAndDrop(HWND, BOOL, DragAndDropHandler*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- selection commands ----
    void DeleteSelection(int, int) override { NEUTRAL_ANSWER(); }
    void SelectAllCommand() override { NEUTRAL_ANSWER(); }
    void SelectNoneCommand() override { NEUTRAL_ANSWER(); }
    void SelectInvertCommand() override { NEUTRAL_ANSWER(); }
    void StartSelectByColor() override { NEUTRAL_ANSWER(); }
    void SelectChildrenCommand() override { NEUTRAL_ANSWER(); }
    void DeselectChildrenCommand() override { NEUTRAL_ANSWER(); }
    void SelectParentLevelCommand() override { NEUTRAL_ANSWER(); }
    void SelectChildLevelCommand() override { NEUTRAL_ANSWER(); }
    int SelectNode(INode*, int, int, int) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int DeselectNode(INode*, int, int, int) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void NodeSelClearFlags() override { NEUTRAL_ANSWER(); }

    // ---- selection lock ----
    void NodeSelLock() override { NEUTRAL_ANSWER(); }
    void NodeSelUnlock() override { NEUTRAL_ANSWER(); }
    BOOL NodeSelIsLocked() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- select by name ----
    int RunSelectObjectsDialog(HWND, HINSTANCE, HitByNameDlgCallback*) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    HitByNameDlgCallback* GetGroupAttachPickMode() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- cloning, array and spacing ----
    void DoArray(HWND, int) override { NEUTRAL_ANSWER(); }
    int ShowSpacingTool(HWND, void*) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void ShowSelectionFloater() override { NEUTRAL_ANSWER(); }

    // ---- axis tripod ----
    void ShowAxisTripod() override { NEUTRAL_ANSWER(); }
    void HideAxisTripod() override { NEUTRAL_ANSWER(); }

    // ---- axis tripod ----
    BOOL IsAxisTripodShown() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- groups and the axis tripod: the states the main UI shows ----
    INode* FindCommonGroupParent(NodeSelection*) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL HasGroupHead(NodeSelection*, BOOL) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL HasGroupMember(NodeSelection*, BOOL) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL AllNodesInOpenGroups(NodeSelection*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL CanAttachToGroup(NodeSelection*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL ExistsOtherGroupHead(NodeSelection*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- drag and drop and named selections ----
    void EnableDragAndDrop(HWND /*window*/, BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void HandleDroppedFiles(HWND /*window*/, HDROP /*drop*/) override { NEUTRAL_ANSWER(); }
    void NamedSelSetFillToolbarList() override { NEUTRAL_ANSWER(); }

    // ---- command modes: the selection's redraw handler and axes ----
    SceneRedrawHandler* GetNodeSelectionRedrawHandler() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void InvalidateAxesAndRedraw() override { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    int ClearSelection(int /*redraw*/, int /*ignoreLock*/, int /*clearNamedSet*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- scene reset ----
    void CloseSelectionFloater() override { NEUTRAL_ANSWER(); }
    void ResetArrayParams() override { NEUTRAL_ANSWER(); }
    void ResetSpacingTool() override { NEUTRAL_ANSWER(); }

    // ---- selection: changing it by a table ----
    int SelectNodes(Tab<INode*>& /*nodes*/, int /*redraw*/, int /*ignoreLock*/, int /*wholeGroups*/,
                    int /*clearNamedField*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int DeselectNodes(Tab<INode*>& /*nodes*/, int /*redraw*/, int /*ignoreLock*/, int /*wholeGroups*/,
                      int /*clearNamedField*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- transform gizmo: the selection objects ----
    ReferenceTarget* GetSelectionSetTarget() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void DeleteSelectionSets() override { NEUTRAL_ANSWER(); }

    // ---- transform gizmo: the selection's centre and ancestry ----
    Point3 GetSelectionCenter(TimeValue, ViewExp*, Point3& centre, int /*worldFlag*/) override
    {
        NEUTRAL_ANSWER();
        centre = Point3(0.0f, 0.0f, 0.0f);
        return centre;
    }
    BOOL IsAncestorSelected(NodeSelection*, INode*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- selection: what the viewports and modes ask of it ----
    BOOL IsNodeInSelection(INode* /*node*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void LinkSelectionToParent(INode* /*parent*/) override { NEUTRAL_ANSWER(); }
    void NotifySelectionChanged() override { NEUTRAL_ANSWER(); }

    // ---- selection processor ----
    void SelProcEndDrag(SelProcState& /*state*/) override { NEUTRAL_ANSWER(); }
    BOOL SelProcHitTest(SelProcState& /*state*/, ViewExp* /*vpt*/, IPoint2* /*p*/, int /*type*/, int /*flags*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    int SelProcHitCount(ViewExp* /*vpt*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    HCURSOR SelProcCursor() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void SelProcSelect(SelProcState& /*state*/, ViewExp* /*vpt*/, BOOL /*all*/, BOOL /*clear*/,
                       BOOL /*invert*/) override
    {
        NEUTRAL_ANSWER();
    }
    void SelProcDeselect(SelProcState& /*state*/, ViewExp* /*vpt*/, BOOL /*all*/) override { NEUTRAL_ANSWER(); }
    void SelProcClear(SelProcState& /*state*/) override { NEUTRAL_ANSWER(); }
    void SelProcSelectChildren(SelProcState& /*state*/, ViewExp* /*vpt*/) override { NEUTRAL_ANSWER(); }

    // ---- node hit test, cursors and selection filters ----
    INode* HitNodeAtPoint(HWND /*window*/, TimeValue /*t*/, int /*x*/, int /*y*/, int /*flags*/,
                          HitNodeFilter* /*filter*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void SetSelectCursor(HWND /*window*/, TimeValue /*t*/, const IPoint2& /*point*/, int /*kind*/) override
    {
        NEUTRAL_ANSWER();
    }
    void RegisterSelectFilter(SelectFilterCallback* /*filter*/) override { NEUTRAL_ANSWER(); }
    void UnRegisterSelectFilter(SelectFilterCallback* /*filter*/) override { NEUTRAL_ANSWER(); }
    void ClearGizmoHighlight() override { NEUTRAL_ANSWER(); }

    // ---- Modify task: name and colour ----
    INode* FindSingleGroupHead(const Tab<INode*>& /*nodes*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    INode* FindTopGroupHead(const Tab<INode*>& /*nodes*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    COLORREF GetActiveObjectColor() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    BOOL SelectionAllowsColorChange(const Tab<INode*>& /*nodes*/) override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    void SetSelectionWireColor(HWND /*owner*/) override { NEUTRAL_ANSWER(); }
    void ExpandTabToGroups(Tab<INode*>& /*nodes*/, int /*openMode*/) override { NEUTRAL_ANSWER(); }
    void UpdateSelectionFloater() override { NEUTRAL_ANSWER(); }
    void DeselectHiddenNodes() override { NEUTRAL_ANSWER(); }

    // ---- Modify task: the sub-object level ----
    void RefreshNamedSelSetList() override { NEUTRAL_ANSWER(); }

    // ---- cloning ----
    BOOL DoCloneNodes(INodeTab& /*nodes*/, const Point3& /*offset*/, BOOL /*expandHierarchy*/, int /*cloneType*/,
                      INodeTab* /*actualNodes*/, INodeTab* /*newNodes*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- cloning the selection (the Shift-drag) ----
    void MakeSelectionClones(SelCloneState& /*state*/, int /*initial*/) override { NEUTRAL_ANSWER(); }
    void CancelSelectionClones(SelCloneState& /*state*/) override { NEUTRAL_ANSWER(); }
    void FinishSelectionClones(SelCloneState& /*state*/, int /*cloneKind*/) override { NEUTRAL_ANSWER(); }
    void AcceptSelectionClones(SelCloneState& /*state*/) override { NEUTRAL_ANSWER(); }

    // ---- drag and drop: placing dropped objects, the drop in progress ----
    void BeginDropPlacement(MouseCallBack* /*callback*/, BYTE /*singleNode*/) override { NEUTRAL_ANSWER(); }
    void EndDropPlacement(MouseCallBack* /*callback*/) override { NEUTRAL_ANSWER(); }
    int DropPlaceMouseProc(MouseCallBack* /*callback*/, HWND /*hwnd*/, int /*msg*/, int /*point*/, int /*flags*/,
                           IPoint2 /*m*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    INode* ImportContextNode() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- start-up preferences: object colours ----
    void SetRandomObjectColors(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void SetActiveColorIndex(int /*index*/) override { NEUTRAL_ANSWER(); }
    void LoadCustomColors() override { NEUTRAL_ANSWER(); }

    // ---- object colours ----
    COLORREF GetNewObjectColor() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void SetUseXCIPalette(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL ShowObjectColorDialog(HWND /*owner*/, COLORREF& /*colour*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- named selection sets: the list and its classes ----
    void RegisterNamedSelSetClasses(void (*)(ClassDesc*)) override { NEUTRAL_ANSWER(); }
    void DeleteAllNamedSelSets() override { NEUTRAL_ANSWER(); }

    // ---- include/exclude lists ----
    int RunExclusionListDialog(ExclList* /*list*/, int /*flags*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
};
