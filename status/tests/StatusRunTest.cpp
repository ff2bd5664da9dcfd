// The status panel in the real program: a private copy opens the fixture
// scene; its panel holds the two rows, the prompt line shows the prompt of
// the mode in force and follows a mode change, the grid field the active
// viewport's grid spacing, and Select All shows the count of the selection
// in the selection field.  A plug-in's job and a render in progress mode
// show the progress bar and a Cancel button over the main window; pressing
// it ends the job as cancelled.  File Reset
// deletes the named selection sets.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/FullDisk.h>
#include <testsupport/RunSupport.h>

#include "StatusRunWindows.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kStatusRunSelectAll = 40021;
constexpr int kStatusRunProperties = 40022;
constexpr int kStatusRunPropVertices = 1180;
constexpr int kStatusRunPropExtraLabel = 1640;
constexpr int kStatusRunPropExtraValue = 1386;
constexpr int kStatusRunSceneInfo = 40047;
constexpr int kStatusRunDisplayFloater = 40265;
constexpr int kStatusRunStrokeDefine = 1029;
constexpr int kStatusRunStrokeCommands = 1047;
constexpr int kStatusRunStrokeReview = 1617;
constexpr int kStatusRunReviewList = 1618;
constexpr int kStatusRunReviewByName = 1041;
constexpr int kStatusRunReviewChange = 1010;
constexpr int kStatusRunReviewCommand = 1051;
constexpr int kStatusRunViewportsPage = 5;
constexpr int kStatusRunMiddleStrokeRadio = 1232;
constexpr int kStatusRunFloaterTabs = 1220;
constexpr int kStatusRunFloaterHideSelected = 1213;
constexpr int kStatusRunFloaterDisplayAsBox = 1379;
constexpr int kStatusRunInfoSave = 3;
constexpr int kStatusRunInfoPlugins = 1286;
constexpr int kStatusRunPluginList = 1104;
constexpr int kStatusRunPluginDetails = 1324;
constexpr int kStatusRunInfoComments = 1066;
constexpr int kStatusRunInfoObjects = 1307;
constexpr int kStatusRunInfoShapes = 1308;
constexpr int kStatusRunInfoCameras = 1310;
constexpr int kStatusRunInfoTotal = 1313;
constexpr int kStatusRunInfoList = 1318;
constexpr int kStatusRunPropName = 1178;
constexpr int kStatusRunTaskName = 1054;
constexpr int kStatusRunPropHide = 1643;
constexpr int kStatusRunLinkMode = 50010;
constexpr int kStatusRunGridField = 6;
constexpr int kStatusRunPromptField = 7;
constexpr int kStatusRunSelectionField = 19;
constexpr int kStatusRunTimeTagField = 25;
constexpr int kStatusRunAddTimeTag = 41005;
constexpr int kStatusRunTagName = 1597;
constexpr int kStatusRunEditTimeTag = 41006;
constexpr int kStatusRunMoveMode = 50001;
constexpr int kStatusRunUndo = 40015;
constexpr int kStatusRunSave = 40006;
constexpr int kStatusRunTypeInX = 1;
constexpr int kStatusRunSpinnerX = 26;

constexpr int kStatusRunRender = 50031;
constexpr int kStatusRunCancelButton = 2;
constexpr int kStatusRunHold = 40087;
constexpr int kStatusRunReset = 40005;
constexpr int kStatusRunEditNamedSelections = 40092;
constexpr int kStatusRunNamedSetList = 1104;
constexpr UINT kStatusRunFixtureFieldMessage = WM_APP + 22;

// Each node's world X from a scene report's "tm=" (the translation is the
// tenth of the twelve numbers).
std::vector<float> StatusRunNodeXs(const std::wstring& scene)
{
    std::vector<float> xs;
    const std::string report = fixture::SceneReport(scene);
    for (size_t at = report.find(" tm="); at != std::string::npos; at = report.find(" tm=", at + 1)) {
        const char* p = report.c_str() + at + 4;
        float numbers[12] = {};
        for (float& n : numbers) {
            char* end = nullptr;
            n = strtof(p, &end);
            p = end;
            while (*p == ',' || *p == ' ')
                ++p;
        }
        xs.push_back(numbers[9]);
    }
    return xs;
}

bool StatusRunSave(HWND main, const std::wstring& scene)
{
    const ULONGLONG before = runtest::WriteTime(scene);
    Sleep(1100); // a later write time than the file's
    PostMessageW(main, WM_COMMAND, kStatusRunSave, 0);
    return runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; });
}

// The text of the field with `id` in either row.
std::string StatusRunFieldText(HWND panel, int id)
{
    for (HWND row : StatusRunChildrenOfClass(panel, "CustToolbar")) {
        if (HWND field = GetDlgItem(row, id)) {
            char text[256] = {};
            GetWindowTextA(field, text, sizeof text);
            return text;
        }
    }
    return "(no field)";
}

// Each case runs a private copy of the program on its own copy of the
// fixture scene.
class StatusRun : public testing::Test {
  protected:
    enum class Wait { Created, Shown };

