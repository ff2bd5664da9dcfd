/*
 * Builds, combines and inverts affine transforms kept as three axis rows plus a translation row,
 * with points multiplied from the left, so in a * b the transform a acts first. Alongside the
 * numbers, flags records which parts are known to be identity. Products combine the flags of both
 * factors, the editing methods adjust single bits, and ValidateFlags works them out afresh from
 * the numbers. Code that writes rows directly has to set the flags itself or call ValidateFlags.
 */
#include <tessal/Matrix3.h>

#include <baskel/Assert.h>

#include <cmath>

namespace {

// Below this absolute determinant a matrix counts as singular.
constexpr double kSingularDeterminant = 1e-30;

Matrix3 RotationAbout(int axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix3 r(TRUE);
    // The other two axes in cyclic order: for axis 2 these are x and y, so a quarter turn takes
    // (1, 0, 0) to (0, 1, 0).
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    // Row vectors: axis a turns toward axis b for a positive angle.
    r.m[a][a] = c;
    r.m[a][b] = s;
    r.m[b][a] = -s;
    r.m[b][b] = c;
    r.flags = POS_IDENT | SCL_IDENT;
    return r;
}

DWORD ClearedFor(DWORD flags, const Matrix3& applied)
{
    // A product keeps an identity bit only when both factors have it.
    return flags & applied.flags;
}

} // namespace

// Compares each element by absolute difference, translation included; flags play no part.
int Matrix3::Equals(const Matrix3& o, float eps) const
{
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 3; c++) {
            if (std::fabs(m[r][c] - o.m[r][c]) > eps)
                return 0;
        }
    }
    return 1;
}

void Matrix3::IdentityMatrix()
{
    m[0] = Point3(1.0f, 0.0f, 0.0f);
    m[1] = Point3(0.0f, 1.0f, 0.0f);
    m[2] = Point3(0.0f, 0.0f, 1.0f);
    m[3] = Point3(0.0f, 0.0f, 0.0f);
    flags = MAT_IDENT;
}

void Matrix3::Zero()
{
    for (Point3& row : m)
        row = Point3(0.0f, 0.0f, 0.0f);
    flags = 0;
}

void Matrix3::ValidateFlags()
{
    // Unit, mutually perpendicular axes (within float rounding) are an
    // identity scale: a pure rotation keeps SCL_IDENT.
    constexpr float kUnitTolerance = 1e-6f;
    // Starts from nothing, so bits left by earlier edits cannot survive.
    flags = 0;
    if (m[3] == Point3(0.0f, 0.0f, 0.0f))
        flags |= POS_IDENT;
    // The rotation test is exact and ignores size: diag(2, 2, 2) counts as unrotated. Positive
    // diagonals are required because diag(-1, -1, 1) is a half turn about z.
    bool offDiagonalZero = true;
    bool diagonalPositive = true;
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            if (r == c)
                diagonalPositive = diagonalPositive && m[r][c] > 0.0f;
            else
                offDiagonalZero = offDiagonalZero && m[r][c] == 0.0f;
        }
    }
    if (offDiagonalZero && diagonalPositive)
        flags |= ROT_IDENT;
    bool orthonormal = true;
    for (int r = 0; r < 3; r++) {
        orthonormal = orthonormal && std::fabs(m[r].LengthSquared() - 1.0f) <= kUnitTolerance;
        orthonormal = orthonormal && std::fabs(m[r] % m[(r + 1) % 3]) <= kUnitTolerance;
    }
    // A mirror also has unit, perpendicular rows; only its negative determinant tells it from a
    // rotation.
    if (orthonormal && Determinant3() > 0.0f)
        flags |= SCL_IDENT;
}

Matrix3 Matrix3::operator*(const Matrix3& b) const
{
    Matrix3 r(FALSE);
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 3; j++) {
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
        }
    }
    // The translation row acts as a point, so it also picks up b's translation, unlike the three
    // axis rows.
    r.m[3] += b.m[3];
    r.flags = ClearedFor(flags, b);
    return r;
}

Matrix3 Matrix3::operator+(const Matrix3& b) const
{
    Matrix3 r(FALSE);
    for (int i = 0; i < 4; i++)
        r.m[i] = m[i] + b.m[i];
    // Flags cannot be combined here as in a product: the sum of two identities has 2 on its
    // diagonal.
    r.ValidateFlags();
    return r;
}

Matrix3 Matrix3::operator-(const Matrix3& b) const
{
    Matrix3 r(FALSE);
    for (int i = 0; i < 4; i++)
        r.m[i] = m[i] - b.m[i];
    r.ValidateFlags();
    return r;
}

