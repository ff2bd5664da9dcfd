// The point maths exports, called by ordinal the way a client built with
// the same toolchain calls them.
#include "SkinTestSupport.h"

#include <tessal/DPoint3.h>
#include <tessal/IPoint2.h>
#include <tessal/Point2.h>
#include <tessal/Point3.h>
#include <tessal/Point4.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace skintest;

namespace {

// The export of an ordinal, after checking that its name leads to the same
// function: a shifted ordinal table fails here.
void* Export(int ordinal, const char* name)
{
    // MAKEINTRESOURCEA packs the number into the pointer argument, which makes GetProcAddress look
    // up by ordinal rather than by name.
    FARPROC byOrdinal = GetProcAddress(ServerModule(), MAKEINTRESOURCEA(ordinal));
    // Checked separately because two failed lookups would both be null and pass the comparison
    // that follows.
    EXPECT_TRUE(byOrdinal != nullptr) << "ordinal " << ordinal;
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(ServerModule(), name)), reinterpret_cast<void*>(byOrdinal))
        << name << " is not ordinal " << ordinal;
    return reinterpret_cast<void*>(byOrdinal);
}

// A member function at an address, as g++ represents a pointer to a
// non-virtual member (address, this-adjustment 0): calls through it use
// the member's own convention (thiscall on i686) and return ABI.
template <class Member> Member MemberAt(int ordinal, const char* name)
{
    struct {
        void* address;
        ptrdiff_t adjustment;
    } raw{Export(ordinal, name), 0};
    static_assert(sizeof(Member) == sizeof(raw), "g++ member pointers are two words");
    Member member;
    // The language has no cast from a plain address to a member pointer, so the bytes are copied;
    // the assertion above guarantees that both sides have the same size.
    std::memcpy(&member, &raw, sizeof member);
    return member;
}

// For free functions, and for members called as plain functions with the object's address as first
// argument.
template <class Function> Function FunctionAt(int ordinal, const char* name)
{
    return reinterpret_cast<Function>(Export(ordinal, name));
}

#if defined(__i386__)
// On i686 a member function takes its object in a register, so a plain function type needs this
// attribute to match. Elsewhere the object is passed like an ordinary first argument and the macro
// is empty.
#define SKIN_TEST_THISCALL __attribute__((thiscall))
#else
#define SKIN_TEST_THISCALL
#endif
// C++ offers no pointer to a constructor, so it is called as a function on raw storage.
typedef void(SKIN_TEST_THISCALL* CopyConstructor)(void* self, const void* from);

// The two classes differ and clients may depend on it: Point4 replaces a zero divisor with
// 0.000001, so its results stay finite, while Point3 divides as it is and gives infinity.
TEST(SkinExports, DivisionByZero)
{
    Point4 p4(1.0f, 2.0f, 3.0f, 4.0f);
    (p4.*MemberAt<Point4& (Point4::*)(float)>(54, "_ZN6Point4dVEf"))(0.0f);
    const float guarded[] = {p4.x, p4.y, p4.z, p4.w};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ((i + 1) / 0.000001f, guarded[i]);

    Point3 p3(1.0f, 2.0f, 3.0f);
    Point3& same = (p3.*MemberAt<Point3& (Point3::*)(float)>(36, "_ZN6Point3dVEf"))(0.0f);
    // The compound operator must return the object itself, not a copy.
    EXPECT_EQ(&p3, &same);
    for (float v : {p3.x, p3.y, p3.z})
        EXPECT_EQ(std::numeric_limits<float>::infinity(), v);
}

TEST(SkinExports, IntegerPoints)
{
    auto length = FunctionAt<int (*)(const IPoint2&)>(9, "_Z6LengthRK7IPoint2");
    EXPECT_EQ(5, length(IPoint2(3, 4)));
    // The root of 2 is about 1.41 and is cut to 1.
    EXPECT_EQ(1, length(IPoint2(1, 1)));

    IPoint2 p(-7, 7);
    (p.*MemberAt<IPoint2& (IPoint2::*)(int)>(67, "_ZN7IPoint2dVEi"))(2);
    // Integer division truncates toward zero: -7 / 2 is -3, where rounding down would give -4.
    EXPECT_EQ(-3, p.x);
    EXPECT_EQ(3, p.y);
    // The free operator returns a new point by value and must round the same way as the member.
    auto divide = FunctionAt<IPoint2 (*)(const IPoint2&, int)>(112, "_ZdvRK7IPoint2i");
    const IPoint2 q = divide(IPoint2(-7, 7), 2);
    EXPECT_EQ(-3, q.x);
    EXPECT_EQ(3, q.y);
}

