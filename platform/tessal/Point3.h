// Three-component float point or vector.  A plain value type: three floats,
// copied bit for bit, written raw into files.
#pragma once

#include <tessal/TessalExport.h>

#include <cmath>
#include <type_traits>

// Holds three floats and the arithmetic on them: the operators work component by component, except
// % for the dot product and ^ for the cross product. Lengths come in two precisions built on
// SumOfSquaresDouble: Length and Normalize keep the sum in double up to the root, while FLength
// and FNormalize round it to float first. Set and the compound assignments change the point in
// place and return it, so calls can be chained. The free functions at the end forward to the
// members or combine a point with a scalar.
class Point3 {
  public:
    float x, y, z;

    // Leaves the components unset, like a plain struct.
    TESSAL_POINT_API Point3() {}
    TESSAL_POINT_API Point3(float X, float Y, float Z) : x(X), y(Y), z(Z) {}
    // Narrowed here, so a caller may compute in double and round once on storing, as
    // Quat::MakeMatrix does for its rows.
    TESSAL_POINT_API Point3(double X, double Y, double Z)
        : x(static_cast<float>(X)), y(static_cast<float>(Y)), z(static_cast<float>(Z))
    {
    }
    TESSAL_POINT_API Point3(int X, int Y, int Z)
        : x(static_cast<float>(X)), y(static_cast<float>(Y)), z(static_cast<float>(Z))
    {
    }
    // Mixed argument types (Point3(0, 0, 1.5f)) convert each to float; not
    // exported, it only spares callers an ambiguous overload.
    template <class A, class B, class C,
              class = std::enable_if_t<std::is_arithmetic<A>::value && std::is_arithmetic<B>::value &&
                                       std::is_arithmetic<C>::value>>
    Point3(A X, B Y, C Z) : x(static_cast<float>(X)), y(static_cast<float>(Y)), z(static_cast<float>(Z))
    {
    }
    // Reads three consecutive floats, so p must point at that many. Being explicit, it keeps a
    // bare float* from turning into a point unnoticed.
    TESSAL_POINT_API explicit Point3(float* p) : x(p[0]), y(p[1]), z(p[2]) {}
    Point3(const Point3&) = default;
    Point3& operator=(const Point3&) = default;

    TESSAL_POINT_API Point3& Set(float X, float Y, float Z)
    {
        x = X;
        y = Y;
        z = Z;
        return *this;
    }

    // No range check: the index must be 0, 1 or 2.
    TESSAL_POINT_API float& operator[](int i) { return reinterpret_cast<float*>(this)[i]; }
    TESSAL_POINT_API const float& operator[](int i) const { return reinterpret_cast<const float*>(this)[i]; }
    // Not a copy: writes through the pointer change this point, and the pointer is good only as
    // long as the point lives.
    TESSAL_POINT_API operator float*() { return &x; }

    TESSAL_POINT_API Point3 operator-() { return Point3(-x, -y, -z); }
    TESSAL_POINT_API Point3 operator+() { return *this; }
    Point3 operator-() const { return Point3(-x, -y, -z); }
    Point3 operator+() const { return *this; }

    // Exact comparison, no tolerance.
    TESSAL_POINT_API int operator==(const Point3& p) const { return x == p.x && y == p.y && z == p.z; }
    TESSAL_POINT_API int operator!=(const Point3& p) const { return !(*this == p); }

    TESSAL_POINT_API Point3 operator-(const Point3& p) const { return Point3(x - p.x, y - p.y, z - p.z); }
    TESSAL_POINT_API Point3 operator+(const Point3& p) const { return Point3(x + p.x, y + p.y, z + p.z); }
    // Component-wise product and quotient (the dot product is operator%).
    TESSAL_POINT_API Point3 operator*(const Point3& p) const { return Point3(x * p.x, y * p.y, z * p.z); }
    // No guard: a zero component in p gives an infinity or NaN in that component alone.
    TESSAL_POINT_API Point3 operator/(const Point3& p) const { return Point3(x / p.x, y / p.y, z / p.z); }
    TESSAL_POINT_API float operator%(const Point3& p) const { return x * p.x + y * p.y + z * p.z; }
    // Cross product.
    Point3 operator^(const Point3& p) const { return Point3(y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x); }

