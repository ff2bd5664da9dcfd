// Slot pictures through a renderer plug-in (the test renderer, whose
// picture is a ramp the tests can compute), and the slot area's layout.
#include "ZirodTestSupport.h"

#include <zirod/MtlEditorWindow.h>
#include <zirod/Navigation.h>
#include <zirod/SampleScene.h>
#include <zirod/SlotRender.h>

#include <plugins/testrenderer/TestRenderer.h>
#include <services/testing/RecordingRenderServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/TriObject.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>
#include <vertane/Mesh.h>

#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

namespace {

class ZirodRenderTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        TestRendererReset();
        m_renderer = TestRendererCreate();
        m_render.defaultRenderer = m_renderer;
    }
    void TearDown() override
    {
        m_render.defaultRenderer = nullptr;
        ZirodTest::TearDown();
    }

    int Render(MtlBase* mtl, std::vector<BYTE>& buffer, int width = 5, int height = 3)
    {
        buffer.assign(static_cast<size_t>(ZirodDibRowBytes(width)) * height, 0x11);
        return m_editor->MtlEditorRenderSample(mtl, mtl, 0, buffer.data(), width, height, 0, nullptr, 0);
    }

    RecordingRenderServices m_render;
    Renderer* m_renderer = nullptr;
};

TEST_F(ZirodRenderTest, TheRendererPictureLandsBottomUpThroughTheGammaTable)
{
    std::vector<BYTE> buffer;
    ASSERT_EQ(1, Render(m_editor->MtlEditorGetSlotMtl(0), buffer));
    // Width 5: 15 bytes of pixels padded to 16; the bottom row first.
    ASSERT_EQ(48u, buffer.size());
    const struct {
        int row, x;
        BYTE blue, green, red;
    } pixels[] = {{0, 0, 0, 255, 0}, {0, 4, 0, 255, 255}, {2, 0, 0, 0, 0}, {2, 2, 0, 0, 127}, {1, 4, 0, 127, 255}};
    for (const auto& p : pixels) {
        const BYTE* at = &buffer[p.row * 16 + p.x * 3];
        EXPECT_EQ(p.blue, at[0]) << p.row << "," << p.x;
        EXPECT_EQ(p.green, at[1]) << p.row << "," << p.x;
        EXPECT_EQ(p.red, at[2]) << p.row << "," << p.x;
    }
    EXPECT_EQ(1, m_render.busyEntered);
    EXPECT_EQ(1, m_render.busyLeft);
    TestRendererControl* control = TestRendererGetControl();
    ASSERT_EQ(1u, control->opens.size());
    EXPECT_EQ(1, control->opens[0].lightCount);
    EXPECT_EQ(1, control->closes);
}

TEST_F(ZirodRenderTest, WhatTheRenderAnswersAndWhetherTheRendererIsOpened)
{
    Texmap* map = NewDefaultBitmapTex();
    Mtl* backlit = NewDefaultStdMat();
    backlit->SetMtlFlag(MTL_BACKLIGHT);
    const struct {
        const char* what;
        MtlBase* mtl;
        bool busy;
        bool renderer;
        bool failOpen;
        int expectAnswer;
        size_t expectOpens;
        int expectLights;
    } rows[] = {
        {"no material", nullptr, false, true, false, 1, 0, 0},
        {"busy", m_editor->MtlEditorGetSlotMtl(0), true, true, false, 0, 0, 0},
        {"no renderer, a material", m_editor->MtlEditorGetSlotMtl(0), false, false, false, 0, 0, 0},
        {"no renderer, a map", map, false, false, false, 1, 0, 0},
        {"backlight", backlit, false, true, false, 1, 1, 2},
        {"failed open keeps the picture", backlit, false, true, true, 1, 1, 2},
    };
    for (const auto& row : rows) {
        TestRendererReset();
        TestRendererGetControl()->failOpen = row.failOpen;
        m_render.busy = row.busy ? TRUE : FALSE;
        m_render.defaultRenderer = row.renderer ? m_renderer : nullptr;
        std::vector<BYTE> buffer;
        EXPECT_EQ(row.expectAnswer, Render(row.mtl, buffer)) << row.what;
        TestRendererControl* control = TestRendererGetControl();
        ASSERT_EQ(row.expectOpens, control->opens.size()) << row.what;
        if (row.expectOpens) {
            EXPECT_EQ(row.expectLights, control->opens[0].lightCount) << row.what;
        }
        if (row.failOpen || row.expectOpens == 0) {
            EXPECT_EQ(std::vector<BYTE>(buffer.size(), 0x11), buffer) << row.what;
            EXPECT_TRUE(control->frames.empty()) << row.what;
        }
    }
    m_render.busy = FALSE;
}

