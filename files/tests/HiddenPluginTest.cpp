// A scene file that uses a plug-in class, loaded after the plug-in library
// was taken away: the object comes back as a stand-in that keeps its bytes,
// the rest of the scene loads, and saving writes the object back as it was.
#include "SampleScene.h"
#include "WholeFileSupport.h"

#include <files/FileFormats.h>
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>
#include <files/UnknownClasses.h>

#include <plugins/filetestplugin/FileTestClasses.h>
#include <scene/BaseNode.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <modal/ModalQuestion.h>
#include <orvane/ChunkIO.h>
#include <orvane/Log.h>
#include <orvane/builtin/StandIn.h>
#include <orvane/testing/RecordingLog.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using wholefile::Bytes;

constexpr DWORD kLengthMask = 0x7FFFFFFF;
constexpr size_t kHeader = 6;

// One chunk of a plain stream: its id and the bytes after its header.
struct SceneChunk {
    USHORT id = 0;
    Bytes body;
};

std::vector<SceneChunk> Children(const Bytes& bytes)
{
    std::vector<SceneChunk> chunks;
    size_t at = 0;
    while (bytes.size() - at >= kHeader) {
        const DWORD length = ReadU32LE(bytes.data() + at + 2) & kLengthMask;
        if (length < kHeader || length > bytes.size() - at)
            break;
        chunks.push_back({static_cast<USHORT>(bytes[at] | bytes[at + 1] << 8),
                          Bytes(bytes.begin() + at + kHeader, bytes.begin() + at + length)});
        at += length;
    }
    return chunks;
}

// The object chunk of the scene object's slot `slot` in a plain Scene
// stream: the scene object comes first, with a dense reference list.
SceneChunk ObjectInSlot(const Bytes& scene, int slot)
{
    const std::vector<SceneChunk> top = Children(scene);
    if (top.size() != 1)
        return {};
    const std::vector<SceneChunk> objects = Children(top[0].body);
    if (objects.empty())
        return {};
    for (const SceneChunk& child : Children(objects[0].body)) {
        if (child.id == 0x2034 && child.body.size() >= 4u * (slot + 1)) {
            const DWORD id = ReadU32LE(child.body.data() + 4 * slot);
            return id < objects.size() ? objects[id] : SceneChunk{};
        }
    }
    return {};
}

// Reads the directories and the Scene stream of `path` into a fresh scene.
std::unique_ptr<SceneLoader> LoadFile(const std::string& path, IStorage** storage)
{
    Scene* scene = new Scene;
    RootNode* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    if (FAILED(StgOpenStorage(lumotest::Widen(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                              storage)))
        return nullptr;
    FileFormatTable& formats = GetFileFormatTable();
    formats.SetPlainProfileSwitch(true);
    formats.SelectProfileForFile(false, path.c_str());
    auto loader = std::make_unique<SceneLoader>(*storage, kSceneFileKind, root);
    EXPECT_EQ(0, loader->ReadDirectories());
    EXPECT_EQ(IO_OK, loader->ReadSceneStream(L"Scene", 0x2000, 0x2000));
    loader->RunPostLoadCallbacks();
    formats.SetPlainProfileSwitch(false);
    return loader;
}

} // namespace

