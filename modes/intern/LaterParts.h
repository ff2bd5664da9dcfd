// What the stack calls in the parts of this subsystem that are not written
// yet: the mode-stack window and the
// transform type-in.  Each reports once on the debug output that it did
// nothing.
#pragma once

void FillModeStackWindow();
void UpdateTransformTypeIn();

#include <tessal/Matrix3.h>

#include <windows.h>

class Viewport;

// The axis tripod drawer and its screen rectangle (the scene model's);
// until they exist nothing is drawn and the rectangle is empty.
void DrawGizmoTripod(Viewport* vp, const Matrix3& tm, DWORD flags, float size);
void GizmoTripodRect(Viewport* vp, const Matrix3& tm, float size, RECT& rect);
