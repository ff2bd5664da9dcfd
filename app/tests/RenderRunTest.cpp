// Rendering as a new user does it, in the real program with the renderer it
// ships: Rendering > Render... opens the render dialog, its Files... button
// chooses a PNG in the real save dialog and its Devices... button the test
// output device in the device choice, Render writes both, and an outside
// reader (ImageMagick on the host) finds the dialog's size and the
// fixture's meshes drawn over the background (the image's alpha covers
// them; the fixture's nodes keep the black wire colour they were made
// with, so their colour alone would not tell them from the background).
// A right click on a preset of "PAL" edits it in the preset dialog, and
// closing the dialog writes that preset's ini key alone.
// Command 40049 then opens the viewport render dialog, which keeps an
// option the user turned over.
// Rendering > Effects... adds the test effect through its add dialog and
// previews the scene through it; renamed, the effect keeps its name through
// Hold and Fetch.  With a renderer that fills render
// elements, the render dialog's elements page adds the test element and
// the render writes its file beside the output; a script then works the
// element manager through its published interface, and the page's Delete,
// switches and Merge are worked as a user works them.
// Make Preview writes the viewport's movie, which ffprobe reads, and
// Rename Preview copies it; its multi-pass option shows each frame through
// the camera's passes.  A script opens the radiosity window, where
// the test radiosity is chosen, taken away and brought back by Undo.
#include "RunIds.h"

#include <testsupport/FixtureScene.h>
#include <testsupport/FullDisk.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr WPARAM kRenderDialogCommand = 40026;
constexpr int kFilesButton = 1318;
constexpr int kSaveFileCheck = 1291;
constexpr int kDevicesButton = 1293;
constexpr int kDeviceChoiceList = 1001;
constexpr WPARAM kViewportRenderDialogCommand = 40049;
constexpr int kRenderEffectsOption = 1320;
constexpr int kRenderButton = 1733;
constexpr int kRenderRollup = 1280;
constexpr int kRenderOutputGroup = 1566;
constexpr const wchar_t* kShippedPlugins = L"TestPlugins.dlo DefaultRenderer.dlo";
constexpr WPARAM kEffectsCommand = 40367;
constexpr int kEffectsAdd = 1400;
constexpr int kEffectsList = 1399;
constexpr int kEffectsUpdateScene = 1428;
constexpr int kAddEffectClasses = 1405;
constexpr int kEffectsNameEdit = 1564;
constexpr WPARAM kFetchHeldCommand = 40088;
constexpr int kElementsAdd = 1740;
constexpr int kElementsList = 1748;
constexpr int kClassChooserList = 1531;
constexpr int kElementsActive = 1746;
constexpr int kPyrelPath = 1763;
constexpr WPARAM kRunScriptCommand = 40470;
constexpr int kPalPresetTwo = 1346;
constexpr int kFormatList = 1576;
constexpr int kPresetWidthEdit = 1297;
// A custom button's notice of a right click.
constexpr WORD kRightClickNotice = 8183;
constexpr WPARAM kMakePreviewCommand = 40033;
constexpr WPARAM kRenamePreviewCommand = 40171;
constexpr int kPreviewNthEdit = 1176;
constexpr int kStopPreviewNoPlayButton = 1325;
constexpr int kPreviewNth = 25;
constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 240;
constexpr WPARAM kUndoChoiceCommand = 40015;
constexpr int kModeProductionRadio = 1589;
constexpr int kModeDraftRadio = 1590;
constexpr int kCopySettingsButton = 1592;
constexpr int kLockViewButton = 1049;
constexpr int kViewList = 1595;
constexpr int kRenderCancelButton = 1697;
constexpr int kWidthEdit = 1297;
constexpr int kProductionRendererName = 1142;
constexpr int kProductionRendererChoose = 1143;
constexpr int kEffectsDelete = 1401;
constexpr int kEffectsMoveDown = 1402;
constexpr int kEffectsMerge = 1403;
constexpr int kEffectsMoveUp = 1405;
constexpr int kEffectsPreviewSelected = 1425;
constexpr int kEffectsUpdateEffect = 1427;
constexpr int kEffectsActive = 1432;
constexpr int kMergePickList = 1107;
constexpr int kMergePickAll = 1108;
constexpr int kRadiosityClasses = 1000;
constexpr int kRadiosityActive = 1002;
constexpr int kTestRadiosityLabel = 2003;

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindControl(HWND child, LPARAM data)
{
    auto* search = reinterpret_cast<ControlSearch*>(data);
    if (GetDlgCtrlID(child) != search->id)
        return TRUE;
    search->found = GetParent(child);
    return FALSE;
}

// The dialog's page that holds a control of that id.
HWND PageWithControl(HWND dialog, int id)
{
    ControlSearch search{id, nullptr};
    EnumChildWindows(dialog, FindControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Whether the output file chosen in the file dialog has reached the common
// page, which then checks Save File.  The file dialog's OK is posted: until
// the dialog has ended, a button pressed on the render dialog would run in
// its modal loop, before the page knows the file.
bool OutputChosen(HWND page)
{
    return runtest::WaitUntil([&] { return IsDlgButtonChecked(page, kSaveFileCheck) == BST_CHECKED; });
}

// The copy with the shipped plug-ins (or the ones given), showing the
// fixture scene, its dialogs left for the test to drive; null when it did
// not get there.
HWND StartOnFixture(ProgramCopy& program, const lumotest::TempDir& dir, const wchar_t* plugins = kShippedPlugins,
                    const std::wstring& environment = L"")
{
    program.AddPlugins(L"plugins", plugins);
    const std::wstring scene = fixture::CopyScene(dir.Path());
    program.LeaveQuestionsUnscripted();
    if (scene.empty() || !program.Start(L"\"" + scene + L"\"", L"", environment))
        return nullptr;
    HWND window = program.WaitForMainWindow();
    return window && runtest::WaitForCaption(window, L"fixture.lumo") ? window : nullptr;
}

// "preview.cfg" as a compressor choice of "DIB " leaves it: uncompressed
// frames, every one a key frame, nothing to ask.
std::string UncompressedPreviewConfig()
{
    std::string block(80, '\0');
    auto put = [&block](size_t at, const char* four) { block.replace(at, 4, four, 4); };
    put(0, "\x64\0\0\0");  // version 100
    put(4, "\x01\0\0\0");  // loaded
    put(8, "\x40\0\0\0");  // record size
    put(16, "\x01\0\0\0"); // a compressor was chosen
    put(20, "vids");
    put(24, "DIB ");
    return block;
}

// Each case runs a private copy of the program in its own folder.
class RenderRun : public testing::Test {
  protected:
    // The copy with the plug-ins and extra environment lines, showing the
    // fixture scene; null, with the failure added, when it did not get there.
    HWND Start(const wchar_t* plugins = kShippedPlugins, const std::wstring& environment = L"")
    {
        HWND window = StartOnFixture(m_program, m_dir, plugins, environment);
        EXPECT_TRUE(window != nullptr) << m_program.Transcript();
        return window;
    }
    // Sends the main window `command` and answers the dialog titled `title`
    // it opens; null, with the failure added, when none opened.
    HWND OpenDialog(HWND window, WPARAM command, const wchar_t* title)
    {
        HWND dialog = runtest::OpenDialog(m_program, window, command, title);
        EXPECT_TRUE(dialog != nullptr) << m_program.Transcript();
        return dialog;
    }
    // Has Make Preview write uncompressed frames and not play the movie it
    // made.
    bool SetUpPreviews()
    {
        return (CreateDirectoryW(m_program.File(L"plugcfg").c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS) &&
               lumotest::WriteFileBytes(m_program.File(L"plugcfg\\preview.cfg"), UncompressedPreviewConfig()) &&
               WritePrivateProfileStringW(L"Performance", L"AutoPlayPreview", L"0",
                                          m_program.File(L"lumo.ini").c_str());
    }

    lumotest::TempDir m_dir;
    ProgramCopy m_program{m_dir};
};

// Whether `window` stands above `other` in the z-order.
bool StandsOver(HWND window, HWND other)
{
    for (HWND below = GetWindow(window, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT)) {
        if (below == other)
            return true;
    }
    return false;
}

LRESULT SendTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &answer))
        return -1;
    return static_cast<LRESULT>(answer);
}

