// The whole road of one redraw in-process: the scene's redraw driver asks the
// panel installed by the viewport subsystem for its viewports, runs each
// viewport's redraw steps and the home grid's display callback, and the
// graphics windows' colour buffers then hold the four default views.  With
// mesh objects in the scene the pictures are compared with stored ones;
// rewrite those with LUMO_UPDATE_BASELINE=1 and look at each before
// committing it.
#include <viewport/ViewPanel.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/ViewportSubsystem.h>

#include <modes/HomeGrid.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/Redraw.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <services/testing/BatchModeShellServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralRenderServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/testing/GoldenPicture.h>
#include <orvane/Control.h>
#include <orvane/TriObject.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kFourPanelWidth = 640;
constexpr int kFourPanelHeight = 480;
// The background grey 0.69 in 8 bits, and how far a grid line must be
// darker to count (the grid is drawn at intensity 0.62 and fainter).
constexpr int kBackgroundLevel = 176;
constexpr int kDarkerBy = 8;
// An origin line is black, far darker than any grid line.
constexpr int kBlackBelow = 24;
// Lines of at least this many pixels count as lines, not stray pixels.
constexpr int kMinLinePixels = 40;

// The grid manager's answers until construction grids exist.
class HomeGridOn : public NeutralModeServices {
  public:
    BOOL IsHomeGridActive() override { return TRUE; }
    BOOL GridManagerIsFloatingOnly() override { return FALSE; }
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top-down

    int Grey(int x, int y) const
    {
        const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        return (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
    }
    int Count(bool (*test)(int grey)) const
    {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                count += test(Grey(x, y)) ? 1 : 0;
        }
        return count;
    }
};

Picture ReadColorBuffer(GraphicsWindow& gw)
{
    Picture picture;
    picture.width = gw.getWinSizeX();
    picture.height = gw.getWinSizeY();
    int size = 0;
    EXPECT_TRUE(gw.getBufferSize(kGWColorBuffer, &size));
    picture.pixels.resize(static_cast<size_t>(size) / sizeof(uint32_t));
    EXPECT_TRUE(gw.getBuffer(kGWColorBuffer, size, picture.pixels.data()));
    return picture;
}

// ---- mesh objects ----

Face MakeFace(DWORD a, DWORD b, DWORD c, DWORD group)
{
    Face f;
    f.setVerts(a, b, c);
    f.smGroup = group;
    return f;
}

// A box standing on the origin, each side a smoothing group of its own.
TriObject* NewBoxMesh(float size)
{
    TriObject* tri = CreateNewTriObject();
    Mesh& mesh = tri->GetMesh();
    mesh.setNumVerts(8);
    for (int i = 0; i < 8; ++i)
        mesh.setVert(i, Point3(i & 1 ? size / 2 : -size / 2, i & 2 ? size / 2 : -size / 2, i & 4 ? size : 0.0f));
    // Each side counter-clockwise seen from outside.
    constexpr int kSides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    mesh.setNumFaces(12);
    for (int s = 0; s < 6; ++s) {
        const int* q = kSides[s];
        mesh.setFace(2 * s, MakeFace(q[0], q[1], q[2], 1u << s));
        mesh.setFace(2 * s + 1, MakeFace(q[0], q[2], q[3], 1u << s));
    }
    return tri;
}

