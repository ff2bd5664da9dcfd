/*
 * Lets tests drive the server without its registration: the DLL is loaded from the build folder,
 * its class object creates an engine, and helpers give that engine bones and map point 0 through
 * it. TestSink plays the client that answers curve events; it is connected with Advise, whose
 * cookie must be kept for Unadvise.
 */
#include "SkinTestSupport.h"

#include <testsupport/LumoTest.h>

namespace skintest {

Floats12 Identity12()
{
    return {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
}

Floats12 Translation12(float x, float y, float z)
{
    // Four rows of three floats, with the translation in the last row.
    return {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
}

HMODULE ServerModule()
{
    // The static keeps the first result for the rest of the run, even a null one, and this code
    // does not unload the DLL.
    static HMODULE module = LoadLibraryW((lumotest::BinDir() + L"\\KIVComponents.dll").c_str());
    return module;
}

FARPROC ServerExport(const char* name)
{
    return GetProcAddress(ServerModule(), name);
}

// The caller owns the returned reference. Null means that the export, the class object or the
// engine could not be had.
ISkinEngine* NewEngine()
{
    typedef HRESULT(STDAPICALLTYPE * GetClassObjectFn)(REFCLSID, REFIID, void**);
    auto get = reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(ServerExport("DllGetClassObject")));
    if (!get)
        return nullptr;
    Ref<IClassFactory> factory;
    if (FAILED(get(CLSID_SkinEngine, IID_IClassFactory, reinterpret_cast<void**>(factory.Out()))))
        return nullptr;
    ISkinEngine* engine = nullptr;
    factory->CreateInstance(nullptr, IID_ISkinEngine, reinterpret_cast<void**>(&engine));
    return engine;
}

void SetUpBones(ISkinEngine* engine, const std::vector<Floats12>& current)
{
    Floats12 identity = Identity12();
    engine->SetInitTM(identity.data());
    engine->SetNumBones(static_cast<int>(current.size()));
    for (int i = 0; i < static_cast<int>(current.size()); ++i) {
        // A copy, because the interface takes a pointer to non-const floats and current is const.
        Floats12 tm = current[i];
        engine->SetInitBoneTM(i, identity.data());
        engine->SetBoneTM(i, tm.data());
    }
}

std::array<float, 3> Map(ISkinEngine* engine, std::array<float, 3> p)
{
    // The -99 values make it visible when MapPoint succeeds without writing a result.
    std::array<float, 3> out{-99, -99, -99};
    EXPECT_EQ(S_OK, engine->MapPoint(0, p.data(), out.data()));
    return out;
}

void ExpectNear3(const std::array<float, 3>& expected, const std::array<float, 3>& actual, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "component " << i;
}

STDMETHODIMP TestSink::QueryInterface(REFIID riid, void** ppv)
{
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID__ISkinEngineEvents)
        return E_NOINTERFACE;
    *ppv = static_cast<_ISkinEngineEvents*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) TestSink::AddRef()
{
    return ++refs;
}

// Sinks live on the test's stack: the count is watched, never deleted on.
STDMETHODIMP_(ULONG) TestSink::Release()
{
    // The count starts at 1 for the test itself, so a value above 1 means that someone still holds
    // the sink.
    return --refs;
}

STDMETHODIMP TestSink::GetInterpCurvePiece3D(int BoneId, int CurveId, int SegId, float distance, float* pPoint)
{
    ++curveCalls;
    lastArgs = std::make_tuple(BoneId, CurveId, SegId, distance);
    for (int i = 0; i < 3; ++i)
        pPoint[i] = curvePoint[i];
    // Runs after the counter, the arguments and the point are set but before curveResult is read,
    // so the action can still change the result of this very call.
    if (onCall)
        onCall(this);
    return curveResult;
}

STDMETHODIMP TestSink::GetTangentPiece3D(int BoneId, int CurveId, int SegId, float distance, float* pPoint)
{
    ++tangentCalls;
    // Shared with the curve event, so it holds the arguments of whichever event came last.
    lastArgs = std::make_tuple(BoneId, CurveId, SegId, distance);
    for (int i = 0; i < 3; ++i)
        pPoint[i] = tangent[i];
    return tangentResult;
}

DWORD Advise(IUnknown* engine, IUnknown* sink)
{
    Ref<IConnectionPointContainer> container;
    EXPECT_EQ(S_OK, engine->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.Out())));
    Ref<IConnectionPoint> point;
    EXPECT_EQ(S_OK, container->FindConnectionPoint(IID__ISkinEngineEvents, point.Out()));
    DWORD cookie = 0;
    EXPECT_EQ(S_OK, point->Advise(sink, &cookie));
    return cookie;
}

void Unadvise(IUnknown* engine, DWORD cookie)
{
    // The connection point is looked up afresh, so the cookie is all a test has to keep.
    Ref<IConnectionPointContainer> container;
    engine->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.Out()));
    Ref<IConnectionPoint> point;
    container->FindConnectionPoint(IID__ISkinEngineEvents, point.Out());
    EXPECT_EQ(S_OK, point->Unadvise(cookie));
}

} // namespace skintest
