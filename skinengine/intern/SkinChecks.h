// Caller errors of the engine and reading the client's strided arrays.
// Reports go through the utility library's assertion routine with the
// sites clients have always seen: the table's line 117 for an index outside
// its table, line 37 of "utilities" for a missing array.
#pragma once

#include "SkinEngine.h"

#include <cstddef>
#include <cstring>

namespace skin {

// Reports a missing (null) client array.
void ReportMissingArray();

// False, after a report, when `base` is null.  Inline: MapPoint checks its
// two points on every call.
inline bool CheckArray(const void* base)
{
    if (base)
        return true;
    ReportMissingArray();
    return false;
}

// A negative table size, which is then taken as 0.
void ReportNegativeCount();

// A matrix as it crosses the interface: 12 floats, rows 0 to 3 of three.
Matrix3 MatrixFromFloats(const float* m);

// Element k of a client array (base checked by the caller).  Copied byte
// by byte: interleaved client records need not be aligned for T.
template <class T> T ReadStrided(const StridedArray& array, int k)
{
    T value;
    std::memcpy(&value, array.base + static_cast<ptrdiff_t>(k) * static_cast<ptrdiff_t>(array.stride), sizeof(T));
    return value;
}

// Reads entry `entry`'s bone index and weight; false (after a report) when
// an array is missing or the bone index lies outside the bone table.
// Inline: the blend reads every influence of every mapped point through it.
inline bool SkinEngine::ReadEntry(const SkinPoint& point, int entry, int* boneIdx, float* weight)
{
    if (!CheckArray(point.boneIndices.base) || !CheckArray(point.weights.base))
        return false;
    *boneIdx = ReadStrided<int>(point.boneIndices, entry);
    *weight = ReadStrided<float>(point.weights, entry);
    if (!m_bones.Addr(*boneIdx))
        return false;
    return true;
}

} // namespace skin
