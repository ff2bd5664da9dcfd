// The render environment in a scene file: its chunks, the disabled flags
// restored after the references, the reference indices of older versions,
// damaged counts, and adopting the file's gamma setting.
#include <render/RenderEnvironment.h>

#include <render/RenderDialog.h>
#include <render/RenderGlobals.h>
#include <render/testing/EnvironmentFakes.h>

#include <services/testing/BatchModeShellServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/Gamma.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rendertest::EnvironmentPtr;
using rendertest::FakeAtmospheric;
using rendertest::NewEnvironment;

// The chunk ids as they stand in a scene file. The tests compare saved data against these numbers
// and build damaged or old input from them, so a changed id in the environment shows up here even
// when its save and load still agree with each other.
enum : USHORT {
    kCount = 0x0100,
    kRenderDialogState = 0x0110,
    kUseMap = 0x0120,
    kDisabled = 0x0130,
    kVersion = 0x2000,
    kGamma = 0x3000,
    kExposureOff = 0x4000,
    kExposureBitClear = 0x4001,
    kRadiosityOff = 0x5000,
};

// Records the call to MarkObsoleteFile in a flag, which is how a test learns that Load took the
// data for an obsolete file.
class ObsoleteMarkingLoad : public MemoryLoad {
  public:
    using MemoryLoad::MemoryLoad;
    void MarkObsoleteFile() override { obsolete = true; }
    bool obsolete = false;
};

// The gamma switch, the adopt setting and the render dialog's state outlive a single test. The two
// members are initialised when the fixture is constructed, before the test body changes anything,
// and TearDown writes those values back so that the next test starts from the same state.
class RenderEnvironmentChunksTest : public ::testing::Test {
  protected:
    void TearDown() override
    {
        // The environments are locals of the test bodies, so they are already gone when the state
        // that holds their renderer slots is freed.
        FreeRenderDialog();
        gammaMgr.Enable(m_gammaWas);
        SetAdoptFileGamma(m_adoptWas);
    }
    BOOL m_gammaWas = gammaMgr.IsEnabled();
    int m_adoptWas = GetAdoptFileGamma();
};

// Keeps the order and repeats of the chunks, so comparing the result checks their sequence and not
// just which ids occur.
std::vector<USHORT> Ids(const Chunks& chunks)
{
    std::vector<USHORT> ids;
    for (const Chunk& c : chunks)
        ids.push_back(c.id);
    return ids;
}

