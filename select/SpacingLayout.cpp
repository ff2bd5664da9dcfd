// The spacing tool's layout: the values a preset derives, the path walked
// by fraction of its usable length, and the items (position, direction)
// the distributor yields along it.
#include <select/SpacingTool.h>

#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/builtin/Shape.h>

#include <cmath>

namespace Spacing {

namespace {

// Below this a distance counts as none.
constexpr float kSpacingTiny = 0.0001f;
// Added to the quotient before it is truncated, so a room that holds a whole number of steps does
// not lose an object to rounding: 90 / 30 may come out as 2.9999999, and the slack lifts it over
// 3.
constexpr double kSpacingCountSlack = 0.0001;
// One for the item at step zero plus a little slack against rounding: a usable length of 90 with a
// step of 30 gives 4.00001, which truncates to 4 items.
constexpr double kSpacingStepSlack = 1.00001;
constexpr float kSpacingDirectionStep = 0.001f;
// Slightly more than kSpacingDirectionStep, so the forward sample in DirectionAt stays short of
// the curve's end: 1 - 0.0011 + 0.001 = 0.9999.
constexpr float kSpacingEndGuard = 0.0011f;

// A zero vector comes back as zero instead of being divided by its length; Items tests for that on
// the free line.
Point3 LayoutUnit(const Point3& v)
{
    const float length = v.Length();
    return length > 0.0f ? v / length : Point3(0.0f, 0.0f, 0.0f);
}

int SpacingCapCount(const SpacingToolState& s, int count)
{
    return count < s.maxCount ? count : s.maxCount;
}

// The count that fits `room` with neighbours `S + W` apart.  A tiny typed
// spacing over a long path fits more than an int holds: the quotient is
// bounded by the maximum before it becomes a count.
int SpacingFittingCount(const SpacingToolState& s, float room, float W)
{
    if (s.spacing <= kSpacingTiny)
        return SpacingCapCount(s, 1);
    const double fitting = static_cast<double>(room) / (static_cast<double>(s.spacing) + W) + kSpacingCountSlack;
    // Written as a negated "less than" so that a NaN quotient also ends at the maximum and never
    // reaches the integer cast.
    if (!(fitting < static_cast<double>(s.maxCount)))
        return s.maxCount;
    // The quotient counts gaps, and there is one more object than gaps: room 90 with S + W = 35
    // gives 2.57, so 3 objects.
    return SpacingCapCount(s, static_cast<int>(fitting) + 1);
}

// The spacing that puts `C` objects over `room`.
float SpacingSpreadOver(int C, float room, float W)
{
    // C objects leave C - 1 steps from centre to centre, and taking off W turns a step into the
    // gap between neighbours: 4 objects over 90 with W = 10 give 90 / 3 - 10 = 20. The result is
    // negative when the objects have to overlap.
    return C >= 2 ? room / static_cast<float>(C - 1) - W : 0.0f;
}

// Joins a shape's splines into one where each next one goes on (knots on
// the current last knot are skipped).
SplineShape* SpacingJoinedShape(BezierShape& source)
{
    // The caller takes ownership of the new shape; FromNode hands it to a SpacingPath marked as
    // owned.
    auto* joined = new SplineShape();
    Spline3D* spline = joined->shape.NewSpline();
    const Spline3D* first = source.GetSpline(0);
    for (int k = 0; k < first->KnotCount(); ++k)
        spline->AddKnot(first->GetKnot(k));
    spline->SetClosed(first->Closed());
    for (int i = 1; i < source.SplineCount(); ++i) {
        const Spline3D* next = source.GetSpline(i);
        for (int k = 0; k < next->KnotCount(); ++k) {
            const SplineKnot& knot = next->GetKnot(k);
            // The test is exact equality and runs for each knot of the later splines, not just
            // their first; a nearby but different point is kept and becomes a connecting segment.
            if (spline->KnotCount() == 0 || !(knot.point == spline->GetKnotPoint(spline->KnotCount() - 1)))
                spline->AddKnot(knot);
        }
    }
    spline->ComputeBezPoints();
    return joined;
}

} // namespace

// The index in this table is the preset number that ComputeSpacingLayout switches on, so
// reordering the entries means renumbering its cases. The values are distinct, which makes the
// first match in FindPreset the only one.
const int kPresetFlags[kPresetCount] = {3, 1, 2, 11, 9, 10, 7, 5, 6, 14, 13, 35, 33, 34, 19, 17, 18, 50, 49};

int FindPreset(int flags)
{
    for (int i = 0; i < kPresetCount; ++i) {
        if (kPresetFlags[i] == flags)
            return i;
    }
    return -1;
}

// ---- SpacingPath ----

SpacingPath::SpacingPath(ShapeObject* shape, const Matrix3& tm, bool owned) : m_shape(shape), m_owned(owned), m_tm(tm)
{
}

SpacingPath::~SpacingPath()
{
    // A shape borrowed from the node's evaluated object is left alone; just the copies FromNode
    // makes are deleted here.
    if (m_owned && m_shape)
        m_shape->DeleteThis();
}

std::unique_ptr<SpacingPath> SpacingPath::FromNode(INode* node, TimeValue t)
{
    if (!node)
        return nullptr;
    Object* object = node->EvalWorldState(t).obj;
    if (!object || object->SuperClassID() != SHAPE_CLASS_ID)
        return nullptr;
    auto* shape = static_cast<ShapeObject*>(object);
    std::unique_ptr<SpacingPath> path;
    // A shape that converts to Bezier is copied, so the path owns its geometry. Otherwise the path
    // points straight at the node's evaluated object and must not outlive it.
    if (shape->CanMakeBezier()) {
        BezierShape bezier;
        shape->MakeBezier(t, bezier);
        if (bezier.SplineCount() >= 2) {
            path = std::make_unique<SpacingPath>(SpacingJoinedShape(bezier), node->GetObjectTM(t), true);
        } else {
            auto* copy = new SplineShape();
            copy->shape = bezier;
            path = std::make_unique<SpacingPath>(copy, node->GetObjectTM(t), true);
        }
    } else {
        path = std::make_unique<SpacingPath>(shape, node->GetObjectTM(t), false);
    }
    path->m_time = t;
    return path;
}

void SpacingPath::MakeFreeLine(const Point3& start, const Point3& direction)
{
    // The shape stays in place, so lengths can still be asked for; Items looks at the kind first
    // and then ignores the curves.
    m_kind = kFreeLine;
    lineStart = start;
    lineDirection = direction;
}

int SpacingPath::NumCurves() const
{
    return m_shape ? m_shape->NumberOfCurves() : 0;
}

float SpacingPath::Length(int curve) const
{
    return m_shape ? m_shape->CurveLength(m_time, curve) : 0.0f;
}

float SpacingPath::TotalLength() const
{
    float total = 0.0f;
    for (int i = 0; i < NumCurves(); ++i)
        total += Length(i);
    return total;
}

Point3 SpacingPath::CurvePoint(int curve, float u) const
{
    return m_shape->InterpCurve3D(m_time, curve, u, PARAM_NORMALIZED) * m_tm;
}

Point3 SpacingPath::PointAt(int curve, float x) const
{
    // Maps a fraction of the usable length to a fraction of the whole curve. With length 100,
    // usable length 80 and start offset 10, x = 0.25 gives (20 + 10) / 100 = 0.3. The start offset
    // shifts the first curve alone. The curve must have length, which Items checks before calling.
    const float u = (x * UsableLength(curve) + (curve == 0 ? startOffset : 0.0f)) / Length(curve);
    return CurvePoint(curve, u);
}

Point3 SpacingPath::DirectionAt(int curve, float x) const
{
    // The direction is a central difference between two nearby points, so a position at the end is
    // first moved back to leave room for the forward sample. For u = 1 the samples are taken at
    // 0.9979 and 0.9999.
    const float xs = std::fabs(x - 1.0f) < kSpacingDirectionStep ? x - kSpacingDirectionStep : x;
    const float u = (xs * UsableLength(curve) + (curve == 0 ? startOffset : 0.0f)) / Length(curve);
    const float c = std::fabs(u - 1.0f) < kSpacingDirectionStep ? u - kSpacingEndGuard : u;
    return LayoutUnit(CurvePoint(curve, c + kSpacingDirectionStep) - CurvePoint(curve, c - kSpacingDirectionStep));
}

Point3 SpacingPath::EndPoint(float u) const
{
    // With no curve both ends fall on the origin, the free line gets a zero direction and Items
    // yields nothing.
    if (!m_shape || m_shape->NumberOfCurves() < 1)
        return Point3(0.0f, 0.0f, 0.0f);
    return m_shape->InterpCurve3D(m_time, 0, u, PARAM_SIMPLE) * m_tm;
}

// ---- the distributor ----

std::vector<SpacingItem> SpacingDistributor::Items(const SpacingPath& path) const
{
    std::vector<SpacingItem> items;
    if (path.Kind() == SpacingPath::kFreeLine) {
        if (path.lineDirection.Length() == 0.0f)
            return items;
        for (int k = 0; k < count; ++k) {
            const float along = static_cast<float>(k * step);
            items.push_back({path.lineStart + path.lineDirection * along, path.lineDirection});
        }
        return items;
    }
    for (int i = 0; i < path.NumCurves(); ++i) {
        // A curve without length has no points to divide (two Pick Points
        // clicks on one spot): nothing stands on it.
        if (path.Length(i) <= kSpacingTiny)
            continue;
        const double usable = path.UsableLength(i);
        if (usable < 0.0)
            continue;
        // The step as a share of the usable length; with no usable length the items share one
        // position.
        const double frac = std::fabs(usable) > kSpacingTiny ? step / usable : 0.0;
        // The step alone can ask for far more items than the layout's count
        // (a spacing below the tiny bound keeps the count at one yet walks in
        // steps of that spacing): the count bounds what stands on a curve.
        const double fitting = step != 0.0 ? usable / step + kSpacingStepSlack : 1.0;
        const int n = fitting < static_cast<double>(count) ? static_cast<int>(fitting) : count;
        double u0 = 0.0;
        double sign = 1.0;
        if (anchor == 0) {
            // Centres the row: 3 items with frac 0.3 start at (1 - 0.6) / 2 = 0.2 and stand at
            // 0.2, 0.5 and 0.8. A single item goes to the middle.
            u0 = n == 1 ? 0.5 : (1.0 - (n - 1) * frac) / 2.0;
            // The slack in the count can make the row a hair longer than the usable length, which
            // would put the start below zero.
            if (u0 < 0.0)
                u0 = 0.0;
        } else if (anchor == 2) {
            // Anchor 2 starts at the far end and walks back; anchor 1 keeps the defaults and walks
            // forward from the start.
            u0 = 1.0;
            sign = -1.0;
        }
        for (int k = 0; k < n; ++k) {
            const float x = static_cast<float>(u0 + sign * k * frac);
            items.push_back({path.PointAt(i, x), path.DirectionAt(i, x)});
        }
    }
    return items;
}

// ---- ComputeSpacingLayout ----

SpacingLayout ComputeSpacingLayout(SpacingPath& path, int preset, SpacingToolState& s, float W)
{
    SpacingLayout layout;
    const float L = path.TotalLength();
    const float half = W / 2.0f;
    // These are references into the tool's state, so whatever a preset derives is written back to
    // it, while the values it does not derive are read as input.
    int& C = s.count;
    float& S = s.spacing;
    float& F0 = s.startOffset;
    float& F1 = s.endOffset;
    int anchor = 0;
    bool start = true;
    bool end = true;
    // The free presets lay the copies on the straight line between the
    // path's ends.
    auto freeLine = [&](bool fromEnd, float firstOffset) {
        const Point3 p0 = path.EndPoint(0.0f);
        const Point3 p1 = path.EndPoint(1.0f);
        // The direction points from the anchored end towards the other one, so a positive offset
        // moves the first copy inward from either end.
        const Point3 d = LayoutUnit(fromEnd ? p0 - p1 : p1 - p0);
        path.MakeFreeLine((fromEnd ? p1 : p0) + d * firstOffset, d);
    };
    switch (preset) {
    case 0:
        freeLine(false, half);
        anchor = 1;
        start = end = false;
        break;
    case 1:
        // Half a width at each end puts the outer objects' edges on the path's ends, leaving L - W
        // between their centres.
        F0 = F1 = half;
        S = SpacingSpreadOver(C, L - W, W);
        start = end = false;
        break;
    case 2:
        C = SpacingFittingCount(s, L - W, W);
        // Splits what the row leaves over between the two ends. With L = 100, W = 10 and S = 25,
        // three objects fit and each offset is (90 - 70 + 10) / 2 = 15.
        F0 = F1 = S > kSpacingTiny ? ((L - W) - (S + W) * static_cast<float>(C - 1) + W) / 2.0f : half;
        break;
    case 3:
    case 11:
        F0 = half;
        freeLine(true, F1);
        anchor = 2;
        start = false;
        break;
    case 4:
        F0 = half;
        S = SpacingSpreadOver(C, L - (F1 + half), W);
        anchor = 2;
        start = false;
        break;
    case 5:
    case 13: {
        const float R = L - F1 - half;
        C = SpacingFittingCount(s, R, W);
        // The remainder goes to the start, since the row is anchored at the end. With L = 100, W =
        // 10, F1 = 15 and S = 20, R is 80, three objects fit and F0 becomes 5 + (80 - 60) = 25.
        F0 = S > kSpacingTiny ? half + (R - (S + W) * static_cast<float>(C - 1)) : half;
        anchor = 2;
        break;
    }
    case 6:
    case 14:
        F1 = half;
        freeLine(false, F0);
        anchor = 1;
        end = false;
        break;
    case 7:
        F1 = half;
        S = SpacingSpreadOver(C, L - (F0 + half), W);
        anchor = 1;
        end = false;
        break;
    case 8:
    case 16: {
        const float R = L - F0 - half;
        C = SpacingFittingCount(s, R, W);
        // The mirror of case 5: the row is anchored at the start and the remainder goes to the end
        // offset.
        F1 = S > kSpacingTiny ? half + (R - (S + W) * static_cast<float>(C - 1)) : half;
        anchor = 1;
        break;
    }
    case 9:
    case 17:
        C = SpacingFittingCount(s, L - (F0 + F1), W);
        break;
    case 10:
        S = SpacingSpreadOver(C, L - (F0 + F1), W);
        break;
    case 12:
        F0 = half;
        if (C >= 2) {
            // Dividing by C rather than C - 1 leaves one extra gap at the end: L = 100, C = 4 and
            // W = 10 give S = 15 and F1 = 20, with F0 at 5.
            S = L / static_cast<float>(C) - W;
            F1 = half + S;
        } else {
            S = 0.0f;
            F1 = half;
        }
        anchor = 2;
        start = false;
        break;
    case 15:
        F1 = half;
        if (C >= 2) {
            S = L / static_cast<float>(C) - W;
            F0 = half + S;
        } else {
            S = 0.0f;
            F0 = half;
        }
        anchor = 1;
        end = false;
        break;
    case 18:
        if (C <= 0) {
            S = 0.0f;
            F0 = F1 = half;
        } else if (C == 1) {
            S = 0.0f;
            F0 = F1 = L / 2.0f - half;
        } else {
            // C + 1 shares leave a gap before the first object and after the last: L = 100, C = 3
            // and W = 10 give S = 15 and offsets of 20.
            S = L / static_cast<float>(C + 1) - W;
            F0 = F1 = S + half;
        }
        break;
    default:
        break;
    }
    // Items steps from centre to centre, hence S + W. For one object or none the width is left
    // out, so a spacing of 0 gives a step of 0, which Items takes as a single item.
    layout.distributor.step = C > 1 ? static_cast<double>(S) + W : static_cast<double>(S);
    layout.distributor.count = C;
    layout.distributor.anchor = anchor;
    layout.startMeaningful = start;
    layout.endMeaningful = end;
    // PointAt and DirectionAt read the offsets from the path, so this function has to run before
    // Items walks it.
    path.startOffset = F0;
    path.endOffset = F1;
    return layout;
}

} // namespace Spacing
