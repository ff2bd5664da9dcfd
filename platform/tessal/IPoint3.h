// Three-component integer point (projected screen positions with depth).
#pragma once

#include <tessal/TessalExport.h>

#include <type_traits>

// Arithmetic is in plain 32-bit ints with no overflow checks, so callers must keep coordinates
// small enough for the sums and products.
class IPoint3 {
  public:
    int x, y, z;

    // Leaves the coordinates uninitialised.
    IPoint3() {}
    IPoint3(int X, int Y, int Z) : x(X), y(Y), z(Z) {}
    IPoint3(const IPoint3&) = default;
    IPoint3& operator=(const IPoint3&) = default;

    // Indexes x, y, z as consecutive ints; i must be 0 to 2 and is not checked.
    int& operator[](int i) { return reinterpret_cast<int*>(this)[i]; }
    const int& operator[](int i) const { return reinterpret_cast<const int*>(this)[i]; }
    int operator==(const IPoint3& p) const { return x == p.x && y == p.y && z == p.z; }
    int operator!=(const IPoint3& p) const { return !(*this == p); }

    TESSAL_POINT_API IPoint3 operator-(const IPoint3& p) const { return IPoint3(x - p.x, y - p.y, z - p.z); }
    TESSAL_POINT_API IPoint3 operator+(const IPoint3& p) const { return IPoint3(x + p.x, y + p.y, z + p.z); }
    TESSAL_POINT_API IPoint3& operator-=(const IPoint3& p)
    {
        x -= p.x;
        y -= p.y;
        z -= p.z;
        return *this;
    }
    TESSAL_POINT_API IPoint3& operator+=(const IPoint3& p)
    {
        x += p.x;
        y += p.y;
        z += p.z;
        return *this;
    }
    // The whole sum must fit in an int: with three equal coordinates in both points that holds up
    // to 26754, while 30000 would need 2,700,000,000.
    TESSAL_POINT_API int DotProd(const IPoint3& p) const { return x * p.x + y * p.y + z * p.z; }
    // Between two IPoint3 the product is the dot product.
    TESSAL_POINT_API int operator*(const IPoint3& p) const { return DotProd(p); }
};

static_assert(sizeof(IPoint3) == 12, "IPoint3 is three 32-bit ints");
static_assert(std::is_trivially_copyable<IPoint3>::value, "IPoint3 is copied bit for bit");