// A screen point of a slot render.
class ScreenPoint : public ShadeContext {
  public:
    ScreenPoint(float u, float v) : m_uv(u, v) {}
    void ScreenUV(Point2& uv, Point2& duv) override
    {
        uv = m_uv;
        duv = Point2(0.0f, 0.0f);
    }

  private:
    Point2 m_uv;
};

// The slot's background option gives the renderer the check pattern as its
// environment for that render alone: eight cells each way through grey,
// red, green, blue and black, all of them transparent.
TEST_F(ZirodRenderTest, TheBackgroundOptionGivesTheRendererTheCheckPatternForThatRender)
{
    Mtl* plain = NewDefaultStdMat();
    Mtl* backed = NewDefaultStdMat();
    backed->SetMtlFlag(MTL_BACKGROUND);
    m_render.defaultRenderer = m_renderer;
    std::vector<BYTE> buffer;
    for (Mtl* mtl : {backed, plain}) {
        TestRendererReset();
        EXPECT_EQ(1, Render(mtl, buffer));
        ASSERT_EQ(1u, TestRendererGetControl()->opens.size());
        EXPECT_EQ(mtl == backed, TestRendererGetControl()->opens[0].received.envMap != nullptr);
        EXPECT_EQ(nullptr, TestRendererGetControl()->opens[0].record->envMap) << "the render's own map is gone";
    }

    ZirodSampleBackgroundMap background;
    constexpr float half = 128.0f / 255.0f;
    const struct {
        float u, v;
        Color expect;
    } points[] = {
        {0.05f, 0.05f, Color(half, half, half)}, {0.2f, 0.05f, Color(half, 0.0f, 0.0f)},
        {0.2f, 0.2f, Color(0.0f, half, 0.0f)},   {0.3f, 0.2f, Color(0.0f, 0.0f, half)},
        {0.99f, 0.99f, Color(0.0f, 0.0f, 0.0f)}, {0.65f, 0.65f, Color(half, half, half)},
    };
    for (const auto& p : points) {
        ScreenPoint sc(p.u, p.v);
        const AColor c = background.EvalColor(sc);
        EXPECT_EQ(p.expect, Color(c.r, c.g, c.b)) << p.u << "," << p.v;
        EXPECT_EQ(0.0f, c.a);
    }
    plain->DeleteThis();
    backed->DeleteThis();
}

// The user's own background picture is stretched over the screen, the top
// row at the top; a file that cannot be read gives none.
TEST_F(ZirodRenderTest, TheCustomBackgroundPictureStretchesOverTheScreen)
{
    BitmapInfo info;
    info.SetWidth(2);
    info.SetHeight(2);
    info.SetType(7);
    Bitmap* picture = TheManager->Create(&info);
    ASSERT_TRUE(picture != nullptr);
    const BMM_Color_64 top[2] = {{65535, 0, 0, 65535}, {0, 65535, 0, 65535}};
    const BMM_Color_64 bottom[2] = {{0, 0, 65535, 65535}, {0, 0, 0, 65535}};
    picture->PutPixels(0, 0, 2, top);
    picture->PutPixels(0, 1, 2, bottom);
    ZirodSampleBackgroundMap background;
    background.bitmap = picture;
    const struct {
        float u, v;
        Color expect;
    } points[] = {{0.25f, 0.75f, Color(1.0f, 0.0f, 0.0f)},
                  {0.75f, 0.75f, Color(0.0f, 1.0f, 0.0f)},
                  {0.25f, 0.25f, Color(0.0f, 0.0f, 1.0f)},
                  {1.0f, 0.0f, Color(0.0f, 0.0f, 0.0f)}};
    for (const auto& p : points) {
        ScreenPoint sc(p.u, p.v);
        const AColor c = background.EvalColor(sc);
        EXPECT_NEAR(p.expect.r, c.r, 1e-4f) << p.u << "," << p.v;
        EXPECT_NEAR(p.expect.g, c.g, 1e-4f) << p.u << "," << p.v;
        EXPECT_NEAR(p.expect.b, c.b, 1e-4f) << p.u << "," << p.v;
    }
    picture->DeleteThis();

    EXPECT_EQ(nullptr, ZirodCustomBackground("C:\\nowhere\\background.bmp"));
    EXPECT_EQ(nullptr, ZirodCustomBackground(""));
}

