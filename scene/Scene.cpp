/*
 * Implements the scene object, which holds the root node, sound, render settings, material editor
 * and managers as numbered references and passes saving, loading and rendering on to them.
 * Construct fills most of the slots, and InitShadowType adds the default shadow type and the
 * particle tracks as a later step. Load resets its values, reads the chunks that Save writes, then
 * queues two callbacks that repair particle tracks and node handles once loading is done.
 * RenderBegin and RenderEnd walk the references and the node tree. Slots change through
 * ReplaceReference or MakeRefByID, which end in SetReference, so the cached root pointer follows
 * its slot.
 */
#include <scene/Layers.h>
#include <scene/Scene.h>

#include <scene/BaseNode.h>
#include <scene/NodeNameIndex.h>
#include <scene/RootNode.h>
#include <scene/SceneStrings.h>
#include <scene/SceneWalks.h>

#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/RenderServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <orvane/TreeEntries.h>
#include <orvane/ChunkIO.h>
#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/SceneFile.h>
#include <orvane/TimeUnits.h>
#include <orvane/RefKind.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/builtin/TrackViewNode.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/OsnapManager.h>
#include <orvane/services/Layer.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Borrowed pointer: nothing here creates or deletes the scene through it, and it is null until
// SetCurrentScene is called.
Scene* s_current = nullptr;

// The snap manager hears when another command mode becomes current: the
// hit it found or showed and the override it was given for one mode end
// with that mode.
class SnapModeListener final : public CommandModeChangedCallback {
  public:
    explicit SnapModeListener(OsnapManager* manager) : m_manager(manager) {}
    void ModeChanged(CommandMode*, CommandMode*) override { m_manager->EndInteraction(); }

  private:
    // Not owned. DestroyOsnapManager takes the listener off the mode stack before the manager
    // goes, so ModeChanged never runs on a dead manager.
    OsnapManager* m_manager;
};

// Owns one listener per snap manager. The mode stack is given the raw pointer, so a listener must
// be removed from the stack before its entry here is erased.
std::map<OsnapManager*, std::unique_ptr<SnapModeListener>>& SnapModeListeners()
{
    static std::map<OsnapManager*, std::unique_ptr<SnapModeListener>> s_listeners;
    return s_listeners;
}

constexpr char kDefaultParticleViewLibrary[] = "Flockr.dll";
std::string s_particleViewLibrary = kDefaultParticleViewLibrary;

// The sub-node of the particle view track node and its controllers.
const Class_ID kParticleViewSubNodeID(0xB27E9F2A, 0x73FAD370);
const Class_ID kObsoleteParticleSubNodeID(0x482B8D30, 0xB72C8511);
struct ParticleTrack {
    SClass_ID superClass;
    ULONG classIdA;
    int nameId;
};
// Row order matters: row 0 is the probe that tells whether the particle-view classes exist, and
// kParticleSystemTrack picks the particle system row by its index.
const ParticleTrack kParticleTracks[] = {
    {0x9003, 0x4B4B1000, IDS_PARTICLE_EVENTS},   {0x9005, 0x4B4B1001, IDS_PARTICLE_OPERATORS},
    {0x900B, 0x4B4B1002, IDS_PARTICLE_TESTS},    {0x900C, 0x4B4B1003, IDS_PARTICLE_BIRTHS},
    {0x900D, 0x4B4B1004, IDS_PARTICLE_DISPLAYS}, {0x9011, 0x4B4B1015, IDS_PARTICLE_SYSTEMS},
};
// Index into kParticleTracks; it has to change along with the table if rows are inserted or moved.
constexpr int kParticleSystemTrack = 5;

// The three built-in class display filters of every new scene.
struct BuiltInFilter {
    SClass_ID superClass;
    ULONG classIdA;
    ULONG classIdB;
};
const BuiltInFilter kBuiltInFilters[] = {
    {0x10, 0x28BF6E8D, 0x2ECCA840},
    {0x50, 0x1C706482, 0x03E82994},
    {0x50, 0x2013, 0},
};

// Message 258: a scene-wide object was replaced.
constexpr RefMessage kSceneObjectReplacedMessage = 258;
// Render-start flag the scene adds for the objects it forwards to.
constexpr ULONG kRenderFromSceneFlag = 0x800;
// Flag bit that RenderBegin clears on everything it can reach before any object is told that a
// render starts.
constexpr DWORD kRenderStartMark = 0x10000000;

