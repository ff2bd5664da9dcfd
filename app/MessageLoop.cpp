/*
 * Routes each message through keyboard shortcuts, modeless dialogs and normal window dispatch,
 * stopping early when a shortcut tried first or a dialog consumes it. PreTranslateAppMessage sets
 * that order, and PumpPendingMessages applies it to everything waiting in the queue. The routing
 * reads two lists of windows and accelerator tables, which the register and unregister functions
 * maintain. The rest is small state and helpers for start-up flags, viewport focus, menu item
 * state and view commands.
 */
#include <app/MessageLoop.h>

#include <app/Application.h>
#include <services/AppShellServices.h>

#include <services/ViewportServices.h>

#include <orvane/Animatable.h>
#include <orvane/controls/UIServices.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Both lists work as stacks with the newest entry at the back: registering appends, and searches
// run from the back.
std::vector<HWND> s_modelessDialogs;
// Unregistering removes only the entry; the table itself is not destroyed here.
std::vector<std::pair<HWND, HACCEL>> s_accelTables;
BOOL s_loadingStartupScene = FALSE;
BOOL s_startupComplete = FALSE;
const int s_selectByNameEnabled = 1;

constexpr SClass_ID kTrackPickSuperClass = 0x9003;

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// Tab, Space, Up and Down belong to dialog navigation first.
bool IsNavigationKey(WPARAM key)
{
    return key == VK_TAB || key == VK_SPACE || key == VK_UP || key == VK_DOWN;
}

void DropStaleDialogs()
{
    // remove_if keeps the surviving handles in order, so newest-first precedence still holds after
    // the cleanup.
    s_modelessDialogs.erase(
        std::remove_if(s_modelessDialogs.begin(), s_modelessDialogs.end(), [](HWND w) { return !IsWindow(w); }),
        s_modelessDialogs.end());
}

bool OfferToDialogs(MSG* message)
{
    DropStaleDialogs();
    for (auto it = s_modelessDialogs.rbegin(); it != s_modelessDialogs.rend(); ++it) {
        // IsDialogMessage dispatches what it handles, so a message it accepts must not be
        // dispatched again by the caller.
        if (IsDialogMessageA(*it, message))
            return true;
    }
    return false;
}

// A missing item answers the state -1, every bit set: it counts as greyed,
// so a command that does not exist is never reported as enabled.
bool IsGreyed(UINT state)
{
    return (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

} // namespace

LRESULT PreTranslateAppMessage(MSG* message)
{
    const bool key = IsKeyMessage(message->message);
    // For most keys a shortcut wins over an open dialog. Navigation keys skip this attempt, so
    // that Tab, for example, can move a dialog's focus before any shortcut sees it.
    if (key && !IsNavigationKey(message->wParam) && TranslateAppAccelerators(message))
        return 1;
    if (OfferToDialogs(message))
        return 1;
    if (key && AcceleratorsEnabled())
        TranslateAppAccelerators(message);
    TranslateMessage(message);
    return DispatchMessageA(message);
}

int TranslateAppAccelerators(MSG* message)
{
    if (!IsKeyMessage(message->message) || !AcceleratorsEnabled())
        return 0;
    // Action keys come before every registered table, so they win when both define the same key.
    if (TranslateActionKeys(message))
        return 1;
    for (auto it = s_accelTables.rbegin(); it != s_accelTables.rend(); ++it) {
        // The command goes to the window paired with the table, not to the window the key was
        // meant for. A newer table hides the same key in an older one.
        if (TranslateAcceleratorA(it->first, it->second, message))
            return 1;
    }
    return 0;
}

int PumpPendingMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has already taken the quit request off the queue, so it must be put back with
        // its exit code. Messages behind it stay queued.
        if (message.message == WM_QUIT) {
            if (message.hwnd)
                PostMessageA(message.hwnd, WM_QUIT, message.wParam, message.lParam);
            else
                PostQuitMessage(static_cast<int>(message.wParam));
            return 0;
        }
        PreTranslateAppMessage(&message);
    }
    return 1;
}

