#include <services/ViewportServices.h>

#include <tessal/Box3.h>

// ---- viewport panel: its slots, its viewports and its settings ----

int GetActiveViewportIndex()
{
    return GetViewportServices().GetActiveViewportIndex();
}

HWND GetViewportWindow(int slot)
{
    return GetViewportServices().GetViewportWindow(slot);
}

int GetNumViewports()
{
    return GetViewportServices().GetNumViewports();
}

Viewport* GetLayoutViewport(int index)
{
    return GetViewportServices().GetLayoutViewport(index);
}

Viewport* GetActiveViewport()
{
    return GetViewportServices().GetActiveViewport();
}

BOOL IsFrozenDrawing()
{
    return GetViewportServices().IsFrozenDrawing();
}

ViewPanelGhosting* GetViewPanelGhosting()
{
    return GetViewportServices().GetViewPanelGhosting();
}

BOOL GetGhostInWireframe()
{
    return GetViewportServices().GetGhostInWireframe();
}

HWND GetViewPanelWindow()
{
    return GetViewportServices().GetViewPanelWindow();
}

int FindFocusedHostedIndex()
{
    return GetViewportServices().FindFocusedHostedIndex();
}

HWND GetHostedWindow(int slot)
{
    return GetViewportServices().GetHostedWindow(slot);
}

// ---- redraw pass: the viewports in pass order ----

void StartRedrawTimer(int kind)
{
    GetViewportServices().StartRedrawTimer(kind);
}

Viewport* NextViewportToRedraw()
{
    return GetViewportServices().NextViewportToRedraw();
}

void EndRedrawTimer(int kind)
{
    GetViewportServices().EndRedrawTimer(kind);
}

// ---- redraw steps and adaptive degradation ----

int ChooseDegradeLevel(Viewport* vp, int kind)
{
    return GetViewportServices().ChooseDegradeLevel(vp, kind);
}

void PrepareViewportRedraw(Viewport* vp, int kind)
{
    GetViewportServices().PrepareViewportRedraw(vp, kind);
}

void EndViewportRedraw(Viewport* vp, int finish)
{
    GetViewportServices().EndViewportRedraw(vp, finish);
}

void ResetDegradeTimes(Viewport* vp)
{
    GetViewportServices().ResetDegradeTimes(vp);
}

BOOL ViewportCheckForInterrupt(Viewport* vp)
{
    return GetViewportServices().ViewportCheckForInterrupt(vp);
}

void AbortViewportRedraw(Viewport* vp)
{
    GetViewportServices().AbortViewportRedraw(vp);
}

BOOL IsTransparencyBlocking(Viewport* vp)
{
    return GetViewportServices().IsTransparencyBlocking(vp);
}

DWORD GetViewportSelectionRenderFlags(Viewport* vp)
{
    return GetViewportServices().GetViewportSelectionRenderFlags(vp);
}

// ---- frame cache and damage rectangles ----

BOOL IsViewportValid(Viewport* vp)
{
    return GetViewportServices().IsViewportValid(vp);
}

void InvalidateViewport(Viewport* vp, int foregroundOnly)
{
    GetViewportServices().InvalidateViewport(vp, foregroundOnly);
}

void InvalidateViewportRect(Viewport* vp, const RECT* rect)
{
    GetViewportServices().InvalidateViewportRect(vp, rect);
}

void GetViewportRect(Viewport* vp, RECT* rect)
{
    GetViewportServices().GetViewportRect(vp, rect);
}

void ClearViewportRect(Viewport* vp, const RECT* rect)
{
    GetViewportServices().ClearViewportRect(vp, rect);
}

void AddViewportDamageRect(Viewport* vp, const RECT* rect)
{
    GetViewportServices().AddViewportDamageRect(vp, rect);
}

void AddViewportBkgDamageRect(Viewport* vp, const RECT* rect)
{
    GetViewportServices().AddViewportBkgDamageRect(vp, rect);
}

BOOL GetViewportDamageRect(Viewport* vp, RECT* rect)
{
    return GetViewportServices().GetViewportDamageRect(vp, rect);
}

BOOL GetViewportBkgDamageRect(Viewport* vp, RECT* rect)
{
    return GetViewportServices().GetViewportBkgDamageRect(vp, rect);
}

BOOL HasViewportDamage(Viewport* vp)
{
    return GetViewportServices().HasViewportDamage(vp);
}

