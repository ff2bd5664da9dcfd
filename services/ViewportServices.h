// What other folders call in the viewports: a pure port, each operation one
// virtual.  viewport/ implements it (PanelServices,
// viewport/intern/PanelServices.h) and app/ installs it at start-up
// (InstallViewportSubsystem).  Before that, and in tests,
// NeutralViewportServices (services/neutral/) answers; every test double
// derives from it.  The free functions at the end are inline forwarders to
// the installed set.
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
    virtual int GetActiveViewportIndex() = 0;
    // The window of a layout slot; null when there is none.
    virtual HWND GetViewportWindow(int) = 0;
    // The 3D viewports of the current layout; viewport i is in slot i.
    virtual int GetNumViewports() = 0;
    virtual Viewport* GetLayoutViewport(int index) = 0;
    virtual Viewport* GetActiveViewport() = 0;
    // The view panel's frozen-drawing switch: while on, every node answers
    // frozen and none answers selected.
    virtual BOOL IsFrozenDrawing() = 0;
    // The panel's ghosting settings; null while there is no panel.
    virtual ViewPanelGhosting* GetViewPanelGhosting() = 0;
    // The panel's option that draws ghosts as wireframe.
    virtual BOOL GetGhostInWireframe() = 0;
    virtual void SetGhostInWireframe(BOOL on) = 0;
    // The panel's viewport light attenuation flag ("VptLightAtten").
    virtual int GetViewportLightAttenuation() = 0;
    virtual void SetViewportLightAttenuation(int on) = 0;
    // The viewport panel window; null while there is none.
    virtual HWND GetViewPanelWindow() = 0;
    // The slot of the first hosted window that has the focus, or -1.
    virtual int FindFocusedHostedIndex() = 0;
    // The window hosted in a slot; null when the slot hosts none.
    virtual HWND GetHostedWindow(int) = 0;
    // Stores a view kind for the active (or focused hosted) slot.
    virtual void SetActiveSlotKind(int kind) = 0;
    // Switches the active viewport to a view type.
    virtual void SetActiveViewType(int type) = 0;
    // The view type of a viewport (0 left ... 7 perspective, 8 camera, 12 spot, 13 shape).
    virtual int GetViewportViewType(Viewport* vp) = 0;
    // Whether one view is enlarged to the whole panel.
    virtual BOOL IsViewLayoutMaximized() = 0;
    // While maximised: brings the slot showing the view type into the maximised slot; true when one shows it.
    virtual BOOL ActivateMaximizedViewType(int type) = 0;
    // Rebuilds the navigation buttons for a viewport kind and mode.
    virtual void UpdateViewControlButtons(int kind, int mode) = 0;
    // The navigation panel's window; null while there is none.
    virtual HWND GetViewControlPanelWindow() = 0;
    // Forces the zoom direction of zoom-button clicks (0 by the Alt key).
    virtual void SetZoomClickMode(int mode) = 0;
    // What the navigation modes ask of the navigation panel: a button shown
    // pressed (1) or raised (0), its state, the cursor of the mode it
    // starts, and the kind of view the buttons show (0 ordinary, 1 camera,
    // 2 light).
    virtual void SetViewControlButtonState(int id, int pressed) = 0;
    virtual HCURSOR GetNavigationCursor(int id) = 0;
    virtual int GetViewControlViewportKind() = 0;
    // Releases the navigation buttons and destroys the panel's window.
    virtual void DestroyViewControlPanel() = 0;

    // ---- view changes the navigation modes make ----
    // View undo: phase 0 takes the before view, phase 1 the after view and
    // adds one step named by the string id `arg` (0: no name).
    virtual void RecordViewUndo(Viewport* vp, int phase, int arg) = 0;
    // Orthographic views only; clamped to 0.00005-10000; the background
    // offsets follow when `rescale` is set.
    virtual void SetViewportZoom(Viewport* vp, float zoom, BOOL rescale) = 0;
    // Orthographic zoom, or field of view of perspective views, by a factor.
    virtual void ZoomViewport(Viewport* vp, float factor) = 0;
    // Frames a screen rectangle (a reversed one resets the zoom).
    virtual void ZoomViewportToBox2(Viewport* vp, int left, int top, int right, int bottom, float margin) = 0;
    virtual void ViewportPanBy(Viewport* vp, int dx, int dy) = 0;
    virtual void RotateViewByQuat(Viewport* vp, const Quat& q, const Point3& pivotOffset) = 0;
    virtual void SetViewportFocalDistance(Viewport* vp, float distance) = 0;
    virtual void SetViewportFOV(Viewport* vp, float radians) = 0;

    // ---- one viewport alone: maximize, hosted maximize, preview ----
    // Shows the active viewport alone, or the layout again.
    virtual void ToggleMaximizeViewport() = 0;
    // Shows the hosted window of that serial alone, or the layout again.
    virtual void ToggleMaximizeHostedWindow(int serial) = 0;
    // The active viewport alone at a fixed pixel size while a preview renders.
    virtual void BeginPreviewLayout(int width, int height) = 0;
    virtual void EndPreviewLayout() = 0;
    // The panel's no-degradation and adaptive degradation switches.
    virtual BOOL GetViewportsNoDegrade() = 0;
    virtual void SetViewportsNoDegrade(BOOL on) = 0;
    virtual BOOL GetAdaptiveDegradation() = 0;
    virtual void SetAdaptiveDegradation(BOOL on) = 0;
    // Frame-buffer caching of the four viewports (written to the ini file).
    virtual BOOL GetViewportBufferCaching() = 0;
    virtual void SetViewportBufferCaching(BOOL on) = 0;
    // The crosshair-cursor option (written to the ini file).
    virtual BOOL GetCrossHairCursor() = 0;
    virtual void SetCrossHairCursor(BOOL on) = 0;
    // Hands every viewport's graphics window a null texture handle, so that no texture stays bound across a layout
    // change.
    virtual void ReleaseViewportTextures() = 0;
    // A texture handle for a 32-bit DIB, from the first viewport's graphics
    // window; 0 when it keeps no textures.
    virtual int CreateViewportTexture(BITMAPINFO* dib) = 0;
    // Unbinds the texture of every shown viewport, then gives the handle
    // back through the first viewport's window.
    virtual void FreeViewportTexture(int handle) = 0;
    // Dialog 267 (viewport colours), then a redraw of all viewports.
    virtual void ShowViewportColorsDialog(HWND owner, HINSTANCE instance) = 0;

    // ---- redraw pass: the viewports in pass order ----
    // A redraw pass of the panel: StartRedrawTimer clears the counters,
    // NextViewportToRedraw yields the active viewport first, then the enabled
    // inactive ones, and null at the end or when the pass was interrupted.
    virtual void StartRedrawTimer(int kind) = 0;
    virtual Viewport* NextViewportToRedraw() = 0;
    virtual void EndRedrawTimer(int kind) = 0;

    // ---- redraw steps and adaptive degradation ----
    // Around one redraw: the display level (0 full quality) from the
    // measured times, the graphics window's set-up and the finish.
    virtual int ChooseDegradeLevel(Viewport*, int kind) = 0;
    virtual void PrepareViewportRedraw(Viewport*, int kind) = 0;
    virtual void EndViewportRedraw(Viewport*, int finish) = 0;
    virtual void ResetDegradeTimes(Viewport*) = 0;
    // True when the user interrupted the viewport's redraw; the walk then
    // ends it with AbortViewportRedraw.
    virtual BOOL ViewportCheckForInterrupt(Viewport*) = 0;
    virtual void AbortViewportRedraw(Viewport*) = 0;
    // True when the viewport draws transparent nodes in a second pass.
    virtual BOOL IsTransparencyBlocking(Viewport*) = 0;
    // The render flags a selected node draws with in this viewport.
    virtual DWORD GetViewportSelectionRenderFlags(Viewport*) = 0;

    // ---- frame cache and damage rectangles ----
    // True when no full foreground redraw is pending.
    virtual BOOL IsViewportValid(Viewport*) = 0;
    // Marks the foreground for a full redraw, the background too when
    // foregroundOnly is 0.
    virtual void InvalidateViewport(Viewport*, int foregroundOnly) = 0;
    // Shows (invalidates) a rectangle of the viewport's window.
    virtual void InvalidateViewportRect(Viewport*, const RECT*) = 0;
    virtual void GetViewportRect(Viewport*, RECT* rect) = 0;
    virtual void ClearViewportRect(Viewport*, const RECT*) = 0;
    // Damage rectangles: the foreground's and the background's.
    virtual void AddViewportDamageRect(Viewport*, const RECT*) = 0;
    virtual void AddViewportBkgDamageRect(Viewport*, const RECT*) = 0;
    virtual BOOL GetViewportDamageRect(Viewport*, RECT*) = 0;
    virtual BOOL GetViewportBkgDamageRect(Viewport*, RECT*) = 0;
    virtual BOOL HasViewportDamage(Viewport*) = 0;
    virtual BOOL HasViewportBkgDamage(Viewport*) = 0;
    virtual void ClearViewportDamage(Viewport*) = 0;
    virtual void ClearViewportBkgDamage(Viewport*) = 0;
    // The frame cache: a saved copy of the background layer.
    virtual BOOL ViewportCanCacheFrame(Viewport*) = 0;
    virtual BOOL ViewportCanCacheDepth(Viewport*) = 0;
    virtual void SaveViewportFrame(Viewport*) = 0;
    virtual BOOL RestoreViewportFrame(Viewport*, const RECT*) = 0;
    // The scene's redraw names the frame cache's one flag by these two
    // operations, and uses them in the sense of "the cache is current":
    // IsViewportFrameCacheInvalid answers Viewport::frameCacheCurrent and
    // InvalidateViewportFrameCache sets it (the cache now holds the frame).
    // Crossing the senses redraws every frame from scratch, or never.
    virtual BOOL IsViewportFrameCacheInvalid(Viewport*) = 0;
    virtual void InvalidateViewportFrameCache(Viewport*) = 0;
    virtual void TestViewportFrameCache(Viewport*) = 0;

    // ---- construction plane and grid spacing ----
    // The point of the viewport's construction plane under a pixel's centre,
    // in construction-plane coordinates.
    virtual void GetPointOnConstructionPlane(Viewport*, const IPoint2&, Point3* out) = 0;
    // Stores the grid spacing the viewport shows; the active one's goes to
    // the status panel.
    virtual void SetViewportGridSpacing(Viewport*, float spacing) = 0;
    // The active viewport's grid spacing; false, `out` untouched, when no
    // viewport is active.
    virtual BOOL GetActiveViewportGridSpacing(float& out) = 0;
    // The point where the ray through a float screen point meets a plane, in
    // the plane's coordinates.
    virtual void GetPointOnPlane(Viewport*, Point3& out, const float* screen, const Matrix3& plane) = 0;
    // The construction-plane point under a pixel, snapped when snapping
    // applies; screenOut receives the snapped pixel.
    virtual void ViewportSnapPoint(Viewport*, Point3& out, const IPoint2& screenIn, IPoint2& screenOut,
                                   const Matrix3* plane, DWORD flags) = 0;
    // How far a drag from screen1 to screen2 moved along a direction at a
    // base point (both in construction-plane coordinates).
    virtual float ViewExpGetCPDisplacement(Viewport*, const Point3& base, const Point3& direction,
                                           const IPoint2& screen1, const IPoint2& screen2, BOOL snap) = 0;
    // A length rounded to the grid while snapping is on.
    virtual float ViewportSnapLength(Viewport*, float length) = 0;

    // ---- projection ----
    // Maps a point in view space to screen pixels (x, y).
    virtual void ViewportMapViewToScreen(Viewport*, const Point3&, float* xy) = 0;
    virtual void FitClipPlanesToBox(Viewport*, const Box3&) = 0;

    // ---- camera, spot, grid and shape views ----
    // True when the viewport looks through the node (its camera or light).
    virtual BOOL CameraRefUsesNode(Viewport*, INode*) = 0;
    // View references: recompute the view from what the viewport follows.
    virtual void CameraRefUpdateView(Viewport*) = 0;
    virtual void SpotRefUpdateView(Viewport*) = 0;
    virtual void GridViewRefUpdateView(Viewport*) = 0;
    virtual void ShapeViewRefUpdateView(Viewport*) = 0;
    // Draws the horizon of a camera view whose camera shows it.
    virtual void CameraRefDrawHorizon(Viewport*) = 0;
    // What a node-view holder does on a message from what it refers to.
    virtual RefResult ViewRefChanged(ViewportRefHolder* holder, RefTargetHandle target, RefMessage message) = 0;
    // The camera view's camera at the current time: its field of view and,
    // for a camera without a target, its target distance; 0 without a
    // camera.
    virtual float CameraRefGetFOV(Viewport*) = 0;
    virtual float CameraRefGetTargetDistance(Viewport*) = 0;
    // The camera object a node shows (through a wrapper or a derived
    // object); null when it is no camera.
    virtual CameraObject* GetNodeCameraObject(INode*) = 0;
    // Fills a menu with the scene's cameras and spot lights; without a menu answers the counts (cameras in the low
    // word, spot lights in the high word).
    virtual DWORD FillViewsMenu(HMENU menu) = 0;
    // The i-th camera node and the i-th spot light node of the scene; null when none.
    virtual INode* GetNthCameraNode(int index) = 0;
    virtual INode* GetNthSpotLightNode(int index) = 0;
    // True when the object is a light of type 1 or 2.
    virtual BOOL IsSpotLightObject(Object* object) = 0;
    // Switch the viewport to the camera view, spot view, shape view or grid view.
    virtual void SetCameraView(Viewport* vp, INode* camera) = 0;
    virtual void SetSpotView(Viewport* vp, INode* light) = 0;
    // The default view: tilted 75 degrees, 250 units back, perspective with
    // a field of view of pi / 4 or orthographic with zoom 1.
    virtual void ViewportResetView(Viewport* vp, int perspective) = 0;
    // The "NonScaleObjSize" preference: the size of objects drawn at one
    // screen size.
    virtual float GetNonScaleObjSize() = 0;
    virtual void SetShapeView(Viewport* vp) = 0;
    virtual void SetGridView(Viewport* vp) = 0;
    // Stores the view sub-type (the grid plane).
    virtual void SetViewSubType(Viewport* vp, int subType) = 0;
    // The saved view of the active viewport's view type.
    virtual void SaveActiveView() = 0;
    virtual void RestoreActiveView() = 0;
    // The viewport's own view undo: one step back or forward when it can.
    virtual void ViewportUndoViewChange(Viewport* vp) = 0;
    virtual void ViewportRedoViewChange(Viewport* vp) = 0;

    // ---- background image ----
    // The background image: its frame at a time (-1 none), and whether
    // loading that frame changed what is shown.
    virtual int GetBkgFrameAtTime(Viewport*, TimeValue) = 0;
    virtual BOOL UpdateViewportBackground(Viewport*, int frame) = 0;
    // Dialog 255 for the active viewport.
    virtual void ShowViewportBkgDialog(HWND owner, HINSTANCE instance) = 0;
    // Flags the background image for reload.
    virtual void MarkBackgroundDirty(Viewport* vp) = 0;
    // Recentres and rescales the background image to the viewport.
    virtual void FitBkgToViewport(Viewport* vp) = 0;
    // Whether the background image shows.
    virtual BOOL ViewportGetBkgDisplay(Viewport* vp) = 0;
    // TRUE when taken; turning it on answers FALSE when the image could
    // not be loaded.
    virtual BOOL ViewportSetBkgDisplay(Viewport* vp, BOOL on) = 0;
    // True when the viewport shows the environment map as its background.
    virtual BOOL ViewportUsesEnvironmentBkg(Viewport* vp) = 0;
    // Whether the background follows the view's zoom and pan.
    virtual BOOL GetBkgLockZoomPan(Viewport* vp) = 0;
    virtual void SetBkgLockZoomPan(Viewport* vp, BOOL on) = 0;

    // ---- viewport overlays: the label ----
    virtual void UpdateViewportLabel(Viewport*) = 0;
    // Makes the label display callback report the whole viewport.
    virtual void SetLabelDisplayFullRect(int on) = 0;

    // ---- viewport dialogs ----
    // The Viewport Configuration dialog; nonzero when it changed the layout.
    virtual int ShowViewportConfigDialog(HWND, HINSTANCE) = 0;
    virtual void ShowAddDefaultLightsDialog() = 0;

    // ---- web browser ----
    // Opens a document in the registered web browser.
    virtual void OpenInWebBrowser(const char*) = 0;

    // ---- viewport panel and navigation panel: windows and layout ----
    // Each maker answers null when it made nothing.
    virtual ViewPanel* NewViewPanel(HWND, DWORD) = 0;
    // Stores the rectangle and moves the viewport panel's window.
    virtual void ViewPanelMove(int, int, int, int) = 0;
    virtual ViewControlPanel* NewViewControlPanel(HWND, DWORD) = 0;
    virtual HWND ViewControlPanelGetWindow() = 0;
    // Stores the rectangle and moves the navigation panel's window.
    virtual void MoveViewControlPanel(int, int, int, int) = 0;

    // ---- viewport display switches ----
    // Sets the viewport's display level (0-7), which becomes the current level.
    virtual void SetViewportDisplayLevel(Viewport* vp, int level) = 0;
    // Toggles the bounding-box display level of the active viewport.
    virtual void ToggleActiveViewportBoxMode() = 0;
    // The viewport's 2D magnifier and its commands (362 and following).
    virtual BOOL GetViewportMagnify(Viewport* vp) = 0;
    virtual void SetViewportMagnify(Viewport* vp, BOOL on) = 0;
    virtual void MagnifyCommand(Viewport* vp, int command) = 0;
    // A display switch kept in the viewport's scene chunk of that id (0x2836, 0x3054, 0x3058, 0x305C).
    virtual int GetViewportDisplaySwitch(Viewport* vp, int chunk) = 0;
    virtual void SetViewportDisplaySwitch(Viewport* vp, int chunk, int value) = 0;
    // The viewport's home-grid display switch.
    virtual BOOL GetViewportGridDisplay(Viewport* vp) = 0;
    virtual void SetViewportGridDisplay(Viewport* vp, BOOL on) = 0;
    virtual void ToggleViewportClipping(Viewport* vp) = 0;
    // Default lighting on or off (the scene light list is refreshed when on).
    virtual void SetViewportDefaultLights(Viewport* vp, BOOL on) = 0;
    // One default light at the viewer instead of two (refreshed when on).
    virtual void SetViewportOneDefaultLight(Viewport* vp, BOOL on) = 0;
    // Whether the viewport's current display level shades with lights.
    virtual BOOL IsDisplayLevelLit(Viewport* vp) = 0;
    // Stores the ambient colour and hands it to the viewport's graphics window.
    virtual void ResetViewportLights(Viewport* vp, const Point3& ambient) = 0;

    // ---- hosted windows and LiveShade ----
    // Shows registered plug-in view window `index` in the active viewport slot.
    virtual void OpenViewWindowInActiveViewport(int index) = 0;
    // When a LiveShade window is open, asks to close it; false on Cancel.
    virtual BOOL AskCloseExistingLiveShade() = 0;
    // A new LiveShade window object on a parent window (null when none can be made); its window, its start and its
    // release.
    virtual LiveShadeWindow* CreateLiveShadeWindow(HWND parent, int kind, int slot) = 0;
    virtual HWND GetLiveShadeWindowHandle(LiveShadeWindow* window) = 0;
    virtual void LiveShadeBeginRender(LiveShadeWindow* window) = 0;
    virtual void DeleteLiveShadeWindow(LiveShadeWindow* window) = 0;
    // The one floating LiveShade window, or null; whether it is rendering
    // (a render counts as busy then).
    virtual LiveShadeWindow* GetLiveShadeWindow() = 0;
    virtual BOOL LiveShadeIsRendering(LiveShadeWindow* window) = 0;
    // Shows LiveShade in the active viewport slot.
    virtual void OpenLiveShadeInActiveViewport(int mode) = 0;

    // ---- active viewport: the states the main UI shows ----
    // Whether the active viewport's display switch that `command` flips is
    // on (the home grid of 340 and 40078; 369, 370, 371, 59230).
    virtual BOOL IsActiveViewportSwitchOn(int) = 0;
    // Whether the viewport panel's switch that `command` flips is on (40212
    // shade selected, 40313 ghosting).
    virtual BOOL IsViewPanelSwitchOn(int) = 0;
    // The active viewport's own view undo: whether it can undo or redo.
    virtual BOOL ActiveViewCanUndo() = 0;
    virtual BOOL ActiveViewCanRedo() = 0;
    // The active viewport's view type; -1 when no slot is active.
    virtual int GetActiveViewType() = 0;
    // Whether a view of the active viewport's type is saved.
    virtual BOOL HasSavedActiveView() = 0;
    // The label of the active viewport slot; "" when none is active.
    virtual const char* GetActiveViewportLabel() = 0;
    // The active viewport's background settings; FALSE when none is active.
    virtual BOOL GetActiveViewportBkgState(ViewportBkgState*) = 0;
    // The active viewport's one-light and default-lights flags; FALSE when
    // none is active.
    virtual BOOL GetActiveViewportLightFlags(BOOL*, BOOL*) = 0;
    // ---- main window ----
    // Clears the panel's pending-layout flag and lays the panel out at its
    // current size.
    virtual void ResizeViewPanel() = 0;
    virtual void SetActiveViewportIndex(int slot) = 0;
    // Makes the viewport of that window active; a window of no viewport
    // changes nothing.
    virtual void SetActiveViewportByWindow(HWND window, int updateButtons) = 0;
    // The code of the panel's current layout.
    virtual int GetViewPanelLayoutCode() = 0;
    // The camera and the light the viewport looks through, when they are set
    // and valid; null otherwise.
    virtual INode* GetViewportCameraNode(Viewport* vp) = 0;
    virtual INode* GetViewportLightNode(Viewport* vp) = 0;
    // Closes the windows the viewports host (at closing).
    virtual void DeleteHostedWindows() = 0;
    // The viewports' display callbacks, registered once at start-up.
    virtual void RegisterViewportLabelDisplay() = 0;
    virtual void RegisterCrossHairDisplay() = 0;
    virtual void RegisterClipSliderDisplay() = 0;
    virtual void RegisterArcRotateGizmo() = 0;
    // The viewport's second redraw flag.
    virtual void SetViewportSecondRedrawFlag(Viewport* vp, int on) = 0;
    virtual void DrawViewportLabel(Viewport* vp) = 0;
    virtual void SetViewportsNeedRedraw(int on) = 0;
    virtual void CheckBkgEnvironmentChange(Viewport* vp) = 0;
    // Sets the grid view of a grid-view viewport again.
    virtual void ResetGridView(Viewport* vp) = 0;
    // The name id of the next step of the view's undo (or redo) list; 0 when
    // there is none.
    virtual int GetViewUndoNameId(ViewExp* view, BOOL redo) = 0;
    // ---- camera match ----
    // The viewport's horizontal field of view in radians and its focal
    // distance (the distance to the point it orbits).
    virtual float GetViewportFOV(Viewport* vp) = 0;
    virtual float GetViewportFocalDistance(Viewport* vp) = 0;
    // ---- viewport panel: the slots of its viewports ----
    // The slot whose viewport draws into the window, -1 when none does.
    virtual int FindViewportIndex(HWND window) = 0;
    // Sets the label text of a slot.
    virtual void SetViewportLabel(int slot, const char* text) = 0;

    // ---- scene file configuration ----
    // The viewport layout and views, inside Config chunk 0x2080.
    virtual IOResult SaveViewportConfig(ISave* isave) = 0;
    // The viewport layout and views, from Config chunk 0x2080.
    virtual IOResult LoadViewportConfig(ILoad* iload) = 0;
    // Whether the next LoadViewportConfig puts the file's unit display on
    // the scene (on by default; the scene reader turns it off around a
    // load that must keep the user's units).
    virtual void SetViewportRestoreUnits(BOOL on) = 0;
    // ---- current time and playback: the viewports' play state ----
    // Playback and time scrubs suspend a viewport's background update.
    virtual void SetViewportBkgUpdateSuspended(Viewport* vp, BOOL suspended) = 0;
    // The viewport's configuration-applied flag (playback in the active viewport only clears it).
    virtual void SetViewportConfigApplied(Viewport* vp, BOOL applied) = 0;

    // ---- scene open ----
    // Raises both full-redraw flags of the layout viewport and empties its
    // per-view list (a scene is about to be read).
    virtual void ResetViewportForLoad(int index) = 0;
    // Whether the layout slot hosts a window in place of a viewport.
    virtual BOOL IsSlotHosted(int slot) = 0;
    // Closes the window a layout slot hosts.
    virtual void RemoveSlotWindow(int slot) = 0;
    // Puts a hosted window into the slot that shows the viewport (the panel
    // owns it from then on; without a panel it is deleted).
    virtual void SetSlotWindow(int viewport, HostedSlotWindow* hosted) = 0;
    // The hosted window of a slot; null for a viewport slot.
    virtual HostedSlotWindow* GetHostedSlotWindow(int slot) = 0;
    // The viewport index a slot shows, -1 when none.
    virtual int GetViewportOfSlot(int slot) = 0;
    // The next serial of a hosted window (apart from the viewports').
    virtual int NextHostedWindowSerial() = 0;
    // ---- viewport window input ----
    // The viewport tooltips: a mouse move schedules one (key state and
    // position word of the move), timer 37 shows it, input removes it.
    virtual void ScheduleViewportTooltip(HWND window, int keyState, LPARAM position) = 0;
    virtual void ShowViewportTooltip(HWND window) = 0;
    virtual void RemoveViewportTooltip(HWND window) = 0;
    // The clipping slider's share of a viewport's mouse input; 1 when it
    // took the message.
    virtual int ClipSliderMouse(Viewport* vp, UINT message, int keyFlags, int x, int y) = 0;
    // The label menu of the viewport window, opened at a client point, and
    // the commands and popups of every menu the viewport window owns.
    virtual void OpenViewportLabelMenu(HWND window, int x, int y) = 0;
    virtual void ViewportMenuCommand(HWND window, WPARAM wParam, LPARAM lParam) = 0;
    virtual void PrepareViewportMenuPopup(HWND window, HMENU menu) = 0;
    // Whether the arc-rotate gizmo is shown in the active viewport.
    virtual BOOL IsArcRotateGizmoEnabled() = 0;
    // The arc-rotate gizmo's display switch, its highlighted handle pair (0
    // none, 1 left and right, 2 top and bottom), what lies under a client
    // point of the active viewport (-1 outside the circle, 0 inside, 3 a
    // left or right handle, 6 a top or bottom handle) and the cursor there.
    virtual void EnableArcRotateGizmo(int on) = 0;
    virtual void SetArcRotateGizmoHighlight(int pair) = 0;
    virtual int HitTestArcRotateGizmo(int x, int y) = 0;
    virtual HCURSOR GetArcRotateGizmoCursor(int x, int y) = 0;
    // Which safe-frame rectangles are drawn (ini "SFMask").
    virtual void SetSafeFrameMask(int mask) = 0;
    // Makes sure the ini file names a graphics driver, asking the user when
    // told to; 1 when the user chose one in the dialog.
    virtual int SetupGraphicsDriver(HWND parent, int showDialog) = 0;

    // ---- scene reset ----
    // The four viewports back to their default views, and the navigation buttons to their default kind.
    virtual void ResetDefaultViews() = 0;
    virtual void ResetViewControlButtons() = 0;

    // ---- rendering ----
    // Fills the two default light records a renderer gets for the viewport
    // (key and fill, or one light at the viewer when the viewport uses one).
    virtual void GetDefaultLights(DefaultLight* lights, Viewport* vp) = 0;
    // Whether the viewports asked to be redrawn once a render ends.
    virtual BOOL GetViewportsNeedRedraw() = 0;
    // The viewport's name as its label shows it ("" when unknown).
    virtual const char* GetViewportName(Viewport* vp) = 0;
    // ---- application interface: the active viewport ----
    // Renders the viewport's camera view through its multi-pass effect and
    // shows the accumulated image, copied into `buffer` too when it holds
    // the frame (a DIB header and 32-bit pixels).  Non-zero when it ran.
    virtual int DisplayViewportMultiPassEffect(Viewport* vp, int bufferSize, void* buffer) = 0;
    // The transparency display level of the viewport.
    virtual void SetViewportTransparencyLevel(Viewport* vp, float level) = 0;

    // ---- start-up preferences ----
    // The background's environment filter and low-resolution switches and the size of objects drawn at
    // one scale, as the start-up reads them.
    virtual void SetBkgEnvFilter(BOOL on) = 0;
    virtual void SetBkgEnvLowRes(BOOL on) = 0;
    virtual BOOL GetBkgEnvFilter() = 0;
    virtual BOOL GetBkgEnvLowRes() = 0;
    virtual void SetNonScaleObjSize(float size) = 0;

    // ---- background image settings, one viewport at a time ----
    // The image file name (null clears it and hides the background); TRUE
    // when the name was taken.
    virtual BOOL ViewportSetBkgFileName(Viewport* vp, const char* name) = 0;
    virtual void ViewportSetBkgAspect(Viewport* vp, int mode) = 0;
    virtual void ViewportSetBkgAnimate(Viewport* vp, BOOL on) = 0;
    virtual void ViewportSetBkgFrameRange(Viewport* vp, int first, int last, int step) = 0;
    virtual void ViewportSetBkgOutOfRange(Viewport* vp, int which, int mode) = 0;
    virtual void ViewportSetBkgStartTime(Viewport* vp, TimeValue t) = 0;
    virtual void ViewportSetBkgSyncFrame(Viewport* vp, int frame) = 0;
    virtual void ViewportSetBkgUseEnvironment(Viewport* vp, BOOL on) = 0;
    virtual void ViewportSetBkgDeviceFlag(Viewport* vp, BOOL on) = 0;
    // A copy of the image device's private data (none for length 0).
    virtual void ViewportSetBkgDeviceData(Viewport* vp, int length, const void* data) = 0;
    // The settings above; FALSE, with the record as it came, for no viewport.
    virtual BOOL GetViewportBkgSettings(Viewport* vp, ViewportBkgSettings* out) = 0;
    // UI colour 41 becomes the background colour of the four viewports.
    virtual void SetViewportBackgroundColor(COLORREF colour) = 0;

    // ---- plug-in view windows and the live shading service ----
    // A plug-in's view window class, offered in the viewports' view menus.
    virtual void RegisterViewWindowClass(ViewWindow* window) = 0;
    virtual int UnregisterViewWindowClass(ViewWindow* window) = 0;
    // The program-wide live shading service object; null while there is none.
    virtual BaseInterface* GetLiveShadeInterface() = 0;

    // ---- render and blow-up regions ----
    // The viewport's render region (`blowup` 0) or blow-up region (1) in
    // window pixels; the setter keeps it as fractions of the render frame.
    virtual void GetViewportRenderRegion(Viewport* vp, int blowup, RECT* out) = 0;
    virtual void SetViewportRenderRegion(Viewport* vp, int blowup, const RECT& rect) = 0;
};

