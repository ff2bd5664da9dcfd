// Damaged compound files never reach the storage library, whose walks over
// a looping directory or allocation table, or over a file cut short, never
// end: the structure check refuses each case seen in the field (made here
// from the fixture scene by the seeded mutator of DamagedCompoundFiles.h),
// every path that opens a file the user names refuses it, and well-formed
// files of each kind still open.  A seeded run of mutations of the fixture
// scene, the plain sample scene and a material library then goes through the
// whole open path (the check, the stream readers, reference placement) and,
// for the scenes, the merge's (the node directory, the object list, merge
// all) and the pick of their materials as a library, each case bound in
// time, so a hang fails the test instead of the run.
#include "DamagedCompoundFiles.h"
#include "SampleScene.h"

#include <files/FileFormats.h>
#include <files/MaterialLibrary.h>
#include <files/MergeList.h>
#include <files/MergeLoader.h>
#include <files/MergeScene.h>
#include <files/OpenCommands.h>
#include <files/SceneLoader.h>
#include <files/properties/CompoundFileCheck.h>
#include <files/properties/Thumbnail.h>

#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <modal/ModalQuestion.h>
#include <orvane/Log.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/testing/RecordingLog.h>
#include <pixmor/Bitmap.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using damaged::Bytes;

const wchar_t kConfig[] = L"Config";
const wchar_t kSceneStream[] = L"Scene";
const wchar_t kClassData[] = L"ClassData";
constexpr size_t kTableRun = 2048;
constexpr size_t kDirectoryRun = 128;
constexpr unsigned kRunSeed = 2518;
constexpr size_t kSectorShiftAt = 0x1E;
constexpr BYTE kHugeSectorShift = 20;
// A material library: its stream, top chunk and file kind.
const wchar_t kLibraryStream[] = L"MatLib";
constexpr USHORT kLibraryTopChunk = 0x2005;
constexpr int kLibraryKind = kMaterialLibraryKind;

Bytes ReadBytes(const std::wstring& path)
{
    return damaged::FromString(lumotest::ReadFileBytes(path));
}

std::string Check(const Bytes& bytes)
{
    return compoundfile::CheckCompoundFile(compoundfile::MemorySource(bytes));
}

class DamagedFile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        m_previousLog = GetCoreLog();
        SetCoreLog(&m_log);
        m_previousHandler = Modal::SetUnexpectedHandler(Modal::AnswerWithDefault);
        std::string error;
        const std::wstring fixture = fixture::ScenePath(&error);
        ASSERT_FALSE(fixture.empty()) << error;
        m_fixture = ReadBytes(fixture);
        ASSERT_TRUE(filesample::WriteSampleFiles(Folder(), &error)) << error;
    }
    void TearDown() override
    {
        Modal::SetUnexpectedHandler(m_previousHandler);
        Modal::ClearAnswers();
        SetCoreLog(m_previousLog);
        CoUninitialize();
    }
    std::string Folder() const { return lumotest::Narrow(m_dir.Path()) + "\\"; }
    std::wstring Write(const std::string& name, const Bytes& bytes)
    {
        const std::wstring path = m_dir.File(lumotest::Widen(name));
        EXPECT_TRUE(lumotest::WriteFileBytes(path, damaged::ToString(bytes)));
        return path;
    }

    lumotest::TempDir m_dir;
    RecordingLog m_log;
    Bytes m_fixture;

  private:
    LogSys* m_previousLog = nullptr;
    Modal::UnexpectedHandler m_previousHandler = nullptr;
};

struct FileDamageCase {
    const char* name;
    std::function<bool(Bytes&)> damage;
};

