/*
 * Evaluates, measures, welds, transforms and stores splines made of cubic Bezier segments.
 * SplineShape holds one BezierShape and forwards most work to it; BezierShape owns its Spline3D
 * curves as heap objects, so copying a shape copies each curve. Lengths, sampled polylines and
 * points by parameter all go through InterpBezier3D, which reads the stored handles as they are.
 * ComputeBezPoints therefore has to run after auto knots are added or moved and before the curve
 * is evaluated. Saving and loading share one chunk layout, and a loaded shape replaces the current
 * one only once it has been read whole.
 */
#include <orvane/builtin/Shape.h>

#include "../intern/CoreAssert.h"
#include "intern/Bytes.h"
#include "intern/ChunkLoop.h"
#include "../intern/SimpleDesc.h"

#include <algorithm>

namespace {

const float kDefaultCCSThreshold = 0.1f;
float g_ccsThreshold = kDefaultCCSThreshold;

// Samples per segment for lengths and for polylines the caller leaves to us.
const int kLengthSamples = 16;
const int kDefaultPolySteps = 6;

// Chunk of the editable spline: u32 spline count, then per spline u32
// closed, u32 knot count and per knot i32 knot type, i32 line type and
// nine f32 (point, in handle, out handle).
const USHORT kSplineShapeChunk = 0x5500;
// Two 4-byte types plus nine 4-byte floats make 44 bytes per knot. ReadShape bounds its counts
// with these sizes, so they have to change together with Save.
const size_t kKnotRecordBytes = 2 * 4 + 9 * 4;
const size_t kSplineHeaderBytes = 2 * 4;

// Sums the four control points with Bernstein weights, which add up to 1. At t = 0.5 the weights
// are 1/8, 3/8, 3/8 and 1/8; at 0 and 1 the result is a and d.
Point3 Bezier(const Point3& a, const Point3& b, const Point3& c, const Point3& d, float t)
{
    float s = 1.0f - t;
    return a * (s * s * s) + b * (3.0f * s * s * t) + c * (3.0f * s * t * t) + d * (t * t * t);
}

// GetKnot returns a reference, so a bad index needs an object that outlives the call. This one is
// a corner knot at the origin.
SplineKnot g_noKnot;

} // namespace

SplineKnot::SplineKnot(int kt, int lt, const Point3& p, const Point3& in, const Point3& out, int a0, int a1, int a2,
                       int a3, int a4, int a5, int a6, int a7, int a8, DWORD f)
    : ktype(kt), ltype(lt), point(p), inVec(in), outVec(out), aux{a0, a1, a2, a3, a4, a5, a6, a7, a8}, flags(f)
{
}

// ---- Spline3D ----

Spline3D::Spline3D(int itype, int dtype, int ptype) : m_itype(itype), m_dtype(dtype), m_ptype(ptype) {}

int Spline3D::AddKnot(const SplineKnot& k, int where)
{
    // Any index out of range appends, not only -1. The insertion can move the knots in memory, so
    // references obtained from GetKnot do not survive it.
    if (where < 0 || where > KnotCount())
        where = KnotCount();
    m_knots.insert(m_knots.begin() + where, k);
    return where;
}

const SplineKnot& Spline3D::GetKnot(int i) const
{
    if (!ORV_CHECK(i >= 0 && i < KnotCount()))
        return g_noKnot;
    return m_knots[i];
}

int Spline3D::Segments() const
{
    int n = KnotCount();
    if (n < 2)
        return 0;
    // A closed spline has one more segment, from the last knot back to the first: three knots give
    // 3 segments closed and 2 open.
    return m_closed ? n : n - 1;
}

// Bezier knots keep their handles; any type other than Bezier and corner is handled as auto. For
// open knots at x = 0, 3 and 9, the middle auto knot gets the direction +x, an in handle at 3 -
// 3/3 = 2 and an out handle at 3 + 6/3 = 5.
void Spline3D::ComputeBezPoints()
{
    int n = KnotCount();
    for (int i = 0; i < n; ++i) {
        SplineKnot& k = m_knots[i];
        if (k.ktype == KTYPE_BEZIER)
            continue;
        // A lone knot has no neighbours to take a direction from, so its handles collapse like a
        // corner's.
        if (k.ktype == KTYPE_CORNER || n < 2) {
            k.inVec = k.outVec = k.point;
            continue;
        }
        bool hasPrev = m_closed || i > 0;
        bool hasNext = m_closed || i < n - 1;
        // At an open end the knot stands in for the missing neighbour. The distance on that side
        // is then zero and the handle lands on the knot itself. Adding n before subtracting 1
        // keeps the index from going negative at knot 0.
        Point3 prev = hasPrev ? m_knots[(i + n - 1) % n].point : k.point;
        Point3 next = hasNext ? m_knots[(i + 1) % n].point : k.point;
        Point3 dir = (next - prev).Normalize();
        k.inVec = k.point - dir * ((k.point - prev).Length() / 3.0f);
        k.outVec = k.point + dir * ((next - k.point).Length() / 3.0f);
    }
}

