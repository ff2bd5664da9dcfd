// What the stack calls in the parts of this subsystem that are not written
// yet.  Each reports once on the debug output that it did nothing.
#pragma once

#include <windows.h>

// ---- arc-rotate gizmo, render region edit ----
void EnableArcRotateGizmo(int on);
void RenderRegionEditEnter();
void RenderRegionEditExit();
