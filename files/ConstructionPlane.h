// The construction plane: the plane new objects are built on and mouse
// points are projected to, as a transform from plane space to world space.
// files/ answers it for the scene-file services (GetConstructionPlaneTM,
// GetActiveConstructionTM).
#pragma once

#include <tessal/Matrix3.h>

class Viewport;

// The active grid's plane when a grid is active; else, in a fixed parallel
// view (not a user or camera view), the view plane through the world
// origin; otherwise the world's XY plane (the identity).  A null viewport
// answers the identity.
Matrix3 ConstructionPlaneOfViewport(Viewport* vp);
// The same for the application's active viewport; the identity when there
// is none.
Matrix3 ActiveConstructionPlane();
// True when the active viewport sees its plane edge-on: a perspective eye
// in the plane, or a parallel view along it (within 0.001).
bool ActiveConstructionPlaneEdgeOn();
