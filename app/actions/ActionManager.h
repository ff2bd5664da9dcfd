// The action manager: the registry of action tables, contexts and keyboard
// shortcuts.
#pragma once

#include <windows.h>

// What the application's shell services forward to.
BOOL ActionManagerTranslateKeys(MSG* message);
void ActionManagerRegisterClassTables();
void ActionManagerClearTables();
