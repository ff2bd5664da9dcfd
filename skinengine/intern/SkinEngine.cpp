// COM identity of SkinEngine and its setters.
#include "SkinEngine.h"

#include "Enumerators.h"
#include "Module.h"
#include "SkinChecks.h"

#include <new>

namespace skin {

// Builds an engine and returns the requested interface. The object starts with one reference; a
// successful query makes it two and the Release brings it back to one, owned by the caller. If the
// query fails, that same Release drops the count to zero and deletes the engine.
HRESULT SkinEngine::Create(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // An aggregated object must hand its outer the non-delegating IUnknown.
    if (outer && riid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    auto* engine = new (std::nothrow) SkinEngine(outer);
    if (!engine)
        return E_OUTOFMEMORY;
    HRESULT hr = engine->m_inner.QueryInterface(riid, ppv);
    engine->m_inner.Release();
    return hr;
}

// Members are initialised in declaration order, so m_outer is set before m_eventPoint receives it.
// Without an outer object, m_outer points at m_inner, and the delegating IUnknown methods need no
// special case.
SkinEngine::SkinEngine(IUnknown* outer) : m_inner(this), m_outer(outer ? outer : &m_inner), m_eventPoint(m_outer, this)
{
    // Rows are defined from the start, so a client that maps before
    // SetInitTM gets the identity rather than garbage.
    m_initTM.IdentityMatrix();
    ModuleAddRef();
}

SkinEngine::~SkinEngine()
{
    // The tables free their storage themselves.
    m_bones.SetCount(0);
    m_points.SetCount(0);
    // Pairs with ModuleAddRef in the constructor.
    ModuleRelease();
}

// The query that really looks up interfaces. Only this one returns the Inner itself for
// IID_IUnknown, which gives an aggregating outer object a pointer that does not lead back to it.
STDMETHODIMP SkinEngine::Inner::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown)
        *ppv = static_cast<IUnknown*>(this);
    else if (riid == IID_ISkinEngine)
        *ppv = static_cast<ISkinEngine*>(m_engine);
    else if (riid == IID_IConnectionPointContainer)
        *ppv = static_cast<IConnectionPointContainer*>(m_engine);
    else
        return E_NOINTERFACE;
    // Called through the returned pointer, so the count lands in the right place: Inner counts on
    // m_refs, while an engine interface goes through m_outer and so counts on the outer object
    // when aggregated.
    static_cast<IUnknown*>(*ppv)->AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) SkinEngine::Inner::AddRef()
{
    return InterlockedIncrement(&m_engine->m_refs);
}

STDMETHODIMP_(ULONG) SkinEngine::Inner::Release()
{
    // Deleting the engine also destroys this Inner, its member, so only the local refs is used
    // afterwards.
    LONG refs = InterlockedDecrement(&m_engine->m_refs);
    if (refs == 0)
        delete m_engine;
    return refs;
}

// With an outer object, the client gets whatever interfaces that object chooses to offer; without
// one, the call lands in Inner::QueryInterface.
STDMETHODIMP SkinEngine::QueryInterface(REFIID riid, void** ppv)
{
    return m_outer->QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) SkinEngine::AddRef()
{
    return m_outer->AddRef();
}

STDMETHODIMP_(ULONG) SkinEngine::Release()
{
    return m_outer->Release();
}

STDMETHODIMP SkinEngine::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    // The enumerator is created with one reference, which passes to the caller, so no AddRef
    // follows.
    auto* e = new (std::nothrow) PointEnumerator(std::vector<IConnectionPoint*>{&m_eventPoint});
    *ppEnum = e;
    return e ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP SkinEngine::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP)
{
    if (!ppCP)
        return E_POINTER;
    *ppCP = nullptr;
    // The engine has a single event source, so any other interface has no connection point.
    if (riid != IID__ISkinEngineEvents)
        return CONNECT_E_NOCONNECTION;
    *ppCP = &m_eventPoint;
    m_eventPoint.AddRef();
    return S_OK;
}

STDMETHODIMP SkinEngine::SetNumPoints(int numPoints)
{
    if (numPoints < 0) {
        ReportNegativeCount();
        numPoints = 0;
    }
    // New records come zeroed: numData 0 and no arrays.
    m_points.SetCount(numPoints);
    return S_OK;
}

