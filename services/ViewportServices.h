// What other folders call in the viewports.  Until viewport/ has its own code,
// every call goes to a replaceable service set: the installed one when there
// is one, else a neutral set that does nothing and answers 0, -1 for "no
// slot" or null.  Tests install recording doubles.
#pragma once

#include <services/HostedSlotWindow.h>
#include <services/ServiceSet.h>

#include <orvane/Interval.h>
#include <orvane/Reference.h>
#include <orvane/SceneFile.h>

#include <tessal/IPoint2.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

class Box3;
class CameraObject;
class DefaultLight;
class LiveShadeWindow;
class Object;
class Quat;
class Viewport;
struct ViewPanelGhosting;

class INode;
class IPoint2;
class ViewControlPanel;
class ViewPanel;
class ViewportRefHolder;

// The active viewport's background settings that decide whether its
// background can be reset to fit the view.
struct ViewportBkgState {
    BOOL display = FALSE;     // the background is shown
    BOOL hasFile = FALSE;     // a background file name is set
    BOOL environment = FALSE; // the environment map is the background
    BOOL lock = FALSE;        // the background is locked to the view
    int projection = 0;
};

// A viewport's background image settings.
struct ViewportBkgSettings {
    const char* fileName = ""; // valid while the viewport keeps the name
    int aspect = 0;            // 0 match the viewport, 1 the bitmap, 2 the rendering output
    BOOL animate = FALSE;      // the image follows the time
    int first = 0;             // the frame range of an image sequence
    int last = 30;
    int step = 1;
    int outOfRange[2] = {0, 0};  // what shows before the start (0) and after the end (1)
    TimeValue startTime = 0;     // when the sequence starts
    int syncFrame = 0;           // the frame shown at the start time
    BOOL display = FALSE;        // the background shows
    BOOL device = FALSE;         // the name names an image device
    BOOL useEnvironment = FALSE; // the environment map is the background
    BOOL lock = FALSE;           // locked to the view's zoom and pan
    int bitmapFlags = 16;        // ORed into the load request's flags
    float gamma = 1.0f;          // the load request's gamma (0 means 1)
};
class ViewExp;
class ViewWindow;
class BaseInterface;

class ViewportServices {
  public:
    static constexpr const char* kServiceSetName = "viewport services";

    virtual ~ViewportServices() = default;