// The triple product of the axis rows; negative when the matrix mirrors.
float Matrix3::Determinant3() const
{
    return m[0] % (m[1] ^ m[2]);
}

// Divides the cofactors by the determinant, in double until the rows are stored. A singular matrix
// is reported through the assertion and becomes the identity, so callers always get a usable
// matrix but not an inverse.
void Matrix3::Invert()
{
    const double a00 = m[0].x, a01 = m[0].y, a02 = m[0].z;
    const double a10 = m[1].x, a11 = m[1].y, a12 = m[1].z;
    const double a20 = m[2].x, a21 = m[2].y, a22 = m[2].z;
    const double c00 = a11 * a22 - a12 * a21;
    const double c01 = a02 * a21 - a01 * a22;
    const double c02 = a01 * a12 - a02 * a11;
    const double det = a00 * c00 + a10 * c01 + a20 * c02;
    if (std::fabs(det) < kSingularDeterminant) {
        DbgAssert(!"singular matrix");
        IdentityMatrix();
        return;
    }
    const double k = 1.0 / det;
    Matrix3 r(FALSE);
    r.m[0] = Point3(c00 * k, c01 * k, c02 * k);
    r.m[1] = Point3((a12 * a20 - a10 * a22) * k, (a00 * a22 - a02 * a20) * k, (a02 * a10 - a00 * a12) * k);
    r.m[2] = Point3((a10 * a21 - a11 * a20) * k, (a01 * a20 - a00 * a21) * k, (a00 * a11 - a01 * a10) * k);
    // Needs the three inverted rows above. The old shift is taken back through them: scale 2 with
    // translation (4, 0, 0) inverts to scale 0.5 with translation (-2, 0, 0).
    r.m[3] = -r.VectorTransform(m[3]);
    // The inverse of an identity translation, rotation or scale is again an identity, so the bits
    // carry over.
    r.flags = flags;
    *this = r;
}

// For directions: the translation row is left out.
Point3 Matrix3::VectorTransform(const Point3& p) const
{
    return Point3(p.x * m[0].x + p.y * m[1].x + p.z * m[2].x, p.x * m[0].y + p.y * m[1].y + p.z * m[2].y,
                  p.x * m[0].z + p.y * m[1].z + p.z * m[2].z);
}

Point3 Matrix3::PointTransform(const Point3& p) const
{
    return VectorTransform(p) + m[3];
}

void Matrix3::Translate(const Point3& p)
{
    m[3] += p;
    flags &= ~POS_IDENT;
}

void Matrix3::PreTranslate(const Point3& p)
{
    // The shift happens before the existing transform, so it passes through the linear part first:
    // under scale 2, (1, 0, 0) moves the result by 2.
    m[3] += VectorTransform(p);
    flags &= ~POS_IDENT;
}

void Matrix3::RotateX(float angle)
{
    *this = *this * RotationAbout(0, angle);
    // Cleared whatever the angle, so after a turn by 0 the bit is off although the matrix is
    // unchanged; a clear bit means not known to be identity.
    flags &= ~ROT_IDENT;
}

void Matrix3::RotateY(float angle)
{
    *this = *this * RotationAbout(1, angle);
    flags &= ~ROT_IDENT;
}

void Matrix3::RotateZ(float angle)
{
    *this = *this * RotationAbout(2, angle);
    flags &= ~ROT_IDENT;
}

// The turn comes before the existing transform, so the translation row keeps its value, whereas
// RotateX turns it too.
void Matrix3::PreRotateX(float angle)
{
    *this = RotationAbout(0, angle) * *this;
    flags &= ~ROT_IDENT;
}

void Matrix3::PreRotateY(float angle)
{
    *this = RotationAbout(1, angle) * *this;
    flags &= ~ROT_IDENT;
}

void Matrix3::PreRotateZ(float angle)
{
    *this = RotationAbout(2, angle) * *this;
    flags &= ~ROT_IDENT;
}

void Matrix3::Scale(const Point3& s, BOOL trans)
{
    // Multiplies columns, scaling along the output axes; PreScale multiplies whole rows, scaling
    // along the matrix's own axes.
    for (int i = 0; i < 3; i++)
        m[i] *= s;
    if (trans) {
        m[3] *= s;
    }
    flags &= ~SCL_IDENT;
}

void Matrix3::PreScale(const Point3& s, BOOL trans)
{
    for (int i = 0; i < 3; i++)
        m[i] *= s[i];
    if (trans)
        m[3] *= s;
    flags &= ~SCL_IDENT;
}

void Matrix3::NoTrans()
{
    m[3] = Point3(0.0f, 0.0f, 0.0f);
    flags |= POS_IDENT;
}

