// Quaternions, angle-axis, Euler angles and the affine decomposition:
// identities and round trips.
#include <gtest/gtest.h>

#include <tessal/Decomp.h>
#include <tessal/Quat.h>

#include <cmath>

namespace {

constexpr float kRotationPi = 3.14159265358979f;
constexpr float kRotationEps = 1e-5f;

void RotationExpectNear(const Point3& want, const Point3& got, float eps = kRotationEps)
{
    EXPECT_NEAR(want.x, got.x, eps);
    EXPECT_NEAR(want.y, got.y, eps);
    EXPECT_NEAR(want.z, got.z, eps);
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quat& a, const Quat& b)
{
    // For unit quaternions the dot product is 1 when they are equal and -1 when one is the
    // negative of the other, so the absolute value accepts both. Inputs that are not of unit
    // length would fail even for equal rotations.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(1.0f, std::fabs(dot), 1e-5f);
}

TEST(TessalQuat, MatchesTheAngleAxisMatrix)
{
    const Point3 axis = Point3(1, 2, 3).Normalize();
    const Quat q = QFromAngAxis(0.8f, axis);
    EXPECT_TRUE(RotateMatrix(q).Equals(RotAngleAxisMatrix(axis, 0.8f)));
    // A right-handed quarter turn about Z carries X to Y; a wrong sign convention would give (0,
    // -1, 0).
    RotationExpectNear(Point3(0, 1, 0), QFromAngAxis(kRotationPi / 2, Point3(0, 0, 1)).Rotate(Point3(1, 0, 0)));
    ExpectSameRotation(q, Quat(RotateMatrix(q)));

    float angle;
    Point3 back;
    AngAxisFromQ(q, &angle, back);
    // The angle 0.8 lies between 0 and pi, where angle and axis can be compared directly; the same
    // rotation could also be written as -0.8 about the opposite axis.
    EXPECT_NEAR(0.8f, angle, kRotationEps);
    RotationExpectNear(axis, back);
    const AngAxis aa(q);
    ExpectSameRotation(q, Quat(aa));
}

TEST(TessalQuat, ProductDivisionAndInverse)
{
    const Quat a = QFromAngAxis(0.5f, Point3(1, 0, 0));
    const Quat b = QFromAngAxis(1.1f, Point3(0, 1, 1));
    // The matrix of a product is the product of the matrices, a first.
    EXPECT_TRUE(RotateMatrix(a * b).Equals(RotateMatrix(a) * RotateMatrix(b)));
    // Division multiplies by the inverse on the right, so it undoes b, the rotation applied last,
    // and leaves a.
    ExpectSameRotation(a, (a * b) / b);
    // Rounding may keep the product from being an exact identity, so a w close to 1 is accepted as
    // well.
    EXPECT_TRUE((a * Inverse(a)).IsIdentity() || std::fabs((a * Inverse(a)).w - 1.0f) < kRotationEps);
    const Quat identity;
    EXPECT_TRUE(identity == Quat(0, 0, 0, 1));
    EXPECT_TRUE(RotateMatrix(identity).IsIdentity());
    // Dividing by a length of zero would fill the components with NaN, so Normalize must take its
    // special case.
    Quat zero(0, 0, 0, 0);
    zero.Normalize();
    EXPECT_TRUE(zero.IsIdentity());
}

TEST(TessalQuat, EulerRoundTripsInXyzOrder)
{
    const float cases[][3] = {{0.1f, 0.2f, 0.3f}, {-1.0f, 0.7f, 2.5f}, {0.0f, 0.0f, 0.0f}, {3.0f, -1.2f, -0.4f}};
    for (const auto& ang : cases) {
        Quat q;
        EulerToQuat(ang, q);
        const Matrix3 want = RotateXMatrix(ang[0]) * RotateYMatrix(ang[1]) * RotateZMatrix(ang[2]);
        EXPECT_TRUE(RotateMatrix(q).Equals(want, 1e-5f));
        float back[3];
        // The angles themselves are not compared with the input, because different triples can
        // describe one rotation. Going back to a quaternion compares what matters.
        QuatToEuler(q, back);
        Quat again;
        EulerToQuat(back, again);
        ExpectSameRotation(q, again);
    }
    // Gimbal lock (middle angle 90 degrees) still gives the same rotation.
    const float lock[3] = {0.3f, kRotationPi / 2, 0.2f};
    // With the middle angle at 90 degrees the first and last turns share one axis, and only their
    // difference counts, here 0.2 - 0.3 = -0.1. The returned angles may therefore differ from 0.3
    // and 0.2.
    Quat q;
    EulerToQuat(lock, q);
    float back[3];
    QuatToEuler(q, back);
    Quat again;
    EulerToQuat(back, again);
    ExpectSameRotation(q, again);
}

// One turn is about 6.283, so 6.0 counts 0 and 6.3 counts 1. Truncation makes -6.3 count -1, and
// the extra 0.1 keeps the two-turn case away from a rounding edge.
TEST(TessalAngAxis, NumRevsCountsWholeTurns)
{
    struct Case {
        float angle;
        int revs;
    } cases[] = {{0.0f, 0}, {6.0f, 0}, {6.3f, 1}, {4 * kRotationPi + 0.1f, 2}, {-6.3f, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.revs, AngAxis(Point3(0, 0, 1), c.angle).GetNumRevs()) << c.angle;
}

TEST(TessalDecomp, RebuildsTheInputWithinTolerance)
{
    // The single negative factor gives a determinant of -6, a reflection that no rotation can
    // express; the parts must carry it in f as -1.
    Matrix3 mirror = ScaleMatrix(Point3(-1, 2, 3)) * RotateYMatrix(0.3f);
    mirror.SetTrans(Point3(1, 2, 3));
    const Matrix3 stretched =
        RotateXMatrix(0.6f) * ScaleMatrix(Point3(1, 4, 0.5f)) * RotateZMatrix(-1.0f) * TransMatrix(Point3(9, 8, 7));
    const Matrix3 cases[] = {
        Matrix3(TRUE), RotateZMatrix(0.7f) * TransMatrix(Point3(1, 2, 3)), ScaleMatrix(Point3(2, 3, 4)), stretched,
        mirror,
    };
    for (const Matrix3& m : cases) {
        AffineParts parts;
        decomp_affine(m, &parts);
        // Only the rebuilt matrix and the translation are checked for each case, since a stretch
        // can be split into factors and axes in more than one way.
        EXPECT_TRUE(comp_affine(parts).Equals(m, 1e-5f));
        RotationExpectNear(m.GetTrans(), parts.t);
    }

    AffineParts parts;
    decomp_affine(mirror, &parts);
    EXPECT_EQ(-1.0f, parts.f);
    decomp_affine(RotateZMatrix(0.7f) * TransMatrix(Point3(1, 2, 3)), &parts);
    EXPECT_EQ(1.0f, parts.f);
    ExpectSameRotation(QFromAngAxis(0.7f, Point3(0, 0, 1)), parts.q);
    RotationExpectNear(Point3(1, 1, 1), parts.k);
}

TEST(TessalDecomp, SpectralDecompAndScaling)
{
    const ScaleValue v(Point3(2, 3, 4), QFromAngAxis(0.5f, Point3(0, 0, 1)));
    const Matrix3 s = ScaleValueMatrix(v);
    Point3 k;
    Quat q;
    SpectralDecomp(s, k, q);
    EXPECT_TRUE(ScaleValueMatrix(ScaleValue(k, q)).Equals(s, 1e-5f));
    // The factors may come back in another axis order, but their product is the determinant: 2 * 3
    // * 4 = 24.
    EXPECT_NEAR(24.0f, k.x * k.y * k.z, 1e-4f);

    Matrix3 m = TransMatrix(Point3(1, 0, 0));
    // The scale applies before the move: (1, 1, 1) becomes (2, 2, 2) and then (3, 2, 2). The
    // opposite order would give (4, 2, 2).
    ApplyScaling(m, ScaleValue(Point3(2, 2, 2)));
    RotationExpectNear(Point3(3, 2, 2), Point3(1, 1, 1) * m);
}

} // namespace
