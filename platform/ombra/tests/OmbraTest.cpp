/*
 * Runs the plug-in manager against a fake program whose class directory holds test plug-ins, and
 * checks start, lookup, shutdown and the round trip of saved data. Each TestGUP gives a preset
 * answer from Start and logs its start, stop and deletion in s_events, so a test can compare the
 * exact order of calls. The fixture clears that log before a test and closes the manager after it;
 * tests add their classes and open the manager, then call Init themselves.
 */
#include <ombra/Ombra.h>

#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>

#include <gtest/gtest.h>

#include <orvane/testing/MemoryChunks.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> s_events;

class TestGUP final : public GUP {
  public:
    TestGUP(const char* name, DWORD answer) : m_name(name), m_answer(answer) {}
    DWORD Start() override
    {
        s_events.push_back(m_name + " start");
        return m_answer;
    }
    void Stop() override { s_events.push_back(m_name + " stop"); }
    DWORD_PTR Control(DWORD) override { return 0; }
    void DeleteThis() override
    {
        s_events.push_back(m_name + " delete");
        delete this;
    }
    bool SaveData(std::vector<BYTE>& out) override
    {
        out.assign(m_data.begin(), m_data.end());
        return true;
    }
    bool LoadData(const BYTE* data, size_t size) override
    {
        m_data.assign(data, data + size);
        return true;
    }
    std::string m_name;
    DWORD m_answer;
    std::string m_data;
};

class TestGUPDesc : public ClassDesc {
  public:
    TestGUPDesc(const char* name, ULONG id, DWORD answer) : m_name(name), m_id(id), m_answer(answer) {}
    int IsPublic() override { return 0; }
    // Cast to GUP before it becomes a void pointer, because StartClass casts the void pointer back
    // to exactly that type.
    void* Create(BOOL) override { return static_cast<GUP*>(new TestGUP(m_name, m_answer)); }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return kGUPSuperClassId; }
    // The second half is the same for all test classes, so Class_ID(1, 0x78) differs from the
    // keeper's id in that half alone.
    Class_ID ClassID() override { return Class_ID(m_id, 0x77); }
    const char* Category() override { return ""; }

  private:
    const char* m_name;
    ULONG m_id;
    DWORD m_answer;
};

class FakeProgram : public GUPInterface {
  public:
    HINSTANCE AppInst() override { return GetModuleHandleW(nullptr); }
    HWND AppWnd() override { return nullptr; }
    DllDir* AppDllDir() override { return &dir; }
    FPInterface* GetFPInterface() override { return nullptr; }
    BOOL EnumSceneNodes(GUPNodeCallback*, int, int) override { return TRUE; }
    DllDir dir;
};

TestGUPDesc s_keeper("keeper", 1, kGUPKeep);
TestGUPDesc s_oneShot("oneshot", 2, kGUPNoKeep);
TestGUPDesc s_refuser("refuser", 3, kGUPAbort);
TestGUPDesc s_other("other", 4, kGUPKeep);

class Ombra : public testing::Test {
  protected:
    void SetUp() override { s_events.clear(); }
    // Runs while m_program still exists, so the manager does not outlive the program it points to.
    // Closing again after a test has closed the manager itself does nothing.
    void TearDown() override { CloseGUP(); }
    void Open(std::initializer_list<ClassDesc*> classes)
    {
        for (ClassDesc* cd : classes)
            m_program.dir.ClassDir().AddClass(cd, BUILTIN_DLL_INDEX, 0);
        OpenGUP(&m_program);
        ASSERT_NE(nullptr, gupManager);
    }
    FakeProgram m_program;
};

TEST_F(Ombra, InitStartsEveryClassAndCloseStopsTheKeptOnes)
{
    Open({&s_keeper, &s_oneShot});
    EXPECT_TRUE(gupManager->Init());
    // The one-shot plug-in is deleted right after its start and gets no stop; the keeper stays.
    EXPECT_EQ((std::vector<std::string>{"keeper start", "oneshot start", "oneshot delete"}), s_events);
    EXPECT_EQ(1, gupManager->Count());
    EXPECT_TRUE(gupManager->Init()); // once only
    // Still the three events from the first call: the second Init started nothing.
    EXPECT_EQ(3u, s_events.size());

    s_events.clear();
    CloseGUP();
    EXPECT_EQ(nullptr, gupManager);
    EXPECT_EQ((std::vector<std::string>{"keeper stop", "keeper delete"}), s_events);
}

