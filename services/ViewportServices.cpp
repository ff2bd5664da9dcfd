/*
 * Turns free functions into calls on one shared service object: each function fetches it with
 * GetViewportServices() and calls the member of the same name with its arguments in the same
 * order. The explicit object is what selects the member; an unqualified call to the same name with
 * the same arguments would find the free function again and recurse without end. No state is kept
 * between calls, and no argument is tested, converted or clamped on the way, so range and null
 * rules are those of the service. Where a member gives a result, it goes back to the caller
 * unchanged. ViewportRefHolder reaches the service through this layer too, by way of
 * ViewRefChanged.
 */
#include <services/ViewportServices.h>

#include <tessal/Box3.h>

// ---- viewport panel: its slots, its viewports and its settings ----

int GetActiveViewportIndex()
{
    return GetViewportServices().GetActiveViewportIndex();
}

// The slot is a plain int, as is the index taken by GetLayoutViewport, so the compiler cannot
// catch one passed for the other. Callers have to keep track of which numbering they hold.
HWND GetViewportWindow(int slot)
{
    return GetViewportServices().GetViewportWindow(slot);
}

int GetNumViewports()
{
    return GetViewportServices().GetNumViewports();
}

// Hands back a bare Viewport pointer with no ownership attached by this function. Test it before
// use, since a pointer result can be null and nothing here replaces a null with another viewport.
Viewport* GetLayoutViewport(int index)
{
    return GetViewportServices().GetLayoutViewport(index);
}

Viewport* GetActiveViewport()
{
    return GetViewportServices().GetActiveViewport();
}

// BOOL is an int in Win32, so test the result for non-zero rather than comparing it with TRUE: a
// result of 2 counts as true but is not equal to TRUE, which is 1.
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

void SetGhostInWireframe(BOOL on)
{
    GetViewportServices().SetGhostInWireframe(on);
}

// Carried as an int, unlike the neighbouring BOOL settings. The number is not reduced to 0 or 1 on
// the way through, in either direction.
int GetViewportLightAttenuation()
{
    return GetViewportServices().GetViewportLightAttenuation();
}

void SetViewportLightAttenuation(int on)
{
    GetViewportServices().SetViewportLightAttenuation(on);
}

HWND GetViewPanelWindow()
{
    return GetViewportServices().GetViewPanelWindow();
}

int FindFocusedHostedIndex()
{
    return GetViewportServices().FindFocusedHostedIndex();
}

// Gives a window handle for the slot, where GetHostedSlotWindow gives the HostedSlotWindow object
// for one. The two are separate service calls, so neither result is derived from the other here.
HWND GetHostedWindow(int slot)
{
    return GetViewportServices().GetHostedWindow(slot);
}

void SetActiveSlotKind(int kind)
{
    GetViewportServices().SetActiveSlotKind(kind);
}

void SetActiveViewType(int type)
{
    GetViewportServices().SetActiveViewType(type);
}

// Asks about the viewport it is given, while GetActiveViewType takes no viewport. Use this one
// when the viewport in hand may not be the active one.
int GetViewportViewType(Viewport* vp)
{
    return GetViewportServices().GetViewportViewType(vp);
}

BOOL IsViewLayoutMaximized()
{
    return GetViewportServices().IsViewLayoutMaximized();
}

BOOL ActivateMaximizedViewType(int type)
{
    return GetViewportServices().ActivateMaximizedViewType(type);
}

// Both arguments are ints, so a call with kind and mode exchanged still compiles. Keep the order
// kind first, then mode.
void UpdateViewControlButtons(int kind, int mode)
{
    GetViewportServices().UpdateViewControlButtons(kind, mode);
}

// Goes to a different service member from ViewControlPanelGetWindow, although both return an HWND.
// A change to the service behind one name does not carry over to the other through this layer.
HWND GetViewControlPanelWindow()
{
    return GetViewportServices().GetViewControlPanelWindow();
}

void SetZoomClickMode(int mode)
{
    GetViewportServices().SetZoomClickMode(mode);
}

BOOL GetViewportsNoDegrade()
{
    return GetViewportServices().GetViewportsNoDegrade();
}

void SetViewportsNoDegrade(BOOL on)
{
    GetViewportServices().SetViewportsNoDegrade(on);
}

BOOL GetAdaptiveDegradation()
{
    return GetViewportServices().GetAdaptiveDegradation();
}

void SetAdaptiveDegradation(BOOL on)
{
    GetViewportServices().SetAdaptiveDegradation(on);
}

BOOL GetViewportBufferCaching()
{
    return GetViewportServices().GetViewportBufferCaching();
}

void SetViewportBufferCaching(BOOL on)
{
    GetViewportServices().SetViewportBufferCaching(on);
}

BOOL GetCrossHairCursor()
{
    return GetViewportServices().GetCrossHairCursor();
}

void SetCrossHairCursor(BOOL on)
{
    GetViewportServices().SetCrossHairCursor(on);
}

void ReleaseViewportTextures()
{
    GetViewportServices().ReleaseViewportTextures();
}

