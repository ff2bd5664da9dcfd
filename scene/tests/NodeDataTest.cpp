/*
 * Checks what a scene node stores and how it answers for it, from its class descriptors and
 * current-root stack to its references, sub-animatables, flag words and names. Most tests take a
 * node from the fixture, change it through one route, such as a reference slot, and read the
 * result back through another, such as a getter or the property list. Undo runs through the global
 * hold, where a Begin and Accept pair frames the change that is to be recorded. The hold's step
 * sink and the macro recorder outlive a test, so the tests that switch them on switch them off at
 * their end. The last test needs no scene and works on pointer tables alone.
 */
#include "SceneFixture.h"

#include <scene/NodeTab.h>
#include <scene/SceneStrings.h>

#include <quenta/MacroRecorder.h>
#include <orvane/Hold.h>
#include <orvane/RawTable.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/testing/RecordingRefMaker.h>

#include <cstring>
#include <functional>
#include <string>
#include <memory>
#include <vector>

using scenetest::SceneFixture;
using scenetest::TestObject;

namespace {

// ---- descriptors and the current-root stack ----

class NodeDescriptorTest : public SceneFixture {};

// Both node classes share one superclass and differ in name and class id. They are not public and
// have an empty category, yet still allow creation, even when asked with a null argument.
TEST_F(NodeDescriptorTest, DescriptorsAnswerTheirIdentity)
{
    struct Row {
        ClassDesc* desc;
        const char* className;
        Class_ID id;
    };
    const Row rows[] = {
        {GetNodeClassDesc(), "Node", Class_ID(1, 0)},
        {GetRootNodeClassDesc(), "RootNode", Class_ID(2, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        EXPECT_STREQ(row.desc->ClassName(), row.className);
        EXPECT_TRUE(row.desc->ClassID() == row.id);
        EXPECT_EQ(row.desc->SuperClassID(), NODE_CLASS_ID);
        EXPECT_EQ(row.desc->IsPublic(), 0);
        EXPECT_STREQ(row.desc->Category(), "");
        EXPECT_TRUE(row.desc->OkToCreate(nullptr));
        EXPECT_EQ(row.desc->InitialRollupPageState(), 0x7FFFFFFFu);
    }
}

TEST_F(NodeDescriptorTest, CreatingANodeTakesAHandleOnlyWhenNotLoading)
{
    // Presetting the scene's counter makes the handles predictable: the two ordinary creations
    // take 7 and 8 and leave the counter at 9. The loading creation in between the checks gets
    // handle 0 and must not advance it.
    m_scene.nextNodeHandle = 7;
    Node* first = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    Node* second = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    Node* loaded = static_cast<Node*>(GetNodeClassDesc()->Create(TRUE));
    EXPECT_EQ(first->GetNodeHandle(), 7u);
    EXPECT_EQ(second->GetNodeHandle(), 8u);
    EXPECT_EQ(loaded->GetNodeHandle(), 0u);
    EXPECT_EQ(m_scene.nextNodeHandle, 9);
}

TEST_F(NodeDescriptorTest, RootDescriptorHandsOutTheCurrentRoot)
{
    // Create on this descriptor makes no new root. It answers the top of the current-root stack,
    // or the scene's own root when the stack is empty, so the answer depends on balanced pushes
    // and pops.
    ClassDesc* desc = GetRootNodeClassDesc();
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(m_root));

    RootNode* outer = new RootNode;
    RootNode* inner = new RootNode;
    PushCurrentRootNode(outer);
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(outer));
    PushCurrentRootNode(inner);
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(inner));
    PopCurrentRootNode();
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(outer));
    // The null entry occupies a place on the stack although the scene's root is answered for it,
    // so it needs a pop of its own.
    PushCurrentRootNode(nullptr);
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(m_root)) << "a null entry falls back to the scene's root";
    // The first pop removes the null entry and the second removes outer, which leaves the stack
    // empty.
    PopCurrentRootNode();
    PopCurrentRootNode();
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(m_root));
    PopCurrentRootNode(); // popping an empty stack is harmless
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(m_root));
}