// IndexOf finds a running plug-in by its whole class id; a plug-in that
// ended at its start, a class not installed, one that differs in the second
// half of the id, and every class before Init are not found, and Get of
// the -1 answer is null.
TEST_F(Ombra, IndexOfFindsOnlyRunningPluginsByTheirWholeClassId)
{
    Open({&s_keeper, &s_oneShot, &s_other});
    EXPECT_EQ(-1, gupManager->IndexOf(s_keeper.ClassID())) << "before Init";
    ASSERT_TRUE(gupManager->Init());
    const struct {
        Class_ID id;
        const char* found;
    } cases[] = {
        {s_keeper.ClassID(), "keeper"}, {s_other.ClassID(), "other"}, {s_oneShot.ClassID(), nullptr},
        {s_refuser.ClassID(), nullptr}, {Class_ID(1, 0x78), nullptr},
    };
    for (const auto& c : cases) {
        const int index = gupManager->IndexOf(c.id);
        auto* plugin = static_cast<TestGUP*>(gupManager->Get(index));
        if (c.found) {
            ASSERT_TRUE(plugin != nullptr) << c.found;
            EXPECT_EQ(c.found, plugin->m_name);
        } else {
            EXPECT_EQ(-1, index) << c.id.PartA();
            EXPECT_EQ(nullptr, plugin);
        }
    }
}

TEST_F(Ombra, APluginThatRefusesMakesInitFail)
{
    Open({&s_keeper, &s_refuser});
    EXPECT_FALSE(gupManager->Init());
    // This is the remembered result; the classes are not started a second time.
    EXPECT_FALSE(gupManager->Init());
}

TEST_F(Ombra, DataRoundTripsAndAMissingPluginsDataSurvives)
{
    Open({&s_keeper, &s_other});
    ASSERT_TRUE(gupManager->Init());
    // Running plug-ins stand in the order they were started, so 0 is the keeper and 1 is the other
    // one.
    static_cast<TestGUP*>(gupManager->Get(0))->m_data = "keeper data";
    static_cast<TestGUP*>(gupManager->Get(1))->m_data = "other data";
    std::vector<BYTE> saved = gupManager->SaveBlock();
    CloseGUP();

    // Load where "other" is not installed: its block is kept and written back.
    FakeProgram second;
    second.dir.ClassDir().AddClass(&s_keeper, BUILTIN_DLL_INDEX, 0);
    OpenGUP(&second);
    ASSERT_TRUE(gupManager->Init());
    ASSERT_TRUE(gupManager->LoadBlock(saved.data(), saved.size()));
    EXPECT_EQ("keeper data", static_cast<TestGUP*>(gupManager->Get(0))->m_data);
    // The bytes match exactly because running plug-ins are written before kept blocks, which here
    // gives the same order as the first save: keeper, then other.
    EXPECT_EQ(saved, gupManager->SaveBlock());

    // Damaged blocks change nothing.
    for (size_t cut : {size_t{0}, size_t{3}, saved.size() - 1}) {
        // The saved block has 4 + (12 + 11) + (12 + 10) = 49 bytes. Cuts to 0 and 3 bytes leave
        // too little for the entry count; the cut to 48 leaves 9 bytes where the last entry
        // announces 10.
        EXPECT_FALSE(gupManager->LoadBlock(saved.data(), cut)) << cut;
    }
    std::vector<BYTE> longer = saved;
    // Both entries still parse, but one byte is left over, and that alone makes the block invalid.
    longer.push_back(0);
    EXPECT_FALSE(gupManager->LoadBlock(longer.data(), longer.size()));
    // Shows that neither the keeper's data nor the kept block of the missing plug-in was lost in
    // the failed loads.
    EXPECT_EQ(saved, gupManager->SaveBlock());

    // The same through the scene file's chunks.
    MemorySave save;
    ASSERT_EQ(IO_OK, gupManager->Save(&save));
    const Chunks chunks = save.TopChunks();
    ASSERT_EQ(1u, chunks.size());
    EXPECT_EQ(kGUPChunk, chunks[0].id);
    EXPECT_EQ(saved, chunks[0].data);
    // Changed first, so that the check after Load can pass only if the data really came from the
    // chunk.
    static_cast<TestGUP*>(gupManager->Get(0))->m_data = "changed";
    MemoryLoad load(save.bytes);
    ASSERT_EQ(IO_OK, gupManager->Load(&load));
    EXPECT_EQ("keeper data", static_cast<TestGUP*>(gupManager->Get(0))->m_data);
    // Closed here rather than left to TearDown, because `second` is local to this test and is gone
    // by then.
    CloseGUP();
}

} // namespace