// The neutral set (services/neutral/) answers while no owner is installed.
template <> ViewportServices& ServiceSet<ViewportServices>::Default();

inline ViewportServices& GetViewportServices()
{
    return ServiceSet<ViewportServices>::Get();
}

inline void InstallViewportServices(ViewportServices* services)
{
    ServiceSet<ViewportServices>::Install(services);
}

// clang-format off
// ---- viewport panel: its slots, its viewports and its settings ----
inline int GetActiveViewportIndex() { return GetViewportServices().GetActiveViewportIndex(); }
inline HWND GetViewportWindow(int slot) { return GetViewportServices().GetViewportWindow(slot); }
inline int GetNumViewports() { return GetViewportServices().GetNumViewports(); }
inline Viewport* GetLayoutViewport(int index) { return GetViewportServices().GetLayoutViewport(index); }
inline Viewport* GetActiveViewport() { return GetViewportServices().GetActiveViewport(); }
inline BOOL IsFrozenDrawing() { return GetViewportServices().IsFrozenDrawing(); }
inline ViewPanelGhosting* GetViewPanelGhosting() { return GetViewportServices().GetViewPanelGhosting(); }
inline BOOL GetGhostInWireframe() { return GetViewportServices().GetGhostInWireframe(); }
inline void SetGhostInWireframe(BOOL on) { GetViewportServices().SetGhostInWireframe(on); }
inline int GetViewportLightAttenuation() { return GetViewportServices().GetViewportLightAttenuation(); }
inline void SetViewportLightAttenuation(int on) { GetViewportServices().SetViewportLightAttenuation(on); }
inline HWND GetViewPanelWindow() { return GetViewportServices().GetViewPanelWindow(); }
inline int FindFocusedHostedIndex() { return GetViewportServices().FindFocusedHostedIndex(); }
inline HWND GetHostedWindow(int slot) { return GetViewportServices().GetHostedWindow(slot); }
inline void SetActiveSlotKind(int kind) { GetViewportServices().SetActiveSlotKind(kind); }
inline void SetActiveViewType(int type) { GetViewportServices().SetActiveViewType(type); }
inline int GetViewportViewType(Viewport* vp) { return GetViewportServices().GetViewportViewType(vp); }
inline BOOL IsViewLayoutMaximized() { return GetViewportServices().IsViewLayoutMaximized(); }
inline BOOL ActivateMaximizedViewType(int type) { return GetViewportServices().ActivateMaximizedViewType(type); }
inline void UpdateViewControlButtons(int kind, int mode) { GetViewportServices().UpdateViewControlButtons(kind, mode); }
inline HWND GetViewControlPanelWindow() { return GetViewportServices().GetViewControlPanelWindow(); }
inline void SetZoomClickMode(int mode) { GetViewportServices().SetZoomClickMode(mode); }
inline BOOL GetViewportsNoDegrade() { return GetViewportServices().GetViewportsNoDegrade(); }
inline void SetViewportsNoDegrade(BOOL on) { GetViewportServices().SetViewportsNoDegrade(on); }
inline BOOL GetAdaptiveDegradation() { return GetViewportServices().GetAdaptiveDegradation(); }
inline void SetAdaptiveDegradation(BOOL on) { GetViewportServices().SetAdaptiveDegradation(on); }
inline BOOL GetViewportBufferCaching() { return GetViewportServices().GetViewportBufferCaching(); }
inline void SetViewportBufferCaching(BOOL on) { GetViewportServices().SetViewportBufferCaching(on); }
inline BOOL GetCrossHairCursor() { return GetViewportServices().GetCrossHairCursor(); }
inline void SetCrossHairCursor(BOOL on) { GetViewportServices().SetCrossHairCursor(on); }
inline void ReleaseViewportTextures() { GetViewportServices().ReleaseViewportTextures(); }
inline int CreateViewportTexture(BITMAPINFO* dib) { return GetViewportServices().CreateViewportTexture(dib); }
inline void FreeViewportTexture(int handle) { GetViewportServices().FreeViewportTexture(handle); }
inline void ShowViewportColorsDialog(HWND owner, HINSTANCE instance) { GetViewportServices().ShowViewportColorsDialog(owner, instance); }

