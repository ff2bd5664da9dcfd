// The recent-file list: move to front, batch mode, the length changes with
// their ini keys, and the menu help that names an entry.
#include <app/Application.h>
#include <app/RecentFiles.h>

#include <services/neutral/NeutralStatusServices.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <pravel/ConfigManager.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RecentFiles : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
        // Has to precede InitRecentFiles, which reads the list's length and entries from this
        // file.
        getCfgMgr()->setIniFile(m_ini.c_str());
        m_app = std::make_unique<Application>(GetModuleHandleA(nullptr), "", SW_SHOW);
        // AddToRecentFiles heeds the batch mode of the application, which is why the list tests
        // need one installed.
        SetApplication(m_app.get());
        InitRecentFiles();
    }
    void TearDown() override
    {
        // Taken out before the fixture's members are destroyed, so the program does not keep a
        // pointer to a deleted application.
        SetApplication(nullptr);
        getCfgMgr()->setIniFile(nullptr);
    }

    // The entry under key File<n> of "Filelist"; "<none>" when absent.
    std::string IniEntry(int n)
    {
        char text[512];
        // File numbers start at 1 while list indexes start at 0: File1 is GetRecentFile(0). Text
        // beyond 511 characters would be cut to fit the buffer.
        GetPrivateProfileStringA("Filelist", ("File" + std::to_string(n)).c_str(), "<none>", text, sizeof text,
                                 m_ini.c_str());
        return text;
    }
    std::vector<std::string> Entries()
    {
        // Empty places are included, so the size equals the list's length and not the number of
        // files added.
        std::vector<std::string> entries;
        for (int i = 0; i < GetRecentFileCount(); i++)
            entries.push_back(GetRecentFile(i));
        return entries;
    }

    lumotest::TempDir m_dir;
    std::string m_ini;
    std::unique_ptr<Application> m_app;
};

TEST_F(RecentFiles, AnEntryAddedAgainMovesToTheFrontKeepingItsText)
{
    ASSERT_EQ(GetRecentFileCount(), 9);
    AddToRecentFiles("C:\\Scenes\\One.lumo");
    AddToRecentFiles("C:\\Scenes\\Two.lumo");
    AddToRecentFiles("C:\\Scenes\\Three.lumo");

    // Differs from the first entry only in case. It counts as the same file, so the order goes
    // from Three, Two, One to One, Three, Two, and the older spelling stays.
    AddToRecentFiles("c:\\scenes\\ONE.LUMO");

    std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[0], "C:\\Scenes\\One.lumo");
    EXPECT_EQ(entries[1], "C:\\Scenes\\Three.lumo");
    EXPECT_EQ(entries[2], "C:\\Scenes\\Two.lumo");
    EXPECT_EQ(entries[3], "");
    EXPECT_EQ(IniEntry(1), "C:\\Scenes\\One.lumo");
    EXPECT_EQ(IniEntry(3), "C:\\Scenes\\Two.lumo");
    // An empty place gets no key at all, not a key with empty text.
    EXPECT_EQ(IniEntry(4), "<none>");
}

// The list holds the file's entries from the start, before any menu asks
// for their texts, within the length the file gives.
TEST_F(RecentFiles, StartingReadsTheEntriesTheFileHolds)
{
    WritePrivateProfileStringA("Filelist", "FileCount", "2", m_ini.c_str());
    WritePrivateProfileStringA("Filelist", "File1", "C:\\Scenes\\Last.lumo", m_ini.c_str());
    WritePrivateProfileStringA("Filelist", "File3", "C:\\Scenes\\Beyond.lumo", m_ini.c_str());
    // SetUp already ran this once, before the keys were there, so the list has to be read again.
    // File2 is absent and gives an empty entry; File3 lies past the length of 2 and is left out.
    InitRecentFiles();
    EXPECT_EQ((std::vector<std::string>{"C:\\Scenes\\Last.lumo", ""}), Entries());
}

TEST_F(RecentFiles, TheTenthFileDropsTheOldest)
{
    for (int i = 1; i <= 10; i++)
        AddToRecentFiles(("file" + std::to_string(i)).c_str());
    EXPECT_EQ(GetRecentFile(0), std::string("file10"));
    // Ten files go into nine places: file10 is at index 0, file2 at index 8 under key File9, and
    // file1 is gone.
    EXPECT_EQ(GetRecentFile(8), std::string("file2"));
    EXPECT_EQ(IniEntry(9), "file2");
}