    // Copies the fixture scene into the case's folder as `name`; false,
    // with the failure added, when it cannot.
    bool CopyScene(const wchar_t* name)
    {
        std::string error;
        m_scene = fixture::CopyScene(m_dir.Path(), name, &error);
        EXPECT_FALSE(m_scene.empty()) << error;
        return !m_scene.empty();
    }
    // Gives the copy the plug-ins and starts it on the scene with the modal
    // answers and the extra environment lines; its main window once made
    // (shown, with Wait::Shown: start-up has ended and posted commands queue
    // behind it), or null with the failure added.
    HWND Start(const std::wstring& plugins, const std::wstring& answers, const std::wstring& environment = L"",
               Wait wait = Wait::Created)
    {
        m_program.AddPlugins(L"plugins", plugins);
        if (!m_program.Start(L"\"" + m_scene + L"\"", answers, environment)) {
            ADD_FAILURE() << "the copy did not start";
            return nullptr;
        }
        HWND main = wait == Wait::Shown ? probe::WaitForShownMainWindow(m_program) : m_program.WaitForMainWindow();
        EXPECT_TRUE(main != nullptr) << m_program.Transcript();
        return main;
    }
    // The main window's one status panel, or null with the failure added.
    static HWND WaitForStatusPanel(HWND main)
    {
        HWND panel = nullptr;
        EXPECT_TRUE(runtest::WaitUntil([&] {
            const std::vector<HWND> panels = StatusRunChildrenOfClass(main, "StatusPanel");
            panel = panels.size() == 1 ? panels[0] : nullptr;
            return panel != nullptr;
        }));
        return panel;
    }

    lumotest::TempDir m_dir;
    ProgramCopy m_program{m_dir};
    std::wstring m_scene;
};

// The cases that move the display's one pointer run while nothing else does.
class StatusPointerRun : public StatusRun {};

TEST_F(StatusRun, ThePanelShowsTheModesPromptAndTheSelection)
{
    ASSERT_TRUE(CopyScene(L"status.lumo"));
    HWND main = Start(fixture::kPlugins, L"NO");
    ASSERT_TRUE(main != nullptr);
    HWND panel = WaitForStatusPanel(main);
    ASSERT_TRUE(panel != nullptr);
    EXPECT_EQ(GetParent(panel), main);
    EXPECT_TRUE(runtest::WaitUntil([&] { return StatusRunChildrenOfClass(panel, "CustToolbar").size() == 2u; }));
    // The main layout gives it the strip under the viewports.
    RECT place{};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        GetWindowRect(panel, &place);
        return place.right - place.left > 400 && IsWindowVisible(panel);
    }));

    std::string first;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        first = StatusRunFieldText(panel, kStatusRunPromptField);
        return !first.empty() && first != "(no field)";
    })) << first;
    PostMessageW(main, WM_COMMAND, kStatusRunLinkMode, 0);
    std::string linking;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        linking = StatusRunFieldText(panel, kStatusRunPromptField);
        return !linking.empty() && linking != first;
    })) << first;

    // The grid field shows the spacing the active viewport's grid was
    // drawn with.
    std::string grid;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        grid = StatusRunFieldText(panel, kStatusRunGridField);
        return grid.find(" = ") != std::string::npos;
    })) << grid;

    PostMessageW(main, WM_COMMAND, kStatusRunSelectAll, 0);
    std::string selection;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        selection = StatusRunFieldText(panel, kStatusRunSelectionField);
        return selection.find('5') != std::string::npos;
    })) << selection;
    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
}

TEST_F(StatusRun, CancelOnTheProgressWindowEndsAPluginsJob)
{
    ASSERT_TRUE(CopyScene(L"progress.lumo"));
    const std::wstring report = m_dir.File(L"progress.txt");
    HWND main = Start(fixture::kReportPlugins, L"NO", L"LUMO_FIXTURE_PROGRESS=" + report);
    ASSERT_TRUE(main != nullptr);
    HWND eater = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        const std::vector<HWND> found = StatusRunChildrenOfClass(main, "EatInput");
        eater = found.size() == 1 && IsWindowVisible(found[0]) ? found[0] : nullptr;
        return eater != nullptr;
    }));
    HWND cancel = GetDlgItem(eater, 2);
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(IsWindowVisible(cancel));
    wchar_t caption[32] = {};
    GetWindowTextW(cancel, caption, 32);
    EXPECT_STREQ(L"Cancel", caption);
    const std::vector<HWND> panels = StatusRunChildrenOfClass(main, "StatusPanel");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(StatusRunChildrenOfClass(panels[0], "msctls_progress32").size(), 1u);
    EXPECT_FALSE(runtest::FileExists(report)) << "the job runs until cancelled";

    PostMessageW(cancel, BM_CLICK, 0, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(report); }));
    EXPECT_EQ(lumotest::ReadFileBytes(report), "cancelled=1\n");
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindowVisible(eater); })) << "progress ended";
    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
}

// The number of named selection sets Edit Named Selections lists (its
// scripted answer keeps it open for the test), or -1.
LRESULT StatusRunNamedSetCount(const ProgramCopy& program, HWND main)
{
    PostMessageW(main, WM_COMMAND, kStatusRunEditNamedSelections, 0);
    HWND dialog = runtest::WaitForDialog(program, L"Edit Named Selections");
    if (!dialog)
        return -1;
    runtest::KeepDialogDriven driven(dialog);
    const LRESULT count = SendDlgItemMessageW(dialog, kStatusRunNamedSetList, LB_GETCOUNT, 0, 0);
    runtest::PressButton(dialog, IDCANCEL);
    runtest::WaitUntil([dialog] { return !IsWindow(dialog); });
    return count;
}

