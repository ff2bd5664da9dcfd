/*
 * Exercises splines, default sound and shadow objects, and IK systems through small inputs whose
 * results can be worked out by hand. The spline tests build curves knot by knot, compute the
 * handles once the knots are in place, and then measure, weld or save the result. Saved objects
 * pass through an in-memory chunk stream into a second object, and damaged copies of the same
 * chunks must leave that object as it was. The remaining tests check defaults, limits and calls
 * with bad arguments.
 */
#include <orvane/builtin/IKSystem.h>
#include <orvane/builtin/Shape.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

namespace {

// Both handles sit on the knot itself, which makes the segment between two such knots straight
// even though its line type is a curve.
SplineKnot Corner(float x, float y)
{
    Point3 p(x, y, 0.0f);
    return SplineKnot(KTYPE_CORNER, LTYPE_CURVE, p, p, p);
}

// An L of two straight segments: (0,0) -> (3,0) -> (3,4).
SplineShape* LShape()
{
    auto* s = static_cast<SplineShape*>(GetSplineShapeDescriptor()->Create(FALSE));
    Spline3D* spline = s->shape.NewSpline();
    spline->AddKnot(Corner(0.0f, 0.0f));
    spline->AddKnot(Corner(3.0f, 0.0f));
    spline->AddKnot(Corner(3.0f, 4.0f));
    // Runs after the last knot has been added, because handles can depend on the knots on both
    // sides.
    spline->ComputeBezPoints();
    return s;
}

// The checks are non-fatal, so one failure still reports all the coordinates that are off.
void ExpectNearPoint(const Point3& a, const Point3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(EditableSpline, MeasuresAndWalksItsCurves)
{
    SplineShape* s = LShape();
    EXPECT_TRUE(s->IsShapeObject());
    EXPECT_EQ(s->NumberOfCurves(), 1);
    EXPECT_EQ(s->NumberOfVertices(0), 3);
    // The segments are 3 and 4 long, together 7.
    EXPECT_NEAR(s->CurveLength(0, 0), 7.0f, 1e-3f);
    ExpectNearPoint(s->InterpCurve3D(0, 0, 0.0f), Point3(0.0f, 0.0f, 0.0f));
    // The parameter is shared equally among the segments, not by length: 0.5 is the middle knot,
    // whereas half of the length, 3.5, would be (3, 0.5).
    ExpectNearPoint(s->InterpCurve3D(0, 0, 0.5f), Point3(3.0f, 0.0f, 0.0f));
    ExpectNearPoint(s->InterpCurve3D(0, 0, 1.0f), Point3(3.0f, 4.0f, 0.0f));
    ExpectNearPoint(s->InterpCurve3D(0, 0, 7.0f), Point3(3.0f, 4.0f, 0.0f)); // clamped
    ExpectNearPoint(s->InterpCurve3D(0, 5, 0.5f), Point3(0.0f, 0.0f, 0.0f)); // no such curve

    s->shape.GetSpline(0)->SetClosed(TRUE);
    // Closing adds the segment from (3, 4) back to (0, 0), of length 5, so 7 becomes 12.
    EXPECT_NEAR(s->CurveLength(0, 0), 12.0f, 1e-3f);
    PolyShape poly;
    s->MakePolyShape(0, poly, 1);
    ASSERT_EQ(poly.lines.size(), 1u);
    EXPECT_EQ(poly.lines[0].points.size(), 6u); // three segments, two points each
    Box3 box = poly.GetBoundingBox();
    ExpectNearPoint(box.pmax, Point3(3.0f, 4.0f, 0.0f));

    Box3 local;
    s->GetLocalBoundBox(0, nullptr, nullptr, local);
    ExpectNearPoint(local.pmin, Point3(0.0f, 0.0f, 0.0f));
    s->DeleteThis();
}

TEST(EditableSpline, AutoKnotsCurveThroughTheirNeighbours)
{
    Spline3D spline;
    Point3 a(0.0f, 0.0f, 0.0f), b(1.0f, 1.0f, 0.0f), c(2.0f, 0.0f, 0.0f);
    spline.AddKnot(SplineKnot(KTYPE_AUTO, LTYPE_CURVE, a, a, a));
    spline.AddKnot(SplineKnot(KTYPE_AUTO, LTYPE_CURVE, b, b, b));
    spline.AddKnot(SplineKnot(KTYPE_AUTO, LTYPE_CURVE, c, c, c));
    spline.ComputeBezPoints();
    // The middle knot's handles lie along the line from a to c.
    EXPECT_NEAR(spline.GetKnot(1).inVec.y, 1.0f, 1e-5f);
    // The line from a to c is level, so both handles keep the y of b, and the incoming one lies to
    // its left.
    EXPECT_NEAR(spline.GetKnot(1).outVec.y, 1.0f, 1e-5f);
    EXPECT_LT(spline.GetKnot(1).inVec.x, 1.0f);
    ExpectNearPoint(spline.InterpBezier3D(0, 1.0f), b);
    // A curve cannot be shorter than the chords between its knots, here 2 * sqrt(2) or about
    // 2.828. The small allowance covers numerical error in the measured length.
    EXPECT_GT(spline.SplineLength(), (b - a).Length() + (c - b).Length() - 1e-3f);
}

TEST(EditableSpline, AddAndWeldJoinsTouchingEnds)
{
    BezierShape shape;
    Spline3D* first = shape.NewSpline();
    first->AddKnot(Corner(0.0f, 0.0f));
    first->AddKnot(Corner(1.0f, 0.0f));
    BezierShape other;
    Spline3D* touching = other.NewSpline();
    // The gap to the end of `first` is 0.05, within the weld distance of 0.1 used below; the other
    // spline is far outside it.
    touching->AddKnot(Corner(1.05f, 0.0f));
    touching->AddKnot(Corner(2.0f, 0.0f));
    Spline3D* apart = other.NewSpline();
    apart->AddKnot(Corner(5.0f, 5.0f));
    apart->AddKnot(Corner(6.0f, 5.0f));

    shape.AddAndWeld(other, 0.1f);
    ASSERT_EQ(shape.SplineCount(), 2);
    // Two knots plus two make three because the touching ends merge into one. The spline that
    // touches nothing is added as a second one.
    EXPECT_EQ(shape.GetSpline(0)->KnotCount(), 3);
    ExpectNearPoint(shape.GetSpline(0)->GetKnotPoint(2), Point3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(shape.GetSpline(1)->KnotCount(), 2);
}

TEST(EditableSpline, SavesAndRefusesCountsItsChunkCannotHold)
{
    SplineShape* s = LShape();
    MemorySave save;
    ASSERT_EQ(s->Save(&save), IO_OK);
    auto* back = static_cast<SplineShape*>(GetSplineShapeDescriptor()->Create(TRUE));
    MemoryLoad load(save.bytes);
    ASSERT_EQ(back->Load(&load), IO_OK);
    ASSERT_EQ(back->NumberOfCurves(), 1);
    EXPECT_EQ(back->NumberOfVertices(0), 3);
    EXPECT_NEAR(back->CurveLength(0, 0), 7.0f, 1e-3f);

    // Knot count raised beyond the bytes that follow; spline count too.
    for (size_t offset : {size_t(8), size_t(0)}) {
        // A fresh copy is taken in each pass, so only one count is damaged at a time. Two bytes of
        // 0xFF raise it to at least 65535, far more than the chunk can hold.
        Chunks damaged = save.TopChunks();
        damaged[0].data[offset] = 0xFF;
        damaged[0].data[offset + 1] = 0xFF;
        MemoryLoad bad(damaged);
        EXPECT_EQ(back->Load(&bad), IO_ERROR) << offset;
        // The three knots come from the good load above, so a load that cleared the shape before
        // checking the counts would fail here.
        EXPECT_EQ(back->NumberOfVertices(0), 3) << "the shape is kept";
    }
    s->DeleteThis();
    back->DeleteThis();
}

TEST(SoundAndShadows, DefaultsRefuseToPlayAndKeepTheirSettings)
{
    SoundObj* sound = NewDefaultSoundObj();
    EXPECT_EQ(sound->SuperClassID(), SOUNDOBJ_CLASS_ID);
    // The default object refuses to play, and a refused call must not leave it reporting that it
    // plays.
    EXPECT_FALSE(sound->Play(0, 0, 4800, 160));
    EXPECT_FALSE(sound->Playing());
    // Both settings are changed before the save, and the second object can only learn them from
    // the stream.
    sound->SetMute(TRUE);
    sound->SetPlayRange(Interval(10, 20));
    MemorySave save;
    ASSERT_EQ(sound->Save(&save), IO_OK);
    SoundObj* back = NewDefaultSoundObj();
    MemoryLoad load(save.bytes);
    ASSERT_EQ(back->Load(&load), IO_OK);
    EXPECT_TRUE(back->IsMute());
    EXPECT_TRUE(back->GetPlayRange() == Interval(10, 20));
    sound->DeleteThis();
    back->DeleteThis();

    ShadowType* shadow = NewDefaultShadowMapType();
    EXPECT_EQ(shadow->GetMapSize(0), 512);
    // A size below 1 is not stored as given but raised to a usable value.
    shadow->SetMapSize(0, -5);
    EXPECT_GE(shadow->GetMapSize(0), 1);
    shadow->DeleteThis();
}

TEST(IKSystems, KeepTheirEntriesAndRefuseBadIndices)
{
    IKSystem* ik = CreateIKSystem(0);
    EXPECT_EQ(ik->Iterations(), 1);
    // A null node is answered with -1 and adds no entry, so the system is still empty for the
    // weight calls below.
    EXPECT_EQ(ik->AddNode(nullptr, Matrix3(), TRUE, 0, 0), -1);
    EXPECT_EQ(ik->NumNodes(), 0);
    ik->SetWeight(0, IK_WEIGHT_POSITION, 2.0f); // no entry: ignored
    // Reading the weight of an entry that does not exist gives 0, not the 2 that was just passed
    // in.
    EXPECT_EQ(ik->GetWeight(0, IK_WEIGHT_POSITION), 0.0f);
    ik->DeleteThis();
}

} // namespace
