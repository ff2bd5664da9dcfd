// The save's properties writer: the contents list with and without the
// scene statistics, the thumbnail in the file but not in the store, the
// comments accessors, and "Cannot Save Properties" after a failed write.
#include <files/properties/FileProperties.h>
#include <files/properties/PropVariantOps.h>
#include <files/properties/intern/PropertyStream.h>

#include <files/properties/tests/PropertyTestSupport.h>
#include <files/properties/tests/ThumbnailTestSupport.h>

#include <scene/SceneServices.h>
#include <services/testing/BatchModeShellServices.h>

#include <modal/ModalQuestion.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace proptest;

namespace {

// Starts outside batch mode. Tests change the thumbnail preference and the batch flag directly
// between writes.
class ShellDouble : public BatchModeShellServices {
  public:
    ShellDouble() : BatchModeShellServices(FALSE) {}
    int GetThumbnailsPref() override { return thumbnails; }
    int thumbnails = 1;
};

// A scene without nodes: the writer's walk must not reach the program's.
class EmptyScene : public SceneServices {
  public:
    // Returns without calling the callback, so the object, vertex and total counts in the contents
    // list come out as 0.
    BOOL EnumSceneNodes(SceneNodeCallback*, int, int) override { return FALSE; }
};

std::vector<std::string> Texts(const PROPVARIANT* parts)
{
    std::vector<std::string> texts;
    // Null gives an empty list. Any other value must be a vector of narrow strings, since its type
    // is not checked here.
    for (ULONG i = 0; parts && i < parts->calpstr.cElems; ++i)
        texts.push_back(parts->calpstr.pElems[i]);
    return texts;
}

// Headings of the contents list with their item counts.
std::vector<std::pair<std::string, int>> Headings(FilePropertyStore* store)
{
    std::vector<std::pair<std::string, int>> headings;
    const PROPVARIANT* pairs = store->GetDocSummaryPropValue(store->FindDocSummaryProp(kPidHeadingPairs));
    // The vector alternates heading and count, so 16 elements give 8 headings. Testing i + 1 keeps
    // an unpaired last element from being read past the end.
    for (ULONG i = 0; pairs && i + 1 < pairs->capropvar.cElems; i += 2)
        headings.emplace_back(pairs->capropvar.pElems[i].pszVal, pairs->capropvar.pElems[i + 1].lVal);
    return headings;
}

class FilePropertiesWriterTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Settings go to a file in the test's own directory, so putInt in a test does not touch
        // the user's configuration.
        getCfgMgr()->setIniFile(lumotest::Narrow(m_dir.File(L"lumo.ini")).c_str());
        InstallAppShellServices(&m_shell);
        InstallSceneServices(&m_scene);
        m_viewport.Install();
        m_viewport.SetImage(400, 300, RGB(10, 20, 30));
        // The property store and the write warning's state are shared by the whole program and
        // outlive a test. Both are reset, or one test's properties or ticked check box would show
        // up in the next.
        ClearFileProperties();
        ResetPropertyWriteWarning();
    }
    void TearDown() override
    {
        m_viewport.Uninstall();
        // The installed services are members of this fixture, so they must be taken out before the
        // fixture is destroyed.
        InstallSceneServices(nullptr);
        InstallAppShellServices(nullptr);
        getCfgMgr()->setIniFile(nullptr);
        ClearFileProperties();
        // Runs before the members are destroyed, so the file is closed by the time the temporary
        // directory goes away.
        if (m_storage)
            m_storage->Release();
    }

    // A compound file on disk, open for writing or, with `readOnly`, so
    // that no stream can be made in it.
    IStorage* Storage(bool readOnly)
    {
        std::wstring path = m_dir.File(L"scene.lumo");
        IStorage* storage = nullptr;
        StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage);
        // A storage can only be opened for reading once the file exists, so it is created first,
        // closed, and then opened again.
        if (readOnly && storage) {
            storage->Release();
            storage = nullptr;
            StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage);
        }
        // The fixture holds the only reference and the caller merely borrows it. Release the
        // storage and set the member to null before calling this again, or the earlier one is
        // lost.
        m_storage = storage;
        return storage;
    }

    lumotest::TempDir m_dir;
    ShellDouble m_shell;
    EmptyScene m_scene;
    FakeViewportImage m_viewport;
    IStorage* m_storage = nullptr;
};