// Returns null when there is no core interface or the class cannot be created, so callers check
// the result before adding a controller.
Control* CreateParticleInstance(const ParticleTrack& track)
{
    Interface* ip = GetCOREInterface();
    if (!ip)
        return nullptr;
    return static_cast<Control*>(ip->CreateInstance(track.superClass, Class_ID(track.classIdA, 0)));
}

ITrackViewNode* BuildParticleViewTrackNode()
{
    return CreateITrackViewNode(TRUE);
}

// Adds the particle-view sub-node with its controllers, unless it is there
// already or the particle-view classes are missing.
void AddParticleViewTracks(ITrackViewNode* trackNode)
{
    // FindItem gives an index, negative when the item is absent, so a second call on the same
    // track node adds nothing.
    if (!trackNode || trackNode->FindItem(kParticleViewSubNodeID) >= 0)
        return;
    // Created before the sub-node so that missing classes leave the track node untouched instead
    // of giving it an empty sub-node.
    Control* first = CreateParticleInstance(kParticleTracks[0]);
    if (!first)
        return;
    ITrackViewNode* sub = CreateITrackViewNode(FALSE);
    trackNode->AddNode(sub, GetSceneString(IDS_PARTICLE_VIEW), kParticleViewSubNodeID);
    for (const ParticleTrack& track : kParticleTracks) {
        // The probe instance becomes the controller of the first row; creating another would leave
        // the probe without an owner. Later rows that cannot be created are skipped one by one.
        Control* control = &track == &kParticleTracks[0] ? first : CreateParticleInstance(track);
        if (control)
            sub->AddController(control, GetSceneString(track.nameId), Class_ID(track.classIdA, 0));
    }
}

// Adds just the one track that older files lack; their other tracks come from the file.
void AddParticleSystemTrack(ITrackViewNode* sub)
{
    const ParticleTrack& track = kParticleTracks[kParticleSystemTrack];
    if (Control* control = CreateParticleInstance(track))
        sub->AddController(control, GetSceneString(track.nameId), Class_ID(track.classIdA, 0));
}

// Files written before the particle system track existed get it after
// loading; the obsolete sub-node goes.
class SceneParticleViewPostLoad final : public PostLoadCallback {
  public:
    explicit SceneParticleViewPostLoad(Scene* scene) : m_scene(scene) {}
    void proc(ILoad*) override
    {
        Run();
        // The callback owns itself, so it must be allocated with new and not be touched after
        // proc.
        delete this;
    }

  private:
    void Run()
    {
        ITrackViewNode* trackNode = m_scene->GetParticleViewTrackNode();
        if (!trackNode)
            return;
        // The obsolete sub-node is removed before the version test, so it goes from files of every
        // version.
        if (trackNode->FindItem(kObsoleteParticleSubNodeID) >= 0)
            trackNode->RemoveItem(kObsoleteParticleSubNodeID);
        // Load sets the version to 0 before reading, so a file without the version chunk counts as
        // older and gets the track.
        if (m_scene->particleViewVersion >= kSceneParticleViewVersion)
            return;
        const int at = trackNode->FindItem(kParticleViewSubNodeID);
        if (at >= 0) {
            if (ITrackViewNode* sub = trackNode->GetNode(at))
                AddParticleSystemTrack(sub);
            return;
        }
        // Without a sub-node under the expected id, the first one bearing the particle view's
        // display name gets the track. If none matches, nothing is added.
        for (int i = 0; i < trackNode->NumItems(); ++i) {
            ITrackViewNode* sub = trackNode->GetNode(i);
            if (sub && std::strcmp(trackNode->GetName(i), GetSceneString(IDS_PARTICLE_VIEW)) == 0) {
                AddParticleSystemTrack(sub);
                return;
            }
        }
    }

    Scene* m_scene;
};

// Handles stored in a file may be above the file's own counter (or the
// counter may be damaged): new nodes must never reuse a loaded handle.
class SceneHandlesPostLoad final : public PostLoadCallback, public ITreeEnumProc {
  public:
    explicit SceneHandlesPostLoad(Scene* scene) : m_scene(scene) {}
    void proc(ILoad*) override
    {
        // Raising the counter to at least 1 first also matters for the unsigned comparison in
        // callback, where a negative counter would look like a huge value and hide every loaded
        // handle.
        if (m_scene->nextNodeHandle < 1)
            m_scene->nextNodeHandle = 1;
        if (BaseNode* root = m_scene->GetRootNode())
            WalkRootTree(root, this, kSceneWalkSkipRoot | kSceneWalkXRefRoots);
        // Must stay last: the walk above uses this object as its callback.
        delete this;
    }
    int callback(INode* node) override
    {
        const ULONG handle = node->GetNodeHandle();
        // Keeps the counter one above the highest handle met. With the counter at 5, a handle of 9
        // moves it to 10, and a handle of 3 then leaves it alone.
        if (handle >= static_cast<ULONG>(m_scene->nextNodeHandle))
            m_scene->nextNodeHandle = static_cast<int>(handle) + 1;
        return 0;
    }

