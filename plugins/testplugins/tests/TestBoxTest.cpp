// The test box: what it draws into a real (headless) graphics window, what
// its pick answers, its boxes, and that the plug-in library hands it out;
// the library's space warp and the modifiers it makes.
#include "../TestBox.h"
#include "../TestClasses.h"

#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>

#include <orvane/ClassDesc.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>
#include <orvane/TriObject.h>
#include <orvane/plugin.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/HitRegion.h>
#include <tessal/Ray.h>

#include <testsupport/LumoTest.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kSide = 200;
constexpr DWORD kWhite = 0x00FFFFFF;
// A top view 100 units across: two pixels a unit, the 20-unit box covers
// pixels 80 to 120 in x and y about the centre (100, 100).
constexpr float kZoom = 0.25f;

class TestBoxTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        GWinSetup setup;
        setup.type = kGWDriverNull;
        setup.w = kSide;
        setup.h = kSide;
        GraphicsWindow* gw = createGW(nullptr, setup);
        ASSERT_NE(gw, nullptr);
        m_vp.perspective = 0;
        m_vp.zoom = kZoom;
        m_vp.SetViewportGraphicsWindow(gw);
        m_vp.SetViewportPosition(0, 0, kSide, kSide);
        Matrix3 top;
        top.SetTrans(Point3(0.0f, 0.0f, -100.0f));
        m_vp.SetViewportTM(top);
    }

    // Draws the box on black with white lines in the given render limits.
    std::vector<DWORD> Render(DWORD limits)
    {
        GraphicsWindow* gw = m_vp.gw;
        gw->setRndLimits(limits);
        gw->setColor(kGWColorBackground, 0.0f, 0.0f, 0.0f);
        gw->clearScreen(nullptr, 0);
        gw->setColor(kGWColorLine, 1.0f, 1.0f, 1.0f);
        Material white;
        white.Kd = Point3(1.0f, 1.0f, 1.0f);
        white.Ka = white.Kd;
        white.selfIllum = 1.0f;
        gw->setMaterial(white);
        (m_drawn ? m_drawn : &m_box)->Display(0, nullptr, &m_view, 0);
        int size = 0;
        gw->getBufferSize(kGWColorBuffer, &size);
        std::vector<DWORD> pixels(size / 4);
        gw->getBuffer(kGWColorBuffer, size, pixels.data());
        return pixels;
    }
    static bool Lit(const std::vector<DWORD>& pixels, int x, int y) { return (pixels[y * kSide + x] & kWhite) != 0; }

    Viewport m_vp;
    ViewExpAdapter m_view{&m_vp};
    TestBox m_box;
    Object* m_drawn = nullptr; // what Render draws in place of the box
};

TEST_F(TestBoxTest, WireframeDrawsTheOutlineAndShadedFillsIt)
{
    const std::vector<DWORD> wire = Render(kGWWireframe);
    ASSERT_EQ(wire.size(), static_cast<size_t>(kSide * kSide));
    EXPECT_TRUE(Lit(wire, 80, 100));                         // left edge
    EXPECT_TRUE(Lit(wire, 100, 80));                         // top edge on the screen (far y side)
    EXPECT_TRUE(Lit(wire, 119, 110) || Lit(wire, 120, 110)); // right edge, on a pixel border
    EXPECT_FALSE(Lit(wire, 100, 100));
    EXPECT_FALSE(Lit(wire, 60, 100));

    const std::vector<DWORD> shaded = Render(kGWLit | kGWZBuffer);
    EXPECT_TRUE(Lit(shaded, 100, 100));
    EXPECT_TRUE(Lit(shaded, 85, 115));
    EXPECT_FALSE(Lit(shaded, 60, 100));
    EXPECT_FALSE(Lit(shaded, 100, 140));
}

// Converted to a mesh (as Convert To and Collapse do), the box hides the
// diagonals its sides are split along: wireframe shows the same outline
// and nothing across it.
TEST_F(TestBoxTest, ItsMeshShowsTheOutlineWithoutTheSidesDiagonals)
{
    Object* mesh = m_box.ConvertToType(0, triObjectClassID);
    ASSERT_NE(nullptr, mesh);
    m_drawn = mesh;
    const std::vector<DWORD> wire = Render(kGWWireframe);
    m_drawn = nullptr;
    mesh->DeleteThis();
    EXPECT_TRUE(Lit(wire, 80, 100));
    EXPECT_TRUE(Lit(wire, 100, 80));
    // The top and bottom sides are split along the same diagonal, which
    // runs from (80, 120) to (120, 80) on the screen.
    for (int x : {88, 95, 100, 105, 112}) {
        EXPECT_FALSE(Lit(wire, x, 200 - x)) << x;
        EXPECT_FALSE(Lit(wire, x, x)) << x;
    }
}