// A cylinder standing on the origin: a smooth side (group 1) between two
// flat caps (group 2).
TriObject* NewCylinderMesh(float radius, float height, int segments)
{
    TriObject* tri = CreateNewTriObject();
    Mesh& mesh = tri->GetMesh();
    const int bottomCentre = 2 * segments;
    const int topCentre = bottomCentre + 1;
    mesh.setNumVerts(2 * segments + 2);
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        mesh.setVert(i, Point3(radius * std::cos(a), radius * std::sin(a), 0.0f));
        mesh.setVert(segments + i, Point3(radius * std::cos(a), radius * std::sin(a), height));
    }
    mesh.setVert(bottomCentre, Point3(0.0f, 0.0f, 0.0f));
    mesh.setVert(topCentre, Point3(0.0f, 0.0f, height));
    mesh.setNumFaces(4 * segments);
    for (int i = 0; i < segments; ++i) {
        const DWORD j = static_cast<DWORD>((i + 1) % segments);
        const DWORD b = static_cast<DWORD>(i), t = static_cast<DWORD>(segments + i), tj = segments + j;
        mesh.setFace(4 * i, MakeFace(b, j, tj, 1));
        mesh.setFace(4 * i + 1, MakeFace(b, tj, t, 1));
        mesh.setFace(4 * i + 2, MakeFace(bottomCentre, j, b, 2));
        mesh.setFace(4 * i + 3, MakeFace(topCentre, t, tj, 2));
    }
    return tri;
}

// One face of a wire colour, nothing else.
TriObject* NewTriangleMesh(const Point3& a, const Point3& b, const Point3& c)
{
    TriObject* tri = CreateNewTriObject();
    Mesh& mesh = tri->GetMesh();
    mesh.setNumVerts(3);
    mesh.setVert(0, a);
    mesh.setVert(1, b);
    mesh.setVert(2, c);
    mesh.setNumFaces(1);
    mesh.setFace(0, MakeFace(0, 1, 2, 0));
    return tri;
}

bool IsBackground(int grey)
{
    return grey >= kBackgroundLevel - 2 && grey <= kBackgroundLevel + 2;
}
bool IsGridLine(int grey)
{
    return grey >= kBlackBelow && grey <= kBackgroundLevel - kDarkerBy;
}
bool IsBlack(int grey)
{
    return grey < kBlackBelow;
}

HWND MakeFourViewsParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FourViewportsTestParent";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, kFourPanelWidth + 40,
                           kFourPanelHeight + 60, nullptr, nullptr, wc.hInstance, nullptr);
}

// The scene's environment: a 0.3 grey ambient light, which the scene
// light list hands to the viewports.
class GreyAmbientEnvironment : public NeutralRenderServices {
  public:
    Point3 GetEnvironmentAmbient(TimeValue, Interval&) override { return Point3(0.3f, 0.3f, 0.3f); }
    Point3 GetEnvironmentLightTint(TimeValue, Interval&) override { return Point3(1.0f, 1.0f, 1.0f); }
    float GetEnvironmentLightLevel(TimeValue, Interval&) override { return 1.0f; }
    BOOL GetEnvironmentExposureValidity(TimeValue, Interval&) override { return FALSE; }
};

class FourViewportsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallRenderServices(&m_environment);
        InstallModeServices(&m_modes);
        SetCurrentScene(&m_scene);
        InstallViewportSubsystem();
        RegisterHomeGridDisplay();
        m_parent = MakeFourViewsParent();
        m_panel = NewViewPanel(m_parent, WS_CHILD | WS_VISIBLE);
        ASSERT_NE(nullptr, m_panel);
        MoveWindow(m_panel->GetWindow(), 0, 0, kFourPanelWidth, kFourPanelHeight, FALSE);
        m_panel->SetActiveViewportIndex(3);
    }
    void TearDown() override
    {
        m_panel->DestroyViewPanel();
        DestroyWindow(m_parent);
        InstallViewportServices(nullptr);
        SetCurrentScene(nullptr);
        InstallModeServices(nullptr);
        InstallRenderServices(nullptr);
    }

    // A node of the scene's root holding `object` at `tm`, drawn in `wire`
    // (0x00BBGGRR).
    Node* AddMeshNode(TriObject* object, const Matrix3& tm, DWORD wire)
    {
        if (!m_scene.rootNode)
            m_scene.rootNode = new RootNode;
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, object);
        node->SetNodeTM(0, tm);
        node->m_wireColour = wire;
        static_cast<RootNode*>(m_scene.rootNode)->AddChild(node, -1);
        return node;
    }

    // A turned box and a cylinder in smaller windows (which keep the stored
    // pictures small); answers the box's node.
    Node* AddTurnedBoxBesideACylinder()
    {
        MoveWindow(m_panel->GetWindow(), 0, 0, kFourPanelWidth / 2, kFourPanelHeight / 2, FALSE);
        Matrix3 boxTM;
        boxTM.RotateZ(0.5f);
        boxTM.SetTrans(Point3(-45.0f, -10.0f, 0.0f));
        Node* box = AddMeshNode(NewBoxMesh(50.0f), boxTM, RGB(230, 140, 40));
        Matrix3 cylinderTM;
        cylinderTM.SetTrans(Point3(45.0f, 20.0f, 0.0f));
        AddMeshNode(NewCylinderMesh(25.0f, 60.0f, 16), cylinderTM, RGB(60, 150, 220));
        return box;
    }

    // Each viewport against its stored picture `prefix` + slot.
    void ExpectPictures(const std::string& prefix)
    {
        for (int i = 0; i < kViewportSlotCount; ++i) {
            SCOPED_TRACE(i);
            drawsytest::ExpectGoldenPicture(*m_panel->GetViewport(i)->gw, VIEWPORT_GOLDEN_DIR,
                                            prefix + std::to_string(i));
        }
    }

    BatchModeShellServices m_shell{FALSE};
    GreyAmbientEnvironment m_environment;
    HomeGridOn m_modes;
    Scene m_scene;
    HWND m_parent = nullptr;
    ViewPanel* m_panel = nullptr;
};