  private:
    Scene* m_scene;
};

// Four bytes, lowest first, whatever the host's byte order; negative values keep their two's
// complement bits. ReadInt32 is the inverse.
std::vector<BYTE> Int32Body(int value)
{
    std::vector<BYTE> body;
    AppendU32LE(body, static_cast<DWORD>(value));
    return body;
}

// Counts a short read as an error and leaves the caller's value unchanged on failure. Example: the
// bytes 02 01 00 00 give 2 + 1 * 256 = 258.
IOResult ReadInt32(ILoad* iload, int* value)
{
    BYTE bytes[4];
    ULONG got = 0;
    const IOResult result = iload->Read(bytes, sizeof(bytes), &got);
    if (result != IO_OK || got != sizeof(bytes))
        return IO_ERROR;
    *value = static_cast<int>(DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24);
    return IO_OK;
}

// Reads the float's bit pattern as an integer and copies the bits over, mirroring how Save writes
// the unit scale. A numeric conversion would give a different number.
IOResult ReadFloat32(ILoad* iload, float* value)
{
    int bits = 0;
    const IOResult result = ReadInt32(iload, &bits);
    if (result == IO_OK)
        std::memcpy(value, &bits, sizeof(*value));
    return result;
}

IOResult ReadClassFilterChunk(Scene* scene, ILoad* iload)
{
    // All four fields are read before the record is created, so a truncated chunk leaves no
    // half-filled filter in the scene. The order is that of Save: superclass, class id A, class id
    // B, on.
    int fields[4] = {};
    for (int& field : fields) {
        const IOResult result = ReadInt32(iload, &field);
        if (result != IO_OK)
            return result;
    }
    auto* record = new ClassDisplayFilter(static_cast<SClass_ID>(fields[0]), static_cast<ULONG>(fields[1]),
                                          static_cast<ULONG>(fields[2]));
    AddClassDisplayFilter(scene, record);
    RegisterDisplayFilter(scene, record);
    // Set after both registrations, so the state stored in the file is the one that stands.
    record->on = fields[3];
    return IO_OK;
}

// A render pass reaches every animatable once: the scene's walk reaches the
// nodes below the root too, and each node's walk its children, so the
// walks of one pass share the makers they have met.
class OncePerPass : public RefEnumProc {
  public:
    // Answers true for a maker met before, which tells the enumeration to pass it over. The insert
    // records a new maker in the same step.
    bool CheckIfAndSetVisited(ReferenceMaker* maker) override { return !m_met.insert(maker).second; }
    // Left empty on purpose: one object serves many EnumRefHierarchy calls, and resetting the set
    // at the start or end of each would make shared objects be visited again.
    void BeginEnumeration() override {}
    void EndEnumeration() override {}

  private:
    std::unordered_set<ReferenceMaker*> m_met;
};

// Ends the render for everything reached except the skipped maker. The scene passes itself,
// because a walk that called Scene::RenderEnd from within Scene::RenderEnd would start over
// without end.
class RenderEndProc : public OncePerPass {
  public:
    RenderEndProc(TimeValue t, ReferenceMaker* skip) : m_time(t), m_skip(skip) {}
    int proc(ReferenceMaker* maker) override
    {
        if (maker != m_skip)
            maker->RenderEnd(m_time);
        return REF_ENUM_CONTINUE;
    }

  private:
    TimeValue m_time;
    ReferenceMaker* m_skip;
};

class RenderMarkClearer : public OncePerPass {
  public:
    int proc(ReferenceMaker* maker) override
    {
        maker->ClearAFlag(kRenderStartMark);
        return REF_ENUM_CONTINUE;
    }
};

// Carries the tree walk into each node's references. It borrows the clearer so that all nodes
// share one set of visited makers.
class ClearRenderMarkProc : public ITreeEnumProc {
  public:
    explicit ClearRenderMarkProc(RenderMarkClearer* clearer) : m_clearer(clearer) {}
    int callback(INode* node) override
    {
        node->EnumRefHierarchy(*m_clearer);
        return 0;
    }

  private:
    RenderMarkClearer* m_clearer;
};