int RegisterModelessDialog(HWND dialog)
{
    // Duplicates are accepted, and each needs its own unregister call. The returned index can go
    // out of date when an older entry is removed, so removal goes by handle.
    s_modelessDialogs.push_back(dialog);
    return static_cast<int>(s_modelessDialogs.size()) - 1;
}

int UnregisterModelessDialog(HWND dialog)
{
    auto it = std::find(s_modelessDialogs.rbegin(), s_modelessDialogs.rend(), dialog);
    if (it == s_modelessDialogs.rend())
        return 0;
    // A reverse iterator's base lies one element past the one it refers to, hence the step. In the
    // stack A, B, A a search for A stops at index 2, and next(it).base() is index 2 as well.
    s_modelessDialogs.erase(std::next(it).base());
    return 1;
}

int ModelessDialogCount()
{
    return static_cast<int>(s_modelessDialogs.size());
}

void EnableModelessDialogs(BOOL enable)
{
    for (HWND dialog : s_modelessDialogs) {
        if (IsWindow(dialog))
            EnableWindow(dialog, enable);
    }
}

void RegisterAccelTable(HWND window, HACCEL table)
{
    s_accelTables.emplace_back(window, table);
}

int UnregisterAccelTable(HWND window, HACCEL table)
{
    auto it = std::find(s_accelTables.rbegin(), s_accelTables.rend(), std::make_pair(window, table));
    if (it == s_accelTables.rend())
        return 0;
    s_accelTables.erase(std::next(it).base());
    return 1;
}

int IsMenuItemEnabledIn(HMENU menu, int position, int command)
{
    if (!menu)
        return 1;
    // For an item that opens a sub-menu, GetMenuState puts the item count in the high byte.
    // IsGreyed tests low bits only, so the count does not disturb it.
    if (IsGreyed(GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION)))
        return 0;
    HMENU subMenu = GetSubMenu(menu, position);
    if (!subMenu)
        return 1;
    return IsGreyed(GetMenuState(subMenu, static_cast<UINT>(command), MF_BYCOMMAND)) ? 0 : 1;
}

int IsMenuItemEnabled(int position, int command)
{
    return IsMenuItemEnabledIn(GetAppMenu(), position, command);
}

void FocusActiveViewport()
{
    const int slot = GetActiveViewportIndex();
    if (slot < 0)
        return;
    if (HWND window = GetViewportWindow(slot))
        SetFocus(window);
}

void FocusActiveViewportIfEnabled()
{
    // A request made before start-up is complete is dropped, not remembered for later.
    if (s_startupComplete)
        FocusActiveViewport();
}

void SetStartupComplete(BOOL complete)
{
    s_startupComplete = complete;
}

BOOL IsLoadingStartupScene()
{
    return s_loadingStartupScene;
}

void SetLoadingStartupScene(BOOL loading)
{
    s_loadingStartupScene = loading;
}

int IsSelectByNameEnabled()
{
    return s_selectByNameEnabled;
}

int ViewCommandToViewType(int command)
{
    struct ViewCommand {
        int command;
        int viewType;
    };
    static const ViewCommand kViewCommands[] = {
        {40060, 4}, {40061, 0}, {40062, 1}, {40063, 3}, {40064, 5}, {40182, 7}, {40183, 6},
    };
    constexpr int kDefaultViewType = 2;
    // Command 40182 gives 7, while an id outside the table, such as 40065, gives 2. The result
    // therefore does not tell a caller whether the command was known.
    for (const ViewCommand& entry : kViewCommands) {
        if (entry.command == command)
            return entry.viewType;
    }
    return kDefaultViewType;
}

BOOL TrackPickSuperclassFilter(Animatable* anim)
{
    return anim && anim->SuperClassID() == kTrackPickSuperClass;
}
