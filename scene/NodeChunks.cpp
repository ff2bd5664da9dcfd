// A node's own run of chunks in the scene file: everything but its
// references, which the scene file stores as reference ids itself.
//
// Save writes, in this order, every field little-endian (ids and payloads
// in NodeChunks.h): the version, the parent's reference id with flag word
// A, the name, the user-property text, the object's superclass (twice), the
// object offset (position, rotation, scale), the wire colour, flag word B,
// the reserved pair; then one empty chunk for each of hidden, frozen, box
// mode, backface cull, all edges and the three IK flags that is on; then
// the property records present (word, three words, four words, the two
// task weights, the task axis mask, the bone record as a container of two
// sub-chunks); shortA when not 0; the handle and the vertex colour type.
//
// Load reads whatever of these chunks are there, in any order, and skips
// others.  A damaged run costs no more than its damaged parts: a chunk
// shorter than its payload leaves its field as it was, a parent id that
// names no node (or the node itself, or one of its descendants) hangs the
// node under the load root, and a broken chunk header ends the run with
// what was read so far.  Both repairs are logged.
#include <scene/Layers.h>
#include <scene/Node.h>
#include <scene/NodeChunks.h>
#include <scene/NodeProperties.h>
#include <scene/Scene.h>
#include <scene/SceneStrings.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <modal/ModalQuestion.h>

#include <baskel/Assert.h>
#include <drawsy/UIColors.h>
#include <orvane/ChunkIO.h>
#include <orvane/Log.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/services/Layer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kFlagsNotSaved = NODE_TRAJECTORY_MOTION | NODE_SUBOBJECT | NODE_SELECTED | NODE_SEL_INVERT;
// The superclass id of shapes: files older than kNodeVersionRenderBit15
// render them without render bit 15.
constexpr SClass_ID kNodeChunksShapeSuperClass = 0x10;
// Task-modal, exclamation icon.
constexpr UINT kMissingObjectBoxStyle = MB_TASKMODAL | MB_ICONEXCLAMATION;
constexpr const char kLoadLogTitle[] = "Scene file: node";

// ---- writing ----

// A chunk payload built field by field, little-endian, in place: a node
// writes a few dozen such chunks, and a save many nodes.
class Payload {
  public:
    // The largest payload a node writes: the scale offset's seven floats.
    static constexpr size_t kCapacity = 7 * sizeof(DWORD);

    Payload& Word(DWORD value)
    {
        const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                               static_cast<BYTE>(value >> 24)};
        return Append(bytes);
    }
    Payload& Float(float value)
    {
        DWORD bits = 0;
        static_assert(sizeof(bits) == sizeof(value), "f32 fields");
        std::memcpy(&bits, &value, sizeof(bits));
        return Word(bits);
    }
    Payload& Short(WORD value)
    {
        const BYTE bytes[2] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
        return Append(bytes);
    }
    const BYTE* Data() const { return m_bytes; }
    size_t Size() const { return m_size; }

  private:
    // A field of `count` bytes, a size known here, so that its copy is a
    // move or two rather than a call.
    template <size_t count> Payload& Append(const BYTE (&bytes)[count])
    {
        DbgAssert(m_size + count <= kCapacity);
        if (m_size + count <= kCapacity) {
            std::memcpy(m_bytes + m_size, bytes, count);
            m_size += count;
        }
        return *this;
    }

    BYTE m_bytes[kCapacity] = {};
    size_t m_size = 0;
};

// Writes chunks and remembers the first failure: once a write failed the
// save has failed, whatever the later chunks do.
class NodeChunkWriter {
  public:
    explicit NodeChunkWriter(ISave* isave) : m_isave(isave) {}

    void Data(USHORT id, const Payload& payload) { Keep(WriteBytesChunk(m_isave, id, payload.Data(), payload.Size())); }
    void Flag(USHORT id, bool on)
    {
        if (on)
            Keep(WriteBytesChunk(m_isave, id, nullptr, 0));
    }
    void Text(USHORT id, const char* text)
    {
        m_isave->BeginChunk(id);
        if (text && *text)
            Keep(m_isave->WriteWideFromNarrow(text));
        m_isave->EndChunk();
    }
    void Begin(USHORT id) { m_isave->BeginChunk(id); }
    void End() { m_isave->EndChunk(); }
    IOResult Result() const { return m_result; }

  private:
    void Keep(IOResult result)
    {
        if (m_result == IO_OK && result != IO_OK)
            m_result = IO_ERROR;
    }

