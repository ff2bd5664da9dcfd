// The display walk and the node's own drawing: passes, redraw decisions,
// display materials and edged faces.
#include "DisplayFixture.h"

#include <services/neutral/NeutralSelectServices.h>

#include <drawsy/UIColors.h>
#include <orvane/XTCObject.h>
#include <orvane/builtin/Mtl.h>

#include <cmath>

namespace scenetest {
namespace {

// The tests that pass this bit mark no node for redraw, yet their visible nodes draw, even in a
// second walk straight after the first. The tests of redraw marks and damage must therefore pass
// other flags. The same value reaches a display callback as "begin 8".
constexpr int kWalkAll = 0x8;
constexpr DWORD kShadedMode = kGWModeShaded;

// The tests either run a whole walk through DrawAll or DrawSceneTree, or call EvalNodeForDisplay
// and then NodeDisplay on a single node. Both ways end in m_drawings, where each entry holds what
// one drawing saw: the node, pass mode, limits, material and selection flags.
class NodeDisplayTest : public DisplayFixture {
  protected:
    void SetUp() override
    {
        // The base fixture is set up first. The colours are initialised before a test runs because
        // several expectations read them back through GetUIColor and GetNodeDisplayMaterial.
        DisplayFixture::SetUp();
        InitNodeDisplayColors(TRUE);
    }
    void DrawAll(int flags = kWalkAll) { m_root->DrawSceneTree(0, Vp(0), flags); }
};

// Compares channel by channel with a tolerance, since many colours come from bytes divided by 255
// and need not be exact floats.
void ExpectColour(const Point3& actual, const Point3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Two separate causes of transparency are tested, the see-through flag and a visibility below 1.
// The parent has neither and changes pass only because of its child.
TEST_F(NodeDisplayTest, TransparentNodesDrawOnlyInTheSecondPass)
{
    m_panel.twoPasses = TRUE;
    Node* opaque = NewDrawnNode("opaque", 0, 0, 10, 10);
    Node* clear = NewDrawnNode("see-through", 20, 20, 30, 30);
    Node* parent = NewDrawnNode("parent", 40, 40, 50, 50);
    Node* faded = NewDrawnNode("faded", 60, 60, 70, 70, parent);
    clear->m_flags |= NODE_SEE_THROUGH;
    faded->SetVisibilityValue(0, 0.5f);

    DrawAll();
    // A transparent child takes its parent into the second pass with it;
    // children draw before their parent.
    ASSERT_EQ(DrawnNodes(), (std::vector<INode*>{opaque, clear, faded, parent}));
    // Entry 0 is the opaque node. Entries 1 to 3 are the see-through node, the faded child and its
    // parent, in that order.
    EXPECT_EQ(m_drawings[0].passMode, kGWPassFirst);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(m_drawings[i].passMode, kGWPassSecond);
    // The pass mode and bits 0xE of the viewport's transparency state belong to one walk. Left
    // set, they would leak into whatever draws next.
    EXPECT_EQ(Gw().passMode, kGWPassNone);
    EXPECT_EQ(Vp(0)->transparencyState & 0xE, 0);
}

// Bit 0x1 of transparencyState asks the next walk to sort nodes into passes again. The first walk
// sorts and leaves it clear, the second reuses the old marks and sets it, and the third sorts
// again and finds the node opaque.
TEST_F(NodeDisplayTest, FirstPassWithoutDecisionsKeepsTheLastMarks)
{
    constexpr int kForeground = 0x2, kKeepAsk = 0x4;
    m_panel.twoPasses = TRUE;
    Node* node = NewDrawnNode("see-through", 20, 20, 30, 30);
    node->m_flags |= NODE_SEE_THROUGH;
    DrawAll(kWalkAll | kKeepAsk); // decides; asks nothing of the next walk
    EXPECT_EQ(Vp(0)->transparencyState & 0x1, 0);

    // No longer see-through, but a foreground walk decides nothing: the
    // node keeps its mark and draws in the second pass.
    node->m_flags &= ~NODE_SEE_THROUGH;
    m_drawings.clear();
    // These walks run without the 0x8 bit, so the node needs a redraw mark to be drawn. Drawing
    // clears that mark, which is why it is set again before the third walk.
    node->MarkNodeForRedraw(Vp(0)->maskBit);
    m_root->DrawSceneTree(0, Vp(0), kForeground);
    ASSERT_EQ(m_drawings.size(), 1u);
    EXPECT_EQ(m_drawings[0].passMode, kGWPassSecond);
    EXPECT_EQ(Vp(0)->transparencyState & 0x1, 0x1); // the next walk decides

    node->MarkNodeForRedraw(Vp(0)->maskBit);
    m_root->DrawSceneTree(0, Vp(0), kForeground);
    // The list was not cleared after the second walk, so the new drawing is entry 1.
    ASSERT_EQ(m_drawings.size(), 2u);
    EXPECT_EQ(m_drawings[1].passMode, kGWPassFirst);
}

// The viewport allows two passes but no node is transparent, so the second pass is never begun. A
// third setTransparencyPass call would show that it had been.
TEST_F(NodeDisplayTest, OpaqueSceneDrawsInOnePassEvenInATwoPassViewport)
{
    m_panel.twoPasses = TRUE;
    NewDrawnNode("a", 0, 0, 10, 10);
    NewDrawnNode("b", 20, 20, 30, 30);
    DrawAll();
    EXPECT_EQ(m_drawings.size(), 2u);
    EXPECT_EQ(Gw().Count("setTransparencyPass"), 2); // first, then reset
    const DrawnObject::Drawing& d = m_drawings[0];
    EXPECT_EQ(d.passMode, kGWPassFirst);
}

// Four nodes cover the choices: one marked, one overlapping the damage, one neither, and one
// marked but hidden. The walk runs with flags 0, so a node needs a reason to draw.
TEST_F(NodeDisplayTest, WalkDrawsWhatNeedsRedrawingOrMeetsTheDamage)
{
    Node* marked = NewDrawnNode("marked", 0, 0, 10, 10);
    Node* damaged = NewDrawnNode("damaged", 100, 100, 110, 110);
    Node* untouched = NewDrawnNode("untouched", 300, 300, 310, 310);
    Node* hidden = NewDrawnNode("hidden", 0, 0, 10, 10);
    const int bit = Vp(0)->maskBit;
    // Clears the marks for all viewports first, so that the two set below are the only reasons to
    // redraw apart from the damage.
    for (Node* n : {marked, damaged, untouched, hidden})
        n->ClearRedrawBits(kAllViewports);
    marked->MarkNodeForRedraw(bit);
    hidden->MarkNodeForRedraw(bit);
    hidden->m_flags |= NODE_HIDDEN;
    // The damage starts at 105 and so overlaps the second node, which spans 100 to 110. The nodes
    // at 0 to 10 and at 300 to 310 lie clear of it.
    Vp(0)->damageRect = Box2(IPoint2(105, 105), IPoint2(120, 120));

    m_root->DrawSceneTree(0, Vp(0), 0);
    ASSERT_EQ(DrawnNodes(), (std::vector<INode*>{marked, damaged}));
    EXPECT_EQ(m_drawings[0].flags, 0);
    EXPECT_EQ(m_drawings[1].flags, 1); // drawn for the damage only
    EXPECT_FALSE(marked->NeedsRedraw(bit));
    // A hidden node loses its mark although it is not drawn, so the request does not stay pending.
    EXPECT_FALSE(hidden->NeedsRedraw(bit));
    (void)untouched;
    // The drawn rectangle is stored for the viewport's slot.
    EXPECT_EQ(marked->GetStoredViewRect(Vp(0)).right, 18);
}

// A node draws whole wherever the damage lies: its new place after a move
// or an undo may lie outside the damage of its old one, and all of it must
// reach the screen.
TEST_F(NodeDisplayTest, ADrawnNodesRectangleJoinsTheWindowsUpdateRectangle)
{
    constexpr int kForeground = 0x2;
    Node* moved = NewDrawnNode("moved", 100, 100, 110, 110);
    moved->m_flags |= NODE_FOREGROUND;
    moved->MarkNodeForRedraw(Vp(0)->maskBit);
    // This damage ends at 20 and the node starts at 100, so the node is drawn for its mark and not
    // for the damage.
    Vp(0)->damageRect = Box2(IPoint2(0, 0), IPoint2(20, 20)); // where it was
    // Drops the calls recorded so far, so that the enlargeUpdateRect call found below must come
    // from this walk.
    Gw().Clear();

    m_root->DrawSceneTree(0, Vp(0), kForeground);
    ASSERT_EQ(DrawnNodes(), (std::vector<INode*>{moved}));
    const drawsytest::RecordingGW::Call* update = Gw().Last("enlargeUpdateRect");
    ASSERT_NE(update, nullptr);
    // The node spans 100 to 110 and the rectangle adds a margin of 6 on the low side and 8 on the
    // high side: 100 - 6 = 94 and 110 + 8 = 118.
    EXPECT_EQ(update->values, (std::vector<float>{94, 94, 118, 118}));
}

TEST_F(NodeDisplayTest, SceneWalkGoesOnIntoXrefScenes)
{
    Node* own = NewDrawnNode("own", 0, 0, 10, 10);
    m_root->AddXRefSceneFile("street.lumo", FALSE);
    RootNode* xref = m_root->GetXRefSceneTree(0);
    // Passing the xref root as parent puts the node in the loaded scene. The walk starts at the
    // main root and reaches it after the main scene's own node.
    Node* loaded = NewDrawnNode("loaded", 20, 20, 30, 30, xref);
    DrawAll();
    EXPECT_EQ(DrawnNodes(), (std::vector<INode*>{own, loaded}));
    m_root->DeleteAllXRefScenes();
}

// The XRef Scenes dialog's Visible switch hides a scene; its As Boxes
// switch draws it as boxes in the xref root's wire colour.
TEST_F(NodeDisplayTest, XrefScenesHonourTheirHiddenAndBoxesFlags)
{
    Node* own = NewDrawnNode("own", 0, 0, 10, 10);
    m_root->AddXRefSceneFile("street.lumo", FALSE);
    m_root->AddXRefSceneFile("park.lumo", FALSE);
    RootNode* street = m_root->GetXRefSceneTree(0);
    RootNode* park = m_root->GetXRefSceneTree(1);
    Node* house = NewDrawnNode("house", 20, 20, 30, 30, street);
    Node* tree = NewDrawnNode("tree", 40, 40, 50, 50, park);
    // The bytes are chosen to give plain fractions: 255 / 255 = 1.0, 0 and 51 / 255 = 0.2, which
    // is the diffuse colour expected of the boxes.
    park->SetWireColour(RGB(255, 0, 51));
    Gw().rndLimits = kGWZBuffer;

    m_root->SetXRefSceneFlags(0, XREF_HIDDEN, TRUE);
    m_root->SetXRefSceneFlags(1, XREF_AS_BOXES, TRUE);
    DrawAll();
    ASSERT_EQ(DrawnNodes(), (std::vector<INode*>{own, tree}));
    EXPECT_EQ(m_drawings[0].limits & kGWBoxMode, 0u);
    EXPECT_EQ(m_drawings[1].limits & kGWBoxMode, DWORD(kGWBoxMode));
    ExpectColour(m_drawings[1].material.Kd, Point3(1.0f, 0.0f, 0.2f));
    // The box bit is added for one xref scene only. The main scene's node was drawn without it,
    // and the limits are back at their starting value after the walk.
    EXPECT_EQ(Gw().rndLimits, DWORD(kGWZBuffer));
    EXPECT_FALSE(GetXRefOverrideColour(nullptr)) << "the colour holds only while the scene is walked";

    m_drawings.clear();
    // Clearing both switches must undo both effects. The house now draws between the other two, so
    // the tree moves from entry 1 to entry 2.
    m_root->SetXRefSceneFlags(0, XREF_HIDDEN, FALSE);
    m_root->SetXRefSceneFlags(1, XREF_AS_BOXES, FALSE);
    DrawAll();
    ASSERT_EQ(DrawnNodes(), (std::vector<INode*>{own, house, tree}));
    EXPECT_EQ(m_drawings[2].limits & kGWBoxMode, 0u);
    m_root->DeleteAllXRefScenes();
}

TEST_F(NodeDisplayTest, WalkSetsTheNodesRenderFlagsAndPutsThemBack)
{
    Node* node = NewDrawnNode("box", 0, 0, 10, 10);
    node->m_flags |= NODE_BOX_MODE | NODE_ALL_EDGES;
    // The limits start with the depth buffer bit alone, so the box and edge bits seen in the
    // drawing were put there during the walk. The starting bit must survive beside them.
    Gw().rndLimits = kGWZBuffer;
    DrawAll();
    ASSERT_EQ(m_drawings.size(), 1u);
    EXPECT_EQ(m_drawings[0].limits & (kGWBoxMode | kGWEdgesOnly | kGWZBuffer),
              DWORD(kGWBoxMode | kGWEdgesOnly | kGWZBuffer));
    EXPECT_EQ(Gw().rndLimits, DWORD(kGWZBuffer));
}

TEST_F(NodeDisplayTest, DisplayMaterialFollowsTheNodesState)
{
    // In a COLORREF the low byte is red, so 0x0000FF gives a diffuse colour of (1, 0, 0).
    const DWORD wire = 0x0000FF; // red
    struct Case {
        const char* what;
        DWORD flags;
        // -1 stands for a ghost before the current time, 1 for one after it, and 0 for normal
        // drawing.
        int ghostSide;
        DWORD mode;
        Point3 diffuse;
    };
    const Point3 red(1.0f, 0.0f, 0.0f);
    // The rows fix which state wins. Frozen beats see-through, and flag 19 gives a frozen node its
    // wire colour back. A ghost colour replaces that of a selected node even when shaded, while
    // the selection colour itself shows in wireframe and not in shaded mode.
    const Case cases[] = {
        {"plain", 0, 0, kShadedMode, red},
        {"frozen", NODE_FROZEN, 0, kShadedMode, GetUIColor(kUIColorFreeze)},
        {"frozen, own colours", NODE_FROZEN | NODE_DISPLAY_FLAG19, 0, kShadedMode, red},
        {"see-through", NODE_SEE_THROUGH, 0, kShadedMode, GetUIColor(kUIColorXRay)},
        {"frozen see-through", NODE_FROZEN | NODE_SEE_THROUGH, 0, kShadedMode, GetUIColor(kUIColorFreeze)},
        {"ghost before", NODE_SELECTED, -1, kShadedMode, GetUIColor(kUIColorGhostBefore)},
        {"ghost after", NODE_SELECTED, 1, kShadedMode, GetUIColor(kUIColorGhostAfter)},
        {"selected, wireframe", NODE_SELECTED, 0, kGWModeWireframe, GetUIColor(kUIColorSelection)},
        {"selected, shaded", NODE_SELECTED, 0, kShadedMode, red},
        {"sub-object, wireframe", NODE_SUBOBJECT, 0, kGWModeWireframe, GetNodeDisplayMaterial(kSubObjectMaterial).Kd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_drawings.clear();
        // A new node for each row keeps the flags of one case from adding to those of the next.
        Node* node = NewDrawnNode(c.what, 0, 0, 10, 10);
        node->m_flags |= c.flags;
        node->m_wireColour = wire;
        m_panel.ghosting.ghostSide = c.ghostSide;
        Gw().rndMode = c.mode;
        // NodeDisplay is called here without a walk, so the test evaluates the node for the time
        // first, as the other direct tests do.
        node->EvalNodeForDisplay(0);
        node->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0);
        ASSERT_EQ(m_drawings.size(), 1u);
        ExpectColour(m_drawings[0].material.Kd, c.diffuse);
    }
}

// The same node is tried twice in a ghost pass. Unselected it adds no drawing, and setting the
// selected flag is enough to make it draw.
TEST_F(NodeDisplayTest, GhostPassDrawsOnlySelectedNodes)
{
    Node* node = NewDrawnNode("n", 0, 0, 10, 10);
    node->EvalNodeForDisplay(0);
    m_panel.ghosting.ghostSide = 1;
    node->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0);
    EXPECT_TRUE(m_drawings.empty());
    node->m_flags |= NODE_SELECTED;
    node->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0);
    EXPECT_EQ(m_drawings.size(), 1u);
}

TEST_F(NodeDisplayTest, OpacityIsTheVisibilityClampedToATenth)
{
    Node* node = NewDrawnNode("n", 0, 0, 10, 10);
    m_scene.displayWord = 0;
    Gw().rndMode = kShadedMode;
    const float visibilities[] = {0.05f, 0.5f, 1.0f};
    // 0.05 is raised to 0.1, so a nearly invisible node can still be seen, while 0.5 and 1.0 pass
    // through unchanged.
    const float opacities[] = {0.1f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        node->SetVisibilityValue(0, visibilities[i]);
        Material* m = SetupNodeDisplayMaterial(&Gw(), nullptr, 0, node, 0, nullptr, nullptr);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->opacity, opacities[i], 1e-5f);
        // The returned material is also kept on the node, and reading it through the INode
        // interface must give the same address as an integer, not a copy or an index.
        EXPECT_EQ(node->m_valueD, m);
        EXPECT_EQ(static_cast<INode*>(node)->GetValueD(), reinterpret_cast<INT_PTR>(m)) << "the pointer itself";
    }
}

