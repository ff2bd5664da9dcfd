// Rotations: quaternions, angle-axis pairs, scale values and the Euler
// conversions.
//
// Conventions: a quaternion q = (axis * sin(a/2), cos(a/2)) is a
// right-handed rotation of a radians about the axis, the same rotation as
// RotAngleAxisMatrix(axis, a).  Products follow the matrices: the matrix of
// a * b is MakeMatrix(a) * MakeMatrix(b), so a applies first.
#pragma once

#include <tessal/Matrix3.h>
#include <tessal/TessalExport.h>

#include <cmath>
#include <type_traits>

class Quat;

class AngAxis {
  public:
    Point3 axis;
    float angle;

    AngAxis() : axis(0.0f, 0.0f, 1.0f), angle(0.0f) {}
    AngAxis(const Point3& a, float ang) : axis(a), angle(ang) {}
    TESSAL_API explicit AngAxis(const Quat& q);
    // Whole turns in the angle, truncated toward zero.
    TESSAL_API int GetNumRevs() const;
    TESSAL_API void SetNumRevs(int revs);
};

class Quat {
  public:
    float x, y, z, w;

    // The identity rotation.
    Quat() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    Quat(float X, float Y, float Z, float W) : x(X), y(Y), z(Z), w(W) {}
    TESSAL_API explicit Quat(const Matrix3& m);
    TESSAL_API explicit Quat(const AngAxis& aa);
    Quat(const Quat&) = default;
    Quat& operator=(const Quat&) = default;

    // Component-wise equality.
    int operator==(const Quat& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    int operator!=(const Quat& q) const { return !(*this == q); }
    float& operator[](int i) { return reinterpret_cast<float*>(this)[i]; }
    const float& operator[](int i) const { return reinterpret_cast<const float*>(this)[i]; }

    void Identity() { x = y = z = 0.0f, w = 1.0f; }
    BOOL IsIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    // The rotation a applies first, then b (see the conventions above).
    TESSAL_API Quat operator*(const Quat& b) const;
    Quat& operator*=(const Quat& b) { return *this = *this * b; }
    // q1 / q2 = q1 * Inverse(q2).
    TESSAL_API Quat operator/(const Quat& b) const;
    Quat operator-() const { return Quat(-x, -y, -z, -w); }
    Quat operator+(const Quat& b) const { return Quat(x + b.x, y + b.y, z + b.z, w + b.w); }
    Quat operator-(const Quat& b) const { return Quat(x - b.x, y - b.y, z - b.z, w - b.w); }
    float Length() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    // A zero quaternion becomes the identity.
    TESSAL_API Quat& Normalize();
    TESSAL_API Quat Inverse() const;
    TESSAL_API Quat Conjugate() const;
    // The rotation matrix (no translation) of this quaternion.
    TESSAL_API void MakeMatrix(Matrix3& m) const;
    TESSAL_API Point3 Rotate(const Point3& p) const;
};

static_assert(sizeof(Quat) == 16, "Quat is four floats");
static_assert(std::is_trivially_copyable<Quat>::value, "Quat is copied bit for bit");

// A scale along axes turned by a rotation.
class ScaleValue {
  public:
    Point3 s;
    Quat q;

    ScaleValue() : s(1.0f, 1.0f, 1.0f) {}
    explicit ScaleValue(const Point3& scale) : s(scale) {}
    ScaleValue(const Point3& scale, const Quat& axes) : s(scale), q(axes) {}
};

TESSAL_API Quat Inverse(const Quat& q);
TESSAL_API Matrix3 RotateMatrix(const Quat& q);
TESSAL_API Quat QFromAngAxis(float angle, const Point3& axis);
TESSAL_API void AngAxisFromQ(const Quat& q, float* angle, Point3& axis);
// The rotation q expressed in the frame m: the matrix XFormMat(m, q).
TESSAL_API Quat TransformQuat(const Matrix3& m, const Quat& q);
// Euler angles in radians, order XYZ: the matrix is
// RotateXMatrix(a[0]) * RotateYMatrix(a[1]) * RotateZMatrix(a[2]).
TESSAL_API void QuatToEuler(const Quat& q, float* ang);
TESSAL_API void EulerToQuat(const float* ang, Quat& q);
// The scaling matrix of v: Inverse(R) * ScaleMatrix(v.s) * R, R = v.q's.
TESSAL_API Matrix3 ScaleValueMatrix(const ScaleValue& v);
// Pre-multiplies m by the scaling of v (the scale happens in m's own frame).
TESSAL_API void ApplyScaling(Matrix3& m, const ScaleValue& v);
