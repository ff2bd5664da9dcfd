// A damaged scene file may name, in any reference slot, an object of any
// kind.  One table over the reference makers the program creates from
// files: each slot is offered, through the loader's reference placement (a
// Scene stream of two objects whose reference list names the other), an
// object of every kind.  A kind the slot cannot hold is refused: the slot
// does not take it, the load logs one line and goes on; a kind it holds is
// taken.  Each pair is read in both orders, so the references set at once
// and those set once the stream is read are both checked.
//
// To check a new reference maker, add a row to Makers(): its class, the
// chunks its own Load needs to size its slots (if any), and for each slot
// to check the kinds it holds.  A new kind of target goes in KindClass().
#include <files/FileFormats.h>
#include <files/SceneLoader.h>
#include <files/tests/ChunkTestSupport.h>
#include <files/tests/SampleScene.h>

#include <modes/GridManager.h>
#include <plugins/testplugins/TestClasses.h>
#include <render/RenderEnvironment.h>
#include <scene/BaseNode.h>
#include <scene/Layers.h>
#include <scene/NodeChunks.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <zirod/MtlEditor.h>

#include <modal/ModalQuestion.h>
#include <orvane/Log.h>
#include <orvane/Object.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/builtin/TrackViewNode.h>
#include <orvane/ids.h>
#include <orvane/testing/RecordingLog.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The kinds of object a file can name, one class of each.
enum Kind {
    kNodeKind,
    kTransformKind,
    kPositionKind,
    kRotationKind,
    kScaleKind,
    kFloatKind,
    kMeshKind,
    kDerivedKind,
    kModifierKind,
    kMaterialKind,
    kTexmapKind,
    kSoundKind,
    kShadowKind,
    kTrackNodeKind,
    kLayerKind,
    kKindCount
};
const char* const kKindNames[kKindCount] = {"node",
                                            "transform controller",
                                            "position controller",
                                            "rotation controller",
                                            "scale controller",
                                            "float controller",
                                            "mesh",
                                            "derived object",
                                            "modifier",
                                            "material",
                                            "texture map",
                                            "sound",
                                            "shadow type",
                                            "track view node",
                                            "layer"};

using Kinds = unsigned;
constexpr Kinds Of(Kind kind)
{
    return 1u << kind;
}

struct Slot {
    int index;
    Kinds holds;
};

struct MakerRow {
    const char* name;
    ClassDesc* cd;
    // Chunks of the maker's own, read by its Load before the slots are set.
    Bytes body;
    std::vector<Slot> slots;
};

constexpr USHORT kSceneChunk = 0x2000;
constexpr USHORT kDenseReferences = 0x2034;
constexpr DWORD kContainer = 0x80000000;
constexpr USHORT kMultiCountChunk = 0x5100;
constexpr int kTwoSubMaterials = 2;
constexpr USHORT kEnvironmentVersionChunk = 0x2000;
const char kRefusedText[] = "left empty";

void PutU16(Bytes& bytes, USHORT value)
{
    bytes.push_back(static_cast<BYTE>(value));
    bytes.push_back(static_cast<BYTE>(value >> 8));
}

void PutU32(Bytes& bytes, DWORD value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<BYTE>(value >> shift));
}

