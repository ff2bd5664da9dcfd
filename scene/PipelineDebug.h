// What the Debug menu opens of the scene model: the live listing of the
// selected nodes' object pipelines, the pipeline timer window, and the
// switch of the selected nodes' links ("Show sel Bones", "Hide sel Bones").
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

class BaseNode;
class PipeListProc;

// Opens the dialog modeless, owned by the main window, or brings the open
// one to the front.
void ShowDebugPipelineDialog();
void ShowPipelineTimerDialog();
// The open dialogs; null while closed.
HWND GetDebugPipelineDialog();
HWND GetPipelineTimerDialog();
// The node's lines of the pipeline listing: its name, its cached world
// state and, for a derived object, the stack.
void ListNodePipeline(BaseNode* node, PipeListProc* lister, TimeValue t);
// Shows (1) or hides (0) the links of every selected node, then redraws.
void SetSelectionDisplayFlag(int on);
