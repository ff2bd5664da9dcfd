// One layer: its settings, its nodes, its chunks in the scene file.
#include <scene/Layers.h>

#include <scene/BaseNode.h>
#include <services/AppShellServices.h>
#include <services/SelectServices.h>

#include <orvane/ChunkIO.h>
#include <orvane/SceneFile.h>

#include <cstring>
#include <vector>

// A layer keeps its own settings but no list of nodes: membership is the node's reference to the
// layer, and LayerNodes works it out from the dependents. AttachNode changes that reference, with
// an undo step when the node leaves another layer. Save writes the settings as small chunks and
// Load passes each one to LayerChunkReader, which writes straight into the layer's fields. Load
// then queues LayerPostLoad, which settles the layer's place in the manager once the nodes'
// references exist.
const Class_ID kBaseLayerClassID(0x7E9858FE, 0x1DBA1DF0);

namespace {

constexpr DWORD kLayerChunkVersionValue = 1;
constexpr DWORD kLayerBackfaceOnCreate = 0x00800000;
// The display-mode bits and the display-level bits they stand for.
constexpr DWORD kLayerModeBox = 0x1;
constexpr DWORD kLayerModeWire = 0x2;
constexpr DWORD kLayerModeShaded = 0x4;
constexpr DWORD kLevelBoxSet = 0x2001;
constexpr DWORD kLevelBoxClear = 0x0A;
constexpr DWORD kLevelWireSet = 0x11;
constexpr DWORD kLevelWireClear = 0x200A;
constexpr DWORD kLevelShadedSet = 0x3A;
constexpr DWORD kLevelWireframeBit = 0x01;
constexpr DWORD kLevelShadedFaceted = 0x04;
constexpr DWORD kLevelShadedZ = 0x20;
constexpr DWORD kLevelShadedClear = 0x2001;
constexpr DWORD kLevelLimitsWireClear = 0x0A;
constexpr DWORD kLevelLimitsShadedClear = 0x01;
// The values chunk: two floats and a byte.
constexpr size_t kLayerValuesSize = 9;

// Does nothing once `result` holds a failure, so Save can call it in a row and still return the
// first error.
void PutU32(ISave* isave, USHORT id, DWORD value, IOResult& result)
{
    if (result == IO_OK)
        result = WriteBytesChunk(isave, id, &value, sizeof value);
}

bool TakeU32(const std::vector<BYTE>& body, DWORD& out)
{
    // A longer body is accepted and its extra bytes ignored; a short one leaves `out` as it was.
    if (body.size() < sizeof(DWORD))
        return false;
    out = ReadU32LE(body.data());
    return true;
}

// Reads the run of a layer's chunks into it.
class LayerChunkReader {
  public:
    // The words are the colour, display flags, display mode and render
    // flags, in that order.
    LayerChunkReader(CStr& name, DWORD* const words[4], float& f1, float& f2, BYTE& flag)
        : m_name(name), m_f1(f1), m_f2(f2), m_flag(flag)
    {
        // Only the pointers are copied, so the layer's fields must outlive the reader but the
        // caller's array need not.
        for (int i = 0; i < 4; ++i)
            m_words[i] = words[i];
    }
    bool Take(USHORT id, const std::vector<BYTE>& body)
    {
        switch (id) {
        case kLayerChunkVersion:
            // The version number is not looked at; the chunk is merely accepted.
            return true;
        case kLayerChunkName:
            // The stored name carries no terminator. std::string supplies one, and a zero byte
            // inside the body would end the name early.
            m_name = std::string(body.begin(), body.end()).c_str();
            return true;
        case kLayerChunkColor:
            return TakeU32(body, *m_words[0]);
        case kLayerChunkDisplay:
            return TakeU32(body, *m_words[1]);
        case kLayerChunkMode:
            return TakeU32(body, *m_words[2]);
        case kLayerChunkRender:
            return TakeU32(body, *m_words[3]);
        case kLayerChunkValues:
            if (body.size() < kLayerValuesSize)
                return false;
            // The floats sit at bytes 0 and 4 and the flag at byte 8. Copying the bytes avoids
            // reading a float through a byte pointer.
            std::memcpy(&m_f1, body.data(), sizeof(float));
            std::memcpy(&m_f2, body.data() + sizeof(float), sizeof(float));
            m_flag = body[2 * sizeof(float)];
            return true;
        default:
            // An unknown chunk is skipped rather than refused, so extra chunks do not stop the
            // load.
            return true;
        }
    }

