// The Motion task's classes.  MotionTask.cpp makes the windows, lays them
// out, switches sub-panels, keeps the sub-object level and hears the
// selection; MotionTaskHeader.cpp answers the header's controls and keeps
// the sub-panels' pages; MotionParameters.cpp and MotionTrajectories.cpp
// are the two sub-panels.
#pragma once

#include <cmdpanel/MotionTask.h>
#include <cmdpanel/intern/MotionTrajectoryModes.h>
#include <cmdpanel/intern/MotionTrajectoryTools.h>

#include <baskel/Tab.h>
#include <orvane/BaseObject.h>
#include <orvane/Reference.h>
#include <orvane/interact/KeyRouters.h>
#include <orvane/interact/PickMode.h>
#include <orvane/services/TrackView.h>

#include <windows.h>

#include <memory>

class Control;
class ICustButton;
class ICustEdit;
class INode;
class Interface;
class ISpinnerControl;

namespace motion_ids {
// Dialogs: the header and the Parameters page (program resources).
constexpr int kHeader = 208;
constexpr int kParametersPage = 220;
// Header controls.
constexpr int kNameEdit = 1054;
constexpr int kSwatch = 1109;
constexpr int kLevelList = 1048;
constexpr int kSubObjectButton = 1248;
constexpr int kParametersButton = 1249;
constexpr int kTrajectoriesButton = 1251;
// Parameters page.
constexpr int kAssignButton = 1145;
constexpr int kTrackViewFrame = 1148;
// Trajectories page.
constexpr int kTrajectoriesPage = 228;
constexpr int kDeleteKeyButton = 1249;
constexpr int kAddKeyButton = 1250;
constexpr int kConvertToButton = 1251;
constexpr int kConvertFromButton = 1252;
constexpr int kCollapseButton = 1253;
constexpr int kSamplesEdit = 1333;
constexpr int kSamplesSpinner = 1334;
constexpr int kEndEdit = 1337;
constexpr int kEndSpinner = 1338;
constexpr int kStartEdit = 1339;
constexpr int kStartSpinner = 1340;
constexpr int kPositionBox = 1383;
constexpr int kRotationBox = 1386;
constexpr int kScaleBox = 1387;
// Sub-panel indexes.
constexpr int kNoSubPanel = -1;
constexpr int kParametersPanel = 0;
constexpr int kTrajectoriesPanel = 1;
constexpr int kSubPanelCount = 2;
} // namespace motion_ids

class MotionTask;

// One sub-panel: it owns every page of the task's rollups while current,
// and the task passes it the sub-object operations.
class MotionSubPanel {
  public:
    explicit MotionSubPanel(MotionTask* task) : m_task(task) {}
    virtual ~MotionSubPanel() = default;
    MotionSubPanel(const MotionSubPanel&) = delete;
    MotionSubPanel& operator=(const MotionSubPanel&) = delete;

    virtual void Begin() = 0;
    virtual void End() = 0;
    virtual const char* Name() = 0;
    virtual INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The selection changed.
    virtual void Update() = 0;
    virtual Control* ShownController() { return nullptr; }
    virtual int RightClickHitTest(ViewExp*, const IPoint2&, int) { return 0; }
    virtual int HitTest(TimeValue, int, int, int, IPoint2*, ViewExp*) { return 0; }
    virtual void SetLevel(int level, BOOL apply, BOOL redraw) = 0;
    virtual void GetCenters(SubObjectAxisCallback*, int) {}
    virtual void GetTMs(SubObjectAxisCallback*, int) {}
    virtual void AnimatableChanged(Animatable*) {}
    virtual void SelectionOpA() {}
    virtual void SelectionOpB() {}
    virtual void SelectionOpC() {}
    virtual void BeforeUndo() {}
    virtual void AfterUndo() {}
    virtual void BeforeRedo() {}
    virtual void AfterRedo() {}

    MotionTask* Task() const { return m_task; }

  protected:
    MotionTask* m_task;
};

class MotionTask : public MotionTaskInterface, public ReferenceMaker {
  public:
    // Names the task in the debug output.
    static constexpr const char kLogName[] = "Motion";

    explicit MotionTask(HWND parent);
    ~MotionTask() override;

