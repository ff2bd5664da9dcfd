// What a node shows of its place in the hierarchy besides its object: the
// link from its parent (a slim three-sided pyramid, or a plain line while
// wireframes are Z-buffered), the diamond marker at its pivot, the key
// bracket, the joints its transform controller reports, and, while the
// Hierarchy task edits pivots, its pivot axes; with their hit tests and
// boxes.  Sizes follow the view: the world length that spans the viewport
// at the node's pivot times the non-scaling object size.
//
// Also the three switches that change drawing (links for every node, the
// cache reduction after each redraw, Z-buffered wireframes).
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <tessal/Box3.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

class BaseNode;
class GraphicsWindow;
class IPoint2;
class ViewExp;
class Viewport;
struct JointDisplayData;

// ---- switches ----
// Links for every node as if each had its display-links flag; a change
// invalidates and redraws all viewports.
void SetDisplayLinksAll(BOOL on);
BOOL GetDisplayLinksAll();
// The same switch under the name the node's own queries use.
BOOL GetDisplayLinksSwitch();
// Every complete redraw runs ReduceCachesPass while it is on.
void SetReduceCaches(BOOL on);
BOOL GetReduceCaches();
// Links drawn as flat lines, with neither marker nor joints; stored in the
// configuration at once.  ReadZBufferWireframe takes it from there
// (start-up).
void SetZBufferWireframe(int on);
int GetZBufferWireframe();
void ReadZBufferWireframe();

// With cache reduction on: every derived object in the scene works out
// how long its result holds, then every object frees its caches.
void ReduceCachesPass();

// ---- link shape ----
struct LinkShape {
    bool flat = false;
    float nearWeight = 1.0f;
    float farWeight = 0.0f;
    Point3 apex;  // the child's pivot
    Point3 base1; // around the parent's pivot
    Point3 base2;
    Point3 base3;
};
// The view size of a node drawing at a world point (see the head).
float NodeDisplaySize(Viewport* vp, const Point3& at);
void ComputeLinkShape(TimeValue t, BaseNode* child, BaseNode* parent, Viewport* vp, bool flat, LinkShape& shape);
// hit: the three shortened side lines a pick tests instead of the edges.
void DrawLinkShape(GraphicsWindow* gw, const LinkShape& shape, bool hit);
void AddLinkShapeToBox(const LinkShape& shape, Box3& box);

// The diamond at a node's pivot: six points 0.02 x size from the origin of
// `tm` along its axes (the axes taken without scale).
void ComputeNodeMarker(float size, const Matrix3& tm, Point3 points[6]);
void DrawNodeMarker(GraphicsWindow* gw, float size, const Matrix3& nodeTM);

// A cube of half side 0.7 x s around the origin of `nodeTM`.
void DrawKeyBracket(GraphicsWindow* gw, float s, const Matrix3& nodeTM);

// ---- joints ----
// What the joint display draws with: the graphics window, or a box that
// grows by every point.
class JointLineProc {
  public:
    virtual ~JointLineProc() = default;
    virtual void Polyline(Point3* points, int count) = 0;
    virtual void SetLineColor(const Point3& colour) = 0;
    virtual void SetTextColor(const Point3& colour) = 0;
    virtual void Marker(const Point3& at, int kind) = 0;
};
class WindowLineProc : public JointLineProc {
  public:
    explicit WindowLineProc(GraphicsWindow* gw) : m_gw(gw) {}
    void Polyline(Point3* points, int count) override;
    void SetLineColor(const Point3& colour) override;
    void SetTextColor(const Point3& colour) override;
    void Marker(const Point3& at, int kind) override;

  private:
    GraphicsWindow* m_gw;
};
class BoxLineProc : public JointLineProc {
  public:
    explicit BoxLineProc(Box3& box) : m_box(box) {}
    void Polyline(Point3* points, int count) override;
    void SetLineColor(const Point3&) override {}
    void SetTextColor(const Point3&) override {}
    void Marker(const Point3& at, int) override { m_box += at; }

  private:
    Box3& m_box;
};
// The joint frame, the joint axes and (unless plain) the limits of the
// limited joints; `reference` is the point a turning joint's arc starts
// towards, `pivot` the node's pivot.  Plain makes no colour calls.
void DrawJointLimits(JointLineProc& proc, const JointDisplayData& data, float size, const Point3& reference,
                     const Point3& pivot, bool plain);

// ---- the node's link display, as node display, hit test and box call it ----
void DisplayNodeLinks(BaseNode* node, TimeValue t, ViewExp* vpt, int flags);
int HitTestNodeLinks(BaseNode* node, TimeValue t, ViewExp* vpt, int type, int crossing, int flags, const IPoint2* p);
int HitTestNodeMarker(BaseNode* node, TimeValue t, ViewExp* vpt, int type, int crossing, int flags, const IPoint2* p);
// The marker, key bracket and joints, and the link from the parent.
void NodeLinksBox(BaseNode* node, TimeValue t, Viewport* vp, Box3& box);
void LinkShapeBox(BaseNode* node, TimeValue t, Viewport* vp, Box3& box);
// The link display's hit test for a node whose links show: the marker,
// then the link and joints of a node with a parent.
BOOL LinkHitTest(BaseNode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt);
// Both boxes, in the given view or (none given) the active one.
void AddLinkBox(BaseNode* node, TimeValue t, Box3& box, ViewExp* vpt = nullptr);

// ---- pivot axes, shown for selected nodes while pivots are edited ----
void DrawPivotAxes(GraphicsWindow* gw, float size, const Matrix3& nodeTM);
void DisplayPivotAxes(BaseNode* node, TimeValue t, ViewExp* vpt);
int HitTestPivotAxes(BaseNode* node, TimeValue t, ViewExp* vpt, int type, int crossing, const IPoint2* p);
void PivotAxesBox(BaseNode* node, TimeValue t, Viewport* vp, Box3& box);
