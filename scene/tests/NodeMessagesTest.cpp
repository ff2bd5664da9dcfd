/*
 * Sends notification messages out from scene nodes or hands them straight to a node, then checks
 * who hears them, what the node answers and what state changes with them. Recording watchers and
 * controllers are attached to nodes beforehand, and their logs show how far a message travelled.
 * Later tests cover the node's property records, the order of its teardown and the walk up to its
 * ancestors. BlockNodeChangeMessages and the installed select services are shared by the whole
 * program, so they must be put back after use.
 */
#include "SceneFixture.h"

#include <scene/NodeBones.h>

#include <services/neutral/NeutralSelectServices.h>

#include <orvane/Hold.h>
#include <orvane/INodeTab.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/testing/RecordingRefMaker.h>

#include <cstring>
#include <vector>

using scenetest::SceneFixture;
using scenetest::TestObject;

namespace {

// A transform controller that records the messages handed to it and
// refuses links when told to.
class RecordingTMControl : public Control {
  public:
    // This class id makes the control fit the node's transform reference, where the tests put it.
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) override
    {
        messages.push_back(message);
        // The message is recorded before the answer is chosen, so refused checks are in the log
        // too. Only the link check can fail; other messages succeed even while refuseLinks is set.
        return message == REFMSG_LINK_CHECK && refuseLinks ? REF_FAIL : REF_SUCCEED;
    }
    // The node turns REFMSG_BEGIN_EDIT and REFMSG_END_EDIT into these two calls, which is why they
    // are counted apart from the messages.
    void MouseCycleStarted(TimeValue) override { ++editsBegun; }
    void MouseCycleCompleted(TimeValue) override { ++editsEnded; }

    std::vector<RefMessage> messages;
    bool refuseLinks = false;
    int editsBegun = 0;
    int editsEnded = 0;
};

class NodeMessagesTest : public SceneFixture {
  protected:
    void TearDown() override
    {
        // The flag is global. Resetting it here keeps a test that stops early from silencing the
        // node changes of the tests after it, and lets the base teardown run unblocked.
        BlockNodeChangeMessages = FALSE;
        SceneFixture::TearDown();
    }

    // Plays the part of something the node refers to. The target says who is speaking, and several
    // answers depend on whether that is the node's object, one of its controllers or, with
    // nullptr, nobody in particular.
    RefResult Send(BaseNode* node, RefTargetHandle target, PartID part, RefMessage message)
    {
        return node->NotifyRefChanged(FOREVER, target, part, message);
    }
};

// ---- passing messages on to dependents and children ----

TEST_F(NodeMessagesTest, BlockedNodeChangeReachesNoOneButChangeStillDoes)
{
    Node* parent = NewTestNode("Parent");
    Node* child = NewTestNode("Child", parent);
    RecordingRefMaker parentWatcher(parent);
    RecordingRefMaker childWatcher(child);

    BlockNodeChangeMessages = TRUE;
    // A blocked message still returns REF_SUCCEED, so the caller cannot tell from the answer that
    // nobody heard it.
    EXPECT_EQ(parent->NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_CHANGE), REF_SUCCEED);
    parent->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_FALSE(parentWatcher.Got(REFMSG_NODE_CHANGE));
    EXPECT_FALSE(childWatcher.Got(REFMSG_NODE_CHANGE));
    // Only the parent's watcher is asked about REFMSG_CHANGE, since that message does not go on to
    // children even when nothing is blocked.
    EXPECT_TRUE(parentWatcher.Got(REFMSG_CHANGE));

    BlockNodeChangeMessages = FALSE;
    parent->NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_CHANGE);
    EXPECT_TRUE(parentWatcher.Got(REFMSG_NODE_CHANGE));
    EXPECT_TRUE(childWatcher.Got(REFMSG_NODE_CHANGE));
}