// One face per row, its corners at the points given; each face's id is read
// back after the ids are set.
std::vector<int> FaceIds(const std::vector<std::vector<Point3>>& faces, float cylinderSize)
{
    Mesh mesh;
    mesh.setNumVerts(static_cast<int>(faces.size() * 3));
    mesh.setNumFaces(static_cast<int>(faces.size()));
    for (size_t f = 0; f < faces.size(); ++f) {
        for (int i = 0; i < 3; ++i)
            mesh.setVert(static_cast<int>(f * 3 + i), faces[f][static_cast<size_t>(i)]);
        mesh.faces()[f].setVerts(DWORD(f * 3), DWORD(f * 3 + 1), DWORD(f * 3 + 2));
    }
    if (cylinderSize > 0.0f)
        ZirodSetCylinderFaceMtlIds(mesh, cylinderSize);
    else
        ZirodSetSphereFaceMtlIds(mesh);
    std::vector<int> ids;
    for (int f = 0; f < mesh.getNumFaces(); ++f)
        ids.push_back(mesh.getFaceMtlIndex(f));
    return ids;
}

std::vector<Point3> At(const Point3& p)
{
    return {p, p, p};
}

// The sphere's ids run 5 x longitude band + latitude band, the longitude
// bands counted from the seam behind it (-y is the front); the cylinder's
// 4 x sector + band from the top, by its highest corner.
TEST(ZirodSampleFaceIdsTest, SphereAndCylinderFacesTakeTheIdsOfTheirBands)
{
    const float r = 100.0f;
    // Centres of longitude bands 2, 7 and 0 (through the wrap), at the
    // equator, near the north pole and near the south pole.
    const std::vector<std::vector<Point3>> sphere = {
        At(Point3(0.309f, -0.951f, 0.0f) * r),      At(Point3(0.0309f, -0.0951f, 0.995f) * r),
        At(Point3(0.0309f, -0.0951f, -0.995f) * r), At(Point3(-0.309f, 0.951f, 0.0f) * r),
        At(Point3(-0.809f, -0.588f, 0.0f) * r),
    };
    EXPECT_EQ((std::vector<int>{12, 10, 14, 37, 2}), FaceIds(sphere, 0.0f));

    const float s = 100.0f; // radius 80, height 160
    const std::vector<std::vector<Point3>> cylinder = {
        At(Point3(30.6f, -73.9f, 160.0f)), // sector 7, the top cap
        At(Point3(30.6f, -73.9f, 100.0f)), // sector 7, band 1
        At(Point3(30.6f, -73.9f, 0.0f)),   // sector 7, the bottom cap
        At(Point3(73.9f, -30.6f, 10.0f)),  // sector 0 (through the wrap), band 4
        // Band 3 by its highest corner at 40, where its centre would give 4.
        {Point3(73.9f, -30.6f, 0.0f), Point3(73.9f, -30.6f, 0.0f), Point3(73.9f, -30.6f, 40.0f)},
    };
    EXPECT_EQ((std::vector<int>{28, 29, 33, 4, 3}), FaceIds(cylinder, s));
}

