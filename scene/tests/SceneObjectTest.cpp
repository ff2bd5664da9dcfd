// The scene object: construction of its references, its chunks, reset and
// the node display callbacks.
#include "SceneFixture.h"

#include <scene/Layers.h>
#include <scene/SceneServices.h>
#include <scene/SceneStrings.h>
#include <scene/SceneWalks.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/neutral/NeutralRenderServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/SceneFile.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/builtin/TrackViewNode.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/OsnapManager.h>
#include <orvane/services/Layer.h>
#include <orvane/testing/MemoryChunks.h>
#include <orvane/testing/RecordingRefMaker.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scenetest;

namespace {

// The smallest reference target the scene can hold. It accepts every message, so it never stops a
// notification on its way.
class Marker : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return 0x7E57; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// Every scene-wide object the neighbours make, as markers.
class SceneNeighbours : public NeutralModeServices,
                        public NeutralMtlEditorServices,
                        public NeutralRenderServices,
                        public NeutralSelectServices,
                        public NeutralStatusServices {
  public:
    // Installs itself in five service slots, so it must be declared before the scene that is to
    // find it. Being declared first, it is also destroyed last and the slots are cleared only
    // after the scene is gone.
    SceneNeighbours()
    {
        InstallModeServices(this);
        InstallMtlEditorServices(this);
        InstallRenderServices(this);
        InstallSelectServices(this);
        InstallStatusServices(this);
    }
    ~SceneNeighbours() override
    {
        InstallModeServices(nullptr);
        InstallMtlEditorServices(nullptr);
        InstallRenderServices(nullptr);
        InstallSelectServices(nullptr);
        InstallStatusServices(nullptr);
    }

    // Each call makes a new marker and keeps no pointer to it, so the scene's references are what
    // lead to these objects.
    ReferenceTarget* GetGridManager() override { return new Marker; }
    // Added and removed listeners are logged apart, which lets a test check that the pointer taken
    // out is the very one put in.
    void ModeStackAddChangeListener(void* listener) override { listeners.push_back(listener); }
    void ModeStackRemoveChangeListener(void* listener) override { removedListeners.push_back(listener); }
    ReferenceTarget* GetMtlEditor() override { return new Marker; }
    ReferenceTarget* GetSceneMaterials() override { return new Marker; }
    ReferenceTarget* NewRenderEnvironment() override { return new Marker; }
    ReferenceTarget* NewRenderEffects() override { return new Marker; }
    ReferenceTarget* NewNamedSelSetList() override { return new Marker; }
    // Saving reads the type here and loading passes it to the setter below, so a round trip shows
    // up as a 3 in renderTypesSet.
    int MainToolbarGetRenderType() override { return renderType; }
    void MainToolbarSetRenderType(int type) override { renderTypesSet.push_back(type); }

    std::vector<void*> listeners;
    std::vector<void*> removedListeners;
    int renderType = 3;
    std::vector<int> renderTypesSet;
};

// Logs each reference the scene makes, with the root's name at that moment.
class RecordingScene : public Scene {
  public:
    // The base runs first, so rootNode is already current when its name is read. Clearing a
    // reference is not logged. The two vectors grow together: rootNames[k] is the root's name when
    // reference made[k] was set, or empty while there was no root.
    void SetReference(int i, RefTargetHandle target) override
    {
        Scene::SetReference(i, target);
        if (!target)
            return;
        made.push_back(i);
        rootNames.push_back(rootNode ? rootNode->GetNodeName() : "");
    }
    std::vector<int> made;
    std::vector<std::string> rootNames;
};

// Creates the particle-view controllers the test allows, by class id part A.
class ParticleCore : public TestCore {
  public:
    // Refuses a class by the first part of its id and answers anything else with a float
    // controller, whatever superclass was asked for. That is enough for tests that look at which
    // tracks exist and not at their values.
    void* CreateInstance(SClass_ID superClass, Class_ID id) override
    {
        for (ULONG missingId : missing) {
            if (id.PartA() == missingId)
                return nullptr;
        }
        created.push_back(superClass);
        return NewDefaultFloatController();
    }
    std::vector<ULONG> missing;
    std::vector<SClass_ID> created;
};

// Swaps the application interface for one scope. The destructor puts the previous one back even
// when a failed ASSERT leaves the test early. The installed object must be declared before this
// one, so that it outlives the swap.
class CoreInstalled {
  public:
    explicit CoreInstalled(Interface* core) : m_previous(GetCOREInterface()) { SetCOREInterface(core); }
    ~CoreInstalled() { SetCOREInterface(m_previous); }