TEST_F(NodeMessagesTest, WhichMessagesGoOnToTheChildren)
{
    struct Row {
        RefMessage message;
        PartID part;
        bool reachesChild;
    };
    // For two messages the part decides: REFMSG_FLAGDEPENDENTS goes down with part 1 but not with
    // 2 or 3, and REFMSG_TEST_DEPENDENCY with part 1 but not with 0.
    const Row rows[] = {
        {REFMSG_NODE_CHANGE, PART_ALL, true}, {REFMSG_FLAGGED_OR_SELECTED, 0, true}, {REFMSG_BEGIN_EDIT, 0, true},
        {REFMSG_END_EDIT, 0, true},           {REFMSG_LINK_CHECK, 0, true},          {REFMSG_FLAGDEPENDENTS, 1, true},
        {REFMSG_FLAGDEPENDENTS, 2, false},    {REFMSG_FLAGDEPENDENTS, 3, false},     {REFMSG_TEST_DEPENDENCY, 0, false},
        {REFMSG_TEST_DEPENDENCY, 1, true},    {REFMSG_CHANGE, PART_ALL, false},      {REFMSG_GET_NODE_NAME, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "message " << row.message << " part " << row.part);
        Node* parent = NewTestNode("Parent");
        Node* child = NewTestNode("Child", parent);
        Node* grandchild = NewTestNode("Grandchild", child);
        RecordingRefMaker parentWatcher(parent);
        RecordingRefMaker childWatcher(child);
        RecordingRefMaker grandchildWatcher(grandchild);
        parent->NotifyDependents(FOREVER, row.part, row.message);
        // The parent's own dependents hear the message in each row. The grandchild hears it
        // exactly when the child does, so a message that goes down at all goes down the whole
        // branch.
        EXPECT_TRUE(parentWatcher.Got(row.message));
        EXPECT_EQ(childWatcher.Got(row.message), row.reachesChild);
        EXPECT_EQ(grandchildWatcher.Got(row.message), row.reachesChild);
    }
}

TEST_F(NodeMessagesTest, ARefusalStopsTheWalkAndIsPassedBack)
{
    Node* parent = NewTestNode("Parent");
    Node* first = NewTestNode("First", parent);
    Node* second = NewTestNode("Second", parent);
    RecordingRefMaker parentWatcher(parent);
    RecordingRefMaker firstWatcher(first);
    RecordingRefMaker secondWatcher(second);

    // The first child's watcher refuses, so the refusal arises one level down and has to travel
    // back up through the child to the caller.
    firstWatcher.answer = REF_FAIL;
    EXPECT_EQ(parent->NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_CHANGE), REF_FAIL);
    EXPECT_FALSE(secondWatcher.Got(REFMSG_NODE_CHANGE)) << "the walk stops at the first refusal";

    firstWatcher.Clear();
    // The node asks its own dependents before its children, so a refusal there keeps the message
    // from the whole branch.
    parentWatcher.answer = REF_FAIL;
    EXPECT_EQ(parent->NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_CHANGE), REF_FAIL);
    EXPECT_FALSE(firstWatcher.Got(REFMSG_NODE_CHANGE)) << "a refusal by the node's own dependents";
}

TEST_F(NodeMessagesTest, MessagesFromTheOwnObjectStayAtTheNode)
{
    Node* parent = NewTestNode("Parent");
    Node* child = NewTestNode("Child", parent);
    RecordingRefMaker childWatcher(child);
    // The last argument names the parent's own object as the sender. The same message without it
    // does reach the child, as the table above shows.
    parent->NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_CHANGE, NOTIFY_ALL, TRUE, parent->m_object);
    EXPECT_FALSE(childWatcher.Got(REFMSG_NODE_CHANGE));
}

// ---- answers to the node's own messages ----

