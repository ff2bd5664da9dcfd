// Runs private copies of the real program and posts it the shell's
// commands as the menu bar does: the shipped menu file and its commands,
// Reset, Hold and Fetch, closing with plug-in objects in the scene, the
// Display task's selection switches with nothing selected, saving the UI
// layout when none is current, and damaged menu and layout files, which
// are told and never written over.
#include <app/tests/RunIds.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A namespace of its own: the run tests compile in one batch.
namespace shellrun {
namespace {

using namespace runids;

const wchar_t kMenuFile[] = L"KivMenu.mnu";
const wchar_t kHoldFile[] = L"autoback\\hold.lumo";
const wchar_t kDefaultLayoutFile[] = L"KivUI.cui";
constexpr WORD kResetCommand = 40005;
constexpr WORD kFetchCommand = 40088;
constexpr WORD kSaveCustomUICommand = 40371;
constexpr WORD kSaveMenuFileCommand = 58219;
constexpr WORD kMediaPlayerCommand = 40229;
// The reset question is a dialog of the program's own.
const char kResetQuestion[] = "1||#456\n";
const char kFetchQuestion[] = "Fetch the held scene?";
constexpr DWORD kPollIntervalMs = 100;

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits until `done` answers true, as long as a loaded machine may need
// for a copy's start-up.
template <class Done> bool WaitUntil(Done done)
{
    return runtest::WaitUntil(done);
}

void PostCommand(HWND window, WORD command)
{
    // Code 0: as the menu bar sends it.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

class ShellRun : public testing::Test {
  protected:
    // Starts the copy and answers its main window once start-up has ended
    // (the window shows after the start-up message ran).
    HWND Start(const std::wstring& answers = L"", const std::wstring& arguments = L"")
    {
        m_program.AddPlugins(L"plugins", fixture::kPlugins);
        if (!m_program.Start(arguments, answers))
            return nullptr;
        HWND window = m_program.WaitForMainWindow();
        if (window && !WaitUntil([window] { return IsWindowVisible(window) != FALSE; }))
            return nullptr;
        return window;
    }
    std::string Log() const { return lumotest::ReadFileBytes(m_program.File(L"lumo.log")); }
    long Close(HWND window)
    {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return m_program.Wait();
    }

    lumotest::TempDir m_dir;
    ProgramCopy m_program{m_dir};
};

// The program reads the menu file shipped beside it; Save Menu File writes
// the menus back to it.
TEST_F(ShellRun, TheShippedMenuFileIsReadAndSaveMenuFileWritesIt)
{
    const std::wstring menuFile = m_program.File(kMenuFile);
    const std::string shipped = lumotest::ReadFileBytes(menuFile);
    ASSERT_TRUE(Contains(shipped, "item 0 40087")) << "no menu file beside the program copy";
    HWND window = Start();
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    EXPECT_FALSE(Contains(Log(), "cannot read menu file")) << Log();

    ASSERT_TRUE(DeleteFileW(menuFile.c_str()));
    PostCommand(window, kSaveMenuFileCommand);
    EXPECT_TRUE(WaitUntil([&] { return Exists(menuFile); }));
    EXPECT_EQ(0, Close(window));
    EXPECT_EQ("", m_program.Transcript());
    EXPECT_TRUE(Contains(lumotest::ReadFileBytes(menuFile), "item 0 40088"));
}

// Reset asks its question from the File menu; cancelled, the run goes on.
TEST_F(ShellRun, ResetAsksItsQuestion)
{
    HWND window = Start(L"CANCEL");
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    PostCommand(window, kResetCommand);
    EXPECT_TRUE(WaitUntil([&] { return !m_program.Transcript().empty(); })) << Log();
    EXPECT_EQ(0, Close(window));
    EXPECT_EQ(kResetQuestion, m_program.Transcript());
}

FILETIME LastWrite(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

bool SameTime(const FILETIME& a, const FILETIME& b)
{
    return CompareFileTime(&a, &b) == 0;
}

// Hold writes the open scene to the hold file; after Reset, Fetch asks and
// reads it back, so that a second Hold writes the same scene again.
TEST_F(ShellRun, HoldKeepsTheSceneAndFetchBringsItBackAfterReset)
{
    std::string error;
    const std::wstring scene = fixture::CopyScene(m_dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    const std::string expected = fixture::SceneReport(scene, &error);
    ASSERT_FALSE(expected.empty()) << error;

    // The reset dialog takes OK, the fetch question YES.
    HWND window = Start(L"OK,YES", L"\"" + scene + L"\"");
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    const std::wstring holdFile = m_program.File(kHoldFile);
    PostCommand(window, kHoldCommand);
    ASSERT_TRUE(WaitUntil([&] { return Exists(holdFile); })) << Log();
    const std::wstring firstHold = m_dir.File(L"first-hold.lumo");
    Sleep(kPollIntervalMs);
    ASSERT_TRUE(CopyFileW(holdFile.c_str(), firstHold.c_str(), FALSE));
    const FILETIME held = LastWrite(holdFile);

    for (WORD command : {kResetCommand, kFetchCommand, kHoldCommand})
        PostCommand(window, command);
    EXPECT_TRUE(WaitUntil([&] { return !SameTime(held, LastWrite(holdFile)); })) << Log();
    EXPECT_EQ(0, Close(window)) << Log();
    const std::string questions = m_program.Transcript();
    EXPECT_EQ(0u, questions.find(kResetQuestion)) << questions;
    EXPECT_TRUE(Contains(questions, kFetchQuestion)) << questions;

    EXPECT_EQ(expected, fixture::SceneReport(firstHold, &error)) << error;
    EXPECT_EQ(expected, fixture::SceneReport(holdFile, &error)) << error;
}

// A scene of plug-in objects (the fixture's test boxes and bend): closing
// releases them while their library is still loaded, and the run ends
// cleanly.
TEST_F(ShellRun, ClosingWithPlugInObjectsInTheSceneEndsCleanly)
{
    std::string error;
    const std::wstring scene = fixture::CopyScene(m_dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    HWND window = Start(L"", L"\"" + scene + L"\"");
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    EXPECT_EQ(0, Close(window)) << Log();
    EXPECT_EQ("", m_program.Transcript());
}

// The Display task's selection switches with nothing selected do nothing:
// no assertion box, and a clean end.
TEST_F(ShellRun, SelectionSwitchesWithNothingSelectedDoNothing)
{
    HWND window = Start();
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    for (WORD command : {274, 275, 276, 373, 377})
        PostCommand(window, command);
    EXPECT_EQ(0, Close(window));
    EXPECT_EQ("", m_program.Transcript());
}

// Save Custom UI with no layout file current writes the default one beside
// the program.
TEST_F(ShellRun, SaveCustomUIWithoutALayoutFileWritesTheDefaultOne)
{
    HWND window = Start();
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    const std::wstring layout = m_program.File(kDefaultLayoutFile);
    PostCommand(window, kSaveCustomUICommand);
    EXPECT_TRUE(WaitUntil([&] { return Exists(layout); }));
    EXPECT_EQ(0, Close(window));
    EXPECT_TRUE(Contains(lumotest::ReadFileBytes(layout), "FrameCount="));
}

// A menu file with a line doubled and a UI layout file of another layout
// version named with /c: each is told to the user at start-up, and
// closing writes over neither.
TEST_F(ShellRun, DamagedMenuAndLayoutFilesAreToldAndKeptThroughClose)
{
    const std::wstring menuFile = m_program.File(kMenuFile);
    const std::string menu = "menu &File\nmenu &File\nitem 0 40004\nend\n";
    ASSERT_TRUE(lumotest::WriteFileBytes(menuFile, menu));
    const std::wstring layoutFile = m_program.File(L"mine.cui");
    const std::string layout = "[CUILayout]\r\nVersion=2\r\nFrameCount=0\r\n[Colors]\r\nMine=1 2 3\r\n";
    ASSERT_TRUE(lumotest::WriteFileBytes(layoutFile, layout));

    HWND window = Start(L"OK,OK", L"/c \"" + layoutFile + L"\"");
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    const std::string told = m_program.Transcript();
    EXPECT_TRUE(Contains(told, "|Menu File|The menu file \"" + lumotest::Narrow(menuFile) + "\" could not be read"))
        << told;
    EXPECT_TRUE(Contains(told, "The UI layout file " + lumotest::Narrow(layoutFile) + " could not be read")) << told;
    EXPECT_EQ(0, Close(window));
    EXPECT_EQ(told, m_program.Transcript()) << "told once";
    EXPECT_EQ(menu, lumotest::ReadFileBytes(menuFile));
    EXPECT_EQ(layout, lumotest::ReadFileBytes(layoutFile));
}

// A menu file whose one menu holds 70,000 items is refused as the damaged
// file it is: the window shows, the user is told, and the file stays.
TEST_F(ShellRun, AMenuFileOfSeventyThousandItemsIsRefusedAndTheWindowShows)
{
    const std::wstring menuFile = m_program.File(kMenuFile);
    std::string menu = "menu &File\n";
    for (int i = 0; i < 70000; ++i)
        menu += "item 0 40004\n";
    menu += "end\n";
    ASSERT_TRUE(lumotest::WriteFileBytes(menuFile, menu));
    HWND window = Start(L"OK");
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    EXPECT_TRUE(Contains(m_program.Transcript(), "could not be read")) << m_program.Transcript();
    EXPECT_EQ(0, Close(window));
    EXPECT_TRUE(lumotest::ReadFileBytes(menuFile) == menu);
}

// Media Player with nothing here to play a file: the program's warning is
// the one box the user meets, asked through the program's questions; the
// system's shell shows none of its own first (one would hold the program
// until someone closed it).
TEST_F(ShellRun, MediaPlayerWithNoPlayerWarnsOnlyThroughTheProgram)
{
    HWND window = Start(L"OK");
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    PostCommand(window, kMediaPlayerCommand);
    EXPECT_TRUE(WaitUntil([&] { return Contains(m_program.Transcript(), "|mplayer.exe\n"); }))
        << m_program.Transcript();
    EXPECT_EQ(0, Close(window));
}

} // namespace
} // namespace shellrun
