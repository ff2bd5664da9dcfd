// The transform tools in the real program, over the fixture scene: a
// script switches set-key mode on through kivOps and moves the selected
// box at frame 10, which only buffers the change (the box shows moved at
// every time); the time panel's Animate button, which is Set Keys in
// set-key mode, keys it there and leaves frame 0 where it was.  Align
// picks a target in a viewport and lines the box up with it through its
// real dialog.  Mirror and Snapshot add nodes through their real dialogs.
// A default float controller named in the ini file is the roll of a new
// camera bound to a target.
#include <modes/tests/RunReport.h>

#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int kToolsRunAnimateButton = 50024;

constexpr WPARAM kToolsRunMirrorCommand = 40210;
constexpr WPARAM kToolsRunSnapshotCommand = 40220;
constexpr int kToolsRunMirrorCopyRadio = 1223;

// Whether the report line of `node` says it is selected.
bool ToolsRunSelected(const std::string& report, const std::string& node)
{
    const size_t line = report.find(node + " parent=");
    return line != std::string::npos &&
           report.substr(line, report.find('\n', line) - line).find(" selected") != std::string::npos;
}

// Each case copies the fixture scene into its folder, where the running
// report is written too, and runs a private copy of the program from a
// folder of its own.
class ToolsRun : public testing::Test {
  protected:
    // Copies the fixture scene as `name`; false, with the failure added,
    // when it cannot.
    bool CopyScene(const wchar_t* name)
    {
        std::string error;
        m_scene = fixture::CopyScene(m_dir.Path(), name, &error);
        EXPECT_FALSE(m_scene.empty()) << error;
        return !m_scene.empty();
    }
    // Starts the copy, its questions left to the real dialogs, on the scene
    // with what `fixtureOptions` adds to it, `autorun` (when not empty) as
    // its start-up script and the running report; the main window once the
    // report shows `node` selected (null when it never did), with that
    // report.
    HWND StartWithSelected(std::string& report, const std::string& node, const std::string& autorun,
                           const std::wstring& fixtureOptions = L"")
    {
        m_program.AddPlugins(L"plugins", fixture::kReportPlugins);
        m_program.LeaveQuestionsUnscripted();
        if ((!autorun.empty() && !runtest::WriteAutorunLines(m_copyDir, {autorun})) ||
            !m_program.Start(L"\"" + m_scene + L"\"", L"",
                             fixtureOptions + L"LUMO_FIXTURE_SCREEN=" + m_reportFile +
                                 L"\nLUMO_SCENE_REPORT_SELECTED=1"))
            return nullptr;
        HWND main = probe::WaitForShownMainWindow(m_program);
        if (!main || !probe::WaitForFixtureStarted(main))
            return nullptr;
        const bool selected = runtest::WaitUntil([&] {
            report = runtest::RunningSceneReport(m_program, m_reportFile);
            return ToolsRunSelected(report, node);
        });
        return selected ? main : nullptr;
    }
    HWND StartWithBox01Selected(std::string& report) { return StartWithSelected(report, "Box01", "select $Box01"); }

    lumotest::TempDir m_dir;
    lumotest::TempDir m_copyDir;
    ProgramCopy m_program{m_copyDir};
    std::wstring m_scene;
    const std::wstring m_reportFile = m_dir.File(L"report.txt");
};

// The cases that move the display's one pointer run while nothing else does.
class ToolsPointerRun : public ToolsRun {};

// Closes the program through its window, answering No to saving.
void CloseAnsweringNo(ProgramCopy& program, HWND main)
{
    PostMessageW(main, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(program, L"lumo");
    ASSERT_NE(nullptr, question) << program.Transcript();
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, program.Wait());
}