TEST_F(NodeMessagesTest, QueriesAnswerThroughThePartArgument)
{
    Node* node = NewTestNode("Box01");
    Object* object = node->m_object;

    CStr name;
    // For queries the part carries the address of the caller's variable, and the node writes its
    // answer there. REF_STOP_QUIET says the question has been answered.
    EXPECT_EQ(Send(node, nullptr, reinterpret_cast<PartID>(&name), REFMSG_GET_NODE_NAME), REF_STOP_QUIET);
    EXPECT_STREQ(name.data(), "Box01");

    DWORD handle = 0;
    EXPECT_EQ(Send(node, nullptr, reinterpret_cast<PartID>(&handle), REFMSG_NODE_HANDLE), REF_STOP_QUIET);
    EXPECT_EQ(handle, node->GetNodeHandle());

    INodeTab tab;
    EXPECT_EQ(Send(node, object, reinterpret_cast<PartID>(&tab), REFMSG_GET_NODE_TAB), REF_STOP_QUIET);
    // The second request is answered like the first, but the node finds itself in the table and
    // does not add a second entry.
    EXPECT_EQ(Send(node, object, reinterpret_cast<PartID>(&tab), REFMSG_GET_NODE_TAB), REF_STOP_QUIET);
    ASSERT_EQ(tab.Count(), 1) << "the node is appended once";
    EXPECT_EQ(tab[0], node);
    EXPECT_EQ(Send(node, nullptr, reinterpret_cast<PartID>(&tab), REFMSG_GET_NODE_TAB), REF_SUCCEED);
    EXPECT_EQ(tab.Count(), 1) << "only a message from the node's object asks";

    INode* found = nullptr;
    EXPECT_EQ(Send(node, nullptr, reinterpret_cast<PartID>(&found), REFMSG_FIND_NODE_FOR_OBJECT), REF_STOP_QUIET);
    EXPECT_EQ(found, node);
    // Cleared so that the pointer from the first answer cannot be mistaken for an answer by the
    // frozen node.
    found = nullptr;
    node->SetNodeFrozen(TRUE);
    Send(node, nullptr, reinterpret_cast<PartID>(&found), REFMSG_FIND_NODE_FOR_OBJECT);
    EXPECT_EQ(found, nullptr) << "a frozen node does not answer";

    // This message has no variable to fill. Its effect is the mark on the node, and REF_SUCCEED
    // lets it go on to others.
    EXPECT_EQ(Send(node, nullptr, 0, 567), REF_SUCCEED);
    EXPECT_TRUE(node->TestAFlag(NODE_AFLAG_NOTIFY_MARK));
}

