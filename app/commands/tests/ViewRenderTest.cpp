// The preview and rendering rows.
#include "ViewCommandDoubles.h"

#include <lexari/ResourceManager.h>

#include <testsupport/LumoTest.h>

namespace viewcmds {
namespace {

// Runs the preview and rendering commands and checks their logged calls, the messages they send,
// the files they hand to the player and the warning boxes they show. SetUp installs a player that
// starts no program: it notes the file in s_played and answers with s_playerStarts. A test that
// expects a warning queues the answer before the run, then collects the box text with TakeBoxes.
class RenderRows : public ViewCommandFixture {
  protected:
    void SetUp() override
    {
        ViewCommandFixture::SetUp();
        // Static members outlive each test's fixture object, so both are reset here. They are
        // static because the lambda below captures nothing.
        s_played.clear();
        s_playerStarts = FALSE;
        SetViewCommandPlayer([](const char* file) {
            s_played.push_back(file);
            return s_playerStarts;
        });
    }

    // Shared by the preview and media player tests, which expect the same warning when the player
    // fails.
    static std::string PlayerNotStartedBox() { return std::string(getResMgr()->getString(20507)) + "|mplayer.exe"; }

    static inline std::vector<std::string> s_played;
    static inline BOOL s_playerStarts = FALSE;
};

TEST_F(RenderRows, EachCommandReachesItsRenderOperation)
{
    // Only the 40033 row stops playback; the flag is clear for the rows after it. The three dialog
    // commands pass on their own ids.
    modes.playing = TRUE;
    ExpectCalls({
        {40033, "CmdStopAnimPlayback(); MakePreview()"},
        {40171, "SavePreviewAs(1)"},
        {40026, "OpenRenderDialog(40026)"},
        {40049, "OpenRenderDialog(40049)"},
        {60010, "OpenRenderDialog(60010)"},
        {50030, "RenderLastView()"},
        {319, "ShowRenderFrameBuffer()"},
        {40029, "ShowEnvironmentDialog()"},
        {40367, "ShowEffectsDialog()"},
        {40028, "ShowViewportColorsDialog()"},
    });
}

TEST_F(RenderRows, RenderButtonRendersOrPicksARegionByItsFlyoutAndType)
{
    struct RenderCase {
        int entry;
        int renderType;
        std::string calls;
    };
    // The flyout entry sets the render mode, and the render type decides what follows: types 2 and
    // 4 push mode 205, while 0, 1 and 5 render at once. Entry 7 falls back to mode 0.
    const RenderCase cases[] = {
        {0, 0, "SetCurrentRenderMode(0); RenderScene(0,0)"},
        {1, 1, "SetCurrentRenderMode(1); RenderScene(0,0)"},
        {0, 2, "SetCurrentRenderMode(0); ModeStackPushStd(205)"},
        {1, 4, "SetCurrentRenderMode(1); ModeStackPushStd(205)"},
        {0, 5, "SetCurrentRenderMode(0); RenderScene(0,0)"},
        {7, 0, "SetCurrentRenderMode(0); RenderScene(0,0)"},
    };
    for (const RenderCase& c : cases) {
        log.calls.clear();
        status.flyouts[50031] = c.entry;
        status.renderType = c.renderType;
        Run(50031);
        EXPECT_EQ(c.calls, log.Joined()) << "entry " << c.entry << ", type " << c.renderType;
    }
}

TEST_F(RenderRows, LiveShadeEntryOfTheRenderButtonSendsItsCommand)
{
    CommandCapture mainWindow;
    // The command goes out as a message to the main window, so that window must be the capturing
    // one; the log shows only the mode change.
    window = mainWindow.window;
    status.flyouts[50031] = 2;
    Run(50031, 1);
    EXPECT_EQ("SetCurrentRenderMode(2)", log.Joined());
    ASSERT_EQ(1u, mainWindow.received.size());
    EXPECT_EQ(40701, mainWindow.received[0].id);
    // The notification code given to Run is passed along unchanged.
    EXPECT_EQ(1, mainWindow.received[0].code);
}

TEST_F(RenderRows, ViewPreviewPlaysAnExistingPreviewAndWarnsOtherwise)
{
    // Two empty texts would compare equal further down, so the resources are checked first.
    for (int id : {20282, 20507, 20510})
        EXPECT_STRNE("", getResMgr()->getString(id)) << id;
    lumotest::TempDir folder;
    const std::string preview = lumotest::Narrow(folder.File(L"preview.avi"));

    // No preview yet.
    shell.previewFile = preview;
    // The box opens inside Run, so its answer has to be queued beforehand.
    Modal::QueueAnswer(IDOK);
    Run(40170);
    EXPECT_TRUE(s_played.empty());
    std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(std::string(getResMgr()->getString(20282)) + "|" + getResMgr()->getString(20510), boxes[0]);

    // A preview whose player does not start.
    ASSERT_TRUE(lumotest::WriteFileBytes(folder.File(L"preview.avi"), "RIFF"));
    Modal::QueueAnswer(IDOK);
    Run(40170);
    ASSERT_EQ(1u, s_played.size());
    EXPECT_EQ(preview, s_played[0]);
    boxes = TakeBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(PlayerNotStartedBox(), boxes[0]);

    // No answer is queued this time, since a player that starts must bring up no box.
    s_playerStarts = TRUE;
    Run(40170);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(RenderRows, MediaPlayerStartsAloneAndWarnsWhenItCannot)
{
    // 40229 uses the same player as the preview command, and a failed start leads to the same
    // warning.
    Modal::QueueAnswer(IDOK);
    Run(40229);
    ASSERT_EQ(1u, s_played.size());
    EXPECT_EQ("", s_played[0]);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(PlayerNotStartedBox(), boxes[0]);

    s_playerStarts = TRUE;
    Run(40229);
    EXPECT_TRUE(TakeBoxes().empty());
}

} // namespace
} // namespace viewcmds
