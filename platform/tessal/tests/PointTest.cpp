// The point family: the rules that differ between the sister types, taken
// case by case, and the layouts that files and exports rely on.
#include <gtest/gtest.h>

#include <tessal/Color.h>
#include <tessal/DPoint3.h>
#include <tessal/IPoint2.h>
#include <tessal/IPoint3.h>
#include <tessal/Matrix2.h>
#include <tessal/Point2.h>
#include <tessal/Point3.h>
#include <tessal/Point4.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace {

// Copies the representation out so that a float can be compared bit for bit, without breaking the
// aliasing rules as a pointer cast would.
unsigned int FloatBits(float f)
{
    unsigned int bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

TEST(TessalPoints, LayoutsArePlainComponents)
{
    static_assert(offsetof(Point3, z) == 8, "z follows y");
    static_assert(offsetof(Point4, w) == 12, "w follows z");
    static_assert(offsetof(DPoint3, z) == 16, "doubles");
    static_assert(offsetof(Color, b) == 8, "r, g, b");
    Point3 p(1.0f, 2.0f, 3.0f);
    float raw[3];
    std::memcpy(raw, &p, sizeof raw);
    EXPECT_EQ(2.0f, raw[1]);
    EXPECT_EQ(&p.x, static_cast<float*>(p));
    EXPECT_EQ(3.0f, p[2]);
}

// Point4 swaps a zero divisor for kZeroDivisor, so 1 becomes about 1e6. The other types follow
// IEEE rules: a nonzero value gives an infinity with its sign, and 0/0 gives NaN.
TEST(TessalPoints, DivisionByZeroGuardsOnlyPoint4)
{
    Point4 p4(1, 2, 3, 4);
    p4 /= 0.0f;
    EXPECT_EQ(0x358637BDu, FloatBits(Point4::kZeroDivisor));
    EXPECT_NEAR(1e6, p4.x, 1.0);
    EXPECT_NEAR(4e6, p4.w, 4.0);

    Point3 p3(1, 2, 3);
    p3 /= 0.0f;
    EXPECT_TRUE(std::isinf(p3.x) && p3.x > 0);
    EXPECT_TRUE(std::isinf(p3.z) && p3.z > 0);

    Point2 p2 = Point2(1.0f, -1.0f) / 0.0f;
    EXPECT_TRUE(std::isinf(p2.x) && std::isinf(p2.y) && p2.y < 0);
    DPoint3 d(0.0, 1.0, 1.0);
    d /= 0.0;
    EXPECT_TRUE(std::isnan(d.x));
}

// The operator * is a dot product for Point2, IPoint2, IPoint3 and DPoint3, but works component by
// component for Point3 and Point4; Point3 has % for the dot product. So (1, 2, 3) and (4, 5, 6)
// give (4, 10, 18) with * and 4 + 10 + 18 = 32 with %.
TEST(TessalPoints, ProductsAreDotOrComponentWisePerType)
{
    EXPECT_EQ(11.0f, Point2(1, 2) * Point2(3, 4));
    EXPECT_EQ(11.0f, Point2(1, 2).DotProd(Point2(3, 4)));
    EXPECT_EQ(Point3(4, 10, 18), Point3(1, 2, 3) * Point3(4, 5, 6));
    EXPECT_EQ(32.0f, Point3(1, 2, 3) % Point3(4, 5, 6));
    EXPECT_EQ(Point3(0.25f, 0.4f, 0.5f), Point3(1, 2, 3) / Point3(4, 5, 6));
    EXPECT_EQ(Point4(5, 12, 21, 32), Point4(1, 2, 3, 4) * Point4(5, 6, 7, 8));
    EXPECT_EQ(11, IPoint2(1, 2) * IPoint2(3, 4));
    EXPECT_EQ(32, IPoint3(1, 2, 3) * IPoint3(4, 5, 6));
    EXPECT_EQ(32.0, DPoint3(1, 2, 3) * DPoint3(4, 5, 6));
    Point3 inPlace(1, 2, 3);
    inPlace *= Point3(2, 3, 4);
    EXPECT_EQ(Point3(2, 6, 12), inPlace);
    EXPECT_EQ(Point3(0, 0, 1), CrossProd(Point3(1, 0, 0), Point3(0, 1, 0)));
}

// Lengths drop the fraction: (-2, 2) has 2.83 and answers 2. For (60000, 80000) the sum of squares
// is 1e10, beyond a 32-bit int, so it has to be formed in a wider type.
TEST(TessalPoints, IntegerPointsTruncate)
{
    struct Case {
        IPoint2 p;
        int length;
    } cases[] = {{IPoint2(3, 4), 5},
                 {IPoint2(1, 1), 1},
                 {IPoint2(0, 0), 0},
                 {IPoint2(-2, 2), 2},
                 {IPoint2(60000, 80000), 100000}};
    for (const Case& c : cases)
        EXPECT_EQ(c.length, Length(c.p)) << c.p.x << "," << c.p.y;
    // Integer division truncates toward zero, so -7 / 2 is -3 and not -4.
    EXPECT_EQ(IPoint2(-3, 3), IPoint2(-7, 7) / 2);
    IPoint2 q(-7, 7);
    q /= 2;
    EXPECT_EQ(IPoint2(-3, 3), q);
    EXPECT_EQ(IPoint2(2, 4), 2 * IPoint2(1, 2));
    // A zero divisor must not fault: the point stays as it was.
    q /= 0;
    EXPECT_EQ(IPoint2(-3, 3), q);
    EXPECT_EQ(IPoint2(5, 6), IPoint2(5, 6) / 0);
}

TEST(TessalPoints, LengthsAndTolerance)
{
    EXPECT_EQ(5.0f, Point3(3, 4, 0).Length());
    EXPECT_EQ(25.0f, LengthSquared(Point3(3, 4, 0)));
    // FLength rounds the sum to float first: at most one ulp from Length.
    const Point3 odd(0.1f, 0.2f, 0.3f);
    EXPECT_NEAR(Length(odd), FLength(odd), 1e-7f);
    EXPECT_EQ(5.0f, Length(Point2(3, 4)));
    EXPECT_DOUBLE_EQ(std::sqrt(14.0), Length(DPoint3(1, 2, 3)));

    const Point4 a(1, 2, 3, 4);
    // The tolerance applies to each component and includes its limit: a difference of 0.5 passes
    // at 0.5 and fails at 0.49. These values are exact in binary, so rounding plays no part.
    EXPECT_EQ(a == Point4(1, 2, 3, 4), a.Equals(Point4(1, 2, 3, 4), 0.0f));
    EXPECT_FALSE(a.Equals(Point4(1, 2, 3, 4.25f), 0.0f));
    EXPECT_TRUE(a.Equals(Point4(1, 2, 3.5f, 4), 0.5f));
    EXPECT_FALSE(a.Equals(Point4(1, 2, 3.5f, 4), 0.49f));
}

TEST(TessalPoints, ConstructionConvertsAndWidensExactly)
{
    float arr[4] = {1, 2, 3, 4};
    EXPECT_EQ(Point4(1, 2, 3, 4), Point4(arr));
    EXPECT_EQ(Point4(1, 2, 3, 9), Point4(Point3(arr), 9.0f));
    EXPECT_EQ(Point3(1, 2, 3), Point3(1.0, 2.0, 3.0));
    EXPECT_EQ(Point2(1, 2), Point2(arr));

    DPoint3 d;
    // Widening keeps the rounding error of the float, which is why d.x equals the widened 0.1f but
    // not the double 0.1.
    d = Point3(0.1f, 0.0f, 0.0f);
    EXPECT_EQ(static_cast<double>(0.1f), d.x);
    EXPECT_NE(0.1, d.x);

    Matrix2 m;
    // Only row 1 is written; row 0 must still hold the (1, 0) of a default matrix.
    m.SetRow(1, Point2(5, 6));
    EXPECT_EQ(Point2(5, 6), m.m[1]);
    EXPECT_EQ(Point2(1, 0), m.m[0]);
}

TEST(TessalColor, RealPixelConversionEqualsMakeRealPixel)
{
    Color c(0.25f, 0.5f, 1.0f);
    const RealPixel a = c;
    const RealPixel b = MakeRealPixel(0.25f, 0.5f, 1.0f);
    // Compares the raw bytes, so both paths must agree in every field and not just expand to
    // similar colours.
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
    float r, g, bl;
    ExpandRealPixel(a, r, g, bl);
    EXPECT_NEAR(0.25f, r, 0.01f);
    EXPECT_NEAR(1.0f, bl, 0.01f);
    const RealPixel black = MakeRealPixel(0, 0, 0);
    EXPECT_EQ(0, black.e);
    // ToRGB truncates: 0.25 * 255 = 63.75 gives 63, and 0.5 * 255 = 127.5 gives 127.
    EXPECT_EQ(RGB(63, 127, 255), Color(0.25f, 0.5f, 1.0f).ToRGB());
}

} // namespace
