// The Create task's creation of objects: a pressed class button starts the
// class's creation (its own, or the creation manager's), the class's pages
// join the task's rollups, and leaving the creation ends it.
#include <cmdpanel/intern/CreateTask.h>

#include <cmdpanel/RollupContainer.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/CommandMode.h>
#include <quenta/MacroRecorder.h>

using namespace create_ids;

namespace {

// Every page keeps the open state it chose.
constexpr DWORD kPagesAsTheyChose = 0x7FFFFFFF;
// The class's pages follow the object-type and name-and-colour pages.
constexpr int kClassPageBase = 2;
constexpr int kCreateTaskMode = 1;
constexpr int kStandardNullMode = MODE_ID_NULL;

bool s_startNewShape = false;

// The page-state object a class's pages consult while it adds them: bit i
// of the class's word closes its page i.
class CreatePageStates final : public RollupStateCallback {
  public:
    // A copy of the word is kept, so the object stays usable however the class's own word changes.
    explicit CreatePageStates(DWORD word) : m_word(word) {}
    // Pages count from the class's first page: a word of 0x5 closes pages 0 and 2 and leaves page
    // 1 open. The range test comes first because a shift of a DWORD by 32 or more is undefined, so
    // a page beyond 31 counts as open.
    BOOL IsPageClosed(int page) override { return page >= 0 && page < 32 && (m_word >> page) & 1 ? TRUE : FALSE; }
    // Must be asked before IsPageClosed is believed: kPagesAsTheyChose has bits 0 to 30 set, and
    // read bit by bit it would close those pages instead of leaving them alone.
    BOOL HasPageStates() override { return m_word != kPagesAsTheyChose; }

  private:
    DWORD m_word;
};

// The null mode counts as well, because SwitchCreation puts it on the stack beneath the creation.
// PressClassButton uses this to know where to stop popping.
bool IsCreationOrNullMode(CommandMode* mode)
{
    if (!mode)
        return false;
    const int modeClass = mode->Class();
    return modeClass == CREATE_COMMAND || modeClass == NULL_COMMAND;
}

// Searches the whole stack and not just its top, so a creation covered by a viewport or pick mode
// still counts as present.
bool StackHoldsCreationMode()
{
    const int size = ModeStackGetSize();
    for (int i = 0; i < size; ++i) {
        if (IsCreationOrNullMode(ModeStackGetEntry(i)))
            return true;
    }
    return false;
}

// The modes a creation runs on through: creation, view, play and pick.
bool KeepsCreation(CommandMode* mode)
{
    // Without a mode nothing carries the creation, so TaskCommandModeChanged ends it.
    if (!mode)
        return false;
    const int modeClass = mode->Class();
    // The null mode is left out on purpose of this test: it marks the stack as holding a creation,
    // but becoming the current mode ends the creation.
    return modeClass == CREATE_COMMAND || modeClass == VIEWPORT_COMMAND || modeClass == ANIMATION_COMMAND ||
           modeClass == PICK_COMMAND;
}

} // namespace

bool CreateTaskStartNewShape()
{
    return s_startNewShape;
}

void SetCreateTaskStartNewShape(bool on)
{
    s_startNewShape = on;
}