// File Reset, answered through the modal seam, empties the scene's named
// selection sets: Edit Named Selections lists the set made before the
// reset and none after, the scene held after the reset opens with none,
// and the program closes cleanly.
TEST_F(StatusRun, FileResetDeletesTheNamedSelectionSets)
{
    ASSERT_TRUE(CopyScene(L"sets.lumo"));
    const std::wstring held = m_dir.File(L"held.lumo");
    {
        lumotest::TempDir copyDir;
        ProgramCopy program(copyDir);
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        // Edit Named Selections is left open for the test (a command it
        // ignores); no save before the reset, whose own dialog takes OK.
        ASSERT_TRUE(program.Start(L"\"" + m_scene + L"\"", L"0,NO,OK,0,NO", L"LUMO_FIXTURE_NAMED_SET=Reset Boxes"));
        // Shown: start-up has ended and the File menu takes Reset.
        HWND main = probe::WaitForShownMainWindow(program);
        ASSERT_TRUE(main != nullptr) << program.Transcript();
        ASSERT_TRUE(runtest::WaitForCaption(main, L"sets.lumo")) << program.Transcript();
        HWND field = nullptr;
        ASSERT_TRUE(runtest::WaitUntil([&] {
            field = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureFieldWindow", nullptr, false);
            return field != nullptr;
        }));
        PostMessageW(main, WM_COMMAND, kStatusRunSelectAll, 0);
        PostMessageW(field, kStatusRunFixtureFieldMessage, 0, 0); // the name entered in the field
        EXPECT_EQ(1, StatusRunNamedSetCount(program, main)) << program.Transcript();
        PostMessageW(main, WM_COMMAND, kStatusRunReset, 0);
        // Hold once the reset has ended (the caption no longer names the
        // file): posted at once, it would run inside the reset's questions.
        ASSERT_TRUE(runtest::WaitUntil([&] {
            wchar_t caption[MAX_PATH] = {};
            GetWindowTextW(main, caption, MAX_PATH);
            return caption[0] && !wcsstr(caption, L"sets.lumo");
        })) << program.Transcript();
        PostMessageW(main, WM_COMMAND, kStatusRunHold, 0);
        const std::wstring hold = program.File(L"autoback\\hold.lumo");
        ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(hold); })) << program.Transcript();
        EXPECT_EQ(0, StatusRunNamedSetCount(program, main)) << program.Transcript();
        EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
        ASSERT_TRUE(CopyFileW(hold.c_str(), held.c_str(), FALSE));
    }
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(program.Start(L"\"" + held + L"\"", L"0,NO"));
    HWND main = program.WaitForMainWindow();
    ASSERT_TRUE(main != nullptr) << program.Transcript();
    ASSERT_TRUE(runtest::WaitForCaption(main, L"held.lumo")) << program.Transcript();
    EXPECT_EQ(0, StatusRunNamedSetCount(program, main)) << program.Transcript();
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

// A render shows its progress in the status panel: the bar and Cancel over
// the main window (the test renderer renders until it is stopped); Cancel
// stops the render and the panel goes back to its prompt layout.
TEST_F(StatusRun, ARenderShowsItsProgressAndCancelStopsIt)
{
    ASSERT_TRUE(CopyScene(L"render.lumo"));
    HWND main = Start(L"TestPlugins.dlo TestRenderer.dlo", L"NO", L"LUMO_TESTRENDERER_UNTIL_STOPPED=1");
    ASSERT_TRUE(main != nullptr);
    ASSERT_TRUE(runtest::WaitForCaption(main, L"render.lumo")) << m_program.Transcript();
    PostMessageW(main, WM_COMMAND, kStatusRunRender, 0);

    HWND eater = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        const std::vector<HWND> found = StatusRunChildrenOfClass(main, "EatInput");
        eater = found.size() == 1 && IsWindowVisible(found[0]) ? found[0] : nullptr;
        return eater != nullptr;
    })) << m_program.Transcript();
    HWND cancel = GetDlgItem(eater, kStatusRunCancelButton);
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(IsWindowVisible(cancel));
    const std::vector<HWND> panels = StatusRunChildrenOfClass(main, "StatusPanel");
    ASSERT_EQ(panels.size(), 1u);
    const std::vector<HWND> bars = StatusRunChildrenOfClass(panels[0], "msctls_progress32");
    ASSERT_EQ(bars.size(), 1u);
    // The frame is drawn: the bar stands at 100 while the render goes on.
    EXPECT_TRUE(runtest::WaitUntil([&] {
        DWORD_PTR position = 0;
        SendMessageTimeoutW(bars[0], PBM_GETPOS, 0, 0, SMTO_NORMAL, 5000, &position);
        return IsWindowVisible(bars[0]) && position == 100;
    }));

    PostMessageW(cancel, BM_CLICK, 0, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindowVisible(eater) && !IsWindowVisible(bars[0]); }))
        << "the render stopped and progress ended";
    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
}