TEST_F(RenderEnvironmentChunksTest, SaveWritesTheChunksInOrderAndLoadRestoresTheDisabledFlags)
{
    EnvironmentPtr env = NewEnvironment();
    auto* on = new FakeAtmospheric;
    auto* off = new FakeAtmospheric;
    off->SetAFlag(kEffectDisabledFlag);
    env->AppendAtmospheric(on);
    env->AppendAtmospheric(off);
    auto* exposure = new rendertest::FakeExposure;
    // The exposure control is disabled and also lacks the kept flag, so the save has to write both
    // of its chunks, 0x4000 and 0x4001.
    exposure->SetAFlag(kEffectDisabledFlag); // bit 0x40 clear
    env->SetExposureControl(exposure);
    auto* radiosity = new rendertest::FakeRadiosity;
    env->SetRadiosity(radiosity);
    env->SetUseEnvironmentMap(TRUE);
    gammaMgr.Enable(TRUE);

    MemorySave save;
    ASSERT_EQ(IO_OK, env->Save(&save));
    const Chunks chunks = ChunksIn(save.bytes);
    const std::vector<USHORT> expected = {kCount,  kVersion,           kDisabled, kExposureOff, kExposureBitClear,
                                          kUseMap, kRenderDialogState, kGamma};
    EXPECT_EQ(expected, Ids(chunks)) << "the radiosity plug-in is on: no 0x5000";
    // The count is 2 for the two atmospherics and the version is 5. The disabled chunk holds 1,
    // the list index of the second atmospheric; the first, at index 0, is active and gets no
    // chunk. The last chunk holds 1 because gamma was switched on before the save.
    EXPECT_EQ(Int32Bytes(2), chunks[0].data);
    EXPECT_EQ(Int32Bytes(5), chunks[1].data);
    EXPECT_EQ(Int32Bytes(1), chunks[2].data);
    EXPECT_EQ(Int32Bytes(1), chunks.back().data);

    // The scene file code makes the references after Load, then runs the
    // post-load callbacks.
    ObsoleteMarkingLoad load(save.bytes);
    EnvironmentPtr loaded = NewEnvironment();
    ASSERT_EQ(IO_OK, loaded->Load(&load));
    EXPECT_EQ(5, loaded->LoadedVersion());
    EXPECT_FALSE(load.obsolete);
    ASSERT_EQ(2, loaded->NumAtmospherics()) << "the list is sized, its entries come with the references";
    EXPECT_TRUE(loaded->GetUseEnvironmentMap());
    auto* onAgain = new FakeAtmospheric;
    auto* offAgain = new FakeAtmospheric;
    auto* exposureAgain = new rendertest::FakeExposure;
    // The new control starts with the kept flag set. Otherwise the last expectation of this test
    // would hold even if the load ignored chunk 0x4001.
    exposureAgain->SetAFlag(kExposureKeptFlag);
    loaded->ReplaceReference(kEnvRefFirstAtmospheric, onAgain);
    loaded->ReplaceReference(kEnvRefFirstAtmospheric + 1, offAgain);
    loaded->ReplaceReference(kEnvRefExposure, exposureAgain);
    // The disabled flags sit on the effect objects, which did not exist while the chunks were
    // read. Load therefore leaves a callback behind, and it must run after the references are in
    // place; before that there is nothing to set the flags on.
    ASSERT_EQ(1, load.PendingCallbacks());
    load.RunPostLoad();
    EXPECT_FALSE(onAgain->TestAFlag(kEffectDisabledFlag));
    EXPECT_TRUE(offAgain->TestAFlag(kEffectDisabledFlag));
    EXPECT_TRUE(exposureAgain->TestAFlag(kEffectDisabledFlag));
    EXPECT_FALSE(exposureAgain->TestAFlag(kExposureKeptFlag)) << "the cleared bit 0x40 comes back cleared";
}

// The environment learns the file's version from the version chunk in Load, so each case loads
// just that chunk before it asks RemapRefOnLoad for the present index.
TEST_F(RenderEnvironmentChunksTest, ReferencesOfOlderVersionsMoveToTheirPlaces)
{
    // In version 5 an index stays as it is. In version 4, index 3 moves by two, to 5, and 8 to 10.
    // In version 3, index 8 becomes 12, the first index after the twelve references that an
    // environment without atmospherics has. Versions 0 and 1 already move index 1 to 5, while
    // version 2 keeps 1 and moves 2 to 5.
    const struct {
        int version;
        int stored;
        int now;
    } cases[] = {
        {5, 0, 0}, {5, 3, 3}, {5, 8, 8},  {5, 13, 13}, {4, 0, 0}, {4, 3, 5},  {4, 8, 10}, {3, 0, 0}, {3, 1, 1},
        {3, 2, 2}, {3, 3, 5}, {3, 8, 12}, {0, 0, 0},   {0, 1, 5}, {0, 4, 12}, {1, 1, 5},  {2, 1, 1}, {2, 2, 5},
    };
    for (const auto& c : cases) {
        EnvironmentPtr env = NewEnvironment();
        MemoryLoad load(ChunkBytes({{kVersion, Int32Bytes(c.version)}}));
        ASSERT_EQ(IO_OK, env->Load(&load));
        EXPECT_EQ(c.now, env->RemapRefOnLoad(c.stored)) << "version " << c.version << ", index " << c.stored;
        load.RunPostLoad();
    }
}

