// The preference settings dialog in a private copy of the real program,
// opened from the main window as the menu opens it: OK writes what the
// shown page holds, where the next start reads it back; Cancel leaves the
// program running.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <commctrl.h>
#include <dlgs.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace prefsrun {
namespace {

constexpr WORD kPreferencesCommand = 60222;
constexpr WORD kAboutCommand = 60220;
constexpr WORD kAdditionalHelpCommand = 40218;
constexpr WORD kClassDefaultsCommand = 349;
constexpr WORD kConfigurePathsCommand = 40209;
constexpr WORD kSelectAndLinkCommand = 50010;
constexpr WORD kBindSpaceWarpCommand = 50036;
constexpr WORD kSelectByNameCommand = 40112;
constexpr WORD kCameraViewCommand = 40068;
constexpr WORD kSpotViewCommand = 217;
constexpr WORD kSelectNoneCommand = 40043;
constexpr int kViewChoiceList = 1104;
constexpr int kSingleNameList = 1165;
constexpr int kIKPage = 1;
constexpr int kAnimationPage = 2;
constexpr int kSolverRotEdit = 1220;
constexpr int kBracketSelectedRadio = 1028;
constexpr int kDefaultsButton = 1145;
constexpr int kDefaultsList = 1529;
constexpr int kViewportsPage = 5;
constexpr int kSensitivityEdit = 1111;
constexpr int kChooseDriverButton = 1122;
constexpr int kSearchPathList = 1284;
constexpr int kFilesPage = 3;
constexpr int kRecentCountEdit = 1113;
constexpr int kIncrementCheck = 1129;
constexpr int kScriptPage = 6;
constexpr int kHeapEdit = 1277;
constexpr int kMacroRecorderCheck = 1285;
constexpr int kDirectoryList = 1104;
constexpr int kModifyDirectoryButton = 1259;
constexpr DWORD kMessageWaitMs = 10000;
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

// Types into a custom edit and presses Enter, which hands the value to its
// spinner.
bool TypeValue(HWND edit, const wchar_t* text)
{
    DWORD_PTR done = 0;
    if (!edit ||
        !SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kMessageWaitMs, &done))
        return false;
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    return runtest::Settle(edit);
}

// Clicks a check box as a user does; its state before the click (0 or 1),
// or -1 when there is no such box.
int ClickCheck(HWND box)
{
    DWORD_PTR state = 0;
    if (!box || !SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_NORMAL, kMessageWaitMs, &state))
        return -1;
    // Sent, not posted: a page switch sent next would otherwise read the
    // page before the click reached it.
    DWORD_PTR done = 0;
    SendMessageTimeoutW(box, BM_CLICK, 0, 0, SMTO_NORMAL, kMessageWaitMs, &done);
    return state == BST_CHECKED ? 1 : 0;
}

std::wstring ListLine(HWND list, int line)
{
    wchar_t text[1024] = L"";
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0, SMTO_NORMAL, kMessageWaitMs, &length) ||
        length >= 1024)
        return std::wstring();
    DWORD_PTR done = 0;
    SendMessageTimeoutW(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                        kMessageWaitMs, &done);
    return text;
}

