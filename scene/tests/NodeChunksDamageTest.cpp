// A node's chunks from damaged files: short chunks, parents that cannot be
// the node's, broken headers and many random damages.  Each must load
// without crashing, keep what it could read and leave the node in the tree.
#include "NodeChunkFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace scenetest {
namespace {

// The fields and records a node's chunks carry, for comparing loads.
struct NodeSnapshot {
    BaseNode* parent = nullptr;
    DWORD flags = 0;
    DWORD flags2 = 0;
    std::string name;
    std::string userProps;
    std::vector<float> offset;
    DWORD wireColour = 0;
    int reserved[2] = {0, 0};
    WORD shortA = 0;
    ULONG handle = 0;
    int vertexColorType = 0;
    std::vector<DWORD> words;

    // The node must carry all seven property records. The records found in its list are
    // dereferenced without a null check, so a snapshot suits nodes loaded from FullRun and not a
    // plain one.
    explicit NodeSnapshot(Node* node)
        : parent(node->m_parent), flags(node->m_flags), flags2(node->m_flags2), name(node->GetNodeName()),
          userProps(node->m_userProps.data()), offset(Node::kOffsetFloats),
          wireColour(node->m_wireColour), reserved{node->m_reserved[0], node->m_reserved[1]}, shortA(node->m_shortA),
          handle(node->m_handle), vertexColorType(node->m_vertexColorType)
    {
        // The offset vector was sized to kOffsetFloats in the initialiser list, because this call
        // writes straight into its buffer.
        node->GetObjectOffsetBlock(offset.data());
        // This property comes back as the value itself, packed in the returned pointer. The two
        // properties below come back as pointers to three and four words.
        words.push_back(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(node->GetNodeProperty(NODE_PROP_WORD))));
        auto* three = static_cast<DWORD*>(node->GetNodeProperty(NODE_PROP_THREE_WORDS));
        words.insert(words.end(), three, three + 3);
        auto* four = static_cast<DWORD*>(node->GetNodeProperty(NODE_PROP_FOUR_WORDS));
        words.insert(words.end(), four, four + 4);
        const AnimPropertyList& list = node->GetPropertyList();
        for (DWORD id : {NODE_PROP_POS_TASK_WEIGHT, NODE_PROP_ROT_TASK_WEIGHT}) {
            // Weights are kept as their bit patterns, so the comparison is exact and a NaN read
            // twice from the same bytes still compares equal.
            float weight = FindNodeRecord<TaskWeightData>(list, id)->weight;
            DWORD bits = 0;
            std::memcpy(&bits, &weight, sizeof(bits));
            words.push_back(bits);
        }
        words.push_back(FindNodeRecord<TaskAxisMaskData>(list, NODE_PROP_TASK_AXIS_MASK)->mask);
        const BoneData* bone = FindNodeRecord<BoneData>(list, NODE_PROP_BONE_DATA);
        // The bone vector goes in as three raw words for the same reason, which relies on its
        // three floats lying side by side.
        DWORD vector[3] = {};
        std::memcpy(vector, &bone->boneVector, sizeof(vector));
        words.insert(words.end(), vector, vector + 3);
        words.push_back(bone->boneFlags);
    }

    bool operator==(const NodeSnapshot& o) const
    {
        // The parent is compared as a pointer, so two loads match only if both nodes hang under
        // the same node object. The handle can be compared because a version 400 run keeps the
        // stored one.
        return parent == o.parent && flags == o.flags && flags2 == o.flags2 && name == o.name &&
               userProps == o.userProps && offset == o.offset && wireColour == o.wireColour &&
               reserved[0] == o.reserved[0] && reserved[1] == o.reserved[1] && shortA == o.shortA &&
               handle == o.handle && vertexColorType == o.vertexColorType && words == o.words;
    }
};

