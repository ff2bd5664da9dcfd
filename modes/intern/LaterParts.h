// What the stack calls in the parts of this subsystem that are not written
// yet: the mode-stack window and the
// transform type-in.  Each reports once on the debug output that it did
// nothing.
#pragma once

void FillModeStackWindow();
void UpdateTransformTypeIn();