// The time-tag field's Add command opens the dialog; the tag made at the
// current time then names the field, and a save and open keep it.
TEST_F(StatusRun, AnAddedTimeTagNamesTheFieldAndAnEditedNameOpensAgainFromTheFile)
{
    ASSERT_TRUE(CopyScene(L"tags.lumo"));
    m_program.LeaveQuestionsUnscripted();
    HWND main = Start(fixture::kPlugins, L"NO");
    ASSERT_TRUE(main != nullptr);
    HWND panel = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        const std::vector<HWND> panels = StatusRunChildrenOfClass(main, "StatusPanel");
        panel = panels.size() == 1 ? panels[0] : nullptr;
        return panel && StatusRunFieldText(panel, kStatusRunTimeTagField) != "(no field)";
    }));
    const std::string empty = StatusRunFieldText(panel, kStatusRunTimeTagField);
    EXPECT_FALSE(empty.empty());

    PostMessageA(panel, WM_COMMAND, kStatusRunAddTimeTag, 0);
    HWND dialog = runtest::WaitForDialog(m_program, L"Add Time Tag");
    ASSERT_TRUE(dialog);
    SetDlgItemTextA(dialog, kStatusRunTagName, "Impact");
    runtest::PressButton(dialog, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] { return StatusRunFieldText(panel, kStatusRunTimeTagField) == "Impact"; }))
        << StatusRunFieldText(panel, kStatusRunTimeTagField);

    // The Edit dialog opens on the tag at the current time; a new name
    // shows once it closes, and the scene file keeps it.
    PostMessageA(panel, WM_COMMAND, kStatusRunEditTimeTag, 0);
    HWND edit = runtest::WaitForDialog(m_program, L"Edit Time Tag");
    ASSERT_TRUE(edit);
    char shown[64] = {};
    GetDlgItemTextA(edit, kStatusRunTagName, shown, sizeof shown);
    EXPECT_STREQ(shown, "Impact");
    SetDlgItemTextA(edit, kStatusRunTagName, "Hit");
    runtest::PressButton(edit, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] { return StatusRunFieldText(panel, kStatusRunTimeTagField) == "Hit"; }))
        << StatusRunFieldText(panel, kStatusRunTimeTagField);
    ASSERT_TRUE(StatusRunSave(main, m_scene));
    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();

    ProgramCopy reopened(m_dir);
    reopened.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(reopened.Start(L"\"" + m_scene + L"\"", L"NO"));
    HWND again = reopened.WaitForMainWindow();
    ASSERT_TRUE(again != nullptr) << reopened.Transcript();
    EXPECT_TRUE(runtest::WaitUntil([&] {
        const std::vector<HWND> panels = StatusRunChildrenOfClass(again, "StatusPanel");
        return panels.size() == 1 && StatusRunFieldText(panels[0], kStatusRunTimeTagField) == "Hit";
    })) << "the tag came back from the file";
    EXPECT_EQ(0, runtest::CloseAndWait(reopened)) << reopened.Transcript();
}

// In move mode with the whole fixture selected the X/Y/Z fields are blank;
// typing 10 into X moves every node (children with their parents) to world
// X 10 as one undo step.
TEST_F(StatusRun, TypingIntoTheTypeInMovesTheSelectionAsOneUndoStep)
{
    ASSERT_TRUE(CopyScene(L"typein.lumo"));
    const std::vector<float> before = StatusRunNodeXs(m_scene);
    ASSERT_EQ(before.size(), std::size(fixture::kNodeNames));
    HWND main = Start(fixture::kPlugins, L"NO");
    ASSERT_TRUE(main != nullptr);
    ASSERT_TRUE(runtest::WaitUntil([&] {
        wchar_t caption[MAX_PATH] = {};
        GetWindowTextW(main, caption, MAX_PATH);
        return wcsstr(caption, L"typein.lumo") != nullptr;
    }));
    HWND row = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        for (HWND r : StatusRunChildrenOfClass(main, "CustToolbar")) {
            if (GetDlgItem(r, kStatusRunTypeInX) && GetDlgItem(r, kStatusRunSpinnerX))
                row = r;
        }
        return row != nullptr;
    }));
    HWND edit = GetDlgItem(row, kStatusRunTypeInX);
    HWND spinner = GetDlgItem(row, kStatusRunSpinnerX);
    PostMessageW(main, WM_COMMAND, kStatusRunSelectAll, 0);
    PostMessageW(main, WM_COMMAND, kStatusRunMoveMode, 0);
    // Several nodes in absolute mode: blank fields without their spinners.
    EXPECT_TRUE(runtest::WaitUntil([&] {
        char text[64] = {};
        GetWindowTextA(edit, text, sizeof text);
        return text[0] == '\0' && !IsWindowVisible(spinner) && IsWindowEnabled(edit);
    }));

    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("10"), SMTO_NORMAL, 60000, nullptr);
    SendMessageTimeoutA(edit, WM_KEYDOWN, VK_RETURN, 0, SMTO_NORMAL, 60000, nullptr);
    ASSERT_TRUE(StatusRunSave(main, m_scene));
    const std::vector<float> moved = StatusRunNodeXs(m_scene);
    ASSERT_EQ(moved.size(), before.size());
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_NEAR(moved[i], 10.0f, 1e-3f) << fixture::kNodeNames[i];

    PostMessageW(main, WM_COMMAND, kStatusRunUndo, 0);
    ASSERT_TRUE(StatusRunSave(main, m_scene));
    const std::vector<float> undone = StatusRunNodeXs(m_scene);
    ASSERT_EQ(undone.size(), before.size());
    for (size_t i = 0; i < undone.size(); ++i)
        EXPECT_NEAR(undone[i], before[i], 1e-3f) << fixture::kNodeNames[i];
    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
}

// Chooses the line of a single-choice list holding `part`, as a click does.
bool StatusRunChooseLine(HWND dialog, int id, const wchar_t* part)
{
    HWND list = GetDlgItem(dialog, id);
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) >= 256)
            continue;
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        if (std::wstring(text) == part) {
            SendMessageW(list, LB_SETCURSEL, i, 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            return true;
        }
    }
    return false;
}

