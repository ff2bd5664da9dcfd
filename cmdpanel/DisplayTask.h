// The Display task: the command panel task whose pages hide, freeze and
// set the display properties of the selected nodes, hide whole categories
// and switch display filters.  The frame makes it once with NewDisplayTask.
// It adds no operations of its own to the task interface.
#pragma once

#include <cmdpanel/CommandPanelTask.h>

class DisplayTaskInterface : public CommandPanelTask {};

// The Display task of the panel window `parent`; null when it cannot be made.
CommandPanelTask* NewDisplayTask(HWND parent);