Bytes Chunk(USHORT id, const Bytes& body, bool container)
{
    Bytes bytes;
    PutU16(bytes, id);
    PutU32(bytes, static_cast<DWORD>(6 + body.size()) | (container ? kContainer : 0));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// An object of class index `classIndex` whose slot `slot` names `refId`.
Bytes ObjectChunk(USHORT classIndex, int slot, int refId, const Bytes& body)
{
    Bytes inside;
    if (slot >= 0) {
        Bytes words;
        for (int i = 0; i <= slot; ++i)
            PutU32(words, static_cast<DWORD>(i == slot ? refId : -1));
        inside = Chunk(kDenseReferences, words, false);
    }
    inside.insert(inside.end(), body.begin(), body.end());
    return Chunk(classIndex, inside, true);
}

Bytes U32Chunk(USHORT id, DWORD value)
{
    Bytes body;
    PutU32(body, value);
    return Chunk(id, body, false);
}

// A node of the current version: an older one has its visibility track
// replaced after the load.
Bytes NodeBody()
{
    return U32Chunk(NODE_VERSION_CHUNK, kNodeFileVersion);
}

// A layer of a name no other has: one whose name the scene's layers hold
// already dissolves into that one once the load ends.
Bytes LayerBody()
{
    static int s_layers = 0;
    const std::string name = "Kinds" + std::to_string(++s_layers);
    return Chunk(kLayerChunkName, Bytes(name.begin(), name.end()), false);
}

class ReferenceKinds : public ::testing::Test {
  protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        m_previousLog = GetCoreLog();
        SetCoreLog(&m_log);
        // A node read without an object is given a dummy one, and says so.
        m_previousHandler = Modal::SetUnexpectedHandler(Modal::AnswerWithDefault);
        m_directory = std::make_unique<filesample::SampleDirectory>(filesample::ProgramFolder() + "TestPlugins.dlo");
        m_scene = new Scene;
        m_root = new RootNode;
        // The scene row replaces the scene's root: this one stays the
        // loads' root.
        m_root->SetAFlag(A_LOCK_TARGET);
        m_scene->rootNode = m_root;
        SetCurrentScene(m_scene);
        GetFileFormatTable().SetPlainProfileSwitch(true);
        GetFileFormatTable().SelectProfileForFile(false, "C:\\scenes\\kinds.lumo");
    }
    void TearDown() override
    {
        GetFileFormatTable().SetPlainProfileSwitch(false);
        SetCurrentScene(nullptr);
        SetCoreLog(m_previousLog);
        Modal::SetUnexpectedHandler(m_previousHandler);
        Modal::ClearAnswers();
        // The objects read are the plug-ins' classes too: the library
        // stays loaded until the process ends.
        m_directory.release();
        RegisterDllDirWithCore(nullptr);
        CoUninitialize();
    }

    ClassDesc* Find(SClass_ID superClass, const Class_ID& classId)
    {
        return m_directory->Dir().ClassDir().FindClass(superClass, classId);
    }

    ClassDesc* KindClass(Kind kind)
    {
        switch (kind) {
        case kNodeKind:
            return GetNodeClassDesc();
        case kTransformKind:
            return Find(CTRL_MATRIX3_CLASS_ID, Class_ID(PRS_CONTROL_CLASS_A, 0));
        case kPositionKind:
            return Find(CTRL_POSITION_CLASS_ID, Class_ID(LININTERP_POSITION_CLASS_A, 0));
        case kRotationKind:
            return Find(CTRL_ROTATION_CLASS_ID, Class_ID(LININTERP_ROTATION_CLASS_A, 0));
        case kScaleKind:
            return Find(CTRL_SCALE_CLASS_ID, Class_ID(LININTERP_SCALE_CLASS_A, 0));
        case kFloatKind:
            return Find(CTRL_FLOAT_CLASS_ID, Class_ID(LININTERP_FLOAT_CLASS_A, 0));
        case kMeshKind:
            return Find(GEOMOBJECT_CLASS_ID, triObjectClassID);
        case kDerivedKind:
            return Find(GEN_DERIVOB_CLASS_ID, derivObjClassID);
        case kModifierKind:
            return Find(OSM_CLASS_ID, TEST_BEND_CLASS);
        case kMaterialKind:
            return Find(MATERIAL_CLASS_ID, stdMtlClassID);
        case kTexmapKind:
            return Find(TEXMAP_CLASS_ID, bitmapTexClassID);
        case kSoundKind:
            return Find(SOUNDOBJ_CLASS_ID, defaultSoundObjClassID);
        case kShadowKind:
            return Find(SHADOW_TYPE_CLASS_ID, shadowMapClassID);
        case kTrackNodeKind:
            return Find(REF_TARGET_CLASS_ID, trackViewNodeClassID);
        case kLayerKind:
            return GetLayerClassDesc(0);
        case kKindCount:
            break;
        }
        return nullptr;
    }

    std::vector<MakerRow> Makers()
    {
        const Kinds controllers = Of(kPositionKind);
        const Kinds objects = Of(kMeshKind) | Of(kDerivedKind);
        const Kinds maps = Of(kMaterialKind) | Of(kTexmapKind);
        return {
            {"node",
             GetNodeClassDesc(),
             NodeBody(),
             {{NODE_REF_TM, Of(kTransformKind)},
              {NODE_REF_OBJECT, objects},
              {NODE_REF_MATERIAL, Of(kMaterialKind)},
              {NODE_REF_VISIBILITY, Of(kFloatKind)},
              {NODE_REF_FLOAT_TRACK, Of(kFloatKind)},
              {NODE_REF_ONOFF, Of(kFloatKind)},
              {NODE_REF_LAYER, Of(kLayerKind)}}},
            {"transform controller",
             KindClass(kTransformKind),
             {},
             {{0, controllers}, {1, Of(kRotationKind)}, {2, Of(kScaleKind)}}},
            {"look-at controller",
             Find(CTRL_MATRIX3_CLASS_ID, Class_ID(LOOKAT_CONTROL_CLASS_A, 0)),
             {},
             {{0, controllers}, {1, Of(kFloatKind)}, {2, Of(kScaleKind)}, {3, Of(kNodeKind)}}},
            {"derived object", KindClass(kDerivedKind), {}, {{0, objects}, {1, Of(kModifierKind)}}},
            {"space-warp derived object",
             Find(GEN_DERIVOB_CLASS_ID, WSMDerivObjClassID),
             {},
             {{0, objects}, {1, Of(kModifierKind)}}},
            {"standard material", KindClass(kMaterialKind), {}, {{0, Of(kTexmapKind)}}},
            {"multi material",
             Find(MATERIAL_CLASS_ID, multiMtlClassID),
             U32Chunk(kMultiCountChunk, kTwoSubMaterials),
             {{1, Of(kMaterialKind)}}},
            {"scene",
             GetSceneClassDesc(),
             {},
             {{SCENE_REF_ROOT, Of(kNodeKind)},
              {SCENE_REF_SOUND, Of(kSoundKind)},
              {SCENE_REF_PARTICLE_VIEW, Of(kTrackNodeKind)}}},
            {"render environment",
             GetRenderEnvironmentClass(),
             U32Chunk(kEnvironmentVersionChunk, kRenderEnvironmentVersion),
             {{kEnvRefProductionRenderer, 0},
              {kEnvRefEnvironmentMap, Of(kTexmapKind)},
              {kEnvRefTintLevel, Of(kFloatKind)},
              {kEnvRefExposure, 0}}},
            // Its edited material is the active slot's once a load ends: the
            // slots are what a file sets.
            {"material editor", GetTheMtlEditorClassDesc(), {}, {{1, maps}, {kZirodSlots, maps}}},
            {"grid manager",
             GridManagerClassDesc(),
             {},
             {{kGridFloatingRef, Of(kNodeKind)}, {kGridActiveRef, Of(kNodeKind)}}},
        };
    }

    Bytes TargetBody(ClassDesc* kind)
    {
        if (kind == GetNodeClassDesc())
            return NodeBody();
        return kind == GetLayerClassDesc(0) ? LayerBody() : Bytes();
    }

    // Reads a Scene stream of the maker and an object of `kind` whose id
    // the maker's slot names; the target comes first or last.
    struct Placed {
        IOResult result = IO_ERROR;
        ReferenceTarget* maker = nullptr;
        ReferenceTarget* target = nullptr;
        int refusals = 0;
    };
    Placed Place(const MakerRow& row, int slot, ClassDesc* kind, bool targetFirst)
    {
        const int makerId = targetFirst ? 1 : 0;
        const int targetId = targetFirst ? 0 : 1;
        const Bytes maker = ObjectChunk(static_cast<USHORT>(makerId), slot, targetId, row.body);
        const Bytes target = ObjectChunk(static_cast<USHORT>(targetId), -1, -1, TargetBody(kind));
        Bytes objects = targetFirst ? target : maker;
        const Bytes& second = targetFirst ? maker : target;
        objects.insert(objects.end(), second.begin(), second.end());
        MemoryStorage storage;
        storage.PutStream(L"Scene", Chunk(kSceneChunk, objects, true));

        Placed placed;
        m_log.entries.clear();
        SceneLoader loader(storage.Get(), kSceneFileKind, m_root);
        loader.SetClassRecords(targetFirst ? std::vector<ClassDesc*>{kind, row.cd}
                                           : std::vector<ClassDesc*>{row.cd, kind});
        placed.result = loader.ReadSceneStream(L"Scene", kSceneChunk, kSceneChunk);
        loader.RunPostLoadCallbacks();
        placed.maker = loader.ObjectById(makerId);
        placed.target = loader.ObjectById(targetId);
        for (const RecordedEntry& entry : m_log.entries)
            placed.refusals += entry.text.find(kRefusedText) != std::string::npos ? 1 : 0;
        return placed;
    }

    RecordingLog m_log;
    std::unique_ptr<filesample::SampleDirectory> m_directory;
    Scene* m_scene = nullptr; // left for the process, with what was read
    RootNode* m_root = nullptr;

  private:
    LogSys* m_previousLog = nullptr;
    Modal::UnexpectedHandler m_previousHandler = nullptr;
};

} // namespace

