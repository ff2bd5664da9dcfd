// The arc-rotate gizmo: the circle with four handles the active viewport
// shows while the view is rotated about its centre, which part of it lies
// under a point and the cursor shown there.
#pragma once

#include <windows.h>

class SceneDisplayCallback;

// Hit codes.
constexpr int kArcRotateInside = 0;
constexpr int kArcRotateOutside = -1;
constexpr int kArcRotateSideHandle = 3;
constexpr int kArcRotateTopHandle = 6;

SceneDisplayCallback* GetArcRotateGizmoDisplay();
void EnableArcRotateGizmoDisplay(int on);
int IsArcRotateGizmoDisplayEnabled();
// 0 none, 1 the left and right handles, 2 the top and bottom ones.
void SetArcRotateGizmoHighlightPair(int highlight);
// Against the centre and radius of the last area query.
int ArcRotateGizmoHitTest(int x, int y);
HCURSOR ArcRotateGizmoCursor(int x, int y);
