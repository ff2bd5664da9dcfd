// The stream readers against what the writers make: a small scene of test
// objects written plain and read back, a stand-in round trip, and damaged
// copies of the same streams.
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>
#include <files/UnknownClasses.h>

#include "ChunkTestSupport.h"

#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/Log.h>
#include <orvane/ChunkIO.h>
#include <orvane/Reference.h>
#include <orvane/builtin/StandIn.h>
#include <orvane/testing/RecordingLog.h>
#include <orvane/testing/RecordingRefMaker.h>
#include <pravel/ConfigManager.h>
#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralViewportServices.h>
#include <testsupport/LumoTest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr SClass_ID kSuperClass = 0x10;
const Class_ID kReadClass(0x7E570101, 0x1);
const Class_ID kMissingClass(0x7E57DEAD, 0x3);
constexpr USHORT kLabelChunk = 0x0100;
constexpr int kSlots = 10;

// Every object the test class descriptor makes, deleted with the test.
std::vector<class Item*>* g_made = nullptr;

// An item with this label fails its own load after asking for a back-patch
// (of an object the file never holds) and a post-load callback.
const char kFailingLabel[] = "fails to load";
constexpr int kNeverReadId = 99;

class Item;

// Notes whether its item was still there when the loader ran it.
class ItemCallback : public PostLoadCallback {
  public:
    void proc(ILoad*) override;
    Item* owner = nullptr;
    bool ran = false;
    bool ranOnDeletedItem = false;
};

class Item : public ReferenceTarget {
  public:
    explicit Item(int slots = kSlots, Class_ID cid = kReadClass) : m_refs(slots, nullptr), m_cid(cid) {}
    ~Item() override { DeleteAllRefsFromMe(); }

    SClass_ID SuperClassID() override { return kSuperClass; }
    Class_ID ClassID() override { return m_cid; }
    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    void SetReference(int i, RefTargetHandle t) override { m_refs[i] = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // The test frees every item itself; a deletion is only noted.
    void DeleteThis() override
    {
        deleted = true;
        patchedBeforeDeletion = m_patched != this;
    }
    int Save(ISave* isave) override
    {
        isave->BeginChunk(kLabelChunk);
        isave->WriteNarrowString(label.c_str());
        isave->EndChunk();
        return IO_OK;
    }
    int Load(ILoad* iload) override
    {
        while (iload->OpenChunk() == IO_OK) {
            char* text = nullptr;
            if (iload->CurrentChunkId() == kLabelChunk && iload->ReadNarrowString(&text) == IO_OK)
                label = text;
            iload->CloseChunk();
        }
        if (label != kFailingLabel)
            return IO_OK;
        m_patched = this;
        iload->BackpatchPointer(kNeverReadId, reinterpret_cast<void**>(&m_patched));
        callback.owner = this;
        iload->AddPostLoadCallback(&callback);
        return IO_ERROR;
    }

    std::string label;
    ItemCallback callback;
    bool deleted = false;
    bool patchedBeforeDeletion = false;

  private:
    std::vector<RefTargetHandle> m_refs;
    Class_ID m_cid;
    Item* m_patched = nullptr;
};

void ItemCallback::proc(ILoad*)
{
    ran = true;
    ranOnDeletedItem = owner->deleted;
}

class ItemDesc : public ClassDesc {
  public:
    explicit ItemDesc(Class_ID cid, const char* name) : m_cid(cid), m_name(name) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override
    {
        Item* item = new Item(kSlots, m_cid);
        g_made->push_back(item);
        return static_cast<ReferenceTarget*>(item);
    }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return kSuperClass; }
    Class_ID ClassID() override { return m_cid; }
    const char* Category() override { return ""; }

  private:
    Class_ID m_cid;
    const char* m_name;
};

ClassDesc* g_standIn = nullptr;

void FindStandIn(ClassDesc* cd)
{
    if (cd->SuperClassID() == kSuperClass && cd->ClassID() == standinClassID)
        g_standIn = cd;
}