TEST_F(NodeDisplayTest, ColourMaterialsConvertBytesToUnits)
{
    // Read from the low byte up, 0x00FF8000 is red 0x00, green 0x80 and blue 0xFF, hence 0, 128 /
    // 255 and 1. Swapping red and blue would fail here.
    Material& plain = ColorMaterial(0x00FF8000);
    ExpectColour(plain.Kd, Point3(0.0f, 128.0f / 255.0f, 1.0f));
    EXPECT_EQ(plain.shininess, 0.0f);
    Material& shiny = ColorMaterialWithSpecular(0x00FF8000);
    ExpectColour(shiny.Ks, Point3(0.3f, 0.3f, 0.3f));
    EXPECT_EQ(shiny.shininess, 20.0f);
    EXPECT_EQ(shiny.opacity, 1.0f);
}

TEST_F(NodeDisplayTest, SelectionDisplayFlagsCountTheLookatPair)
{
    // Replaces the selection count with a number each row sets, so the count can differ from the
    // two nodes' own selected flags.
    struct CountedSelection : NeutralSelectServices {
        int NodeSelGetCount(NodeSelection*) override { return count; }
        int count = 0;
    } selection;
    InstallSelectServices(&selection);
    Node* target = NewDrawnNode("target", 0, 0, 1, 1);
    target->SetLookatTarget(TRUE);
    Node* camera = NewDrawnNode("camera", 0, 0, 1, 1);
    // The link has two halves: the target is flagged as one, and the camera's transform controller
    // points to it. The flags of either node depend on the state of the other.
    camera->ReplaceReference(NODE_REF_TM, new LookatControl(target));
    struct Case {
        const char* what;
        bool cameraSelected;
        bool targetSelected;
        int count;
        Node* asked;
        int expected;
    };
    // 0x1 means the node is selected, 0x2 that its target is too, 0x4 that its camera is too, and
    // 0x8 that nothing beyond the node or the pair is selected. A count of 3 therefore drops 0x8.
    // An unselected target whose camera is the sole selection gets the separate value 0x4 + 0xC =
    // 0x10.
    const Case cases[] = {
        {"camera alone", true, false, 1, camera, 0x9},
        {"camera among three", true, false, 3, camera, 0x1},
        {"camera with its target", true, true, 2, camera, 0x1 | 0x2 | 0x8},
        {"target with its camera", true, true, 2, target, 0x1 | 0x4 | 0x8},
        {"target of the one selected camera", true, false, 1, target, 0x4 + 0xC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets or clears the selected bit alone and leaves the other flags as they are, because
        // the two nodes are reused from row to row.
        camera->m_flags = c.cameraSelected ? (camera->m_flags | NODE_SELECTED) : (camera->m_flags & ~NODE_SELECTED);
        target->m_flags = c.targetSelected ? (target->m_flags | NODE_SELECTED) : (target->m_flags & ~NODE_SELECTED);
        selection.count = c.count;
        EXPECT_EQ(GetNodeSelDisplayFlags(c.asked), c.expected);
    }
    // The default is returned when neither node of the pair is selected. It outlives the call, so
    // it is put back to 0 before the test ends.
    SetDefaultSelDisplayFlags(0x100);
    camera->m_flags &= ~NODE_SELECTED;
    target->m_flags &= ~NODE_SELECTED;
    EXPECT_EQ(GetNodeSelDisplayFlags(camera), 0x100);
    SetDefaultSelDisplayFlags(0);
    // The installed service is a local object, so it must be taken out before it goes out of
    // scope.
    InstallSelectServices(nullptr);
}

TEST_F(NodeDisplayTest, ObjectHoldsTheNodesSelectionDisplayFlagsWhenDrawnAndBounded)
{
    struct CountedSelection : NeutralSelectServices {
        int NodeSelGetCount(NodeSelection*) override { return 1; }
    } selection;
    InstallSelectServices(&selection);
    Node* node = NewDrawnNode("n", 0, 0, 10, 10);
    node->m_flags |= NODE_SELECTED;
    DrawnObject* obj = ObjectOf(node);
    // Selected gives 0x1, and the fixed count of 1 adds 0x8 for the sole selection, making 0x9.
    const int alone = 0x1 | 0x8;

    node->EvalNodeForDisplay(0);
    node->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0);
    ASSERT_EQ(m_drawings.size(), 1u);
    EXPECT_EQ(m_drawings[0].selFlags, alone);

    Box3 box;
    // Drops whatever the drawing above recorded, so the list holds just the three box requests
    // that follow.
    obj->boxSelFlags.clear();
    node->GetNodeWorldBox(0, box, ViewExpOfViewport(Vp(0)));
    node->GetNodeLocalBox(0, box, ViewExpOfViewport(Vp(0)));
    float extent[4];
    node->ComputeNodeScreenRect(0, Vp(0), extent);
    // The world and local boxes see the same flags as the drawing. The screen rectangle adds 0x20,
    // giving 0x29, so an object can tell that request apart.
    EXPECT_EQ(obj->boxSelFlags, (std::vector<int>{alone, alone, alone | 0x20}));

    node->m_flags &= ~NODE_SELECTED;
    // The object must not keep the flags of the earlier drawing: once the node is deselected it
    // sees 0.
    node->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0);
    ASSERT_EQ(m_drawings.size(), 2u);
    EXPECT_EQ(m_drawings[1].selFlags, 0);
    InstallSelectServices(nullptr);
}

