// The Hierarchy task's classes.  HierarchyTask.cpp makes the windows, lays
// them out, switches sub-panels and hears the selection;
// HierarchyTaskHeader.cpp answers the header's controls and keeps the
// pages of the sub-panels and their open states; HierarchyTaskFile.cpp
// reads and writes the sub-panels' chunks; HierarchyPivot.cpp,
// HierarchyLinkInfo.cpp and HierarchyIK.cpp are the sub-panels.
#pragma once

#include <cmdpanel/HierarchyTask.h>
#include <cmdpanel/intern/HierarchyIK.h>

#include <orvane/Reference.h>

#include <windows.h>

class Control;
class ICustButton;
class ICustEdit;
class Interface;
class IRollupWindow;

namespace hierarchy_ids {
// Dialogs: the header and the sub-panels' pages (program resources).
constexpr int kHeader = 184;
constexpr int kPivotPage = 185;
constexpr int kPivotResetPage = 186;
constexpr int kLinkInfoPage = 253;
// Header controls.
constexpr int kNameEdit = 1054;
constexpr int kSwatch = 1109;
constexpr int kPivotButton = 1194;
constexpr int kLinkInfoButton = 1195;
constexpr int kIKButton = 1196;
// Pivot pages.
constexpr int kAffectObjectOnly = 1000;
constexpr int kAffectPivotOnly = 1001;
constexpr int kDontAffectChildren = 7623;
constexpr int kAffectHierarchyOnly = 7625;
constexpr int kCenterButton = 1190;
constexpr int kAlignButton = 1197;
constexpr int kAlignWorldButton = 1191;
constexpr int kResetPivotButton = 1192;
constexpr int kResetTransformButton = 1193;
constexpr int kResetScaleButton = 1194;
// Link Info page: the nine lock boxes in lock order (move, rotate, scale;
// X, Y, Z each).
constexpr int kFirstLockBox = 1015;
constexpr int kLockCount = 9;
// Sub-panel indexes.
constexpr int kNoSubPanel = -1;
constexpr int kPivotPanel = 0;
constexpr int kLinkInfoPanel = 1;
constexpr int kIKPanel = 2;
constexpr int kHeaderButtons = 3;
// Chunks of the task's data, one per sub-panel.
constexpr USHORT kPivotChunk = 0x100;
constexpr USHORT kIKChunk = 0x110;
constexpr USHORT kLinkInfoChunk = 0x120;
} // namespace hierarchy_ids

class HierarchyTask;
class HierarchyIKPanel;

// One sub-panel: it owns every page of the task's rollups while current.
class HierarchySubPanel {
  public:
    explicit HierarchySubPanel(HierarchyTask* task) : m_task(task) {}
    virtual ~HierarchySubPanel() = default;
    HierarchySubPanel(const HierarchySubPanel&) = delete;
    HierarchySubPanel& operator=(const HierarchySubPanel&) = delete;

    // Adds its pages; reads back what it keeps and deletes them.
    virtual void Begin() = 0;
    virtual void End() = 0;
    virtual const char* Name() = 0;
    virtual INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The selection changed.
    virtual void Update() = 0;
    virtual IOResult Load(ILoad* iload) = 0;
    virtual IOResult Save(ISave* isave) = 0;
    // Back to the defaults of a new scene.
    virtual void Reset() = 0;

    HierarchyTask* Task() const { return m_task; }

  protected:
    HierarchyTask* m_task;
};

// Which pages of a sub-panel were closed and where its rollups were
// scrolled, to open them the same way next time (32 pages at most).
struct RollupStateMemory {
    int first = 0;
    int count = 0;
    int scroll = 0;
    DWORD closed = 0;

    void SaveRollupStates(IRollupWindow* rollups);
    // Only when the page count is the one saved.
    void RestoreRollupStates(IRollupWindow* rollups);
};

// The process-wide switch of pivot editing ("Affect Pivot Only", "Affect
// Object Only"); the previous value is answered.
BOOL SetPivotEditActive(BOOL on);
BOOL PivotEditActive();

class HierarchyTask : public HierarchyTaskInterface, public ReferenceMaker {
  public:
    // Names the task in the debug output.
    static constexpr const char kLogName[] = "Hierarchy";

    explicit HierarchyTask(HWND parent);
    ~HierarchyTask() override;

