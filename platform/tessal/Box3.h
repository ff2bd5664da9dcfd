// Axis-aligned 3D box.  An empty box has pmin above pmax.
#pragma once

#include <tessal/Matrix3.h>
#include <tessal/TessalExport.h>

#include <cfloat>
#include <type_traits>

class Box3 {
  public:
    Point3 pmin, pmax;

    Box3() { Init(); }
    Box3(const Point3& p, const Point3& q) : pmin(p), pmax(q) {}
    Box3(const Box3&) = default;
    Box3& operator=(const Box3&) = default;

    // Empties the box.
    void Init()
    {
        pmin = Point3(FLT_MAX, FLT_MAX, FLT_MAX);
        pmax = Point3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    }
    int IsEmpty() const { return pmin.x > pmax.x || pmin.y > pmax.y || pmin.z > pmax.z; }
    Point3 Min() const { return pmin; }
    Point3 Max() const { return pmax; }
    // The midpoint of the corners.
    Point3 Center() const { return (pmin + pmax) / 2.0f; }
    Point3 Width() const { return pmax - pmin; }

    // Corner i (0-7): bit 0 picks max x, bit 1 max y, bit 2 max z, so corner
    // 0 is pmin and corner 7 is pmax.
    Point3 operator[](int i) const
    {
        return Point3((i & 1) ? pmax.x : pmin.x, (i & 2) ? pmax.y : pmin.y, (i & 4) ? pmax.z : pmin.z);
    }

    TESSAL_API Box3& operator+=(const Point3& p);
    TESSAL_API Box3& operator+=(const Box3& b);
    // Box of the eight transformed corners.
    TESSAL_API Box3 operator*(const Matrix3& m) const;
    // Scales about the centre; an empty box stays empty.
    TESSAL_API void Scale(float s);
    // Grows every side by s.
    TESSAL_API void EnlargeBy(float s);
    TESSAL_API int Contains(const Point3& p) const;
    // A cube of side `side` centred on p.
    TESSAL_API void MakeCube(const Point3& p, float side);
};

static_assert(sizeof(Box3) == 24, "Box3 is two Point3");
