/*
 * Answers each ViewExp call from the Viewport record or by passing the record to a service
 * function. Calls that need the record test it first and fall back to a neutral result, so an
 * adapter built on null can still be used. Two maps tie records to adapters: Registered finds the
 * adapter for a record, whoever made it, and Owned holds those that ViewExpOfViewport created.
 * Constructor and destructor keep Registered up to date, so erasing an entry from Owned clears
 * both. Neither map is locked.
 */
#include <services/ViewExpAdapter.h>

#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <orvane/interact/CommandMode.h>

#include <map>
#include <memory>

namespace {

// The mouse flag that keeps a placed floating grid.
constexpr int kAutoGridKeepFlag = MOUSE_ALT;
// UpdateViewControlButtons kinds: a node view was set, the view was reset.
constexpr int kButtonsNodeView = 1;
constexpr int kButtonsReset = 0;

// Every live adapter by its record; the ones made on demand are owned here.
std::map<Viewport*, ViewExpAdapter*>& Registered()
{
    // A function-local static exists from the first call on, so an adapter built during static
    // initialisation can already register itself.
    static std::map<Viewport*, ViewExpAdapter*> s_registered;
    return s_registered;
}

std::map<Viewport*, std::unique_ptr<ViewExpAdapter>>& Owned()
{
    static std::map<Viewport*, std::unique_ptr<ViewExpAdapter>> s_owned;
    return s_owned;
}

} // namespace

ViewExpAdapter::ViewExpAdapter(Viewport* viewport) : m_viewport(viewport)
{
    // The first adapter of a viewport keeps the entry. A further one for the same record works as
    // well, but ViewExpOfViewport does not hand it out.
    if (viewport && !Registered().count(viewport))
        Registered()[viewport] = this;
}

ViewExpAdapter::~ViewExpAdapter()
{
    auto it = Registered().find(m_viewport);
    // The comparison with `this` matters when a viewport has several adapters: destroying an
    // unregistered one must not remove the entry of the one still in use.
    if (it != Registered().end() && it->second == this)
        Registered().erase(it);
}

Point3 ViewExpAdapter::GetPointOnCP(const IPoint2& ps)
{
    Point3 out(0.0f, 0.0f, 0.0f);
    if (m_viewport)
        GetPointOnConstructionPlane(m_viewport, ps, &out);
    return out;
}

Point3 ViewExpAdapter::SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane, DWORD flags)
{
    Point3 result(0.0f, 0.0f, 0.0f);
    // Set beforehand so that without a viewport the caller gets its own point back as the snapped
    // one.
    out = in;
    if (m_viewport)
        ViewportSnapPoint(m_viewport, result, in, out, plane, flags);
    return result;
}

void ViewExpAdapter::SnapCursorPoint(IPoint2& in, IPoint2& out, Matrix3* plane, DWORD flags)
{
    // Snaps only while the cursor is over the viewport's window, so a
    // caller polling from elsewhere keeps the point it had.
    HWND window = GetHWnd();
    POINT cursor;
    RECT client;
    // The calls depend on each other from left to right: the screen position is read, then
    // converted to the window's client coordinates, then the client size is fetched. Any failure
    // leaves `out` untouched.
    if (!window || !GetCursorPos(&cursor) || !ScreenToClient(window, &cursor) || !GetClientRect(window, &client))
        return;
    // The border pixels count as outside: in a client area 800 wide, x is accepted from 1 to 799.
    if (cursor.x <= client.left || cursor.x >= client.right || cursor.y <= client.top || cursor.y >= client.bottom)
        return;
    Point3 snapped;
    // m_viewport needs no test here, because GetHWnd returns a window only when there is a record.
    // The cursor just opens the way; the point snapped is `in`, and the caller gets `out` while
    // the 3D point is dropped.
    ViewportSnapPoint(m_viewport, snapped, in, out, plane, flags);
}