TEST_F(TestBoxTest, PickHitsInsideTheOutlineInEveryViewKind)
{
    struct Case {
        int x, y;
        bool hit;
    };
    const Case cases[] = {
        {100, 100, true},  {82, 118, true}, // inside, far from any edge and near a corner
        {122, 100, true},                   // just outside, within the pick distance of an edge
        {130, 100, false}, {100, 60, false}, {10, 190, false},
    };
    for (DWORD limits : {static_cast<DWORD>(kGWWireframe), static_cast<DWORD>(kGWLit | kGWZBuffer | kGWBackface)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "limits " << limits << " at " << c.x << "," << c.y);
            m_vp.gw->setRndLimits(limits);
            IPoint2 p(c.x, c.y);
            EXPECT_EQ(m_box.HitTest(0, nullptr, kHitRegionPoint, kHitCrossing, 0, &p, &m_view) != 0, c.hit);
            EXPECT_EQ(m_vp.gw->getRndLimits(), limits);
        }
    }
    // A pick draws nothing.
    const std::vector<DWORD> before = Render(kGWWireframe);
    IPoint2 p(100, 100);
    m_box.HitTest(0, nullptr, kHitRegionPoint, kHitCrossing, 0, &p, &m_view);
    int size = 0;
    m_vp.gw->getBufferSize(kGWColorBuffer, &size);
    std::vector<DWORD> after(size / 4);
    m_vp.gw->getBuffer(kGWColorBuffer, size, after.data());
    EXPECT_EQ(after, before);
}

TEST_F(TestBoxTest, RegionPicksTakeTheBoxWhollyInsideOrCrossed)
{
    IPoint2 around[2] = {IPoint2(70, 70), IPoint2(130, 130)};
    IPoint2 across[2] = {IPoint2(100, 100), IPoint2(150, 150)};
    EXPECT_TRUE(m_box.HitTest(0, nullptr, kHitRegionRect, kHitWindow, 0, around, &m_view));
    EXPECT_FALSE(m_box.HitTest(0, nullptr, kHitRegionRect, kHitWindow, 0, across, &m_view));
    EXPECT_TRUE(m_box.HitTest(0, nullptr, kHitRegionRect, kHitCrossing, 0, across, &m_view));
}

TEST_F(TestBoxTest, BoxesStandOnThePivot)
{
    Box3 local;
    m_box.GetLocalBoundBox(0, nullptr, nullptr, local);
    EXPECT_EQ(local.pmin, Point3(-10.0f, -10.0f, 0.0f));
    EXPECT_EQ(local.pmax, Point3(10.0f, 10.0f, 20.0f));
    Box3 world;
    m_box.GetWorldBoundBox(0, nullptr, nullptr, world);
    EXPECT_EQ(world.pmin, local.pmin);
    Matrix3 moved = RotateZMatrix(1.5707964f);
    moved.SetTrans(Point3(5.0f, 0.0f, 1.0f));
    Box3 deformed;
    m_box.GetDeformBBox(0, deformed, &moved, FALSE);
    EXPECT_NEAR(deformed.pmin.x, -5.0f, 1e-4f);
    EXPECT_NEAR(deformed.pmax.z, 21.0f, 1e-4f);
    m_box.GetDeformBBox(0, deformed, nullptr, FALSE);
    EXPECT_EQ(deformed.pmax, local.pmax);
}

TEST(TestBoxPlugin, LibraryMakesTheBoxAsAGeometricObject)
{
    HMODULE mod = LoadLibraryW((lumotest::BinDir() + L"\\TestPlugins.dlo").c_str());
    ASSERT_NE(mod, nullptr);
    auto count = GetPluginExport<OrvPluginClassCountFn>(mod, ORVANE_EXPORT_CLASS_COUNT);
    auto classAt = GetPluginExport<OrvPluginClassFn>(mod, ORVANE_EXPORT_CLASS);
    ASSERT_TRUE(count && classAt);
    ClassDesc* box = nullptr;
    for (int i = 0; i < count(); ++i)
        if (classAt(i)->ClassID() == TEST_BOX_CLASS)
            box = classAt(i);
    ASSERT_NE(box, nullptr);
    auto* made = static_cast<ReferenceTarget*>(box->Create(FALSE));
    ASSERT_EQ(made->SuperClassID(), GEOMOBJECT_CLASS_ID);
    auto* obj = static_cast<Object*>(made);
    Box3 local;
    obj->GetLocalBoundBox(0, nullptr, nullptr, local);
    EXPECT_EQ(local.pmax, Point3(10.0f, 10.0f, 20.0f));
    made->DeleteThis();
}