// ---- redraw pass: the viewports in pass order ----
inline void StartRedrawTimer(int kind) { GetViewportServices().StartRedrawTimer(kind); }
inline Viewport* NextViewportToRedraw() { return GetViewportServices().NextViewportToRedraw(); }
inline void EndRedrawTimer(int kind) { GetViewportServices().EndRedrawTimer(kind); }

// ---- redraw steps and adaptive degradation ----
inline int ChooseDegradeLevel(Viewport* vp, int kind) { return GetViewportServices().ChooseDegradeLevel(vp, kind); }
inline void PrepareViewportRedraw(Viewport* vp, int kind) { GetViewportServices().PrepareViewportRedraw(vp, kind); }
inline void EndViewportRedraw(Viewport* vp, int finish) { GetViewportServices().EndViewportRedraw(vp, finish); }
inline void ResetDegradeTimes(Viewport* vp) { GetViewportServices().ResetDegradeTimes(vp); }
inline BOOL ViewportCheckForInterrupt(Viewport* vp) { return GetViewportServices().ViewportCheckForInterrupt(vp); }
inline void AbortViewportRedraw(Viewport* vp) { GetViewportServices().AbortViewportRedraw(vp); }
inline BOOL IsTransparencyBlocking(Viewport* vp) { return GetViewportServices().IsTransparencyBlocking(vp); }
inline DWORD GetViewportSelectionRenderFlags(Viewport* vp) { return GetViewportServices().GetViewportSelectionRenderFlags(vp); }

