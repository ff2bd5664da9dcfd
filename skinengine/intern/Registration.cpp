// Self-registration.  The registry script embedded as resource "REGISTRY"
// 103 documents the keys; with no script registrar in this toolchain the
// same keys are written here directly, under HKEY_CLASSES_ROOT.
#include "Module.h"

#include "KIVComponentsIdl.h"

#include <oleauto.h>

#include <string>

namespace skin {
namespace {

const wchar_t kClassName[] = L"SkinEngine Class";
const wchar_t kProgId[] = L"KIVComponents.SkinEngine.1";
const wchar_t kIndependentProgId[] = L"KIVComponents.SkinEngine";
const wchar_t kThreadingModel[] = L"Apartment";
// This version and locale identify the type library only when its own attributes cannot be read;
// see RegisteredIdentity.
const WORD kTypeLibMajor = 1;
const WORD kTypeLibMinor = 0;
const LCID kTypeLibLocale = 0x409;

// The text includes the braces, so it can be used directly as a key name under CLSID. It takes 38
// characters and a terminator, which fits the 64.
std::wstring GuidText(REFGUID guid)
{
    wchar_t text[64] = {};
    StringFromGUID2(guid, text, 64);
    return text;
}

// Full path of this module, or an empty string when the system call fails. It relies on the handle
// stored by SetModuleInstance at process attach.
std::wstring ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(ModuleInstance(), &path[0], static_cast<DWORD>(path.size()));
        if (n == 0)
            return std::wstring();
        // A result equal to the buffer size means the path was cut off, so the buffer doubles and
        // the call repeats. A path of 300 characters fills the first 260, then fits in 520 and is
        // trimmed to 300.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Sets the default (name null) or a named string value of HKCR\<key>,
// creating the key.
HRESULT SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    HKEY h = nullptr;
    LONG rc = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr);
    if (rc != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(rc);
    // The size is in bytes and must count the terminating null: "Apartment" has 9 characters, so
    // (9 + 1) * 2 = 20 bytes.
    rc = RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}

// Removes a key below HKEY_CLASSES_ROOT with everything under it. Callers ignore the result, so a
// key that does not exist stops neither registration nor removal.
LONG DeleteTree(const std::wstring& key)
{
    LONG rc = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    if (rc == ERROR_SUCCESS)
        rc = RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str());
    return rc;
}

// Writes the ProgID keys and the class key, which point at each other, and stops at the first
// failure. Entries written before that failure stay in place.
HRESULT WriteKeys(const std::wstring& modulePath)
{
    const std::wstring clsid = GuidText(CLSID_SkinEngine);
    const std::wstring classKey = L"CLSID\\" + clsid;
    // The class key is replaced whole: nothing of an older registration stays.
    DeleteTree(classKey);
    struct Entry {
        std::wstring key;
        const wchar_t* name;
        std::wstring value;
    };
    // A null name sets the key's default value. InprocServer32 appears twice because it carries
    // both the module path and the threading model; the second SetValue just opens the existing
    // key.
    const Entry entries[] = {
        {kProgId, nullptr, kClassName},
        {std::wstring(kProgId) + L"\\CLSID", nullptr, clsid},
        {kIndependentProgId, nullptr, kClassName},
        {std::wstring(kIndependentProgId) + L"\\CLSID", nullptr, clsid},
        {std::wstring(kIndependentProgId) + L"\\CurVer", nullptr, kProgId},
        {classKey, nullptr, kClassName},
        {classKey + L"\\ProgID", nullptr, kProgId},
        {classKey + L"\\VersionIndependentProgID", nullptr, kIndependentProgId},
        {classKey + L"\\InprocServer32", nullptr, modulePath},
        {classKey + L"\\InprocServer32", L"ThreadingModel", kThreadingModel},
        {classKey + L"\\TypeLib", nullptr, GuidText(LIBID_KIVCOMPONENTSLib)},
    };
    for (const Entry& e : entries) {
        HRESULT hr = SetValue(e.key, e.name, e.value);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

void RemoveKeys()
{
    DeleteTree(L"CLSID\\" + GuidText(CLSID_SkinEngine));
    DeleteTree(kProgId);
    DeleteTree(kIndependentProgId);
}

// Loads the type library embedded in the module and registers it under the module's path.
HRESULT RegisterTypeLibrary(const std::wstring& modulePath)
{
    ITypeLib* typeLib = nullptr;
    // REGKIND_NONE only loads the library; registration is the separate call below, which also
    // passes the help directory.
    HRESULT hr = LoadTypeLibEx(modulePath.c_str(), REGKIND_NONE, &typeLib);
    if (FAILED(hr))
        return hr;
    // The module's directory without the trailing separator: C:\dir\a.dll gives C:\dir.
    std::wstring helpDir = modulePath.substr(0, modulePath.find_last_of(L"\\/"));
    std::wstring path = modulePath;
    hr = RegisterTypeLib(typeLib, &path[0], &helpDir[0]);
    typeLib->Release();
    return hr;
}

// WINAPI must match the real function's calling convention, or the call through this pointer would
// corrupt the stack on 32-bit x86.
typedef HRESULT(WINAPI* UnRegisterTypeLibFn)(REFGUID, WORD, WORD, LCID, SYSKIND);

// The identity the embedded library was registered under; the fixed one
// when the module's own library cannot be read.
TLIBATTR RegisteredIdentity()
{
    TLIBATTR identity = {};
    identity.guid = LIBID_KIVCOMPONENTSLib;
    identity.wMajorVerNum = kTypeLibMajor;
    identity.wMinorVerNum = kTypeLibMinor;
    identity.lcid = kTypeLibLocale;
    // The type library is registered per platform, so the fallback follows the pointer size of
    // this build.
    identity.syskind = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;
    ITypeLib* typeLib = nullptr;
    if (FAILED(LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, &typeLib)))
        return identity;
    TLIBATTR* attr = nullptr;
    if (SUCCEEDED(typeLib->GetLibAttr(&attr))) {
        // Copied by value, because ReleaseTLibAttr frees the structure.
        identity = *attr;
        typeLib->ReleaseTLibAttr(attr);
    }
    typeLib->Release();
    return identity;
}

void UnregisterTypeLibrary()
{
    // Looked up at run time: very old systems lack the function, and then
    // the type library key is simply left.
    HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
    if (!oleaut)
        return;
    auto unregister =
        reinterpret_cast<UnRegisterTypeLibFn>(reinterpret_cast<void*>(GetProcAddress(oleaut, "UnRegisterTypeLib")));
    if (unregister) {
        // The identity is read from the module file itself, so this step does not depend on the
        // class keys, which RemoveKeys has already deleted.
        const TLIBATTR id = RegisteredIdentity();
        unregister(id.guid, id.wMajorVerNum, id.wMinorVerNum, id.lcid, id.syskind);
    }
    FreeLibrary(oleaut);
}

} // namespace
} // namespace skin

// Writes the class keys first and then registers the type library; a failure in either is returned
// to the caller. String allocation can throw, hence the catch.
STDAPI DllRegisterServer()
{
    try {
        const std::wstring path = skin::ModulePath();
        if (path.empty())
            return HRESULT_FROM_WIN32(GetLastError());
        HRESULT hr = skin::WriteKeys(path);
        if (FAILED(hr))
            return hr;
        return skin::RegisterTypeLibrary(path);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Removal is best effort: missing keys, failed calls and exceptions are all swallowed, and the
// caller gets S_OK.
STDAPI DllUnregisterServer()
{
    try {
        skin::RemoveKeys();
        skin::UnregisterTypeLibrary();
    } catch (...) {
    }
    return S_OK;
}