TEST_F(FilePropertiesWriterTest, WithoutSceneStatisticsTheListHoldsOnlyGeneral)
{
    getCfgMgr()->setSection("Performance");
    // The setting must be in place before the write. With it at 0 the writer leaves out the
    // headings that need a walk through the scene.
    getCfgMgr()->putInt("SaveFileProperties", 0);
    FilePropertiesSaveInfo info;
    info.compressed = true;
    EXPECT_EQ(WriteFileProperties(Storage(false), info), 0);

    FilePropertyStore* store = GetFileProperties();
    EXPECT_EQ(Headings(store), (std::vector<std::pair<std::string, int>>{{"General", 2}}));
    EXPECT_EQ(Texts(store->GetDocSummaryPropValue(store->FindDocSummaryProp(kPidDocParts))),
              (std::vector<std::string>{"lumo Version: 4.2", "Compressed"}));
}

TEST_F(FilePropertiesWriterTest, TheFullListIsRebuiltAtEverySaveAndReachesTheFile)
{
    FilePropertiesSaveInfo info;
    info.usedPlugins = {"prim.dlo", "mtl.dlt"};
    ASSERT_EQ(WriteFileProperties(Storage(false), info), 0);
    // The second write goes into the same storage and the same store. A list that was extended
    // instead of rebuilt would have 16 headings.
    ASSERT_EQ(WriteFileProperties(m_storage, info), 0);

    FilePropertyStore* store = GetFileProperties();
    std::vector<std::pair<std::string, int>> headings = Headings(store);
    ASSERT_EQ(headings.size(), 8u);
    const std::vector<std::pair<std::string, int>> kExpected = {
        {"General", 2}, {"Mesh Totals", 2}, {"Scene Totals", 6},  {"External Dependencies", 0},
        {"Objects", 0}, {"Materials", 0},   {"Used Plug-Ins", 2},
    };
    for (size_t i = 0; i < kExpected.size(); ++i)
        EXPECT_EQ(headings[i], kExpected[i]) << i;
    EXPECT_EQ(headings[7].first, "System Information");
    std::vector<std::string> parts = Texts(store->GetDocSummaryPropValue(store->FindDocSummaryProp(kPidDocParts)));
    // The items of all headings lie in one flat list: General takes 0 and 1, Mesh Totals 2 and 3,
    // Scene Totals 4 to 9, the plug-ins 10 and 11. System Information therefore starts at 12 and
    // must have at least two items.
    ASSERT_GE(parts.size(), 14u);
    EXPECT_EQ(parts[1], "Uncompressed");
    EXPECT_EQ(parts[2], "Vertices: 0");
    EXPECT_EQ(parts[9], "Total: 0");
    EXPECT_EQ(parts[10], "prim.dlo");
    // With a start position of 0, rfind only tests whether the text begins with "User=".
    EXPECT_EQ(parts[12].rfind("User=", 0), 0u);

    // The thumbnail went into the file and out of the store again.
    EXPECT_EQ(store->FindSummaryProp(kPidThumbnail), -1);
    FilePropertyStore fromFile;
    EXPECT_TRUE(fromFile.ReadPropertySets(m_storage));
    EXPECT_EQ(Headings(&fromFile), headings);
    std::vector<BYTE> bytes;
    // The summary stream is parsed directly, to show that the thumbnail is in the file's own
    // bytes.
    ASSERT_TRUE(ReadStorageStream(m_storage, kSummaryStreamName, kMaxPropertyStreamSize, &bytes));
    std::vector<PropertySectionIn> sections;
    ASSERT_TRUE(ParsePropertyStream(bytes.data(), bytes.size(), &sections));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_GE(sections[0].set->FindId(kPidThumbnail), 0);
}

TEST_F(FilePropertiesWriterTest, WithThumbnailsOffOrNoViewportImageNoThumbnailIsWritten)
{
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass turns the preference off while an image is available; the second turns it
        // on but makes fetching the image fail. Either alone must be enough to leave the thumbnail
        // out.
        m_shell.thumbnails = pass == 0 ? 0 : 1;
        if (pass == 1)
            m_viewport.FailFetch();
        ASSERT_EQ(WriteFileProperties(Storage(false), FilePropertiesSaveInfo()), 0);
        std::vector<BYTE> bytes;
        ASSERT_TRUE(ReadStorageStream(m_storage, kSummaryStreamName, kMaxPropertyStreamSize, &bytes));
        std::vector<PropertySectionIn> sections;
        ASSERT_TRUE(ParsePropertyStream(bytes.data(), bytes.size(), &sections));
        EXPECT_EQ(sections[0].set->FindId(kPidThumbnail), -1) << pass;
        // The next pass creates the same file for exclusive use, which an open storage would
        // prevent. The null keeps TearDown from releasing it a second time.
        m_storage->Release();
        m_storage = nullptr;
    }
}

