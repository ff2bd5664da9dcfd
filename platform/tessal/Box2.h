// Integer screen rectangle (a RECT: left, top, right, bottom, inclusive
// edges).  An empty box has left above right.
#pragma once

#include <tessal/IPoint2.h>
#include <tessal/TessalExport.h>

#include <windows.h>

#include <utility>

class Box2 : public RECT {
  public:
    Box2() { SetEmpty(); }
    // The box spanned by two corners in any order.
    Box2(const IPoint2& a, const IPoint2& b)
    {
        left = a.x;
        top = a.y;
        right = b.x;
        bottom = b.y;
        Rectify();
    }
    Box2(const Box2&) = default;
    Box2& operator=(const Box2&) = default;
    Box2& operator=(const RECT& r)
    {
        left = r.left;
        top = r.top;
        right = r.right;
        bottom = r.bottom;
        return *this;
    }

    void SetEmpty()
    {
        left = top = 0;
        right = bottom = -1;
    }
    BOOL IsEmpty() const { return left > right || top > bottom; }
    // Swaps the edges so that left <= right and top <= bottom.
    void Rectify()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    int x() const { return left; }
    int y() const { return top; }
    int w() const { return right - left + 1; }
    int h() const { return bottom - top + 1; }
    IPoint2 GetCenter() const { return IPoint2((left + right) / 2, (top + bottom) / 2); }
    BOOL Contains(const IPoint2& p) const
    {
        return !IsEmpty() && p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }

    // Grows to hold the point.
    Box2& operator+=(const IPoint2& p)
    {
        if (IsEmpty()) {
            left = right = p.x;
            top = bottom = p.y;
            return *this;
        }
        left = p.x < left ? p.x : left;
        right = p.x > right ? p.x : right;
        top = p.y < top ? p.y : top;
        bottom = p.y > bottom ? p.y : bottom;
        return *this;
    }
    // Union with another box (an empty one changes nothing).
    Box2& operator+=(const Box2& b)
    {
        if (b.IsEmpty())
            return *this;
        if (IsEmpty())
            return *this = b;
        left = b.left < left ? b.left : left;
        right = b.right > right ? b.right : right;
        top = b.top < top ? b.top : top;
        bottom = b.bottom > bottom ? b.bottom : bottom;
        return *this;
    }
};

// Float 2D box.
class FBox2 {
  public:
    float left = 0.0f, top = 0.0f, right = -1.0f, bottom = -1.0f;

    BOOL IsEmpty() const { return left > right || top > bottom; }
};