    // ---- viewport panel: its slots, its viewports and its settings ----
    // The active layout slot of the viewport panel, -1 when none.
    virtual int GetActiveViewportIndex()
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    // The window of a layout slot; null when there is none.
    virtual HWND GetViewportWindow(int)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The 3D viewports of the current layout; viewport i is in slot i.
    virtual int GetNumViewports()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual Viewport* GetLayoutViewport(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual Viewport* GetActiveViewport()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The view panel's frozen-drawing switch: while on, every node answers
    // frozen and none answers selected.
    virtual BOOL IsFrozenDrawing()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The panel's ghosting settings; null while there is no panel.
    virtual ViewPanelGhosting* GetViewPanelGhosting()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The panel's option that draws ghosts as wireframe.
    virtual BOOL GetGhostInWireframe()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetGhostInWireframe(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // The panel's viewport light attenuation flag ("VptLightAtten").
    virtual int GetViewportLightAttenuation()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void SetViewportLightAttenuation(int /*on*/) { NEUTRAL_ANSWER(); }
    // The viewport panel window; null while there is none.
    virtual HWND GetViewPanelWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The slot of the first hosted window that has the focus, or -1.
    virtual int FindFocusedHostedIndex()
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    // The window hosted in a slot; null when the slot hosts none.
    virtual HWND GetHostedWindow(int)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Stores a view kind for the active (or focused hosted) slot.
    virtual void SetActiveSlotKind(int /*kind*/) { NEUTRAL_ANSWER(); }
    // Switches the active viewport to a view type.
    virtual void SetActiveViewType(int /*type*/) { NEUTRAL_ANSWER(); }
    // The view type of a viewport (0 left ... 7 perspective, 8 camera, 12 spot, 13 shape).
    virtual int GetViewportViewType(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Whether one view is enlarged to the whole panel.
    virtual BOOL IsViewLayoutMaximized()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // While maximised: brings the slot showing the view type into the maximised slot; true when one shows it.
    virtual BOOL ActivateMaximizedViewType(int /*type*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Rebuilds the navigation buttons for a viewport kind and mode.
    virtual void UpdateViewControlButtons(int /*kind*/, int /*mode*/) { NEUTRAL_ANSWER(); }
    // The navigation panel's window; null while there is none.
    virtual HWND GetViewControlPanelWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Forces the zoom direction of zoom-button clicks (0 by the Alt key).
    virtual void SetZoomClickMode(int /*mode*/) { NEUTRAL_ANSWER(); }
    // What the navigation modes ask of the navigation panel: a button shown
    // pressed (1) or raised (0), its state, the cursor of the mode it
    // starts, and the kind of view the buttons show (0 ordinary, 1 camera,
    // 2 light).
    virtual void SetViewControlButtonState(int /*id*/, int /*pressed*/) { NEUTRAL_ANSWER(); }
    virtual BOOL IsViewControlButtonPressed(int /*id*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual HCURSOR GetNavigationCursor(int /*id*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual int GetViewControlViewportKind()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Releases the navigation buttons and destroys the panel's window.
    virtual void DestroyViewControlPanel() { NEUTRAL_ANSWER(); }

    // ---- view changes the navigation modes make ----
    // View undo: phase 0 takes the before view, phase 1 the after view and
    // adds one step named by the string id `arg` (0: no name).
    virtual void RecordViewUndo(Viewport* /*vp*/, int /*phase*/, int /*arg*/) { NEUTRAL_ANSWER(); }
    // Orthographic views only; clamped to 0.00005-10000; the background
    // offsets follow when `rescale` is set.
    virtual void SetViewportZoom(Viewport* /*vp*/, float /*zoom*/, BOOL /*rescale*/) { NEUTRAL_ANSWER(); }
    // Orthographic zoom, or field of view of perspective views, by a factor.
    virtual void ZoomViewport(Viewport* /*vp*/, float /*factor*/) { NEUTRAL_ANSWER(); }
    // Frames a screen rectangle (a reversed one resets the zoom).
    virtual void ZoomViewportToBox2(Viewport* /*vp*/, int /*left*/, int /*top*/, int /*right*/, int /*bottom*/,
                                    float /*margin*/)
    {
        NEUTRAL_ANSWER();
    }
    virtual void ViewportPanBy(Viewport* /*vp*/, int /*dx*/, int /*dy*/) { NEUTRAL_ANSWER(); }
    virtual void RotateViewByQuat(Viewport* /*vp*/, const Quat& /*q*/, const Point3& /*pivotOffset*/)
    {
        NEUTRAL_ANSWER();
    }
    virtual void SetViewportFocalDistance(Viewport* /*vp*/, float /*distance*/) { NEUTRAL_ANSWER(); }
    virtual void SetViewportFOV(Viewport* /*vp*/, float /*radians*/) { NEUTRAL_ANSWER(); }

    // ---- one viewport alone: maximize, hosted maximize, preview ----
    // Shows the active viewport alone, or the layout again.
    virtual void ToggleMaximizeViewport() { NEUTRAL_ANSWER(); }
    // Shows the hosted window of that serial alone, or the layout again.
    virtual void ToggleMaximizeHostedWindow(int /*serial*/) { NEUTRAL_ANSWER(); }
    virtual BOOL IsHostedWindowMaximized()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The active viewport alone at a fixed pixel size while a preview renders.
    virtual void BeginPreviewLayout(int /*width*/, int /*height*/) { NEUTRAL_ANSWER(); }
    virtual void EndPreviewLayout() { NEUTRAL_ANSWER(); }
    // The panel's no-degradation and adaptive degradation switches.
    virtual BOOL GetViewportsNoDegrade()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetViewportsNoDegrade(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual BOOL GetAdaptiveDegradation()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetAdaptiveDegradation(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // Frame-buffer caching of the four viewports (written to the ini file).
    virtual BOOL GetViewportBufferCaching()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetViewportBufferCaching(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // The crosshair-cursor option (written to the ini file).
    virtual BOOL GetCrossHairCursor()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetCrossHairCursor(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // Hands every viewport's graphics window a null texture handle, so that no texture stays bound across a layout
    // change.
    virtual void ReleaseViewportTextures() { NEUTRAL_ANSWER(); }
    // A texture handle for a 32-bit DIB, from the first viewport's graphics
    // window; 0 when it keeps no textures.
    virtual int CreateViewportTexture(BITMAPINFO* /*dib*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Unbinds the texture of every shown viewport, then gives the handle
    // back through the first viewport's window.
    virtual void FreeViewportTexture(int /*handle*/) { NEUTRAL_ANSWER(); }
    // Dialog 267 (viewport colours), then a redraw of all viewports.
    virtual void ShowViewportColorsDialog(HWND /*owner*/, HINSTANCE /*instance*/) { NEUTRAL_ANSWER(); }

    // ---- redraw pass: the viewports in pass order ----
    // A redraw pass of the panel: StartRedrawTimer clears the counters,
    // NextViewportToRedraw yields the active viewport first, then the enabled
    // inactive ones, and null at the end or when the pass was interrupted.
    virtual void StartRedrawTimer(int /*kind*/) { NEUTRAL_ANSWER(); }
    virtual Viewport* NextViewportToRedraw()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual void EndRedrawTimer(int /*kind*/) { NEUTRAL_ANSWER(); }

    // ---- redraw steps and adaptive degradation ----
    // Around one redraw: the display level (0 full quality) from the
    // measured times, the graphics window's set-up and the finish.
    virtual int ChooseDegradeLevel(Viewport*, int /*kind*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void PrepareViewportRedraw(Viewport*, int /*kind*/) { NEUTRAL_ANSWER(); }
    virtual void EndViewportRedraw(Viewport*, int /*finish*/) { NEUTRAL_ANSWER(); }
    virtual void ResetDegradeTimes(Viewport*) { NEUTRAL_ANSWER(); }
    // True when the user interrupted the viewport's redraw; the walk then
    // ends it with AbortViewportRedraw.
    virtual BOOL ViewportCheckForInterrupt(Viewport*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void AbortViewportRedraw(Viewport*) { NEUTRAL_ANSWER(); }
    // True when the viewport draws transparent nodes in a second pass.
    virtual BOOL IsTransparencyBlocking(Viewport*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The render flags a selected node draws with in this viewport.
    virtual DWORD GetViewportSelectionRenderFlags(Viewport*)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- frame cache and damage rectangles ----
    // True when no full foreground redraw is pending.
    virtual BOOL IsViewportValid(Viewport*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Marks the foreground for a full redraw, the background too when
    // foregroundOnly is 0.
    virtual void InvalidateViewport(Viewport*, int /*foregroundOnly*/) { NEUTRAL_ANSWER(); }
    // Shows (invalidates) a rectangle of the viewport's window.
    virtual void InvalidateViewportRect(Viewport*, const RECT*) { NEUTRAL_ANSWER(); }
    virtual void GetViewportRect(Viewport*, RECT* rect)
    {
        NEUTRAL_ANSWER();
        if (rect)
            SetRectEmpty(rect);
    }
    virtual void ClearViewportRect(Viewport*, const RECT*) { NEUTRAL_ANSWER(); }
    // Damage rectangles: the foreground's and the background's.
    virtual void AddViewportDamageRect(Viewport*, const RECT*) { NEUTRAL_ANSWER(); }
    virtual void AddViewportBkgDamageRect(Viewport*, const RECT*) { NEUTRAL_ANSWER(); }
    virtual BOOL GetViewportDamageRect(Viewport*, RECT*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL GetViewportBkgDamageRect(Viewport*, RECT*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL HasViewportDamage(Viewport*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL HasViewportBkgDamage(Viewport*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void ClearViewportDamage(Viewport*) { NEUTRAL_ANSWER(); }
    virtual void ClearViewportBkgDamage(Viewport*) { NEUTRAL_ANSWER(); }
    // The frame cache: a saved copy of the background layer.
    virtual BOOL ViewportCanCacheFrame(Viewport*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL ViewportCanCacheDepth(Viewport*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SaveViewportFrame(Viewport*) { NEUTRAL_ANSWER(); }
    virtual BOOL RestoreViewportFrame(Viewport*, const RECT*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The scene's redraw names the frame cache's one flag by these two
    // operations, and uses them in the sense of "the cache is current":
    // IsViewportFrameCacheInvalid answers Viewport::frameCacheCurrent and
    // InvalidateViewportFrameCache sets it (the cache now holds the frame).
    // Crossing the senses redraws every frame from scratch, or never.
    virtual BOOL IsViewportFrameCacheInvalid(Viewport*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void InvalidateViewportFrameCache(Viewport*) { NEUTRAL_ANSWER(); }
    virtual void TestViewportFrameCache(Viewport*) { NEUTRAL_ANSWER(); }

    // ---- construction plane and grid spacing ----
    // The point of the viewport's construction plane under a pixel's centre,
    // in construction-plane coordinates.
    virtual void GetPointOnConstructionPlane(Viewport*, const IPoint2&, Point3* out)
    {
        NEUTRAL_ANSWER();
        if (out)
            *out = Point3(0.0f, 0.0f, 0.0f);
    }
    // Stores the grid spacing the viewport shows; the active one's goes to
    // the status panel.
    virtual void SetViewportGridSpacing(Viewport*, float /*spacing*/) { NEUTRAL_ANSWER(); }
    // The active viewport's grid spacing; false, `out` untouched, when no
    // viewport is active.
    virtual BOOL GetActiveViewportGridSpacing(float& /*out*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The point where the ray through a float screen point meets a plane, in
    // the plane's coordinates.
    virtual void GetPointOnPlane(Viewport*, Point3& out, const float* /*screen*/, const Matrix3& /*plane*/)
    {
        NEUTRAL_ANSWER();
        out = Point3(0.0f, 0.0f, 0.0f);
    }
    // The construction-plane point under a pixel, snapped when snapping
    // applies; screenOut receives the snapped pixel.
    virtual void ViewportSnapPoint(Viewport*, Point3& out, const IPoint2& screenIn, IPoint2& screenOut,
                                   const Matrix3* /*plane*/, DWORD /*flags*/)
    {
        NEUTRAL_ANSWER();
        out = Point3(0.0f, 0.0f, 0.0f);
        screenOut = screenIn;
    }
    // How far a drag from screen1 to screen2 moved along a direction at a
    // base point (both in construction-plane coordinates).
    virtual float ViewExpGetCPDisplacement(Viewport*, const Point3& /*base*/, const Point3& /*direction*/,
                                           const IPoint2& /*screen1*/, const IPoint2& /*screen2*/, BOOL /*snap*/)
    {
        NEUTRAL_ANSWER();
        return 0.0f;
    }
    // A length rounded to the grid while snapping is on.
    virtual float ViewportSnapLength(Viewport*, float length)
    {
        NEUTRAL_ANSWER();
        return length;
    }

    // ---- projection ----
    // Maps a point in view space to screen pixels (x, y).
    virtual void ViewportMapViewToScreen(Viewport*, const Point3&, float* xy)
    {
        NEUTRAL_ANSWER();
        xy[0] = xy[1] = 0.0f;
    }
    virtual void FitClipPlanesToBox(Viewport*, const Box3&) { NEUTRAL_ANSWER(); }

    // ---- camera, spot, grid and shape views ----
    // True when the viewport looks through the node (its camera or light).
    virtual BOOL CameraRefUsesNode(Viewport*, INode*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // View references: recompute the view from what the viewport follows.
    virtual void CameraRefUpdateView(Viewport*) { NEUTRAL_ANSWER(); }
    virtual void SpotRefUpdateView(Viewport*) { NEUTRAL_ANSWER(); }
    virtual void GridViewRefUpdateView(Viewport*) { NEUTRAL_ANSWER(); }
    virtual void ShapeViewRefUpdateView(Viewport*) { NEUTRAL_ANSWER(); }
    // Draws the horizon of a camera view whose camera shows it.
    virtual void CameraRefDrawHorizon(Viewport*) { NEUTRAL_ANSWER(); }
    // What a node-view holder does on a message from what it refers to.
    virtual RefResult ViewRefChanged(ViewportRefHolder* /*holder*/, RefTargetHandle /*target*/, RefMessage /*message*/)
    {
        NEUTRAL_ANSWER();
        return REF_SUCCEED;
    }
    // The camera view's camera at the current time: its field of view (set
    // to at most 175 degrees) and, for a camera without a target, its
    // target distance; 0 without a camera.
    virtual void CameraRefSetFOV(Viewport*, float /*radians*/) { NEUTRAL_ANSWER(); }
    virtual float CameraRefGetFOV(Viewport*)
    {
        NEUTRAL_ANSWER();
        return 0.0f;
    }
    virtual void CameraRefSetTargetDistance(Viewport*, float /*distance*/) { NEUTRAL_ANSWER(); }
    virtual float CameraRefGetTargetDistance(Viewport*)
    {
        NEUTRAL_ANSWER();
        return 0.0f;
    }
    // Zooms the spot view's light cone by a factor: the falloff with flag
    // bit 0, else the hotspot; bits 4-7 free the other angle, bit 7 moves it
    // along.
    virtual void SpotRefZoom(Viewport*, int /*flags*/, float /*factor*/) { NEUTRAL_ANSWER(); }
    // The camera object a node shows (through a wrapper or a derived
    // object); null when it is no camera.
    virtual CameraObject* GetNodeCameraObject(INode*)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Fills a menu with the scene's cameras and spot lights; without a menu answers the counts (cameras in the low
    // word, spot lights in the high word).
    virtual DWORD FillViewsMenu(HMENU /*menu*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The i-th camera node and the i-th spot light node of the scene; null when none.
    virtual INode* GetNthCameraNode(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual INode* GetNthSpotLightNode(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // True when the object is a light of type 1 or 2.
    virtual BOOL IsSpotLightObject(Object* /*object*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Switch the viewport to the camera view, spot view, shape view or grid view.
    virtual void SetCameraView(Viewport* /*vp*/, INode* /*camera*/) { NEUTRAL_ANSWER(); }
    virtual void SetSpotView(Viewport* /*vp*/, INode* /*light*/) { NEUTRAL_ANSWER(); }
    // The default view: tilted 75 degrees, 250 units back, perspective with
    // a field of view of pi / 4 or orthographic with zoom 1.
    virtual void ViewportResetView(Viewport* /*vp*/, int /*perspective*/) { NEUTRAL_ANSWER(); }
    // The "NonScaleObjSize" preference: the size of objects drawn at one
    // screen size.
    virtual float GetNonScaleObjSize()
    {
        NEUTRAL_ANSWER();
        return 1.0f;
    }
    virtual void SetShapeView(Viewport* /*vp*/) { NEUTRAL_ANSWER(); }
    virtual void SetGridView(Viewport* /*vp*/) { NEUTRAL_ANSWER(); }
    // Stores the view sub-type (the grid plane).
    virtual void SetViewSubType(Viewport* /*vp*/, int /*subType*/) { NEUTRAL_ANSWER(); }
    // The saved view of the active viewport's view type.
    virtual void SaveActiveView() { NEUTRAL_ANSWER(); }
    virtual void RestoreActiveView() { NEUTRAL_ANSWER(); }
    // The viewport's own view undo: one step back or forward when it can.
    virtual void ViewportUndoViewChange(Viewport* /*vp*/) { NEUTRAL_ANSWER(); }
    virtual void ViewportRedoViewChange(Viewport* /*vp*/) { NEUTRAL_ANSWER(); }

    // ---- background image ----
    // The background image: its frame at a time (-1 none), and whether
    // loading that frame changed what is shown.
    virtual int GetBkgFrameAtTime(Viewport*, TimeValue)
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    virtual BOOL UpdateViewportBackground(Viewport*, int /*frame*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Dialog 255 for the active viewport.
    virtual void ShowViewportBkgDialog(HWND /*owner*/, HINSTANCE /*instance*/) { NEUTRAL_ANSWER(); }
    // Flags the background image for reload.
    virtual void MarkBackgroundDirty(Viewport* /*vp*/) { NEUTRAL_ANSWER(); }
    // Recentres and rescales the background image to the viewport.
    virtual void FitBkgToViewport(Viewport* /*vp*/) { NEUTRAL_ANSWER(); }
    // Whether the background image shows.
    virtual BOOL ViewportGetBkgDisplay(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // TRUE when taken; turning it on answers FALSE when the image could
    // not be loaded.
    virtual BOOL ViewportSetBkgDisplay(Viewport* /*vp*/, BOOL /*on*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // True when the viewport shows the environment map as its background.
    virtual BOOL ViewportUsesEnvironmentBkg(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Whether the background follows the view's zoom and pan.
    virtual BOOL GetBkgLockZoomPan(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetBkgLockZoomPan(Viewport* /*vp*/, BOOL /*on*/) { NEUTRAL_ANSWER(); }

    // ---- viewport overlays: the label ----
    virtual void UpdateViewportLabel(Viewport*) { NEUTRAL_ANSWER(); }
    // Makes the label display callback report the whole viewport.
    virtual void SetLabelDisplayFullRect(int /*on*/) { NEUTRAL_ANSWER(); }

    // ---- viewport dialogs ----
    // The Viewport Configuration dialog; nonzero when it changed the layout.
    virtual int ShowViewportConfigDialog(HWND, HINSTANCE)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void ShowAddDefaultLightsDialog() { NEUTRAL_ANSWER(); }

    // ---- web browser ----
    // Opens a document in the registered web browser.
    virtual void OpenInWebBrowser(const char*) { NEUTRAL_ANSWER(); }

    // ---- viewport panel and navigation panel: windows and layout ----
    // Each maker answers null when it made nothing.
    virtual ViewPanel* NewViewPanel(HWND, DWORD)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Stores the rectangle and moves the viewport panel's window.
    virtual void ViewPanelMove(int, int, int, int) { NEUTRAL_ANSWER(); }
    virtual ViewControlPanel* NewViewControlPanel(HWND, DWORD)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual HWND ViewControlPanelGetWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Stores the rectangle and moves the navigation panel's window.
    virtual void MoveViewControlPanel(int, int, int, int) { NEUTRAL_ANSWER(); }

    // ---- viewport display switches ----
    // Sets the viewport's display level (0-7), which becomes the current level.
    virtual void SetViewportDisplayLevel(Viewport* /*vp*/, int /*level*/) { NEUTRAL_ANSWER(); }
    // Toggles the bounding-box display level of the active viewport.
    virtual void ToggleActiveViewportBoxMode() { NEUTRAL_ANSWER(); }
    // The viewport's 2D magnifier and its commands (362 and following).
    virtual BOOL GetViewportMagnify(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetViewportMagnify(Viewport* /*vp*/, BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual void MagnifyCommand(Viewport* /*vp*/, int /*command*/) { NEUTRAL_ANSWER(); }
    // The magnifier's factor and centre (fractions of the viewport's size),
    // applied to the viewport's window at once.
    virtual void SetViewportMagnifyParams(Viewport* /*vp*/, float /*factor*/, float /*centreX*/, float /*centreY*/)
    {
        NEUTRAL_ANSWER();
    }
    // 0 the factor, 1 the centre's x, 2 its y; 0 for any other.
    virtual float GetViewportMagnifyParam(Viewport* /*vp*/, int /*which*/)
    {
        NEUTRAL_ANSWER();
        return 0.0f;
    }
    // A display switch kept in the viewport's scene chunk of that id (0x2836, 0x3054, 0x3058, 0x305C).
    virtual int GetViewportDisplaySwitch(Viewport* /*vp*/, int /*chunk*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void SetViewportDisplaySwitch(Viewport* /*vp*/, int /*chunk*/, int /*value*/) { NEUTRAL_ANSWER(); }
    // The viewport's home-grid display switch.
    virtual BOOL GetViewportGridDisplay(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetViewportGridDisplay(Viewport* /*vp*/, BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual void ToggleViewportClipping(Viewport* /*vp*/) { NEUTRAL_ANSWER(); }
    // Default lighting on or off (the scene light list is refreshed when on).
    virtual void SetViewportDefaultLights(Viewport* /*vp*/, BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // One default light at the viewer instead of two (refreshed when on).
    virtual void SetViewportOneDefaultLight(Viewport* /*vp*/, BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // Whether the viewport's current display level shades with lights.
    virtual BOOL IsDisplayLevelLit(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Stores the ambient colour and hands it to the viewport's graphics window.
    virtual void ResetViewportLights(Viewport* /*vp*/, const Point3& /*ambient*/) { NEUTRAL_ANSWER(); }

    // ---- hosted windows and LiveShade ----
    // Shows registered plug-in view window `index` in the active viewport slot.
    virtual void OpenViewWindowInActiveViewport(int /*index*/) { NEUTRAL_ANSWER(); }
    // When a LiveShade window is open, asks to close it; false on Cancel.
    virtual BOOL AskCloseExistingLiveShade()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    // A new LiveShade window object on a parent window (null when none can be made); its window, its start and its
    // release.
    virtual LiveShadeWindow* CreateLiveShadeWindow(HWND /*parent*/, int /*kind*/, int /*slot*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual HWND GetLiveShadeWindowHandle(LiveShadeWindow* /*window*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual void LiveShadeBeginRender(LiveShadeWindow* /*window*/) { NEUTRAL_ANSWER(); }
    virtual void DeleteLiveShadeWindow(LiveShadeWindow* /*window*/) { NEUTRAL_ANSWER(); }
    // The one floating LiveShade window, or null; whether it is rendering
    // (a render counts as busy then).
    virtual LiveShadeWindow* GetLiveShadeWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual BOOL LiveShadeIsRendering(LiveShadeWindow* /*window*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Shows LiveShade in the active viewport slot.
    virtual void OpenLiveShadeInActiveViewport(int /*mode*/) { NEUTRAL_ANSWER(); }

    // ---- active viewport: the states the main UI shows ----
    // Whether the active viewport's display switch that `command` flips is
    // on (the home grid of 340 and 40078; 369, 370, 371, 59230).
    virtual BOOL IsActiveViewportSwitchOn(int)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Whether the viewport panel's switch that `command` flips is on (40212
    // shade selected, 40313 ghosting).
    virtual BOOL IsViewPanelSwitchOn(int)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The active viewport's own view undo: whether it can undo or redo.
    virtual BOOL ActiveViewCanUndo()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL ActiveViewCanRedo()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The active viewport's view type; -1 when no slot is active.
    virtual int GetActiveViewType()
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    // Whether a view of the active viewport's type is saved.
    virtual BOOL HasSavedActiveView()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The label of the active viewport slot; "" when none is active.
    virtual const char* GetActiveViewportLabel()
    {
        NEUTRAL_ANSWER();
        return "";
    }
    // The active viewport's background settings; FALSE when none is active.
    virtual BOOL GetActiveViewportBkgState(ViewportBkgState*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The active viewport's one-light and default-lights flags; FALSE when
    // none is active.
    virtual BOOL GetActiveViewportLightFlags(BOOL*, BOOL*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // ---- main window ----
    // Clears the panel's pending-layout flag and lays the panel out at its
    // current size.
    virtual void ResizeViewPanel() { NEUTRAL_ANSWER(); }
    virtual void SetActiveViewportIndex(int /*slot*/) { NEUTRAL_ANSWER(); }
    // Makes the viewport of that window active; a window of no viewport
    // changes nothing.
    virtual void SetActiveViewportByWindow(HWND /*window*/, int /*updateButtons*/) { NEUTRAL_ANSWER(); }
    // The code of the panel's current layout.
    virtual int GetViewPanelLayoutCode()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The camera and the light the viewport looks through, when they are set
    // and valid; null otherwise.
    virtual INode* GetViewportCameraNode(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual INode* GetViewportLightNode(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Closes the windows the viewports host (at closing).
    virtual void DeleteHostedWindows() { NEUTRAL_ANSWER(); }
    // The viewports' display callbacks, registered once at start-up.
    virtual void RegisterViewportLabelDisplay() { NEUTRAL_ANSWER(); }
    virtual void RegisterCrossHairDisplay() { NEUTRAL_ANSWER(); }
    virtual void RegisterClipSliderDisplay() { NEUTRAL_ANSWER(); }
    virtual void RegisterArcRotateGizmo() { NEUTRAL_ANSWER(); }
    // The viewport's second redraw flag.
    virtual void SetViewportSecondRedrawFlag(Viewport* /*vp*/, int /*on*/) { NEUTRAL_ANSWER(); }
    virtual void DrawViewportLabel(Viewport* /*vp*/) { NEUTRAL_ANSWER(); }
    virtual void SetViewportsNeedRedraw(int /*on*/) { NEUTRAL_ANSWER(); }
    virtual void CheckBkgEnvironmentChange(Viewport* /*vp*/) { NEUTRAL_ANSWER(); }
    // Sets the grid view of a grid-view viewport again.
    virtual void ResetGridView(Viewport* /*vp*/) { NEUTRAL_ANSWER(); }
    // The name id of the next step of the view's undo (or redo) list; 0 when
    // there is none.
    virtual int GetViewUndoNameId(ViewExp* /*view*/, BOOL /*redo*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // ---- camera match ----
    // The viewport's horizontal field of view in radians and its focal
    // distance (the distance to the point it orbits).
    virtual float GetViewportFOV(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return 0.785398f;
    }
    virtual float GetViewportFocalDistance(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return 160.0f;
    }
    // ---- viewport panel: the slots of its viewports ----
    // The slot whose viewport draws into the window, -1 when none does.
    virtual int FindViewportIndex(HWND /*window*/)
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    // Sets the label text of a slot.
    virtual void SetViewportLabel(int /*slot*/, const char* /*text*/) { NEUTRAL_ANSWER(); }
    // Hands a name to each shown viewport.
    virtual void BroadcastViewportName(const char* /*text*/) { NEUTRAL_ANSWER(); }

    // ---- scene file configuration ----
    // The viewport layout and views, inside Config chunk 0x2080.
    virtual IOResult SaveViewportConfig(ISave* /*isave*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // The viewport layout and views, from Config chunk 0x2080.
    virtual IOResult LoadViewportConfig(ILoad* /*iload*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // Whether the next LoadViewportConfig puts the file's unit display on
    // the scene (on by default; the scene reader turns it off around a
    // load that must keep the user's units).
    virtual void SetViewportRestoreUnits(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // ---- current time and playback: the viewports' play state ----
    // Playback and time scrubs suspend a viewport's background update.
    virtual void SetViewportBkgUpdateSuspended(Viewport* /*vp*/, BOOL /*suspended*/) { NEUTRAL_ANSWER(); }
    // The viewport's configuration-applied flag (playback in the active viewport only clears it).
    virtual void SetViewportConfigApplied(Viewport* /*vp*/, BOOL /*applied*/) { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    // Raises both full-redraw flags of the layout viewport and empties its
    // per-view list (a scene is about to be read).
    virtual void ResetViewportForLoad(int /*index*/) { NEUTRAL_ANSWER(); }
    // Whether the layout slot hosts a window in place of a viewport.
    virtual BOOL IsSlotHosted(int /*slot*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Closes the window a layout slot hosts.
    virtual void RemoveSlotWindow(int /*slot*/) { NEUTRAL_ANSWER(); }
    // Puts a hosted window into the slot that shows the viewport (the panel
    // owns it from then on; without a panel it is deleted).
    virtual void SetSlotWindow(int /*viewport*/, HostedSlotWindow* hosted)
    {
        NEUTRAL_ANSWER();
        delete hosted;
    }
    // The hosted window of a slot; null for a viewport slot.
    virtual HostedSlotWindow* GetHostedSlotWindow(int /*slot*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The viewport index a slot shows, -1 when none.
    virtual int GetViewportOfSlot(int /*slot*/)
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    // The next serial of a hosted window (apart from the viewports').
    virtual int NextHostedWindowSerial()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // ---- viewport window input ----
    // The viewport tooltips: a mouse move schedules one (key state and
    // position word of the move), timer 37 shows it, input removes it.
    virtual void ScheduleViewportTooltip(HWND /*window*/, int /*keyState*/, LPARAM /*position*/) { NEUTRAL_ANSWER(); }
    virtual void ShowViewportTooltip(HWND /*window*/) { NEUTRAL_ANSWER(); }
    virtual void RemoveViewportTooltip(HWND /*window*/) { NEUTRAL_ANSWER(); }
    // The clipping slider's share of a viewport's mouse input; 1 when it
    // took the message.
    virtual int ClipSliderMouse(Viewport* /*vp*/, UINT /*message*/, int /*keyFlags*/, int /*x*/, int /*y*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The label menu of the viewport window, opened at a client point, and
    // the commands and popups of every menu the viewport window owns.
    virtual void OpenViewportLabelMenu(HWND /*window*/, int /*x*/, int /*y*/) { NEUTRAL_ANSWER(); }
    virtual void ViewportMenuCommand(HWND /*window*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { NEUTRAL_ANSWER(); }
    virtual void PrepareViewportMenuPopup(HWND /*window*/, HMENU /*menu*/) { NEUTRAL_ANSWER(); }
    // Whether the arc-rotate gizmo is shown in the active viewport.
    virtual BOOL IsArcRotateGizmoEnabled()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The arc-rotate gizmo's display switch, its highlighted handle pair (0
    // none, 1 left and right, 2 top and bottom), what lies under a client
    // point of the active viewport (-1 outside the circle, 0 inside, 3 a
    // left or right handle, 6 a top or bottom handle) and the cursor there.
    virtual void EnableArcRotateGizmo(int /*on*/) { NEUTRAL_ANSWER(); }
    virtual void SetArcRotateGizmoHighlight(int /*pair*/) { NEUTRAL_ANSWER(); }
    virtual int HitTestArcRotateGizmo(int /*x*/, int /*y*/)
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    virtual HCURSOR GetArcRotateGizmoCursor(int /*x*/, int /*y*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Which safe-frame rectangles are drawn (ini "SFMask").
    virtual void SetSafeFrameMask(int /*mask*/) { NEUTRAL_ANSWER(); }
    // Makes sure the ini file names a graphics driver, asking the user when
    // told to; 1 when the user chose one in the dialog.
    virtual int SetupGraphicsDriver(HWND /*parent*/, int /*showDialog*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- scene reset ----
    // The four viewports back to their default views, and the navigation buttons to their default kind.
    virtual void ResetDefaultViews() { NEUTRAL_ANSWER(); }
    virtual void ResetViewControlButtons() { NEUTRAL_ANSWER(); }

    // ---- rendering ----
    // Fills the two default light records a renderer gets for the viewport
    // (key and fill, or one light at the viewer when the viewport uses one).
    virtual void GetDefaultLights(DefaultLight* /*lights*/, Viewport* /*vp*/) { NEUTRAL_ANSWER(); }
    // Whether the viewports asked to be redrawn once a render ends.
    virtual BOOL GetViewportsNeedRedraw()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The viewport's name as its label shows it ("" when unknown).
    virtual const char* GetViewportName(Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        return "";
    }
    // ---- application interface: the active viewport ----
    // Renders the viewport's camera view through its multi-pass effect and
    // shows the accumulated image, copied into `buffer` too when it holds
    // the frame (a DIB header and 32-bit pixels).  Non-zero when it ran.
    virtual int DisplayViewportMultiPassEffect(Viewport* /*vp*/, int /*bufferSize*/, void* /*buffer*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The transparency display level of the viewport.
    virtual void SetViewportTransparencyLevel(Viewport* /*vp*/, float /*level*/) { NEUTRAL_ANSWER(); }

    // ---- start-up preferences ----
    // The background's environment filter and low-resolution switches and the size of objects drawn at
    // one scale, as the start-up reads them.
    virtual void SetBkgEnvFilter(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual void SetBkgEnvLowRes(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual BOOL GetBkgEnvFilter()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL GetBkgEnvLowRes()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    virtual void SetNonScaleObjSize(float /*size*/) { NEUTRAL_ANSWER(); }

    // ---- background image settings, one viewport at a time ----
    // The image file name (null clears it and hides the background); TRUE
    // when the name was taken.
    virtual BOOL ViewportSetBkgFileName(Viewport* /*vp*/, const char* /*name*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void ViewportSetBkgAspect(Viewport* /*vp*/, int /*mode*/) { NEUTRAL_ANSWER(); }
    virtual void ViewportSetBkgAnimate(Viewport* /*vp*/, BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual void ViewportSetBkgFrameRange(Viewport* /*vp*/, int /*first*/, int /*last*/, int /*step*/)
    {
        NEUTRAL_ANSWER();
    }
    virtual void ViewportSetBkgOutOfRange(Viewport* /*vp*/, int /*which*/, int /*mode*/) { NEUTRAL_ANSWER(); }
    virtual void ViewportSetBkgStartTime(Viewport* /*vp*/, TimeValue /*t*/) { NEUTRAL_ANSWER(); }
    virtual void ViewportSetBkgSyncFrame(Viewport* /*vp*/, int /*frame*/) { NEUTRAL_ANSWER(); }
    virtual void ViewportSetBkgUseEnvironment(Viewport* /*vp*/, BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual void ViewportSetBkgDeviceFlag(Viewport* /*vp*/, BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // A copy of the image device's private data (none for length 0).
    virtual void ViewportSetBkgDeviceData(Viewport* /*vp*/, int /*length*/, const void* /*data*/) { NEUTRAL_ANSWER(); }
    virtual void ViewportSetBkgGamma(Viewport* /*vp*/, float /*gamma*/) { NEUTRAL_ANSWER(); }
    virtual void ViewportSetBkgBitmapFlags(Viewport* /*vp*/, int /*flags*/) { NEUTRAL_ANSWER(); }
    // The image offsets as fractions of the viewport size, nothing else.
    virtual void SetViewportBkgOffsets(Viewport* /*vp*/, float /*x*/, float /*y*/, float /*z*/) { NEUTRAL_ANSWER(); }
    // Puts the image back unlocked, centred and unscaled.
    virtual void ResetBkgPanZoom(Viewport* /*vp*/) { NEUTRAL_ANSWER(); }
    // The settings above; FALSE, with the record as it came, for no viewport.
    virtual BOOL GetViewportBkgSettings(Viewport* /*vp*/, ViewportBkgSettings* /*out*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // UI colour 41 becomes the background colour of the four viewports.
    virtual void SetViewportBackgroundColor(COLORREF /*colour*/) { NEUTRAL_ANSWER(); }

    // ---- plug-in view windows and the live shading service ----
    // A plug-in's view window class, offered in the viewports' view menus.
    virtual void RegisterViewWindowClass(ViewWindow* /*window*/) { NEUTRAL_ANSWER(); }
    virtual int UnregisterViewWindowClass(ViewWindow* /*window*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The program-wide live shading service object; null while there is none.
    virtual BaseInterface* GetLiveShadeInterface()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- render and blow-up regions ----
    // The viewport's render region (`blowup` 0) or blow-up region (1) in
    // window pixels; the setter keeps it as fractions of the render frame.
    virtual void GetViewportRenderRegion(Viewport* /*vp*/, int /*blowup*/, RECT* out)
    {
        NEUTRAL_ANSWER();
        SetRectEmpty(out);
    }
    virtual void SetViewportRenderRegion(Viewport* /*vp*/, int /*blowup*/, const RECT& /*rect*/) { NEUTRAL_ANSWER(); }
};

inline ViewportServices& GetViewportServices()
{
    return ServiceSet<ViewportServices>::Get();
}

inline void InstallViewportServices(ViewportServices* services)
{
    ServiceSet<ViewportServices>::Install(services);
}

// ---- viewport panel: its slots, its viewports and its settings ----
int GetActiveViewportIndex();
HWND GetViewportWindow(int slot);
int GetNumViewports();
Viewport* GetLayoutViewport(int index);
Viewport* GetActiveViewport();
BOOL IsFrozenDrawing();
ViewPanelGhosting* GetViewPanelGhosting();
BOOL GetGhostInWireframe();
void SetGhostInWireframe(BOOL on);
int GetViewportLightAttenuation();
void SetViewportLightAttenuation(int on);
HWND GetViewPanelWindow();
int FindFocusedHostedIndex();
HWND GetHostedWindow(int slot);
void SetActiveSlotKind(int kind);
void SetActiveViewType(int type);
int GetViewportViewType(Viewport* vp);
BOOL IsViewLayoutMaximized();
BOOL ActivateMaximizedViewType(int type);
void UpdateViewControlButtons(int kind, int mode);
HWND GetViewControlPanelWindow();
void SetZoomClickMode(int mode);
BOOL GetViewportsNoDegrade();
void SetViewportsNoDegrade(BOOL on);
BOOL GetAdaptiveDegradation();
void SetAdaptiveDegradation(BOOL on);
BOOL GetViewportBufferCaching();
void SetViewportBufferCaching(BOOL on);
BOOL GetCrossHairCursor();
void SetCrossHairCursor(BOOL on);
void ReleaseViewportTextures();
int CreateViewportTexture(BITMAPINFO* dib);
void FreeViewportTexture(int handle);
void ShowViewportColorsDialog(HWND owner, HINSTANCE instance);

// ---- redraw pass: the viewports in pass order ----
void StartRedrawTimer(int kind);
Viewport* NextViewportToRedraw();
void EndRedrawTimer(int kind);

// ---- redraw steps and adaptive degradation ----
int ChooseDegradeLevel(Viewport* vp, int kind);
void PrepareViewportRedraw(Viewport* vp, int kind);
void EndViewportRedraw(Viewport* vp, int finish);
void ResetDegradeTimes(Viewport* vp);
BOOL ViewportCheckForInterrupt(Viewport* vp);
void AbortViewportRedraw(Viewport* vp);
BOOL IsTransparencyBlocking(Viewport* vp);
DWORD GetViewportSelectionRenderFlags(Viewport* vp);

// ---- frame cache and damage rectangles ----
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

// ---- construction plane and grid spacing ----
void GetPointOnConstructionPlane(Viewport* vp, const IPoint2& screen, Point3* out);
void SetViewportGridSpacing(Viewport* vp, float spacing);
BOOL GetActiveViewportGridSpacing(float& out);
void GetPointOnPlane(Viewport* vp, Point3& out, const float* screen, const Matrix3& plane);
void ViewportSnapPoint(Viewport* vp, Point3& out, const IPoint2& screenIn, IPoint2& screenOut, const Matrix3* plane,
                       DWORD flags);
float ViewExpGetCPDisplacement(Viewport* vp, const Point3& base, const Point3& direction, const IPoint2& screen1,
                               const IPoint2& screen2, BOOL snap);
float ViewportSnapLength(Viewport* vp, float length);

// ---- projection ----
void ViewportMapViewToScreen(Viewport* vp, const Point3& p, float* xy);
void FitClipPlanesToBox(Viewport* vp, const Box3& box);

// ---- camera, spot, grid and shape views ----
BOOL CameraRefUsesNode(Viewport* vp, INode* node);
void CameraRefUpdateView(Viewport* vp);
void SpotRefUpdateView(Viewport* vp);
void CameraRefDrawHorizon(Viewport* vp);
RefResult ViewRefChanged(ViewportRefHolder* holder, RefTargetHandle target, RefMessage message);
void CameraRefSetFOV(Viewport* vp, float radians);
float CameraRefGetFOV(Viewport* vp);
void CameraRefSetTargetDistance(Viewport* vp, float distance);
float CameraRefGetTargetDistance(Viewport* vp);
void SpotRefZoom(Viewport* vp, int flags, float factor);
CameraObject* GetNodeCameraObject(INode* node);
void GridViewRefUpdateView(Viewport* vp);
void ShapeViewRefUpdateView(Viewport* vp);
DWORD FillViewsMenu(HMENU menu);
INode* GetNthCameraNode(int index);
INode* GetNthSpotLightNode(int index);
BOOL IsSpotLightObject(Object* object);
void SetCameraView(Viewport* vp, INode* camera);
void SetSpotView(Viewport* vp, INode* light);
void ViewportResetView(Viewport* vp, int perspective);
float GetNonScaleObjSize();
void SetShapeView(Viewport* vp);
void SetGridView(Viewport* vp);
void SetViewSubType(Viewport* vp, int subType);
void SaveActiveView();
void RestoreActiveView();
void ViewportUndoViewChange(Viewport* vp);
void ViewportRedoViewChange(Viewport* vp);

// ---- background image ----
int GetBkgFrameAtTime(Viewport* vp, TimeValue t);
BOOL UpdateViewportBackground(Viewport* vp, int frame);
void ShowViewportBkgDialog(HWND owner, HINSTANCE instance);
void MarkBackgroundDirty(Viewport* vp);
void FitBkgToViewport(Viewport* vp);
BOOL ViewportGetBkgDisplay(Viewport* vp);
BOOL ViewportSetBkgDisplay(Viewport* vp, BOOL on);
BOOL ViewportUsesEnvironmentBkg(Viewport* vp);
BOOL GetBkgLockZoomPan(Viewport* vp);
void SetBkgLockZoomPan(Viewport* vp, BOOL on);

// ---- viewport overlays: the label ----
void UpdateViewportLabel(Viewport* vp);
void SetLabelDisplayFullRect(int on);

// ---- viewport dialogs ----
int ShowViewportConfigDialog(HWND owner, HINSTANCE instance);
void ShowAddDefaultLightsDialog();

// ---- web browser ----
void OpenInWebBrowser(const char* address);

// ---- viewport panel and navigation panel: windows and layout ----
ViewPanel* NewViewPanel(HWND parent, DWORD style);
void ViewPanelMove(int x, int y, int width, int height);
ViewControlPanel* NewViewControlPanel(HWND parent, DWORD style);
HWND ViewControlPanelGetWindow();
void MoveViewControlPanel(int x, int y, int width, int height);

// ---- viewport display switches ----
void SetViewportDisplayLevel(Viewport* vp, int level);
void ToggleActiveViewportBoxMode();
BOOL GetViewportMagnify(Viewport* vp);
void SetViewportMagnify(Viewport* vp, BOOL on);
void MagnifyCommand(Viewport* vp, int command);
void SetViewportMagnifyParams(Viewport* vp, float factor, float centreX, float centreY);
float GetViewportMagnifyParam(Viewport* vp, int which);
int GetViewportDisplaySwitch(Viewport* vp, int chunk);
void SetViewportDisplaySwitch(Viewport* vp, int chunk, int value);
BOOL GetViewportGridDisplay(Viewport* vp);
void SetViewportGridDisplay(Viewport* vp, BOOL on);
void ToggleViewportClipping(Viewport* vp);
void SetViewportDefaultLights(Viewport* vp, BOOL on);
void SetViewportOneDefaultLight(Viewport* vp, BOOL on);
BOOL IsDisplayLevelLit(Viewport* vp);
void ResetViewportLights(Viewport* vp, const Point3& ambient);

// ---- hosted windows and LiveShade ----
void OpenViewWindowInActiveViewport(int index);
BOOL AskCloseExistingLiveShade();
LiveShadeWindow* CreateLiveShadeWindow(HWND parent, int kind, int slot);
HWND GetLiveShadeWindowHandle(LiveShadeWindow* window);
void LiveShadeBeginRender(LiveShadeWindow* window);
void DeleteLiveShadeWindow(LiveShadeWindow* window);
LiveShadeWindow* GetLiveShadeWindow();
BOOL LiveShadeIsRendering(LiveShadeWindow* window);
void OpenLiveShadeInActiveViewport(int mode);

// ---- active viewport: the states the main UI shows ----
BOOL IsActiveViewportSwitchOn(int command);
BOOL IsViewPanelSwitchOn(int command);
BOOL ActiveViewCanUndo();
BOOL ActiveViewCanRedo();
int GetActiveViewType();
BOOL HasSavedActiveView();
const char* GetActiveViewportLabel();
BOOL GetActiveViewportBkgState(ViewportBkgState* state);
BOOL GetActiveViewportLightFlags(BOOL* oneLight, BOOL* defaultLights);

// ---- main window ----
void ResizeViewPanel();
void SetActiveViewportIndex(int slot);
void SetActiveViewportByWindow(HWND window, int updateButtons);
int GetViewPanelLayoutCode();
INode* GetViewportCameraNode(Viewport* vp);
INode* GetViewportLightNode(Viewport* vp);
void DeleteHostedWindows();
void RegisterViewportLabelDisplay();
void RegisterCrossHairDisplay();
void RegisterClipSliderDisplay();
void RegisterArcRotateGizmo();
void SetViewportSecondRedrawFlag(Viewport* vp, int on);
void DrawViewportLabel(Viewport* vp);
void SetViewportsNeedRedraw(int on);
void CheckBkgEnvironmentChange(Viewport* vp);
void ResetGridView(Viewport* vp);
int GetViewUndoNameId(ViewExp* view, BOOL redo);

// ---- camera match ----
float GetViewportFOV(Viewport* vp);
float GetViewportFocalDistance(Viewport* vp);

// ---- viewport panel: the slots of its viewports ----
int FindViewportIndex(HWND window);
void SetViewportLabel(int slot, const char* text);
void BroadcastViewportName(const char* text);

// ---- scene file configuration ----
IOResult SaveViewportConfig(ISave* isave);
IOResult LoadViewportConfig(ILoad* iload);
void SetViewportRestoreUnits(BOOL on);

// ---- current time and playback: the viewports' play state ----
void SetViewportBkgUpdateSuspended(Viewport* vp, BOOL suspended);
void SetViewportConfigApplied(Viewport* vp, BOOL applied);

// ---- scene open ----
void ResetViewportForLoad(int index);
BOOL IsSlotHosted(int slot);
void RemoveSlotWindow(int slot);
void SetSlotWindow(int viewport, HostedSlotWindow* hosted);
HostedSlotWindow* GetHostedSlotWindow(int slot);
int GetViewportOfSlot(int slot);
int NextHostedWindowSerial();

// ---- viewport window input ----
void ScheduleViewportTooltip(HWND window, int keyState, LPARAM position);
void ShowViewportTooltip(HWND window);
void RemoveViewportTooltip(HWND window);
int ClipSliderMouse(Viewport* vp, UINT message, int keyFlags, int x, int y);
void OpenViewportLabelMenu(HWND window, int x, int y);
void ViewportMenuCommand(HWND window, WPARAM wParam, LPARAM lParam);
void PrepareViewportMenuPopup(HWND window, HMENU menu);
BOOL IsArcRotateGizmoEnabled();
void EnableArcRotateGizmo(int on);
void SetArcRotateGizmoHighlight(int pair);
int HitTestArcRotateGizmo(int x, int y);
HCURSOR GetArcRotateGizmoCursor(int x, int y);
void SetSafeFrameMask(int mask);
int SetupGraphicsDriver(HWND parent, int showDialog);

// ---- navigation panel: what the navigation modes ask ----
void SetViewControlButtonState(int id, int pressed);
BOOL IsViewControlButtonPressed(int id);
HCURSOR GetNavigationCursor(int id);
int GetViewControlViewportKind();
void DestroyViewControlPanel();

// ---- view changes the navigation modes make ----
void RecordViewUndo(Viewport* vp, int phase, int arg);
void SetViewportZoom(Viewport* vp, float zoom, BOOL rescale);
void ZoomViewport(Viewport* vp, float factor);
void ZoomViewportToBox2(Viewport* vp, int left, int top, int right, int bottom, float margin);
void ViewportPanBy(Viewport* vp, int dx, int dy);
void RotateViewByQuat(Viewport* vp, const Quat& q, const Point3& pivotOffset);
void SetViewportFocalDistance(Viewport* vp, float distance);
void SetViewportFOV(Viewport* vp, float radians);

// ---- one viewport alone: maximize, hosted maximize, preview ----
void ToggleMaximizeViewport();
void ToggleMaximizeHostedWindow(int serial);
BOOL IsHostedWindowMaximized();
void BeginPreviewLayout(int width, int height);
void EndPreviewLayout();

// ---- scene reset ----
void ResetDefaultViews();
void ResetViewControlButtons();

// ---- rendering ----
void GetDefaultLights(DefaultLight* lights, Viewport* vp);
BOOL GetViewportsNeedRedraw();
const char* GetViewportName(Viewport* vp);

// ---- application interface: the active viewport ----
int DisplayViewportMultiPassEffect(Viewport* vp, int bufferSize, void* buffer);
void SetViewportTransparencyLevel(Viewport* vp, float level);

// ---- start-up preferences ----
void SetBkgEnvFilter(BOOL on);
void SetBkgEnvLowRes(BOOL on);
BOOL GetBkgEnvFilter();
BOOL GetBkgEnvLowRes();
void SetNonScaleObjSize(float size);

// ---- background image settings, one viewport at a time ----
BOOL ViewportSetBkgFileName(Viewport* vp, const char* name);
void ViewportSetBkgAspect(Viewport* vp, int mode);
void ViewportSetBkgAnimate(Viewport* vp, BOOL on);
void ViewportSetBkgFrameRange(Viewport* vp, int first, int last, int step);
void ViewportSetBkgOutOfRange(Viewport* vp, int which, int mode);
void ViewportSetBkgStartTime(Viewport* vp, TimeValue t);
void ViewportSetBkgSyncFrame(Viewport* vp, int frame);
void ViewportSetBkgUseEnvironment(Viewport* vp, BOOL on);
void ViewportSetBkgDeviceFlag(Viewport* vp, BOOL on);
void ViewportSetBkgDeviceData(Viewport* vp, int length, const void* data);
void ViewportSetBkgGamma(Viewport* vp, float gamma);
void ViewportSetBkgBitmapFlags(Viewport* vp, int flags);
void SetViewportBkgOffsets(Viewport* vp, float x, float y, float z);
void ResetBkgPanZoom(Viewport* vp);
BOOL GetViewportBkgSettings(Viewport* vp, ViewportBkgSettings* out);
void SetViewportBackgroundColor(COLORREF colour);

// ---- plug-in view windows and the live shading service ----
void RegisterViewWindowClass(ViewWindow* window);
int UnregisterViewWindowClass(ViewWindow* window);
BaseInterface* GetLiveShadeInterface();

// ---- render and blow-up regions ----
void GetViewportRenderRegion(Viewport* vp, int blowup, RECT* out);
void SetViewportRenderRegion(Viewport* vp, int blowup, const RECT& rect);
