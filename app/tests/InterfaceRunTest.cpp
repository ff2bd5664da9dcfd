// A plug-in compiled against the core's declaration of the application
// interface, loaded by a private copy of the real program, calls positions
// by its own table and reports what they answered.
#include <testsupport/FullDisk.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>

namespace interfacerun {
namespace {

using runtest::ConfigParserValues;

constexpr DWORD kPollIntervalMs = 100;
// A minute: a plug-in's report and an autorun script come only once
// start-up is complete, which a loaded machine makes slow.
constexpr int kScriptPollCount = 600;

std::string ReportOnceWritten(const std::wstring& path)
{
    for (int i = 0; i < kScriptPollCount; ++i) {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            Sleep(kPollIntervalMs);
            return lumotest::ReadFileBytes(path);
        }
        Sleep(kPollIntervalMs);
    }
    return "";
}

// Starts the copy with `environment` (the probe's switch) and the scripted
// `answers`, waits for the probe's `report` and closes the program; what
// the report holds, "" when the run went wrong.
std::string RunProbe(ProgramCopy& program, const std::wstring& environment, const std::wstring& report,
                     const std::wstring& answers = L"")
{
    if (!program.Start(L"", answers, environment)) {
        ADD_FAILURE() << "the copy did not start";
        return "";
    }
    HWND window = program.WaitForMainWindow();
    if (!window) {
        ADD_FAILURE() << "no main window: " << program.Transcript();
        return "";
    }
    const std::string answered = ReportOnceWritten(report);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.Wait());
    return answered;
}