// Every line of another process's list box, each ended by a newline.
std::string StatusRunListText(HWND dialog, int id)
{
    HWND list = GetDlgItem(dialog, id);
    std::string lines;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 512)
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines += lumotest::Narrow(text);
        lines += '\n';
    }
    return lines;
}

// A stroke-set file of one stroke that works on no objects.
// A stroke set file whose records bind each code to a command by name.
std::string StatusRunStrokeSet(const std::vector<std::pair<const char*, const char*>>& strokes)
{
    auto put = [](std::string& bytes, int32_t value) { bytes.append(reinterpret_cast<const char*>(&value), 4); };
    std::string bytes;
    put(bytes, 0); // version
    put(bytes, static_cast<int32_t>(strokes.size()));
    for (const auto& [code, command] : strokes) {
        std::string name(26, '\0');
        name.replace(0, strlen(code), code);
        bytes += name;
        put(bytes, 0); // window
        put(bytes, 0); // no objects
        std::string commandName(40, '\0');
        commandName.replace(0, strlen(command), command);
        bytes += commandName;
        put(bytes, 0); // no points
    }
    return bytes;
}

// A middle-button line across the viewport's middle from x `from` to x
// `to`, a multiple of ten pixels apart.
void StatusRunMiddleStroke(HWND viewport, int from, int to)
{
    RECT client{};
    GetClientRect(viewport, &client);
    const int y = client.bottom / 2;
    const int step = from < to ? 10 : -10;
    PostMessageW(viewport, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(from, y));
    for (int x = from; x != to + step; x += step)
        PostMessageW(viewport, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(x, y));
    PostMessageW(viewport, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(to, y + 1));
    PostMessageW(viewport, WM_MBUTTONUP, 0, MAKELPARAM(to, y + 1));
}

// With the middle button set to strokes and a set in the program's folder
// that binds "CD" to Select All, a middle-button line from left to right
// across a viewport selects the fixture's five nodes; one from right to left
// ("DC") is defined through the stroke dialogs and then runs Select None; a
// downward one ("HK") opens Stroke Preferences.  The mouse manager
// drops a gesture when its window loses the focus, as it does whenever
// another program starts: this runs while no other test does.
TEST_F(StatusPointerRun, AMiddleButtonStrokeRunsTheCommandItsSetBinds)
{
    ASSERT_TRUE(CopyScene(L"strokes.lumo"));
    ASSERT_TRUE(WritePrivateProfileStringW(L"MiddleMouseButton", L"MiddleMouseMode", L"2",
                                           m_program.File(L"lumo.ini").c_str()));
    ASSERT_TRUE(lumotest::WriteFileBytes(m_program.File(L"StrokeSet1.str"),
                                         StatusRunStrokeSet({{"CD", "Select All"}, {"HK", "Stroke Preferences..."}})));
    // Stroke Not Found, Define Stroke and Stroke Preferences stay open for
    // the test.
    HWND main = Start(fixture::kPlugins, L"0,0,0,NO", L"", Wait::Shown);
    ASSERT_TRUE(main != nullptr);
    // The scene is open: Select All then has its nodes to select.
    ASSERT_TRUE(runtest::WaitForCaption(main, L"strokes.lumo")) << m_program.Transcript();
    HWND panel = WaitForStatusPanel(main);
    ASSERT_TRUE(panel != nullptr);
    HWND viewport = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (viewport = runtest::FirstShownViewport(main)) != nullptr; }));
    RECT client{};
    GetClientRect(viewport, &client);
    auto stroke = [&](int from, int to) { StatusRunMiddleStroke(viewport, from, to); };
    const int left = 10;
    const int right = left + (client.right - 20) / 10 * 10;
    stroke(left, right);
    std::string selection;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        selection = StatusRunFieldText(panel, kStatusRunSelectionField);
        return selection.find('5') != std::string::npos;
    })) << selection
        << m_program.Transcript();

    // An unknown code: Stroke Not Found offers Define, whose command the
    // set then binds to it, in its file too; the stroke then runs it.
    stroke(right, left);
    HWND notFound = runtest::WaitForDialog(m_program, L"Stroke Not Found");
    ASSERT_TRUE(notFound != nullptr) << m_program.Transcript();
    runtest::PressButton(notFound, kStatusRunStrokeDefine);
    HWND define = runtest::WaitForDialog(m_program, L"Define Stroke");
    ASSERT_TRUE(define != nullptr) << m_program.Transcript();
    ASSERT_TRUE(StatusRunChooseLine(define, kStatusRunStrokeCommands, L"Select None"));
    runtest::PressButton(define, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        const std::string set = lumotest::ReadFileBytes(m_program.File(L"StrokeSet1.str"));
        return set.size() > 8 && set[4] == 3 && set.find("Select None") != std::string::npos;
    }));
    stroke(right, left);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        selection = StatusRunFieldText(panel, kStatusRunSelectionField);
        return selection.find('5') == std::string::npos;
    })) << selection
        << m_program.Transcript();

    const int x = client.right / 2;
    PostMessageW(viewport, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(x, 10));
    for (int y = 10; y <= client.bottom - 10; y += 10)
        PostMessageW(viewport, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(x, y));
    PostMessageW(viewport, WM_MBUTTONUP, 0, MAKELPARAM(x + 1, client.bottom - 10));
    HWND preferences = runtest::WaitForDialog(m_program, L"Stroke Preferences");
    ASSERT_TRUE(preferences != nullptr) << m_program.Transcript();
    runtest::PressButton(preferences, IDCANCEL);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(preferences); }));
    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
    EXPECT_FALSE(runtest::FileExists(m_program.File(L"StrokeSet1.prf")))
        << "preferences are written only by their dialog";
}

