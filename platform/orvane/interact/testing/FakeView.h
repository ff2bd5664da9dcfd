// A viewport double: the construction plane is the world XY plane at one
// world unit per pixel, with screen y growing downwards.  With a snap step
// its snapped queries round to that step, as a grid snap would.
#pragma once

#include <orvane/interact/ViewExp.h>

#include <cmath>

// Tests set the public fields and read them back directly, since queries without a field behind
// them give fixed answers or do nothing. Hits logged through the view land in the two real logs
// held here, so code under test can pick and clear as it would in a live viewport.
class FakeView : public ViewExp {
  public:
    // Negating y turns the downward screen axis into an upward world axis: pixel (30, 40) becomes
    // (30, -40, 0).
    Point3 GetPointOnCP(const IPoint2& ps) override { return Point3(float(ps.x), float(-ps.y), 0.0f); }
    Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3*, DWORD) override
    {
        // The output pixel is the input unchanged; only the returned point is rounded. With a step
        // of 10, pixel (14, 26) returns (10, -30, 0) while out stays (14, 26).
        out = in;
        const Point3 p = GetPointOnCP(in);
        return Point3(Snap(p.x), Snap(p.y), Snap(p.z));
    }
    void SnapCursorPoint(IPoint2& in, IPoint2& out, Matrix3*, DWORD) override
    {
        // The cursor is not moved, just counted, so a test can tell how often snapping was
        // requested.
        out = in;
        ++m_cursorSnaps;
    }
    void GetGridExtent(float&, float&, float&, float&) override {}
    // Lengths pass through unrounded even with a snap step set, unlike points and plane
    // displacements.
    float SnapLength(float len) override { return len; }
    // The drag projected on the direction as seen from above; straight up
    // or down the view the vertical drag.
    float GetCPDisp(const Point3, const Point3& dir, const IPoint2& s1, const IPoint2& s2, BOOL snap) override
    {
        // The y difference is taken start minus end, so dragging up counts as positive.
        const float mx = float(s2.x - s1.x), my = float(s1.y - s2.y);
        const float flat = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        // Dividing by the flattened length makes the result independent of the length and tilt of
        // dir: with (3, 0, 4) and a drag of 10 pixels right, 30 / 3 gives 10. The threshold keeps
        // a near-vertical direction from dividing by almost zero.
        const float d = flat >= 0.001f ? (dir.x * mx + dir.y * my) / flat : my;
        return snap ? Snap(d) : d;
    }
    GraphicsWindow* getGW() override { return nullptr; }
    int IsWire() override { return 1; }
    Box2& GetRedrawRect() override { return m_rect; }
    Point3 MapScreenToView(IPoint2&, float) override { return Point3(0, 0, 0); }
    void MapScreenToWorldRay(float, float, Ray&) override {}
    BOOL SetAffineTM(const Matrix3&) override { return FALSE; }
    void GetAffineTM(Matrix3& tm) override { tm.IdentityMatrix(); }
    int GetViewType() override { return 7; }
    BOOL IsPerspView() override { return FALSE; }
    float GetFOV() override { return 1; }
    float GetFocalDist() override { return 1; }
    float GetScreenScaleFactor(const Point3&) override { return 1; }
    float WorldSizeAtPoint(const Point3&) override { return 1; }
    Point3 MapCPToWorld(const Point3& p) override { return p; }
    // Changing this matrix alters just this answer; the point queries keep using the world XY
    // plane.
    void GetConstructionTM(Matrix3& tm) override { tm = m_construction; }
    void SetGridSize(float) override {}
    float GetGridSize() override { return 10; }
    BOOL IsGridVisible() override { return TRUE; }
    int GetGridType() override { return -1; }
    INode* GetViewCamera() override { return nullptr; }
    void SetViewCamera(INode*) override {}
    void ResetView(int) override {}
    INode* GetViewSpot() override { return nullptr; }
    void SetViewSpot(INode*) override {}
    void ClearNodeHits() override {}
    INode* GetCurrentNodeHit() override { return nullptr; }
    INode* GetNodeHit(int) override { return nullptr; }
    int NodeHitCount() override { return 0; }
    void LogHit(INode* n, ModContext* mc, DWORD d, ULONG i, HitData* hd) override { m_log.LogHit(n, mc, d, i, hd); }
    HitLog& GetSubObjHitList() override { return m_log; }
    void ClearSubObjHitList() override { m_log.Clear(); }
    int NumSubObjHits() override { return m_log.Count(); }
    void CtrlLogHit(INode* n, DWORD d, ULONG i, DWORD e) override { m_ctrlLog.LogHit(n, d, i, e); }
    CtrlHitLog& GetCtrlHitList() override { return m_ctrlLog; }
    void ClearCtrlHitList() override { m_ctrlLog.Clear(); }
    float NonScalingObjectSize() override { return 1; }
    void SetBkgDisplay(int) override {}
    BOOL GetBkgDisplay() override { return FALSE; }
    void SetViewName(const char*) override {}
    BOOL GetSafeFrame() override { return FALSE; }
    HWND GetHWnd() override { return nullptr; }
    BOOL IsActive() override { return TRUE; }
    BOOL IsEnabled() override { return TRUE; }
    void TrackImplicitGrid(IPoint2, Matrix3*, ULONG) override {}
    void CommitImplicitGrid(IPoint2, int, Matrix3*) override {}
    void ReleaseImplicitGrid() override {}

    // A zero or negative step turns snapping off and avoids the division. Halves round away from
    // zero: with a step of 10, 25 gives 30 and -25 gives -30.
    float Snap(float v) const { return m_snapStep > 0 ? m_snapStep * std::round(v / m_snapStep) : v; }

    float m_snapStep = 0;
    int m_cursorSnaps = 0;
    Matrix3 m_construction;
    Box2 m_rect;
    HitLog m_log;
    CtrlHitLog m_ctrlLog;
};
