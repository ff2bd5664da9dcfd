// Decomposition of affine transforms into translation, rotation and stretch.
#pragma once

#include <tessal/Quat.h>
#include <tessal/TessalExport.h>

// The parts of an affine transform M (row vectors):
//   M = Inverse(Mu) * ScaleMatrix(k * f) * Mu * Mq, then translated by t,
// where Mu and Mq are the rotation matrices of u and q.
struct AffineParts {
    Point3 t; // translation
    Quat q;   // essential rotation
    Quat u;   // stretch rotation (the axes of k)
    Point3 k; // stretch factors
    float f;  // sign of the determinant: -1 for a mirror, else 1
};

TESSAL_API void decomp_affine(const Matrix3& m, AffineParts* parts);
// Rebuilds the matrix of decomp_affine's parts.
TESSAL_API Matrix3 comp_affine(const AffineParts& parts);
// Splits a symmetric 3x3 part S into S = Inverse(Mq) * ScaleMatrix(s) * Mq.
TESSAL_API void SpectralDecomp(const Matrix3& m, Point3& s, Quat& q);
