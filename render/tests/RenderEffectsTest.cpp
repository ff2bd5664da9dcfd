// The scene's render effects list: applying its effects in order, the
// undoable add and delete with the script line a delete records, its scene
// chunks and what a damaged file does to them, and the resets of a new
// scene.
#include <render/RenderEffects.h>
#include <render/RenderServicesImpl.h>
#include <render/RenderSession.h>
#include <render/testing/EnvironmentFakes.h>

#include <scene/Scene.h>
#include <services/RenderServices.h>

#include <orvane/Hold.h>
#include <orvane/testing/MemoryChunks.h>
#include <pixmor/BitmapManager.h>
#include <quenta/MacroRecorder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rendertest::AddRedEffect;
using rendertest::CapturedStep;

// Written out here as they stand in a saved scene, so a changed id in the list's own code makes
// the save and load tests fail.
constexpr USHORT kCountChunk = 0x1100;
constexpr USHORT kVersionChunk = 0x1110;
constexpr USHORT kDisabledChunk = 0x1120;
constexpr USHORT kUserNameChunk = 0x1130;

// The list lets go of its effects before it deletes itself. Going through ListPtr keeps that order
// also when an ASSERT leaves a test early.
struct ListDeleter {
    void operator()(RenderEffects* list) const
    {
        list->DeleteAllRefsFromMe();
        list->DeleteThis();
    }
};
using ListPtr = std::unique_ptr<RenderEffects, ListDeleter>;

// Answers an abort once it has been asked `after` times.
class AbortAfter : public CheckAbortCallback {
  public:
    explicit AbortAfter(int after) : m_after(after) {}
    // Answers 7 instead of TRUE so a test can see that ApplyEffects returns the check's own
    // answer. With m_after at 1 the first check aborts; at 5, two effects make too few checks to
    // get there.
    BOOL Check() override { return ++checks >= m_after ? 7 : FALSE; }
    void SetTitle(const char* title) override { titles.push_back(title); }
    int checks = 0;
    std::vector<std::string> titles;

  private:
    int m_after;
};

class RenderEffectsTest : public ::testing::Test {
  protected:
    RenderEffectsTest() : m_list(new RenderEffects())
    {
        BitmapInfo info;
        info.SetWidth(2);
        info.SetHeight(1);
        info.SetType(kBitmapTypeRGBA64);
        m_bitmap = TheManager->Create(&info);
    }
    ~RenderEffectsTest() override { m_bitmap->DeleteThis(); }

    // Returns the effect so that a test can set its flags, name or channels after it has joined
    // the list.
    AddRedEffect* Append(int add, int id)
    {
        auto* effect = new AddRedEffect(add, &m_runs, id);
        m_list->AppendEffect(effect);
        return effect;
    }
    // Reads pixel 1, the one the apply test blackens before each case.
    int Red()
    {
        BMM_Color_64 c{};
        m_bitmap->GetPixels(1, 0, 1, &c);
        return c.r;
    }

    ListPtr m_list;
    Bitmap* m_bitmap = nullptr;
    std::vector<int> m_runs;
};

// The red value shows that each effect worked on the previous output: 10 + 20 = 30 with both on.
// The answer tells how the pass ended: 2 when it went through, even with no effect on, 0 when the
// list is switched off, and 7 when the check aborted it.
TEST_F(RenderEffectsTest, ApplyRunsTheEffectsThatAreOnInOrderEachOnThePreviousOutput)
{
    const struct {
        const char* what;
        bool listOn;
        bool firstOn;
        bool secondOn;
        int abortAfter; // checks before an abort; 0 for no check object
        int answer;
        std::vector<int> runs;
        int red;
    } cases[] = {
        {"both", true, true, true, 0, 2, {1, 2}, 30},
        {"the list switched off", false, true, true, 0, 0, {}, 0},
        {"both off", true, false, false, 0, 2, {}, 0},
        {"the first off", true, false, true, 0, 2, {2}, 20},
        {"an abort after the first", true, true, true, 1, 7, {1}, 10},
        {"checked throughout", true, true, true, 5, 2, {1, 2}, 30},
    };
    for (const auto& c : cases) {
        // The list is shared by all cases. The reset drops the previous effects and also switches
        // the list on again, which the cases after the switched-off one depend on.
        m_list->ResetEffects();
        m_runs.clear();
        const BMM_Color_64 black{};
        m_bitmap->PutPixels(1, 0, 1, &black);
        AddRedEffect* first = Append(10, 1);
        AddRedEffect* second = Append(20, 2);
        if (!c.firstOn)
            first->SetAFlag(kEffectDisabledFlag);
        if (!c.secondOn)
            second->SetAFlag(kEffectDisabledFlag);
        if (!c.listOn)
            m_list->DisableEffects();
        // Built for every case but passed just when abortAfter is not 0; a limit of 0 would
        // otherwise abort at the first check.
        AbortAfter check(c.abortAfter);
        const DWORD modified = m_bitmap->GetModifyID();

        EXPECT_EQ(c.answer, m_list->ApplyEffects(0, m_bitmap, 0.0f, c.abortAfter ? &check : nullptr)) << c.what;
        EXPECT_EQ(c.runs, m_runs) << c.what;
        EXPECT_EQ(c.red, Red()) << c.what;
        // The modify id rises by one for each effect that ran, so a pass that applies nothing
        // leaves the bitmap unmodified.
        EXPECT_EQ(modified + c.runs.size(), m_bitmap->GetModifyID()) << c.what;
        if (c.abortAfter) {
            // One title per effect that ran. In the abort case that is one, as the check stops the
            // pass before the second effect is announced.
            EXPECT_EQ(c.runs.size(), check.titles.size()) << c.what;
        }
        // Active looks at the effects and not at the list's own switch: it stays true in the case
        // where the list is switched off.
        EXPECT_EQ(c.firstOn || c.secondOn, m_list->Active(0) != FALSE) << c.what;
    }
}

