// The select commands, Delete and Unlink, on real scene nodes.
#include <select/tests/SelectFixture.h>

#include <select/SelectCommands.h>
#include <select/SelectServicesImpl.h>

#include <modal/ModalQuestion.h>

#include <services/neutral/NeutralSelectServices.h>

#include <orvane/TriObject.h>

#include <algorithm>
#include <set>

namespace {

using seltest::SelectFixture;

// The look-at target object's class.
class TargetObject : public scenetest::TestObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x1020, 0); }
};

// Keeps selection checks apart from scene checks: SelectedSet() compares nodes whatever their
// order, and InScene() follows parent links. Tests build a small tree, call a command from
// Selection, then check both, along with the undo steps recorded by the base fixture.
class SelectCommandsTest : public SelectFixture {
  protected:
    std::set<INode*> SelectedSet() const
    {
        std::vector<INode*> nodes = Selected();
        return std::set<INode*>(nodes.begin(), nodes.end());
    }

    // A node counts as in the scene when its chain of parents reaches the root. The root itself
    // gives false, as the walk starts at its parent. Tests call this on deleted nodes, so the
    // pointer has to be usable still.
    bool InScene(INode* node) const
    {
        for (INode* up = node->GetParentNode(); up; up = up->GetParentNode()) {
            if (up == m_root)
                return true;
        }
        return false;
    }

    Node* NewCamera(const char* name, Node* target)
    {
        Node* camera = NewTestNode(name, nullptr, false);
        camera->ReplaceReference(NODE_REF_OBJECT, new seltest::TestCameraObject);
        // The look-at controller is what names the target; the two nodes are not parent and child.
        camera->ReplaceReference(NODE_REF_TM, new scenetest::LookatControl(target));
        return camera;
    }

    // Sets the world position at time 0, the time WorldX() reads. Move a parent before its child,
    // since a child follows its parent.
    static void MoveTo(BaseNode* node, float x)
    {
        Matrix3 tm;
        tm.SetTrans(Point3(x, 0.0f, 0.0f));
        node->SetWorldTransform(0, tm);
    }

    static float WorldX(INode* node) { return node->GetNodeTM(0).GetTrans().x; }
};

TEST_F(SelectCommandsTest, SelectAllNoneAndInvertFollowTheFilter)
{
    Node* a = NewTestNode("a");
    Node* b = NewTestNode("b");
    Node* camera = NewTestNode("camera", nullptr, false);
    camera->ReplaceReference(NODE_REF_OBJECT, new seltest::TestCameraObject);
    Node* hidden = NewTestNode("hidden");
    hidden->SetNodeHidden(TRUE);

    Selection::SelectAllCommand();
    // The hidden node is left out even with no filter set.
    EXPECT_EQ(std::set<INode*>({a, b, camera}), SelectedSet());
    ASSERT_FALSE(stepNames.empty());
    EXPECT_EQ("ResID:10017", stepNames.back());

    // With the geometry filter, Select None leaves the camera selected.
    status.selectFilter = 1;
    Selection::SelectNoneCommand();
    EXPECT_EQ(std::set<INode*>({camera}), SelectedSet());

    // Invert under the geometry filter swaps only geometry.
    Selection::SelectNode(a, 0, 0, 0);
    // Starts from camera and a. Under the geometry filter a goes off and b comes on, while the
    // camera is not touched and the hidden node stays out.
    Selection::SelectInvertCommand();
    EXPECT_EQ(std::set<INode*>({camera, b}), SelectedSet());
    EXPECT_EQ("ResID:10018", stepNames.back());

    // One step undoes the whole invert.
    steps.back()->Undo();
    EXPECT_EQ(std::set<INode*>({camera, a}), SelectedSet());
}