// The damage seen in the field, each made from the fixture scene.
std::vector<FileDamageCase> FieldDamage()
{
    using namespace damaged;
    return {
        {"a stream's right sibling is the root", [](Bytes& b) { return SetLink(b, kClassData, kRightAt, kRootEntry); }},
        {"Config's left sibling leads back to it", [](Bytes& b) { return LinkBack(b, kConfig); }},
        {"a child index past the directory", [](Bytes& b) { return SetLink(b, kConfig, kLeftAt, 0x7FFF); }},
        {"cut to a third", [](Bytes& b) { return Cut(b, b.size() / 3); }},
        {"cut to a half", [](Bytes& b) { return Cut(b, b.size() / 2); }},
        {"random bytes over the allocation table",
         [](Bytes& b) { return RandomRun(b, Layout(b).TableOffset(), kTableRun, kRunSeed); }},
        {"random bytes over the directory",
         [](Bytes& b) { return RandomRun(b, Layout(b).DirectoryOffset(), kDirectoryRun, kRunSeed); }},
        {"a stream's chain loops", [](Bytes& b) { return LoopChain(b, kSceneStream); }},
        {"a stream longer than the file",
         [](Bytes& b) { return SetStreamSize(b, kSceneStream, static_cast<DWORD>(b.size() * 2)); }},
        {"a sector size out of the format",
         [](Bytes& b) {
             b[kSectorShiftAt] = kHugeSectorShift;
             return true;
         }},
    };
}

} // namespace

// Each damage is refused by the check, before the storage library sees it.
TEST_F(DamagedFile, TheCheckRefusesEachDamage)
{
    for (const FileDamageCase& c : FieldDamage()) {
        SCOPED_TRACE(c.name);
        Bytes bytes = m_fixture;
        ASSERT_TRUE(c.damage(bytes));
        EXPECT_NE("", Check(bytes));
    }
}

// Every path that opens a file the user names refuses a damaged one: the
// directories-only read, a material library and the file dialogs' preview.
TEST_F(DamagedFile, EveryOpeningPathRefusesADamagedFile)
{
    Bytes looping = m_fixture;
    ASSERT_TRUE(damaged::LinkBack(looping, kConfig));
    const std::string path = lumotest::Narrow(Write("looping.lumo", looping));
    EXPECT_FALSE(SceneFiles::ReadSceneFileDirectories(path.c_str()));
    EXPECT_FALSE(LoadStreamFromFile(path.c_str(), kLibraryStream, kLibraryTopChunk, kLibraryKind));
    EXPECT_EQ(nullptr, ReadThumbnail(path.c_str()));
    IStorage* storage = nullptr;
    std::string fault;
    EXPECT_EQ(STG_E_DOCFILECORRUPT,
              compoundfile::OpenCheckedStorage(lumotest::Widen(path).c_str(), STGM_READ | STGM_SHARE_DENY_WRITE,
                                               &storage, &fault));
    EXPECT_EQ(nullptr, storage);
    EXPECT_EQ("the directory's links meet an entry twice", fault);
}

// Well-formed files of every kind pass and open: the fixture scene (the
// real program's save), the plain and compressed sample scenes and a
// material library, and a large file of 4096-byte sectors.
TEST_F(DamagedFile, WellFormedFilesPassAndOpen)
{
    const std::wstring fixturePath = Write("fixture.lumo", m_fixture);
    std::vector<std::wstring> paths = {fixturePath};
    for (const char* name : {filesample::kPlainScene, filesample::kCompressedScene, filesample::kLibrary})
        paths.push_back(lumotest::Widen(Folder() + name));
    const std::wstring large = m_dir.File(L"large.stg");
    {
        IStorage* storage = nullptr;
        STGOPTIONS options = {};
        options.usVersion = 1;
        options.ulSectorSize = 4096;
        ASSERT_EQ(S_OK,
                  StgCreateStorageEx(large.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, STGFMT_DOCFILE,
                                     0, &options, nullptr, IID_IStorage, reinterpret_cast<void**>(&storage)));
        IStream* stream = nullptr;
        ASSERT_EQ(S_OK, storage->CreateStream(L"Big", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream));
        const std::vector<BYTE> block(100000, 0x5A);
        ULONG written = 0;
        stream->Write(block.data(), static_cast<ULONG>(block.size()), &written);
        stream->Release();
        storage->CreateStream(L"Small", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
        stream->Write(block.data(), 100, &written);
        stream->Release();
        storage->Release();
    }
    paths.push_back(large);
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(lumotest::Narrow(path));
        EXPECT_EQ("", compoundfile::CheckCompoundFile(path.c_str()));
        IStorage* storage = nullptr;
        EXPECT_EQ(S_OK, compoundfile::OpenCheckedStorage(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, &storage));
        if (storage)
            storage->Release();
    }
    filesample::SampleDirectory directory(filesample::ProgramFolder() + "FileTestPlugin.dlo");
    GetFileFormatTable().SetPlainProfileSwitch(true);
    EXPECT_TRUE(
        LoadStreamFromFile((Folder() + filesample::kLibrary).c_str(), kLibraryStream, kLibraryTopChunk, kLibraryKind));
    EXPECT_TRUE(SceneFiles::ReadSceneFileDirectories((Folder() + filesample::kPlainScene).c_str()));
    GetFileFormatTable().SetPlainProfileSwitch(false);
}