// The bitmap is handed over by address with no copy made here, so it must stay valid at least
// until the call returns. The result is a plain int handle, the type FreeViewportTexture takes.
int CreateViewportTexture(BITMAPINFO* dib)
{
    return GetViewportServices().CreateViewportTexture(dib);
}

// The handle arrives by value, so the caller's own variable keeps its number after the call. Reset
// it there if it could be used or freed a second time.
void FreeViewportTexture(int handle)
{
    GetViewportServices().FreeViewportTexture(handle);
}

void ShowViewportColorsDialog(HWND owner, HINSTANCE instance)
{
    GetViewportServices().ShowViewportColorsDialog(owner, instance);
}

// ---- redraw pass: the viewports in pass order ----

void StartRedrawTimer(int kind)
{
    GetViewportServices().StartRedrawTimer(kind);
}

// There is no argument for a position in the pass, so a caller cannot say where to resume:
// whatever progress is kept belongs to the service and is shared by its callers. A loop should
// test the returned pointer before drawing through it.
Viewport* NextViewportToRedraw()
{
    return GetViewportServices().NextViewportToRedraw();
}

// The kind is sent again rather than remembered from StartRedrawTimer. Nothing here pairs the two
// calls, so a caller that means the same timer must pass the same number to both.
void EndRedrawTimer(int kind)
{
    GetViewportServices().EndRedrawTimer(kind);
}

// ---- redraw steps and adaptive degradation ----

int ChooseDegradeLevel(Viewport* vp, int kind)
{
    return GetViewportServices().ChooseDegradeLevel(vp, kind);
}

// Takes the viewport and kind as ChooseDegradeLevel does, but returns nothing. The level that
// function returns is not passed in here, so a caller that needs the number must keep it from that
// call.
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

// Names no area, in contrast to InvalidateViewportRect, which takes a rectangle. The second
// argument is an int flag passed on as it is, so a non-zero value other than 1 arrives unchanged.
void InvalidateViewport(Viewport* vp, int foregroundOnly)
{
    GetViewportServices().InvalidateViewport(vp, foregroundOnly);
}

void InvalidateViewportRect(Viewport* vp, const RECT* rect)
{
    GetViewportServices().InvalidateViewportRect(vp, rect);
}

// Fills the caller's RECT through the pointer and returns nothing, so there is no status to test.
// The RECT must exist before the call; none is allocated here.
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

// Goes to its own member, apart from AddViewportDamageRect. The plain and the Bkg calls each have
// their own add, get, test and clear functions, so code that handles one set has to call the other
// explicitly when it needs both.
void AddViewportBkgDamageRect(Viewport* vp, const RECT* rect)
{
    GetViewportServices().AddViewportBkgDamageRect(vp, rect);
}

// There are two results: the BOOL and the RECT filled through the pointer. The RECT is not cleared
// here beforehand, so look at the BOOL before relying on its contents.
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

// The rectangle is a pointer, so the type allows null, and a null goes on to the service as it is.
// The BOOL is the sole report of the outcome, so a caller that ignores it cannot tell whether the
// frame came back.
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

// ---- construction plane and grid spacing ----
void GetPointOnConstructionPlane(Viewport* vp, const IPoint2& screen, Point3* out)
{
    GetViewportServices().GetPointOnConstructionPlane(vp, screen, out);
}

// Sets the spacing for the viewport passed in, whereas GetActiveViewportGridSpacing has no
// viewport argument. Reading back after setting therefore need not concern the same viewport.
void SetViewportGridSpacing(Viewport* vp, float spacing)
{
    GetViewportServices().SetViewportGridSpacing(vp, spacing);
}

// The spacing comes back through the reference and the BOOL is separate from it. Since out is not
// given a value here first, initialise it in the caller or test the BOOL before reading it.
BOOL GetActiveViewportGridSpacing(float& out)
{
    return GetViewportServices().GetActiveViewportGridSpacing(out);
}

// The output comes second, ahead of the inputs, unlike GetPointOnConstructionPlane, where it is
// last. The screen position is a bare float pointer with no count, not an IPoint2, so the caller's
// array must hold as many values as the service reads.
void GetPointOnPlane(Viewport* vp, Point3& out, const float* screen, const Matrix3& plane)
{
    GetViewportServices().GetPointOnPlane(vp, out, screen, plane);
}

// Writes two results, the point in out and the screen position in screenOut, both through
// references that must name live variables. The plane is a pointer and so may be null by type,
// whereas GetPointOnPlane takes it by reference and needs a real matrix.
void ViewportSnapPoint(Viewport* vp, Point3& out, const IPoint2& screenIn, IPoint2& screenOut, const Matrix3* plane,
                       DWORD flags)
{
    GetViewportServices().ViewportSnapPoint(vp, out, screenIn, screenOut, plane, flags);
}

// The two screen points have the same type, as do base and direction, so exchanging either pair
// compiles without a warning. Keep the order base, direction, first point, second point.
float ViewExpGetCPDisplacement(Viewport* vp, const Point3& base, const Point3& direction, const IPoint2& screen1,
                               const IPoint2& screen2, BOOL snap)
{
    return GetViewportServices().ViewExpGetCPDisplacement(vp, base, direction, screen1, screen2, snap);
}

