// A node's own chunks: what Save writes, what Load restores from it, the
// repairs of older files and the two post-load passes.
#include "NodeChunkFixture.h"

#include <scene/Layers.h>
#include <scene/SceneStrings.h>

#include <modal/ModalQuestion.h>
#include <testsupport/LumoTest.h>

#include <drawsy/UIColors.h>
#include <orvane/Control.h>
#include <orvane/Notify.h>
#include <orvane/TriObject.h>
#include <orvane/services/Layer.h>

#include <gtest/gtest.h>

#include <cmath>

namespace scenetest {
namespace {

// The time of the last key in the animated test. Its half, 480, serves as the child's first key
// and as a sample time.
constexpr TimeValue kLater = 960;

// A node with every field and record the chunks carry set away from its
// default.
Node* DressNode(Node* node)
{
    node->SetUserPropText("kind = crate\r\nweight = 3");
    node->SetDisplayAsBox(TRUE);
    // With the flag off, Save leaves out chunk 2424, which a plain node does write.
    node->SetBackfaceCull(FALSE);
    node->SetAllEdges(TRUE);
    node->SetSeeThrough(TRUE);
    node->SetVertexTicks(TRUE);
    node->SetDisplayLinks(1);
    node->SetNodeHidden(TRUE);
    node->SetNodeFrozen(TRUE);
    // Selection is not meant to survive a save: the round trip expects the loaded node to be
    // unselected.
    node->SetNodeSelectedBit();
    node->SetRenderFlag9(FALSE);
    node->SetTriStateRenderMode(2);
    node->SetPrimaryVisibility(FALSE);
    node->SetShowVertexColors(TRUE);
    node->SetFlagGridBit(1, 2, TRUE);
    node->SetObjOffsetPos(Point3(1.0f, -2.0f, 3.5f));
    // This quaternion and the one below have unit length (four times 0.25; 0.36 + 0.64), so they
    // are valid rotations as they stand.
    node->SetObjOffsetRot(Quat(0.5f, 0.5f, -0.5f, 0.5f));
    node->SetObjOffsetScale(ScaleValue(Point3(2.0f, 3.0f, 0.25f), Quat(0.0f, 0.6f, 0.0f, 0.8f)));
    node->SetWireColour(0x00336699);
    node->SetVertexColorType(2);
    node->m_reserved[0] = 7;
    // Negative, so the round trip also shows that the sign survives storage as an unsigned word.
    node->m_reserved[1] = -9;
    // Any non-zero value will do to get the chunk written. A node whose shortA is 0 saves without
    // it.
    node->SetShortA(0x1234);
    node->SetIKTerminator(TRUE);
    // Bind position is left off, so the round trip can tell the separate IK flags apart.
    node->SetIKBindOrientation(TRUE);
    DWORD word = 0xABCD;
    DWORD three[3] = {1, 2, 3};
    DWORD four[4] = {4, 5, 6, 7};
    node->SetNodeProperty(NODE_PROP_WORD, &word);
    node->SetNodeProperty(NODE_PROP_THREE_WORDS, three);
    node->SetNodeProperty(NODE_PROP_FOUR_WORDS, four);
    AnimPropertyList& list = node->GetPropertyList();
    // Both weights use the same record type and are told apart by the property id given to the
    // constructor. The mask and bone records need no id here.
    auto* pos = new TaskWeightData(NODE_PROP_POS_TASK_WEIGHT);
    pos->weight = 0.25f;
    list.Append(pos);
    auto* rot = new TaskWeightData(NODE_PROP_ROT_TASK_WEIGHT);
    rot->weight = 0.75f;
    list.Append(rot);
    auto* mask = new TaskAxisMaskData;
    mask->mask = 0x55;
    list.Append(mask);
    auto* bone = new BoneData;
    bone->boneVector = Point3(1.5f, -2.0f, 0.5f);
    bone->boneFlags = 0x25;
    list.Append(bone);
    return node;
}

std::vector<float> OffsetOf(Node* node)
{
    // The block is returned as a vector so that EXPECT_EQ compares all its floats, exactly and in
    // one go.
    std::vector<float> block(Node::kOffsetFloats);
    node->GetObjectOffsetBlock(block.data());
    return block;
}

std::vector<USHORT> IdsOf(const Chunks& chunks)
{
    // Keeps file order and repeated ids, so comparing the result checks both.
    std::vector<USHORT> ids;
    for (const Chunk& c : chunks)
        ids.push_back(c.id);
    return ids;
}

const Chunk* Find(const Chunks& chunks, USHORT id)
{
    // Returns the first chunk with the id, or null. The pointer points into `chunks` and is good
    // only while that lives. Most callers dereference it at once, so a missing chunk would crash
    // the test instead of failing it.
    for (const Chunk& c : chunks) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

template <class R> R* RecordIn(Node* node, DWORD id)
{
    // Gives null when the node has no such record, which is why the tests ASSERT on the result
    // before reading from it.
    return FindNodeRecord<R>(node->GetPropertyList(), id);
}

using NodeChunksTest = NodeChunkFixture;

TEST_F(NodeChunksTest, SaveWritesEveryChunkInTheFileOrder)
{
    Node* dressed = DressNode(NewTestNode("Box01"));
    const Chunks chunks = ChunksIn(SaveRun(dressed, {{m_root, 0}}));
    // Twenty-seven ids. Comparing the whole list pins the order and shows that nothing is written
    // twice. 2424 is missing because DressNode turns backface culling off.
    const std::vector<USHORT> all = {2510, 2400, 2402, 2490, 2403, 2410, 2411, 2412, 2420, 2460, 2600, 2421, 2422, 2423,
                                     2450, 2427, 2425, 2428, 2470, 2480, 2520, 2530, 2540, 2700, 2500, 2610, 2750};
    EXPECT_EQ(all, IdsOf(chunks));

    // A plain node writes the chunks that are always there, the backface
    // cull flag it takes from the preference, and no shortA.
    const std::vector<USHORT> plain = {2510, 2400, 2402, 2490, 2403, 2410, 2411,
                                       2412, 2420, 2460, 2600, 2424, 2610, 2750};
    // Fourteen ids, thirteen of them from the list above plus 2424. The parent has no id here,
    // which changes the content of its chunk but not whether it is written.
    EXPECT_EQ(plain, IdsOf(ChunksIn(SaveRun(NewTestNode("Plain")))));
}

TEST_F(NodeChunksTest, SaveStoresTheParentIdTheFlagsAndTheObjectClassAsTheFileExpects)
{
    Node* parent = NewTestNode("Parent");
    Node* node = DressNode(NewTestNode("Child", parent));
    const Chunks chunks = ChunksIn(SaveRun(node, {{parent, 5}}));

    // Bits 3, 4, 5 and 28 (0x08, 0x10, 0x20 and 0x10000000) are dropped from the stored flags. The
    // saved-bone bit is added because the dressed node has a bone record.
    const DWORD expectedFlags = (node->m_flags & ~DWORD(0x10000038)) | kNodeFlagSavedBone;
    EXPECT_EQ(Words({5, expectedFlags}), Find(chunks, NODE_PARENT_CHUNK)->data);
    EXPECT_EQ(Words({400}), Find(chunks, NODE_VERSION_CHUNK)->data);
    const DWORD geometry = static_cast<DWORD>(GEOMOBJECT_CLASS_ID);
    // The class id is stored twice. Loading an older file goes by the first copy.
    EXPECT_EQ(Words({geometry, geometry}), Find(chunks, NODE_OBJECT_CLASS_CHUNK)->data);
    // 0x1234 as two little-endian bytes.
    EXPECT_EQ((std::vector<BYTE>{0x34, 0x12}), Find(chunks, NODE_SHORT_A_CHUNK)->data);
    EXPECT_EQ((std::vector<BYTE>{'C', 0, 'h', 0, 'i', 0, 'l', 0, 'd', 0}), Find(chunks, NODE_NAME_CHUNK)->data);
    // The bone payload is itself a chunk run, so it is split once more: first the vector, then the
    // flags.
    const Chunks bone = ChunksIn(Find(chunks, NODE_BONE_CHUNK)->data);
    ASSERT_EQ(2u, bone.size());
    EXPECT_EQ(Floats({1.5f, -2.0f, 0.5f}), bone[0].data);
    EXPECT_EQ(Words({0x25}), bone[1].data);

    // A parent the writer does not know, and no parent at all, store -1;
    // a node without bone record clears bit 0x04 of the stored flags.
    Node* plain = NewTestNode("Plain", parent);
    // The bit is set by hand on a node without a bone record, to show that Save works it out from
    // the records and does not pass on what the node holds.
    plain->m_flags |= kNodeFlagSavedBone;
    EXPECT_EQ(Words({DWORD(-1), plain->m_flags & ~kNodeFlagSavedBone}),
              Find(ChunksIn(SaveRun(plain)), NODE_PARENT_CHUNK)->data);
    // Now the writer knows the former parent's id, yet -1 is still expected because the node has
    // no parent.
    parent->DetachChild(plain);
    EXPECT_EQ(Words({DWORD(-1), plain->m_flags & ~kNodeFlagSavedBone}),
              Find(ChunksIn(SaveRun(plain, {{parent, 5}})), NODE_PARENT_CHUNK)->data);
}

TEST_F(NodeChunksTest, RoundTripRestoresEveryFieldAndRecord)
{
    Node* original = DressNode(NewTestNode("Box01"));
    // The root is saved as id 0, and the next line gives the reader the same id. The two must
    // agree or the parent is not found.
    auto load = Reader(SaveRun(original, {{m_root, 0}}));
    load->objects[0] = m_root;
    Node* loaded = LoadRun(*load);
    loaded->ReplaceReference(NODE_REF_OBJECT, new TestObject);
    // The file's reference list puts the node on its layer.
    GetLayerManager()->FirstLayer()->AttachNode(loaded);
    // Object and layer are both set by now. Without the layer, the passes would put the node on
    // the first one and count a change, and the check for no marks below would fail.
    load->RunPostLoad();

    EXPECT_EQ(m_root, loaded->m_parent);
    EXPECT_STREQ("Box01", loaded->GetNodeName());
    EXPECT_STREQ(original->m_userProps.data(), loaded->m_userProps.data());
    // The loaded flags equal the stored ones, so the saved-bone bit stays in the node's flags
    // after the load.
    EXPECT_EQ((original->m_flags & ~DWORD(0x10000038)) | kNodeFlagSavedBone, loaded->m_flags);
    EXPECT_FALSE(loaded->IsSelectedNode());
    EXPECT_TRUE(loaded->IsNodeHidden());
    EXPECT_TRUE(loaded->IsNodeFrozen());
    EXPECT_EQ(original->m_flags2, loaded->m_flags2);
    EXPECT_EQ(OffsetOf(original), OffsetOf(loaded));
    EXPECT_EQ(0x00336699u, loaded->GetWireColour());
    EXPECT_EQ(2, loaded->GetVertexColorType());
    EXPECT_EQ(7, loaded->m_reserved[0]);
    EXPECT_EQ(-9, loaded->m_reserved[1]);
    EXPECT_EQ(0x1234, loaded->GetShortA());
    // The original is still in the scene with the same handle. A version 400 file keeps its stored
    // handle all the same.
    EXPECT_EQ(original->GetNodeHandle(), loaded->GetNodeHandle());
    EXPECT_TRUE(loaded->GetIKTerminator());
    EXPECT_FALSE(loaded->GetIKBindPosition());
    EXPECT_TRUE(loaded->GetIKBindOrientation());

    // The word is returned in the pointer itself, so it is cast and not dereferenced.
    EXPECT_EQ(0xABCDu, reinterpret_cast<UINT_PTR>(loaded->GetNodeProperty(NODE_PROP_WORD)));
    auto* three = static_cast<DWORD*>(loaded->GetNodeProperty(NODE_PROP_THREE_WORDS));
    ASSERT_NE(nullptr, three);
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3}), std::vector<DWORD>(three, three + 3));
    auto* four = static_cast<DWORD*>(loaded->GetNodeProperty(NODE_PROP_FOUR_WORDS));
    ASSERT_NE(nullptr, four);
    EXPECT_EQ((std::vector<DWORD>{4, 5, 6, 7}), std::vector<DWORD>(four, four + 4));
    ASSERT_NE(nullptr, RecordIn<TaskWeightData>(loaded, NODE_PROP_POS_TASK_WEIGHT));
    EXPECT_EQ(0.25f, RecordIn<TaskWeightData>(loaded, NODE_PROP_POS_TASK_WEIGHT)->weight);
    ASSERT_NE(nullptr, RecordIn<TaskWeightData>(loaded, NODE_PROP_ROT_TASK_WEIGHT));
    EXPECT_EQ(0.75f, RecordIn<TaskWeightData>(loaded, NODE_PROP_ROT_TASK_WEIGHT)->weight);
    ASSERT_NE(nullptr, RecordIn<TaskAxisMaskData>(loaded, NODE_PROP_TASK_AXIS_MASK));
    EXPECT_EQ(0x55u, RecordIn<TaskAxisMaskData>(loaded, NODE_PROP_TASK_AXIS_MASK)->mask);
    BoneData* bone = RecordIn<BoneData>(loaded, NODE_PROP_BONE_DATA);
    ASSERT_NE(nullptr, bone);
    EXPECT_EQ(Point3(1.5f, -2.0f, 0.5f), bone->boneVector);
    EXPECT_EQ(0x25u, bone->boneFlags);