TEST_F(ToolsRun, SetKeyModeBuffersAMoveThatSetKeysKeys)
{
    ASSERT_TRUE(CopyScene(L"tools.lumo"));
    std::string error;
    const std::string before = fixture::SceneReport(m_scene, &error);
    float tm[12] = {};
    ASSERT_TRUE(runreport::NodeTM(before, "Box01", tm)) << before << error;
    const float startX = tm[9];
    m_program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(runtest::WriteAutorunLines(m_copyDir, {"select $Box01\nsliderTime = 1600\n"
                                                       "kivOps.activateSetKeyMode(true)\nmove $Box01 [30,0,0]"}));
    ASSERT_TRUE(m_program.Start(L"\"" + m_scene + L"\"", L"NO",
                                L"LUMO_FIXTURE_SCREEN=" + m_reportFile + L"\nLUMO_SCENE_REPORT_TIMES=0,1600"));
    HWND main = probe::WaitForShownMainWindow(m_program);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main));

    // Buffered: moved at both times, not yet a key.
    std::string report;
    float at0[3] = {};
    float at10[3] = {};
    const auto read = [&] {
        report = runtest::RunningSceneReport(m_program, m_reportFile);
        return runreport::PositionAt(report, "Box01", "at0=", at0) &&
               runreport::PositionAt(report, "Box01", "at1600=", at10);
    };
    ASSERT_TRUE(runtest::WaitUntil([&] { return read() && at0[0] > startX + 29.99f; })) << report;
    EXPECT_NEAR(startX + 30.0f, at10[0], 0.01f) << report;

    HWND panel = probe::FindChild(main, "TimePanel");
    ASSERT_NE(nullptr, panel);
    HWND animate = GetDlgItem(panel, kToolsRunAnimateButton);
    ASSERT_NE(nullptr, animate);
    PostMessageW(panel, WM_COMMAND, MAKEWPARAM(kToolsRunAnimateButton, BN_CLICKED), reinterpret_cast<LPARAM>(animate));
    EXPECT_TRUE(runtest::WaitUntil([&] { return read() && at0[0] < startX + 0.01f; })) << report;
    EXPECT_NEAR(startX, at0[0], 0.01f) << report;
    EXPECT_NEAR(startX + 30.0f, at10[0], 0.01f) << report;

    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
}

// The roll, in radians, of the look-at frame of `node` in `report`: the
// angle its X axis turned from the frame that aims -Z at `target` with the
// world's Z kept up.
bool ToolsRunLookAtRoll(const std::string& report, const std::string& node, const std::string& target, float& roll)
{
    float tm[12] = {};
    float at[12] = {};
    if (!runreport::NodeTM(report, node, tm) || !runreport::NodeTM(report, target, at))
        return false;
    float z[3] = {tm[9] - at[9], tm[10] - at[10], tm[11] - at[11]};
    const float zLength = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
    // Up (0, 0, 1) crossed with Z, normalised; then Z crossed with X.
    float x[3] = {-z[1], z[0], 0.0f};
    const float xLength = std::sqrt(x[0] * x[0] + x[1] * x[1]);
    if (zLength == 0.0f || xLength == 0.0f)
        return false;
    for (int i = 0; i < 3; ++i) {
        z[i] /= zLength;
        x[i] /= xLength;
    }
    const float y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
    roll = std::atan2(tm[0] * y[0] + tm[1] * y[1] + tm[2] * y[2], tm[0] * x[0] + tm[1] * x[1] + tm[2] * x[2]);
    return true;
}

// A float controller class named in the ini file's default controllers is
// what the program makes for a new float track: the roll of a camera bound
// to a target is the test plug-ins' range float, which holds 5 until set.
TEST_F(ToolsRun, AFloatControllerNamedInTheIniRollsANewTargetCamera)
{
    ASSERT_TRUE(CopyScene(L"tools.lumo"));
    m_program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(lumotest::WriteFileBytes(m_program.File(L"lumo.ini"),
                                         "[DefaultControllers]\r\nFloatController=2119630944,0\r\n"));
    ASSERT_TRUE(m_program.Start(L"\"" + m_scene + L"\"", L"NO",
                                L"LUMO_FIXTURE_TARGET_CAMERA=1\nLUMO_FIXTURE_SCREEN=" + m_reportFile));
    HWND main = probe::WaitForShownMainWindow(m_program);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main));
    std::string report;
    float roll = 0.0f;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(m_program, m_reportFile);
        return ToolsRunLookAtRoll(report, "Camera03", "Camera03.Target", roll);
    })) << report;
    EXPECT_NEAR(5.0f - 2.0f * 3.1415927f, roll, 0.001f) << report;
    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
}

