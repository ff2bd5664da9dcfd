// The main window's command dispatcher.  Every WM_COMMAND passes the fixed
// routing (batch mode, a keystroke routed through an action table, the UI
// extension, the menu bar's dynamic items, the macro recorder) and then
// reaches its row in the command tables: one row per command id or range,
// never one long switch.
#pragma once

#include <windows.h>

#include <cstddef>

// One WM_COMMAND as the rows see it.
struct CommandMessage {
    HWND window = nullptr;
    int id = 0;
    // 0 from a menu, 1 from an accelerator or the program itself.
    int code = 0;
    LPARAM lParam = 0;
    // GetMessageTime of the message (injected by tests).
    DWORD time = 0;
};

// What ends the message after the row's handler ran.
enum class CommandTail {
    HandlerResult, // the handler's own result
    Default,       // the default window procedure
    Zero,          // 0
    Redraw,        // RedrawViews at the current time, then the default
    ButtonRefresh, // the macro-button states, then the default
    LayoutRefresh, // the main window's layout refresh (answers 0)
};

using CommandHandler = LRESULT (*)(const CommandMessage& message);

struct CommandRow {
    int first;
    int last; // == first for a single id
    CommandHandler run;
    CommandTail tail;
    // Taken off the drop targets around the command.
    bool dropBracket = false;
    // Ignored within this many milliseconds of the last accepted debounced
    // command (one time stamp shared by every debounced row); 0 = never.
    int debounceMs = 0;
    // A debounced row that takes the time stamp even when it is ignored, so
    // that a burst of repeats runs the command once.
    bool stampWhenIgnored = false;
};

// The application's own commands (files, edit, groups, tools,
// customisation, scripting, help, debug) and those on views, navigation,
// grids and snaps, transforms, time and display.
extern const CommandRow kAppCommandRows[];
extern const std::size_t kAppCommandRowCount;
extern const CommandRow kViewCommandRows[];
extern const std::size_t kViewCommandRowCount;

// The row of `id` in either table; null when none.
const CommandRow* FindCommandRow(int id);

// The WM_COMMAND case of the main window procedure.
LRESULT DispatchMainCommand(HWND window, WPARAM wParam, LPARAM lParam);
// The same for a built message, whose time the caller chose (tests).
LRESULT DispatchCommandMessage(const CommandMessage& message);
// Forgets the debounce time stamp: the next debounced command runs.
void ResetCommandDebounce();

// ---- shared by the rows of both tables ----
// The flag RedrawViews takes for a normal redraw of the views.
constexpr int kRedrawNormal = 2;
// Ends a message the way `tail` says; `handlerResult` is the handler's.
LRESULT FinishCommand(CommandTail tail, const CommandMessage& message, LRESULT handlerResult);
// The default window procedure for the message.
LRESULT DefaultCommandResult(const CommandMessage& message);
// True while a mouse interaction in a viewport holds the mouse.
bool IsMouseCaptured();
