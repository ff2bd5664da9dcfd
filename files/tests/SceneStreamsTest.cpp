// The stream writers of a scene file over a small hierarchy of test
// objects, written plain so that the chunks can be walked.
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>

#include "ChunkTestSupport.h"

#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/Reference.h>
#include <orvane/builtin/StandIn.h>
#include <orvane/testing/MemoryChunks.h>
#include <orvane/testing/RecordingLog.h>
#include <services/neutral/NeutralViewportServices.h>
#include <testsupport/LumoTest.h>

#include <string>

namespace {

constexpr SClass_ID kTestSuperClass = 0x10;
const Class_ID kTestClass(0x7E570001, 0x1);
const Class_ID kUnknownClass(0x7E57DEAD, 0x2);
constexpr USHORT kOwnChunk = 0x0100;
constexpr int kMaxSlots = 10;

class Target : public ReferenceTarget {
  public:
    explicit Target(int slots, Class_ID cid = kTestClass) : m_refs(slots, nullptr), m_cid(cid) {}
    // Declare referrers after what they reference: each lets go of its
    // references before the targets go.
    ~Target() override { DeleteAllRefsFromMe(); }

    SClass_ID SuperClassID() override { return kTestSuperClass; }
    Class_ID ClassID() override { return m_cid; }
    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    void SetReference(int i, RefTargetHandle t) override { m_refs[i] = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}
    int Save(ISave* isave) override
    {
        isave->BeginChunk(kOwnChunk);
        isave->WriteNarrowString(label.c_str());
        isave->EndChunk();
        if (unbalanced)
            isave->BeginChunk(kOwnChunk + 1);
        return IO_OK;
    }

    std::string label = "t";
    bool unbalanced = false;

  private:
    std::vector<RefTargetHandle> m_refs;
    Class_ID m_cid;
};

class TestClassDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "TestTarget"; }
    SClass_ID SuperClassID() override { return kTestSuperClass; }
    Class_ID ClassID() override { return kTestClass; }
    const char* Category() override { return ""; }
    BOOL NeedsToSave() override { return TRUE; }
    int Save(ISave* isave) override
    {
        isave->WriteNarrowString("class data");
        return 0;
    }
};

// The class directory the writers look classes up in, for one test.
class Directory {
  public:
    Directory()
    {
        m_dir.ClassDir().AddClass(&m_desc, BUILTIN_DLL_INDEX, 0);
        RegisterDllDirWithCore(&m_dir);
    }
    ~Directory() { RegisterDllDirWithCore(nullptr); }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

  private:
    TestClassDesc m_desc;
    DllDir m_dir;
};

DWORD U32(const std::vector<BYTE>& bytes, size_t at)
{
    return ReadU32LE(bytes.data() + at);
}

// ChunksIn expects plain lengths; container lengths carry bit 31.  The
// children of a container follow its header, so one pass clears them all.
std::vector<BYTE> WithoutContainerBits(std::vector<BYTE> bytes)
{
    size_t at = 0;
    while (at + 6 <= bytes.size()) {
        const DWORD length = U32(bytes, at + 2);
        bytes[at + 5] &= 0x7F;
        if (length & 0x80000000)
            at += 6;
        else if (length >= 6)
            at += length;
        else
            break;
    }
    return bytes;
}

struct Saved {
    MemoryStorage storage;
    Chunks scene;
    std::vector<SceneSaver::ClassRecord> classes;
};

void Save(Saved& saved, ReferenceTarget* root, int targetVersion = 0)
{
    ProfileScope plain(true);
    SceneSaver saver(saved.storage.Get(), kSceneFileKind, false);
    ASSERT_EQ(IO_OK, saver.WriteSceneStream(root, L"Scene", 0x2000, targetVersion));
    ASSERT_EQ(IO_OK, saver.WriteLibraryDirectory());
    ASSERT_EQ(IO_OK, saver.WriteClassDirectory());
    ASSERT_EQ(IO_OK, saver.WriteClassData());
    saved.classes = saver.ClassRecords();
    const Chunks top = ChunksIn(WithoutContainerBits(saved.storage.StreamBytes(L"Scene")));
    ASSERT_EQ(1u, top.size());
    EXPECT_EQ(0x2000, top[0].id);
    saved.scene = ChunksIn(top[0].data);
}

} // namespace

