// The Edit menu's commands, the selection commands and the Group menu.
#include <app/commands/intern/AppCommandHandlers.h>

#include <app/Application.h>
#include <app/MainWindow.h>
#include <app/MainWindowOps.h>
#include <app/MessageLoop.h>

#include <scene/LightRefs.h>
#include <scene/Scene.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/interact/KeyRouters.h>
#include <orvane/interact/MouseManager.h>
#include <quenta/MacroRecorder.h>
#include <revoka/UndoManager.h>

#include <string>

namespace {

// Undo names of the target selection command.
constexpr int kSelectTargetUndoName = 20547;
constexpr int kDeselectTargetUndoName = 20557;
const char kCreateNamedSelectionUndoName[] = "Create Named Selection";
// The named-selection combo box: its own notification when a name was
// typed in and entered, and the longest name read from it.
constexpr int kComboNameEntered = 10000;
constexpr int kNamedSelectionMax = 256;
// The selection-lock button of the status panel, and the lParam with which
// the program presses it whatever window is active.
constexpr LPARAM kSelectionLockFromAnyWindow = 3501;
// The command a hosted view or another active window gets instead.
constexpr int kSpaceBarCommand = 40075;
// Where a right click cancels the creation under way.
constexpr int kCancelPointX = -10;
// Both coordinates are negative, so the point lies above and to the left of the viewport's client
// area and can't hit anything in it.
constexpr int kCancelPointY = -10;

// Undo and redo are refused while the menu has them disabled or a viewport drag holds the mouse,
// since a step then would change the scene under the running interaction.
bool MayUndo()
{
    return !IsUndoMenuDisabled() && !IsMouseCaptured();
}

// What undo and redo both do once the step ran.
LRESULT AfterUndoStep(const CommandMessage& message)
{
    // Runs only after the undo or redo has returned, so the light list and view transforms are
    // renewed from the restored scene before FinishCommand redraws it. The row's own tail still
    // follows in RunRow.
    ResetSceneLightList();
    SetLightListChanged();
    UpdateAllViewTransforms();
    return FinishCommand(CommandTail::Redraw, message, 0);
}

// The selected nodes, in selection order.
INodeTab SelectedNodes()
{
    // The nodes are gathered into a separate table first, so the group commands work from this
    // list and not from the live selection.
    INodeTab nodes;
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        nodes.Append(1, &node);
    }
    return nodes;
}

// Null when no viewport is active (a negative slot); callers have to test for it.
HWND ActiveViewportWindow()
{
    const int slot = GetActiveViewportIndex();
    return slot >= 0 ? GetViewportWindow(slot) : nullptr;
}

// Returns an empty string when nothing is selected or the combo box reports an error.
std::string ComboSelectedText(HWND combo)
{
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return std::string();
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR || length < 0)
        return std::string();
    // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence the extra
    // character. A name of 4 characters gets a buffer of 5, and the resize below cuts it back to
    // 4.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

// For a control's notification lParam is the control's window handle, here the combo box. At a
// nonzero sub-object level the name refers to a set of the current task, otherwise to a set of
// nodes.
void SelectNamedSet(const CommandMessage& message)
{
    const std::string name = ComboSelectedText(reinterpret_cast<HWND>(message.lParam));
    if (TaskGetSubObjectLevel())
        TaskActivateNamedSubSet(name.c_str());
    else
        NamedSelSetSelectByName(name.c_str());
    // Takes the keyboard away from the combo box, so that the next keystrokes reach the main
    // window again.
    SetFocus(message.window);
}

void CreateNamedSet(const CommandMessage& message)
{
    char name[kNamedSelectionMax + 1] = {};
    // The limit passed to GetWindowText includes the terminating null, so at most 255 characters
    // are read and a longer name is cut off.
    GetWindowTextA(reinterpret_cast<HWND>(message.lParam), name, kNamedSelectionMax);
    // Begin and Accept enclose both branches, so that the new set becomes a single undo step
    // whichever kind it is.
    theHold.Begin();
    if (TaskGetSubObjectLevel())
        TaskNewNamedSubSet(name);
    else
        NamedSelSetAddFromSelection(name);
    theHold.Accept(kCreateNamedSelectionUndoName);
}

void ToggleSelectionLock(HWND viewportWindow)
{
    // The lock stays as it is while a creation task is active; the mouse move below is sent all
    // the same.
    if (!CreateTaskActiveClass()) {
        if (NodeSelIsLocked())
            NodeSelUnlock();
        else
            NodeSelLock();
        UpdateSelectionPrompt(GetSelectionSet());
    }
    if (viewportWindow)
        SendMessageA(viewportWindow, WM_MOUSEMOVE, 0, 0);
}

} // namespace