BOOL CALLBACK FindFileNameField(HWND child, LPARAM found)
{
    wchar_t name[16] = L"";
    GetClassNameW(child, name, 16);
    const int id = GetDlgCtrlID(child);
    if (lstrcmpiW(name, L"Edit") != 0 || (id != edt1 && id != cmb13))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// Types into the file dialog's name field key by key, as the chooser
// follows typing, and presses OK.
bool TypeIntoFileName(HWND dialog, const std::wstring& text)
{
    HWND field = nullptr;
    EnumChildWindows(dialog, FindFileNameField, reinterpret_cast<LPARAM>(&field));
    if (!field)
        return false;
    PostMessageW(field, EM_SETSEL, 0, -1);
    for (wchar_t c : text)
        PostMessageW(field, WM_CHAR, c, 0);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
}

int ListCount(HWND dialog, int list)
{
    DWORD_PTR count = 0;
    SendMessageTimeoutW(GetDlgItem(dialog, list), LB_GETCOUNT, 0, 0, SMTO_NORMAL, kMessageWaitMs, &count);
    return static_cast<int>(count);
}

double IniNumber(const std::wstring& ini, const wchar_t* section, const wchar_t* key)
{
    wchar_t text[32] = L"";
    GetPrivateProfileStringW(section, key, L"nan", text, 32, ini.c_str());
    return std::wcstod(text, nullptr);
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
    // A copy of the fixture scene opened with the report plug-ins, the
    // fixture switches `environment` and questions shown for real; the main
    // window once the running report answers, else null.
    HWND StartReporting(const std::wstring& environment)
    {
        std::string error;
        const std::wstring scene = fixture::CopyScene(m_dir.Path(), L"fixture.lumo", &error);
        if (scene.empty()) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        m_program.AddPlugins(L"plugins", fixture::kReportPlugins);
        m_program.LeaveQuestionsUnscripted();
        if (!m_program.Start(L"\"" + scene + L"\"", L"", environment + L"\nLUMO_FIXTURE_SCREEN=" + Report()))
            return nullptr;
        HWND window = m_program.WaitForMainWindow();
        if (!window || !runtest::WaitUntil([&] { return !runtest::RunningSceneReport(m_program, Report()).empty(); }))
            return nullptr;
        return window;
    }
    std::wstring Ini() const { return m_program.File(L"lumo.ini"); }
    std::wstring Report() const { return m_dir.File(L"report.txt"); }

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

// The real dialog driven as a user drives it: the inverse-kinematics page
// takes a rotation threshold in degrees and keeps it in radians, the
// animation page's key brackets and its class defaults list, which the
// main menu's command opens too, list the test controller class, and the
// viewports page keeps the mouse speed as the negative of the sensitivity,
// the files and scripting pages keep what is typed and clicked there;
// Configure Paths shows its four pages, and its folder chooser takes a
// typed folder.
TEST_F(PreferencesRun, ThePagesApplyWhatIsTypedAndTheClassDefaultsAndPathsOpen)
{
    m_program.LeaveQuestionsUnscripted();
    HWND window = Start(L"");
    ASSERT_NE(nullptr, window) << m_program.Transcript();

    HWND frame = runtest::OpenPreferences(m_program, window);
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(runtest::ShowTabPage(frame, kIKPage));
    ASSERT_TRUE(TypeValue(runtest::ShownControl(frame, kSolverRotEdit), L"1"));
    ASSERT_TRUE(runtest::ShowTabPage(frame, kAnimationPage));
    HWND radio = runtest::ShownControl(frame, kBracketSelectedRadio);
    ASSERT_NE(nullptr, radio);
    runtest::ClickButton(GetParent(radio), kBracketSelectedRadio);
    runtest::PressButton(GetParent(radio), kDefaultsButton);
    HWND defaults = runtest::WaitForDialog(m_program, L"Class Defaults");
    ASSERT_NE(nullptr, defaults);
    EXPECT_EQ(1, ListCount(defaults, kDefaultsList));
    runtest::PressButton(defaults, IDOK);
    ASSERT_TRUE(runtest::Settle(frame));
    // The viewports page: a sensitivity typed, and a driver chosen again,
    // which takes effect at the next start.
    ASSERT_TRUE(runtest::ShowTabPage(frame, kViewportsPage));
    ASSERT_TRUE(TypeValue(runtest::ShownControl(frame, kSensitivityEdit), L"100"));
    HWND choose = runtest::ShownControl(frame, kChooseDriverButton);
    ASSERT_NE(nullptr, choose);
    runtest::PressButton(GetParent(choose), kChooseDriverButton);
    HWND setup = runtest::WaitForDialog(m_program, L"Lumo Driver Setup");
    ASSERT_NE(nullptr, setup);
    runtest::PressButton(setup, IDOK);
    HWND note = runtest::WaitForDialog(m_program, L"Lumo 3D");
    ASSERT_NE(nullptr, note);
    runtest::PressButton(note, IDOK);
    ASSERT_TRUE(runtest::Settle(frame));
    // The files page: a shorter recent-file list and numbered saves; the
    // scripting page: a larger heap and the macro recorder.
    ASSERT_TRUE(runtest::ShowTabPage(frame, kFilesPage));
    ASSERT_TRUE(TypeValue(runtest::ShownControl(frame, kRecentCountEdit), L"5"));
    const int incrementWas = ClickCheck(runtest::ShownControl(frame, kIncrementCheck));
    ASSERT_GE(incrementWas, 0);
    ASSERT_TRUE(runtest::ShowTabPage(frame, kScriptPage));
    ASSERT_TRUE(TypeValue(runtest::ShownControl(frame, kHeapEdit), L"12"));
    const int recorderWas = ClickCheck(runtest::ShownControl(frame, kMacroRecorderCheck));
    ASSERT_GE(recorderWas, 0);
    ASSERT_TRUE(runtest::Settle(frame));
    runtest::PressButton(frame, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(frame); }));

    PostCommand(window, kClassDefaultsCommand);
    defaults = runtest::WaitForDialog(m_program, L"Class Defaults");
    ASSERT_NE(nullptr, defaults);
    EXPECT_EQ(1, ListCount(defaults, kDefaultsList));
    runtest::PressButton(defaults, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(defaults); }));

    // Configure Paths: four pages, the search lists among them.
    PostCommand(window, kConfigurePathsCommand);
    HWND paths = runtest::WaitForDialog(m_program, L"Configure Paths");
    ASSERT_NE(nullptr, paths);
    HWND tab = FindWindowExW(paths, nullptr, WC_TABCONTROLW, nullptr);
    DWORD_PTR tabs = 0;
    SendMessageTimeoutW(tab, TCM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, kMessageWaitMs, &tabs);
    EXPECT_EQ(4u, tabs);
    // The first directory's Modify opens the folder chooser; the folder
    // typed there replaces the line.
    HWND directories = runtest::ShownControl(paths, kDirectoryList);
    ASSERT_NE(nullptr, directories);
    const std::wstring firstLine = ListLine(directories, 0);
    const std::wstring key = firstLine.substr(0, firstLine.find(L'\t'));
    ASSERT_FALSE(key.empty()) << "no directory listed";
    DWORD_PTR done = 0;
    SendMessageTimeoutW(directories, LB_SETCURSEL, 0, 0, SMTO_NORMAL, kMessageWaitMs, &done);
    SendMessageTimeoutW(GetParent(directories), WM_COMMAND, MAKEWPARAM(kDirectoryList, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(directories), SMTO_NORMAL, kMessageWaitMs, &done);
    runtest::PressButton(GetParent(directories), kModifyDirectoryButton);
    HWND chooser = runtest::WaitForDialog(m_program, (L"Choose Directory for " + key).c_str());
    ASSERT_NE(nullptr, chooser);
    ASSERT_TRUE(TypeIntoFileName(chooser, m_dir.Path()));
    EXPECT_TRUE(runtest::WaitUntil([&] { return ListLine(directories, 0) == key + L"\t" + m_dir.Path(); }))
        << lumotest::Narrow(ListLine(directories, 0));
    ASSERT_TRUE(runtest::ShowTabPage(paths, 3));
    EXPECT_NE(nullptr, runtest::ShownControl(paths, kSearchPathList));
    runtest::PressButton(paths, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(paths); }));
    EXPECT_EQ(0, runtest::CloseAndWait(m_program));

    EXPECT_NEAR(0.017453292, IniNumber(Ini(), L"IKPreferences", L"IKSolverRotThresh"), 1e-6);
    EXPECT_EQ(-100.0, IniNumber(Ini(), L"Performance", L"PerspMouseSens"));
    EXPECT_EQ("KeyBracketMode=1\n", runtest::ConfigParserValues(Ini(), "AnimationPreferences", "KeyBracketMode"));
    EXPECT_EQ("FileCount=5\n", runtest::ConfigParserValues(Ini(), "Filelist", "FileCount"));
    EXPECT_EQ("AutoIncrement=" + std::to_string(1 - incrementWas) + "\n",
              runtest::ConfigParserValues(Ini(), "Performance", "AutoIncrement"));
    EXPECT_EQ(12.0, IniNumber(Ini(), L"KivScript", L"InitialHeapSize"));
    EXPECT_EQ("EnableMacroRecorder=" + std::to_string(1 - recorderWas) + "\n",
              runtest::ConfigParserValues(Ini(), "KivScript", "EnableMacroRecorder"));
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

