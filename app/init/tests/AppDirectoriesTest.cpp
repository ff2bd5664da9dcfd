/*
 * Exercises AppDirectories against a real ini file in a temporary directory, a registry key of its
 * own and a recording log. The fixture sets these up for each test, and Make builds an object on
 * top of them, so a second Make within one test acts as a restart of the program. Key and Put work
 * on the ConfigManager the object also uses, which lets a test prepare stored values and check
 * written ones. Expected names and texts are fetched from the string resources by id.
 */
#include <app/init/AppDirectories.h>

#include <app/init/InitHost.h>

#include <testsupport/FullDisk.h>
#include <testsupport/LumoTest.h>
#include <baskel/FileContents.h>
#include <lexari/ResourceManager.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/testing/RecordingLog.h>
#include <pravel/ConfigManager.h>

#include <modal/ModalQuestion.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using lumotest::Narrow;
using lumotest::Widen;

namespace {

// Read by the host callback at each call, so a test can switch to interactive mode after SetUp.
// SetUp sets it back, which keeps one test's choice from reaching the next.
bool s_appDirectoriesBatchMode = true;
bool AppDirectoriesTestBatchMode()
{
    return s_appDirectoriesBatchMode;
}

const char* Res(int id)
{
    return getResMgr()->getString(id);
}

class AppDirectoriesTest : public testing::Test {
  protected:
    void SetUp() override
    {
        s_appDirectoriesBatchMode = true;
        InitHost host;
        host.isBatchMode = AppDirectoriesTestBatchMode;
        SetInitHost(&host);
        // The program directory lies inside the temporary one and must exist first, as
        // CreateDirectoryA makes a single level and the default directories go below it.
        CreateDirectoryA(ProgramDir().c_str(), nullptr);
        m_config = std::make_unique<ConfigManager>(IniPath().c_str());
        // Process id and tick count keep the keys of parallel or repeated runs apart.
        m_registryKey =
            "Software\\LumoTests\\" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(GetTickCount());
    }
    void TearDown() override
    {
        SetInitHost(nullptr);
        RegDeleteKeyA(HKEY_CURRENT_USER, m_registryKey.c_str());
    }

    std::string Temp() const { return Narrow(m_temp.Path()) + "\\"; }
    std::string ProgramDir() const { return Temp() + "prog\\"; }
    std::string IniPath() const { return Temp() + "lumo.ini"; }

    std::unique_ptr<AppDirectories> Make()
    {
        auto dirs = std::make_unique<AppDirectories>(ProgramDir());
        dirs->SetConfig(m_config.get());
        dirs->SetLog(&m_log);
        dirs->SetRegistryRoot(HKEY_CURRENT_USER, m_registryKey);
        return dirs;
    }
    std::string Key(const char* section, const std::string& key)
    {
        // The section stays selected after the call; Put leaves it so too. The object under test
        // shares this selection.
        m_config->setSection(section);
        char text[1100] = {};
        // The marker tells a missing key from one that holds an empty text.
        if (!m_config->getString(key.c_str(), text, sizeof text))
            return "<missing>";
        return text;
    }
    void Put(const char* section, const std::string& key, const std::string& value)
    {
        m_config->setSection(section);
        m_config->putString(key.c_str(), value.c_str());
    }