TEST_F(NodeDisplayTest, CurrentNodeDisplayCallbackMayClaimANodeAndDrawsItsPartAfter)
{
    struct ClaimingCallback : NodeDisplayCallback {
        bool ClaimsNodeDisplay(TimeValue, INode* node) override { return node == claimed; }
        void DisplayNodePart(TimeValue, ViewExp*, int flags, INode* node, Object* obj) override
        {
            // Stores how many object drawings exist at the moment of the call, which is how the
            // test proves the order of object and part.
            parts.push_back({node, obj, flags, drawings->size()});
        }
        struct Part {
            INode* node;
            Object* obj;
            int flags;
            size_t objectDrawingsBefore;
        };
        INode* claimed = nullptr;
        std::vector<Part> parts;
        std::vector<DrawnObject::Drawing>* drawings = nullptr;
    } callback;
    callback.drawings = &m_drawings;
    Node* plain = NewDrawnNode("plain", 0, 0, 10, 10);
    Node* claimed = NewDrawnNode("claimed", 20, 20, 30, 30);
    callback.claimed = claimed;
    auto draw = [this](Node* node) {
        node->EvalNodeForDisplay(0);
        node->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0x8);
    };

    draw(plain); // registered but not current: not asked
    // Registering alone changes nothing. The callback takes part once SetNodeDisplayCallback has
    // made it the current one.
    m_scene.RegisterNodeDisplayCallback(&callback);
    draw(plain);
    ASSERT_TRUE(m_scene.SetNodeDisplayCallback(&callback));
    draw(plain);
    draw(claimed);
    // The plain node drew in each of its three calls. The claimed node's object never drew, though
    // its part is still asked for and is given the object.
    EXPECT_EQ(DrawnNodes(), (std::vector<INode*>{plain, plain, plain}));
    ASSERT_EQ(callback.parts.size(), 2u);
    EXPECT_EQ(callback.parts[0].node, plain);
    EXPECT_EQ(callback.parts[0].obj, ObjectOf(plain));
    EXPECT_EQ(callback.parts[0].flags, 0x8);
    EXPECT_EQ(callback.parts[0].objectDrawingsBefore, 3u) << "after the object drew";
    EXPECT_EQ(callback.parts[1].node, claimed);
    EXPECT_EQ(callback.parts[1].obj, ObjectOf(claimed));
    // The callback is a local object, so the scene must let go of it before the test returns.
    m_scene.UnRegisterNodeDisplayCallback(&callback);
}