TEST_F(NodeDescriptorTest, RootNodeIdentityAndIdentityObjectOffset)
{
    CStr className;
    m_root->GetClassName(className);
    EXPECT_STREQ(className.data(), "Root Node");
    EXPECT_TRUE(m_root->ClassID() == Class_ID(2, 0));
    EXPECT_STRNE(m_root->NodeName(), "");
    EXPECT_TRUE(m_root->IsSceneRoot());

    // The root accepts these setters but keeps an identity offset: a position of (1, 2, 3) is
    // still read back as (0, 0, 0), and a scale of 2 as 1.
    m_root->SetObjOffsetPos(Point3(1.0f, 2.0f, 3.0f));
    m_root->SetObjOffsetScale(ScaleValue(Point3(2.0f, 2.0f, 2.0f)));
    EXPECT_EQ(m_root->GetObjOffsetPos(), Point3(0.0f, 0.0f, 0.0f));
    Quat rot = m_root->GetObjOffsetRot();
    EXPECT_EQ(rot.w, 1.0f);
    ScaleValue scale = m_root->GetObjOffsetScale();
    EXPECT_EQ(scale.s, Point3(1.0f, 1.0f, 1.0f)) << "the factors are answered too, not left to the caller";
    EXPECT_EQ(scale.q.x, 0.0f);
    EXPECT_EQ(scale.q.w, 1.0f);
}

TEST_F(NodeDescriptorTest, XRefSceneEntriesOfTheRoot)
{
    EXPECT_EQ(m_root->GetXRefSceneCount(), 0);
    // The FALSE adds the entry without loading the file, so the test does not depend on the path
    // existing.
    ASSERT_EQ(m_root->AddXRefSceneFile("C:\\scenes\\street.lumo", FALSE), 1);
    ASSERT_EQ(m_root->GetXRefSceneCount(), 1);
    EXPECT_STREQ(m_root->GetXRefSceneFileName(0).data(), "C:\\scenes\\street.lumo");
    RootNode* xrefRoot = m_root->GetXRefSceneTree(0);
    ASSERT_NE(xrefRoot, nullptr) << "an entry added without loading still gets an empty root";
    EXPECT_TRUE(xrefRoot->IsXRefRoot());
    // The reference count of the root is therefore not constant: code that loops over its
    // references must ask NumRefs again after entries are added or removed.
    EXPECT_EQ(m_root->NumRefs(), NODE_NUM_REFS + 1) << "one parent slot per entry";
    // A bad index answers nothing and never reads past the tables.
    EXPECT_STREQ(m_root->GetXRefSceneFileName(1).data(), "");
    // One getter answers a string object and the other a plain character pointer; for a bad index
    // both give an empty string, so the pointer can be read without a null test.
    EXPECT_STREQ(m_root->GetXRefFileName(-1), "");
    EXPECT_EQ(m_root->GetXRefSceneTree(-1), nullptr);
    EXPECT_EQ(m_root->GetXRefSceneFlags(7), 0u);
    m_root->DeleteAllXRefScenes();
    EXPECT_EQ(m_root->GetXRefSceneCount(), 0);
}

// ---- node data ----

class NodeDataTest : public SceneFixture {};

TEST_F(NodeDataTest, NewNodeDefaults)
{
    // Backface culling is the one default here that follows a user preference, so the whole set is
    // checked under both settings to show that the others do not move with it.
    for (int backcull : {0, 1}) {
        SCOPED_TRACE(backcull);
        m_preferences.backcullOnCreate = backcull;
        Node* node = CreateNodeInstance(TRUE);
        EXPECT_STREQ(node->GetNodeName(), "");
        EXPECT_EQ(node->GetParentOfNode(), nullptr);
        EXPECT_EQ(node->CountChildren(), 0);
        EXPECT_EQ(node->GetWireColour(), 0u);
        EXPECT_EQ(node->GetNodeHandle(), 0u);
        EXPECT_TRUE(node->GetInheritsVisibility());
        EXPECT_TRUE(node->GetPrimaryVisibility());
        EXPECT_TRUE(node->GetSecondaryVisibility());
        EXPECT_TRUE(node->GetApplyAtmospherics());
        // Both sides are reduced to true or false first, since a BOOL getter may answer any
        // nonzero value for a set flag.
        EXPECT_EQ(node->GetBackfaceCull() != FALSE, backcull != 0);
        EXPECT_EQ(node->m_flags2, NODE2_DEFAULT);
        EXPECT_EQ(node->GetShortB(), -1);
        // A missing track counts as on: the controller is null, yet the next line reads the node
        // as on at time 0.
        EXPECT_EQ(node->GetOnOffController(), nullptr) << "switching on at time 0 makes no track";
        EXPECT_TRUE(node->GetOnOff(0));
        EXPECT_FALSE(node->TestAFlag(NODE_AFLAG_CLEARED_AT_START));
        CStr className;
        node->GetClassName(className);
        EXPECT_STREQ(className.data(), "Node");
        EXPECT_TRUE(node->ClassID() == Class_ID(1, 0));
        EXPECT_EQ(node->SuperClassID(), NODE_CLASS_ID);
        // The two counts differ because sub-animatables are not numbered like references;
        // SubNumToRefNum translates between them.
        EXPECT_EQ(node->NumRefs(), 8);
        EXPECT_EQ(node->NumSubs(), 7);
    }
    EXPECT_EQ(m_root->m_redrawBits, 0) << "initialisation raises every redraw bit and clears them again";
}

