// Redraw marks, screen rectangles and their damage.
#include "DisplayFixture.h"

#include <scene/Redraw.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralModeServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/INodeTab.h>
#include <orvane/builtin/Manipulator.h>
#include <orvane/interact/CommandMode.h>

namespace scenetest {
namespace {

class NodeMarksTest : public DisplayFixture {};

// The rectangle is asked for at time 0 and handed back by value, so a test can keep it while the
// node's cached one changes.
Box2 ScreenRect(BaseNode* node, Viewport* vp)
{
    Box2 rect;
    node->GetNodeScreenRectIn(0, vp, &rect);
    return rect;
}

// Each edge has its own non-fatal check, so one run reports all the edges that are off.
void ExpectRect(const Box2& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST_F(NodeMarksTest, ScreenRectGrowsAroundTheBoxAndIsCachedPerViewportUntilMarked)
{
    // The object's box runs from 100,100 to 200,150. The screen rectangle adds 6 pixels at the
    // left and top and 8 at the right and bottom, which gives 94,94 to 208,158. The other
    // rectangles in these tests rest on the same margins.
    Node* node = NewDrawnNode("box", 100, 100, 200, 150);
    ExpectRect(ScreenRect(node, Vp(0)), 94, 94, 208, 158);

    // Moving the object does not change the cached answer for that viewport.
    ObjectOf(node)->box = Box3(Point3(0, 0, 0), Point3(10, 10, 0));
    // The object's box was written directly, without any message or mark, so the node has no
    // reason to drop its stored answer.
    ExpectRect(ScreenRect(node, Vp(0)), 94, 94, 208, 158);
    // Another viewport computes afresh and takes the cache over.
    ExpectRect(ScreenRect(node, Vp(1)), -6, -6, 18, 18);

    // Scene flags and node bits are both emptied first, so the checks below see only what this one
    // mark raises.
    m_scene.redrawFlags = 0;
    node->ClearRedrawBits(kAllViewports);
    // A mark is kept twice, in the scene's flags and in the node's own bits, and in both places
    // only for the viewports in the mask.
    node->MarkNodeForRedraw(Vp(0)->maskBit);
    EXPECT_EQ(m_scene.redrawFlags, Vp(0)->maskBit);
    EXPECT_TRUE(node->NeedsRedraw(Vp(0)->maskBit));
    EXPECT_FALSE(node->NeedsRedraw(Vp(1)->maskBit));
    // The mark was for viewport 0, yet viewport 1 must still get the rectangle of the moved box: 0
    // - 6 = -6 and 10 + 8 = 18.
    ExpectRect(ScreenRect(node, Vp(1)), -6, -6, 18, 18);
    node->ClearRedrawBits(Vp(0)->maskBit);
    EXPECT_FALSE(node->NeedsRedraw(Vp(0)->maskBit));
}

TEST_F(NodeMarksTest, ClippingDecidesTheRectangle)
{
    // Each case gives one set of clip flags to the corners at x = 100 and another to those at x =
    // 200. The expected rectangle counts only when empty is false.
    struct Case {
        const char* what;
        DWORD clipOfLeftCorners; // corners with x below 150
        DWORD clipOfRightCorners;
        int perspective;
        bool empty;
        Box2 expected;
    };
    // The box is dropped only when all its corners share a clip flag: 0x1 and 0x1 do, 0x1 and 0x2
    // do not, since such a box may still cross the view. With kGWClipped on some corners a
    // parallel view gives up on the corners: without the margins of 6 and 8, its rectangle is 0,0
    // to 639,479. A perspective view keeps the rectangle of the box.
    const Case cases[] = {
        {"nothing clipped", 0, 0, 0, false, Box2(IPoint2(94, 94), IPoint2(208, 158))},
        {"all beyond one plane", 0x1, 0x1, 0, true, Box2()},
        {"all clipped, different planes", 0x1, 0x2, 0, false, Box2(IPoint2(94, 94), IPoint2(208, 158))},
        {"some behind the eye, parallel", kGWClipped, 0, 0, false, Box2(IPoint2(-6, -6), IPoint2(647, 487))},
        {"some behind the eye, perspective", kGWClipped, 0, 1, false, Box2(IPoint2(94, 94), IPoint2(208, 158))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new node for each case starts without a stored rectangle, so no case is answered from
        // the cache of the one before.
        Node* node = NewDrawnNode(c.what, 100, 100, 200, 150);
        Gw().perspective = c.perspective;
        // The capture by reference holds because c names an element of the array, which lives
        // until the test ends. The lambda passes x and y through unchanged, so world and screen
        // coordinates agree.
        Gw().project = [&c](const Point3& p, IPoint3& out) {
            out = IPoint3(int(p.x), int(p.y), 0);
            return p.x < 150.0f ? c.clipOfLeftCorners : c.clipOfRightCorners;
        };
        Box2 rect = ScreenRect(node, Vp(0));
        // Comparing with FALSE turns the BOOL into a bool that can be set against c.empty.
        EXPECT_EQ(rect.IsEmpty() != FALSE, c.empty);
        if (!c.empty)
            ExpectRect(rect, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    }
}

TEST_F(NodeMarksTest, NodeWithoutABoxHasAnEmptyRectangle)
{
    Node* empty = NewDrawnNode("empty", 0, 0, 0, 0);
    // A default Box3 replaces the one made from zeros, because a box holding the single point 0,0
    // would still have a place on the screen.
    ObjectOf(empty)->box = Box3();
    Node* bare = NewTestNode("no object", nullptr, false);
    EXPECT_TRUE(ScreenRect(empty, Vp(0)).IsEmpty());
    EXPECT_TRUE(ScreenRect(bare, Vp(0)).IsEmpty());
}

// An object that draws a label beyond its box, and a transform controller
// whose position part draws a gizmo: the node's rectangle covers both, so
// a move leaves no trail of them.
TEST_F(NodeMarksTest, ScreenRectTakesInWhatTheObjectAndTheControllerGizmosDrawBeyondTheBox)
{
    // The override widens the rectangle to the right only, so just one edge moves: 200 + 8 + 40 =
    // 248.
    struct LabelledObject : DrawnObject {
        void MaybeEnlargeViewportRect(GraphicsWindow*, RECT& rect) override { rect.right += 40; }
    };
    Node* node = NewTestNode("labelled", nullptr, false);
    auto* obj = new LabelledObject;
    obj->box = Box3(Point3(100, 100, 0), Point3(200, 150, 0));
    node->ReplaceReference(NODE_REF_OBJECT, obj);
    ExpectRect(ScreenRect(node, Vp(0)), 94, 94, 248, 158);

    std::vector<std::string> log;
    auto* transform = new GizmoControl(CTRL_MATRIX3_CLASS_ID, "transform", &log);
    auto* position = new GizmoControl(CTRL_POSITION_CLASS_ID, "position", &log);
    auto* nested = new GizmoControl(CTRL_FLOAT_CLASS_ID, "nested", &log);
    auto* other = new GizmoControl(0x9999, "other", &log);
    // This box reaches left of and above the object's box, so the union takes its minimum from the
    // gizmo and its maximum from the object.
    position->box = Box3(Point3(90, 60, 0), Point3(95, 70, 0));
    nested->box = Box3(Point3(0, 0, 0), Point3(1, 1, 0));        // two levels down: not boxed
    other->box = Box3(Point3(500, 500, 0), Point3(501, 501, 0)); // not a gizmo class
    position->subs.push_back(nested);
    // Position and other are both direct parts of the transform, so only their class tells them
    // apart, while nested hangs below position and is left out for its depth.
    transform->subs = {position, other};
    node->ReplaceReference(NODE_REF_TM, transform);
    // Viewport 0 already has a stored rectangle from the check above. The mark makes the next
    // request compute it again with the controller's gizmos.
    node->MarkNodeForRedraw(kAllViewports);

    Box3 world;
    node->GetNodeWorldBox(0, world, ViewExpOfViewport(Vp(0)));
    EXPECT_EQ(world.pmin, Point3(90, 60, 0));
    EXPECT_EQ(world.pmax, Point3(200, 150, 0));
    // 90 - 6 = 84 and 60 - 6 = 54 come from the gizmo; 200 + 8 + 40 = 248 and 150 + 8 = 158 come
    // from the object and its label.
    ExpectRect(ScreenRect(node, Vp(0)), 84, 54, 248, 158);
    float box[4];
    // The float version gives the bare projection, so the left and top are 90 and 60 and not 84
    // and 54.
    node->ComputeNodeScreenRect(0, Vp(0), box);
    EXPECT_EQ(box[0], 90.0f);
    EXPECT_EQ(box[1], 60.0f);
}

TEST_F(NodeMarksTest, InvalidateNodeRectDamagesStoredOrFreshRectangles)
{
    Node* node = NewDrawnNode("box", 100, 100, 200, 150);
    // These values could not be computed from the object's box, so the damage shows whether the
    // stored or a fresh rectangle was used.
    node->m_viewRects[0] = Box2(IPoint2(1, 2), IPoint2(3, 4));

    // With TRUE the stored rectangle is damaged, with FALSE one is computed from the box as it is
    // now.
    node->InvalidateNodeRect(0, TRUE, Vp(0)->maskBit);
    ExpectRect(Vp(0)->damageRect, 1, 2, 3, 4);
    EXPECT_TRUE(Vp(1)->damageRect.IsEmpty()); // not in the mask

    node->InvalidateNodeRect(0, FALSE, kAllViewports);
    ExpectRect(Vp(1)->damageRect, 94, 94, 208, 158);

    // A node drawn into the background damages the background.
    node->m_flags |= NODE_IN_BACKGROUND;
    // The planted 1,2,3,4 comes out again, so the call with FALSE above did not overwrite the
    // stored rectangle of slot 0.
    node->InvalidateNodeRect(0, TRUE, Vp(0)->maskBit);
    ExpectRect(Vp(0)->bkgDamageRect, 1, 2, 3, 4);

    // A viewport outside the panel's slots has no stored rectangle.
    Vp(1)->panelSlot = -1;
    // The node still carries NODE_IN_BACKGROUND, so the background rectangle is the one to watch.
    // It is emptied because the call for all viewports came before.
    Vp(1)->bkgDamageRect.SetEmpty();
    node->InvalidateNodeRect(0, TRUE, Vp(1)->maskBit);
    EXPECT_TRUE(Vp(1)->bkgDamageRect.IsEmpty());
    EXPECT_TRUE(node->GetStoredViewRect(Vp(1)).IsEmpty());
}

TEST_F(NodeMarksTest, SelectedNodeInABoxDrawingWindowTakesTheBracketBox)
{
    // A square box keeps the sums equal on both axes: half a side is 50, 50 * 1.04 = 52, and 150 -
    // 52 - 6 = 92 while 150 + 52 + 8 = 210. Without the bracket box the result would be 94 to 208.
    Node* node = NewDrawnNode("box", 100, 100, 200, 200);
    node->m_flags |= NODE_SELECTED;
    Gw().windowFlags = kGWFlagSelectionBoxes;
    // The box scaled by 1.04 about its centre: 98..202, then grown.
    ExpectRect(ScreenRect(node, Vp(0)), 92, 92, 210, 210);
}

TEST_F(NodeMarksTest, SubObjectZoomExtentsBoxTheSelectionOnly)
{
    // The two answers do not overlap, so the box that comes back shows which value of useSel the
    // node passed.
    struct SelectionBoxObject : TestObject {
        void GetDeformBBox(TimeValue, Box3& out, Matrix3*, BOOL useSel) override
        {
            out = useSel ? Box3(Point3(5, 5, 5), Point3(6, 6, 6)) : box;
        }
    };
    struct ZoomExtents : NeutralModeServices {
        // The mode asks for the selection throughout the test. Only the panel's level changes,
        // which shows that the mode alone is not enough.
        BOOL GetCurrentExtUseSelSet() override { return TRUE; }
    } modes;
    struct SubObjectLevel : NeutralCmdPanelServices {
        int GetModifyPanelSubObjectLevel() override { return level; }
        int level = 0;
    } panel;
    Node* node = NewTestNode("n", nullptr, false);
    node->ReplaceReference(NODE_REF_OBJECT, new SelectionBoxObject);
    InstallModeServices(&modes);
    InstallCmdPanelServices(&panel);

    Box3 box;
    node->GetNodeWorldBox(0, box);
    EXPECT_EQ(box.pmax, Point3(1, 1, 1)); // object level: the whole object
    // Any box of the selection now needs both conditions, and both hold: the mode wants the
    // selection and the level is not 0.
    panel.level = 1;
    node->GetNodeWorldBox(0, box);
    EXPECT_EQ(box.pmin, Point3(5, 5, 5));
    EXPECT_EQ(box.pmax, Point3(6, 6, 6));

    // Both services are locals of this test, so they are taken out before they go out of scope.
    InstallCmdPanelServices(nullptr);
    InstallModeServices(nullptr);
}

TEST_F(NodeMarksTest, FloatScreenRectClampsAndSkipsUnprojectableCorners)
{
    Node* node = NewDrawnNode("huge", -100, 10, 100, 20);
    // The corners at x = -100 report the unprojectable value but no clip flag, so the coordinates
    // alone must get them skipped. Those at x = 100 land at 100,000,000, which still fits an int.
    Gw().project = [](const Point3& p, IPoint3& out) {
        if (p.x < 0.0f) {
            out = IPoint3(kGWUnprojectable, kGWUnprojectable, 0);
            return DWORD(0);
        }
        out = IPoint3(int(p.x) * 1000000, int(p.y), 0);
        return DWORD(0);
    };
    float box[4];
    node->ComputeNodeScreenRect(0, Vp(0), box);
    // Only corners with x = 100 are left, so left and right are the same number, cut from
    // 100,000,000 to the limit of 20,000,000. The y values lie within the limit and pass
    // unchanged.
    EXPECT_FLOAT_EQ(box[0], 20000000.0f);
    EXPECT_FLOAT_EQ(box[1], 10.0f);
    EXPECT_FLOAT_EQ(box[2], 20000000.0f);
    EXPECT_FLOAT_EQ(box[3], 20.0f);
}

TEST_F(NodeMarksTest, TabCentreCountsACameraWithoutItsTarget)
{
    Node* target = NewDrawnNode("target", 100, 100, 110, 110);
    target->SetLookatTarget(TRUE);
    Node* camera = NewDrawnNode("camera", 300, 300, 310, 310);
    camera->ReplaceReference(NODE_REF_TM, new LookatControl(target));
    INodeTab both;
    INode* nodes[] = {camera, target};
    both.Append(2, nodes);
    // The camera's centre is 305 and the target's 105. Had the target counted too, the result
    // would be 205.
    EXPECT_EQ(GetNodeTabCentre(both, 0, Vp(0)), Point3(305.0f, 305.0f, 0.0f));
    INodeTab alone;
    // The table now holds only the target. Without its camera beside it, it counts like any other
    // node.
    alone.Append(1, &nodes[1]);
    EXPECT_EQ(GetNodeTabCentre(alone, 0, Vp(0)), Point3(105.0f, 105.0f, 0.0f));
    INodeTab none;
    // An empty table gives the origin, so a caller cannot tell it from nodes centred there.
    EXPECT_EQ(GetNodeTabCentre(none, 0, Vp(0)), Point3(0.0f, 0.0f, 0.0f));
}

TEST_F(NodeMarksTest, TabCentreTakesObjectsLeftOutOfCentresOnlyInTheWorkingModes)
{
    struct LeftOutObject : DrawnObject {
        BOOL LeaveOutOfCenters() override { return TRUE; }
    };
    // Class() is the only answer that varies; the other overrides are there because the type needs
    // them.
    struct ModeOfClass : CommandMode {
        int Class() override { return modeClass; }
        int ID() override { return 0; }
        MouseCallBack* MouseProc(int*) override { return nullptr; }
        SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
        BOOL ChangeFG(CommandMode*) override { return FALSE; }
        void EnterMode() override {}
        void ExitMode() override {}
        int modeClass = 0;
    } mode;
    struct ModeCore : TestCore {
        CommandMode* GetCommandMode() override { return current; }
        CommandMode* current = nullptr;
    } core;
    Interface* previous = GetCOREInterface();
    // The core is a local, so the previous one is kept and put back at the end of the test.
    SetCOREInterface(&core);

    Node* plain = NewDrawnNode("plain", 100, 100, 110, 110);
    Node* leftOut = NewDrawnNode("left out", 300, 300, 310, 310);
    auto* obj = new LeftOutObject;
    // The replacement object takes over the box, so the node's centre stays at 305.
    obj->box = ObjectOf(leftOut)->box;
    leftOut->ReplaceReference(NODE_REF_OBJECT, obj);
    INodeTab both;
    INode* nodes[] = {plain, leftOut};
    both.Append(2, nodes);
    const Point3 plainOnly(105.0f, 105.0f, 0.0f);
    // The mean of 105 and 305 and the middle of the joint span 100 to 310 are both 205, so this
    // value does not tell the two ways of averaging apart.
    const Point3 bothTaken(205.0f, 205.0f, 0.0f);
    const struct {
        int modeClass; // 0: no current mode
        Point3 centre;
    } cases[] = {
        {0, plainOnly},
        {VIEWPORT_COMMAND, plainOnly},
        {MOVE_COMMAND, bothTaken},
        {SELECT_COMMAND, bothTaken},
        {HIERARCHY_COMMAND, plainOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modeClass);
        mode.modeClass = c.modeClass;
        // Class 0 becomes a null mode pointer, so the case covers having no mode at all, not a
        // mode whose class is 0.
        core.current = c.modeClass ? &mode : nullptr;
        EXPECT_EQ(GetNodeTabCentre(both, 0, Vp(0)), c.centre);
    }
    SetCOREInterface(previous);
}

// A manipulator that counts its deletions.
class CountedManipulator : public Manipulator {
  public:
    explicit CountedManipulator(int* deleted) : m_deleted(deleted) {}
    // The count is kept outside the object, where it can still be read after the deletion.
    ~CountedManipulator() override { ++*m_deleted; }

  private:
    int* m_deleted;
};

TEST_F(NodeMarksTest, ManipulatorsRedrawTheNodeWhenAddedAndAreDeletedWhenCleared)
{
    struct Case {
        const char* what;
        DWORD flags;
        bool foreground;
    };
    const Case cases[] = {
        {"unselected: comes to the foreground", 0, true},
        {"selected: stays where it is drawn", NODE_SELECTED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = NewDrawnNode(c.what, 100, 100, 200, 150);
        // Both cases start in the background, so a change to the foreground can only come from
        // adding the manipulators.
        node->m_flags |= c.flags | NODE_IN_BACKGROUND;
        int deleted = 0;
        node->ClearRedrawBits(kAllViewports);
        // The viewports outlive each pass of the loop, so damage from the previous case has to be
        // cleared.
        Vp(1)->damageRect.SetEmpty();
        Vp(1)->bkgDamageRect.SetEmpty();

        node->AddNodeManipulator(new CountedManipulator(&deleted));
        node->AddNodeManipulator(new CountedManipulator(&deleted));
        EXPECT_EQ(node->NumNodeManipulators(), 2);
        // The enabled bits grow along with the list, and a new manipulator starts with its bit
        // off.
        EXPECT_EQ(node->m_manipulators.enabled.GetSize(), 2);
        EXPECT_EQ(node->m_manipulators.enabled.NumberSet(), 0);
        EXPECT_EQ((node->m_flags & NODE_FOREGROUND) != 0, c.foreground);
        // The result is compared with the whole mask, because a plain truth test would pass with a
        // single viewport marked.
        EXPECT_TRUE(node->NeedsRedraw(kAllViewports) == kAllViewports);
        // The fresh rectangle is damaged in every viewport (a background
        // node damages the background).
        const Box2 damaged = c.foreground ? Vp(1)->damageRect : Vp(1)->bkgDamageRect;
        ExpectRect(damaged, 94, 94, 208, 158);

        node->ClearRedrawBits(kAllViewports);
        node->ClearNodeManipulators();
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(node->NumNodeManipulators(), 0);
        EXPECT_EQ(node->m_manipulators.enabled.GetSize(), 0);
        EXPECT_TRUE(node->NeedsRedraw(kAllViewports) == kAllViewports);

        // Clearing an empty list redraws nothing.
        node->ClearRedrawBits(kAllViewports);
        node->ClearNodeManipulators();
        EXPECT_FALSE(node->NeedsRedraw(kAllViewports));

        // A deleted node takes its manipulators with it.
        node->AddNodeManipulator(new CountedManipulator(&deleted));
        // Two manipulators went with the clearing above and the third goes with the node, so the
        // count reaches 3.
        node->DeleteNodeTree(0, TRUE, FALSE);
        EXPECT_EQ(deleted, 3);
    }
}

} // namespace
} // namespace scenetest