// Align (40113) with the box selected: a click on the second box picks it
// as the target, and the real Align dialog, its Y position checked and OK
// pressed, lines the box's centre up with the target's along Y.  Place
// highlight and align camera then move it by drags over a face.
TEST_F(ToolsPointerRun, TheAlignFamilyMovesTheSelectionByPickedTargetsAndFaces)
{
    constexpr WPARAM kAlignCommand = 40113;
    constexpr WPARAM kPlaceHighlightCommand = 40219;
    constexpr WPARAM kAlignCameraCommand = 413;
    constexpr LPARAM kBox02 = 1;
    constexpr int kAlignPositionY = 1224;
    ASSERT_TRUE(CopyScene(L"align.lumo"));
    std::string error;
    const std::string before = fixture::SceneReport(m_scene, &error);
    float tm[12] = {};
    ASSERT_TRUE(runreport::NodeTM(before, "Box02", tm)) << before << error;
    const float targetY = tm[10];
    std::string report;
    HWND main = StartWithBox01Selected(report);
    ASSERT_NE(nullptr, main) << report << m_program.Transcript();
    HWND viewport = runtest::FirstShownViewport(main);
    ASSERT_NE(nullptr, viewport);
    POINT target{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return runreport::ScreenPointOf(m_program, viewport, kBox02, target); }));

    PostMessageW(main, WM_COMMAND, kAlignCommand, 0);
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(target.x, target.y));
    PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y));
    HWND dialog = runtest::WaitForDialog(m_program, L"Align Selection (Box02)");
    ASSERT_NE(nullptr, dialog) << m_program.Transcript();
    SendMessageW(GetDlgItem(dialog, kAlignPositionY), BM_SETCHECK, BST_CHECKED, 0);
    runtest::PressButton(dialog, kAlignPositionY);
    runtest::PressButton(dialog, IDOK);
    float box01[12] = {};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(m_program, m_reportFile);
        return runreport::NodeTM(report, "Box01", box01) && std::fabs(box01[10] - targetY) < 0.01f;
    })) << report;

    // Place highlight (40219), then align camera (413), each a drag over
    // the second box (the only unselected box a ray can meet), each move
    // the box onto a line from the face under the mouse.
    for (WPARAM command : {kPlaceHighlightCommand, kAlignCameraCommand}) {
        SCOPED_TRACE(command);
        float placedFrom[12] = {};
        ASSERT_TRUE(runreport::NodeTM(report, "Box01", placedFrom)) << report;
        ASSERT_TRUE(runtest::WaitUntil([&] { return runreport::ScreenPointOf(m_program, viewport, kBox02, target); }));
        PostMessageW(main, WM_COMMAND, command, 0);
        PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(target.x, target.y));
        PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(target.x, target.y + 1));
        PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y + 1));
        EXPECT_TRUE(runtest::WaitUntil([&] {
            report = runtest::RunningSceneReport(m_program, m_reportFile);
            return runreport::NodeTM(report, "Box01", box01) && std::fabs(box01[9] - placedFrom[9]) +
                                                                        std::fabs(box01[10] - placedFrom[10]) +
                                                                        std::fabs(box01[11] - placedFrom[11]) >
                                                                    0.01f;
        })) << report;
    }

    CloseAnsweringNo(m_program, main);
}

// The twelve numbers' upper three rows: negative for a mirrored transform.
float ToolsRunDeterminant(const float tm[12])
{
    return tm[0] * (tm[4] * tm[8] - tm[5] * tm[7]) - tm[1] * (tm[3] * tm[8] - tm[5] * tm[6]) +
           tm[2] * (tm[3] * tm[7] - tm[4] * tm[6]);
}

size_t ToolsRunNodeCount(const std::string& report)
{
    size_t count = 0;
    for (size_t at = report.find(" parent="); at != std::string::npos; at = report.find(" parent=", at + 1))
        ++count;
    return count;
}

// The shown dialog of the copy whose title starts with `prefix`.
HWND ToolsRunDialogStarting(const ProgramCopy& program, const std::wstring& prefix)
{
    HWND found = nullptr;
    runtest::WaitUntil([&] {
        HWND dialog = runtest::FindWindowOfProcess(program.ProcessId(), L"#32770", nullptr);
        wchar_t title[128] = {};
        if (dialog)
            GetWindowTextW(dialog, title, 128);
        found = std::wstring(title).rfind(prefix, 0) == 0 ? dialog : nullptr;
        return found != nullptr;
    });
    return found;
}

// Chooses Copy in the open Mirror dialog and presses OK.
void ToolsRunMirrorCopy(HWND mirror)
{
    SendMessageW(GetDlgItem(mirror, kToolsRunMirrorCopyRadio), BM_SETCHECK, BST_CHECKED, 0);
    runtest::PressButton(mirror, kToolsRunMirrorCopyRadio);
    runtest::PressButton(mirror, IDOK);
}