TEST(InterfaceRun, APluginReachesThePositionsThroughItsOwnTable)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo InterfaceProbe.gup");
    const std::wstring report = program.File(L"interface.txt");
    const std::string answered = RunProbe(program, L"LUMO_INTERFACE_REPORT=" + report, report);
    // Position, answer: 1 for "as expected" where the answer is a pointer.
    EXPECT_EQ("1 1\n"   // GetInterface (0, 4): the object itself
              "33 1\n"  // GetThisInterface
              "35 1\n"  // GetMainWindow: a live window
              "41 1\n"  // one DisableSceneRedraw counted
              "30 0\n"  // a redraw after the matching enable leaves none
              "48 1\n"  // setSelectionType
              "218 1\n" // the auto-backup directory
              "397 1\n" // no node for an unknown handle
              "441 0\n" // not batch mode
              "447 1\n" // the scene
              "506 0\n" // reserved positions keep their place
              "515 0\n"
              "536 0\n"
              "538 1\n"   // nothing to clone: done, no error
              "541 0\n"   // no node to convert
              "133 1\n"   // the Create task
              "134 2\n"   // then the Modify task
              "117 1,0\n" // whose stack holds no context
              "119 0\n"   // the Create task hits no sub-object
              "155 1\n"   // the fixed selection filters at least
              "156 Geometry\n"
              "105 1\n"   // a name for the toolbar's named sets
              "159 3\n"   // the scene's three built-in display filters
              "162 1\n"   // no node: the identity, locked
              "170 1\n"   // the action manager
              "171 1\n"   // the menu manager
              "179 0\n"   // the time
              "181 1\n"   // the animation range
              "204 1\n"   // the root node
              "219 1\n"   // plug-in directories
              "224 1\n"   // a map directory added
              "222 1\n"   // one more
              "223 1\n"   // and it is the last
              "341 640\n" // the render output's size
              "343 480\n"
              "347 1333\n"        // and its aspect, in thousandths
              "366 1,3,5-12\n"    // the frame list
              "317 0\n"           // the production render mode
              "306 1\n"           // whose renderer is the current one
              "322 0\n"           // no render to stop
              "388 4\n"           // lights hidden by category
              "389 1\n"           // a layout code
              "398 1\n"           // no node for an unknown short identifier
              "437 1\n"           // the object snaps
              "438 1\n"           // the mouse
              "252 1\n"           // the scene saved by a relative name
              "445 1,1\n"         // with one call of each save callback
              "233 1\n"           // is the current file
              "234 1\n"           // by its full path, and the file is there
              "259 0\n"           // the batch-mode word
              "290 0\n"           // nothing plays
              "296 1\n"           // one change counted
              "508 1\n"           // the trackbar
              "408 1\n"           // the render environment's background
              "407 250,500,750\n" // reads back
              "419 0\n"           // no atmospherics
              "475 0,1\n"         // the sixth key-step switch cleared, the first still set
              "489 1\n"           // the command stack holds a mode
              "490 1\n"           // and answers it
              "491 1\n"           // no node in the Modify task
              "492 1\n"           // the effect list holds no window
              "513 1\n"           // the macro recorder
              "529 1,0,1\n"       // the call lock opens with its own keys only
              "104 1\n"           // an obsolete call while the lock is held
              "114 1\n"           // the Create task's option
              "487 1\n"           // a class added at run time
              "488 1,0\n"         // removed once
              "498 1\n"           // a user-defined property added
              "496 42\n"          // found by its name in other capitals
              "499 1,0\n"         // and deleted; no set 3
              "400 ProbeBox08\n"  // a name maker counts on from the names it knows
              "196 1\n"           // a node for a test box
              "457 2,ProbeSet\n"  // in two named selection sets
              "459 ProbeSet,1\n"  // the replaced set moves to the end, with its node
              "458 1,0,0\n"       // removed once by name
              "451 0\n"           // no background image in the active view
              "227 1,1,3\n"       // an exclusion list holds the box, with the table's flags
              "187 1\n"           // a viewport display callback added to the scene's list
              "192 1\n"           // the right-click menus' manager
              "527 0\n"           // no URL
              "530 0\n"           // no downloader
              "439 1\n"           // the snap marks redrawn
              "531 1\n"           // no import under way: no node to add to
              "533 1000\n"        // a node without a material draws opaque
              // The second interface.
              "i22 1\n"  // the Modify task is not current: the Create task's mode
              "i27 0\n"  // not in expert mode
              "i35 1\n"  // the scene redraws
              "i37 0\n"  // not exiting
              "i48 1\n"  // a viewport is active
              "i50 4\n"  // four viewports in the layout
              "i84 1\n"  // a snap type from 1 to 3
              "i90 1\n"  // a home grid spacing
              "i32 1\n"  // the command panel is shown,
              "i31 0\n"  // hidden,
              "i32 1\n"  // and shown again
              "i43 1\n"  // a map path added
              "i44 1\n"  // one more in the list
              "i45 1\n"  // and it is the last
              "i67 0\n"  // no scale mode 6
              "i98 8\n"  // the snap marker's size
              "i41 1\n"  // the material editor, held
              "i74 2\n", // the two default lights
              answered)
        << lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_EQ("AutoCross=1 AutoCrossDir=1\n",
              ConfigParserValues(program.File(L"lumo.ini"), "Performance", "AutoCross AutoCrossDir"));
}

// The gizmo toggle writes its preference at once, and the next start reads
// it back: a second toggle turns the gizmo on again.  What no setter wrote
// stays out of the file.
// A plug-in that imports the NURBS types' inline methods from the program
// loads only when the program exports all of them, and they answer the
// fields they were given.
TEST(InterfaceRun, APluginImportingTheProgramsInlineMethodsLoadsAndCallsThem)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo ProgramImports.dlu");
    const std::wstring report = program.File(L"imports.txt");
    EXPECT_EQ("trim 0.25 1 channel 3 surface embedded\n",
              RunProbe(program, L"LUMO_PROGRAM_IMPORTS_LOG=" + report, report));
}

