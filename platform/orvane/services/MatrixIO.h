// Matrix3 in scene files: 52 bytes, the four rows of three floats (the
// translation last) and then the 32-bit identity flag word, little-endian.
#pragma once

#include <orvane/SceneFile.h>

#include <tessal/Matrix3.h>

ORVANE_API IOResult SaveMatrix3(ISave* isave, const Matrix3& tm);
// Reads 52 bytes of the open chunk.  A short read answers IO_ERROR and
// leaves the matrix as it was.  Identity flags the values do not bear out
// are dropped, so damaged data can never claim a transform is the identity.
ORVANE_API IOResult LoadMatrix3(ILoad* iload, Matrix3& tm);
