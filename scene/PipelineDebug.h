// What the Debug menu opens of the scene model: the live listing of the
// selected nodes' object pipelines, the pipeline timer window, and the
// switch of the selected nodes' links ("Show sel Bones", "Hide sel Bones").
#pragma once

void ShowDebugPipelineDialog();
void ShowPipelineTimerDialog();
// Shows (1) or hides (0) the links of every selected node, then redraws.
void SetSelectionDisplayFlag(int on);
