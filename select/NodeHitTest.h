// Hit-testing the scene's nodes in a viewport: the walk that fills the
// viewport's node hit table, and the one-point test the command modes, the
// application interface and the hide-by-hit tools ask for a node under the
// cursor.  The viewport's current hit is the closest node, or, for repeated
// clicks at one spot, the next one along (see Viewport::GetCurrentNodeHit).
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

class HitNodeFilter;
class INode;
class IPoint2;
class Viewport;

namespace Selection {

// The viewport of a window (its label or graphics window), or null when the
// window is no viewport's.
Viewport* ViewportOfWindow(HWND window);

// Empties the viewport's node hits, then hit-tests every node of the scene
// at t with the region `type` over `points` (one point, two corners, or a
// fence ended by a point with negative x), the application's crossing
// setting, `flags` and the optional filter.  True when some node was hit.
BOOL HitTestViewportNodes(Viewport* vp, TimeValue t, int type, int flags, IPoint2* points, HitNodeFilter* filter);

// The viewport's current hit after a point hit test at (x, y) of the window;
// null, touching no hit table, when the window is no viewport's.
INode* HitNodeAtPoint(HWND window, TimeValue t, int x, int y, int flags, HitNodeFilter* filter);

} // namespace Selection