    ISave* m_isave;
    IOResult m_result = IO_OK;
};

Payload WordsPayload(const DWORD* words, int count)
{
    Payload payload;
    for (int i = 0; i < count; ++i)
        payload.Word(words[i]);
    return payload;
}

Payload FloatsPayload(const float* values, int count)
{
    Payload payload;
    for (int i = 0; i < count; ++i)
        payload.Float(values[i]);
    return payload;
}

void WritePropertyChunks(NodeChunkWriter& out, BaseNode* node)
{
    AnimPropertyList& list = node->GetPropertyList();
    if (list.FindProperty(NODE_PROP_WORD)) {
        const auto word = reinterpret_cast<UINT_PTR>(node->GetNodeProperty(NODE_PROP_WORD));
        out.Data(NODE_WORD_PROP_CHUNK, Payload().Word(static_cast<DWORD>(word)));
    }
    if (auto* words = static_cast<const DWORD*>(node->GetNodeProperty(NODE_PROP_THREE_WORDS)))
        out.Data(NODE_THREE_WORDS_PROP_CHUNK, WordsPayload(words, 3));
    if (auto* words = static_cast<const DWORD*>(node->GetNodeProperty(NODE_PROP_FOUR_WORDS)))
        out.Data(NODE_FOUR_WORDS_PROP_CHUNK, WordsPayload(words, 4));
    if (auto* weight = FindNodeRecord<TaskWeightData>(list, NODE_PROP_POS_TASK_WEIGHT))
        out.Data(NODE_POS_TASK_WEIGHT_CHUNK, Payload().Float(weight->weight));
    if (auto* weight = FindNodeRecord<TaskWeightData>(list, NODE_PROP_ROT_TASK_WEIGHT))
        out.Data(NODE_ROT_TASK_WEIGHT_CHUNK, Payload().Float(weight->weight));
    if (auto* mask = FindNodeRecord<TaskAxisMaskData>(list, NODE_PROP_TASK_AXIS_MASK))
        out.Data(NODE_TASK_AXIS_MASK_CHUNK, Payload().Word(mask->mask));
    if (auto* bone = FindNodeRecord<BoneData>(list, NODE_PROP_BONE_DATA)) {
        out.Begin(NODE_BONE_CHUNK);
        const Point3& v = bone->boneVector;
        out.Data(NODE_BONE_VECTOR_CHUNK, Payload().Float(v.x).Float(v.y).Float(v.z));
        out.Data(NODE_BONE_FLAGS_CHUNK, Payload().Word(bone->boneFlags));
        out.End();
    }
}

// ---- reading ----

// Reads exactly `count` 32-bit words of the open chunk; false, with `out`
// untouched, when the chunk holds fewer.
bool ReadWords(ILoad* iload, DWORD* out, int count)
{
    std::vector<BYTE> bytes(static_cast<size_t>(count) * 4);
    ULONG got = 0;
    if (iload->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got) != IO_OK || got != bytes.size())
        return false;
    for (int i = 0; i < count; ++i)
        out[i] = ReadU32LE(bytes.data() + 4 * i);
    return true;
}

bool ReadWord(ILoad* iload, DWORD* out)
{
    return ReadWords(iload, out, 1);
}

bool ReadFloats(ILoad* iload, float* out, int count)
{
    std::vector<DWORD> words(static_cast<size_t>(count));
    if (!ReadWords(iload, words.data(), count))
        return false;
    std::memcpy(out, words.data(), words.size() * sizeof(DWORD));
    return true;
}

BaseNode* LoadRootOf(ILoad* iload)
{
    if (BaseNode* root = AsBaseNode(iload->LoadRootNode()))
        return root;
    Scene* scene = GetScene();
    return scene ? scene->GetRootNode() : nullptr;
}

void LogRepair(Node* node, const std::string& what)
{
    const std::string text = "\"" + std::string(node->GetNodeName()) + "\": " + what;
    CoreLogEntry(SYSLOG_WARN, kLoadLogTitle, text.c_str());
}

// Runs after the whole file is read: repairs what older files did not
// store and gives a node left without object a dummy one.
class NodeLoadFixup final : public PostLoadCallback {
  public:
    NodeLoadFixup(Node* node, DWORD version) : m_node(node), m_version(version) {}
    void proc(ILoad* iload) override
    {
        Run(iload);
        delete this;
    }

  private:
    ~NodeLoadFixup() = default;