// The class directory of one test, with the stand-in of the test
// superclass, and the objects made while reading.
class SceneReadersFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        g_made = &m_made;
        RegisterBuiltinClasses(FindStandIn);
        ASSERT_NE(nullptr, g_standIn);
        m_dir.reset(new DllDir);
        m_dir->ClassDir().AddClass(&m_desc, BUILTIN_DLL_INDEX, 0);
        m_dir->ClassDir().AddClass(&m_missingDesc, BUILTIN_DLL_INDEX, 1);
        m_dir->ClassDir().AddClass(g_standIn, BUILTIN_DLL_INDEX, 2);
        RegisterDllDirWithCore(m_dir.get());
        m_previousLog = GetCoreLog();
        SetCoreLog(&m_log);
        ClearUnknownClassTables();
        // Missing classes go on as stand-ins without asking (the question
        // has tests of its own).
        getCfgMgr()->setIniFile(lumotest::Narrow(m_iniDir.File(L"lumo.ini")).c_str());
        SceneFiles::SetShowUnsupportedObjects(0);
    }
    void TearDown() override
    {
        getCfgMgr()->setIniFile(nullptr);
        SetCoreLog(m_previousLog);
        RegisterDllDirWithCore(nullptr);
        for (Item* item : m_made)
            item->DeleteAllRefsFromMe();
        for (Item* item : m_made)
            delete item;
        ClearUnknownClassTables();
        g_made = nullptr;
    }
    // Takes the missing class out of the directory, as if its plug-in were
    // not there.
    void HideMissingClass() { m_dir->ClassDir().DeleteClass(&m_missingDesc); }

    void Write(ReferenceTarget* root)
    {
        ProfileScope plain(true);
        SceneSaver saver(m_storage.Get(), kSceneFileKind, false);
        ASSERT_EQ(IO_OK, saver.WriteSceneStream(root, L"Scene", 0x2000, 0));
        ASSERT_EQ(IO_OK, saver.WriteLibraryDirectory());
        ASSERT_EQ(IO_OK, saver.WriteClassDirectory());
        ASSERT_EQ(IO_OK, saver.WriteClassData());
    }
    // Reads the directories and the Scene stream; the loader stays for the
    // test to look at.
    IOResult Read(const std::function<void(SceneLoader&)>& prepare = nullptr)
    {
        ProfileScope plain(true, false);
        m_loader.reset(new SceneLoader(m_storage.Get(), kSceneFileKind, nullptr));
        if (prepare)
            prepare(*m_loader);
        if (m_loader->ReadDirectories() != 0)
            return IO_ERROR;
        m_loader->ReadClassData();
        return m_loader->ReadSceneStream(L"Scene", 0x2000, 0x2000);
    }
    // Lets every object read go of its references, stand-ins included.  A
    // keeper holds them all meanwhile, so that none is deleted while the
    // others let go; letting go of the keeper deletes the stand-ins.
    void DropLoaded()
    {
        std::vector<ReferenceTarget*> read;
        for (ObjectRecord& record : m_loader->Records()) {
            if (record.object)
                read.push_back(record.object);
        }
        Item keeper(static_cast<int>(read.size()));
        for (size_t i = 0; i < read.size(); ++i)
            keeper.ReplaceReference(static_cast<int>(i), read[i]);
        for (ReferenceTarget* object : read)
            object->DeleteAllRefsFromMe();
        keeper.DeleteAllRefsFromMe();
        m_loader.reset();
    }
    Item* Loaded(int refId) { return dynamic_cast<Item*>(m_loader->ObjectById(refId)); }

    ItemDesc m_desc{kReadClass, "ReadItem"};
    ItemDesc m_missingDesc{kMissingClass, "MissingItem"};
    std::unique_ptr<DllDir> m_dir;
    std::vector<Item*> m_made;
    RecordingLog m_log;
    LogSys* m_previousLog = nullptr;
    MemoryStorage m_storage;
    std::unique_ptr<SceneLoader> m_loader;
    lumotest::TempDir m_iniDir;
};

using SceneReaders = SceneReadersFixture;

} // namespace

