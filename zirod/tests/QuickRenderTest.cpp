// The editor's own quick sphere: which pixels it covers, how a material's
// answer lands over the background, the lights it offers and the context's
// answers, and that choosing it opens no renderer.
#include "ZirodTestSupport.h"

#include <zirod/QuickRender.h>
#include <zirod/SlotRender.h>

#include <plugins/testrenderer/TestRenderer.h>
#include <services/testing/RecordingRenderServices.h>

#include <orvane/builtin/Shade.h>
#include <orvane/services/Render.h>

#include <functional>
#include <vector>

namespace {

// Answers a fixed colour and transparency; `onShade` sees the context.
// Lives on the test's stack.
class ProbeMtl : public ZirodOwnedMtlBase<Mtl> {
  public:
    // The callback runs before the outputs are written, so it can inspect the context but cannot
    // change the answered colour or transparency.
    void Shade(ShadeContext& sc) override
    {
        if (onShade)
            onShade(sc);
        sc.out.c = colour;
        sc.out.t = transparency;
    }
    int RenderBegin(TimeValue, ULONG flags) override
    {
        // Holds the flags of the latest call only; `begins` and `ends` count the calls so that
        // tests can check that they pair up.
        beginFlags = static_cast<int>(flags);
        ++begins;
        return 1;
    }
    int RenderEnd(TimeValue) override
    {
        ++ends;
        return 1;
    }

    Color colour = Color(1.0f, 1.0f, 1.0f);
    Color transparency = Color(0.0f, 0.0f, 0.0f);
    std::function<void(ShadeContext&)> onShade;
    int begins = 0;
    int ends = 0;
    int beginFlags = 0;
};

class StopAt : public RendProgressCallback {
  public:
    explicit StopAt(int calls) : m_calls(calls) {}
    // Aborts on the call numbered m_calls. With 2, the first call continues because 1 < 2, and the
    // second aborts.
    int Progress(int, int) override { return ++calls < m_calls ? RENDPROG_CONTINUE : RENDPROG_ABORT; }
    int calls = 0;

  private:
    int m_calls;
};

class ZirodQuickRenderTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        // Clears the tiling bits so that a test starts from a known state and sets only what it
        // needs.
        m_mtl.SetMtlFlag(MTL_UV_TILING_MASK, FALSE);
    }
    bool Render(MtlBase* mtl, int width, int height, RendProgressCallback* progress = nullptr)
    {
        m_width = width;
        // The filler 0x11 lets untouched bytes be told from drawn ones. The buffer uses the row
        // length of the bitmap, which can exceed three bytes per pixel because of padding; Pixel
        // steps by the same length.
        m_buffer.assign(static_cast<size_t>(ZirodDibRowBytes(width)) * height, 0x11);
        return ZirodRenderSampleSphere(mtl, mtl, 0, m_buffer.data(), width, height, progress, 100.0f);
    }
    // Blue, green, red of the pixel at column x of bottom-up row `row`.
    std::vector<int> Pixel(int x, int row) const
    {
        const BYTE* at = &m_buffer[static_cast<size_t>(row) * ZirodDibRowBytes(m_width) + x * 3];
        return {at[0], at[1], at[2]};
    }

    ProbeMtl m_mtl;
    std::vector<BYTE> m_buffer;
    int m_width = 0;
};

TEST(ZirodSphereBoundsTest, TheSphereFillsNineTenthsOfTheShorterSide)
{
    const struct {
        int width, height;
        float radius;
        int x0, x1, y0, y1;
    } rows[] = {{100, 80, 36.0f, 14, 87, 4, 77}, {80, 100, 36.0f, 4, 77, 14, 87}, {1, 1, 0.45f, 0, 1, 0, 1}};
    for (const auto& row : rows) {
        const ZirodSphereBounds b = ZirodSampleSphereBounds(row.width, row.height);
        EXPECT_FLOAT_EQ(row.radius, b.radius) << row.width << "x" << row.height;
        EXPECT_EQ(row.x0, b.x0) << row.width << "x" << row.height;
        EXPECT_EQ(row.x1, b.x1) << row.width << "x" << row.height;
        EXPECT_EQ(row.y0, b.y0) << row.width << "x" << row.height;
        EXPECT_EQ(row.y1, b.y1) << row.width << "x" << row.height;
    }
}