namespace {

constexpr int kFuzzRounds = 300;
constexpr unsigned kFuzzSeed = 1384;
// Far above what one small file takes even on a loaded machine; a walk
// that never ends passes it.
constexpr DWORD kCaseTimeoutMs = 20000;
constexpr USHORT kDenseReferencesChunk = 0x2034;
constexpr size_t kChunkHeader = 6;
constexpr size_t kMaxDenseSlots = 16;

// Runs `body` on a thread of its own; false when it has not ended within
// `timeoutMs` (the thread is then left behind: the test has failed).
bool RunBounded(const std::function<void()>& body, DWORD timeoutMs)
{
    auto* task = new std::function<void()>(body);
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) WINAPI -> DWORD {
            std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(parameter));
            (*owned)();
            return 0;
        },
        task, 0, nullptr);
    if (!thread) {
        delete task;
        return false;
    }
    const bool ended = WaitForSingleObject(thread, timeoutMs) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}

// Opens a scene file as an open does: the check, then the stream readers
// into a fresh scene of its own (left for the process with its objects).
bool ReadSceneFile(const std::wstring& path)
{
    IStorage* storage = nullptr;
    if (FAILED(compoundfile::OpenCheckedStorage(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, &storage)))
        return false;
    Scene* scene = new Scene;
    RootNode* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    GetFileFormatTable().SelectProfileForFile(false, lumotest::Narrow(path).c_str());
    {
        SceneLoader loader(storage, kSceneFileKind, root);
        if (loader.ReadDirectories() == 0 && loader.ReadClassData() == IO_OK &&
            loader.ReadSceneStream(kSceneStream, 0x2000, 0x2000) == IO_OK) {
            loader.RunPostLoadCallbacks();
            if (loader.ReadConfigStream() == IO_OK)
                loader.RunPostLoadCallbacks();
        }
    }
    storage->Release();
    SetCurrentScene(nullptr);
    return true;
}

// Reads a scene file as a merge does, into a fresh scene of its own (left
// for the process): the node directory and the object list built from it,
// then merge all; and its materials as a library.
void MergeFromSceneFile(const std::wstring& path)
{
    const std::string narrow = lumotest::Narrow(path);
    Scene* scene = new Scene;
    RootNode* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    IStorage* storage = nullptr;
    if (SUCCEEDED(compoundfile::OpenCheckedStorage(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, &storage))) {
        GetFileFormatTable().SelectProfileForFile(false, narrow.c_str());
        {
            merge::MergeLoader loader(storage, root, true);
            if (loader.ReadDirectories() == 0 && SUCCEEDED(loader.OpenReadStream(kSceneStream)) &&
                loader.ReadObjectDirectory(0x2000, 0x2000) == 0) {
                merge::MergeListOptions options;
                merge::BuildMergeList(loader.Merge(), options, nullptr);
            }
        }
        storage->Release();
    }
    SceneFiles::MergeSceneFile(SceneFiles::kMergeAll | SceneFiles::kMergeQuiet, narrow.c_str(), nullptr, 0, 0,
                               merge::kMergeDuplicate, nullptr, nullptr, 0);
    MtlBaseLib library;
    SceneFiles::LoadSceneMaterialsAsLibrary(narrow.c_str(), &library);
    library.DeleteAll();
    SetCurrentScene(nullptr);
}

// The offsets of the words of the plain dense reference lists in a file's
// bytes (a chunk header 0x2034 with a length of whole words).
std::vector<size_t> DenseReferenceWords(const Bytes& bytes)
{
    std::vector<size_t> words;
    for (size_t at = 0; at + kChunkHeader <= bytes.size(); ++at) {
        if (bytes[at] != (kDenseReferencesChunk & 0xFF) || bytes[at + 1] != kDenseReferencesChunk >> 8)
            continue;
        const DWORD length = damaged::U32At(bytes, at + 2);
        if (length <= kChunkHeader || (length - kChunkHeader) % sizeof(DWORD) != 0 ||
            (length - kChunkHeader) / sizeof(DWORD) > kMaxDenseSlots || at + length > bytes.size())
            continue;
        for (size_t word = at + kChunkHeader; word < at + length; word += sizeof(DWORD))
            words.push_back(word);
    }
    return words;
}