TEST_F(RenderRun, TheRenderDialogWritesThePngAndTheChosenDeviceEditsAPresetAndTheViewportVariantKeepsAnOption)
{
    runtest::HostFolder host("lumo-render");
    const std::wstring deviceLog = host.File(L"device.log");
    HWND window = Start(kShippedPlugins, L"LUMO_TESTDEVICE_LOG=" + deviceLog);
    ASSERT_TRUE(window != nullptr);

    HWND dialog = OpenDialog(window, kRenderDialogCommand, L"Render Scene");
    ASSERT_TRUE(dialog != nullptr);
    HWND page = PageWithControl(dialog, kFilesButton);
    ASSERT_TRUE(page != nullptr);
    // Fault mended: the page's last group, Render Output, reached below the
    // dialog's rollup and showed only once the rollup was scrolled.
    RECT rollup{};
    RECT outputGroup{};
    GetWindowRect(GetDlgItem(dialog, kRenderRollup), &rollup);
    GetWindowRect(GetDlgItem(page, kRenderOutputGroup), &outputGroup);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, kRenderOutputGroup)));
    EXPECT_GE(outputGroup.top, rollup.top);
    EXPECT_LE(outputGroup.bottom, rollup.bottom) << "the Render Output group shows whole without scrolling";
    runtest::PressButton(page, kFilesButton);
    const std::wstring shot = host.File(L"shot.png");
    ASSERT_TRUE(runtest::ChooseInFileDialog(m_program, L"Render Output File", shot));
    ASSERT_TRUE(OutputChosen(page));
    runtest::PressButton(page, kDevicesButton);
    HWND choice = runtest::WaitForDialog(m_program, L"Select Image Output Device");
    ASSERT_TRUE(choice != nullptr) << m_program.Transcript();
    ASSERT_TRUE(runtest::PickListLine(choice, kDeviceChoiceList, L"Test Frame Log"));
    runtest::PressButton(choice, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(choice); }));
    ASSERT_TRUE(runtest::Settle(page));
    runtest::PressButton(dialog, kRenderButton);
    ASSERT_TRUE(runtest::WaitUntil([&] {
        return lumotest::ReadFileBytes(deviceLog).find("closed") != std::string::npos;
    })) << m_program.Transcript();
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(shot); })) << m_program.Transcript();
    EXPECT_EQ("opened\nframe 0 640x480\nclosed\n", lumotest::ReadFileBytes(deviceLog));
    // Fault mended: after the render the dialog stood behind the main
    // window, out of sight.
    EXPECT_TRUE(runtest::WaitUntil([&] { return StandsOver(dialog, window); })) << "the dialog is still in sight";

    // "PAL", then its third preset edited on its own (a right click): the
    // close's commit writes that preset's key and no other.
    HWND formats = GetDlgItem(page, kFormatList);
    const LRESULT pal =
        SendTimeout(formats, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"PAL (video)"));
    ASSERT_GE(pal, 0);
    SendTimeout(formats, CB_SETCURSEL, static_cast<WPARAM>(pal), 0);
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(kFormatList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(formats));
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(kPalPresetTwo, kRightClickNotice),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, kPalPresetTwo)));
    HWND preset = runtest::WaitForDialog(m_program, L"Configure Preset");
    ASSERT_TRUE(preset != nullptr) << m_program.Transcript();
    // Typed into the width's edit; Enter hands it to the spinner, and the
    // locked aspect gives the height.
    HWND width = GetDlgItem(preset, kPresetWidthEdit);
    SendTimeout(width, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"800"));
    PostMessageW(width, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(runtest::Settle(width));
    runtest::PressButton(preset, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(preset); }));
    runtest::PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));

    // The viewport render dialog: the options alone, kept by OK.
    HWND setup = nullptr;
    HWND options = nullptr;
    LRESULT turnedTo = BST_UNCHECKED;
    for (int opening = 0; opening < 2; ++opening) {
        setup = OpenDialog(window, kViewportRenderDialogCommand, L"Render Setup");
        ASSERT_TRUE(setup != nullptr);
        EXPECT_EQ(nullptr, PageWithControl(setup, kFilesButton)) << "no output on its page";
        options = PageWithControl(setup, kRenderEffectsOption);
        ASSERT_TRUE(options != nullptr);
        HWND box = GetDlgItem(options, kRenderEffectsOption);
        if (opening == 0) {
            turnedTo = SendTimeout(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            SendTimeout(box, BM_SETCHECK, turnedTo, 0);
            runtest::PressButton(setup, IDOK);
            ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(setup); }));
        } else {
            EXPECT_EQ(turnedTo, SendTimeout(box, BM_GETCHECK, 0, 0)) << "OK kept the option";
            runtest::PressButton(setup, IDCANCEL);
            ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(setup); }));
        }
    }

    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(m_program, L"lumo");
    ASSERT_TRUE(question != nullptr) << "the dialog's commit marks the scene changed";
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait());

    ASSERT_TRUE(RunLinuxShell("identify -format '%w %h\\n' " + host.Unix("shot.png") + " > " + host.Unix("size.txt") +
                              " 2>&1; convert " + host.Unix("shot.png") +
                              " -alpha extract -threshold 50% -format '%[fx:mean]\\n' info: > " +
                              host.Unix("covered.txt") + " 2>&1"));
    EXPECT_EQ("640 480\n", lumotest::ReadFileBytes(host.File(L"size.txt")));
    const std::string ini = lumotest::ReadFileBytes(m_program.File(L"lumo.ini"));
    EXPECT_NE(std::string::npos, ini.find("PAL_2=800,600")) << ini;
    EXPECT_EQ(std::string::npos, ini.find("PAL_1=")) << "only the edited preset is written";
    const std::string covered = lumotest::ReadFileBytes(host.File(L"covered.txt"));
    const double share = std::atof(covered.c_str());
    EXPECT_GT(share, 0.005) << "the meshes show: " << covered;
    EXPECT_LT(share, 0.9) << "over the background: " << covered;
    wchar_t place[64] = {};
    GetPrivateProfileStringW(L"VPRenderDialogPosition", L"Dimension", L"", place, 64,
                             m_program.File(L"lumo.ini").c_str());
    EXPECT_STRNE(L"", place) << "the viewport render dialog keeps its own place";
}

std::wstring DialogControlText(HWND control)
{
    wchar_t text[MAX_PATH] = {};
    SendTimeout(control, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(text));
    return text;
}