TEST(InterfaceRun, APreferenceTheUserChangesIsInTheIniFileAndReadAtTheNextStart)
{
    constexpr WORD kToggleGizmoCommand = 401;
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    for (const char* expected : {"TransformGizmo=0 AutoPlayPreview=- ViewportTips=-\n",
                                 "TransformGizmo=1 AutoPlayPreview=- ViewportTips=-\n"}) {
        ASSERT_TRUE(program.Start(L""));
        HWND window = program.WaitForMainWindow();
        ASSERT_NE(nullptr, window);
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(kToggleGizmoCommand, 0), 0);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program.Wait());
        EXPECT_EQ(expected, ConfigParserValues(program.File(L"lumo.ini"), "Performance",
                                               "TransformGizmo AutoPlayPreview ViewportTips"));
    }
}

// A script run at start-up reaches the application's published functions:
// no node has an unknown handle, and the selection type it sets is in the
// ini file, #leftToRight counting as a crossing selection.
TEST(InterfaceRun, AnAutorunScriptSetsTheSelectionTypeThroughKivOps)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    CreateDirectoryW(program.File(L"scripts").c_str(), nullptr);
    CreateDirectoryW(program.File(L"scripts\\autorun").c_str(), nullptr);
    ASSERT_TRUE(lumotest::WriteFileBytes(program.File(L"scripts\\autorun\\kivops.ks"),
                                         "assert(kivOps.getNodeByHandle(987654) == undefined)\n"
                                         "kivOps.setSelectionType(true, #leftToRight)\n"));
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    // The script writes AutoCross first; AutoCrossDir may already be there
    // from start-up, so only AutoCross says the script has run.
    const std::wstring ini = program.File(L"lumo.ini");
    for (int i = 0; i < kScriptPollCount && lumotest::ReadFileBytes(ini).find("AutoCross=1") == std::string::npos; ++i)
        Sleep(kPollIntervalMs);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.Wait());
    EXPECT_EQ("AutoCross=1 AutoCrossDir=1\n", ConfigParserValues(ini, "Performance", "AutoCross AutoCrossDir"))
        << lumotest::ReadFileBytes(program.File(L"lumo.log"));
}

// A plug-in opens the select-by-name dialog with its own filter: the real
// dialog is made and asks the filter for the box it lists; OK hands the
// selected box to the filter's own procedure and answers 1, Cancel 0.
TEST(InterfaceRun, APluginsFilterTakesTheNodesChosenInTheSelectByNameDialog)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo InterfaceProbe.gup");
    const std::wstring report = program.File(L"select.txt");
    const std::string answered = RunProbe(program, L"LUMO_INTERFACE_SELECT=" + report, report, L"1,2");
    EXPECT_EQ("64 1 0 2 1\n", answered) << program.Transcript();
    EXPECT_EQ("1||#494\n1||#494\n", program.Transcript());
}

// A plug-in renders the active view's frame through the current renderer
// (the test renderer, the default class) at the render settings' size
// (640 x 480 after a reset) into a PNG file, which ImageMagick reads back
// on the host: the test renderer's picture runs from black at the top left
// to full red and green at the bottom right.
TEST(InterfaceRun, APluginRendersAFrameThroughTheRenderSettingsIntoAPicture)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo TestRenderer.dlo InterfaceProbe.gup");
    const std::wstring picture = program.File(L"frame.png");
    const std::string answered = RunProbe(program, L"LUMO_INTERFACE_RENDER=" + picture, picture + L".txt");
    ASSERT_EQ("1,1,1\n", answered) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
    runtest::HostFolder host("lumo-render");
    ASSERT_TRUE(CopyFileW(picture.c_str(), host.File(L"frame.png").c_str(), FALSE));
    RunLinuxShell("convert png:" + host.Unix("frame.png") +
                  " -format '%m %w %h %[fx:p{0,0}.r] %[fx:p{0,0}.g] %[fx:p{639,479}.r] %[fx:p{639,479}.g]' info: > " +
                  host.Unix("seen.txt") + " 2>&1");
    EXPECT_EQ("PNG 640 480 0 0 1 1", lumotest::ReadFileBytes(host.File(L"seen.txt")));
}

} // namespace
} // namespace interfacerun
