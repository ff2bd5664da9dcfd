/*
 * Checks the flag words, hide test, selection, link display and group bits of a scene node. Most
 * tests drive a setter, then read the raw words m_flags, m_flags2 and the animatable flags, so a
 * setter and getter that agree on a wrong bit still fail. The helper services install themselves
 * for one scope and stand in for the track views and the viewport, while a log and a reference
 * watcher record what the node sends out. The group tests add the hold: a sink catches the
 * accepted step so that a test can undo and redo it by hand.
 */
#include "HierarchyTestSupport.h"

#include <scene/NodeGroups.h>
#include <scene/SceneWalks.h>

#include <orvane/Control.h>
#include <orvane/testing/RecordingRefMaker.h>

#include <functional>
#include <string>
#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralViewportServices.h>

using scenetest::LookatControl;
using scenetest::NotificationLog;
using scenetest::SceneFixture;

namespace {

// The three flag words of a node, compared whole.
struct FlagWords {
    DWORD a;
    DWORD b;
    DWORD anim;
};

// Takes the three words by value, so a snapshot keeps the state from before a setter runs. The
// third word is read through GetAFlag, the other two straight from the node.
FlagWords WordsOf(BaseNode* node)
{
    return {node->m_flags, node->m_flags2, node->GetAFlag()};
}

// Counts the refreshes a node asks of the animation services. The constructor installs the object
// and the destructor installs null, so it must be alive before the calls under test, and two at
// once would undo each other's installation.
class RecordingAnimation : public NeutralAnimationServices {
  public:
    RecordingAnimation() { InstallAnimationServices(this); }
    ~RecordingAnimation() override { InstallAnimationServices(nullptr); }
    void RefreshTrackViewsForVisibility() override { ++refreshes; }
    int refreshes = 0;
};

// Lets a test choose what the viewport services answer for frozen drawing. It follows the same
// install and uninstall scope as RecordingAnimation and starts switched off.
class FrozenDrawingSwitch : public NeutralViewportServices {
  public:
    FrozenDrawingSwitch() { InstallViewportServices(this); }
    ~FrozenDrawingSwitch() override { InstallViewportServices(nullptr); }
    BOOL IsFrozenDrawing() override { return on; }
    BOOL on = FALSE;
};

// A display filter that hides one super class and notes the class ids it
// was asked about.
class SuperClassFilter : public DisplayFilterCallback {
  public:
    const char* FilterName() override { return "test"; }
    BOOL CatchesNode(SClass_ID superClass, ULONG classIdA, ULONG, INode*) override
    {
        // Noted before the answer is given, so a node the filter lets through leaves its class id
        // here too. Each question overwrites the last one.
        askedClassA = classIdA;
        return superClass == hidden;
    }
    SClass_ID hidden = 0;
    ULONG askedClassA = 0;
};

class NodeAccessorsTest : public SceneFixture {};

// Each row names one setter, the word it writes and its bit. All three words are compared whole,
// so a setter that touches a neighbouring bit or the wrong word fails.
TEST_F(NodeAccessorsTest, EachLockIkFlagAndGroupBitMovesOnlyItsOwnBit)
{
    struct Row {
        const char* name;
        // A std::function rather than a member pointer, because the grid setter needs a kind and
        // an axis bound in while the others take just the switch.
        std::function<void(BaseNode*, BOOL)> set;
        int word; // 0 = A, 1 = B, 2 = animatable
        DWORD bit;
    };
    std::vector<Row> rows;
    const char* kinds[] = {"move", "rotate", "scale"};
    // The nine grid bits lie in word B at kind * 3 + axis: rotate (1) on axis 2 gives bit 5, or
    // 0x20, and scale on axis 2 gives bit 8, or 0x100.
    for (int kind = 0; kind < 3; ++kind) {
        for (int axis = 0; axis < 3; ++axis) {
            rows.push_back({kinds[kind], [kind, axis](BaseNode* n, BOOL on) { n->SetFlagGridBit(kind, axis, on); }, 1,
                            1u << (kind * 3 + axis)});
        }
    }
    // The IK bits live in the animatable word. Their values 0x40 and 0x80 come back below for the
    // group heads in word A, so the word index of a row matters as much as its bit.
    rows.push_back({"ik terminator", [](BaseNode* n, BOOL on) { n->SetIKTerminator(on); }, 2, 0x20});
    rows.push_back({"ik bind position", [](BaseNode* n, BOOL on) { n->SetIKBindPosition(on); }, 2, 0x40});
    rows.push_back({"ik bind orientation", [](BaseNode* n, BOOL on) { n->SetIKBindOrientation(on); }, 2, 0x80});
    rows.push_back({"group head", [](BaseNode* n, BOOL on) { n->SetGroupHeadNode(on); }, 0, 0x40});
    rows.push_back({"open group head", [](BaseNode* n, BOOL on) { n->SetOpenGroupHeadNode(on); }, 0, 0x80});
    rows.push_back({"group member", [](BaseNode* n, BOOL on) { n->SetInGroup(on); }, 0, 0x100});
    rows.push_back({"open group member", [](BaseNode* n, BOOL on) { n->SetInOpenGroup(on); }, 0, 0x200});

    BaseNode* node = NewTestNode("n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The bit has to be clear at this point. Switching it on must give before | bit and
        // switching it off must give before again, which would fail for a bit that a new node
        // already carries.
        FlagWords before = WordsOf(node);
        row.set(node, TRUE);
        FlagWords after = WordsOf(node);
        // The bit is added to the expected value of the row's own word; the other two words are
        // expected unchanged.
        DWORD expectA = before.a | (row.word == 0 ? row.bit : 0);
        DWORD expectB = before.b | (row.word == 1 ? row.bit : 0);
        DWORD expectAnim = before.anim | (row.word == 2 ? row.bit : 0);
        EXPECT_EQ(after.a, expectA);
        EXPECT_EQ(after.b, expectB);
        EXPECT_EQ(after.anim, expectAnim);
        row.set(node, FALSE);
        FlagWords cleared = WordsOf(node);
        EXPECT_EQ(cleared.a, before.a);
        EXPECT_EQ(cleared.b, before.b);
        EXPECT_EQ(cleared.anim, before.anim);
    }
    // Pairs each kind with axis 2 - kind, which gives bits 2, 4 and 6. The bits stay set from one
    // turn to the next, so the answer is masked down to the bit just written.
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(node->SetFlagGridBit(kind, 2 - kind, TRUE) & (1u << (kind * 3 + 2 - kind)),
                  1u << (kind * 3 + 2 - kind))
            << "the setter answers the new word";
        EXPECT_TRUE(node->GetFlagGridBit(kind, 2 - kind));
    }
}