Point3 Spline3D::InterpBezier3D(int segment, float t) const
{
    if (!ORV_CHECK(segment >= 0 && segment < Segments()))
        return Point3(0.0f, 0.0f, 0.0f);
    const SplineKnot& a = KnotWrapped(segment);
    // On the closing segment of a closed spline, segment + 1 equals the knot count and wraps to
    // knot 0.
    const SplineKnot& b = KnotWrapped(segment + 1);
    // The knot that starts a segment decides its line type; a straight segment ignores both
    // handles.
    if (a.ltype == LTYPE_LINE)
        return a.point + (b.point - a.point) * t;
    return Bezier(a.point, a.outVec, b.inVec, b.point, t);
}

Point3 Spline3D::InterpCurve3D(float u) const
{
    int segs = Segments();
    if (segs == 0)
        return KnotCount() > 0 ? m_knots[0].point : Point3(0.0f, 0.0f, 0.0f);
    // With 4 segments, u = 0.625 gives x = 2.5, which is segment 2 at t = 0.5. At u = 1 x is 4, so
    // the index is held at 3 and t becomes 1, the end of the last segment.
    float x = std::min(1.0f, std::max(0.0f, u)) * segs;
    int seg = std::min(segs - 1, static_cast<int>(x));
    return InterpBezier3D(seg, x - seg);
}

// Adds up the chords between 16 steps per segment. Chords cut corners, so a curved segment
// measures slightly short.
float Spline3D::SplineLength() const
{
    float length = 0.0f;
    for (int s = 0; s < Segments(); ++s) {
        Point3 last = InterpBezier3D(s, 0.0f);
        for (int i = 1; i <= kLengthSamples; ++i) {
            Point3 p = InterpBezier3D(s, float(i) / kLengthSamples);
            length += (p - last).Length();
            last = p;
        }
    }
    return length;
}

void Spline3D::Transform(const Matrix3& tm)
{
    for (SplineKnot& k : m_knots) {
        k.point = tm.PointTransform(k.point);
        // Handles are stored as absolute positions, not offsets from the knot, so they need the
        // full point transform including translation.
        k.inVec = tm.PointTransform(k.inVec);
        k.outVec = tm.PointTransform(k.outVec);
    }
}

// A Bezier segment lies within the hull of its control points, so this box encloses the curve
// without sampling it, though it may be larger than the curve needs.
Box3 Spline3D::Bound() const
{
    Box3 box;
    for (const SplineKnot& k : m_knots) {
        box += k.point;
        box += k.inVec;
        box += k.outVec;
    }
    return box;
}

// ---- BezierShape ----

BezierShape& BezierShape::operator=(const BezierShape& other)
{
    // Without this test, assigning a shape to itself would delete the splines it is about to copy.
    if (this == &other)
        return *this;
    NewShape();
    for (const Spline3D* s : other.m_splines)
        AddSpline(s);
    return *this;
}

BezierShape::~BezierShape()
{
    NewShape();
}

Spline3D* BezierShape::NewSpline(int itype, int dtype, int ptype)
{
    m_splines.push_back(new Spline3D(itype, dtype, ptype));
    return m_splines.back();
}

int BezierShape::AddSpline(const Spline3D* spline)
{
    if (!ORV_CHECK(spline != nullptr))
        return -1;
    // The shape stores its own copy, so the caller keeps ownership of the spline passed in.
    m_splines.push_back(new Spline3D(*spline));
    return SplineCount() - 1;
}

void BezierShape::DeleteSpline(int i)
{
    if (!ORV_CHECK(i >= 0 && i < SplineCount()))
        return;
    delete m_splines[i];
    // Splines after this one move down by one index, and pointers to the deleted spline become
    // invalid.
    m_splines.erase(m_splines.begin() + i);
}

void BezierShape::NewShape()
{
    for (Spline3D* s : m_splines)
        delete s;
    m_splines.clear();
}

void BezierShape::Transform(const Matrix3& tm)
{
    for (Spline3D* s : m_splines)
        s->Transform(tm);
}