TEST(HiddenPlugin, ItsObjectsComeBackAsStandInsAndAreSavedBackAsTheyWere)
{
    CoInitialize(nullptr);
    RecordingLog log;
    SetCoreLog(&log);
    const Modal::UnexpectedHandler previousHandler = Modal::SetUnexpectedHandler(Modal::AnswerWithDefault);
    ClearUnknownClassTables();
    lumotest::TempDir pluginFolder;
    lumotest::TempDir files;
    const std::string plugin = lumotest::Narrow(pluginFolder.File(L"FileTestPlugin.dlo"));
    ASSERT_TRUE(CopyFileA((filesample::ProgramFolder() + kFileTestPluginName).c_str(), plugin.c_str(), FALSE));
    const std::string first = lumotest::Narrow(files.File(L"first.lumo"));
    const std::string again = lumotest::Narrow(files.File(L"again.lumo"));

    {
        filesample::SampleDirectory directory(plugin);
        filesample::SampleScene scene;
        ASSERT_NE(nullptr, scene.Root()->GetReference(filesample::kCrateSlot));
        ASSERT_TRUE(filesample::SaveThroughSaver(scene.Root(), first, false));
    }
    // The library is freed with its directory: hide it from every later load.
    ASSERT_TRUE(MoveFileA(plugin.c_str(), (plugin + ".hidden").c_str()));

    {
        filesample::SampleDirectory directory("");
        IStorage* storage = nullptr;
        std::unique_ptr<SceneLoader> loader = LoadFile(first, &storage);
        ASSERT_NE(nullptr, loader);
        EXPECT_TRUE(loader->MetUnknownClasses());
        ReferenceTarget* holder = loader->ObjectById(0);
        ASSERT_NE(nullptr, holder);
        ASSERT_EQ(filesample::kHolderClass, holder->ClassID());
        ReferenceTarget* crate = holder->GetReference(filesample::kCrateSlot);
        IStandIn* standIn = GetStandInInterface(crate);
        ASSERT_NE(nullptr, standIn);
        EXPECT_EQ(TEST_CRATE_CLASS, standIn->StandInClassID());
        EXPECT_EQ(TEST_CRATE_SUPER_CLASS, standIn->StandInSuperClassID());
        ASSERT_EQ(1u, UnknownLibraryTable().size());
        EXPECT_EQ(std::wstring(L"FileTestPlugin.dlo"), UnknownLibraryTable()[0].fileName);

        // The rest of the scene is whole: the box with its lid, and the
        // crate's reference to the box's mesh.
        auto* box = dynamic_cast<BaseNode*>(holder->GetReference(filesample::kBoxSlot));
        ASSERT_NE(nullptr, box);
        EXPECT_STREQ("Box", box->GetNodeName());
        ASSERT_EQ(1, box->NumChildren());
        EXPECT_EQ(holder->GetReference(filesample::kLidSlot), box->ChildAt(0));
        EXPECT_EQ(box->GetObjectField(), crate->GetReference(0));

        ASSERT_TRUE(filesample::SaveThroughSaver(holder, again, false));
        loader.reset();
        storage->Release();
    }

    const wholefile::Streams before = wholefile::ReadFile(first);
    const wholefile::Streams after = wholefile::ReadFile(again);
    const SceneChunk written = ObjectInSlot(before.at(L"Scene"), filesample::kCrateSlot);
    const SceneChunk rewritten = ObjectInSlot(after.at(L"Scene"), filesample::kCrateSlot);
    ASSERT_FALSE(written.body.empty());
    EXPECT_EQ(written.body, rewritten.body);
    EXPECT_EQ(before.at(L"Scene"), after.at(L"Scene"));
    EXPECT_EQ(before.at(L"DllDirectory").size(), after.at(L"DllDirectory").size());

    // The class directory names the class it stands for, and its library.
    {
        filesample::SampleDirectory directory("");
        wholefile::MemoryFile file(after);
        SceneLoader loader(file.Get(), kSceneFileKind, nullptr);
        ASSERT_EQ(0, loader.ReadDirectories());
        ASSERT_LT(rewritten.id, loader.ClassRecords().size());
        const LoaderClassRecord& record = loader.ClassRecords()[rewritten.id];
        EXPECT_EQ(std::wstring(L"Test Crate"), record.name);
        EXPECT_EQ(TEST_CRATE_CLASS, Class_ID(record.classIdA, record.classIdB));
        ASSERT_EQ(1u, loader.LibraryRecords().size());
        EXPECT_EQ(0, record.libraryIndex);
        EXPECT_EQ(std::wstring(L"FileTestPlugin.dlo"), loader.LibraryRecords()[0].fileName);
        EXPECT_EQ(std::wstring(L"Lumo scene file test classes"), loader.LibraryRecords()[0].description);
    }

    ClearUnknownClassTables();
    Modal::SetUnexpectedHandler(previousHandler);
    SetCoreLog(nullptr);
    CoUninitialize();
}