// Whether Snapshot's real dialog came and took OK.
bool ToolsRunSnapshotWithDefaults(const ProgramCopy& program, HWND main)
{
    PostMessageW(main, WM_COMMAND, kToolsRunSnapshotCommand, 0);
    HWND snapshot = runtest::WaitForDialog(program, L"Snapshot");
    if (!snapshot)
        return false;
    runtest::PressButton(snapshot, IDOK);
    return true;
}

// Waits until the running report holds `count` nodes, the last one read
// in `report`.
bool ToolsRunWaitForNodes(const ProgramCopy& program, const std::wstring& reportFile, size_t count, std::string& report)
{
    return runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, reportFile);
        return ToolsRunNodeCount(report) == count;
    });
}

// Mirror (40210) with the box selected and the Copy radio chosen in its
// real dialog leaves the box and adds a mirrored copy through the real
// selection clones; Snapshot (40220), its dialog's defaults taken, adds one
// more node: the mesh of the copy at the current time.
TEST_F(ToolsRun, MirrorAndSnapshotAddMirroredAndFrozenNodes)
{
    ASSERT_TRUE(CopyScene(L"mirror.lumo"));
    std::string report;
    HWND main = StartWithBox01Selected(report);
    ASSERT_NE(nullptr, main) << report << m_program.Transcript();
    const size_t nodesBefore = ToolsRunNodeCount(report);
    float box01[12] = {};
    ASSERT_TRUE(runreport::NodeTM(report, "Box01", box01)) << report;
    ASSERT_GT(ToolsRunDeterminant(box01), 0.0f);

    PostMessageW(main, WM_COMMAND, kToolsRunMirrorCommand, 0);
    HWND mirror = ToolsRunDialogStarting(m_program, L"Mirror: ");
    ASSERT_NE(nullptr, mirror) << m_program.Transcript();
    ToolsRunMirrorCopy(mirror);
    // The copy is the one selected node now, and mirrored.
    ASSERT_TRUE(ToolsRunWaitForNodes(m_program, m_reportFile, nodesBefore + 1, report)) << report;
    float now[12] = {};
    ASSERT_TRUE(runreport::NodeTM(report, "Box01", now)) << report;
    EXPECT_GT(ToolsRunDeterminant(now), 0.0f) << report;
    bool mirrored = false;
    for (size_t line = report.find(" selected"); line != std::string::npos; line = report.find(" selected", line + 1)) {
        const size_t start = report.rfind('\n', line) + 1;
        const std::string name = report.substr(start, report.find(' ', start) - start);
        float tm[12] = {};
        mirrored =
            mirrored || (name != "Box01" && runreport::NodeTM(report, name, tm) && ToolsRunDeterminant(tm) < 0.0f);
    }
    EXPECT_TRUE(mirrored) << report;

    ASSERT_TRUE(ToolsRunSnapshotWithDefaults(m_program, main)) << m_program.Transcript();
    EXPECT_TRUE(ToolsRunWaitForNodes(m_program, m_reportFile, nodesBefore + 2, report)) << report;

    CloseAnsweringNo(m_program, main);
}

