// Four-component float point.  A plain value type copied bit for bit.
#pragma once

#include <tessal/Point3.h>

#include <cmath>
#include <type_traits>

// Holds four floats and treats w like the other three components in its arithmetic and
// comparisons. The binary operators return new points, while Set and the compound assignments
// change the point in place and return it for chaining. Comparison is either exact, with == and
// !=, or within a tolerance, with Equals. Division by zero depends on the form used: operator/
// divides as it stands, while operator/= swaps a zero divisor for a small constant.
class Point4 {
  public:
    float x, y, z, w;

    // Leaves the components unset, like a plain struct.
    TESSAL_POINT_API Point4() {}
    TESSAL_POINT_API Point4(float X, float Y, float Z, float W) : x(X), y(Y), z(Z), w(W) {}
    TESSAL_POINT_API Point4(double X, double Y, double Z, double W)
        : x(static_cast<float>(X)), y(static_cast<float>(Y)), z(static_cast<float>(Z)), w(static_cast<float>(W))
    {
    }
    TESSAL_POINT_API Point4(int X, int Y, int Z, int W)
        : x(static_cast<float>(X)), y(static_cast<float>(Y)), z(static_cast<float>(Z)), w(static_cast<float>(W))
    {
    }
    // Mixed argument types convert each to float (not exported).
    template <class A, class B, class C, class D,
              class = std::enable_if_t<std::is_arithmetic<A>::value && std::is_arithmetic<B>::value &&
                                       std::is_arithmetic<C>::value && std::is_arithmetic<D>::value>>
    Point4(A X, B Y, C Z, D W)
        : x(static_cast<float>(X)), y(static_cast<float>(Y)), z(static_cast<float>(Z)), w(static_cast<float>(W))
    {
    }
    TESSAL_POINT_API explicit Point4(float* p) : x(p[0]), y(p[1]), z(p[2]), w(p[3]) {}
    // Widens a Point3; the caller must choose W, as there is no default for it.
    TESSAL_POINT_API Point4(const Point3& p, float W) : x(p.x), y(p.y), z(p.z), w(W) {}
    Point4(const Point4&) = default;
    Point4& operator=(const Point4&) = default;

    TESSAL_POINT_API Point4& Set(float X, float Y, float Z, float W)
    {
        x = X;
        y = Y;
        z = Z;
        w = W;
        return *this;
    }

    // No range check: the index must be 0 to 3.
    TESSAL_POINT_API float& operator[](int i) { return reinterpret_cast<float*>(this)[i]; }
    TESSAL_POINT_API const float& operator[](int i) const { return reinterpret_cast<const float*>(this)[i]; }
    // Gives access to the point's own storage, x first and w last, so writes through the pointer
    // change the point.
    TESSAL_POINT_API operator float*() { return &x; }

    TESSAL_POINT_API Point4 operator-() { return Point4(-x, -y, -z, -w); }
    TESSAL_POINT_API Point4 operator+() { return *this; }
    Point4 operator-() const { return Point4(-x, -y, -z, -w); }
    Point4 operator+() const { return *this; }

    // Exact comparison: 0.0 and -0.0 are equal, and a NaN component makes the point unequal even
    // to itself.
    TESSAL_POINT_API int operator==(const Point4& p) const { return x == p.x && y == p.y && z == p.z && w == p.w; }
    TESSAL_POINT_API int operator!=(const Point4& p) const { return !(*this == p); }

    TESSAL_POINT_API Point4 operator-(const Point4& p) const { return Point4(x - p.x, y - p.y, z - p.z, w - p.w); }
    TESSAL_POINT_API Point4 operator+(const Point4& p) const { return Point4(x + p.x, y + p.y, z + p.z, w + p.w); }
    // Component-wise product and quotient.
    TESSAL_POINT_API Point4 operator*(const Point4& p) const { return Point4(x * p.x, y * p.y, z * p.z, w * p.w); }
    // A zero component in p gives an infinity or NaN here; kZeroDivisor plays no part.
    TESSAL_POINT_API Point4 operator/(const Point4& p) const { return Point4(x / p.x, y / p.y, z / p.z, w / p.w); }

    TESSAL_POINT_API Point4& operator-=(const Point4& p)
    {
        x -= p.x;
        y -= p.y;
        z -= p.z;
        w -= p.w;
        return *this;
    }
    TESSAL_POINT_API Point4& operator+=(const Point4& p)
    {
        x += p.x;
        y += p.y;
        z += p.z;
        w += p.w;
        return *this;
    }
    TESSAL_POINT_API Point4& operator*=(float f)
    {
        x *= f;
        y *= f;
        z *= f;
        w *= f;
        return *this;
    }
    TESSAL_POINT_API Point4& operator*=(const Point4& p)
    {
        x *= p.x;
        y *= p.y;
        z *= p.z;
        w *= p.w;
        return *this;
    }
    // Unlike its sisters this one guards: a divisor of exactly zero is
    // replaced by kZeroDivisor.
    TESSAL_POINT_API Point4& operator/=(float f)
    {
        // Negative zero also compares equal and gets the positive divisor. (1, 2, 3, 4) /= 0 thus
        // gives about (1e6, 2e6, 3e6, 4e6). Other tiny divisors, such as 1e-20, are used as they
        // are.
        if (f == 0.0f)
            f = kZeroDivisor;
        x /= f;
        y /= f;
        z /= f;
        w /= f;
        return *this;
    }

    // 1 when every component differs from p's by at most tol (inclusive).
    TESSAL_POINT_API int Equals(const Point4& p, float tol) const
    {
        // With tol 0.5, 1.0 and 1.5 still match. A NaN difference fails the test, so two equal
        // infinities, whose difference is NaN, do not match here although operator== accepts them.
        return std::fabs(x - p.x) <= tol && std::fabs(y - p.y) <= tol && std::fabs(z - p.z) <= tol &&
               std::fabs(w - p.w) <= tol;
    }

    static constexpr float kZeroDivisor = 0.000001f;
};

// Indexing from x up to 3 relies on four packed floats, so no data member may be added.
static_assert(sizeof(Point4) == 16, "Point4 is four floats");
static_assert(std::is_trivially_copyable<Point4>::value, "Point4 is copied bit for bit");
