// The Modify task's class.  ModifyTask.cpp makes and lays out its windows,
// ModifyTaskOps.cpp answers the task operations, references and the
// deferred rebuild, SubObjectLevel.cpp the sub-object level and what is
// forwarded to the edited object.
#pragma once

#include <cmdpanel/ModStackTable.h>
#include <cmdpanel/ModifierSets.h>
#include <cmdpanel/intern/ModStackClip.h>
#include <cmdpanel/intern/StackListItems.h>
#include <cmdpanel/ModifyTask.h>

#include <orvane/Reference.h>
#include <orvane/services/ModifyPanel.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

class Animatable;
class BaseNode;
class Box3;
class ClassDesc;
class ClassEntry;
class INodeTab;
class Modifier;
class ModContext;
class Object;
class Point3;
class BaseObject;
class ICustButton;
class ICustEdit;
class NodeSelection;
class SubClassList;
class Interface;

class ModifyTask;

// One of the two level chunks of a stack object (the level a change began
// at, or the level last activated with force); 0 when missing.
int ReadSubObjectLevelChunk(Animatable* object, bool previous);
// The same, the chunk made with 0 when it is missing.
int ReadOrCreateSubObjectLevelChunk(Animatable* object, bool previous);
void WriteSubObjectLevelChunk(Animatable* object, bool previous, int level);
// Keeps whether the object's sub-object rows are shown, in the one-byte
// chunk its first listing made; nothing when it has none.
void WriteStackLevelOpenChunk(Animatable* object, BYTE open);
// The stack list's images (on/off states, open box, sub-object types);
// null until the first task is made.
HIMAGELIST StackListImages();
// The rectangle of a child in its parent's client coordinates.
RECT ModifyTaskChildRect(HWND child);
// A solid line of `width` and `colour` along the rectangle's bottom - 1.
void DrawItemUnderline(HDC dc, const RECT& rect, int width, COLORREF colour);

// The next row after the selection (wrapping) whose text, blanks and "*"
// skipped, starts with `letter` in any case and whose item data is neither
// 0 (a heading) nor -1 becomes the selection of the combo box (or list box
// when `isListBox`); false when there is none.
bool SearchListByLetter(HWND window, char letter, bool isListBox);
// WM_MEASUREITEM of the modifier list: the separator row (1) is 8 pixels
// high, every other row 14.
void MeasureModifierListItem(MEASUREITEMSTRUCT* measure);

// The window procedures of the stack list's tooltip ("ModStackTip") and of
// the resize handle under the list ("STResizeHandle", the task in its user
// data).
LRESULT CALLBACK StackTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ResizeHandleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What the rows chosen for a stack operation hold and allow.
struct StackSelectionInfo {
    std::vector<StackListItem*> items;
    bool hasSubObject = false;
    bool hasModifier = false;
    bool hasBaseObject = false;
    bool hasObjectSpace = false;
    bool hasOtherModifier = false;
    // -1 without modifier rows; their on/off state when they share one,
    // else 0.
    int commonState = -1;
    bool canMakeUnique = false;
};

// The drop effects of a drag of stack rows, from the key state (MK_*
// bits).  On the stack list: move, Shift adds copy, Control adds link.
DWORD StackListDropEffect(DWORD keys);
// Over a viewport: none without a node; for one of the stack's own nodes as
// on the list; for another node copy, Shift adds move, Control adds link.
DWORD ViewportDropEffect(DWORD keys, bool node, bool ownNode);

// The two handlers that take dragged stack rows: one on the stack list,
// one on each viewport.  Both are the program's only ones, their task set
// by the Modify task that lives; they take the modifier clip's drops only.
// The clip is remembered from the drag's enter to its leave.
class StackListDropHandler : public DragAndDropHandler {
  public:
    using DragAndDropHandler::DragEnter;
    using DragAndDropHandler::Drop;
    HRESULT DragEnter(HWND hwnd, DropType* type, DWORD keyState, POINT pt, DWORD* effect) override;
    HRESULT DragOver(HWND hwnd, DWORD keyState, POINT pt, DWORD* effect) override;
    HRESULT DragLeave(HWND hwnd) override;
    HRESULT Drop(HWND hwnd, DropType* type, DWORD keyState, POINT pt, DWORD* effect) override;

