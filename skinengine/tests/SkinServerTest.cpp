// The registered server: creation by ProgID, the registry keys, late
// binding through the type library, and registration from an odd folder.
// The server is registered by the test fixture before these run.
#include "SkinTestSupport.h"

#include <testsupport/LumoTest.h>

#include <oleauto.h>

#include <cstring>
#include <string>
#include <vector>

using namespace skintest;

namespace {

// Written in the braced form the registry uses, because the tests append these strings to key
// paths and also compare them with stored values.
const wchar_t kClsid[] = L"{68CD6A92-34C2-11D3-9F71-00C04FB150E3}";
const wchar_t kLibid[] = L"{F088EA67-2E87-11D3-B1F3-00C0F03C37D3}";

// Joins the thread to a single-threaded apartment for the life of the object. It must be declared
// before any Ref in the same test: locals are destroyed in reverse order, so the interfaces are
// released before CoUninitialize runs.
class ComApartment {
  public:
    ComApartment() { CoInitialize(nullptr); }
    ~ComApartment() { CoUninitialize(); }
};

std::wstring ServerPath()
{
    return lumotest::BinDir() + L"\\KIVComponents.dll";
}

// The value of HKCR\<key> (name null: the default value); "<missing>" when
// the key or value does not exist.
std::wstring RegValue(const std::wstring& key, const wchar_t* name = nullptr)
{
    wchar_t data[1024] = {};
    // The size is in bytes, not characters. A value too long for the buffer, or one that is not a
    // string, makes the call fail and so also reads as "<missing>".
    DWORD size = sizeof data;
    LONG rc = RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size);
    return rc == ERROR_SUCCESS ? std::wstring(data) : std::wstring(L"<missing>");
}