// A fresh copy whose middle button is set to strokes in Customize >
// Preferences: its one stroke, a middle-button line from left to right
// ("CD"), opens Review Strokes on it, listed by its command and, with
// Stroke Name, by its code.  Change opens Define Stroke without its Review
// button; the command chosen there is the stroke's in the review, whose OK
// writes the set; the same stroke then runs Select All.
TEST_F(StatusPointerRun, TheFirstStrokeOpensReviewStrokesWhoseChangeRebindsIt)
{
    ASSERT_TRUE(CopyScene(L"review.lumo"));
    const std::wstring set = m_program.File(L"StrokeSet1.str");
    ASSERT_FALSE(runtest::FileExists(set));
    // Preference Settings, Review Strokes and Define Stroke stay open for
    // the test.
    HWND main = Start(fixture::kPlugins, L"0,0,0,NO", L"", Wait::Shown);
    ASSERT_TRUE(main != nullptr);
    ASSERT_TRUE(runtest::WaitForCaption(main, L"review.lumo")) << m_program.Transcript();
    HWND preferences = runtest::OpenPreferences(m_program, main);
    ASSERT_TRUE(preferences != nullptr) << m_program.Transcript();
    ASSERT_TRUE(runtest::ShowTabPage(preferences, kStatusRunViewportsPage));
    HWND strokes = nullptr;
    ASSERT_TRUE(runtest::WaitUntil(
        [&] { return (strokes = runtest::ShownControl(preferences, kStatusRunMiddleStrokeRadio)) != nullptr; }));
    SendMessageTimeoutW(strokes, BM_CLICK, 0, 0, SMTO_NORMAL, runtest::kWaitMs, nullptr);
    runtest::PressButton(preferences, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(preferences); }));
    HWND panel = WaitForStatusPanel(main);
    ASSERT_TRUE(panel != nullptr);
    HWND viewport = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (viewport = runtest::FirstShownViewport(main)) != nullptr; }));
    RECT client{};
    GetClientRect(viewport, &client);
    const int left = 10;
    const int right = left + (client.right - 20) / 10 * 10;

    StatusRunMiddleStroke(viewport, left, right);
    HWND review = runtest::WaitForDialog(m_program, L"Review Strokes");
    ASSERT_TRUE(review != nullptr) << m_program.Transcript();
    EXPECT_EQ("Review Strokes...\n", StatusRunListText(review, kStatusRunReviewList));
    runtest::ClickButton(review, kStatusRunReviewByName);
    EXPECT_TRUE(runtest::WaitUntil([&] { return StatusRunListText(review, kStatusRunReviewList) == "CD\n"; }))
        << StatusRunListText(review, kStatusRunReviewList);

    runtest::PressButton(review, kStatusRunReviewChange);
    HWND define = runtest::WaitForDialog(m_program, L"Define Stroke");
    ASSERT_TRUE(define != nullptr) << m_program.Transcript();
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(define, kStatusRunStrokeReview)));
    ASSERT_TRUE(StatusRunChooseLine(define, kStatusRunStrokeCommands, L"Select All"));
    runtest::PressButton(define, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(define); }));
    EXPECT_TRUE(runtest::WaitUntil([&] {
        char text[64] = {};
        GetDlgItemTextA(review, kStatusRunReviewCommand, text, sizeof text);
        return std::string(text) == "\"Select All\"";
    }));
    EXPECT_FALSE(runtest::FileExists(set)) << "the review writes the set on OK";
    runtest::PressButton(review, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        const std::string bytes = lumotest::ReadFileBytes(set);
        return bytes.size() > 8 && bytes[4] == 1 && bytes.find("Select All") != std::string::npos;
    }));

    StatusRunMiddleStroke(viewport, left, right);
    std::string selection;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        selection = StatusRunFieldText(panel, kStatusRunSelectionField);
        return selection.find('5') != std::string::npos;
    })) << selection
        << m_program.Transcript();
    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
}

// The text of the name field of the command panel's Create task, empty
// when it is not there.
std::wstring StatusRunCreateTaskName(HWND main)
{
    HWND field = runtest::FindTaskControl(main, "CreateTask", kStatusRunTaskName, false);
    HWND edit = field ? FindWindowExW(field, nullptr, L"Edit", nullptr) : nullptr;
    wchar_t text[64] = {};
    SendMessageTimeoutW(edit ? edit : field, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                        runtest::kWaitMs, nullptr);
    return text;
}

