// The state shared by the action manager's key translation and the command
// dispatcher.  While the action manager offers a keystroke to one action
// table, `TranslateAccelerator` sends the table's command straight to the
// main window procedure; the dispatcher sees the routing flag, runs that
// table's item instead of the command's own row and marks whether it ran.
// Main thread only.
#pragma once

#include <windows.h>

class ActionTable;
class ActionItem;

struct KeyRouting {
    // Set while one action table is translating a keystroke.
    bool translating = false;
    // Set by the dispatcher when the table's item really ran.
    bool executed = false;
    // The table being tried; null outside a translation.
    ActionTable* table = nullptr;
};

KeyRouting& GetKeyRouting();

// The action manager's answers the dispatcher needs (the action manager
// implements them).
// The item bound to the plain space bar among the active tables; null when
// none.
ActionItem* FindSpaceBarAction();
BOOL IsPluginKeysEnabled();
void SetPluginKeysEnabled(BOOL enabled);
