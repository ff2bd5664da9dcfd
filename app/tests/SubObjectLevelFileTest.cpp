// The sub-object levels the Modify task remembers on a stack object travel
// with the scene: a test box carrying a test bend is edited in the task,
// the scene is written through the saver library to a file on disk and read
// into a fresh scene, and the loaded bend holds both remembered levels,
// which the task keeps when it edits the bend again.
#include <cmdpanel/tests/ModifyFixture.h>

#include <files/FileFormats.h>
#include <files/SceneLoader.h>
#include <files/tests/SampleScene.h>

#include <plugins/testplugins/TestClasses.h>

#include <orvane/AnimProperty.h>
#include <orvane/DllDir.h>

#include <objbase.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace modifytest;

namespace {

// The two app-data chunks of a stack object: the level a change began at,
// and the level last activated with force.
const Class_ID kPrevLevelChunk(0x1cef158c, 0x1da8486f);
const Class_ID kLevelChunk(0x5b3b25fc, 0x35af6260);
constexpr SClass_ID kLevelChunkSuperClass = 0xB60;
constexpr DWORD kLevelChunkSubId = 0;
// What StoredLevel answers for a chunk that is missing or not one level.
constexpr int kNoLevel = -1;

int StoredLevel(Animatable* object, const Class_ID& chunkId)
{
    AppDataChunk* chunk = object ? object->GetAppDataChunk(chunkId, kLevelChunkSuperClass, kLevelChunkSubId) : nullptr;
    INT32 level = 0;
    if (!chunk || chunk->data.size() != sizeof level)
        return kNoLevel;
    std::memcpy(&level, chunk->data.data(), sizeof level);
    return level;
}

Modifier* TopModifierOf(INode* node)
{
    DerivedObject* derived = node ? dynamic_cast<DerivedObject*>(node->GetObjectRef()) : nullptr;
    return derived && derived->NumModifiers() > 0 ? derived->GetModifier(0) : nullptr;
}

class SubObjectLevelFile : public ModifyFixture {
  protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        CoInitialize(nullptr);
        // The core's classes, nodes, the file's holder and the test plug-ins.
        m_directory = std::make_unique<filesample::SampleDirectory>(filesample::ProgramFolder() + "TestPlugins.dlo");
    }
    void TearDown() override
    {
        ModifyFixture::TearDown();
        // The scenes' objects are the plug-ins' classes: the library stays
        // loaded until the process ends.
        m_directory.release();
        RegisterDllDirWithCore(nullptr);
        CoUninitialize();
    }

    ReferenceTarget* Make(SClass_ID superClassId, const Class_ID& classId)
    {
        ClassDesc* cd = m_directory->Dir().ClassDir().FindClass(superClassId, classId);
        return cd ? static_cast<ReferenceTarget*>(cd->Create(FALSE)) : nullptr;
    }

    // A selected node whose test box carries a test bend.
    Node* BoxWithBend()
    {
        Object* box = dynamic_cast<Object*>(Make(GEOMOBJECT_CLASS_ID, TEST_BOX_CLASS));
        Modifier* bend = dynamic_cast<Modifier*>(Make(OSM_CLASS_ID, TEST_BEND_CLASS));
        if (!box || !bend)
            return nullptr;
        Node* node = NewTestNode("box", nullptr, false);
        DerivedObject* derived = CreateDerivedObject(box);
        derived->AddModifier(bend);
        node->ReplaceReference(NODE_REF_OBJECT, derived);
        m_selection.nodes.assign(1, node);
        return node;
    }