TEST_F(SelectCommandsTest, LockRefusesAllButSelectAllAndTheLevels)
{
    Node* parent = NewTestNode("parent");
    Node* child = NewTestNode("child", parent);
    Node* other = NewTestNode("other");
    Selection::SelectNode(parent, 0, 0, 0);
    Selection::NodeSelLock();

    // Each of these three would change the selection without the lock: to nothing, to child and
    // other, or to parent and child. The unchanged result shows that all three were refused.
    Selection::SelectNoneCommand();
    Selection::SelectInvertCommand();
    Selection::SelectChildrenCommand();
    EXPECT_EQ(std::set<INode*>({parent}), SelectedSet());

    // The child level unlocks around its work and locks again.
    Selection::SelectChildLevelCommand();
    EXPECT_EQ(std::set<INode*>({child}), SelectedSet());
    EXPECT_TRUE(Selection::NodeSelIsLocked());

    // Select All clears regardless of the lock (which unlocks) and selects.
    Selection::SelectAllCommand();
    EXPECT_EQ(std::set<INode*>({parent, child, other}), SelectedSet());
    EXPECT_FALSE(Selection::NodeSelIsLocked());
}

TEST_F(SelectCommandsTest, AtASubObjectLevelTheTaskSelects)
{
    Node* a = NewTestNode("a");
    panel.task = 60001;
    panel.subObjectLevel = 1;
    Selection::SelectAllCommand();
    Selection::SelectNoneCommand();
    Selection::SelectInvertCommand();
    // The commands are passed on to the active task in the order given. The node selection and the
    // undo steps stay untouched.
    EXPECT_EQ(std::vector<std::string>({"all", "none", "invert"}), panel.taskCalls);
    EXPECT_FALSE(a->IsSelectedNode());
    EXPECT_TRUE(steps.empty());
}

TEST_F(SelectCommandsTest, ChildrenAndLevels)
{
    Node* parent = NewTestNode("parent");
    Node* k1 = NewTestNode("k1", parent);
    Node* k2 = NewTestNode("k2", parent);
    Node* k3 = NewTestNode("k3", parent);
    Node* grandchild = NewTestNode("grandchild", k1);

    Selection::SelectNode(parent, 0, 0, 0);
    // Counts k1, k2, k3 and grandchild, so it goes below the direct children.
    EXPECT_EQ(4, Selection::CountUnselectedDescendants());
    Selection::SelectChildrenCommand();
    EXPECT_EQ(std::set<INode*>({parent, k1, k2, k3, grandchild}), SelectedSet());
    // The grandchild lies under two selected nodes, parent and k1, yet counts once.
    EXPECT_EQ(4, Selection::CountSelectedDescendants());
    Selection::DeselectChildrenCommand();
    EXPECT_EQ(std::set<INode*>({parent}), SelectedSet());

    // The parent is deselected once and its three children selected, with
    // one announcement for the whole step.
    watcher->Clear();
    Selection::SelectChildLevelCommand();
    // The command goes down exactly one level, so the grandchild is not selected.
    EXPECT_EQ(std::set<INode*>({k1, k2, k3}), SelectedSet());
    EXPECT_EQ(1, SelectionMessages());
    EXPECT_EQ("ResID:20156", stepNames.back());

    // Three selected children share one parent, which ends up selected once.
    Selection::SelectParentLevelCommand();
    EXPECT_EQ(std::set<INode*>({parent}), SelectedSet());
    // A child of the scene root has no parent level.
    const size_t before = steps.size();
    Selection::SelectParentLevelCommand();
    EXPECT_EQ(std::set<INode*>({parent}), SelectedSet());
    // Either outcome is accepted: no step at all, or a step with nothing recorded in it.
    EXPECT_TRUE(steps.size() == before || steps.back()->NumRecords() == 0);
}

class ComboFilters : public NeutralSelectServices {
  public:
    int SelectFilterComboCount() override { return static_cast<int>(masks.size()); }
    // at() throws on a bad index, so a wrong combo number shows up as a test failure and not as a
    // stray read.
    DWORD SelectFilterComboHitFlags(int combo) override { return masks.at(static_cast<size_t>(combo)); }
    std::vector<DWORD> masks;
};

