// Frames seen through the test camera with its averaging multi-pass
// effect: the passes and their sum, elements that sum passes or keep the
// first, pass bitmaps that follow the frame size, the scene's effects on
// the sum, and a failing pass.
#include "SessionFixture.h"

#include <render/RenderEffects.h>
#include <render/RenderElementMgr.h>
#include <render/testing/EnvironmentFakes.h>

#include <plugins/testplugins/TestCamera.h>

#include <scene/Scene.h>

#include <orvane/testing/PipelineNode.h>
#include <pixmor/BitmapManager.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using sessiontest::kWidth;

// Stands in the scene for the camera: whatever the time asked, it evaluates to the same object
// state, which is how a viewport with this node as its viewNode reaches the camera and its
// multi-pass effect.
class CameraNode : public PipelineNode {
  public:
    explicit CameraNode(Object* camera) : m_state(camera) {}
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }

  private:
    ObjectState m_state;
};

class MultiPassTest : public sessiontest::SessionTest {
  protected:
    // Joins the parts each test needs: the view looks through the node, the node gives the camera,
    // the camera carries the effect, and the settings point to the element manager.
    MultiPassTest()
    {
        m_camera.multiPass = std::make_unique<TestMultiPassEffect>();
        m_view.viewNode = &m_node;
        m_settings.SetElementManager(m_manager.get());
        m_manager->SetDisplayElements(FALSE);
        Renderer().answerElementsInterface = true;
    }
    // The settings belong to the base class and outlive m_manager, so the pointer is taken out
    // before the manager is destroyed.
    ~MultiPassTest() override { m_settings.SetElementManager(nullptr); }

    // Passes at frames 0, 1, 2...: the test renderer's blue is the frame
    // times 4096, so the mean of n passes is (n - 1) * 2048.
    void Passes(int count)
    {
        // Count and times are replaced together, so a second call in the same test leaves no times
        // of a longer run behind.
        m_camera.multiPass->passes = count;
        m_camera.multiPass->times.clear();
        for (int p = 0; p < count; ++p)
            m_camera.multiPass->times.push_back(p * GetTicksPerFrame());
    }
    // Reads one pixel of the top row. Without a bitmap it gives all zeros, so a missing image
    // shows up as a failed comparison with a nonzero value and not as a crash.
    static BMM_Color_64 Pixel(Bitmap* bitmap, int x = 0)
    {
        BMM_Color_64 pixel{};
        if (bitmap)
            bitmap->GetPixels(x, 0, 1, &pixel);
        return pixel;
    }
    Bitmap* FrameBuffer() { return GetRenderSession().GetFrameBuffer(); }

    // Declared before the node, which is built from its address. Members are destroyed in reverse
    // order, so the node also goes before the camera it refers to.
    TestCamera m_camera;
    CameraNode m_node{&m_camera};
    rendertest::ManagerPtr m_manager{new RenderElementMgr(kRenderModeProduction)};
};

TEST_F(MultiPassTest, PassesAreSummedIntoTheFrameAndTheElementsFollowThem)
{
    // The second argument decides whether an element takes part in the sum. One of each kind is
    // rendered in the same frames to compare them.
    auto* summing = new rendertest::FakeElement("Sum", TRUE);
    auto* first = new rendertest::FakeElement("First", FALSE);
    m_manager->AddRenderElement(summing);
    m_manager->AddRenderElement(first);
    // One pass is frame 0 alone, blue 0. Three passes have blue 0, 4096 and 8192, and their mean
    // is 4096.
    const struct {
        int passes;
        WORD blue; // of the frame and of the summing element
    } cases[] = {{1, 0}, {3, 4096}};
    for (const auto& c : cases) {
        // Empties the list of rendered frames, so the count below belongs to this case alone. The
        // elements switch is set again after it.
        TestRendererReset();
        Renderer().answerElementsInterface = true;
        m_camera.multiPass->applied.clear();
        m_camera.multiPass->accumulated = m_camera.multiPass->ended = 0;
        Passes(c.passes);
        ASSERT_EQ(1, Run()) << c.passes;
        EXPECT_EQ(static_cast<size_t>(c.passes), Renderer().frames.size()) << c.passes;
        // Two pictures are accumulated for each pass, so 1 pass gives 2 and 3 passes give 6.
        EXPECT_EQ(c.passes * 2, m_camera.multiPass->accumulated)
            << "the frame and the summing element each pass; the other one never";
        EXPECT_EQ(1, m_camera.multiPass->ended);
        EXPECT_EQ(c.blue, Pixel(FrameBuffer()).b) << c.passes;
        // The last column is full red at any frame, so averaging must leave it at 65535. A sum
        // that was not divided, or divided by the wrong count, would show here or in the blue.
        EXPECT_EQ(65535, Pixel(FrameBuffer(), kWidth - 1).r);
        EXPECT_EQ(c.blue, Pixel(summing->Image()).b) << c.passes;
        EXPECT_EQ(65535, Pixel(summing->Image(), kWidth - 1).g) << "the element's own picture";
        EXPECT_EQ(0, Pixel(first->Image()).b) << "an element that does not sum keeps the first pass";
    }
}

