// Matrix3: the stored layout and identity flags, composition against
// worked numbers, and the degenerate cases.
#include <gtest/gtest.h>

#include <baskel/Assert.h>
#include <tessal/Matrix3.h>
#include <tessal/Quat.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kEps = 1e-5f;

void ExpectNear(const Point3& want, const Point3& got, float eps = kEps)
{
    EXPECT_NEAR(want.x, got.x, eps);
    EXPECT_NEAR(want.y, got.y, eps);
    EXPECT_NEAR(want.z, got.z, eps);
}

// Incremented by CountReport while that is the installed assert hook; a test zeroes it first.
int g_reports = 0;
void CountReport(int, const char*)
{
    g_reports++;
}

// Every case starts from an identity with flags 7, and the edit must clear only the bits of the
// part it may disturb. A move clears 1 and leaves 6, a rotation clears 2 and leaves 5, a scale
// clears 4 and leaves 3. Writing row 0 clears both 2 and 4, even though the row written equals the
// identity's own: edits drop flags without looking at the values.
TEST(TessalMatrix3, IdentityFlagBitsAreFixed)
{
    EXPECT_EQ(0x1u, POS_IDENT);
    EXPECT_EQ(0x2u, ROT_IDENT);
    EXPECT_EQ(0x4u, SCL_IDENT);
    Matrix3 m(TRUE);
    EXPECT_EQ(7u, m.flags);
    EXPECT_TRUE(m.IsIdentity());

    struct Case {
        const char* what;
        void (*edit)(Matrix3&);
        DWORD flags;
    } cases[] = {
        {"SetTrans", [](Matrix3& a) { a.SetTrans(Point3(1, 2, 3)); }, 6},
        {"SetRow 3", [](Matrix3& a) { a.SetRow(3, Point3(1, 0, 0)); }, 6},
        {"Translate", [](Matrix3& a) { a.Translate(Point3(1, 0, 0)); }, 6},
        {"PreTranslate", [](Matrix3& a) { a.PreTranslate(Point3(1, 0, 0)); }, 6},
        {"SetMatrixTranslation", [](Matrix3& a) { SetMatrixTranslation(a, Point3(0, 0, 1)); }, 6},
        {"RotateX", [](Matrix3& a) { a.RotateX(0.5f); }, 5},
        {"PreRotateZ", [](Matrix3& a) { a.PreRotateZ(0.5f); }, 5},
        {"Scale", [](Matrix3& a) { a.Scale(Point3(2, 2, 2)); }, 3},
        {"PreScale", [](Matrix3& a) { a.PreScale(Point3(2, 1, 1)); }, 3},
        {"SetRow 0", [](Matrix3& a) { a.SetRow(0, Point3(1, 0, 0)); }, 1},
        {"Zero", [](Matrix3& a) { a.Zero(); }, 0},
    };
    for (const Case& c : cases) {
        Matrix3 a(TRUE);
        c.edit(a);
        EXPECT_EQ(c.flags, a.flags) << c.what;
    }
}

// The bits must follow from the stored floats. A first row of (2, 0, 0) loses only the scale bit,
// giving 3, and a rotation keeps unit rows, so it loses only the rotation bit, giving 5.
TEST(TessalMatrix3, ValidateFlagsRecomputesFromValues)
{
    struct Case {
        Matrix3 m;
        DWORD flags;
    } cases[] = {
        {Matrix3(Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1), Point3(0, 0, 0)), 7},
        {Matrix3(Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1), Point3(0, 0, 5)), 6},
        {Matrix3(Point3(2, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1), Point3(0, 0, 0)), 3},
        {RotateZMatrix(0.3f), 5},
    };
    for (const Case& c : cases) {
        Matrix3 m = c.m;
        // Cleared so that a correct result cannot be a leftover from construction.
        m.flags = 0;
        m.ValidateFlags();
        EXPECT_EQ(c.flags, m.flags);
    }
}

TEST(TessalMatrix3, LayoutIsTwelveFloatsThenFlags)
{
    Matrix3 m(TRUE);
    m.SetTrans(Point3(7, 8, 9));
    // Twelve floats take 48 bytes and the flag word 4 more. The floats run row by row, so f[4] is
    // the second diagonal element and f[9] to f[11] are the translation row.
    unsigned char raw[52];
    std::memcpy(raw, &m, sizeof raw);
    float f[12];
    std::memcpy(f, raw, sizeof f);
    EXPECT_EQ(1.0f, f[0]);
    EXPECT_EQ(1.0f, f[4]);
    EXPECT_EQ(7.0f, f[9]);
    EXPECT_EQ(9.0f, f[11]);
    DWORD flags;
    std::memcpy(&flags, raw + 48, 4);
    EXPECT_EQ(6u, flags);
}

TEST(TessalMatrix3, EqualityComparesValuesAndFlagWord)
{
    const Matrix3 a(TRUE);
    Matrix3 copy(FALSE);
    for (int i = 0; i < 4; i++)
        copy.m[i] = a.m[i];
    copy.flags = a.flags;
    EXPECT_TRUE(a == copy);
    // With the values still equal, a different flag word alone breaks operator==, while Equals
    // looks only at the values.
    copy.flags = 0;
    EXPECT_FALSE(a == copy);
    EXPECT_TRUE(a.Equals(copy));
}