// Runs regsvr32 and answers its exit code, where 0 means success. If the process cannot be started
// the answer is -1 as a DWORD, so a caller that expects 0 fails in that case too.
DWORD RunRegsvr32(const std::wstring& arguments)
{
    std::wstring command = L"regsvr32.exe " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own modifiable
    // buffer and not c_str().
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return static_cast<DWORD>(-1);
    // After a minute the wait gives up. The exit code then reads as STILL_ACTIVE (259), which is
    // not 0 and so counts as a failure.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// Compares paths without regard to case, as Windows file names do. The message narrows each
// character on its own, so only plain ASCII text prints faithfully.
void ExpectCaseless(const std::wstring& expected, const std::wstring& actual)
{
    EXPECT_EQ(0, _wcsicmp(expected.c_str(), actual.c_str()))
        << "expected " << std::string(expected.begin(), expected.end()) << ", got "
        << std::string(actual.begin(), actual.end());
}

// The fixed strings must match exactly, including case. The two paths depend on the build folder
// and are compared without case at the end.
TEST(SkinServer, RegistryHoldsEveryKeyOfTheClass)
{
    const std::wstring classKey = std::wstring(L"CLSID\\") + kClsid;
    struct Value {
        std::wstring key;
        const wchar_t* name;
        std::wstring expected;
    };
    const Value values[] = {
        {L"KIVComponents.SkinEngine.1", nullptr, L"SkinEngine Class"},
        {L"KIVComponents.SkinEngine.1\\CLSID", nullptr, kClsid},
        {L"KIVComponents.SkinEngine", nullptr, L"SkinEngine Class"},
        {L"KIVComponents.SkinEngine\\CLSID", nullptr, kClsid},
        {L"KIVComponents.SkinEngine\\CurVer", nullptr, L"KIVComponents.SkinEngine.1"},
        {classKey, nullptr, L"SkinEngine Class"},
        {classKey + L"\\ProgID", nullptr, L"KIVComponents.SkinEngine.1"},
        {classKey + L"\\VersionIndependentProgID", nullptr, L"KIVComponents.SkinEngine"},
        {classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {classKey + L"\\TypeLib", nullptr, kLibid},
        {std::wstring(L"TypeLib\\") + kLibid + L"\\1.0", nullptr, L"KIVComponents 1.0 Type Library"},
    };
    for (const Value& v : values)
        EXPECT_EQ(v.expected, RegValue(v.key, v.name)) << std::string(v.key.begin(), v.key.end());
    ExpectCaseless(ServerPath(), RegValue(classKey + L"\\InprocServer32"));
    ExpectCaseless(lumotest::BinDir(), RegValue(std::wstring(L"TypeLib\\") + kLibid + L"\\1.0\\HELPDIR"));
}

TEST(SkinServer, CreatesByProgIdAndDeforms)
{
    ComApartment com;
    // Both the version-independent and the versioned ProgID must lead to the same class, and each
    // pass creates and releases an engine of its own.
    for (const wchar_t* progId : {L"KIVComponents.SkinEngine", L"KIVComponents.SkinEngine.1"}) {
        CLSID clsid = {};
        ASSERT_EQ(S_OK, CLSIDFromProgID(progId, &clsid));
        EXPECT_EQ(CLSID_SkinEngine, clsid);
        Ref<ISkinEngine> engine;
        ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ISkinEngine,
                                         reinterpret_cast<void**>(engine.Out())));
        SetUpBones(engine.Get(), {Translation12(10, 0, 0)});
        int bone = 0;
        float weight = 0.5f;
        engine->SetNumPoints(1);
        // With one entry there is nothing to step over, so the strides can be 0. The bone moves by
        // 10 and the weight is 0.5, so x becomes 1 + 0.5 * 10 = 6 while y and z stay.
        engine->SetPointData(0, 1, 0, &bone, 0, &weight, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
        ExpectNear3({6, 2, 3}, Map(engine.Get(), {1, 2, 3}));
    }
}

// Answers the help text of a member, or of the type itself when id is MEMBERID_NIL. The caller of
// GetDocumentation owns the BSTR, so it is copied and then freed; a null one gives an empty
// string.
std::string HelpString(ITypeInfo* info, MEMBERID id)
{
    BSTR doc = nullptr;
    EXPECT_EQ(S_OK, info->GetDocumentation(id, nullptr, &doc, nullptr, nullptr));
    std::string text = doc ? std::string(doc, doc + SysStringLen(doc)) : std::string();
    SysFreeString(doc);
    return text;
}

// The result of GetDocumentation is not tested: if it fails, name stays null and the empty string
// returned matches no method.
std::string MemberName(ITypeInfo* info, MEMBERID id)
{
    BSTR name = nullptr;
    info->GetDocumentation(id, &name, nullptr, nullptr, nullptr);
    std::string text = name ? std::string(name, name + SysStringLen(name)) : std::string();
    SysFreeString(name);
    return text;
}

// Pins what clients that bind through the type library depend on: member ids, slot order, names,
// help texts and parameter directions.
TEST(SkinServer, TypeLibraryDescribesTheInterfaces)
{
    ComApartment com;
    Ref<ITypeLib> lib;
    // Finds the library through its registration, as version 1.0 with the US English locale id
    // 0x409.
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_KIVCOMPONENTSLib, 1, 0, 0x409, lib.Out()));
    BSTR libDoc = nullptr;
    // Index -1 asks for the documentation of the library itself and not of one of its types.
    lib->GetDocumentation(-1, nullptr, &libDoc, nullptr, nullptr);
    EXPECT_STREQ(L"KIVComponents 1.0 Type Library", libDoc);
    SysFreeString(libDoc);

    Ref<ITypeInfo> coclass;
    ASSERT_EQ(S_OK, lib->GetTypeInfoOfGuid(CLSID_SkinEngine, coclass.Out()));
    EXPECT_EQ("SkinEngine Class", HelpString(coclass.Get(), MEMBERID_NIL));

    Ref<ITypeInfo> engine;
    ASSERT_EQ(S_OK, lib->GetTypeInfoOfGuid(IID_ISkinEngine, engine.Out()));
    EXPECT_EQ("ISkinEngine Interface", HelpString(engine.Get(), MEMBERID_NIL));
    const char* methods[] = {"SetNumPoints", "SetNumBones", "SetPointData", "SetInitBoneTM",
                             "SetBoneTM",    "MapPoint",    "SetInitTM",    "SetBoneFlags"};
    for (int i = 0; i < 8; ++i) {
        FUNCDESC* desc = nullptr;
        ASSERT_EQ(S_OK, engine->GetFuncDesc(i, &desc));
        EXPECT_EQ(0x60010000 + i, desc->memid);
        // oVft is an offset in bytes, and the three IUnknown methods come first. MapPoint has i =
        // 5, so its offset is (3 + 5) * 8 = 64 in a 64-bit build and 32 in a 32-bit one.
        EXPECT_EQ(static_cast<SHORT>((3 + i) * sizeof(void*)), desc->oVft) << methods[i];
        EXPECT_EQ(methods[i], MemberName(engine.Get(), desc->memid));
        EXPECT_EQ(std::string("method ") + methods[i], HelpString(engine.Get(), desc->memid));
        for (int p = 0; p < desc->cParams; ++p) {
            const USHORT flags = desc->lprgelemdescParam[p].paramdesc.wParamFlags;
            // Each parameter must be marked as input or output but not both, and MapPoint's third
            // is the single output of the interface.
            const bool isOut = i == 5 && p == 2; // MapPoint's pout
            EXPECT_EQ(isOut, (flags & PARAMFLAG_FOUT) != 0) << methods[i] << " parameter " << p;
            EXPECT_EQ(!isOut, (flags & PARAMFLAG_FIN) != 0) << methods[i] << " parameter " << p;
        }
        // The type info allocated the description, so it has to go back through ReleaseFuncDesc.
        engine->ReleaseFuncDesc(desc);
    }

    Ref<ITypeInfo> events;
    ASSERT_EQ(S_OK, lib->GetTypeInfoOfGuid(IID__ISkinEngineEvents, events.Out()));
    EXPECT_EQ("_ISkinEngineEvents Interface", HelpString(events.Get(), MEMBERID_NIL));
    // The help text of member 1 has no "Get" although the member's name does, so the text and the
    // name are checked separately.
    EXPECT_EQ("method InterpCurvePiece3D", HelpString(events.Get(), 1));
    EXPECT_EQ("method GetTangentPiece3D", HelpString(events.Get(), 2));
    EXPECT_EQ("GetInterpCurvePiece3D", MemberName(events.Get(), 1));
    for (int i = 0; i < 2; ++i) {
        FUNCDESC* desc = nullptr;
        ASSERT_EQ(S_OK, events->GetFuncDesc(i, &desc));
        // Stops the test on any other count, because the loop goes on to read the parameter at
        // index 4.
        ASSERT_EQ(5, desc->cParams);
        EXPECT_TRUE(desc->lprgelemdescParam[4].paramdesc.wParamFlags & PARAMFLAG_FOUT) << "pPoint is an output";
        events->ReleaseFuncDesc(desc);
    }
}

