// The Motion task's construction, destruction, windows, layout, show and
// hide, the switch between its sub-panels, its sub-object level and what
// it hears from the selection.
#include <cmdpanel/intern/MotionTask.h>

#include <modal/CallbackBoundary.h>
#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <scene/SceneServices.h>

#include <baskel/DebugPrint.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <new>

namespace {

// Holds one of two sub-panels open at a time and passes the command panel's sub-object, undo and
// hit-test calls to it. Calls go through SubPanel(m_current), so with no sub-panel open they do
// nothing or answer 0. A switch runs through SelectSubPanel, which ends the old panel before it
// begins the new one; hiding or ending editing first keeps the current index in m_saved, from
// which showing or beginning takes it again. The sub-object level lives in m_level, with the
// header's button and list following it. Selection changes arrive through NotifyRefChanged, return
// the level to 0 and let the open panel update.
constexpr const char* kMotionTaskClass = "MotionTask";
constexpr DWORD kMotionHelpId = 6600;
constexpr ULONG kMotionShownClassA = 0x0bea1816;
constexpr ULONG kMotionShownClassB = 0x50de0291;
constexpr int kMotionRedrawAll = 2;
constexpr int kMotionHeaderInset = 5;
constexpr COLORREF kSubObjectPressedColor = RGB(0xF0, 0xF0, 0x80);

} // namespace

