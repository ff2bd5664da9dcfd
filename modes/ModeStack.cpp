/*
 * Decides which command mode receives the viewport mouse and keeps the rest of the program in step
 * when that changes. Operations that bring a new top send ExitMode to the outgoing one, alter the
 * table, call EnterMode on the new one and pass both to Activate, which installs the mouse
 * procedure and redraw handler and tells the panel, the listeners and the debug window. Positions
 * count from the top while the vector is stored bottom first, so FindFromTop results are converted
 * before indexing. InitCommandModes gives the empty stack its first mode and sets the constraint
 * and mouse-button defaults.
 */
#include <modes/ModeStack.h>

#include <modes/ModeStackWindow.h>
#include <modes/Playback.h>
#include <modes/StdModes.h>
#include <modes/TransformTypeIn.h>
#include <modes/XformState.h>

#include <scene/Redraw.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <orvane/interact/MouseManager.h>
#include <pravel/ConfigManager.h>

#include <algorithm>

namespace {

const char kMiddleMouseSection[] = "MiddleMouseButton";
const char kMiddleMouseKey[] = "MiddleMouseMode";
// The configuration types the manager is handed (accepted and ignored).
constexpr int kConfigWriteType = 1;
constexpr int kConfigReadType = 2;
constexpr int kMiddlePoints = 2;
constexpr int kRightClickPoints = 1;
// Start-up state of the transform constraints.
constexpr int kAxisConstraintButtonXY = kAxisButtonPlane;

int SelectionCount()
{
    return NodeSelGetCount(GetSelectionSet());
}

} // namespace

void AnimatedRedrawHandler::HandlerSelectForeground(TimeValue t, SceneEnumerator* scene)
{
    if (scene)
        scene->UpdateAnimated(t);
}

CommandModeStack& GetCommandModeStack()
{
    static CommandModeStack s_stack;
    return s_stack;
}

AnimatedRedrawHandler& GetAnimatedRedrawHandler()
{
    static AnimatedRedrawHandler s_handler;
    return s_handler;
}

BOOL IsViewCommandMode(CommandMode* mode)
{
    if (!mode)
        return FALSE;
    const int modeClass = mode->Class();
    return modeClass == VIEWPORT_COMMAND || modeClass == CAMERA_COMMAND || modeClass == DISPLAY_COMMAND ||
           mode->ID() == MODE_ID_REFSYS_PICK;
}

MouseManager* CommandModeStack::Mouse() const
{
    if (m_mouseManager)
        return m_mouseManager;
    // A source that answers null does not end the search; the core's manager is still tried.
    if (MouseManager* manager = m_mouseSource ? m_mouseSource() : nullptr)
        return manager;
    return MouseManager::ManagerFor(nullptr);
}

// Codes 1 and 2 are markers, not handler objects, so they are swapped for real handlers here. Code
// 0 becomes the selection handler only on request: Delete asks for that, while Activate does not
// and then leaves the scene's handler alone.
SceneRedrawHandler* CommandModeStack::TranslateRedrawCode(SceneRedrawHandler* code, bool zeroIsSelection)
{
    if (code == CHANGE_FG_SELECTED || (zeroIsSelection && code == CHANGE_FG_NONE))
        return GetNodeSelectionRedrawHandler();
    if (code == CHANGE_FG_ANIMATED)
        return &GetAnimatedRedrawHandler();
    return code;
}

// Gives the distance from the top, 0 for the top itself and -1 when absent. The vector index is
// size - 1 - distance: with three entries, distance 2 is index 0. A mode present twice is found at
// its upper place.
int CommandModeStack::FindFromTop(CommandMode* mode) const
{
    for (int i = GetSize() - 1; i >= 0; --i) {
        if (m_modes[static_cast<size_t>(i)] == mode)
            return GetSize() - 1 - i;
    }
    return -1;
}

int CommandModeStack::GetTopID() const
{
    CommandMode* top = GetTop();
    DbgAssert(top != nullptr);
    return top ? top->ID() : 0;
}

int CommandModeStack::TopIDOrZero() const
{
    CommandMode* top = GetTop();
    return top ? top->ID() : 0;
}

CommandMode* CommandModeStack::GetEntry(int i) const
{
    DbgAssert(i >= 0 && i < GetSize());
    if (i < 0 || i >= GetSize())
        return nullptr;
    return m_modes[static_cast<size_t>(GetSize() - 1 - i)];
}

// Set replaces the top and Push adds above it, but a view mode on top goes first in both cases.
// From Select, Zoom (bottom first), Set(Move) leaves just Move, and Push(Move) leaves Select,
// Move. A null mode changes nothing.
void CommandModeStack::SetOrPush(CommandMode* mode, bool push)
{
    if (!mode)
        return;
    CommandMode* old = GetTop();
    if (old) {
        old->ExitMode();
        // A view mode gives way to anything but play animation.
        if (mode->ID() != MODE_ID_PLAY && IsViewCommandMode(old) && GetTop() == old) {
            m_modes.pop_back();
            if (m_modes.empty())
                push = true;
        }
    } else {
        push = true;
    }
    XformSaveModeState(SelectionCount());
    if (push || m_modes.empty())
        m_modes.push_back(mode);
    else
        m_modes.back() = mode;
    // The mode is entered before Activate asks it for its mouse procedure and redraw handler, so
    // both are read in its entered state.
    mode->EnterMode();
    Activate(old, mode);
    XformRestoreModeState(SelectionCount(), 0);
}