// A table of member pointers covers the setters that return the whole word they wrote. Unlike the
// test above, it makes no demand on the starting value of a bit.
TEST_F(NodeAccessorsTest, PlainBitAccessorsReadAndWriteTheirOwnBitAndAnswerTheNewWord)
{
    // Through INode, as plug-ins call them.
    using Set = DWORD (INode::*)(BOOL);
    using Get = BOOL (INode::*)();
    struct Row {
        const char* name;
        Set set;
        Get get; // null: no getter
        bool wordB;
        DWORD bit;
        // True where a set bit means the opposite of the setting: the two visibility bits are set
        // when the node is not visible.
        bool inverted;
    };
    const Row rows[] = {
        {"display 19", &INode::SetDisplayFlag19, &INode::GetDisplayFlag19, false, 0x00080000, false},
        {"see-through", &INode::SetSeeThrough, &INode::GetSeeThrough, false, 0x40000000, false},
        {"out of extents", &INode::SetLeftOutOfExtents, &INode::IsLeftOutOfExtents, false, 0x80000000, false},
        {"box", &INode::SetDisplayAsBox, &INode::GetDisplayAsBox, false, 0x00400000, false},
        {"all edges", &INode::SetAllEdges, &INode::GetAllEdges, false, 0x01000000, false},
        {"vertex ticks", &INode::SetVertexTicks, &INode::GetVertexTicks, false, 0x20000000, false},
        {"backface cull", &INode::SetBackfaceCull, &INode::GetBackfaceCull, false, 0x00800000, false},
        {"look-at target", &INode::SetLookatTarget, &INode::IsLookatTarget, false, 0x00004000, false},
        {"display 26", &INode::SetDisplayFlag26, nullptr, false, 0x04000000, false},
        {"group member", &INode::SetInGroup, &INode::IsInGroup, false, 0x00000100, false},
        {"group head", &INode::SetGroupHeadNode, &INode::IsGroupHeadNode, false, 0x00000040, false},
        {"open group member", &INode::SetInOpenGroup, &INode::IsInOpenGroup, false, 0x00000200, false},
        {"open group head", &INode::SetOpenGroupHeadNode, &INode::IsOpenGroupHeadNode, false, 0x00000080, false},
        {"render 9", &INode::SetRenderFlag9, &INode::GetRenderFlag9, true, 0x00000200, false},
        {"render 10", &INode::SetRenderFlag10, &INode::GetRenderFlag10, true, 0x00000400, false},
        {"render 15", &INode::SetRenderFlag15, &INode::GetRenderFlag15, true, 0x00008000, false},
        {"render 19", &INode::SetRenderFlag19, &INode::GetRenderFlag19, true, 0x00080000, false},
        {"render 22", &INode::SetRenderFlag22, &INode::GetRenderFlag22, true, 0x00400000, false},
        {"render 23", &INode::SetRenderFlag23, &INode::GetRenderFlag23, true, 0x00800000, false},
        {"render 24", &INode::SetRenderFlag24, &INode::GetRenderFlag24, true, 0x01000000, false},
        {"atmospherics", &INode::SetApplyAtmospherics, &INode::GetApplyAtmospherics, true, 0x02000000, false},
        {"render 26", &INode::SetRenderFlag26, &INode::GetRenderFlag26, true, 0x04000000, false},
        {"render 27", &INode::SetRenderFlag27, &INode::GetRenderFlag27, true, 0x08000000, false},
        {"show vertex colours", &INode::SetShowVertexColors, &INode::GetShowVertexColors, true, 0x00010000, false},
        {"shade vertex colours", &INode::SetShadeVertexColors, &INode::GetShadeVertexColors, true, 0x00020000, false},
        {"primary visibility", &INode::SetPrimaryVisibility, &INode::GetPrimaryVisibility, true, 0x10000000, true},
        {"secondary visibility", &INode::SetSecondaryVisibility, &INode::GetSecondaryVisibility, true, 0x20000000,
         true},
    };
    BaseNode* node = NewTestNode("n");
    INode* plugin = node;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Switching on and then off makes the bit take both values, whichever one a new node
        // starts with.
        for (BOOL on : {TRUE, FALSE}) {
            // Masks out the row's own bit in its own word and keeps the other word whole. Both
            // must come out the same after the call.
            DWORD otherA = node->m_flags & ~(row.wordB ? 0 : row.bit);
            DWORD otherB = node->m_flags2 & ~(row.wordB ? row.bit : 0);
            const DWORD answer = (plugin->*row.set)(on);
            DWORD word = row.wordB ? node->m_flags2 : node->m_flags;
            EXPECT_EQ(answer, word);
            // The second comparison flips the expectation for inverted rows. Primary visibility
            // switched on gives true != true, so the bit must be clear; switched off, it must be
            // set.
            EXPECT_EQ((word & row.bit) != 0, (on != FALSE) != row.inverted);
            // The display 26 row has no getter, so there the stored bit alone is checked. Where
            // there is one, it must answer exactly TRUE or FALSE: returning the masked 0x00800000
            // for backface cull would fail.
            if (row.get) {
                EXPECT_EQ((plugin->*row.get)(), on);
            }
            EXPECT_EQ(node->m_flags & ~(row.wordB ? 0 : row.bit), otherA);
            EXPECT_EQ(node->m_flags2 & ~(row.wordB ? row.bit : 0), otherB);
        }
    }
}