    TESSAL_POINT_API Point3& operator-=(const Point3& p)
    {
        x -= p.x;
        y -= p.y;
        z -= p.z;
        return *this;
    }
    TESSAL_POINT_API Point3& operator+=(const Point3& p)
    {
        x += p.x;
        y += p.y;
        z += p.z;
        return *this;
    }
    // f is taken by value, so v *= v.x scales all three components by the old x.
    TESSAL_POINT_API Point3& operator*=(float f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    TESSAL_POINT_API Point3& operator*=(const Point3& p)
    {
        x *= p.x;
        y *= p.y;
        z *= p.z;
        return *this;
    }
    // No guard: a zero divisor gives infinities or NaN.
    TESSAL_POINT_API Point3& operator/=(float f)
    {
        x /= f;
        y /= f;
        z /= f;
        return *this;
    }

    // Computed in double, returned as float.
    TESSAL_POINT_API float Length() const { return static_cast<float>(std::sqrt(SumOfSquaresDouble())); }
    // The sum of squares is rounded to float before the root.
    TESSAL_POINT_API float FLength() const
    {
        // For (1e-30, 0, 0) the sum is 1e-60, which rounds to 0 as a float, so FLength gives 0
        // where Length gives 1e-30.
        const float sum = static_cast<float>(SumOfSquaresDouble());
        return static_cast<float>(std::sqrt(sum));
    }
    TESSAL_POINT_API float LengthSquared() const { return x * x + y * y + z * z; }

    // The unit vector of this one; a zero vector stays zero.
    Point3 Normalize() const
    {
        const float len = Length();
        if (len == 0.0f)
            return Point3(0.0f, 0.0f, 0.0f);
        // The test above keeps 0 / 0, a NaN, out of this division. For (3, 0, 4) the length is 5
        // and the result (0.6, 0, 0.8).
        return Point3(x / len, y / len, z / len);
    }
    // Follows FLength, so a tiny vector such as (1e-30, 0, 0) counts as zero and comes back as
    // zero, while Normalize turns it into (1, 0, 0).
    Point3 FNormalize() const
    {
        const float len = FLength();
        if (len == 0.0f)
            return Point3(0.0f, 0.0f, 0.0f);
        return Point3(x / len, y / len, z / len);
    }

  private:
    // Each factor is widened before multiplying: 1e30 squared is 1e60, beyond a float but well
    // within a double.
    double SumOfSquaresDouble() const
    {
        return static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
    }
};

// operator[] and the float* conversion step from x to y and z as an array; a further data member
// or a virtual function would break that.
static_assert(sizeof(Point3) == 12, "Point3 is three floats");
static_assert(std::is_trivially_copyable<Point3>::value, "Point3 is copied bit for bit");

TESSAL_POINT_API inline float Length(const Point3& p)
{
    return p.Length();
}
TESSAL_POINT_API inline float FLength(const Point3& p)
{
    return p.FLength();
}
TESSAL_POINT_API inline float LengthSquared(const Point3& p)
{
    return p.LengthSquared();
}

inline Point3 operator*(float f, const Point3& p)
{
    return Point3(p.x * f, p.y * f, p.z * f);
}
inline Point3 operator*(const Point3& p, float f)
{
    return Point3(p.x * f, p.y * f, p.z * f);
}
inline Point3 operator/(const Point3& p, float f)
{
    return Point3(p.x / f, p.y / f, p.z / f);
}
// Adds f to each component: (1, 2, 3) + 1.0f is (2, 3, 4).
inline Point3 operator+(const Point3& p, float f)
{
    return Point3(p.x + f, p.y + f, p.z + f);
}
inline Point3 Normalize(const Point3& p)
{
    return p.Normalize();
}
inline Point3 FNormalize(const Point3& p)
{
    return p.FNormalize();
}
// The operator ^ binds more loosely than +, so a ^ b + c means a ^ (b + c); this named form avoids
// the parentheses. Order matters: X with Y gives (0, 0, 1), Y with X gives (0, 0, -1).
inline Point3 CrossProd(const Point3& a, const Point3& b)
{
    return a ^ b;
}
inline float DotProd(const Point3& a, const Point3& b)
{
    return a % b;
}