  private:
    Interface* m_previous;
};

// A copy by value of what identifies a filter and its state. The scene holds pointers, and
// comparing those would say nothing about two different scenes.
struct FilterFields {
    int superClass;
    int classIdA;
    int classIdB;
    int on;
    bool operator==(const FilterFields& o) const
    {
        return superClass == o.superClass && classIdA == o.classIdA && classIdB == o.classIdB && on == o.on;
    }
};

// Dereferences every record, so the scene must hold no null filters when this is called.
std::vector<FilterFields> FiltersOf(const Scene& scene)
{
    std::vector<FilterFields> fields;
    for (ClassDisplayFilter* f : scene.classDisplayFilters)
        fields.push_back({f->superClass, f->classIdA, f->classIdB, f->on});
    return fields;
}

// Closing a chunk skips what is left of it, so only top-level ids are collected. The loop ends on
// any answer but IO_OK, so a damaged stream just gives a shorter list.
std::vector<USHORT> TopChunkIds(const std::vector<BYTE>& bytes)
{
    MemoryLoad load(bytes);
    std::vector<USHORT> ids;
    while (load.OpenChunk() == IO_OK) {
        ids.push_back(load.CurrentChunkId());
        load.CloseChunk();
    }
    return ids;
}

TEST(SceneObject, ConstructionMakesTheReferencesInOrderAndRenamesTheRootBetween6And7)
{
    SceneNeighbours neighbours;
    RecordingScene scene;
    // The scene is made current before Construct, since the objects made on the way look for the
    // current scene.
    SetCurrentScene(&scene);
    scene.Construct();

    // Ten of the eleven references are made here. Number 9 is missing because InitShadowType makes
    // it later.
    const std::vector<int> order = {3, 2, 8, 4, 5, 6, 7, 10, 0, 1};
    EXPECT_EQ(order, scene.made);
    ASSERT_EQ(order.size(), scene.rootNames.size());
    // Position 5 in the order is reference 6 and position 6 is reference 7, so the two names pin
    // the renaming between those steps.
    EXPECT_EQ("Root", scene.rootNames[5]); // when reference 6 is made
    EXPECT_EQ(GetSceneString(IDS_SCENE_ROOT_NAME), scene.rootNames[6]);
    EXPECT_EQ(scene.refs[SCENE_REF_ROOT], dynamic_cast<ReferenceTarget*>(scene.rootNode));
    // The snap manager hears the mode changes through a listener of its
    // own, which the stack calls as a mode-change callback.
    ASSERT_EQ(1u, neighbours.listeners.size());
    ASSERT_NE(nullptr, neighbours.listeners[0]);
    EXPECT_NE(static_cast<void*>(scene.osnapManager), neighbours.listeners[0]);
    // The listener was registered as a void pointer, so this cast works only if the scene passed
    // it as a CommandModeChangedCallback. Both modes are null, which the listener has to accept.
    static_cast<CommandModeChangedCallback*>(neighbours.listeners[0])->ModeChanged(nullptr, nullptr);
    EXPECT_FALSE(scene.osnapManager->HasHit());
    EXPECT_EQ(2, scene.displayWord);
    EXPECT_EQ(1, scene.nextNodeHandle);

    // The three built-in class filters, registered (so switched off).
    const std::vector<FilterFields> builtIns = {
        {0x10, 0x28BF6E8D, 0x2ECCA840, 0}, {0x50, 0x1C706482, 0x03E82994, 0}, {0x50, 0x2013, 0, 0}};
    EXPECT_EQ(builtIns, FiltersOf(scene));
    EXPECT_EQ(3u, scene.displayFilters.size());

    // Must withdraw the same listener pointer that Construct registered; otherwise the mode stack
    // would go on calling a destroyed object.
    scene.DestroyOsnapManager();
    ASSERT_EQ(1u, neighbours.removedListeners.size());
    EXPECT_EQ(neighbours.listeners[0], neighbours.removedListeners[0]);
    EXPECT_EQ(nullptr, scene.osnapManager);
    scene.Destroy();
    EXPECT_EQ(nullptr, scene.rootNode);
    EXPECT_TRUE(scene.classDisplayFilters.empty());
    EXPECT_TRUE(scene.displayFilters.empty());
    SetCurrentScene(nullptr);
}

// No SceneNeighbours here: the neutral services supply no objects, so those references stay null.
// The bounding box, a save, deletion of all nodes and Destroy must each get by without them.
TEST(SceneObject, CopesWithNeighboursThatHaveNoObjectsYet)
{
    Scene scene;
    SetCurrentScene(&scene);
    scene.Construct();
    for (int ref : {0, 1, 4, 5, 7, 8, 9})
        EXPECT_EQ(nullptr, scene.GetReference(ref)) << ref;
    EXPECT_EQ(GetLayerManager(), scene.GetReference(SCENE_REF_LAYER_MANAGER)) << "the scene's own layers";
    ASSERT_NE(nullptr, scene.GetRootNode());
    Box3 box = GetSceneBoundBox(&scene, 0, nullptr);
    EXPECT_TRUE(box.IsEmpty());
    MemorySave save;
    EXPECT_EQ(IO_OK, scene.Save(&save));
    scene.DeleteAllSceneNodes();
    scene.Destroy();
    SetCurrentScene(nullptr);
}

TEST(SceneObject, SubAnimsAndReferenceCountFollowTheSavingVersion)
{
    SceneNeighbours neighbours;
    Scene scene;
    SetCurrentScene(&scene);
    scene.Construct();
    // Fills reference 9, which Construct leaves null; sub 6 would otherwise have nothing to show.
    scene.InitShadowType();

    EXPECT_EQ(11, scene.NumRefs());
    // The call returns the version in force before it, which is put back straight after the check
    // because the setting is global. The older format has two references fewer, 9 instead of 11.
    const int previous = SetSavingVersion(SAVE_VERSION_PREVIOUS);
    EXPECT_EQ(9, scene.NumRefs());
    SetSavingVersion(previous);

    // The sub numbers do not follow the reference numbers, so each row spells out the mapping. A
    // ref of -1 means the sub has no reference and must answer null; a nameId of -1 means its name
    // is empty. Sub 1 has a reference but no name.
    struct Case {
        int sub;
        int ref;
        int nameId;
    } cases[] = {
        {0, 2, IDS_SCENE_SOUND},
        {1, 6, -1},
        {2, 4, IDS_SCENE_ENVIRONMENT},
        {3, -1, -1},
        {6, 9, IDS_SCENE_DEFAULT_SHADOW},
        {7, 1, IDS_SCENE_MATERIALS},
        {8, 0, IDS_SCENE_EDITOR_MATERIALS},
        {9, 3, IDS_SCENE_OBJECTS},
    };
    // Ten subs are counted, while the table has eight rows: 4 and 5 are not checked.
    EXPECT_EQ(10, scene.NumSubs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        EXPECT_EQ(c.ref, scene.SubNumToRefNum(c.sub));
        EXPECT_EQ(c.ref < 0 ? nullptr : static_cast<Animatable*>(scene.refs[c.ref]), scene.SubAnim(c.sub));
        EXPECT_STREQ(c.nameId < 0 ? "" : GetSceneString(c.nameId), scene.SubAnimName(c.sub).data());
    }
    EXPECT_NE(nullptr, scene.refs[SCENE_REF_SHADOW_TYPE]);
    scene.Destroy();
    SetCurrentScene(nullptr);
}

TEST(SceneObject, ChunksRoundTripInTheirOrder)
{
    SceneNeighbours neighbours;
    // Neither value is what a scene has when its file says nothing (-1 and 1.0), so finding them
    // after the load proves that they came from the chunks.
    SetMasterUnitInfo(2, 2.5f);
    Scene saved;
    SetCurrentScene(&saved);
    saved.Construct();
    saved.displayWord = 0x7;
    saved.nextNodeHandle = 42;
    // The built-in filters start switched off; turning one on shows that the state is stored along
    // with the ids.
    saved.classDisplayFilters[1]->on = 1;
    saved.classDisplayFilters.push_back(nullptr); // null records are skipped
    MemorySave save;
    ASSERT_EQ(IO_OK, saved.Save(&save));
    // The null record has served its purpose once the save is done, and FiltersOf would
    // dereference it below.
    saved.classDisplayFilters.pop_back();

    // Three filters give three 0x9500 chunks at the end; the null record adds none.
    const std::vector<USHORT> ids = {0x8500, 0x8530, 0x8510, 0x8520, 0x9000, 0x9600, 0x9500, 0x9500, 0x9500};
    EXPECT_EQ(ids, TopChunkIds(save.bytes));

    // This scene is not constructed and `saved` stays current, so its fields and filters can come
    // only from the stream.
    Scene loaded;
    MemoryLoad load(save.bytes);
    ASSERT_EQ(IO_OK, loaded.Load(&load));
    EXPECT_EQ(0x7, loaded.displayWord);
    EXPECT_EQ(42, loaded.nextNodeHandle);
    EXPECT_EQ(4800, loaded.fileTicksPerSecond);
    EXPECT_EQ(2, loaded.fileUnitType);
    EXPECT_EQ(2.5f, loaded.fileUnitScale);
    EXPECT_EQ(2, loaded.particleViewVersion);
    EXPECT_EQ(std::vector<int>{3}, neighbours.renderTypesSet);
    EXPECT_EQ(FiltersOf(saved), FiltersOf(loaded));
    // Loaded filters are live: registered too.
    EXPECT_EQ(3u, loaded.displayFilters.size());
    SetCurrentScene(nullptr);
    saved.Destroy();
    loaded.Destroy();
}

TEST(SceneObject, SaveAnswersTheFirstFailedWrite)
{
    SceneNeighbours neighbours;
    Scene scene;
    SetCurrentScene(&scene);
    scene.Construct();
    MemorySave whole;
    // A complete save first, to learn how many writes there are. The loop then lets each of them
    // be the first to fail, and the check below keeps it from passing without a single round.
    ASSERT_EQ(IO_OK, scene.Save(&whole));
    ASSERT_GT(whole.writes, 0);
    // A disk that fills at any write of the save, the filters' last included.
    for (int failing = 0; failing < whole.writes; ++failing) {
        SCOPED_TRACE(failing);
        // A new stream per round, so the write count starts from zero again.
        MemorySave save;
        save.failFromWrite = failing;
        EXPECT_EQ(IO_ERROR, scene.Save(&save));
    }
    SetCurrentScene(nullptr);
    scene.Destroy();
}

// An unknown chunk is passed over, and the handle chunk after it still gives 9. A chunk too short
// for its value ends the load with an error, so the handle chunk after that one is not reached and
// the counter stays at 1.
TEST(SceneObject, LoadDefaultsSkipsUnknownChunksAndStopsAtAReadError)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        IOResult result;
        int displayWord;
        int nextNodeHandle;
    };
    std::vector<BYTE> unknownThenHandle;
    AppendChunk(unknownThenHandle, 0x1234, {1, 2, 3});
    AppendChunk(unknownThenHandle, 0x9000, Int32Bytes(9));
    std::vector<BYTE> shortThenHandle;
    AppendChunk(shortThenHandle, 0x8500, {1, 0});
    AppendChunk(shortThenHandle, 0x9000, Int32Bytes(9));
    // The first two bytes read as the id 0x9000, low byte first, and the length after it is cut
    // off after one byte. This must be an error and not the normal end of the stream.
    std::vector<BYTE> truncatedHeader = {0x00, 0x90, 0x20};
    const Case cases[] = {
        {"empty", {}, IO_OK, 2, 1},
        {"unknown chunk", unknownThenHandle, IO_OK, 2, 9},
        {"short chunk", shortThenHandle, IO_ERROR, 2, 1},
        {"truncated header", truncatedHeader, IO_ERROR, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        SetCurrentScene(&scene);
        // Puts the three built-in filters in place, so the empty lists checked below show that
        // loading dropped them.
        scene.Construct();
        MemoryLoad load(c.bytes);
        EXPECT_EQ(c.result, scene.Load(&load));
        EXPECT_EQ(c.displayWord, scene.displayWord);
        EXPECT_EQ(c.nextNodeHandle, scene.nextNodeHandle);
        // The values a scene takes when its file has no chunk for them. They hold after a failed
        // load as well, so they must be set before reading begins.
        EXPECT_EQ(1200, scene.fileTicksPerSecond);
        EXPECT_EQ(-1, scene.fileUnitType);
        EXPECT_EQ(1.0f, scene.fileUnitScale);
        EXPECT_EQ(0, scene.particleViewVersion);
        // The built-in filters are replaced by the file's: none here.
        EXPECT_TRUE(scene.classDisplayFilters.empty());
        EXPECT_TRUE(scene.displayFilters.empty());
        // Callbacks registered during the load are run even after an error, so they have to cope
        // with a partly read scene.
        load.RunPostLoad();
        SetCurrentScene(nullptr);
        scene.Destroy();
    }
}

