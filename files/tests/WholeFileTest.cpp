// Whole scene files written through the saver library: Wine's own
// compound-file reader lists their streams, and the stream readers load
// them whole.
#include "SampleScene.h"

#include <files/FileFormats.h>
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>
#include <files/properties/FilePropertyStore.h>

#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <modal/ModalQuestion.h>
#include <orvane/ChunkIO.h>
#include <orvane/Log.h>
#include <orvane/testing/RecordingLog.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
using Streams = std::map<std::wstring, Bytes>;

const wchar_t* const kSummary = L"\005SummaryInformation";
const wchar_t* const kDocSummary = L"\005DocumentSummaryInformation";

std::set<std::wstring> StreamNames(IStorage* storage)
{
    std::set<std::wstring> names;
    IEnumSTATSTG* elements = nullptr;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &elements)))
        return names;
    STATSTG stat = {};
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        names.insert(stat.pwcsName);
        CoTaskMemFree(stat.pwcsName);
    }
    elements->Release();
    return names;
}

Bytes ReadStream(IStorage* storage, const std::wstring& name)
{
    Bytes bytes;
    IStream* stream = nullptr;
    if (FAILED(storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
        return bytes;
    BYTE block[4096];
    ULONG got = 0;
    while (SUCCEEDED(stream->Read(block, sizeof block, &got)) && got > 0)
        bytes.insert(bytes.end(), block, block + got);
    stream->Release();
    return bytes;
}

// Every stream of a compound file on disk.
Streams ReadFile(const std::string& path)
{
    Streams streams;
    IStorage* storage = nullptr;
    if (FAILED(StgOpenStorage(lumotest::Widen(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                              &storage)))
        return streams;
    for (const std::wstring& name : StreamNames(storage))
        streams[name] = ReadStream(storage, name);
    storage->Release();
    return streams;
}

// A compound file in memory holding the given streams.
class MemoryFile {
  public:
    explicit MemoryFile(const Streams& streams)
    {
        CreateILockBytesOnHGlobal(nullptr, TRUE, &m_bytes);
        StgCreateDocfileOnILockBytes(m_bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &m_storage);
        for (const auto& [name, bytes] : streams) {
            IStream* stream = nullptr;
            if (FAILED(m_storage->CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                               &stream)))
                continue;
            ULONG written = 0;
            if (!bytes.empty())
                stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
            stream->Release();
        }
    }
    ~MemoryFile()
    {
        if (m_storage)
            m_storage->Release();
        if (m_bytes)
            m_bytes->Release();
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    IStorage* Get() const { return m_storage; }

  private:
    ILockBytes* m_bytes = nullptr;
    IStorage* m_storage = nullptr;
};

// What a load of a file came to.
struct LoadResult {
    int directories = 2;
    int scene = -1;
    int config = -1;
    size_t objects = 0;
};

// Reads a file the way an open does, through the stream readers, into a
// scene of its own.  Loaded objects are left alone: each test runs in a
// process of its own, and taking a damaged scene apart is not what is
// tested here.
LoadResult Load(IStorage* storage)
{
    Scene* scene = new Scene;
    RootNode* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    FileFormatTable& formats = GetFileFormatTable();
    formats.SetPlainProfileSwitch(true);
    formats.SelectProfileForFile(false, "C:\\scenes\\damaged.lumo");

    LoadResult result;
    {
        SceneLoader loader(storage, kSceneFileKind, root);
        result.directories = loader.ReadDirectories();
        if (result.directories == 0) {
            loader.ReadClassData();
            result.scene = loader.ReadSceneStream(L"Scene", 0x2000, 0x2000);
            result.config = loader.ReadConfigStream();
            loader.RunPostLoadCallbacks();
            result.objects = loader.Records().size();
        }
    }
    FilePropertyStore properties;
    properties.ReadPropertySets(storage);
    formats.SetPlainProfileSwitch(false);
    SetCurrentScene(nullptr);
    return result;
}

// The sample files, written once per test into a folder of their own, and
// their class directory, which the loads use.
class WholeFile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        m_previousLog = GetCoreLog();
        SetCoreLog(&m_log);
        m_previousHandler = Modal::SetUnexpectedHandler(Modal::AnswerWithDefault);
        std::string error;
        ASSERT_TRUE(filesample::WriteSampleFiles(Folder(), &error)) << error;
        m_directory.reset(new filesample::SampleDirectory(filesample::ProgramFolder() + "FileTestPlugin.dlo"));
    }
    void TearDown() override
    {
        Modal::SetUnexpectedHandler(m_previousHandler);
        Modal::ClearAnswers();
        SetCoreLog(m_previousLog);
        // The loaded plug-in objects are left alone (see Load): keep their
        // library loaded until the process ends.
        m_directory.release();
        RegisterDllDirWithCore(nullptr);
        CoUninitialize();
    }
    std::string Folder() const { return lumotest::Narrow(m_dir.Path()) + "\\"; }

    lumotest::TempDir m_dir;
    RecordingLog m_log;
    std::unique_ptr<filesample::SampleDirectory> m_directory;

  private:
    LogSys* m_previousLog = nullptr;
    Modal::UnexpectedHandler m_previousHandler = nullptr;
};

} // namespace

// Wine's own compound-file reader finds the streams of a scene file and of
// a single-stream file, and nothing else.
TEST_F(WholeFile, WinesReaderListsTheStreams)
{
    const std::set<std::wstring> scene = {L"Scene",  L"DllDirectory", L"ClassDirectory3", L"ClassData",
                                          L"Config", kSummary,        kDocSummary};
    for (const char* name : {filesample::kPlainScene, filesample::kCompressedScene}) {
        SCOPED_TRACE(name);
        std::set<std::wstring> names;
        for (const auto& entry : ReadFile(Folder() + name))
            names.insert(entry.first);
        EXPECT_EQ(scene, names);
    }
    std::set<std::wstring> library;
    for (const auto& entry : ReadFile(Folder() + filesample::kLibrary))
        library.insert(entry.first);
    EXPECT_EQ((std::set<std::wstring>{L"MatLib", L"DllDirectory", L"ClassDirectory3"}), library);
}

// The undamaged files load whole, plain and compressed alike.
TEST_F(WholeFile, BothFilesLoadWhole)
{
    for (const char* name : {filesample::kPlainScene, filesample::kCompressedScene}) {
        SCOPED_TRACE(name);
        MemoryFile file(ReadFile(Folder() + name));
        const LoadResult result = Load(file.Get());
        EXPECT_EQ(0, result.directories);
        EXPECT_EQ(IO_OK, result.scene);
        EXPECT_EQ(IO_OK, result.config);
        EXPECT_GE(result.objects, 8u);
    }
}