// Takes the pages objects add, to see that their dialogs resolve.
class PageTaker : public Interface {
  public:
    HWND AddRollupPage(HINSTANCE instance, const char* dialog, DLGPROC, const char* title, LPARAM, DWORD, int) override
    {
        found.push_back(FindResourceA(instance, dialog, RT_DIALOG) != nullptr);
        titles.push_back(title);
        return reinterpret_cast<HWND>(static_cast<INT_PTR>(titles.size()));
    }
    void DeleteRollupPage(HWND page) override { deleted.push_back(page); }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

    std::vector<bool> found;
    std::vector<std::string> titles;
    std::vector<HWND> deleted;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

TEST(TestBoxPlugin, LibraryObjectsShowTheirOwnPageAndSubObjectTypes)
{
    HMODULE mod = LoadLibraryW((lumotest::BinDir() + L"\\TestPlugins.dlo").c_str());
    ASSERT_NE(mod, nullptr);
    auto count = GetPluginExport<OrvPluginClassCountFn>(mod, ORVANE_EXPORT_CLASS_COUNT);
    auto classAt = GetPluginExport<OrvPluginClassFn>(mod, ORVANE_EXPORT_CLASS);
    ASSERT_TRUE(count && classAt);
    const struct {
        Class_ID cid;
        SClass_ID superClass;
        std::vector<std::string> types;
    } cases[] = {
        {TEST_BOX_CLASS, GEOMOBJECT_CLASS_ID, {"Vertex", "Face"}},
        {TEST_BEND_CLASS, OSM_CLASS_ID, {"Gizmo"}},
    };
    for (const auto& c : cases) {
        ClassDesc* desc = nullptr;
        for (int i = 0; i < count(); ++i)
            if (classAt(i)->ClassID() == c.cid)
                desc = classAt(i);
        ASSERT_NE(desc, nullptr);
        auto* made = static_cast<BaseObject*>(static_cast<ReferenceTarget*>(desc->Create(FALSE)));
        EXPECT_EQ(made->SuperClassID(), c.superClass);
        std::vector<std::string> types;
        for (int i = 0; i < made->NumSubObjTypes(); ++i)
            types.push_back(made->GetSubObjType(i)->GetName());
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(made->GetSubObjType(-1), nullptr) << "no level active";

        PageTaker ip;
        made->BeginEditParams(&ip, 0, nullptr);
        made->EndEditParams(&ip, END_EDIT_REMOVEUI, nullptr);
        EXPECT_EQ(ip.found, std::vector<bool>{true}) << "the page's dialog is in the library";
        EXPECT_EQ(ip.deleted.size(), 1u);
        made->DeleteThis();
    }
}

} // namespace

// The box's ray intersection: the face a ray enters first, with its
// outward normal; rays that miss, start past the box or find a nearer hit
// already leave the answer alone.
TEST(TestBoxRay, RaysEnterTheNearestFaceWithItsNormal)
{
    TestBox box; // x and y from -10 to 10, z from 0 to 20
    const struct {
        const char* name;
        Point3 from;
        Point3 dir;
        float start;
        BOOL hit;
        float at;
        Point3 normal;
    } cases[] = {
        {"down onto the top", {2, 3, 50}, {0, 0, -1}, 1e30f, TRUE, 30.0f, {0, 0, 1}},
        {"up onto the bottom", {2, 3, -5}, {0, 0, 1}, 1e30f, TRUE, 5.0f, {0, 0, -1}},
        {"along x onto the left", {-30, 0, 10}, {1, 0, 0}, 1e30f, TRUE, 20.0f, {-1, 0, 0}},
        {"along -y onto the back", {0, 40, 10}, {0, -1, 0}, 1e30f, TRUE, 30.0f, {0, 1, 0}},
        {"beside the box", {30, 0, 50}, {0, 0, -1}, 1e30f, FALSE, 1e30f, {9, 9, 9}},
        {"away from the box", {0, 0, 50}, {0, 0, 1}, 1e30f, FALSE, 1e30f, {9, 9, 9}},
        {"a nearer hit stands", {0, 0, 50}, {0, 0, -1}, 10.0f, FALSE, 10.0f, {9, 9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ray ray;
        ray.p = c.from;
        ray.dir = c.dir;
        float at = c.start;
        Point3 normal(9, 9, 9);
        EXPECT_EQ(c.hit, box.IntersectRay(0, ray, at, normal));
        EXPECT_FLOAT_EQ(c.at, at);
        EXPECT_EQ(c.normal, normal);
    }
}

// Converted to a mesh the box keeps its eight corners and gives two
// triangles per face, each wound to face outwards as the box's own faces
// are; it offers no other conversion.
TEST(TestBoxMesh, AConvertedBoxIsAnOutwardFacingMeshOfTwelveTriangles)
{
    TestBox box; // x and y from -10 to 10, z from 0 to 20
    ASSERT_TRUE(box.CanConvertToType(triObjectClassID));
    EXPECT_FALSE(box.CanConvertToType(Class_ID(0x4d6f6499, 0)));
    EXPECT_EQ(nullptr, box.ConvertToType(0, Class_ID(0x4d6f6499, 0)));
    auto* mesh = dynamic_cast<TriObject*>(box.ConvertToType(0, triObjectClassID));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(8, mesh->GetMesh().getNumVerts());
    ASSERT_EQ(12, mesh->GetMesh().getNumFaces());
    const Point3 centre(0, 0, 10);
    for (int f = 0; f < 12; ++f) {
        SCOPED_TRACE(f);
        const Face face = mesh->GetMesh().getFace(f);
        const Point3 a = mesh->GetMesh().getVert(face.v[0]);
        const Point3 b = mesh->GetMesh().getVert(face.v[1]);
        const Point3 c = mesh->GetMesh().getVert(face.v[2]);
        EXPECT_GT(DotProd(CrossProd(b - a, c - a), a - centre), 0.0f);
    }
    mesh->DeleteThis();
}

// A rescale scales the size (and so the box drawn) and is undone with its
// hold.
TEST(TestBoxMesh, RescalingWorldUnitsScalesTheSizeUndoably)
{
    TestBox box;
    std::vector<HoldStep*> steps;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); }, &steps);
    theHold.Begin();
    box.RescaleWorldUnits(2.54f);
    theHold.Accept("Rescale");
    theHold.SetStepSink(nullptr, nullptr);
    Box3 local;
    box.GetLocalBoundBox(0, nullptr, nullptr, local);
    EXPECT_FLOAT_EQ(local.pmax.z, 50.8f);
    ASSERT_EQ(steps.size(), 1u);
    steps[0]->Undo();
    EXPECT_FLOAT_EQ(box.GetSize(), kTestBoxDefaultSize);
    steps[0]->Redo();
    EXPECT_FLOAT_EQ(box.GetSize(), 50.8f);
    delete steps[0];
}

