/*
 * Converts rotations between quaternions, matrices, angle and axis, and Euler angles, and builds
 * scalings along rotated axes. Everything follows the row-vector order of Matrix3: in a * b the
 * rotation a applies first, so RotateMatrix(a * b) matches RotateMatrix(a) * RotateMatrix(b). The
 * matrix is the common ground: Rotate, TransformQuat, QuatToEuler and ScaleValueMatrix go through
 * RotateMatrix, and the Quat constructor leads back. MakeMatrix does not normalize, so these paths
 * expect a unit quaternion.
 */
#include <tessal/Quat.h>

#include <cmath>

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// Below this cosine of the middle Euler angle the first and last angles are
// no longer told apart from float rows (gimbal lock): all goes in the first.
constexpr double kGimbalCosine = 1e-3;

// The Hamilton product h = a (x) b: b's rotation applies first in the
// column-vector sense.
Quat Hamilton(const Quat& a, const Quat& b)
{
    return Quat(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// Column-vector element R[i][j] of a row-vector matrix is m[j][i].
double R(const Matrix3& m, int i, int j)
{
    return m.m[j][i];
}

} // namespace

Quat::Quat(const Matrix3& src)
{
    // Work on a copy without scale so that scaled frames still give their
    // rotation.
    Matrix3 m = src;
    m.NoScale();
    // The trace is 4w² - 1 for a unit quaternion. When it is positive, w is large enough to divide
    // by; otherwise the largest diagonal element picks the largest of x, y and z as divisor. A
    // half turn about X has the diagonal 1, -1, -1, so s is 4 and qx is 1.
    const double trace = R(m, 0, 0) + R(m, 1, 1) + R(m, 2, 2);
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        const double s = 0.5 / std::sqrt(trace + 1.0);
        qw = 0.25 / s;
        qx = (R(m, 2, 1) - R(m, 1, 2)) * s;
        qy = (R(m, 0, 2) - R(m, 2, 0)) * s;
        qz = (R(m, 1, 0) - R(m, 0, 1)) * s;
    } else if (R(m, 0, 0) > R(m, 1, 1) && R(m, 0, 0) > R(m, 2, 2)) {
        const double s = 2.0 * std::sqrt(1.0 + R(m, 0, 0) - R(m, 1, 1) - R(m, 2, 2));
        qw = (R(m, 2, 1) - R(m, 1, 2)) / s;
        qx = 0.25 * s;
        qy = (R(m, 0, 1) + R(m, 1, 0)) / s;
        qz = (R(m, 0, 2) + R(m, 2, 0)) / s;
    } else if (R(m, 1, 1) > R(m, 2, 2)) {
        const double s = 2.0 * std::sqrt(1.0 + R(m, 1, 1) - R(m, 0, 0) - R(m, 2, 2));
        qw = (R(m, 0, 2) - R(m, 2, 0)) / s;
        qx = (R(m, 0, 1) + R(m, 1, 0)) / s;
        qy = 0.25 * s;
        qz = (R(m, 1, 2) + R(m, 2, 1)) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + R(m, 2, 2) - R(m, 0, 0) - R(m, 1, 1));
        qw = (R(m, 1, 0) - R(m, 0, 1)) / s;
        qx = (R(m, 0, 2) + R(m, 2, 0)) / s;
        qy = (R(m, 1, 2) + R(m, 2, 1)) / s;
        qz = 0.25 * s;
    }
    x = static_cast<float>(qx);
    y = static_cast<float>(qy);
    z = static_cast<float>(qz);
    w = static_cast<float>(qw);
    Normalize();
}

Quat::Quat(const AngAxis& aa)
{
    *this = QFromAngAxis(aa.angle, aa.axis);
}

Quat Quat::operator*(const Quat& b) const
{
    // The operands are swapped because Hamilton applies its second argument first.
    return Hamilton(b, *this);
}

Quat Quat::operator/(const Quat& b) const
{
    // Applies this rotation, then undoes b, so (a * b) / b gives a again.
    return *this * b.Inverse();
}

Quat& Quat::Normalize()
{
    const float len = Length();
    if (len == 0.0f) {
        Identity();
        return *this;
    }
    x /= len;
    y /= len;
    z /= len;
    w /= len;
    return *this;
}

Quat Quat::Conjugate() const
{
    return Quat(-x, -y, -z, w);
}

Quat Quat::Inverse() const
{
    // This is the squared length, so non-unit quaternions invert too: w = 2 alone gives 4, and 2 /
    // 4 = 0.5.
    const float norm = x * x + y * y + z * z + w * w;
    if (norm == 0.0f)
        return Quat();
    return Quat(-x / norm, -y / norm, -z / norm, w / norm);
}