// The current callback hears each walk begin and end, and may widen a
// node's box, answer its hit test in place of the object or add a hit.
TEST_F(NodeDisplayTest, CurrentNodeDisplayCallbackFollowsTheWalkBoxesAndHits)
{
    struct ExtendingCallback : NodeDisplayCallback {
        void BeginSceneDisplay(TimeValue, ViewExp*, int flags) override
        {
            log.push_back("begin " + std::to_string(flags));
        }
        void EndSceneDisplay(TimeValue, ViewExp*, int) override { log.push_back("end"); }
        void AddToNodeBox(TimeValue, INode* node, ViewExp*, Box3& box) override
        {
            // Reaches far beyond the node's own 0 to 10, so a right edge of 200 or more can come
            // only from this addition.
            if (node == widened)
                box += Point3(200.0f, 200.0f, 0.0f);
        }
        bool ClaimsNodeHitTest(TimeValue, INode* node) override { return node == claimed; }
        bool HitTestNodePart(TimeValue, INode* node, int, int, int, IPoint2*, ViewExp*, Object* obj) override
        {
            log.push_back(std::string("part ") + node->GetNodeName());
            return node == claimed && obj != nullptr;
        }
        INode* widened = nullptr;
        INode* claimed = nullptr;
        std::vector<std::string> log;
    } callback;
    Node* plain = NewDrawnNode("plain", 0, 0, 10, 10);
    Node* claimed = NewDrawnNode("claimed", 20, 20, 30, 30);
    callback.widened = plain;
    callback.claimed = claimed;
    m_scene.RegisterNodeDisplayCallback(&callback);
    ASSERT_TRUE(m_scene.SetNodeDisplayCallback(&callback));

    DrawAll();
    EXPECT_EQ(callback.log, (std::vector<std::string>{"begin 8", "end"}));
    RECT rect{};
    plain->MarkNodeForRedraw(kAllViewports);
    plain->GetNodeScreenRectIn(0, Vp(0), &rect);
    EXPECT_GE(rect.right, 200);

    callback.log.clear();
    // Both objects report a miss, so a hit can come only from the callback.
    ObjectOf(plain)->hitAnswer = 0;
    ObjectOf(claimed)->hitAnswer = 0;
    const IPoint2 point(25, 25);
    IPoint2 points[1] = {point};
    ViewExp* vpt = ViewExpOfViewport(Vp(0));
    // The plain node's object is asked first and misses, then the callback's part misses as well,
    // giving 0. For the claimed node the part alone decides and gives 1.
    EXPECT_EQ(plain->NodeHitTest(0, vpt, kHitRegionPoint, 0, kHitAbortOnHit, points), 0);
    EXPECT_EQ(claimed->NodeHitTest(0, vpt, kHitRegionPoint, 0, kHitAbortOnHit, points), 1);
    // The object of the claimed node is not asked; the callback's part is
    // asked for both, as neither object hit.
    ASSERT_EQ(m_hitTests.size(), 1u);
    EXPECT_EQ(m_hitTests[0].node, plain);
    EXPECT_EQ(callback.log, (std::vector<std::string>{"part plain", "part claimed"}));
    m_scene.UnRegisterNodeDisplayCallback(&callback);
}