TEST_F(FilePropertiesWriterTest, CommentsAreNarrowTextAndAcceptWideValues)
{
    // Without comments the answer is an empty string, not null.
    EXPECT_STREQ(GetSceneComments(), "");
    SetSceneComments("first draft");
    EXPECT_STREQ(GetSceneComments(), "first draft");
    FilePropertyStore* store = GetFileProperties();
    EXPECT_EQ(store->GetSummaryPropValue(store->FindSummaryProp(kPidComments))->vt, VT_LPSTR);

    PROPVARIANT wide;
    PropVariantInit(&wide);
    wide.vt = VT_LPWSTR;
    // The block must come from the COM task allocator, as ClearPropValue frees it. sizeof counts
    // bytes and includes the NUL: 11 characters of 2 bytes are 22.
    wide.pwszVal = static_cast<wchar_t*>(CoTaskMemAlloc(sizeof L"wide words"));
    memcpy(wide.pwszVal, L"wide words", sizeof L"wide words");
    store->SetSummaryProp(MakeIdSpec(kPidComments), wide);
    ClearPropValue(&wide);
    EXPECT_STREQ(GetSceneComments(), "wide words");

    // A value that is not text reads as empty instead of being turned into "5".
    Value number(Int(5));
    store->SetSummaryProp(MakeIdSpec(kPidComments), *number);
    EXPECT_STREQ(GetSceneComments(), "");
}

// After a failed write: batch mode goes on silently; otherwise dialog 495
// asks, OK saves the rest, Cancel fails the save, and the ticked check box
// keeps it quiet until the next scene open.
TEST_F(FilePropertiesWriterTest, AFailedWriteAsksWhetherToSaveTheRest)
{
    IStorage* readOnly = Storage(true);
    // Storage returns null if the file cannot be opened again, and the test would then not be
    // about a failed write.
    ASSERT_NE(readOnly, nullptr);

    m_shell.batch = TRUE;
    EXPECT_EQ(WriteFileProperties(readOnly, FilePropertiesSaveInfo()), 0);
    // Taking the transcript also empties it, so each later count covers only the writes since the
    // last take.
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    m_shell.batch = FALSE;

    Modal::QueueAnswer(IDCANCEL);
    // 2 tells the caller to give up the save; 0 lets it go on, with or without the properties.
    EXPECT_EQ(WriteFileProperties(readOnly, FilePropertiesSaveInfo()), 2);
    std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, ModalKind::Dialog);
    EXPECT_EQ(asked[0].text, L"#495");
    // The thumbnail has to leave the store after a failed write as well.
    EXPECT_EQ(GetFileProperties()->FindSummaryProp(kPidThumbnail), -1);

    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(WriteFileProperties(readOnly, FilePropertiesSaveInfo()), 0);
    EXPECT_EQ(Modal::TakeTranscript().size(), 1u);

    ModalAnswer tick;
    // Works the real dialog, because a plain queued answer could not tick the check box.
    tick.drive = [](HWND dialog) {
        CheckDlgButton(dialog, kDontShowAgainCheck, BST_CHECKED);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    Modal::QueueAnswer(tick);
    EXPECT_EQ(WriteFileProperties(readOnly, FilePropertiesSaveInfo()), 0);
    // No answer is queued for this second write. The single question in the transcript belongs to
    // the write before it, so the tick has silenced this one.
    EXPECT_EQ(WriteFileProperties(readOnly, FilePropertiesSaveInfo()), 0);
    EXPECT_EQ(Modal::TakeTranscript().size(), 1u);

    // After the reset the question comes back: the result 2 is only possible if Cancel was asked
    // for and given.
    ResetPropertyWriteWarning();
    Modal::QueueAnswer(IDCANCEL);
    EXPECT_EQ(WriteFileProperties(readOnly, FilePropertiesSaveInfo()), 2);
}

} // namespace
