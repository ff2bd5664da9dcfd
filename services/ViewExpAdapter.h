// The program's ViewExp: the viewport as plug-ins, command modes and objects
// see it, a thin adapter over a Viewport record.  It keeps no state of its
// own: what the record holds (graphics window, view, projection, grid,
// hits and hit logs) it reads and writes there, so every adapter of one
// viewport sees the same hits; what the viewports, the scene files and the
// command modes compute (construction plane, snapping, default view, camera
// and spot views, background, the floating grid) it asks of their service
// sets by the operation's own name.
//
// It lives beside the record it reads, below the scene and the viewports,
// because both hand it out.  The scene uses it only through the free
// functions at the end.
#pragma once

#include <services/Viewport.h>

#include <orvane/interact/ViewExp.h>

class ViewExpAdapter : public ViewExp {
  public:
    explicit ViewExpAdapter(Viewport* viewport);
    ViewExpAdapter(const ViewExpAdapter&) = delete;
    ViewExpAdapter& operator=(const ViewExpAdapter&) = delete;
    virtual ~ViewExpAdapter();

    Viewport* GetViewport() const { return m_viewport; }

    Point3 GetPointOnCP(const IPoint2& ps) override;
    Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane, DWORD flags) override;
    void SnapCursorPoint(IPoint2& in, IPoint2& out, Matrix3* plane, DWORD flags) override;
    void GetGridExtent(float& x0, float& x1, float& y0, float& y1) override;
    float SnapLength(float len) override;
    float GetCPDisp(const Point3 base, const Point3& dir, const IPoint2& s1, const IPoint2& s2, BOOL snap) override;
    GraphicsWindow* getGW() override;
    int IsWire() override;
    Box2& GetRedrawRect() override;
    Point3 MapScreenToView(IPoint2& sp, float depth) override;
    void MapScreenToWorldRay(float sx, float sy, Ray& ray) override;
    BOOL SetAffineTM(const Matrix3& m) override;
    void GetAffineTM(Matrix3& tm) override;
    int GetViewType() override;
    BOOL IsPerspView() override;
    float GetFOV() override;
    float GetFocalDist() override;
    float GetScreenScaleFactor(const Point3& worldPoint) override;
    float WorldSizeAtPoint(const Point3& worldPoint) override;
    Point3 MapCPToWorld(const Point3& cpPoint) override;
    void GetConstructionTM(Matrix3& tm) override;
    void SetGridSize(float size) override;
    float GetGridSize() override;
    BOOL IsGridVisible() override;
    int GetGridType() override;
    INode* GetViewCamera() override;
    void SetViewCamera(INode* camNode) override;
    void ResetView(int perspective) override;
    INode* GetViewSpot() override;
    void SetViewSpot(INode* spotNode) override;
    void ClearNodeHits() override;
    INode* GetCurrentNodeHit() override;
    INode* GetNodeHit(int i) override;
    int NodeHitCount() override;
    void LogHit(INode* node, ModContext* mc, DWORD dist, ULONG info, HitData* hitData) override;
    HitLog& GetSubObjHitList() override;
    void ClearSubObjHitList() override;
    int NumSubObjHits() override;
    void CtrlLogHit(INode* node, DWORD dist, ULONG info, DWORD infoExtra) override;
    CtrlHitLog& GetCtrlHitList() override;
    void ClearCtrlHitList() override;
    float NonScalingObjectSize() override;
    void SetBkgDisplay(int show) override;
    BOOL GetBkgDisplay() override;
    void SetViewName(const char* name) override;
    BOOL GetSafeFrame() override;
    HWND GetHWnd() override;
    BOOL IsActive() override;
    BOOL IsEnabled() override;
    void TrackImplicitGrid(IPoint2 m, Matrix3* mat, ULONG hitTestFlags) override;
    void CommitImplicitGrid(IPoint2 m, int mouseflags, Matrix3* mat) override;
    void ReleaseImplicitGrid() override;

    // Node hits: the node walk adds them to the viewport's table.
    void AddNodeHit(INode* node, DWORD dist);

  private:
    Viewport* m_viewport;
    // What an adapter without a viewport hands out by reference.
    HitLog m_noSubObjHits;
    CtrlHitLog m_noCtrlHits;
    Box2 m_noRect;
};

// The viewport record behind a ViewExp, or null when the ViewExp is not
// this program's adapter (or null).
Viewport* ViewportOfViewExp(ViewExp* vpt);

// The ViewExp of a viewport record: the adapter made for it, made on first
// use and kept until ReleaseViewExpOfViewport; null for a null record.
ViewExp* ViewExpOfViewport(Viewport* viewport);
void ReleaseViewExpOfViewport(Viewport* viewport);

// Adds a node hit to the view's hit table; nothing when the ViewExp is not
// this program's adapter.
void LogViewExpNodeHit(ViewExp* vpt, INode* node, DWORD distance);
