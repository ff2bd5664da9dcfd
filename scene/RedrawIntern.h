// The redraw's own helpers, shared by Redraw.cpp (the passes) and
// RedrawLayers.cpp (display callbacks, ghosts, node layer flags).
#pragma once

#include <baskel/Tab.h>
#include <orvane/Interval.h>
#include <orvane/Reference.h>
#include <tessal/Box2.h>
#include <tessal/Box3.h>

#include <windows.h>

class GraphicsWindow;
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

// While it lives, the viewport's window draws only inside `rect` (right and
// bottom excluded, as the clear of the rectangle before the layer): a layer
// drawn over part of a view changes nothing outside the part it cleared.
// A grid drawn over the whole view would otherwise cover, outside the
// damage, what was drawn over it and what no pass draws again there (the
// world axis tripod in the corner, the view's label).
class LayerClip {
  public:
    LayerClip(Viewport* vp, const RECT& rect);
    ~LayerClip();
    LayerClip(const LayerClip&) = delete;
    LayerClip& operator=(const LayerClip&) = delete;

  private:
    GraphicsWindow* m_gw;
};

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
// Adds the area of every background display callback marked for redraw in
// the viewport to its background damage: a background pass draws only
// inside its damage, and such a callback (one that moved or changed) is
// drawn whole.
void DamageBackgroundCallbacksToRedraw(Viewport* vp, TimeValue t);
void MarkForegroundForRedraw(BYTE bits);
void MarkBackgroundForRedraw(BYTE bits);
// The screen area of the foreground nodes and foreground callbacks.
Box2 GetForegroundRect(Viewport* vp, TimeValue t);
// The scene's bounding box for a viewport at a time.
Box3 SceneBoundBox(TimeValue t, Viewport* vp);