// One seeded mutation of the kinds seen in the field.
void Mutate(Bytes& bytes, std::mt19937& random, int kind)
{
    using namespace damaged;
    const Layout layout(bytes);
    auto below = [&random](size_t limit) { return limit ? random() % limit : 0; };
    switch (kind) {
    case 0:
        for (int flips = 1 + random() % 4; flips > 0; --flips)
            bytes[below(bytes.size())] ^= static_cast<BYTE>(1 + random() % 255);
        break;
    case 1:
        RandomRun(bytes, below(bytes.size()), 1 + below(kTableRun), random());
        break;
    case 2:
        Cut(bytes, below(bytes.size()));
        break;
    case 3:
        PutU32(bytes, layout.EntryOffset(static_cast<DWORD>(below(4))) + (kLeftAt + 4 * below(3)),
               static_cast<DWORD>(below(6)));
        break;
    case 4:
        PutU32(bytes, layout.TableEntryOffset(static_cast<DWORD>(below(bytes.size() / 512))),
               static_cast<DWORD>(below(bytes.size() / 512 + 2)));
        break;
    case 5:
        PutU32(bytes, layout.EntryOffset(static_cast<DWORD>(below(8))) + kSizeAt, static_cast<DWORD>(random()));
        break;
    default: {
        // Another object's id in a slot of a reference list.
        const std::vector<size_t> words = DenseReferenceWords(bytes);
        if (!words.empty())
            PutU32(bytes, words[below(words.size())], static_cast<DWORD>(below(16)));
        break;
    }
    }
}

constexpr int kMutationKinds = 7;

} // namespace

// A few hundred seeded mutations of the fixture scene, the plain sample
// scene and a material library through the open path (the scenes also
// through the merge's and as a material library): each ends in a refusal
// or a load, within its time bound.
TEST_F(DamagedFile, SeededMutationsEndInARefusalOrALoad)
{
    filesample::SampleDirectory directory(filesample::ProgramFolder() + "TestPlugins.dlo");
    directory.Dir().LoadADll((filesample::ProgramFolder() + "FileTestPlugin.dlo").c_str());
    struct Base {
        const char* name;
        Bytes bytes;
        bool plain;
        bool library;
    } bases[] = {
        {"fixture", m_fixture, false, false},
        {"plain sample", ReadBytes(lumotest::Widen(Folder() + filesample::kPlainScene)), true, false},
        {"library", ReadBytes(lumotest::Widen(Folder() + filesample::kLibrary)), true, true},
    };
    std::mt19937 random(kFuzzSeed);
    int refused = 0;
    for (int round = 0; round < kFuzzRounds; ++round) {
        const Base& base = bases[round % 3];
        // Reference ids are plain only in the plain files.
        const int kind = static_cast<int>(random() % (base.plain ? kMutationKinds : kMutationKinds - 1));
        Bytes bytes = base.bytes;
        Mutate(bytes, random, kind);
        const std::wstring path = Write("case" + std::to_string(round) + (base.library ? ".mat" : ".lumo"), bytes);
        bool read = false;
        const bool ended = RunBounded(
            [&] {
                GetFileFormatTable().SetPlainProfileSwitch(base.plain);
                read = base.library ? LoadStreamFromFile(lumotest::Narrow(path).c_str(), kLibraryStream,
                                                         kLibraryTopChunk, kLibraryKind)
                                    : ReadSceneFile(path);
                if (!base.library)
                    MergeFromSceneFile(path);
                GetFileFormatTable().SetPlainProfileSwitch(false);
            },
            kCaseTimeoutMs);
        ASSERT_TRUE(ended) << "round " << round << " (" << base.name << ", mutation " << kind
                           << ") did not end: " << lumotest::Narrow(path);
        refused += read ? 0 : 1;
    }
    // Both ends are met: some cases are refused, most are read.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, kFuzzRounds);
}