// A run with every chunk a node can carry, its records included.
Chunks FullRun()
{
    // The parent id 0 means something only if the reader maps it, as LoadFull does. Names and
    // properties are UTF-16 little-endian without a terminator, so "Box" takes six bytes. The bone
    // chunk holds a nested run of two chunks.
    return {
        {NODE_VERSION_CHUNK, Words({400})},
        {NODE_PARENT_CHUNK, Words({0, 0x00400000})},
        {NODE_NAME_CHUNK, {'B', 0, 'o', 0, 'x', 0}},
        {NODE_USER_PROPS_CHUNK, {'a', 0, '=', 0, '1', 0}},
        {NODE_OBJECT_CLASS_CHUNK, Words({0x10, 0x10})},
        {NODE_OFFSET_POS_CHUNK, Floats({1, 2, 3})},
        {NODE_OFFSET_ROT_CHUNK, Floats({0, 0, 0.6f, 0.8f})},
        {NODE_OFFSET_SCALE_CHUNK, Floats({2, 2, 2, 0, 0, 0, 1})},
        {NODE_WIRE_COLOUR_CHUNK, Words({0x00112233})},
        {NODE_FLAGS2_CHUNK, Words({0x0B00D601})},
        {NODE_RESERVED_CHUNK, Words({5, 6})},
        {NODE_WORD_PROP_CHUNK, Words({9})},
        {NODE_THREE_WORDS_PROP_CHUNK, Words({1, 2, 3})},
        {NODE_FOUR_WORDS_PROP_CHUNK, Words({4, 5, 6, 7})},
        {NODE_POS_TASK_WEIGHT_CHUNK, Floats({0.5f})},
        {NODE_ROT_TASK_WEIGHT_CHUNK, Floats({0.25f})},
        {NODE_TASK_AXIS_MASK_CHUNK, Words({0x11})},
        {NODE_BONE_CHUNK,
         ChunkBytes({{NODE_BONE_VECTOR_CHUNK, Floats({1, 0, 0})}, {NODE_BONE_FLAGS_CHUNK, Words({3})}})},
        {NODE_SHORT_A_CHUNK, {0x22, 0x11}},
        {NODE_HANDLE_CHUNK, Words({4321})},
        {NODE_VERTEX_COLOR_TYPE_CHUNK, Words({3})},
    };
}

class NodeChunksDamageTest : public NodeChunkFixture {
  protected:
    // Loads the full run followed by `extra`. A chunk in `extra` whose id is already in the run is
    // thus a second copy, read after the good one has set its field.
    Node* LoadFull(const Chunks& extra = {})
    {
        Chunks chunks = FullRun();
        chunks.insert(chunks.end(), extra.begin(), extra.end());
        auto load = Reader(ChunkBytes(chunks));
        // Id 0 is the parent id stored in FullRun.
        load->objects[0] = m_root;
        Node* node = LoadRun(*load);
        // The object has to be there before the post-load passes, which would otherwise put in a
        // dummy object and report the node.
        node->ReplaceReference(NODE_REF_OBJECT, new TestObject);
        load->RunPostLoad();
        return node;
    }

    // How often the node is listed among the children of any node below
    // `under` (1 in a sound tree).
    static int TimesListed(BaseNode* under, BaseNode* node)
    {
        // Walks depth first and adds one for each child slot that holds the node, so a node listed
        // twice counts 2 and a detached one 0. `under` itself is not counted. A cycle below it
        // would make the recursion endless.
        int count = 0;
        for (int i = 0; i < under->m_children.Count(); ++i)
            count += (under->m_children[i] == node) + TimesListed(under->m_children[i], node);
        return count;
    }
};

TEST_F(NodeChunksDamageTest, AShortChunkAfterAGoodOneChangesNothing)
{
    const NodeSnapshot good(LoadFull());
    // One chunk is damaged per load, as a second copy behind the complete run, so a difference in
    // the snapshot points to the chunk named in the trace.
    for (const Chunk& chunk : FullRun()) {
        if (chunk.id == NODE_VERSION_CHUNK || chunk.id == NODE_OBJECT_CLASS_CHUNK)
            continue; // no field of their own
        const bool text = chunk.id == NODE_NAME_CHUNK || chunk.id == NODE_USER_PROPS_CHUNK;
        std::vector<BYTE> shorter = chunk.data;
        // The bone payload is a run of its own, so the inner chunks are shortened: 8 of the
        // vector's 12 bytes and 3 of the flags' 4. The sevens differ from the good vector (1, 0,
        // 0), so a partly stored vector would show.
        if (chunk.id == NODE_BONE_CHUNK)
            shorter = ChunkBytes({{NODE_BONE_VECTOR_CHUNK, Floats({7, 7})}, {NODE_BONE_FLAGS_CHUNK, {1, 2, 3}}});
        else if (text)
            shorter = {'X', 0, 'Y'}; // half a UTF-16 unit at the end
        else
            shorter.pop_back();
        SCOPED_TRACE(testing::Message() << "chunk " << chunk.id << ", " << shorter.size() << " bytes");
        // The text case expects the old name to stay: reading the whole unit and dropping the odd
        // byte would give "X" and fail here.
        EXPECT_TRUE(good == NodeSnapshot(LoadFull({{chunk.id, shorter}})));
        // An empty text chunk is a good empty text; any other empty chunk
        // is short.
        if (!text) {
            EXPECT_TRUE(good == NodeSnapshot(LoadFull({{chunk.id, {}}})));
        }
    }
}

