// What the stack calls in the parts of this subsystem that are not written
// yet.  Each reports once on the debug output that it did nothing.
#pragma once

#include <windows.h>

// ---- render region edit ----
void RenderRegionEditEnter();
void RenderRegionEditExit();