// Every object once, in the walk's order from the root, each reference
// stored as the target's position; slots written sparse when fewer than
// half are set.
TEST(SceneStreams, WritesEachObjectOnceWithItsReferences)
{
    Directory directory;
    Target shared(0), other(kMaxSlots), root(kMaxSlots);
    root.ReplaceReference(0, &shared);
    root.ReplaceReference(3, &other);
    root.ReplaceReference(7, &shared);
    root.ReplaceReference(9, &other);
    for (int i = 0; i < 5; ++i)
        other.ReplaceReference(i, &shared);
    shared.label = "shared";

    Saved saved;
    Save(saved, &root);
    ASSERT_EQ(3u, saved.scene.size());
    // One class record for the three objects: chunk id 0.
    ASSERT_EQ(1u, saved.classes.size());
    EXPECT_EQ(std::wstring(L"TestTarget"), saved.classes[0].name);
    for (const Chunk& object : saved.scene)
        EXPECT_EQ(0, object.id);

    const Chunks rootChunks = ChunksIn(saved.scene[0].data);
    ASSERT_EQ(2u, rootChunks.size());
    ASSERT_EQ(0x2035, rootChunks[0].id); // 4 of 10 set
    const std::vector<BYTE>& sparse = rootChunks[0].data;
    ASSERT_EQ(4u + 4 * 8, sparse.size());
    EXPECT_EQ(10u, U32(sparse, 0));
    const DWORD sharedId = U32(sparse, 8);
    const DWORD otherId = U32(sparse, 16);
    EXPECT_EQ(0u, U32(sparse, 4));
    EXPECT_EQ(3u, U32(sparse, 12));
    EXPECT_EQ(7u, U32(sparse, 20));
    EXPECT_EQ(sharedId, U32(sparse, 24));
    EXPECT_EQ(9u, U32(sparse, 28));
    EXPECT_EQ(otherId, U32(sparse, 32));
    EXPECT_NE(sharedId, otherId);

    const Chunks otherChunks = ChunksIn(saved.scene[otherId].data);
    ASSERT_EQ(0x2034, otherChunks[0].id); // 5 of 10 set
    ASSERT_EQ(40u, otherChunks[0].data.size());
    EXPECT_EQ(sharedId, U32(otherChunks[0].data, 16));
    EXPECT_EQ(0xFFFFFFFFu, U32(otherChunks[0].data, 20));

    const Chunks sharedChunks = ChunksIn(saved.scene[sharedId].data);
    ASSERT_EQ(1u, sharedChunks.size()); // no slots: no reference chunk
    EXPECT_EQ(kOwnChunk, sharedChunks[0].id);
    EXPECT_EQ((std::vector<BYTE>{'s', 'h', 'a', 'r', 'e', 'd'}), sharedChunks[0].data);
}

// The walk's mark (A_WORK1) left set by earlier work, or by the last save,
// hides no object: each save lists every object once, in the walk's order,
// and leaves all of them marked.
TEST(SceneStreams, MarksLeftSetHideNoObject)
{
    Directory directory;
    Target leaf(0), middle(1), root(kMaxSlots);
    root.ReplaceReference(0, &middle);
    root.ReplaceReference(1, &leaf);
    middle.ReplaceReference(0, &leaf);
    root.label = "root";
    middle.label = "middle";
    leaf.label = "leaf";
    middle.SetAFlag(A_WORK1);
    leaf.SetAFlag(A_WORK1);
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        Saved saved;
        Save(saved, &root);
        std::vector<std::string> labels;
        for (const Chunk& object : saved.scene) {
            const Chunk own = ChunksIn(object.data).back();
            labels.emplace_back(own.data.begin(), own.data.end());
        }
        EXPECT_EQ(labels, (std::vector<std::string>{"root", "middle", "leaf"}));
        for (Target* target : {&root, &middle, &leaf})
            EXPECT_TRUE(target->TestAFlag(A_WORK1)) << target->label;
    }
}

