// What the stack calls in the parts of this subsystem that are not written
// yet: the per-mode transform state, the mode-stack window and the
// transform type-in.  Each reports once on the debug output that it did
// nothing.
#pragma once

void XformSaveModeState(int selectionCount);
void XformRestoreModeState(int selectionCount, int force);
void FillModeStackWindow();
void UpdateTransformTypeIn();
void CreateModeSelDependency();
void DestroyModeSelDependency();