// One late-bound call: the slot comes from the type library, never from
// the C++ header.
class LateBound {
  public:
    // Both pointers are borrowed without AddRef, so the Refs they come from must outlive this
    // object.
    LateBound(IUnknown* object, ITypeInfo* info) : m_object(object), m_info(info) {}

    // Calls a method by name through DispCallFunc, with the arguments in declaration order. Each
    // VARIANT's type decides how its value is passed, so it must fit the real parameter. A failed
    // ASSERT leaves only this function, and the test goes on with its next call.
    void Call(const char* method, std::vector<VARIANT> args)
    {
        SHORT slot = SlotOf(method);
        // An unknown name gives -1, which must not reach DispCallFunc as an offset.
        ASSERT_GE(slot, 0) << method;
        std::vector<VARTYPE> types;
        std::vector<VARIANTARG*> pointers;
        for (VARIANT& v : args) {
            types.push_back(v.vt);
            // Points into args, which is this function's own copy and is not resized afterwards,
            // so the pointers hold until the call is made.
            pointers.push_back(&v);
        }
        VARIANT result;
        VariantInit(&result);
        // Two results are checked: DispCallFunc's own answer says whether the call could be made,
        // while the method's HRESULT arrives in result because the return type is given as
        // VT_ERROR.
        ASSERT_EQ(S_OK, DispCallFunc(m_object, slot, CC_STDCALL, VT_ERROR, static_cast<UINT>(args.size()), types.data(),
                                     pointers.data(), &result))
            << method;
        EXPECT_EQ(S_OK, V_ERROR(&result)) << method;
    }