TEST_F(MultiPassTest, ANewFrameSizeRemakesThePassBitmapsAndAFailingPassOrPassBitmapFailsTheFrame)
{
    Passes(2);
    ASSERT_EQ(1, Run());
    ASSERT_TRUE(GetRenderSession().GetPassBitmap() != nullptr);
    EXPECT_EQ(kWidth, GetRenderSession().GetPassBitmap()->Width());
    // The session keeps its pass bitmap from the run above. Only a comparison with the new size
    // makes it build another.
    m_settings.m_width = 5;
    m_settings.m_height = 4;
    ASSERT_EQ(1, Run());
    EXPECT_EQ(5, GetRenderSession().GetPassBitmap()->Width());
    EXPECT_EQ(4, GetRenderSession().GetPassBitmap()->Height());

    auto* summing = new rendertest::FakeElement("Sum", TRUE);
    m_manager->AddRenderElement(summing);
    // A good run first gives the element its own bitmap. The pointer is kept to check that failed
    // runs do not leave a pass bitmap in its place.
    ASSERT_EQ(1, Run());
    Bitmap* own = summing->Image();
    ASSERT_TRUE(own != nullptr);
    m_camera.multiPass->ended = 0;
    m_camera.multiPass->applied.clear();
    Renderer().failRender = true;
    EXPECT_EQ(0, Run());
    EXPECT_EQ(std::vector<int>{0}, m_camera.multiPass->applied) << "the first pass failed: no second";
    EXPECT_EQ(1, m_camera.multiPass->ended) << "the effect still hears the end";
    EXPECT_EQ(own, summing->Image()) << "the element has its own bitmap back";

    // A pass bitmap that cannot be made (no bitmap manager to make it; the
    // frame buffer of the same size is kept) fails before any pass.
    Renderer().failRender = false;
    // Without this the next run would find a pass bitmap of the right size and never ask the
    // manager for one.
    GetRenderSession().FreePassBitmaps();
    m_camera.multiPass->applied.clear();
    const size_t rendered = Renderer().frames.size();
    BitmapManager* manager = TheManager;
    // TheManager is program-wide, so it is missing for this one run only and is put back before
    // the checks and before the fixture is taken down.
    TheManager = nullptr;
    const int result = Run();
    TheManager = manager;
    EXPECT_EQ(0, result);
    EXPECT_TRUE(m_camera.multiPass->applied.empty());
    EXPECT_EQ(rendered, Renderer().frames.size()) << "nothing rendered";
    EXPECT_EQ(own, summing->Image());
}

TEST_F(MultiPassTest, WithoutThePerPassSwitchTheSceneEffectsRunOnceOnTheSumAndNeverInAPreview)
{
    Scene scene;
    SetCurrentScene(&scene);
    auto* list = new RenderEffects();
    scene.ReplaceReference(SCENE_REF_RENDER_EFFECTS, list);
    auto* effect = new rendertest::AddRedEffect(0);
    effect->channels = kGChannelZ;
    list->AppendEffect(effect);
    Renderer().applyEffects = true;
    Passes(3);

    // With three passes the effects run once on the sum, or three times inside the passes, or not
    // at all in a preview. The per-pass switch and the run on the sum exclude each other.
    const struct {
        BOOL perPass;
        BOOL preview;
        int onSum;       // ApplyRenderEffects calls
        int perPassRuns; // effect runs in the passes
    } cases[] = {{FALSE, FALSE, 1, 0}, {TRUE, FALSE, 0, 3}, {FALSE, TRUE, 0, 0}};
    for (const auto& c : cases) {
        m_camera.perPassEffects = c.perPass;
        // The counter goes on from case to case, so each case compares the difference.
        const int applied = Renderer().effectApplications;
        std::vector<int> runs;
        // The effect writes into runs, which lives for one turn of the loop. It is therefore
        // removed again at the end of the turn, as the last entry of the list, before runs goes
        // away.
        auto* counted = new rendertest::AddRedEffect(0, &runs);
        list->AppendEffect(counted);
        ASSERT_EQ(1, Run(nullptr, c.preview)) << c.perPass << c.preview;
        EXPECT_EQ(c.onSum, Renderer().effectApplications - applied) << c.perPass << c.preview;
        EXPECT_EQ(static_cast<size_t>(c.onSum + c.perPassRuns), runs.size()) << c.perPass << c.preview;
        EXPECT_TRUE(list->EffectsEnabled()) << "the list is switched back on";
        list->RemoveEffect(list->NumEffects() - 1);
    }
    // The scene is a local object: its effect list is released and the current-scene pointer
    // cleared before it goes out of scope.
    scene.DeleteReference(SCENE_REF_RENDER_EFFECTS);
    SetCurrentScene(nullptr);
}

} // namespace