TEST_F(RenderEnvironmentChunksTest, DataWithoutAVersionIsVersion0AndMarkedObsolete)
{
    EnvironmentPtr env = NewEnvironment();
    // The chunk is valid in itself; what counts is that no version chunk comes with it. The load
    // still succeeds, and the missing version shows only in the obsolete mark and in version 0.
    ObsoleteMarkingLoad load(ChunkBytes({{kUseMap, Int32Bytes(1)}}));
    ASSERT_EQ(IO_OK, env->Load(&load));
    EXPECT_TRUE(load.obsolete);
    EXPECT_EQ(0, env->LoadedVersion());
    // The fallback version also steers the remapping: 4 becomes 12, as in the table's case with an
    // explicit version 0.
    EXPECT_EQ(12, env->RemapRefOnLoad(4));
    load.RunPostLoad();

    // This loads into the same environment again, so the 2 that is read must also replace the
    // version 0 left by the first load.
    ObsoleteMarkingLoad old(ChunkBytes({{0x1000, Int32Bytes(2)}}));
    ASSERT_EQ(IO_OK, env->Load(&old));
    EXPECT_FALSE(old.obsolete) << "0x1000 is the older version chunk";
    EXPECT_EQ(2, env->LoadedVersion());
    old.RunPostLoad();
}

TEST_F(RenderEnvironmentChunksTest, DamagedCountsAndIndicesLoseNothing)
{
    {
        EnvironmentPtr env = NewEnvironment();
        MemoryLoad load(ChunkBytes({{kCount, Int32Bytes(-1)}}));
        // A refused load has to leave nothing behind: no callback that would later work on a
        // half-read environment, and no entries in the list.
        EXPECT_EQ(IO_ERROR, env->Load(&load)) << "a negative count is refused";
        EXPECT_EQ(0, load.PendingCallbacks());
        EXPECT_EQ(0, env->NumAtmospherics());
    }
    {
        EnvironmentPtr env = NewEnvironment();
        // Unlike a negative count, a count that is too large does not fail the load. The list is
        // made with at least one and at most 10000 entries.
        MemoryLoad load(ChunkBytes({{kCount, Int32Bytes(0x7FFFFFFF)}}));
        ASSERT_EQ(IO_OK, env->Load(&load));
        EXPECT_GT(env->NumAtmospherics(), 0);
        EXPECT_LE(env->NumAtmospherics(), 10000) << "a huge count is capped";
        // No references were handed over, so the callback meets a list whose entries are still
        // empty.
        load.RunPostLoad();
    }
    {
        EnvironmentPtr env = NewEnvironment();
        // With a count of 1 only index 0 is valid. It comes after 7 and -3, so the test also shows
        // that a bad index does not stop the later ones from being applied.
        MemoryLoad load(ChunkBytes({{kCount, Int32Bytes(1)},
                                    {kDisabled, Int32Bytes(7)},
                                    {kDisabled, Int32Bytes(-3)},
                                    {kDisabled, Int32Bytes(0)}}));
        ASSERT_EQ(IO_OK, env->Load(&load));
        auto* atmospheric = new FakeAtmospheric;
        env->ReplaceReference(kEnvRefFirstAtmospheric, atmospheric);
        load.RunPostLoad();
        EXPECT_TRUE(atmospheric->TestAFlag(kEffectDisabledFlag)) << "indices beyond the list are ignored";

        auto* stray = new FakeAtmospheric;
        // With one entry in the list, the index four places past the first atmospheric has no
        // slot. The environment does not take the object, so it still belongs to the test, which
        // deletes it below.
        env->SetReference(kEnvRefFirstAtmospheric + 4, stray);
        EXPECT_EQ(1, env->NumAtmospherics()) << "a reference beyond the list is not stored";
        EXPECT_EQ(atmospheric, env->GetAtmospheric(0));
        stray->DeleteThis();
    }
    {
        EnvironmentPtr env = NewEnvironment();
        // The chunk holds two bytes where a 32-bit value is read.
        MemoryLoad load(ChunkBytes({{kUseMap, {1, 0}}}));
        EXPECT_EQ(IO_ERROR, env->Load(&load)) << "a short chunk is a read error";
    }
}

// ---- adopting the file's gamma ----

class GammaShell : public BatchModeShellServices {
  public:
    GammaShell() : BatchModeShellServices(FALSE) {}
    BOOL IsAppLoadingStartupScene() override { return startup; }
    const char* GetAppTitleText() override { return "Lumo"; }
    void AppLogEntry(DWORD type, BOOL showBox, const char* title, const char* text) override
    {
        log.push_back({type, showBox, title, text});
    }
    // Title and text are copied into strings, so they can be checked after the buffers of the
    // logging code are gone.
    struct Entry {
        DWORD type;
        BOOL shown;
        std::string title;
        std::string text;
    };
    BOOL startup = FALSE;
    std::vector<Entry> log;
};