  private:
    // Searches the functions by name and answers the byte offset of the match, which is the form
    // DispCallFunc takes. SetNumBones is the second method, so in a 64-bit build it gives (3 + 1)
    // * 8 = 32.
    SHORT SlotOf(const char* method)
    {
        TYPEATTR* attr = nullptr;
        m_info->GetTypeAttr(&attr);
        SHORT slot = -1;
        for (int i = 0; i < attr->cFuncs; ++i) {
            FUNCDESC* desc = nullptr;
            m_info->GetFuncDesc(i, &desc);
            if (MemberName(m_info, desc->memid) == method)
                slot = desc->oVft;
            m_info->ReleaseFuncDesc(desc);
        }
        m_info->ReleaseTypeAttr(attr);
        return slot;
    }

    IUnknown* m_object;
    ITypeInfo* m_info;
};

// The whole VARIANT is zeroed first, since setting vt and lVal leaves the rest of it unwritten.
VARIANT Int(int value)
{
    VARIANT v;
    std::memset(&v, 0, sizeof v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// For the unsigned parameters, here the strides and the bone flags.
VARIANT UInt(unsigned value)
{
    VARIANT v;
    std::memset(&v, 0, sizeof v);
    v.vt = VT_UI4;
    v.ulVal = value;
    return v;
}

// Passes the address itself as the argument. VT_I4 serves for float arrays too, because only the
// pointer is handed over and nothing is converted; null is passed the same way.
VARIANT Ptr(void* p)
{
    VARIANT v;
    std::memset(&v, 0, sizeof v);
    v.vt = VT_BYREF | VT_I4;
    v.byref = p;
    return v;
}

// Repeats the usual set-up through type library slots alone, then compares the results with
// hand-worked values and with a direct call on the same engine.
TEST(SkinServer, LateBoundCallsMatchEarlyBound)
{
    ComApartment com;
    Ref<ITypeLib> lib;
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_KIVCOMPONENTSLib, 1, 0, 0x409, lib.Out()));
    Ref<ITypeInfo> info;
    ASSERT_EQ(S_OK, lib->GetTypeInfoOfGuid(IID_ISkinEngine, info.Out()));
    Ref<ISkinEngine> engine;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_SkinEngine, nullptr, CLSCTX_INPROC_SERVER, IID_ISkinEngine,
                                     reinterpret_cast<void**>(engine.Out())));

    // The worked example with InitTM, a turned bone and one full weight,
    // plus a second half-weighted point on a moved bone.
    Floats12 initTM = Translation12(1, 0, 0);
    Floats12 identity = Identity12();
    // This turn takes x to y. Point (0,0,0) becomes (1,0,0) under InitTM, is turned to (0,1,0),
    // and comes back through the inverse of InitTM as (-1,1,0).
    Floats12 turned = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
    Floats12 moved = Translation12(10, 0, 0);
    int bones[2] = {0, 1};
    float weights[2] = {1.0f, 0.5f};
    float pin[3] = {0, 0, 0};
    float pout[3] = {-9, -9, -9};
    float pin2[3] = {1, 2, 3};
    float pout2[3] = {-9, -9, -9};

    LateBound late(engine.Get(), info.Get());
    // The counts come before the calls that use an index, since an index outside its table is
    // reported and skipped.
    late.Call("SetNumBones", {Int(2)});
    late.Call("SetInitTM", {Ptr(initTM.data())});
    late.Call("SetInitBoneTM", {Int(0), Ptr(identity.data())});
    late.Call("SetInitBoneTM", {Int(1), Ptr(identity.data())});
    late.Call("SetBoneTM", {Int(0), Ptr(turned.data())});
    late.Call("SetBoneTM", {Int(1), Ptr(moved.data())});
    late.Call("SetBoneFlags", {Int(1), UInt(0)});
    late.Call("SetNumPoints", {Int(2)});
    // Point 0 gets bone 0 with weight 1, and point 1 gets bone 1 with weight 0.5, which moves x
    // from 1 to 6.
    for (int point = 0; point < 2; ++point) {
        late.Call("SetPointData", {Int(point), Int(1), UInt(sizeof(int)), Ptr(&bones[point]), UInt(sizeof(float)),
                                   Ptr(&weights[point]), UInt(0), Ptr(nullptr), UInt(0), Ptr(nullptr), UInt(0),
                                   Ptr(nullptr), UInt(0), Ptr(nullptr), UInt(0), Ptr(nullptr)});
    }
    late.Call("MapPoint", {Int(0), Ptr(pin), Ptr(pout)});
    late.Call("MapPoint", {Int(1), Ptr(pin2), Ptr(pout2)});
    ExpectNear3({-1, 1, 0}, {pout[0], pout[1], pout[2]});
    ExpectNear3({6, 2, 3}, {pout2[0], pout2[1], pout2[2]});

    float early[3] = {};
    engine->MapPoint(1, pin2, early);
    // The tolerance is zero because both calls run the same code on the same state, so the floats
    // must be identical.
    ExpectNear3({early[0], early[1], early[2]}, {pout2[0], pout2[1], pout2[2]}, 0.0f);
}