MotionTask::MotionTask(HWND parent)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    InitCustomControls(instance);
    // This reference is what brings selection changes to NotifyRefChanged; the destructor drops it
    // with DeleteAllRefsFromMe.
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        MakeRefByID(FOREVER, 0, selection);
    // The panels are made before the window, so that TaskReset finds its trajectories panel even
    // when the constructor returns early below.
    m_panels[motion_ids::kParametersPanel] = new MotionParametersPanel(this);
    m_panels[motion_ids::kTrajectoriesPanel] = new MotionTrajectoriesPanel(this);
    RegisterTaskWindowClass(instance, kMotionTaskClass);
    m_window = CreateWindowExA(0, kMotionTaskClass, "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                               instance, nullptr);
    if (!m_window)
        return;
    // The pointer is stored as a CommandPanelTask*, and whoever reads it back from this window
    // must cast to that same type. The header dialog further down stores a plain MotionTask*
    // instead, so the two values are not interchangeable.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<CommandPanelTask*>(this)));
    SetWindowContextHelpId(m_window, kMotionHelpId);
    m_rollups = NewRollupContainer(this, m_window, instance);
    m_header = ModelessDialogA(instance, MAKEINTRESOURCEA(motion_ids::kHeader), m_window,
                               TaskHeader::HeaderProc<MotionTask>, reinterpret_cast<LPARAM>(this));
    if (!m_header) {
        DebugPrint("Motion task: dialog %d is missing\n", motion_ids::kHeader);
        return;
    }
    SetWindowLongPtrA(m_header, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_nameEdit = GetICustEdit(GetDlgItem(m_header, motion_ids::kNameEdit));
    if (m_nameEdit)
        m_nameEdit->Disable();
    // Check buttons keep a pressed state, which HeaderButtonPressed reads and SetHeaderButton
    // sets.
    for (int id : {motion_ids::kSubObjectButton, motion_ids::kParametersButton, motion_ids::kTrajectoriesButton})
        SendDlgItemMessageA(m_header, id, CC_COMMAND, CC_CMD_SET_TYPE, CBT_CHECK);
    if (ICustButton* subObject = GetICustButton(GetDlgItem(m_header, motion_ids::kSubObjectButton))) {
        subObject->SetHighlightColor(kSubObjectPressedColor);
        ReleaseICustButton(subObject);
    }
    EnableSubObjectButton(false);
    if (Interface* core = GetCOREInterface()) {
        if (HFONT font = core->GetMainFont())
            SetDlgFont(m_header, font);
    }
    if (m_rollups)
        m_rollups->Layout(false);
    ShowWindow(m_header, SW_SHOW);
    ClearLevelList();
}

MotionTask::~MotionTask()
{
    // At exit the main window may have taken the pages with it.
    if (m_header && !IsWindow(m_header)) {
        m_header = nullptr;
        m_nameEdit = nullptr;
    }
    // The open panel ends while the rollups and the edit interface still exist: its End deletes
    // its page through the one and closes the controller's parameters through the other.
    if (m_current != motion_ids::kNoSubPanel && m_header)
        SelectSubPanel(motion_ids::kNoSubPanel);
    ReleaseICustEdit(m_nameEdit);
    m_nameEdit = nullptr;
    delete m_rollups;
    m_rollups = nullptr;
    DeleteAllRefsFromMe();
    if (m_header)
        DestroyWindow(m_header);
    if (m_window) {
        // The pointer is cleared first, so that messages sent during the destruction find no task
        // behind the window.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    for (MotionSubPanel*& panel : m_panels) {
        delete panel;
        panel = nullptr;
    }
    if (m_editInterface)
        DeleteTaskInterface(m_editInterface);
}

CommandPanelTask* NewMotionTask(HWND parent)
{
    // Only a failed allocation gives null. A task whose window or header could not be made is
    // still returned.
    try {
        return new MotionTask(parent);
    } catch (const std::bad_alloc&) {
        DebugPrint("Motion task: out of memory\n");
        return nullptr;
    }
}

MotionSubPanel* MotionTask::SubPanel(int index) const
{
    // An index outside 0 to kSubPanelCount - 1 gives null, so callers can pass m_current untested
    // and check the result alone.
    return index >= 0 && index < motion_ids::kSubPanelCount ? m_panels[index] : nullptr;
}

Interface* MotionTask::EditInterface()
{
    // Made at the first request and kept until the destructor, so a controller's begin and end
    // calls get the same interface. The application's interface steps in when none can be made;
    // the task does not own that one and does not delete it.
    if (!m_editInterface)
        m_editInterface = NewTaskInterface(nullptr);
    return m_editInterface ? m_editInterface : GetCOREInterface();
}

void MotionTask::TaskMove(int x, int y, int width, int height)
{
    if (width == 0 || height == 0)
        return;
    // The last argument holds edges, not sizes: x 10, y 20, width 200 and height 300 give {10, 20,
    // 210, 320}.
    TaskHeader::LayOutTask(m_window, m_header, m_rollups, TaskGetDockedExtraWidth() - kMotionHeaderInset,
                           {x, y, x + width, y + height});
}

void MotionTask::TaskShow()
{
    m_shown = true;
    SelectSubPanel(m_saved);
    UpdateHeader();
    ShowWindow(m_window, SW_SHOW);
}

void MotionTask::TaskHide()
{
    SuspendSubPanel();
    ShowWindow(m_window, SW_HIDE);
    m_shown = false;
}

void MotionTask::TaskEndEditing()
{
    if (m_shown)
        SuspendSubPanel();
}

void MotionTask::TaskBeginEditing()
{
    if (!m_shown)
        return;
    SelectSubPanel(m_saved);
    UpdateHeader();
}

// Closes the open sub-panel and begins it anew, which also takes the sub-object level back to 0.
// While the task is hidden both halves do nothing.
void MotionTask::TaskRefresh()
{
    TaskEndEditing();
    TaskBeginEditing();
}

void MotionTask::TaskReset()
{
    // The cast holds because the constructor puts a MotionTrajectoriesPanel in this slot.
    static_cast<MotionTrajectoriesPanel*>(m_panels[motion_ids::kTrajectoriesPanel])->Reset();
    m_saved = motion_ids::kParametersPanel;
}

BOOL MotionTask::TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId)
{
    superClassId = 0;
    classId = Class_ID(kMotionShownClassA, kMotionShownClassB);
    return TRUE;
}