float ViewportSnapLength(Viewport* vp, float length)
{
    return GetViewportServices().ViewportSnapLength(vp, length);
}

// ---- projection ----

void ViewportMapViewToScreen(Viewport* vp, const Point3& p, float* xy)
{
    GetViewportServices().ViewportMapViewToScreen(vp, p, xy);
}

// Takes the box by const reference, so the caller's box is not changed through this parameter and
// no copy is made for the call.
void FitClipPlanesToBox(Viewport* vp, const Box3& box)
{
    GetViewportServices().FitClipPlanesToBox(vp, box);
}

// ---- camera, spot, grid and shape views ----

BOOL CameraRefUsesNode(Viewport* vp, INode* node)
{
    return GetViewportServices().CameraRefUsesNode(vp, node);
}

// Names the viewport, not its CameraRef. The holder and its fields, such as validity and the
// manual clip distances, are not passed, so the service has to find them from the viewport.
void CameraRefUpdateView(Viewport* vp)
{
    GetViewportServices().CameraRefUpdateView(vp);
}

void CameraRefDrawHorizon(Viewport* vp)
{
    GetViewportServices().CameraRefDrawHorizon(vp);
}

void SpotRefUpdateView(Viewport* vp)
{
    GetViewportServices().SpotRefUpdateView(vp);
}

void GridViewRefUpdateView(Viewport* vp)
{
    GetViewportServices().GridViewRefUpdateView(vp);
}

// The shape holder differs from the other kinds in its slots: its node is at reference 1, not 0.
// Code behind this call that reads the node by reference should use NodeSlot() rather than a fixed
// 0.
void ShapeViewRefUpdateView(Viewport* vp)
{
    GetViewportServices().ShapeViewRefUpdateView(vp);
}

DWORD FillViewsMenu(HMENU menu)
{
    return GetViewportServices().FillViewsMenu(menu);
}

// Called from ViewportRefHolder::NotifyRefChanged before the holder forgets a deleted node. On
// REFMSG_TARGET_DELETED the holder's GetNode() can therefore still equal target during this call,
// which lets the service tell that its own node is going. The holder sets m_node to null after the
// return, and the RefResult given here is what it returns to its caller.
RefResult ViewRefChanged(ViewportRefHolder* holder, RefTargetHandle target, RefMessage message)
{
    return GetViewportServices().ViewRefChanged(holder, target, message);
}

// The angle is named in radians and is not converted here, so a caller holding 45 degrees must
// pass about 0.785, not 45. SetViewportFOV is a separate call to another member with the same
// argument types.
void CameraRefSetFOV(Viewport* vp, float radians)
{
    GetViewportServices().CameraRefSetFOV(vp, radians);
}

float CameraRefGetFOV(Viewport* vp)
{
    return GetViewportServices().CameraRefGetFOV(vp);
}

void CameraRefSetTargetDistance(Viewport* vp, float distance)
{
    GetViewportServices().CameraRefSetTargetDistance(vp, distance);
}

float CameraRefGetTargetDistance(Viewport* vp)
{
    return GetViewportServices().CameraRefGetTargetDistance(vp);
}

// The int flags come before the float factor, and C++ converts between the two silently. With the
// arguments exchanged, a factor of 0.5 would arrive as flags 0 and the flags would become the
// factor.
void SpotRefZoom(Viewport* vp, int flags, float factor)
{
    GetViewportServices().SpotRefZoom(vp, flags, factor);
}

CameraObject* GetNodeCameraObject(INode* node)
{
    return GetViewportServices().GetNodeCameraObject(node);
}

// Returns the node itself rather than a camera object; GetNodeCameraObject takes a node and
// returns a CameraObject pointer. Test the result before using it, as an index that finds nothing
// has no other way to be reported.
INode* GetNthCameraNode(int index)
{
    return GetViewportServices().GetNthCameraNode(index);
}

INode* GetNthSpotLightNode(int index)
{
    return GetViewportServices().GetNthSpotLightNode(index);
}

BOOL IsSpotLightObject(Object* object)
{
    return GetViewportServices().IsSpotLightObject(object);
}

// The caller names the node to look through. SetGridView and SetShapeView take just the viewport,
// so with those the choice of grid or shape is left to the service.
void SetCameraView(Viewport* vp, INode* camera)
{
    GetViewportServices().SetCameraView(vp, camera);
}

void SetSpotView(Viewport* vp, INode* light)
{
    GetViewportServices().SetSpotView(vp, light);
}

void ViewportResetView(Viewport* vp, int perspective)
{
    GetViewportServices().ViewportResetView(vp, perspective);
}

float GetNonScaleObjSize()
{
    return GetViewportServices().GetNonScaleObjSize();
}

void SetShapeView(Viewport* vp)
{
    GetViewportServices().SetShapeView(vp);
}

void SetGridView(Viewport* vp)
{
    GetViewportServices().SetGridView(vp);
}

void SetViewSubType(Viewport* vp, int subType)
{
    GetViewportServices().SetViewSubType(vp, subType);
}

