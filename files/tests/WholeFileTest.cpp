// Whole scene files written through the saver library: Wine's own
// compound-file reader lists their streams, and damaged copies of every
// stream (seeded flips and truncations, and a table of the damage the
// readers must survive) load or fail cleanly through the stream readers,
// and what loads saves again.
#include "SampleScene.h"
#include "WholeFileSupport.h"

#include <files/FileFormats.h>
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>
#include <files/properties/FilePropertyStore.h>

#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <modal/ModalQuestion.h>
#include <orvane/ChunkIO.h>
#include <orvane/Log.h>
#include <orvane/ClassDirectory.h>
#include <orvane/testing/DeferringInterface.h>
#include <orvane/testing/RecordingLog.h>
#include <plugins/filetestplugin/FileTestClasses.h>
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

using wholefile::Bytes;
using wholefile::MemoryFile;
using wholefile::ReadFile;
using wholefile::Streams;

const wchar_t* const kSummary = L"\005SummaryInformation";
const wchar_t* const kDocSummary = L"\005DocumentSummaryInformation";

// What a load of a file came to.
struct LoadResult {
    int directories = 2;
    int scene = -1;
    int config = -1;
    // The objects read (records of skipped objects not counted).
    size_t objects = 0;
    // The result of saving what was read again (-1: nothing to save).
    int saved = -1;
};

// Reads a file the way an open does, through the stream readers, into a
// scene of its own, and saves what it read to a compound file in memory, as
// the user's next save would.  Loaded objects are left alone: each test
// runs in a process of its own, and taking a damaged scene apart is not
// what is tested here.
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
            for (const ObjectRecord& record : loader.Records())
                result.objects += record.object ? 1 : 0;
        }
        if (ReferenceTarget* first = result.scene == IO_OK ? loader.ObjectById(0) : nullptr) {
            MemoryFile again({});
            SceneSaver saver(again.Get(), kSceneFileKind, false);
            result.saved = saver.WriteSceneStream(first, L"Scene", 0x2000, 0);
            if (result.saved == IO_OK)
                result.saved = saver.WriteLibraryDirectory();
            if (result.saved == IO_OK)
                result.saved = saver.WriteClassDirectory();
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
        EXPECT_EQ(IO_OK, result.saved);
    }
}

// A scene naming a class of a library that start-up only described
// (deferred loading) loads the library while its class directory is read:
// the object comes back as itself, not as a stand-in.
TEST_F(WholeFile, AClassOfADescribedLibraryIsLoadedWhenTheSceneNamesIt)
{
    m_directory.reset();
    DeferringInterface deferring;
    m_directory.reset(new filesample::SampleDirectory(filesample::ProgramFolder() + "FileTestPlugin.dlo", FALSE));
    ClassEntry* crate = m_directory->Dir().ClassDir().FindClassEntry(TEST_CRATE_SUPER_CLASS, TEST_CRATE_CLASS);
    ASSERT_TRUE(crate && crate->IsDeferred());
    MemoryFile file(ReadFile(Folder() + filesample::kPlainScene));
    const LoadResult result = Load(file.Get());
    EXPECT_EQ(0, result.directories);
    EXPECT_EQ(IO_OK, result.scene);
    EXPECT_TRUE(crate->IsLoaded());
    EXPECT_TRUE(m_directory->Dir()[0].loaded);
    EXPECT_TRUE(m_log.entries.empty()) << m_log.entries.front().text;
}