TEST_F(NodeMessagesTest, FlaggedOrSelectedAnswersForSelectedOrSaveMarkedNodes)
{
    struct Row {
        const char* what;
        DWORD flags;
        DWORD flags2;
        int expectedInt;
        RefResult expectedAnswer;
    };
    // The value starts at 7, so a 7 afterwards means the node left it alone. NODE_SEL_INVERT turns
    // the selection round, so together with NODE_SELECTED the node counts as not selected.
    const Row rows[] = {
        {"neither", 0, 0, 7, REF_SUCCEED},
        {"selected", NODE_SELECTED, 0, 1, REF_STOP_QUIET},
        {"save-marked", 0, NODE2_SAVE_MARKED, 1, REF_STOP_QUIET},
        {"selection inverted back", NODE_SELECTED | NODE_SEL_INVERT, 0, 7, REF_SUCCEED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Node* node = NewTestNode("Box01");
        node->m_flags |= row.flags;
        node->m_flags2 |= row.flags2;
        int value = 7;
        EXPECT_EQ(Send(node, nullptr, reinterpret_cast<PartID>(&value), REFMSG_FLAGGED_OR_SELECTED),
                  row.expectedAnswer);
        EXPECT_EQ(value, row.expectedInt);
    }
}

TEST_F(NodeMessagesTest, DeletedReferencesAreForgotten)
{
    Node* node = NewTestNode("Box01");
    node->m_object->DeleteMe();
    EXPECT_EQ(node->m_object, nullptr);
    node->GetTransformController()->DeleteMe();
    EXPECT_EQ(node->GetTransformController(), nullptr);
    Control* extra = NewDefaultFloatController();
    // Property 0x10000 is a controller that the node holds both as a reference and as a record in
    // its list, so its deletion has to clear both places.
    node->SetNodeProperty(0x10000, extra);
    ASSERT_EQ(node->GetReference(NODE_REF_PROPERTY), extra);
    extra->DeleteMe();
    EXPECT_EQ(node->GetReference(NODE_REF_PROPERTY), nullptr);
    EXPECT_EQ(node->GetPropertyList().FindProperty(0x10000), nullptr);
}

// Records group-box invalidations.
class GroupBoxRecorder : public NeutralSelectServices {
  public:
    // The same node is added again on every call, so the size of the list counts the calls.
    void InvalidateGroupBoxes(INode* node) override { groupBoxes.push_back(node); }
    std::vector<INode*> groupBoxes;
};

// How often a node told its dependents its transform changed.
int TransformChanges(const RecordingRefMaker& watcher)
{
    int count = 0;
    // The messages and parts lists run in step: index i in both belongs to one notification.
    for (size_t i = 0; i < watcher.messages.size(); ++i)
        count += watcher.messages[i] == REFMSG_CHANGE && watcher.parts[i] == PART_TM ? 1 : 0;
    return count;
}

TEST_F(NodeMessagesTest, ChangesTellGroupBoxesAndParentBones)
{
    GroupBoxRecorder recorder;
    InstallSelectServices(&recorder);
    Node* parentBone = NewTestNode("Bone01");
    Node* bone = NewTestNode("Bone02", parentBone);
    Node* plainParent = NewTestNode("Plain");
    Node* boneOfPlain = NewTestNode("Bone03", plainParent);
    for (Node* node : {bone, parentBone, boneOfPlain})
        node->SetBoneNodeOnOff(TRUE, 0);
    bone->SetInGroup(TRUE);
    // Turning the bones on may have set the mark already, and a parent that is already dirty tells
    // its dependents nothing, so the test has to start from a clear mark.
    ClearBoneDirty(parentBone);
    RecordingRefMaker watcher(parentBone);

    // One transform change of the child has three effects: the group boxes are invalidated, the
    // parent bone is marked dirty, and the parent tells its own dependents once that its transform
    // changed.
    Send(bone, bone->GetTransformController(), PART_TM, REFMSG_CHANGE);
    EXPECT_EQ(recorder.groupBoxes, std::vector<INode*>{bone});
    EXPECT_TRUE(IsBoneDirty(parentBone));
    EXPECT_EQ(1, TransformChanges(watcher));

    Send(bone, bone->m_object, PART_GEOM, REFMSG_CHANGE_LIKE);
    EXPECT_EQ(recorder.groupBoxes.size(), 2u) << "an object change of a group member";
    EXPECT_EQ(bone->m_flags2 & NODE2_NO_BASE_NOTICE, 0u) << "raised only while the world state is invalidated";

    // This bone is not in a group, so the send adds nothing to the recorder's list.
    Send(boneOfPlain, boneOfPlain->GetTransformController(), PART_TM, REFMSG_CHANGE);
    EXPECT_FALSE(IsBoneDirty(plainParent)) << "a parent without bone data";
    watcher.Clear();
    // The parent has stayed dirty since the first send, so it does not repeat its notice. The
    // group boxes are invalidated all the same.
    Send(bone, bone->GetTransformController(), PART_TM, REFMSG_CHANGE);
    EXPECT_EQ(0, TransformChanges(watcher)) << "already marked";
    parentBone->SetBoneScaleType(0);
    // Clears the mark left by the earlier sends, so that IsBoneDirty below speaks only for the
    // send that follows.
    ClearBoneDirty(parentBone);
    Send(bone, bone->GetTransformController(), PART_TM, REFMSG_CHANGE);
    EXPECT_FALSE(IsBoneDirty(parentBone)) << "a parent bone without stretch";
    // Four sends came from the group member: two transform changes, one object change and the last
    // one, for a parent without stretch. Neither the dirty mark nor the scale type holds back the
    // group boxes.
    EXPECT_EQ(recorder.groupBoxes.size(), 4u) << "every change of the member itself";

    InstallSelectServices(nullptr);
}

TEST_F(NodeMessagesTest, VisibilityChangeRedrawsEveryViewport)
{
    Node* node = NewTestNode("Box01");
    Control* visibility = NewDefaultFloatController();
    node->SetVisibilityController(visibility);
    // No redraw bits and a world state valid for all time are the opposite of the expected result,
    // so both changes must come from the message.
    node->m_redrawBits = 0;
    node->m_worldStateValid = FOREVER;
    RecordingRefMaker filtered(node);
    RecordingRefMaker other(node);
    filtered.superClass = 0xFFFFFF00;
    // Send calls the node directly, so whatever the filtered watcher hears was sent out by the
    // node itself. The original message ends here with REF_STOP_QUIET.
    EXPECT_EQ(Send(node, visibility, PART_VISIBILITY, REFMSG_CHANGE), REF_STOP_QUIET);
    EXPECT_EQ(node->m_redrawBits, 0xFF);
    EXPECT_TRUE(node->m_worldStateValid.Empty());
    EXPECT_TRUE(filtered.Got(REFMSG_CHANGE)) << "the change goes to the dependents of the filter's class";
    EXPECT_FALSE(other.Got(REFMSG_CHANGE));
}

TEST_F(NodeMessagesTest, TransformControllerHearsFirstAboutReferenceTwo)
{
    Node* node = NewTestNode("Box01");
    RecordingTMControl* control = new RecordingTMControl;
    node->ReplaceReference(NODE_REF_TM, control);
    Control* extra = NewDefaultFloatController();
    // Setting this property puts the controller into reference 2, the one whose link checks are
    // passed to the transform controller.
    node->SetNodeProperty(0x10000, extra);

    EXPECT_EQ(Send(node, extra, 0, REFMSG_LINK_CHECK), REF_SUCCEED);
    control->refuseLinks = true;
    // The node hands back the controller's refusal as its own answer.
    EXPECT_EQ(Send(node, extra, 0, REFMSG_LINK_CHECK), REF_FAIL);
    EXPECT_EQ(Send(node, nullptr, 0, REFMSG_LINK_CHECK), REF_SUCCEED) << "only reference 2 carries the check";
    // Three checks were sent but only two arrived, because the one without a target never reached
    // the controller.
    EXPECT_EQ(control->messages.size(), 2u);

    Send(node, nullptr, 0, REFMSG_BEGIN_EDIT);
    Send(node, nullptr, 0, REFMSG_END_EDIT);
    EXPECT_EQ(control->editsBegun, 1);
    EXPECT_EQ(control->editsEnded, 1);
}

TEST_F(NodeMessagesTest, HandedDownMaterialTakesTheOldName)
{
    Node* node = NewTestNode("Box01");
    Mtl* old = NewDefaultStdMat();
    old->SetName("Brick");
    node->SetNodeMaterial(old);
    ASSERT_EQ(node->GetNodeMaterial(), old);

    Mtl* handed = NewDefaultStdMat();
    handed->SetName("Fresh");
    // Here the part is the material itself, not the address of a variable to fill. The new
    // material replaces the old one but loses its own name: "Fresh" becomes "Brick".
    EXPECT_EQ(Send(node, node->m_object, reinterpret_cast<PartID>(handed), REFMSG_MTL_HANDED_DOWN), REF_STOP_QUIET);
    EXPECT_EQ(node->GetNodeMaterial(), handed);
    EXPECT_STREQ(handed->GetName().data(), "Brick");

    Mtl* ignored = NewDefaultStdMat();
    // The answer is REF_STOP_QUIET here too, so it does not tell a sender whether the material was
    // taken.
    EXPECT_EQ(Send(node, nullptr, reinterpret_cast<PartID>(ignored), REFMSG_MTL_HANDED_DOWN), REF_STOP_QUIET);
    EXPECT_EQ(node->GetNodeMaterial(), handed) << "only the node's object hands materials down";
}

// ---- property records ----

TEST_F(NodeMessagesTest, PropertyRecords)
{
    Node* node = NewTestNode("Box01");
    EXPECT_EQ(node->GetNodeProperty(0x10003), nullptr);
    DWORD four[4] = {1, 2, 3, 4};
    node->SetNodeProperty(0x10003, four);
    DWORD* stored = static_cast<DWORD*>(node->GetNodeProperty(0x10003));
    ASSERT_NE(stored, nullptr);
    // The record is the node's own copy of the four words, so the contents are compared and not
    // the addresses.
    EXPECT_EQ(std::memcmp(stored, four, sizeof(four)), 0);
    DWORD other[4] = {5, 6, 7, 8};
    node->SetNodeProperty(0x10003, other);
    // A pointer fetched earlier therefore stays good across a second set and shows the new words,
    // but not once the record is removed with nullptr.
    EXPECT_EQ(node->GetNodeProperty(0x10003), stored) << "a present record is overwritten in place";
    EXPECT_EQ(stored[3], 8u);
    node->SetNodeProperty(0x10003, nullptr);
    EXPECT_EQ(node->GetNodeProperty(0x10003), nullptr);

    DWORD three[3] = {9, 10, 11};
    node->SetNodeProperty(0x10002, three);
    EXPECT_EQ(static_cast<DWORD*>(node->GetNodeProperty(0x10002))[2], 11u);

    DWORD word = 42;
    node->SetNodeProperty(0x10001, &word);
    // The word goes in by address but comes back as the pointer value itself, so the result must
    // be cast and never dereferenced.
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(node->GetNodeProperty(0x10001)), 42u);
    word = 0;
    node->SetNodeProperty(0x10001, &word);
    // The list is searched directly, because GetNodeProperty would give 0 both for a stored 0 and
    // for no record.
    EXPECT_EQ(node->GetPropertyList().FindProperty(0x10001), nullptr) << "the word 0 removes the record";

    int present = 1;
    node->SetNodeProperty(256, &present);
    // This property also comes back as a value in the pointer, 1 when present and 0 after a set
    // with nullptr.
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(node->GetNodeProperty(256)), 1u);
    node->SetNodeProperty(256, nullptr);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(node->GetNodeProperty(256)), 0u);

    Control* extra = NewDefaultFloatController();
    EXPECT_EQ(node->SetNodeProperty(0x10000, extra), 1);
    EXPECT_EQ(node->GetNodeProperty(0x10000), extra);
    EXPECT_EQ(node->SetNodeProperty(0x10000, nullptr), 1);
    EXPECT_EQ(node->GetNodeProperty(0x10000), nullptr);

    // An id the node does not know returns 0, where the controller property above returned 1, and
    // nothing is stored under it.
    EXPECT_EQ(node->SetNodeProperty(0x12345, &word), 0);
    EXPECT_EQ(node->GetNodeProperty(0x12345), nullptr);
}