// Takes no viewport and returns nothing, so the saved view stays with the service instead of being
// handed to the caller. HasSavedActiveView is the call to ask before RestoreActiveView, which has
// no result to report that nothing was saved.
void SaveActiveView()
{
    GetViewportServices().SaveActiveView();
}

void RestoreActiveView()
{
    GetViewportServices().RestoreActiveView();
}

// Works on the viewport it is given, while ActiveViewCanUndo has no viewport argument. Before
// using that answer for this call, make sure vp is the active viewport.
void ViewportUndoViewChange(Viewport* vp)
{
    GetViewportServices().ViewportUndoViewChange(vp);
}

void ViewportRedoViewChange(Viewport* vp)
{
    GetViewportServices().ViewportRedoViewChange(vp);
}

// ---- background image ----

int GetBkgFrameAtTime(Viewport* vp, TimeValue t)
{
    return GetViewportServices().GetBkgFrameAtTime(vp, t);
}

// Expects a frame number, not a time. GetBkgFrameAtTime takes the same viewport and a TimeValue
// and returns an int frame, so its result is what fits here.
BOOL UpdateViewportBackground(Viewport* vp, int frame)
{
    return GetViewportServices().UpdateViewportBackground(vp, frame);
}

void ShowViewportBkgDialog(HWND owner, HINSTANCE instance)
{
    GetViewportServices().ShowViewportBkgDialog(owner, instance);
}

void MarkBackgroundDirty(Viewport* vp)
{
    GetViewportServices().MarkBackgroundDirty(vp);
}

void FitBkgToViewport(Viewport* vp)
{
    GetViewportServices().FitBkgToViewport(vp);
}

BOOL ViewportGetBkgDisplay(Viewport* vp)
{
    return GetViewportServices().ViewportGetBkgDisplay(vp);
}

// Returns a BOOL, unlike most setters here, which return nothing. The result is passed back as
// received, so a caller that drops it loses that answer.
BOOL ViewportSetBkgDisplay(Viewport* vp, BOOL on)
{
    return GetViewportServices().ViewportSetBkgDisplay(vp, on);
}

BOOL ViewportUsesEnvironmentBkg(Viewport* vp)
{
    return GetViewportServices().ViewportUsesEnvironmentBkg(vp);
}

BOOL GetBkgLockZoomPan(Viewport* vp)
{
    return GetViewportServices().GetBkgLockZoomPan(vp);
}