TEST_F(NodeDataTest, ReferenceTwoLivesInOnePropertyRecord)
{
    // This reference slot has no field of its own. Its target is kept in the node's property list
    // under id 0x10000, so a node without that record answers null for the slot.
    Node* node = NewTestNode("Box01");
    EXPECT_EQ(node->GetReference(NODE_REF_PROPERTY), nullptr);
    EXPECT_EQ(node->GetPropertyList().Count(), 0);

    Control* first = NewDefaultFloatController();
    Control* second = NewDefaultFloatController();
    ASSERT_TRUE(node->ReplaceReference(NODE_REF_PROPERTY, first));
    ASSERT_TRUE(node->ReplaceReference(NODE_REF_PROPERTY, second));
    EXPECT_EQ(node->GetReference(NODE_REF_PROPERTY), second);
    EXPECT_EQ(node->GetNodeProperty(0x10000), second);
    // Records are counted by id, not by the length of the list, so the check is exactly that the
    // second controller replaced the first instead of adding a second record beside it.
    int records = 0;
    for (int i = 0; i < node->GetPropertyList().Count(); ++i)
        records += node->GetPropertyList().Get(i)->ID() == 0x10000 ? 1 : 0;
    EXPECT_EQ(records, 1);
}

TEST_F(NodeDataTest, SettingTheObjectEmptiesTheWorldStateCache)
{
    Node* node = NewTestNode("Box01");
    // The cache is made to look valid for all time and to hold the current object. Otherwise it
    // could be empty already, and the checks below would pass even if setting the object cleared
    // nothing.
    node->m_worldStateValid = FOREVER;
    node->m_worldState.obj = node->m_object;
    node->ReplaceReference(NODE_REF_OBJECT, new TestObject);
    EXPECT_TRUE(node->m_worldStateValid.Empty());
    EXPECT_EQ(node->m_worldState.obj, nullptr);
}

TEST_F(NodeDataTest, TargetOfTheWrongTypeIsRefusedAndKeepsNoDependent)
{
    Node* node = NewTestNode("Box01");
    // Evaluating first gives the cache a valid interval, which the last check needs in order to
    // show that a refused object did not clear it.
    node->EvalWorldStateAt(0);
    // The same two wrong targets are offered to slot after slot, so a dependent left behind by one
    // refusal would show up in HasDependents.
    ReferenceTarget* notAControl = new TestObject;
    ReferenceTarget* notAnObject = NewDefaultFloatController();
    const struct {
        int slot;
        ReferenceTarget* wrong;
    } cases[] = {
        {NODE_REF_TM, notAControl},         {NODE_REF_OBJECT, notAnObject},      {NODE_REF_MATERIAL, notAControl},
        {NODE_REF_VISIBILITY, notAControl}, {NODE_REF_FLOAT_TRACK, notAControl}, {NODE_REF_ONOFF, notAControl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot);
        ReferenceTarget* before = node->GetReference(c.slot);
        // The refusal happens inside an open hold on purpose: an undo record made before the type
        // check would raise this count, although the slot itself looked unchanged.
        const DWORD puts = theHold.GetGlobalPutCount();
        theHold.Begin();
        EXPECT_FALSE(node->ReplaceReference(c.slot, c.wrong));
        theHold.Accept("Assign");
        EXPECT_EQ(node->GetReference(c.slot), before);
        EXPECT_FALSE(c.wrong->HasDependents());
        EXPECT_EQ(theHold.GetGlobalPutCount(), puts);
    }
    // A refused object leaves the world state the kept object evaluated.
    EXPECT_FALSE(node->m_worldStateValid.Empty());
}