// Moves from the creation under way to the state the caller has set: m_creating says whether one
// is wanted, m_pressed which class. The old class in m_activeClass is ended first, then the new
// one begun. Callers therefore set both fields before the call. With neither changed, the same
// class is ended and started again, which is how OnStartNewShape uses it.
void CreateTask::SwitchCreation()
{
    // Ending and beginning a class changes command modes. While this flag is set
    // TaskCommandModeChanged does not take those changes for the user leaving the creation, which
    // would call back into this method.
    m_switching = true;
    Interface* core = GetCOREInterface();
    // Pages leave and join one by one; the layout is held back and done once when they are
    // through.
    if (m_rollups)
        m_rollups->SetLayoutSuspended(true);
    if (m_activeClass) {
        // A zero result says the class does not run its own creation, so the creation manager has
        // to end it. BeginCreate below is answered the same way.
        if (!m_activeClass->EndCreate(core))
            EndObjectCreation(core, m_activeClass);
        if (macroRecorder)
            macroRecorder->CreationEnd();
    } else {
        // Reached when no class was active. Going from idle to class A pushes the null mode, going
        // on from A to B does not push it again, and the idle branch below removes it.
        ModeStackPushStd(kStandardNullMode);
    }
    if (m_rollups) {
        m_rollups->SetLayoutSuspended(false);
        m_rollups->Layout(false);
    }
    if (m_creating) {
        m_activeClass = GetSelectedClassDesc();
        // Null when no button is pressed or the class has no loaded descriptor. The return comes
        // before the page callback is registered, so none is left behind.
        if (!m_activeClass) {
            m_switching = false;
            return;
        }
        if (macroRecorder)
            macroRecorder->CreationStart(m_activeClass, 0);
        const DWORD word = m_activeClass->InitialRollupPageState();
        CreatePageStates states(word);
        // The callback is a local object. It has to stay registered while BeginCreate adds the
        // pages and be taken off again before this block ends, or the rollups would keep a pointer
        // to a dead object.
        SetRollupStateCallback(&states, kClassPageBase);
        if (m_rollups)
            m_rollups->SetLayoutSuspended(true);
        if (!m_activeClass->BeginCreate(core))
            StartObjectCreation(core, m_activeClass);
        if (m_rollups) {
            m_rollups->SetLayoutSuspended(false);
            m_rollups->Layout(false);
        }
        SetRollupStateCallback(nullptr, 0);
        // Sets the open state once more for the pages now present. With a word of 0x2 and five
        // panels, panels 2, 3 and 4 are class pages 0, 1 and 2, so panel 3 is closed and the other
        // two are opened. Class pages from 32 on have no bit and are opened.
        if (word != kPagesAsTheyChose && m_rollups) {
            const int count = m_rollups->GetNumPanels();
            for (int i = kClassPageBase; i < count; ++i)
                m_rollups->SetPanelOpen(
                    i, (i - kClassPageBase < 32 && ((word >> (i - kClassPageBase)) & 1)) ? FALSE : TRUE, TRUE);
        }
    } else {
        ModeStackRemoveStd(kStandardNullMode);
        // Cleared after the old class has been ended with it; the next switch then takes the idle
        // path.
        m_activeClass = nullptr;
    }
    // Whether a class can be created may depend on the creation that just ended or began, so the
    // buttons are asked again. Before a category and group are chosen there are none to ask.
    if (m_category >= 0 && m_group >= 0)
        UpdateCreateTypeButtons();
    m_switching = false;
}

void CreateTask::StopCreating()
{
    if (!m_creating)
        return;
    // SwitchCreation reads this as the wanted state; left on, it would end the class and begin it
    // again.
    m_creating = false;
    ModeStackRemoveStd(kStandardNullMode);
    SwitchCreation();
}

BOOL CreateTask::IsCreatingClass(Class_ID classId)
{
    // The class must be active and the creation still wanted, so a class that is just being ended
    // no longer counts.
    return m_creating && m_activeClass && m_activeClass->ClassID() == classId;
}

// Changes the look of the button alone. m_pressed is the caller's to keep in step.
void CreateTask::ShowButtonState(int i, BOOL pressed)
{
    ICustButton* button = GetICustButton(ClassButton(i));
    if (!button)
        return;
    // A button interface that was got must be released again, also in the other methods that get
    // one.
    button->SetCheck(pressed);
    ReleaseICustButton(button);
    InvalidateRect(ClassButton(i), nullptr, TRUE);
}

// A class button forces the stop, while a change of category or group asks for the ordinary one.
void CreateTask::StopPlaybackIfRunning(bool force)
{
    if (!CmdIsAnimPlaying())
        return;
    if (force)
        ForceStopPlayback();
    else
        CmdStopAnimPlayback();
}

// Makes button i the pressed one and starts its class. The new index is stored before
// SwitchCreation, which finds the class through GetSelectedClassDesc and m_pressed. The class that
// was being created is still in m_activeClass, so the same call ends it.
void CreateTask::PressClassButton(int i)
{
    if (i < 0 || i >= m_shownButtons)
        return;
    StopPlaybackIfRunning(true);
    // A locked selection would stay as it is while the new object is made, so the lock is lifted
    // first.
    if (NodeSelIsLocked())
        NodeSelUnlock();
    if (i == m_pressed && m_creating) {
        // A second press restarts the creation in the creation mode.
        m_switching = true;
        // With null, creation, pick and viewport modes on the stack from bottom to top, the
        // viewport and pick modes are popped and the creation mode is on top again. m_switching is
        // set so that these pops do not end the creation.
        while (ModeStackGetSize() > 0 && !IsCreationOrNullMode(ModeStackGetTop()))
            ModeStackPop();
        // The press may have toggled the check, and the mode changes may have redrawn it, so it is
        // set again.
        ShowButtonState(i, TRUE);
        m_switching = false;
        return;
    }
    if (m_pressed >= 0)
        ShowButtonState(m_pressed, FALSE);
    m_pressed = i;
    ShowButtonState(i, TRUE);
    m_creating = true;
    SwitchCreation();
}

