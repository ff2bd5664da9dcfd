// Plug-ins and the program call the host interfaces by position: each test
// reaches a few named positions through the raw table and checks that the
// first free entry after the order is the expected one.
#include <orvane/RawTable.h>
#include <orvane/services/ImportExport.h>
#include <orvane/services/Layer.h>
#include <orvane/services/MtlParamHost.h>
#include <orvane/services/NameMaker.h>
#include <orvane/services/SceneDisplay.h>
#include <orvane/services/SceneState.h>
#include <orvane/services/TrackViewPlugin.h>
#include <orvane/services/UtilityPlugin.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using orvane::CallRaw;

namespace {

// Raw table index of a virtual member, read from the member pointer (the
// table offset plus one, in this compiler's ABI).
template <typename Member> int TableIndexOf(Member member)
{
    // In the Itanium C++ ABI a pointer to a virtual member is two words: ptr holds the byte offset
    // in the table plus one, and adj the adjustment added to the object pointer.
    struct {
        uintptr_t ptr;
        ptrdiff_t adj;
    } raw;
    // Guards the copy below: with a one-word member pointer, memcpy would read past the argument.
    static_assert(sizeof(raw) == sizeof(member), "a member pointer is two words");
    // The bits are copied because the language has no cast from a member pointer to an integer.
    std::memcpy(&raw, &member, sizeof(raw));
    // Taking off the one gives the byte offset, and dividing by the entry size gives the index.
    // With 8-byte pointers, entry 3 lies at offset 24, so ptr is 25 and (25 - 1) / 8 = 3.
    return static_cast<int>((raw.ptr - 1) / sizeof(void*));
}

TEST(HostInterfaceOrder, SceneDisplayCallback)
{
    // Overrides reuse the entries of the base, whatever their order here, while NextFree is a new
    // virtual and is appended after the last base entry. Adding, dropping or moving a virtual in
    // the base therefore changes what one of the raw indices below reaches.
    struct Callback : SceneDisplayCallback {
        int CallbackDisplay(TimeValue t, ViewExp*, int flags) override { return t + flags; }
        int CallbackIsForeground() override { return 3; }
        virtual int NextFree() { return 5; }
    } cb;
    SceneDisplayCallback* p = &cb;
    // Entry 0 adds its time and flags, 10 + 2 = 12, so the sum also shows that both arguments
    // arrived on either side of the null view.
    EXPECT_EQ((CallRaw<int, SceneDisplayCallback, TimeValue, ViewExp*, int>(p, 0, 10, nullptr, 2)), 12);
    RECT rect = {1, 2, 3, 4};
    // Entry 2 is not overridden, so this runs the base's default. The rectangle starts non-empty
    // so that the check proves the default wrote to it.
    CallRaw<void, SceneDisplayCallback, TimeValue, ViewExp*, RECT*>(p, 2, 0, nullptr, &rect);
    EXPECT_TRUE(IsRectEmpty(&rect));
    EXPECT_EQ((CallRaw<int, SceneDisplayCallback>(p, 3)), 3);
    EXPECT_EQ((CallRaw<int, SceneDisplayCallback>(p, 5)), 5);

    // The redraw bits accumulate and clear by mask: 0x5 sets bits 0 and 2, clearing 0x1 leaves
    // 0x4, and testing with 0xFF returns the bits still set.
    cb.DisplayCallbackMarkRedraw(0x5);
    cb.DisplayCallbackClearRedraw(0x1);
    EXPECT_EQ(cb.DisplayCallbackTestRedraw(0xFF), 0x4);
}

// The ABI gives a virtual destructor two entries, one that destroys and one that also frees. Past
// it, a member's raw index is one higher than its place in the declared list, which is the shift
// RawIndexOfListed accounts for.
TEST(HostInterfaceOrder, NameMakerDestructorTakesTwoEntries)
{
    struct Maker : NameMaker {
        BOOL NameExists(const char* name) override { return name[0] == 'B'; }
        virtual int NextFree() { return 5; }
    } maker;
    NameMaker* p = &maker;
    EXPECT_EQ((CallRaw<BOOL, NameMaker, const char*>(p, 2, "Box01")), TRUE);
    EXPECT_EQ((CallRaw<int, NameMaker>(p, orvane::RawIndexOfListed(4, 3))), 5);
}

TEST(HostInterfaceOrder, UtilityAndTrackViewPlugins)
{
    // UtilityPlugin has no virtual destructor, so raw indices equal declaration order: DeleteThis
    // is 3, SetStartupParam 4 and the first free entry 5.
    struct Utility : UtilityPlugin {
        // Records the call instead of deleting, because the object lives on the stack.
        void DeleteThis() override { deleted = true; }
        void SetStartupParam(const char* text) override { param = text; }
        virtual int NextFree() { return 5; }
        bool deleted = false;
        const char* param = nullptr;
    } utility;
    UtilityPlugin* u = &utility;
    CallRaw<void, UtilityPlugin>(u, 3);
    CallRaw<void, UtilityPlugin, const char*>(u, 4, "start");
    EXPECT_TRUE(utility.deleted);
    EXPECT_STREQ(utility.param, "start");
    EXPECT_EQ((CallRaw<int, UtilityPlugin>(u, 5)), 5);

    struct Host : TrackViewPluginHost {
        int NumTracks() override { return 7; }
        // A made-up handle that is compared but not used as a window; the same holds for the small
        // integers cast to pointers in the other tests.
        HWND GetHWnd() override { return reinterpret_cast<HWND>(8); }
        void RemoveUtility(TrackViewUtility* u) override { removed = u; }
        virtual int NextFree() { return 13; }
        TrackViewUtility* removed = nullptr;
    } host;
    TrackViewPluginHost* h = &host;
    EXPECT_EQ((CallRaw<int, TrackViewPluginHost>(h, 0)), 7);
    EXPECT_EQ((CallRaw<HWND, TrackViewPluginHost>(h, 7)), reinterpret_cast<HWND>(8));
    // The pointer value 12 is stored by RemoveUtility and compared afterwards. It must not be
    // dereferenced, since no object lives there.
    CallRaw<void, TrackViewPluginHost, TrackViewUtility*>(h, 12, reinterpret_cast<TrackViewUtility*>(12));
    EXPECT_EQ(host.removed, reinterpret_cast<TrackViewUtility*>(12));
    EXPECT_EQ((CallRaw<int, TrackViewPluginHost>(h, 13)), 13);

    struct TvUtility : TrackViewUtility {
        void TrackListChanged() override { listChanged = true; }
        virtual int NextFree() { return 7; }
        bool listChanged = false;
    } tvUtility;
    TrackViewUtility* t = &tvUtility;
    CallRaw<void, TrackViewUtility>(t, 6);
    EXPECT_TRUE(tvUtility.listChanged);
    EXPECT_EQ((CallRaw<int, TrackViewUtility>(t, 7)), 7);
}

TEST(HostInterfaceOrder, ImportHostsAndPlugins)
{
    struct Host : ImportInterfaceImpl {
        // The int is widened to INT_PTR before it becomes a pointer, so the sizes match on 64-bit
        // builds. Type 1 comes back as pointer value 2, which a default null answer could not
        // imitate.
        Object* NewCamera(int type) override { return reinterpret_cast<Object*>(static_cast<INT_PTR>(type + 1)); }
        int NewScene() override { return 16; }
        virtual int NextFree() { return 27; }
    } host;
    ImportInterfaceImpl* ii = &host;
    EXPECT_EQ((CallRaw<Object*, ImportInterfaceImpl, int>(ii, 2, 1)), reinterpret_cast<Object*>(2));
    EXPECT_EQ((CallRaw<int, ImportInterfaceImpl>(ii, 15)), 16);
    // The last entry before the free one keeps its default answer, 0. Checked next to entry 27, it
    // pins the end of the table from both sides.
    EXPECT_EQ((CallRaw<int, ImportInterfaceImpl>(ii, 26)), 0);
    EXPECT_EQ((CallRaw<int, ImportInterfaceImpl>(ii, 27)), 27);

    struct Node : ImportNode {
        INode* GetNode() override { return reinterpret_cast<INode*>(5); }
        virtual int NextFree() { return 15; }
    } node;
    ImportNode* in = &node;
    EXPECT_EQ((CallRaw<INode*, ImportNode>(in, 4)), reinterpret_cast<INode*>(5));
    EXPECT_EQ((CallRaw<int, ImportNode>(in, 14)), 0);
    EXPECT_EQ((CallRaw<int, ImportNode>(in, 15)), 15);

    // Both plug-ins list their destructor first: two raw entries.
    struct Importer : ImporterPlugin {
        // The answer depends on the last argument: TRUE gives 2, the value of IMPEXP_CANCEL, so
        // the check fails if quiet is lost or shifted on the way.
        int DoImport(const char*, ImportInterfaceImpl*, Interface*, BOOL quiet) override { return quiet ? 2 : 1; }
        int ZoomExtents() override { return 6; }
        virtual int NextFree() { return 7; }
    } importer;
    ImporterPlugin* ip = &importer;
    // The two interface pointers are spelled void* in the type list; object pointers are passed
    // alike, so the override receives them unchanged as nulls.
    EXPECT_EQ((CallRaw<int, ImporterPlugin, const char*, void*, void*, BOOL>(ip, 3, "a", nullptr, nullptr, TRUE)),
              IMPEXP_CANCEL);
    EXPECT_EQ((CallRaw<int, ImporterPlugin>(ip, 6)), 6);
    EXPECT_EQ((CallRaw<int, ImporterPlugin>(ip, 7)), 7);

    struct Exporter : ExporterPlugin {
        int DoExport(const char*, ExportSceneAccess* access, Interface*, BOOL, DWORD options) override
        {
            // Yields 1 when the second and the last argument both arrive intact, which covers the
            // argument list from near its start to its end.
            return access && options == 4;
        }
        const char* ShortDesc() override { return "desc"; }
        virtual int NextFree() { return 7; }
    } exporter;
    ExporterPlugin* ep = &exporter;
    // Serves as a non-null address for DoExport, which tests the pointer without calling through
    // it.
    ExportSceneAccess access;
    EXPECT_EQ((CallRaw<int, ExporterPlugin, const char*, ExportSceneAccess*, void*, BOOL, DWORD>(ep, 4, "a", &access,
                                                                                                 nullptr, FALSE, 4)),
              1);
    EXPECT_STREQ((CallRaw<const char*, ExporterPlugin>(ep, 5)), "desc");
    EXPECT_EQ((CallRaw<int, ExporterPlugin>(ep, 7)), 7);
}

TEST(HostInterfaceOrder, SetKeyHandlerStackAfterTheThreeBaseSlots)
{
    // The base interface takes entries 0 to 2, so Push is entry 3. The answers echo the entry
    // numbers: 5 for ActivateSetKeyMode with TRUE, 8 for AllTracksSetKeyBufferPresent.
    struct Stack : SetKeyHandlerStack {
        void Push(SetKeyHandler* h) override { pushed = h; }
        int Remove(SetKeyHandler*) override { return 4; }
        int ActivateSetKeyMode(BOOL on) override { return on ? 5 : -5; }
        void AllTracksCommitSetKeyBuffer() override {}
        void AllTracksRevertSetKeyBuffer() override {}
        BOOL AllTracksSetKeyBufferPresent() override { return 8; }
        virtual int NextFree() { return 9; }
        SetKeyHandler* pushed = nullptr;
    } stack;
    SetKeyHandlerStack* p = &stack;
    // Entry 1 looks up an interface by id; an id the stack does not offer gives null.
    EXPECT_EQ((CallRaw<BaseInterface*, SetKeyHandlerStack, Interface_ID>(p, 1, Interface_ID(1, 2))), nullptr);
    CallRaw<void, SetKeyHandlerStack, SetKeyHandler*>(p, 3, reinterpret_cast<SetKeyHandler*>(3));
    EXPECT_EQ(stack.pushed, reinterpret_cast<SetKeyHandler*>(3));
    EXPECT_EQ((CallRaw<int, SetKeyHandlerStack, BOOL>(p, 5, TRUE)), 5);
    EXPECT_EQ((CallRaw<BOOL, SetKeyHandlerStack>(p, 8)), 8);
    EXPECT_EQ((CallRaw<int, SetKeyHandlerStack>(p, 9)), 9);

    // The registered stack is global state, so this holds as long as whatever ran earlier in the
    // process left it null.
    EXPECT_EQ(GetSetKeyHandlerStack(), nullptr) << "none until the program registers one";
    RegisterSetKeyHandlerStack(p);
    EXPECT_EQ(GetSetKeyHandlerStack(), p);
    // The stack object ends with this test, so the global pointer is cleared before it would
    // dangle.
    RegisterSetKeyHandlerStack(nullptr);
}

TEST(HostInterfaceOrder, MtlParamHost)
{
    struct Host : MtlParamHost {
        void SetRollupScrollPos(int pos) override { scroll = pos; }
        TimeValue GetTime() override { return 160; }
        INT_PTR Execute(int cmd, ULONG_PTR, ULONG_PTR, ULONG_PTR) override { return cmd; }
        virtual int NextFree() { return 19; }
        int scroll = 0;
    } host;
    MtlParamHost* p = &host;
    CallRaw<void, MtlParamHost, int>(p, 9, 42);
    EXPECT_EQ(host.scroll, 42);
    EXPECT_EQ((CallRaw<TimeValue, MtlParamHost>(p, 14)), 160);
    // Execute hands back its command, 7, which follows the object pointer directly; the three
    // pointer-sized arguments are fixed by the signature and stay 0.
    EXPECT_EQ((CallRaw<INT_PTR, MtlParamHost, int, ULONG_PTR, ULONG_PTR, ULONG_PTR>(p, 18, 7, 0, 0, 0)), 7);
    EXPECT_EQ((CallRaw<int, MtlParamHost>(p, 19)), 19);
}

// The first entry after ReferenceTarget's own operations.
struct TargetProbe : ReferenceTarget {
    SClass_ID SuperClassID() override { return 0; }
    // Its index equals the number of entries ReferenceTarget occupies. Reading it from the member
    // pointer needs no object, and it follows when ReferenceTarget gains or loses a virtual.
    virtual int FirstAfterTarget() { return 0; }
};

// Integer answers repeat the member's listed position. The two float members return different
// arguments, the time at 65 and the int at 71, so together they check both parameters.
class TestLayer : public LayerInterface {
  public:
    int FrozenFlag() override { return 10; }
    int ThreeWayValue() override { return 40; }
    float FloatValue1(TimeValue t, int) override { return static_cast<float>(t); }
    float FloatValue1Second(TimeValue, int a) override { return static_cast<float>(a); }
    virtual int NextFree() { return 72; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // Deletes the object itself, so a TestLayer has to come from new; the same goes for
    // TestLayerManager.
    void DeleteThis() override { delete this; }
};

class TestLayerManager : public LayerManagerInterface {
  public:
    // Three empty slots, so that filling the middle one leaves a gap on each side for the iterator
    // to skip.
    TestLayerManager() { m_layers.assign(3, nullptr); }
    SClass_ID SuperClassID() override { return 0; }
    int NumRefs() override { return static_cast<int>(m_layers.size()); }
    RefTargetHandle GetReference(int i) override { return m_layers[i]; }
    void SetReference(int i, RefTargetHandle t) override { m_layers[i] = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    BOOL InsertLayer(LayerInterface*) override { return TRUE; }
    int CountLayers() override { return 11; }
    void LayerManagerNoOp19(INT_PTR v) override { last = v; }
    virtual int NextFree() { return 20; }
    void DeleteThis() override { delete this; }
    INT_PTR last = 0;
    std::vector<RefTargetHandle> m_layers;
};

TEST(HostInterfaceOrder, LayersFollowReferenceTarget)
{
    const int base = TableIndexOf(&TargetProbe::FirstAfterTarget);
    // Listed positions count from 1, so position 1 is the entry FirstAfterTarget has in the probe
    // and position 10 is base + 9.
    auto at = [base](int listed) { return base + listed - 1; };

    TestLayer* layer = new TestLayer;
    LayerInterface* l = layer;
    EXPECT_EQ((CallRaw<int, LayerInterface>(l, at(10))), 10);
    EXPECT_EQ((CallRaw<int, LayerInterface>(l, at(40))), 40);
    // The type list must match the member's signature, float result included, because a raw call
    // has no declaration for the compiler to check it against.
    EXPECT_EQ((CallRaw<float, LayerInterface, TimeValue, int>(l, at(65), 65, 0)), 65.0f);
    EXPECT_EQ((CallRaw<float, LayerInterface, TimeValue, int>(l, at(71), 0, 71)), 71.0f);
    EXPECT_EQ((CallRaw<int, LayerInterface>(l, at(72))), 72);

    TestLayerManager* manager = new TestLayerManager;
    LayerManagerInterface* m = manager;
    EXPECT_EQ((CallRaw<BOOL, LayerManagerInterface, LayerInterface*>(m, at(1), nullptr)), TRUE);
    EXPECT_EQ((CallRaw<int, LayerManagerInterface>(m, at(11))), 11);
    CallRaw<void, LayerManagerInterface, INT_PTR>(m, at(19), 19);
    EXPECT_EQ(manager->last, 19);
    EXPECT_EQ((CallRaw<int, LayerManagerInterface>(m, at(20))), 20);

    // The iterators skip the empty entries deleted layers leave.
    manager->MakeRefByID(FOREVER, 1, layer);
    LayerIteratorB it(manager);
    int seen = 0;
    // Slots 0 and 2 are null and slot 1 holds the layer, so a correct walk enters the body once.
    for (it.Start(); !it.AtEnd(); it.Next()) {
        EXPECT_EQ(it.Current(), layer);
        ++seen;
    }
    EXPECT_EQ(seen, 1);
    // Past the end Current answers null, so a caller may test it instead of AtEnd.
    EXPECT_EQ(it.Current(), nullptr);
    // The references are released while the manager and its m_layers still exist; DeleteThis frees
    // both afterwards.
    manager->DeleteAllRefsFromMe();
    manager->DeleteThis();
}

} // namespace
