// The test renderer's picture, region, progress and knobs, as the render
// session and the end-to-end test rely on them.
#include <testrenderer/TestRenderer.h>

#include <orvane/TimeUnits.h>
#include <orvane/plugin.h>
#include <pixmor/BitmapManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers abort from the report that brings the count up to the limit: with 2, the first row
// continues and the second aborts. A limit above the bitmap's four rows never aborts, so
// StopAfter(1000) only records.
class StopAfter : public RendProgressCallback {
  public:
    explicit StopAfter(int rows) : m_rows(rows) {}
    int Progress(int done, int total) override
    {
        reports.emplace_back(done, total);
        return static_cast<int>(reports.size()) >= m_rows ? RENDPROG_ABORT : RENDPROG_CONTINUE;
    }
    std::vector<std::pair<int, int>> reports;

  private:
    int m_rows;
};

class TestRendererTest : public ::testing::Test {
  protected:
    // The control record is reached through a global accessor and outlives a single renderer, so
    // it is reset before each test as well as after it. The 5 by 4 bitmap gives the ramps 4 steps
    // across and 3 down, the divisors in the expected values below.
    void SetUp() override
    {
        TestRendererReset();
        BitmapInfo info;
        info.SetWidth(5);
        info.SetHeight(4);
        info.SetType(kBitmapTypeRGBA64);
        info.SetFlags(kBitmapFlagAlpha);
        m_bitmap = TheManager->Create(&info);
        ASSERT_NE(nullptr, m_bitmap);
        m_renderer = TestRendererCreate();
    }
    void TearDown() override
    {
        m_renderer->DeleteThis();
        m_bitmap->DeleteThis();
        TestRendererReset();
    }
    BMM_Color_64 Pixel(int x, int y) const
    {
        BMM_Color_64 c{};
        m_bitmap->GetPixels(x, y, 1, &c);
        return c;
    }

    Bitmap* m_bitmap = nullptr;
    Renderer* m_renderer = nullptr;
};

TEST_F(TestRendererTest, DrawsTheRampsAndTheFrameBlueReportingEachRow)
{
    FrameRendParams params;
    StopAfter never(1000);
    const int frame = 19;
    // Render takes ticks, so the frame is multiplied out here and must come back as plain 19 in
    // the recorded frame.
    ASSERT_EQ(1, m_renderer->Render(frame * GetTicksPerFrame(), m_bitmap, params, nullptr, &never));

    // The last column and the last row, where the red and green ramps reach full value.
    const BMM_Color_64 corner = Pixel(4, 3);
    EXPECT_EQ(65535, corner.r);
    EXPECT_EQ(65535, corner.g);
    // 19 mod 16 is 3, so blue is 3 * 4096 = 12288.
    EXPECT_EQ(3 * 4096, corner.b) << "frame 19 mod 16";
    EXPECT_EQ(65535, corner.a);
    const BMM_Color_64 inner = Pixel(2, 1);
    // Integer division drops the remainder: 131070 / 4 gives 32767. Green one row down of three is
    // 21845.
    EXPECT_EQ(2 * 65535 / 4, inner.r);
    EXPECT_EQ(65535 / 3, inner.g);
    // The done count starts at 1 and ends equal to the total, the bitmap's height.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}), never.reports);
    ASSERT_EQ(1u, TestRendererGetControl()->frames.size());
    EXPECT_EQ(frame, TestRendererGetControl()->frames[0].frame);
    EXPECT_TRUE(TestRendererGetControl()->frames[0].completed);
}

TEST_F(TestRendererTest, RegionRenderDrawsOnlyInsideTheRegion)
{
    FrameRendParams params;
    params.rendType = RENDTYPE_REGION;
    params.regxmin = 1;
    params.regxmax = 2;
    params.regymin = 2;
    params.regymax = 3;
    // Both region limits are inclusive: columns 1 and 2 of rows 2 and 3, four pixels in all. The
    // render also has to work without a progress callback.
    ASSERT_EQ(1, m_renderer->Render(0, m_bitmap, params, nullptr, nullptr));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // Alpha tells drawn from undrawn, since drawn pixels are opaque and the rest read 0.
            // No upper test on y is needed because row 3 is the last.
            const bool inside = x >= 1 && x <= 2 && y >= 2;
            EXPECT_EQ(inside ? 65535 : 0, Pixel(x, y).a) << x << "," << y;
        }
}

TEST_F(TestRendererTest, StopsWhenTheCallbackSaysSoAndAnswersItsKnobs)
{
    FrameRendParams params;
    StopAfter second(2);
    EXPECT_EQ(0, m_renderer->Render(0, m_bitmap, params, nullptr, &second));
    EXPECT_EQ(2u, second.reports.size());
    EXPECT_EQ(0, Pixel(0, 3).a) << "rows after the stop stay undrawn";
    // A stopped render still leaves a frame entry, marked as not completed.
    EXPECT_FALSE(TestRendererGetControl()->frames.back().completed);

    TestRendererControl& control = *TestRendererGetControl();
    RendParams record;
    record.width = 77;
    EXPECT_EQ(1, m_renderer->Open(nullptr, nullptr, nullptr, record, nullptr, nullptr, 2));
    ASSERT_EQ(1u, control.opens.size());
    // The entry holds the caller's own address and also the values received, so both are compared.
    EXPECT_EQ(&record, control.opens[0].record);
    EXPECT_EQ(77, control.opens[0].received.width);
    EXPECT_EQ(nullptr, m_renderer->GetInterface(RENDER_ELEMENTS_INTERFACE_ID));

    // The control is a reference to the shared record, so these switches act on the renderer that
    // already exists.
    control.failOpen = true;
    control.failRender = true;
    control.answerElementsInterface = true;
    control.displayElements = FALSE;
    EXPECT_EQ(0, m_renderer->Open(nullptr, nullptr, nullptr, record, nullptr, nullptr, 0));
    EXPECT_EQ(0, m_renderer->Render(0, m_bitmap, params, nullptr, nullptr));
    EXPECT_NE(nullptr, m_renderer->GetInterface(RENDER_ELEMENTS_INTERFACE_ID));
    EXPECT_EQ(FALSE, m_renderer->GetDisplayElements());
    EXPECT_EQ(RENDERER_CLASS_ID, m_renderer->SuperClassID());
    EXPECT_EQ(Class_ID(1, 0), m_renderer->ClassID());
}