// Select by Name serves the link and space-warp bind modes as their pickers:
// the node chosen in the real select dialog becomes the selected box's
// parent, then its space warp.
TEST_F(PreferencesRun, SelectByNameLinksAndBindsTheSelectionInTheirModes)
{
    HWND window = StartReporting(L"LUMO_FIXTURE_CONTROL=Box01\nLUMO_FIXTURE_WARP=1");
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    const std::wstring report = Report();

    const struct {
        WORD mode;
        const wchar_t* title;
        const wchar_t* node;
        const char* shown;
    } picks[] = {{kSelectAndLinkCommand, L"Select Parent", L"Mesh01", "Box01 parent=Mesh01 "},
                 {kBindSpaceWarpCommand, L"Select Space Warp", L"Warp01", "bindings=Test Warp Binding"}};
    for (const auto& p : picks) {
        PostCommand(window, p.mode);
        PostCommand(window, kSelectByNameCommand);
        HWND dialog = runtest::WaitForDialog(m_program, p.title);
        ASSERT_NE(nullptr, dialog) << p.shown;
        ASSERT_TRUE(runtest::PickListLine(dialog, kSingleNameList, p.node)) << p.shown;
        runtest::PressButton(dialog, IDOK);
        ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); })) << p.shown;
        std::string lines;
        EXPECT_TRUE(runtest::WaitUntil([&] {
            lines = runtest::RunningSceneReport(m_program, report);
            const size_t box = lines.find("Box01 ");
            return box != std::string::npos && lines.find(p.shown, box) < lines.find('\n', box);
        })) << lines;
    }

    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(m_program, L"lumo");
    ASSERT_NE(nullptr, question) << "the link changed the scene";
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
}

