// The class object of SkinEngine.  It lives as long as the module: created
// on the first DllGetClassObject and released on process detach.
#pragma once

#include <unknwn.h>

namespace skin {

class ClassFactory : public IClassFactory {
  public:
    ClassFactory() = default;
    virtual ~ClassFactory() = default;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL lock) override;

  private:
    LONG m_refs = 1;
};

} // namespace skin
