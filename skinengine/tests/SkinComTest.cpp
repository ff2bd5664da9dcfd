// COM behaviour of the server: identity, aggregation, class object, the
// connection point and the module's unload answer.
#include "SkinTestSupport.h"

#include <olectl.h>

#include <string>
#include <vector>

using namespace skintest;

namespace {

// Drives the server through its raw exports and COM interfaces and checks reference counts,
// returned pointers and result codes at each step. The class object comes from the DLL's export
// and creates aggregated engines, while the other tests start from a ready engine. Small stack
// objects play the client's side: an outer object that counts calls, and a sink that refuses the
// event interface. Out pointers often start as a non-null dummy, so that a failing call which
// leaves them untouched is noticed. References obtained here must be given back in balance,
// because the outer object's count and the unload answer are themselves under test.
typedef HRESULT(STDAPICALLTYPE* GetClassObjectFn)(REFCLSID, REFIID, void**);
typedef HRESULT(STDAPICALLTYPE* CanUnloadFn)();

GetClassObjectFn GetClassObject()
{
    return reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(ServerExport("DllGetClassObject")));
}

// The caller owns the returned reference; the tests hand it straight to a Ref. The check is an
// EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
IClassFactory* Factory()
{
    IClassFactory* factory = nullptr;
    EXPECT_EQ(S_OK, GetClassObject()(CLSID_SkinEngine, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    return factory;
}

TEST(SkinCom, AnswersItsThreeInterfacesOnly)
{
    Ref<ISkinEngine> engine(NewEngine());
    ASSERT_TRUE(engine.Get());
    struct Case {
        const IID* iid;
        const char* name;
        HRESULT expected;
    };
    const Case cases[] = {
        {&IID_IUnknown, "IUnknown", S_OK},
        {&IID_ISkinEngine, "ISkinEngine", S_OK},
        {&IID_IConnectionPointContainer, "IConnectionPointContainer", S_OK},
        {&IID_IDispatch, "IDispatch", E_NOINTERFACE},
        {&IID__ISkinEngineEvents, "_ISkinEngineEvents", E_NOINTERFACE},
        {&IID_IConnectionPoint, "IConnectionPoint", E_NOINTERFACE},
        {&IID_IClassFactory, "IClassFactory", E_NOINTERFACE},
    };
    // COM requires every query for IUnknown on one object to give the same pointer, so this one is
    // the yardstick for the pointers reached through the other interfaces.
    IUnknown* identity = nullptr;
    engine->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    for (const Case& c : cases) {
        // The dummy value shows whether a refused query really clears the out pointer.
        IUnknown* answer = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(c.expected, engine->QueryInterface(*c.iid, reinterpret_cast<void**>(&answer))) << c.name;
        if (c.expected != S_OK) {
            EXPECT_EQ(nullptr, answer) << c.name;
            continue;
        }
        IUnknown* back = nullptr;
        answer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back));
        EXPECT_EQ(identity, back) << c.name << " leads back to the one identity";
        // Both successful queries added a reference, so both are released; a refused case has none
        // and left the loop body earlier.
        back->Release();
        answer->Release();
    }
    identity->Release();
}

// A controlling object that counts what reaches it.
class Outer : public IUnknown {
  public:
    virtual ~Outer() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // Counted before the answer is chosen, so refused and forwarded queries count as well.
        ++queries;
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        // Interfaces other than IUnknown come from the inner object, once there is one.
        return inner ? inner->QueryInterface(riid, ppv) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Reaching zero deletes nothing, because the object lives on the test's stack.
    STDMETHODIMP_(ULONG) Release() override { return --refs; }

    IUnknown* inner = nullptr;
    // Starts at 1 for the test's own hold, so 1 is also the balanced value at the end.
    LONG refs = 1;
    int queries = 0;
};

TEST(SkinCom, AggregatesUnderAnOuterObject)
{
    Ref<IClassFactory> factory(Factory());
    Outer outer;
    // An aggregated object may be created only through IUnknown, since the outer needs the inner's
    // own unknown; asking for ISkinEngine directly must fail and clear the pointer.
    ISkinEngine* refused = reinterpret_cast<ISkinEngine*>(1);
    EXPECT_EQ(CLASS_E_NOAGGREGATION,
              factory->CreateInstance(&outer, IID_ISkinEngine, reinterpret_cast<void**>(&refused)));
    EXPECT_EQ(nullptr, refused);

    ASSERT_EQ(S_OK, factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)));
    ISkinEngine* engine = nullptr;
    ASSERT_EQ(S_OK, outer.inner->QueryInterface(IID_ISkinEngine, reinterpret_cast<void**>(&engine)));
    EXPECT_EQ(2, outer.refs) << "the inner query's reference lands on the outer";

    engine->AddRef();
    EXPECT_EQ(3, outer.refs);
    engine->Release();
    EXPECT_EQ(2, outer.refs);
    IUnknown* viaEngine = nullptr;
    // The engine must pass this query on to the outer, which shows as exactly one more query and
    // one more reference, taking the count from 2 to 3 until viaEngine is released.
    const int queriesBefore = outer.queries;
    EXPECT_EQ(S_OK, engine->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&viaEngine)));
    EXPECT_EQ(&outer, viaEngine) << "the object's identity is the outer's";
    EXPECT_EQ(queriesBefore + 1, outer.queries);
    viaEngine->Release();
    engine->Release();
    EXPECT_EQ(1, outer.refs);
    // Comes last: this is the inner object's own unknown, whose count is separate from the outer's
    // and keeps the engine alive.
    outer.inner->Release();
}