TEST_F(NodeDataTest, SubAnimsMapToTheirReferences)
{
    Node* node = NewTestNode("Box01");
    struct Row {
        int sub;
        int ref;
        BOOL canDelete;
        BOOL canAssign;
    };
    // Deleting and assigning are separate rights. The transform controller (sub 2) can be replaced
    // but not deleted, while the object (sub 3) has a reference but allows neither. Row 7 lies one
    // past the last sub-animatable and must answer like one without a reference.
    const Row rows[] = {
        {0, NODE_REF_VISIBILITY, TRUE, TRUE}, {1, -1, FALSE, FALSE}, {2, NODE_REF_TM, FALSE, TRUE},
        {3, NODE_REF_OBJECT, FALSE, FALSE},   {4, -1, FALSE, FALSE}, {5, NODE_REF_FLOAT_TRACK, TRUE, TRUE},
        {6, NODE_REF_ONOFF, TRUE, TRUE},      {7, -1, FALSE, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sub);
        EXPECT_EQ(node->SubNumToRefNum(row.sub), row.ref);
        EXPECT_EQ(node->CanDeleteSubAnim(row.sub), row.canDelete);
        EXPECT_EQ(node->CanAssignController(row.sub), row.canAssign);
        // Sub-anims without a setter refuse rather than claim success.
        Control* control = NewDefaultFloatController();
        EXPECT_EQ(node->AssignController(control, row.sub), row.canAssign);
        // An accepted controller now belongs to the node's reference. A refused one has no owner,
        // so the test has to delete it.
        if (!row.canAssign)
            control->DeleteThis();
    }
    // Row 2 has just replaced the transform controller, so this compares with the current one
    // rather than the one the node began with.
    EXPECT_EQ(node->SubAnim(2), node->GetTransformController());
    EXPECT_EQ(node->SubAnim(3), node->m_object);
    EXPECT_STREQ(node->SubAnimName(7).data(), "error");
    EXPECT_STREQ(node->SubAnimName(-1).data(), "error");
}

TEST_F(NodeDataTest, ObjectSubAnimNameDependsOnTheObject)
{
    Node* plain = NewTestNode("Plain");
    Node* modified = NewTestNode("Modified", nullptr, false);
    modified->ReplaceReference(NODE_REF_OBJECT, CreateDerivedObject(new TestObject));
    ASSERT_EQ(modified->m_object->SuperClassID(), GEN_DERIVOB_CLASS_ID);

    CStr objectClass;
    plain->m_object->GetClassName(objectClass);
    CStr plainName = plain->SubAnimName(3);
    CStr modifiedName = modified->SubAnimName(3);
    // Only the part from the first " (" is compared, which leaves the wording of the label before
    // it free. An object with the class name Box would give the tail " (Box)".
    const char* tail = std::strstr(plainName.data(), " (");
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(std::string(tail), std::string(" (") + objectClass.data() + ")");
    EXPECT_EQ(std::strstr(modifiedName.data(), " ("), nullptr);
    EXPECT_STRNE(modifiedName.data(), plainName.data());
}

// The smallest modifier that reports itself as a space warp. It leaves the object as it is, since
// the test looks only at where the warp is listed and never at its effect.
class NodeDataWarp : public Modifier {
  public:
    SClass_ID SuperClassID() override { return WSM_CLASS_ID; }
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
};

