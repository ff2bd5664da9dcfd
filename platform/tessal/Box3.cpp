/*
 * Grows, transforms, resizes and tests axis-aligned boxes; box union and the matrix product both
 * go through the point operator, whose first point replaces an empty box's corners.
 */
#include <tessal/Box3.h>

Box3& Box3::operator+=(const Point3& p)
{
    if (IsEmpty()) {
        pmin = pmax = p;
        return *this;
    }
    for (int i = 0; i < 3; i++) {
        if (p[i] < pmin[i])
            pmin[i] = p[i];
        if (p[i] > pmax[i])
            pmax[i] = p[i];
    }
    return *this;
}

Box3& Box3::operator+=(const Box3& b)
{
    if (b.IsEmpty())
        return *this;
    *this += b.pmin;
    *this += b.pmax;
    return *this;
}

Box3 Box3::operator*(const Matrix3& m) const
{
    Box3 r;
    if (IsEmpty())
        return r;
    for (int i = 0; i < 8; i++)
        r += (*this)[i] * m;
    return r;
}

void Box3::Scale(float s)
{
    if (IsEmpty())
        return;
    // Centre and half size are both taken before either corner moves, since each depends on both:
    // x from 0 to 2 with s = 2 gives centre 1, half 2 and the new range -1 to 3.
    const Point3 c = Center();
    const Point3 half = Width() * (0.5f * s);
    pmin = c - half;
    pmax = c + half;
}

void Box3::EnlargeBy(float s)
{
    if (IsEmpty())
        return;
    pmin -= Point3(s, s, s);
    pmax += Point3(s, s, s);
}

int Box3::Contains(const Point3& p) const
{
    if (IsEmpty())
        return 0;
    return p.x >= pmin.x && p.x <= pmax.x && p.y >= pmin.y && p.y <= pmax.y && p.z >= pmin.z && p.z <= pmax.z;
}

void Box3::MakeCube(const Point3& p, float side)
{
    const float half = side * 0.5f;
    pmin = p - Point3(half, half, half);
    pmax = p + Point3(half, half, half);
}