    // A current file needs no repair: nothing is marked changed, no log.
    EXPECT_EQ(0, load->changedMarks);
    EXPECT_TRUE(m_log.entries.empty());
}

TEST_F(NodeChunksTest, ANodeWithoutRecordsLoadsWithoutThem)
{
    // Saved without ids, the node stores -1 as its parent and is loaded under the scene's root.
    Node* loaded = LoadChunks(ChunksIn(SaveRun(NewTestNode("Plain"))));
    for (DWORD id : {NODE_PROP_WORD, NODE_PROP_THREE_WORDS, NODE_PROP_FOUR_WORDS, NODE_PROP_POS_TASK_WEIGHT,
                     NODE_PROP_ROT_TASK_WEIGHT, NODE_PROP_TASK_AXIS_MASK, NODE_PROP_BONE_DATA})
        EXPECT_EQ(nullptr, loaded->GetPropertyList().FindProperty(id)) << std::hex << id;
    EXPECT_EQ(0, loaded->GetShortA());
}

// Saves a group of nodes with an animated head and loads them back in the
// order the scene file writes them (parents first).
TEST_F(NodeChunksTest, HierarchyGroupAndAnimatedTransformsRoundTrip)
{
    Node* head = NewTestNode("Group01");
    head->SetGroupHeadNode(TRUE);
    head->SetOpenGroupHeadNode(TRUE);
    Node* first = NewTestNode("Sphere01", head);
    Node* second = NewTestNode("Box02", head);
    Node* grandchild = NewTestNode("Cone01", first);
    // The grandchild is marked as a member too, although its parent is `first` and not the head.
    for (Node* member : {first, second, grandchild}) {
        member->SetInGroup(TRUE);
        member->SetInOpenGroup(TRUE);
    }
    // An object offset makes the object transform of this node differ from its node transform, so
    // the final comparison covers the offset as well.
    first->SetObjOffsetPos(Point3(0.0f, 0.0f, 4.0f));
    {
        // The transforms are set with animation switched on so that they become keys: the head
        // goes from the origin at 0 to x = 10 at 960, `first` from its parent's origin at 480 to y
        // = 5 at 960. Animation is switched off again before anything else is set.
        AnimateOn();
        const Matrix3 identity(TRUE);
        Matrix3 moved(TRUE);
        moved.SetTrans(Point3(10.0f, 0.0f, 0.0f));
        head->SetNodeTransform(0, identity);
        head->SetNodeTransform(kLater, moved);
        Matrix3 raised(TRUE);
        raised.SetTrans(Point3(0.0f, 5.0f, 0.0f));
        first->SetLocalTransform(kLater / 2, identity);
        first->SetLocalTransform(kLater, raised);
        AnimateOff();
    }
    // Guards the comparison below, which would prove little about animation if the originals stood
    // still.
    ASSERT_NE(head->GetNodeTransform(0).GetTrans(), head->GetNodeTransform(kLater).GetTrans());
    ASSERT_NE(first->GetNodeTransform(0).GetTrans(), first->GetNodeTransform(kLater).GetTrans());

    const std::vector<Node*> originals = {head, first, second, grandchild};
    std::map<ReferenceTarget*, int> ids = {{m_root, 0}};
    // The root is 0, so the ids are head 1, first 2, second 3 and grandchild 4.
    for (size_t i = 0; i < originals.size(); ++i)
        ids[originals[i]] = static_cast<int>(i) + 1;
    // A root of its own keeps the loaded nodes apart from the originals, which still hang under
    // m_root.
    RootNode* loadRoot = new RootNode;
    std::vector<Node*> loaded;
    // The readers hold the pending post-load passes, so they must live until all four nodes are
    // loaded.
    std::vector<std::unique_ptr<RootedMemoryLoad>> loads;
    std::map<int, ReferenceTarget*> objects = {{0, loadRoot}};
    for (Node* original : originals) {
        loads.push_back(Reader(SaveRun(original, ids)));
        loads.back()->loadRoot = loadRoot;
        // A copy of the table as it stands now, holding the root and the nodes loaded so far. This
        // is why parents must come first: the grandchild stores parent id 2, which is found
        // because `first` was entered two rounds earlier.
        loads.back()->objects = objects;
        Node* node = LoadRun(*loads.back());
        // What the scene file restores from the node's references.
        node->ReplaceReference(NODE_REF_TM, original->GetTransformController());
        node->ReplaceReference(NODE_REF_OBJECT, original->GetObjectField());
        objects[ids[original]] = node;
        loaded.push_back(node);
    }
    // Run after the whole tree is built, so the passes see nodes with their parents, children and
    // references in place.
    for (auto& load : loads)
        load->RunPostLoad();

    ASSERT_EQ(1, loadRoot->NumChildren());
    EXPECT_EQ(loaded[0], loadRoot->ChildAt(0));
    ASSERT_EQ(2, loaded[0]->NumChildren());
    // Children must come back in the order they were loaded.
    EXPECT_EQ(loaded[1], loaded[0]->ChildAt(0));
    EXPECT_EQ(loaded[2], loaded[0]->ChildAt(1));
    EXPECT_EQ(loaded[1], loaded[3]->m_parent);
    for (size_t i = 0; i < originals.size(); ++i) {
        SCOPED_TRACE(originals[i]->GetNodeName());
        EXPECT_STREQ(originals[i]->GetNodeName(), loaded[i]->GetNodeName());
        EXPECT_EQ(originals[i]->m_flags & NODE_GROUP_BITS, loaded[i]->m_flags & NODE_GROUP_BITS);
        for (TimeValue t : {TimeValue(0), kLater / 2, kLater}) {
            // The loaded nodes share the originals' transform controllers, so a difference here
            // points to the parent links or the object offset. The times are 0, 480 and 960, and a
            // matrix has four rows of three values.
            const Matrix3 want = originals[i]->GetObjectTransform(t);
            const Matrix3 got = loaded[i]->GetObjectTransform(t);
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 3; ++column)
                    EXPECT_NEAR(want.GetRow(row)[column], got.GetRow(row)[column], 1e-4f) << row << "," << column;
            }
        }
    }
    EXPECT_TRUE(loaded[0]->IsOpenGroupHeadNode());
    EXPECT_TRUE(loaded[3]->IsInOpenGroup());
}