// Snapshot of the box over the range, its copies typed far past what it
// makes: the dialog holds them to 5000, the progress shows with its Cancel
// button, and Cancel stops the work and takes every copy made back.
TEST_F(ToolsRun, SnapshotBoundsItsCopiesShowsItsProgressAndCancelTakesTheCopiesBack)
{
    constexpr int kRangeRadio = 1250;
    constexpr int kCopiesEdit = 1247;
    constexpr int kProgressCancel = 2;
    ASSERT_TRUE(CopyScene(L"snapshot.lumo"));
    std::string report;
    HWND main = StartWithBox01Selected(report);
    ASSERT_NE(nullptr, main) << report << m_program.Transcript();
    const size_t nodesBefore = ToolsRunNodeCount(report);

    const auto copiesField = [](HWND dialog) {
        HWND field = GetDlgItem(dialog, kCopiesEdit);
        HWND edit = FindWindowExW(field, nullptr, L"Edit", nullptr);
        return edit ? edit : field;
    };
    PostMessageW(main, WM_COMMAND, kToolsRunSnapshotCommand, 0);
    HWND snapshot = runtest::WaitForDialog(m_program, L"Snapshot");
    ASSERT_NE(nullptr, snapshot) << m_program.Transcript();
    PostMessageW(GetDlgItem(snapshot, kRangeRadio), BM_CLICK, 0, 0);
    HWND copies = copiesField(snapshot);
    DWORD_PTR done = 0;
    SendMessageTimeoutW(copies, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"999999999"), SMTO_NORMAL, runtest::kWaitMs,
                        &done);
    PostMessageW(copies, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(runtest::Settle(snapshot));
    runtest::PressButton(snapshot, IDOK);

    HWND eater = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        eater = probe::FindChild(main, "EatInput");
        return eater && IsWindowVisible(eater);
    })) << m_program.Transcript();
    HWND cancel = GetDlgItem(eater, kProgressCancel);
    ASSERT_NE(nullptr, cancel);
    PostMessageW(cancel, BM_CLICK, 0, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindowVisible(eater); })) << "the progress ended";
    EXPECT_TRUE(ToolsRunWaitForNodes(m_program, m_reportFile, nodesBefore, report)) << report;

    // Opened again, the dialog shows the copies it took.
    PostMessageW(main, WM_COMMAND, kToolsRunSnapshotCommand, 0);
    snapshot = runtest::WaitForDialog(m_program, L"Snapshot");
    ASSERT_NE(nullptr, snapshot) << m_program.Transcript();
    wchar_t shown[32] = {};
    SendMessageTimeoutW(copiesField(snapshot), WM_GETTEXT, 32, reinterpret_cast<LPARAM>(shown), SMTO_NORMAL,
                        runtest::kWaitMs, &done);
    EXPECT_STREQ(L"5000", shown);
    runtest::PressButton(snapshot, IDCANCEL);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(snapshot); }));
    // Whether the cancelled work leaves the scene marked changed is not
    // this test's: a question to save is answered No.
    PostMessageW(main, WM_CLOSE, 0, 0);
    HWND question = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        question = runtest::WaitForDialog(m_program, L"lumo", runtest::kPollMs);
        return question != nullptr || !m_program.Running();
    }));
    if (question)
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait());
}

// Particles (a clone must copy them) under an Euler transform controller:
// Mirror offers neither instance nor reference nor the bone option, and
// its copy is a copy of the particles; Snapshot's mesh of the copy is the
// particles' render mesh, four triangles, in a node named "G...".
TEST_F(ToolsRun, MirrorCopiesParticlesAndSnapshotMeshesTheirRenderedTriangles)
{
    constexpr int kMirrorInstanceRadio = 1224;
    constexpr int kMirrorReferenceRadio = 1225;
    constexpr int kMirrorBonesCheck = 1638;
    ASSERT_TRUE(CopyScene(L"particles.lumo"));
    std::string report;
    HWND main = StartWithSelected(report, "Spray01", "", L"LUMO_FIXTURE_PARTICLES=1\n");
    ASSERT_NE(nullptr, main) << report << m_program.Transcript();
    const size_t nodesBefore = ToolsRunNodeCount(report);

    PostMessageW(main, WM_COMMAND, kToolsRunMirrorCommand, 0);
    HWND mirror = ToolsRunDialogStarting(m_program, L"Mirror: ");
    ASSERT_NE(nullptr, mirror) << m_program.Transcript();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(mirror, kToolsRunMirrorCopyRadio)));
    for (int id : {kMirrorInstanceRadio, kMirrorReferenceRadio, kMirrorBonesCheck})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(mirror, id))) << id;
    ToolsRunMirrorCopy(mirror);
    ASSERT_TRUE(ToolsRunWaitForNodes(m_program, m_reportFile, nodesBefore + 1, report)) << report;
    const size_t copyLine = report.find(" selected");
    ASSERT_NE(std::string::npos, copyLine) << report;
    const size_t copyStart = report.rfind('\n', copyLine) + 1;
    const std::string copy = report.substr(copyStart, report.find('\n', copyStart) - copyStart);
    EXPECT_NE(0u, copy.rfind("Spray01 ", 0)) << report;
    EXPECT_NE(std::string::npos, copy.find(" object=Test Particles ")) << copy;

    ASSERT_TRUE(ToolsRunSnapshotWithDefaults(m_program, main)) << m_program.Transcript();
    ASSERT_TRUE(ToolsRunWaitForNodes(m_program, m_reportFile, nodesBefore + 2, report)) << report;
    const size_t meshed = report.find("\nGSpray");
    ASSERT_NE(std::string::npos, meshed) << report;
    const std::string line = report.substr(meshed + 1, report.find('\n', meshed + 1) - meshed - 1);
    EXPECT_NE(std::string::npos, line.find(" mesh=12/4 ")) << line;

    CloseAnsweringNo(m_program, main);
}

} // namespace