// Calls the node itself and does not enumerate its references, unlike the clearing and ending
// walks; passing the call further down is left to the node's own RenderBegin.
class RenderBeginNodeProc : public ITreeEnumProc {
  public:
    RenderBeginNodeProc(TimeValue t, ULONG flags) : m_time(t), m_flags(flags) {}
    int callback(INode* node) override
    {
        node->RenderBegin(m_time, m_flags);
        return 0;
    }

  private:
    TimeValue m_time;
    ULONG m_flags;
};

// Uses the same RenderEndProc as the walk from the scene, so what that walk has already ended is
// not ended a second time.
class RenderEndNodeProc : public ITreeEnumProc {
  public:
    explicit RenderEndNodeProc(RenderEndProc* proc) : m_proc(proc) {}
    int callback(INode* node) override
    {
        node->EnumRefHierarchy(*m_proc);
        return 0;
    }

  private:
    RenderEndProc* m_proc;
};

// Describes the scene as a non-public class. Create hands out the current scene instead of a new
// object, so SetCurrentScene has to come first, and the caller must not treat the result as its
// own fresh instance.
class SceneClassDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return GetScene(); }
    const char* ClassName() override { return GetSceneString(IDS_SCENE_CLASS_NAME); }
    SClass_ID SuperClassID() override { return SCENE_SUPER_CLASS_ID; }
    Class_ID ClassID() override { return sceneClassID; }
    const char* Category() override { return ""; }
};

SceneClassDesc s_sceneClassDesc;

} // namespace

Scene* GetScene()
{
    return s_current;
}

void SetCurrentScene(Scene* scene)
{
    s_current = scene;
}

ClassDesc* GetSceneClassDesc()
{
    return &s_sceneClassDesc;
}

// Null restores the default name. The string is copied, so the caller's buffer need not outlive
// the call.
void SetParticleViewLibraryName(const char* name)
{
    s_particleViewLibrary = name ? name : kDefaultParticleViewLibrary;
}

// The pointer refers to the stored string and may become invalid at the next
// SetParticleViewLibraryName.
const char* GetParticleViewLibraryName()
{
    return s_particleViewLibrary.c_str();
}

Scene::~Scene()
{
    ClearClassDisplayFilters();
    // Drop what is still held so no target keeps a dependent entry that
    // points at this (embedded) object.
    for (int i = 0; i < SCENE_NUM_REFS; ++i) {
        if (refs[i])
            ReplaceReference(i, nullptr, TRUE);
    }
}

BaseNode* Scene::GetRootNode()
{
    return AsBaseNode(rootNode);
}

ITrackViewNode* Scene::GetParticleViewTrackNode()
{
    // Null when the slot is empty or holds some other class.
    return dynamic_cast<ITrackViewNode*>(refs[SCENE_REF_PARTICLE_VIEW]);
}

void Scene::GetClassName(CStr& name)
{
    name = "Scene";
}

// Reports fewer slots while saving for the previous version, so that references that version does
// not know stay out of the count. GetReference still answers for every slot.
int Scene::NumRefs()
{
    return GetSavingVersion() == SAVE_VERSION_PREVIOUS ? kSceneRefsPreviousVersion : SCENE_NUM_REFS;
}

RefTargetHandle Scene::GetReference(int i)
{
    return i >= 0 && i < SCENE_NUM_REFS ? refs[i] : nullptr;
}

namespace {

// Whether a scene slot may hold `target`.  The slots of objects owned above
// the scene (the material editor and the scene materials, the render
// environment and effects, the named selection sets, the grid and layer
// managers) and the default shadow type hold any target: their users check
// the class before using one.
bool SceneSlotFits(int i, RefTargetHandle target)
{
    if (i == SCENE_REF_ROOT)
        return RefFitsKind<INode>(target);
    if (i == SCENE_REF_SOUND)
        return RefFitsKind<SoundObj>(target, SOUNDOBJ_CLASS_ID);
    if (i == SCENE_REF_PARTICLE_VIEW)
        return RefFitsKind<ITrackViewNode>(target);
    return true;
}

} // namespace

void Scene::SetReference(int i, RefTargetHandle target)
{
    // An index out of range or a target of the wrong kind is ignored without notice, and the slot
    // keeps what it held.
    if (i < 0 || i >= SCENE_NUM_REFS || !SceneSlotFits(i, target))
        return;
    refs[i] = target;
    // Keeps the cached pointer in step with the slot; a null target clears both.
    if (i == SCENE_REF_ROOT)
        rootNode = dynamic_cast<INode*>(target);
}

