// Three-component double point.
#pragma once

#include <tessal/Point3.h>

#include <cmath>
#include <type_traits>

// Holds the same triple as Point3 in double precision, so longer calculations lose less to
// rounding. Conversion from Point3 is implicit, which lets the operators below take a Point3 as
// their right operand.
class DPoint3 {
  public:
    double x, y, z;

    // Leaves x, y and z uninitialised.
    DPoint3() {}
    DPoint3(double X, double Y, double Z) : x(X), y(Y), z(Z) {}
    DPoint3(const Point3& p) : x(p.x), y(p.y), z(p.z) {}
    DPoint3(const DPoint3&) = default;
    DPoint3& operator=(const DPoint3&) = default;

    // Widens each float exactly: a float 0.1 stays the float's value.
    TESSAL_POINT_API DPoint3& operator=(const Point3& p)
    {
        x = p.x;
        y = p.y;
        z = p.z;
        return *this;
    }

    // Indexes the members as an array, which relies on their being consecutive doubles; i must be
    // 0 to 2, unchecked.
    double& operator[](int i) { return reinterpret_cast<double*>(this)[i]; }
    const double& operator[](int i) const { return reinterpret_cast<const double*>(this)[i]; }
    DPoint3 operator-() const { return DPoint3(-x, -y, -z); }
    // Exact comparison without a tolerance, so values that differ only by rounding are unequal.
    int operator==(const DPoint3& p) const { return x == p.x && y == p.y && z == p.z; }
    int operator!=(const DPoint3& p) const { return !(*this == p); }

    TESSAL_POINT_API DPoint3 operator-(const DPoint3& p) const { return DPoint3(x - p.x, y - p.y, z - p.z); }
    TESSAL_POINT_API DPoint3 operator+(const DPoint3& p) const { return DPoint3(x + p.x, y + p.y, z + p.z); }
    TESSAL_POINT_API DPoint3& operator-=(const DPoint3& p)
    {
        x -= p.x;
        y -= p.y;
        z -= p.z;
        return *this;
    }
    TESSAL_POINT_API DPoint3& operator+=(const DPoint3& p)
    {
        x += p.x;
        y += p.y;
        z += p.z;
        return *this;
    }
    TESSAL_POINT_API DPoint3& operator*=(double f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    // No guard: a zero divisor gives infinities or NaN.
    TESSAL_POINT_API DPoint3& operator/=(double f)
    {
        x /= f;
        y /= f;
        z /= f;
        return *this;
    }
    // Between two DPoint3 the product is the dot product.
    TESSAL_POINT_API double operator*(const DPoint3& p) const { return x * p.x + y * p.y + z * p.z; }
    // Cross product: (1, 0, 0) ^ (0, 1, 0) is (0, 0, 1), and swapping the operands flips the sign.
    // In C++ ^ binds more loosely than +, * and ==, so parenthesise it in larger expressions.
    DPoint3 operator^(const DPoint3& p) const
    {
        return DPoint3(y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x);
    }
};

static_assert(sizeof(DPoint3) == 24, "DPoint3 is three doubles");
static_assert(std::is_trivially_copyable<DPoint3>::value, "DPoint3 is copied bit for bit");

// The squares are summed unscaled, so components beyond about 1e154 overflow to an infinite
// length.
TESSAL_POINT_API inline double Length(const DPoint3& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}
TESSAL_POINT_API inline DPoint3 operator*(double f, const DPoint3& p)
{
    return DPoint3(p.x * f, p.y * f, p.z * f);
}
TESSAL_POINT_API inline DPoint3 operator*(const DPoint3& p, double f)
{
    return DPoint3(p.x * f, p.y * f, p.z * f);
}
// As with the compound form, the divisor is not checked for zero.
TESSAL_POINT_API inline DPoint3 operator/(const DPoint3& p, double f)
{
    return DPoint3(p.x / f, p.y / f, p.z / f);
}