void SetBkgLockZoomPan(Viewport* vp, BOOL on)
{
    GetViewportServices().SetBkgLockZoomPan(vp, on);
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

// Takes a width and height, not right and bottom edges, and no panel pointer. A RECT with edges
// 10, 20, 110, 70 must be passed as 10, 20, 100, 50; giving the edges directly would ask for a
// panel 110 by 70.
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

// ---- viewport display switches ----

void SetViewportDisplayLevel(Viewport* vp, int level)
{
    GetViewportServices().SetViewportDisplayLevel(vp, level);
}

// A toggle carries no wanted state, so calling it twice is not the same as asking for the mode
// once. A caller that needs a definite level has SetViewportDisplayLevel, which takes one.
void ToggleActiveViewportBoxMode()
{
    GetViewportServices().ToggleActiveViewportBoxMode();
}

BOOL GetViewportMagnify(Viewport* vp)
{
    return GetViewportServices().GetViewportMagnify(vp);
}

void SetViewportMagnify(Viewport* vp, BOOL on)
{
    GetViewportServices().SetViewportMagnify(vp, on);
}

void MagnifyCommand(Viewport* vp, int command)
{
    GetViewportServices().MagnifyCommand(vp, command);
}

// The factor and the two centre values are all floats, so their order is not checked by the
// compiler. GetViewportMagnifyParam reads one value at a time, chosen by a number.
void SetViewportMagnifyParams(Viewport* vp, float factor, float centreX, float centreY)
{
    GetViewportServices().SetViewportMagnifyParams(vp, factor, centreX, centreY);
}

float GetViewportMagnifyParam(Viewport* vp, int which)
{
    return GetViewportServices().GetViewportMagnifyParam(vp, which);
}

int GetViewportDisplaySwitch(Viewport* vp, int chunk)
{
    return GetViewportServices().GetViewportDisplaySwitch(vp, chunk);
}

// Both chunk and value are ints: chunk says which switch and value what to store. Exchanging them
// compiles and addresses a different switch.
void SetViewportDisplaySwitch(Viewport* vp, int chunk, int value)
{
    GetViewportServices().SetViewportDisplaySwitch(vp, chunk, value);
}

BOOL GetViewportGridDisplay(Viewport* vp)
{
    return GetViewportServices().GetViewportGridDisplay(vp);
}

void SetViewportGridDisplay(Viewport* vp, BOOL on)
{
    GetViewportServices().SetViewportGridDisplay(vp, on);
}

void ToggleViewportClipping(Viewport* vp)
{
    GetViewportServices().ToggleViewportClipping(vp);
}

void SetViewportDefaultLights(Viewport* vp, BOOL on)
{
    GetViewportServices().SetViewportDefaultLights(vp, on);
}

void SetViewportOneDefaultLight(Viewport* vp, BOOL on)
{
    GetViewportServices().SetViewportOneDefaultLight(vp, on);
}

BOOL IsDisplayLevelLit(Viewport* vp)
{
    return GetViewportServices().IsDisplayLevelLit(vp);
}

void ResetViewportLights(Viewport* vp, const Point3& ambient)
{
    GetViewportServices().ResetViewportLights(vp, ambient);
}

// ---- hosted windows and LiveShade ----

void OpenViewWindowInActiveViewport(int index)
{
    GetViewportServices().OpenViewWindowInActiveViewport(index);
}

BOOL AskCloseExistingLiveShade()
{
    return GetViewportServices().AskCloseExistingLiveShade();
}

LiveShadeWindow* CreateLiveShadeWindow(HWND parent, int kind, int slot)
{
    return GetViewportServices().CreateLiveShadeWindow(parent, kind, slot);
}

HWND GetLiveShadeWindowHandle(LiveShadeWindow* window)
{
    return GetViewportServices().GetLiveShadeWindowHandle(window);
}

void LiveShadeBeginRender(LiveShadeWindow* window)
{
    GetViewportServices().LiveShadeBeginRender(window);
}

// The pointer is passed by value, so the caller's copy still holds the old address afterwards.
// Clear it in the caller, and do not hand it to LiveShadeIsRendering or GetLiveShadeWindowHandle
// again.
void DeleteLiveShadeWindow(LiveShadeWindow* window)
{
    GetViewportServices().DeleteLiveShadeWindow(window);
}

LiveShadeWindow* GetLiveShadeWindow()
{
    return GetViewportServices().GetLiveShadeWindow();
}

BOOL LiveShadeIsRendering(LiveShadeWindow* window)
{
    return GetViewportServices().LiveShadeIsRendering(window);
}

void OpenLiveShadeInActiveViewport(int mode)
{
    GetViewportServices().OpenLiveShadeInActiveViewport(mode);
}

// ---- active viewport: the states the main UI shows ----

BOOL IsActiveViewportSwitchOn(int command)
{
    return GetViewportServices().IsActiveViewportSwitchOn(command);
}

BOOL IsViewPanelSwitchOn(int command)
{
    return GetViewportServices().IsViewPanelSwitchOn(command);
}

BOOL ActiveViewCanUndo()
{
    return GetViewportServices().ActiveViewCanUndo();
}

BOOL ActiveViewCanRedo()
{
    return GetViewportServices().ActiveViewCanRedo();
}

int GetActiveViewType()
{
    return GetViewportServices().GetActiveViewType();
}

BOOL HasSavedActiveView()
{
    return GetViewportServices().HasSavedActiveView();
}

// The text is returned by pointer with no copy made here. Copy it in the caller if it has to
// outlast later calls that may change the label.
const char* GetActiveViewportLabel()
{
    return GetViewportServices().GetActiveViewportLabel();
}

BOOL GetActiveViewportBkgState(ViewportBkgState* state)
{
    return GetViewportServices().GetActiveViewportBkgState(state);
}

// Both outputs are BOOL pointers, with oneLight first and defaultLights second. Exchanging them
// compiles and swaps the two answers, and neither variable is set here before the service is
// called.
BOOL GetActiveViewportLightFlags(BOOL* oneLight, BOOL* defaultLights)
{
    return GetViewportServices().GetActiveViewportLightFlags(oneLight, defaultLights);
}

// ---- main window ----

void ResizeViewPanel()
{
    GetViewportServices().ResizeViewPanel();
}

void SetActiveViewportIndex(int slot)
{
    GetViewportServices().SetActiveViewportIndex(slot);
}

// Identifies the viewport by window handle, whereas SetActiveViewportIndex uses a slot number. The
// flag updateButtons goes along with this form only; the slot form has no way to pass it.
void SetActiveViewportByWindow(HWND window, int updateButtons)
{
    GetViewportServices().SetActiveViewportByWindow(window, updateButtons);
}

int GetViewPanelLayoutCode()
{
    return GetViewportServices().GetViewPanelLayoutCode();
}

INode* GetViewportCameraNode(Viewport* vp)
{
    return GetViewportServices().GetViewportCameraNode(vp);
}

INode* GetViewportLightNode(Viewport* vp)
{
    return GetViewportServices().GetViewportLightNode(vp);
}

void DeleteHostedWindows()
{
    GetViewportServices().DeleteHostedWindows();
}

void RegisterViewportLabelDisplay()
{
    GetViewportServices().RegisterViewportLabelDisplay();
}

void RegisterCrossHairDisplay()
{
    GetViewportServices().RegisterCrossHairDisplay();
}

void RegisterClipSliderDisplay()
{
    GetViewportServices().RegisterClipSliderDisplay();
}

void RegisterArcRotateGizmo()
{
    GetViewportServices().RegisterArcRotateGizmo();
}

void SetViewportSecondRedrawFlag(Viewport* vp, int on)
{
    GetViewportServices().SetViewportSecondRedrawFlag(vp, on);
}

void DrawViewportLabel(Viewport* vp)
{
    GetViewportServices().DrawViewportLabel(vp);
}

void SetViewportsNeedRedraw(int on)
{
    GetViewportServices().SetViewportsNeedRedraw(on);
}

void CheckBkgEnvironmentChange(Viewport* vp)
{
    GetViewportServices().CheckBkgEnvironmentChange(vp);
}

void ResetGridView(Viewport* vp)
{
    GetViewportServices().ResetGridView(vp);
}

// Takes a ViewExp pointer, not the Viewport pointer that the undo and redo calls use. The redo
// flag picks between the two directions, and the result is a number, not the text itself.
int GetViewUndoNameId(ViewExp* view, BOOL redo)
{
    return GetViewportServices().GetViewUndoNameId(view, redo);
}

// ---- camera match ----

float GetViewportFOV(Viewport* vp)
{
    return GetViewportServices().GetViewportFOV(vp);
}

float GetViewportFocalDistance(Viewport* vp)
{
    return GetViewportServices().GetViewportFocalDistance(vp);
}

// ---- viewport panel: the slots of its viewports ----

int FindViewportIndex(HWND window)
{
    return GetViewportServices().FindViewportIndex(window);
}

void SetViewportLabel(int slot, const char* text)
{
    GetViewportServices().SetViewportLabel(slot, text);
}

void BroadcastViewportName(const char* text)
{
    GetViewportServices().BroadcastViewportName(text);
}

// ---- scene file configuration ----
IOResult SaveViewportConfig(ISave* isave)
{
    return GetViewportServices().SaveViewportConfig(isave);
}

// The IOResult goes straight back, so a failure in the service reaches the code that is reading
// the file. Replacing it with a fixed success value would hide a bad load; SaveViewportConfig
// follows the same rule.
IOResult LoadViewportConfig(ILoad* iload)
{
    return GetViewportServices().LoadViewportConfig(iload);
}

void SetViewportRestoreUnits(BOOL on)
{
    GetViewportServices().SetViewportRestoreUnits(on);
}

// ---- current time and playback: the viewports' play state ----

void SetViewportBkgUpdateSuspended(Viewport* vp, BOOL suspended)
{
    GetViewportServices().SetViewportBkgUpdateSuspended(vp, suspended);
}

void SetViewportConfigApplied(Viewport* vp, BOOL applied)
{
    GetViewportServices().SetViewportConfigApplied(vp, applied);
}

// ---- scene open ----

void ResetViewportForLoad(int index)
{
    GetViewportServices().ResetViewportForLoad(index);
}

BOOL IsSlotHosted(int slot)
{
    return GetViewportServices().IsSlotHosted(slot);
}

void RemoveSlotWindow(int slot)
{
    GetViewportServices().RemoveSlotWindow(slot);
}

// ---- viewport window input ----

void ScheduleViewportTooltip(HWND window, int keyState, LPARAM position)
{
    GetViewportServices().ScheduleViewportTooltip(window, keyState, position);
}

void ShowViewportTooltip(HWND window)
{
    GetViewportServices().ShowViewportTooltip(window);
}

void RemoveViewportTooltip(HWND window)
{
    GetViewportServices().RemoveViewportTooltip(window);
}

// Takes x and y as separate ints and returns an int to the caller. ScheduleViewportTooltip
// differs: its position is a single LPARAM, which passes through without being split.
int ClipSliderMouse(Viewport* vp, UINT message, int keyFlags, int x, int y)
{
    return GetViewportServices().ClipSliderMouse(vp, message, keyFlags, x, y);
}

void OpenViewportLabelMenu(HWND window, int x, int y)
{
    GetViewportServices().OpenViewportLabelMenu(window, x, y);
}

// Both message parameters are forwarded undecoded, so the caller should not unpack a command
// number from wParam beforehand.
void ViewportMenuCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    GetViewportServices().ViewportMenuCommand(window, wParam, lParam);
}