// A space-warp layer is sub-animatable 1; sub-animatable 3 and its name
// look through it to the object below, so the track tree lists that
// object once, with its modifiers under it.
TEST_F(NodeDataTest, TheObjectSubAnimLooksBelowTheSpaceWarpLayer)
{
    Node* node = NewTestNode("Warped", nullptr, false);
    DerivedObject* modified = CreateDerivedObject(new TestObject);
    node->ReplaceReference(NODE_REF_OBJECT, modified);
    // The node already holds a derived object, and the warp layer is a second one placed above it.
    // Both are of the same C++ type, so a lookup that stops at the first derived object would find
    // the wrong one.
    auto* warps = static_cast<DerivedObject*>(node->GetOrCreateWSMDerivedObject());
    ASSERT_NE(warps, nullptr);
    // If the call handed back the existing derived object, sub-animatables 1 and 3 would be the
    // same object and the checks below could not tell them apart.
    ASSERT_NE(static_cast<Object*>(warps), static_cast<Object*>(modified));
    auto* warp = new NodeDataWarp;
    ASSERT_TRUE(warps->AddModifier(warp));

    EXPECT_EQ(node->SubAnim(1), warps);
    EXPECT_EQ(node->SubAnim(3), modified);
    EXPECT_STREQ(node->SubAnimName(3).data(), GetSceneString(IDS_NODE_MODIFIED_OBJECT));
    ASSERT_EQ(warps->NumSubs(), 1);
    EXPECT_EQ(warps->SubAnim(0), warp);
}

TEST_F(NodeDataTest, DeletingATrackSubAnimDropsItsReference)
{
    Node* node = NewTestNode("Box01");
    // These setters fill the three slots whose sub-animatables may be deleted: 0, 5 and 6. An
    // empty slot would read null after the deletion whether or not anything had been deleted.
    node->SetVisibilityController(NewDefaultFloatController());
    node->SetFloatTrackController(NewDefaultFloatController());
    node->SetOnOffController(NewDefaultBoolController());
    for (int sub : {0, 5, 6}) {
        SCOPED_TRACE(sub);
        ASSERT_NE(node->GetReference(node->SubNumToRefNum(sub)), nullptr);
        node->DeleteSubAnim(sub);
        EXPECT_EQ(node->GetReference(node->SubNumToRefNum(sub)), nullptr);
    }
    Control* tm = node->GetTransformController();
    node->DeleteSubAnim(2);
    EXPECT_EQ(node->GetTransformController(), tm) << "the transform controller may not be deleted";
}

// ---- renaming ----

class NodeRenameTest : public SceneFixture {
  protected:
    // A camera-like node aiming at a target node.
    Node* Aim(Node* owner, Node* target)
    {
        // The look-at goes into the transform slot, which is where the node's look-at target is
        // found from. Returning the owner lets a caller create the node inside the call.
        Control* lookat = CreateLookatControl();
        lookat->SetTarget(target);
        owner->ReplaceReference(NODE_REF_TM, lookat);
        return owner;
    }
};