BOOL HasViewportBkgDamage(Viewport* vp)
{
    return GetViewportServices().HasViewportBkgDamage(vp);
}

void ClearViewportDamage(Viewport* vp)
{
    GetViewportServices().ClearViewportDamage(vp);
}

void ClearViewportBkgDamage(Viewport* vp)
{
    GetViewportServices().ClearViewportBkgDamage(vp);
}

BOOL ViewportCanCacheFrame(Viewport* vp)
{
    return GetViewportServices().ViewportCanCacheFrame(vp);
}

BOOL ViewportCanCacheDepth(Viewport* vp)
{
    return GetViewportServices().ViewportCanCacheDepth(vp);
}

void SaveViewportFrame(Viewport* vp)
{
    GetViewportServices().SaveViewportFrame(vp);
}

BOOL RestoreViewportFrame(Viewport* vp, const RECT* rect)
{
    return GetViewportServices().RestoreViewportFrame(vp, rect);
}

BOOL IsViewportFrameCacheInvalid(Viewport* vp)
{
    return GetViewportServices().IsViewportFrameCacheInvalid(vp);
}

void InvalidateViewportFrameCache(Viewport* vp)
{
    GetViewportServices().InvalidateViewportFrameCache(vp);
}

void TestViewportFrameCache(Viewport* vp)
{
    GetViewportServices().TestViewportFrameCache(vp);
}

// ---- projection ----

void ViewportMapViewToScreen(Viewport* vp, const Point3& p, float* xy)
{
    GetViewportServices().ViewportMapViewToScreen(vp, p, xy);
}

void FitClipPlanesToBox(Viewport* vp, const Box3& box)
{
    GetViewportServices().FitClipPlanesToBox(vp, box);
}

// ---- camera, spot, grid and shape views ----

BOOL CameraRefUsesNode(Viewport* vp, INode* node)
{
    return GetViewportServices().CameraRefUsesNode(vp, node);
}

void CameraRefUpdateView(Viewport* vp)
{
    GetViewportServices().CameraRefUpdateView(vp);
}

void SpotRefUpdateView(Viewport* vp)
{
    GetViewportServices().SpotRefUpdateView(vp);
}

void GridViewRefUpdateView(Viewport* vp)
{
    GetViewportServices().GridViewRefUpdateView(vp);
}

void ShapeViewRefUpdateView(Viewport* vp)
{
    GetViewportServices().ShapeViewRefUpdateView(vp);
}

// ---- background image ----

int GetBkgFrameAtTime(Viewport* vp, TimeValue t)
{
    return GetViewportServices().GetBkgFrameAtTime(vp, t);
}

BOOL UpdateViewportBackground(Viewport* vp, int frame)
{
    return GetViewportServices().UpdateViewportBackground(vp, frame);
}

// ---- viewport overlays: the label ----

void UpdateViewportLabel(Viewport* vp)
{
    GetViewportServices().UpdateViewportLabel(vp);
}

void SetLabelDisplayFullRect(int on)
{
    GetViewportServices().SetLabelDisplayFullRect(on);
}

// ---- viewport dialogs ----

int ShowViewportConfigDialog(HWND owner, HINSTANCE instance)
{
    return GetViewportServices().ShowViewportConfigDialog(owner, instance);
}

void ShowAddDefaultLightsDialog()
{
    GetViewportServices().ShowAddDefaultLightsDialog();
}

// ---- web browser ----

void OpenInWebBrowser(const char* address)
{
    GetViewportServices().OpenInWebBrowser(address);
}

// ---- viewport panel and navigation panel: windows and layout ----

ViewPanel* NewViewPanel(HWND parent, DWORD style)
{
    return GetViewportServices().NewViewPanel(parent, style);
}

void ViewPanelMove(int x, int y, int width, int height)
{
    GetViewportServices().ViewPanelMove(x, y, width, height);
}

ViewControlPanel* NewViewControlPanel(HWND parent, DWORD style)
{
    return GetViewportServices().NewViewControlPanel(parent, style);
}

HWND ViewControlPanelGetWindow()
{
    return GetViewportServices().ViewControlPanelGetWindow();
}

void MoveViewControlPanel(int x, int y, int width, int height)
{
    GetViewportServices().MoveViewControlPanel(x, y, width, height);
}