// A click on a custom button (a picture button of the program's controls)
// as the mouse gives it: pressed and let go over its middle.
void ClickCustomButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    RECT client{};
    GetClientRect(button, &client);
    const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(button, WM_LBUTTONUP, 0, middle);
}

// Types into a spinner's edit; Enter hands the value to the spinner.
void TypeIntoSpinnerEdit(HWND edit, const wchar_t* value)
{
    SendTimeout(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value));
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
}

// Chooses the combo box's line that reads `line` as a click on it does.
bool ChooseDialogComboLine(HWND dialog, int id, const wchar_t* line)
{
    HWND combo = GetDlgItem(dialog, id);
    const LRESULT at = SendTimeout(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(line));
    if (at < 0)
        return false;
    SendTimeout(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendTimeout(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    return true;
}

// The render dialog's own buttons as a user clicks them: the mode radios
// show each mode's settings, the copy button copies production's into
// draft once its question is answered, the view list makes the chosen view
// the active one until the lock-view button locks the render to it, the
// renderer chooser offers the renderers the mode lacks, and Cancel puts
// back the mode
// and the settings the dialog opened with.
TEST_F(RenderRun, TheRenderDialogsModesCopyViewListAndRendererChooserWorkAndCancelPutsThemBack)
{
    const std::wstring report = m_dir.File(L"report.txt");
    HWND window =
        Start(L"TestPlugins.dlo TestRenderer.dlo FixtureScene.gup",
              L"LUMO_FIXTURE_SCREEN=" + report + L"\nLUMO_SCENE_REPORT_CAMERA=1\nLUMO_TESTRENDERER_GI_PUBLIC=1");
    ASSERT_TRUE(window != nullptr);
    ASSERT_TRUE(probe::WaitForFixtureStarted(window) != nullptr);
    const auto activeView = [&] {
        return runtest::ReportLine(runtest::RunningSceneReport(m_program, report), "view ");
    };

    HWND dialog = OpenDialog(window, kRenderDialogCommand, L"Render Scene");
    ASSERT_TRUE(dialog != nullptr);
    HWND common = PageWithControl(dialog, kWidthEdit);
    HWND assign = PageWithControl(dialog, kProductionRendererChoose);
    ASSERT_TRUE(common != nullptr && assign != nullptr);
    HWND width = GetDlgItem(common, kWidthEdit);
    const std::wstring openedWidth = DialogControlText(width);
    const std::wstring openedRenderer = DialogControlText(GetDlgItem(assign, kProductionRendererName));
    EXPECT_EQ(L"640", openedWidth);
    TypeIntoSpinnerEdit(width, L"800");
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));

    runtest::ClickButton(dialog, kModeDraftRadio);
    ASSERT_TRUE(runtest::WaitUntil([&] { return DialogControlText(width) == L"640"; })) << "draft's own width";
    ClickCustomButton(dialog, kCopySettingsButton);
    HWND copy = runtest::WaitForDialog(m_program, L"Copy Render Settings");
    ASSERT_TRUE(copy != nullptr) << m_program.Transcript();
    runtest::PressButton(copy, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] { return DialogControlText(width) == L"800"; })) << "production's width copied";
    runtest::ClickButton(dialog, kModeProductionRadio);
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    EXPECT_EQ(L"800", DialogControlText(width));

    // The view list makes the view it names the active one; locked, the
    // render keeps to the chosen view and the active one stays.
    ASSERT_TRUE(ChooseDialogComboLine(dialog, kViewList, L"Top"));
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    const std::string top = activeView();
    EXPECT_EQ(0u, top.find("view persp=0")) << top;
    ClickCustomButton(dialog, kLockViewButton);
    ASSERT_TRUE(ChooseDialogComboLine(dialog, kViewList, L"Perspective"));
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    EXPECT_EQ(top, activeView()) << "a locked render view leaves the active view";

    runtest::PressButton(assign, kProductionRendererChoose);
    HWND chooser = runtest::WaitForDialog(m_program, L"Choose Renderer");
    ASSERT_TRUE(chooser != nullptr) << m_program.Transcript();
    // The chooser offers the renderer the mode lacks, not the one it has.
    ASSERT_TRUE(runtest::PickListLine(chooser, kClassChooserList, L"Test GI Renderer"));
    EXPECT_EQ(LB_ERR, SendTimeout(GetDlgItem(chooser, kClassChooserList), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(L"Test Renderer")));
    runtest::PressButton(chooser, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(chooser); }));
    EXPECT_EQ(openedRenderer, DialogControlText(GetDlgItem(assign, kProductionRendererName)));

    runtest::PressButton(dialog, kRenderCancelButton);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    dialog = OpenDialog(window, kRenderDialogCommand, L"Render Scene");
    ASSERT_TRUE(dialog != nullptr);
    common = PageWithControl(dialog, kWidthEdit);
    assign = PageWithControl(dialog, kProductionRendererChoose);
    ASSERT_TRUE(common != nullptr && assign != nullptr);
    EXPECT_EQ(openedWidth, DialogControlText(GetDlgItem(common, kWidthEdit))) << "Cancel put the width back";
    EXPECT_EQ(openedRenderer, DialogControlText(GetDlgItem(assign, kProductionRendererName)));
    EXPECT_EQ(BST_CHECKED, SendTimeout(GetDlgItem(dialog, kModeProductionRadio), BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, SendTimeout(GetDlgItem(dialog, kModeDraftRadio), BM_GETCHECK, 0, 0));
    runtest::PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND question = runtest::WaitForDialog(m_program, L"lumo", 5000))
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
}

// Fault mended: every commit marked the scene changed, and closing the
// dialog commits, so opening and closing it made the next New, Open or exit
// ask to save.  Closed untouched, it leaves the scene unchanged: the program
// ends without a question.  (A changed option still asks: the first test.)
TEST_F(RenderRun, OpeningAndClosingTheRenderDialogLeavesTheSceneUnchanged)
{
    HWND window = Start();
    ASSERT_TRUE(window != nullptr);
    HWND dialog = OpenDialog(window, kRenderDialogCommand, L"Render Scene");
    ASSERT_TRUE(dialog != nullptr);
    runtest::PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        question = runtest::FindWindowOfProcess(m_program.ProcessId(), L"#32770", L"lumo");
        return question || !m_program.Running();
    }));
    EXPECT_EQ(nullptr, question) << "the scene was not changed";
    if (question)
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
}