TEST(SkinCom, ClassObjectErrors)
{
    void* out = reinterpret_cast<void*>(1);
    // An interface id stands where a class id belongs, so no class can match.
    EXPECT_EQ(static_cast<HRESULT>(0x80040111), GetClassObject()(IID_ISkinEngine, IID_IClassFactory, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, GetClassObject()(CLSID_SkinEngine, IID_IClassFactory, nullptr));
    // The class object is kept for the module's life: the same one each time.
    Ref<IClassFactory> first(Factory());
    // Both references are held at the same time, so equal addresses cannot come from memory being
    // reused.
    Ref<IClassFactory> second(Factory());
    EXPECT_EQ(first.Get(), second.Get());
}

// An object offered as a sink that lacks the event interface.
class NotASink : public IUnknown {
  public:
    virtual ~NotASink() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        if (riid != IID_IUnknown)
            return E_NOINTERFACE;
        *ppv = this;
        // No AddRef is needed here, as the counts below are constants and the object is on the
        // stack.
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

TEST(SkinCom, ConnectionPoint)
{
    Ref<ISkinEngine> engine(NewEngine());
    Ref<IConnectionPointContainer> container;
    ASSERT_EQ(S_OK, engine->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.Out())));
    for (const IID* other : {&IID_IUnknown, &IID_ISkinEngine, &IID_IPropertyNotifySink}) {
        IConnectionPoint* none = reinterpret_cast<IConnectionPoint*>(1);
        EXPECT_EQ(CONNECT_E_NOCONNECTION, container->FindConnectionPoint(*other, &none));
        EXPECT_EQ(nullptr, none);
    }
    Ref<IConnectionPoint> point;
    ASSERT_EQ(S_OK, container->FindConnectionPoint(IID__ISkinEngineEvents, point.Out()));
    IID iid = {};
    EXPECT_EQ(S_OK, point->GetConnectionInterface(&iid));
    EXPECT_EQ(IID__ISkinEngineEvents, iid);

    NotASink stranger;
    DWORD cookie = 1;
    EXPECT_EQ(CONNECT_E_CANNOTCONNECT, point->Advise(&stranger, &cookie));
    // Nothing is connected yet, so no cookie can be valid.
    EXPECT_EQ(CONNECT_E_NOCONNECTION, point->Unadvise(12345));

    TestSink sinks[4];
    DWORD cookies[4] = {};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(S_OK, point->Advise(&sinks[i], &cookies[i]));
    // Removing the middle sink and then adding a fourth shows that the remaining order is kept and
    // the newcomer comes last: 0, 2, 3.
    EXPECT_EQ(S_OK, point->Unadvise(cookies[1]));
    EXPECT_EQ(CONNECT_E_NOCONNECTION, point->Unadvise(cookies[1])) << "a cookie works once";
    ASSERT_EQ(S_OK, point->Advise(&sinks[3], &cookies[3]));

    Ref<IEnumConnections> connections;
    ASSERT_EQ(S_OK, point->EnumConnections(connections.Out()));
    CONNECTDATA data[4] = {};
    ULONG fetched = 0;
    // Four are asked for and three exist, so the enumerator delivers three and answers S_FALSE.
    EXPECT_EQ(S_FALSE, connections->Next(4, data, &fetched));
    ASSERT_EQ(3u, fetched);
    const int expected[] = {0, 2, 3};
    for (ULONG i = 0; i < fetched; ++i) {
        EXPECT_EQ(cookies[expected[i]], data[i].dwCookie) << "connection order";
        EXPECT_EQ(static_cast<IUnknown*>(&sinks[expected[i]]), data[i].pUnk);
        // Next hands out each pUnk with a reference that the caller must release.
        data[i].pUnk->Release();
    }
}

TEST(SkinCom, CanUnloadOnlyWithoutObjectsAndLocks)
{
    auto canUnload = reinterpret_cast<CanUnloadFn>(reinterpret_cast<void*>(ServerExport("DllCanUnloadNow")));
    ASSERT_TRUE(canUnload);
    Ref<IClassFactory> factory(Factory());
    // The factory reference is held throughout, so holding the class object alone does not keep
    // the module loaded.
    EXPECT_EQ(S_OK, canUnload());
    {
        Ref<ISkinEngine> engine(NewEngine());
        EXPECT_EQ(S_FALSE, canUnload());
    }
    EXPECT_EQ(S_OK, canUnload());
    factory->LockServer(TRUE);
    EXPECT_EQ(S_FALSE, canUnload());
    factory->LockServer(FALSE);
    EXPECT_EQ(S_OK, canUnload());
}

TEST(SkinCom, CarriesItsTypeLibraryNameAndRegistryScript)
{
    HMODULE server = ServerModule();
    char name[64] = {};
    // LoadStringA returns the length without the terminator: "KIVComponents" has 13 characters.
    EXPECT_EQ(13, LoadStringA(server, 100, name, sizeof name));
    EXPECT_STREQ("KIVComponents", name);
    EXPECT_TRUE(FindResourceA(server, MAKEINTRESOURCEA(1), "TYPELIB"));
    HRSRC script = FindResourceA(server, MAKEINTRESOURCEA(103), "REGISTRY");
    ASSERT_TRUE(script);
    const char* text = static_cast<const char*>(LockResource(LoadResource(server, script)));
    // Resource data carries no terminating zero, so the length must come from the resource itself.
    const std::string body(text, SizeofResource(server, script));
    EXPECT_NE(std::string::npos, body.find("InprocServer32 = s '%MODULE%'"));
}

} // namespace