TEST_F(RenderEffectsTest, TheChannelsNeededAreThoseOfTheEffectsThatAreOn)
{
    EXPECT_EQ(0u, m_list->GBufferChannelsRequired(0));
    Append(1, 1)->channels = 0x2;
    AddRedEffect* off = Append(1, 2);
    off->channels = 0x8;
    off->SetAFlag(kEffectDisabledFlag);
    Append(1, 3)->channels = 0x4;
    // The channels are joined bit by bit: 0x2 | 0x4 = 0x6. The 0x8 of the effect that is off stays
    // out.
    EXPECT_EQ(0x6u, m_list->GBufferChannelsRequired(0));
}

TEST_F(RenderEffectsTest, AddAndDeleteUndoAndRedoKeepingTheOrderAndADeleteIsRecordedForScripts)
{
    AddRedEffect* a = Append(1, 1);
    AddRedEffect* b = Append(2, 2);
    CapturedStep captured;
    // Accept closes what Begin opened and passes the step to the sink. From the second Accept on,
    // captured.step is the delete's step.
    theHold.SetStepSink(&CapturedStep::Take, &captured);
    theHold.Begin();
    auto* c = new AddRedEffect(3, &m_runs, 3);
    m_list->AddEffect(c);
    theHold.Accept("Add Effect");
    ASSERT_NE(nullptr, captured.step);
    ASSERT_EQ(3, m_list->NumEffects());
    captured.step->Undo();
    ASSERT_EQ(2, m_list->NumEffects());
    captured.step->Redo();
    ASSERT_EQ(3, m_list->NumEffects());
    EXPECT_EQ(c, m_list->GetEffect(2));

    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    macroRecorder->TakeLines();
    theHold.Begin();
    // The return value is the number of effects left. The recorded line counts from 1, so index 0
    // appears as deleteEffect(1).
    EXPECT_EQ(2, m_list->DeleteEffect(0));
    theHold.Accept("Delete Effect");
    EXPECT_NE(std::string::npos, macroRecorder->TakeLines().find("deleteEffect(1)"));
    macroRecorder->SetEnabled(FALSE);
    EXPECT_EQ(b, m_list->GetEffect(0));
    // The undo must put the effect back at its old index, not at the end: b, c becomes a, b, c.
    captured.step->Undo();
    ASSERT_EQ(3, m_list->NumEffects());
    EXPECT_EQ(a, m_list->GetEffect(0));
    EXPECT_EQ(b, m_list->GetEffect(1));
    EXPECT_EQ(a, m_list->GetReference(0));
    captured.step->Redo();
    ASSERT_EQ(2, m_list->NumEffects());
    EXPECT_EQ(b, m_list->GetEffect(0));

    // The redo has left two effects, so the unchanged count of 2 comes back for either bad index.
    EXPECT_EQ(2, m_list->DeleteEffect(5)) << "an index outside the list deletes nothing";
    EXPECT_EQ(2, m_list->DeleteEffect(-1));
    theHold.SetStepSink(nullptr, nullptr);
    delete captured.step;
}