// A file without chunk 0x8530 counts as older, and its sub-node gets the system track at position
// 0 once loading is over. With version 2 stored nothing is added. The item with the outdated class
// id is removed in both cases.
TEST(SceneObject, OlderFilesGetTheParticleSystemTrackAfterLoading)
{
    ParticleCore core;
    CoreInstalled installed(&core);
    const Class_ID subNodeId(0xB27E9F2A, 0x73FAD370);
    const Class_ID systemId(0x4B4B1015, 0);
    for (const bool hasVersionChunk : {false, true}) {
        SCOPED_TRACE(hasVersionChunk);
        std::vector<BYTE> bytes;
        if (hasVersionChunk)
            AppendChunk(bytes, 0x8530, Int32Bytes(2));
        Scene scene;
        SetCurrentScene(&scene);
        MemoryLoad load(bytes);
        ASSERT_EQ(IO_OK, scene.Load(&load));
        ITrackViewNode* trackNode = scene.GetParticleViewTrackNode();
        ASSERT_NE(nullptr, trackNode);
        // What the file's own track node would hold.
        ITrackViewNode* sub = CreateITrackViewNode(FALSE);
        // Added between Load and RunPostLoad, the point by which a real file's own track node
        // would have been filled in. Any sooner, and Load could still replace it; any later, and
        // the post-load step would miss it.
        trackNode->AddNode(sub, GetSceneString(IDS_PARTICLE_VIEW), subNodeId);
        trackNode->AddNode(CreateITrackViewNode(FALSE), "old", Class_ID(0x482B8D30, 0xB72C8511));
        load.RunPostLoad();
        EXPECT_EQ(-1, trackNode->FindItem(Class_ID(0x482B8D30, 0xB72C8511)));
        EXPECT_EQ(hasVersionChunk ? -1 : 0, sub->FindItem(systemId));
        SetCurrentScene(nullptr);
        scene.Destroy();
    }
}