// Extension channel objects draw after the object and may draw in its
// place; then the transform controller and its gizmo parts, two levels
// down, draw their gizmos.
TEST_F(NodeDisplayTest, ExtensionObjectsAndControllerGizmosTakePartInTheNodesDisplay)
{
    // The extensions and the gizmo controllers write to this one log, so their order relative to
    // each other can be checked.
    std::vector<std::string> log;
    struct Extension : XTCObject {
        Extension(const char* name, BOOL suppress, std::vector<std::string>* log)
            : name(name), suppress(suppress), log(log)
        {
        }
        BOOL SuppressesObjectDisplay(TimeValue, INode*, ViewExp*, int) override { return suppress; }
        int DisplayAfterObject(TimeValue, INode*, ViewExp*, int flags, Object* obj) override
        {
            // Adds a remark when no object is passed. The expected text lacks it in both runs, so
            // the object is handed over even when its own drawing is suppressed.
            log->push_back("after " + name + " " + std::to_string(flags) + (obj ? "" : " no object"));
            return 0;
        }
        std::string name;
        BOOL suppress;
        std::vector<std::string>* log;
    };
    struct ExtendedObject : DrawnObject {
        int NumXTCObjects() override { return static_cast<int>(extensions.size()); }
        XTCObject* GetXTCObject(int i) override { return extensions[static_cast<size_t>(i)]; }
        std::vector<XTCObject*> extensions;
    };
    Extension first("first", FALSE, &log);
    Extension second("second", FALSE, &log);
    Node* node = NewTestNode("extended", nullptr, false);
    auto* obj = new ExtendedObject;
    // The node is made without the fixture's drawn object, so the list of drawings has to be
    // connected by hand.
    obj->drawings = &m_drawings;
    obj->extensions = {&first, &second};
    node->ReplaceReference(NODE_REF_OBJECT, obj);
    auto* transform = new GizmoControl(CTRL_MATRIX3_CLASS_ID, "transform", &log);
    auto* rotation = new GizmoControl(CTRL_ROTATION_CLASS_ID, "rotation", &log);
    rotation->subs.push_back(new GizmoControl(CTRL_FLOAT_CLASS_ID, "angle", &log));
    // Has a class id that is not that of a gizmo part. It sits beside the angle controller at the
    // same depth and must be missing from the log.
    rotation->subs.push_back(new GizmoControl(0x9999, "not a gizmo", &log));
    transform->subs.push_back(rotation);
    node->ReplaceReference(NODE_REF_TM, transform);
    auto draw = [this, node] {
        node->EvalNodeForDisplay(0);
        node->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0x8);
    };

    draw();
    EXPECT_EQ(m_drawings.size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"after first 8", "after second 8", "gizmo transform", "gizmo rotation",
                                             "gizmo angle"}));

    log.clear();
    // One suppressing extension is enough, although the first one still answers FALSE. The count
    // stays at 1 because this second draw adds no object drawing.
    second.suppress = TRUE;
    draw();
    EXPECT_EQ(m_drawings.size(), 1u) << "the object draws nothing when an extension draws in its place";
    EXPECT_EQ(log, (std::vector<std::string>{"after first 8", "after second 8", "gizmo transform", "gizmo rotation",
                                             "gizmo angle"}));
}