void CommandModeStack::Activate(CommandMode* oldMode, CommandMode* newMode)
{
    if (!newMode)
        return;
    int points = 0;
    MouseCallBack* proc = newMode->MouseProc(&points);
    if (MouseManager* mouse = Mouse())
        mouse->SetMouseProc(proc, LEFT_BUTTON, points);

    if (SceneRedrawHandler* handler = TranslateRedrawCode(newMode->ChangeFGProc(), false))
        SetSceneRedrawHandler(handler);

    TaskCommandModeChanged(oldMode, newMode);
    InvalidateAxesAndRedraw();
    MarkTypeInForRefresh();

    // A copy: a listener may add or remove listeners.
    const std::vector<CommandModeChangedCallback*> listeners = m_listeners;
    for (CommandModeChangedCallback* listener : listeners)
        listener->ModeChanged(oldMode, newMode);

    // A working mode started during playback stops it, and Collapse then drops the play mode lying
    // underneath. View modes, and modes set while an object is being created, let playback go on.
    if (IsAnimPlaybackRunning() && !IsViewCommandMode(newMode) && newMode->ID() != MODE_ID_PLAY &&
        !CreateTaskIsCreating()) {
        GetTimeAndPlayback().ForceStopPlayback();
        Collapse();
    }
    UpdateSnapToggle();
    FillModeStackList();
}

void CommandModeStack::Pop()
{
    DbgAssert(GetSize() >= 2);
    if (GetSize() < 2)
        return;
    XformSaveModeState(SelectionCount());
    CommandMode* old = GetTop();
    old->ExitMode();
    // The old top is looked up again because its ExitMode may have changed the stack; if it has
    // already gone, nothing more is removed.
    const int at = FindFromTop(old);
    if (at >= 0)
        RemoveAt(m_modes.size() - 1 - static_cast<size_t>(at));
    CommandMode* top = GetTop();
    if (!top)
        return;
    top->EnterMode();
    Activate(old, top);
    XformRestoreModeState(SelectionCount(), 0);
}

// Keeps the top and drops what lies under it, except the bottom entry when the top is a play,
// create, modify or view mode. Select, Move, Zoom becomes Select, Zoom. No mode is entered or
// exited, since the top stays the same.
void CommandModeStack::Collapse()
{
    if (!m_modes.empty()) {
        CommandMode* top = m_modes.back();
        m_modes.pop_back();
        const bool keepBottom = top->ID() == MODE_ID_PLAY || top->Class() == CREATE_COMMAND ||
                                top->Class() == MODIFY_COMMAND || IsViewCommandMode(top);
        m_modes.resize(keepBottom ? std::min<size_t>(m_modes.size(), 1) : 0);
        m_modes.push_back(top);
    }
    FillModeStackList();
}

// Takes out the mode and everything above it, but just the current top gets ExitMode. With four
// entries and the mode one below the top, the bottom two remain. A null argument stands for the
// standard null mode.
void CommandModeStack::Remove(CommandMode* mode)
{
    if (!mode)
        mode = GetStdCommandModeObject(MODE_ID_NULL);
    if (FindFromTop(mode) < 0)
        return;
    CommandMode* old = GetTop();
    old->ExitMode();
    XformSaveModeState(SelectionCount());
    // Down to the mode and the mode itself; the exit above may have moved it.
    const int at = FindFromTop(mode);
    if (at >= 0)
        m_modes.resize(m_modes.size() - 1 - static_cast<size_t>(at));
    if (m_modes.empty()) {
        // The stack must not stay empty, so Move becomes its only entry; SetStd does the entering
        // and activating.
        SetStd(MODE_ID_MOVE);
        return;
    }
    CommandMode* top = GetTop();
    top->EnterMode();
    Activate(old, top);
    XformRestoreModeState(SelectionCount(), 0);
}

void CommandModeStack::Delete(CommandMode* mode)
{
    const int at = FindFromTop(mode);
    if (at < 0)
        return;
    // Read before the mode leaves the stack, for the handler clean-up at the end.
    SceneRedrawHandler* oldCode = mode->ChangeFGProc();
    if (at == 0) {
        if (GetSize() > 1)
            Pop();
        else
            SetStd(MODE_ID_MOVE);
    } else {
        const size_t index = m_modes.size() - 1 - static_cast<size_t>(at);
        CommandMode* above = m_modes[index + 1];
        // A view or play mode returns to what lies beneath it, so there the deleted mode is
        // replaced by the default of its class and the depth stays the same. Under another kind of
        // mode the entry is simply removed.
        if (!IsViewCommandMode(above) && above->ID() != MODE_ID_PLAY)
            RemoveAt(index);
        else
            m_modes[index] = GetDefaultModeOfClass(mode->Class());
    }
    CommandMode* top = GetTop();
    SceneRedrawHandler* replacement = TranslateRedrawCode(top ? top->ChangeFGProc() : CHANGE_FG_NONE, true);
    ClearSceneRedrawHandler(oldCode, replacement);
}