  private:
    CStr& m_name;
    DWORD* m_words[4];
    float& m_f1;
    float& m_f2;
    BYTE& m_flag;
};

// After the whole file is read: a layer that came with merged nodes joins
// the manager, or dissolves into the layer of its name already there.
class LayerPostLoad final : public PostLoadCallback {
  public:
    explicit LayerPostLoad(BaseLayer* layer) : m_layer(layer) {}
    void proc(ILoad*) override
    {
        Run();
        // The callback owns itself and must come from new; nothing may touch it after this line.
        // The private destructor keeps it off the stack.
        delete this;
    }

  private:
    ~LayerPostLoad() = default;
    void Run();

    BaseLayer* m_layer;
};

void LayerPostLoad::Run()
{
    LayerManagerInterface* manager = GetLayerManager();
    if (!manager)
        return;
    // A layer the manager already refers to came in with its own scene and needs no placing. The
    // cast makes both sides of the comparison pointers to the same base class.
    for (int i = 0; i < m_layer->NumDependents(); ++i)
        if (m_layer->GetDependent(i) == static_cast<ReferenceMaker*>(manager))
            return;
    // For a layer that is not null, this fails only when the name is taken, which leads to the
    // merge below.
    if (manager->InsertLayer(m_layer))
        return;
    LayerInterface* existing = manager->LayerByName(m_layer->LayerName());
    if (!existing || existing == m_layer)
        return;
    // The node's reference goes properly (hold suspended), so the loaded
    // layer no longer lists it before the node joins the existing layer.
    Tab<BaseNode*> nodes = m_layer->LayerNodes();
    m_layer->SetAFlag(A_LOCK_TARGET);
    for (int i = 0; i < nodes.Count(); ++i) {
        theHold.Suspend();
        nodes[i]->DeleteReference(NODE_REF_LAYER);
        theHold.Resume();
        // With its old reference gone, the node has no layer and takes AttachNode's first branch,
        // which records no undo step.
        existing->AttachNode(nodes[i]);
    }
    m_layer->ClearAFlag(A_LOCK_TARGET);
    m_layer->DeleteMe();
}

} // namespace

// A null name becomes "0", so the layer has a name to be looked up by.
BaseLayer::BaseLayer(const char* name) : m_name(name ? name : "0")
{
    if (GetBackcullOnCreatePref())
        m_displayFlags = kLayerBackfaceOnCreate;
}

// The result is null, so a caller gets no second layer from cloning.
RefTargetHandle BaseLayer::Clone(RemapDir& remap)
{
    BaseClone(this, nullptr, remap);
    return nullptr;
}

Tab<BaseNode*> BaseLayer::LayerNodes()
{
    Tab<BaseNode*> nodes;
    for (int i = 0; i < NumDependents(); ++i) {
        ReferenceMaker* maker = GetDependent(i);
        // Dependents need not be nodes: the manager refers to its layers too, so they are filtered
        // by class before the cast.
        if (!maker || maker->SuperClassID() != NODE_CLASS_ID)
            continue;
        if (BaseNode* node = dynamic_cast<BaseNode*>(maker))
            nodes.Append(1, &node);
    }
    return nodes;
}

BOOL BaseLayer::HasNodes()
{
    return LayerNodes().Count() > 0;
}

// Returns TRUE on every path, even for an object that is not a BaseNode, so the result does not
// tell whether anything was attached.
BOOL BaseLayer::AttachNode(INode* inode)
{
    BaseNode* node = dynamic_cast<BaseNode*>(inode);
    if (!node)
        return TRUE;
    if (!node->m_layer) {
        node->MakeRefByID(FOREVER, NODE_REF_LAYER, this);
        return TRUE;
    }
    // Leaving here keeps a node that stays in its layer from adding an empty undo step.
    if (node->m_layer == this)
        return TRUE;
    // A caller's open hold keeps its own step: only a hold begun here is
    // accepted here.
    const bool began = !theHold.Holding();
    if (began)
        theHold.Begin();
    // The restore record goes in before the reference changes, while the node still has its old
    // layer.
    theHold.Put(new LayerChangeRestore);
    node->ReplaceReference(NODE_REF_LAYER, this);
    if (began)
        theHold.Accept("Change Layers");
    return TRUE;
}

// Nodes are recoloured once, here; AttachNode does not pass the colour to a node that joins later.
void BaseLayer::SetLayerColor(DWORD color)
{
    m_wireColor = color;
    Tab<BaseNode*> nodes = LayerNodes();
    for (int i = 0; i < nodes.Count(); ++i)
        nodes[i]->SetWireColour(color);
}

