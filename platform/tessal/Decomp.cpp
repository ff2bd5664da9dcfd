// Polar decomposition (Newton iteration X <- (X + X^-T) / 2) followed by a
// Jacobi eigen-decomposition of the symmetric stretch, in double precision.
#include <tessal/Decomp.h>

#include <cmath>

namespace {

// Both limits only bound the work; the loops normally stop earlier on their convergence tests.
constexpr int kMaxPolarSteps = 100;
constexpr int kMaxJacobiSweeps = 50;
constexpr double kPolarTolerance = 1e-12;
constexpr double kSingular = 1e-20;

struct M3d {
    double a[3][3];
};

// Takes the 3x3 part only; the translation row is left out.
M3d FromMatrix(const Matrix3& m)
{
    M3d r;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r.a[i][j] = m.m[i][j];
    return r;
}

Matrix3 ToMatrix(const M3d& m)
{
    Matrix3 r(TRUE);
    for (int i = 0; i < 3; i++)
        r.m[i] = Point3(m.a[i][0], m.a[i][1], m.a[i][2]);
    // The rows were written directly, so the identity flags have to be worked out again.
    r.ValidateFlags();
    return r;
}

double Det(const M3d& m)
{
    const auto& a = m.a;
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

M3d Mul(const M3d& x, const M3d& y)
{
    M3d r;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r.a[i][j] = x.a[i][0] * y.a[0][j] + x.a[i][1] * y.a[1][j] + x.a[i][2] * y.a[2][j];
    return r;
}

M3d Transpose(const M3d& m)
{
    M3d r;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r.a[i][j] = m.a[j][i];
    return r;
}

// The inverse transpose (the cofactor matrix over the determinant).
M3d InverseTranspose(const M3d& m, double det)
{
    M3d r;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            // Taking the other two rows and columns cyclically builds the cofactor's sign into the
            // index order, so no separate sign factor is needed.
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            r.a[i][j] = (m.a[i1][j1] * m.a[i2][j2] - m.a[i1][j2] * m.a[i2][j1]) / det;
        }
    }
    return r;
}

M3d Identity3()
{
    M3d r = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    return r;
}

// The orthogonal factor of a matrix with positive determinant.
M3d PolarRotation(const M3d& a)
{
    M3d x = a;
    for (int step = 0; step < kMaxPolarSteps; step++) {
        const double det = Det(x);
        // Too small a determinant cannot be divided by in the next step, so the iteration gives up
        // and answers no rotation.
        if (std::fabs(det) < kSingular)
            return Identity3();
        // Computed in full before x is overwritten below, because every cofactor mixes several
        // entries of x. For a uniform scale of 2 the diagonal runs 2, 1.25, 1.025 and on toward 1.
        const M3d it = InverseTranspose(x, det);
        double change = 0.0;
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 3; j++) {
                const double next = 0.5 * (x.a[i][j] + it.a[i][j]);
                change += std::fabs(next - x.a[i][j]);
                x.a[i][j] = next;
            }
        }
        if (change < kPolarTolerance)
            break;
    }
    return x;
}

// Jacobi rotations: s = v * diag(d) * v^T with the eigenvectors in the
// columns of v.
void Jacobi(M3d s, double d[3], M3d& v)
{
    v = Identity3();
    for (int sweep = 0; sweep < kMaxJacobiSweeps; sweep++) {
        const double off = std::fabs(s.a[0][1]) + std::fabs(s.a[0][2]) + std::fabs(s.a[1][2]);
        if (off < 1e-15)
            break;
        for (int p = 0; p < 2; p++) {
            for (int q = p + 1; q < 3; q++) {
                // The entry is already zero in effect, and theta would divide by it.
                if (std::fabs(s.a[p][q]) < 1e-300)
                    continue;
                const double theta = (s.a[q][q] - s.a[p][p]) / (2.0 * s.a[p][q]);
                // The smaller of the two possible tangents, so no turn exceeds 45 degrees. With
                // both diagonal entries 2 and the off-diagonal 1, theta is 0 and t is 1, and the
                // diagonal becomes 1 and 3.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double sn = t * c;
                M3d j = Identity3();
                j.a[p][p] = c;
                j.a[q][q] = c;
                j.a[p][q] = sn;
                j.a[q][p] = -sn;
                s = Mul(Mul(Transpose(j), s), j);
                // Each turn is gathered on the right so that column i of v stays paired with
                // diagonal entry i; the eigenvalues are not sorted.
                v = Mul(v, j);
            }
        }
    }
    for (int i = 0; i < 3; i++)
        d[i] = s.a[i][i];
}

// S = Mu^T * diag(k) * Mu with Mu a proper rotation (its rows are the
// eigenvectors).
void SpectralParts(const M3d& s, Point3& k, Quat& u)
{
    double d[3];
    M3d v;
    Jacobi(s, d, v);
    M3d mu = Transpose(v);
    // A quaternion cannot hold a mirror. Negating one eigenvector row turns the mirror into a
    // rotation and leaves S unchanged, since that row enters the product twice.
    if (Det(mu) < 0.0) {
        for (int j = 0; j < 3; j++)
            mu.a[2][j] = -mu.a[2][j];
    }
    k = Point3(d[0], d[1], d[2]);
    u = Quat(ToMatrix(mu));
}

} // namespace

// Negating all nine entries flips the sign of a 3x3 determinant, which the rotation step needs
// positive. For diag(-2, 3, 4) f is -1 and a becomes diag(2, -3, -4); the rotation is then diag(1,
// -1, -1) and k is (2, 3, 4). A null parts pointer does nothing.
void decomp_affine(const Matrix3& m, AffineParts* parts)
{
    if (!parts)
        return;
    parts->t = m.GetTrans();
    M3d a = FromMatrix(m);
    parts->f = Det(a) < 0.0 ? -1.0f : 1.0f;
    if (parts->f < 0.0f) {
        for (auto& row : a.a)
            for (double& v : row)
                v = -v;
    }
    // a = S * U with S symmetric and U a rotation.
    const M3d rot = PolarRotation(a);
    const M3d stretch = Mul(a, Transpose(rot));
    parts->q = Quat(ToMatrix(rot));
    SpectralParts(stretch, parts->k, parts->u);
}

Matrix3 comp_affine(const AffineParts& parts)
{
    const Matrix3 mu = RotateMatrix(parts.u);
    // Row vectors meet the factors left to right: into the stretch axes, scale, back out, then the
    // essential rotation. Only mu is inverted, so k may hold zeros.
    Matrix3 r = Inverse(mu) * ScaleMatrix(parts.k * parts.f) * mu * RotateMatrix(parts.q);
    // Set after the product so that the translation is neither scaled nor turned.
    r.SetTrans(parts.t);
    r.ValidateFlags();
    return r;
}

void SpectralDecomp(const Matrix3& m, Point3& s, Quat& q)
{
    M3d a = FromMatrix(m);
    // Only the symmetric part counts.
    for (int i = 0; i < 3; i++) {
        // Each mirrored pair is replaced by its mean, so 1 and 3 both become 2; the Jacobi step
        // reads only the upper entry of a pair when it picks a turn.
        for (int j = i + 1; j < 3; j++) {
            const double mean = 0.5 * (a.a[i][j] + a.a[j][i]);
            a.a[i][j] = a.a[j][i] = mean;
        }
    }
    SpectralParts(a, s, q);
}