void MotionTask::SuspendSubPanel()
{
    ClearLevelList();
    // With `apply` clear the Parameters panel drops its transform mode overrides without calling
    // the controller. As m_level is 0 from here on, the unforced level reset inside SelectSubPanel
    // does not reach the controller either.
    SetMotionSubObjectLevel(0, FALSE, FALSE);
    SetHeaderButton(motion_ids::kSubObjectButton, false);
    EnableSubObjectButton(false);
    // Must come before the switch below, which overwrites m_current.
    m_saved = m_current;
    SelectSubPanel(motion_ids::kNoSubPanel);
    if (m_nameEdit) {
        m_nameEdit->SetText("");
        m_nameEdit->Disable();
    }
}

// Choosing the panel that is already open ends it and begins it again. An index without a panel
// leaves none open.
void MotionTask::SelectSubPanel(int index)
{
    if (MotionSubPanel* current = SubPanel(m_current)) {
        // Runs while m_current still names the old panel, since the level change is passed to that
        // one.
        TaskSetSubObjectLevel(0, FALSE);
        current->End();
    }
    ClearLevelList();
    // The level reset above may have enabled the button for a non-empty selection. It goes off
    // again before Begin, so that it comes back on only if levels are registered.
    EnableSubObjectButton(false);
    m_current = SubPanel(index) ? index : motion_ids::kNoSubPanel;
    if (MotionSubPanel* next = SubPanel(m_current))
        next->Begin();
    // Both buttons are set from m_current, not from the click, so a click on the open panel's own
    // button leaves it pressed.
    SetHeaderButton(motion_ids::kParametersButton, m_current == motion_ids::kParametersPanel);
    SetHeaderButton(motion_ids::kTrajectoriesButton, m_current == motion_ids::kTrajectoriesPanel);
    if (m_rollups)
        m_rollups->Layout(false);
    RedrawViews(CmdGetTime(), kMotionRedrawAll);
}

void MotionTask::SetMotionSubObjectLevel(int level, BOOL apply, BOOL redraw)
{
    ModeServices& modes = GetModeServices();
    modes.XformSaveModeState(0);
    // The level changes between saving and restoring the mode state, and the panel hears of it
    // last, so any overrides it sets come after the restore.
    m_level = level;
    modes.XformRestoreModeState(0, 1);
    if (MotionSubPanel* current = SubPanel(m_current))
        current->SetLevel(level, apply, redraw);
}

// ---- the sub-object operations, passed to the current sub-panel ----

int MotionTask::TaskRegisterSubObjectTypes(const char** names, int count, int start)
{
    if (!m_header)
        return 0;
    if (count > 0)
        EnableSubObjectButton(true);
    // The list is emptied first: a new registration replaces the earlier levels instead of adding
    // to them.
    HWND list = GetDlgItem(m_header, motion_ids::kLevelList);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    // A controller registering through the application interface passes
    // no names: its levels still get their entries, or Sub-Object could
    // never reach them.
    for (int i = 0; i < count; ++i)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names && names[i] ? names[i] : ""));
    SendMessageA(list, CB_SETCURSEL, start, 0);
    return count;
}

void MotionTask::TaskSetSubObjectLevel(int level, BOOL force)
{
    if (m_header) {
        HWND list = GetDlgItem(m_header, motion_ids::kLevelList);
        if (level != 0) {
            SetHeaderButton(motion_ids::kSubObjectButton, true);
            EnableWindow(list, TRUE);
            // Levels count from 1 and list rows from 0, so level 2 selects row 1. Level 0 is the
            // whole object and has no row.
            SendMessageA(list, CB_SETCURSEL, level - 1, 0);
        } else {
            SetHeaderButton(motion_ids::kSubObjectButton, false);
            EnableWindow(list, FALSE);
            NodeSelection* selection = GetSelectionSet();
            EnableSubObjectButton(selection && NodeSelGetCount(selection) > 0);
        }
    }
    // An unchanged level is not passed on unless forced, which spares the controller repeated
    // activations. No redraw is asked for here.
    if (level != m_level || force)
        SetMotionSubObjectLevel(level, TRUE, FALSE);
}

