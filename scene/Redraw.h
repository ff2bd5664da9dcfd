// The redraw of the views: the one pass that brings every viewport up to
// date, the per-viewport redraw, the scene's display callbacks, the command
// mode's redraw handler and the callbacks run after each pass.
//
// A viewport is drawn in two layers.  The background layer (nodes flagged
// NODE_IN_BACKGROUND, display callbacks that are not foreground) can be kept
// in the viewport's frame cache; the foreground layer (nodes flagged
// NODE_FOREGROUND, foreground callbacks) is drawn over the restored
// background on every interactive step.  The redraw handler of the current
// command mode decides which nodes are foreground; a new or invalid handler
// costs one complete redraw that splits the scene again.
//
// Main thread only.  RedrawSceneViews is not re-entrant: a request made
// while a pass runs (from a display callback, a pumped message, a redraw
// callback) is dropped, not queued.
#pragma once

#include <orvane/AppServices.h>
#include <orvane/Interval.h>

#include <windows.h>

class SceneDisplayCallback;
class Viewport;

// Redraw kinds, the argument of RedrawSceneViews and SceneRedrawViewport.
// Kinds 0 and 4 draw in one pass; 2 and 8 draw in layers, 8 even when
// nothing about the viewport changed; any other kind only clears the
// viewport's redraw bit.
constexpr int kRedrawKindFull = 0;
constexpr int kRedrawKindInteractive = 2;
constexpr int kRedrawKindEnd = 4;
constexpr int kRedrawKindForced = 8;

// Draw flags handed to the node tree display and to display callbacks.
constexpr int kDrawForeground = 0x2;
constexpr int kDrawBackground = 0x4;
constexpr int kDrawAllInOne = 0x8;
constexpr int kDrawDegraded = 0x10;
constexpr int kDrawForegroundDegraded = kDrawForeground | kDrawDegraded;

// The resource id of the cursor shown during long redraws.
constexpr int kRedrawWaitCursorId = 146;

// Called for each viewport of the layout; 0 stops the walk.
class LayoutViewportCallback {
  public:
    virtual int Proc(Viewport* vp) = 0;

  protected:
    ~LayoutViewportCallback() = default;
};

// The redraw entry (the scene services' RedrawViews reaches it).
void RedrawSceneViews(TimeValue t, int kind);
// Redraws one viewport; other subsystems call it directly too.
void SceneRedrawViewport(Viewport* vp, TimeValue t, int kind);

// Installs the command mode's handler; answers the previous one.  The
// last-used handler is kept, so reinstalling it does not force a split.
SceneRedrawHandler* SetSceneRedrawHandler(SceneRedrawHandler* handler);
// When `handler` is current, makes `replacement` current; then forgets the
// last-used handler, so the next handler starts with a complete redraw.
void ClearSceneRedrawHandler(SceneRedrawHandler* handler, SceneRedrawHandler* replacement);

// Display callbacks before (post 0) or after (post nonzero) the node tree.
// Adding answers 1, also when the callback is already there; removing
// answers 1 when it was found.
int AddSceneDisplayCallback(int post, SceneDisplayCallback* callback);
int RemoveSceneDisplayCallback(int post, SceneDisplayCallback* callback);

// Callbacks run with the application interface after every complete pass.
void AddRedrawViewsCallback(RedrawViewsCallback* callback);
void RemoveRedrawViewsCallback(RedrawViewsCallback* callback);

// The scene's per-viewport redraw bits.
void AddSceneRedrawFlags(BYTE bits);
void ClearSceneRedrawFlags(BYTE bits);
BOOL IsSceneRedrawFlagClear(BYTE bits);

// 0xFF when every viewport is to be redrawn (displayWord bit 0x1); else a
// bit for every layout viewport whose render mode has its 0x1 bit clear.
BYTE GetViewportRedrawMask();
// Answers 0 when the callback stopped the walk, else the viewport count.
int EnumLayoutViewports(LayoutViewportCallback* callback);
// The viewport panel's active viewport; null without a panel.
Viewport* GetAppActiveViewport();
// The cursor shown while a complete redraw runs, loaded once.
HCURSOR GetRedrawWaitCursor();