// ---- frame cache and damage rectangles ----
inline BOOL IsViewportValid(Viewport* vp) { return GetViewportServices().IsViewportValid(vp); }
inline void InvalidateViewport(Viewport* vp, int foregroundOnly) { GetViewportServices().InvalidateViewport(vp, foregroundOnly); }
inline void InvalidateViewportRect(Viewport* vp, const RECT* rect) { GetViewportServices().InvalidateViewportRect(vp, rect); }
inline void GetViewportRect(Viewport* vp, RECT* rect) { GetViewportServices().GetViewportRect(vp, rect); }
inline void ClearViewportRect(Viewport* vp, const RECT* rect) { GetViewportServices().ClearViewportRect(vp, rect); }
inline void AddViewportDamageRect(Viewport* vp, const RECT* rect) { GetViewportServices().AddViewportDamageRect(vp, rect); }
inline void AddViewportBkgDamageRect(Viewport* vp, const RECT* rect) { GetViewportServices().AddViewportBkgDamageRect(vp, rect); }
inline BOOL GetViewportDamageRect(Viewport* vp, RECT* rect) { return GetViewportServices().GetViewportDamageRect(vp, rect); }
inline BOOL GetViewportBkgDamageRect(Viewport* vp, RECT* rect) { return GetViewportServices().GetViewportBkgDamageRect(vp, rect); }
inline BOOL HasViewportDamage(Viewport* vp) { return GetViewportServices().HasViewportDamage(vp); }
inline BOOL HasViewportBkgDamage(Viewport* vp) { return GetViewportServices().HasViewportBkgDamage(vp); }
inline void ClearViewportDamage(Viewport* vp) { GetViewportServices().ClearViewportDamage(vp); }
inline void ClearViewportBkgDamage(Viewport* vp) { GetViewportServices().ClearViewportBkgDamage(vp); }
inline BOOL ViewportCanCacheFrame(Viewport* vp) { return GetViewportServices().ViewportCanCacheFrame(vp); }
inline BOOL ViewportCanCacheDepth(Viewport* vp) { return GetViewportServices().ViewportCanCacheDepth(vp); }
inline void SaveViewportFrame(Viewport* vp) { GetViewportServices().SaveViewportFrame(vp); }
inline BOOL RestoreViewportFrame(Viewport* vp, const RECT* rect) { return GetViewportServices().RestoreViewportFrame(vp, rect); }
inline BOOL IsViewportFrameCacheInvalid(Viewport* vp) { return GetViewportServices().IsViewportFrameCacheInvalid(vp); }
inline void InvalidateViewportFrameCache(Viewport* vp) { GetViewportServices().InvalidateViewportFrameCache(vp); }
inline void TestViewportFrameCache(Viewport* vp) { GetViewportServices().TestViewportFrameCache(vp); }