TEST_F(NodeRenameTest, RenamesTheTargetNamedAfterItsOnlyOwner)
{
    // The suffix is read from the scene's string table, so the rows hold for whatever text it has
    // there.
    const std::string suffix = GetSceneString(IDS_NODE_TARGET_SUFFIX);
    struct Row {
        const char* what;
        std::string targetName;
        bool shared;
        std::string expected;
    };
    // A target follows a rename only if its name is exactly the owner's old name plus the suffix
    // and no other node aims at it. Renaming Camera01 to Shot then turns "Camera01" + suffix into
    // "Shot" + suffix. The last row drops the first character of the suffix, giving a name too
    // short to end in it, which a comparison counted back from the end must allow for.
    const std::vector<Row> rows = {
        {"named after the owner", "Camera01" + suffix, false, "Shot" + suffix},
        {"shared by two owners", "Camera01" + suffix, true, "Camera01" + suffix},
        {"named otherwise", "Camera01.Aim", false, "Camera01.Aim"},
        {"another owner's prefix", "Other" + suffix, false, "Other" + suffix},
        {"shorter than the suffix", suffix.substr(1), false, suffix.substr(1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Node* target = NewTestNode(row.targetName.c_str());
        Node* camera = Aim(NewTestNode("Camera01"), target);
        // With a second camera on the same target the name no longer belongs to one owner, so
        // renaming the first must leave it alone.
        if (row.shared)
            Aim(NewTestNode("Camera02"), target);
        ASSERT_EQ(camera->GetLookatTarget(), target);
        camera->SetNodeName("Shot");
        EXPECT_STREQ(camera->GetNodeName(), "Shot");
        EXPECT_EQ(target->GetNodeName(), row.expected);
    }
}

TEST_F(NodeRenameTest, RenameIsRecordedAndAnnounced)
{
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    // Empties the recorder of earlier lines, so that what is taken below comes from this test.
    macroRecorder->TakeLines();
    Node* node = NewTestNode("Box01");
    // Attached after the node is created, so the messages it collects begin with the rename.
    RecordingRefMaker recorder(node);
    node->SetNodeName("Crate");
    // A recorded assignment can still be pending in the recorder. It has to be emitted before the
    // lines are taken, or the rename would be missing from them.
    macroRecorder->EmitPending();
    // The recorder names the node its own way; the property and value are
    // the rename's.
    const std::string line = macroRecorder->TakeLines();
    EXPECT_NE(line.find(".name = \"Crate\"\n"), std::string::npos) << line;
    EXPECT_EQ(recorder.messages, std::vector<RefMessage>{REFMSG_NODE_NAMECHANGE});

    node->SetNodeNameRaw("Quiet");
    EXPECT_STREQ(node->NodeName(), "Quiet");
    EXPECT_EQ(recorder.messages.size(), 1u) << "the raw setter tells no one";
    // Emitting again matters here too: without it, a line left pending by the raw setter would go
    // unnoticed and the empty result would prove nothing.
    macroRecorder->EmitPending();
    EXPECT_EQ(macroRecorder->TakeLines(), "");
    macroRecorder->SetEnabled(FALSE);
}

// ---- undo of dropped references ----

void CollectStep(HoldStep* step, const char*, void* context)
{
    // The sink takes over each step it is given: the unique pointer deletes the step when the
    // vector is cleared or destroyed.
    static_cast<std::vector<std::unique_ptr<HoldStep>>*>(context)->emplace_back(step);
}

TEST_F(NodeDataTest, DroppedReferencesComeBackWithUndo)
{
    std::vector<std::unique_ptr<HoldStep>> steps;
    theHold.SetStepSink(CollectStep, &steps);
    Node* node = NewTestNode("Box01");
    Object* object = node->m_object;
    Control* control = node->GetTransformController();

    theHold.Begin();
    node->DeleteAllRefs();
    theHold.Accept("Delete");
    // One Begin and Accept pair gives one step, however many references were dropped inside it.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(node->m_object, nullptr);
    EXPECT_EQ(node->GetTransformController(), nullptr);

    // The pointers are compared with the originals, so undo has to bring back the same object and
    // controller and not equal copies. They must therefore stay alive while the node does not
    // refer to them.
    steps[0]->Undo();
    EXPECT_EQ(node->m_object, object);
    EXPECT_EQ(node->GetTransformController(), control);
    steps[0]->Redo();
    EXPECT_EQ(node->m_object, nullptr);
    EXPECT_EQ(node->GetTransformController(), nullptr);
    // A second undo after the redo shows that the step can be run back and forth, not just once.
    steps[0]->Undo();
    EXPECT_EQ(node->m_object, object);
    steps.clear();
    // The sink holds the address of a local vector, so it has to be removed before the function
    // returns.
    theHold.SetStepSink(nullptr, nullptr);
}

// ---- the three flag words ----

TEST_F(NodeDataTest, EachLockIkFlagAndGroupBitMovesOnlyItsOwnBit)
{
    Node* node = NewTestNode("Box01");
    // These values index the vector that the words lambda builds, so the two must keep the same
    // order.
    enum Word { WORD_A, WORD_B, WORD_CORE };
    struct Row {
        std::string what;
        Word word;
        DWORD bit;
        std::function<void(BOOL)> set;
    };
    std::vector<Row> rows = {
        {"IK terminator", WORD_CORE, NODE_AFLAG_IK_TERMINATOR, [node](BOOL on) { node->SetIKTerminator(on); }},
        {"IK bind position", WORD_CORE, NODE_AFLAG_IK_BIND_POS, [node](BOOL on) { node->SetIKBindPosition(on); }},
        {"IK bind orientation", WORD_CORE, NODE_AFLAG_IK_BIND_ORIENT,
         [node](BOOL on) { node->SetIKBindOrientation(on); }},
        {"group head", WORD_A, NODE_GROUP_HEAD, [node](BOOL on) { node->SetGroupHeadNode(on); }},
        {"open group head", WORD_A, NODE_GROUP_HEAD_OPEN, [node](BOOL on) { node->SetOpenGroupHeadNode(on); }},
        {"group member", WORD_A, NODE_GROUP_MEMBER, [node](BOOL on) { node->SetInGroup(on); }},
        {"open group member", WORD_A, NODE_GROUP_MEMBER_OPEN, [node](BOOL on) { node->SetInOpenGroup(on); }},
    };
    for (int kind = 0; kind < 3; ++kind) {
        for (int axis = 0; axis < 3; ++axis) {
            // The bit is kind * 3 + axis, which gives bits 0 to 8 for the nine locks; kind 2 and
            // axis 1, for example, give bit 7, or 0x80. The lambda copies kind and axis because it
            // runs after both loops have ended.
            rows.push_back({"lock " + std::to_string(kind) + "," + std::to_string(axis), WORD_B,
                            1u << (kind * 3 + axis),
                            [node, kind, axis](BOOL on) { node->SetFlagGridBit(kind, axis, on); }});
        }
    }
    auto words = [node] { return std::vector<DWORD>{node->m_flags, node->m_flags2, node->GetAFlag()}; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<DWORD> before = words();
        // A bit that was set from the start would make the switch to TRUE invisible and the return
        // to the old words fail.
        ASSERT_EQ(before[row.word] & row.bit, 0u);
        row.set(TRUE);
        std::vector<DWORD> expected = before;
        // The three words are compared whole, so a setter that also touches a neighbouring bit, or
        // the same bit in another word, fails.
        expected[row.word] |= row.bit;
        EXPECT_EQ(words(), expected);
        row.set(FALSE);
        EXPECT_EQ(words(), before);
    }
    EXPECT_TRUE(node->SetFlagGridBit(1, 2, TRUE) & 0x20) << "row 1 (rotate), column 2 (Z) is bit 5";
    EXPECT_TRUE(node->GetFlagGridBit(1, 2));
}

// ---- position of the node operations as plug-ins reach them ----

// The raw index of a virtual member: the compiler's pointer to a virtual
// member holds 1 + its byte offset in the table.
template <typename PM> int VirtualIndex(PM pm)
{
    // Only the first word of the member pointer is copied; the this-adjustment that follows it is
    // not needed for the index. With 8-byte pointers, the fourth entry lies at offset 24 and is
    // stored as 25, and (25 - 1) / 8 gives index 3.
    ptrdiff_t word = 0;
    std::memcpy(&word, &pm, sizeof(word));
    return static_cast<int>((word - 1) / static_cast<ptrdiff_t>(sizeof(void*)));
}

TEST_F(NodeDataTest, PluginsReachTheNodesOwnOperationsByPosition)
{
    Node* node = NewTestNode("Box01");
    // The child and the hidden flag give the calls nonzero answers to carry; a wrong slot that
    // happened to answer zero could otherwise pass.
    Node* child = NewTestNode("Child", node);
    node->SetNodeHidden(TRUE);
    std::vector<INode*> nodes = {node, m_root};
    for (INode* n : nodes) {
        SCOPED_TRACE(n->GetNodeName());
        // The extra parentheses keep the commas between the template arguments from being read as
        // separators of the macro's own arguments.
        EXPECT_STREQ((orvane::CallRaw<const char*, INode>(n, VirtualIndex(&INode::GetNodeName))), n->GetNodeName());
        EXPECT_EQ((orvane::CallRaw<ULONG, INode>(n, VirtualIndex(&INode::GetNodeHandle))), n->GetNodeHandle());
        EXPECT_EQ((orvane::CallRaw<int, INode>(n, VirtualIndex(&INode::CountChildren))), n->CountChildren());
        EXPECT_EQ((orvane::CallRaw<INode*, INode, int>(n, VirtualIndex(&INode::ChildAt), 0)), n->ChildAt(0));
        // A call through the table has no default arguments, so both parameters are passed
        // explicitly here, while the direct call leaves them out.
        EXPECT_EQ((orvane::CallRaw<BOOL, INode, DWORD, BOOL>(n, VirtualIndex(&INode::IsNodeHidden), 0, FALSE)),
                  n->IsNodeHidden());
    }
    // The loop only shows that both routes agree. These checks compare the raw calls with known
    // values.
    EXPECT_EQ((orvane::CallRaw<INode*, INode, int>(node, VirtualIndex(&INode::ChildAt), 0)), child);
    EXPECT_TRUE((orvane::CallRaw<BOOL, INode, DWORD, BOOL>(node, VirtualIndex(&INode::IsNodeHidden), 0, FALSE)));
    EXPECT_EQ((orvane::CallRaw<ULONG, INode>(node, VirtualIndex(&INode::GetNodeHandle))), node->m_handle);
    EXPECT_NE(node->m_handle, 0u);

    // The lock grid takes row and column through its slots; the setter
    // answers flag word B.  Row 2 (scale), column 0 (X) is bit 6.
    const DWORD word =
        orvane::CallRaw<DWORD, INode, int, int, BOOL>(node, VirtualIndex(&INode::SetFlagGridBit), 2, 0, TRUE);
    EXPECT_EQ(word, node->m_flags2);
    EXPECT_EQ(word & NODE2_LOCK_BITS, 0x40u);
    EXPECT_TRUE((orvane::CallRaw<BOOL, INode, int, int>(node, VirtualIndex(&INode::GetFlagGridBit), 2, 0)));
    // Row 0, column 2 is bit 2, the mirror image of the lock just set. It would read as set if row
    // and column were swapped on the way in for one of the two calls.
    EXPECT_FALSE((orvane::CallRaw<BOOL, INode, int, int>(node, VirtualIndex(&INode::GetFlagGridBit), 0, 2)));
}

// ---- pointer tables ----

TEST(NodeTabTest, PointerTableHelpers)
{
    int a = 0, b = 0, c = 0;
    Tab<int*> tab;
    // With a, b and c for the three addresses, the table goes from [a] to [a, a] once uniqueness
    // is waived, then to [b, a, a], and index -1 appends to give [b, a, a, c]. The refused calls
    // leave it unchanged.
    EXPECT_TRUE(TabAppendPointerUnique(tab, &a));
    EXPECT_FALSE(TabAppendPointerUnique(tab, &a));
    EXPECT_TRUE(TabAppendPointerUnique(tab, &a, false));
    EXPECT_TRUE(TabInsertPointerAt(tab, &b, 0));
    EXPECT_TRUE(TabInsertPointerAt(tab, &c, -1));
    EXPECT_FALSE(TabInsertPointerAt(tab, &c, 0, true));
    ASSERT_EQ(tab.Count(), 4);
    EXPECT_EQ(tab[0], &b);
    EXPECT_EQ(tab[3], &c);
    EXPECT_EQ(TabIndexOfPointer(tab, &a), 1);
    // Removal closes the gap: [b, a, a, c] becomes [b, a, c], so the second a is now found at
    // index 1, and the next removal leaves [b, c].
    EXPECT_TRUE(TabRemovePointer(tab, &a));
    EXPECT_EQ(TabIndexOfPointer(tab, &a), 1) << "only the first equal entry goes";
    EXPECT_TRUE(TabRemovePointer(tab, &a));
    EXPECT_FALSE(TabRemovePointer(tab, &a));
    EXPECT_FALSE(TabContainsPointer(tab, &a));
    EXPECT_TRUE(PtrTabContains(&tab, &b));
    // A null table contains nothing. The element type is spelled out because it cannot be deduced
    // from nullptr.
    EXPECT_FALSE(PtrTabContains<int>(nullptr, &b));

    Tab<PointerKeyPair<int>> pairs;
    // The key with the top bit set tells the two orders apart: compared as signed it would be
    // negative and put a first, while unsigned order gives 0, 5, 0x80000000, that is c, b, a.
    PointerKeyPair<int> entries[] = {{&a, 0x80000000u}, {&b, 5}, {&c, 0}};
    pairs.Append(3, entries);
    Tab<int*> column;
    GetPointerColumn(pairs, column);
    ASSERT_EQ(column.Count(), 3);
    EXPECT_EQ(column[0], &a);
    // The column still holds three pointers from the call before. A count of 3 afterwards shows
    // that the output is replaced and not appended to.
    GetPointersSortedByKey(pairs, column);
    ASSERT_EQ(column.Count(), 3);
    EXPECT_EQ(column[0], &c);
    EXPECT_EQ(column[1], &b);
    EXPECT_EQ(column[2], &a) << "keys compare as unsigned";
    EXPECT_EQ(pairs[0].pointer, &c) << "the pair table is sorted in place";
}

} // namespace