TEST_F(NodeChunksDamageTest, AParentThatCannotBeTheNodesHangsItUnderTheLoadRoot)
{
    struct Case {
        const char* what;
        // The id written to the parent chunk, looked up in the reader's object table below. 9 is
        // missing from that table, and -1 is stored as 0xFFFFFFFF.
        int parentId;
        bool toOther; // else to the load root
        // -1 is a regular way to say "no parent", so it falls back to the load root without a
        // warning. The other fallbacks are logged.
        bool logged;
    };
    const Case cases[] = {
        {"another node", 2, true, false},    {"no parent (-1)", -1, false, false},
        {"no object", 9, false, true},       {"an object that is not a node", 3, false, true},
        {"the node itself", 4, false, true}, {"one of its children", 5, false, true},
        {"a grandchild", 6, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is shared by all cases, and the count below is per case.
        m_log.entries.clear();
        Node* other = NewTestNode("Other");
        // Made by hand instead of by LoadRun, because the node and its children must exist before
        // Load for their ids to resolve to them.
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(TRUE));
        Node* child = NewTestNode("Child", node);
        Node* grandchild = NewTestNode("Grandchild", child);
        auto load = Reader(
            ChunkBytes({{NODE_PARENT_CHUNK, Words({static_cast<DWORD>(c.parentId), 0})}, {NODE_NAME_CHUNK, {'N', 0}}}));
        load->objects = {{2, other}, {3, NewDefaultFloatController()}, {4, node}, {5, child}, {6, grandchild}};
        EXPECT_EQ(IO_OK, node->Load(load.get()));

        // `other` hangs under m_root itself, so the count from m_root finds the node in both
        // outcomes.
        EXPECT_EQ(c.toOther ? static_cast<BaseNode*>(other) : m_root, node->m_parent);
        EXPECT_EQ(1, TimesListed(m_root, node));
        // Refusing a descendant as parent must leave the links below the node as they were.
        EXPECT_EQ(child, grandchild->m_parent);
        EXPECT_EQ(node, child->m_parent);
        // An ASSERT, since the first entry is read below.
        ASSERT_EQ(c.logged ? 1u : 0u, m_log.entries.size());
        if (c.logged) {
            EXPECT_EQ(SYSLOG_WARN, m_log.entries[0].type);
            // The name chunk follows the parent chunk in the run, so the warning can quote "N"
            // only if it is written after the name has been read.
            EXPECT_NE(std::string::npos, m_log.entries[0].text.find("\"N\""));
            EXPECT_NE(std::string::npos, m_log.entries[0].text.find(std::to_string(c.parentId)));
        }
    }
}

TEST_F(NodeChunksDamageTest, ARunWithoutParentOrWithTwoLeavesTheNodeUnderOneParent)
{
    // With no parent chunk the node still ends under the load root, but unlike a stored -1 this is
    // logged.
    Node* node = LoadChunks({{NODE_NAME_CHUNK, {'N', 0}}});
    EXPECT_EQ(m_root, node->m_parent);
    EXPECT_EQ(1, TimesListed(m_root, node));
    ASSERT_EQ(1u, m_log.entries.size());

    Node* first = NewTestNode("First");
    Node* second = NewTestNode("Second");
    // The later parent chunk wins, and the move must also take the node out of the first parent's
    // child list.
    auto load = Reader(ChunkBytes({{NODE_PARENT_CHUNK, Words({1, 0})}, {NODE_PARENT_CHUNK, Words({2, 0})}}));
    load->objects = {{1, first}, {2, second}};
    Node* moved = LoadRun(*load);
    EXPECT_EQ(second, moved->m_parent);
    EXPECT_EQ(0, first->NumChildren());
    EXPECT_EQ(1, TimesListed(m_root, moved));
}