    // ---- task operations ----
    void TaskMove(int x, int y, int width, int height) override;
    void TaskShow() override;
    void TaskHide() override;
    HWND TaskGetWindow() override { return m_window; }
    void TaskCommandModeChanged(CommandMode*, CommandMode*) override {}
    int TaskRegisterSubObjectTypes(const char** names, int count, int start) override;
    int TaskHitTestSubObjects(TimeValue t, int type, int crossing, int flags, IPoint2* point, ViewExp* view) override;
    int TaskGetSubObjectLevel() override { return m_level; }
    void TaskSetSubObjectLevel(int level, BOOL force) override;
    int TaskGetNumSubObjectLevels() override;
    void TaskGetSubObjectCenters(SubObjectAxisCallback* callback, int index) override;
    void TaskGetSubObjectTMs(SubObjectAxisCallback* callback, int index) override;
    void TaskSelectionOpA() override;
    void TaskSelectionOpB() override;
    void TaskSelectionOpC() override;
    void TaskEndEditing() override;
    void TaskBeginEditing() override;
    void TaskToggleSubObjectMode() override;
    void TaskReset() override;
    void TaskBeforeUndo() override;
    void TaskAfterUndo() override;
    void TaskBeforeRedo() override;
    void TaskAfterRedo() override;
    BOOL TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId) override;
    void TaskRefresh() override;

    // ---- the task's own operations ----
    int TaskRightClickHitTest(ViewExp* view, const IPoint2& point, int flags) override;
    void TaskAnimatableChanged(Animatable* animatable) override;

    // ---- reference part: the selection ----
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_selection; }
    void SetReference(int, RefTargetHandle target) override { m_selection = target; }
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;

    // ---- sub-panels and their pages ----
    void SelectSubPanel(int index);
    // Ends editing as the task hides: level 0, no sub-panel, the index kept.
    void SuspendSubPanel();
    void SetMotionSubObjectLevel(int level, BOOL apply, BOOL redraw);
    int CurrentSubPanel() const { return m_current; }
    MotionSubPanel* SubPanel(int index) const;
    HWND AddTaskRollupPage(int dialog, int titleId, MotionSubPanel* owner);
    void DeleteTaskRollupPage(HWND page);
    RollupContainer* Rollups() const { return m_rollups; }
    Interface* EditInterface();
    void OnSelectionChanged();

    // ---- header ----
    void UpdateHeader();
    INT_PTR OnHeaderMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    HWND Header() const { return m_header; }
    // The pressed and enabled states of a header button.
    bool HeaderButtonPressed(int id) const;
    void SetHeaderButton(int id, bool pressed);
    void EnableSubObjectButton(bool on);

  private:
    void OnHeaderCommand(int id, int code);
    void ClearLevelList();

    HWND m_window = nullptr;
    HWND m_header = nullptr;
    ICustEdit* m_nameEdit = nullptr;
    MotionSubPanel* m_panels[motion_ids::kSubPanelCount] = {};
    Interface* m_editInterface = nullptr;
    RefTargetHandle m_selection = nullptr;
    int m_current = motion_ids::kNoSubPanel;
    int m_saved = motion_ids::kParametersPanel;
    int m_level = 0;
    bool m_shown = false;
};

// ---- the sub-panels ----

// The one node of the selection: the node itself, or the one selected
// closed-group head whose members are the rest; else null.
INode* GetMotionSingleNode();
// The transform controller the selection shares, else the single node's.
Control* GetMotionController();

class MotionParametersPanel : public MotionSubPanel {
  public:
    using MotionSubPanel::MotionSubPanel;
    void Begin() override;
    void End() override;
    const char* Name() override;
    INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
    void Update() override;
    Control* ShownController() override { return m_controller; }
    int HitTest(TimeValue t, int type, int crossing, int flags, IPoint2* point, ViewExp* view) override;
    void SetLevel(int level, BOOL apply, BOOL redraw) override;
    void GetCenters(SubObjectAxisCallback* callback, int index) override;
    void GetTMs(SubObjectAxisCallback* callback, int index) override;
    void AnimatableChanged(Animatable* animatable) override;
    void SelectionOpA() override;
    void SelectionOpB() override;
    void SelectionOpC() override;
    void BeforeUndo() override;
    void AfterUndo() override;
    void BeforeRedo() override;
    void AfterRedo() override;