    void Run(ILoad* iload)
    {
        if (m_version < kNodeVersionHandles) {
            if (Scene* scene = GetScene())
                m_node->m_handle = static_cast<ULONG>(scene->TakeNextCount());
            iload->MarkObsoleteFile();
        }
        if (m_version < kNodeVersionLinkColour && (m_node->m_flags & NODE_DISPLAY_LINKS))
            m_node->SetWireColour(PackedUIColor(kUIColorBones));
        if (m_version < kNodeVersionRenderBit15 && m_node->m_visControl) {
            if (Control* onOff = NewDefaultBoolController()) {
                onOff->Copy(m_node->m_visControl);
                m_node->SetVisibilityController(onOff);
                iload->MarkObsoleteFile();
            }
        }
        if (!m_node->m_object)
            GiveDummyObject();
    }

    static DWORD PackedUIColor(int id)
    {
        const Point3 c = GetUIColor(id);
        auto channel = [](float v) { return static_cast<DWORD>(std::trunc(v * 255.0f + 0.5f)) & 0xFF; };
        return channel(c.x) | channel(c.y) << 8 | channel(c.z) << 16;
    }

    void GiveDummyObject()
    {
        m_node->SetNodeObjectRef(new DummyObject);
        const char* text = GetSceneString(IDS_NODE_LOAD_ERROR);
        const char* name = m_node->GetNodeName();
        if (IsAppBatchMode()) {
            const std::string entry = std::string(text) + ": " + name;
            CoreLogEntry(SYSLOG_ERROR, text, entry.c_str());
            return;
        }
        const std::string message = std::string(text) + " " + name;
        ModalMessageBoxA(nullptr, message.c_str(), text, kMissingObjectBoxStyle);
    }

    Node* m_node;
    DWORD m_version;
};

// A node the file left without layer joins the first layer.
class NodeLayerFixup final : public PostLoadCallback {
  public:
    explicit NodeLayerFixup(Node* node) : m_node(node) {}
    void proc(ILoad* iload) override
    {
        Run(iload);
        delete this;
    }

  private:
    ~NodeLayerFixup() = default;

    void Run(ILoad* iload)
    {
        if (m_node->m_layer)
            return;
        LayerManagerInterface* manager = GetLayerManager();
        LayerInterface* layer = manager ? manager->FirstLayer() : nullptr;
        if (!layer)
            return;
        iload->MarkObsoleteFile();
        layer->AttachNode(m_node);
        const TimeValue t = CmdGetTime();
        layer->SyncNodeA(t, m_node);
        layer->SyncNodeB(t, m_node);
        layer->SyncNodeC(t, m_node);
    }

    Node* m_node;
};

// The state of one node's Load while it walks the chunks.
class NodeChunkReader {
  public:
    NodeChunkReader(Node* node, ILoad* iload) : m_node(node), m_iload(iload) {}

    void ReadRun()
    {
        IOResult opened = IO_OK;
        while ((opened = m_iload->OpenChunk()) == IO_OK) {
            ReadChunk(m_iload->CurrentChunkId());
            m_iload->CloseChunk();
        }
        if (opened != IO_END)
            m_repairs.push_back("a damaged chunk header ended the node's chunks early");
        if (!m_node->m_parent)
            AttachTo(LoadRootOf(m_iload), "no parent was read: attached to the load root");
        for (const std::string& repair : m_repairs)
            LogRepair(m_node, repair);
    }

    DWORD Version() const { return m_version; }

  private:
    void ReadChunk(USHORT id)
    {
        switch (id) {
        case NODE_VERSION_CHUNK:
            ReadWord(m_iload, &m_version);
            break;
        case NODE_PARENT_CHUNK:
            ReadParent();
            break;
        case NODE_NAME_CHUNK:
        case NODE_USER_PROPS_CHUNK:
            ReadText(id);
            break;
        case NODE_OBJECT_CLASS_CHUNK:
            ReadWord(m_iload, &m_savedSuperClass);
            break;
        case NODE_OFFSET_POS_CHUNK:
        case NODE_OFFSET_ROT_CHUNK:
        case NODE_OFFSET_SCALE_CHUNK:
            ReadOffset(id);
            break;
        case NODE_WIRE_COLOUR_CHUNK:
            ReadWord(m_iload, &m_node->m_wireColour);
            break;
        case NODE_FLAGS2_CHUNK:
            ReadFlags2();
            break;
        case NODE_RESERVED_CHUNK:
            ReadReserved();
            break;
        case NODE_SHORT_A_CHUNK:
            ReadShortA();
            break;
        case NODE_HANDLE_CHUNK: {
            DWORD handle = 0;
            if (ReadWord(m_iload, &handle))
                m_node->m_handle = handle;
            break;
        }
        case NODE_VERTEX_COLOR_TYPE_CHUNK: {
            DWORD type = 0;
            if (ReadWord(m_iload, &type))
                m_node->m_vertexColorType = static_cast<int>(type);
            break;
        }
        case NODE_BONE_CHUNK:
            ReadBone();
            break;
        default:
            if (!ApplyFlagChunk(id))
                ReadPropertyChunk(id);
            break;
        }
    }