// ---- construction plane and grid spacing ----
inline void GetPointOnConstructionPlane(Viewport* vp, const IPoint2& screen, Point3* out) { GetViewportServices().GetPointOnConstructionPlane(vp, screen, out); }
inline void SetViewportGridSpacing(Viewport* vp, float spacing) { GetViewportServices().SetViewportGridSpacing(vp, spacing); }
inline BOOL GetActiveViewportGridSpacing(float& out) { return GetViewportServices().GetActiveViewportGridSpacing(out); }
inline void GetPointOnPlane(Viewport* vp, Point3& out, const float* screen, const Matrix3& plane) { GetViewportServices().GetPointOnPlane(vp, out, screen, plane); }
inline void ViewportSnapPoint(Viewport* vp, Point3& out, const IPoint2& screenIn, IPoint2& screenOut, const Matrix3* plane, DWORD flags) { GetViewportServices().ViewportSnapPoint(vp, out, screenIn, screenOut, plane, flags); }
inline float ViewExpGetCPDisplacement(Viewport* vp, const Point3& base, const Point3& direction, const IPoint2& screen1, const IPoint2& screen2, BOOL snap) { return GetViewportServices().ViewExpGetCPDisplacement(vp, base, direction, screen1, screen2, snap); }
inline float ViewportSnapLength(Viewport* vp, float length) { return GetViewportServices().ViewportSnapLength(vp, length); }