void PrepareViewportMenuPopup(HWND window, HMENU menu)
{
    GetViewportServices().PrepareViewportMenuPopup(window, menu);
}

BOOL IsArcRotateGizmoEnabled()
{
    return GetViewportServices().IsArcRotateGizmoEnabled();
}

void EnableArcRotateGizmo(int on)
{
    GetViewportServices().EnableArcRotateGizmo(on);
}

void SetArcRotateGizmoHighlight(int pair)
{
    GetViewportServices().SetArcRotateGizmoHighlight(pair);
}

// Has no viewport argument, so the coordinates alone go to the service. The int result is not
// translated here into the pair number that SetArcRotateGizmoHighlight takes.
int HitTestArcRotateGizmo(int x, int y)
{
    return GetViewportServices().HitTestArcRotateGizmo(x, y);
}

HCURSOR GetArcRotateGizmoCursor(int x, int y)
{
    return GetViewportServices().GetArcRotateGizmoCursor(x, y);
}

void SetSafeFrameMask(int mask)
{
    GetViewportServices().SetSafeFrameMask(mask);
}

int SetupGraphicsDriver(HWND parent, int showDialog)
{
    return GetViewportServices().SetupGraphicsDriver(parent, showDialog);
}

// ---- scene reset ----

void ResetDefaultViews()
{
    GetViewportServices().ResetDefaultViews();
}