TEST_F(ZirodQuickRenderTest, AnOpaqueMaterialCoversTheSphereAndTheBackgroundIsTheEditorsGrey)
{
    int shaded = 0;
    int minRow = 1000, maxRow = -1, minColumn = 1000, maxColumn = -1;
    // Records the extent of the shaded pixels, to be compared with the circle and not with its
    // slightly larger bounding box.
    m_mtl.onShade = [&](ShadeContext& sc) {
        ++shaded;
        const IPoint2 at = sc.ScreenCoord();
        minRow = std::min(minRow, at.y);
        maxRow = std::max(maxRow, at.y);
        minColumn = std::min(minColumn, at.x);
        maxColumn = std::max(maxColumn, at.x);
    };
    // Blue is above 1 and must be clamped to 255 instead of wrapping round.
    m_mtl.colour = Color(1.0f, 0.5f, 2.0f);
    ASSERT_TRUE(Render(&m_mtl, 100, 80));
    EXPECT_EQ((std::vector<int>{255, 128, 255}), Pixel(50, 40)) << "clamped to 1, blue first";
    const int grey = static_cast<int>(255 * m_editor->MtlEditorGetBackgroundLevel());
    EXPECT_EQ((std::vector<int>{grey, grey, grey}), Pixel(0, 0));
    EXPECT_EQ((std::vector<int>{grey, grey, grey}), Pixel(50, 3)) << "row 3 is above the sphere";
    EXPECT_EQ((std::vector<int>{255, 128, 255}), Pixel(50, 4));
    EXPECT_EQ((std::vector<int>{255, 128, 255}), Pixel(14, 40));
    // A pixel counts by its centre: row 4 is at 4.5, which is 35.5 from the middle and inside the
    // radius of 36. Row 76 at 76.5 is 36.5 away and outside.
    EXPECT_EQ(4, minRow);
    EXPECT_EQ(75, maxRow) << "row 76's centre is outside the circle";
    EXPECT_EQ(14, minColumn);
    EXPECT_EQ(85, maxColumn);
    // A disc of radius 36 covers about pi * 36 * 36 = 4071 pixels, so bounds of 3888 and 5184
    // leave room for the edge but rule out shading pixels twice or shading the whole box.
    EXPECT_GT(shaded, 3 * 36 * 36);
    EXPECT_LT(shaded, 4 * 36 * 36);
    EXPECT_EQ(1, m_mtl.begins);
    EXPECT_EQ(1, m_mtl.beginFlags) << "rendered in the material editor";
    EXPECT_EQ(1, m_mtl.ends);
}

TEST_F(ZirodQuickRenderTest, TransparencyLetsTheBackgroundThroughWithTheMaterialsColourAdded)
{
    const struct {
        const char* what;
        Color colour, transparency;
        int blue, green, red;
    } rows[] = {
        {"fully transparent and black", Color(0.0f, 0.0f, 0.0f), Color(1.0f, 1.0f, 1.0f), 51, 51, 51},
        {"half transparent", Color(0.2f, 0.0f, 0.0f), Color(0.5f, 0.5f, 0.5f), 25, 25, 76},
        {"clamped at 255", Color(0.0f, 1.0f, 0.0f), Color(1.0f, 1.0f, 1.0f), 51, 255, 51},
    };
    // The result is the colour plus the background times the transparency. With a background of
    // 0.2, the half transparent row gives red 0.2 + 0.1 = 0.3, or 76, and 0.1, or 25, for the
    // others.
    m_editor->Options().backgroundLevel = 0.2f;
    for (const auto& row : rows) {
        m_mtl.colour = row.colour;
        m_mtl.transparency = row.transparency;
        ASSERT_TRUE(Render(&m_mtl, 40, 40));
        EXPECT_EQ((std::vector<int>{row.blue, row.green, row.red}), Pixel(20, 20)) << row.what;
    }
}

