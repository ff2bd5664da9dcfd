// Rotation arithmetic of the IK solver.  Turns are rotation vectors in
// world space: the direction is the axis (right-handed), the length the
// angle in radians.  Matrices follow the row-vector convention (p * M).
#pragma once

#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <cmath>

namespace ikmath {

// Below this a length or an angle counts as zero.
const float kTinyLength = 1e-6f;
const float kTinyAngle = 1e-7f;

inline bool IsFinite(const Point3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// target - current, keeping only the world components whose position bits
// (0x1 x, 0x2 y, 0x4 z) are set.
inline Point3 MaskedDelta(const Point3& current, const Point3& target, DWORD axes)
{
    const Point3 d = target - current;
    return Point3((axes & 0x1) ? d.x : 0.0f, (axes & 0x2) ? d.y : 0.0f, (axes & 0x4) ? d.z : 0.0f);
}

// Any unit vector perpendicular to the non-zero vector v.
inline Point3 Perpendicular(const Point3& v)
{
    const Point3 other = std::fabs(v.x) < 0.9f * v.Length() ? Point3(1.0f, 0.0f, 0.0f) : Point3(0.0f, 1.0f, 0.0f);
    return CrossProd(v, other).Normalize();
}

// The shortest turn that points `from` along `to`; zero when either is
// (nearly) zero.
inline Point3 SwingBetween(const Point3& from, const Point3& to)
{
    const float lenFrom = from.Length();
    const float lenTo = to.Length();
    if (!(lenFrom > kTinyLength) || !(lenTo > kTinyLength))
        return Point3(0.0f, 0.0f, 0.0f);
    const Point3 a = from / lenFrom;
    const Point3 b = to / lenTo;
    const Point3 cross = CrossProd(a, b);
    const float sine = cross.Length();
    const float angle = std::atan2(sine, DotProd(a, b));
    if (sine > kTinyLength)
        return cross * (angle / sine);
    if (DotProd(a, b) > 0.0f)
        return Point3(0.0f, 0.0f, 0.0f);
    return Perpendicular(a) * angle;
}

// The rotation part of m: its first three rows made unit length and
// orthogonal (a zero row falls back to the matching world axis).
inline void RotationRows(const Matrix3& m, Point3 rows[3])
{
    const Point3 world[3] = {Point3(1.0f, 0.0f, 0.0f), Point3(0.0f, 1.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f)};
    Point3 x = m.GetRow(0).Normalize();
    if (!(x.Length() > 0.5f))
        x = world[0];
    Point3 z = CrossProd(x, m.GetRow(1));
    if (!(z.Length() > kTinyLength))
        z = CrossProd(x, Perpendicular(x));
    z = z.Normalize();
    rows[0] = x;
    rows[1] = CrossProd(z, x);
    rows[2] = z;
}

// The turn r of the orthonormal rows-matrix m (p * m = p turned by r).
inline Point3 TurnOfRows(const Point3 rows[3])
{
    // In column form R = transpose(rows): R[i][j] = rows[j][i].
    const float trace = rows[0].x + rows[1].y + rows[2].z;
    float w;
    float v[3];
    if (trace > 0.0f) {
        const float s = 2.0f * std::sqrt(trace + 1.0f);
        w = 0.25f * s;
        v[0] = (rows[1].z - rows[2].y) / s;
        v[1] = (rows[2].x - rows[0].z) / s;
        v[2] = (rows[0].y - rows[1].x) / s;
    } else {
        const float diag[3] = {rows[0].x, rows[1].y, rows[2].z};
        int i = 0;
        if (diag[1] > diag[i])
            i = 1;
        if (diag[2] > diag[i])
            i = 2;
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        const float s = 2.0f * std::sqrt(std::fmax(0.0f, 1.0f + diag[i] - diag[j] - diag[k]));
        if (!(s > kTinyLength))
            return Point3(0.0f, 0.0f, 0.0f);
        // R[a][b] = rows[b][a]
        v[i] = 0.25f * s;
        v[j] = (rows[i][j] + rows[j][i]) / s;
        v[k] = (rows[i][k] + rows[k][i]) / s;
        w = (rows[j][k] - rows[k][j]) / s;
    }
    Point3 axis(v[0], v[1], v[2]);
    if (w < 0.0f) {
        axis = -axis;
        w = -w;
    }
    const float sine = axis.Length();
    if (!(sine > 0.0f))
        return Point3(0.0f, 0.0f, 0.0f);
    return axis * (2.0f * std::atan2(sine, w) / sine);
}

// The world turn that brings the orientation of `current` to that of
// `target` (scale and translation ignored).
inline Point3 OrientationError(const Matrix3& current, const Matrix3& target)
{
    Point3 c[3];
    Point3 g[3];
    RotationRows(current, c);
    RotationRows(target, g);
    // rows of transpose(c) * g: the world turn d with c * d = g.
    Point3 d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = Point3(c[0][i] * g[0].x + c[1][i] * g[1].x + c[2][i] * g[2].x,
                      c[0][i] * g[0].y + c[1][i] * g[1].y + c[2][i] * g[2].y,
                      c[0][i] * g[0].z + c[1][i] * g[1].z + c[2][i] * g[2].z);
    return TurnOfRows(d);
}

// `turn` without its parts about the local axes of `joint` whose rotation
// bits (0x8 x, 0x10 y, 0x20 z) are clear.
inline Point3 KeepAllowedAxes(const Point3& turn, const Matrix3& joint, DWORD axes)
{
    if ((axes & 0x38) == 0x38)
        return turn;
    Point3 local[3];
    RotationRows(joint, local);
    Point3 kept = turn;
    for (int i = 0; i < 3; ++i) {
        if (!(axes & (0x8u << i)))
            kept -= local[i] * DotProd(turn, local[i]);
    }
    return kept;
}

// The world transform that turns space by `turn` about `pivot`.
inline Matrix3 RotationAbout(const Point3& pivot, const Point3& turn)
{
    const float angle = turn.Length();
    const Point3 k = turn / angle;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Point3 rows[3];
    const Point3 basis[3] = {Point3(1.0f, 0.0f, 0.0f), Point3(0.0f, 1.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f)};
    for (int i = 0; i < 3; ++i)
        rows[i] = basis[i] * c + CrossProd(k, basis[i]) * s + k * (DotProd(k, basis[i]) * (1.0f - c));
    Matrix3 m(rows[0], rows[1], rows[2], Point3(0.0f, 0.0f, 0.0f));
    m.SetTrans(pivot - m.VectorTransform(pivot));
    return m;
}

} // namespace ikmath