// The next handle is the larger of the stored counter and one past the highest handle in use. With
// nodes 9, 5 and 12, a stored 3 becomes 13 while 40 stays. With no nodes, a stored -4 becomes 1,
// the first valid handle.
TEST(SceneObject, LoadedHandlesAreNeverReusedByNewNodes)
{
    struct Case {
        const char* name;
        int storedCounter;
        bool withNodes;
        int next;
    } cases[] = {
        {"counter below the loaded handles", 3, true, 13},
        {"counter above them", 40, true, 40},
        {"damaged counter, no nodes", -4, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        SetCurrentScene(&scene);
        scene.Construct();
        auto* root = static_cast<RootNode*>(scene.GetRootNode());
        ASSERT_NE(nullptr, root);
        if (c.withNodes) {
            Node* a = CreateNodeInstance(TRUE);
            Node* b = CreateNodeInstance(TRUE);
            a->m_handle = 9;
            b->m_handle = 5;
            root->AddChild(a, -1);
            // Placed below another node, so the search for the highest handle has to go deeper
            // than the root's direct children.
            a->AddChild(b, -1);
            // A node of a loaded xref scene counts too.
            root->AddXRefSceneFile("street.lumo", FALSE);
            Node* x = CreateNodeInstance(TRUE);
            // The highest handle of all sits in the xref scene: a search of the scene's own tree
            // alone would stop at 9 and give 10.
            x->m_handle = 12;
            root->GetXRefSceneTree(0)->AddChild(x, -1);
        }
        std::vector<BYTE> bytes;
        AppendChunk(bytes, 0x9000, Int32Bytes(c.storedCounter));
        MemoryLoad load(bytes);
        ASSERT_EQ(IO_OK, scene.Load(&load));
        load.RunPostLoad();
        // Checked only after the post-load callbacks, when the nodes are in place and their
        // handles can be compared with the counter.
        EXPECT_EQ(c.next, scene.TakeNextCount());
        root->DeleteAllXRefScenes();
        SetCurrentScene(nullptr);
    }
}

TEST(SceneObject, DeleteAllSceneNodesEmptiesTheRootAndRestartsHandles)
{
    SceneNeighbours neighbours;
    Scene scene;
    SetCurrentScene(&scene);
    scene.Construct();
    BaseNode* root = scene.GetRootNode();
    for (int i = 0; i < 3; ++i)
        root->AddChild(CreateNodeInstance(FALSE), -1);
    static_cast<RootNode*>(root)->AddXRefSceneFile("street.lumo", FALSE);
    // The three nodes took handles 1 to 3. The xref entry's root took none, or the counter would
    // be past 4.
    EXPECT_EQ(4, scene.nextNodeHandle);
    scene.DeleteAllSceneNodes();
    EXPECT_EQ(0, root->m_children.Count());
    EXPECT_EQ(0, static_cast<RootNode*>(root)->GetXRefSceneCount()) << "the xref scenes go too";
    Node* fresh = CreateNodeInstance(FALSE);
    EXPECT_EQ(1u, fresh->GetNodeHandle());
    // This node was not linked under the root, so Destroy would not reach it and the test deletes
    // it itself.
    fresh->DeleteThis();
    scene.Destroy();
    SetCurrentScene(nullptr);
}

TEST(SceneObject, ReplacingTheSoundOrShadowTypeTellsTheDependents)
{
    Scene scene;
    SetCurrentScene(&scene);
    scene.Construct();
    RecordingRefMaker watcher(&scene);
    SoundObj* sound = NewDefaultSoundObj();
    scene.SetSceneSoundObject(sound);
    EXPECT_EQ(sound, scene.GetReference(SCENE_REF_SOUND));
    ShadowType* shadow = NewDefaultShadowMapType();
    scene.SetSceneShadowType(shadow);
    scene.SetSceneShadowType(nullptr); // refused: a scene keeps a shadow type
    EXPECT_EQ(shadow, scene.GetReference(SCENE_REF_SHADOW_TYPE));
    // Two messages for three calls: the sound and the shadow type each announce themselves once,
    // and the refused null sends nothing.
    EXPECT_EQ((std::vector<RefMessage>{258, 258}), watcher.messages);
    // The watcher lets go of the scene before Destroy, so it is not left referring to a scene that
    // is being taken down.
    watcher.DeleteAllRefsFromMe();
    scene.Destroy();
    SetCurrentScene(nullptr);
}

// Both calls append to one log shared by the callbacks, so the order between different callbacks
// can be checked as well as the calls themselves.
class LoggingCallback : public NodeDisplayCallback {
  public:
    LoggingCallback(const char* name, std::string* log) : m_name(name), m_log(log) {}
    void Activate() override { *m_log += std::string("+") + m_name; }
    void Deactivate() override { *m_log += std::string("-") + m_name; }

  private:
    const char* m_name;
    std::string* m_log;
};

TEST(SceneObject, NodeDisplayCallbacks)
{
    std::string log;
    LoggingCallback a("a", &log);
    LoggingCallback b("b", &log);
    LoggingCallback stranger("x", &log);
    // The rows build on each other: each starts from the callback the row before left current.
    // Switching from a to b logs "-a+b", so the old one is told before the new one. Null is
    // accepted without registration and means no callback.
    struct Case {
        NodeDisplayCallback* set;
        bool answer;
        NodeDisplayCallback* current;
        const char* log;
    } cases[] = {
        {&a, true, &a, "+a"},         {&a, true, &a, ""}, // already current: nothing told
        {&stranger, false, &a, ""},                       // unregistered: refused, current kept
        {&b, true, &b, "-a+b"},       {nullptr, true, nullptr, "-b"},
        {nullptr, true, nullptr, ""},
    };
    Scene scene;
    NodeDisplayControl& control = scene;
    control.RegisterNodeDisplayCallback(&a);
    control.RegisterNodeDisplayCallback(&b);
    // Registering the same callback twice must not list it twice, or a single unregister would
    // leave one behind.
    control.RegisterNodeDisplayCallback(&a);
    EXPECT_EQ(2u, scene.nodeCallbacks.size());
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(c.answer, control.SetNodeDisplayCallback(c.set));
        EXPECT_EQ(c.current, control.GetNodeDisplayCallback());
        EXPECT_EQ(c.log, log);
    }
    control.SetNodeDisplayCallback(&a);
    log.clear();
    // Taking out the current callback first deactivates it and leaves none current, so the scene
    // does not keep a pointer to something it no longer lists.
    control.UnRegisterNodeDisplayCallback(&a);
    EXPECT_EQ("-a", log);
    EXPECT_EQ(nullptr, control.GetNodeDisplayCallback());
    EXPECT_EQ(1u, scene.nodeCallbacks.size());
}

