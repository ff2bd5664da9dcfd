// What the stack calls in the parts of this subsystem that are not written
// yet: the transform type-in.  Each reports once on the debug output that it did
// nothing.
#pragma once

#include <windows.h>

void UpdateTransformTypeIn();

// ---- drop placement (the selection subsystem's drag of dropped objects) ----
class MouseCallBack;
class IPoint2;
void BeginDropPlacement(MouseCallBack* callback, BYTE on);
void EndDropPlacement(MouseCallBack* callback);
int DropPlaceMouseProc(MouseCallBack* callback, HWND hwnd, int msg, int point, int flags, IPoint2 m);

// ---- arc-rotate gizmo, render region edit ----
void EnableArcRotateGizmo(int on);
void RenderRegionEditEnter();
void RenderRegionEditExit();