// ---- projection ----
inline void ViewportMapViewToScreen(Viewport* vp, const Point3& p, float* xy) { GetViewportServices().ViewportMapViewToScreen(vp, p, xy); }
inline void FitClipPlanesToBox(Viewport* vp, const Box3& box) { GetViewportServices().FitClipPlanesToBox(vp, box); }

// ---- camera, spot, grid and shape views ----
inline BOOL CameraRefUsesNode(Viewport* vp, INode* node) { return GetViewportServices().CameraRefUsesNode(vp, node); }
inline void CameraRefUpdateView(Viewport* vp) { GetViewportServices().CameraRefUpdateView(vp); }
inline void SpotRefUpdateView(Viewport* vp) { GetViewportServices().SpotRefUpdateView(vp); }
inline void CameraRefDrawHorizon(Viewport* vp) { GetViewportServices().CameraRefDrawHorizon(vp); }
inline RefResult ViewRefChanged(ViewportRefHolder* holder, RefTargetHandle target, RefMessage message) { return GetViewportServices().ViewRefChanged(holder, target, message); }
inline float CameraRefGetFOV(Viewport* vp) { return GetViewportServices().CameraRefGetFOV(vp); }
inline float CameraRefGetTargetDistance(Viewport* vp) { return GetViewportServices().CameraRefGetTargetDistance(vp); }
inline CameraObject* GetNodeCameraObject(INode* node) { return GetViewportServices().GetNodeCameraObject(node); }
inline void GridViewRefUpdateView(Viewport* vp) { GetViewportServices().GridViewRefUpdateView(vp); }
inline void ShapeViewRefUpdateView(Viewport* vp) { GetViewportServices().ShapeViewRefUpdateView(vp); }
inline DWORD FillViewsMenu(HMENU menu) { return GetViewportServices().FillViewsMenu(menu); }
inline INode* GetNthCameraNode(int index) { return GetViewportServices().GetNthCameraNode(index); }
inline INode* GetNthSpotLightNode(int index) { return GetViewportServices().GetNthSpotLightNode(index); }
inline BOOL IsSpotLightObject(Object* object) { return GetViewportServices().IsSpotLightObject(object); }
inline void SetCameraView(Viewport* vp, INode* camera) { GetViewportServices().SetCameraView(vp, camera); }
inline void SetSpotView(Viewport* vp, INode* light) { GetViewportServices().SetSpotView(vp, light); }
inline void ViewportResetView(Viewport* vp, int perspective) { GetViewportServices().ViewportResetView(vp, perspective); }
inline float GetNonScaleObjSize() { return GetViewportServices().GetNonScaleObjSize(); }
inline void SetShapeView(Viewport* vp) { GetViewportServices().SetShapeView(vp); }
inline void SetGridView(Viewport* vp) { GetViewportServices().SetGridView(vp); }
inline void SetViewSubType(Viewport* vp, int subType) { GetViewportServices().SetViewSubType(vp, subType); }
inline void SaveActiveView() { GetViewportServices().SaveActiveView(); }
inline void RestoreActiveView() { GetViewportServices().RestoreActiveView(); }
inline void ViewportUndoViewChange(Viewport* vp) { GetViewportServices().ViewportUndoViewChange(vp); }
inline void ViewportRedoViewChange(Viewport* vp) { GetViewportServices().ViewportRedoViewChange(vp); }

// ---- background image ----
inline int GetBkgFrameAtTime(Viewport* vp, TimeValue t) { return GetViewportServices().GetBkgFrameAtTime(vp, t); }
inline BOOL UpdateViewportBackground(Viewport* vp, int frame) { return GetViewportServices().UpdateViewportBackground(vp, frame); }
inline void ShowViewportBkgDialog(HWND owner, HINSTANCE instance) { GetViewportServices().ShowViewportBkgDialog(owner, instance); }
inline void MarkBackgroundDirty(Viewport* vp) { GetViewportServices().MarkBackgroundDirty(vp); }
inline void FitBkgToViewport(Viewport* vp) { GetViewportServices().FitBkgToViewport(vp); }
inline BOOL ViewportGetBkgDisplay(Viewport* vp) { return GetViewportServices().ViewportGetBkgDisplay(vp); }
inline BOOL ViewportSetBkgDisplay(Viewport* vp, BOOL on) { return GetViewportServices().ViewportSetBkgDisplay(vp, on); }
inline BOOL ViewportUsesEnvironmentBkg(Viewport* vp) { return GetViewportServices().ViewportUsesEnvironmentBkg(vp); }
inline BOOL GetBkgLockZoomPan(Viewport* vp) { return GetViewportServices().GetBkgLockZoomPan(vp); }
inline void SetBkgLockZoomPan(Viewport* vp, BOOL on) { GetViewportServices().SetBkgLockZoomPan(vp, on); }

// ---- viewport overlays: the label ----
inline void UpdateViewportLabel(Viewport* vp) { GetViewportServices().UpdateViewportLabel(vp); }
inline void SetLabelDisplayFullRect(int on) { GetViewportServices().SetLabelDisplayFullRect(on); }

// ---- viewport dialogs ----
inline int ShowViewportConfigDialog(HWND owner, HINSTANCE instance) { return GetViewportServices().ShowViewportConfigDialog(owner, instance); }
inline void ShowAddDefaultLightsDialog() { GetViewportServices().ShowAddDefaultLightsDialog(); }

// ---- web browser ----
inline void OpenInWebBrowser(const char* address) { GetViewportServices().OpenInWebBrowser(address); }

// ---- viewport panel and navigation panel: windows and layout ----
inline ViewPanel* NewViewPanel(HWND parent, DWORD style) { return GetViewportServices().NewViewPanel(parent, style); }
inline void ViewPanelMove(int x, int y, int width, int height) { GetViewportServices().ViewPanelMove(x, y, width, height); }
inline ViewControlPanel* NewViewControlPanel(HWND parent, DWORD style) { return GetViewportServices().NewViewControlPanel(parent, style); }
inline HWND ViewControlPanelGetWindow() { return GetViewportServices().ViewControlPanelGetWindow(); }
inline void MoveViewControlPanel(int x, int y, int width, int height) { GetViewportServices().MoveViewControlPanel(x, y, width, height); }