// Objects come back with their labels and references, shared targets
// once, dense and sparse slot lists alike.
TEST_F(SceneReaders, ReadsBackWhatTheWritersWrote)
{
    Item shared, other, root;
    shared.label = "shared";
    other.label = "other";
    root.label = "root";
    root.ReplaceReference(0, &shared);
    root.ReplaceReference(9, &other); // sparse: 2 of 10
    for (int i = 0; i < 6; ++i)       // dense: 6 of 10
        other.ReplaceReference(i, &shared);
    Write(&root);

    ASSERT_EQ(IO_OK, Read());
    ASSERT_EQ(3u, m_loader->Records().size());
    Item* readRoot = Loaded(0);
    ASSERT_NE(nullptr, readRoot);
    EXPECT_EQ("root", readRoot->label);
    Item* readShared = dynamic_cast<Item*>(readRoot->GetReference(0));
    Item* readOther = dynamic_cast<Item*>(readRoot->GetReference(9));
    ASSERT_NE(nullptr, readShared);
    ASSERT_NE(nullptr, readOther);
    EXPECT_EQ("shared", readShared->label);
    EXPECT_EQ("other", readOther->label);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(nullptr, readRoot->GetReference(i)) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(readShared, readOther->GetReference(i)) << i;
    EXPECT_EQ(nullptr, readOther->GetReference(6));
    ASSERT_EQ(1u, m_loader->ClassRecords().size());
    EXPECT_EQ(std::wstring(L"ReadItem"), m_loader->ClassRecords()[0].name);
    EXPECT_FALSE(m_loader->ClassRecords()[0].standIn);
    EXPECT_FALSE(m_loader->Obsolete());
    EXPECT_TRUE(m_log.entries.empty());
}

// A file with only the previous class directory loads and is marked
// obsolete; one with none fails with the log entry.
TEST_F(SceneReaders, ClassDirectoryFallbacks)
{
    Item root;
    Write(&root);
    const Bytes classes = m_storage.StreamBytes(L"ClassDirectory3");
    ASSERT_EQ(S_OK, m_storage.Get()->DestroyElement(L"ClassDirectory3"));
    m_storage.PutStream(L"ClassDirectory2", classes);
    ASSERT_EQ(IO_OK, Read());
    EXPECT_TRUE(m_loader->Obsolete());
    ASSERT_NE(nullptr, Loaded(0));

    ASSERT_EQ(S_OK, m_storage.Get()->DestroyElement(L"ClassDirectory2"));
    EXPECT_EQ(IO_ERROR, Read());
    EXPECT_FALSE(m_loader->Obsolete());
    ASSERT_EQ(1u, m_log.entries.size());
    EXPECT_EQ("The file has no class directory and cannot be read.", m_log.entries[0].text);
}

// An object whose plug-in is missing becomes a stand-in that keeps its
// bytes; saved again it is written under its own class, name and chunks.
TEST_F(SceneReaders, StandInRoundTrip)
{
    Item missing(kSlots, kMissingClass), root;
    missing.label = "kept";
    root.ReplaceReference(0, &missing);
    Write(&root);
    const Bytes firstScene = m_storage.StreamBytes(L"Scene");

    HideMissingClass();
    ASSERT_EQ(IO_OK, Read());
    EXPECT_TRUE(m_loader->MetUnknownClasses());
    ASSERT_EQ(2u, m_loader->Records().size());
    ReferenceTarget* standIn = Loaded(0)->GetReference(0);
    ASSERT_NE(nullptr, standIn);
    IStandIn* kept = GetStandInInterface(standIn);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(kMissingClass, kept->StandInClassID());
    ASSERT_EQ(1u, UnknownClassTable().size());
    EXPECT_EQ(std::wstring(L"MissingItem"), UnknownClassTable()[0].name);

    MemoryStorage again;
    {
        ProfileScope plain(true);
        SceneSaver saver(again.Get(), kSceneFileKind, false);
        ASSERT_EQ(IO_OK, saver.WriteSceneStream(Loaded(0), L"Scene", 0x2000, 0));
        ASSERT_EQ(2u, saver.ClassRecords().size());
        EXPECT_EQ(std::wstring(L"MissingItem"), saver.ClassRecords()[1].name);
    }
    EXPECT_EQ(firstScene, again.StreamBytes(L"Scene"));
    // The stand-in is owned by the loaded root's reference.
    Loaded(0)->DeleteAllRefsFromMe();
}