// Edit > Properties on the one selected box: its OK renames the node, and
// the command panel shows the new name at once; opened again, its OK hides
// the node.
TEST_F(StatusRun, ObjectPropertiesRenamesAndHidesTheSelectedNode)
{
    ASSERT_TRUE(CopyScene(L"props.lumo"));
    const std::wstring report = m_dir.File(L"report.txt");
    // The dialog is left open for the test (a command it ignores), twice;
    // no save at the end.
    HWND main = Start(fixture::kReportPlugins, L"0,0,NO", L"LUMO_FIXTURE_CONTROL=Box01\nLUMO_FIXTURE_SCREEN=" + report,
                      Wait::Shown);
    ASSERT_TRUE(main != nullptr);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !runtest::RunningSceneReport(m_program, report).empty(); }));
    ASSERT_TRUE(runtest::WaitUntil([&] { return StatusRunCreateTaskName(main) == L"Box01"; }));
    // Opens the dialog, checks the name it shows, types `rename` (when
    // given) or clicks Hide (once unchecked), and takes OK.
    const auto session = [&](const wchar_t* name, const wchar_t* rename) {
        PostMessageW(main, WM_COMMAND, kStatusRunProperties, 0);
        HWND dialog = runtest::WaitForDialog(m_program, L"Object Properties");
        ASSERT_TRUE(dialog != nullptr) << m_program.Transcript();
        runtest::KeepDialogDriven driven(dialog);
        HWND field = nullptr;
        ASSERT_TRUE(runtest::WaitUntil(
            [&] { return (field = StatusRunDescendantWithId(dialog, kStatusRunPropName)) != nullptr; }));
        // Another process's control text comes only through the message.
        wchar_t shown[64] = {};
        SendMessageTimeoutW(field, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(shown), SMTO_NORMAL, runtest::kWaitMs,
                            nullptr);
        EXPECT_STREQ(name, shown);
        if (rename) {
            SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(rename), SMTO_NORMAL, runtest::kWaitMs,
                                nullptr);
        } else {
            HWND hide = StatusRunDescendantWithId(dialog, kStatusRunPropHide);
            ASSERT_TRUE(hide != nullptr);
            EXPECT_EQ(BST_UNCHECKED, SendMessageW(hide, BM_GETCHECK, 0, 0));
            PostMessageW(hide, BM_CLICK, 0, 0);
        }
        runtest::Settle(dialog);
        runtest::PressButton(dialog, IDOK);
        EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    };

    session(L"Box01", L"Renamed01");
    std::wstring shown;
    EXPECT_TRUE(runtest::WaitUntil([&] { return (shown = StatusRunCreateTaskName(main)) == L"Renamed01"; }))
        << lumotest::Narrow(shown);
    session(L"Renamed01", nullptr);
    std::string lines;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        lines = runtest::RunningSceneReport(m_program, report);
        const size_t at = lines.find("Renamed01 ");
        return at != std::string::npos && lines.find(" hidden", at) < lines.find('\n', at);
    })) << lines;
    EXPECT_EQ(std::string::npos, lines.find("Box01 ")) << lines;
    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
}

// The text of a control of another process's dialog.
std::string StatusRunControlText(HWND dialog, int id)
{
    char text[512] = {};
    SendMessageTimeoutA(GetDlgItem(dialog, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                        runtest::kWaitMs, nullptr);
    return text;
}

// Scene Info counts the fixture's objects, saves its report through the
// real save dialog (".txt" added to a name without one) and keeps the
// description typed into it for the scene; Object Properties shows the
// selected solid's own figures.
TEST_F(StatusRun, SceneInfoCountsTheNodesSavesTheReportAndKeepsTheDescription)
{
    ASSERT_TRUE(CopyScene(L"info.lumo"));
    // The real dialogs, the file dialog included; with a shape, geometry
    // that is not a mesh, and the illumination renderer installed.
    m_program.LeaveQuestionsUnscripted();
    HWND main = Start(std::wstring(fixture::kReportPlugins) + L" TestRenderer.dlo", L"",
                      L"LUMO_FIXTURE_REPORT_OBJECTS=1", Wait::Shown);
    ASSERT_TRUE(main != nullptr);
    ASSERT_TRUE(runtest::WaitForCaption(main, L"info.lumo")) << m_program.Transcript();

    PostMessageW(main, WM_COMMAND, kStatusRunSceneInfo, 0);
    HWND dialog = runtest::WaitForDialog(m_program, L"Scene Info (Frames: 0)");
    ASSERT_TRUE(dialog != nullptr) << m_program.Transcript();
    EXPECT_EQ("6", StatusRunControlText(dialog, kStatusRunInfoObjects));
    EXPECT_EQ("1", StatusRunControlText(dialog, kStatusRunInfoShapes));
    EXPECT_EQ("0", StatusRunControlText(dialog, kStatusRunInfoCameras));
    EXPECT_EQ("7", StatusRunControlText(dialog, kStatusRunInfoTotal));
    EXPECT_GT(SendMessageW(GetDlgItem(dialog, kStatusRunInfoList), LB_GETCOUNT, 0, 0), 5);
    SendMessageTimeoutW(GetDlgItem(dialog, kStatusRunInfoComments), WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(L"Two boxes and three meshes"), SMTO_NORMAL, runtest::kWaitMs,
                        nullptr);
    runtest::PressButton(dialog, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));

    // Opened again, it shows the description, and its report holds it.
    PostMessageW(main, WM_COMMAND, kStatusRunSceneInfo, 0);
    dialog = runtest::WaitForDialog(m_program, L"Scene Info (Frames: 0)");
    ASSERT_TRUE(dialog != nullptr) << m_program.Transcript();
    EXPECT_EQ("Two boxes and three meshes", StatusRunControlText(dialog, kStatusRunInfoComments));

    // Plug-In Info marks the test plug-ins used, and its details count the
    // scene's three test boxes (Box01, Box02 and the one under the bend).
    runtest::PressButton(dialog, kStatusRunInfoPlugins);
    HWND plugins = runtest::WaitForDialog(m_program, L"Plug-In Info");
    ASSERT_TRUE(plugins != nullptr) << m_program.Transcript();
    EXPECT_NE(std::string::npos, StatusRunListText(plugins, kStatusRunPluginList).find("*\tTestPlugins.dlo:\n"))
        << StatusRunListText(plugins, kStatusRunPluginList);
    runtest::ClickButton(plugins, kStatusRunPluginDetails);
    std::string lines;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        lines = StatusRunListText(plugins, kStatusRunPluginList);
        return lines.find("Test Box (") != std::string::npos;
    })) << lines;
    const size_t box = lines.find("Test Box (");
    const size_t end = box == std::string::npos ? box : lines.find(')', box);
    EXPECT_EQ(": 3)", end == std::string::npos ? lines : lines.substr(end - 3, 4)) << lines;
    runtest::PressButton(plugins, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(plugins); }));

    runtest::HostFolder host("lumo-sceneinfo");
    const std::wstring report = host.File(L"report");
    runtest::PressButton(dialog, kStatusRunInfoSave);
    ASSERT_TRUE(runtest::ChooseInFileDialog(m_program, L"Save Scene Info", report)) << m_program.Transcript();
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(report + L".txt"); }));
    runtest::PressButton(dialog, IDCANCEL);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    const std::string text = lumotest::ReadFileBytes(report + L".txt");
    EXPECT_EQ(0u, text.find("Scene Info of info.lumo")) << text;
    EXPECT_NE(std::string::npos, text.find("  Objects: 6\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("  Solid01\tTest Sol\t-\t-\t")) << text;
    // A shape that does not render; the illumination flags follow (the
    // check below counts every line's fields).
    EXPECT_NE(std::string::npos, text.find("  Shape01\tTest Sha\t4\t1\tNo\tN/A\tN/A\tN/A\tNo\tNo\t")) << text;
    // Python reads the whole report: header, description, sections and
    // totals.
    ASSERT_TRUE(RunLinuxShell("python3 " LUMO_STATUS_TEST_DIR "/check_scene_info.py " + host.Unix("report.txt") +
                              " 'Two boxes and three meshes' > " + host.Unix("check.txt") + " 2>&1"));
    EXPECT_EQ("ok\n", lumotest::ReadFileBytes(host.File(L"check.txt")));

    // The solid, selected, has two figures of its own beside its counts.
    PostMessageW(main, WM_COMMAND, kStatusRunProperties, 0);
    HWND properties = runtest::WaitForDialog(m_program, L"Object Properties");
    ASSERT_TRUE(properties != nullptr) << m_program.Transcript();
    HWND label = nullptr;
    ASSERT_TRUE(runtest::WaitUntil(
        [&] { return (label = StatusRunDescendantWithId(properties, kStatusRunPropExtraLabel)) != nullptr; }));
    EXPECT_EQ("Cells:", StatusRunControlText(GetParent(label), kStatusRunPropExtraLabel));
    EXPECT_EQ("8", StatusRunControlText(GetParent(label), kStatusRunPropExtraValue));
    EXPECT_EQ("0", StatusRunControlText(GetParent(label), kStatusRunPropVertices));
    runtest::PressButton(properties, IDCANCEL);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(properties); }));

    // The description marked the scene changed.
    PostMessageW(main, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(m_program, L"lumo");
    ASSERT_TRUE(question != nullptr) << m_program.Transcript();
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait());
}

