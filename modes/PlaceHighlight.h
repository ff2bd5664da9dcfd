// Place highlight (mode 83491) and align camera (mode 83493), the align
// flyout's two pick-a-face modes.  The user drags over any object while
// the picked point and normal show; place highlight moves the selected
// nodes (a light, say) at every step onto the view direction mirrored
// about the normal, so that the highlight falls on the point, keeping
// their distance from it; align camera moves them at the release onto the
// normal itself, their Z axis along it.  A node with a target keeps
// aiming at the point through its target.  Each drag is one undo step.
#pragma once

#include <tessal/Point3.h>

class CommandMode;
class Viewport;

// A warning without a selection (the flyout's button released), else the
// mode.
void PlaceHighlightCommandRun();
void AlignCameraCommandRun();
CommandMode* GetPlaceHighlightMode();
CommandMode* GetAlignCameraMode();

// The view direction from `point` mirrored about the unit `normal`: the
// direction the highlight's light lies in.  A normal parallel to the view
// gives the view direction itself.
Point3 HighlightDirection(const Viewport& vp, const Point3& point, const Point3& normal);
// Moves the selected nodes onto the line from `point` along `direction`
// at their distance from it, their Z axis along it (a node with a target:
// the target goes to the point instead).  Nodes that are another node's
// target are passed over.
void PlaceSelectionOnLine(const Point3& point, const Point3& direction);