    void ReadParent()
    {
        DWORD refId = 0;
        if (!ReadWord(m_iload, &refId))
            return;
        const int id = static_cast<int>(refId);
        BaseNode* parent = nullptr;
        if (id >= 0) {
            ReferenceTarget* target = m_iload->ObjectById(id);
            parent = target ? AsBaseNode(dynamic_cast<INode*>(target)) : nullptr;
        }
        if (parent && (parent == m_node || parent->IsDescendantOf(m_node))) {
            AttachTo(LoadRootOf(m_iload), "its parent id " + std::to_string(id) +
                                              " names the node or one below it: attached to the load root");
        } else if (id >= 0 && !parent) {
            AttachTo(LoadRootOf(m_iload),
                     "its parent id " + std::to_string(id) + " names no node: attached to the load root");
        } else {
            AttachTo(parent ? parent : LoadRootOf(m_iload), nullptr);
        }
        ReadWord(m_iload, &m_node->m_flags);
    }

    // Hangs the node under `parent` (once: a second parent chunk moves it).
    void AttachTo(BaseNode* parent, const std::string& repair) { AttachTo(parent, repair.c_str()); }
    void AttachTo(BaseNode* parent, const char* repair)
    {
        if (repair)
            m_repairs.push_back(repair);
        if (!parent || parent == m_node || parent->IsDescendantOf(m_node)) {
            m_repairs.push_back("no load root to attach it to: it has no parent");
            return;
        }
        if (m_node->m_parent == parent)
            return;
        if (m_node->m_parent)
            m_node->m_parent->DetachChild(m_node);
        parent->AddChild(m_node, -1);
    }

    void ReadText(USHORT id)
    {
        char* text = nullptr;
        if (m_iload->ReadWideAsNarrow(&text) != IO_OK || !text)
            return;
        if (id == NODE_NAME_CHUNK)
            m_node->SetNodeNameRaw(text);
        else
            m_node->m_userProps = text;
    }

    void ReadOffset(USHORT id)
    {
        float values[Node::kOffsetFloats] = {};
        switch (id) {
        case NODE_OFFSET_POS_CHUNK:
            if (ReadFloats(m_iload, values, 3))
                m_node->objectOffsetPosition = Point3(values[0], values[1], values[2]);
            break;
        case NODE_OFFSET_ROT_CHUNK:
            if (ReadFloats(m_iload, values, 4))
                m_node->objectOffsetRotation = Quat(values[0], values[1], values[2], values[3]);
            break;
        default:
            if (ReadFloats(m_iload, values, 7)) {
                m_node->objectOffsetScale = ScaleValue(Point3(values[0], values[1], values[2]),
                                                       Quat(values[3], values[4], values[5], values[6]));
            }
            break;
        }
    }

    void ReadFlags2()
    {
        DWORD flags2 = 0;
        if (!ReadWord(m_iload, &flags2))
            return;
        if (m_version < kNodeVersionRenderBit15) {
            if (m_savedSuperClass == kNodeChunksShapeSuperClass)
                flags2 |= NODE2_RENDER15;
            else
                flags2 &= ~NODE2_RENDER15;
        }
        if (m_version < kNodeVersionHandles)
            flags2 |= NODE2_ATMOSPHERICS;
        m_node->m_flags2 = flags2;
    }

    void ReadReserved()
    {
        DWORD pair[2] = {};
        if (!ReadWords(m_iload, pair, 2))
            return;
        m_node->m_reserved[0] = static_cast<int>(pair[0]);
        m_node->m_reserved[1] = static_cast<int>(pair[1]);
    }