TEST_F(FourViewportsTest, OneRedrawShowsTheHomeGridInEveryViewport)
{
    RedrawSceneViews(0, kRedrawKindForced);
    Picture pictures[kViewportSlotCount];
    for (int i = 0; i < kViewportSlotCount; ++i) {
        SCOPED_TRACE(i);
        Viewport* vp = m_panel->GetViewport(i);
        ASSERT_NE(nullptr, vp->gw);
        pictures[i] = ReadColorBuffer(*vp->gw);
        const Picture& picture = pictures[i];
        ASSERT_GT(picture.width, 100);
        ASSERT_GT(picture.height, 100);
        // Mostly the grey background, crossed by grid lines darker than it
        // and by the two black lines through the origin.
        const int all = picture.width * picture.height;
        EXPECT_GT(picture.Count(IsBackground), all / 4);
        EXPECT_GT(picture.Count(IsGridLine), 4 * kMinLinePixels);
        EXPECT_GT(picture.Count(IsBlack), kMinLinePixels);
    }

    // In the top view the origin lines cross at the centre.
    const Picture& top = pictures[0];
    EXPECT_TRUE(IsBlack(top.Grey(top.width / 2, top.height / 4)));
    EXPECT_TRUE(IsBlack(top.Grey(top.width / 4, top.height / 2)));
    // The perspective view looks down on the grid from above: its upper
    // part is sky, the background alone.
    const Picture& persp = pictures[3];
    int skyLines = 0;
    for (int x = 0; x < persp.width; ++x)
        skyLines += IsBackground(persp.Grey(x, 2)) ? 0 : 1;
    EXPECT_EQ(0, skyLines);
    EXPECT_NE(top.pixels, persp.pixels);
}

TEST_F(FourViewportsTest, MeshObjectsDrawAtEachViewportsLevel)
{
    AddTurnedBoxBesideACylinder();
    // Top, front and left draw wireframe, the perspective view smooth with
    // highlights, as a new panel does.
    RedrawSceneViews(0, kRedrawKindForced);
    ExpectPictures("mesh_objects_");
}

// The selected box beside an unselected cylinder: its brackets in the
// shaded view, drawn as every selected object draws them.
TEST_F(FourViewportsTest, ASelectedMeshShowsItsSelectionAtEachViewportsLevel)
{
    AddTurnedBoxBesideACylinder()->SetNodeSelectedBit();
    RedrawSceneViews(0, kRedrawKindForced);
    ExpectPictures("selected_mesh_");
}

