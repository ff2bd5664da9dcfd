// DllMain and the class-object entry points of the server.
#include "ClassFactory.h"
#include "Module.h"

#include "KIVComponentsIdl.h"

#include <new>

namespace skin {
namespace {

// Guards the creation of s_factory; it lives from process attach to process detach.
CRITICAL_SECTION s_factoryLock;
ClassFactory* s_factory;

// Creates one factory on first request and reuses it. The lock keeps two threads from both
// creating it, and a failed allocation leaves s_factory null, so a later request tries again.
HRESULT GetFactory(REFIID riid, void** ppv)
{
    EnterCriticalSection(&s_factoryLock);
    if (!s_factory)
        s_factory = new (std::nothrow) ClassFactory;
    ClassFactory* factory = s_factory;
    LeaveCriticalSection(&s_factoryLock);
    if (!factory)
        return E_OUTOFMEMORY;
    return factory->QueryInterface(riid, ppv);
}

} // namespace
} // namespace skin

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        skin::SetModuleInstance(instance);
        InitializeCriticalSection(&skin::s_factoryLock);
        // DllMain does nothing for thread attach and detach, so those notifications are turned
        // off.
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        // s_factory is still null when no class object was ever requested.
        if (skin::s_factory)
            skin::s_factory->Release();
        skin::s_factory = nullptr;
        DeleteCriticalSection(&skin::s_factoryLock);
    }
    return TRUE;
}

STDAPI DllCanUnloadNow()
{
    return skin::ModuleLockCount() == 0 ? S_OK : S_FALSE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_SkinEngine)
        return CLASS_E_CLASSNOTAVAILABLE;
    // C++ exceptions must not cross the COM boundary, so they become an HRESULT.
    try {
        return skin::GetFactory(riid, ppv);
    } catch (...) {
        return E_UNEXPECTED;
    }
}