void ViewExpAdapter::GetGridExtent(float& x0, float& x1, float& y0, float& y1)
{
    if (!m_viewport) {
        x0 = x1 = y0 = y1 = 0.0f;
        return;
    }
    x0 = m_viewport->gridExtent[0];
    x1 = m_viewport->gridExtent[1];
    y0 = m_viewport->gridExtent[2];
    y1 = m_viewport->gridExtent[3];
}

float ViewExpAdapter::SnapLength(float len)
{
    return m_viewport ? ViewportSnapLength(m_viewport, len) : len;
}

float ViewExpAdapter::GetCPDisp(const Point3 base, const Point3& dir, const IPoint2& s1, const IPoint2& s2, BOOL snap)
{
    return m_viewport ? ViewExpGetCPDisplacement(m_viewport, base, dir, s1, s2, snap) : 0.0f;
}

GraphicsWindow* ViewExpAdapter::getGW()
{
    return m_viewport ? m_viewport->gw : nullptr;
}

int ViewExpAdapter::IsWire()
{
    GraphicsWindow* gw = getGW();
    if (!gw)
        return 1;
    // The mask removes the other render flags, so wireframe is recognised whatever else is
    // switched on.
    return (gw->getRndMode() & kGWModeKindMask) == kGWModeWireframe;
}

Box2& ViewExpAdapter::GetRedrawRect()
{
    // This is a live reference: writing to it changes the record's own rectangle, or without a
    // record one that belongs to this adapter alone.
    return m_viewport ? m_viewport->updateRect : m_noRect;
}

Point3 ViewExpAdapter::MapScreenToView(IPoint2& sp, float depth)
{
    return m_viewport ? m_viewport->MapScreenToView(sp, depth) : Point3(0.0f, 0.0f, depth);
}

void ViewExpAdapter::MapScreenToWorldRay(float sx, float sy, Ray& ray)
{
    if (m_viewport) {
        m_viewport->MapScreenToViewRay(sx, sy, ray);
        return;
    }
    ray.p = Point3(0.0f, 0.0f, 0.0f);
    ray.dir = Point3(0.0f, 0.0f, -1.0f);
}

BOOL ViewExpAdapter::SetAffineTM(const Matrix3& m)
{
    // Only user and perspective views take any transform; the others keep
    // the view their type or node gives them.
    if (!m_viewport || (m_viewport->viewType != kViewUser && m_viewport->viewType != kViewPerspective))
        return FALSE;
    m_viewport->SetViewportTM(m);
    return TRUE;
}

void ViewExpAdapter::GetAffineTM(Matrix3& tm)
{
    tm = m_viewport ? m_viewport->worldToView : Matrix3();
}

int ViewExpAdapter::GetViewType()
{
    return m_viewport ? m_viewport->viewType : 0;
}

BOOL ViewExpAdapter::IsPerspView()
{
    return m_viewport && m_viewport->perspective;
}

float ViewExpAdapter::GetFOV()
{
    return m_viewport ? m_viewport->projWords[2] : 0.0f;
}

float ViewExpAdapter::GetFocalDist()
{
    return m_viewport ? m_viewport->focalDist : 0.0f;
}

float ViewExpAdapter::GetScreenScaleFactor(const Point3& worldPoint)
{
    return WorldSizeAtPoint(worldPoint);
}

float ViewExpAdapter::WorldSizeAtPoint(const Point3& worldPoint)
{
    // The fallback is 1 and not 0, so a size multiplied or divided by it stays unchanged.
    return m_viewport ? m_viewport->ViewportWorldSizeAtPoint(worldPoint) : 1.0f;
}

Point3 ViewExpAdapter::MapCPToWorld(const Point3& cpPoint)
{
    Matrix3 tm;
    GetConstructionTM(tm);
    // The point stands on the left of the product, so the matrix is applied as construction plane
    // to world.
    return cpPoint * tm;
}

void ViewExpAdapter::GetConstructionTM(Matrix3& tm)
{
    // Reset first, so the caller's old matrix does not survive when there is no viewport.
    tm = Matrix3();
    if (m_viewport)
        GetConstructionPlaneTM(m_viewport, tm);
}