    lumotest::TempDir m_temp;
    std::unique_ptr<ConfigManager> m_config;
    std::string m_registryKey;
    RecordingLog m_log;
};

TEST_F(AppDirectoriesTest, ReadsEachKeyByTheRulesOfAbsoluteAndRelativePaths)
{
    const char* section = Res(20300);
    // The rows cover a drive path, a network path, relative names with and without a leading
    // backslash, and missing keys. Id 3 expects the program directory's own backslash to be
    // followed by the stored one, and id 5 expects its relative name unchanged, unlike id 2.
    struct Case {
        int id;
        const char* stored; // null: no key
        std::string path;
        std::string written;
    } cases[] = {
        {0, "C:\\x", "C:\\x", "C:\\x"},
        {1, "\\\\srv\\x", "\\\\srv\\x", "\\\\srv\\x"},
        {2, "xy", ProgramDir() + "xy", ProgramDir() + "xy"},
        {3, "\\x", ProgramDir() + "\\x", ProgramDir() + "\\x"},
        {5, "y", "y", "y"},
        {8, nullptr, ProgramDir() + Res(20602), ProgramDir() + Res(20602)},
        {13, nullptr, ProgramDir() + Res(20804), ProgramDir() + Res(20804)},
    };
    // Key ids are 20292 + id only for the rows stored here, ids 0 to 5. Ids 8 and 13 break that
    // run, so the check below looks them up in keyIds.
    for (const Case& c : cases) {
        if (c.stored)
            Put(section, Res(20292 + c.id), c.stored);
    }
    // Never read: previews, 7 and 11 keep their keys' texts out.
    Put(section, Res(20298), "C:\\previews");
    Put(section, Res(20559), "C:\\vpost");

    auto dirs = Make();
    dirs->ReadDirectories();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(dirs->GetAppDir(c.id), c.path);
        // Indexed by directory id; the zeros fill ids that no row uses.
        const int keyIds[] = {20292, 20293, 20294, 20295, 20296, 20297, 0, 0, 20302, 0, 0, 0, 0, 20803};
        EXPECT_EQ(Key(section, Res(keyIds[c.id])), c.written);
    }
    EXPECT_STREQ(dirs->GetAppDir(APP_PREVIEW_DIR), "");
    EXPECT_STREQ(dirs->GetAppDir(7), "");
    EXPECT_STREQ(dirs->GetAppDir(11), "");
    // A missing key's default directory is created, one level.
    const DWORD attributes = GetFileAttributesA((ProgramDir() + Res(20804)).c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(m_log.entries.empty());
}

TEST_F(AppDirectoriesTest, StartupWritesTheDirectoryKeysAndTheSearchPathsInOneGoEach)
{
    // A long comment line makes the file large, and the last check requires this text to survive
    // byte for byte at the start of the file.
    const std::string user = "[Mine]\r\n" + std::string(200000, ';') + "\r\nLast=kept\r\n";
    lumotest::WriteFileBytes(Widen(IniPath()), user);
    auto dirs = Make();
    // Only the differences from this value are tested, so writes made earlier do not matter.
    const long before = IniFileWriteCount();
    dirs->ReadDirectories();
    EXPECT_EQ(IniFileWriteCount(), before + 1);
    dirs->ReadSearchPaths();
    EXPECT_EQ(IniFileWriteCount(), before + 2);
    EXPECT_EQ(Key(Res(20300), Res(20803)), ProgramDir() + Res(20804));
    EXPECT_EQ(Key(Res(20366), "Dir2"), ProgramDir() + "downloads");
    EXPECT_EQ(lumotest::ReadFileBytes(Widen(IniPath())).find(user), 0u);
}

TEST_F(AppDirectoriesTest, AFailedWriteAtStartupKeepsTheFileAndSaysWhy)
{
    FullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs could be mounted (the full-disk case needs root)";
    const std::wstring ini = disk.File(L"lumo.ini");
    const std::string user =
        FullDisk::FillingPages("[Directories]\r\nScenes=C:\\scenes\r\n", "[Mine]\r\nLast=section\r\n");
    ASSERT_TRUE(lumotest::WriteFileBytes(ini, user));
    // Replaces the fixture's manager before Make hands it to the object. The file is written
    // before the disk is filled, so that only the later write meets a full disk.
    m_config = std::make_unique<ConfigManager>(Narrow(ini).c_str());
    ASSERT_TRUE(disk.Fill());

    auto dirs = Make();
    dirs->ReadDirectories();
    EXPECT_EQ(lumotest::ReadFileBytes(ini), user);
    // The failed write must not cost the run its directories: the default is still answered from
    // memory, and a single warning is logged.
    EXPECT_EQ(dirs->GetAppDir(APP_FONT_DIR), ProgramDir() + Res(20283));
    ASSERT_EQ(m_log.entries.size(), 1u);
    EXPECT_EQ(m_log.entries[0].type, SYSLOG_WARN);
    EXPECT_EQ(m_log.entries[0].text, "Cannot write " + Narrow(ini) + ": " + Win32ErrorText(ERROR_DISK_FULL));
}

TEST_F(AppDirectoriesTest, DirectoryFourIsCopiedToTheRegistry)
{
    auto dirs = Make();
    dirs->ReadDirectories();
    // Reads the registry afresh at each call, because the value is checked once after reading and
    // again after SetAppDir.
    auto registryValue = [this]() {
        char value[MAX_PATH] = {};
        DWORD size = sizeof value;
        if (RegGetValueA(HKEY_CURRENT_USER, m_registryKey.c_str(), Res(8574), RRF_RT_REG_SZ, nullptr, value, &size) !=
            ERROR_SUCCESS)
            return std::string("<missing>");
        return std::string(value);
    };
    EXPECT_EQ(registryValue(), ProgramDir() + Res(20287));
    EXPECT_EQ(dirs->SetAppDir(APP_HELP_DIR, "D:\\help"), 1);
    EXPECT_EQ(registryValue(), "D:\\help");
    EXPECT_EQ(Key(Res(20300), Res(20296)), "D:\\help");
}

TEST_F(AppDirectoriesTest, AnswersTheIdsBeyondTheTable)
{
    auto dirs = Make();
    EXPECT_EQ(dirs->GetAppDir(APP_PROGRAM_DIR), ProgramDir());
    EXPECT_EQ(dirs->GetAppDir(19), nullptr);
    EXPECT_EQ(dirs->GetAppDir(-1), nullptr);
    // Id 17 can be read, as shown below, but not set.
    EXPECT_EQ(dirs->SetAppDir(17, "C:\\x"), 0);
    EXPECT_EQ(dirs->SetAppDir(-1, "C:\\x"), 0);
    // 17 is the frame manager's directory of the moment.
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    ASSERT_NE(frames, nullptr);
    const std::string uiDir = dirs->GetAppDir(APP_UI_DIR);
    EXPECT_EQ(uiDir, std::string(frames->GetCUIDirectory()));
}

TEST_F(AppDirectoriesTest, SearchPathsIgnoreCaseAndOnlyMapDefaultsAreWritten)
{
    EXPECT_STREQ(Res(20367), "Dir1");
    auto dirs = Make();
    dirs->ReadSearchPaths();
    // With nothing stored, both lists get defaults, but only those of the map list are expected in
    // the ini file; the xref key stays missing.
    ASSERT_EQ(dirs->GetPathCount(kMapPathList), 2);
    EXPECT_STREQ(dirs->GetPathAt(0, kMapPathList), (ProgramDir() + "Maps").c_str());
    EXPECT_STREQ(dirs->GetPathAt(1, kMapPathList), (ProgramDir() + "downloads").c_str());
    EXPECT_EQ(Key(Res(20366), "Dir1"), ProgramDir() + "Maps");
    EXPECT_EQ(Key(Res(20366), "Dir2"), ProgramDir() + "downloads");
    ASSERT_EQ(dirs->GetPathCount(kXrefPathList), 1);
    EXPECT_STREQ(dirs->GetPathAt(0, kXrefPathList), (ProgramDir() + "Scenes").c_str());
    EXPECT_EQ(Key(Res(31128), "Dir1"), "<missing>");

    // Same folder in other letter case: adding it answers 1, yet the count stays at 2 and no
    // duplicate appears.
    std::string upper = ProgramDir() + "MAPS";
    CharUpperA(&upper[0]);
    EXPECT_EQ(dirs->AddSearchPath(upper.c_str(), 1, kMapPathList), 1);
    EXPECT_EQ(dirs->GetPathCount(kMapPathList), 2);
    EXPECT_EQ(dirs->GetPathAt(2, kMapPathList), nullptr);
    // Index 2 is just past the two entries, so nothing is deleted and the answer is 0.
    EXPECT_EQ(dirs->DeleteSearchPath(2, 1, kMapPathList), 0);
    EXPECT_EQ(dirs->DeleteSearchPath(0, 1, kMapPathList), 1);
    // The remaining path moves up to Dir1 and the key left over at the end is removed, without a
    // separate WriteSearchPaths call.
    EXPECT_EQ(Key(Res(20366), "Dir1"), ProgramDir() + "downloads");
    EXPECT_EQ(Key(Res(20366), "Dir2"), "<missing>");
}

TEST_F(AppDirectoriesTest, ShrinkingAListRemovesTheKeysBeyondIt)
{
    // A key of the same section that is not part of the list, which the rewriting must leave
    // alone.
    Put(Res(20366), "Other", "kept");
    auto dirs = Make();
    for (int i = 0; i < 10; ++i)
        dirs->AddSearchPath(("C:\\maps" + std::to_string(i)).c_str(), 1, kMapPathList);
    EXPECT_EQ(Key(Res(20366), "Dir10"), "C:\\maps9");
    // Deleting the first entry seven times leaves maps7, maps8 and maps9, which become Dir1 to
    // Dir3. The second argument is 0 here, and the list is written afterwards in one call.
    while (dirs->GetPathCount(kMapPathList) > 3)
        dirs->DeleteSearchPath(0, 0, kMapPathList);
    dirs->WriteSearchPaths(kMapPathList);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(Key(Res(20366), "Dir" + std::to_string(i)) != "<missing>", i <= 3) << i;
    EXPECT_EQ(Key(Res(20366), "Dir1"), "C:\\maps7");
    EXPECT_EQ(Key(Res(20366), "Other"), "kept");
}

TEST_F(AppDirectoriesTest, SixtyXrefPathsSurviveARestart)
{
    auto first = Make();
    for (int i = 0; i < 60; ++i)
        first->AddSearchPath(("C:\\xrefs\\" + std::to_string(i)).c_str(), 1, kXrefPathList);
    // A new object on the same configuration has only the stored keys to go by; index 59 also
    // shows that the order was kept.
    auto second = Make();
    second->ReadSearchPaths();
    ASSERT_EQ(second->GetPathCount(kXrefPathList), 60);
    EXPECT_STREQ(second->GetPathAt(59, kXrefPathList), "C:\\xrefs\\59");
}

TEST_F(AppDirectoriesTest, ListsLongerThanTheKeyRangeWriteTheirFirstEntriesAndSayWhatWasLeft)
{
    auto dirs = Make();
    // The loop runs one past the limit, so the list holds 501 paths. Keys count from 1 and the
    // paths from 0, which puts "C:\m499" under Dir500 and leaves "C:\m500" without a key, though
    // still in memory.
    for (int i = 0; i <= kMaxSearchPathKeys; ++i)
        EXPECT_EQ(dirs->AddSearchPath(("C:\\m" + std::to_string(i)).c_str(), 0, kMapPathList), 1);
    dirs->WriteSearchPaths(kMapPathList);
    EXPECT_EQ(dirs->GetPathCount(kMapPathList), kMaxSearchPathKeys + 1);
    EXPECT_EQ(Key(Res(20366), "Dir500"), "C:\\m499");
    EXPECT_EQ(Key(Res(20366), "Dir501"), "<missing>");
    ASSERT_EQ(m_log.entries.size(), 1u);
    EXPECT_EQ(m_log.entries[0].type, SYSLOG_WARN);
    EXPECT_FALSE(m_log.entries[0].showBox);
}

TEST_F(AppDirectoriesTest, CheckDirectoryExistsReportsAMissingFolderAndRestoresTheCurrentOne)
{
    char before[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, before);
    const std::string missing = Temp() + "gone";

    // In batch mode the missing folder is neither logged nor asked about.
    CheckDirectoryExists(missing.c_str(), "Scenes", &m_log);
    EXPECT_TRUE(m_log.entries.empty());

    s_appDirectoriesBatchMode = false;
    CheckDirectoryExists(Temp().c_str(), "Scenes", &m_log);
    EXPECT_TRUE(m_log.entries.empty());
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    // Queued before the call that raises the dialog, which takes its answer from the queue.
    Modal::QueueAnswer(IDOK);
    CheckDirectoryExists(missing.c_str(), "Scenes", &m_log);
    ASSERT_EQ(m_log.entries.size(), 1u);
    char text[1024];
    snprintf(text, sizeof text, Res(20280), "Scenes", missing.c_str());
    EXPECT_EQ(m_log.entries[0].type, SYSLOG_INFO);
    EXPECT_EQ(m_log.entries[0].title, Res(30699));
    // The logged text ends in two line breaks, the dialog's in one.
    EXPECT_EQ(m_log.entries[0].text, std::string(text) + "\n\n");
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Narrow(asked[0].caption), Res(30699));
    EXPECT_EQ(Narrow(asked[0].text), std::string(text) + "\n");
    EXPECT_EQ(asked[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));