void Quat::MakeMatrix(Matrix3& m) const
{
    const double xx = x * x, yy = y * y, zz = z * z;
    const double xy = x * y, xz = x * z, yz = y * z;
    const double wx = w * x, wy = w * y, wz = w * z;
    // Rows are the columns of the column-vector rotation matrix.
    m.m[0] = Point3(1.0 - 2.0 * (yy + zz), 2.0 * (xy + wz), 2.0 * (xz - wy));
    m.m[1] = Point3(2.0 * (xy - wz), 1.0 - 2.0 * (xx + zz), 2.0 * (yz + wx));
    m.m[2] = Point3(2.0 * (xz + wy), 2.0 * (yz - wx), 1.0 - 2.0 * (xx + yy));
    m.m[3] = Point3(0.0f, 0.0f, 0.0f);
    // The flags are known without ValidateFlags: the translation is zero and the rows of a unit
    // quaternion are unit length and perpendicular. Only ROT_IDENT depends on the value.
    m.flags = IsIdentity() ? MAT_IDENT : (POS_IDENT | SCL_IDENT);
}

Point3 Quat::Rotate(const Point3& p) const
{
    return p * RotateMatrix(*this);
}

AngAxis::AngAxis(const Quat& q)
{
    AngAxisFromQ(q, &angle, axis);
}

int AngAxis::GetNumRevs() const
{
    // The cast truncates toward zero: 7 radians is 1 turn, -7 is -1.
    return static_cast<int>(angle / kTwoPi);
}

void AngAxis::SetNumRevs(int revs)
{
    // Keeps the part of the angle within one turn: 7 radians set to 2 turns becomes 0.717 + 12.566
    // = 13.283.
    angle = static_cast<float>(std::fmod(static_cast<double>(angle), kTwoPi) + revs * kTwoPi);
}

Quat Inverse(const Quat& q)
{
    return q.Inverse();
}

Matrix3 RotateMatrix(const Quat& q)
{
    Matrix3 m;
    q.MakeMatrix(m);
    return m;
}

Quat QFromAngAxis(float angle, const Point3& axis)
{
    const Point3 a = axis.Normalize();
    if (a == Point3(0.0f, 0.0f, 0.0f))
        return Quat();
    // A quarter turn about Z has the half angle 0.785, giving z = w = 0.707.
    const double half = angle * 0.5;
    const double s = std::sin(half);
    return Quat(static_cast<float>(a.x * s), static_cast<float>(a.y * s), static_cast<float>(a.z * s),
                static_cast<float>(std::cos(half)));
}

void AngAxisFromQ(const Quat& src, float* angle, Point3& axis)
{
    Quat q = src;
    q.Normalize();
    const double s =
        std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y + static_cast<double>(q.z) * q.z);
    // With almost no vector part there is no axis to recover, and dividing by s would fail; Z
    // stands in. Otherwise the angle lies between 0 and a full turn, so a negative angle comes
    // back positive about the opposite axis.
    if (s < 1e-12) {
        *angle = 0.0f;
        axis = Point3(0.0f, 0.0f, 1.0f);
        return;
    }
    *angle = static_cast<float>(2.0 * std::atan2(s, static_cast<double>(q.w)));
    axis = Point3(q.x / s, q.y / s, q.z / s);
}

Quat TransformQuat(const Matrix3& m, const Quat& q)
{
    Matrix3 frame = m;
    frame.NoTrans();
    // Uneven scale left in the frame would shear the product, which would then be no rotation.
    frame.NoScale();
    return Quat(XFormMat(frame, RotateMatrix(q)));
}

void QuatToEuler(const Quat& q, float* ang)
{
    const Matrix3 m = RotateMatrix(q);
    // m = Rx(a) * Ry(b) * Rz(c): m[0][2] = -sin(b), m[1][2] = sin(a)cos(b),
    // m[2][2] = cos(a)cos(b), m[0][1] = cos(b)sin(c), m[0][0] = cos(b)cos(c).
    const double cb =
        std::sqrt(static_cast<double>(m.m[0][0]) * m.m[0][0] + static_cast<double>(m.m[0][1]) * m.m[0][1]);
    const double b = std::atan2(-static_cast<double>(m.m[0][2]), cb);
    double a, c;
    // The limit is reached when b is within about 0.06 degrees of a quarter turn.
    if (cb > kGimbalCosine) {
        a = std::atan2(m.m[1][2], m.m[2][2]);
        c = std::atan2(m.m[0][1], m.m[0][0]);
    } else {
        // Gimbal lock: only a - c (or a + c) is defined; put it all in a.
        a = std::atan2(-m.m[2][1], m.m[1][1]);
        c = 0.0;
    }
    ang[0] = static_cast<float>(a);
    ang[1] = static_cast<float>(b);
    ang[2] = static_cast<float>(c);
}

void EulerToQuat(const float* ang, Quat& q)
{
    // Same order as QuatToEuler, X first. A round trip keeps the rotation but not always the
    // angles, since b comes back within a quarter turn of zero.
    q = Quat(RotateXMatrix(ang[0]) * RotateYMatrix(ang[1]) * RotateZMatrix(ang[2]));
}

Matrix3 ScaleValueMatrix(const ScaleValue& v)
{
    const Matrix3 axes = RotateMatrix(v.q);
    // Turns a point into the scale axes, scales it and turns it back. With q a quarter turn about
    // Z and s = (2, 1, 1), world Y is what doubles.
    return Inverse(axes) * ScaleMatrix(v.s) * axes;
}

void ApplyScaling(Matrix3& m, const ScaleValue& v)
{
    // Multiplying on the left scales before m applies, so the translation row of m is unchanged.
    m = ScaleValueMatrix(v) * m;
    m.ValidateFlags();
}