void RecordNotice(void* param, NotifyInfo* info)
{
    // `param` is the vector given at registration. Code and node are stored in order of arrival,
    // so the test can check the sequence too.
    static_cast<std::vector<std::pair<int, void*>>*>(param)->push_back({info->intcode, info->callParam});
}

TEST_F(NodeChunksTest, HiddenAndFrozenChunksSendTheirNoticesDuringTheLoad)
{
    Node* original = NewTestNode("Hidden");
    original->SetNodeHidden(TRUE);
    original->SetNodeFrozen(TRUE);
    const std::vector<BYTE> bytes = SaveRun(original);

    std::vector<std::pair<int, void*>> notices;
    // Registered after the original was hidden, frozen and saved, so its own notices are not
    // recorded.
    RegisterNotification(RecordNotice, &notices, NOTIFY_NODE_HIDE);
    RegisterNotification(RecordNotice, &notices, NOTIFY_NODE_FREEZE);
    auto load = Reader(bytes);
    Node* loaded = LoadRun(*load);
    // Has to happen before the local vector goes out of scope, since the callback writes into it.
    UnRegisterNotification(RecordNotice, &notices);

    // The notice carries a BaseNode pointer as void*. Casting to BaseNode first gives the same
    // address even if that base does not lie at the start of Node.
    void* node = static_cast<BaseNode*>(loaded);
    const std::vector<std::pair<int, void*>> expected = {{NOTIFY_NODE_HIDE, node}, {NOTIFY_NODE_FREEZE, node}};
    EXPECT_EQ(expected, notices);
}

