// Two-component integer point (screen positions).
#pragma once

#include <tessal/TessalExport.h>

#include <cmath>
#include <type_traits>

class IPoint2 {
  public:
    int x, y;

    IPoint2() {}
    IPoint2(int X, int Y) : x(X), y(Y) {}
    IPoint2(const IPoint2&) = default;
    IPoint2& operator=(const IPoint2&) = default;

    IPoint2& Set(int X, int Y)
    {
        x = X;
        y = Y;
        return *this;
    }
    int& operator[](int i) { return reinterpret_cast<int*>(this)[i]; }
    const int& operator[](int i) const { return reinterpret_cast<const int*>(this)[i]; }
    IPoint2 operator-() const { return IPoint2(-x, -y); }
    int operator==(const IPoint2& p) const { return x == p.x && y == p.y; }
    int operator!=(const IPoint2& p) const { return !(*this == p); }

    TESSAL_POINT_API IPoint2 operator-(const IPoint2& p) const { return IPoint2(x - p.x, y - p.y); }
    TESSAL_POINT_API IPoint2 operator+(const IPoint2& p) const { return IPoint2(x + p.x, y + p.y); }
    IPoint2& operator-=(const IPoint2& p)
    {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    IPoint2& operator+=(const IPoint2& p)
    {
        x += p.x;
        y += p.y;
        return *this;
    }
    TESSAL_POINT_API IPoint2& operator*=(int f)
    {
        x *= f;
        y *= f;
        return *this;
    }
    // Integer division truncating toward zero.  A zero divisor leaves the
    // point unchanged instead of faulting.
    TESSAL_POINT_API IPoint2& operator/=(int f)
    {
        if (f == 0)
            return *this;
        x /= f;
        y /= f;
        return *this;
    }
    TESSAL_POINT_API int DotProd(const IPoint2& p) const { return x * p.x + y * p.y; }
    // Between two IPoint2 the product is the dot product.
    TESSAL_POINT_API int operator*(const IPoint2& p) const { return DotProd(p); }
};

static_assert(sizeof(IPoint2) == 8, "IPoint2 is two 32-bit ints");
static_assert(std::is_trivially_copyable<IPoint2>::value, "IPoint2 is copied bit for bit");

// The square root of the integer sum of squares, truncated: (3, 4) -> 5.
// The sum is taken in 64 bits so that far-off points cannot overflow it.
TESSAL_POINT_API inline int Length(const IPoint2& p)
{
    const long long sum = static_cast<long long>(p.x) * p.x + static_cast<long long>(p.y) * p.y;
    const double root = std::sqrt(static_cast<double>(sum));
    return root >= 2147483647.0 ? 2147483647 : static_cast<int>(root);
}
TESSAL_POINT_API inline IPoint2 operator*(int f, const IPoint2& p)
{
    return IPoint2(p.x * f, p.y * f);
}
TESSAL_POINT_API inline IPoint2 operator*(const IPoint2& p, int f)
{
    return IPoint2(p.x * f, p.y * f);
}
// A zero divisor answers the point unchanged instead of faulting.
TESSAL_POINT_API inline IPoint2 operator/(const IPoint2& p, int f)
{
    if (f == 0)
        return p;
    return IPoint2(p.x / f, p.y / f);
}