// Objects the loader's unsupported-class list matches are read like the
// others, then taken out of what refers to them and deleted when the
// loader ends; the rest of the scene stays.
TEST_F(SceneReaders, DeletesObjectsOfUnsupportedClassesWhenTheLoadEnds)
{
    Item missing(kSlots, kMissingClass), kept, root;
    root.ReplaceReference(0, &missing);
    root.ReplaceReference(1, &kept);
    Write(&root);
    HideMissingClass();

    struct Case {
        const char* name;
        bool listed;
        Class_ID classId;
        bool standInsOnly;
        // Deleted: the root, the stand-in in its slot 0, the object in slot 1.
        bool rootGone, standInGone, keptGone;
    } cases[] = {
        {"nothing listed", false, kReadClass, false, false, false, false},
        {"stand-ins of the missing class", true, kMissingClass, true, false, true, false},
        {"every object of the missing class", true, kMissingClass, false, false, true, false},
        {"stand-ins only of a class that is there", true, kReadClass, true, false, false, false},
        {"every object of a class that is there", true, kReadClass, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(IO_OK, Read([&c](SceneLoader& loader) {
                      if (c.listed)
                          loader.UnsupportedClasses().AddUnsupportedClass(kSuperClass, c.classId, c.standInsOnly);
                  }));
        Item* readRoot = Loaded(0);
        ASSERT_NE(nullptr, readRoot);
        ASSERT_NE(nullptr, GetStandInInterface(readRoot->GetReference(0)));
        ASSERT_NE(nullptr, readRoot->GetReference(1));
        RecordingRefMaker rootWatch(readRoot), standInWatch(readRoot->GetReference(0)),
            keptWatch(readRoot->GetReference(1));
        // Nothing goes before the read is over.
        EXPECT_EQ((c.rootGone ? 1 : 0) + (c.standInGone ? 1 : 0) + (c.keptGone ? 1 : 0), m_loader->DeletionListCount());
        EXPECT_FALSE(rootWatch.Got(REFMSG_TARGET_DELETED));

        m_loader.reset();
        EXPECT_EQ(c.rootGone, rootWatch.GetReference(0) == nullptr);
        EXPECT_EQ(c.standInGone, standInWatch.GetReference(0) == nullptr);
        EXPECT_EQ(c.keptGone, keptWatch.GetReference(0) == nullptr);
        EXPECT_EQ(c.standInGone, standInWatch.Got(REFMSG_TARGET_DELETED));
        // What stays no longer refers to what went.
        if (!c.rootGone) {
            EXPECT_EQ(c.standInGone, readRoot->GetReference(0) == nullptr);
            EXPECT_EQ(c.keptGone, readRoot->GetReference(1) == nullptr);
        }
    }
}

// An object deleted by another party before the loader ends (a scene reset
// after a failed read) leaves the deletion list; the others still go.
TEST_F(SceneReaders, DeletionListForgetsObjectsDeletedElsewhere)
{
    Item missing(kSlots, kMissingClass), root;
    root.ReplaceReference(0, &missing);
    Write(&root);
    HideMissingClass();
    ASSERT_EQ(IO_OK, Read([](SceneLoader& loader) {
                  loader.UnsupportedClasses().AddUnsupportedClass(kSuperClass, kMissingClass, true);
              }));
    ReferenceTarget* standIn = Loaded(0)->GetReference(0);
    ASSERT_NE(nullptr, standIn);
    // Letting go of the only user does not delete it: the list holds it.
    Loaded(0)->DeleteAllRefsFromMe();
    EXPECT_EQ(1, m_loader->DeletionListCount());
    standIn->DeleteMe();
    EXPECT_EQ(0, m_loader->DeletionListCount());
    m_loader.reset();
}

// An object whose own load fails is dropped from the records, but it is
// deleted only with the loader: the back-patch and the post-load callback
// its load asked for reach it while it is still there.
TEST_F(SceneReaders, AnObjectWhoseLoadFailsOutlivesItsCallbacks)
{
    Item failing, root;
    failing.label = kFailingLabel;
    root.ReplaceReference(0, &failing);
    Write(&root);

    ASSERT_EQ(IO_OK, Read());
    ASSERT_EQ(1u, m_loader->Records().size());
    EXPECT_EQ(nullptr, Loaded(0)->GetReference(0));
    Item* read = nullptr;
    for (Item* item : m_made)
        read = item->label == kFailingLabel ? item : read;
    ASSERT_NE(nullptr, read);
    m_loader->RunPostLoadCallbacks();
    EXPECT_TRUE(read->callback.ran);
    EXPECT_FALSE(read->callback.ranOnDeletedItem);
    EXPECT_FALSE(read->deleted);

    m_loader.reset();
    EXPECT_TRUE(read->deleted);
    EXPECT_TRUE(read->patchedBeforeDeletion);
}

// An object chunk of a class the file does not describe is skipped with
// an empty record: the objects after it keep their reference ids.
TEST_F(SceneReaders, SkipsObjectsWithoutAClassRecord)
{
    Item a, b, root;
    a.label = "a";
    b.label = "b";
    root.ReplaceReference(0, &a);
    root.ReplaceReference(1, &b);
    Write(&root);
    // Give object 1 (a) a class index past the records.  Plain chunks: the
    // top header is 6 bytes; walk the objects.
    Bytes scene = m_storage.StreamBytes(L"Scene");
    size_t at = 6;
    const DWORD rootLength = ReadU32LE(scene.data() + at + 2) & 0x7FFFFFFF;
    at += rootLength;
    scene[at] = 0x77;
    scene[at + 1] = 0x00;
    m_storage.PutStream(L"Scene", scene);

    ASSERT_EQ(IO_OK, Read());
    ASSERT_EQ(3u, m_loader->Records().size());
    EXPECT_EQ(nullptr, m_loader->Records()[1].object);
    ASSERT_NE(nullptr, Loaded(2));
    EXPECT_EQ("b", Loaded(2)->label);
    EXPECT_EQ(Loaded(2), Loaded(0)->GetReference(1));
    EXPECT_EQ(nullptr, Loaded(0)->GetReference(0));
    ASSERT_EQ(1u, m_log.entries.size());
}

// Damaged copies of a small scene read cleanly or fail, never crash or
// hang: seeded byte flips and truncations of every stream.
TEST_F(SceneReaders, DamagedCopiesFailCleanly)
{
    Item shared, other, root;
    shared.label = "shared";
    root.ReplaceReference(0, &shared);
    root.ReplaceReference(5, &other);
    other.ReplaceReference(1, &shared);
    Write(&root);
    const wchar_t* streams[] = {L"Scene", L"DllDirectory", L"ClassDirectory3"};
    std::vector<Bytes> good;
    for (const wchar_t* name : streams)
        good.push_back(m_storage.StreamBytes(name));

    std::mt19937 random(19);
    for (int round = 0; round < 300; ++round) {
        const size_t which = round % 3;
        Bytes bytes = good[which];
        ASSERT_FALSE(bytes.empty());
        if (round % 4 == 0) {
            bytes.resize(random() % bytes.size());
        } else {
            for (int flips = 1 + random() % 3; flips > 0; --flips)
                bytes[random() % bytes.size()] ^= static_cast<BYTE>(1 + random() % 255);
        }
        m_storage.PutStream(streams[which], bytes);
        Read();
        DropLoaded();
        m_storage.PutStream(streams[which], good[which]);
    }
    ASSERT_EQ(IO_OK, Read());
    EXPECT_EQ(3u, m_loader->Records().size());
}

// The edge cases of the Scene stream over one small scene: the root with
// dense references (slot 0 to slot 5 set, slot 11 past what the class
// reads back) and the top chunk's older ids.
TEST_F(SceneReaders, SceneStreamEdgeCases)
{
    // The root is written with 12 slots; read back it has 10.
    Item a, b, root(kSlots + 2);
    a.label = "a";
    b.label = "b";
    for (int i = 0; i < 6; ++i)
        root.ReplaceReference(i, &a);
    root.ReplaceReference(1, &b);
    root.ReplaceReference(kSlots + 1, &b);
    Write(&root);
    const Bytes good = m_storage.StreamBytes(L"Scene");
    // Plain layout: the top header, the root's header, then its dense
    // reference chunk: a header and one i32 per slot.
    constexpr size_t kRootReferences = 12;
    ASSERT_EQ(0x2034, good[kRootReferences] | good[kRootReferences + 1] << 8);
    const auto slotAt = [](size_t slot) { return kRootReferences + 6 + 4 * slot; };

    struct Case {
        const char* name;
        size_t at;
        std::vector<BYTE> bytes;
        // Slot 0 as read back: "a", "b" or empty.
        const char* slot0;
        bool loads;
    } cases[] = {
        {"as written", 0, {}, "a", true},
        {"top chunk 0x2004 reads as a scene", 0, {0x04, 0x20}, "a", true},
        {"top chunk of another kind", 0, {0x05, 0x20}, "", false},
        {"an id never read stays empty", slotAt(0), {99, 0, 0, 0}, "", true},
        {"a self reference is refused", slotAt(0), {0, 0, 0, 0}, "", true},
        {"a later object's id", slotAt(0), {2, 0, 0, 0}, "b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.at);
        m_storage.PutStream(L"Scene", bytes);
        const IOResult result = Read();
        EXPECT_EQ(c.loads ? IO_OK : IO_ERROR, result);
        if (c.loads) {
            ASSERT_NE(nullptr, Loaded(0));
            Item* slot0 = dynamic_cast<Item*>(Loaded(0)->GetReference(0));
            EXPECT_EQ(std::string(c.slot0), slot0 ? slot0->label : "");
            EXPECT_EQ("b", dynamic_cast<Item*>(Loaded(0)->GetReference(1))->label);
            EXPECT_EQ(nullptr, Loaded(0)->GetReference(kSlots - 1));
        }
        DropLoaded();
    }
}

// A material library file written by SaveStreamToFile reads back whole;
// a missing file reads nothing.
TEST_F(SceneReaders, LoadsASingleStreamFile)
{
    lumotest::TempDir dir;
    const std::string path = lumotest::Narrow(dir.File(L"lib.mat"));
    Item child, library;
    child.label = "child";
    library.label = "library";
    library.ReplaceReference(0, &child);
    ASSERT_EQ(IO_OK, SaveStreamToFile(&library, path.c_str(), L"MatLib", 0x2005, kMaterialLibraryKind));

    ASSERT_TRUE(LoadStreamFromFile(path.c_str(), L"MatLib", 0x2005, kMaterialLibraryKind));
    ASSERT_EQ(2u, m_made.size());
    EXPECT_EQ("library", m_made[0]->label);
    EXPECT_EQ("child", m_made[1]->label);
    EXPECT_EQ(m_made[1], m_made[0]->GetReference(0));
    EXPECT_FALSE(
        LoadStreamFromFile(lumotest::Narrow(dir.File(L"none.mat")).c_str(), L"MatLib", 0x2005, kMaterialLibraryKind));
}

namespace {

class ObsoleteWarnings : public NeutralFileServices {
  public:
    int shown = 0;
    void ShowObsoleteFileWarning() override { ++shown; }
};

} // namespace

// A library written with the older class directory still reads, and the
// user hears that it is old; a current one reads without a word.
TEST_F(SceneReaders, ASingleStreamFileOfTheOlderFormatIsReported)
{
    lumotest::TempDir dir;
    const std::string path = lumotest::Narrow(dir.File(L"old.mat"));
    Item library;
    library.label = "library";
    ASSERT_EQ(IO_OK, SaveStreamToFile(&library, path.c_str(), L"MatLib", 0x2005, kMaterialLibraryKind));
    ObsoleteWarnings warnings;
    InstallFileServices(&warnings);
    ASSERT_TRUE(LoadStreamFromFile(path.c_str(), L"MatLib", 0x2005, kMaterialLibraryKind));
    EXPECT_EQ(0, warnings.shown);

    IStorage* storage = nullptr;
    ASSERT_EQ(S_OK, StgOpenStorage(lumotest::Widen(path).c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                   nullptr, 0, &storage));
    ASSERT_EQ(S_OK, storage->RenameElement(L"ClassDirectory3", L"ClassDirectory2"));
    storage->Release();
    ASSERT_TRUE(LoadStreamFromFile(path.c_str(), L"MatLib", 0x2005, kMaterialLibraryKind));
    EXPECT_EQ(1, warnings.shown);
    InstallFileServices(nullptr);
}

namespace {

// Records the Config blocks handed to the viewports, the time slider and
// the command panel.
std::vector<std::string>* g_blocks = nullptr;

class RecordingViewports : public NeutralViewportServices {
  public:
    IOResult LoadViewportConfig(ILoad*) override
    {
        g_blocks->push_back(restoreUnits ? "viewports" : "viewports keeping units");
        return IO_OK;
    }
    void SetViewportRestoreUnits(BOOL on) override { restoreUnits = on; }
    BOOL restoreUnits = TRUE;
};

class StartupSceneShell : public NeutralAppShellServices {
  public:
    BOOL IsAppLoadingStartupScene() override { return loadingStartup; }
    BOOL loadingStartup = FALSE;
};

class RecordingAnimation : public NeutralAnimationServices {
  public:
    IOResult LoadTrackViewLayouts(ILoad*) override
    {
        g_blocks->push_back("track views");
        return IO_OK;
    }
    IOResult LoadTimeConfiguration(ILoad*) override
    {
        g_blocks->push_back("time");
        return IO_OK;
    }
};

class RecordingCmdPanel : public NeutralCmdPanelServices {
  public:
    IOResult LoadHierarchyTask(ILoad*) override
    {
        g_blocks->push_back("hierarchy");
        return IO_OK;
    }
    void SetHideByCategory(int bits, int redraw, int undo, int deselect) override
    {
        g_blocks->push_back("hide " + std::to_string(bits) + " " + std::to_string(redraw) + std::to_string(undo) +
                            std::to_string(deselect));
    }
};

} // namespace

// The Config stream's blocks go to their subsystems in the file's order;
// a missing stream is an error.
TEST_F(SceneReaders, ConfigBlocksGoToTheirSubsystems)
{
    {
        ProfileScope plain(true);
        SceneSaver saver(m_storage.Get(), kSceneFileKind, false);
        ASSERT_EQ(IO_OK, saver.WriteConfigStream());
    }
    std::vector<std::string> blocks;
    g_blocks = &blocks;
    RecordingViewports viewports;
    RecordingAnimation animation;
    RecordingCmdPanel panel;
    InstallViewportServices(&viewports);
    InstallAnimationServices(&animation);
    InstallCmdPanelServices(&panel);
    {
        ProfileScope plain(true, false);
        SceneLoader loader(m_storage.Get(), kSceneFileKind, nullptr);
        EXPECT_EQ(IO_OK, loader.ReadConfigStream());
        ASSERT_EQ(S_OK, m_storage.Get()->DestroyElement(L"Config"));
        EXPECT_EQ(IO_ERROR, loader.ReadConfigStream());
    }
    InstallCmdPanelServices(nullptr);
    InstallAnimationServices(nullptr);
    InstallViewportServices(nullptr);
    g_blocks = nullptr;
    EXPECT_EQ((std::vector<std::string>{"hide 0 100", "track views", "time", "hierarchy", "viewports"}), blocks);
}

// The start-up scene keeps the user's unit display: the viewports read its
// configuration with unit restoring off, and have it on again afterwards.
TEST_F(SceneReaders, TheStartupSceneIsReadWithoutItsUnits)
{
    {
        ProfileScope plain(true);
        SceneSaver saver(m_storage.Get(), kSceneFileKind, false);
        ASSERT_EQ(IO_OK, saver.WriteConfigStream());
    }
    const struct {
        BOOL startup;
        const char* block;
    } cases[] = {{FALSE, "viewports"}, {TRUE, "viewports keeping units"}};
    for (const auto& c : cases) {
        std::vector<std::string> blocks;
        g_blocks = &blocks;
        RecordingViewports viewports;
        StartupSceneShell shell;
        shell.loadingStartup = c.startup;
        InstallViewportServices(&viewports);
        InstallAppShellServices(&shell);
        {
            ProfileScope plain(true, false);
            SceneLoader loader(m_storage.Get(), kSceneFileKind, nullptr);
            EXPECT_EQ(IO_OK, loader.ReadConfigStream());
        }
        InstallAppShellServices(nullptr);
        InstallViewportServices(nullptr);
        g_blocks = nullptr;
        EXPECT_NE(blocks.end(), std::find(blocks.begin(), blocks.end(), std::string(c.block))) << c.block;
        EXPECT_TRUE(viewports.restoreUnits);
    }
}