    ModifyTask* task = nullptr;
    ModStackClip* clip = nullptr;
};

class ViewportDropHandler : public DragAndDropHandler {
  public:
    using DragAndDropHandler::DragEnter;
    using DragAndDropHandler::Drop;
    HRESULT DragEnter(HWND hwnd, DropType* type, DWORD keyState, POINT pt, DWORD* effect) override;
    HRESULT DragOver(HWND hwnd, DWORD keyState, POINT pt, DWORD* effect) override;
    HRESULT DragLeave(HWND hwnd) override;
    HRESULT Drop(HWND hwnd, DropType* type, DWORD keyState, POINT pt, DWORD* effect) override;

    ModifyTask* task = nullptr;
    ModStackClip* clip = nullptr;
};

StackListDropHandler& TheStackListDropHandler();
ViewportDropHandler& TheViewportDropHandler();

// A button set a test gives the task in place of its own modifier sets.
class ModifierButtonSet {
  public:
    virtual ~ModifierButtonSet() = default;
    virtual int NumButtons() = 0;
    // The class name of button i; empty for an empty slot.
    virtual const char* ButtonLabel(int i) = 0;
};

// The redraw callback the application interface keeps for the object under
// edit (its flag is cleared when editing starts).
class ModifyRedrawCallback : public EditedObjectRedrawCallback {
  public:
    void ClearFlag() override { m_flag = 0; }
    void SetFlag() override { m_flag = 1; }
    void RedrawAt(TimeValue t) override;

    ReferenceTarget* m_object = nullptr;
    int m_flag = 1;
};

// The reference part: 0 the selection, 1 the edited object, 2.. the nodes
// of the stack's node level.
class ModifyTaskRefs : public ReferenceMaker {
  public:
    // 0 the selection, 1 the edited object, then the shown nodes.
    static constexpr int kFirstNodeRef = 2;

    explicit ModifyTaskRefs(ModifyTask& task) : m_task(task) {}
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override;
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    // The panel's view of the scene: it makes nothing shared.
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }

    ReferenceTarget* m_selection = nullptr;
    ReferenceTarget* m_edited = nullptr;

  private:
    ModifyTask& m_task;
    // References 2 onward: the nodes of the shown stack's level 0, made
    // after the table is built and dropped before it is built again.
    std::vector<ReferenceTarget*> m_nodes;
};

class ModifyTask : public ModifyTaskInterface, private ModifyPanelCallback, private ModStackHost {
  public:
    explicit ModifyTask(HWND parent);
    ~ModifyTask() override;