    char after[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, after);
    EXPECT_STREQ(after, before);
}

TEST_F(AppDirectoriesTest, AllMissingFoldersOfTheTableAreListedInOneDialog)
{
    const char* section = Res(20300);
    const int missingIds[] = {APP_SCENE_DIR, APP_IMPORT_DIR, APP_MATLIB_DIR};
    std::string expected;
    for (int id : missingIds) {
        // The key id of this directory lies outside the run that starts at 20292.
        const std::string key = Res(id == APP_MATLIB_DIR ? 20894 : 20292 + id);
        // The parent folder does not exist either, so creating a single level could not produce
        // these directories.
        const std::string path = Temp() + "no parent\\" + key;
        Put(section, key, path);
        char line[1024];
        snprintf(line, sizeof line, Res(20280), key.c_str(), path.c_str());
        expected += std::string(line) + "\n";
    }
    s_appDirectoriesBatchMode = false;
    // One answer is enough for three missing folders, since they share a dialog; the log still
    // gets an entry for each.
    Modal::QueueAnswer(IDOK);
    Make()->ReadDirectories();
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Narrow(asked[0].text), expected);
    EXPECT_EQ(m_log.entries.size(), 3u);
}

TEST_F(AppDirectoriesTest, ResolvesBitmapNamesThroughTheBitmapManager)
{
    auto dirs = Make();
    const std::string existing = Temp() + "map.bmp";
    // Two bytes are no complete bitmap, but the name only has to resolve to an existing file.
    lumotest::WriteFileBytes(Widen(existing), "BM");
    char out[MAX_PATH] = {};
    EXPECT_TRUE(dirs->ResolveBitmapFileName(existing.c_str(), out));
    EXPECT_STREQ(out, existing.c_str());
    EXPECT_FALSE(dirs->ResolveBitmapFileName((Temp() + "nowhere.bmp").c_str(), out));
    EXPECT_FALSE(dirs->ResolveBitmapFileName(nullptr, out));
}

} // namespace