TEST_F(NodeChunksTest, SaveAnswersAnErrorWhateverWriteFails)
{
    Node* node = DressNode(NewTestNode("Box01"));
    // A first, successful save counts the writes, so the loop can let the failure begin at each of
    // them, from the first (0) to the last.
    MemorySave count;
    ASSERT_EQ(IO_OK, node->Save(&count));
    for (int failing = 0; failing < count.writes; ++failing) {
        // A fresh stream per round, so its write count starts again from zero.
        MemorySave save;
        save.failFromWrite = failing;
        EXPECT_EQ(IO_ERROR, node->Save(&save)) << "writes failing from " << failing;
    }
}

// ---- older files ----

// The chunks of a node run as an older writer left them: no shortA, the
// version chunk only when `version` is not 0.
Chunks OldRun(DWORD version, DWORD flagsA, DWORD objectClass)
{
    Chunks chunks;
    if (version)
        chunks.push_back({NODE_VERSION_CHUNK, Words({version})});
    // A stored -1 puts the node under the load root without a log entry.
    chunks.push_back({NODE_PARENT_CHUNK, Words({DWORD(-1), flagsA})});
    // With a version chunk in front this one has index 2, without it index 1. The test of the two
    // class copies relies on index 2.
    chunks.push_back({NODE_OBJECT_CLASS_CHUNK, Words({objectClass, objectClass})});
    chunks.push_back({NODE_WIRE_COLOUR_CHUNK, Words({0x000000FF})});
    chunks.push_back({NODE_FLAGS2_CHUNK, Words({0x00008000})});
    chunks.push_back({NODE_HANDLE_CHUNK, Words({7000})});
    return chunks;
}

