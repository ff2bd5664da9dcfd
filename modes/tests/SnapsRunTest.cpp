// The snap switches and the home grid in the real program: private copies
// open the fixture scene, switch snaps by their main-window commands and
// save; the files' chunk walker, run as an outside tool, reads the
// settings back from the saved file, and a fresh copy that opens it and
// saves again writes the same settings.  A start-up script sets the home
// grid through gridPrefs.
#include <testsupport/FixtureScene.h>
#include <testsupport/FullDisk.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kFileSaveCommand = 40006;
constexpr int kAngleSnapCommand = 50033;
constexpr int kPercentSnapCommand = 40223;

// A Linux folder the chunk walker reads, reached as Z:\tmp\...
class SnapsHostFolder : public runtest::HostFolder {
  public:
    SnapsHostFolder() : runtest::HostFolder("lumo-snaps") {}

    // The walker's lines for a saved file (--snaps or --objects), with its
    // exit code last.
    std::string WalkerLines(const std::string& option, const std::string& name) const
    {
        RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " " + option + " " + Unix(name) + " > " +
                      Unix(name + ".txt") + " 2>&1; echo exit $? >> " + Unix(name + ".txt"));
        return lumotest::ReadFileBytes(File(lumotest::Widen(name + ".txt")));
    }
    std::string SnapLines(const std::string& name) const { return WalkerLines("--snaps", name); }
    // The scene holds the grid manager, of the class the program registers.
    bool HoldsGridManager(const std::string& name) const
    {
        return ("\n" + WalkerLines("--objects", name)).find("\n1 Grid Reference\n") != std::string::npos;
    }
};

TEST(SnapsRun, SnapSwitchesTheHomeGridAndTheGridManagerSurviveSaveAndOpen)
{
    SnapsHostFolder host;
    std::string error;
    const std::string expected = "grid 10 10 1\nsnaps 5 10 3 8 1 2 3 4 0 1 1\nexit 0\n";
    {
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", fixture::kPlugins);
        const std::wstring scene = fixture::CopyScene(host.Path(), L"first.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\""));
        HWND window = program.WaitForMainWindow();
        ASSERT_TRUE(window != nullptr) << program.Transcript();
        ASSERT_TRUE(runtest::WaitForCaption(window, L"first.lumo"));
        PostMessageW(window, WM_COMMAND, kAngleSnapCommand, 0);
        PostMessageW(window, WM_COMMAND, kPercentSnapCommand, 0);
        PostMessageW(window, WM_COMMAND, kFileSaveCommand, 0);
        EXPECT_TRUE(runtest::WaitUntil([&] { return host.SnapLines("first.lumo") == expected; }))
            << host.SnapLines("first.lumo");
        EXPECT_EQ(0, runtest::CloseAndWait(program));
        EXPECT_EQ("", program.Transcript());
    }

    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    const std::wstring second = host.File(L"second.lumo");
    ASSERT_TRUE(runtest::WriteAutorun(dir, "saveKivFile(" + runtest::ScriptString(second) + ")\n"));
    ASSERT_TRUE(program.Start(L"\"" + host.File(L"first.lumo") + L"\""));
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(second); }));
    EXPECT_EQ(0, runtest::CloseAndWait(program));
    EXPECT_EQ("", program.Transcript());
    EXPECT_EQ(expected, host.SnapLines("second.lumo"));
    EXPECT_TRUE(host.HoldsGridManager("first.lumo"));
    EXPECT_TRUE(host.HoldsGridManager("second.lumo"));
}

// A start-up script sets the home grid through gridPrefs and saves: the
// file holds the script's spacing and major lines.
TEST(SnapsRun, AScriptSetsTheHomeGridThroughGridPrefs)
{
    SnapsHostFolder host;
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    const std::wstring saved = host.File(L"prefs.lumo");
    ASSERT_TRUE(runtest::WriteAutorun(dir, "gridPrefs.spacing = 25\ngridPrefs.majorLines = 4\nsaveKivFile(" +
                                               runtest::ScriptString(saved) + ")\n"));
    ASSERT_TRUE(program.Start(L""));
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(saved); }));
    EXPECT_EQ(0, runtest::CloseAndWait(program));
    EXPECT_EQ("", program.Transcript());
    EXPECT_EQ(0u, host.SnapLines("prefs.lumo").find("grid 25 4 1\n")) << host.SnapLines("prefs.lumo");
}

} // namespace

namespace {

// Units Setup from its main-window command: the dialog is asked through the
// modal seam, OK applies it and the display keys land in the copy's ini.
TEST(UnitsRun, UnitsSetupFromItsCommandKeepsTheDisplayUnitsInTheIni)
{
    constexpr int kUnitsSetupCommand = 40025;
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(program.Start(L"", L"OK"));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    PostMessageW(window, WM_COMMAND, kUnitsSetupCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return program.Transcript().find("|#173") != std::string::npos; }))
        << program.Transcript();
    const char* const keys[] = {
        "UnitDispType=",       "UnitDispMetricType=",  "UnitDispUSType=",     "UnitDispUSFraction=",
        "UnitDispCustomName=", "UnitDispCustomValue=", "UnitDispCustomUnit=", "USDefaultUnit="};
    std::string ini;
    const auto allKept = [&] {
        ini = lumotest::ReadFileBytes(program.File(L"lumo.ini"));
        for (const char* key : keys) {
            if (ini.find(key) == std::string::npos)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(runtest::WaitUntil(allKept)) << ini;
    EXPECT_EQ(0, runtest::CloseAndWait(program));
}

// Debug > Modes... opens the stack window over the program with the
// current mode's line; the command again closes it.
TEST(ModeStackRun, TheModesCommandOpensAndClosesTheStackWindow)
{
    constexpr int kModesCommand = 40071;
    constexpr int kMoveModeCommand = 50001;
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(program.Start(L"", L""));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    PostMessageW(window, WM_COMMAND, kModesCommand, 0);
    // This copy's window: another test's copy may show one of its own.
    HWND stack = runtest::WaitForDialog(program, L"Command Mode Stack");
    HWND list = stack ? GetDlgItem(stack, 1069) : nullptr;
    ASSERT_TRUE(list != nullptr);
    // The move mode's command: the window follows the change.
    PostMessageW(window, WM_COMMAND, kMoveModeCommand, 0);
    std::string line;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        // Across processes the list answers in wide characters.
        wchar_t text[256] = {};
        if (SendMessageW(list, LB_GETCOUNT, 0, 0) < 1)
            return false;
        SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        line = lumotest::Narrow(text);
        return line == "MOVE_COMMAND     \tCID_OBJMOVE";
    })) << line;
    PostMessageW(window, WM_COMMAND, kModesCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(stack); }));
    EXPECT_EQ(0, runtest::CloseAndWait(program));
}

} // namespace
