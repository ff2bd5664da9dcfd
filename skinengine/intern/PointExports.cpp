// The point and vector maths that the server exports by name.  This file is
// compiled with -fkeep-inline-functions, so every inline member of the
// point headers gets an out-of-line body here for the .def to export.

// That includes the system header's inline NtCurrentTeb and GetCurrentFiber
// on i686, whose fs: segment read (an offset, not an address) GCC 12 takes
// at -O2 for a read past a zero-length array.  The point headers include it
// anyway; included first here, it is kept out of that one warning only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <windows.h>
#pragma GCC diagnostic pop

#include <tessal/Color.h>
#include <tessal/DPoint3.h>
#include <tessal/IPoint2.h>
#include <tessal/IPoint3.h>
#include <tessal/Matrix2.h>
#include <tessal/Point2.h>
#include <tessal/Point3.h>
#include <tessal/Point4.h>

#include <cstring>
#include <type_traits>

// Scene files write these types raw and tables move them with realloc: a
// user-provided copy would silently break both.
static_assert(std::is_trivially_copyable<Point2>::value, "Point2 must stay trivially copyable");
static_assert(std::is_trivially_copyable<Point3>::value, "Point3 must stay trivially copyable");
static_assert(std::is_trivially_copyable<Point4>::value, "Point4 must stay trivially copyable");
static_assert(std::is_trivially_copyable<IPoint2>::value, "IPoint2 must stay trivially copyable");
static_assert(std::is_trivially_copyable<IPoint3>::value, "IPoint3 must stay trivially copyable");
static_assert(std::is_trivially_copyable<DPoint3>::value, "DPoint3 must stay trivially copyable");

// The implicit copy constructors and copy assignments of Point2, Point3 and
// Point4 have no symbol of their own.  The .def exports these helpers under
// those members' names; they have the members' calling convention (this in
// the first register) and return `this`, which serves both the constructor
// and the assignment.
#if defined(__i386__)
#define SKIN_MEMBER_CALL __attribute__((thiscall))
#else
#define SKIN_MEMBER_CALL
#endif

extern "C" {

SKIN_MEMBER_CALL void* SkinCopyPoint2(void* self, const void* from)
{
    std::memcpy(self, from, sizeof(Point2));
    return self;
}

SKIN_MEMBER_CALL void* SkinCopyPoint3(void* self, const void* from)
{
    std::memcpy(self, from, sizeof(Point3));
    return self;
}

SKIN_MEMBER_CALL void* SkinCopyPoint4(void* self, const void* from)
{
    std::memcpy(self, from, sizeof(Point4));
    return self;
}
}