TEST(TessalMatrix3, RowVectorsComposeFirstFactorFirst)
{
    // Rotate (1,0,0) a quarter turn about Z, then move by (10,0,0).
    const Matrix3 m = RotateZMatrix(kPi / 2) * TransMatrix(Point3(10, 0, 0));
    ExpectNear(Point3(10, 1, 0), Point3(1, 0, 0) * m);
    // VectorTransform treats its argument as a direction and ignores the translation row, hence
    // (0, 1, 0) and not (10, 1, 0).
    ExpectNear(Point3(0, 1, 0), m.VectorTransform(Point3(1, 0, 0)));
    ExpectNear(Point3(0, 1, 0), VectorTransform(m, Point3(1, 0, 0)));

    // Pre-multiplied edits apply before the matrix, post-multiplied after.
    Matrix3 pre = TransMatrix(Point3(10, 0, 0));
    pre.PreRotateZ(kPi / 2);
    EXPECT_TRUE(pre.Equals(m));
    Matrix3 post = RotateZMatrix(kPi / 2);
    post.Translate(Point3(10, 0, 0));
    EXPECT_TRUE(post.Equals(m));

    // The turns are right-handed: about X, Y goes to Z; about Y, Z goes to X.
    ExpectNear(Point3(0, 0, 1), Point3(0, 1, 0) * RotateXMatrix(kPi / 2));
    ExpectNear(Point3(1, 0, 0), Point3(0, 0, 1) * RotateYMatrix(kPi / 2));
    ExpectNear(Point3(2, 3, 4), Point3(1, 1, 1) * ScaleMatrix(Point3(2, 3, 4)));
    // The axis has length 2, so this holds only if RotAngleAxisMatrix takes the direction and
    // disregards the length.
    EXPECT_TRUE(RotAngleAxisMatrix(Point3(0, 0, 2), 0.7f).Equals(RotateZMatrix(0.7f)));
}

TEST(TessalMatrix3, InverseUndoesAndSingularGivesIdentityWithReport)
{
    // The uneven scale means the inverse is not simply the transposed rotation part, and the
    // translation has to be undone as well.
    Matrix3 m = RotateXMatrix(0.4f) * ScaleMatrix(Point3(2, 3, 0.5f)) * TransMatrix(Point3(1, -2, 3));
    EXPECT_TRUE((m * Inverse(m)).Equals(Matrix3(TRUE)));
    ExpectNear(Point3(5, 6, 7), (Point3(5, 6, 7) * m) * Inverse(m));

    g_reports = 0;
    // The hook turns the expected assertion into a count. After the failed inversion the matrix
    // must equal a full identity, flag word included, because operator== compares that too.
    AssertHook old = SetAssertHook(CountReport);
    Matrix3 singular(FALSE);
    singular.Invert();
    SetAssertHook(old);
    EXPECT_EQ(1, g_reports);
    EXPECT_TRUE(singular == Matrix3(TRUE));
}

TEST(TessalMatrix3, NormalisingOperations)
{
    // The scale is the first factor, so it stretches the rows of the rotation to lengths 2, 3 and
    // 4. NoScale must bring the rows back to unit length without touching the translation.
    Matrix3 m = ScaleMatrix(Point3(2, 3, 4)) * RotateZMatrix(0.5f);
    m.SetTrans(Point3(1, 2, 3));
    Matrix3 noScale = m;
    noScale.NoScale();
    EXPECT_NEAR(1.0f, noScale.GetRow(1).Length(), kEps);
    EXPECT_TRUE(noScale.Equals(RotateZMatrix(0.5f) * TransMatrix(Point3(1, 2, 3))));
    Matrix3 noTrans = m;
    noTrans.NoTrans();
    EXPECT_EQ(Point3(0, 0, 0), noTrans.GetTrans());
    EXPECT_TRUE(noTrans.flags & POS_IDENT);

    // Rows 0 and 1 start with a dot product of 1 and lengths 1 and sqrt(2). Orthogonalize must
    // make them perpendicular while each row keeps its own length.
    Matrix3 skew(Point3(1, 0, 0), Point3(1, 1, 0), Point3(0, 0, 2), Point3(0, 0, 0));
    skew.Orthogonalize();
    EXPECT_NEAR(0.0f, skew.GetRow(0) % skew.GetRow(1), kEps);
    EXPECT_NEAR(std::sqrt(2.0f), skew.GetRow(1).Length(), kEps);
    EXPECT_NEAR(2.0f, skew.GetRow(2).Length(), kEps);

    Matrix3 frame;
    // The normal has length 5, yet row 2 must come out as a unit vector. A determinant of 1 also
    // rules out a mirrored frame.
    SetMatrixFromNormal(Point3(0, 0, 5), frame);
    ExpectNear(Point3(0, 0, 1), frame.GetRow(2));
    EXPECT_NEAR(1.0f, frame.Determinant3(), kEps);
    ArbAxis(Point3(1, 0, 0), frame);
    EXPECT_NEAR(0.0f, frame.GetRow(0) % Point3(1, 0, 0), kEps);
    EXPECT_NEAR(1.0f, frame.Determinant3(), kEps);
}

TEST(TessalMatrix3, XFormMatExpressesInAFrame)
{
    const Matrix3 frame = TransMatrix(Point3(5, 0, 0));
    // Seen from the frame, (6,0,0) is (1,0,0); the turn makes it (0,1,0), and going back to the
    // outer space adds the 5 again.
    const Matrix3 rot = RotateZMatrix(kPi / 2);
    // A quarter turn about the frame's origin (5,0,0) moves (6,0,0) to (5,1,0).
    ExpectNear(Point3(5, 1, 0), Point3(6, 0, 0) * XFormMat(frame, rot));
}

} // namespace
