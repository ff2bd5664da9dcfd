// Zoom extents: frames the scene, or the selection, in the active viewport
// or in all of them, and frames a given world box.  Perspective user views
// move so the box fills a fixed share of the view; orthographic, grid and
// shape views zoom to the rectangle the objects cover; camera and light
// views are left alone.  Each changed viewport gets one view undo step.
#pragma once

#include <tessal/Box2.h>
#include <tessal/Box3.h>

#include <windows.h>

class Viewport;

void ZoomExtentsNow(BOOL allViews, BOOL skipPerspective);
void ZoomToBoundsNow(BOOL allViews, const Box3& box);
// The use-selection choice of the pass under way, 0 outside a pass; the
// nodes' box code reads it.
BOOL GetCurrentExtUseSelSetNow();
void SetCurrentExtUseSelSetNow(BOOL on);

// The union of the screen rectangles (x0, y0, x1, y1; empty when x0 > x1)
// and of the world boxes of the nodes that count.
void GetSceneScreenBox(Viewport* vp, BOOL useSelection, float box[4]);
Box3 GetSceneWorldBox(Viewport* vp, BOOL useSelection);