// The eye of the active view in a scene report's "view" line: the last row
// of the view's world transform.
bool ReportedEye(const std::string& report, float eye[3])
{
    const size_t line = report.find("view persp=");
    const size_t numbers = report.find("camera=", line);
    if (line == std::string::npos || numbers == std::string::npos)
        return false;
    std::istringstream in(report.substr(numbers + 7, report.find('\n', numbers) - numbers - 7));
    std::vector<float> values;
    for (float v = 0; in >> v;)
        values.push_back(v);
    if (values.size() != 12)
        return false;
    for (int i = 0; i < 3; ++i)
        eye[i] = values[9 + i];
    return true;
}

// The camera and spot views offer a chooser when the scene holds more than
// one such node and none is selected alone: the chooser lists them, and the
// one picked there is what the active view then looks through.
TEST_F(PreferencesRun, TheCameraAndSpotChoosersShowTheChosenNodesView)
{
    HWND window = StartReporting(L"LUMO_FIXTURE_CAMERA=1\nLUMO_FIXTURE_FREE_CAMERA=1\nLUMO_FIXTURE_LIGHT=1,1,1\n"
                                 L"LUMO_FIXTURE_SPOT=2\nLUMO_SCENE_REPORT_CAMERA=1");
    ASSERT_NE(nullptr, window) << m_program.Transcript();
    const std::wstring report = Report();

    const struct {
        WORD command;
        const wchar_t* title;
        const wchar_t* node;
        float eye[3];
    } views[] = {{kSpotViewCommand, L"Select Spot Light", L"Light02", {150.0f, 150.0f, 150.0f}},
                 {kCameraViewCommand, L"Select Camera", L"Camera02", {150.0f, -150.0f, 60.0f}}};
    // The fixture leaves Camera02 selected alone, which the camera view
    // would take without asking.
    PostCommand(window, kSelectNoneCommand);
    for (const auto& v : views) {
        const std::string what = lumotest::Narrow(v.node);
        PostCommand(window, v.command);
        HWND chooser = runtest::WaitForDialog(m_program, v.title);
        ASSERT_NE(nullptr, chooser) << what;
        EXPECT_EQ(2, ListCount(chooser, kViewChoiceList)) << what;
        ASSERT_TRUE(runtest::PickListLine(chooser, kViewChoiceList, v.node)) << what;
        runtest::PressButton(chooser, IDOK);
        ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(chooser); })) << what;
        float eye[3] = {};
        std::string lines;
        EXPECT_TRUE(runtest::WaitUntil([&] {
            lines = runtest::RunningSceneReport(m_program, report);
            return ReportedEye(lines, eye) && std::fabs(eye[0] - v.eye[0]) < 0.01f &&
                   std::fabs(eye[1] - v.eye[1]) < 0.01f && std::fabs(eye[2] - v.eye[2]) < 0.01f;
        })) << what
            << "\n"
            << lines;
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND question = runtest::WaitForDialog(m_program, L"lumo"))
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
}

} // namespace
} // namespace prefsrun