TEST_F(FourViewportsTest, MeshObjectsHitTestTheirEdgesInWireframeAndTheirFacesShaded)
{
    Matrix3 tm;
    tm.SetTrans(Point3(20.0f, 10.0f, 0.0f));
    Node* node = AddMeshNode(NewBoxMesh(60.0f), tm, RGB(200, 200, 0));
    RedrawSceneViews(0, kRedrawKindForced);
    TriObject* box = static_cast<TriObject*>(node->GetObjectRef());

    Box3 world;
    box->GetWorldBoundBox(0, node, nullptr, world);
    EXPECT_EQ(Point3(-10.0f, -20.0f, 0.0f), world.pmin);
    EXPECT_EQ(Point3(50.0f, 40.0f, 60.0f), world.pmax);

    // Where the box's points land in a viewport's window.
    auto screenOf = [](Viewport* vp, Point3 world) {
        IPoint3 s;
        vp->gw->setTransform(Matrix3());
        vp->gw->wTransPoint(&world, &s);
        return IPoint2(s.x, s.y);
    };
    auto hits = [&](Viewport* vp, IPoint2 p) {
        return box->HitTest(0, node, kHitRegionPoint, kHitCrossing, 0, &p, ViewExpOfViewport(vp)) != 0;
    };
    // The top view (wireframe): the side's edge hits, the middle of the
    // top face does not; the perspective view (shaded) hits the face.
    Viewport* top = m_panel->GetViewport(0);
    Viewport* persp = m_panel->GetViewport(3);
    const DWORD limits = top->gw->getRndLimits();
    EXPECT_TRUE(hits(top, screenOf(top, Point3(50.0f, 10.0f, 60.0f))));
    EXPECT_FALSE(hits(top, screenOf(top, Point3(35.0f, 5.0f, 60.0f))));
    EXPECT_TRUE(hits(persp, screenOf(persp, Point3(35.0f, 5.0f, 60.0f))));
    EXPECT_FALSE(hits(persp, screenOf(persp, Point3(120.0f, 5.0f, 60.0f))));
    EXPECT_EQ(limits, top->gw->getRndLimits());
}

TEST_F(FourViewportsTest, AShadedFaceNoDefaultLightReachesShowsTheAmbientLight)
{
    // With two default lights the key light stands far toward (-0.9, -1,
    // 1.5), the fill light opposite.  This face turns to the perspective
    // view's eye and its normal is square to that line, so neither light
    // reaches it.
    const Point3 key = Normalize(Point3(-0.9f, -1.0f, 1.5f));
    const Point3 eye = Normalize(Point3(0.0f, -0.966f, 0.259f));
    const Point3 normal = Normalize(eye - key * DotProd(eye, key));
    const Point3 u = Normalize(CrossProd(key, normal)) * 40.0f;
    const Point3 v = key * 40.0f;
    const Point3 centre(0.0f, 0.0f, 20.0f);
    TriObject* face = NewTriangleMesh(centre - u - v, centre + u - v, centre + v);
    // Counter-clockwise seen from the eye, or the face is culled.
    const Point3 drawn = CrossProd(u * 2.0f, u + v * 2.0f);
    if (DotProd(drawn, normal) < 0.0f)
        face->GetMesh().faces()[0].setVerts(0, 2, 1);
    constexpr int kWhite = 255;
    AddMeshNode(face, Matrix3(), RGB(kWhite, kWhite, kWhite));

    Viewport* persp = m_panel->GetViewport(3);
    persp->oneDefaultLight = 0;
    RedrawSceneViews(0, kRedrawKindForced);
    ASSERT_FALSE(IsDisplayLevelWireframe(*persp));
    IPoint3 s;
    Point3 at = centre - v * 0.2f;
    persp->gw->setTransform(Matrix3());
    persp->gw->wTransPoint(&at, &s);
    const Picture picture = ReadColorBuffer(*persp->gw);
    // The white face takes the 0.3 grey of the environment's ambient light.
    constexpr int kAmbientGrey = 77;
    constexpr int kSlack = 6;
    EXPECT_NEAR(picture.Grey(s.x, s.y), kAmbientGrey, kSlack);
}

} // namespace