namespace {

struct SceneSub {
    int ref;
    int nameId;
};
// Track view's view of the scene: slot -> reference and name (-1: none).
const SceneSub kSceneSubs[kSceneNumSubs] = {
    {SCENE_REF_SOUND, IDS_SCENE_SOUND},
    {SCENE_REF_PARTICLE_VIEW, -1},
    {SCENE_REF_RENDER_ENVIRONMENT, IDS_SCENE_ENVIRONMENT},
    {-1, -1},
    {-1, -1},
    {-1, -1},
    {SCENE_REF_SHADOW_TYPE, IDS_SCENE_DEFAULT_SHADOW},
    {SCENE_REF_SCENE_MATERIALS, IDS_SCENE_MATERIALS},
    {SCENE_REF_MTL_EDITOR, IDS_SCENE_EDITOR_MATERIALS},
    {SCENE_REF_ROOT, IDS_SCENE_OBJECTS},
};

} // namespace

Animatable* Scene::SubAnim(int i)
{
    // Slots without a reference map to -1, which must be caught before it is used as an array
    // index.
    const int ref = SubNumToRefNum(i);
    return ref >= 0 ? refs[ref] : nullptr;
}

CStr Scene::SubAnimName(int i)
{
    // The particle view slot has a reference but no name, so it gets the same empty string as an
    // unused or out-of-range slot.
    if (i < 0 || i >= kSceneNumSubs || kSceneSubs[i].nameId < 0)
        return CStr();
    return CStr(GetSceneString(kSceneSubs[i].nameId));
}

// Example: 0 gives the sound slot, 3 to 5 give -1 because they are unused, and 9 gives the root.
int Scene::SubNumToRefNum(int subNum)
{
    return subNum >= 0 && subNum < kSceneNumSubs ? kSceneSubs[subNum].ref : -1;
}

// Writes, little-endian: 0x8500 display word; 0x8530 particle-view layout
// version; 0x8510 ticks per second; 0x8520 unit type (int32) and scale
// (float32); 0x9000 next node handle; 0x9600 render type; one 0x9500 per
// class display filter (superclass, class id A, class id B, on).  The first
// failed write ends the save with IO_ERROR.
int Scene::Save(ISave* isave)
{
    int unitType = 0;
    float unitScale = 1.0f;
    GetMasterUnitInfo(&unitType, &unitScale);
    // The scale is stored as raw bits after the type, making an eight-byte body. A scale of 1.0
    // has the bits 0x3F800000 and is written as 00 00 80 3F.
    DWORD scaleBits = 0;
    static_assert(sizeof(scaleBits) == sizeof(unitScale), "float32 expected");
    std::memcpy(&scaleBits, &unitScale, sizeof(scaleBits));
    std::vector<BYTE> units = Int32Body(unitType);
    AppendU32LE(units, scaleBits);

    // All bodies are built in memory and then written in this order. The particle-view version is
    // the current constant, not the value last read into particleViewVersion.
    std::vector<std::pair<USHORT, std::vector<BYTE>>> chunks = {
        {SCENE_DISPLAY_WORD_CHUNK, Int32Body(displayWord)},
        {SCENE_PARTICLE_VERSION_CHUNK, Int32Body(kSceneParticleViewVersion)},
        {SCENE_TICKS_CHUNK, Int32Body(kSceneSavedTicksPerSecond)},
        {SCENE_UNITS_CHUNK, units},
        {SCENE_NODE_HANDLE_CHUNK, Int32Body(nextNodeHandle)},
        {SCENE_RENDER_TYPE_CHUNK, Int32Body(MainToolbarGetRenderType())},
    };
    for (ClassDisplayFilter* record : classDisplayFilters) {
        if (!record)
            continue;
        std::vector<BYTE> body;
        for (int field : {record->superClass, record->classIdA, record->classIdB, record->on})
            AppendU32LE(body, static_cast<DWORD>(field));
        chunks.emplace_back(SCENE_CLASS_FILTER_CHUNK, body);
    }
    for (const auto& chunk : chunks) {
        if (WriteBytesChunk(isave, chunk.first, chunk.second) != IO_OK)
            return IO_ERROR;
    }
    return IO_OK;
}

