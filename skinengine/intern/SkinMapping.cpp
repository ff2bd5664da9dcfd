// Point mapping: the weighted blend of bone motions.
#include "SkinChecks.h"
#include "SkinEngine.h"

#include <cstring>

namespace skin {

// Weights below this total leave a blended point where it was.
constexpr double kMinTotalWeight = 1e-5;

Matrix3 MatrixFromFloats(const float* m)
{
    Matrix3 tm;
    for (int row = 0; row < 4; ++row)
        tm.SetRow(row, Point3(m[row * 3], m[row * 3 + 1], m[row * 3 + 2]));
    tm.ValidateFlags();
    return tm;
}

// p * m: the operations of Matrix3::PointTransform in the same order (the
// three axis terms rounded to a point, then the translation added), so with
// SSE, and with x87 unoptimised, it gives the geometry library's bits.  An
// optimised x87 build may keep more bits between the steps here than across
// the library's call (a point apart by rounding only).  Inline here: it runs
// once per influence of every mapped point, and the library's is a call.
static inline Point3 TransformPoint(const Point3& p, const Matrix3& m)
{
    const Point3 axes(p.x * m.m[0].x + p.y * m.m[1].x + p.z * m.m[2].x,
                      p.x * m.m[0].y + p.y * m.m[1].y + p.z * m.m[2].y,
                      p.x * m.m[0].z + p.y * m.m[1].z + p.z * m.m[2].z);
    return axes + m.m[3];
}

// Where floats are computed on the x87 stack (32-bit builds), the sum of a
// blend would otherwise stay there from one entry to the next with more
// bits than a float: it is rounded to floats after every entry, as clients
// have always had it.
static inline void RoundToFloats(Point3& v)
{
#if defined(__i386__) && !defined(__SSE2_MATH__)
    asm("" : "+m"(v));
#else
    (void)v;
#endif
}

const Matrix3& SkinEngine::GetSkinBoneMatrix(SkinBone& bone)
{
    if (bone.cacheValid)
        return bone.combined;
    bone.combined = m_initTM * Inverse(bone.initial) * bone.current * Inverse(m_initTM);
    bone.cacheValid = 1;
    return bone.combined;
}

bool SkinEngine::IsCurveBone(int boneIdx)
{
    return (m_bones[boneIdx].flags & kCurveBoneFlag) != 0;
}

Point3 SkinEngine::MapSingle(const SkinPoint& point, const Point3& p)
{
    int b = 0;
    float w = 0.0f;
    if (!ReadEntry(point, 0, &b, &w))
        return p;
    const Point3 q = TransformPoint(p, GetSkinBoneMatrix(m_bones[b]));
    Point3 result = p + (q - p) * w;
    if (IsCurveBone(b) && w != 0.0f)
        result = ApplyCurveDeformation(point, 0, result);
    return result;
}

// Inlined into MapPoint, its one caller: the call, its frame and the point
// passed to it through memory and its own frame were paid per point.
[[gnu::always_inline]] inline Point3 SkinEngine::MapBlended(const SkinPoint& point, const Point3& p)
{
    // The point's two arrays and the bone table are looked up once per point
    // rather than once per entry; an entry whose bone lies outside the table
    // still gets the table's report, as the checked read gives it.
    const unsigned char* index = point.boneIndices.base;
    const unsigned char* weight = point.weights.base;
    if (!index || !weight)
        return MapBlendedChecked(point, p);
    const int count = point.numData;
    const unsigned indexStride = point.boneIndices.stride;
    const unsigned weightStride = point.weights.stride;
    const unsigned boneCount = static_cast<unsigned>(m_bones.Count());
    SkinBone* const bones = boneCount ? m_bones.Addr(0) : nullptr;
    Point3 sum(0.0f, 0.0f, 0.0f);
    double total = 0.0;
    // The second pass reads every entry again; it has work only for a
    // weighted curve bone (among the flags met), or to report again an
    // entry that failed its checks.  Most points have neither and are read
    // once.
    uint32_t flagsMet = 0;
    bool failedCheck = false;
    for (int j = 0; j < count; ++j, index += indexStride, weight += weightStride) {
        int b = 0;
        float w = 0.0f;
        std::memcpy(&b, index, sizeof b);
        std::memcpy(&w, weight, sizeof w);
        if (static_cast<unsigned>(b) >= boneCount) {
            m_bones.Addr(b);
            failedCheck = true;
            continue;
        }
        if (w == 0.0f)
            continue;
        SkinBone& bone = bones[b];
        // Not divided by the total: weights that do not add up to 1 pull
        // the point toward the origin, as clients have always seen.
        sum += TransformPoint(p, GetSkinBoneMatrix(bone)) * w;
        RoundToFloats(sum);
        total += w;
        flagsMet |= bone.flags;
    }
    if (failedCheck || (flagsMet & kCurveBoneFlag))
        sum = ApplyCurveEntries(point, sum);
    if (total > kMinTotalWeight)
        return sum;
    return p;
}

// The blend of a point with a missing array: every entry is read through
// the checks, each reporting.
Point3 SkinEngine::MapBlendedChecked(const SkinPoint& point, const Point3& p)
{
    for (int j = 0; j < point.numData; ++j) {
        int b = 0;
        float w = 0.0f;
        ReadEntry(point, j, &b, &w);
    }
    return ApplyCurveEntries(point, p);
}

// Each weighted curve entry in order corrects the output of the one before.
// The sum comes by value: the blend then keeps its own sum in registers.
Point3 SkinEngine::ApplyCurveEntries(const SkinPoint& point, Point3 sum)
{
    for (int i = 0; i < point.numData; ++i) {
        int b = 0;
        float w = 0.0f;
        if (ReadEntry(point, i, &b, &w) && w != 0.0f && IsCurveBone(b))
            sum = ApplyCurveDeformation(point, i, sum);
    }
    return sum;
}

STDMETHODIMP SkinEngine::MapPoint(int idx, float* pin, float* pout)
{
    if (!CheckArray(pin) || !CheckArray(pout))
        return S_OK;
    // Read once before anything is written: pin and pout may be one array.
    const Point3 p(pin[0], pin[1], pin[2]);
    Point3 result = p;
    const SkinPoint* point = m_points.Addr(idx);
    if (point && point->numData == 1)
        result = MapSingle(*point, p);
    else if (point && point->numData > 1)
        result = MapBlended(*point, p);
    pout[0] = result.x;
    pout[1] = result.y;
    pout[2] = result.z;
    return S_OK;
}

} // namespace skin
