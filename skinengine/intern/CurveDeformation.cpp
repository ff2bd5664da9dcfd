// Curve-bone correction: the point follows the change of the curve's shape,
// which the client reports through _ISkinEngineEvents.
#include "SkinChecks.h"
#include "SkinEngine.h"

#include <cmath>

namespace skin {

// A cross product shorter than this gives no usable turning axis
// (parallel or opposite tangents).
constexpr float kMinAxisLength = 1e-12f;

HRESULT SkinEngine::FireCurveEvent(bool tangent, int boneId, int curveId, int segId, float distance, Point3* out)
{
    // Sinks connected after the event started are not called for it; sinks
    // may connect and disconnect freely from inside their handlers.
    const DWORD last = m_eventPoint.LastCookie();
    HRESULT result = E_FAIL;
    DWORD cookie = 0;
    IUnknown* unknown = nullptr;
    while (cookie < last && m_eventPoint.NextSink(cookie, &unknown, &cookie) && cookie <= last) {
        if (!unknown)
            continue;
        auto* sink = static_cast<_ISkinEngineEvents*>(unknown);
        float* pPoint = &out->x;
        try {
            result = tangent ? sink->GetTangentPiece3D(boneId, curveId, segId, distance, pPoint)
                             : sink->GetInterpCurvePiece3D(boneId, curveId, segId, distance, pPoint);
        } catch (...) {
            result = E_UNEXPECTED;
        }
        m_eventPoint.ReleaseSink(unknown);
        unknown = nullptr;
    }
    if (unknown)
        m_eventPoint.ReleaseSink(unknown);
    return result;
}

// The curve bone's own frame, as the bone stands now, in object space:
// computed once after each change of the bone's current matrix or of
// InitTM, not for every corrected entry.
const Matrix3& SkinEngine::GetCurveFrame(SkinBone& bone)
{
    if (bone.frameValid)
        return bone.frame;
    bone.frame = Inverse(m_initTM * Inverse(bone.current));
    bone.frameValid = 1;
    return bone.frame;
}

Point3 SkinEngine::ApplyCurveDeformation(const SkinPoint& point, int entry, const Point3& p)
{
    int b = 0;
    float w = 0.0f;
    if (!ReadEntry(point, entry, &b, &w))
        return p;
    const StridedArray* needed[] = {&point.subCurves, &point.subSegments, &point.distances, &point.tangents,
                                    &point.curvePoints};
    for (const StridedArray* array : needed) {
        if (!CheckArray(array->base))
            return p;
    }
    const int curveId = ReadStrided<int>(point.subCurves, entry);
    const int segId = ReadStrided<int>(point.subSegments, entry);
    const float distance = ReadStrided<float>(point.distances, entry);

    // A copy: a sink may move the bone from inside its handler.
    const Matrix3 frame = GetCurveFrame(m_bones[b]);

    Point3 c(0.0f, 0.0f, 0.0f);
    if (FireCurveEvent(false, b, curveId, segId, distance, &c) != S_OK)
        return p;
    c = c * frame;
    Point3 t(0.0f, 0.0f, 0.0f);
    if (FireCurveEvent(true, b, curveId, segId, distance, &t) != S_OK)
        return p;
    t = VectorTransform(frame, t);
    const Point3 bindPoint = ReadStrided<Point3>(point.curvePoints, entry) * frame;
    Point3 t0 = VectorTransform(frame, ReadStrided<Point3>(point.tangents, entry));
    t0 = Normalize(t0);
    t = Normalize(t);

    Point3 turned = p;
    const Point3 cross = CrossProd(t0, t);
    // Identical tangents give no turn; so do opposite ones, whose axis is
    // undefined: only the weighted displacement applies then.
    const float sine = Length(cross);
    if (t0 != t && sine > kMinAxisLength) {
        // The angle from its sine and cosine together: an arc cosine of a
        // dot product near 1 magnifies its last bit (about 3e-4 radians for
        // tangents one bit apart), and x87 and SSE round that bit apart.
        const float angle = static_cast<float>(std::atan2(static_cast<double>(sine), static_cast<double>(t0 % t))) * w;
        const Matrix3 turn = RotAngleAxisMatrix(Normalize(cross), angle);
        turned = (p - bindPoint) * turn + bindPoint;
    }
    return turned + (c - bindPoint) * w;
}

} // namespace skin
