#include <services/ViewExpAdapter.h>

#include <map>
#include <memory>

namespace {

// Every live adapter by its record; the ones made on demand are owned here.
std::map<Viewport*, ViewExpAdapter*>& Registered()
{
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
    if (viewport && !Registered().count(viewport))
        Registered()[viewport] = this;
}

ViewExpAdapter::~ViewExpAdapter()
{
    auto it = Registered().find(m_viewport);
    if (it != Registered().end() && it->second == this)
        Registered().erase(it);
}

Point3 ViewExpAdapter::GetPointOnCP(const IPoint2&)
{
    return Point3(0.0f, 0.0f, 0.0f);
}

Point3 ViewExpAdapter::SnapPoint(const IPoint2& in, IPoint2& out, Matrix3*, DWORD)
{
    out = in;
    return Point3(0.0f, 0.0f, 0.0f);
}

void ViewExpAdapter::SnapCursorPoint(IPoint2& in, IPoint2& out, Matrix3*, DWORD)
{
    out = in;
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
    return len;
}

float ViewExpAdapter::GetCPDisp(const Point3, const Point3&, const IPoint2&, const IPoint2&, BOOL)
{
    return 0.0f;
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
    return (gw->getRndMode() & kGWModeKindMask) == kGWModeWireframe;
}

Box2& ViewExpAdapter::GetRedrawRect()
{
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
    return m_viewport ? m_viewport->ViewportWorldSizeAtPoint(worldPoint) : 1.0f;
}

Point3 ViewExpAdapter::MapCPToWorld(const Point3& cpPoint)
{
    return cpPoint;
}

void ViewExpAdapter::GetConstructionTM(Matrix3& tm)
{
    tm = Matrix3();
}

void ViewExpAdapter::SetGridSize(float size)
{
    if (m_viewport)
        m_viewport->gridSpacing = size;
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
    // A grid view's plane once its grid reference holds a grid; none does yet.
    return -1;
}

INode* ViewExpAdapter::GetViewCamera()
{
    return m_viewport ? m_viewport->viewNode : nullptr;
}

void ViewExpAdapter::SetViewCamera(INode* camNode)
{
    if (m_viewport)
        m_viewport->viewNode = camNode;
}

void ViewExpAdapter::ResetView(int perspective)
{
    if (m_viewport)
        m_viewport->perspective = perspective;
}

INode* ViewExpAdapter::GetViewSpot()
{
    return nullptr;
}

void ViewExpAdapter::SetViewSpot(INode*) {}

void ViewExpAdapter::ClearNodeHits()
{
    m_nodeHits.Clear();
}

INode* ViewExpAdapter::GetCurrentNodeHit()
{
    HitRecord* hit = m_nodeHits.ClosestHit();
    return hit ? hit->m_node : nullptr;
}

INode* ViewExpAdapter::GetNodeHit(int i)
{
    HitRecord* rec = m_nodeHits.First();
    for (int k = 0; rec && k < i; ++k)
        rec = rec->Next();
    return i >= 0 && rec ? rec->m_node : nullptr;
}

int ViewExpAdapter::NodeHitCount()
{
    return m_nodeHits.Count();
}

void ViewExpAdapter::LogHit(INode* node, ModContext* mc, DWORD dist, ULONG info, HitData* hitData)
{
    m_subObjHits.LogHit(node, mc, dist, info, hitData);
}

HitLog& ViewExpAdapter::GetSubObjHitList()
{
    return m_subObjHits;
}

void ViewExpAdapter::ClearSubObjHitList()
{
    m_subObjHits.Clear();
}

int ViewExpAdapter::NumSubObjHits()
{
    return m_subObjHits.Count();
}

void ViewExpAdapter::CtrlLogHit(INode* node, DWORD dist, ULONG info, DWORD infoExtra)
{
    m_ctrlHits.LogHit(node, dist, info, infoExtra);
}

CtrlHitLog& ViewExpAdapter::GetCtrlHitList()
{
    return m_ctrlHits;
}

void ViewExpAdapter::ClearCtrlHitList()
{
    m_ctrlHits.Clear();
}

float ViewExpAdapter::NonScalingObjectSize()
{
    return 1.0f;
}

void ViewExpAdapter::SetBkgDisplay(int show)
{
    m_bkgDisplay = show;
}

BOOL ViewExpAdapter::GetBkgDisplay()
{
    return m_bkgDisplay;
}

void ViewExpAdapter::SetViewName(const char*) {}

BOOL ViewExpAdapter::GetSafeFrame()
{
    return m_viewport && m_viewport->safeFrameOn;
}

HWND ViewExpAdapter::GetHWnd()
{
    GraphicsWindow* gw = getGW();
    return gw ? gw->getHWnd() : nullptr;
}

BOOL ViewExpAdapter::IsActive()
{
    return m_viewport && m_viewport->active;
}

BOOL ViewExpAdapter::IsEnabled()
{
    return m_viewport && m_viewport->enabled;
}

void ViewExpAdapter::TrackImplicitGrid(IPoint2, Matrix3*, ULONG) {}

void ViewExpAdapter::CommitImplicitGrid(IPoint2, int, Matrix3*) {}

void ViewExpAdapter::ReleaseImplicitGrid() {}

void ViewExpAdapter::AddNodeHit(INode* node, DWORD dist)
{
    m_nodeHits.LogHit(node, nullptr, dist, 0);
}

Viewport* ViewportOfViewExp(ViewExp* vpt)
{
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
    auto it = Registered().find(viewport);
    if (it != Registered().end())
        return it->second;
    auto adapter = std::make_unique<ViewExpAdapter>(viewport);
    ViewExpAdapter* raw = adapter.get();
    Owned()[viewport] = std::move(adapter);
    return raw;
}

void ReleaseViewExpOfViewport(Viewport* viewport)
{
    Owned().erase(viewport);
}