TEST_F(ReferenceKinds, EachSlotTakesItsKindAndRefusesTheOthers)
{
    for (int kind = 0; kind < kKindCount; ++kind)
        ASSERT_NE(nullptr, KindClass(static_cast<Kind>(kind))) << kKindNames[kind];
    for (const MakerRow& row : Makers()) {
        ASSERT_NE(nullptr, row.cd) << row.name;
        for (const Slot& slot : row.slots) {
            for (int kind = 0; kind < kKindCount; ++kind) {
                const bool holds = (slot.holds & Of(static_cast<Kind>(kind))) != 0;
                for (const bool targetFirst : {true, false}) {
                    SCOPED_TRACE(std::string(row.name) + ", slot " + std::to_string(slot.index) + ", a " +
                                 kKindNames[kind] + (targetFirst ? ", read first" : ", read last"));
                    const Placed placed = Place(row, slot.index, KindClass(static_cast<Kind>(kind)), targetFirst);
                    EXPECT_EQ(IO_OK, placed.result);
                    ASSERT_NE(nullptr, placed.maker);
                    ASSERT_NE(nullptr, placed.target);
                    EXPECT_EQ(holds, placed.maker->GetReference(slot.index) == placed.target);
                    EXPECT_EQ(holds ? 0 : 1, placed.refusals);
                }
            }
        }
    }
}