// ---- viewport display switches ----
inline void SetViewportDisplayLevel(Viewport* vp, int level) { GetViewportServices().SetViewportDisplayLevel(vp, level); }
inline void ToggleActiveViewportBoxMode() { GetViewportServices().ToggleActiveViewportBoxMode(); }
inline BOOL GetViewportMagnify(Viewport* vp) { return GetViewportServices().GetViewportMagnify(vp); }
inline void SetViewportMagnify(Viewport* vp, BOOL on) { GetViewportServices().SetViewportMagnify(vp, on); }
inline void MagnifyCommand(Viewport* vp, int command) { GetViewportServices().MagnifyCommand(vp, command); }
inline int GetViewportDisplaySwitch(Viewport* vp, int chunk) { return GetViewportServices().GetViewportDisplaySwitch(vp, chunk); }
inline void SetViewportDisplaySwitch(Viewport* vp, int chunk, int value) { GetViewportServices().SetViewportDisplaySwitch(vp, chunk, value); }
inline BOOL GetViewportGridDisplay(Viewport* vp) { return GetViewportServices().GetViewportGridDisplay(vp); }
inline void SetViewportGridDisplay(Viewport* vp, BOOL on) { GetViewportServices().SetViewportGridDisplay(vp, on); }
inline void ToggleViewportClipping(Viewport* vp) { GetViewportServices().ToggleViewportClipping(vp); }
inline void SetViewportDefaultLights(Viewport* vp, BOOL on) { GetViewportServices().SetViewportDefaultLights(vp, on); }
inline void SetViewportOneDefaultLight(Viewport* vp, BOOL on) { GetViewportServices().SetViewportOneDefaultLight(vp, on); }
inline BOOL IsDisplayLevelLit(Viewport* vp) { return GetViewportServices().IsDisplayLevelLit(vp); }
inline void ResetViewportLights(Viewport* vp, const Point3& ambient) { GetViewportServices().ResetViewportLights(vp, ambient); }

// ---- hosted windows and LiveShade ----
inline void OpenViewWindowInActiveViewport(int index) { GetViewportServices().OpenViewWindowInActiveViewport(index); }
inline BOOL AskCloseExistingLiveShade() { return GetViewportServices().AskCloseExistingLiveShade(); }
inline LiveShadeWindow* CreateLiveShadeWindow(HWND parent, int kind, int slot) { return GetViewportServices().CreateLiveShadeWindow(parent, kind, slot); }
inline HWND GetLiveShadeWindowHandle(LiveShadeWindow* window) { return GetViewportServices().GetLiveShadeWindowHandle(window); }
inline void LiveShadeBeginRender(LiveShadeWindow* window) { GetViewportServices().LiveShadeBeginRender(window); }
inline void DeleteLiveShadeWindow(LiveShadeWindow* window) { GetViewportServices().DeleteLiveShadeWindow(window); }
inline LiveShadeWindow* GetLiveShadeWindow() { return GetViewportServices().GetLiveShadeWindow(); }
inline BOOL LiveShadeIsRendering(LiveShadeWindow* window) { return GetViewportServices().LiveShadeIsRendering(window); }
inline void OpenLiveShadeInActiveViewport(int mode) { GetViewportServices().OpenLiveShadeInActiveViewport(mode); }

// ---- active viewport: the states the main UI shows ----
inline BOOL IsActiveViewportSwitchOn(int command) { return GetViewportServices().IsActiveViewportSwitchOn(command); }
inline BOOL IsViewPanelSwitchOn(int command) { return GetViewportServices().IsViewPanelSwitchOn(command); }
inline BOOL ActiveViewCanUndo() { return GetViewportServices().ActiveViewCanUndo(); }
inline BOOL ActiveViewCanRedo() { return GetViewportServices().ActiveViewCanRedo(); }
inline int GetActiveViewType() { return GetViewportServices().GetActiveViewType(); }
inline BOOL HasSavedActiveView() { return GetViewportServices().HasSavedActiveView(); }
inline const char* GetActiveViewportLabel() { return GetViewportServices().GetActiveViewportLabel(); }
inline BOOL GetActiveViewportBkgState(ViewportBkgState* state) { return GetViewportServices().GetActiveViewportBkgState(state); }
inline BOOL GetActiveViewportLightFlags(BOOL* oneLight, BOOL* defaultLights) { return GetViewportServices().GetActiveViewportLightFlags(oneLight, defaultLights); }

// ---- main window ----
inline void ResizeViewPanel() { GetViewportServices().ResizeViewPanel(); }
inline void SetActiveViewportIndex(int slot) { GetViewportServices().SetActiveViewportIndex(slot); }
inline void SetActiveViewportByWindow(HWND window, int updateButtons) { GetViewportServices().SetActiveViewportByWindow(window, updateButtons); }
inline int GetViewPanelLayoutCode() { return GetViewportServices().GetViewPanelLayoutCode(); }
inline INode* GetViewportCameraNode(Viewport* vp) { return GetViewportServices().GetViewportCameraNode(vp); }
inline INode* GetViewportLightNode(Viewport* vp) { return GetViewportServices().GetViewportLightNode(vp); }
inline void DeleteHostedWindows() { GetViewportServices().DeleteHostedWindows(); }
inline void RegisterViewportLabelDisplay() { GetViewportServices().RegisterViewportLabelDisplay(); }
inline void RegisterCrossHairDisplay() { GetViewportServices().RegisterCrossHairDisplay(); }
inline void RegisterClipSliderDisplay() { GetViewportServices().RegisterClipSliderDisplay(); }
inline void RegisterArcRotateGizmo() { GetViewportServices().RegisterArcRotateGizmo(); }
inline void SetViewportSecondRedrawFlag(Viewport* vp, int on) { GetViewportServices().SetViewportSecondRedrawFlag(vp, on); }
inline void DrawViewportLabel(Viewport* vp) { GetViewportServices().DrawViewportLabel(vp); }
inline void SetViewportsNeedRedraw(int on) { GetViewportServices().SetViewportsNeedRedraw(on); }
inline void CheckBkgEnvironmentChange(Viewport* vp) { GetViewportServices().CheckBkgEnvironmentChange(vp); }
inline void ResetGridView(Viewport* vp) { GetViewportServices().ResetGridView(vp); }
inline int GetViewUndoNameId(ViewExp* view, BOOL redo) { return GetViewportServices().GetViewUndoNameId(view, redo); }

// ---- camera match ----
inline float GetViewportFOV(Viewport* vp) { return GetViewportServices().GetViewportFOV(vp); }
inline float GetViewportFocalDistance(Viewport* vp) { return GetViewportServices().GetViewportFocalDistance(vp); }

// ---- viewport panel: the slots of its viewports ----
inline int FindViewportIndex(HWND window) { return GetViewportServices().FindViewportIndex(window); }
inline void SetViewportLabel(int slot, const char* text) { GetViewportServices().SetViewportLabel(slot, text); }

// ---- scene file configuration ----
inline IOResult SaveViewportConfig(ISave* isave) { return GetViewportServices().SaveViewportConfig(isave); }
inline IOResult LoadViewportConfig(ILoad* iload) { return GetViewportServices().LoadViewportConfig(iload); }
inline void SetViewportRestoreUnits(BOOL on) { GetViewportServices().SetViewportRestoreUnits(on); }

// ---- current time and playback: the viewports' play state ----
inline void SetViewportBkgUpdateSuspended(Viewport* vp, BOOL suspended) { GetViewportServices().SetViewportBkgUpdateSuspended(vp, suspended); }
inline void SetViewportConfigApplied(Viewport* vp, BOOL applied) { GetViewportServices().SetViewportConfigApplied(vp, applied); }

// ---- scene open ----
inline void ResetViewportForLoad(int index) { GetViewportServices().ResetViewportForLoad(index); }
inline BOOL IsSlotHosted(int slot) { return GetViewportServices().IsSlotHosted(slot); }
inline void RemoveSlotWindow(int slot) { GetViewportServices().RemoveSlotWindow(slot); }
inline void SetSlotWindow(int viewport, HostedSlotWindow* hosted) { GetViewportServices().SetSlotWindow(viewport, hosted); }
inline HostedSlotWindow* GetHostedSlotWindow(int slot) { return GetViewportServices().GetHostedSlotWindow(slot); }
inline int GetViewportOfSlot(int slot) { return GetViewportServices().GetViewportOfSlot(slot); }
inline int NextHostedWindowSerial() { return GetViewportServices().NextHostedWindowSerial(); }