// The first class decides whether there is a sub-node at all, so without it none is made. A later
// class that is missing costs only its own track, 5 instead of 6.
TEST(SceneObject, ParticleViewTracksAreAddedOnlyWhenTheirClassesExist)
{
    struct Case {
        const char* name;
        std::vector<ULONG> missing;
        int items; // controllers under the sub-node, -1: no sub-node
    } cases[] = {
        {"all classes", {}, 6},
        {"first class missing", {0x4B4B1000}, -1},
        {"a later class missing", {0x4B4B1003}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleCore core;
        // Has to be filled before the scene asks for its controllers, since CreateInstance checks
        // the list at each request.
        core.missing = c.missing;
        CoreInstalled installed(&core);
        Scene scene;
        SetCurrentScene(&scene);
        scene.Construct();
        scene.InitShadowType();
        scene.InitShadowType(); // a second time adds nothing
        ITrackViewNode* trackNode = scene.GetParticleViewTrackNode();
        ASSERT_NE(nullptr, trackNode);
        const int at = trackNode->FindItem(Class_ID(0xB27E9F2A, 0x73FAD370));
        if (c.items < 0) {
            EXPECT_EQ(-1, at);
        } else {
            ASSERT_GE(at, 0);
            EXPECT_STREQ(GetSceneString(IDS_PARTICLE_VIEW), trackNode->GetName(at));
            EXPECT_EQ(c.items, trackNode->GetNode(at)->NumItems());
        }
        scene.Destroy();
        SetCurrentScene(nullptr);
    }
}

// Global because RegisterBuiltInClasses takes a plain function, which has no other place to leave
// its results.
std::vector<ClassDesc*> g_added;

void RecordClass(ClassDesc* cd)
{
    g_added.push_back(cd);
}

TEST(SceneObject, BuiltInClassesWithAndWithoutTheParticleViewLibrary)
{
    for (const char* library : {"Flockr.dll", "NoSuchParticleLibrary.dll"}) {
        SCOPED_TRACE(library);
        g_added.clear();
        SetParticleViewLibraryName(library);
        RegisterBuiltInClasses(RecordClass);
        // Neighbours without descriptors add nothing; the library's export
        // answers none yet either way.
        const std::vector<ClassDesc*> expected = {GetSceneClassDesc(), GetNodeClassDesc(), GetRootNodeClassDesc(),
                                                  GetLayerClassDesc(0), GetLayerClassDesc(1)};
        EXPECT_EQ(expected, g_added);
        // GetModuleHandleA only looks up libraries already in the process and loads nothing, so an
        // answer here means that registration loaded the library and kept it. The second name
        // cannot be loaded, and the list of classes must come out the same.
        EXPECT_EQ(std::string(library) == "Flockr.dll", GetModuleHandleA(library) != nullptr);
    }
    // The name is a global setting, so it is cleared before the rest of the test.
    SetParticleViewLibraryName(nullptr);

    // The scene's descriptor hands out the current scene, never a new one.
    Scene scene;
    SetCurrentScene(&scene);
    // Create hands back the scene on this test's stack, so its result must not be deleted by the
    // caller.
    EXPECT_EQ(static_cast<void*>(&scene), GetSceneClassDesc()->Create(FALSE));
    EXPECT_EQ(0, GetSceneClassDesc()->IsPublic());
    EXPECT_EQ(Class_ID(0x2222, 0), GetSceneClassDesc()->ClassID());
    // Called on a scene that was not constructed, so the reset has to make the track node itself,
    // and it leaves no reset pending.
    scene.ResetParticleViewWrangler();
    EXPECT_NE(nullptr, scene.GetParticleViewTrackNode());
    EXPECT_EQ(0, scene.pvResetPending);
    SetCurrentScene(nullptr);
    scene.Destroy();
}

} // namespace
