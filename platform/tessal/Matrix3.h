// A 3D affine transform: four rows of Point3 (three axes, then the
// translation) and a word of identity flags.  Row vectors: a point is
// transformed as p * M, and in A * B the transform A applies first.
//
// The 52-byte layout (12 floats, then the flag word) is written raw into
// scene files, and so are the flag bits below: they never change.
#pragma once

#include <tessal/Point3.h>
#include <tessal/TessalExport.h>

#include <windows.h>

#include <cstddef>
#include <type_traits>

// Identity flags: a set bit says that part of the matrix is the identity.
constexpr DWORD POS_IDENT = 0x1;
constexpr DWORD ROT_IDENT = 0x2;
constexpr DWORD SCL_IDENT = 0x4;
constexpr DWORD MAT_IDENT = POS_IDENT | ROT_IDENT | SCL_IDENT;

class Matrix3 {
  public:
    Point3 m[4];
    DWORD flags;

    // An identity matrix.
    Matrix3() { IdentityMatrix(); }
    // 1: the identity; 0: all zero with no identity flag set.
    explicit Matrix3(BOOL init)
    {
        if (init)
            IdentityMatrix();
        else
            Zero();
    }
    // From four rows; the identity flags are recomputed from the values.
    Matrix3(const Point3& row0, const Point3& row1, const Point3& row2, const Point3& row3)
    {
        m[0] = row0;
        m[1] = row1;
        m[2] = row2;
        m[3] = row3;
        ValidateFlags();
    }
    Matrix3(const Matrix3&) = default;
    Matrix3& operator=(const Matrix3&) = default;

    // True when the 12 floats and the flag word are equal.
    int operator==(const Matrix3& o) const;
    int operator!=(const Matrix3& o) const { return !(*this == o); }
    // Same values, flag word ignored, each float within eps.
    TESSAL_API int Equals(const Matrix3& o, float eps = 1e-6f) const;

    // The row i (0-3); there is no range check.
    Point3& operator[](int i) { return m[i]; }
    const Point3& operator[](int i) const { return m[i]; }
    Point3 GetRow(int i) const { return m[i]; }
    // Row 3 clears POS_IDENT; rows 0-2 clear ROT_IDENT and SCL_IDENT.
    void SetRow(int i, const Point3& p)
    {
        m[i] = p;
        flags &= i == 3 ? ~POS_IDENT : ~(ROT_IDENT | SCL_IDENT);
    }
    Point3 GetTrans() const { return m[3]; }
    void SetTrans(const Point3& p)
    {
        m[3] = p;
        flags &= ~POS_IDENT;
    }
    void SetTrans(int i, float v)
    {
        m[3][i] = v;
        flags &= ~POS_IDENT;
    }
    DWORD GetIdentFlags() const { return flags; }
    void SetIdentFlags(DWORD f) { flags = f & MAT_IDENT; }
    void ClearIdentFlag(DWORD f) { flags &= ~f; }
    // All three identity bits set.
    BOOL IsIdentity() const { return (flags & MAT_IDENT) == MAT_IDENT; }

    TESSAL_API void IdentityMatrix();
    TESSAL_API void Zero();
    // Recomputes the identity bits from the values: POS_IDENT for a zero
    // translation, ROT_IDENT when the axes lie along the positive world axes,
    // SCL_IDENT when they are unit length, perpendicular and right-handed.
    TESSAL_API void ValidateFlags();

    TESSAL_API Matrix3 operator*(const Matrix3& b) const;
    Matrix3& operator*=(const Matrix3& b) { return *this = *this * b; }
    TESSAL_API Matrix3 operator+(const Matrix3& b) const;
    TESSAL_API Matrix3 operator-(const Matrix3& b) const;

    // Inverts in place; a singular matrix becomes the identity (with an
    // assertion report).
    TESSAL_API void Invert();
    // p times the 3x3 part: the vector transform, without translation.
    TESSAL_API Point3 VectorTransform(const Point3& p) const;
    TESSAL_API Point3 PointTransform(const Point3& p) const;

    // Post-multiplied edits (M = M * T): applied after this transform.
    TESSAL_API void Translate(const Point3& p);
    TESSAL_API void RotateX(float angle);
    TESSAL_API void RotateY(float angle);
    TESSAL_API void RotateZ(float angle);
    // Scales the axes; with trans the translation row is scaled too.
    TESSAL_API void Scale(const Point3& s, BOOL trans = FALSE);
    // Pre-multiplied edits (M = T * M): applied before this transform.
    TESSAL_API void PreTranslate(const Point3& p);
    TESSAL_API void PreRotateX(float angle);
    TESSAL_API void PreRotateY(float angle);
    TESSAL_API void PreRotateZ(float angle);
    TESSAL_API void PreScale(const Point3& s, BOOL trans = FALSE);

    TESSAL_API void NoTrans();
    // Removes the rotation, keeping the length of each axis.
    TESSAL_API void NoRot();
    // Makes each axis unit length.
    TESSAL_API void NoScale();
    // Makes the axes perpendicular, keeping their lengths.
    TESSAL_API void Orthogonalize();
    TESSAL_API float Determinant3() const;
    // Whether the axes make a mirror (left-handed) frame.
    BOOL Parity() const { return Determinant3() < 0.0f; }
};

static_assert(sizeof(Matrix3) == 52, "Matrix3 is 12 floats and a flag word, stored raw in files");
static_assert(offsetof(Matrix3, flags) == 48, "the flag word follows the 12 floats");
static_assert(std::is_trivially_copyable<Matrix3>::value, "Matrix3 is copied bit for bit");

inline int Matrix3::operator==(const Matrix3& o) const
{
    for (int r = 0; r < 4; r++) {
        if (m[r] != o.m[r])
            return 0;
    }
    return flags == o.flags;
}

inline Point3 operator*(const Point3& p, const Matrix3& a)
{
    return a.PointTransform(p);
}
inline Point3 VectorTransform(const Matrix3& a, const Point3& p)
{
    return a.VectorTransform(p);
}

// Stores the translation row, clears POS_IDENT and returns the row.  Shared
// with the program, which exports it.
TESSAL_PROGRAM_API inline Point3 SetMatrixTranslation(Matrix3& a, Point3 p)
{
    a.SetTrans(p);
    return a.m[3];
}

TESSAL_API Matrix3 Inverse(const Matrix3& a);
TESSAL_API Matrix3 TransMatrix(const Point3& p);
TESSAL_API Matrix3 RotateXMatrix(float angle);
TESSAL_API Matrix3 RotateYMatrix(float angle);
TESSAL_API Matrix3 RotateZMatrix(float angle);
TESSAL_API Matrix3 ScaleMatrix(const Point3& s);
// Right-handed rotation of angle radians about axis (need not be unit).
TESSAL_API Matrix3 RotAngleAxisMatrix(const Point3& axis, float angle);
// The transform m expressed in the frame xm: Inverse(xm) * m * xm.
TESSAL_API Matrix3 XFormMat(const Matrix3& xm, const Matrix3& m);
// A frame whose Z axis is the unit normal n (X and Y are arbitrary but
// stable), no translation.
TESSAL_API void SetMatrixFromNormal(const Point3& n, Matrix3& m);
// The arbitrary-axis frame of a Z axis: X is world Y x z when z is close to
// the world Z axis, else world Z x z.
TESSAL_API void ArbAxis(const Point3& z, Matrix3& m);