namespace {

DWORD U32At(const Bytes& bytes, size_t at)
{
    return ReadU32LE(bytes.data() + at);
}

void PutU32(Bytes& bytes, size_t at, DWORD value)
{
    bytes[at] = static_cast<BYTE>(value);
    bytes[at + 1] = static_cast<BYTE>(value >> 8);
    bytes[at + 2] = static_cast<BYTE>(value >> 16);
    bytes[at + 3] = static_cast<BYTE>(value >> 24);
}

// Plain Scene stream: the top header (6 bytes), then the scene object's
// header at 6 and its dense reference chunk at 12, with one id per slot
// from 18.
constexpr size_t kHolderHeader = 6;
constexpr size_t kHolderReferences = 12;
constexpr size_t kFirstSlot = 18;
// Property streams: the section count at 24, the first section offset at 44.
constexpr size_t kSectionCount = 24;
constexpr size_t kSectionOffset = 44;

// What a damaged file comes to: the results of the directories, the Scene
// stream and the Config stream (-1: not read), whether any object was read,
// the result of saving again (-1: nothing to save) and whether the scene's
// load error was logged.
struct Outcome {
    int directories;
    int scene;
    int config;
    bool objects;
    int saved;
    bool reported;
};
constexpr Outcome kSceneFails = {0, IO_ERROR, IO_OK, false, -1, false};
constexpr Outcome kLoadsWhole = {0, IO_OK, IO_OK, true, IO_OK, false};
// The objects end at the first one, and the user is told.
constexpr Outcome kNoObjects = {0, IO_OK, IO_OK, false, -1, true};
// The scene object is skipped with an empty record; the others load.
constexpr Outcome kFirstSkipped = {0, IO_OK, IO_OK, true, -1, false};
// A directory cut short or damaged: nothing is read past the directories.
constexpr Outcome kDirectoriesFail = {IO_ERROR, -1, -1, false, -1, false};
// The objects load; the settings stream is reported as failed.
constexpr Outcome kConfigFails = {0, IO_OK, IO_ERROR, true, IO_OK, false};

struct DamageCase {
    const char* name;
    const wchar_t* stream;
    bool compressedFile;
    std::function<void(Bytes&)> damage;
    Outcome outcome;
};

} // namespace

// Damage the readers must survive, each in one stream of the sample file.
TEST_F(WholeFile, DamagedStreamsLoadOrFailCleanly)
{
    const Streams plain = ReadFile(Folder() + filesample::kPlainScene);
    const Streams compressed = ReadFile(Folder() + filesample::kCompressedScene);
    ASSERT_EQ(0x2034, plain.at(L"Scene")[kHolderReferences] | plain.at(L"Scene")[kHolderReferences + 1] << 8);

    const DamageCase cases[] = {
        {"truncated Scene stream", L"Scene", false, [](Bytes& b) { b.resize(b.size() / 2); }, kSceneFails},
        {"Scene stream cut inside the top header", L"Scene", false, [](Bytes& b) { b.resize(3); }, kSceneFails},
        {"chunk length below 6", L"Scene", false, [](Bytes& b) { PutU32(b, kHolderHeader + 2, 0x80000003); },
         kNoObjects},
        {"child past its parent", L"Scene", false,
         [](Bytes& b) { PutU32(b, kHolderReferences + 2, U32At(b, kHolderHeader + 2) & 0x7FFFFFFF); }, kLoadsWhole},
        {"huge slot count", L"Scene", false,
         [](Bytes& b) {
             b[kHolderReferences] = 0x35;
             PutU32(b, kFirstSlot, 0x7FFFFFFF);
         },
         kNoObjects},
        {"class index past the records", L"Scene", false,
         [](Bytes& b) {
             b[kHolderHeader] = 0x77;
             b[kHolderHeader + 1] = 0x07;
         },
         kFirstSkipped},
        {"self reference", L"Scene", false, [](Bytes& b) { PutU32(b, kFirstSlot, 0); }, kLoadsWhole},
        {"reference id past the objects", L"Scene", false, [](Bytes& b) { PutU32(b, kFirstSlot, 0x7FFFFFF0); },
         kLoadsWhole},
        {"bad 0x21E0 id", L"Scene", false,
         [](Bytes& b) {
             const Bytes formatId = {0xE0, 0x21, 10, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE};
             b.insert(b.begin() + kHolderHeader, formatId.begin(), formatId.end());
             PutU32(b, 2, U32At(b, 2) + static_cast<DWORD>(formatId.size()));
         },
         kSceneFails},
        {"broken gzip body", L"Scene", true,
         [](Bytes& b) {
             for (size_t i = 12; i < b.size() - 8; i += 7)
                 b[i] ^= 0x5A;
         },
         kSceneFails},
        {"gzip member without its end", L"Scene", true, [](Bytes& b) { b.resize(b.size() - 12); }, kSceneFails},
        {"gzip member with a wrong check sum", L"Scene", true, [](Bytes& b) { b[b.size() - 8] ^= 0xFF; }, kSceneFails},
        {"library name longer than its record", L"DllDirectory", false,
         [](Bytes& b) {
             // 0x21C0 (10 bytes), 0x21D0 (8), then the 0x2038 record's first child.
             PutU32(b, 18 + 6 + 2, 0x7FFFFFF0);
         },
         kDirectoriesFail},
        {"library directory cut inside a record", L"DllDirectory", false, [](Bytes& b) { b.resize(b.size() - 5); },
         kDirectoriesFail},
        {"class id block cut short", L"ClassDirectory3", false,
         [](Bytes& b) {
             // The first record's 0x2060 child holds 16 bytes: say 4.
             PutU32(b, 6 + 2, 10);
         },
         kDirectoriesFail},
        {"class directory of one broken header", L"ClassDirectory3", false, [](Bytes& b) { b.resize(4); },
         kDirectoriesFail},
        {"class directory cut inside a record", L"ClassDirectory3", false, [](Bytes& b) { b.resize(b.size() / 2); },
         kDirectoriesFail},
        {"Config block past the stream", L"Config", false, [](Bytes& b) { PutU32(b, 2, 0x7FFFFF00); }, kConfigFails},
        {"Config cut inside a block", L"Config", false, [](Bytes& b) { b.resize(b.size() - 3); }, kConfigFails},
        {"summary section past the stream", kSummary, false, [](Bytes& b) { PutU32(b, kSectionOffset, 0xFFFFFF00); },
         kLoadsWhole},
        {"document summary with a huge section count", kDocSummary, false,
         [](Bytes& b) { PutU32(b, kSectionCount, 0x7FFFFFFF); }, kLoadsWhole},
        {"summary property count past the section", kSummary, false,
         [](Bytes& b) { PutU32(b, U32At(b, kSectionOffset) + 4, 0x10000000); }, kLoadsWhole},
        {"document summary cut inside a section", kDocSummary, false, [](Bytes& b) { b.resize(b.size() - 30); },
         kLoadsWhole},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Streams streams = c.compressedFile ? compressed : plain;
        Bytes& bytes = streams.at(c.stream);
        c.damage(bytes);
        MemoryFile file(streams);
        m_log.entries.clear();
        const LoadResult result = Load(file.Get());
        EXPECT_EQ(c.outcome.directories, result.directories);
        EXPECT_EQ(c.outcome.scene, result.scene);
        EXPECT_EQ(c.outcome.config, result.config);
        EXPECT_EQ(c.outcome.objects, result.objects > 0) << result.objects;
        EXPECT_EQ(c.outcome.saved, result.saved);
        if (c.outcome.reported) {
            EXPECT_TRUE(std::any_of(m_log.entries.begin(), m_log.entries.end(), [](const RecordedEntry& entry) {
                return entry.text == "The scene's objects could not all be read.";
            }));
        }
    }
}