// The directories and the class data of the saved classes.
TEST(SceneStreams, WritesTheDirectoriesAndClassData)
{
    Directory directory;
    Target root(0);
    Saved saved;
    Save(saved, &root);

    const Chunks dlls = ChunksIn(saved.storage.StreamBytes(L"DllDirectory"));
    // A built-in class has no library record; the per-file values close
    // the directory of a scene file, the last one 0.
    ASSERT_EQ(3u, dlls.size());
    EXPECT_EQ(0x21C0, dlls[0].id);
    EXPECT_EQ(0x10680069u, U32(dlls[0].data, 0));
    EXPECT_EQ(0x21D0, dlls[1].id);
    EXPECT_EQ(0x21D0, dlls[2].id);
    EXPECT_EQ((std::vector<BYTE>{0, 0}), dlls[2].data);

    const Chunks classes = ChunksIn(WithoutContainerBits(saved.storage.StreamBytes(L"ClassDirectory3")));
    ASSERT_EQ(1u, classes.size());
    EXPECT_EQ(0x2040, classes[0].id);
    const Chunks record = ChunksIn(classes[0].data);
    ASSERT_EQ(2u, record.size());
    EXPECT_EQ(0x2060, record[0].id);
    EXPECT_EQ(0xFFFFFFFFu, U32(record[0].data, 0));
    EXPECT_EQ(kTestClass.PartA(), U32(record[0].data, 4));
    EXPECT_EQ(kTestClass.PartB(), U32(record[0].data, 8));
    EXPECT_EQ(kTestSuperClass, U32(record[0].data, 12));
    EXPECT_EQ(0x2042, record[1].id);
    EXPECT_EQ(20u, record[1].data.size()); // "TestTarget", wide

    const Chunks data = ChunksIn(WithoutContainerBits(saved.storage.StreamBytes(L"ClassData")));
    ASSERT_EQ(1u, data.size());
    const Chunks entry = ChunksIn(data[0].data);
    ASSERT_EQ(2u, entry.size());
    EXPECT_EQ(0x2110, entry[0].id);
    EXPECT_EQ(0x2120, entry[1].id);
    EXPECT_EQ(10u, entry[1].data.size());
}

TEST(SceneStreams, PreviousFormatNamesTheClassDirectoryTwo)
{
    Directory directory;
    Target root(0);
    Saved saved;
    Save(saved, &root, SAVE_VERSION_PREVIOUS);
    EXPECT_FALSE(saved.storage.StreamBytes(L"ClassDirectory2").empty());
    EXPECT_TRUE(saved.storage.StreamBytes(L"ClassDirectory3").empty());
}

// A class the directory lacks is reported once and its object written
// under 0xFFFF; an object's unbalanced chunks are logged and closed.
TEST(SceneStreams, ReportsUnknownClassesAndUnbalancedObjects)
{
    Directory directory;
    Target unknown(0, kUnknownClass), root(1);
    root.ReplaceReference(0, &unknown);
    root.unbalanced = true;
    Modal::QueueAnswer(IDOK);
    Saved saved;
    Save(saved, &root);
    const auto asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L" Unknown class: SuperID =0x10, ClassID =(0x7E57DEAD,0x2) ", asked[0].text);
    ASSERT_EQ(2u, saved.scene.size());
    EXPECT_EQ(0xFFFF, saved.scene[1].id);
    EXPECT_EQ(0, saved.scene[0].id);
}

namespace {

class ViewportDouble : public NeutralViewportServices {
  public:
    IOResult SaveViewportConfig(ISave* isave) override
    {
        isave->WriteNarrowString("views");
        return IO_OK;
    }
};

} // namespace

// The Config blocks in their order, each owner's content in its block.
TEST(SceneStreams, WritesTheConfigBlocksInOrder)
{
    ViewportDouble viewports;
    InstallViewportServices(&viewports);
    MemoryStorage storage;
    {
        ProfileScope plain(true);
        SceneSaver saver(storage.Get(), kSceneFileKind, false);
        EXPECT_EQ(IO_OK, saver.WriteConfigStream());
    }
    InstallViewportServices(nullptr);
    const Chunks config = ChunksIn(storage.StreamBytes(L"Config"));
    std::vector<USHORT> ids;
    for (const Chunk& block : config)
        ids.push_back(block.id);
    EXPECT_EQ(
        (std::vector<USHORT>{0x21D0, 0x2090, 0x20E0, 0x20A0, 0x20B0, 0x2130, 0x2080, 0x21D0, 0x2160, 0x2180, 0x21D0}),
        ids);
    ASSERT_EQ(11u, config.size());
    EXPECT_EQ((std::vector<BYTE>{'v', 'i', 'e', 'w', 's'}), config[6].data);
    EXPECT_EQ((std::vector<BYTE>{0, 0}), config[10].data);
}