// Tries only joins that keep both directions: the incoming start against an end here, then the
// incoming end against a start here. The first spline that fits takes the knots, and closed or
// empty splines never take part.
bool BezierShape::WeldInto(const Spline3D& spline, float threshold)
{
    if (spline.Closed() || spline.KnotCount() == 0)
        return false;
    for (Spline3D* mine : m_splines) {
        if (mine->Closed() || mine->KnotCount() == 0)
            continue;
        Point3 myEnd = mine->GetKnotPoint(mine->KnotCount() - 1);
        if ((spline.GetKnotPoint(0) - myEnd).Length() <= threshold) {
            // The incoming first knot is skipped because the end knot already here takes its
            // place: A B and B C become A B C.
            for (int i = 1; i < spline.KnotCount(); ++i)
                mine->AddKnot(spline.GetKnot(i));
            return true;
        }
        Point3 myStart = mine->GetKnotPoint(0);
        if ((spline.GetKnotPoint(spline.KnotCount() - 1) - myStart).Length() <= threshold) {
            // Inserting backwards at index 0 keeps the incoming order. For X Y A joined before A
            // B, Y goes in first, then X, giving X Y A B.
            for (int i = spline.KnotCount() - 2; i >= 0; --i)
                mine->AddKnot(spline.GetKnot(i), 0);
            return true;
        }
    }
    return false;
}

void BezierShape::AddAndWeld(const BezierShape& other, float threshold)
{
    for (const Spline3D* s : other.m_splines) {
        // Splines added earlier in this loop are candidates too, so later pieces can join onto
        // them.
        if (!WeldInto(*s, threshold))
            AddSpline(s);
    }
}

Box3 BezierShape::GetBoundingBox() const
{
    Box3 box;
    for (const Spline3D* s : m_splines)
        box += s->Bound();
    return box;
}

Box3 PolyShape::GetBoundingBox() const
{
    Box3 box;
    for (const PolyLine& line : lines) {
        for (const Point3& p : line.points)
            box += p;
    }
    return box;
}

// ---- SplineShape ----

void SplineShape::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box = shape.GetBoundingBox();
}

void SplineShape::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL)
{
    // The transform works on a copy, leaving the shape unchanged. Boxing the transformed control
    // points also gives a tighter fit than transforming the corners of an existing box.
    BezierShape copy = shape;
    if (tm)
        copy.Transform(*tm);
    box = copy.GetBoundingBox();
}

float SplineShape::CurveLength(TimeValue, int curve)
{
    Spline3D* s = shape.GetSpline(curve);
    return s ? s->SplineLength() : 0.0f;
}

namespace {

// The point at fraction u of the spline's length, found on a fine polyline
// of the curve.
Point3 InterpByLength(const Spline3D& s, float u)
{
    constexpr int kSamples = 256;
    const int segs = s.Segments();
    if (segs == 0)
        return s.InterpCurve3D(0.0f);
    // Entry j holds the length travelled up to sample j. The leading zero stands for the start of
    // the spline, giving segs * 256 + 1 entries.
    std::vector<float> lengths(1, 0.0f);
    Point3 last = s.InterpBezier3D(0, 0.0f);
    for (int seg = 0; seg < segs; ++seg) {
        for (int i = 1; i <= kSamples; ++i) {
            const Point3 p = s.InterpBezier3D(seg, float(i) / kSamples);
            lengths.push_back(lengths.back() + (p - last).Length());
            last = p;
        }
    }
    const float total = lengths.back();
    // When all samples coincide there is no length to divide up, so the start point is the answer.
    if (total <= 0.0f)
        return s.InterpCurve3D(0.0f);
    const float wanted = std::min(1.0f, std::max(0.0f, u)) * total;
    // Finds the first sample at or beyond the wanted length. With lengths 0, 2, 6 and 3 wanted, at
    // is 2, k is 1 and f is (3 - 2) / 4 = 0.25.
    const size_t at = std::lower_bound(lengths.begin(), lengths.end(), wanted) - lengths.begin();
    if (at == 0)
        return s.InterpBezier3D(0, 0.0f);
    const size_t k = at - 1;
    const float step = lengths[at] - lengths[k];
    const float f = step > 0.0f ? (wanted - lengths[k]) / step : 0.0f;
    // Turns the sample index back into a segment and parameter: k = 300 with f = 0.25 is segment 1
    // at t = 44.25 / 256.
    const int seg = static_cast<int>(k / kSamples);
    return s.InterpBezier3D(seg, (float(k % kSamples) + f) / kSamples);
}

} // namespace

Point3 SplineShape::InterpCurve3D(TimeValue, int curve, float u, int ptype)
{
    Spline3D* s = shape.GetSpline(curve);
    if (!s)
        return Point3(0.0f, 0.0f, 0.0f);
    return ptype == PARAM_NORMALIZED ? InterpByLength(*s, u) : s->InterpCurve3D(u);
}