LRESULT OnUndo(const CommandMessage& message)
{
    UndoManager* undo = getUndoMgr();
    // When the step can't run, the message goes to the default procedure and no task callback is
    // called. TaskBeforeUndo and TaskAfterUndo thus come in pairs around a real step; OnRedo keeps
    // the same rule.
    if (!undo->canUndo() || !MayUndo())
        return DefaultCommandResult(message);
    TaskBeforeUndo();
    undo->undo();
    TaskAfterUndo();
    return AfterUndoStep(message);
}

LRESULT OnRedo(const CommandMessage& message)
{
    UndoManager* undo = getUndoMgr();
    if (!undo->canRedo() || !MayUndo())
        return DefaultCommandResult(message);
    TaskBeforeRedo();
    undo->redo();
    TaskAfterRedo();
    return AfterUndoStep(message);
}

LRESULT OnHold(const CommandMessage& message)
{
    // The command can also be sent by the program itself, past a greyed menu item, so the item's
    // state is checked again here.
    if (IsMenuItemEnabled(kEditMenuPosition, message.id))
        HoldSceneCommand();
    SetFocus(message.window);
    return 0;
}

LRESULT OnFetch(const CommandMessage& message)
{
    if (IsMenuItemEnabled(kEditMenuPosition, message.id))
        FetchSceneCommand();
    return 0;
}

// The cases are tried in order: a registered window's own Delete, cancelling a creation in
// progress, then deleting the selection. Only the last one touches the scene's nodes, so moving it
// up would delete objects when the key was meant for something else.
LRESULT OnDelete(const CommandMessage&)
{
    // A window that owns its own Delete (a track view, a list) takes it.
    if (deleteRouter.Process())
        return 0;
    if (CreateTaskActiveClass() && IsMouseCaptured()) {
        // A right click ends the creation under way instead.
        if (HWND viewport = ActiveViewportWindow()) {
            // Client coordinates, each a signed 16-bit word.
            const DWORD packed = MAKELONG(static_cast<WORD>(kCancelPointX), static_cast<WORD>(kCancelPointY));
            // Each -10 becomes the word 0xFFF6, which together give 0xFFF6FFF6. The receiver has
            // to read the halves back as signed words; read as unsigned they would be 65526.
            const LPARAM point = static_cast<LPARAM>(packed);
            // Press and release are sent as a pair, like a real click. The release carries no
            // button flag because the button is no longer down by then.
            MouseManager::DispatchMouseMessage(viewport, WM_RBUTTONDOWN, MK_RBUTTON, point);
            MouseManager::DispatchMouseMessage(viewport, WM_RBUTTONUP, 0, point);
        }
        return 0;
    }
    // A drag other than a creation is still in progress, so its pending changes are dropped before
    // the deletion starts.
    if (IsMouseCaptured())
        theHold.Cancel();
    // Recording by command index already records the command itself.
    if (macroRecorder && !macroRecorder->MainCommands())
        macroRecorder->FunctionCall("delete", 1, 0, mr_sel);
    DeleteSelection(1, 1);
    return 0;
}

LRESULT OnBackspace(const CommandMessage&)
{
    // The router's answer is ignored: unlike Delete, Backspace has no action of its own when no
    // window takes it.
    backspaceRouter.Process();
    return 0;
}

LRESULT OnClone(const CommandMessage& message)
{
    DoArray(message.window, 1);
    return 0;
}

LRESULT OnSelectAll(const CommandMessage&)
{
    SelectAllCommand();
    return 0;
}

LRESULT OnSelectNone(const CommandMessage&)
{
    SelectNoneCommand();
    return 0;
}

LRESULT OnSelectInvert(const CommandMessage&)
{
    SelectInvertCommand();
    return 0;
}

LRESULT OnSelectByColor(const CommandMessage&)
{
    StartSelectByColor();
    return 0;
}

LRESULT OnRegionWindow(const CommandMessage&)
{
    SetCrossing(0);
    return 0;
}

LRESULT OnRegionCrossing(const CommandMessage&)
{
    SetCrossing(1);
    return 0;
}

LRESULT OnToggleCrossing(const CommandMessage&)
{
    Application* app = GetApplication();
    // Without an application object the mode counts as off, so the toggle switches crossing on.
    SetCrossing(app && app->m_crossing ? 0 : 1);
    return 0;
}

LRESULT OnSelectChildren(const CommandMessage&)
{
    SelectChildrenCommand();
    return 0;
}

LRESULT OnDeselectChildren(const CommandMessage&)
{
    DeselectChildrenCommand();
    return 0;
}

LRESULT OnSelectParentLevel(const CommandMessage&)
{
    SelectParentLevelCommand();
    return 0;
}

