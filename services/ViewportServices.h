// What other folders call in the viewports.  Until this folder has its own
// code, every call goes to a replaceable service set: the installed one when
// there is one, else a neutral set that does nothing and answers 0, -1 for
// "no slot" or null.  Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/Interval.h>

#include <windows.h>

class Box3;
class Viewport;
struct ViewPanelGhosting;

class INode;
class Point3;

class ViewportServices {
  public:
    virtual ~ViewportServices() = default;

    // The active layout slot of the viewport panel, -1 when none.
    virtual int GetActiveViewportIndex() { return -1; }
    // The window of a layout slot; null when there is none.
    virtual HWND GetViewportWindow(int) { return nullptr; }

    // ---- the nodes' frozen and selected answers ----
    // The view panel's frozen-drawing switch: while on, every node answers
    // frozen and none answers selected.
    virtual BOOL IsFrozenDrawing() { return FALSE; }

    // ---- the scene's redraw of the views ----
    // A redraw pass of the panel: StartRedrawTimer clears the counters,
    // NextViewportToRedraw yields the active viewport first, then the enabled
    // inactive ones, and null at the end or when the pass was interrupted.
    virtual void StartRedrawTimer(int /*kind*/) {}
    virtual Viewport* NextViewportToRedraw() { return nullptr; }
    virtual void EndRedrawTimer(int /*kind*/) {}
    // The 3D viewports of the current layout; viewport i is in slot i.
    virtual int GetNumViewports() { return 0; }
    virtual Viewport* GetLayoutViewport(int /*index*/) { return nullptr; }
    virtual Viewport* GetActiveViewport() { return nullptr; }
    virtual void UpdateViewportLabel(Viewport*) {}
    // The panel's ghosting settings; null while there is no panel.
    virtual ViewPanelGhosting* GetViewPanelGhosting() { return nullptr; }
    // Makes the label display callback report the whole viewport.
    virtual void SetLabelDisplayFullRect(int /*on*/) {}
    // View references: recompute the view from what the viewport follows.
    virtual void CameraRefUpdateView(Viewport*) {}
    virtual void SpotRefUpdateView(Viewport*) {}
    virtual void GridViewRefUpdateView(Viewport*) {}
    virtual void ShapeViewRefUpdateView(Viewport*) {}
    // True when no full foreground redraw is pending.
    virtual BOOL IsViewportValid(Viewport*) { return FALSE; }
    // Marks the foreground for a full redraw, the background too when
    // foregroundOnly is 0.
    virtual void InvalidateViewport(Viewport*, int /*foregroundOnly*/) {}
    // Shows (invalidates) a rectangle of the viewport's window.
    virtual void InvalidateViewportRect(Viewport*, const RECT*) {}
    virtual void GetViewportRect(Viewport*, RECT* rect)
    {
        if (rect)
            SetRectEmpty(rect);
    }
    virtual void ClearViewportRect(Viewport*, const RECT*) {}
    // Damage rectangles: the foreground's and the background's.
    virtual void AddViewportDamageRect(Viewport*, const RECT*) {}
    virtual void AddViewportBkgDamageRect(Viewport*, const RECT*) {}
    virtual BOOL GetViewportDamageRect(Viewport*, RECT*) { return FALSE; }
    virtual BOOL GetViewportBkgDamageRect(Viewport*, RECT*) { return FALSE; }
    virtual BOOL HasViewportDamage(Viewport*) { return FALSE; }
    virtual BOOL HasViewportBkgDamage(Viewport*) { return FALSE; }
    virtual void ClearViewportDamage(Viewport*) {}
    virtual void ClearViewportBkgDamage(Viewport*) {}
    // The frame cache: a saved copy of the background layer.
    virtual BOOL ViewportCanCacheFrame(Viewport*) { return FALSE; }
    virtual BOOL ViewportCanCacheDepth(Viewport*) { return FALSE; }
    virtual void SaveViewportFrame(Viewport*) {}
    virtual BOOL RestoreViewportFrame(Viewport*, const RECT*) { return FALSE; }
    virtual BOOL IsViewportFrameCacheInvalid(Viewport*) { return FALSE; }
    virtual void InvalidateViewportFrameCache(Viewport*) {}
    virtual void TestViewportFrameCache(Viewport*) {}
    // The background image: its frame at a time (-1 none), and whether
    // loading that frame changed what is shown.
    virtual int GetBkgFrameAtTime(Viewport*, TimeValue) { return -1; }
    virtual BOOL UpdateViewportBackground(Viewport*, int /*frame*/) { return FALSE; }
    virtual void FitClipPlanesToBox(Viewport*, const Box3&) {}
    // Around one redraw: the display level (0 full quality) from the
    // measured times, the graphics window's set-up and the finish.
    virtual int ChooseDegradeLevel(Viewport*, int /*kind*/) { return 0; }
    virtual void PrepareViewportRedraw(Viewport*, int /*kind*/) {}
    virtual void EndViewportRedraw(Viewport*, int /*finish*/) {}
    virtual void ResetDegradeTimes(Viewport*) {}

