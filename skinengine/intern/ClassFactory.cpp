/*
 * Answers COM's requests for new skin engines by passing them, outer object included, to
 * SkinEngine::Create, while server locks go to the module's own count.
 */
#include "ClassFactory.h"

#include "Module.h"
#include "SkinEngine.h"

namespace skin {

STDMETHODIMP ClassFactory::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory)
        return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ClassFactory::AddRef()
{
    return InterlockedIncrement(&m_refs);
}

STDMETHODIMP_(ULONG) ClassFactory::Release()
{
    // The new count is kept in a local because m_refs is gone after the delete.
    LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0)
        delete this;
    return refs;
}

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    return SkinEngine::Create(outer, riid, ppv);
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock)
{
    // Each lock needs a matching unlock to balance the module count.
    if (lock)
        ModuleAddRef();
    else
        ModuleRelease();
    return S_OK;
}

} // namespace skin
