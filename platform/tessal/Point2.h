// Two-component float point.  A plain value type: its layout is two floats
// and it is copied bit for bit, so it may be written raw into files.
#pragma once

#include <tessal/TessalExport.h>

#include <cmath>
#include <type_traits>

class Point2 {
  public:
    float x, y;

    // Leaves the components unset, like a plain struct.
    TESSAL_POINT_API Point2() {}
    TESSAL_POINT_API Point2(float X, float Y) : x(X), y(Y) {}
    TESSAL_POINT_API Point2(double X, double Y) : x(static_cast<float>(X)), y(static_cast<float>(Y)) {}
    // Not exported; spares callers the float/double ambiguity of Point2(0, 0).
    Point2(int X, int Y) : x(static_cast<float>(X)), y(static_cast<float>(Y)) {}
    // Mixed argument types (Point2(0, 1.5f)) convert each to float.
    template <class A, class B, class = std::enable_if_t<std::is_arithmetic<A>::value && std::is_arithmetic<B>::value>>
    Point2(A X, B Y) : x(static_cast<float>(X)), y(static_cast<float>(Y))
    {
    }
    TESSAL_POINT_API explicit Point2(float* p) : x(p[0]), y(p[1]) {}
    Point2(const Point2&) = default;
    Point2& operator=(const Point2&) = default;

    TESSAL_POINT_API Point2& Set(float X, float Y)
    {
        x = X;
        y = Y;
        return *this;
    }

    // No range check: the index must be 0 or 1.
    TESSAL_POINT_API float& operator[](int i) { return reinterpret_cast<float*>(this)[i]; }
    TESSAL_POINT_API const float& operator[](int i) const { return reinterpret_cast<const float*>(this)[i]; }
    TESSAL_POINT_API operator float*() { return &x; }

    TESSAL_POINT_API Point2 operator-() { return Point2(-x, -y); }
    TESSAL_POINT_API Point2 operator+() { return *this; }
    Point2 operator-() const { return Point2(-x, -y); }
    Point2 operator+() const { return *this; }

    TESSAL_POINT_API int operator==(const Point2& p) const { return x == p.x && y == p.y; }
    TESSAL_POINT_API int operator!=(const Point2& p) const { return !(*this == p); }

    TESSAL_POINT_API Point2 operator-(const Point2& p) const { return Point2(x - p.x, y - p.y); }
    TESSAL_POINT_API Point2 operator+(const Point2& p) const { return Point2(x + p.x, y + p.y); }
    TESSAL_POINT_API Point2& operator-=(const Point2& p)
    {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    TESSAL_POINT_API Point2& operator+=(const Point2& p)
    {
        x += p.x;
        y += p.y;
        return *this;
    }
    TESSAL_POINT_API Point2& operator*=(float f)
    {
        x *= f;
        y *= f;
        return *this;
    }
    // No guard: a zero divisor gives infinities or NaN.
    TESSAL_POINT_API Point2& operator/=(float f)
    {
        x /= f;
        y /= f;
        return *this;
    }

    TESSAL_POINT_API float DotProd(const Point2& p) const { return x * p.x + y * p.y; }
    // Between two Point2 the product is the dot product.
    TESSAL_POINT_API float operator*(const Point2& p) const { return DotProd(p); }
    TESSAL_POINT_API float Length() const
    {
        const double sum = static_cast<double>(x) * x + static_cast<double>(y) * y;
        return static_cast<float>(std::sqrt(sum));
    }
};

static_assert(sizeof(Point2) == 8, "Point2 is two floats");
static_assert(std::is_trivially_copyable<Point2>::value, "Point2 is copied bit for bit");

TESSAL_POINT_API inline float Length(const Point2& p)
{
    return p.Length();
}
TESSAL_POINT_API inline Point2 operator*(float f, const Point2& p)
{
    return Point2(p.x * f, p.y * f);
}
TESSAL_POINT_API inline Point2 operator*(const Point2& p, float f)
{
    return Point2(p.x * f, p.y * f);
}
TESSAL_POINT_API inline Point2 operator/(const Point2& p, float f)
{
    return Point2(p.x / f, p.y / f);
}
inline float DotProd(const Point2& a, const Point2& b)
{
    return a.DotProd(b);
}
