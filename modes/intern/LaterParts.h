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

// ---- navigation control panel, arc-rotate gizmo, render region edit ----
// The navigation panel's button state and cursor, and the kind of view of
// the active viewport (0 other, 1 camera, 2 light).
void SetViewControlButtonState(int button, int state);
HCURSOR GetNavigationCursor(int button);
int GetViewControlViewportKind();
BOOL GetUseOrbit();
void EnableArcRotateGizmo(int on);
void RenderRegionEditEnter();
void RenderRegionEditExit();