    void ReadShortA()
    {
        BYTE bytes[2] = {};
        ULONG got = 0;
        if (m_iload->Read(bytes, sizeof(bytes), &got) == IO_OK && got == sizeof(bytes))
            m_node->m_shortA = static_cast<WORD>(bytes[0] | bytes[1] << 8);
    }

    // The empty chunks: each calls the setter, so hiding and freezing
    // broadcast their notices during the load.
    bool ApplyFlagChunk(USHORT id)
    {
        switch (id) {
        case NODE_HIDDEN_CHUNK:
            m_node->SetNodeHidden(TRUE);
            return true;
        case NODE_FROZEN_CHUNK:
            m_node->SetNodeFrozen(TRUE);
            return true;
        case NODE_BOX_MODE_CHUNK:
            m_node->SetDisplayAsBox(TRUE);
            return true;
        case NODE_BACKCULL_CHUNK:
            m_node->SetBackfaceCull(TRUE);
            return true;
        case NODE_ALL_EDGES_OLD_CHUNK:
            m_node->SetAllEdges(TRUE);
            return true;
        case NODE_IK_BIND_ORIENT_CHUNK:
            m_node->SetIKBindOrientation(TRUE);
            return true;
        case NODE_IK_BIND_POS_CHUNK:
            m_node->SetIKBindPosition(TRUE);
            return true;
        case NODE_IK_TERMINATOR_CHUNK:
            m_node->SetIKTerminator(TRUE);
            return true;
        default:
            return false;
        }
    }

    void ReadPropertyChunk(USHORT id)
    {
        DWORD words[4] = {0, 0, 0, 0};
        switch (id) {
        case NODE_WORD_PROP_CHUNK:
            if (ReadWords(m_iload, words, 1))
                m_node->SetNodeProperty(NODE_PROP_WORD, words);
            break;
        case NODE_THREE_WORDS_PROP_CHUNK:
            if (ReadWords(m_iload, words, 3))
                m_node->SetNodeProperty(NODE_PROP_THREE_WORDS, words);
            break;
        case NODE_FOUR_WORDS_PROP_CHUNK:
            if (ReadWords(m_iload, words, 4))
                m_node->SetNodeProperty(NODE_PROP_FOUR_WORDS, words);
            break;
        case NODE_POS_TASK_WEIGHT_CHUNK:
        case NODE_ROT_TASK_WEIGHT_CHUNK: {
            float weight = 0.0f;
            if (ReadFloats(m_iload, &weight, 1))
                SetTaskWeight(id == NODE_POS_TASK_WEIGHT_CHUNK ? NODE_PROP_POS_TASK_WEIGHT : NODE_PROP_ROT_TASK_WEIGHT,
                              weight);
            break;
        }
        case NODE_TASK_AXIS_MASK_CHUNK:
            if (ReadWords(m_iload, words, 1))
                SetTaskAxisMask(words[0]);
            break;
        default:
            break;
        }
    }

    // The node's record of the id, made and appended when missing (or when
    // a record of another class holds the id).
    template <class R, class Make> R* RecordOf(DWORD id, Make make)
    {
        AnimPropertyList& list = m_node->GetPropertyList();
        if (R* record = FindNodeRecord<R>(list, id))
            return record;
        list.Remove(id);
        R* record = make();
        list.Append(record);
        return record;
    }

    void SetTaskWeight(DWORD id, float weight)
    {
        RecordOf<TaskWeightData>(id, [id] { return new TaskWeightData(id); })->weight = weight;
    }

    void SetTaskAxisMask(DWORD mask)
    {
        RecordOf<TaskAxisMaskData>(NODE_PROP_TASK_AXIS_MASK, [] { return new TaskAxisMaskData; })->mask = mask;
    }

    // A second bone chunk (a damaged file) starts from the record the
    // first one made, so its short sub-chunks change nothing.
    void ReadBone()
    {
        BoneData read;
        if (BoneData* had = FindNodeRecord<BoneData>(m_node->GetPropertyList(), NODE_PROP_BONE_DATA)) {
            read.boneVector = had->boneVector;
            read.boneFlags = had->boneFlags;
        }
        IOResult opened = IO_OK;
        while ((opened = m_iload->OpenChunk()) == IO_OK) {
            DWORD words[3] = {};
            switch (m_iload->CurrentChunkId()) {
            case NODE_BONE_VECTOR_CHUNK:
                if (ReadWords(m_iload, words, 3))
                    std::memcpy(&read.boneVector, words, sizeof(words));
                break;
            case NODE_BONE_FLAGS_CHUNK:
                if (ReadWord(m_iload, words))
                    read.boneFlags = words[0];
                break;
            default:
                break;
            }
            m_iload->CloseChunk();
        }
        if (opened != IO_END)
            m_repairs.push_back("a damaged chunk header ended its bone record early");
        BoneData* bone = RecordOf<BoneData>(NODE_PROP_BONE_DATA, [] { return new BoneData; });
        bone->boneVector = read.boneVector;
        bone->boneFlags = read.boneFlags;
    }

