// The redraw's own helpers, shared by Redraw.cpp (the passes) and
// RedrawLayers.cpp (display callbacks, ghosts, node layer flags).
#pragma once

#include <baskel/Tab.h>
#include <orvane/Interval.h>
#include <orvane/Reference.h>
#include <tessal/Box2.h>
#include <tessal/Box3.h>

#include <windows.h>

class SceneDisplayCallback;
class SceneRedrawHandler;
class Viewport;

// Scene displayWord bit: every viewport is redrawn.
constexpr int kDisplayWordRedrawAll = 0x1;
// Render-mode bit of a graphics window that keeps its viewport out of the
// redraw mask.
constexpr DWORD kRndModeSkipRedrawBit = 0x1;

enum class GhostOrder {
    NearestFirst,
    FarthestFirst,
};

// False for null and for the command modes' marker values 1 and 2, which
// name a kind of foreground rather than a handler object.
bool IsCallableHandler(SceneRedrawHandler* handler);

// Recomputes the view from the camera, light, grid or shape it follows.
void UpdateViewReferences(Viewport* vp);
// Makes `rect` the viewport's and its graphics window's update rectangle.
void SetViewportUpdateRect(Viewport* vp, const Box2& rect);

// Runs one table of display callbacks with draw flags; 1 when a callback
// stopped the pass.
int RunDisplayCallbacks(TimeValue t, Viewport* vp, Tab<SceneDisplayCallback*>& table, int flags);
// The scene root's tree display.
void DrawSceneNodes(Viewport* vp, TimeValue t, int flags);
// The selection at neighbouring frames, when the panel's ghosting is on.
void DrawGhosts(Viewport* vp, TimeValue t, int flags, GhostOrder order);

// Node and callback layer flags (the walks skip the root and include the
// xref scenes).
void ClearForegroundFlags();
void SetBackgroundFlags();
bool AnyBackgroundNodeNeedsRedraw(BYTE bits);
// Adds the old place (the stored rectangle) and the new place of every
// background node marked for redraw in the viewport to its background
// damage: the cached background holds such a node where it was (a time
// change moves animated nodes without damaging them).  True when it added
// something.
bool DamageBackgroundNodesToRedraw(Viewport* vp, TimeValue t);
void MarkForegroundForRedraw(BYTE bits);
void MarkBackgroundForRedraw(BYTE bits);
// The screen area of the foreground nodes and foreground callbacks.
Box2 GetForegroundRect(Viewport* vp, TimeValue t);
// The scene's bounding box for a viewport at a time.
Box3 SceneBoundBox(TimeValue t, Viewport* vp);