    // ---- task operations ----
    void TaskMove(int x, int y, int width, int height) override;
    void TaskShow() override;
    void TaskHide() override;
    HWND TaskGetWindow() override { return m_window; }
    void TaskCommandModeChanged(CommandMode*, CommandMode*) override {}
    void TaskReset() override;
    BOOL TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId) override;

    // ---- the task's own operations ----
    void HierarchyToggleIKTerminator() override;
    void HierarchyBindFollowObject(INode* node) override;
    IOResult HierarchyLoad(ILoad* iload) override;
    IOResult HierarchySave(ISave* isave) override;
    void HierarchySetInteractiveIK(BOOL on) override;
    BOOL HierarchyIsInteractiveIK() override;

    // ---- reference part: the selection ----
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_selection; }
    void SetReference(int, RefTargetHandle target) override { m_selection = target; }
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    int Save(ISave* isave) override { return HierarchySave(isave); }
    int Load(ILoad* iload) override { return HierarchyLoad(iload); }

    // ---- sub-panels and their pages ----
    void SelectSubPanel(int index);
    int CurrentSubPanel() const { return m_current; }
    HierarchySubPanel* SubPanel(int index) const;
    HierarchyIKPanel* IKPanel() const;
    // Adds the program's dialog as a page owned by `owner`.
    HWND AddTaskRollupPage(int dialog, int titleId, HierarchySubPanel* owner);
    void DeleteTaskRollupPage(HWND page);
    RollupContainer* Rollups() const { return m_rollups; }
    // The application interface the sub-panels hand to controllers.
    Interface* EditInterface();

    // The selection changed: the header, and the current sub-panel.
    void OnSelectionChanged();

    // ---- header ----
    void UpdateHeader();
    INT_PTR OnHeaderMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    HWND Header() const { return m_header; }

  private:
    void OnHeaderCommand(int id, int code);

    HWND m_window = nullptr;
    HWND m_header = nullptr;
    ICustEdit* m_nameEdit = nullptr;
    HierarchySubPanel* m_panels[4] = {};
    Interface* m_editInterface = nullptr;
    RefTargetHandle m_selection = nullptr;
    int m_current = hierarchy_ids::kNoSubPanel;
    int m_saved = hierarchy_ids::kPivotPanel;
};

// The Hierarchy task of the current frame, made if it was not; null
// without a frame.
HierarchyTask* TheHierarchyTask();
// The Hierarchy task if the current frame made it already, else null.
HierarchyTask* HierarchyTaskIfMade();

// The IK sub-panel's chunks: the kept Apply IK range's start and end.
IOResult SaveIKRange(ISave* isave, const ApplyIKSettings& settings);
IOResult LoadIKRange(ILoad* iload, ApplyIKSettings& settings);

// The task's chunks while no Hierarchy task is made: what a never-shown
// task would write and read, kept for the task made later, which takes it
// (and it starts over).
IOResult SaveHierarchyWithoutTask(ISave* isave);
IOResult LoadHierarchyWithoutTask(ILoad* iload);
ApplyIKSettings TakeIKRangeWithoutTask();

// ---- the sub-panels ----

class HierarchyPivotPanel : public HierarchySubPanel {
  public:
    using HierarchySubPanel::HierarchySubPanel;
    ~HierarchyPivotPanel() override;
    void Begin() override;
    void End() override;
    const char* Name() override;
    INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
    void Update() override {}
    IOResult Load(ILoad*) override { return IO_OK; }
    IOResult Save(ISave*) override { return IO_OK; }
    void Reset() override {}

    // Mode 0 none, 1 "Don't Affect Children", 2 "Affect Pivot Only",
    // 3 "Affect Object Only", 4 "Affect Hierarchy Only"; the mode already
    // on switches off.
    void SetPivotPanelMode(int mode);
    int Mode() const { return m_mode; }

  private:
    void ReleaseButtons();

    HWND m_pivotPage = nullptr;
    HWND m_resetPage = nullptr;
    int m_mode = 0;
    ICustButton* m_buttons[4] = {};
};

class HierarchyLinkInfoPanel : public HierarchySubPanel {
  public:
    using HierarchySubPanel::HierarchySubPanel;
    void Begin() override;
    void End() override;
    const char* Name() override;
    INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
    void Update() override;
    IOResult Load(ILoad*) override { return IO_OK; }
    IOResult Save(ISave*) override { return IO_OK; }
    void Reset() override {}

    HWND Page() const { return m_page; }
    Control* ShownController() const { return m_controller; }

  private:
    void UpdateLockBoxes();
    void BeginController(Control* controller, Control* previous);
    void EndController(Control* next);

    HWND m_page = nullptr;
    bool m_open = false;
    Control* m_controller = nullptr;
};

class IKBindMode;
class ISpinnerControl;
class JointParams;

