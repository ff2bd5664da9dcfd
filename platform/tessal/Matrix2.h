// A 2D affine transform: two rows for the linear part and one for the
// translation, each a Point2 (row vectors, p * M).
#pragma once

#include <tessal/Point2.h>

#include <type_traits>

class Matrix2 {
  public:
    Point2 m[3];

    Matrix2() { IdentityMatrix(); }
    Matrix2(const Matrix2&) = default;
    Matrix2& operator=(const Matrix2&) = default;

    void IdentityMatrix()
    {
        m[0] = Point2(1.0f, 0.0f);
        m[1] = Point2(0.0f, 1.0f);
        m[2] = Point2(0.0f, 0.0f);
    }
    Point2 GetRow(int i) const { return m[i]; }
    // No range check: the index must be 0 to 2.
    TESSAL_POINT_API void SetRow(int i, Point2 p) { m[i] = p; }
};

static_assert(std::is_trivially_copyable<Matrix2>::value, "Matrix2 is copied bit for bit");

inline Point2 operator*(const Point2& p, const Matrix2& a)
{
    return Point2(p.x * a.m[0].x + p.y * a.m[1].x + a.m[2].x, p.x * a.m[0].y + p.y * a.m[1].y + a.m[2].y);
}