void CommandModeStack::SetStd(int id)
{
    CommandMode* mode = GetStdCommandModeObject(id);
    // While a sub-object level is active, Select is used in place of the null mode.
    if (TaskGetSubObjectLevel() != 0 && mode == GetStdCommandModeObject(MODE_ID_NULL))
        mode = GetStdCommandModeObject(MODE_ID_SELECT);
    Set(mode);
    if (HWND window = GetViewportWindow(GetActiveViewportIndex()))
        SetFocus(window);
}

void CommandModeStack::PushStd(int id)
{
    Push(GetStdCommandModeObject(id));
}

void CommandModeStack::RemoveStd(int id)
{
    if (CommandMode* mode = GetStdCommandModeObject(id))
        Remove(mode);
}

// Returns to the create mode nearest the top, and only while the Create task is open. Nothing
// happens when there is none or it is already on top.
void CommandModeStack::PopToCreate()
{
    if (m_panelTaskId != kCreateTaskId)
        return;
    int at = -1;
    for (int i = 0; i < GetSize(); ++i) {
        if (GetEntry(i)->Class() == CREATE_COMMAND) {
            at = i;
            break;
        }
    }
    if (at <= 0)
        return;
    CommandMode* create = GetEntry(at);
    CommandMode* old = GetTop();
    old->ExitMode();
    const int now = FindFromTop(create);
    if (now < 0)
        return;
    // The distance equals the number of entries above the create mode: with four entries and
    // distance 2, two are cut and it becomes the top.
    m_modes.resize(m_modes.size() - static_cast<size_t>(now));
    create->EnterMode();
    Activate(old, create);
}

void CommandModeStack::AddChangeListener(CommandModeChangedCallback* listener)
{
    if (listener)
        m_listeners.push_back(listener);
}

// Removes one registration per call, so a listener added twice must be removed twice.
void CommandModeStack::RemoveChangeListener(CommandModeChangedCallback* listener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}

BOOL CommandModeStack::IsBusy() const
{
    return m_busy ? TRUE : IsAnimPlaybackRunning();
}

void CommandModeStack::SetMiddleMouseMode(int mode)
{
    if (!m_middleSetUp) {
        m_middleSetUp = true;
        // The middle-button procedures carry their middle-button flag from
        // their making and ask for the navigation cursor of their button as
        // a drag starts; the strokes need their table once.
        InitStrokes();
    }
    // Only a changed value is written to the configuration, but the procedure below is installed
    // even for an unchanged one. Start-up relies on that.
    if (mode != m_middleMouseMode) {
        ConfigManager* config = getCfgMgr();
        config->setSection(kMiddleMouseSection);
        config->putInt(kMiddleMouseKey, mode, kConfigWriteType);
    }
    m_middleMouseMode = mode;
    MouseManager* mouse = Mouse();
    if (!mouse)
        return;
    // A value other than these two is still remembered and stored, but the installed procedure
    // stays as it was.
    if (mode == kMiddleMousePan)
        mouse->SetMouseProc(GetMiddlePanProc(), MIDDLE_BUTTON, kMiddlePoints);
    else if (mode == kMiddleMouseStrokes)
        mouse->SetMouseProc(GetStrokeEngine(), MIDDLE_BUTTON, kMiddlePoints);
}

void CommandModeStack::InstallRightClickProc()
{
    if (MouseManager* mouse = Mouse())
        mouse->SetMouseProc(GetRightClickProc(), RIGHT_BUTTON, kRightClickPoints);
}

void CommandModeStack::InitCommandModes()
{
    PushStd(MODE_ID_SELECT);
    GetXformState().SetAxisConstraint(kAxisConstraintButtonXY, 0);
    GetXformState().SetPlaneConstraint(kPlaneXY);
    GetXformState().SetCenterType(kCenterPivot);
    MainToolbarSetButtonCheck(kAxisConstraintButtonXY, TRUE);
    InstallRightClickProc();
    ConfigManager* config = getCfgMgr();
    if (config->sectionExists(kMiddleMouseSection, kConfigWriteType)) {
        config->setSection(kMiddleMouseSection);
        // Starts from the current mode, which stays in force if the key cannot be read.
        int stored = m_middleMouseMode;
        if (config->getInt(kMiddleMouseKey, &stored, kConfigReadType))
            m_middleMouseMode = stored;
    }
    // The value just read is already stored, so it is not written back.
    SetMiddleMouseMode(m_middleMouseMode);
    CreateModeSelDependency();
}

// The modes are dropped without ExitMode being called on them.
void CommandModeStack::ResetForTest()
{
    m_modes.clear();
    m_listeners.clear();
    m_busy = 0;
    m_panelTaskId = 0;
    m_middleMouseMode = kMiddleMousePan;
    m_middleSetUp = false;
    m_mouseManager = nullptr;
    GetAnimatedRedrawHandler().HandlerValidate();
}