void ViewExpAdapter::SetGridSize(float size)
{
    if (m_viewport)
        SetViewportGridSpacing(m_viewport, size);
}

float ViewExpAdapter::GetGridSize()
{
    return m_viewport ? m_viewport->gridSpacing : 0.0f;
}

BOOL ViewExpAdapter::IsGridVisible()
{
    return m_viewport && m_viewport->showGrid;
}

int ViewExpAdapter::GetGridType()
{
    // A grid view's plane, once its grid reference holds a grid.
    if (!m_viewport || m_viewport->viewType != kViewGrid || !m_viewport->gridViewRef ||
        !m_viewport->gridViewRef->GetNode())
        return -1;
    return m_viewport->viewSubType;
}

INode* ViewExpAdapter::GetViewCamera()
{
    // Camera and spot views share the viewNode field, so the view type has to be checked to tell
    // whose node it is. GetViewSpot does the same for spots.
    return m_viewport && m_viewport->viewType == kViewCamera ? m_viewport->viewNode : nullptr;
}

void ViewExpAdapter::SetViewCamera(INode* camNode)
{
    if (!m_viewport)
        return;
    SetCameraView(m_viewport, camNode);
    // The buttons are refreshed only when the changed viewport is the active one; ResetView
    // refreshes them in either case.
    if (m_viewport->active)
        UpdateViewControlButtons(kButtonsNodeView, 0);
}

void ViewExpAdapter::ResetView(int perspective)
{
    if (!m_viewport)
        return;
    ViewportResetView(m_viewport, perspective);
    UpdateViewControlButtons(kButtonsReset, 0);
}

INode* ViewExpAdapter::GetViewSpot()
{
    return m_viewport && m_viewport->viewType == kViewSpot ? m_viewport->viewNode : nullptr;
}

void ViewExpAdapter::SetViewSpot(INode* spotNode)
{
    if (!m_viewport)
        return;
    SetSpotView(m_viewport, spotNode);
    if (m_viewport->active)
        UpdateViewControlButtons(kButtonsNodeView, 0);
}

void ViewExpAdapter::ClearNodeHits()
{
    if (m_viewport)
        m_viewport->ClearNodeHits();
}

INode* ViewExpAdapter::GetCurrentNodeHit()
{
    return m_viewport ? m_viewport->GetCurrentNodeHit() : nullptr;
}

INode* ViewExpAdapter::GetNodeHit(int i)
{
    return m_viewport ? m_viewport->GetNodeHit(i) : nullptr;
}

int ViewExpAdapter::NodeHitCount()
{
    return m_viewport ? m_viewport->GetNodeHitCount() : 0;
}

// The caller gives up hitData in both branches and must not use or delete it afterwards.
void ViewExpAdapter::LogHit(INode* node, ModContext* mc, DWORD dist, ULONG info, HitData* hitData)
{
    if (m_viewport)
        m_viewport->LogSubObjHit(node, mc, dist, info, hitData);
    else
        delete hitData; // the log would have owned it
}

HitLog& ViewExpAdapter::GetSubObjHitList()
{
    // The fallback list stays empty as far as this class goes, since LogHit adds nothing to it.
    // With a record the reference is the viewport's own log, shared by all its adapters.
    return m_viewport ? m_viewport->subObjHits : m_noSubObjHits;
}

void ViewExpAdapter::ClearSubObjHitList()
{
    if (m_viewport)
        m_viewport->subObjHits.Clear();
}

int ViewExpAdapter::NumSubObjHits()
{
    return m_viewport ? m_viewport->CountSubObjHits() : 0;
}

void ViewExpAdapter::CtrlLogHit(INode* node, DWORD dist, ULONG info, DWORD infoExtra)
{
    if (m_viewport)
        m_viewport->LogCtrlHit(node, dist, info, infoExtra);
}

CtrlHitLog& ViewExpAdapter::GetCtrlHitList()
{
    return m_viewport ? m_viewport->ctrlHits : m_noCtrlHits;
}