// Rendering > Effects... as a user works it: the dialog opens, Add... lists
// the test effect, which joins the list, and Update Scene renders the frame
// with the shipped renderer and shows it processed.
TEST_F(RenderRun, TheEffectsDialogAddsAnEffectAndPreviewsTheSceneThroughIt)
{
    HWND window = Start();
    ASSERT_TRUE(window != nullptr);

    HWND dialog = OpenDialog(window, kEffectsCommand, L"Rendering Effects");
    ASSERT_TRUE(dialog != nullptr);
    HWND page = PageWithControl(dialog, kEffectsAdd);
    ASSERT_TRUE(page != nullptr);
    runtest::PressButton(page, kEffectsAdd);
    HWND add = runtest::WaitForDialog(m_program, L"Add Effect");
    ASSERT_TRUE(add != nullptr);
    HWND classes = GetDlgItem(add, kAddEffectClasses);
    ASSERT_EQ(1, SendTimeout(classes, LB_GETCOUNT, 0, 0)) << "the test effect is the one public effect class";
    SendTimeout(classes, LB_SETCURSEL, 0, 0);
    runtest::PressButton(add, IDOK);
    HWND list = GetDlgItem(page, kEffectsList);
    ASSERT_TRUE(runtest::WaitUntil([&] { return SendTimeout(list, LB_GETCOUNT, 0, 0) == 1; }));
    wchar_t entry[64] = {};
    SendTimeout(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(L"Test Effect", entry);

    runtest::PressButton(page, kEffectsUpdateScene);
    HWND frame = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        frame = runtest::FindWindowOfProcess(m_program.ProcessId(), L"LumoFrameBuffer", nullptr);
        return frame != nullptr;
    })) << m_program.Transcript();
    EXPECT_TRUE(runtest::WaitForCaption(frame, L" -- Processed"));

    // Renamed (typed into the name edit, Enter), the effect keeps its name
    // through Hold and Fetch, a save and load of the scene.
    // The selection change, sent as the list sends it, fills the name edit:
    // a posted one could come after the typed text and overwrite it.
    ASSERT_TRUE(runtest::PickListLine(page, kEffectsList, L"Test Effect"));
    HWND name = GetDlgItem(page, kEffectsNameEdit);
    SendTimeout(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Warm Glow"));
    PostMessageW(name, WM_KEYDOWN, VK_RETURN, 0);
    const auto firstEntryIs = [&](HWND effects, const wchar_t* text) {
        wchar_t line[64] = {};
        SendTimeout(effects, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
        return std::wstring(line) == text;
    };
    ASSERT_TRUE(runtest::WaitUntil([&] { return firstEntryIs(list, L"Warm Glow"); }));
    runtest::PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    const std::wstring held = m_program.File(L"autoback\\hold.lumo");
    PostMessageW(window, WM_COMMAND, runids::kHoldCommand, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(held); })) << m_program.Transcript();
    HWND fetch = OpenDialog(window, kFetchHeldCommand, L"Fetch");
    ASSERT_TRUE(fetch != nullptr);
    runtest::PressButton(fetch, IDYES);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(fetch); }));
    dialog = OpenDialog(window, kEffectsCommand, L"Rendering Effects");
    ASSERT_TRUE(dialog != nullptr);
    HWND fetchedPage = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (fetchedPage = PageWithControl(dialog, kEffectsAdd)) != nullptr; }));
    HWND fetchedList = GetDlgItem(fetchedPage, kEffectsList);
    EXPECT_TRUE(runtest::WaitUntil([&] { return firstEntryIs(fetchedList, L"Warm Glow"); }))
        << "the fetched scene's effect has the name it was given";
    runtest::PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));

    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(m_program, L"lumo");
    ASSERT_TRUE(question != nullptr) << "adding an effect changes the scene";
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait());
}

std::vector<std::wstring> EffectListLines(HWND list)
{
    std::vector<std::wstring> lines;
    const LRESULT count = SendTimeout(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t line[128] = {};
        SendTimeout(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
        lines.push_back(line);
    }
    return lines;
}

// Selects a line of the page's effect list as a click on it does.
void SelectEffectLine(HWND page, int line)
{
    HWND list = GetDlgItem(page, kEffectsList);
    SendTimeout(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    SendTimeout(page, WM_COMMAND, MAKEWPARAM(kEffectsList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// The Effects dialog's list buttons as a user works them: two test effects
// added and named, Move Down and Move Up reorder them, Active keeps each
// effect's own switch, the Selected preview mode and Update Effect show
// the frame processed, Delete empties the list and Merge takes both back
// from the saved scene through the real file and pick dialogs.
TEST_F(RenderRun, TheEffectsDialogReordersSwitchesPreviewsDeletesAndMergesEffects)
{
    HWND window = Start();
    ASSERT_TRUE(window != nullptr);
    HWND dialog = OpenDialog(window, kEffectsCommand, L"Rendering Effects");
    ASSERT_TRUE(dialog != nullptr);
    HWND page = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (page = PageWithControl(dialog, kEffectsAdd)) != nullptr; }));
    HWND list = GetDlgItem(page, kEffectsList);
    const wchar_t* names[] = {L"One", L"Two"};
    for (int i = 0; i < 2; ++i) {
        runtest::PressButton(page, kEffectsAdd);
        HWND add = runtest::WaitForDialog(m_program, L"Add Effect");
        ASSERT_TRUE(add != nullptr) << m_program.Transcript();
        SendTimeout(GetDlgItem(add, kAddEffectClasses), LB_SETCURSEL, 0, 0);
        runtest::PressButton(add, IDOK);
        ASSERT_TRUE(runtest::WaitUntil([&] { return SendTimeout(list, LB_GETCOUNT, 0, 0) == i + 1; }));
        SelectEffectLine(page, i);
        HWND name = GetDlgItem(page, kEffectsNameEdit);
        SendTimeout(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(names[i]));
        PostMessageW(name, WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(runtest::WaitUntil([&] {
            return EffectListLines(list).size() == static_cast<size_t>(i + 1) && EffectListLines(list)[i] == names[i];
        }));
    }

    const std::vector<std::wstring> ordered{L"One", L"Two"};
    const std::vector<std::wstring> swapped{L"Two", L"One"};
    SelectEffectLine(page, 0);
    runtest::PressButton(page, kEffectsMoveDown);
    EXPECT_TRUE(runtest::WaitUntil([&] { return EffectListLines(list) == swapped; }));
    runtest::PressButton(page, kEffectsMoveUp);
    EXPECT_TRUE(runtest::WaitUntil([&] { return EffectListLines(list) == ordered; }));

    // Active belongs to the selected effect: off for One, still on for Two.
    HWND active = GetDlgItem(page, kEffectsActive);
    SelectEffectLine(page, 0);
    ASSERT_EQ(BST_CHECKED, SendTimeout(active, BM_GETCHECK, 0, 0));
    runtest::ClickButton(page, kEffectsActive);
    ASSERT_TRUE(runtest::WaitUntil([&] { return SendTimeout(active, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    SelectEffectLine(page, 1);
    EXPECT_TRUE(runtest::WaitUntil([&] { return SendTimeout(active, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    SelectEffectLine(page, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return SendTimeout(active, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));

    runtest::ClickButton(page, kEffectsPreviewSelected);
    runtest::PressButton(page, kEffectsUpdateScene);
    HWND frame = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        frame = runtest::FindWindowOfProcess(m_program.ProcessId(), L"LumoFrameBuffer", nullptr);
        return frame != nullptr;
    })) << m_program.Transcript();
    runtest::PressButton(page, kEffectsUpdateEffect);
    EXPECT_TRUE(runtest::WaitForCaption(frame, L" -- Processed"));

    // Saved with both, deleted, merged back from the saved scene.
    const std::wstring scene = m_dir.File(L"fixture.lumo");
    const ULONGLONG before = runtest::WriteTime(scene);
    PostMessageW(window, WM_COMMAND, runids::kFileSaveCommand, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; })) << m_program.Transcript();
    for (int i = 0; i < 2; ++i) {
        SelectEffectLine(page, 0);
        runtest::PressButton(page, kEffectsDelete);
        ASSERT_TRUE(runtest::WaitUntil([&] { return SendTimeout(list, LB_GETCOUNT, 0, 0) == 1 - i; }));
    }
    runtest::PressButton(page, kEffectsMerge);
    ASSERT_TRUE(runtest::ChooseInFileDialog(m_program, L"Merge Render Effects", scene)) << m_program.Transcript();
    HWND pick = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        pick = runtest::WaitForDialog(m_program, L"Merge Render Effects", 1000);
        return pick && GetDlgItem(pick, kMergePickList);
    })) << m_program.Transcript();
    EXPECT_EQ(2u, EffectListLines(GetDlgItem(pick, kMergePickList)).size()) << "the saved scene's two effects";
    runtest::PressButton(pick, kMergePickAll);
    runtest::PressButton(pick, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] { return EffectListLines(list).size() == 2u; })) << "both merged back";
    runtest::PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND question = runtest::WaitForDialog(m_program, L"lumo", 5000))
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
}