// A material library: its own streams with plain chunks, no per-file
// values, written beside the target and moved over it.
TEST(SceneStreams, SavesAMaterialLibraryFile)
{
    Directory directory;
    lumotest::TempDir dir;
    const std::string path = lumotest::Narrow(dir.File(L"lib.mat"));
    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"lib.mat"), "old"));
    Target library(0);
    {
        ProfileScope scene(false);
        ASSERT_EQ(IO_OK, SaveStreamToFile(&library, path.c_str(), L"MatLib", 0x2005, kMaterialLibraryKind));
    }
    IStorage* storage = nullptr;
    ASSERT_EQ(S_OK, StgOpenStorage(lumotest::Widen(path).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                   &storage));
    const auto streamBytes = [&](const wchar_t* name) {
        std::vector<BYTE> bytes;
        IStream* stream = nullptr;
        if (FAILED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
            return bytes;
        BYTE block[4096];
        ULONG got = 0;
        while (SUCCEEDED(stream->Read(block, sizeof block, &got)) && got > 0)
            bytes.insert(bytes.end(), block, block + got);
        stream->Release();
        return bytes;
    };
    const Chunks top = ChunksIn(WithoutContainerBits(streamBytes(L"MatLib")));
    ASSERT_EQ(1u, top.size());
    EXPECT_EQ(0x2005, top[0].id);
    const Chunks dlls = ChunksIn(streamBytes(L"DllDirectory"));
    ASSERT_EQ(1u, dlls.size());
    EXPECT_EQ(0x21C0, dlls[0].id);
    EXPECT_FALSE(streamBytes(L"ClassDirectory3").empty());
    EXPECT_TRUE(streamBytes(L"Config").empty());
    EXPECT_TRUE(streamBytes(L"ClassData").empty());
    storage->Release();
}