// The same operator means different things: for Point2 * is the dot product, 1*3 + 2*4 = 11, while
// for Point3 it multiplies by component and % is the dot product, 4 + 10 + 18 = 32.
TEST(SkinExports, Products)
{
    const Point2 a2(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(
        11.0f, (a2.*MemberAt<float (Point2::*)(const Point2&) const>(77, "_ZNK6Point2mlERKS_"))(Point2(3.0f, 4.0f)));

    const Point3 a3(1.0f, 2.0f, 3.0f);
    const Point3 b3(4.0f, 5.0f, 6.0f);
    const Point3 product = (a3.*MemberAt<Point3 (Point3::*)(const Point3&) const>(87, "_ZNK6Point3mlERKS_"))(b3);
    EXPECT_EQ(Point3(4.0f, 10.0f, 18.0f), product);
    EXPECT_FLOAT_EQ(32.0f, (a3.*MemberAt<float (Point3::*)(const Point3&) const>(90, "_ZNK6Point3rmERKS_"))(b3));
}

TEST(SkinExports, Comparisons)
{
    auto equals = MemberAt<int (Point4::*)(const Point4&, float) const>(91, "_ZNK6Point46EqualsERKS_f");
    auto same = MemberAt<int (Point4::*)(const Point4&) const>(93, "_ZNK6Point4eqERKS_");
    const Point4 a(1.0f, 2.0f, 3.0f, 4.0f);
    struct Case {
        Point4 b;
        float tolerance;
        int expected;
    };
    const Case cases[] = {
        {Point4(1.5f, 2.0f, 3.0f, 4.0f), 0.5f, 1}, // a difference equal to the tolerance counts
        {Point4(1.0f, 2.0f, 3.0f, 4.75f), 0.5f, 0},
        {Point4(1.0f, 2.0f, 3.0f, 4.0f), 0.0f, 1},
        {Point4(1.0f, 2.0f, 3.0f, std::nextafter(4.0f, 5.0f)), 0.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, (a.*equals)(c.b, c.tolerance)) << c.b.w;
        // Only a tolerance of 0 can be compared with ==; with 0.5 the first case is equal within
        // the tolerance but not exactly.
        if (c.tolerance == 0.0f) {
            EXPECT_EQ((a.*same)(c.b), (a.*equals)(c.b, 0.0f)) << "tolerance 0 agrees with ==";
        }
    }
}

TEST(SkinExports, ConversionsAndCopies)
{
    DPoint3 d;
    (d.*MemberAt<DPoint3& (DPoint3::*)(const Point3&)>(62, "_ZN7DPoint3aSERK6Point3"))(Point3(0.1f, 2.0f, 3.0f));
    // Widening keeps the float's value, which is not the double nearest to 0.1; the next check
    // makes sure the two really differ.
    EXPECT_EQ(static_cast<double>(0.1f), d.x);
    EXPECT_NE(0.1, d.x);

    // Four floats, enough for the largest point; the smaller ones copy only the front.
    float bytes[4] = {1.5f, -2.5f, 3.25f, 4.125f};
    struct Copy {
        int constructor;
        const char* constructorName;
        int assignment;
        const char* assignmentName;
        size_t size;
    };
    const Copy copies[] = {
        {14, "_ZN6Point2C1ERKS_", 18, "_ZN6Point2aSERKS_", sizeof(Point2)},
        {29, "_ZN6Point3C1ERKS_", 34, "_ZN6Point3aSERKS_", sizeof(Point3)},
        {47, "_ZN6Point4C1ERKS_", 52, "_ZN6Point4aSERKS_", sizeof(Point4)},
    };
    for (const Copy& c : copies) {
        SCOPED_TRACE(c.constructorName);
        // One float longer than Point4, so even the largest copy leaves a 9 behind it to check.
        float target[5] = {9, 9, 9, 9, 9};
        FunctionAt<CopyConstructor>(c.constructor, c.constructorName)(target, bytes);
        EXPECT_EQ(0, std::memcmp(target, bytes, c.size));
        // The index is the first float past the point: 2, 3 or 4.
        EXPECT_EQ(9.0f, target[c.size / sizeof(float)]) << "copies no more than the point";

        // A Point4 serves as storage for all three classes, and only the first c.size bytes are
        // compared.
        Point4 assigned(0.0f, 0.0f, 0.0f, 0.0f);
        Point4 from(bytes);
        // The assignment returns the object assigned to.
        typedef void*(SKIN_TEST_THISCALL * Assign)(void*, const void*);
        void* result = FunctionAt<Assign>(c.assignment, c.assignmentName)(&assigned, &from);
        EXPECT_EQ(static_cast<void*>(&assigned), result);
        EXPECT_EQ(0, std::memcmp(&assigned, bytes, c.size));
    }
}

} // namespace