    HWND Page() const { return m_page; }
    ITrackView* AssignView() const { return m_view.get(); }
    bool Frozen() const { return m_frozen; }

  private:
    void BeginController(Control* controller, Control* previous);
    void EndController(Control* next);
    void SetAssignViewRoot();
    // Enabled while the view can give its chosen track a new controller.
    void UpdateAssignButton();
    void AssignController();
    void TakeViewApart();
    // Each selected node's transform controller acts on the task's level.
    void SelectionOp(void (Control::*op)(int));

    HWND m_page = nullptr;
    // The embedded track view in frame 1148, owned while the page exists.
    std::unique_ptr<ITrackView> m_view;
    Control* m_controller = nullptr;
    // The modes the shown controller offers at its level; installed as the
    // toolbar's transform modes while the level is on.
    TransformModeRecord m_levelModes;
    bool m_open = false;
    bool m_upToDate = true;
    bool m_frozen = false;
    bool m_keptOpen = false;
};

class MotionTrajectoriesPanel;

// Convert From's pick: a shape node, whose first curve the selection's
// position keys then follow.
class ConvertFromPickCallback : public PickModeCallback, public PickNodeCallback {
  public:
    explicit ConvertFromPickCallback(MotionTrajectoriesPanel* panel) : m_panel(panel) {}
    BOOL HitTest(Interface* ip, HWND hwnd, ViewExp* vpt, IPoint2 m, int flags) override;
    BOOL Pick(Interface* ip, ViewExp* vpt) override;
    void EnterMode(Interface* ip) override;
    void ExitMode(Interface* ip) override;
    PickNodeCallback* GetFilter() override { return this; }
    BOOL Filter(INode* node) override;
    // The pick itself: one undo step, changed or not.
    void PickShape(INode* node);
    bool Running() const { return m_running; }

  private:
    MotionTrajectoriesPanel* m_panel;
    INode* m_hit = nullptr;
    bool m_running = false;
};

// The main window's Delete at the key level deletes the selected keys.
class TrajectoryKeyDeleteUser : public EventUser {
  public:
    void Notify() override;
};

// The trajectories of the selection while the sub-panel is open, its one
// sub-object level of keys, and the page that samples, converts and
// collapses the selection's motion.
class MotionTrajectoriesPanel : public MotionSubPanel {
  public:
    explicit MotionTrajectoriesPanel(MotionTask* task) : MotionSubPanel(task), m_pick(this) {}
    void Begin() override;
    void End() override;
    const char* Name() override;
    INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
    void Update() override;
    int RightClickHitTest(ViewExp* view, const IPoint2& point, int flags) override;
    void SetLevel(int level, BOOL apply, BOOL redraw) override;
    void GetCenters(SubObjectAxisCallback* callback, int index) override;
    void GetTMs(SubObjectAxisCallback* callback, int index) override;
    // Samples 10 over 0-16000, Position and Rotation on, Scale off.
    void Reset();

    HWND Page() const { return m_page; }
    // The range of the page's spinners, or the kept one without the page.
    const TrajectorySampling& Sampling();
    ConvertFromPickCallback& ConvertFromPick() { return m_pick; }
    TrajectoryKeyInfoMenu& KeyInfoMenu() { return m_keyInfo; }
    void SetConvertFromPressed(bool on);

  private:
    void RegisterKeyLevel();
    void ShowTrajectories(bool on);
    void UpdateTrajectoryButtons();
    // The spinners and boxes into the kept values.
    void ReadPage();

    HWND m_page = nullptr;
    ISpinnerControl* m_samples = nullptr;
    ISpinnerControl* m_start = nullptr;
    ISpinnerControl* m_end = nullptr;
    TrajectorySampling m_sampling;
    bool m_collapse[3] = {true, true, false};
    bool m_open = false;
    bool m_keyLevel = false;
    ConvertFromPickCallback m_pick;
    TrajectoryKeyDeleteUser m_deleteUser;
    TrajectoryKeyInfoMenu m_keyInfo;
};