std::set<int> IdsFromTo(int first, int last)
{
    std::set<int> ids;
    for (int id = first; id <= last; ++id)
        ids.insert(id);
    return ids;
}

// The sample objects at size 100 are the test library's primitives shaped
// through their parameter blocks, made meshes: the sphere of radius 100 in
// 30 segments, the cylinder of radius 80 and height 160 with 4 height
// segments and 24 sides, the box 140 on a side.  The sphere's 50 bands and
// the cylinder's sectors by bands (band 4 is never the highest corner of a
// face of 4 height segments, band 5 is the bottom cap) number the faces.
TEST_F(ZirodRenderTest, TheSampleObjectsAreTheLibrarysPrimitivesShapedBySizeWithTheirFacesNumberedByBand)
{
    std::set<int> cylinderIds = IdsFromTo(0, 31);
    cylinderIds.insert(33);
    const struct {
        int type;
        Point3 least, most;
        int faces;
        std::set<int> ids;
    } rows[] = {
        {kSampleSphere, Point3(-100, -100, -100), Point3(100, 100, 100), 840, IdsFromTo(0, 49)},
        {kSampleCylinder, Point3(-80, -80, 0), Point3(80, 80, 160), 240, cylinderIds},
        {kSampleBox, Point3(-70, -70, 0), Point3(70, 70, 140), 12, {0}},
    };
    LoadTestPlugins();
    SampleScene& scene = GetSampleScene();
    scene.ClearSampleObjects();
    scene.SetSampleSize(100.0f);
    for (const auto& row : rows) {
        scene.BuildSampleObject(row.type, Quat());
        Object* sample = scene.Node().GetObjectRef();
        ASSERT_TRUE(sample != nullptr) << row.type;
        ASSERT_EQ(triObjectClassID, sample->ClassID()) << row.type;
        Mesh& mesh = static_cast<TriObject*>(sample)->GetMesh();
        EXPECT_EQ(row.faces, mesh.getNumFaces()) << row.type;
        const Box3 box = mesh.getBoundingBox();
        for (int axis = 0; axis < 3; ++axis) {
            // The sphere's rings miss its widest points by under 1.2%.
            EXPECT_NEAR(row.least[axis], box.pmin[axis], 1.5f) << row.type << " axis " << axis;
            EXPECT_NEAR(row.most[axis], box.pmax[axis], 1.5f) << row.type << " axis " << axis;
        }
        std::set<int> ids;
        for (int f = 0; f < mesh.getNumFaces(); ++f)
            ids.insert(mesh.getFaceMtlIndex(f));
        EXPECT_EQ(row.ids, ids) << row.type;
    }
    scene.ClearSampleObjects();
}

