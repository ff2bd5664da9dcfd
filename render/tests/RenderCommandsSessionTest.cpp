// The render commands through the real render session and the test
// renderer: the render command renders the settings' frames into files, Render
// Last View only the current frame and no file.
#include "SessionFixture.h"

#include <render/RenderCommands.h>

namespace sessiontest {
namespace {

class CommandSessionTest : public SessionTest {
  protected:
    CommandSessionTest() { GetRenderDialog().SetRendererSlot(kRenderModeProduction, m_renderer); }
    ~CommandSessionTest() override { GetRenderDialog().SetRendererSlot(kRenderModeProduction, nullptr); }
    // The dialog's production settings are the ones the commands render.
    RenderSettings& Current() { return GetRenderDialog().GetCurrentRenderSettings(); }
};

TEST_F(CommandSessionTest, RenderSceneWritesTheRangeAndLastViewOnlyTheCurrentFrame)
{
    RenderSettings& settings = Current();
    settings.m_width = kWidth;
    settings.m_height = kHeight;
    settings.m_saveFile = 1;
    settings.m_output.SetName(File("cmd.bmp").c_str());
    settings.m_timeType = kTimeTypeRange;
    settings.m_rangeStart = 0;
    settings.m_rangeEnd = 2 * GetTicksPerFrame();
    settings.SetEveryNth(1);

    ASSERT_EQ(1, RunRenderScene(nullptr, FALSE, 0));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), RenderedFrames());
    for (const char* name : {"cmd0000.bmp", "cmd0001.bmp", "cmd0002.bmp"}) {
        EXPECT_TRUE(Exists(File(name))) << name;
        DeleteFileA(File(name).c_str());
    }
    EXPECT_EQ(0, GetRenderBusyCount());

    Renderer().frames.clear();
    m_modes.time = 3 * GetTicksPerFrame();
    ASSERT_EQ(1, RunRenderLastView(nullptr));
    EXPECT_EQ((std::vector<int>{3}), RenderedFrames());
    EXPECT_FALSE(Exists(File("cmd.bmp")));
    EXPECT_FALSE(Exists(File("cmd0003.bmp")));
    EXPECT_EQ(0, GetRenderBusyCount());
}

TEST_F(CommandSessionTest, AFailedOpenOfTheInterfaceLeavesTheRenderSystemFree)
{
    Renderer().failOpen = true;
    EXPECT_EQ(0, OpenRendererForView(m_renderer, nullptr, &m_view, RENDTYPE_NORMAL, kWidth, kHeight));
    EXPECT_FALSE(IsRenderBusy());
    EXPECT_EQ(0, RunRenderScene(nullptr, FALSE, 0)) << "the session's own open fails too";
    Renderer().failOpen = false;
    Renderer().frames.clear();
    Current().m_width = kWidth;
    Current().m_height = kHeight;
    EXPECT_EQ(1, RunRenderScene(nullptr, FALSE, 0));
    EXPECT_EQ(1u, RenderedFrames().size());
}

} // namespace
} // namespace sessiontest
