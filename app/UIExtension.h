// The user-interface extension: the optional plug-in object (superclass
// 0x1040) that lays out a panel of its own in the main window, and the
// interface object and tables through which it drives the main toolbar and
// the menu.
#pragma once

#include <windows.h>

// The command index of a main-window command id; -1 when it has none.
int FindUIIndexOfCommand(int command);
// 1 when `flag` is 0, else 0.
int InvertFlag(int ignored, int flag);
// The main toolbar command of button index 0-29; -1 outside.
int ToolbarCommandIdFromIndex(int index);
int FindToolbarButtonIndex(int command);

// The extension's two operations the main window uses; 0 (not handled)
// when the application has no extension.
int UIExtensionHandleCommand(int indexOrId, int code);
int UIExtensionHandleMenuInit(HMENU menu);