// The value is held in two bits of which at most one is set here: 1 sets the first, 2 the second,
// and any other number clears both and reads back as 0.
void BaseLayer::SetThreeWayValue(int value)
{
    SetRenderBit(kLayerThreeWayOne, value == 1);
    SetRenderBit(kLayerThreeWayTwo, value == 2);
}

int BaseLayer::ThreeWayValue()
{
    if (m_renderFlags & kLayerThreeWayOne)
        return 1;
    return (m_renderFlags & kLayerThreeWayTwo) ? 2 : 0;
}

// Each mode bit clears some level bits and sets others, in the order box, wire, shaded, so a later
// mode overrides an earlier one. In shaded mode with limits 0x01, w goes from 0x3B to 0x1F and
// ends as 0x1E; with limits 0 it ends as 0x3A.
DWORD BaseLayer::ApplyDisplayMode(DWORD limits)
{
    DWORD w = limits;
    if (m_displayMode & kLayerModeBox)
        w = (w & ~kLevelBoxClear) | kLevelBoxSet;
    if (m_displayMode & kLayerModeWire)
        w = (w & ~kLevelWireClear) | kLevelWireSet;
    if (m_displayMode & kLayerModeShaded) {
        w |= kLevelShadedSet;
        // This tests the caller's word and not w, since the box and wire steps may have set the
        // same bit in w.
        if (limits & kLevelWireframeBit)
            w = (w & ~kLevelShadedZ) | kLevelShadedFaceted;
        w &= ~kLevelShadedClear;
    }
    return w;
}

// Builds the word from zero instead of adjusting one, and its clear masks differ from those of
// ApplyDisplayMode. With all three modes on it goes 0x2001, 0x2011, 0x203A, so the 0x2000 bit
// survives here.
DWORD BaseLayer::DisplayModeLimits()
{
    DWORD w = 0;
    if (m_displayMode & kLayerModeBox)
        w = kLevelBoxSet;
    if (m_displayMode & kLayerModeWire)
        w = (w & ~kLevelLimitsWireClear) | kLevelWireSet;
    if (m_displayMode & kLayerModeShaded)
        w = (w & ~kLevelLimitsShadedClear) | kLevelShadedSet;
    return w;
}

void BaseLayer::SetTrajectoryFlag(int on, int variant)
{
    SetDisplayBit(variant ? kLayerTrajectoryMotion : kLayerTrajectory, on);
}

void BaseLayer::SelectLayerNodes()
{
    // Selecting works on a copied list, so the loop does not depend on the dependents staying in
    // order.
    Tab<BaseNode*> nodes = LayerNodes();
    for (int i = 0; i < nodes.Count(); ++i)
        SelectNode(nodes[i], FALSE, FALSE, TRUE);
}

int BaseLayer::Save(ISave* isave)
{
    IOResult result = IO_OK;
    PutU32(isave, kLayerChunkVersion, kLayerChunkVersionValue, result);
    if (result == IO_OK)
        result = WriteBytesChunk(isave, kLayerChunkName, m_name.data(), m_name.Length());
    PutU32(isave, kLayerChunkColor, m_wireColor, result);
    PutU32(isave, kLayerChunkDisplay, m_displayFlags, result);
    PutU32(isave, kLayerChunkMode, m_displayMode, result);
    PutU32(isave, kLayerChunkRender, m_renderFlags, result);
    if (result == IO_OK) {
        // Packed by hand to 4 + 4 + 1 = 9 bytes, because a struct of these fields would normally
        // be padded to 12.
        BYTE values[kLayerValuesSize];
        std::memcpy(values, &m_floatValue1, sizeof(float));
        std::memcpy(values + sizeof(float), &m_floatValue2, sizeof(float));
        values[2 * sizeof(float)] = m_flagValue;
        result = WriteBytesChunk(isave, kLayerChunkValues, values, sizeof values);
    }
    return result;
}

int BaseLayer::Load(ILoad* iload)
{
    DWORD* const words[4] = {&m_wireColor, &m_displayFlags, &m_displayMode, &m_renderFlags};
    LayerChunkReader reader(m_name, words, m_floatValue1, m_floatValue2, m_flagValue);
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        std::vector<BYTE> body;
        const USHORT id = iload->CurrentChunkId();
        // The chunk is closed before giving up, and no callback is queued. Fields read from
        // earlier chunks keep their new values.
        if (ReadChunkBody(iload, &body) != IO_OK || !reader.Take(id, body)) {
            iload->CloseChunk();
            return IO_ERROR;
        }
        iload->CloseChunk();
    }
    iload->AddPostLoadCallback(new LayerPostLoad(this));
    // Running out of chunks is the normal end of the loop, so IO_END is reported as success.
    return result == IO_END ? IO_OK : result;
}