// A plain material with a diffuse colour and a transparency.
class FlatMtl : public Mtl {
  public:
    FlatMtl(Color diffuse, float transparency) : m_diffuse(diffuse), m_transparency(transparency) {}
    Color GetDiffuse(int, BOOL) override { return m_diffuse; }
    float GetXParency(int, BOOL) override { return m_transparency; }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    void Shade(ShadeContext&) override {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

  private:
    Color m_diffuse;
    float m_transparency;
};

// Its sub-materials are pure red, green and blue in that order, so a colour found at an index
// shows which one was converted.
class ThreeMtl : public MultiMtlBase {
  public:
    BOOL IsMultiMtl() override { return TRUE; }
    int NumSubMtls() override { return 3; }
    Mtl* GetSubMtl(int i) override { return m_subs[i]; }
    void SetNumSubMtls(int) override {}
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    void Shade(ShadeContext&) override {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

  private:
    Mtl* m_subs[3] = {new FlatMtl(Color(1.0f, 0.0f, 0.0f), 0.0f), new FlatMtl(Color(0.0f, 1.0f, 0.0f), 0.0f),
                      new FlatMtl(Color(0.0f, 0.0f, 1.0f), 0.0f)};
};

TEST_F(NodeDisplayTest, SceneMaterialsBecomeDisplayMaterials)
{
    Node* node = NewDrawnNode("n", 0, 0, 10, 10);
    node->EvalNodeForDisplay(0);
    Gw().rndMode = kShadedMode;
    m_scene.displayWord = 0x2;

    node->m_material = new ThreeMtl;
    node->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0);
    // The array size and the number of materials in use are separate values. They agree here at 3
    // and part below, where the array stays at 3 while m_valueE falls to 1.
    ASSERT_EQ(node->displayMaterialCount, 3);
    EXPECT_EQ(node->m_valueE, 3);
    ExpectColour(node->displayMaterials[1].Kd, Point3(0.0f, 1.0f, 0.0f));
    ExpectColour(node->displayMaterials[2].Kd, Point3(0.0f, 0.0f, 1.0f));