// Rendering > Render... with the test renderer, which fills render
// elements, through the fixture's camera carrying a 2-pass multi-pass
// effect (pass p at frame p): the elements page adds the test element
// through the class chooser, the output chosen afterwards names the
// element's file, and the render writes both; an outside reader opens the
// element's PNG at the dialog's size and finds in both images the mean of
// the two passes' blue (frames 0 and 1: 2048 of 65535, 8 of 255).
TEST_F(RenderRun, TheElementsPageAddsAnElementThatAMultiPassCameraRendersBesideTheOutput)
{
    runtest::HostFolder host("lumo-elements");
    HWND window = Start(L"TestPlugins.dlo TestRenderer.dlo FixtureScene.gup",
                        L"LUMO_TESTRENDERER_ELEMENTS=1\nLUMO_FIXTURE_CAMERA=1\nLUMO_TESTCAMERA_PASSES=2");
    ASSERT_TRUE(window != nullptr);

    HWND dialog = OpenDialog(window, kRenderDialogCommand, L"Render Scene");
    ASSERT_TRUE(dialog != nullptr);
    HWND elements = PageWithControl(dialog, kElementsList);
    ASSERT_TRUE(elements != nullptr) << "a renderer that fills elements gets the page";
    runtest::PressButton(elements, kElementsAdd);
    HWND chooser = runtest::WaitForDialog(m_program, L"Render Elements");
    ASSERT_TRUE(chooser != nullptr) << m_program.Transcript();
    HWND classes = GetDlgItem(chooser, kClassChooserList);
    ASSERT_EQ(1, SendTimeout(classes, LB_GETCOUNT, 0, 0)) << "the test element is the one element class";
    SendTimeout(classes, LB_SETCURSEL, 0, 0);
    runtest::PressButton(chooser, IDOK);
    HWND list = GetDlgItem(elements, kElementsList);
    ASSERT_TRUE(runtest::WaitUntil([&] { return SendTimeout(list, LVM_GETITEMCOUNT, 0, 0) == 1; }));

    HWND common = PageWithControl(dialog, kFilesButton);
    ASSERT_TRUE(common != nullptr);
    runtest::PressButton(common, kFilesButton);
    const std::wstring shot = host.File(L"shot.png");
    ASSERT_TRUE(runtest::ChooseInFileDialog(m_program, L"Render Output File", shot));
    ASSERT_TRUE(OutputChosen(common));
    runtest::PressButton(dialog, kRenderButton);
    const std::wstring element = host.File(L"shot_TestElement.png");
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(shot) && runtest::FileExists(element); }))
        << m_program.Transcript();

    // A script reaches the manager through its published interface, and the
    // open page follows what the script changes.
    const std::wstring script = host.File(L"elements.ks");
    ASSERT_TRUE(lumotest::WriteFileBytes(script, "m = renderElementMgr\n"
                                                 "assert(m.NumRenderElements() == 1, \"one element\")\n"
                                                 "assert(m.GetElementsActive(), \"elements active\")\n"
                                                 "m.SetPyrelOutputPath(\"c:\\\\r\\\\comp.pws\")\n"
                                                 "m.SetElementsActive(false)\n"
                                                 "m.RemoveAllRenderElements()\n"));
    PostMessageW(window, WM_COMMAND, kRunScriptCommand, 0);
    ASSERT_TRUE(runtest::ChooseInFileDialog(m_program, L"Open", script)) << m_program.Transcript();
    HWND elementsActive = GetDlgItem(elements, kElementsActive);
    ASSERT_TRUE(runtest::WaitUntil([&] {
        return SendTimeout(list, LVM_GETITEMCOUNT, 0, 0) == 0 &&
               SendTimeout(elementsActive, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
    })) << m_program.Transcript();
    wchar_t pyrelPath[MAX_PATH] = {};
    SendTimeout(GetDlgItem(elements, kPyrelPath), WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(pyrelPath));
    EXPECT_STREQ(L"c:\\r\\comp.pws", pyrelPath);
    runtest::PressButton(dialog, IDCANCEL);

    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(m_program, L"lumo");
    ASSERT_TRUE(question != nullptr) << "adding an element changes the scene";
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait());

    ASSERT_TRUE(RunLinuxShell("identify -format '%w %h\\n' " + host.Unix("shot_TestElement.png") + " > " +
                              host.Unix("size.txt") + " 2>&1"));
    EXPECT_EQ("640 480\n", lumotest::ReadFileBytes(host.File(L"size.txt")));
    for (const char* image : {"shot.png", "shot_TestElement.png"}) {
        ASSERT_TRUE(RunLinuxShell("convert " + host.Unix(image) + " -format '%[fx:int(255*p{0,0}.b+0.5)]\\n' info: > " +
                                  host.Unix("blue.txt") + " 2>&1"));
        EXPECT_EQ("8\n", lumotest::ReadFileBytes(host.File(L"blue.txt"))) << image << ": the mean of the passes";
    }
}

constexpr int kElementsDelete = 1741;
constexpr int kElementsMerge = 1742;
constexpr int kElementEnable = 1747;
constexpr int kElementName = 1751;
constexpr int kDisplayElements = 1756;
constexpr int kWorkspaceSave = 1757;

// A copy on the fixture with the test renderer filling elements, its render
// dialog open on the elements page with two test elements: the first
// renamed "Alpha" in the name field, the second (then the selected row)
// switched off with its Enable box.  The output is chosen afterwards in the
// real save dialog, which names the elements' files beside it.
class ElementsPageRun {
  public:
    explicit ElementsPageRun(const char* hostPrefix) : host(hostPrefix), program(dir) {}

    void Open()
    {
        window = StartOnFixture(program, dir, L"TestPlugins.dlo TestRenderer.dlo FixtureScene.gup",
                                L"LUMO_TESTRENDERER_ELEMENTS=1\nLUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt"));
        ASSERT_TRUE(window != nullptr) << program.Transcript();
        ASSERT_TRUE(probe::WaitForFixtureStarted(window) != nullptr);
        PostMessageW(window, WM_COMMAND, kRenderDialogCommand, 0);
        dialog = runtest::WaitForDialog(program, L"Render Scene");
        ASSERT_TRUE(dialog != nullptr) << program.Transcript();
        elements = PageWithControl(dialog, kElementsList);
        ASSERT_TRUE(elements != nullptr) << "a renderer that fills elements gets the page";
        list = GetDlgItem(elements, kElementsList);
        for (int added = 1; added <= 2; ++added) {
            runtest::PressButton(elements, kElementsAdd);
            HWND chooser = runtest::WaitForDialog(program, L"Render Elements");
            ASSERT_TRUE(chooser != nullptr) << program.Transcript();
            SendTimeout(GetDlgItem(chooser, kClassChooserList), LB_SETCURSEL, 0, 0);
            runtest::PressButton(chooser, IDOK);
            ASSERT_TRUE(runtest::WaitUntil([&] { return Rows() == added; }));
            ASSERT_TRUE(runtest::WaitForPostedHandled(program));
            if (added == 1)
                SendTimeout(GetDlgItem(elements, kElementName), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Alpha"));
        }
        ASSERT_TRUE(Click(kElementEnable, BST_UNCHECKED));

        HWND common = PageWithControl(dialog, kFilesButton);
        ASSERT_TRUE(common != nullptr);
        runtest::PressButton(common, kFilesButton);
        ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Render Output File", shot));
        ASSERT_TRUE(runtest::Settle(common));
    }