TEST_F(ZirodQuickRenderTest, TheBackgroundFlagDrawsEightByEightCellsRunningDiagonallyThroughFiveColours)
{
    m_mtl.SetMtlFlag(MTL_BACKGROUND);
    ASSERT_TRUE(Render(&m_mtl, 80, 80));
    // 80 pixels: cells of 10; the cell index is the sum of the column and
    // row (from the top) indices, mod 5.  Written blue, green, red.
    const struct {
        // Rows count from the bottom, so row 79 is the top one. Pixel (79, 0) is in column 7 and
        // in row 7 from the top: 14 mod 5 = 4, the black cell. The chosen pixels all lie outside
        // the sphere's radius of 36.
        int x, row;
        std::vector<int> bgr;
    } cells[] = {
        {0, 79, {128, 128, 128}}, {10, 79, {0, 0, 128}}, {0, 69, {0, 0, 128}},      {20, 79, {0, 128, 0}},
        {30, 79, {128, 0, 0}},    {40, 79, {0, 0, 0}},   {50, 79, {128, 128, 128}}, {79, 0, {0, 0, 0}},
    };
    for (const auto& cell : cells)
        EXPECT_EQ(cell.bgr, Pixel(cell.x, cell.row)) << cell.x << "," << cell.row;
}

TEST_F(ZirodQuickRenderTest, TheBacklightAddsTheSecondLightAndTheLightsShineFromTheirPlaces)
{
    const struct {
        bool backlight;
        int lights;
    } rows[] = {{false, 1}, {true, 2}};
    for (const auto& row : rows) {
        // The material is shared by both rows, so the flag is cleared before it is set where
        // wanted.
        m_mtl.ClearMtlFlag(MTL_BACKLIGHT);
        if (row.backlight)
            m_mtl.SetMtlFlag(MTL_BACKLIGHT);
        int lights = -1;
        float upperLeft = 0.0f, lowerRight = 0.0f;
        m_mtl.onShade = [&](ShadeContext& sc) {
            lights = sc.nLights;
            const Point3 n = sc.Normal();
            // Illuminate gets a copy of the normal, so the comparisons below use the unaltered
            // `n`.
            Point3 dir, normal = n;
            Color colour;
            float dot = 0.0f, coefficient = 0.0f;
            // A light that does not reach the point counts as zero. Only light 0 is measured, so
            // the second light cannot affect the comparison of the two corners.
            if (!sc.Light(0)->Illuminate(sc, normal, colour, dir, dot, coefficient))
                coefficient = 0.0f;
            if (n.x < -0.5f && n.y > 0.5f)
                upperLeft = std::max(upperLeft, coefficient);
            if (n.x > 0.5f && n.y < -0.5f)
                lowerRight = std::max(lowerRight, coefficient);
        };
        ASSERT_TRUE(Render(&m_mtl, 40, 40));
        EXPECT_EQ(row.lights, lights) << row.backlight;
        EXPECT_GT(upperLeft, 0.5f) << "the top light is up, left and in front";
        EXPECT_LT(lowerRight, upperLeft);
    }
}

TEST_F(ZirodQuickRenderTest, TheContextMapsTheSphereSphericallyAndMeasuresPointsInTheSampleSize)
{
    m_mtl.SetMtlFlag(1u << MTL_UV_TILING_SHIFT); // tiling 2
    bool checked = false;
    m_mtl.onShade = [&](ShadeContext& sc) {
        const IPoint2 at = sc.ScreenCoord();
        // In a 40 x 40 image this pixel is next to the centre, where the normal points almost
        // straight at the viewer.
        if (at.x != 20 || at.y != 20)
            return;
        // Without this flag the test would pass silently if the pixel were never shaded.
        checked = true;
        EXPECT_TRUE(sc.InMtlEditor());
        const Point3 n = sc.Normal();
        // World points are scaled by the sample size of 100 passed to the render, while object
        // points stay on the unit sphere.
        EXPECT_NEAR(100.0f * n.z, sc.P().z, 1e-3f);
        EXPECT_NEAR(n.z, sc.PObj().z, 1e-5f);
        // Near the centre: (atan2(~0, ~0) ...) the front pole, v = 0.5 + asin(z)/pi.
        const Point3 uvw = sc.UVW();
        // At the front pole v comes close to 0.5 + 0.5 = 1, and the tiling of 2 doubles it to
        // nearly 2.
        EXPECT_NEAR((std::asin(n.z) / 3.14159265f + 0.5f) * 2.0f, uvw.y, 1e-4f);
        const Point3 view = sc.V();
        EXPECT_NEAR(1.0f, view.Length(), 1e-5f);
        EXPECT_LT(view.z, 0.0f) << "the viewer is in front of the sphere";
        // Object to world is a quarter turn about X.
        const Point3 world = sc.PointTo(Point3(0.0f, 1.0f, 0.0f), REF_WORLD);
        EXPECT_NEAR(1.0f, std::fabs(world.z), 1e-5f);
        EXPECT_NEAR(0.0f, world.y, 1e-5f);
        const Point3 back = sc.PointFrom(world, REF_WORLD);
        EXPECT_NEAR(1.0f, back.y, 1e-5f);
    };
    ASSERT_TRUE(Render(&m_mtl, 40, 40));
    EXPECT_TRUE(checked);
}

