// SkinEngine, the one class of the server: deforms client points by weighted
// bones and curve bones.  The engine copies none of the client's per-point
// arrays; it reads them through (base, stride) pairs when a point is mapped.
#pragma once

#include "ConnectionPoint.h"

#include "KIVComponentsIdl.h"

#include <baskel/Tab.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <cstdint>

namespace skin {

// Bone flag bit that marks a curve (spline) bone; the only one read here.
constexpr uint32_t kCurveBoneFlag = 4;

struct SkinBone {
    Matrix3 combined; // InitTM * Inverse(initial) * current * Inverse(InitTM), when valid
    Matrix3 initial;
    Matrix3 current;
    uint32_t flags;
    int cacheValid;
    // A curve bone's frame, Inverse(InitTM * Inverse(current)), when
    // frameValid; cleared by a change of the current matrix or of InitTM.
    Matrix3 frame;
    int frameValid;
};

// One client array: element k lies at base + k * stride.
struct StridedArray {
    const unsigned char* base;
    unsigned stride;
};

struct SkinPoint {
    int numData;
    StridedArray boneIndices; // int
    StridedArray weights;     // float
    StridedArray subCurves;   // int
    StridedArray subSegments; // int
    StridedArray distances;   // float
    StridedArray tangents;    // Point3, bind time, the curve bone's frame
    StridedArray curvePoints; // Point3, bind time, the curve bone's frame
};

class SkinEngine : public ISkinEngine, public IConnectionPointContainer {
  public:
    static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv);

    // IUnknown, delegated to the outer object when aggregated.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // ISkinEngine: every method answers S_OK; caller errors are reported
    // through assert1 and the offending entry is skipped.
    STDMETHODIMP SetNumPoints(int numPoints) override;
    STDMETHODIMP SetNumBones(int numBones) override;
    STDMETHODIMP SetPointData(int pointIdx, int numData, unsigned int b_stride, int* BoneIndexArray,
                              unsigned int w_stride, float* WeightArray, unsigned int sci_stride, int* SubCurveIdxArray,
                              unsigned int ssi_stride, int* SubSegIdxArray, unsigned int ssd_stride,
                              float* SubSegDistArray, unsigned int t_stride, float* TangentsArray,
                              unsigned int op_stride, float* OPointsArray) override;
    STDMETHODIMP SetInitBoneTM(int boneIdx, float* InitTM) override;
    STDMETHODIMP SetBoneTM(int boneIdx, float* currentTM) override;
    STDMETHODIMP MapPoint(int idx, float* pin, float* pout) override;
    STDMETHODIMP SetInitTM(float* InitTM) override;
    STDMETHODIMP SetBoneFlags(int boneIdx, unsigned int flags) override;

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

  private:
    // The non-delegating IUnknown: owns the reference count.
    class Inner : public IUnknown {
      public:
        explicit Inner(SkinEngine* engine) : m_engine(engine) {}
        virtual ~Inner() = default;
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

      private:
        SkinEngine* m_engine;
    };

    explicit SkinEngine(IUnknown* outer);
    virtual ~SkinEngine();
    SkinEngine(const SkinEngine&) = delete;
    SkinEngine& operator=(const SkinEngine&) = delete;

    // Point mapping (SkinMapping.cpp).
    const Matrix3& GetSkinBoneMatrix(SkinBone& bone);
    Point3 MapSingle(const SkinPoint& point, const Point3& p);
    inline Point3 MapBlended(const SkinPoint& point, const Point3& p); // MapPoint's, inlined
    Point3 MapBlendedChecked(const SkinPoint& point, const Point3& p);
    Point3 ApplyCurveEntries(const SkinPoint& point, Point3 sum);
    inline bool ReadEntry(const SkinPoint& point, int entry, int* boneIdx, float* weight); // SkinChecks.h
    bool IsCurveBone(int boneIdx);

    // Curve correction and events (CurveDeformation.cpp).
    Point3 ApplyCurveDeformation(const SkinPoint& point, int entry, const Point3& p);
    const Matrix3& GetCurveFrame(SkinBone& bone);
    HRESULT FireCurveEvent(bool tangent, int boneId, int curveId, int segId, float distance, Point3* out);

    Inner m_inner;
    IUnknown* m_outer; // the outer object, or m_inner when not aggregated
    LONG m_refs = 1;
    Tab<SkinBone> m_bones;
    Tab<SkinPoint> m_points;
    Matrix3 m_initTM;
    ConnectionPoint m_eventPoint;
};

} // namespace skin