TEST_F(RecentFiles, BatchModeOrLengthZeroChangesNothing)
{
    struct {
        const char* name;
        int batchMode;
        int count;
    } cases[] = {{"batch mode", 1, 9}, {"length 0", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app->m_batchMode = c.batchMode;
        // Set before the count of writes is taken, so a write made by the length change itself is
        // not charged to AddToRecentFiles.
        SetRecentFileCount(c.count);
        const long writes = IniFileWriteCount();

        AddToRecentFiles("C:\\new.lumo");

        EXPECT_EQ(IniFileWriteCount(), writes);
        EXPECT_EQ(GetRecentFile(0), std::string(""));
        EXPECT_EQ(IniEntry(1), "<none>");
    }
}

TEST_F(RecentFiles, ShrinkingAndGrowingBackShowsEmptyEntriesAndDeletesTheirKeys)
{
    // Added from 9 down to 1, so file1 ends up in front and each key File<n> holds file<n>, which
    // makes the later checks easy to read.
    for (int i = 9; i >= 1; i--)
        AddToRecentFiles(("file" + std::to_string(i)).c_str());

    SetRecentFileCount(4);
    EXPECT_EQ(GetRecentFileCount(), 4);
    // Index 4 is now past the end; it yields an empty text, though File5 is still in the ini file.
    EXPECT_EQ(GetRecentFile(4), std::string(""));
    EXPECT_EQ(IniEntry(9), "file9"); // shrinking keeps the keys

    // Growing again does not revive the old files. Places 5 to 9 come back empty and their keys
    // go, since otherwise the next InitRecentFiles would read the stale names back in.
    SetRecentFileCount(9);
    std::vector<std::string> expected = {"file1", "file2", "file3", "file4", "", "", "", "", ""};
    EXPECT_EQ(Entries(), expected);
    for (int n = 5; n <= 9; n++)
        EXPECT_EQ(IniEntry(n), "<none>") << n;
    EXPECT_EQ(IniEntry(4), "file4");

    // The length is held to 0 through 9: 42 becomes 9 and -1 becomes 0.
    SetRecentFileCount(42);
    EXPECT_EQ(GetRecentFileCount(), 9);
    SetRecentFileCount(-1);
    EXPECT_EQ(GetRecentFileCount(), 0);
}

TEST_F(RecentFiles, TheMenuTextsStoreEntriesByIndexModuloTheLength)
{
    SetRecentFileCount(3);
    // 4 modulo the length of 3 is 1, so the text lands at index 1.
    SetRecentFile(4, "C:\\b.lumo");
    EXPECT_EQ(GetRecentFile(1), std::string("C:\\b.lumo"));
    // With length 0 there is no modulo to take, so the call has to return before dividing.
    SetRecentFileCount(0);
    SetRecentFile(0, "C:\\c.lumo"); // nothing to store into
    EXPECT_EQ(GetRecentFile(0), std::string(""));
}

// The status panel's prompt line as the menu help leaves it.
class PromptLine : public NeutralStatusServices {
  public:
    std::vector<int> modes;
    std::vector<std::string> texts;
    // Decides between the two modes for id -1: 1 when no progress is shown, 3 when it is.
    BOOL progress = FALSE;
    void StatusSetMode(int mode) override { modes.push_back(mode); }
    void StatusSetPromptText(const char* text) override { texts.push_back(text); }
    BOOL StatusInProgressMode() override { return progress; }
};

TEST_F(RecentFiles, MenuHelpShowsTheTextOrNamesTheRecentFile)
{
    // The last one added is in front, so third.lumo sits at index 2, the entry that id 205 names
    // in the table.
    AddToRecentFiles("C:\\third.lumo");
    AddToRecentFiles("C:\\second.lumo");
    AddToRecentFiles("C:\\first.lumo");
    // Id -1 changes only the mode. Id 0 blanks the prompt, and 205 builds its own text, both
    // ignoring the text passed in; 40003 shows that text as it is.
    struct {
        int id;
        const char* text;
        BOOL progress;
        int mode;
        const char* shown; // null: the prompt text is not touched
    } cases[] = {
        {-1, "", FALSE, 1, nullptr},
        {-1, "", TRUE, 3, nullptr},
        {0, "ignored", FALSE, 2, ""},
        {205, "ignored", FALSE, 2, "Open recent file C:\\third.lumo"},
        {40003, "Opens a scene", FALSE, 2, "Opens a scene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh recorder for each row, so its lists hold the calls of one ShowMenuItemHelp only.
        PromptLine prompt;
        prompt.progress = c.progress;
        InstallStatusServices(&prompt);
        ShowMenuItemHelp(c.id, c.text);
        // Uninstalled before prompt goes out of scope at the end of the pass.
        InstallStatusServices(nullptr);
        // Compares the whole list, so the mode must be set exactly once.
        EXPECT_EQ(prompt.modes, std::vector<int>{c.mode});
        EXPECT_EQ(prompt.texts, c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    }
}

} // namespace