LRESULT OnSelectChildLevel(const CommandMessage&)
{
    SelectChildLevelCommand();
    return 0;
}

// With one node selected, the selection is extended to or moved to its target by SelectNode; with
// two, one of them is dropped. Any other count does nothing.
LRESULT OnSelectTarget(const CommandMessage&)
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    if (count == 1) {
        INode* node = NodeSelGetNode(selection, 0);
        INode* target = node ? node->GetTarget() : nullptr;
        if (!target)
            return 0;
        // The hold is opened only once a target is known, so the early return above can't leave
        // one open.
        theHold.Begin();
        SelectNode(target, 1, 0, 0);
        theHold.Accept(kSelectTargetUndoName);
    } else if (count == 2) {
        INode* first = NodeSelGetNode(selection, 0);
        INode* second = NodeSelGetNode(selection, 1);
        if (!first || !second)
            return 0;
        theHold.Begin();
        // If the first node has a target it stays and the second is deselected; otherwise the
        // first goes. A light selected before its target therefore remains selected, and so does
        // one selected after it.
        DeselectNode(first->GetTarget() ? second : first, 1, 0, 0);
        theHold.Accept(kDeselectTargetUndoName);
    }
    return 0;
}

LRESULT OnEditNamedSelections(const CommandMessage&)
{
    ShowEditNamedSelections();
    return 0;
}

LRESULT OnNamedSelectionCombo(const CommandMessage& message)
{
    // The code is the combo box's notification here, so its other notifications fall through and
    // do nothing.
    if (message.code == CBN_SELCHANGE)
        SelectNamedSet(message);
    else if (message.code == kComboNameEntered)
        CreateNamedSet(message);
    return 0;
}

LRESULT OnClearSelectionFlags(const CommandMessage&)
{
    NodeSelClearFlags();
    return 0;
}

LRESULT OnSelectionLock(const CommandMessage& message)
{
    HWND active = GetActiveWindow();
    // With another window active, the key belongs to that window and is passed on as its own
    // command, unless lParam says that the lock was pressed by the program.
    if (active != message.window && message.lParam != kSelectionLockFromAnyWindow) {
        if (active)
            SendMessageA(active, WM_COMMAND, kSpaceBarCommand, 0);
        return 0;
    }
    // Even in the main window a hosted view with the focus comes first. The command ends here
    // whether or not that view has a window, so the lock never changes behind it.
    const int hosted = FindFocusedHostedIndex();
    if (hosted >= 0) {
        if (HWND window = GetHostedWindow(hosted))
            SendMessageA(window, WM_COMMAND, kSpaceBarCommand, 0);
        return 0;
    }
    if (!IsMouseCaptured())
        ToggleSelectionLock(ActiveViewportWindow());
    return 0;
}

LRESULT OnObjectProperties(const CommandMessage& message)
{
    // A zero answer from the dialog means there is nothing to refresh, and the message gets
    // default handling.
    if (!ShowObjectPropertiesDialog(message.window, getResMgr()->getHInst()))
        return DefaultCommandResult(message);
    RefreshDisplayTask();
    if (HWND panel = GetViewPanelWindow())
        InvalidateRect(panel, nullptr, FALSE);
    // The refresh comes last, after the display task and view panel are brought up to date, and
    // its result becomes the handler's own.
    return MainLayoutRefresh(message.window);
}

// ---- groups ----

LRESULT OnGroup(const CommandMessage&)
{
    INodeTab nodes = SelectedNodes();
    // The group is requested with an empty name, since this command doesn't ask for one.
    GroupSelection(nodes, "", TRUE);
    return 0;
}

LRESULT OnUngroup(const CommandMessage&)
{
    INodeTab nodes = SelectedNodes();
    UngroupSelection(nodes);
    return 0;
}

LRESULT OnOpenGroup(const CommandMessage&)
{
    INodeTab nodes = SelectedNodes();
    OpenGroups(nodes, TRUE);
    return 0;
}

LRESULT OnCloseGroup(const CommandMessage&)
{
    INodeTab nodes = SelectedNodes();
    CloseGroups(nodes, TRUE);
    return 0;
}

LRESULT OnDetachGroup(const CommandMessage&)
{
    // No node table is passed, unlike in the group, open, close and explode commands; the service
    // finds its nodes itself.
    DetachFromGroups();
    return 0;
}

LRESULT OnExplodeGroup(const CommandMessage&)
{
    INodeTab nodes = SelectedNodes();
    ExplodeSelection(nodes);
    return 0;
}

LRESULT OnAttachGroup(const CommandMessage&)
{
    // Only starts the attach operation; no selected nodes are collected here.
    StartGroupAttach();
    return 0;
}