// ---- lifetime ----

// Sees the node as it is torn down.
class ProbeNode : public Node {
  public:
    // A derived destructor runs before that of Node, so it sees what the deletion did beforehand.
    // Whatever is already gone here was not dropped by Node's own destructor.
    ~ProbeNode() override
    {
        flagsAtDestruction = m_flags;
        // The value -1 stands for no parent to watch, which keeps it apart from a parent with no
        // children left.
        parentChildrenAtDestruction = parentToWatch ? parentToWatch->CountChildren() : -1;
        objectAtDestruction = m_object;
    }
    // The results are static because the node no longer exists when the test reads them.
    static DWORD flagsAtDestruction;
    static int parentChildrenAtDestruction;
    static Object* objectAtDestruction;
    BaseNode* parentToWatch = nullptr;
};
DWORD ProbeNode::flagsAtDestruction = 0;
int ProbeNode::parentChildrenAtDestruction = -1;
Object* ProbeNode::objectAtDestruction = nullptr;

TEST_F(NodeMessagesTest, DeleteThisDetachesThenTearsDown)
{
    Node* parent = NewTestNode("Parent");
    // With a sibling in place the expected count is 1 and not 0, which shows that only the deleted
    // node left the parent.
    NewTestNode("Sibling", parent);
    ProbeNode* node = new ProbeNode;
    node->parentToWatch = parent;
    node->ReplaceReference(NODE_REF_OBJECT, new TestObject);
    parent->AddChild(node, -1);
    ASSERT_EQ(parent->CountChildren(), 2);
    RecordingRefMaker watcher(node);

    node->DeleteThis();
    EXPECT_EQ(parent->CountChildren(), 1);
    // The count was already 1 inside the destructor, so the node leaves its parent before it is
    // torn down.
    EXPECT_EQ(ProbeNode::parentChildrenAtDestruction, 1);
    EXPECT_TRUE(ProbeNode::flagsAtDestruction & NODE_BEING_DELETED);
    EXPECT_EQ(ProbeNode::objectAtDestruction, nullptr) << "its references were dropped first";
    EXPECT_EQ(watcher.GetReference(0), nullptr) << "references to the node were dropped";
}