TEST_F(SelectCommandsTest, FilterMaskOfEachListEntry)
{
    ComboFilters combos;
    InstallSelectServices(&combos);
    struct Case {
        int index;
        std::vector<DWORD> combos;
        DWORD mask;
    };
    // The combos follow the fixed entries in reverse: with two masks, index 7 gives the last,
    // 0x22, and index 8 the first, 0x11. Index 6 and the negative ones give 0.
    const Case cases[] = {
        {-1, {}, 0},     {0, {}, 0x400},  {1, {}, 0x800}, {2, {}, 0x10000},        {3, {}, 0x2000},
        {4, {}, 0x1000}, {5, {}, 0x4000}, {6, {}, 0},     {7, {0x11, 0x22}, 0x22}, {8, {0x11, 0x22}, 0x11},
        {-3, {0x11}, 0},
    };
    for (const Case& k : cases) {
        combos.masks = k.combos;
        EXPECT_EQ(k.mask, Selection::GetSelectFilterMask(k.index)) << k.index;
    }
    // The installed object is local to this test, so it has to be withdrawn before it goes out of
    // scope.
    InstallSelectServices(nullptr);
}

// The old order ("before its ancestors, else marked first, else equal") is
// no strict weak order: with a parent, its child and an unrelated node, all
// unmarked, the unrelated node is "equal" to both while the child must
// precede the parent.  Every input order must give a valid order.
TEST_F(SelectCommandsTest, DeleteOrderPutsEveryNodeBeforeItsAncestors)
{
    Node* parent = NewTestNode("parent");
    Node* child = NewTestNode("child", parent);
    Node* grandchild = NewTestNode("grandchild", child);
    Node* loose = NewTestNode("loose");
    Node* marked = NewTestNode("marked");
    // Despite its name this node carries no mark; the mark is set on `marked` alone. It is here as
    // a child of `loose`.
    Node* markedKid = NewTestNode("markedKid", loose);
    Selection::SetWorkMark(marked, true);
    std::vector<INode*> nodes = {parent, child, grandchild, loose, marked, markedKid};
    // next_permutation stops after the last arrangement in sorted order, so starting from the
    // sorted one covers all 720 orders of the six nodes.
    std::sort(nodes.begin(), nodes.end());
    do {
        Tab<INode*> tab;
        for (INode* node : nodes)
            tab.Append(1, &node);
        Selection::SortForDelete(tab);
        std::vector<INode*> order(tab.Addr(0), tab.Addr(0) + tab.Count());
        auto at = [&](INode* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
        // Checking neighbours in the chain is enough: grandchild before child and child before
        // parent also puts grandchild before parent. ASSERT ends the test at the first bad order.
        ASSERT_LT(at(grandchild), at(child));
        ASSERT_LT(at(child), at(parent));
        ASSERT_LT(at(markedKid), at(loose));
        ASSERT_LT(at(marked), at(loose)); // equal depth: marked first
    } while (std::next_permutation(nodes.begin(), nodes.end()));
}

TEST_F(SelectCommandsTest, DeleteTakesEmptiedGroupsAndCameraTargetsAlong)
{
    Node* head = NewTestNode("head", nullptr, false);
    head->ReplaceReference(NODE_REF_OBJECT, new DummyObject);
    SetGroupBits(head, NODE_GROUP_HEAD);
    Node* member = NewTestNode("member", head);
    SetGroupBits(member, NODE_GROUP_MEMBER);
    Node* target = NewTestNode("camera.Target", nullptr, false);
    target->ReplaceReference(NODE_REF_OBJECT, new TargetObject);
    target->SetLookatTarget(TRUE);
    Node* camera = NewCamera("camera", target);
    Node* keep = NewTestNode("keep");

    // Just the member and the camera are selected. The head goes because its last member does, and
    // the target because its camera does.
    Selection::SelectNode(member, 0, 0, 0);
    Selection::SelectNode(camera, 0, 0, 0);
    Selection::DeleteSelection(1, 1);
    for (Node* node : {head, member, target, camera})
        EXPECT_FALSE(InScene(node)) << node->GetNodeName();
    EXPECT_TRUE(InScene(keep));
    EXPECT_EQ(0, Selection::NodeSelGetCount());
    ASSERT_FALSE(stepNames.empty());
    EXPECT_EQ("ResID:10003", stepNames.back());

    steps.back()->Undo();
    for (Node* node : {head, member, target, camera})
        EXPECT_TRUE(InScene(node)) << node->GetNodeName();
    // The deselect widened the member to its closed group, and its undo
    // selects the widened table.
    EXPECT_EQ(std::set<INode*>({head, member, camera}), SelectedSet());

    // Deleting the target takes its camera.
    Selection::ClearSelection(0, 1, 1);
    Selection::SelectNode(target, 0, 0, 0);
    Selection::DeleteSelection(1, 1);
    EXPECT_FALSE(InScene(camera));
    EXPECT_FALSE(InScene(target));
}

TEST_F(SelectCommandsTest, DeleteKeepsSurvivingChildrenInPlaceUnlinked)
{
    Node* parent = NewTestNode("parent");
    Node* child = NewTestNode("child", parent);
    MoveTo(parent, 5.0f);
    MoveTo(child, 7.0f);
    Selection::SelectNode(parent, 0, 0, 0);
    Selection::DeleteSelection(1, 1);
    EXPECT_FALSE(InScene(parent));
    EXPECT_EQ(m_root, child->GetParentNode());
    // The child sat 2 away from its parent. Keeping that offset under the root would put it at 2,
    // so 7 shows that the world position was kept.
    EXPECT_FLOAT_EQ(7.0f, WorldX(child));
}

TEST_F(SelectCommandsTest, UnlinkDetachesInPlaceSkippingClosedMembers)
{
    Node* parent = NewTestNode("parent");
    Node* child = NewTestNode("child", parent);
    Node* head = NewTestNode("head", nullptr, false);
    head->ReplaceReference(NODE_REF_OBJECT, new DummyObject);
    SetGroupBits(head, NODE_GROUP_HEAD);
    Node* member = NewTestNode("member", head);
    SetGroupBits(member, NODE_GROUP_MEMBER);
    MoveTo(parent, 5.0f);
    MoveTo(child, 7.0f);

    Selection::SelectNode(child, 0, 0, 0);
    // The member of the closed group is selected along with the child, so that the command has
    // both one node to detach and one to skip.
    Selection::SelectNode(member, 0, 0, 0);
    Selection::UnlinkSelection();
    EXPECT_EQ(m_root, child->GetParentNode());
    EXPECT_FLOAT_EQ(7.0f, WorldX(child));
    EXPECT_EQ(head, member->GetParentNode());
    // One flash for the whole command, though two nodes were selected.
    EXPECT_EQ(1, modes.flashed);
    EXPECT_EQ("ResID:10002", stepNames.back());

    steps.back()->Undo();
    // Undo restores the link as well, and the child still stands at 7.
    EXPECT_EQ(parent, child->GetParentNode());
    EXPECT_FLOAT_EQ(7.0f, WorldX(child));
}

// A link that would close a loop changes nothing and says so once, over the
// main window, through the select set the scene calls.
TEST_F(SelectCommandsTest, ALoopingLinkTellsTheUserAndChangesNothing)
{
    Node* top = NewTestNode("top");
    Node* middle = NewTestNode("middle", top);
    Node* bottom = NewTestNode("bottom", middle);
    SelectServicesImpl select;
    InstallSelectServices(&select);
    // Discards questions left from earlier, so that the count below is for this link alone.
    Modal::TakeTranscript();
    Modal::QueueAnswer(IDOK);
    // Bottom already hangs below top through middle, so taking top as its child would close the
    // loop.
    bottom->LinkChild(top, TRUE);
    // Withdrawn before the checks, because a failed ASSERT leaves the test at once and `select` is
    // a local object.
    InstallSelectServices(nullptr);

    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L"Link", asked[0].caption);
    // The low four bits of the style hold the button set; the mask leaves out icon and modality
    // bits.
    EXPECT_EQ(static_cast<UINT>(MB_OK), asked[0].style & 0xf);
    EXPECT_EQ(m_root, top->GetParentNode());
    EXPECT_EQ(middle, bottom->GetParentNode());
}

} // namespace