    // ---- the nodes' display walk, hit tests and screen rectangles ----
    // True when the viewport looks through the node (its camera or light).
    virtual BOOL CameraRefUsesNode(Viewport*, INode*) { return FALSE; }
    // True when the user interrupted the viewport's redraw; the walk then
    // ends it with AbortViewportRedraw.
    virtual BOOL ViewportCheckForInterrupt(Viewport*) { return FALSE; }
    virtual void AbortViewportRedraw(Viewport*) {}
    // True when the viewport draws transparent nodes in a second pass.
    virtual BOOL IsTransparencyBlocking(Viewport*) { return FALSE; }
    // The render flags a selected node draws with in this viewport.
    virtual DWORD GetViewportSelectionRenderFlags(Viewport*) { return 0; }
    // The panel's option that draws ghosts as wireframe.
    virtual BOOL GetGhostInWireframe() { return FALSE; }
    // Maps a point in view space to screen pixels (x, y).
    virtual void ViewportMapViewToScreen(Viewport*, const Point3&, float* xy) { xy[0] = xy[1] = 0.0f; }
};

inline ViewportServices& GetViewportServices()
{
    return ServiceSet<ViewportServices>::Get();
}

inline void InstallViewportServices(ViewportServices* services)
{
    ServiceSet<ViewportServices>::Install(services);
}

int GetActiveViewportIndex();
HWND GetViewportWindow(int slot);
BOOL IsFrozenDrawing();

// ---- the scene's redraw of the views ----
void StartRedrawTimer(int kind);
Viewport* NextViewportToRedraw();
void EndRedrawTimer(int kind);
int GetNumViewports();
Viewport* GetLayoutViewport(int index);
Viewport* GetActiveViewport();
void UpdateViewportLabel(Viewport* vp);
ViewPanelGhosting* GetViewPanelGhosting();
void SetLabelDisplayFullRect(int on);
void CameraRefUpdateView(Viewport* vp);
void SpotRefUpdateView(Viewport* vp);
void GridViewRefUpdateView(Viewport* vp);
void ShapeViewRefUpdateView(Viewport* vp);
BOOL IsViewportValid(Viewport* vp);
void InvalidateViewport(Viewport* vp, int foregroundOnly);
void InvalidateViewportRect(Viewport* vp, const RECT* rect);
void GetViewportRect(Viewport* vp, RECT* rect);
void ClearViewportRect(Viewport* vp, const RECT* rect);
void AddViewportDamageRect(Viewport* vp, const RECT* rect);
void AddViewportBkgDamageRect(Viewport* vp, const RECT* rect);
BOOL GetViewportDamageRect(Viewport* vp, RECT* rect);
BOOL GetViewportBkgDamageRect(Viewport* vp, RECT* rect);
BOOL HasViewportDamage(Viewport* vp);
BOOL HasViewportBkgDamage(Viewport* vp);
void ClearViewportDamage(Viewport* vp);
void ClearViewportBkgDamage(Viewport* vp);
BOOL ViewportCanCacheFrame(Viewport* vp);
BOOL ViewportCanCacheDepth(Viewport* vp);
void SaveViewportFrame(Viewport* vp);
BOOL RestoreViewportFrame(Viewport* vp, const RECT* rect);
BOOL IsViewportFrameCacheInvalid(Viewport* vp);
void InvalidateViewportFrameCache(Viewport* vp);
void TestViewportFrameCache(Viewport* vp);
int GetBkgFrameAtTime(Viewport* vp, TimeValue t);
BOOL UpdateViewportBackground(Viewport* vp, int frame);
void FitClipPlanesToBox(Viewport* vp, const Box3& box);
int ChooseDegradeLevel(Viewport* vp, int kind);
void PrepareViewportRedraw(Viewport* vp, int kind);
void EndViewportRedraw(Viewport* vp, int finish);
void ResetDegradeTimes(Viewport* vp);

// ---- the nodes' display walk, hit tests and screen rectangles ----
BOOL CameraRefUsesNode(Viewport* vp, INode* node);
BOOL ViewportCheckForInterrupt(Viewport* vp);
void AbortViewportRedraw(Viewport* vp);
BOOL IsTransparencyBlocking(Viewport* vp);
DWORD GetViewportSelectionRenderFlags(Viewport* vp);
BOOL GetGhostInWireframe();
void ViewportMapViewToScreen(Viewport* vp, const Point3& p, float* xy);
