// Plug-ins call the application interfaces by position: these tests reach
// named positions through the raw table.
#include <orvane/Hold.h>
#include <orvane/IAppInternal.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/RawTable.h>
#include <orvane/SceneFile.h>

#include <gtest/gtest.h>

#include <cstring>

using orvane::CallRaw;

namespace {

// Answers with numbers tied to the table positions, so a call that lands one entry off shows up as
// a wrong value rather than passing unnoticed. Functions that are not overridden show the
// interface's own defaults.
class AppInterface : public Interface {
  public:
    // The bitmap records belong to the bitmap library; never called here.
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

    // Not a real font handle, only the position number in pointer form; it is compared and never
    // used.
    HFONT GetMainFont() override { return reinterpret_cast<HFONT>(29); }
    TimeValue GetTime() override { return 179; }
    LogSys* GetLogObject() override { return reinterpret_cast<LogSys*>(443); }
    BOOL CloneNodes(INodeTab&, const Point3&, BOOL, int cloneType, INodeTab&, INodeTab&) override
    {
        // True only if the fourth argument arrives intact, which checks that the raw call passes
        // its arguments in the right order and widths.
        return cloneType == 538;
    }
    // Adding one proves that the argument reached this function: 40 goes in and 41 comes back.
    int ConvertNode(INode*, int arg) override { return arg + 1; }
    // A function declared after the interface takes the first free position.
    virtual int NextFree() { return 542; }

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

TEST(InterfaceOrder, NamedPositionsReachTheirOperations)
{
    AppInterface ip;
    // The raw calls go through the base pointer, as a plug-in would hold it, while the entries
    // they reach are the overrides above.
    Interface* p = &ip;
    EXPECT_EQ((CallRaw<HFONT, Interface>(p, 29)), reinterpret_cast<HFONT>(29));
    EXPECT_EQ((CallRaw<TimeValue, Interface>(p, 179)), 179);
    EXPECT_EQ((CallRaw<LogSys*, Interface>(p, 443)), reinterpret_cast<LogSys*>(443));
    // 538 appears twice: first as the table position, then as the clone type that the override
    // looks for.
    EXPECT_EQ((CallRaw<BOOL, Interface, void*, void*, BOOL, int, void*, void*>(p, 538, nullptr, nullptr, FALSE, 538,
                                                                               nullptr, nullptr)),
              TRUE);
    EXPECT_EQ((CallRaw<int, Interface, INode*, int>(p, 541, nullptr, 40)), 41);
    EXPECT_TRUE(p->GetTransformAxis(nullptr, 0, nullptr).IsIdentity());
    // Positions 0 to 541 belong to the interface, so the derived class's own function lands at
    // 542. A virtual added to or removed from the interface shifts it and fails here.
    EXPECT_EQ((CallRaw<int, Interface>(p, 542)), 542); // 29 + 513 positions, nothing more
    // Placeholders keep their place and their trivial answers.
    EXPECT_EQ((CallRaw<int, Interface>(p, 506)), 0);
    EXPECT_EQ((CallRaw<BOOL, Interface>(p, 517)), FALSE);
    // The function-publishing base: 1 answers the object itself for (0,4).
    EXPECT_EQ((CallRaw<BaseInterface*, Interface, Interface_ID>(p, 1, FPINTERFACEDESC_ID)),
              static_cast<BaseInterface*>(p));
}

class AppInternal : public IAppInternal {
  public:
    // Looks at the first letter only, enough to show that the string pointer came through: "Track
    // View 1" starts with T.
    BOOL OpenTrackViewByName(const char* name) override { return name[0] == 'T'; }
    KivScriptPrefs* GetScriptPrefs() override { return reinterpret_cast<KivScriptPrefs*>(34); }
    void PlayWithMode(int mode) override { played = mode; }
    virtual int NextFree() { return 127; }
    // Starts at a value that is not passed in, so a call that never arrives cannot look like mode
    // 3.
    int played = -1;
};

TEST(InterfaceOrder, AppInternalPositions)
{
    AppInternal ai;
    IAppInternal* p = &ai;
    EXPECT_EQ((CallRaw<BOOL, IAppInternal, const char*>(p, 4, "Track View 1")), TRUE);
    EXPECT_EQ((CallRaw<KivScriptPrefs*, IAppInternal>(p, 34)), reinterpret_cast<KivScriptPrefs*>(34));
    // The function returns nothing, so the check reads the mode it stored. 126 is the last
    // position of the interface and 127 the first free one.
    CallRaw<void, IAppInternal, int>(p, 126, 3);
    EXPECT_EQ(ai.played, 3);
    EXPECT_EQ((CallRaw<int, IAppInternal>(p, 127)), 127);
}

} // namespace

namespace {

// Chunk writer and reader orders: three base slots, the destructor (two
// raw entries), then the operations.
class RecordingSave : public ISave {
  public:
    int RefIdOf(ReferenceTarget*) override { return 3; }
    void BeginChunk(USHORT id) override { lastChunk = id; }
    void EndChunk() override {}
    int ChunkDepth() override { return 0; }
    // The comma expression stores the count through written before it yields IO_OK, so written
    // must point to a real variable.
    IOResult Write(const void*, ULONG n, ULONG* written) override { return *written = n, IO_OK; }
    IOResult WriteWideString(const wchar_t*) override { return IO_OK; }
    IOResult WriteWideFromNarrow(const char*) override { return IO_OK; }
    IOResult WriteNarrowFromWide(const wchar_t*) override { return IO_OK; }
    IOResult WriteNarrowString(const char*) override { return IO_OK; }
    int FileKind() override { return 1; }
    int TargetVersion() override { return 2000; }
    USHORT ClassIndexOf(ReferenceTarget*) override { return 14; }
    USHORT lastChunk = 0;
};

class NullLoad : public ILoad {
  public:
    ReferenceTarget* ObjectById(int) override { return nullptr; }
    IOResult BackpatchPointer(int, void**, DWORD) override { return IO_OK; }
    void SetLoadValue(int) override {}
    int LoadValue() override { return 0; }
    // Reports the end at once, so a reader looping over chunks would find none.
    IOResult OpenChunk() override { return IO_END; }
    USHORT CurrentChunkId() override { return 0x2150; }
    int CurrentChunkKind() override { return DATA_CHUNK; }
    ULONG CurrentChunkLength() override { return 0; }
    int ChunkDepth() override { return 0; }
    IOResult CloseChunk() override { return IO_OK; }
    USHORT NextChunkId() override { return 0; }
    IOResult Read(void*, ULONG, ULONG*) override { return IO_OK; }
    IOResult ReadWideString(wchar_t**) override { return IO_OK; }
    IOResult ReadWideAsNarrow(char**) override { return IO_OK; }
    IOResult ReadNarrowAsWide(wchar_t**) override { return IO_OK; }
    IOResult ReadNarrowString(char**) override { return IO_OK; }
    void MarkObsoleteFile() override {}
    void AddPostLoadCallback(PostLoadCallback*) override {}
    const char* GetDir(int) override { return ""; }
    int FileKind() override { return 1; }
    INode* LoadRootNode() override { return nullptr; }
    ClassDesc* ClassOfIndex(USHORT) override { return nullptr; }
    // Wider than 16 bits on purpose of the check: a result cut to a USHORT would read 0x2345 and
    // fail the comparison.
    DWORD FileVersion() override { return 0x12345; }
};

TEST(InterfaceOrder, SceneFileInterfaces)
{
    // The destructor is listed at 3, after base slots 0 to 2, but fills raw entries 3 and 4.
    // Operations listed after it therefore sit one further on: BeginChunk, listed 5, is raw 6, and
    // ClassIndexOf, listed 15, is raw 16.
    const int destructorListed = 3;
    RecordingSave save;
    ISave* s = &save;
    CallRaw<void, ISave, int>(s, orvane::RawIndexOfListed(5, destructorListed), 0x2150); // BeginChunk
    EXPECT_EQ(save.lastChunk, 0x2150);
    EXPECT_EQ((CallRaw<USHORT, ISave, ReferenceTarget*>(s, orvane::RawIndexOfListed(15, destructorListed), nullptr)),
              14);                              // ClassIndexOf
    // The last entry keeps its default answer of 0, as the class above does not override it.
    EXPECT_EQ((CallRaw<int, ISave>(s, 17)), 0); // the last of 18 raw entries

    NullLoad load;
    ILoad* l = &load;
    EXPECT_EQ((CallRaw<USHORT, ILoad>(l, orvane::RawIndexOfListed(9, destructorListed))), 0x2150); // CurrentChunkId
    EXPECT_EQ((CallRaw<DWORD, ILoad>(l, 28)), 0x12345u); // FileVersion, the last of 29
}

} // namespace

namespace {

class CountingRecord : public RestoreObj {
  public:
    // The offset tells the outcomes apart: 0 means never called, 10 a call with isUndo 0 and 11 a
    // call with isUndo 1.
    void Restore(int isUndo) override { restored = isUndo + 10; }
    void Redo() override {}
    int restored = 0;
};

TEST(InterfaceOrder, RestoreObjSlots)
{
    CountingRecord rec;
    RestoreObj* r = &rec;
    // Restore is the first operation after the destructor, so listed 4 becomes raw 5.
    CallRaw<void, RestoreObj, int>(r, orvane::RawIndexOfListed(4, 3), 1); // Restore
    EXPECT_EQ(rec.restored, 11);
    EXPECT_EQ((CallRaw<int, RestoreObj>(r, 7)), 1);   // Size
    EXPECT_EQ((CallRaw<int, RestoreObj>(r, 10)), -1); // the last of 11 raw entries
}

} // namespace

namespace {

// The first free position after the reference-target base part.
class BaseProbe : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // Declared first in a class derived from ReferenceTarget, so its table index equals the number
    // of entries in the base part. It is never called; the test only takes its member pointer.
    virtual int FirstFree() { return 7; }
};

class MinimalNode : public INode {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    BaseInterface* GetInterface(Interface_ID id) override
    {
        // A made-up address that is compared but never followed; other ids get null, so the id has
        // to arrive correctly as well.
        return id == NODE_FP_INTERFACE_ID ? reinterpret_cast<BaseInterface*>(0x141) : nullptr;
    }
    const char* GetNodeName() override { return "Box01"; }
    virtual int AfterLast() { return 222; }
};

// The raw index of a virtual member: the compiler's pointer to a virtual
// member holds 1 + its byte offset in the table.
template <typename PM> int VirtualIndex(PM pm)
{
    // A member pointer cannot be cast to an integer, so its first word is copied out. With 8-byte
    // pointers a word of 49 means offset 48, which is index 6. This works only for virtual members
    // and only where the compiler uses this layout.
    ptrdiff_t word = 0;
    std::memcpy(&word, &pm, sizeof(word));
    return static_cast<int>((word - 1) / static_cast<ptrdiff_t>(sizeof(void*)));
}

TEST(InterfaceOrder, NodeBasePartThenNodeOperations)
{
    // Measured, not written down, so the node checks below still hold if the base part grows or
    // shrinks.
    const int base = VirtualIndex(&BaseProbe::FirstFree);
    const int nodeOps = 222;
    EXPECT_EQ(VirtualIndex(&INode::AnswerSelf), base);
    // The published node operations fill base to base + 221, which makes GetNodeDeformBox the last
    // of the 222.
    EXPECT_EQ(VirtualIndex(&INode::GetNodeDeformBox), base + nodeOps - 1);
    // The merge's source name follows the published operations.
    EXPECT_EQ(VirtualIndex(&INode::GetMergeSourceName), base + nodeOps);
    // The setter sits two entries after the getter, so the first free position is base + 225.
    // MinimalNode's own function is found there further down.
    EXPECT_EQ(VirtualIndex(&INode::SetMergeSourceName), base + nodeOps + 2);

    MinimalNode node;
    INode* n = &node;
    // Base part: interface query first, identity next, the destructor's two
    // entries after SuperClassID.
    EXPECT_EQ((CallRaw<BaseInterface*, INode, Interface_ID>(n, 0, NODE_FP_INTERFACE_ID)),
              reinterpret_cast<BaseInterface*>(0x141));
    EXPECT_EQ((CallRaw<SClass_ID, INode>(n, 3)), NODE_CLASS_ID);
    // SuperClassID is entry 3 and the destructor takes 4 and 5, which puts DeleteThis at 6.
    EXPECT_EQ(VirtualIndex(&Animatable::DeleteThis), 6);
    // Only the order of these two is fixed here, not their exact positions.
    EXPECT_LT(VirtualIndex(&ReferenceMaker::NotifyDependents), VirtualIndex(&ReferenceMaker::NotifyRefChanged));
    // The node part, by position.
    EXPECT_EQ((CallRaw<INode*, INode>(n, base)), n);
    EXPECT_STREQ((CallRaw<const char*, INode>(n, base + 1)), "Box01");
    EXPECT_EQ((CallRaw<int, INode>(n, base + nodeOps + 3)), 222);
    // Safe defaults of a minimal node.
    EXPECT_EQ(n->GetFloatTrackValue(0), 1.0f);
    EXPECT_EQ(n->GetShortB(), -1);
    EXPECT_EQ(n->EvalWorldStateAt(0).obj, nullptr);
    EXPECT_TRUE(n->GetNodeTransform(0).IsIdentity());
}

} // namespace