// A file that cannot take the place of the target: reported, the target
// untouched, no temporary file left.
TEST(SceneStreams, FailedLibrarySaveKeepsTheTarget)
{
    Directory directory;
    lumotest::TempDir dir;
    const std::wstring blocker = dir.File(L"lib.mat");
    ASSERT_TRUE(CreateDirectoryW(blocker.c_str(), nullptr));
    RecordingLog log;
    LogSys* previous = GetCoreLog();
    SetCoreLog(&log);
    Target library(0);
    EXPECT_EQ(IO_ERROR,
              SaveStreamToFile(&library, lumotest::Narrow(blocker).c_str(), L"MatLib", 0x2005, kMaterialLibraryKind));
    EXPECT_EQ(IO_ERROR, SaveStreamToFile(&library, "C:\\no-such-folder-for-lumo\\lib.mat", L"MatLib", 0x2005,
                                         kMaterialLibraryKind));
    SetCoreLog(previous);
    ASSERT_EQ(2u, log.entries.size());
    EXPECT_EQ("The file could not be written.", log.entries[0].text);
    EXPECT_EQ(GetFileAttributesW(blocker.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((dir.Path() + L"\\*.tmp").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

namespace {

ClassDesc* g_standInDesc = nullptr;

void FindGeometryStandIn(ClassDesc* cd)
{
    if (cd->SuperClassID() == kTestSuperClass && cd->ClassID() == standinClassID)
        g_standInDesc = cd;
}

} // namespace

// An object whose class was missing when it was loaded is written back as
// the class it stands for, with its kept bytes unchanged: the chunks of
// that class follow its reference list.
TEST(SceneStreams, WritesAStandInAsTheClassItStandsFor)
{
    Directory directory;
    RegisterBuiltinClasses(FindGeometryStandIn);
    ASSERT_NE(nullptr, g_standInDesc);
    ReferenceTarget* standIn = static_cast<ReferenceTarget*>(g_standInDesc->Create(TRUE));
    IStandIn* kept = GetStandInInterface(standIn);
    ASSERT_NE(nullptr, kept);
    const std::vector<BYTE> inner = ChunkBytes({{0x0300, {1, 2, 3}}, {0x0301, {}}});
    ASSERT_TRUE(kept->SetKept(kTestSuperClass, kUnknownClass, 0, -1, inner.data(), static_cast<ULONG>(inner.size())));
    {
        // The root's reference keeps the stand-in; letting go deletes it.
        Target root(1);
        root.ReplaceReference(0, standIn);
        Saved saved;
        Save(saved, &root);
        ASSERT_EQ(2u, saved.scene.size());
        ASSERT_EQ(2u, saved.classes.size());
        EXPECT_EQ(kUnknownClass.PartA(), saved.classes[1].classIdA);
        EXPECT_EQ(kUnknownClass.PartB(), saved.classes[1].classIdB);
        EXPECT_EQ(1, saved.scene[1].id);
        EXPECT_EQ(inner, saved.scene[1].data);
    }
}

// Under the scene profile the Scene stream starts with the format id; an
// object's app data comes before its references.
TEST(SceneStreams, ScrambledSceneStreamStartsWithTheFormatId)
{
    Directory directory;
    Target child(0), root(1);
    root.ReplaceReference(0, &child);
    const BYTE data[3] = {7, 8, 9};
    root.AddAppDataChunk(kTestClass, kTestSuperClass, 1, sizeof data, data);
    MemoryStorage storage;
    {
        ProfileScope scene(false, true);
        SceneSaver saver(storage.Get(), kSceneFileKind, false);
        ASSERT_EQ(IO_OK, saver.WriteSceneStream(&root, L"Scene", 0x2000, 0));
    }
    ProfileScope scene(false, false);
    SceneLoader loader(storage.Get(), kSceneFileKind, nullptr);
    ASSERT_EQ(S_OK, loader.OpenReadStream(L"Scene"));
    ASSERT_EQ(IO_OK, loader.OpenChunk());
    EXPECT_EQ(0x2000, loader.CurrentChunkId());
    EXPECT_EQ(CONTAINER_CHUNK, loader.CurrentChunkKind());
    ASSERT_EQ(IO_OK, loader.OpenChunk());
    EXPECT_EQ(kFormatIdChunk, loader.CurrentChunkId());
    DWORD formatId = 0;
    ULONG got = 0;
    ASSERT_EQ(IO_OK, loader.Read(&formatId, sizeof formatId, &got));
    bool older = true;
    EXPECT_TRUE(GetFileFormatTable().SelectProfileById(false, formatId, &older));
    EXPECT_FALSE(older);
    loader.CloseChunk();
    ASSERT_EQ(IO_OK, loader.OpenChunk());
    EXPECT_EQ(0, loader.CurrentChunkId());
    std::vector<USHORT> ids;
    while (loader.OpenChunk() == IO_OK) {
        ids.push_back(loader.CurrentChunkId());
        loader.CloseChunk();
    }
    EXPECT_EQ((std::vector<USHORT>{0x2150, 0x2034, kOwnChunk}), ids);
}

// A directory or Config stream that cannot be made fails the save, which
// is then reported, rather than leaving a file without it.
TEST(SceneStreams, StreamsThatCannotBeMadeFailTheSave)
{
    Directory directory;
    lumotest::TempDir dir;
    const std::wstring path = dir.File(L"readonly.lumo");
    {
        IStorage* created = nullptr;
        ASSERT_EQ(S_OK,
                  StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &created));
        created->Release();
    }
    IStorage* readOnly = nullptr;
    ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &readOnly));
    {
        ProfileScope plain(true);
        SceneSaver saver(readOnly, kSceneFileKind, false);
        Target root(0);
        EXPECT_EQ(IO_ERROR, saver.WriteSceneStream(&root, L"Scene", 0x2000, 0));
        EXPECT_EQ(IO_ERROR, saver.WriteLibraryDirectory());
        EXPECT_EQ(IO_ERROR, saver.WriteClassDirectory());
        EXPECT_EQ(IO_ERROR, saver.WriteClassData());
        EXPECT_EQ(IO_ERROR, saver.WriteConfigStream());
    }
    readOnly->Release();
}