// Seeded byte flips and truncations of every stream of both files (the
// sample's classes keep no class data, so "ClassData" is empty).
TEST_F(WholeFile, FlippedAndTruncatedStreamsLoadOrFailCleanly)
{
    const Streams files[] = {ReadFile(Folder() + filesample::kPlainScene),
                             ReadFile(Folder() + filesample::kCompressedScene)};
    const std::wstring names[] = {L"Scene", L"Config", L"ClassDirectory3", L"DllDirectory", kSummary, kDocSummary};
    constexpr int kRounds = 420;
    std::mt19937 random(1906);
    for (int round = 0; round < kRounds; ++round) {
        const bool compressed = round % 6 == 5;
        Streams streams = files[compressed ? 1 : 0];
        const std::wstring& name = names[round % (sizeof names / sizeof names[0])];
        Bytes& bytes = streams.at(name);
        ASSERT_FALSE(bytes.empty());
        if (round % 4 == 0) {
            bytes.resize(random() % bytes.size());
        } else {
            for (int flips = 1 + random() % 4; flips > 0; --flips)
                bytes[random() % bytes.size()] ^= static_cast<BYTE>(1 + random() % 255);
        }
        MemoryFile file(streams);
        const LoadResult result = Load(file.Get());
        ASSERT_TRUE(result.directories == 0 || result.directories == 2)
            << "round " << round << ": " << result.directories;
        ASSERT_TRUE(result.scene == -1 || result.scene == IO_OK || result.scene == IO_ERROR)
            << "round " << round << ": " << result.scene;
        ASSERT_TRUE(result.saved == -1 || result.saved == IO_OK || result.saved == IO_ERROR)
            << "round " << round << ": " << result.saved;
    }
    MemoryFile file(files[0]);
    EXPECT_EQ(IO_OK, Load(file.Get()).scene);
}