// The IK sub-panel: the selection's bindings, weights, axes and precedence
// on page 212, interactive IK and Apply IK on page 214, the automatic
// termination preferences on page 350, or instead of the three the IK
// pages of a transform controller that brings its own; the Bind mode; the
// copied joint parameters; the kept Apply IK range and options, saved in
// the task's chunk.
class HierarchyIKPanel : public HierarchySubPanel {
  public:
    explicit HierarchyIKPanel(HierarchyTask* task);
    ~HierarchyIKPanel() override;
    void Begin() override;
    void End() override;
    const char* Name() override;
    INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
    void Update() override;
    IOResult Load(ILoad* iload) override;
    IOResult Save(ISave* isave) override;
    void Reset() override;
    // Takes the kept range of a file read before the task was made.
    void KeepRange(const ApplyIKSettings& range);

    // ---- commands ----
    void ToggleIKTerminator();
    void SetInteractiveIK(BOOL on);
    BOOL IsInteractiveIK() const { return m_interactive; }
    void SetIKNodeFlag(int box, BOOL on);
    void SetBindRelative(int button, BOOL on);
    void SetIKAxisOnSelection(int box, BOOL on);
    void SetPrecedenceByDepth(bool childrenFirst);
    // Binds the selection to `follow` (null: none): one message per
    // refusing node, the others keep the binding.
    void BindIKFollowObject(INode* follow);
    void UnbindIKFollowObject();
    void CopyJoints(int kind);
    void PasteJoints(int kind);
    void ToggleBindMode();
    // Runs Apply IK with the range and options of the pages, or the kept
    // ones without pages.
    void ApplyIK();

    // ---- state ----
    TimeValue StartTime() const { return m_settings.start; }
    TimeValue EndTime() const { return m_settings.end; }
    const ApplyIKSettings& KeptSettings() const { return m_settings; }
    bool RangeTaken() const { return m_rangeTaken; }
    int MirrorButton() const { return m_mirrorButton; }
    HWND IKPage() const { return m_ikPage; }
    HWND ParamsPage() const { return m_paramsPage; }
    HWND TerminationPage() const { return m_terminationPage; }
    Control* ShownController() const { return m_controller; }
    bool OwnPages() const { return m_ownPages; }
    JointParams* CopiedJoints(int kind) const;
    IKBindMode* BindMode() const { return m_bindMode; }
    // The page 212 view of the selection.
    void UpdateIKObjectParams();

  private:
    void CreateIKPages();
    void DestroyIKPages();
    void SetUpIKControls();
    void ReleaseIKControls();
    void ReadKeptSettings();
    void BeginIKController(Control* controller, Control* previous);
    void EndIKController(Control* next);
    void EnableJointButtons();
    void ShowFollowText(const char* text);
    INT_PTR OnIKCommand(HWND page, int id, int code);
    void OnSpinnerChange(int id);

    ApplyIKSettings m_settings;
    bool m_rangeTaken = false;
    int m_mirrorButton;
    BOOL m_interactive = FALSE;
    bool m_open = false;
    bool m_ownPages = false;
    Control* m_controller = nullptr;
    JointParams* m_joints[2] = {};
    HWND m_ikPage = nullptr;
    HWND m_paramsPage = nullptr;
    HWND m_terminationPage = nullptr;
    ICustButton* m_buttons[12] = {};
    ISpinnerControl* m_spinners[6] = {};
    IKBindMode* m_bindMode = nullptr;
};

// The fourth sub-panel, which no header button opens: no pages, no data.
class HierarchyEmptyPanel : public HierarchySubPanel {
  public:
    using HierarchySubPanel::HierarchySubPanel;
    void Begin() override {}
    void End() override {}
    const char* Name() override;
    INT_PTR PageProc(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    void Update() override {}
    IOResult Load(ILoad*) override { return IO_OK; }
    IOResult Save(ISave*) override { return IO_OK; }
    void Reset() override {}
};

// The transform controller the selected nodes share (the first node's when
// they give the same non-null answer to interface 0x1010, else only when
// it is the very same controller); null when none.
Control* GetCommonTMController();

// Value and agreement bits of the nine transform locks over the selection.
struct TransformLockSummary {
    int value = 0;
    int agree = 0;
};
TransformLockSummary GatherTransformLocks();
// Lock `index` (kind * 3 + axis) on every selected node; not undoable.
void SetTransformLockOnSelection(int index, BOOL on);
BOOL GetNodeTransformLock(INode* node, int index);
void SetNodeTransformLock(INode* node, int index, BOOL on);

// The pivot commands on the selection, each one undo step.
void PivotCenterCommand(BOOL moveObject);
void PivotAlignCommand(BOOL moveObject);
void PivotAlignWorldCommand(BOOL moveObject);
void ResetPivotCommand();
void ResetTransformCommand(BOOL scaleOnly);