    // Clicks a check box of the page; false unless it then shows `state`.
    bool Click(int id, LRESULT state)
    {
        runtest::ClickButton(elements, id);
        return runtest::WaitUntil([&] { return SendTimeout(GetDlgItem(elements, id), BM_GETCHECK, 0, 0) == state; });
    }

    // A render is over once the queue behind its button is handled: the
    // render takes only input and its own windows' messages meanwhile.
    // Once the output exists, the render asks first whether to replace it.
    bool Render()
    {
        const bool asks = runtest::FileExists(shot);
        runtest::PressButton(dialog, kRenderButton);
        if (asks) {
            HWND replace = runtest::WaitForDialog(program, L"File Exists");
            if (!replace)
                return false;
            runtest::PressButton(replace, IDYES);
            if (!runtest::WaitUntil([&] { return !IsWindow(replace); }))
                return false;
        }
        return runtest::WaitForPostedHandled(program);
    }

    LRESULT Rows() const { return SendTimeout(list, LVM_GETITEMCOUNT, 0, 0); }

    // The shown window of an element's image.
    HWND ElementWindow(const wchar_t* name) const
    {
        return runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFrameBuffer", name);
    }

    void Close()
    {
        runtest::PressButton(dialog, IDCANCEL);
        ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
        PostMessageW(window, WM_CLOSE, 0, 0);
        if (HWND question = runtest::WaitForDialog(program, L"lumo", 5000))
            runtest::PressButton(question, IDNO);
        EXPECT_EQ(0, program.Wait()) << program.Transcript();
    }

    lumotest::TempDir dir;
    runtest::HostFolder host;
    ProgramCopy program;
    const std::wstring shot = host.File(L"shot.png");
    const std::wstring alpha = host.File(L"shot_Alpha.png");
    const std::wstring other = host.File(L"shot_TestElement.png");
    HWND window = nullptr;
    HWND dialog = nullptr;
    HWND elements = nullptr;
    HWND list = nullptr;
};

// The elements page's switches as a user works them: a render writes
// Alpha's file beside the output and not the switched-off element's, and
// shows Alpha's image in a window of its own, again at the next render once
// the user closed it.  With Display Elements off the render shows no such
// window; with Elements Active off it writes no element file.
TEST_F(RenderRun, TheElementsPagesSwitchesDecideWhatTheRenderWritesAndShows)
{
    ElementsPageRun run("lumo-elementswitch");
    ASSERT_NO_FATAL_FAILURE(run.Open());
    ASSERT_EQ(BST_CHECKED, SendTimeout(GetDlgItem(run.elements, kDisplayElements), BM_GETCHECK, 0, 0));
    ASSERT_TRUE(run.Render()) << run.program.Transcript();
    EXPECT_TRUE(runtest::FileExists(run.shot)) << run.program.Transcript();
    EXPECT_TRUE(runtest::FileExists(run.alpha)) << "the enabled element's file";
    EXPECT_FALSE(runtest::FileExists(run.other)) << "not the switched-off one's";
    HWND shown = run.ElementWindow(L"Alpha");
    EXPECT_TRUE(shown != nullptr) << "Display Elements shows the enabled element";
    EXPECT_EQ(nullptr, run.ElementWindow(L"TestElement")) << "the switched-off element is not shown";

    const auto closeShown = [&] {
        if (!shown)
            return true;
        PostMessageW(shown, WM_CLOSE, 0, 0);
        return runtest::WaitUntil([&] { return !IsWindow(shown); });
    };
    ASSERT_TRUE(closeShown());
    ASSERT_TRUE(run.Render()) << run.program.Transcript();
    shown = run.ElementWindow(L"Alpha");
    EXPECT_TRUE(shown != nullptr) << "shown again after the user closed it";
    ASSERT_TRUE(closeShown());

    ASSERT_TRUE(run.Click(kDisplayElements, BST_UNCHECKED));
    ASSERT_TRUE(DeleteFileW(run.alpha.c_str()));
    ASSERT_TRUE(run.Render()) << run.program.Transcript();
    EXPECT_TRUE(runtest::FileExists(run.alpha)) << "still written";
    EXPECT_EQ(nullptr, run.ElementWindow(L"Alpha")) << "but not shown";

    ASSERT_TRUE(run.Click(kElementsActive, BST_UNCHECKED));
    ASSERT_TRUE(DeleteFileW(run.alpha.c_str()));
    ASSERT_TRUE(run.Render()) << run.program.Transcript();
    EXPECT_FALSE(runtest::FileExists(run.alpha)) << "inactive elements write nothing";
    run.Close();
}

// The elements page's Delete and Merge as a user works them: saved, both
// elements are taken away (the Delete button, then the Delete key in the
// list) and Merge... takes them back from the saved scene through the real
// file and pick dialogs, as they were: the next render writes Alpha's file
// alone again, and with the workspace's Save box on ends by running the
// workspace script (the test's own, which names a path).
TEST_F(RenderRun, TheElementsPageDeletesElementsAndMergesThemBackFromASavedScene)
{
    ElementsPageRun run("lumo-elementmerge");
    ASSERT_TRUE(CreateDirectoryW(run.program.File(L"MacroScripts").c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(lumotest::WriteFileBytes(run.program.File(L"MacroScripts\\workspace.ks"),
                                         "macroscript PyrelOutput category:\"File\"\n"
                                         "renderElementMgr.SetPyrelOutputPath(\"composited.pws\")\n"));
    ASSERT_NO_FATAL_FAILURE(run.Open());

    const std::wstring scene = run.dir.File(L"fixture.lumo");
    const ULONGLONG before = runtest::WriteTime(scene);
    PostMessageW(run.window, WM_COMMAND, runids::kFileSaveCommand, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; })) << run.program.Transcript();
    runtest::PressButton(run.elements, kElementsDelete);
    ASSERT_TRUE(runtest::WaitUntil([&] { return run.Rows() == 1; }));
    HWND deleteButton = GetDlgItem(run.elements, kElementsDelete);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindowEnabled(deleteButton); })) << "nothing is selected";
    // A click on the first row, just below the column titles, gives the
    // list the row and the focus; the Delete key then goes to the list.
    // Another program starting beside the test may take the focus away
    // before the key comes: the user clicks again.
    RECT titles{};
    GetClientRect(reinterpret_cast<HWND>(SendTimeout(run.list, LVM_GETHEADER, 0, 0)), &titles);
    const LPARAM firstRow = MAKELPARAM(20, titles.bottom + 5);
    const DWORD thread = GetWindowThreadProcessId(run.list, nullptr);
    const auto focused = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) && info.hwndFocus == run.list;
    };
    EXPECT_TRUE(runtest::WaitUntil([&] {
        PostMessageW(run.list, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
        PostMessageW(run.list, WM_LBUTTONUP, 0, firstRow);
        if (!runtest::WaitUntil([&] { return IsWindowEnabled(deleteButton) && focused(); }, 2000))
            return false;
        PostMessageW(run.list, WM_KEYDOWN, VK_DELETE, 0);
        return runtest::WaitUntil([&] { return run.Rows() == 0; }, 2000);
    }));
    ASSERT_EQ(0, run.Rows());

    runtest::PressButton(run.elements, kElementsMerge);
    ASSERT_TRUE(runtest::ChooseInFileDialog(run.program, L"Merge Render Elements", scene)) << run.program.Transcript();
    HWND pick = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        pick = runtest::WaitForDialog(run.program, L"Merge Render Elements", 1000);
        return pick && GetDlgItem(pick, kMergePickList);
    })) << run.program.Transcript();
    EXPECT_EQ(2, SendTimeout(GetDlgItem(pick, kMergePickList), LB_GETCOUNT, 0, 0)) << "the saved scene's two";
    runtest::PressButton(pick, kMergePickAll);
    runtest::PressButton(pick, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return run.Rows() == 2; })) << "both merged back";

    ASSERT_TRUE(run.Click(kWorkspaceSave, BST_CHECKED));
    ASSERT_TRUE(run.Render()) << run.program.Transcript();
    EXPECT_TRUE(runtest::FileExists(run.alpha)) << "the merged Alpha is written";
    EXPECT_FALSE(runtest::FileExists(run.other)) << "the merged switched-off element is not";
    HWND path = GetDlgItem(run.elements, kPyrelPath);
    EXPECT_TRUE(runtest::WaitUntil([&] { return DialogControlText(path) == L"composited.pws"; }))
        << "the workspace script ran: " << lumotest::Narrow(DialogControlText(path).c_str());
    run.Close();
}

