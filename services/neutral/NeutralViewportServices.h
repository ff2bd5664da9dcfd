// The neutral answers of the viewport services: what answers before the owner is
// installed at start-up, and the base every test double derives from.
#pragma once

#include <services/ViewportServices.h>

// Holds no data, so no setter here changes what a getter later returns: after
// SetNonScaleObjSize(5.0f), GetNonScaleObjSize() still gives 1.0f. Each body runs NEUTRAL_ANSWER()
// first; what follows, if anything, returns a fixed value, passes an input back, fills an output
// or, in SetSlotWindow(), deletes the argument. A double that needs remembered state must add the
// field and override both setter and getter. An override replaces the whole body, NEUTRAL_ANSWER()
// included, unless it calls this class's method.
class NeutralViewportServices : public ViewportServices {
  public:
    // The body is in NeutralViewportServices.cpp, so a program that creates this class or a double
    // derived from it has to link that file.
    ~NeutralViewportServices() override;

    // ---- viewport panel: its slots, its viewports and its settings ----
    int GetActiveViewportIndex() override
    {
        NEUTRAL_ANSWER();
        // -1 rather than 0, so the answer can't pass for the first element of an array. It agrees
        // with the null from GetActiveViewport() and the count of 0 below.
        return -1;
    }
    HWND GetViewportWindow(int) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // A loop that runs i from 0 while i < GetNumViewports() makes no pass, so it never reaches
    // GetLayoutViewport(). A double that raises the count must override GetLayoutViewport() too,
    // as that gives null for every index.
    int GetNumViewports() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    Viewport* GetLayoutViewport(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    Viewport* GetActiveViewport() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL IsFrozenDrawing() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    ViewPanelGhosting* GetViewPanelGhosting() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL GetGhostInWireframe() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetGhostInWireframe(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    int GetViewportLightAttenuation() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void SetViewportLightAttenuation(int /*on*/) override { NEUTRAL_ANSWER(); }
    HWND GetViewPanelWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The -1 may go straight into GetHostedWindow(), which ignores its argument and returns null.
    // An override of GetHostedWindow() that indexes a table has to handle the -1 itself.
    int FindFocusedHostedIndex() override
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    HWND GetHostedWindow(int) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void SetActiveSlotKind(int /*kind*/) override { NEUTRAL_ANSWER(); }
    void SetActiveViewType(int /*type*/) override { NEUTRAL_ANSWER(); }
    // Answers 0 without looking at vp, whereas GetActiveViewType() answers -1. The two constants
    // are independent, so a double that models a view type has to override both.
    int GetViewportViewType(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    BOOL IsViewLayoutMaximized() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // FALSE for every type, in step with IsViewLayoutMaximized(): no maximized view exists that
    // could be switched.
    BOOL ActivateMaximizedViewType(int /*type*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void UpdateViewControlButtons(int /*kind*/, int /*mode*/) override { NEUTRAL_ANSWER(); }
    HWND GetViewControlPanelWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void SetZoomClickMode(int /*mode*/) override { NEUTRAL_ANSWER(); }
    void SetViewControlButtonState(int /*id*/, int /*pressed*/) override { NEUTRAL_ANSWER(); }
    // A null handle given to the Win32 SetCursor() removes the pointer from the screen, so a
    // caller should test the result before setting it.
    HCURSOR GetNavigationCursor(int /*id*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    int GetViewControlViewportKind() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // May be called at any time and repeatedly, because NewViewControlPanel() creates nothing here
    // that would have to be torn down.
    void DestroyViewControlPanel() override { NEUTRAL_ANSWER(); }

    // ---- view changes the navigation modes make ----
    void RecordViewUndo(Viewport* /*vp*/, int /*phase*/, int /*arg*/) override { NEUTRAL_ANSWER(); }
    void SetViewportZoom(Viewport* /*vp*/, float /*zoom*/, BOOL /*rescale*/) override { NEUTRAL_ANSWER(); }
    void ZoomViewport(Viewport* /*vp*/, float /*factor*/) override { NEUTRAL_ANSWER(); }
    void ZoomViewportToBox2(Viewport* /*vp*/, int /*left*/, int /*top*/, int /*right*/, int /*bottom*/,
                            float /*margin*/) override
    {
        NEUTRAL_ANSWER();
    }
    void ViewportPanBy(Viewport* /*vp*/, int /*dx*/, int /*dy*/) override { NEUTRAL_ANSWER(); }
    // q and pivotOffset refer to the caller's objects, which may be temporaries. An override that
    // needs them after the call must copy them.
    void RotateViewByQuat(Viewport* /*vp*/, const Quat& /*q*/, const Point3& /*pivotOffset*/) override
    {
        NEUTRAL_ANSWER();
    }
    void SetViewportFocalDistance(Viewport* /*vp*/, float /*distance*/) override { NEUTRAL_ANSWER(); }
    void SetViewportFOV(Viewport* /*vp*/, float /*radians*/) override { NEUTRAL_ANSWER(); }

    // ---- one viewport alone: maximize, hosted maximize, preview ----
    void ToggleMaximizeViewport() override { NEUTRAL_ANSWER(); }
    void ToggleMaximizeHostedWindow(int /*serial*/) override { NEUTRAL_ANSWER(); }
    void BeginPreviewLayout(int /*width*/, int /*height*/) override { NEUTRAL_ANSWER(); }
    // No nesting is counted, so an end without a BeginPreviewLayout() has no effect. A double that
    // checks the pairing must keep its own count.
    void EndPreviewLayout() override { NEUTRAL_ANSWER(); }
    // As with the other switches in this group, a save, set and restore sequence runs through: the
    // caller reads FALSE, sets TRUE, then sets FALSE back, and the getter reads FALSE at each
    // point.
    BOOL GetViewportsNoDegrade() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetViewportsNoDegrade(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL GetAdaptiveDegradation() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetAdaptiveDegradation(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL GetViewportBufferCaching() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetViewportBufferCaching(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL GetCrossHairCursor() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetCrossHairCursor(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void ReleaseViewportTextures() override { NEUTRAL_ANSWER(); }
    // The bitmap is neither read nor taken over, so the caller still has to release it. The
    // returned 0 can be passed to FreeViewportTexture(), which ignores its handle.
    int CreateViewportTexture(BITMAPINFO* /*dib*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void FreeViewportTexture(int /*handle*/) override { NEUTRAL_ANSWER(); }
    void ShowViewportColorsDialog(HWND /*owner*/, HINSTANCE /*instance*/) override { NEUTRAL_ANSWER(); }

    // ---- redraw pass: the viewports in pass order ----
    void StartRedrawTimer(int /*kind*/) override { NEUTRAL_ANSWER(); }
    // Null on the first call, so a redraw loop that runs until null ends before it touches a
    // viewport. An override must return null at some point, or such a loop would not end.
    Viewport* NextViewportToRedraw() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void EndRedrawTimer(int /*kind*/) override { NEUTRAL_ANSWER(); }

    // ---- redraw steps and adaptive degradation ----
    int ChooseDegradeLevel(Viewport*, int /*kind*/) override
    {
        NEUTRAL_ANSWER();
        // The same level for every viewport and kind. No time is measured, so StartRedrawTimer(),
        // EndRedrawTimer() and ResetDegradeTimes() have no influence on it.
        return 0;
    }
    void PrepareViewportRedraw(Viewport*, int /*kind*/) override { NEUTRAL_ANSWER(); }
    void EndViewportRedraw(Viewport*, int /*finish*/) override { NEUTRAL_ANSWER(); }
    void ResetDegradeTimes(Viewport*) override { NEUTRAL_ANSWER(); }
    // FALSE lets a redraw that polls this run to its end. A double that exercises the abort path
    // has to return TRUE and also override AbortViewportRedraw() if it wants to see the call take
    // effect.
    BOOL ViewportCheckForInterrupt(Viewport*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void AbortViewportRedraw(Viewport*) override { NEUTRAL_ANSWER(); }
    BOOL IsTransparencyBlocking(Viewport*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // No bit is set, so combining the answer with other flags by OR leaves them as they were: 0x12
    // | 0 is 0x12.
    DWORD GetViewportSelectionRenderFlags(Viewport*) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- frame cache and damage rectangles ----
    BOOL IsViewportValid(Viewport*) override
    {
        NEUTRAL_ANSWER();
        // IsViewportFrameCacheInvalid() is FALSE as well. The two are separate constants and not
        // opposites, so neither answer can be worked out from the other.
        return FALSE;
    }
    void InvalidateViewport(Viewport*, int /*foregroundOnly*/) override { NEUTRAL_ANSWER(); }
    void InvalidateViewportRect(Viewport*, const RECT*) override { NEUTRAL_ANSWER(); }
    void GetViewportRect(Viewport*, RECT* rect) override
    {
        NEUTRAL_ANSWER();
        // A null rect is accepted and skipped. Otherwise all four edges become 0, so right - left
        // and bottom - top are both 0, and a caller that divides by width or height must check for
        // that first.
        if (rect)
            SetRectEmpty(rect);
    }
    void ClearViewportRect(Viewport*, const RECT*) override { NEUTRAL_ANSWER(); }
    void AddViewportDamageRect(Viewport*, const RECT*) override { NEUTRAL_ANSWER(); }
    void AddViewportBkgDamageRect(Viewport*, const RECT*) override { NEUTRAL_ANSWER(); }
    // The RECT is left untouched, so its contents mean nothing after FALSE and the caller must
    // test the result before reading it. GetViewportBkgDamageRect() works the same way.
    BOOL GetViewportDamageRect(Viewport*, RECT*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL GetViewportBkgDamageRect(Viewport*, RECT*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Stays FALSE even straight after AddViewportDamageRect(), which drops its rectangle. This
    // keeps it consistent with GetViewportDamageRect().
    BOOL HasViewportDamage(Viewport*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL HasViewportBkgDamage(Viewport*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void ClearViewportDamage(Viewport*) override { NEUTRAL_ANSWER(); }
    void ClearViewportBkgDamage(Viewport*) override { NEUTRAL_ANSWER(); }
    BOOL ViewportCanCacheFrame(Viewport*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL ViewportCanCacheDepth(Viewport*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SaveViewportFrame(Viewport*) override { NEUTRAL_ANSWER(); }
    // SaveViewportFrame() keeps no pixels, so there is nothing to copy back. On FALSE the caller
    // has to draw the picture itself.
    BOOL RestoreViewportFrame(Viewport*, const RECT*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL IsViewportFrameCacheInvalid(Viewport*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void InvalidateViewportFrameCache(Viewport*) override { NEUTRAL_ANSWER(); }
    void TestViewportFrameCache(Viewport*) override { NEUTRAL_ANSWER(); }

    // ---- construction plane and grid spacing ----
    void GetPointOnConstructionPlane(Viewport*, const IPoint2&, Point3* out) override
    {
        NEUTRAL_ANSWER();
        // Null is allowed for out. The screen point plays no part: (0, 0) and (300, 200) both give
        // the origin.
        if (out)
            *out = Point3(0.0f, 0.0f, 0.0f);
    }
    void SetViewportGridSpacing(Viewport*, float /*spacing*/) override { NEUTRAL_ANSWER(); }
    // The reference is not written, so a caller must either set its variable beforehand or use it
    // only when the result is TRUE.
    BOOL GetActiveViewportGridSpacing(float& /*out*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Writes out on every call, so the caller need not initialise it. Neither screen nor plane is
    // read, which means the result need not lie on the plane: one moved to z = 10 still gives (0,
    // 0, 0).
    void GetPointOnPlane(Viewport*, Point3& out, const float* /*screen*/, const Matrix3& /*plane*/) override
    {
        NEUTRAL_ANSWER();
        out = Point3(0.0f, 0.0f, 0.0f);
    }
    void ViewportSnapPoint(Viewport*, Point3& out, const IPoint2& screenIn, IPoint2& screenOut,
                           const Matrix3* /*plane*/, DWORD /*flags*/) override
    {
        NEUTRAL_ANSWER();
        out = Point3(0.0f, 0.0f, 0.0f);
        // The screen position passes through without snapping while the world point is fixed:
        // screenIn (120, 80) gives screenOut (120, 80) and out (0, 0, 0). Both outputs are set on
        // every call.
        screenOut = screenIn;
    }
    // A drag between two different screen points still gives no displacement: from (10, 10) to
    // (50, 10) the result is 0, with or without snap.
    float ViewExpGetCPDisplacement(Viewport*, const Point3& /*base*/, const Point3& /*direction*/,
                                   const IPoint2& /*screen1*/, const IPoint2& /*screen2*/, BOOL /*snap*/) override
    {
        NEUTRAL_ANSWER();
        return 0.0f;
    }
    float ViewportSnapLength(Viewport*, float length) override
    {
        NEUTRAL_ANSWER();
        // Returned as it came in, with no rounding to a grid: 7.3 stays 7.3 and -2.5 keeps its
        // sign. Returning 0 instead would collapse every length the caller passes through.
        return length;
    }

    // ---- projection ----
    void ViewportMapViewToScreen(Viewport*, const Point3&, float* xy) override
    {
        NEUTRAL_ANSWER();
        // Both elements are written whatever the input point, so xy must point to room for two
        // floats.
        xy[0] = xy[1] = 0.0f;
    }
    void FitClipPlanesToBox(Viewport*, const Box3&) override { NEUTRAL_ANSWER(); }

    // ---- camera, spot, grid and shape views ----
    BOOL CameraRefUsesNode(Viewport*, INode*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void CameraRefUpdateView(Viewport*) override { NEUTRAL_ANSWER(); }
    void SpotRefUpdateView(Viewport*) override { NEUTRAL_ANSWER(); }
    void GridViewRefUpdateView(Viewport*) override { NEUTRAL_ANSWER(); }
    void ShapeViewRefUpdateView(Viewport*) override { NEUTRAL_ANSWER(); }
    void CameraRefDrawHorizon(Viewport*) override { NEUTRAL_ANSWER(); }
    // Reports success for every message and leaves holder as it is. An override that stores target
    // must react by itself to messages that end the target's life.
    RefResult ViewRefChanged(ViewportRefHolder* /*holder*/, RefTargetHandle /*target*/, RefMessage /*message*/) override
    {
        NEUTRAL_ANSWER();
        return REF_SUCCEED;
    }
    // 0 here, although GetViewportFOV() gives a usable angle for the same viewport. A caller that
    // divides by this value or by its tangent has to rule out 0 first.
    float CameraRefGetFOV(Viewport*) override
    {
        NEUTRAL_ANSWER();
        return 0.0f;
    }
    float CameraRefGetTargetDistance(Viewport*) override
    {
        NEUTRAL_ANSWER();
        return 0.0f;
    }
    CameraObject* GetNodeCameraObject(INode*) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The menu gets no entries, so a caller that shows it sees only what it held before the call.
    DWORD FillViewsMenu(HMENU /*menu*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Already null at index 0, so a walk that counts up until null stops at once.
    // GetNthSpotLightNode() behaves the same way.
    INode* GetNthCameraNode(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    INode* GetNthSpotLightNode(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL IsSpotLightObject(Object* /*object*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetCameraView(Viewport* /*vp*/, INode* /*camera*/) override { NEUTRAL_ANSWER(); }
    void SetSpotView(Viewport* /*vp*/, INode* /*light*/) override { NEUTRAL_ANSWER(); }
    void ViewportResetView(Viewport* /*vp*/, int /*perspective*/) override { NEUTRAL_ANSWER(); }
    // As a factor, 1.0f leaves a size unchanged, for example 12 * 1.0f = 12, and it can also be
    // used as a divisor. A 0 would allow neither.
    float GetNonScaleObjSize() override
    {
        NEUTRAL_ANSWER();
        return 1.0f;
    }
    void SetShapeView(Viewport* /*vp*/) override { NEUTRAL_ANSWER(); }
    void SetGridView(Viewport* /*vp*/) override { NEUTRAL_ANSWER(); }
    void SetViewSubType(Viewport* /*vp*/, int /*subType*/) override { NEUTRAL_ANSWER(); }
    void SaveActiveView() override { NEUTRAL_ANSWER(); }
    void RestoreActiveView() override { NEUTRAL_ANSWER(); }
    void ViewportUndoViewChange(Viewport* /*vp*/) override { NEUTRAL_ANSWER(); }
    void ViewportRedoViewChange(Viewport* /*vp*/) override { NEUTRAL_ANSWER(); }

    // ---- background image ----
    int GetBkgFrameAtTime(Viewport*, TimeValue) override
    {
        NEUTRAL_ANSWER();
        // -1 keeps the answer apart from frame 0. If it is passed on to
        // UpdateViewportBackground(), that ignores the frame and returns FALSE.
        return -1;
    }
    BOOL UpdateViewportBackground(Viewport*, int /*frame*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void ShowViewportBkgDialog(HWND /*owner*/, HINSTANCE /*instance*/) override { NEUTRAL_ANSWER(); }
    void MarkBackgroundDirty(Viewport* /*vp*/) override { NEUTRAL_ANSWER(); }
    void FitBkgToViewport(Viewport* /*vp*/) override { NEUTRAL_ANSWER(); }
    BOOL ViewportGetBkgDisplay(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // FALSE for both values of on, and ViewportGetBkgDisplay() stays FALSE afterwards, so a caller
    // can't switch the display on through this object.
    BOOL ViewportSetBkgDisplay(Viewport* /*vp*/, BOOL /*on*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL ViewportUsesEnvironmentBkg(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL GetBkgLockZoomPan(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetBkgLockZoomPan(Viewport* /*vp*/, BOOL /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- viewport overlays: the label ----
    void UpdateViewportLabel(Viewport*) override { NEUTRAL_ANSWER(); }
    void SetLabelDisplayFullRect(int /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- viewport dialogs ----
    int ShowViewportConfigDialog(HWND, HINSTANCE) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void ShowAddDefaultLightsDialog() override { NEUTRAL_ANSWER(); }

    // ---- web browser ----
    void OpenInWebBrowser(const char*) override { NEUTRAL_ANSWER(); }

    // ---- viewport panel and navigation panel: windows and layout ----
    ViewPanel* NewViewPanel(HWND, DWORD) override
    {
        NEUTRAL_ANSWER();
        // ViewPanelMove() may still follow, since it needs no panel pointer and drops its four
        // numbers.
        return nullptr;
    }
    void ViewPanelMove(int, int, int, int) override { NEUTRAL_ANSWER(); }
    // ViewControlPanelGetWindow() and GetViewControlPanelWindow() are null too. A double that
    // creates a real panel here should override both, so that all three describe the same window.
    ViewControlPanel* NewViewControlPanel(HWND, DWORD) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    HWND ViewControlPanelGetWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void MoveViewControlPanel(int, int, int, int) override { NEUTRAL_ANSWER(); }

    // ---- viewport display switches ----
    void SetViewportDisplayLevel(Viewport* /*vp*/, int /*level*/) override { NEUTRAL_ANSWER(); }
    void ToggleActiveViewportBoxMode() override { NEUTRAL_ANSWER(); }
    BOOL GetViewportMagnify(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetViewportMagnify(Viewport* /*vp*/, BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void MagnifyCommand(Viewport* /*vp*/, int /*command*/) override { NEUTRAL_ANSWER(); }
    // The chunk is not examined, so an unknown one also gives 0 and no error. A value stored
    // through SetViewportDisplaySwitch() does not come back.
    int GetViewportDisplaySwitch(Viewport* /*vp*/, int /*chunk*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void SetViewportDisplaySwitch(Viewport* /*vp*/, int /*chunk*/, int /*value*/) override { NEUTRAL_ANSWER(); }
    BOOL GetViewportGridDisplay(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetViewportGridDisplay(Viewport* /*vp*/, BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void ToggleViewportClipping(Viewport* /*vp*/) override { NEUTRAL_ANSWER(); }
    void SetViewportDefaultLights(Viewport* /*vp*/, BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void SetViewportOneDefaultLight(Viewport* /*vp*/, BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL IsDisplayLevelLit(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void ResetViewportLights(Viewport* /*vp*/, const Point3& /*ambient*/) override { NEUTRAL_ANSWER(); }

    // ---- hosted windows and LiveShade ----
    void OpenViewWindowInActiveViewport(int /*index*/) override { NEUTRAL_ANSWER(); }
    // TRUE, unlike most yes-or-no answers here. No dialog is shown, and a caller that takes TRUE
    // as consent carries on without waiting for a user. GetLiveShadeWindow() is null, so there is
    // no window to close either.
    BOOL AskCloseExistingLiveShade() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    LiveShadeWindow* CreateLiveShadeWindow(HWND /*parent*/, int /*kind*/, int /*slot*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The argument is ignored, so the null from CreateLiveShadeWindow() may be passed in and gives
    // a null handle.
    HWND GetLiveShadeWindowHandle(LiveShadeWindow* /*window*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void LiveShadeBeginRender(LiveShadeWindow* /*window*/) override { NEUTRAL_ANSWER(); }
    // Does not delete the window, in contrast to SetSlotWindow(). A double whose
    // CreateLiveShadeWindow() returns a real object must override this as well, or the object
    // stays alive.
    void DeleteLiveShadeWindow(LiveShadeWindow* /*window*/) override { NEUTRAL_ANSWER(); }
    LiveShadeWindow* GetLiveShadeWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL LiveShadeIsRendering(LiveShadeWindow* /*window*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void OpenLiveShadeInActiveViewport(int /*mode*/) override { NEUTRAL_ANSWER(); }

    // ---- active viewport: the states the main UI shows ----
    BOOL IsActiveViewportSwitchOn(int) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL IsViewPanelSwitchOn(int) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Remains FALSE however often RecordViewUndo() was called, because no history is kept.
    // ActiveViewCanRedo() is fixed in the same way, even after ViewportUndoViewChange().
    BOOL ActiveViewCanUndo() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL ActiveViewCanRedo() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    int GetActiveViewType() override
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    // SaveActiveView() stores nothing, so this is still FALSE after it, and RestoreActiveView()
    // changes no view.
    BOOL HasSavedActiveView() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Points to a string literal, so the caller can read it without a null test, may keep the
    // pointer and must not free or modify it.
    const char* GetActiveViewportLabel() override
    {
        NEUTRAL_ANSWER();
        return "";
    }
    BOOL GetActiveViewportBkgState(ViewportBkgState*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Neither flag is written. A caller has to initialise both or ignore them when the result is
    // FALSE.
    BOOL GetActiveViewportLightFlags(BOOL*, BOOL*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- main window ----
    void ResizeViewPanel() override { NEUTRAL_ANSWER(); }
    void SetActiveViewportIndex(int /*slot*/) override { NEUTRAL_ANSWER(); }
    void SetActiveViewportByWindow(HWND /*window*/, int /*updateButtons*/) override { NEUTRAL_ANSWER(); }
    int GetViewPanelLayoutCode() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    INode* GetViewportCameraNode(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    INode* GetViewportLightNode(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // There is never a hosted window left to delete, because SetSlotWindow() destroys each one as
    // it arrives.
    void DeleteHostedWindows() override { NEUTRAL_ANSWER(); }
    // This and the three calls after it add nothing to any list, so repeating them can't produce
    // duplicate entries.
    void RegisterViewportLabelDisplay() override { NEUTRAL_ANSWER(); }
    void RegisterCrossHairDisplay() override { NEUTRAL_ANSWER(); }
    void RegisterClipSliderDisplay() override { NEUTRAL_ANSWER(); }
    void RegisterArcRotateGizmo() override { NEUTRAL_ANSWER(); }
    void SetViewportSecondRedrawFlag(Viewport* /*vp*/, int /*on*/) override { NEUTRAL_ANSWER(); }
    void DrawViewportLabel(Viewport* /*vp*/) override { NEUTRAL_ANSWER(); }
    void SetViewportsNeedRedraw(int /*on*/) override { NEUTRAL_ANSWER(); }
    void CheckBkgEnvironmentChange(Viewport* /*vp*/) override { NEUTRAL_ANSWER(); }
    void ResetGridView(Viewport* /*vp*/) override { NEUTRAL_ANSWER(); }
    // The same 0 for undo and redo, matching the FALSE from ActiveViewCanUndo() and
    // ActiveViewCanRedo(). A caller should ask those first and not load a string by this id.
    int GetViewUndoNameId(ViewExp* /*view*/, BOOL /*redo*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- camera match ----
    float GetViewportFOV(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        // In radians, as SetViewportFOV() takes it: 0.785398 * 180 / 3.14159 is about 45 degrees.
        // It is a usable angle rather than 0, so its tangent can serve as a divisor.
        return 0.785398f;
    }
    float GetViewportFocalDistance(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        // Positive, so a caller can scale by it or divide by it. SetViewportFocalDistance() does
        // not alter it.
        return 160.0f;
    }

    // ---- viewport panel: the slots of its viewports ----
    int FindViewportIndex(HWND /*window*/) override
    {
        NEUTRAL_ANSWER();
        // No handle matches, a null one included, which fits GetViewportWindow() giving out null
        // for every index.
        return -1;
    }
    void SetViewportLabel(int /*slot*/, const char* /*text*/) override { NEUTRAL_ANSWER(); }

    // ---- scene file configuration ----
    IOResult SaveViewportConfig(ISave* /*isave*/) override
    {
        NEUTRAL_ANSWER();
        // Reports success although nothing is written through isave, so a save that stops at the
        // first error goes on to its next part.
        return IO_OK;
    }
    IOResult LoadViewportConfig(ILoad* /*iload*/) override
    {
        NEUTRAL_ANSWER();
        // Nothing is read from iload, and no setting changes. IO_OK lets a load that stops at any
        // other result continue.
        return IO_OK;
    }
    void SetViewportRestoreUnits(BOOL /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- current time and playback: the viewports' play state ----
    void SetViewportBkgUpdateSuspended(Viewport* /*vp*/, BOOL /*suspended*/) override { NEUTRAL_ANSWER(); }
    void SetViewportConfigApplied(Viewport* /*vp*/, BOOL /*applied*/) override { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    void ResetViewportForLoad(int /*index*/) override { NEUTRAL_ANSWER(); }
    // FALSE even right after SetSlotWindow() for that slot, since the window passed there no
    // longer exists.
    BOOL IsSlotHosted(int /*slot*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void RemoveSlotWindow(int /*slot*/) override { NEUTRAL_ANSWER(); }
    // Takes ownership of hosted: with no slot to keep it in, it is deleted here, as it would
    // otherwise leak. The caller must not use the pointer afterwards, and it must come from new.
    // Null is allowed, because delete ignores it. An override that stores the window takes over
    // the duty to delete it.
    void SetSlotWindow(int /*viewport*/, HostedSlotWindow* hosted) override
    {
        NEUTRAL_ANSWER();
        delete hosted;
    }
    HostedSlotWindow* GetHostedSlotWindow(int /*slot*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    int GetViewportOfSlot(int /*slot*/) override
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    // Does not count: two calls in a row both give 0. A double that tells hosted windows apart by
    // serial has to supply its own counter.
    int NextHostedWindowSerial() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- viewport window input ----
    void ScheduleViewportTooltip(HWND /*window*/, int /*keyState*/, LPARAM /*position*/) override { NEUTRAL_ANSWER(); }
    void ShowViewportTooltip(HWND /*window*/) override { NEUTRAL_ANSWER(); }
    void RemoveViewportTooltip(HWND /*window*/) override { NEUTRAL_ANSWER(); }
    int ClipSliderMouse(Viewport* /*vp*/, UINT /*message*/, int /*keyFlags*/, int /*x*/, int /*y*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void OpenViewportLabelMenu(HWND /*window*/, int /*x*/, int /*y*/) override { NEUTRAL_ANSWER(); }
    void ViewportMenuCommand(HWND /*window*/, WPARAM /*wParam*/, LPARAM /*lParam*/) override { NEUTRAL_ANSWER(); }
    void PrepareViewportMenuPopup(HWND /*window*/, HMENU /*menu*/) override { NEUTRAL_ANSWER(); }
    // Stays FALSE after EnableArcRotateGizmo(1).
    BOOL IsArcRotateGizmoEnabled() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void EnableArcRotateGizmo(int /*on*/) override { NEUTRAL_ANSWER(); }
    void SetArcRotateGizmoHighlight(int /*pair*/) override { NEUTRAL_ANSWER(); }
    // -1 at every position, so that 0 can't be mistaken for a miss. GetArcRotateGizmoCursor()
    // agrees with it and has no cursor to offer.
    int HitTestArcRotateGizmo(int /*x*/, int /*y*/) override
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    HCURSOR GetArcRotateGizmoCursor(int /*x*/, int /*y*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void SetSafeFrameMask(int /*mask*/) override { NEUTRAL_ANSWER(); }
    // Opens no dialog, even when showDialog is set, so start-up code can't block here waiting for
    // a user.
    int SetupGraphicsDriver(HWND /*parent*/, int /*showDialog*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- scene reset ----
    void ResetDefaultViews() override { NEUTRAL_ANSWER(); }
    void ResetViewControlButtons() override { NEUTRAL_ANSWER(); }

    // ---- rendering ----
    void GetDefaultLights(DefaultLight* /*lights*/, Viewport* /*vp*/) override { NEUTRAL_ANSWER(); }
    // Not linked to SetViewportsNeedRedraw(), which drops its value: after a call with 1 this is
    // still FALSE.
    BOOL GetViewportsNeedRedraw() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    const char* GetViewportName(Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        return "";
    }

    // ---- application interface: the active viewport ----
    int DisplayViewportMultiPassEffect(Viewport* /*vp*/, int /*bufferSize*/, void* /*buffer*/) override
    {
        NEUTRAL_ANSWER();
        // The buffer is neither read nor filled, whatever bufferSize says, so on 0 the caller must
        // not expect an image in it.
        return 0;
    }
    void SetViewportTransparencyLevel(Viewport* /*vp*/, float /*level*/) override { NEUTRAL_ANSWER(); }

    // ---- start-up preferences ----
    void SetBkgEnvFilter(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void SetBkgEnvLowRes(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL GetBkgEnvFilter() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL GetBkgEnvLowRes() override
    {
        NEUTRAL_ANSWER();
        // TRUE, while GetBkgEnvFilter() just above is FALSE, so the two need separate constants.
        // SetBkgEnvLowRes(FALSE) does not change the answer.
        return TRUE;
    }
    void SetNonScaleObjSize(float /*size*/) override { NEUTRAL_ANSWER(); }

    // ---- background image settings, one viewport at a time ----
    BOOL ViewportSetBkgFileName(Viewport* /*vp*/, const char* /*name*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void ViewportSetBkgAspect(Viewport* /*vp*/, int /*mode*/) override { NEUTRAL_ANSWER(); }
    void ViewportSetBkgAnimate(Viewport* /*vp*/, BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    // The range is not checked, so first > last or a step of 0 passes without complaint. An
    // override that walks the frames must deal with both, since a step of 0 would never advance.
    void ViewportSetBkgFrameRange(Viewport* /*vp*/, int /*first*/, int /*last*/, int /*step*/) override
    {
        NEUTRAL_ANSWER();
    }
    void ViewportSetBkgOutOfRange(Viewport* /*vp*/, int /*which*/, int /*mode*/) override { NEUTRAL_ANSWER(); }
    void ViewportSetBkgStartTime(Viewport* /*vp*/, TimeValue /*t*/) override { NEUTRAL_ANSWER(); }
    void ViewportSetBkgSyncFrame(Viewport* /*vp*/, int /*frame*/) override { NEUTRAL_ANSWER(); }
    void ViewportSetBkgUseEnvironment(Viewport* /*vp*/, BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void ViewportSetBkgDeviceFlag(Viewport* /*vp*/, BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    // No byte of data is read and length is not checked. An override that keeps the block must
    // copy length bytes, because the pointer carries no size and no ownership.
    void ViewportSetBkgDeviceData(Viewport* /*vp*/, int /*length*/, const void* /*data*/) override { NEUTRAL_ANSWER(); }
    // The structure is not filled in, so its fields keep whatever the caller put there and must
    // not be taken as settings.
    BOOL GetViewportBkgSettings(Viewport* /*vp*/, ViewportBkgSettings* /*out*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetViewportBackgroundColor(COLORREF /*colour*/) override { NEUTRAL_ANSWER(); }

    // ---- plug-in view windows and the live shading service ----
    void RegisterViewWindowClass(ViewWindow* /*window*/) override { NEUTRAL_ANSWER(); }
    // Returns 0 whether or not the window was registered before. RegisterViewWindowClass() keeps
    // no pointer, so nothing here refers to a window that its plug-in has since destroyed.
    int UnregisterViewWindowClass(ViewWindow* /*window*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    BaseInterface* GetLiveShadeInterface() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- render and blow-up regions ----
    void GetViewportRenderRegion(Viewport* /*vp*/, int /*blowup*/, RECT* out) override
    {
        NEUTRAL_ANSWER();
        // Written for either value of blowup, and not affected by SetViewportRenderRegion(): after
        // setting (10, 10, 200, 100) the caller still reads (0, 0, 0, 0). A caller should treat
        // that as having no region before it computes a size from it.
        SetRectEmpty(out);
    }
    void SetViewportRenderRegion(Viewport* /*vp*/, int /*blowup*/, const RECT& /*rect*/) override { NEUTRAL_ANSWER(); }
};
