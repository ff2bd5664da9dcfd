// Hold writes the scene to the hold file through the real saver and leaves
// the scene's name and modified state alone; Fetch asks, then loads it.
#include <files/FileOptions.h>
#include <files/HoldFetch.h>

#include "SaveTestSupport.h"

#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/services/SceneState.h>

namespace {

using savetest::Calls;

// Index into the fixture's core.dirs. SetUp points this entry at the temporary folder, and
// HoldFilePath must then answer with hold.lumo inside it.
constexpr int kHoldDir = 13;

// Sees the thumbnail preference while the save runs.
class HoldShell : public savetest::RecordingShell {
  public:
    explicit HoldShell(Calls& calls) : RecordingShell(calls), m_calls(calls) {}
    // The preference is read at the moment of the callback, so the log keeps the value in force
    // during the save, which the test can compare with the value afterwards.
    void CallPreSaveCallbacks() override { m_calls.push_back("saving with thumbnails " + std::to_string(thumbnails)); }

  private:
    Calls& m_calls;
};

class HoldNeighbours : public NeutralStatusServices, public NeutralFileServices {
  public:
    explicit HoldNeighbours(Calls& calls) : m_calls(calls)
    {
        InstallStatusServices(this);
        InstallFileServices(this);
    }
    // The installed pointers refer to this object, so both must be cleared before it is gone.
    ~HoldNeighbours() override
    {
        InstallStatusServices(nullptr);
        InstallFileServices(nullptr);
    }
    void StatusReplacePrompt(const char* text) override { m_calls.push_back(std::string("prompt ") + text); }
    // An open clears the modified state, as the real one does.
    int SceneIOLoadFromFile(const char* path, int makeCurrent, int redraw, int quiet) override
    {
        m_calls.push_back(std::string("load ") + path + " " + std::to_string(makeCurrent) + " " +
                          std::to_string(redraw) + " " + std::to_string(quiet));
        // SetUp has already set the flag. Without this line the Fetch test would find it set even
        // if Fetch did nothing to keep it.
        SetSaveRequiredFlag(0);
        return 1;
    }

  private:
    Calls& m_calls;
};

class HoldFetchTest : public savetest::SaveFixture {
  protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        InstallAppShellServices(&m_shell);
        core.dirs[kHoldDir] = lumotest::Narrow(dir.Path());
        // A named, modified scene is the starting point, so a hold that renamed it or cleared the
        // flag would show.
        SceneFiles::SetCurrentFilePath("C:\\scenes\\house.lumo", "house.lumo");
        SetSaveRequiredFlag(1);
    }

    std::string HoldPath() { return Target(L"hold.lumo"); }

    // Both members keep a reference to the base fixture's call log, which is constructed before
    // them and outlives them.
    HoldShell m_shell{calls};
    HoldNeighbours m_neighbours{calls};
};

TEST_F(HoldFetchTest, HoldWritesTheHoldFileWithoutThumbnailAndKeepsTheScenesState)
{
    EXPECT_FALSE(SceneFiles::HoldFileExists());
    SceneFiles::HoldSceneCommand();

    EXPECT_EQ(HoldPath(), SceneFiles::HoldFilePath());
    EXPECT_TRUE(savetest::IsCompoundFileWithScene(HoldPath()));
    EXPECT_TRUE(SceneFiles::HoldFileExists());
    EXPECT_STREQ("house.lumo", SceneFiles::GetSceneFileName());
    EXPECT_STREQ("C:\\scenes\\house.lumo", SceneFiles::GetSceneFilePath());
    EXPECT_TRUE(IsSaveRequired());
    EXPECT_EQ(1, m_shell.thumbnails);
    EXPECT_EQ(0, SceneFiles::IsHoldSave());
    // The order counts: thumbnails are already off when the pre-save callback runs, and the prompt
    // comes after the post-save callbacks.
    const Calls expected = {"saving with thumbnails 0", "notify 13", "notify 14", "post-save callbacks",
                            "prompt Scene held"};
    EXPECT_EQ(expected, calls);
}

TEST_F(HoldFetchTest, FetchAsksThenLoadsTheHoldFileKeepingTheModifiedState)
{
    // A refusal must leave the log empty, with no load attempted.
    Modal::QueueAnswer(IDNO);
    SceneFiles::FetchSceneCommand();
    EXPECT_TRUE(calls.empty());

    Modal::QueueAnswer(IDYES);
    SceneFiles::FetchSceneCommand();
    // The digits are makeCurrent 0, redraw 1 and quiet 0, in the order the load override logs
    // them.
    const Calls expected = {"load " + HoldPath() + " 0 1 0"};
    EXPECT_EQ(expected, calls);
    EXPECT_TRUE(IsSaveRequired());
    // The transcript holds both questions, the refused one first. Masking with MB_TYPEMASK leaves
    // the button set and drops icon and default-button bits.
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(L"Fetch", asked[1].caption);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), asked[1].style & MB_TYPEMASK);
}

} // namespace