void ViewExpAdapter::ClearCtrlHitList()
{
    if (m_viewport)
        m_viewport->ctrlHits.Clear();
}

float ViewExpAdapter::NonScalingObjectSize()
{
    return GetNonScaleObjSize();
}

void ViewExpAdapter::SetBkgDisplay(int show)
{
    if (m_viewport)
        ViewportSetBkgDisplay(m_viewport, show);
}

BOOL ViewExpAdapter::GetBkgDisplay()
{
    return m_viewport ? ViewportGetBkgDisplay(m_viewport) : FALSE;
}

// The viewport's view-name handler takes the name and does nothing with it.
void ViewExpAdapter::SetViewName(const char*) {}

BOOL ViewExpAdapter::GetSafeFrame()
{
    return m_viewport && m_viewport->safeFrameOn;
}

HWND ViewExpAdapter::GetHWnd()
{
    // The window of the panel slot that shows the viewport: the one mouse
    // input reaches it through.
    const int index = m_viewport ? m_viewport->GetViewportPanelIndex() : -1;
    // A viewport that no panel slot shows has a negative index and so no window. SnapCursorPoint
    // then does nothing.
    return index >= 0 ? GetViewportWindow(index) : nullptr;
}

BOOL ViewExpAdapter::IsActive()
{
    return m_viewport && m_viewport->active;
}

BOOL ViewExpAdapter::IsEnabled()
{
    return m_viewport && m_viewport->enabled;
}

void ViewExpAdapter::TrackImplicitGrid(IPoint2 m, Matrix3* mat, ULONG hitTestFlags)
{
    GridTrackSurface(this, m, mat, hitTestFlags);
}

void ViewExpAdapter::CommitImplicitGrid(IPoint2 m, int mouseflags, Matrix3* mat)
{
    // The flag test picks one bit out of mouseflags and turns it into a plain TRUE or FALSE, so
    // other buttons or keys held at the same time do not matter.
    GridPlaceFloatingGrid(this, m, (mouseflags & kAutoGridKeepFlag) ? TRUE : FALSE, mat);
}

void ViewExpAdapter::ReleaseImplicitGrid()
{
    // The call names no view, so it resets the floating grid whichever adapter it comes through.
    GridResetFloatingGrid();
}

void ViewExpAdapter::AddNodeHit(INode* node, DWORD dist)
{
    if (m_viewport)
        m_viewport->AddNodeHit(node, dist);
}

Viewport* ViewportOfViewExp(ViewExp* vpt)
{
    // The cast gives null both for a null pointer and for a ViewExp of another class. The result
    // is also null for an adapter built without a record.
    auto* adapter = dynamic_cast<ViewExpAdapter*>(vpt);
    return adapter ? adapter->GetViewport() : nullptr;
}

void LogViewExpNodeHit(ViewExp* vpt, INode* node, DWORD distance)
{
    if (auto* adapter = dynamic_cast<ViewExpAdapter*>(vpt))
        adapter->AddNodeHit(node, distance);
}

ViewExp* ViewExpOfViewport(Viewport* viewport)
{
    if (!viewport)
        return nullptr;
    // An adapter that someone else constructed for this record is returned too. It is not owned
    // here, so the pointer is good only as long as its maker keeps it.
    auto it = Registered().find(viewport);
    if (it != Registered().end())
        return it->second;
    // The constructor enters the adapter in Registered, so the next call for this viewport finds
    // it above and no second one is made.
    auto adapter = std::make_unique<ViewExpAdapter>(viewport);
    ViewExpAdapter* raw = adapter.get();
    Owned()[viewport] = std::move(adapter);
    return raw;
}

void ReleaseViewExpOfViewport(Viewport* viewport)
{
    // Erasing destroys the adapter, and its destructor removes the Registered entry. Pointers
    // handed out for it are invalid from here on. A viewport without an owned adapter is left
    // alone.
    Owned().erase(viewport);
}
