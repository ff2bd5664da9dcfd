// The shipped renderer drawing a tiny scene of quads into a bitmap: what
// covers a pixel, what stays background, depth, light and the region.
#include <defaultrenderer/DefaultRenderer.h>

#include <orvane/INode.h>
#include <orvane/TriObject.h>
#include <orvane/services/DefaultLight.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Each test builds a small scene from squares, renders it into a 40 x 30 bitmap and checks single
// pixels. The fixture makes the view, light, bitmap and renderer; Add puts a node under the root,
// Render opens, draws and closes, and Pixel reads the result. The fixture owns the nodes, while
// the root merely points at them. A scene unit is one pixel wide, with x = 0 where column 20
// begins, so expected columns can be worked out by hand.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// A node holding a mesh at a transform, or the root over them.
class SceneNode : public INode {
  public:
    explicit SceneNode(TriObject* object = nullptr, const Matrix3& tm = Matrix3(), DWORD wire = RGB(200, 40, 40))
        : m_state(object), m_tm(tm), m_wire(wire)
    {
    }
    ~SceneNode() override
    {
        // A node owns its object, but the root has none, so the pointer may be null here.
        if (m_state.obj)
            m_state.obj->DeleteThis();
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }
    Matrix3 GetObjTransformAfterSpaceWarps(TimeValue, Interval*) override { return m_tm; }
    Matrix3 GetObjectTransform(TimeValue, Interval*) override { return m_tm; }
    // Having no object is what makes a node the root; a node added without a mesh would also
    // answer TRUE.
    BOOL IsSceneRoot() override { return m_state.obj ? FALSE : TRUE; }
    BOOL IsNodeHidden(DWORD, BOOL) override { return hidden; }
    DWORD GetWireColour() override { return m_wire; }
    int CountChildren() override { return static_cast<int>(children.size()); }
    INode* ChildAt(int i) override { return children[static_cast<size_t>(i)]; }

    std::vector<INode*> children;
    BOOL hidden = FALSE;

  private:
    ObjectState m_state;
    Matrix3 m_tm;
    DWORD m_wire;
};

// A square of side `side` centred on the origin in the XY plane, facing +Z.
TriObject* MakeSquare(float side)
{
    TriObject* object = CreateNewTriObject();
    Mesh& mesh = object->GetMesh();
    // Half the side on each side of the origin: a side of 20 gives corners at -10 and 10.
    const float h = side / 2.0f;
    mesh.setNumVerts(4);
    mesh.setVert(0, Point3(-h, -h, 0.0f));
    mesh.setVert(1, Point3(h, -h, 0.0f));
    mesh.setVert(2, Point3(h, h, 0.0f));
    mesh.setVert(3, Point3(-h, h, 0.0f));
    mesh.setNumFaces(2);
    Face a, b;
    // Both triangles run counterclockwise seen from +Z, which turns their normals towards the
    // viewer; the reverse order would face them away.
    a.setVerts(0, 1, 2);
    b.setVerts(0, 2, 3);
    mesh.setFace(0, a);
    mesh.setFace(1, b);
    return object;
}

Matrix3 At(float x, float y, float z)
{
    Matrix3 tm;
    tm.SetTrans(Point3(x, y, z));
    return tm;
}

class DefaultRendererTest : public ::testing::Test {
  protected:
    DefaultRendererTest()
    {
        // A parallel view 40 units wide looking down -Z from the origin.
        m_view.projType = PROJ_PARALLEL;
        m_view.zoom = 0.1f;
        // The light is on the viewer's side of the squares, so the faces turned to the view are
        // the lit ones.
        m_light.tm.SetTrans(Point3(0.0f, 0.0f, 100.0f));
        BitmapInfo info;
        info.SetWidth(kWidth);
        info.SetHeight(kHeight);
        // Sixteen bits a channel with alpha: full colour or coverage reads as 65535.
        info.SetType(kBitmapTypeRGBA64);
        m_bitmap = TheManager->Create(&info);
        m_renderer = DefaultRendererCreate();
    }
    ~DefaultRendererTest() override
    {
        // The nodes go last, after the renderer that was given them. The root is a member and is
        // destroyed after this body, but its destructor does not follow its child pointers.
        m_renderer->DeleteThis();
        m_bitmap->DeleteThis();
        for (SceneNode* node : m_nodes)
            delete node;
    }

    // The returned node stays the fixture's; a test may change it before rendering but must not
    // delete it.
    SceneNode* Add(float side, const Matrix3& tm, DWORD wire = RGB(200, 40, 40))
    {
        m_nodes.push_back(new SceneNode(MakeSquare(side), tm, wire));
        m_root.children.push_back(m_nodes.back());
        return m_nodes.back();
    }

