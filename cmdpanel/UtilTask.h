// The Utilities task's factory; the frame calls it with the tab control as
// parent.  The task itself is cmdpanel/intern/UtilTask.h.
#pragma once

#include <cmdpanel/CommandPanelTask.h>

#include <windows.h>

CommandPanelTask* NewUtilTask(HWND parent);