// A box made and dropped inside an action (a copy for the pipeline) leaves
// the action no records: undoing and redoing it touches nothing of the box.
TEST(TestBoxMesh, ABoxMadeAndDroppedInsideAnActionLeavesItNoRecords)
{
    std::vector<HoldStep*> steps;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); }, &steps);
    theHold.Begin();
    Object* copy = TestBox().CopyForPipeline();
    ASSERT_NE(static_cast<TestBox*>(copy)->GetParamBlock(), nullptr);
    copy->DeleteThis();
    theHold.Accept("Evaluate");
    theHold.SetStepSink(nullptr, nullptr);
    EXPECT_TRUE(steps.empty()) << steps.size();
    for (HoldStep* step : steps) {
        step->Undo();
        step->Redo();
        delete step;
    }
}

// The library's space warp makes a new world-space modifier for each node
// bound to it, of a class the library lists but keeps out of the users'
// lists.
TEST(TestWarpPlugin, TheWarpMakesAModifierOfItsOwnForEachBoundNode)
{
    HMODULE mod = LoadLibraryW((lumotest::BinDir() + L"\\TestPlugins.dlo").c_str());
    ASSERT_NE(mod, nullptr);
    auto count = GetPluginExport<OrvPluginClassCountFn>(mod, ORVANE_EXPORT_CLASS_COUNT);
    auto classAt = GetPluginExport<OrvPluginClassFn>(mod, ORVANE_EXPORT_CLASS);
    ASSERT_TRUE(count && classAt);
    ClassDesc* warpClass = nullptr;
    ClassDesc* bindingClass = nullptr;
    for (int i = 0; i < count(); ++i) {
        if (classAt(i)->ClassID() == TEST_WARP_CLASS)
            warpClass = classAt(i);
        if (classAt(i)->ClassID() == TEST_WARP_BINDING_CLASS)
            bindingClass = classAt(i);
    }
    ASSERT_TRUE(warpClass && bindingClass);
    EXPECT_EQ(WSM_CLASS_ID, bindingClass->SuperClassID());
    EXPECT_FALSE(bindingClass->IsPublic());

    auto* warp = static_cast<Object*>(static_cast<ReferenceTarget*>(warpClass->Create(FALSE)));
    auto* maker = static_cast<ISpaceWarpModifierMaker*>(warp->GetInterface(I_SPACEWARP_MODIFIER));
    ASSERT_NE(maker, nullptr);
    Modifier* first = maker->CreateWSMMod(nullptr);
    Modifier* second = maker->CreateWSMMod(nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(WSM_CLASS_ID, first->SuperClassID());
    EXPECT_EQ(TEST_WARP_BINDING_CLASS, first->ClassID());
    first->DeleteThis();
    second->DeleteThis();
    warp->DeleteThis();
}