DWORD PackedBonesColour()
{
    const Point3 c = GetUIColor(kUIColorBones);
    // Adding 0.5 before cutting off rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and
    // 1.0 gives 255. There is no clamping, so channels must lie between 0 and 1. Red ends up in
    // the low byte.
    auto channel = [](float v) { return static_cast<DWORD>(std::trunc(v * 255.0f + 0.5f)); };
    return channel(c.x) | channel(c.y) << 8 | channel(c.z) << 16;
}

TEST_F(NodeChunksTest, OlderFilesAreRepairedByVersion)
{
    struct Case {
        DWORD version; // 0: no version chunk (version 100)
        DWORD objectClass;
        bool newHandle;
        bool linkColour;
        bool render15;
        bool atmospherics;
        bool onOffVisibility;
    };
    // Read by column: the handle is replaced up to version 300 and the colour up to 200,
    // atmospherics is switched on up to 300, and the visibility controller is swapped at 100 and
    // 150. The object class decides render flag 15 only in the rows below 200; from 200 on it is
    // set for class 0x20 as well.
    const Case cases[] = {
        {0, 0x10, true, true, true, true, true},     {0, 0x20, true, true, false, true, true},
        {150, 0x10, true, true, true, true, true},   {200, 0x20, true, true, true, true, false},
        {300, 0x20, true, false, true, true, false}, {400, 0x20, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", object class " << c.objectClass);
        // Taken before the load, so the new handle can be foretold and the counter shown to move
        // by exactly one.
        const int before = m_scene.nextNodeHandle;
        auto load = Reader(ChunkBytes(OldRun(c.version, NODE_DISPLAY_LINKS, c.objectClass)));
        Node* node = LoadRun(*load);
        // The controller has to be on the node before the passes run, so that there is something
        // to swap in the older versions.
        Control* visibility = NewDefaultFloatController();
        node->ReplaceReference(NODE_REF_VISIBILITY, visibility);
        node->ReplaceReference(NODE_REF_OBJECT, new TestObject);
        // On a layer from the start, so that joining one does not add to the change marks counted
        // below.
        GetLayerManager()->FirstLayer()->AttachNode(node);
        load->RunPostLoad();

        if (c.newHandle) {
            EXPECT_EQ(ULONG(before), node->GetNodeHandle());
            EXPECT_EQ(before + 1, m_scene.nextNodeHandle);
        } else {
            EXPECT_EQ(7000u, node->GetNodeHandle());
        }
        EXPECT_EQ(c.linkColour ? PackedBonesColour() : 0x000000FFu, node->GetWireColour());
        EXPECT_EQ(c.render15, node->GetRenderFlag15() != FALSE);
        EXPECT_EQ(c.atmospherics, node->GetApplyAtmospherics() != FALSE);
        EXPECT_EQ(c.onOffVisibility, node->GetVisibilityController() != visibility);
        // A controller that was merely dropped would also differ from the one set above, so the
        // replacement must exist.
        ASSERT_NE(nullptr, node->GetVisibilityController());
        // Only the new handle and the swapped controller count as changes: 2 for version 100, 1
        // for version 200, 0 for 400. The colour and flag repairs add no mark.
        EXPECT_EQ(int(c.newHandle) + int(c.onOffVisibility), load->changedMarks);
    }
}

