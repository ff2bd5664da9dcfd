/*
 * Turns a matrix into a fixed block of bytes and back. Saving packs the rows and flags into one
 * buffer for a single write; loading reads the whole block, rebuilds a local matrix, checks its
 * flags against the values and only then assigns the result.
 */
#include <orvane/services/MatrixIO.h>

#include <cstring>

namespace {

const int kRows = 4;
const int kFloats = kRows * 3;
const ULONG kMatrixBytes = kFloats * 4 + 4;
const int kTransRow = 3;

void PutMatrixU32(BYTE* p, DWORD v)
{
    // Shifting makes the byte order independent of the machine: 0x3F800000 is stored as 00 00 80
    // 3F.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

DWORD GetMatrixU32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

DWORD FloatBits(float f)
{
    DWORD bits = 0;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

float BitsFloat(DWORD bits)
{
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

bool UpperIsIdentity(const Matrix3& tm)
{
    for (int r = 0; r < 3; ++r) {
        Point3 row = tm.GetRow(r);
        for (int c = 0; c < 3; ++c) {
            // The comparison is exact, so 0.999999 or a NaN on the diagonal means not identity.
            if (row[c] != (r == c ? 1.0f : 0.0f))
                return false;
        }
    }
    return true;
}

// Flags are cleared here and never added. A translation of (5, 0, 0) loses POS_IDENT; an upper
// part that differs loses both ROT_IDENT and SCL_IDENT, because rotation and scale are not told
// apart.
DWORD CheckedFlags(const Matrix3& tm, DWORD flags)
{
    flags &= MAT_IDENT;
    if (tm.GetRow(kTransRow) != Point3(0.0f, 0.0f, 0.0f))
        flags &= ~POS_IDENT;
    if (!UpperIsIdentity(tm))
        flags &= ~(ROT_IDENT | SCL_IDENT);
    return flags;
}

} // namespace

IOResult SaveMatrix3(ISave* isave, const Matrix3& tm)
{
    if (!isave)
        return IO_ERROR;
    BYTE bytes[kMatrixBytes];
    for (int r = 0; r < kRows; ++r) {
        Point3 row = tm.GetRow(r);
        for (int c = 0; c < 3; ++c)
            PutMatrixU32(bytes + 4 * (r * 3 + c), FloatBits(row[c]));
    }
    PutMatrixU32(bytes + 4 * kFloats, tm.GetIdentFlags());
    ULONG written = 0;
    IOResult res = isave->Write(bytes, kMatrixBytes, &written);
    // A short write fails even when Write itself answers IO_OK.
    return res == IO_OK && written == kMatrixBytes ? IO_OK : IO_ERROR;
}

IOResult LoadMatrix3(ILoad* iload, Matrix3& tm)
{
    if (!iload)
        return IO_ERROR;
    BYTE bytes[kMatrixBytes];
    ULONG got = 0;
    if (iload->Read(bytes, kMatrixBytes, &got) != IO_OK || got != kMatrixBytes)
        return IO_ERROR;
    Matrix3 loaded = tm;
    for (int r = 0; r < kRows; ++r) {
        const BYTE* p = bytes + 4 * r * 3;
        loaded.SetRow(
            r, Point3(BitsFloat(GetMatrixU32(p)), BitsFloat(GetMatrixU32(p + 4)), BitsFloat(GetMatrixU32(p + 8))));
    }
    // Must follow the row loop, because the check reads the loaded rows.
    loaded.SetIdentFlags(CheckedFlags(loaded, GetMatrixU32(bytes + 4 * kFloats)));
    tm = loaded;
    return IO_OK;
}