// Registers a copy of the server from a folder whose name has a space and an apostrophe, and
// expects the stored path to come through unchanged. It writes to HKEY_CLASSES_ROOT, so it needs
// the rights for that.
TEST(SkinServer, RegistersFromAFolderWithAQuote)
{
    lumotest::TempDir temp;
    const std::wstring folder = temp.File(L"Skin's folder");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring copy = folder + L"\\KIVComponents.dll";
    ASSERT_TRUE(CopyFileW(ServerPath().c_str(), copy.c_str(), FALSE));

    // Registration replaces the class key whole: nothing stale survives it.
    const std::wstring stale = std::wstring(L"CLSID\\") + kClsid + L"\\Stale";
    HKEY staleKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_CLASSES_ROOT, stale.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &staleKey, nullptr));
    RegCloseKey(staleKey);

    // The double quotes keep the path with its space as one argument. This is an EXPECT so that a
    // failure does not skip the step that restores the build's registration.
    EXPECT_EQ(0u, RunRegsvr32(L"/s \"" + copy + L"\""));
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CLASSES_ROOT, stale.c_str(), 0, KEY_READ, &staleKey));
    // Read now, because the second registration overwrites this value.
    const std::wstring stored = RegValue(std::wstring(L"CLSID\\") + kClsid + L"\\InprocServer32");
    // Put the build's own registration back before judging.
    EXPECT_EQ(0u, RunRegsvr32(L"/s \"" + ServerPath() + L"\""));
    ExpectCaseless(copy, stored);
    // Confirms that the build's own server is registered again, so that tests run after this one
    // do not load the copy from the temporary folder.
    ExpectCaseless(ServerPath(), RegValue(std::wstring(L"CLSID\\") + kClsid + L"\\InprocServer32"));
}

} // namespace