void Matrix3::NoRot()
{
    // The lengths must be read before the rows are replaced. They are not negative, so any
    // mirroring is lost with the rotation.
    const float sx = m[0].Length();
    const float sy = m[1].Length();
    const float sz = m[2].Length();
    m[0] = Point3(sx, 0.0f, 0.0f);
    m[1] = Point3(0.0f, sy, 0.0f);
    m[2] = Point3(0.0f, 0.0f, sz);
    flags |= ROT_IDENT;
}

void Matrix3::NoScale()
{
    for (int i = 0; i < 3; i++)
        m[i] = m[i].Normalize();
    flags |= SCL_IDENT;
}

// Row 0 keeps its direction and length; row 1 loses its part along row 0, and row 2 is rebuilt
// perpendicular to both. Rows 1 and 2 get their old lengths back: with row 0 (1, 0, 0), row 1 (1,
// 1, 0) becomes (0, 1.414, 0).
void Matrix3::Orthogonalize()
{
    const float len1 = m[1].Length();
    const float len2 = m[2].Length();
    const Point3 x = m[0].Normalize();
    Point3 y = (m[1] - x * (m[1] % x)).Normalize();
    Point3 z = (x ^ y).Normalize();
    // Keeps row 2 on its original side, so a mirrored matrix stays mirrored.
    if (m[2] % z < 0.0f)
        z = -z;
    m[1] = y * len1;
    m[2] = z * len2;
}

Matrix3 Inverse(const Matrix3& a)
{
    Matrix3 r = a;
    r.Invert();
    return r;
}

Matrix3 TransMatrix(const Point3& p)
{
    Matrix3 r(TRUE);
    r.SetTrans(p);
    return r;
}

Matrix3 RotateXMatrix(float angle)
{
    Matrix3 r = RotationAbout(0, angle);
    r.flags &= ~ROT_IDENT;
    return r;
}

Matrix3 RotateYMatrix(float angle)
{
    Matrix3 r = RotationAbout(1, angle);
    r.flags &= ~ROT_IDENT;
    return r;
}

Matrix3 RotateZMatrix(float angle)
{
    Matrix3 r = RotationAbout(2, angle);
    r.flags &= ~ROT_IDENT;
    return r;
}

Matrix3 ScaleMatrix(const Point3& s)
{
    Matrix3 r(TRUE);
    r.Scale(s);
    return r;
}

// The axis may have any nonzero length. About (0, 0, 1) the rows match RotateZMatrix, so both turn
// the same way.
Matrix3 RotAngleAxisMatrix(const Point3& axis, float angle)
{
    const Point3 a = axis.Normalize();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    Matrix3 r(TRUE);
    // Row vectors: the transpose of the usual column-vector rotation.
    r.m[0] = Point3(t * a.x * a.x + c, t * a.x * a.y + s * a.z, t * a.x * a.z - s * a.y);
    r.m[1] = Point3(t * a.x * a.y - s * a.z, t * a.y * a.y + c, t * a.y * a.z + s * a.x);
    r.m[2] = Point3(t * a.x * a.z + s * a.y, t * a.y * a.z - s * a.x, t * a.z * a.z + c);
    r.flags = POS_IDENT | SCL_IDENT;
    return r;
}

Matrix3 XFormMat(const Matrix3& xm, const Matrix3& m)
{
    // Goes into xm's space, applies m there and comes back. With xm a translation by (5, 0, 0) and
    // m a rotation, the result turns about the point (5, 0, 0).
    return Inverse(xm) * m * xm;
}

// z must already have unit length, as it is stored unchanged as the third row. For (0, 0, 1) the
// result is the identity.
void ArbAxis(const Point3& z, Matrix3& m)
{
    // The classic threshold of the arbitrary-axis algorithm.
    constexpr float kNearPole = 1.0f / 64.0f;
    const Point3 worldY(0.0f, 1.0f, 0.0f);
    const Point3 worldZ(0.0f, 0.0f, 1.0f);
    // Close to either z pole the cross product with worldZ would nearly vanish and give no stable
    // x axis, so worldY takes its place.
    const bool nearZ = std::fabs(z.x) < kNearPole && std::fabs(z.y) < kNearPole;
    const Point3 x = ((nearZ ? worldY : worldZ) ^ z).Normalize();
    const Point3 y = (z ^ x).Normalize();
    m = Matrix3(x, y, z, Point3(0.0f, 0.0f, 0.0f));
}

void SetMatrixFromNormal(const Point3& n, Matrix3& m)
{
    // Normalised first, since both the stored row and the pole test depend on unit length.
    ArbAxis(n.Normalize(), m);
}