// Resizes the bone table and sets up the added records only. Going from 2 to 5 bones initialises
// 2, 3 and 4; when shrinking, the loop does not run.
STDMETHODIMP SkinEngine::SetNumBones(int numBones)
{
    if (numBones < 0) {
        ReportNegativeCount();
        numBones = 0;
    }
    if (numBones == m_bones.Count())
        return S_OK;
    int old = m_bones.Count();
    m_bones.SetCount(numBones);
    for (int i = old; i < m_bones.Count(); ++i) {
        SkinBone& bone = m_bones[i];
        bone.combined.IdentityMatrix();
        bone.initial.IdentityMatrix();
        bone.current.IdentityMatrix();
        bone.flags = 0;
        // Marks both cached matrices as not yet computed, so they are built from the bone's
        // matrices on first use.
        bone.cacheValid = 0;
        bone.frame.IdentityMatrix();
        bone.frameValid = 0;
    }
    return S_OK;
}

// The stride counts bytes, not elements: with a stride of 12, element 2 starts 24 bytes after
// base.
static StridedArray Strided(const void* base, unsigned stride)
{
    return StridedArray{static_cast<const unsigned char*>(base), stride};
}

// Stores the pointers only, so the client must keep the arrays alive and in place while the point
// may still be mapped. Null arrays are accepted here and reported when an entry is read; the curve
// arrays are read only for curve correction.
STDMETHODIMP SkinEngine::SetPointData(int pointIdx, int numData, unsigned int b_stride, int* BoneIndexArray,
                                      unsigned int w_stride, float* WeightArray, unsigned int sci_stride,
                                      int* SubCurveIdxArray, unsigned int ssi_stride, int* SubSegIdxArray,
                                      unsigned int ssd_stride, float* SubSegDistArray, unsigned int t_stride,
                                      float* TangentsArray, unsigned int op_stride, float* OPointsArray)
{
    SkinPoint* point = m_points.Addr(pointIdx);
    if (!point)
        return S_OK;
    point->numData = numData;
    point->boneIndices = Strided(BoneIndexArray, b_stride);
    point->weights = Strided(WeightArray, w_stride);
    point->subCurves = Strided(SubCurveIdxArray, sci_stride);
    point->subSegments = Strided(SubSegIdxArray, ssi_stride);
    point->distances = Strided(SubSegDistArray, ssd_stride);
    point->tangents = Strided(TangentsArray, t_stride);
    point->curvePoints = Strided(OPointsArray, op_stride);
    return S_OK;
}

STDMETHODIMP SkinEngine::SetInitBoneTM(int boneIdx, float* InitTM)
{
    SkinBone* bone = m_bones.Addr(boneIdx);
    // A bad index ends the test before the array is checked, so one call reports one error at
    // most.
    if (!bone || !CheckArray(InitTM))
        return S_OK;
    bone->initial = MatrixFromFloats(InitTM);
    // The combined matrix depends on the initial matrix, but the curve frame does not, so
    // frameValid stays as it is.
    bone->cacheValid = 0;
    return S_OK;
}

STDMETHODIMP SkinEngine::SetBoneTM(int boneIdx, float* currentTM)
{
    SkinBone* bone = m_bones.Addr(boneIdx);
    if (!bone || !CheckArray(currentTM))
        return S_OK;
    bone->current = MatrixFromFloats(currentTM);
    bone->cacheValid = 0;
    // The current matrix enters both the combined matrix and the curve frame, so both must be
    // recomputed.
    bone->frameValid = 0;
    return S_OK;
}

STDMETHODIMP SkinEngine::SetInitTM(float* InitTM)
{
    // Cached bone matrices keep the old InitTM until their bone changes;
    // the curve frames, which clients always saw with the InitTM of the
    // moment, are recomputed.
    if (!CheckArray(InitTM))
        return S_OK;
    m_initTM = MatrixFromFloats(InitTM);
    for (int i = 0; i < m_bones.Count(); ++i)
        m_bones[i].frameValid = 0;
    return S_OK;
}

// Neither cached matrix depends on the flags, so no cache is cleared.
STDMETHODIMP SkinEngine::SetBoneFlags(int boneIdx, unsigned int flags)
{
    SkinBone* bone = m_bones.Addr(boneIdx);
    if (bone)
        bone->flags = flags;
    return S_OK;
}

} // namespace skin