// Returns the first place where the class has a button. The three results are written on success
// alone. Classes past kClassButtonCount in their group have no button and are not found.
bool CreateTask::FindClassButton(ClassDesc* cd, int& category, int& group, int& button)
{
    for (int c = 0; c < kCreateCategoryCount; ++c) {
        const CreateCategory& entry = m_categories[c];
        for (int g = 0; g < static_cast<int>(entry.groups.size()); ++g) {
            const int count = static_cast<int>(entry.groups[g].classes.size());
            for (int b = 0; b < count && b < kClassButtonCount; ++b) {
                if (CreateClassAt(entry, g, b) == cd) {
                    category = c;
                    group = g;
                    button = b;
                    return true;
                }
            }
        }
    }
    return false;
}

// The order matters: selecting a category also selects its remembered group, so the group is
// compared afterwards. If the new category remembers group 2 and the class is in group 1, the
// second step moves on to 1. PressClassButton comes last because it checks against the buttons
// shown for that group.
void CreateTask::PickCreateClass(ClassDesc* cd)
{
    int category = -1;
    int group = -1;
    int button = -1;
    if (!cd || !FindClassButton(cd, category, group, button))
        return;
    if (Interface* core = GetCOREInterface()) {
        if (core->GetCommandPanelTaskMode() != kCreateTaskMode)
            core->SetCommandPanelTaskMode(kCreateTaskMode);
    }
    if (category != m_category)
        SelectCreateCategory(category);
    if (group != m_group)
        SelectCreateGroup(group);
    PressClassButton(button);
}

// Ends the creation when the user moves to a mode it cannot run on through, and keeps the look of
// the pressed button in step with the mode.
void CreateTask::TaskCommandModeChanged(CommandMode*, CommandMode* newMode)
{
    const int pressedBefore = m_pressed;
    int pressed = m_pressed;
    // Taken before the stack is collapsed below, which would change the answer.
    const bool noCreationMode = !StackHoldsCreationMode();
    if (!m_switching && m_creating && (noCreationMode || !KeepsCreation(newMode))) {
        m_creating = false;
        ModeStackCollapse();
        SwitchCreation();
        pressed = -1;
    }
    if (pressedBefore >= 0) {
        // The button looks pressed while a creation mode is current. During a viewport mode it
        // pops out although the creation goes on and m_pressed is kept, and it goes in again when
        // the creation mode returns.
        ShowButtonState(pressedBefore, newMode && newMode->Class() == CREATE_COMMAND);
    }
    m_pressed = pressed;
}

void CreateTask::TaskRefresh()
{
    // Read before the hide and show, which may clear m_activeClass, so that the same class can be
    // picked again.
    ClassDesc* active = m_activeClass;
    TaskHide();
    TaskShow();
    if (active)
        PickCreateClass(active);
}

// ---- the shapes page ----

void CreateTask::SetStartNewShapeOn()
{
    SetCreateTaskStartNewShape(true);
    // The switch is global and holds without a page; the rest is display.
    if (!m_typePage)
        return;
    CheckDlgButton(m_typePage, kStartNewShapeCheck, BST_CHECKED);
    if (ICustButton* button = GetICustButton(GetDlgItem(m_typePage, kStartNewShape))) {
        // With the check on, the button is a pressed, disabled check button. OnStartNewShapeCheck
        // turns it back into a push button when the check goes off.
        button->SetType(CBT_CHECK);
        button->SetCheck(TRUE);
        button->Disable();
        ReleaseICustButton(button);
    }
}

// Ends the shape under way and starts the next one with an empty selection.
void CreateTask::OnStartNewShape(bool checkEmpty)
{
    // The button passes TRUE and does nothing on an empty selection; the check passes FALSE and
    // goes on regardless.
    if (checkEmpty && NodeSelGetCount(GetSelectionSet()) == 0)
        return;
    SwitchCreation();
    // Clearing the selection gets an undo step of its own, begun after the old shape has been
    // ended.
    theHold.Begin();
    ClearSelection(TRUE, TRUE, TRUE);
    theHold.Accept(getResMgr()->getString(kNewShapeUndo));
}