    // ---- task interface ----
    void TaskMove(int x, int y, int width, int height) override;
    void TaskShow() override;
    void TaskHide() override;
    HWND TaskGetWindow() override { return m_window; }
    void TaskCommandModeChanged(CommandMode*, CommandMode*) override {}
    int TaskRegisterSubObjectTypes(const char** names, int count, int third) override;
    int TaskHitTestSubObjects(TimeValue t, int type, int crossing, int flags, IPoint2* point, ViewExp* view) override;
    int TaskGetSubObjectLevel() override { return m_subObjectLevel; }
    void TaskSetSubObjectLevel(int level, BOOL force) override;
    int TaskGetNumSubObjectLevels() override;
    void TaskLockSubObjectLevel() override { m_levelLocked = 1; }
    void TaskUnlockSubObjectLevel() override { m_levelLocked = 0; }
    void TaskGetSubObjectCenters(SubObjectAxisCallback* callback, int index) override;
    void TaskGetSubObjectTMs(SubObjectAxisCallback* callback, int index) override;
    void TaskSelectionOpA() override;
    void TaskSelectionOpB() override;
    void TaskSelectionOpC() override;
    void TaskMoveSubObjects(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& offset, BOOL localOrigin) override;
    void TaskRotateSubObjects(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Quat& rotation, AngAxis& angAxis,
                              BOOL localOrigin) override;
    void TaskScaleSubObjects(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& scale, BOOL localOrigin) override;
    void TaskTransformBegin(TimeValue t) override;
    void TaskTransformHeld(TimeValue t) override;
    void TaskTransformEnd(TimeValue t) override;
    void TaskTransformEnded(TimeValue t) override;
    void TaskTransformCancel(TimeValue t) override;
    BOOL TaskSupportsNamedSubSels() override;
    void TaskActivateNamedSubSel(const char* name) override;
    void TaskNewNamedSubSel(const char* name) override;
    void TaskRemoveNamedSubSel(const char* name) override;
    void TaskSubObjectNamedSetsChanged() override;
    int TaskGetNumSubObjectNamedSets() override;
    CStr TaskGetSubObjectNamedSetName(int index) override;
    void TaskRenameSubObjectNamedSet(int index, const char* newName) override;
    void TaskCombineSubObjectNamedSets(const char* newName, const int* sets, int count, int operation) override;
    void TaskEndEditing() override;
    void TaskBeginEditing() override;
    void TaskToggleSubObjectMode() override;
    void TaskPassText(const char*) override {}
    int TaskSubObjectSwitch() override { return m_subObjectSwitch; }
    void TaskReset() override { TaskSetEditNotify(0); }
    void TaskSetCurEditObject(BaseObject* object, INode* hintNode) override;
    BOOL TaskIsEditedObject(BaseObject* object) override;
    BaseObject* TaskGetEditedObject() override;
    BOOL TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId) override;
    void TaskRefresh() override;

    // ---- Modify task interface ----
    int TaskModifyPresent() override { return 1; }
    void TaskBindSpaceWarp(INode* warpNode) override;
    void TaskRebuildStack() override;
    int TaskGetEditNotify() override { return m_editNotify; }
    void TaskSetEditNotify(int on) override;
    void TaskGetModContexts(Tab<ModContext*>& contexts, Tab<INode*>& nodes) override;
    void TaskPassModifyText(const char*) override {}
    void EnableShowEndResult(BOOL available) override;
    BOOL TaskGetShowEndResult() override { return m_table.GetShowEndResult(); }
    void SetShowEndResult(BOOL on) override;
    void TaskMarkListRefill() override { m_refillPending = 1; }
    void TaskStepStackLevel(BOOL up) override;
    void TaskSetButtonLayout(int layout) override;
    int TaskGetButtonLayout() override { return m_buttonLayout; }
    void TaskObjectChanged(ReferenceTarget* object) override;
    void AddModifierToSelection(Modifier* modifier) override;
    void TaskRequestStackRebuild() override;

    // ---- the sub-object level ----
    void ModifySetSubObjectLevel(int level, BOOL force, BOOL redraw);
    BOOL CanEditSubObjects();
    BOOL SubObjectEditingAllowed() { return CanEditSubObjects() && m_subObjectSwitch; }
    Matrix3 GetCurrentModContextTM();
    INode* FindNodeOfObject(ReferenceTarget* object, INode* hint);
    INode* GetBranchNode(INode* node, int index);

    // ---- layout ----
    void LayoutTaskWindows();
    void LayoutStackRollup();
    void LayoutModifierButtons();
    // listHeight: in the requested height, out the height it gets.
    void ComputeStackRollupHeights(int& listHeight, int& buttonArea);

    // ---- name and colour ----
    void UpdateGroupHead();
    void RefreshNameAndColor();

    // ---- the stack ----
    void RebuildStack(BOOL enter);
    void ClearStackTable();
    void EnterModifyStack();
    void LeaveModifyStack();
    void EndStackEditing();
    // ---- the stack list ----
    // Makes every row again from the stack table.
    void BuildStackList();
    // Refills the rows from the existing items; `names`: their names and
    // sub-object rows are made again.
    void RebuildStackList(BOOL keepSelection, BOOL names);
    void AssignStackListIcons();
    // WM_MEASUREITEM of the list: thin rows for reference levels.
    int MeasureStackItem(MEASUREITEMSTRUCT* measure);
    // WM_DRAWITEM of the list: background, icon and name of a row.
    void DrawStackRow(const DRAWITEMSTRUCT* draw);
    void SelectCurrentRows(HWND list);
    void SelectGatheredRows(HWND list, const std::vector<StackListItem*>& items);
    std::vector<StackListItem*> SelectedStackItems(HWND list);
    void UpdateStackToolbar(HWND list);
    HWND StackListWindow();
    const std::vector<std::unique_ptr<StackObjectItem>>& ListItems() const { return m_listItems; }
    // While set, the list's builds and refills only mark themselves pending.
    void SetListUpdatesDeferred(BOOL on) { m_listUpdatesDeferred = on ? 1 : 0; }
    BOOL RebuildPending() const { return m_rebuildPending; }
    BOOL RefillPending() const { return m_refillPending; }
    void SetShowAllIcons(int on) { m_showAllIcons = on; }
    // ---- adding modifiers ----
    // Enables the set buttons by what the current level takes, and the
    // stack toolbar's buttons by the current level.
    void UpdateModifierButtons();
    // The modifier list dropped down (`open`) or closed up.
    void FillModifierList(bool open);
    // The rows of one set's classes the current level takes, under the
    // set's name.
    void AddModifierSetSection(int set, HWND list);
    // The row chosen in the dropped list: a class applied, or Use Pivot
    // Points switched.
    void ModifierListSelected();
    // Once after each drop-down: a list opening below the modifier list
    // reaches to 50 pixels above the desktop's bottom; one opening above it
    // moves to 50 pixels below the desktop's top.
    void PlaceModifierDropDown(HWND combo, HWND list);
    // The modifier list's own messages, from its subclass procedure: a
    // typed letter selects the next class row, a right click opens the
    // sets menu.
    LRESULT OnModifierListMessage(HWND combo, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous);
    BOOL ListDropped() const { return m_listDropped; }
    // WM_DRAWITEM of the modifier list: the separator a black line, the
    // selected row in UI colour 4 (the closed list's title only when
    // several nodes are selected), headings bold while dropped, "Use Pivot
    // Points" greyed for one node and marked with its image while on.
    void DrawModifierListItem(const DRAWITEMSTRUCT* draw);
    // WM_DRAWITEM of the colour swatch 1109: the swatch colour in the task
    // headers' frame, sunken while the colour is known.
    void DrawColorSwatch(const DRAWITEMSTRUCT* draw);
    // The swatch's click: the wire colour dialog for the selection, unless
    // the first shown node's object refuses a colour change.
    void OnColorSwatch();
    // The stack toolbar's tip asks for its text: the program's string of
    // the tool's id.  FALSE for any other notice.
    BOOL AnswerToolTip(NMHDR* notice);
    // A set button: its class applied to the edited nodes.
    void OnSetButton(int slot);
    // A new modifier of the class for the edited nodes (a world-space one
    // in its own hold).
    void ApplyModifierClass(ClassEntry* entry);
    bool CanApplyModifierClass(ClassEntry* entry);
    // The node's own space-warp bindings or a new world-space modifier of
    // `cd` on every edited node; 0 when refused.
    int AddWorldSpaceModifier(INode* warpNode, ClassDesc* cd);
    // A space warp cannot be bound to itself: the message, OK only.
    void ShowSelfBindMessage();
    BOOL UsePivotPoints();
    BOOL UsePivotPointsSwitch() const { return m_usePivotPoints; }
    // Whether `object` already has an application of `modifier` right above
    // it, or depends on it.
    static bool WouldCreateLoop(Modifier* modifier, ReferenceTarget* object);
    void ApplyModifierToBranches(Object* object, Modifier* modifier, ModContext* context);
    // Shows the categories of selected nodes the hide-by-category bits hid.
    void RefreshHideByCategory();
    static BOOL ModifierUsesSubSelection(const ModStackLevel& level, int entry);
    static Point3 BoxCenter(const Box3& box);

    // ---- deleting and making unique ----
    // The current modifier out of every edited node, in its own hold.
    void DeleteCurrentModifier(BOOL makeCurrent, BOOL buildList);
    // The same for the modifier of `level`, which need not be current.
    void DeleteLevelModifier(int level, BOOL makeCurrent, BOOL buildList);
    // The current level's modifier or object unique to each holder; in the
    // caller's hold.
    void MakeUniqueCurrentLevel(BOOL makeCurrent);
    // The derived object or node whose reference an object level's entry
    // is; null for none.  `nodeOwner` tells which.
    ReferenceTarget* FindObjectOwner(int level, int entry, BOOL& nodeOwner);
    // The stack toolbar's Remove Modifier and Make Unique over the rows
    // selected in the list.
    void RemoveSelectedModifiers();
    void MakeSelectedUnique();

    // ---- the stack list's right-click menu ----
    // The menu at a point of the list (client coordinates), run.
    void ShowStackContextMenu(HWND list, POINT at);
    StackSelectionInfo AnalyseStackSelection(const std::vector<StackListItem*>& items);
    bool CanCopyStackSelection(const StackSelectionInfo& info);
    bool CanPasteStackSelection(const StackSelectionInfo& info);
    // The caller destroys it.
    HMENU BuildStackMenu(const StackSelectionInfo& info);
    // One menu command over the rows, in a hold of its own unless one is
    // open.
    void RunStackMenuChoice(int choice, const StackSelectionInfo& info);
    // The levels of the rows, in row order, each once.
    static std::vector<int> LevelsOf(const std::vector<StackListItem*>& items);
    // Each modifier level once, bottom first; the current level kept.
    void DeleteModifierLevels(const std::vector<int>& levels, BOOL buildList);
    void CopyModifiers(const std::vector<StackListItem*>& items);
    // Onto the one row given, else on top of every edited node.  The table
    // is built again; `rebuildAll` builds the list too and `goToTop` makes
    // level 1 current.
    void PasteModifiers(const std::vector<StackListItem*>& items, BOOL instance, BOOL rebuildAll = TRUE,
                        BOOL goToTop = TRUE);
    void MakeUniqueEntries(const std::vector<StackListItem*>& items);
    void SetModifierEntriesState(const std::vector<StackListItem*>& items, int state);
    void MakeStackReference();
    // The xref question for each node in turn: FALSE at the first No;
    // the first Yes accepts the nodes after it without asking.
    BOOL ConfirmNodesEditable(INodeTab& nodes);
    // Collapse All over the edited nodes.
    void CollapseSelectionStack();
    // Each node's whole stack becomes the object it evaluates to now, after
    // the warning unless `noWarning`; in the caller's hold.
    void ModifyCollapseStack(INodeTab& nodes, BOOL noWarning);
    // Collapse To the level's modifier over the edited nodes.
    void CollapseSelectionStackTo(int level);
    // Each node's stack from its base up to and including the modifier
    // application at `position` (1 the top one) becomes one object; a
    // derived object the nodes share is collapsed once.  FALSE when some
    // node has no application there or the warning is refused.
    BOOL ModifyCollapseStackTo(INodeTab& nodes, int position, BOOL noWarning);
    // Fills `nodes` with the stack's nodes and `classes` with the classes
    // their objects can become; true (the modifier layout) when the menu
    // gets no conversion part.  Unless `namesOnly`, a disabled header and
    // one item per class (command 20000 + i) are appended to `menu`.
    bool AppendConvertToItems(HMENU menu, std::vector<Class_ID>& classes, INodeTab& nodes, bool namesOnly);
    // Each node's object becomes a base object of class `cid`, in one undo
    // step "Convert to Base Object".  The first node whose object cannot
    // convert ends the pass, the nodes before it staying converted; FALSE
    // then.
    BOOL ModifyConvertToBaseObject(Class_ID cid, INodeTab& nodes);
    // The menu's conversion item: the stack's nodes converted, the list
    // built again.
    void RunConvertToChoice(Class_ID cid);
    // An edit over the one modifier row given takes its new name.
    void RenameStackEntry(const std::vector<StackListItem*>& items);
    // The editor reported Enter (message 1709 to the list).
    void OnStackNameEntered(HWND list);
    // The modifier under name editing takes `name`.
    void ApplyStackEntryName(HWND list, const char* name);
    // The editor goes and the modifier is forgotten.
    void EndStackRename();
    HWND NameEditor() const { return m_nameEditor; }
    // The set buttons, the modifier list and the stack toolbar's tools;
    // FALSE for any other id.
    BOOL OnStackCommand(int id, int code);

    // ---- the stack view ----
    // The list's own messages, from its subclass procedure; `previous` is
    // the list's procedure before it.
    LRESULT OnStackListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous);
    // The list's selection change: a single selected row's level (or
    // sub-object level) becomes current.
    void OnStackSelectionChanged(HWND list);
    // The on/off box of a modifier row: on becomes off, any other state
    // fully on.  No hold.
    void ToggleStackItemState(StackObjectItem& item);
    // Shows or hides the item's sub-object rows and keeps the choice in
    // its object's open chunk.
    void SetStackItemOpen(StackObjectItem& item, bool open);
    void ShowAllSubtrees(bool open);
    // The selected rows dragged out of the list: copied to the clip and
    // dragged in one undo step (when none is open), whatever the drop
    // does with them.
    void DragModifier(HWND list);
    // The drag image of the selected rows (one image of their union).
    void BuildDragImage(HWND list, const std::vector<StackListItem*>& items);
    // Makes the viewports drop targets of stack rows, once.
    void RegisterViewportDropTargets();
    // The stack list's handler becomes this task's, the list a drop target
    // (of no files); at the task's end both handlers let it go.
    void TakeStackListDropHandler();
    void ReleaseDropHandlers();
    // The drops the two handlers take; points in screen coordinates.
    // `effect` takes the drop's effect.
    HRESULT DropOnStackList(HWND list, ModStackClip& clip, DWORD keys, POINT at, DWORD* effect);
    HRESULT DropOnViewport(HWND view, ModStackClip& clip, DWORD keys, POINT at, DWORD* effect);
    // The effect over a stack row (none over a world-space row when the
    // clip holds object-space modifiers); the row's list index in `row`.
    DWORD StackRowDropEffect(HWND list, ModStackClip& clip, DWORD keys, POINT client, int& row);
    // The node under a viewport point (screen coordinates) the clip's
    // modifiers may go on, else null; `own`: one of the stack's nodes.
    INode* ViewportDropNode(HWND view, ModStackClip& clip, POINT at, bool& own);
    // Timer 37: the full name of the row under the mouse when it was cut.
    void ShowStackTip(HWND list);
    void DestroyStackTip();
    HWND StackTip() const { return m_stackTip; }
    // The resize handle's own messages.
    LRESULT OnResizeHandleMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- the modifier button sets ----
    ModifierSets& Sets() { return m_sets; }
    // The modifier clipboard, also the drag source of stack entries.
    ModStackClip& Clip() { return m_clip; }
    // The ini section of the sets (text 30272).
    static const char* SetsSection();
    // Set `index` becomes current (1 when past the last), is saved, and the
    // buttons are laid out again.
    void ChooseModifierSet(int index);
    // The popup menu of the sets and their switches at a screen point.
    void ModifierSetsMenu(POINT at);
    // The sets menu's commands and the Configure Modifier Sets tool; FALSE
    // for any other id.
    BOOL OnSetsCommand(int id);

    // ---- what the stack rollup's dialog procedure calls ----
    // Message 1515: carries out a requested rebuild.
    void OnRebuildMessage();

    // ---- state the tests and the dialog procedure read ----
    BOOL IsPinStackChecked();
    void SetPinStack(BOOL checked, BOOL enabled);
    BOOL IsPinStackEnabled();
    HWND NameRollup() const { return m_nameRollup; }
    HWND StackRollup() const { return m_stackRollup; }
    HWND ResizeHandle() const { return m_resizeHandle; }
    ModStackTable& Table() { return m_table; }
    BOOL EditingActive() const { return m_table.EditingActive(); }
    COLORREF SwatchColor() const { return m_swatchColor; }
    BOOL SwatchColorKnown() const { return m_colorKnown; }
    int ShowButtons() const { return m_showButtons; }
    void SetShowButtons(int on) { m_showButtons = on; }
    int StackHeight() const { return m_stackHeight; }
    void SetStackHeight(int height) { m_stackHeight = height; }
    BOOL RebuildRequested() const { return m_rebuildRequested; }
    // The buttons of the current modifier set.
    int CurrentSetButtonCount();
    // Not owned; null: the task's own modifier sets.
    void SetButtonSet(ModifierButtonSet* set) { m_buttonSet = set; }
    // The embedded application interface handed to edited objects.
    Interface* EditInterface();
    ReferenceTarget* SelectionObject() { return m_refs.m_selection; }
    // The reference part (0 the selection, 1 the edited object, 2.. the
    // stack's nodes).
    ReferenceMaker& Refs() { return m_refs; }
    ReferenceTarget* EditedObject() { return m_refs.m_edited; }

  private:
    friend class ModifyTaskRefs;

    // ModifyPanelCallback: the core asks for a rebuild.
    void RequestStackRebuild() override { TaskRequestStackRebuild(); }

    // ModStackHost: what the table asks of the task.
    Interface* StackEditInterface() override { return EditInterface(); }
    IRollupWindow* StackRollups() override;
    BOOL StackTaskIsCurrent() override;
    BOOL StackEditNotify() override { return m_editNotify; }
    void StackReferenceEditedObject(BaseObject* object) override;
    void StackSetRedrawObject(BaseObject* object) override;
    // At object level already there is nothing to leave, and the level the
    // object remembers for its next click stays as it is.
    void StackLeaveSubObjectLevel() override
    {
        if (m_subObjectLevel != 0)
            ModifySetSubObjectLevel(0, FALSE, FALSE);
    }
    void StackLevelChanged() override;
    void StackHoldRollupRedraw(bool hold) override;
    void StackUpdateTaskWindow() override;
    void StackShowEndResultButton(BOOL checked, BOOL pushButton) override;
    void StackRedrawViews() override { RedrawViews(); }

    // The pinned nodes, else the selection's.
    void CollectEditedNodes(INodeTab& nodes);
    // The table made again for the edited nodes with `level` current.
    void RebuildTableKeepingLevel(int level);
    void BindWorldSpaceModifier(BaseNode* node, Modifier* modifier);

    void ReadIniSettings();
    void LoadModifierSets();
    void ModifierSetsMenuAtTool();
    void ConfigureModifierSets();
    static void ToggleModstackKey(int& value, const char* key);
    void RegisterWindowClasses();
    void CreateWindows(HWND parent);
    void SetUpStackToolbar();
    void MeasureButtons();
    NodeSelection* Selection();
    BaseObject* CurrentLevelObject();
    void NotifyRefChangedImpl(RefTargetHandle target, PartID partID, RefMessage message);
    void BroadcastSelectionChanged();
    void RedrawViews();
    void DestroyStackListItems();
    void AddLevelItem(HWND list, int level);
    int CurrentSubObjectImage(BaseObject* object);
    int ActiveSubObjectLevelOf(const StackObjectItem& item);
    // The row a level item selects for itself: its own, or at a sub-object
    // level the row of that type under an open item.
    StackListItem* OwnRowItem(StackObjectItem& item);
    void SelectOwnRowOfCurrentLevel(HWND list);
    // What a click that selects only this row does to the current level
    // and sub-object level.
    void RunStackSelectAction(StackListItem& item);
    void SubclassStackList();
    void SubclassModifierList();
    // A press in the list: TRUE when it was taken here, else the list's
    // own handling follows.
    BOOL OnStackListPress(HWND list, POINT at, WPARAM keys);
    void OnStackListRelease(HWND list, POINT at, WPARAM keys);
    void OnStackListMouseMove(HWND list, POINT at, WPARAM keys);

    ModifyTaskRefs m_refs;
    ModifyRedrawCallback m_redrawCallback;
    ModStackTable m_table;
    Interface* m_editInterface = nullptr;

    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    HWND m_window = nullptr;
    HWND m_nameRollup = nullptr;
    HWND m_stackRollup = nullptr;
    HWND m_resizeHandle = nullptr;
    HIMAGELIST m_setImages = nullptr;
    HIMAGELIST m_toolbarImages = nullptr;
    ICustButton* m_showEndResultButton = nullptr;
    ICustButton* m_removeButton = nullptr;
    ICustButton* m_makeUniqueButton = nullptr;
    ICustButton* m_pinStackButton = nullptr;
    ICustButton* m_configureSetsButton = nullptr;
    ICustEdit* m_nameEdit = nullptr;
    int m_levelLocked = 0;
    COLORREF m_swatchColor = 0;
    int m_colorKnown = 0;
    int m_rebuildRequested = 0;
    int m_subObjectSwitch = 1;
    int m_editNotify = 0;
    SubClassList* m_objectModifiers = nullptr;
    SubClassList* m_worldModifiers = nullptr;
    BOOL m_hiding = FALSE;
    int m_buttonPitch = 0;
    int m_buttonTop = 0;
    int m_buttonLayout = 1;
    INode* m_groupHead = nullptr;
    // Set while the task fills or clears the name field itself.
    int m_fillingNameField = 0;
    int m_severalNodes = 0;
    int m_subObjectLevel = 0;
    int m_showButtons = 0;
    int m_showAllSets = 1;
    int m_stackHeight = 0;
    int m_showAllIcons = 0;
    int m_refillPending = 0;
    int m_rebuildPending = 0;
    int m_listUpdatesDeferred = 0;
    // The stack list's rows of levels, top first; each owns its sub-object
    // rows.
    std::vector<std::unique_ptr<StackObjectItem>> m_listItems;
    ModifierButtonSet* m_buttonSet = nullptr;
    ModifierSets m_sets;
    ModStackClip m_clip;
    int m_usePivotPoints = 0;
    int m_listDropped = 0;
    // The dropped list still waits to be placed.
    int m_placeDropDown = 0;
    // The stack view's mouse: the last point over the list, the press
    // that may start a drag, and a selection change left to the release.
    POINT m_lastMouse = {-1, -1};
    POINT m_pressPoint = {0, 0};
    int m_pressArmed = 0;
    int m_selectionDeferred = 0;
    HWND m_stackTip = nullptr;
    // The inline name editor over a modifier's row, and its modifier.
    HWND m_nameEditor = nullptr;
    BaseObject* m_renaming = nullptr;
    // The classes of the last menu's conversion items.
    std::vector<Class_ID> m_convertClasses;
    // The viewports were made drop targets of stack rows.
    int m_dropTargetsRegistered = 0;
    // The resize handle's drag.
    int m_resizing = 0;
    int m_resizePressY = 0;
};