    int Render(FrameRendParams params = FrameRendParams())
    {
        RendParams record;
        // When Open fails, neither Render nor Close is called, and the 0 makes the test's ASSERT
        // stop it.
        if (!m_renderer->Open(&m_root, nullptr, &m_view, record, nullptr, &m_light, 1))
            return 0;
        const int result = m_renderer->Render(0, m_bitmap, params, nullptr);
        m_renderer->Close(nullptr);
        return result;
    }

    BMM_Color_64 Pixel(int x, int y) const
    {
        BMM_Color_64 c{};
        m_bitmap->GetPixels(x, y, 1, &c);
        return c;
    }

    SceneNode m_root;
    std::vector<SceneNode*> m_nodes;
    ViewParams m_view;
    DefaultLight m_light;
    Bitmap* m_bitmap = nullptr;
    Renderer* m_renderer = nullptr;
};

TEST_F(DefaultRendererTest, AMeshCoversItsPixelsLitOverTheBackgroundWithAlpha)
{
    Add(20.0f, At(0.0f, 0.0f, -10.0f));
    FrameRendParams params;
    params.background = Color(0.0f, 0.0f, 1.0f);
    ASSERT_EQ(1, Render(params));

    const BMM_Color_64 centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_EQ(65535, centre.a);
    EXPECT_GT(centre.r, centre.g) << "the node's colour, lit by the default light";
    // The node's red is 200 of 255, about 51400 of 65535 at full strength, so this asks for at
    // least some 39 percent of it.
    EXPECT_GT(centre.r, 20000);
    const BMM_Color_64 corner = Pixel(1, 1);
    EXPECT_EQ(0, corner.a);
    EXPECT_EQ(65535, corner.b);
    EXPECT_EQ(0, corner.r);
    // The square spans 20 of the 40 units across: columns 10-29.
    EXPECT_EQ(0, Pixel(8, kHeight / 2).a);
    // The columns checked are next to the edges at 10 and 29 but not on them, so rounding at the
    // edge does not decide the test.
    EXPECT_EQ(65535, Pixel(11, kHeight / 2).a);
    EXPECT_EQ(65535, Pixel(28, kHeight / 2).a);
    EXPECT_EQ(0, Pixel(31, kHeight / 2).a);
}

TEST_F(DefaultRendererTest, TheNearerMeshHidesTheFartherAndHiddenNodesAreLeftOut)
{
    Add(20.0f, At(0.0f, 0.0f, -10.0f), RGB(0, 220, 0));
    Add(10.0f, At(0.0f, 0.0f, -5.0f), RGB(220, 0, 0));
    SceneNode* hidden = Add(30.0f, At(0.0f, 0.0f, -1.0f), RGB(0, 0, 220));
    hidden->hidden = TRUE;
    ASSERT_EQ(1, Render());

    const BMM_Color_64 centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, centre.g);
    // The hidden blue square is the nearest of the three, so it would show here if it were drawn.
    EXPECT_EQ(0, centre.b);
    // The green square covers columns 10-29 and the red one 15-24, so column 12 sees green alone.
    const BMM_Color_64 ring = Pixel(12, kHeight / 2);
    EXPECT_GT(ring.g, ring.r);
    EXPECT_EQ(0, Pixel(3, kHeight / 2).a) << "the hidden square would cover it";
}

TEST_F(DefaultRendererTest, ARegionRenderLeavesThePixelsOutsideItAlone)
{
    // A side of 40 covers the whole bitmap, so a pixel that keeps its mark was spared by the
    // region and not missed by the mesh.
    Add(40.0f, At(0.0f, 0.0f, -10.0f));
    const BMM_Color_64 mark{1, 2, 3, 4};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            m_bitmap->PutPixels(x, y, 1, &mark);
    FrameRendParams params;
    params.rendType = RENDTYPE_REGION;
    params.regxmin = 5;
    params.regxmax = 9;
    params.regymin = 5;
    params.regymax = 9;
    ASSERT_EQ(1, Render(params));

    EXPECT_EQ(65535, Pixel(7, 7).a);
    EXPECT_EQ(4, Pixel(4, 7).a);
    EXPECT_EQ(4, Pixel(10, 7).a);
    EXPECT_EQ(4, Pixel(7, 10).a);
}

TEST_F(DefaultRendererTest, AnEmptySceneIsAllBackgroundAndNoSceneRefusesToOpen)
{
    FrameRendParams params;
    params.background = Color(1.0f, 0.0f, 0.0f);
    ASSERT_EQ(1, Render(params));
    EXPECT_EQ(65535, Pixel(kWidth / 2, kHeight / 2).r);
    // The background gives its colour but no coverage: red is full while alpha stays 0.
    EXPECT_EQ(0, Pixel(kWidth / 2, kHeight / 2).a);

    RendParams record;
    EXPECT_EQ(0, m_renderer->Open(nullptr, nullptr, &m_view, record, nullptr, nullptr, 0));
}

} // namespace
