// The viewport set's answers for what the viewports show besides the
// scene and for the dialogs around them; the panel's set derives from it.
#pragma once

#include <viewport/intern/BackgroundServices.h>

// Declares the top layer of a chain of service classes, adding to the background layer what the
// viewports show besides the scene: labels, cross hair, clip slider, rotate gizmo, textures and
// shading windows. Callers work through the virtuals overridden here, so the signatures must stay
// in step with the base side. The class declares no data of its own.
class DisplayServices : public BackgroundServices {
  public:
    int SetupGraphicsDriver(HWND parent, int showDialog) override;
    void ShowAddDefaultLightsDialog() override;
    void ShowViewportBkgDialog(HWND owner, HINSTANCE instance) override;
    void ShowViewportColorsDialog(HWND owner, HINSTANCE instance) override;
    void SetViewportBackgroundColor(COLORREF colour) override;
    int DisplayViewportMultiPassEffect(Viewport* vp, int bufferSize, void* buffer) override;
    float GetNonScaleObjSize() override;
    void SetNonScaleObjSize(float size) override;
    void SetSafeFrameMask(int mask) override;

    void RegisterViewportLabelDisplay() override;
    void RegisterCrossHairDisplay() override;
    void RegisterClipSliderDisplay() override;
    void RegisterArcRotateGizmo() override;
    void DrawViewportLabel(Viewport* vp) override;
    void UpdateViewportLabel(Viewport* vp) override;
    void SetLabelDisplayFullRect(int on) override;
    // The mouse handler in ViewportWnd.cpp calls a function of this name before its other steps
    // and takes a nonzero answer to mean that the message is used up.
    int ClipSliderMouse(Viewport* vp, UINT message, int keyFlags, int x, int y) override;
    BOOL GetCrossHairCursor() override;
    void SetCrossHairCursor(BOOL on) override;
    void EnableArcRotateGizmo(int on) override;
    BOOL IsArcRotateGizmoEnabled() override;
    void SetArcRotateGizmoHighlight(int pair) override;
    int HitTestArcRotateGizmo(int x, int y) override;
    HCURSOR GetArcRotateGizmoCursor(int x, int y) override;

    void SetViewportBufferCaching(BOOL on) override;
    BOOL GetViewportsNeedRedraw() override;
    void SetViewportsNeedRedraw(int on) override;
    void ToggleActiveViewportBoxMode() override;

    // Over state the panel and the viewport records already hold.
    BOOL IsFrozenDrawing() override;
    void ReleaseViewportTextures() override;
    // The texture is known to the caller only by the int returned here, which is what
    // FreeViewportTexture takes.
    int CreateViewportTexture(BITMAPINFO* dib) override;
    void FreeViewportTexture(int handle) override;
    // The result goes through `xy`, a bare pointer whose size the compiler cannot check, so the
    // caller must provide room for both coordinates.
    void ViewportMapViewToScreen(Viewport* vp, const Point3& p, float* xy) override;
    void SetViewportDisplayLevel(Viewport* vp, int level) override;
    void SetViewportTransparencyLevel(Viewport* vp, float level) override;
    void SetViewportSecondRedrawFlag(Viewport* vp, int on) override;
    BOOL GetActiveViewportLightFlags(BOOL* oneLight, BOOL* defaultLights) override;
    void ResetGridView(Viewport* vp) override;
    const char* GetViewportName(Viewport* vp) override;
    void RemoveSlotWindow(int slot) override;

    void OpenInWebBrowser(const char* document) override;

    BOOL AskCloseExistingLiveShade() override;
    // The pointer returned here is what the handle, begin-render, is-rendering and delete calls
    // take. A caller must drop it after DeleteLiveShadeWindow.
    LiveShadeWindow* CreateLiveShadeWindow(HWND parent, int style, int hostSerial) override;
    HWND GetLiveShadeWindowHandle(LiveShadeWindow* window) override;
    void LiveShadeBeginRender(LiveShadeWindow* window) override;
    void DeleteLiveShadeWindow(LiveShadeWindow* window) override;
    LiveShadeWindow* GetLiveShadeWindow() override;
    BOOL LiveShadeIsRendering(LiveShadeWindow* window) override;
    void OpenLiveShadeInActiveViewport(int start) override;
    BaseInterface* GetLiveShadeInterface() override;
};