TEST_F(NodeChunksTest, AllEdgesComesFromTheFlagsOrFromTheOlderChunk)
{
    // All three runs are version 400, so the flag and the chunk id make the difference here, not
    // the version.
    Chunks withNewChunk = OldRun(400, NODE_ALL_EDGES, 0x20);
    withNewChunk.push_back({NODE_ALL_EDGES_CHUNK, {}});
    EXPECT_TRUE(LoadChunks(withNewChunk)->GetAllEdges());

    Chunks newChunkOnly = OldRun(400, 0, 0x20);
    // Without the flag bit the newer chunk has no effect of its own, while the older chunk further
    // down switches the flag on by itself.
    newChunkOnly.push_back({NODE_ALL_EDGES_CHUNK, {}});
    EXPECT_FALSE(LoadChunks(newChunkOnly)->GetAllEdges());

    Chunks older = OldRun(400, 0, 0x20);
    older.push_back({NODE_ALL_EDGES_OLD_CHUNK, {}});
    EXPECT_TRUE(LoadChunks(older)->GetAllEdges());
}

TEST_F(NodeChunksTest, ChunkTwoFourOhThreeIsReadFromItsFirstCopy)
{
    // Version 150 is needed: at 200 the flag came out set for class 0x20 too, and the two copies
    // could not be told apart.
    Chunks chunks = OldRun(150, 0, 0);
    // Index 2 is the object class chunk, behind the version and parent chunks.
    chunks[2].data = Words({0x10, 0x20});
    EXPECT_TRUE(LoadChunks(chunks)->GetRenderFlag15());
    chunks[2].data = Words({0x20, 0x10});
    EXPECT_FALSE(LoadChunks(chunks)->GetRenderFlag15());
}