TEST_F(ZirodRenderTest, CornerMarksShrinkWithTheZoomAndAZeroMarkDrawsNone)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT box = {0, 0, 40, 40};
    const struct {
        int mark, zoom, expectLeg;
    } rows[] = {{2, 0, 8}, {2, 1, 7}, {3, 2, 6}, {0, 0, 0}};
    for (const auto& row : rows) {
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ZirodDrawSlotMarks(dc, box, row.mark, row.zoom);
        // The top-left triangle runs along the top row from x0 = 1.
        int leg = 0;
        while (leg < 20 && GetPixel(dc, 1 + leg, 1) == RGB(255, 255, 255))
            ++leg;
        EXPECT_EQ(row.expectLeg ? row.expectLeg : 0, leg ? leg - 1 : 0) << row.mark << "/" << row.zoom;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(ZirodLayoutTest, TheSlotGridFollowsTheZoomAndTheAreaSize)
{
    const struct {
        int zoom, width, height;
        int slotW, slotH, rangeX, rangeY;
    } rows[] = {
        {0, 302, 202, 100, 100, 300, 200},
        {1, 302, 182, 60, 60, 60, 60},
        {2, 302, 202, 50, 50, 0, 0},
    };
    for (const auto& row : rows) {
        ZirodSlotLayout layout;
        layout.SetZoom(row.zoom);
        layout.Layout(row.width, row.height);
        EXPECT_EQ(row.slotW, layout.slotW) << row.zoom;
        EXPECT_EQ(row.slotH, layout.slotH) << row.zoom;
        EXPECT_EQ(row.rangeX, layout.scrollRangeX) << row.zoom;
        EXPECT_EQ(row.rangeY, layout.scrollRangeY) << row.zoom;
    }
    ZirodSlotLayout layout;
    layout.Layout(302, 202);
    const struct {
        POINT point;
        int expectSlot;
    } hits[] = {{{5, 5}, -1}, {{6, 6}, 0}, {{96, 96}, 0}, {{98, 50}, -1}, {{150, 150}, 7}, {{250, 50}, 2}};
    for (const auto& hit : hits)
        EXPECT_EQ(hit.expectSlot, layout.SlotAt(hit.point, 300, 200)) << hit.point.x << "," << hit.point.y;
}

TEST_F(ZirodRenderTest, TheWindowOpensOnceShowsItsSlotsAndLetsTheEditorGoWhenClosed)
{
    ZirodOpenEditorWindow();
    HWND window = m_editor->MtlEditorGetWindow();
    ASSERT_TRUE(m_editor->MtlEditorIsOpen());
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    EXPECT_STREQ(kZirodWindowClass, name);
    ZirodOpenEditorWindow();
    EXPECT_EQ(window, m_editor->MtlEditorGetWindow());
    UpdateWindow(ZirodSlotArea());
    EXPECT_FALSE(m_editor->Slot(0).image.empty());
    EXPECT_FALSE(TestRendererGetControl()->opens.empty());
    // A click on the second slot makes it active.
    const RECT second = ZirodLayout().ScreenRect(1, 1000, 1000);
    SendMessageA(ZirodSlotArea(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM((second.left + second.right) / 2, (second.top + second.bottom) / 2));
    EXPECT_EQ(1, m_editor->ActiveSlot());
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(m_editor->MtlEditorIsOpen());
}

// What a slot's tip would show: the window's answer to the tip's request.
std::string SlotTip(HWND tips, int slot)
{
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = tips;
    info.hdr.idFrom = static_cast<UINT_PTR>(slot);
    info.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(ZirodSlotArea(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return info.lpszText ? info.lpszText : "";
}

std::string SubSlotLabel(HWND window)
{
    char text[64] = {};
    GetDlgItemTextA(window, kZirodSubSlotLabel, text, sizeof text);
    return text;
}

TEST_F(ZirodRenderTest, SlotTipsNameTheirMaterialsAndTheLabelNamesTheEditedLevelsPlace)
{
    Mtl* multi = NewDefaultMultiMtl(3);
    for (int i = 0; i < 3; ++i)
        multi->SetSubMtl(i, NewDefaultStdMat());
    Texmap* map = NewDefaultBitmapTex();
    multi->GetSubMtl(1)->SetSubTexmap(1, map);
    m_editor->MtlEditorPutMtlToSlot(3, multi);
    multi->SetName("Tipped");
    ZirodOpenEditorWindow();
    HWND window = m_editor->MtlEditorGetWindow();
    HWND tips = ZirodSlotTips();
    ASSERT_TRUE(tips != nullptr);
    const LRESULT shown = SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0);
    EXPECT_GE(shown, 6) << "a tip for each slot in view";
    EXPECT_EQ("Tipped", SlotTip(tips, 3));
    ZirodChangeZoom(2);
    EXPECT_EQ(24, SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0)) << "every slot shows at the largest level";
    ZirodChangeZoom(0);

    m_editor->ZirodActivateSlot(3, 0);
    EXPECT_EQ("", SubSlotLabel(window)) << "the top material sits in no slot";
    ZirodGoToSubMtl(multi->GetSubMtl(1), 1);
    EXPECT_EQ("Material #2:", SubSlotLabel(window));
    ZirodGoToSubMtl(map, 1);
    EXPECT_EQ("Diffuse:", SubSlotLabel(window));
    ZirodGoUpLevels(2);
    EXPECT_EQ("", SubSlotLabel(window));
    SendMessageA(window, WM_CLOSE, 0, 0);
}

} // namespace