void CreateTask::OnStartNewShapeCheck()
{
    const bool on = IsDlgButtonChecked(m_typePage, kStartNewShapeCheck) == BST_CHECKED;
    SetCreateTaskStartNewShape(on);
    if (on) {
        OnStartNewShape(false);
        SetStartNewShapeOn();
        return;
    }
    // Undoes the three settings of SetStartNewShapeOn, so the user can start a new shape by hand.
    if (ICustButton* button = GetICustButton(GetDlgItem(m_typePage, kStartNewShape))) {
        button->SetCheck(FALSE);
        button->SetType(CBT_PUSH);
        button->Enable();
        ReleaseICustButton(button);
    }
}

// ---- messages ----

void CreateTask::OnCommand(HWND dialog, int id, int code, HWND)
{
    if (dialog == m_bar) {
        for (int i = 0; i < kCreateCategoryCount; ++i) {
            if (id != kCreateCategoryRows[i].toolbarButton)
                continue;
            StopPlaybackIfRunning(false);
            // Pressing the current category again just puts the checks right. Selecting it again
            // would rebuild the page and end a running creation.
            if (i == m_category)
                SetCategoryButtons(i);
            else
                SelectCreateCategory(i);
            return;
        }
        if (id == kGroupList && code == CBN_SELCHANGE) {
            StopPlaybackIfRunning(false);
            const int chosen = static_cast<int>(SendDlgItemMessageA(m_bar, kGroupList, CB_GETCURSEL, 0, 0));
            // CB_GETCURSEL gives -1 when nothing is chosen. Choosing the current group again is
            // ignored, since SelectCreateGroup ends a running creation.
            if (chosen >= 0 && chosen != m_group)
                SelectCreateGroup(chosen);
        }
        return;
    }
    if (dialog == m_typePage) {
        // The ids of the class buttons are consecutive, so the id kFirstClassButton + 3 is button
        // 3. The upper bound leaves out hidden buttons, and code 0 is BN_CLICKED.
        if (id >= kFirstClassButton && id < kFirstClassButton + m_shownButtons && code == 0)
            PressClassButton(id - kFirstClassButton);
        else if (id == kAutoGrid)
            GridToggleFloatingGrid();
        else if (id == kStartNewShape)
            OnStartNewShape(true);
        else if (id == kStartNewShapeCheck)
            OnStartNewShapeCheck();
        return;
    }
    if (dialog == m_namePage) {
        if (id == kNameEdit && code == EN_CHANGE)
            OnNameChanged();
        else if (id == kSwatch)
            OnSwatchClick();
    }
}

INT_PTR CreateTask::OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnCommand(dialog, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->code == TTN_GETDISPINFOA) {
            auto* tip = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            for (int i = 0; i < kCreateCategoryCount; ++i) {
                // The name strings need consecutive ids in the order of kCreateCategoryRows.
                if (static_cast<int>(header->idFrom) == kCreateCategoryRows[i].toolbarButton)
                    tip->lpszText = const_cast<char*>(getResMgr()->getString(kFirstCategoryName + i));
            }
        }
        return FALSE;
    }
    case WM_DRAWITEM:
        if (wParam == kSwatch && lParam) {
            DrawSwatch(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    case CC_EDIT_ENTER:
        if (static_cast<int>(wParam) == kNameEdit) {
            // Enter takes the focus out of the name field, so that the keys typed next go to the
            // main window.
            if (Interface* core = GetCOREInterface())
                SetFocus(core->GetMainWindow());
        }
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // Mouse messages on a page's background go to the rollup container. The bar is not one of
        // its pages and is left out.
        if (m_rollups && dialog != m_bar)
            m_rollups->DlgMouseMessage(dialog, message, wParam, lParam);
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK CreateTaskDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until SetupObjectTypePage or its counterpart has stored the task in the window, so
    // messages that come earlier fall through to the default handling.
    auto* task = reinterpret_cast<CreateTask*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (message == WM_INITDIALOG)
        return TRUE;
    if (!task)
        return FALSE;
    // An exception must not leave a window procedure through the system's code, so it ends here
    // and the message counts as not handled.
    try {
        return task->OnDialogMessage(dialog, message, wParam, lParam);
    } catch (...) {
        DebugPrint("Create task: message %u failed\n", message);
        return FALSE;
    }
}
