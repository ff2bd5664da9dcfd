// The current scene file's name, numbered names and the file options.
#include <files/FileOptions.h>

#include <services/testing/BatchModeShellServices.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <string>
#include <vector>

namespace {

// Checks how SceneFiles tracks the current scene file: its name, path and folder, the window
// caption, the next numbered name and the test for existence. The tests that set a current file or
// build a caption first install a shell that logs recent files and supplies a fixed title, through
// a scope object that removes it again. The current name is global state, so that scope also
// clears it for the next test. Files are created in a temporary folder where the result depends on
// the disk.
class RecordingShell : public BatchModeShellServices {
  public:
    RecordingShell() : BatchModeShellServices(FALSE) {}
    void AddRecentFile(const char* path) override { recent.push_back(path); }
    const char* GetAppTitleText() override { return "lumo"; }
    BOOL HasCaptionOwner() override { return FALSE; }

    std::vector<std::string> recent;
};

class ShellScope {
  public:
    ShellScope() { InstallAppShellServices(&shell); }
    // This body runs before the member shell is destroyed, so the installed pointer never outlives
    // its object.
    ~ShellScope()
    {
        InstallAppShellServices(nullptr);
        SceneFiles::ClearCurrentFileName();
    }
    // A copy's destructor would uninstall the shell while the original scope is still in use.
    ShellScope(const ShellScope&) = delete;
    ShellScope& operator=(const ShellScope&) = delete;

    RecordingShell shell;
};

// Returns void because ASSERT_TRUE needs it. A failure leaves only this function; the calling test
// runs on.
void PutFile(const std::wstring& path)
{
    ASSERT_TRUE(lumotest::WriteFileBytes(path, "x"));
}

} // namespace

TEST(FileOptions, NextNumberedName)
{
    // Two digits at the end of the stem are counted up if something precedes them: house09 gives
    // house10, but 12 gives 1201. A single digit does not count, so h1 gives h101. Only the scene
    // extension is split off, in either case, which is why plan.txt becomes plan.txt01.lumo.
    const struct {
        const char* name;
        bool withExtension;
        const char* next;
    } kCases[] = {
        {"house.lumo", true, "house01.lumo"},
        {"house07.lumo", true, "house08.lumo"},
        {"house09.lumo", true, "house10.lumo"},
        {"house99.lumo", true, "house100.lumo"},
        {"h1.lumo", true, "h101.lumo"},
        {"12.lumo", true, "1201.lumo"},
        {"house07.LUMO", true, "house08.LUMO"},
        {"house07.lumo", false, "house08"},
        {"plan.txt", true, "plan.txt01.lumo"},
        {"house", true, "house01.lumo"},
        {"C:\\scenes\\set05.lumo", true, "C:\\scenes\\set06.lumo"},
        {"", true, "01.lumo"},
    };
    for (const auto& c : kCases) {
        // The call changes its argument in place, so each case needs its own string.
        CStr name(c.name);
        SceneFiles::NextNumberedName(name, c.withExtension);
        EXPECT_STREQ(c.next, name.data()) << c.name;
    }
}

// The name is the one the file system stores; the folder and the
// recent-file list follow the file made current, except in batch mode and
// for the hold and start-up scenes.
TEST(FileOptions, SetCurrentFilePathKeepsTheStoredNameAndListsTheFile)
{
    lumotest::TempDir dir;
    const std::string folder = lumotest::Narrow(dir.Path());
    PutFile(dir.File(L"House.Scn"));
    ShellScope scope;
    // The spelling differs from the disk on purpose: the name and the recent-file entry take the
    // stored House.Scn, while the path keeps house.scn as passed.
    SceneFiles::SetCurrentFilePath((folder + "\\house.scn").c_str(), "house.scn");
    EXPECT_STREQ("House.Scn", SceneFiles::GetSceneFileName());
    EXPECT_EQ(folder + "\\house.scn", SceneFiles::GetSceneFilePath());
    EXPECT_EQ(folder + "\\", SceneFiles::GetSceneDirectory());
    ASSERT_EQ(1u, scope.shell.recent.size());
    EXPECT_EQ(folder + "\\House.Scn", scope.shell.recent[0]);

    // Only the first row has batch mode on; the others are held back by name alone, and HOLD shows
    // that case does not matter.
    const struct {
        BOOL batch;
        const char* name;
    } kUnlisted[] = {
        {TRUE, "other.lumo"}, {FALSE, "startup.lumo"}, {FALSE, "HOLD.lumo"}, {FALSE, "vozadedu.rer"}, {FALSE, ""}};
    for (const auto& c : kUnlisted) {
        scope.shell.batch = c.batch;
        SceneFiles::SetCurrentFilePath(("D:\\elsewhere\\" + std::string(c.name)).c_str(), c.name);
        EXPECT_STREQ(c.name, SceneFiles::GetSceneFileName());
    }
    EXPECT_EQ(1u, scope.shell.recent.size());
    // The name followed each unlisted file, but the folder is still the one of the listed file.
    EXPECT_EQ(folder + "\\", SceneFiles::GetSceneDirectory());
}

TEST(FileOptions, CaptionNamesTheFileOrUntitled)
{
    ShellScope scope;
    EXPECT_STREQ("house.lumo - lumo", SceneFiles::MainWindowCaption("house.lumo").data());
    EXPECT_STREQ("Untitled - lumo", SceneFiles::MainWindowCaption("").data());
    EXPECT_STREQ("Untitled - lumo", SceneFiles::MainWindowCaption(nullptr).data());
}

TEST(FileOptions, AdvanceCurrentFileNameNumbersPathAndName)
{
    ShellScope scope;
    // In batch mode the made-up path does not enter the recent-file list.
    scope.shell.batch = TRUE;
    SceneFiles::SetCurrentFilePath("D:\\scenes\\set05.lumo", "set05.lumo");
    // One call must move path and name together, from set05 to set06, or the two would name
    // different files.
    SceneFiles::AdvanceCurrentFileName();
    EXPECT_STREQ("D:\\scenes\\set06.lumo", SceneFiles::GetSceneFilePath());
    EXPECT_STREQ("set06.lumo", SceneFiles::GetSceneFileName());
}

TEST(FileOptions, DoesFileExist)
{
    lumotest::TempDir dir;
    const std::wstring path = dir.File(L"here.lumo");
    PutFile(path);
    const std::string narrow = lumotest::Narrow(path);
    EXPECT_EQ(1, SceneFiles::DoesFileExist(narrow.c_str()));
    EXPECT_TRUE(SceneFiles::FileAccessible(narrow.c_str()));
    EXPECT_EQ(0, SceneFiles::DoesFileExist((narrow + ".not").c_str()));
    EXPECT_EQ(0, SceneFiles::DoesFileExist(""));
    EXPECT_FALSE(SceneFiles::FileAccessible((narrow + ".not").c_str()));
}
