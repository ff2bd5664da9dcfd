// The menu states a program shows, on the debug output, for the command
// sweep (tools/command-sweep.sh): with LUMO_MENU_TRACE=1 in the
// environment, each menu item whose state the program has just set is
// printed as one line
//   menu: <path>|<command id>|<text>|enabled or grayed|checked or -
// so that what the state queries printed before it (their neutral answers)
// belongs to that item.  Without the variable nothing is printed.
#pragma once

#include <baskel/BaskelExport.h>

#include <windows.h>

// True when LUMO_MENU_TRACE asks for the lines (read once).
BASKEL_API BOOL MenuTraceOn();
// The line of item `id` of `menu` (looked up by command) under `path`, the
// titles of the popups that hold it (access marks are left out).
BASKEL_API void TraceMenuItem(const char* path, HMENU menu, UINT id);
// The lines of every command item of `menu` and its popups, the popups'
// titles added to `path`, after a line "menu-prepared: <path>": what came
// before it belongs to the preparing of the whole menu.
BASKEL_API void TraceMenu(const char* path, HMENU menu);