// The display floater shows its first page, hands Hide Selected to the
// Display task (the selected box is hidden), and comes back where it was
// closed, which the ini file keeps.
TEST_F(StatusRun, TheDisplayFloaterHidesTheSelectionAndComesBackWhereItWasClosed)
{
    ASSERT_TRUE(CopyScene(L"floater.lumo"));
    const std::wstring report = m_dir.File(L"report.txt");
    HWND main = Start(fixture::kReportPlugins, L"NO", L"LUMO_FIXTURE_CONTROL=Box01\nLUMO_FIXTURE_SCREEN=" + report,
                      Wait::Shown);
    ASSERT_TRUE(main != nullptr);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !runtest::RunningSceneReport(m_program, report).empty(); }));

    PostMessageW(main, WM_COMMAND, kStatusRunDisplayFloater, 0);
    HWND floater = runtest::WaitForDialog(m_program, L"Display Floater");
    ASSERT_TRUE(floater != nullptr) << m_program.Transcript();
    EXPECT_EQ(2, SendMessageW(GetDlgItem(floater, kStatusRunFloaterTabs), TCM_GETITEMCOUNT, 0, 0));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(floater, kStatusRunFloaterHideSelected)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(floater, kStatusRunFloaterDisplayAsBox)));

    PostMessageW(GetDlgItem(floater, kStatusRunFloaterHideSelected), BM_CLICK, 0, 0);
    std::string lines;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        lines = runtest::RunningSceneReport(m_program, report);
        const size_t at = lines.find("Box01 ");
        return at != std::string::npos && lines.find(" hidden", at) < lines.find('\n', at);
    })) << lines;

    SetWindowPos(floater, nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    runtest::Settle(floater);
    PostMessageW(floater, WM_CLOSE, 0, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(floater); }));
    EXPECT_EQ("DisplayFloaterPos=60,70\n",
              runtest::ConfigParserValues(m_program.File(L"lumo.ini"), "WindowState", "DisplayFloaterPos"));

    PostMessageW(main, WM_COMMAND, kStatusRunDisplayFloater, 0);
    floater = runtest::WaitForDialog(m_program, L"Display Floater");
    ASSERT_TRUE(floater != nullptr) << m_program.Transcript();
    RECT place = {};
    GetWindowRect(floater, &place);
    EXPECT_EQ(60, place.left);
    EXPECT_EQ(70, place.top);
    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
}

} // namespace