    // Reads the file into a fresh scene, made current, the way an open uses
    // the stream readers; the node the file's holder refers to.
    INode* LoadIntoFreshScene(const std::string& path)
    {
        IStorage* storage = nullptr;
        if (FAILED(StgOpenStorage(lumotest::Widen(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                  &storage)))
            return nullptr;
        m_fresh.push_back(std::make_unique<Scene>());
        Scene& scene = *m_fresh.back();
        RootNode* root = new RootNode;
        scene.rootNode = root;
        SetCurrentScene(&scene);
        FileFormatTable& formats = GetFileFormatTable();
        formats.SetPlainProfileSwitch(true);
        formats.SelectProfileForFile(false, path.c_str());
        INode* node = nullptr;
        {
            SceneLoader loader(storage, kSceneFileKind, root);
            if (loader.ReadDirectories() == 0 && loader.ReadClassData() == IO_OK &&
                loader.ReadSceneStream(L"Scene", 0x2000, 0x2000) == IO_OK) {
                loader.RunPostLoadCallbacks();
                if (ReferenceTarget* holder = loader.ObjectById(0))
                    node = dynamic_cast<INode*>(holder->GetReference(filesample::kBoxSlot));
            }
        }
        formats.SetPlainProfileSwitch(false);
        storage->Release();
        return node;
    }

    std::unique_ptr<filesample::SampleDirectory> m_directory;
    // Scenes read from files; left for the process, as their nodes are.
    std::vector<std::unique_ptr<Scene>> m_fresh;
};

} // namespace

TEST_F(SubObjectLevelFile, TheRememberedLevelsComeBackWithTheScene)
{
    struct Case {
        const char* name;
        // The levels the task is asked for, in order.
        std::vector<int> levels;
        int previous;
        int current;
    } cases[] = {
        {"at the gizmo", {1}, 0, 1},
        {"back at object level", {1, 0}, 1, 0},
    };
    int fileNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCurrentScene(&m_scene);
        Node* node = BoxWithBend();
        ASSERT_TRUE(node) << "the test plug-ins did not load";
        Modifier* bend = TopModifierOf(node);
        ModifyTask& task = MakeTask();
        task.TaskShow();
        ASSERT_EQ(static_cast<ReferenceTarget*>(bend), task.EditedObject());
        for (int level : c.levels)
            task.TaskSetSubObjectLevel(level, FALSE);
        ASSERT_EQ(c.previous, StoredLevel(bend, kPrevLevelChunk));
        ASSERT_EQ(c.current, StoredLevel(bend, kLevelChunk));

        filesample::SampleHolder holder;
        holder.ReplaceReference(filesample::kBoxSlot, node);
        const std::string path = lumotest::Narrow(m_folder.File(L"level" + std::to_wstring(++fileNumber) + L".lumo"));
        ASSERT_TRUE(filesample::SaveThroughSaver(&holder, path, false));
        INode* loadedNode = LoadIntoFreshScene(path);
        Modifier* loaded = TopModifierOf(loadedNode);
        ASSERT_TRUE(loaded);
        ASSERT_NE(bend, loaded);
        EXPECT_EQ(TEST_BEND_CLASS, loaded->ClassID());
        EXPECT_EQ(c.previous, StoredLevel(loaded, kPrevLevelChunk));
        EXPECT_EQ(c.current, StoredLevel(loaded, kLevelChunk));

        // Edited again, the loaded bend starts at object level and keeps
        // what it remembers; a level change goes on from there on it.
        m_selection.nodes.assign(1, loadedNode);
        task.TaskRebuildStack();
        ASSERT_EQ(static_cast<ReferenceTarget*>(loaded), task.EditedObject());
        EXPECT_EQ(0, task.TaskGetSubObjectLevel());
        EXPECT_EQ(1, task.TaskGetNumSubObjectLevels());
        EXPECT_EQ(c.previous, StoredLevel(loaded, kPrevLevelChunk));
        EXPECT_EQ(c.current, StoredLevel(loaded, kLevelChunk));
        // The toggle command clicks the bend's row: at object level it
        // enters the level the bend remembers, or its first.
        task.TaskToggleSubObjectMode();
        EXPECT_EQ(1, task.TaskGetSubObjectLevel());
        EXPECT_EQ(0, StoredLevel(loaded, kPrevLevelChunk));
        EXPECT_EQ(1, StoredLevel(loaded, kLevelChunk));
        task.TaskHide();
    }
}