TEST_F(NodeMessagesTest, DeleteThisInsideAHoldLeavesNoRecordOfTheNode)
{
    Node* node = NewTestNode("Box01");
    RecordingRefMaker watcher(node);
    theHold.Begin();
    // Taken after Begin, so that the comparison covers the deletion alone.
    const DWORD putsBefore = theHold.GetGlobalPutCount();
    node->DeleteThis();
    EXPECT_EQ(theHold.GetGlobalPutCount(), putsBefore);
    theHold.Cancel();
    // A record holding the old reference would be played back by Cancel and leave the watcher
    // pointing at a destroyed node. The reference must therefore be dropped without being
    // recorded.
    EXPECT_EQ(watcher.GetReference(0), nullptr) << "cancelling cannot point anything back at the node";
}

// ---- queries ----

TEST_F(NodeMessagesTest, HasAncestorWalksUpOnly)
{
    Node* top = NewTestNode("Top");
    Node* middle = NewTestNode("Middle", top);
    Node* bottom = NewTestNode("Bottom", middle);
    // The top is two steps up, so the search has to go on beyond the direct parent.
    EXPECT_TRUE(bottom->HasAncestor(top));
    EXPECT_TRUE(bottom->HasAncestor(middle));
    // A node is not its own ancestor; the search starts at its parent.
    EXPECT_FALSE(bottom->HasAncestor(bottom));
    EXPECT_FALSE(top->HasAncestor(bottom));
}

} // namespace