void SplineShape::MakePolyShape(TimeValue, PolyShape& out, int steps)
{
    // steps counts the points between two knots, so a segment has one more interval than that. The
    // default 6 gives 7 points per segment, and 0 gives the knots alone.
    int perSegment = (steps < 0 ? kDefaultPolySteps : steps) + 1;
    out.lines.clear();
    for (int c = 0; c < shape.SplineCount(); ++c) {
        const Spline3D& s = *shape.GetSpline(c);
        PolyLine line;
        line.closed = s.Closed() != FALSE;
        for (int seg = 0; seg < s.Segments(); ++seg) {
            // Stops short of t = 1, since that point is the start of the next segment and would
            // appear twice.
            for (int i = 0; i < perSegment; ++i)
                line.points.push_back(s.InterpBezier3D(seg, float(i) / perSegment));
        }
        // An open line still lacks its end point: two segments at the default give 2 * 7 + 1 = 15
        // points. This also gives a single open knot its one point.
        if (!line.closed && s.KnotCount() > 0)
            line.points.push_back(s.GetKnotPoint(s.KnotCount() - 1));
        // An empty spline still adds a line, so line indices match spline indices.
        out.lines.push_back(line);
    }
}

int SplineShape::NumberOfVertices(TimeValue, int curve)
{
    if (curve >= 0) {
        Spline3D* s = shape.GetSpline(curve);
        return s ? s->KnotCount() : 0;
    }
    int n = 0;
    for (int i = 0; i < shape.SplineCount(); ++i)
        n += shape.GetSpline(i)->KnotCount();
    return n;
}

int SplineShape::Save(ISave* isave)
{
    orvane::ByteWriter w;
    w.U32(static_cast<DWORD>(shape.SplineCount()));
    for (int i = 0; i < shape.SplineCount(); ++i) {
        const Spline3D& s = *shape.GetSpline(i);
        w.U32(s.Closed() ? 1 : 0);
        w.U32(static_cast<DWORD>(s.KnotCount()));
        for (int k = 0; k < s.KnotCount(); ++k) {
            const SplineKnot& knot = s.GetKnot(k);
            w.I32(knot.ktype);
            w.I32(knot.ltype);
            for (const Point3* p : {&knot.point, &knot.inVec, &knot.outVec}) {
                w.F32(p->x);
                w.F32(p->y);
                w.F32(p->z);
            }
        }
    }
    return WriteBytesChunk(isave, kSplineShapeChunk, w);
}

namespace {

Point3 ReadPoint(orvane::ByteReader& r)
{
    // C++ leaves the evaluation order of arguments open, so x and y are read in statements of
    // their own and only z is read inside the call.
    float x = r.F32();
    float y = r.F32();
    return Point3(x, y, r.F32());
}

// Counts are checked against the bytes left before anything is allocated.
bool ReadShape(const std::vector<BYTE>& body, BezierShape& out)
{
    orvane::ByteReader r(body);
    DWORD count = r.U32();
    if (!r.ok() || count > r.Left() / kSplineHeaderBytes)
        return false;
    for (DWORD i = 0; i < count; ++i) {
        BOOL closed = r.U32() != 0;
        DWORD knots = r.U32();
        // Dividing the bytes left avoids the overflow that multiplying a huge count could cause.
        // With 100 bytes left, at most 100 / 44 = 2 knots are accepted.
        if (!r.ok() || knots > r.Left() / kKnotRecordBytes)
            return false;
        Spline3D* s = out.NewSpline();
        s->SetClosed(closed);
        for (DWORD k = 0; k < knots; ++k) {
            int ktype = r.I32();
            int ltype = r.I32();
            Point3 p = ReadPoint(r);
            Point3 in = ReadPoint(r);
            s->AddKnot(SplineKnot(ktype, ltype, p, in, ReadPoint(r)));
        }
    }
    return r.ok();
}

} // namespace

int SplineShape::Load(ILoad* iload)
{
    return orvane::ReadEachChunk(iload, [this](USHORT id, const std::vector<BYTE>& body) {
        if (id != kSplineShapeChunk)
            return true;
        // Reading into a temporary keeps the current shape untouched when the chunk turns out to
        // be damaged.
        BezierShape loaded;
        if (!ReadShape(body, loaded))
            return false;
        shape = loaded;
        return true;
    });
}

RefTargetHandle SplineShape::Clone(RemapDir&)
{
    auto* s = new SplineShape;
    // The assignment copies each spline, so the clone can be edited without affecting this object.
    s->shape = shape;
    s->SetRenderable(GetRenderable());
    return s;
}

namespace {
orvane::SimpleDesc<SplineShape> g_splineShapeDesc(SHAPE_CLASS_ID, splineShapeClassID, "Editable Spline", "", false);
} // namespace

ClassDesc* GetSplineShapeDescriptor()
{
    return &g_splineShapeDesc;
}

void ShapeObjectInit()
{
    // Calling this again discards a threshold set in the meantime, so a custom value has to be set
    // afterwards.
    g_ccsThreshold = kDefaultCCSThreshold;
}

void ShapeObjectUninit() {}

void SetShapeObjectCCSThreshold(float radians)
{
    g_ccsThreshold = radians;
}

float GetShapeObjectCCSThreshold()
{
    return g_ccsThreshold;
}