    Node* m_node;
    ILoad* m_iload;
    DWORD m_version = kNodeFileVersionOldest;
    // What the version-below-200 rule of flag word B reads when the file
    // has no object class chunk: not a shape.
    DWORD m_savedSuperClass = 0;
    std::vector<std::string> m_repairs;
};

} // namespace

int Node::Save(ISave* isave)
{
    NodeChunkWriter out(isave);
    const int parentId = m_parent ? isave->RefIdOf(m_parent) : -1;
    AnimPropertyList& list = GetPropertyList();
    DWORD savedFlags = m_flags & ~kFlagsNotSaved;
    if (FindNodeRecord<BoneData>(list, NODE_PROP_BONE_DATA))
        savedFlags |= kNodeFlagSavedBone;
    else
        savedFlags &= ~kNodeFlagSavedBone;
    const DWORD superClass = static_cast<DWORD>(GetNodeObjectSuperClass());
    float offset[kOffsetFloats];
    GetObjectOffsetBlock(offset);

    out.Data(NODE_VERSION_CHUNK, Payload().Word(kNodeFileVersion));
    out.Data(NODE_PARENT_CHUNK, Payload().Word(static_cast<DWORD>(parentId)).Word(savedFlags));
    out.Text(NODE_NAME_CHUNK, m_name.data());
    out.Text(NODE_USER_PROPS_CHUNK, m_userProps.data());
    out.Data(NODE_OBJECT_CLASS_CHUNK, Payload().Word(superClass).Word(superClass));
    out.Data(NODE_OFFSET_POS_CHUNK, FloatsPayload(offset, 3));
    out.Data(NODE_OFFSET_ROT_CHUNK, FloatsPayload(offset + 3, 4));
    out.Data(NODE_OFFSET_SCALE_CHUNK, FloatsPayload(offset + 7, 7));
    out.Data(NODE_WIRE_COLOUR_CHUNK, Payload().Word(m_wireColour));
    out.Data(NODE_FLAGS2_CHUNK, Payload().Word(m_flags2));
    out.Data(NODE_RESERVED_CHUNK,
             Payload().Word(static_cast<DWORD>(m_reserved[0])).Word(static_cast<DWORD>(m_reserved[1])));
    out.Flag(NODE_HIDDEN_CHUNK, (m_flags & NODE_HIDDEN) != 0);
    out.Flag(NODE_FROZEN_CHUNK, IsNodeFrozen() != FALSE);
    out.Flag(NODE_BOX_MODE_CHUNK, (m_flags & NODE_BOX_MODE) != 0);
    out.Flag(NODE_BACKCULL_CHUNK, (m_flags & NODE_BACKCULL) != 0);
    out.Flag(NODE_ALL_EDGES_CHUNK, (m_flags & NODE_ALL_EDGES) != 0);
    out.Flag(NODE_IK_TERMINATOR_CHUNK, GetIKTerminator() != FALSE);
    out.Flag(NODE_IK_BIND_POS_CHUNK, GetIKBindPosition() != FALSE);
    out.Flag(NODE_IK_BIND_ORIENT_CHUNK, GetIKBindOrientation() != FALSE);
    WritePropertyChunks(out, this);
    if (m_shortA != 0)
        out.Data(NODE_SHORT_A_CHUNK, Payload().Short(m_shortA));
    out.Data(NODE_HANDLE_CHUNK, Payload().Word(m_handle));
    out.Data(NODE_VERTEX_COLOR_TYPE_CHUNK, Payload().Word(static_cast<DWORD>(m_vertexColorType)));
    return out.Result();
}

int Node::Load(ILoad* iload)
{
    m_nodeTMValid.SetEmpty();
    NodeChunkReader reader(this, iload);
    reader.ReadRun();
    iload->AddPostLoadCallback(new NodeLoadFixup(this, reader.Version()));
    iload->AddPostLoadCallback(new NodeLayerFixup(this));
    return IO_OK;
}