// The loader checks the class list resource against the descriptors.
TEST(TestRendererLibrary, ListsTheDefaultAndTheIlluminationRendererClasses)
{
    PluginClassList list;
    // GetModuleHandleA finds only modules already loaded in the process; it does not load the
    // library.
    ASSERT_TRUE(ReadPluginClassList(GetModuleHandleA(kTestRendererLibrary), list));
    ASSERT_EQ(2u, list.classes.size());
    EXPECT_EQ(RENDERER_CLASS_ID, list.classes[0].superClassId);
    EXPECT_EQ(Class_ID(1, 0), list.classes[0].classId);
    EXPECT_EQ(kTestRendererClassName, list.classes[0].name);
    EXPECT_EQ(RENDERER_CLASS_ID, list.classes[1].superClassId);
    EXPECT_EQ(globalIllumRendererClassID, list.classes[1].classId);
    EXPECT_EQ(kTestGIRendererClassName, list.classes[1].name);
}

TEST_F(TestRendererTest, TheInteractiveInterfaceRecordsItsSettersAndDrawsFrameZeroOnEachStart)
{
    TestRendererInteractive& state = TestRendererGetControl()->interactive;
    // The interface is withheld until answerInterface is set, even though the renderer itself is
    // ready.
    EXPECT_EQ(nullptr, m_renderer->GetInterface(I_INTERACTIVE_RENDER));
    state.answerInterface = true;
    auto* ir = static_cast<InteractiveRenderInterface*>(m_renderer->GetInterface(I_INTERACTIVE_RENDER));
    ASSERT_NE(nullptr, ir);

    StopAfter never(1000);
    Box2 region(IPoint2(1, 1), IPoint2(3, 2));
    ir->SetBitmap(m_bitmap);
    ir->SetUseViewINode(FALSE);
    ir->SetRegion(region);
    ir->SetDefaultLights(nullptr, 2);
    ir->SetProgressCallback(&never);
    ir->BeginSession();
    // The whole call list is compared, so an extra, missing or reordered setter call fails here.
    // BeginSession has already drawn by now, as the four reported rows show.
    EXPECT_EQ((std::vector<std::string>{"SetBitmap", "SetUseViewINode", "SetRegion", "SetDefaultLights",
                                        "SetProgressCallback", "BeginSession"}),
              state.calls);
    EXPECT_EQ(m_bitmap, state.bitmap);
    EXPECT_FALSE(state.useViewNode);
    EXPECT_EQ(2, state.lightCount);
    EXPECT_EQ(4, state.rowsReported);
    EXPECT_EQ(65535, Pixel(4, 3).r);
    EXPECT_EQ(0, Pixel(4, 3).b) << "frame 0";

    StopAfter two(2);
    ir->SetProgressCallback(&two);
    // The second start uses the replaced callback, which aborts on row 2, so the row count begins
    // again instead of adding to the earlier 4.
    ir->Render(m_bitmap);
    EXPECT_TRUE(state.stopped);
    EXPECT_EQ(2, state.rowsReported);

    // Node handles by pixel area, the last area first; the whole handle.
    state.nodeAreas = {{{0, 0, 5, 4}, 1}, {{2, 1, 4, 3}, 0x10001}};
    // Pixel (3, 2) lies in both areas and the later one wins. The handle 0x10001 needs more than
    // 16 bits; cut to a word it would read as 1.
    EXPECT_EQ(0x10001u, ir->GetNodeHandle(3, 2));
    // Right edges are exclusive: x = 4 is outside the second area and falls back to the first,
    // while x = 5 below is outside both and gives 0.
    EXPECT_EQ(1u, ir->GetNodeHandle(4, 2));
    EXPECT_EQ(0u, ir->GetNodeHandle(5, 0));
    // Any distinct address will do as a key for nodeBoxes; this test never reads a node through
    // it.
    INode* node = reinterpret_cast<INode*>(&state);
    Box2 box;
    EXPECT_FALSE(ir->GetScreenBBox(box, node));
    state.nodeBoxes = {{node, region}};
    EXPECT_TRUE(ir->GetScreenBBox(box, node));
    state.renderingNow = TRUE;
    EXPECT_TRUE(ir->IsRendering());

    m_renderer->ReleaseInterface(I_INTERACTIVE_RENDER, ir);
    EXPECT_EQ(1, state.releases);
    ReferenceTarget* clone = m_renderer->Clone(NoRemap());
    ASSERT_NE(nullptr, clone);
    // The clone answers as well, because the switch lives in the shared control and not in one
    // renderer. TearDown deletes only m_renderer, so the clone is deleted here.
    EXPECT_NE(nullptr, clone->GetInterface(I_INTERACTIVE_RENDER));
    clone->DeleteThis();
}

} // namespace