// ---- viewport window input ----
inline void ScheduleViewportTooltip(HWND window, int keyState, LPARAM position) { GetViewportServices().ScheduleViewportTooltip(window, keyState, position); }
inline void ShowViewportTooltip(HWND window) { GetViewportServices().ShowViewportTooltip(window); }
inline void RemoveViewportTooltip(HWND window) { GetViewportServices().RemoveViewportTooltip(window); }
inline int ClipSliderMouse(Viewport* vp, UINT message, int keyFlags, int x, int y) { return GetViewportServices().ClipSliderMouse(vp, message, keyFlags, x, y); }
inline void OpenViewportLabelMenu(HWND window, int x, int y) { GetViewportServices().OpenViewportLabelMenu(window, x, y); }
inline void ViewportMenuCommand(HWND window, WPARAM wParam, LPARAM lParam) { GetViewportServices().ViewportMenuCommand(window, wParam, lParam); }
inline void PrepareViewportMenuPopup(HWND window, HMENU menu) { GetViewportServices().PrepareViewportMenuPopup(window, menu); }
inline BOOL IsArcRotateGizmoEnabled() { return GetViewportServices().IsArcRotateGizmoEnabled(); }
inline void EnableArcRotateGizmo(int on) { GetViewportServices().EnableArcRotateGizmo(on); }
inline void SetArcRotateGizmoHighlight(int pair) { GetViewportServices().SetArcRotateGizmoHighlight(pair); }
inline int HitTestArcRotateGizmo(int x, int y) { return GetViewportServices().HitTestArcRotateGizmo(x, y); }
inline HCURSOR GetArcRotateGizmoCursor(int x, int y) { return GetViewportServices().GetArcRotateGizmoCursor(x, y); }
inline void SetSafeFrameMask(int mask) { GetViewportServices().SetSafeFrameMask(mask); }
inline int SetupGraphicsDriver(HWND parent, int showDialog) { return GetViewportServices().SetupGraphicsDriver(parent, showDialog); }

// ---- navigation panel: what the navigation modes ask ----
inline void SetViewControlButtonState(int id, int pressed) { GetViewportServices().SetViewControlButtonState(id, pressed); }
inline HCURSOR GetNavigationCursor(int id) { return GetViewportServices().GetNavigationCursor(id); }
inline int GetViewControlViewportKind() { return GetViewportServices().GetViewControlViewportKind(); }
inline void DestroyViewControlPanel() { GetViewportServices().DestroyViewControlPanel(); }

// ---- view changes the navigation modes make ----
inline void RecordViewUndo(Viewport* vp, int phase, int arg) { GetViewportServices().RecordViewUndo(vp, phase, arg); }
inline void SetViewportZoom(Viewport* vp, float zoom, BOOL rescale) { GetViewportServices().SetViewportZoom(vp, zoom, rescale); }
inline void ZoomViewport(Viewport* vp, float factor) { GetViewportServices().ZoomViewport(vp, factor); }
inline void ZoomViewportToBox2(Viewport* vp, int left, int top, int right, int bottom, float margin) { GetViewportServices().ZoomViewportToBox2(vp, left, top, right, bottom, margin); }
inline void ViewportPanBy(Viewport* vp, int dx, int dy) { GetViewportServices().ViewportPanBy(vp, dx, dy); }
inline void RotateViewByQuat(Viewport* vp, const Quat& q, const Point3& pivotOffset) { GetViewportServices().RotateViewByQuat(vp, q, pivotOffset); }
inline void SetViewportFocalDistance(Viewport* vp, float distance) { GetViewportServices().SetViewportFocalDistance(vp, distance); }
inline void SetViewportFOV(Viewport* vp, float radians) { GetViewportServices().SetViewportFOV(vp, radians); }

// ---- one viewport alone: maximize, hosted maximize, preview ----
inline void ToggleMaximizeViewport() { GetViewportServices().ToggleMaximizeViewport(); }
inline void ToggleMaximizeHostedWindow(int serial) { GetViewportServices().ToggleMaximizeHostedWindow(serial); }
inline void BeginPreviewLayout(int width, int height) { GetViewportServices().BeginPreviewLayout(width, height); }
inline void EndPreviewLayout() { GetViewportServices().EndPreviewLayout(); }

// ---- scene reset ----
inline void ResetDefaultViews() { GetViewportServices().ResetDefaultViews(); }
inline void ResetViewControlButtons() { GetViewportServices().ResetViewControlButtons(); }

// ---- rendering ----
inline void GetDefaultLights(DefaultLight* lights, Viewport* vp) { GetViewportServices().GetDefaultLights(lights, vp); }
inline BOOL GetViewportsNeedRedraw() { return GetViewportServices().GetViewportsNeedRedraw(); }
inline const char* GetViewportName(Viewport* vp) { return GetViewportServices().GetViewportName(vp); }

// ---- application interface: the active viewport ----
inline int DisplayViewportMultiPassEffect(Viewport* vp, int bufferSize, void* buffer) { return GetViewportServices().DisplayViewportMultiPassEffect(vp, bufferSize, buffer); }
inline void SetViewportTransparencyLevel(Viewport* vp, float level) { GetViewportServices().SetViewportTransparencyLevel(vp, level); }

// ---- start-up preferences ----
inline void SetBkgEnvFilter(BOOL on) { GetViewportServices().SetBkgEnvFilter(on); }
inline void SetBkgEnvLowRes(BOOL on) { GetViewportServices().SetBkgEnvLowRes(on); }
inline BOOL GetBkgEnvFilter() { return GetViewportServices().GetBkgEnvFilter(); }
inline BOOL GetBkgEnvLowRes() { return GetViewportServices().GetBkgEnvLowRes(); }
inline void SetNonScaleObjSize(float size) { GetViewportServices().SetNonScaleObjSize(size); }

// ---- background image settings, one viewport at a time ----
inline BOOL ViewportSetBkgFileName(Viewport* vp, const char* name) { return GetViewportServices().ViewportSetBkgFileName(vp, name); }
inline void ViewportSetBkgAspect(Viewport* vp, int mode) { GetViewportServices().ViewportSetBkgAspect(vp, mode); }
inline void ViewportSetBkgAnimate(Viewport* vp, BOOL on) { GetViewportServices().ViewportSetBkgAnimate(vp, on); }
inline void ViewportSetBkgFrameRange(Viewport* vp, int first, int last, int step) { GetViewportServices().ViewportSetBkgFrameRange(vp, first, last, step); }
inline void ViewportSetBkgOutOfRange(Viewport* vp, int which, int mode) { GetViewportServices().ViewportSetBkgOutOfRange(vp, which, mode); }
inline void ViewportSetBkgStartTime(Viewport* vp, TimeValue t) { GetViewportServices().ViewportSetBkgStartTime(vp, t); }
inline void ViewportSetBkgSyncFrame(Viewport* vp, int frame) { GetViewportServices().ViewportSetBkgSyncFrame(vp, frame); }
inline void ViewportSetBkgUseEnvironment(Viewport* vp, BOOL on) { GetViewportServices().ViewportSetBkgUseEnvironment(vp, on); }
inline void ViewportSetBkgDeviceFlag(Viewport* vp, BOOL on) { GetViewportServices().ViewportSetBkgDeviceFlag(vp, on); }
inline void ViewportSetBkgDeviceData(Viewport* vp, int length, const void* data) { GetViewportServices().ViewportSetBkgDeviceData(vp, length, data); }
inline BOOL GetViewportBkgSettings(Viewport* vp, ViewportBkgSettings* out) { return GetViewportServices().GetViewportBkgSettings(vp, out); }
inline void SetViewportBackgroundColor(COLORREF colour) { GetViewportServices().SetViewportBackgroundColor(colour); }

// ---- plug-in view windows and the live shading service ----
inline void RegisterViewWindowClass(ViewWindow* window) { GetViewportServices().RegisterViewWindowClass(window); }
inline int UnregisterViewWindowClass(ViewWindow* window) { return GetViewportServices().UnregisterViewWindowClass(window); }
inline BaseInterface* GetLiveShadeInterface() { return GetViewportServices().GetLiveShadeInterface(); }

// ---- render and blow-up regions ----
inline void GetViewportRenderRegion(Viewport* vp, int blowup, RECT* out) { GetViewportServices().GetViewportRenderRegion(vp, blowup, out); }
inline void SetViewportRenderRegion(Viewport* vp, int blowup, const RECT& rect) { GetViewportServices().SetViewportRenderRegion(vp, blowup, rect); }
// clang-format on
