// Boxes and bit arrays.
#include <gtest/gtest.h>

#include <baskel/Assert.h>
#include <tessal/BitArray.h>
#include <tessal/Box2.h>
#include <tessal/Box3.h>

namespace {

// Counts the reports raised while BoxBitCountReport is the installed hook. It is shared by the
// whole file, so a test must zero it before use.
int g_boxBitReports = 0;
void BoxBitCountReport(int, const char*)
{
    g_boxBitReports++;
}

// Corner numbers are bit masks: bit 0 picks the maximum x, bit 1 the maximum y, bit 2 the maximum
// z. Corner 6 is binary 110, so it takes minimum x and maximum y and z: (-1, 4, 3).
TEST(TessalBox3, GrowsCentresAndNumbersCorners)
{
    Box3 b;
    EXPECT_TRUE(b.IsEmpty());
    b += Point3(1, 2, 3);
    EXPECT_FALSE(b.IsEmpty());
    b += Point3(-1, 4, 0);
    EXPECT_EQ(Point3(-1, 2, 0), b.Min());
    EXPECT_EQ(Point3(1, 4, 3), b.Max());
    EXPECT_EQ(Point3(0, 3, 1.5f), b.Center());
    EXPECT_EQ(Point3(2, 2, 3), b.Width());
    EXPECT_EQ(b.pmin, b[0]);
    EXPECT_EQ(b.pmax, b[7]);
    EXPECT_EQ(Point3(1, 2, 0), b[1]);
    EXPECT_EQ(Point3(-1, 4, 3), b[6]);

    Box3 scaled = b;
    scaled.Scale(2.0f);
    EXPECT_EQ(b.Center(), scaled.Center());
    EXPECT_EQ(Point3(4, 4, 6), scaled.Width());

    Box3 other(Point3(5, 5, 5), Point3(6, 6, 6));
    b += other;
    EXPECT_EQ(Point3(6, 6, 6), b.Max());
    // Merging an empty box must leave the bounds alone, so the minimum stays at (-1, 2, 0).
    Box3 empty;
    b += empty;
    EXPECT_EQ(Point3(-1, 2, 0), b.Min());
    EXPECT_TRUE(b.Contains(Point3(0, 3, 1)));
    EXPECT_FALSE(b.Contains(Point3(0, 0, 0)));
}

TEST(TessalBox3, TransformBoxesTheEightCorners)
{
    const Box3 unit(Point3(-1, -1, -1), Point3(1, 1, 1));
    // The 45 degree turn applies before the move. The corner at (1, 1) lies 1.41421356 from the
    // axis, so x reaches from 10 - 1.41421356 while z keeps its extent of 1.
    const Box3 turned = unit * (RotateZMatrix(0.78539816f) * TransMatrix(Point3(10, 0, 0)));
    EXPECT_NEAR(10.0f - 1.41421356f, turned.pmin.x, 1e-5f);
    EXPECT_NEAR(1.41421356f, turned.pmax.y, 1e-5f);
    EXPECT_NEAR(1.0f, turned.pmax.z, 1e-5f);
    EXPECT_TRUE((Box3() * Matrix3(TRUE)).IsEmpty());
}

TEST(TessalBox2, UnionRectifyAndContains)
{
    Box2 b;
    EXPECT_TRUE(b.IsEmpty());
    b += IPoint2(5, 5);
    b += IPoint2(2, 8);
    EXPECT_EQ(2, b.left);
    EXPECT_EQ(5, b.top);
    EXPECT_EQ(5, b.right);
    EXPECT_EQ(8, b.bottom);
    EXPECT_TRUE(b.Contains(IPoint2(3, 6)));
    EXPECT_FALSE(b.Contains(IPoint2(1, 6)));

    // The corners arrive in reverse order, and the constructor must sort them so that left and top
    // hold the smaller values.
    Box2 spanned(IPoint2(10, 20), IPoint2(0, 0));
    EXPECT_EQ(0, spanned.left);
    EXPECT_EQ(20, spanned.bottom);
    b += spanned;
    EXPECT_EQ(0, b.left);
    EXPECT_EQ(20, b.bottom);
    b.SetEmpty();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(b.Contains(IPoint2(0, 0)));
}

TEST(TessalBitArray, SetClearCountAndResize)
{
    // 70 is no multiple of 8 or 32, so the count after SetAll would show it if padding bits past
    // the end were included.
    BitArray bits(70);
    EXPECT_EQ(70, bits.GetSize());
    EXPECT_EQ(0, bits.NumberSet());
    bits.Set(0);
    bits.Set(33);
    bits.Set(69);
    EXPECT_EQ(3, bits.NumberSet());
    EXPECT_EQ(1, bits[33]);
    bits.Clear(33);
    EXPECT_EQ(0, bits[33]);
    bits.SetAll();
    EXPECT_EQ(70, bits.NumberSet());
    bits.ClearAll();
    EXPECT_TRUE(bits.IsEmpty());

    bits.Set(5);
    // Growing with the keep argument set must preserve bit 5 and bring in the new bits as zero.
    bits.SetSize(100, 1);
    EXPECT_EQ(1, bits[5]);
    EXPECT_EQ(1, bits.NumberSet());
    bits.SetSize(3, 0);
    EXPECT_EQ(0, bits.NumberSet());
    const BitArray copy = bits;
    EXPECT_TRUE(copy == bits);
}

TEST(TessalBitArray, OutOfRangeReportsAndAnswersZero)
{
    BitArray bits(8);
    g_boxBitReports = 0;
    // Index 8 is the first one past the end, -1 lies below the start and 100 far beyond, which
    // makes three reports. The old hook goes back before the checks run.
    AssertHook old = SetAssertHook(BoxBitCountReport);
    bits.Set(8);
    bits.Set(-1);
    const int value = bits[100];
    SetAssertHook(old);
    EXPECT_EQ(3, g_boxBitReports);
    EXPECT_EQ(0, value);
    EXPECT_EQ(0, bits.NumberSet());
}

} // namespace