TEST_F(NodeChunksDamageTest, ABrokenHeaderEndsTheRunAndKeepsWhatWasRead)
{
    std::vector<BYTE> bytes = ChunkBytes(
        {{NODE_PARENT_CHUNK, Words({static_cast<DWORD>(-1), 0})}, {NODE_WIRE_COLOUR_CHUNK, Words({0x00445566})}});
    // Two bytes of id and four of length, little-endian: the length says 3, but the header alone
    // takes 6 bytes. The reader cannot tell where the next chunk starts.
    const std::vector<BYTE> broken = {0x74, 0x09, 3, 0, 0, 0}; // a length below the header's own
    bytes.insert(bytes.end(), broken.begin(), broken.end());
    // A sound chunk behind the broken header. The handle of 0 below shows that it is not reached.
    AppendChunk(bytes, NODE_HANDLE_CHUNK, Words({99}));
    auto load = Reader(bytes);
    Node* node = LoadRun(*load);

    EXPECT_EQ(0x00445566u, node->GetWireColour());
    EXPECT_EQ(0u, node->GetNodeHandle());
    EXPECT_EQ(m_root, node->m_parent);
    // Both post-load passes must be registered even though the run ended early.
    EXPECT_EQ(2, load->PendingCallbacks());
    ASSERT_EQ(1u, m_log.entries.size());
    EXPECT_NE(std::string::npos, m_log.entries[0].text.find("header"));
    node->ReplaceReference(NODE_REF_OBJECT, new TestObject);
    load->RunPostLoad();
}

TEST_F(NodeChunksDamageTest, UnknownChunksAreSkipped)
{
    const NodeSnapshot good(LoadFull());
    // The three extra ids come with and without payload. The snapshot includes both flag words, so
    // a chunk that touched a flag would show.
    EXPECT_TRUE(good == NodeSnapshot(LoadFull({{0x1234, Words({1, 2, 3})}, {NODE_ALL_EDGES_CHUNK, {}}, {0, {}}})));
    EXPECT_TRUE(m_log.entries.empty());
}

// Every truncation of a full run and seeded byte flips of it: each loads,
// keeps the node in the tree exactly once and leaves two post-load passes.
TEST_F(NodeChunksDamageTest, RandomDamageNeverBreaksTheLoad)
{
    const std::vector<BYTE> good = ChunkBytes(FullRun());
    std::vector<std::vector<BYTE>> damaged;
    // Lengths run from 0, the empty file, to one byte short of the full run.
    for (size_t length = 0; length < good.size(); ++length)
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    // The fixed seed makes a failing copy repeatable. The standard fixes the engine's sequence but
    // not that of the distributions, so another standard library may give other copies.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<size_t> at(0, good.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 300; ++i) {
        std::vector<BYTE> bytes = good;
        // One to four writes: copy 0 gets 1, copy 3 gets 4, copy 4 gets 1 again. A write may hit
        // the same place twice or store the byte already there.
        for (int flips = 1 + i % 4; flips > 0; --flips)
            bytes[at(random)] = static_cast<BYTE>(byte(random));
        damaged.push_back(bytes);
    }
    // An index below good.size() is the length of the truncated copy. Above that, subtract
    // good.size() to get the number of the random copy.
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "damaged copy " << i);
        auto load = Reader(damaged[i]);
        load->objects[0] = m_root;
        Node* node = LoadRun(*load);
        // The parent under id 0 and the load root are both m_root, so the node belongs below it
        // whether or not the parent chunk survived.
        EXPECT_EQ(1, TimesListed(m_root, node));
        EXPECT_EQ(2, load->PendingCallbacks());
        node->ReplaceReference(NODE_REF_OBJECT, new TestObject);
        load->RunPostLoad();
    }
}

} // namespace
} // namespace scenetest