int Scene::Load(ILoad* iload)
{
    // Chunks may be absent, so these values start from defaults and not from the last scene. The
    // display word, node handle counter and render type are not reset and keep their present
    // values if their chunk is missing.
    fileTicksPerSecond = kSceneDefaultFileTicks;
    fileUnitScale = 1.0f;
    particleViewVersion = 0;
    fileUnitType = -1;
    // Removes the built-in filters as well; after a load, the class filters are those the file's
    // chunks bring.
    ClearClassDisplayFilters();
    ReplaceReference(SCENE_REF_PARTICLE_VIEW, BuildParticleViewTrackNode());
    IOResult opened = IO_OK;
    while ((opened = iload->OpenChunk()) == IO_OK) {
        IOResult result = IO_OK;
        switch (iload->CurrentChunkId()) {
        case SCENE_DISPLAY_WORD_CHUNK:
            result = ReadInt32(iload, &displayWord);
            break;
        case SCENE_TICKS_CHUNK:
            result = ReadInt32(iload, &fileTicksPerSecond);
            break;
        case SCENE_UNITS_CHUNK:
            result = ReadInt32(iload, &fileUnitType);
            // The scale follows the type in the same chunk, so it is read only once the type has
            // been read in full.
            if (result == IO_OK)
                result = ReadFloat32(iload, &fileUnitScale);
            break;
        case SCENE_PARTICLE_VERSION_CHUNK:
            result = ReadInt32(iload, &particleViewVersion);
            break;
        case SCENE_NODE_HANDLE_CHUNK:
            result = ReadInt32(iload, &nextNodeHandle);
            break;
        case SCENE_RENDER_TYPE_CHUNK: {
            int renderType = 0;
            result = ReadInt32(iload, &renderType);
            if (result == IO_OK)
                MainToolbarSetRenderType(renderType);
            break;
        }
        case SCENE_CLASS_FILTER_CHUNK:
            result = ReadClassFilterChunk(this, iload);
            break;
        // Unknown chunks are no error: closing the chunk moves past its contents.
        default:
            break;
        }
        // Closed before the result is checked, so the chunk is not left open when a failed read
        // ends the load.
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    // IO_END is the normal way out of the loop; any other code is a read failure. The repairs
    // below are then not queued, while values already read stay in the scene.
    if (opened != IO_END)
        return opened;
    // Both repairs wait until after the load because they work on the track node and the node
    // tree, which need not be complete while the scene's own chunks are read.
    iload->AddPostLoadCallback(new SceneParticleViewPostLoad(this));
    iload->AddPostLoadCallback(new SceneHandlesPostLoad(this));
    return IO_OK;
}

int Scene::RenderBegin(TimeValue t, ULONG flags)
{
    // Clearing is a full pass of its own. Objects can be shared, so clearing and starting node by
    // node could wipe the mark of one that had already begun.
    RenderMarkClearer clearer;
    EnumRefHierarchy(clearer);
    BaseNode* root = GetRootNode();
    ClearRenderMarkProc clearNodes(&clearer);
    if (root)
        WalkRootTree(root, &clearNodes, kSceneWalkXRefRoots);
    // The scene's flag is added to the caller's: 0 becomes 0x800, and bits already set are kept.
    const ULONG forwarded = flags | kRenderFromSceneFlag;
    const int order[] = {SCENE_REF_RENDER_ENVIRONMENT, SCENE_REF_MTL_EDITOR, SCENE_REF_RENDER_EFFECTS,
                         SCENE_REF_SHADOW_TYPE};
    // The scene-wide objects begin before any node does, in the order listed; empty slots are
    // passed over.
    for (int ref : order) {
        if (refs[ref])
            refs[ref]->RenderBegin(t, forwarded);
    }
    RenderBeginNodeProc beginNodes(t, forwarded);
    if (root)
        WalkRootTree(root, &beginNodes, kSceneWalkXRefRoots);
    return 1;
}

int Scene::RenderEnd(TimeValue t)
{
    RenderEndProc sceneProc(t, this);
    EnumRefHierarchy(sceneProc);
    RenderEndNodeProc endNodes(&sceneProc);
    // The root is skipped because it is one of the scene's own references and the enumeration
    // above starts from those. The shared visited set keeps the remaining nodes from being ended
    // twice.
    if (BaseNode* root = GetRootNode())
        WalkRootTree(root, &endNodes, kSceneWalkSkipRoot | kSceneWalkXRefRoots);
    return 1;
}

// Leaves the shadow type slot alone and the particle view's track node without its tracks;
// InitShadowType supplies both.
void Scene::Construct()
{
    waitCursorOnRedraw = 1;
    sceneActive = 1;
    particleViewVersion = 0;
    redrawFlags = 0;
    hideByCategory = 0;
    nextNodeHandle = 1;
    pvResetPending = 0;
    currentNodeCallback = nullptr;
    osnapManager = NewOsnapManager();
    // Taken by reference, so the assignment below stores the listener in the map, which keeps it
    // alive while the mode stack holds its raw pointer.
    std::unique_ptr<SnapModeListener>& listener = SnapModeListeners()[osnapManager];
    listener = std::make_unique<SnapModeListener>(osnapManager);
    ModeStackAddChangeListener(static_cast<CommandModeChangedCallback*>(listener.get()));
    RootNode* root = new RootNode();
    root->SetNodeNameRaw("Root");
    MakeRefByID(FOREVER, SCENE_REF_ROOT, root);
    MakeRefByID(FOREVER, SCENE_REF_SOUND, NewDefaultSoundObj());
    MakeRefByID(FOREVER, SCENE_REF_RENDER_EFFECTS, NewRenderEffects());
    MakeRefByID(FOREVER, SCENE_REF_RENDER_ENVIRONMENT, NewRenderEnvironment());
    MakeRefByID(FOREVER, SCENE_REF_NAMED_SEL_SETS, NewNamedSelSetList());
    MakeRefByID(FOREVER, SCENE_REF_PARTICLE_VIEW, BuildParticleViewTrackNode());
    root->SetNodeName(GetSceneString(IDS_SCENE_ROOT_NAME));
    MakeRefByID(FOREVER, SCENE_REF_GRID_MANAGER, GetGridManager());
    MakeRefByID(FOREVER, SCENE_REF_LAYER_MANAGER, GetLayerManager());
    MakeRefByID(FOREVER, SCENE_REF_MTL_EDITOR, GetMtlEditor());
    MakeRefByID(FOREVER, SCENE_REF_SCENE_MATERIALS, GetSceneMaterials());
    displayWord = 2;
    // Every track view shows the scene's own tracks open at first.
    OpenTreeEntry(this, 1, 0xFFFF);
    AddBuiltInClassDisplayFilters();
}

void Scene::AddBuiltInClassDisplayFilters()
{
    // The on state is left as the ClassDisplayFilter constructor sets it, whereas filters read
    // from a file get theirs from the chunk.
    for (const BuiltInFilter& filter : kBuiltInFilters) {
        auto* record = new ClassDisplayFilter(filter.superClass, filter.classIdA, filter.classIdB);
        AddClassDisplayFilter(this, record);
        RegisterDisplayFilter(this, record);
    }
}

void Scene::InitShadowType()
{
    AddParticleViewTracks(GetParticleViewTrackNode());
    ReplaceReference(SCENE_REF_SHADOW_TYPE, NewDefaultShadowMapType());
}

void Scene::ClearClassDisplayFilters()
{
    while (!classDisplayFilters.empty()) {
        ClassDisplayFilter* record = classDisplayFilters.front();
        // Unregistering needs the record alive, and erasing comes before the delete so that the
        // list never holds a dangling pointer.
        UnregisterDisplayFilter(this, record);
        classDisplayFilters.erase(classDisplayFilters.begin());
        delete record;
    }
}

void Scene::Destroy()
{
    // The root goes first, through its own routine; the numbered slots follow. The numbers must be
    // kept in step with the SCENE_REF constants.
    DeleteRootNode();
    const int dropped[] = {0, 1, 2, 4, 5, 6, 7, 8, 9};
    for (int ref : dropped) {
        if (refs[ref])
            DeleteReference(ref);
    }
    // Runs before displayFilters is emptied, so each record is unregistered while the
    // registrations still exist. The snap manager is not released here; DestroyOsnapManager does
    // that.
    ClearClassDisplayFilters();
    displayFilters.clear();
    nodeCallbacks.clear();
    currentNodeCallback = nullptr;
}

void Scene::DestroyOsnapManager()
{
    if (!osnapManager)
        return;
    // The order is fixed: off the mode stack, then the listener, then the manager it points to.
    // Clearing the member afterwards turns a second call into a no-op.
    auto listener = SnapModeListeners().find(osnapManager);
    if (listener != SnapModeListeners().end()) {
        ModeStackRemoveChangeListener(static_cast<CommandModeChangedCallback*>(listener->second.get()));
        SnapModeListeners().erase(listener);
    }
    ::DestroyOsnapManager(osnapManager);
    osnapManager = nullptr;
}

void Scene::DeleteAllSceneNodes()
{
    BaseNode* root = GetRootNode();
    if (root) {
        NameIndexForget(root);
        const TimeValue t = CmdGetTime();
        while (root->m_children.Count() > 0) {
            // Works from the end and cuts the count itself, so the loop ends even with null
            // entries or a child that stays in the list. With three children, last is 2 and the
            // count becomes 2, whether or not the deletion already removed the entry.
            const int last = root->m_children.Count() - 1;
            BaseNode* child = root->m_children[last];
            if (child)
                child->DeleteNodeTree(t, FALSE, FALSE);
            root->m_children.SetCount(last);
        }
        // Dropped a second time so that nothing entered for this root during the deletions stays
        // in the index.
        NameIndexForget(root);
        if (auto* sceneRoot = dynamic_cast<RootNode*>(root))
            sceneRoot->DeleteAllXRefScenes();
    }
    // Numbering starts over at 1, as in Construct, since the nodes that held the earlier handles
    // have been deleted.
    nextNodeHandle = 1;
}

void Scene::DeleteRootNode()
{
    ReferenceTarget* old = refs[SCENE_REF_ROOT];
    if (!old)
        return;
    // The slot and the cached root pointer are emptied first, so GetRootNode returns null while
    // the old root is being deleted. The saved pointer is what keeps it reachable for DeleteMe.
    ReplaceReference(SCENE_REF_ROOT, nullptr, FALSE);
    old->DeleteMe();
}

void Scene::ResetParticleViewWrangler()
{
    ReplaceReference(SCENE_REF_PARTICLE_VIEW, BuildParticleViewTrackNode());
    // GetModuleHandleA finds the library only if the process has it loaded already; it neither
    // loads it nor adds to its reference count.
    if (HMODULE library = GetModuleHandleA(GetParticleViewLibraryName())) {
        const char* exports[] = {"MakeWrangler", "FlushAllParticleViews", "ResetParticleView"};
        for (const char* name : exports) {
            // An export that is missing is skipped and the rest still run, in the listed order.
            // Each is called as a __cdecl function without arguments or result, so a replacement
            // library has to export that signature.
            if (FARPROC entry = GetProcAddress(library, name))
                reinterpret_cast<void(__cdecl*)()>(reinterpret_cast<void*>(entry))();
        }
    }
    // Cleared even when the library is not loaded, because the track node has been replaced either
    // way.
    pvResetPending = 0;
}

void Scene::SetSceneSoundObject(SoundObj* sound)
{
    ReplaceReference(SCENE_REF_SOUND, sound);
    // Sent after the replacement, so dependents that ask for the sound object get the new one.
    NotifyDependents(FOREVER, PART_ALL, kSceneObjectReplacedMessage);
}

void Scene::SetSceneShadowType(ShadowType* shadowType)
{
    // A scene always has a shadow type: null is a caller's error.
    if (!shadowType)
        return;
    ReplaceReference(SCENE_REF_SHADOW_TYPE, shadowType);
    NotifyDependents(FOREVER, PART_ALL, kSceneObjectReplacedMessage);
}

// Example: with the word at 2, switching bit 4 on gives 6, and switching bit 2 off then gives 4.
// Other bits are untouched, and no redraw is started here.
void Scene::SetSceneDisplayFlags(int bits, BOOL on)
{
    displayWord = on ? (displayWord | bits) : (displayWord & ~bits);
}

// Null and repeated registrations are ignored. The list stores plain pointers and deletes none of
// them, so the caller unregisters a callback before destroying it.
void Scene::RegisterNodeDisplayCallback(NodeDisplayCallback* cb)
{
    if (!cb || std::find(nodeCallbacks.begin(), nodeCallbacks.end(), cb) != nodeCallbacks.end())
        return;
    nodeCallbacks.push_back(cb);
}

void Scene::UnRegisterNodeDisplayCallback(NodeDisplayCallback* cb)
{
    // An active callback is deactivated before it leaves the list, so currentNodeCallback cannot
    // point to one that is no longer registered.
    if (cb && cb == currentNodeCallback)
        SetNodeDisplayCallback(nullptr);
    nodeCallbacks.erase(std::remove(nodeCallbacks.begin(), nodeCallbacks.end(), cb), nodeCallbacks.end());
}

// Null switches the current callback off. A callback that was not registered is refused with false
// and the current one stays active; choosing the one already current returns true without calling
// it.
bool Scene::SetNodeDisplayCallback(NodeDisplayCallback* cb)
{
    if (cb == currentNodeCallback)
        return true;
    if (cb && std::find(nodeCallbacks.begin(), nodeCallbacks.end(), cb) == nodeCallbacks.end())
        return false;
    // The old callback is deactivated before the new one is activated. The member changes only
    // after both calls, so during them it still names the old callback.
    if (currentNodeCallback)
        currentNodeCallback->Deactivate();
    if (cb)
        cb->Activate();
    currentNodeCallback = cb;
    return true;
}

void Scene::InvalidateNodeDisplay()
{
    InvalidateAllViewports();
}