// ---- the post-load passes ----

TEST_F(NodeChunksTest, ANodeLeftWithoutObjectGetsADummyAndAReport)
{
    const std::vector<BYTE> bytes = SaveRun(NewTestNode("Lost01"));
    const std::string text = GetSceneString(IDS_NODE_LOAD_ERROR);
    {
        SCOPED_TRACE("interactive: a task-modal warning box");
        auto load = Reader(bytes);
        Node* node = LoadRun(*load);
        // The answer must be queued before the passes run, as the box is raised inside
        // RunPostLoad.
        Modal::QueueAnswer(IDOK);
        load->RunPostLoad();
        EXPECT_NE(nullptr, dynamic_cast<DummyObject*>(node->GetObjectField()));
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        ASSERT_EQ(1u, asked.size());
        // The box joins text and name with a space, the log entry below with a colon and a space.
        EXPECT_EQ(lumotest::Widen(text + " Lost01"), asked[0].text);
        EXPECT_EQ(lumotest::Widen(text), asked[0].caption);
        EXPECT_EQ(UINT(MB_TASKMODAL | MB_ICONEXCLAMATION), asked[0].style);
        EXPECT_TRUE(m_log.entries.empty());
    }
    {
        SCOPED_TRACE("batch mode: an error in the log");
        m_preferences.batchMode = TRUE;
        auto load = Reader(bytes);
        Node* node = LoadRun(*load);
        load->RunPostLoad();
        EXPECT_NE(nullptr, dynamic_cast<DummyObject*>(node->GetObjectField()));
        // Also shows that the transcript of the first block was used up when it was taken.
        EXPECT_TRUE(Modal::TakeTranscript().empty());
        ASSERT_EQ(1u, m_log.entries.size());
        EXPECT_EQ(SYSLOG_ERROR, m_log.entries[0].type);
        EXPECT_EQ(text + ": Lost01", m_log.entries[0].text);
    }
}

TEST_F(NodeChunksTest, ANodeWithoutLayerJoinsTheFirstLayer)
{
    LayerManagerInterface* layers = GetLayerManager();
    layers->ResetLayers(0);
    const Chunks run = ChunksIn(SaveRun(NewTestNode("Box01")));
    Node* node = LoadChunks(run);
    EXPECT_EQ(layers->FirstLayer(), node->m_layer);
    // The mark comes from joining the layer, since a version 400 run needs no other repair.
    EXPECT_EQ(1, m_changedMarks);

    // One whose layer the file restored stays on it.
    auto load = Reader(ChunkBytes(run));
    Node* onLayer = LoadRun(*load);
    // A second layer and not the first, so staying on it can be told apart from being put on the
    // first by the passes.
    LayerInterface* own = layers->NewLayer();
    own->AttachNode(onLayer);
    onLayer->ReplaceReference(NODE_REF_OBJECT, new TestObject);
    load->RunPostLoad();
    EXPECT_EQ(own, onLayer->m_layer);
    EXPECT_EQ(0, load->changedMarks);
}

} // namespace
} // namespace scenetest