    // A single material keeps the array; the node holds one material again.
    node->m_material = new FlatMtl(Color(0.5f, 0.5f, 0.5f), 0.75f);
    node->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0);
    EXPECT_EQ(node->displayMaterialCount, 3);
    EXPECT_EQ(node->m_valueE, 1);
    ASSERT_EQ(m_drawings.size(), 2u);
    ExpectColour(m_drawings[1].material.Kd, Point3(0.5f, 0.5f, 0.5f));
    // Transparency is turned into opacity: 1 - 0.75 = 0.25.
    EXPECT_NEAR(m_drawings[1].material.opacity, 0.25f, 1e-5f);
    // The material was set by plain assignment and not through ReplaceReference, and the test
    // takes it off the node the same way.
    node->m_material = nullptr;
}

TEST_F(NodeDisplayTest, EdgedShadedNodeDrawsTwiceWithDepthOffsets)
{
    Node* node = NewDrawnNode("n", 0, 0, 10, 10);
    Gw().rndMode = kShadedMode;
    Gw().rndLimits = kGWLit;
    Vp(0)->edgesOnShaded = 1;
    node->EvalNodeForDisplay(0);
    node->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0);
    ASSERT_EQ(m_drawings.size(), 2u);
    // The second drawing is the edges: lighting is switched off and wireframe switched on for it.
    EXPECT_EQ(m_drawings[1].limits & (kGWLit | kGWWireframe), DWORD(kGWWireframe));
    std::vector<std::vector<float>> offsets;
    for (const auto& call : Gw().calls)
        if (call.name == "setDepthOffset")
            offsets.push_back({call.values[0], call.values[1]});
    // The calls form two pairs, one with first value 0 and one with 1. In each the second value
    // goes from 1 back to 0, so no offset stays on for the next node.
    EXPECT_EQ(offsets, (std::vector<std::vector<float>>{{0, 1}, {0, 0}, {1, 1}, {1, 0}}));
    EXPECT_EQ(Gw().rndLimits, DWORD(kGWLit));
}

TEST_F(NodeDisplayTest, NodeSeenThroughIsNotDrawn)
{
    Node* camera = NewDrawnNode("camera", 0, 0, 10, 10);
    camera->EvalNodeForDisplay(0);
    // Makes the viewport look through this node. Clearing it below and drawing again shows that
    // nothing else kept the node from being drawn.
    Vp(0)->viewNode = camera;
    camera->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0);
    EXPECT_TRUE(m_drawings.empty());
    Vp(0)->viewNode = nullptr;
    camera->NodeDisplay(0, ViewExpOfViewport(Vp(0)), 0);
    EXPECT_EQ(m_drawings.size(), 1u);
}

} // namespace
} // namespace scenetest