TEST_F(ZirodQuickRenderTest, TheProgressCallbackCanStopTheSphere)
{
    // 40 x 40: diameter 37, a report every 400 / 37 + 1 = 11 rows.
    StopAt stop(2);
    EXPECT_FALSE(Render(&m_mtl, 40, 40, &stop));
    EXPECT_EQ(2, stop.calls);
    EXPECT_EQ(1, m_mtl.ends) << "the tree's render ends even when stopped";
    StopAt never(1000);
    EXPECT_TRUE(Render(&m_mtl, 40, 40, &never));
    // The 37 rows hold three full steps of 11, so a run that is never stopped reports three times.
    EXPECT_EQ(3, never.calls);
}

TEST_F(ZirodQuickRenderTest, AMultiMaterialShowsItsSubMaterialsInBands)
{
    Mtl* multi = NewDefaultMultiMtl(3);
    std::vector<int> ids;
    // These live on the stack, so the multi-material has to let go of each one before it is
    // deleted.
    ProbeMtl subs[3];
    for (int i = 0; i < 3; ++i) {
        subs[i].colour = Color(i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f);
        multi->SetSubMtl(i, &subs[i]);
    }
    ASSERT_TRUE(Render(multi, 100, 100));
    // Ids 3, 2, 1 from the bottom band up (the multi-material takes them
    // modulo its count): red, blue, green.
    EXPECT_EQ((std::vector<int>{0, 0, 255}), Pixel(50, 20));
    EXPECT_EQ((std::vector<int>{255, 0, 0}), Pixel(50, 50));
    EXPECT_EQ((std::vector<int>{0, 255, 0}), Pixel(50, 80));
    for (int i = 0; i < 3; ++i)
        multi->SetSubMtl(i, nullptr);
    multi->DeleteThis();
}

class ZirodQuickChoiceTest : public ZirodTest {
  protected:
    RecordingRenderServices m_render;
};

TEST_F(ZirodQuickChoiceTest, TheQuickChoiceAndFlatMapsOpenNoRenderer)
{
    TestRendererReset();
    // A renderer is available throughout, so an unexpected opening would be counted instead of
    // failing for lack of one.
    m_render.defaultRenderer = TestRendererCreate();
    Texmap* map = NewDefaultBitmapTex();
    const struct {
        const char* what;
        int kind;
        MtlBase* mtl;
        // Decides the map's case: drawn flat it needs no renderer, but on the sample object it
        // opens the default one, just like a material with kind 1.
        int mapsAs2D;
        size_t opens;
    } rows[] = {
        {"quick sphere", 0, m_editor->MtlEditorGetSlotMtl(0), 0, 0},
        {"a map as 2D", 1, map, 1, 0},
        {"a map on the sample", 1, map, 0, 1},
        {"the default renderer", 1, m_editor->MtlEditorGetSlotMtl(0), 0, 1},
    };
    for (const auto& row : rows) {
        // Resets the renderer's record, so `opens` counts this row alone.
        TestRendererReset();
        m_editor->Options().sampleRenderer = row.kind;
        std::vector<BYTE> buffer(static_cast<size_t>(ZirodDibRowBytes(20)) * 20, 0x11);
        EXPECT_EQ(1,
                  m_editor->MtlEditorRenderSample(row.mtl, row.mtl, 0, buffer.data(), 20, 20, 0, nullptr, row.mapsAs2D))
            << row.what;
        EXPECT_EQ(row.opens, TestRendererGetControl()->opens.size()) << row.what;
        // Some byte must differ from the filler, which proves that something was drawn even where
        // no renderer was opened.
        EXPECT_NE(std::vector<BYTE>(buffer.size(), 0x11), buffer) << row.what;
    }
    m_editor->Options().sampleRenderer = 1;
    m_render.defaultRenderer = nullptr;
    // The map was never placed in a slot, so the test has to delete it itself.
    map->DeleteThis();
}

} // namespace