// Visibility, atmospherics and inheritance are on from the start, while hidden, frozen and
// selected are off. Later tests build on these defaults, for instance when they set inheritance to
// TRUE and expect no change.
TEST_F(NodeAccessorsTest, NewNodeVisibilityDefaultsAndTheTriStateSetting)
{
    BaseNode* node = NewTestNode("n");
    EXPECT_TRUE(node->GetPrimaryVisibility());
    EXPECT_TRUE(node->GetSecondaryVisibility());
    EXPECT_TRUE(node->GetApplyAtmospherics());
    EXPECT_TRUE(node->GetInheritsVisibility());
    EXPECT_FALSE(node->IsNodeHidden());
    EXPECT_FALSE(node->IsNodeFrozen());
    EXPECT_FALSE(node->IsSelectedNode());

    struct Row {
        int mode;
        DWORD bits;
        int answer;
    };
    // Mode 1 owns bit 0x800 and mode 2 owns bit 0x40000. Other values, here 3, 0 and -1, clear
    // both and read back as 0.
    const Row rows[] = {{1, 0x800, 1}, {2, 0x40000, 2}, {3, 0, 0}, {0, 0, 0}, {-1, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        // Without this step a setter that forgot to clear the other mode's bit could pass. Mode 2
        // starts from 0x800 and must end with 0x40000 alone.
        node->SetTriStateRenderMode(row.mode == 1 ? 2 : 1); // both bits start from the other state
        node->SetTriStateRenderMode(row.mode);
        // 0x40800 is 0x800 | 0x40000, the two mode bits together, so a leftover of the earlier
        // mode shows up.
        EXPECT_EQ(node->m_flags2 & 0x40800u, row.bits);
        EXPECT_EQ(node->GetTriStateRenderMode(), row.answer);
    }
}

// The repeated hide is deliberate: the broadcast goes out on each call, even when the state does
// not change, hence 61 twice. Unhiding sends 62, freezing 63 and unfreezing 64.
TEST_F(NodeAccessorsTest, HiddenAndFrozenBroadcastAndRefreshTheTrackViews)
{
    RecordingAnimation animation;
    NotificationLog log;
    BaseNode* node = NewTestNode("n");

    node->SetNodeHidden(TRUE);
    node->SetNodeHidden(TRUE);
    node->SetNodeHidden(FALSE);
    node->SetNodeFrozen(TRUE);
    node->SetNodeFrozen(FALSE);
    EXPECT_EQ(log.Codes(), (std::vector<int>{61, 61, 62, 63, 64}));
    // The broadcast carries the node as an INode pointer. The cast goes through INode first
    // because a base class part may have another address than the whole object, and a void pointer
    // would no longer adjust for that.
    for (const auto& entry : log.entries)
        EXPECT_EQ(entry.second, static_cast<void*>(static_cast<INode*>(node)));
    // Five calls send five broadcasts but ask for three refreshes, which matches the three calls
    // of SetNodeHidden.
    EXPECT_EQ(animation.refreshes, 3);
    EXPECT_FALSE(node->IsNodeHidden());
    EXPECT_FALSE(node->IsNodeFrozen());
}

TEST_F(NodeAccessorsTest, SelectionIsTheDifferenceOfTwoBitsUnlessDrawingFrozen)
{
    FrozenDrawingSwitch frozenDrawing;
    BaseNode* node = NewTestNode("n");
    RecordingRefMaker watcher(node);

    struct Row {
        DWORD bits;
        BOOL frozenDrawing;
        BOOL selected;
        BOOL frozen;
    };
    // With normal drawing a node is selected when exactly one of the two bits is set, so both
    // together cancel out. With frozen drawing on, the node reads as frozen and unselected
    // whatever its selected bit says.
    const Row rows[] = {
        {0, FALSE, FALSE, FALSE},
        {NODE_SELECTED, FALSE, TRUE, FALSE},
        {NODE_SEL_INVERT, FALSE, TRUE, FALSE},
        {NODE_SELECTED | NODE_SEL_INVERT, FALSE, FALSE, FALSE},
        {NODE_SELECTED, TRUE, FALSE, TRUE},
        {0, TRUE, FALSE, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bits + 0x100 * row.frozenDrawing);
        // The bits are written straight into the word to reach combinations the setter calls below
        // do not produce. Both are cleared first so that nothing carries over from the row before.
        node->m_flags = (node->m_flags & ~(NODE_SELECTED | NODE_SEL_INVERT)) | row.bits;
        frozenDrawing.on = row.frozenDrawing;
        EXPECT_EQ(node->IsSelectedNode(), row.selected);
        EXPECT_EQ(node->IsNodeFrozen(), row.frozen);
    }

    // The last row left frozen drawing on, under which IsSelectedNode would answer FALSE after the
    // select calls below.
    frozenDrawing.on = FALSE;
    node->m_flags &= ~(NODE_SELECTED | NODE_SEL_INVERT);
    // Drops whatever was recorded so far, so that the count below covers the four calls that
    // follow and nothing else.
    watcher.Clear();
    node->SetNodeSelectedBit();
    node->SetNodeSelectedBit();
    EXPECT_TRUE(node->IsSelectedNode());
    node->ClearNodeSelectedBit();
    node->ClearNodeSelectedBit();
    EXPECT_FALSE(node->IsSelectedNode());
    EXPECT_EQ(watcher.messages, std::vector<RefMessage>(2, REFMSG_TARGET_SELECTIONCHANGE))
        << "a bit that is already right changes nothing";
    EXPECT_EQ(watcher.parts, std::vector<PartID>(2, PART_ALL));
}

TEST_F(NodeAccessorsTest, HideTestFollowsCategoriesTargetsVisibilityAndFilters)
{
    // A mode that carries these high bits names a super class in its remaining bits, and the hide
    // test then uses that class in place of the node's own.
    const DWORD kMarker = 0x7A800000;
    BaseNode* camera = NewTestNode("camera");
    BaseNode* target = NewTestNode("camera.target");
    BaseNode* helper = NewTestNode("helper");
    BaseNode* bone = NewTestNode("bone");
    // The cached super class is written directly, so plain test objects pass as a camera, helpers
    // and geometry for the category rules.
    camera->m_cachedSuperClass = CAMERA_CLASS_ID;
    target->m_cachedSuperClass = HELPER_CLASS_ID;
    helper->m_cachedSuperClass = HELPER_CLASS_ID;
    bone->m_cachedSuperClass = GEOMOBJECT_CLASS_ID;
    bone->SetBoneNodeOnOff(TRUE, 0);
    target->SetLookatTarget(TRUE);
    // The look-at controller ties the camera to its target. The two assertions after it stop the
    // test if either direction of the link is missing, since the target rules below rest on it.
    camera->ReplaceReference(NODE_REF_TM, new LookatControl(target));
    ASSERT_EQ(target->GetLookatOwner(), static_cast<INode*>(camera));
    ASSERT_EQ(camera->GetLookatTarget(), static_cast<INode*>(target));

    struct Row {
        const char* name;
        SClass_ID superClass; // 0: keep the node's own
        DWORD flags;
        DWORD groupBits;
        BOOL mode;
        BOOL hidden;
    };
    // Each category has one bit in the flags: geometry 0x01, shape 0x02, light 0x04, camera 0x08,
    // helper 0x10, space warp 0x20, system 0x40 and particles 0x80. Class 0xFFFFFF03 answers to
    // both 0x01 and 0x80, so 0x7E, which lacks just these two, leaves it visible. A group head
    // counts as geometry although its super class is helper.
    const Row rows[] = {
        {"geometry hidden", GEOMOBJECT_CLASS_ID, 0x01, 0, FALSE, TRUE},
        {"geometry shown", GEOMOBJECT_CLASS_ID, 0xFE & ~0x80, 0, FALSE, FALSE},
        {"camera", CAMERA_CLASS_ID, 0x08, 0, FALSE, TRUE},
        {"light", LIGHT_CLASS_ID, 0x04, 0, FALSE, TRUE},
        {"shape", SHAPE_CLASS_ID, 0x02, 0, FALSE, TRUE},
        {"system", 0x60, 0x40, 0, FALSE, TRUE},
        {"space warp", WSM_OBJECT_CLASS_ID, 0x20, 0, FALSE, TRUE},
        {"bone object by particles", 0xFFFFFF03, 0x80, 0, FALSE, TRUE},
        {"bone object by geometry", 0xFFFFFF03, 0x01, 0, FALSE, TRUE},
        {"bone object shown", 0xFFFFFF03, 0x7E, 0, FALSE, FALSE},
        {"helper", HELPER_CLASS_ID, 0x10, 0, FALSE, TRUE},
        {"group head under helpers", HELPER_CLASS_ID, 0x10, NODE_GROUP_HEAD, FALSE, FALSE},
        {"group head under geometry", HELPER_CLASS_ID, 0x01, NODE_GROUP_HEAD, FALSE, TRUE},
        {"no categories", CAMERA_CLASS_ID, 0, 0, FALSE, FALSE},
        {"marker names the class", GEOMOBJECT_CLASS_ID, 0x08, 0, static_cast<BOOL>(kMarker | CAMERA_CLASS_ID), TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        helper->m_cachedSuperClass = row.superClass;
        // One node serves all rows, so the old group bits go first. Otherwise the head bit of the
        // group head rows would still be set in the rows after them.
        helper->m_flags = (helper->m_flags & ~NODE_GROUP_BITS) | row.groupBits;
        EXPECT_EQ(helper->IsNodeHidden(row.flags, row.mode), row.hidden);
    }

    EXPECT_FALSE(bone->IsNodeHidden(0x01)) << "bone geometry ignores the geometry category";
    EXPECT_FALSE(target->IsNodeHidden(0x10)) << "a target follows its camera, not the helper rule";
    EXPECT_TRUE(target->IsNodeHidden(0x08));

    // The filter is a local object registered by address, so it is unregistered again before the
    // scope ends.
    SuperClassFilter filter;
    filter.hidden = CAMERA_CLASS_ID;
    RegisterDisplayFilter(&m_scene, &filter);
    EXPECT_FALSE(camera->IsNodeHidden(0)) << "a registered filter is off";
    // Registering is not enough: the filter hides the camera once its own switch is nonzero.
    filter.on = 1;
    EXPECT_TRUE(camera->IsNodeHidden(0));
    EXPECT_EQ(filter.askedClassA, 0x7E570001u) << "the class of the node's object";
    // A camera caught by the filter does not take its target along, unlike a camera hidden by its
    // category or its hidden flag.
    EXPECT_FALSE(target->IsNodeHidden(0));
    UnregisterDisplayFilter(&m_scene, &filter);

    // The target was visible under 0x10 above. The same question now answers TRUE, because the
    // hidden flag of the camera reaches its target.
    camera->SetNodeHidden(TRUE);
    EXPECT_TRUE(camera->IsNodeHidden(0));
    EXPECT_TRUE(target->IsNodeHidden(0x10));
}

// No hidden flag is set here: the hiding comes from a visibility track whose value is 0. It passes
// from the parent to a child that inherits visibility and stops at one that does not.
TEST_F(NodeAccessorsTest, AnInvisibleTrackHidesTheNodeAndTheChildrenThatInheritIt)
{
    BaseNode* parent = NewTestNode("parent");
    BaseNode* child = NewTestNode("child", parent);
    BaseNode* own = NewTestNode("own", parent);
    own->SetInheritsVisibility(FALSE);
    Control* track = NewDefaultFloatController();
    float off = 0.0f;
    track->SetValue(0, &off);
    parent->ReplaceReference(NODE_REF_VISIBILITY, track);

    EXPECT_TRUE(parent->IsNodeHidden());
    EXPECT_TRUE(child->IsNodeHidden());
    EXPECT_FALSE(own->IsNodeHidden());
    EXPECT_FALSE(child->IsNodeHidden(0, 0x1234)) << "a mode without the marker skips the visibility test";
    // The marker with the geometry class keeps the visibility test on, so the child is hidden
    // again even though no category is given.
    EXPECT_TRUE(child->IsNodeHidden(0, static_cast<BOOL>(0x7A800000 | GEOMOBJECT_CLASS_ID)));
}

TEST_F(NodeAccessorsTest, InheritVisibilityEmptiesTheWorldStateOfTheInheritingSubtreeOnChangeOnly)
{
    BaseNode* node = NewTestNode("node");
    BaseNode* inheriting = NewTestNode("inheriting", node);
    BaseNode* own = NewTestNode("own", node);
    // The bit is cleared in the word rather than through the setter, whose own invalidation is
    // what this test measures.
    own->m_flags2 &= ~NODE2_INHERIT_VIS;
    // Gives the three nodes a validity that holds for all time, so an emptied interval below can
    // only come from the setter under test.
    for (BaseNode* n : {node, inheriting, own})
        n->m_worldStateValid = FOREVER;

    node->SetInheritsVisibility(TRUE);
    EXPECT_TRUE(node->m_worldStateValid.IsForever()) << "no change, nothing invalidated";

    // This is a real change, so the node's own interval and that of the inheriting child become
    // empty. The child that does not inherit keeps its interval.
    node->SetInheritsVisibility(FALSE);
    EXPECT_FALSE(node->GetInheritsVisibility());
    EXPECT_TRUE(node->m_worldStateValid.Empty());
    EXPECT_TRUE(inheriting->m_worldStateValid.Empty());
    EXPECT_TRUE(own->m_worldStateValid.IsForever());
}

TEST_F(NodeAccessorsTest, DisplayLinkModesAndWireColour)
{
    struct Row {
        BOOL mode;
        DWORD bits;
    };
    // Mode 2 sets 0x2000000 on top of the 0x10000 of mode 1, giving 0x2010000. The order ends with
    // 2 then 1, which fails if the setter adds bits without clearing the higher one.
    const Row rows[] = {{1, 0x10000}, {2, 0x2010000}, {0, 0}, {2, 0x2010000}, {1, 0x10000}};
    BaseNode* node = NewTestNode("n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        node->SetDisplayLinks(row.mode);
        EXPECT_EQ(node->m_flags & 0x2010000u, row.bits);
        EXPECT_EQ(node->ShowsLinks(), row.mode != 0);
        EXPECT_EQ(node->GetLinkReplacesObject(), row.mode == 2);
    }

    // Attached after the mode loop, so the single expected message belongs to the colour change.
    RecordingRefMaker watcher(node);
    node->SetWireColour(0x00FF8040);
    EXPECT_EQ(node->GetWireColour(), 0x00FF8040u);
    ASSERT_EQ(watcher.messages.size(), 1u);
    EXPECT_EQ(watcher.messages[0], REFMSG_NAME_COLOR_REFRESH);
}

// ---- groups ----

class NodeGroupsTest : public SceneFixture {};

// The walk goes down from the member but does not pass a nested group head. That head loses its
// own member bits, since it belongs to the outer group, and keeps its head bits; the members below
// it stay as they were.
TEST_F(NodeGroupsTest, ClosingAMemberTakesItAndItsMemberChildrenOutButNotANestedGroupsMembers)
{
    BaseNode* member = NewTestNode("member");
    BaseNode* child = NewTestNode("child", member);
    BaseNode* nestedHead = NewTestNode("nested head", member);
    BaseNode* nestedMember = NewTestNode("nested member", nestedHead);
    BaseNode* outsider = NewTestNode("outsider", member);
    for (BaseNode* n : {member, child, nestedMember})
        n->m_flags |= NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN;
    nestedHead->m_flags |= NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN | NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN;

    SetGroupMemberOpen(member, FALSE);
    EXPECT_EQ(GetGroupCode(member), 0u);
    EXPECT_EQ(GetGroupCode(child), 0u);
    EXPECT_EQ(GetGroupCode(nestedHead), NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN);
    EXPECT_EQ(GetGroupCode(nestedMember), NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN);
    EXPECT_EQ(GetGroupCode(outsider), 0u);

    // The close above left the child with no group bits. It is made a member again so that opening
    // has something to act on, and the code grows from 0x100 to 0x300.
    child->m_flags |= NODE_GROUP_MEMBER;
    SetGroupMemberOpen(child, TRUE);
    EXPECT_EQ(GetGroupCode(child), NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN);
}

// Owns the latest step the hold hands over. Taking a new one deletes the one before, so a test
// must not keep its own pointer to an earlier step.
struct NodeAccessorsCapturedStep {
    HoldStep* step = nullptr;
    static void Take(HoldStep* step, const char*, void* context)
    {
        NodeAccessorsCapturedStep* self = static_cast<NodeAccessorsCapturedStep*>(context);
        delete self->step;
        self->step = step;
    }
};

// Undo and a cancelled hold call Restore(1); only theHold.Restore(), the
// per-move restore of a drag, calls Restore(0): the group bits come back
// in the first cases and stay in the last.
TEST_F(NodeGroupsTest, GroupCodeComesBackOnUndoAndCancelButNotOnAPerMoveRestore)
{
    NodeAccessorsCapturedStep captured;
    theHold.SetStepSink(&NodeAccessorsCapturedStep::Take, &captured);
    BaseNode* node = NewTestNode("member");
    const DWORD before = NODE_GROUP_MEMBER;
    const DWORD opened = NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN;
    // The selected bit is there to show that the record puts back group bits and not the whole
    // word.
    node->m_flags |= before | NODE_SELECTED;

    SetGroupMemberOpen(node, TRUE);
    EXPECT_EQ(GetGroupCode(node), opened) << "no hold: the bits change without a record";

    // Goes back to the closed code by hand, because the call without a hold has already opened the
    // member.
    node->m_flags &= ~NODE_GROUP_MEMBER_OPEN;
    theHold.Begin();
    SetGroupMemberOpen(node, TRUE);
    theHold.Restore();
    EXPECT_EQ(GetGroupCode(node), opened) << "per-move restore";
    theHold.Accept("open");
    ASSERT_NE(captured.step, nullptr);
    EXPECT_EQ(captured.step->NumRecords(), 1);

    // Set after the record was made, so an undo that wrote back the old word whole would lose it.
    node->m_flags |= NODE_SUBOBJECT;
    captured.step->Undo();
    EXPECT_EQ(GetGroupCode(node), before);
    EXPECT_EQ(node->m_flags & (NODE_SELECTED | NODE_SUBOBJECT), NODE_SELECTED | NODE_SUBOBJECT) << "other bits stay";
    captured.step->Redo();
    EXPECT_EQ(GetGroupCode(node), opened);

    theHold.Begin();
    SetGroupMemberOpen(node, FALSE);
    EXPECT_EQ(GetGroupCode(node), 0u);
    theHold.Cancel();
    EXPECT_EQ(GetGroupCode(node), opened);

    // Frees the first step and clears the pointer, so that a null pointer after the next Accept
    // proves that no step arrived. Clearing it also keeps Take from deleting the same step twice.
    delete captured.step;
    captured.step = nullptr;
    theHold.Begin();
    PutGroupCodeRestore(node, GetGroupCode(node));
    theHold.Accept("nothing");
    EXPECT_EQ(captured.step, nullptr) << "an unchanged code records nothing";

    CStr text;
    // The second argument is the new code and the third the old one. The text prints them in
    // hexadecimal: 0x100 for a member, 0x300 for an open member.
    GroupCodeRestore(node, opened, before).Description(text);
    EXPECT_STREQ(text.data(), "GroupCodeRestore: member, old=100, new= 300");

    // The sink holds the address of a local object, so it is taken out before that object goes
    // away.
    theHold.SetStepSink(nullptr, nullptr);
    delete captured.step;
}

} // namespace