bool SameBytes(const std::wstring& first, const std::wstring& second)
{
    FILE* a = _wfopen(first.c_str(), L"rb");
    FILE* b = _wfopen(second.c_str(), L"rb");
    bool same = a && b;
    char left[4096];
    char right[4096];
    while (same) {
        const size_t got = fread(left, 1, sizeof left, a);
        same = fread(right, 1, sizeof right, b) == got && std::memcmp(left, right, got) == 0;
        if (got < sizeof left)
            break;
    }
    if (a)
        fclose(a);
    if (b)
        fclose(b);
    return same;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Rendering > Make Preview... writes the active viewport's frames of the
// animation (every 25th, each written 25 times) into the preview movie at
// half the output size, then asks the scene's sound object (the test
// sound) once to add its sound for the frames' ticks; Rendering > Rename
// Preview... copies it to a name chosen in the real save dialog.  ffprobe
// sees one 320 x 240 video stream with a frame for each frame of the
// range.  A second preview stopped by Escape leaves a shorter movie and
// never asks for the sound.
TEST_F(RenderRun, MakePreviewWritesTheViewportsMovieAsksForTheScenesSoundAndRenamePreviewCopiesIt)
{
    runtest::HostFolder host("lumo-preview");
    ASSERT_TRUE(SetUpPreviews());
    const std::wstring soundLog = m_dir.File(L"sound.txt");
    HWND window = Start(L"TestPlugins.dlo DefaultRenderer.dlo FixtureScene.gup",
                        L"LUMO_FIXTURE_SOUND=1\nLUMO_TESTSOUND_LOG=" + soundLog);
    ASSERT_TRUE(window != nullptr);

    HWND settings = OpenDialog(window, kMakePreviewCommand, L"Make Preview");
    ASSERT_TRUE(settings != nullptr);
    HWND nth = GetDlgItem(settings, kPreviewNthEdit);
    // Typed into the spinner's edit; Enter hands it to the spinner.
    SendTimeout(nth, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::to_wstring(kPreviewNth).c_str()));
    PostMessageW(nth, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(runtest::Settle(nth));
    runtest::PressButton(settings, IDOK);
    const std::wstring movie = m_program.File(L"previews\\_scene.avi");
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(settings) && runtest::FileExists(movie); }))
        << m_program.Transcript();
    // The movie is complete once the viewports are laid out as before: the
    // preview shows one viewport at the preview's size while it runs.
    const auto previewEnded = [&] {
        return runtest::WaitUntil([&] {
            RECT client = {};
            HWND viewport = runtest::FirstShownViewport(window);
            return viewport && GetClientRect(viewport, &client) &&
                   (client.right != kPreviewWidth || client.bottom != kPreviewHeight);
        });
    };
    ASSERT_TRUE(previewEnded());

    PostMessageW(window, WM_COMMAND, kRenamePreviewCommand, 0);
    const std::wstring copy = host.File(L"copy.avi");
    ASSERT_TRUE(runtest::ChooseInFileDialog(m_program, L"Save Preview As", host.File(L"copy")))
        << m_program.Transcript();
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(copy); })) << m_program.Transcript();
    EXPECT_TRUE(SameBytes(movie, copy)) << "a byte-for-byte copy, \".avi\" appended";
    // Frames 0 to 100 at 160 ticks a frame.
    EXPECT_EQ("sound 0 16000\n", lumotest::ReadFileBytes(soundLog)) << "asked once, after the frames";

    // Escape reaches the progress window's input once the job has begun:
    // posted behind OK, it is the first thing the frame loop finds.
    settings = OpenDialog(window, kMakePreviewCommand, L"Make Preview");
    ASSERT_TRUE(settings != nullptr);
    HWND eatInput = FindWindowExW(window, nullptr, L"EatInput", nullptr);
    ASSERT_TRUE(eatInput != nullptr);
    runtest::PressButton(settings, IDOK);
    PostMessageW(eatInput, WM_CHAR, VK_ESCAPE, 0);
    HWND stop = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        stop = runtest::WaitForDialog(m_program, L"Make Preview", 1000);
        return stop && GetDlgItem(stop, kStopPreviewNoPlayButton);
    })) << m_program.Transcript();
    runtest::PressButton(stop, kStopPreviewNoPlayButton);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(stop); }));
    ASSERT_TRUE(previewEnded());
    EXPECT_EQ("sound 0 16000\n", lumotest::ReadFileBytes(soundLog)) << "a stopped preview does not ask";

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND question = runtest::WaitForDialog(m_program, L"lumo", 5000))
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();

    ASSERT_TRUE(CopyFileW(movie.c_str(), host.File(L"stopped.avi").c_str(), FALSE));
    const auto probe = [&](const char* file) {
        const std::string probed = host.Unix("probe.txt");
        if (!RunLinuxShell("ffprobe -v error -count_frames -show_entries "
                           "stream=codec_type,width,height,nb_read_frames -of csv=p=0 " +
                           host.Unix(file) + " > " + probed + " 2>&1"))
            return std::string("ffprobe did not run");
        return Trimmed(lumotest::ReadFileBytes(host.File(L"probe.txt")));
    };
    // The movie library under Wine takes no new stream once frames are on
    // disk, so the test sound's stream is refused there: only the frames
    // are checked.
    EXPECT_EQ("video,320,240,101", probe("copy.avi"));
    EXPECT_EQ("video,320,240,25", probe("stopped.avi")) << "the first drawn frame, written 25 times";
}

