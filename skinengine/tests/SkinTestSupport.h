// Shared helpers of the skin engine client tests: the server loaded from the
// build folder without the registry, matrices as they cross the interface,
// and a scripted event sink.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include "KIVComponentsIdl.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <tuple>

namespace skintest {

using Floats12 = std::array<float, 12>;

Floats12 Identity12();
Floats12 Translation12(float x, float y, float z);

// The server DLL, loaded once per test program from the build folder.
HMODULE ServerModule();
// A fresh engine through the server's class object (no registry needed).
ISkinEngine* NewEngine();
FARPROC ServerExport(const char* name);

// Owns one COM reference.
template <class T> class Ref {
  public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) {}
    ~Ref()
    {
        if (m_p)
            m_p->Release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    T** Out() { return &m_p; }

  private:
    T* m_p = nullptr;
};

// One bone with the identity as InitTM and bind matrix, moved to `current`.
void SetUpBones(ISkinEngine* engine, const std::vector<Floats12>& current);

// Maps point 0 and returns the result.
std::array<float, 3> Map(ISkinEngine* engine, std::array<float, 3> p);

void ExpectNear3(const std::array<float, 3>& expected, const std::array<float, 3>& actual, float tolerance = 1e-5f);

// A client sink that answers curve events from two fixed points and a
// result code, and counts its calls.  A test may give it an action to run
// from inside the handler.
class TestSink : public _ISkinEngineEvents {
  public:
    TestSink() = default;
    virtual ~TestSink() = default;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetInterpCurvePiece3D(int BoneId, int CurveId, int SegId, float distance, float* pPoint) override;
    STDMETHODIMP GetTangentPiece3D(int BoneId, int CurveId, int SegId, float distance, float* pPoint) override;

    std::array<float, 3> curvePoint{0, 0, 0};
    std::array<float, 3> tangent{1, 0, 0};
    HRESULT curveResult = S_OK;
    HRESULT tangentResult = S_OK;
    int curveCalls = 0;
    int tangentCalls = 0;
    std::tuple<int, int, int, float> lastArgs{-1, -1, -1, 0.0f};
    void (*onCall)(TestSink* self) = nullptr;
    void* context = nullptr;
    LONG refs = 1;
};

DWORD Advise(IUnknown* engine, IUnknown* sink);
void Unadvise(IUnknown* engine, DWORD cookie);

} // namespace skintest
