// The preference settings dialog in a private copy of the real program,
// opened from the main window as the menu opens it: OK writes what the
// shown page holds, where the next start reads it back; Cancel leaves the
// program running.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace prefsrun {
namespace {

constexpr WORD kPreferencesCommand = 60222;
constexpr WORD kAboutCommand = 60220;
constexpr WORD kAdditionalHelpCommand = 40218;
constexpr int kFirstRecentFileCommand = 203;
constexpr int kLastRecentFileCommand = 211;
const char kDialogQuestion[] = "1||#159\n";

void PostCommand(HWND window, WORD command)
{
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

class PreferencesRun : public testing::Test {
  protected:
    HWND Start(const std::wstring& answers, const std::wstring& arguments = L"")
    {
        m_program.AddPlugins(L"plugins", fixture::kPlugins);
        if (!m_program.Start(arguments, answers))
            return nullptr;
        HWND window = m_program.WaitForMainWindow();
        if (window && !runtest::WaitUntil([window] { return IsWindowVisible(window) != FALSE; }))
            return nullptr;
        return window;
    }
    std::wstring Ini() const { return m_program.File(L"lumo.ini"); }

    lumotest::TempDir m_dir;
    ProgramCopy m_program{m_dir};
};

// The undo levels and crossing switches the start read come back out of the
// general page on OK, where python's configparser reads them; a cancelled
// second opening changes nothing and the program goes on.
TEST_F(PreferencesRun, OKWritesTheGeneralPageAndCancelLeavesTheProgramRunning)
{
    WritePrivateProfileStringW(L"Performance", L"UndoLevels", L"37", Ini().c_str());
    WritePrivateProfileStringW(L"Performance", L"AutoCross", L"1", Ini().c_str());
    WritePrivateProfileStringW(L"Performance", L"AutoCrossDir", L"1", Ini().c_str());
    HWND window = Start(L"OK,CANCEL,OK,CANCEL");
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    WritePrivateProfileStringW(L"Performance", L"UndoLevels", nullptr, Ini().c_str());

    PostCommand(window, kPreferencesCommand);
    ASSERT_TRUE(runtest::WaitUntil([&] { return Count(m_program.Transcript(), kDialogQuestion) == 1; }));
    EXPECT_TRUE(runtest::WaitUntil(
        [&] { return GetPrivateProfileIntW(L"Performance", L"UndoLevels", -1, Ini().c_str()) == 37; }));
    PostCommand(window, kPreferencesCommand);
    ASSERT_TRUE(runtest::WaitUntil([&] { return Count(m_program.Transcript(), kDialogQuestion) == 2; }));
    EXPECT_TRUE(m_program.Running());
    // The about box and the Additional Help list open from their commands.
    PostCommand(window, kAboutCommand);
    PostCommand(window, kAdditionalHelpCommand);
    ASSERT_TRUE(runtest::WaitUntil([&] { return Count(m_program.Transcript(), "1||#") == 4; }));
    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ(std::string(kDialogQuestion) + kDialogQuestion + "1||#497\n1||#258\n", m_program.Transcript());
    EXPECT_EQ("UndoLevels=37 AutoCross=1 AutoCrossDir=1 UnitType=0\n",
              runtest::ConfigParserValues(Ini(), "Performance", "UndoLevels AutoCross AutoCrossDir UnitType"));
    EXPECT_EQ("SaveUIonExit=1\n", runtest::ConfigParserValues(Ini(), "WindowState", "SaveUIonExit"));
}

// The program keeps a copy of its layout at start-up with the grid's
// switches, read here by python's configparser: a fresh start's intensity
// is 0.62 of full.
TEST_F(PreferencesRun, TheStartupLayoutCopyHoldsTheGridSwitches)
{
    HWND window = Start(L"");
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    const std::wstring copy = m_program.File(L"_startup.cui");
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(copy); }));
    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ("GridIntensity=158 WhiteOrigin=0 UseGridColor=0\n",
              runtest::ConfigParserValues(copy, "Colors", "GridIntensity WhiteOrigin UseGridColor"));
}

// The most recent file is known at start-up even when the menus list no
// recent files, whose texts would otherwise be the first to read the list.
TEST_F(PreferencesRun, TheLastFileSwitchOpensTheMostRecentFileWithoutRecentFileMenuItems)
{
    std::string error;
    const std::wstring scene = fixture::CopyScene(m_dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    const std::wstring menuFile = m_program.File(L"KivMenu.mnu");
    std::string menus = lumotest::ReadFileBytes(menuFile);
    std::string kept;
    for (size_t at = 0; at < menus.size();) {
        const size_t end = menus.find('\n', at);
        const std::string line = menus.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        int id = 0;
        const bool recentItem = std::sscanf(line.c_str(), " item 0 %d", &id) == 1 && id >= kFirstRecentFileCommand &&
                                id <= kLastRecentFileCommand;
        if (!recentItem)
            kept += line;
        at = end == std::string::npos ? menus.size() : end + 1;
    }
    ASSERT_NE(menus, kept) << "the menu file lists no recent files to take away";
    lumotest::WriteFileBytes(menuFile, kept);
    WritePrivateProfileStringW(L"Filelist", L"File1", scene.c_str(), Ini().c_str());

    HWND window = Start(L"", L"/l");
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    EXPECT_TRUE(runtest::WaitForCaption(window, L"fixture.lumo"));
    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
}

} // namespace
} // namespace prefsrun
