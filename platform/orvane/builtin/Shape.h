// Shape objects (superclass SHAPE_CLASS_ID) and the editable spline.
//
// A BezierShape is a set of Spline3D curves; each spline is a list of knots
// with in and out handles, open or closed, and each pair of neighbouring
// knots is one cubic Bezier segment.  Curve parameters run from 0 to 1 over
// the whole spline, each segment taking an equal share.
#pragma once

#include <orvane/ClassDesc.h>
#include <orvane/Object.h>

#include <vector>

class INode;
class RenderView;

// Knot types: handles computed from the neighbours, a sharp corner
// (handles on the knot), explicit handles.
const int KTYPE_AUTO = 0;
const int KTYPE_CORNER = 1;
const int KTYPE_BEZIER = 2;
// Segment (line) types.
const int LTYPE_CURVE = 0;
const int LTYPE_LINE = 1;
// Interpolation modes of InterpCurve3D.
const int PARAM_SIMPLE = 0;
const int PARAM_NORMALIZED = 1;

const int kSplineKnotAux = 9;

class ORVANE_API SplineKnot {
  public:
    SplineKnot() = default;
    SplineKnot(int ktype, int ltype, const Point3& p, const Point3& in, const Point3& out, int a0 = -1, int a1 = -1,
               int a2 = -1, int a3 = -1, int a4 = -1, int a5 = -1, int a6 = -1, int a7 = -1, int a8 = -1,
               DWORD flags = 0);

    int ktype = KTYPE_CORNER;
    int ltype = LTYPE_CURVE;
    Point3 point = Point3(0.0f, 0.0f, 0.0f);
    Point3 inVec = Point3(0.0f, 0.0f, 0.0f);
    Point3 outVec = Point3(0.0f, 0.0f, 0.0f);
    int aux[kSplineKnotAux] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    DWORD flags = 0;
};

class ORVANE_API Spline3D {
  public:
    explicit Spline3D(int itype = KTYPE_AUTO, int dtype = KTYPE_BEZIER, int ptype = PARAM_SIMPLE);

    int KnotCount() const { return static_cast<int>(m_knots.size()); }
    // Inserts before `where` (-1 appends); answers the knot's index.
    int AddKnot(const SplineKnot& k, int where = -1);
    const SplineKnot& GetKnot(int i) const;
    Point3 GetKnotPoint(int i) const { return GetKnot(i).point; }
    void SetClosed(BOOL closed) { m_closed = closed != FALSE; }
    BOOL Closed() const { return m_closed ? TRUE : FALSE; }
    int Segments() const;
    // Gives auto knots handles a third of the way to their neighbours along
    // the line through them, and corners handles on the knot.
    void ComputeBezPoints();
    Point3 InterpBezier3D(int segment, float t) const;
    // u from 0 to 1 over the whole spline.
    Point3 InterpCurve3D(float u) const;
    float SplineLength() const;
    void Transform(const Matrix3& tm);
    Box3 Bound() const;

  private:
    const SplineKnot& KnotWrapped(int i) const { return m_knots[i % m_knots.size()]; }

    std::vector<SplineKnot> m_knots;
    bool m_closed = false;
    int m_itype, m_dtype, m_ptype;
};

class ORVANE_API BezierShape {
  public:
    BezierShape() = default;
    BezierShape(const BezierShape& other) { *this = other; }
    BezierShape& operator=(const BezierShape& other);
    ~BezierShape();

    int SplineCount() const { return static_cast<int>(m_splines.size()); }
    Spline3D* GetSpline(int i) const { return i >= 0 && i < SplineCount() ? m_splines[i] : nullptr; }
    // A new empty spline owned by the shape.
    Spline3D* NewSpline(int itype = KTYPE_AUTO, int dtype = KTYPE_BEZIER, int ptype = PARAM_SIMPLE);
    // Adds a copy of `spline`; answers its index.
    int AddSpline(const Spline3D* spline);
    void DeleteSpline(int i);
    void NewShape();
    void Transform(const Matrix3& tm);
    // Adds copies of the other shape's splines; an open spline that starts
    // or ends within `threshold` of an end of an open spline already here
    // joins it.
    void AddAndWeld(const BezierShape& other, float threshold);
    void InvalidateGeomCache() {}
    void UpdateSels(int) {}
    Box3 GetBoundingBox() const;

  private:
    bool WeldInto(const Spline3D& spline, float threshold);

    std::vector<Spline3D*> m_splines;
};

// Splines as sampled polylines.
class ORVANE_API PolyLine {
  public:
    std::vector<Point3> points;
    bool closed = false;
};

class ORVANE_API PolyShape {
  public:
    std::vector<PolyLine> lines;
    Box3 GetBoundingBox() const;
};

class ORVANE_API ShapeObject : public GeomObject {
  public:
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
    BOOL IsShapeObject() override { return TRUE; }

    virtual int NumberOfCurves() { return 0; }
    virtual float CurveLength(TimeValue, int) { return 0.0f; }
    virtual Point3 InterpCurve3D(TimeValue, int, float, int = PARAM_SIMPLE) { return Point3(0.0f, 0.0f, 0.0f); }
    // steps < 0: the shape's own choice.
    virtual void MakePolyShape(TimeValue, PolyShape& shape, int = -2) { shape.lines.clear(); }
    virtual BOOL CanMakeBezier() { return FALSE; }
    virtual void MakeBezier(TimeValue, BezierShape&) {}
    // Answers TRUE when the shape took the other node's shape into itself.
    virtual BOOL AttachShape(TimeValue, INode*, INode*, BOOL = TRUE, float = 0.0f) { return FALSE; }
    // curve -1: every curve.
    virtual int NumberOfVertices(TimeValue, int = -1) { return 0; }
    // The vertex and face counts of the mesh the shape renders as, made for
    // `view`; 0 and 0 for a shape that renders no mesh, the default.
    virtual void GetRenderMeshCounts(TimeValue, INode*, RenderView&, int& vertices, int& faces)
    {
        vertices = faces = 0;
    }
    BOOL GetRenderable() const { return m_renderable ? TRUE : FALSE; }
    void SetRenderable(BOOL on) { m_renderable = on != FALSE; }

  private:
    bool m_renderable = false;
};

const Class_ID splineShapeClassID(SPLINESHAPE_CLASS_A, 0);

class ORVANE_API SplineShape : public ShapeObject {
  public:
    Class_ID ClassID() override { return splineShapeClassID; }
    void GetClassName(CStr& name) override { name = "Editable Spline"; }
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = FALSE) override;

    int NumberOfCurves() override { return shape.SplineCount(); }
    float CurveLength(TimeValue t, int curve) override;
    Point3 InterpCurve3D(TimeValue t, int curve, float u, int ptype = PARAM_SIMPLE) override;
    void MakePolyShape(TimeValue t, PolyShape& out, int steps = -2) override;
    BOOL CanMakeBezier() override { return TRUE; }
    void MakeBezier(TimeValue, BezierShape& out) override { out = shape; }
    int NumberOfVertices(TimeValue t, int curve = -1) override;

    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    BezierShape shape;
};

// The descriptor of the editable spline (for creating one by class).
ORVANE_API ClassDesc* GetSplineShapeDescriptor();

// Shape-object globals set up at start-up and released at shutdown.
ORVANE_API void ShapeObjectInit();
ORVANE_API void ShapeObjectUninit();
// The angle (radians) below which attaching treats a knot as continuous.
ORVANE_API void SetShapeObjectCCSThreshold(float radians);
ORVANE_API float GetShapeObjectCCSThreshold();