void ResetViewControlButtons()
{
    GetViewportServices().ResetViewControlButtons();
}

// ---- rendering ----

void GetDefaultLights(DefaultLight* lights, Viewport* vp)
{
    GetViewportServices().GetDefaultLights(lights, vp);
}

BOOL GetViewportsNeedRedraw()
{
    return GetViewportServices().GetViewportsNeedRedraw();
}

const char* GetViewportName(Viewport* vp)
{
    return GetViewportServices().GetViewportName(vp);
}

// ---- application interface: the active viewport ----

int DisplayViewportMultiPassEffect(Viewport* vp, int bufferSize, void* buffer)
{
    return GetViewportServices().DisplayViewportMultiPassEffect(vp, bufferSize, buffer);
}

void SetViewportTransparencyLevel(Viewport* vp, float level)
{
    GetViewportServices().SetViewportTransparencyLevel(vp, level);
}

void SetBkgEnvFilter(BOOL on)
{
    GetViewportServices().SetBkgEnvFilter(on);
}

void SetBkgEnvLowRes(BOOL on)
{
    GetViewportServices().SetBkgEnvLowRes(on);
}

// Reads the setting by a service call of its own each time; the value last given to
// SetBkgEnvFilter is not remembered here. GetBkgEnvLowRes works alike for the other setting.
BOOL GetBkgEnvFilter()
{
    return GetViewportServices().GetBkgEnvFilter();
}

BOOL GetBkgEnvLowRes()
{
    return GetViewportServices().GetBkgEnvLowRes();
}

void SetNonScaleObjSize(float size)
{
    GetViewportServices().SetNonScaleObjSize(size);
}

// ---- navigation panel: what the navigation modes ask ----

void SetViewControlButtonState(int id, int pressed)
{
    GetViewportServices().SetViewControlButtonState(id, pressed);
}

BOOL IsViewControlButtonPressed(int id)
{
    return GetViewportServices().IsViewControlButtonPressed(id);
}

HCURSOR GetNavigationCursor(int id)
{
    return GetViewportServices().GetNavigationCursor(id);
}

int GetViewControlViewportKind()
{
    return GetViewportServices().GetViewControlViewportKind();
}

void DestroyViewControlPanel()
{
    GetViewportServices().DestroyViewControlPanel();
}

// ---- view changes the navigation modes make ----

void RecordViewUndo(Viewport* vp, int phase, int arg)
{
    GetViewportServices().RecordViewUndo(vp, phase, arg);
}

// The zoom here is accompanied by a rescale flag, whereas ZoomViewport takes just a factor. The
// two calls are not interchangeable, and neither is built on the other at this level.
void SetViewportZoom(Viewport* vp, float zoom, BOOL rescale)
{
    GetViewportServices().SetViewportZoom(vp, zoom, rescale);
}

void ZoomViewport(Viewport* vp, float factor)
{
    GetViewportServices().ZoomViewport(vp, factor);
}

// The four ints are edges, in the order a RECT stores them: an area from 10, 20 to 110, 70 is
// passed as those four numbers. ViewPanelMove would need the same area as 10, 20, 100, 50.
void ZoomViewportToBox2(Viewport* vp, int left, int top, int right, int bottom, float margin)
{
    GetViewportServices().ZoomViewportToBox2(vp, left, top, right, bottom, margin);
}

void ViewportPanBy(Viewport* vp, int dx, int dy)
{
    GetViewportServices().ViewportPanBy(vp, dx, dy);
}

void RotateViewByQuat(Viewport* vp, const Quat& q, const Point3& pivotOffset)
{
    GetViewportServices().RotateViewByQuat(vp, q, pivotOffset);
}

void SetViewportFocalDistance(Viewport* vp, float distance)
{
    GetViewportServices().SetViewportFocalDistance(vp, distance);
}

void SetViewportFOV(Viewport* vp, float radians)
{
    GetViewportServices().SetViewportFOV(vp, radians);
}

// ---- one viewport alone: maximize, hosted maximize, preview ----

void ToggleMaximizeViewport()
{
    GetViewportServices().ToggleMaximizeViewport();
}

// Identifies the window by serial, not by slot, though both are ints. NextHostedWindowSerial is
// the call that returns serials, while slots are what IsSlotHosted and GetHostedSlotWindow take.
void ToggleMaximizeHostedWindow(int serial)
{
    GetViewportServices().ToggleMaximizeHostedWindow(serial);
}

BOOL IsHostedWindowMaximized()
{
    return GetViewportServices().IsHostedWindowMaximized();
}

void BeginPreviewLayout(int width, int height)
{
    GetViewportServices().BeginPreviewLayout(width, height);
}

// Receives neither the size given to BeginPreviewLayout nor any record of the layout before it.
// Whatever is needed to go back must therefore be held by the service between the two calls.
void EndPreviewLayout()
{
    GetViewportServices().EndPreviewLayout();
}

// ---- background image settings, one viewport at a time ----