// Rendering > Make Preview... with its multi-pass option over the view
// through the fixture's camera, whose effect takes three passes (pass p
// at frame p): each frame of the preview (every 50th) is shown through the
// camera's passes, asked for at that frame, and the movie's frames, read
// back by ffmpeg, show the same picture as a preview without the option
// (the scene stands still over the passes' frames, so their mean is the
// view itself).
TEST_F(RenderRun, MakePreviewsMultiPassOptionShowsEachFrameThroughTheCamerasPasses)
{
    constexpr int kMultiPassOption = 1358;
    runtest::HostFolder host("lumo-multipass");
    ASSERT_TRUE(SetUpPreviews());
    const std::wstring passes = m_dir.File(L"passes.txt");
    HWND window = Start(L"TestPlugins.dlo DefaultRenderer.dlo FixtureScene.gup",
                        L"LUMO_FIXTURE_CAMERA=1\nLUMO_TESTCAMERA_PASSES=3\nLUMO_TESTCAMERA_LOG=" + passes +
                            L"\nLUMO_FIXTURE_SCREEN=" + m_dir.File(L"report.txt"));
    ASSERT_TRUE(window != nullptr);
    ASSERT_TRUE(probe::WaitForFixtureStarted(window) != nullptr) << "the camera is made and looked through";

    const std::wstring movie = m_program.File(L"previews\\_scene.avi");
    const auto makePreview = [&](bool multiPass, const wchar_t* keptAs) {
        HWND settings = OpenDialog(window, kMakePreviewCommand, L"Make Preview");
        ASSERT_TRUE(settings != nullptr);
        HWND option = GetDlgItem(settings, kMultiPassOption);
        ASSERT_TRUE(option != nullptr);
        const LRESULT wanted = multiPass ? BST_CHECKED : BST_UNCHECKED;
        if (SendTimeout(option, BM_GETCHECK, 0, 0) != wanted)
            runtest::ClickButton(settings, kMultiPassOption);
        ASSERT_TRUE(runtest::WaitUntil([&] { return SendTimeout(option, BM_GETCHECK, 0, 0) == wanted; }));
        HWND nth = GetDlgItem(settings, kPreviewNthEdit);
        SendTimeout(nth, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"50"));
        PostMessageW(nth, WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(runtest::Settle(nth));
        runtest::PressButton(settings, IDOK);
        ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(settings) && runtest::FileExists(movie); }))
            << m_program.Transcript();
        // Complete once the viewports are laid out as before.
        ASSERT_TRUE(runtest::WaitUntil([&] {
            RECT client = {};
            HWND viewport = runtest::FirstShownViewport(window);
            return viewport && GetClientRect(viewport, &client) &&
                   (client.right != kPreviewWidth || client.bottom != kPreviewHeight);
        }));
        ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
        ASSERT_TRUE(CopyFileW(movie.c_str(), host.File(keptAs).c_str(), FALSE));
        ASSERT_TRUE(DeleteFileW(movie.c_str()));
    };
    makePreview(true, L"multipass.avi");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("pass 0 frame 0\npass 1 frame 0\npass 2 frame 0\n"
              "pass 0 frame 50\npass 1 frame 50\npass 2 frame 50\n"
              "pass 0 frame 100\npass 1 frame 100\npass 2 frame 100\n",
              lumotest::ReadFileBytes(passes));
    makePreview(false, L"plain.avi");
    ASSERT_FALSE(HasFatalFailure());
    const std::string asked = lumotest::ReadFileBytes(passes);
    EXPECT_EQ(9, std::count(asked.begin(), asked.end(), '\n')) << "without the option no pass is asked for";

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND question = runtest::WaitForDialog(m_program, L"lumo", 5000))
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();

    // Frame 50 of each movie, and the count of pixels that differ.
    ASSERT_TRUE(RunLinuxShell("cd " + host.Unix("") +
                              " && for m in multipass plain; do ffmpeg -v error -i $m.avi -vf 'select=eq(n\\,50)' "
                              "-frames:v 1 -y $m.png; done; compare -metric AE multipass.png plain.png null: > "
                              "differ.txt 2>&1; identify -format '%w %h\\n' multipass.png > size.txt 2>&1"));
    EXPECT_EQ("320 240\n", lumotest::ReadFileBytes(host.File(L"size.txt")));
    EXPECT_EQ("0", Trimmed(lumotest::ReadFileBytes(host.File(L"differ.txt")))) << "the passes' mean is the view itself";
}

// The radiosity window, which a script opens: its drop-down offers the test
// radiosity after the none entry; choosing it shows the plug-in's own page
// and turns its on/off box on, choosing none takes both away, and Undo
// brings the plug-in back.  Closing the window keeps its place in the ini.
TEST_F(RenderRun, TheRadiosityWindowChoosesTheTestRadiosityAndUndoBringsItBack)
{
    ASSERT_TRUE(CreateDirectoryW(m_program.File(L"scripts").c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(CreateDirectoryW(m_program.File(L"scripts\\autorun").c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(
        lumotest::WriteFileBytes(m_program.File(L"scripts\\autorun\\radiosity.ks"), "SceneRadiosity.showPanel()\n"));
    HWND window = Start();
    ASSERT_TRUE(window != nullptr);

    HWND panel = runtest::WaitForDialog(m_program, L"Radiosity");
    ASSERT_TRUE(panel != nullptr) << m_program.Transcript();
    HWND page = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (page = PageWithControl(panel, kRadiosityClasses)) != nullptr; }));
    HWND classes = GetDlgItem(page, kRadiosityClasses);
    ASSERT_EQ(2, SendTimeout(classes, CB_GETCOUNT, 0, 0)) << "none and the test radiosity";
    wchar_t entry[64] = {};
    SendTimeout(classes, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(L"Test Radiosity", entry);
    HWND active = GetDlgItem(page, kRadiosityActive);
    EXPECT_FALSE(IsWindowEnabled(active));

    const auto choose = [&](int line) {
        SendTimeout(classes, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(kRadiosityClasses, CBN_SELCHANGE), reinterpret_cast<LPARAM>(classes));
    };
    const auto pluginPageShown = [&] { return PageWithControl(panel, kTestRadiosityLabel) != nullptr; };
    choose(1);
    ASSERT_TRUE(runtest::WaitUntil([&] { return pluginPageShown() && IsWindowEnabled(active); }))
        << "the test radiosity's page and its on/off box";
    EXPECT_EQ(BST_CHECKED, SendTimeout(active, BM_GETCHECK, 0, 0));
    choose(0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !pluginPageShown() && !IsWindowEnabled(active); }));
    PostMessageW(window, WM_COMMAND, kUndoChoiceCommand, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return pluginPageShown() && SendTimeout(classes, CB_GETCURSEL, 0, 0) == 1; }))
        << "Undo gives the scene its radiosity back, and the window shows it";

    PostMessageW(panel, WM_CLOSE, 0, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(panel); }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(m_program, L"lumo");
    ASSERT_TRUE(question != nullptr) << "choosing a radiosity changes the scene";
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
    wchar_t place[64] = {};
    GetPrivateProfileStringW(L"RadiosityDialogPosition", L"Dimension", L"", place, 64,
                             m_program.File(L"lumo.ini").c_str());
    EXPECT_STRNE(L"", place) << "the window's place is kept";
}

} // namespace