// The file asks for gamma on in every case, and only the current state and the surroundings
// differ. In the batch case, for example, gamma is off and adopting is allowed, so it ends up on
// with no question and one log entry, string 10286. The start-up scene gives the same result
// without the entry.
TEST_F(RenderEnvironmentChunksTest, TheFilesGammaIsAdoptedOneWayPerSituation)
{
    const struct {
        const char* what;
        int adopt;
        BOOL current;
        BOOL batch;
        BOOL startup;
        int answer; // 0: no question
        BOOL after;
        int logged; // string id, 0: nothing
    } cases[] = {
        {"equal flags", 1, TRUE, FALSE, FALSE, 0, TRUE, 0},     {"adopt off", 0, FALSE, FALSE, FALSE, 0, FALSE, 0},
        {"batch", 1, FALSE, TRUE, FALSE, 0, TRUE, 10286},       {"start-up scene", 1, FALSE, FALSE, TRUE, 0, TRUE, 0},
        {"asked, yes", 1, FALSE, FALSE, FALSE, IDYES, TRUE, 0}, {"asked, no", 1, FALSE, FALSE, FALSE, IDNO, FALSE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GammaShell shell;
        shell.batch = c.batch;
        shell.startup = c.startup;
        SetAdoptFileGamma(c.adopt);
        gammaMgr.Enable(c.current);
        // The answer has to be queued before the load, because the question comes up while the
        // load and its callback run.
        if (c.answer)
            Modal::QueueAnswer(c.answer);
        EnvironmentPtr env = NewEnvironment();
        MemoryLoad load(ChunkBytes({{kVersion, Int32Bytes(5)}, {kGamma, Int32Bytes(1)}}));
        ASSERT_EQ(IO_OK, env->Load(&load));
        load.RunPostLoad();
        EXPECT_EQ(c.after, gammaMgr.IsEnabled());

        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        // The answer also tells how many questions are expected, so a case with 0 fails if
        // anything was asked.
        ASSERT_EQ(c.answer ? 1u : 0u, asked.size());
        if (c.answer) {
            EXPECT_EQ(L"Lumo", asked[0].caption);
            EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONWARNING), asked[0].style);
            const std::string question = getResMgr()->getString(10289);
            // Without this check a missing resource string could match an empty question text.
            EXPECT_FALSE(question.empty());
            // The string is widened character by character, which is right for plain ASCII text.
            EXPECT_EQ(std::wstring(question.begin(), question.end()), asked[0].text);
        }
        ASSERT_EQ(c.logged ? 1u : 0u, shell.log.size());
        if (c.logged) {
            EXPECT_EQ(2u, shell.log[0].type);
            EXPECT_TRUE(shell.log[0].shown);
            EXPECT_EQ("Lumo", shell.log[0].title);
            // The logged text is the resource string with a line break added by the environment.
            EXPECT_EQ(std::string(getResMgr()->getString(c.logged)) + "\n", shell.log[0].text);
        }
    }
}

// The opposite direction: gamma is on and the file says off. The question then uses string 10290
// instead of 10289. The data has no version chunk either, so adopting gamma does not depend on
// one.
TEST_F(RenderEnvironmentChunksTest, TurningGammaOffAsksWithItsOwnText)
{
    GammaShell shell;
    SetAdoptFileGamma(1);
    gammaMgr.Enable(TRUE);
    Modal::QueueAnswer(IDYES);
    EnvironmentPtr env = NewEnvironment();
    MemoryLoad load(ChunkBytes({{kGamma, Int32Bytes(0)}}));
    ASSERT_EQ(IO_OK, env->Load(&load));
    load.RunPostLoad();
    EXPECT_FALSE(gammaMgr.IsEnabled());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    const std::string question = getResMgr()->getString(10290);
    EXPECT_EQ(std::wstring(question.begin(), question.end()), asked[0].text);
}

} // namespace