int MotionTask::TaskGetNumSubObjectLevels()
{
    return m_header ? static_cast<int>(SendDlgItemMessageA(m_header, motion_ids::kLevelList, CB_GETCOUNT, 0, 0)) : 0;
}

int MotionTask::TaskHitTestSubObjects(TimeValue t, int type, int crossing, int flags, IPoint2* point, ViewExp* view)
{
    MotionSubPanel* current = SubPanel(m_current);
    return current ? current->HitTest(t, type, crossing, flags, point, view) : 0;
}

void MotionTask::TaskGetSubObjectCenters(SubObjectAxisCallback* callback, int index)
{
    if (MotionSubPanel* current = SubPanel(m_current))
        current->GetCenters(callback, index);
}

void MotionTask::TaskGetSubObjectTMs(SubObjectAxisCallback* callback, int index)
{
    if (MotionSubPanel* current = SubPanel(m_current))
        current->GetTMs(callback, index);
}

void MotionTask::TaskSelectionOpA()
{
    if (MotionSubPanel* current = SubPanel(m_current))
        current->SelectionOpA();
}

void MotionTask::TaskSelectionOpB()
{
    if (MotionSubPanel* current = SubPanel(m_current))
        current->SelectionOpB();
}

void MotionTask::TaskSelectionOpC()
{
    if (MotionSubPanel* current = SubPanel(m_current))
        current->SelectionOpC();
}

void MotionTask::TaskToggleSubObjectMode()
{
    if (!m_header || !IsWindowEnabled(GetDlgItem(m_header, motion_ids::kSubObjectButton)))
        return;
    // The state is flipped before the command is sent, because OnHeaderCommand reads the button to
    // decide whether to enter or leave the sub-object level.
    SetHeaderButton(motion_ids::kSubObjectButton, !HeaderButtonPressed(motion_ids::kSubObjectButton));
    SendMessageA(m_header, WM_COMMAND, MAKEWPARAM(motion_ids::kSubObjectButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(m_header, motion_ids::kSubObjectButton)));
}

// Needs a matching TaskAfterUndo: in between, the Parameters panel stays frozen with its view
// emptied, and its Update leaves the view's root alone.
void MotionTask::TaskBeforeUndo()
{
    if (MotionSubPanel* current = SubPanel(m_current))
        current->BeforeUndo();
}

void MotionTask::TaskAfterUndo()
{
    if (MotionSubPanel* current = SubPanel(m_current))
        current->AfterUndo();
}

void MotionTask::TaskBeforeRedo()
{
    if (MotionSubPanel* current = SubPanel(m_current))
        current->BeforeRedo();
}

void MotionTask::TaskAfterRedo()
{
    if (MotionSubPanel* current = SubPanel(m_current))
        current->AfterRedo();
}

int MotionTask::TaskRightClickHitTest(ViewExp* view, const IPoint2& point, int flags)
{
    MotionSubPanel* current = SubPanel(m_current);
    return current ? current->RightClickHitTest(view, point, flags) : 0;
}

void MotionTask::TaskAnimatableChanged(Animatable* animatable)
{
    if (MotionSubPanel* current = SubPanel(m_current))
        current->AnimatableChanged(animatable);
}

// ---- the selection ----

void MotionTask::OnSelectionChanged()
{
    // The level returns to 0 before the panel updates, so the old controller is still the shown
    // one and hears it. Update may then begin another controller, whose levels fill the list
    // cleared here and enable the button again.
    TaskSetSubObjectLevel(0, FALSE);
    ClearLevelList();
    EnableSubObjectButton(false);
    if (MotionSubPanel* current = SubPanel(m_current))
        current->Update();
    UpdateHeader();
}

RefResult MotionTask::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    // A change counts only when it comes from the selection itself, whereas a name or colour
    // refresh from any target repaints the header.
    if (message == REFMSG_CHANGE && target && target == m_selection)
        OnSelectionChanged();
    else if (message == REFMSG_NAME_COLOR_REFRESH)
        UpdateHeader();
    return REF_SUCCEED;
}