TEST_F(RenderEffectsTest, AnEffectThatIsOffStaysOffAndARenamedOneKeepsItsNameThroughSaveAndLoad)
{
    Append(1, 1)->name = CStr("Warm Glow");
    Append(2, 2)->SetAFlag(kEffectDisabledFlag);
    MemorySave save;
    ASSERT_EQ(IO_OK, m_list->Save(&save));
    const Chunks saved = ChunksIn(save.bytes);
    // Count, version, one disabled chunk and one name chunk. The disabled chunk's data is the
    // index of the effect that is off, here 1, so effects that are on add no such chunk.
    ASSERT_EQ(4u, saved.size());
    EXPECT_EQ(kCountChunk, saved[0].id);
    EXPECT_EQ(Int32Bytes(2), saved[0].data);
    EXPECT_EQ(kVersionChunk, saved[1].id);
    EXPECT_EQ(kDisabledChunk, saved[2].id);
    EXPECT_EQ(Int32Bytes(1), saved[2].data);
    EXPECT_EQ(kUserNameChunk, saved[3].id) << "only the renamed effect has a name chunk";

    ListPtr loaded(new RenderEffects());
    MemoryLoad load(save.bytes);
    ASSERT_EQ(IO_OK, loaded->Load(&load));
    ASSERT_EQ(2, loaded->NumEffects());
    // Load restores the list's size but not the effects, so the test sets them as references,
    // standing in for the scene loader. The saved flags and names reach them in the post-load
    // callbacks, which therefore have to run after this.
    loaded->SetReference(0, new AddRedEffect(1));
    loaded->SetReference(1, new AddRedEffect(2));
    loaded->SetReference(2, new AddRedEffect(3)); // beyond the count: left out
    load.RunPostLoad();
    EXPECT_FALSE(loaded->GetEffect(0)->TestAFlag(kEffectDisabledFlag));
    EXPECT_TRUE(loaded->GetEffect(1)->TestAFlag(kEffectDisabledFlag));
    EXPECT_STREQ("Warm Glow", EffectDisplayName(loaded->GetEffect(0)).data());
    EXPECT_TRUE(loaded->GetEffect(1)->name.isNull()) << "an effect never renamed keeps its class's name";
    for (int i = 0; i < loaded->NumEffects(); ++i)
        loaded->GetEffect(i)->DeleteThis();
    // Takes the pointers to the deleted effects out of the list before ListDeleter asks it to drop
    // its references.
    loaded->PutEffects({});
}

TEST_F(RenderEffectsTest, ADamagedCountIsRefusedWithoutSizingAHugeList)
{
    // A negative count, the first one above the limit, and the largest int. Each must be refused
    // before the list is sized or a post-load callback is registered.
    for (int count : {-1, kMaxLoadedEffects + 1, 0x7FFFFFFF}) {
        ListPtr loaded(new RenderEffects());
        MemoryLoad load(ChunkBytes({{kCountChunk, Int32Bytes(count)}}));
        EXPECT_EQ(IO_ERROR, loaded->Load(&load)) << count;
        EXPECT_EQ(0, loaded->NumEffects()) << count;
        EXPECT_EQ(0, load.PendingCallbacks()) << count;
    }
    ListPtr loaded(new RenderEffects());
    // Two bytes where the count needs four.
    MemoryLoad load(ChunkBytes({{kCountChunk, {1, 0}}}));
    EXPECT_EQ(IO_ERROR, loaded->Load(&load)) << "a count shorter than its int";

    ListPtr named(new RenderEffects());
    // A name chunk is an int index followed by the characters and a terminator. Index 5 is outside
    // a list of one, yet the load itself succeeds and just the name is dropped.
    std::vector<unsigned char> beyond = Int32Bytes(5);
    for (char c : std::string("Far"))
        beyond.push_back(static_cast<unsigned char>(c));
    beyond.push_back(0);
    MemoryLoad nameLoad(ChunkBytes({{kCountChunk, Int32Bytes(1)}, {kUserNameChunk, beyond}}));
    ASSERT_EQ(IO_OK, named->Load(&nameLoad));
    auto* effect = new AddRedEffect(1);
    named->SetReference(0, effect);
    nameLoad.RunPostLoad();
    EXPECT_TRUE(effect->name.isNull()) << "a name for an effect beyond the list is ignored";
    effect->DeleteThis();
    named->PutEffects({});

    ListPtr shortName(new RenderEffects());
    // Two bytes cannot hold the index, and this makes the whole load fail, unlike an index that is
    // whole but out of range.
    MemoryLoad shortLoad(ChunkBytes({{kCountChunk, Int32Bytes(1)}, {kUserNameChunk, {1, 0}}}));
    EXPECT_EQ(IO_ERROR, shortName->Load(&shortLoad)) << "a name chunk without its index";
}

TEST_F(RenderEffectsTest, ANewScenesResetEmptiesTheListAndTheSessionsTimes)
{
    InstallRenderSubsystem();
    Scene scene;
    // The reset is given no list; it finds this one through the current scene, so the scene has to
    // be current and hold the list first.
    SetCurrentScene(&scene);
    auto* list = static_cast<RenderEffects*>(NewRenderEffects());
    scene.ReplaceReference(SCENE_REF_RENDER_EFFECTS, list);
    list->AppendEffect(new AddRedEffect(1));
    // Switched off so that the reset has a switch to put back as well as an effect to remove.
    list->DisableEffects();
    EXPECT_EQ(1, GetRenderServices().RenderEffectsCount());

    ResetEnvironmentAndEffects();
    EXPECT_EQ(0, list->NumEffects());
    EXPECT_TRUE(list->EffectsEnabled());
    EXPECT_EQ(0u, GetRenderSession().GetTotalTime());
    EXPECT_EQ(0u, GetRenderSession().GetLastFrameTime());
    // The list leaves the scene and the current scene is cleared before the local Scene is
    // destroyed, so later tests do not find a pointer to it. Clearing the services takes back what
    // InstallRenderSubsystem set up.
    scene.DeleteReference(SCENE_REF_RENDER_EFFECTS);
    SetCurrentScene(nullptr);
    InstallRenderServices(nullptr);
}

} // namespace
