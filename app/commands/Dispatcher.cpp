// The routing of every WM_COMMAND of the main window, in its fixed order:
// batch mode, a keystroke being routed through one action table, the UI
// extension, the menu bar's dynamic items, the macro recorder, then the
// command's row.  The rows themselves live in AppCommands.cpp and
// ViewCommands.cpp; what they share (tails, drop bracket, debounce) is here.
#include <app/commands/CommandDispatch.h>
#include <app/commands/intern/AppCommandHandlers.h>

#include <app/Application.h>
#include <app/KeyRouting.h>
#include <app/MainWindow.h>
#include <app/UIExtension.h>

#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <listro/Listro.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/interact/ActionTable.h>
#include <orvane/interact/MouseManager.h>
#include <quenta/MacroRecorder.h>

namespace {

// The one time stamp every debounced row shares: the message time of the
// last command that took it.
struct DebounceStamp {
    bool taken = false;
    DWORD time = 0;
};

DebounceStamp s_debounce;

// Whether a debounced row may run now.  Message times wrap after 49 days;
// the unsigned difference stays right across the wrap.
bool PassesDebounce(const CommandRow& row, DWORD time)
{
    if (row.debounceMs <= 0)
        return true;
    const bool accept = !s_debounce.taken || time - s_debounce.time >= static_cast<DWORD>(row.debounceMs);
    if (accept || row.stampWhenIgnored) {
        s_debounce.taken = true;
        s_debounce.time = time;
    }
    return accept;
}

// Restores the routing flag however the table's item ends.
class RoutingFlagPause {
  public:
    explicit RoutingFlagPause(KeyRouting& routing) : m_routing(routing) { m_routing.translating = false; }
    ~RoutingFlagPause() { m_routing.translating = true; }
    RoutingFlagPause(const RoutingFlagPause&) = delete;
    RoutingFlagPause& operator=(const RoutingFlagPause&) = delete;

  private:
    KeyRouting& m_routing;
};

// A keystroke the action manager offers one table: only that table's item
// for the command runs, and only while the table reports it enabled; the
// manager learns whether it ran, and offers the key to the next older
// table when it did not.
LRESULT RunRoutedKeystroke(KeyRouting& routing, int id)
{
    RoutingFlagPause pause(routing);
    if (!routing.table || !routing.table->IsEnabled(id))
        return 0;
    if (ActionItem* item = routing.table->GetAction(id)) {
        if (item->Execute())
            routing.executed = true;
    }
    return 0;
}

bool OfferToUIExtension(const CommandMessage& message)
{
    if (!InvertFlag(0, message.code))
        return false;
    const int index = FindUIIndexOfCommand(message.id);
    return UIExtensionHandleCommand(index >= 0 ? index : message.id, message.code) != 0;
}

// The menu bar's dynamic items (menu code only).
bool RunDynamicMenuItem(const CommandMessage& message)
{
    if (message.code != 0)
        return false;
    auto* menus = static_cast<MenuManager*>(GetCOREInterface(kMenuManagerInterfaceId));
    MainMenuBar* bar = menus ? menus->GetMainMenuBar() : nullptr;
    if (!bar || !bar->OwnsId(message.id))
        return false;
    bar->ExecuteId(message.id);
    return true;
}

void RecordForMacro(int id)
{
    if (!macroRecorder || !macroRecorder->MainCommands())
        return;
    // A command without an index has no script form; recording a made-up
    // index would write a line that runs some other command.
    const int index = MainCommandIndexFromId(id);
    if (index >= 0)
        macroRecorder->RecordMainCommand(index);
}

LRESULT RunRow(const CommandRow& row, const CommandMessage& message)
{
    if (!PassesDebounce(row, message.time))
        return DefaultCommandResult(message);
    LRESULT result = 0;
    if (row.dropBracket) {
        DropBracket bracket(message.window);
        result = row.run(message);
    } else {
        result = row.run(message);
    }
    return FinishCommand(row.tail, message, result);
}

const CommandRow* FindIn(const CommandRow* rows, std::size_t count, int id)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (id >= rows[i].first && id <= rows[i].last)
            return &rows[i];
    }
    return nullptr;
}

} // namespace

const CommandRow* FindCommandRow(int id)
{
    if (const CommandRow* row = FindIn(kAppCommandRows, kAppCommandRowCount, id))
        return row;
    return FindIn(kViewCommandRows, kViewCommandRowCount, id);
}

LRESULT DispatchMainCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    CommandMessage message;
    message.window = window;
    message.id = LOWORD(wParam);
    message.code = HIWORD(wParam);
    message.lParam = lParam;
    message.time = static_cast<DWORD>(GetMessageTime());
    return DispatchCommandMessage(message);
}

LRESULT DispatchCommandMessage(const CommandMessage& message)
{
    if (IsAppBatchMode())
        return DefaultCommandResult(message);
    KeyRouting& routing = GetKeyRouting();
    if (routing.translating)
        return RunRoutedKeystroke(routing, message.id);
    if (OfferToUIExtension(message))
        return DefaultCommandResult(message);
    if (RunDynamicMenuItem(message))
        return 0;
    RecordForMacro(message.id);
    const CommandRow* row = FindCommandRow(message.id);
    if (!row || !row->run)
        return DefaultCommandResult(message);
    return RunRow(*row, message);
}

void ResetCommandDebounce()
{
    s_debounce = DebounceStamp();
}

LRESULT DefaultCommandResult(const CommandMessage& message)
{
    return DefWindowProcA(message.window, WM_COMMAND, MAKEWPARAM(message.id, message.code), message.lParam);
}

LRESULT FinishCommand(CommandTail tail, const CommandMessage& message, LRESULT handlerResult)
{
    switch (tail) {
    case CommandTail::HandlerResult:
        return handlerResult;
    case CommandTail::Default:
        return DefaultCommandResult(message);
    case CommandTail::Zero:
        return 0;
    case CommandTail::Redraw:
        RedrawViews(CmdGetTime(), kRedrawNormal);
        return DefaultCommandResult(message);
    case CommandTail::ButtonRefresh:
        GetCUIFrameMgr()->SetMacroButtonStates(FALSE);
        return DefaultCommandResult(message);
    case CommandTail::LayoutRefresh:
        return MainLayoutRefresh(message.window);
    }
    return DefaultCommandResult(message);
}

bool IsMouseCaptured()
{
    MouseManager* mouse = GetMouseManager();
    return mouse && mouse->GetDragMode() != MOUSE_DRAG_IDLE;
}

DropBracket::DropBracket(HWND window) : m_window(window)
{
    enableDragAndDrop(m_window, FALSE, nullptr);
}

DropBracket::~DropBracket()
{
    enableDragAndDrop(m_window, TRUE, nullptr);
}