BOOL ViewportSetBkgFileName(Viewport* vp, const char* name)
{
    return GetViewportServices().ViewportSetBkgFileName(vp, name);
}

void ViewportSetBkgAspect(Viewport* vp, int mode)
{
    GetViewportServices().ViewportSetBkgAspect(vp, mode);
}

void ViewportSetBkgAnimate(Viewport* vp, BOOL on)
{
    GetViewportServices().ViewportSetBkgAnimate(vp, on);
}

void ViewportSetBkgFrameRange(Viewport* vp, int first, int last, int step)
{
    GetViewportServices().ViewportSetBkgFrameRange(vp, first, last, step);
}

void ViewportSetBkgOutOfRange(Viewport* vp, int which, int mode)
{
    GetViewportServices().ViewportSetBkgOutOfRange(vp, which, mode);
}

// The start is a TimeValue, while ViewportSetBkgSyncFrame and ViewportSetBkgFrameRange take frame
// numbers. No conversion between the two units happens here.
void ViewportSetBkgStartTime(Viewport* vp, TimeValue t)
{
    GetViewportServices().ViewportSetBkgStartTime(vp, t);
}

void ViewportSetBkgSyncFrame(Viewport* vp, int frame)
{
    GetViewportServices().ViewportSetBkgSyncFrame(vp, frame);
}

void ViewportSetBkgUseEnvironment(Viewport* vp, BOOL on)
{
    GetViewportServices().ViewportSetBkgUseEnvironment(vp, on);
}

void ViewportSetBkgDeviceFlag(Viewport* vp, BOOL on)
{
    GetViewportServices().ViewportSetBkgDeviceFlag(vp, on);
}

// The length comes before the data pointer, and nothing here checks that they agree. The caller
// must pass the true size of the block, since the void pointer carries none.
void ViewportSetBkgDeviceData(Viewport* vp, int length, const void* data)
{
    GetViewportServices().ViewportSetBkgDeviceData(vp, length, data);
}

void ViewportSetBkgGamma(Viewport* vp, float gamma)
{
    GetViewportServices().ViewportSetBkgGamma(vp, gamma);
}

void ViewportSetBkgBitmapFlags(Viewport* vp, int flags)
{
    GetViewportServices().ViewportSetBkgBitmapFlags(vp, flags);
}

void SetViewportBkgOffsets(Viewport* vp, float x, float y, float z)
{
    GetViewportServices().SetViewportBkgOffsets(vp, x, y, z);
}

void ResetBkgPanZoom(Viewport* vp)
{
    GetViewportServices().ResetBkgPanZoom(vp);
}

BOOL GetViewportBkgSettings(Viewport* vp, ViewportBkgSettings* out)
{
    return GetViewportServices().GetViewportBkgSettings(vp, out);
}

// A COLORREF stores red in its low byte and blue in the third, so pure red is 0x000000FF; build
// the value with RGB(255, 0, 0) rather than writing it in red-first hex order. There is no
// viewport argument, so the colour cannot be aimed at one viewport.
void SetViewportBackgroundColor(COLORREF colour)
{
    GetViewportServices().SetViewportBackgroundColor(colour);
}

// ---- plug-in view windows and the live shading service ----

void RegisterViewWindowClass(ViewWindow* window)
{
    GetViewportServices().RegisterViewWindowClass(window);
}

// Returns an int, unlike the registering call, which returns nothing. Both take the address of the
// caller's ViewWindow and copy nothing here, so the same pointer should be given to both.
int UnregisterViewWindowClass(ViewWindow* window)
{
    return GetViewportServices().UnregisterViewWindowClass(window);
}

BaseInterface* GetLiveShadeInterface()
{
    return GetViewportServices().GetLiveShadeInterface();
}

// ---- render and blow-up regions ----

void GetViewportRenderRegion(Viewport* vp, int blowup, RECT* out)
{
    GetViewportServices().GetViewportRenderRegion(vp, blowup, out);
}

// Takes the rectangle by reference, so one must exist, while GetViewportRenderRegion writes
// through a pointer. The blowup number selects the region in both calls, so use the same value
// when reading back what was set.
void SetViewportRenderRegion(Viewport* vp, int blowup, const RECT& rect)
{
    GetViewportServices().SetViewportRenderRegion(vp, blowup, rect);
}

// ---- viewport panel: hosted windows in its slots ----

void SetSlotWindow(int viewport, HostedSlotWindow* hosted)
{
    GetViewportServices().SetSlotWindow(viewport, hosted);
}

// Takes a slot, whereas SetSlotWindow's first int is named viewport. GetViewportOfSlot turns a
// slot into a viewport number; since all of these are ints, a mix-up compiles and addresses the
// wrong place.
HostedSlotWindow* GetHostedSlotWindow(int slot)
{
    return GetViewportServices().GetHostedSlotWindow(slot);
}

int GetViewportOfSlot(int slot)
{
    return GetViewportServices().GetViewportOfSlot(slot);
}

// Takes no argument, so the caller cannot choose the number. Keep the result if it is needed
// again, because each call here asks the service anew.
int NextHostedWindowSerial()
{
    return GetViewportServices().NextHostedWindowSerial();
}
