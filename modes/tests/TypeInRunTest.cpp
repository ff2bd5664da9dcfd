// The transform type-in in the real program: command 40093 opens it over
// the fixture scene with no transform mode current, the move mode retitles
// it, a move offset typed into its X field moves the selected box; a
// position lock key (40338) holds the box at its frame while an animated
// move keys it later; align to view turns it to the active view; normal
// align, dragged over the box and then over the second box, moves it onto
// that box's face; and the place the type-in closed at is in the ini file
// the program leaves, as python's configparser reads it.  Its roll field
// rolls a camera with a target, undoably, into the saved scene.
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

constexpr WPARAM kTypeInRunCommand = 40093;
constexpr WPARAM kTypeInRunMoveMode = 50001;
constexpr WPARAM kTypeInRunNextFrame = 50022;
constexpr WPARAM kTypeInRunAnimate = 50024;
constexpr WPARAM kTypeInRunGoToStart = 50019;
constexpr WPARAM kTypeInRunLockPosition = 40338;
constexpr WPARAM kTypeInRunAlignToView = 414;
constexpr WPARAM kTypeInRunNormalAlign = 40211;
constexpr LPARAM kTypeInRunBox01 = 0;
constexpr LPARAM kTypeInRunBox02 = 1;
constexpr int kTypeInRunOffsetXEdit = 1164;
constexpr int kTypeInRunAbsoluteGroup = 1170;
constexpr int kTypeInRunOffsetGroup = 1171;
constexpr int kTypeInRunRollEdit = 1181;
constexpr WPARAM kTypeInRunUndo = 40015;
constexpr WPARAM kTypeInRunFileSave = 40006;

// The translation (the last three numbers of "tm=") of the report line of
// `node`.
bool TypeInRunPosition(const std::string& report, const std::string& node, float pos[3])
{
    float tm[12] = {};
    if (!runreport::NodeTM(report, node, tm))
        return false;
    for (int i = 0; i < 3; ++i)
        pos[i] = tm[9 + i];
    return true;
}

// The angle in degrees by which the X axis of `node`'s report line has
// turned from the X axis of `from` towards its Y axis; false without it.
bool TypeInRunRollFrom(const std::string& report, const std::string& node, const float from[12], float& degrees)
{
    float tm[12] = {};
    if (!runreport::NodeTM(report, node, tm))
        return false;
    float alongX = 0.0f;
    float alongY = 0.0f;
    for (int i = 0; i < 3; ++i) {
        alongX += tm[i] * from[i];
        alongY += tm[i] * from[3 + i];
    }
    degrees = std::atan2(alongY, alongX) * 57.29578f;
    return true;
}

// A press and a release at `at`, as the viewport gets them from the mouse.
void TypeInRunClick(HWND viewport, POINT at)
{
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

std::string TypeInRunText(HWND window)
{
    char text[128] = {};
    if (window)
        GetWindowTextA(window, text, sizeof text);
    return text;
}

void TypeInRunTypeInto(HWND edit, const char* value)
{
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value));
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
}

// A camera with a target selected alone: a roll typed into the type-in's
// roll field turns it about its aim, Undo turns it back, and a roll typed
// again is saved with the scene and read back from the file.
TEST(TypeInRun, TheRollFieldRollsATargetCameraThatUndoAndSaveKeep)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"roll.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring reportFile = dir.File(L"report.txt");
    ASSERT_TRUE(
        program.Start(L"\"" + scene + L"\"", L"", L"LUMO_FIXTURE_TARGET_CAMERA=1\nLUMO_FIXTURE_SCREEN=" + reportFile));
    HWND main = probe::WaitForShownMainWindow(program);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main));
    std::string report;
    float start[12] = {};
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, reportFile);
        return runreport::NodeTM(report, "Camera03", start);
    })) << report;

    PostMessageW(main, WM_COMMAND, kTypeInRunCommand, 0);
    HWND typeIn = runtest::WaitForDialog(program, L"Transform Type-In");
    ASSERT_NE(nullptr, typeIn) << program.Transcript();
    HWND roll = GetDlgItem(typeIn, kTypeInRunRollEdit);
    ASSERT_TRUE(runtest::WaitUntil([&] { return IsWindowVisible(roll) && IsWindowEnabled(roll); }));
    float turned = 0.0f;
    const auto rolledTo = [&](float degrees) {
        return runtest::WaitUntil([&] {
            report = runtest::RunningSceneReport(program, reportFile);
            return TypeInRunRollFrom(report, "Camera03", start, turned) && std::fabs(turned - degrees) < 0.05f;
        });
    };
    TypeInRunTypeInto(roll, "90");
    EXPECT_TRUE(rolledTo(90.0f)) << turned << "\n" << report;
    float tm[12] = {};
    ASSERT_TRUE(runreport::NodeTM(report, "Camera03", tm));
    for (int i = 6; i < 12; ++i)
        EXPECT_NEAR(start[i], tm[i], 0.001f) << "the aim and the place stay; " << i;

    PostMessageW(main, WM_COMMAND, kTypeInRunUndo, 0);
    EXPECT_TRUE(rolledTo(0.0f)) << turned << "\n" << report;

    TypeInRunTypeInto(roll, "30");
    EXPECT_TRUE(rolledTo(30.0f)) << turned << "\n" << report;
    const ULONGLONG before = runtest::WriteTime(scene);
    PostMessageW(main, WM_COMMAND, kTypeInRunFileSave, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; })) << program.Transcript();
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();

    const std::string saved = fixture::SceneReport(scene, &error);
    ASSERT_FALSE(saved.empty()) << error;
    EXPECT_TRUE(TypeInRunRollFrom(saved, "Camera03", start, turned)) << saved;
    EXPECT_NEAR(30.0f, turned, 0.05f) << saved;
}

// Normal align picks faces with clicks posted to a viewport; another
// program taking the focus between a press and its release drops the
// pick, as it does whenever a program starts beside it: this runs while no
// other test does.
TEST(TypeInPointerRun, TheWindowOpensRetitlesAndATypedOffsetMovesTheSelection)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"typein.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(runtest::WriteAutorunLines(copyDir, {"select $Box01"}));
    const std::wstring reportFile = dir.File(L"report.txt");
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"OK,OK,NO",
                              L"LUMO_FIXTURE_SCREEN=" + reportFile +
                                  L"\nLUMO_SCENE_REPORT_SELECTED=1\nLUMO_SCENE_REPORT_TIMES=0,800,1600"));
    HWND main = probe::WaitForShownMainWindow(program);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main));
    std::string report;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, reportFile);
        const size_t line = report.find("Box01 parent=");
        return line != std::string::npos &&
               report.substr(line, report.find('\n', line) - line).find(" selected") != std::string::npos;
    })) << report;
    float start[3] = {};
    ASSERT_TRUE(TypeInRunPosition(report, "Box01", start)) << report;

    PostMessageW(main, WM_COMMAND, kTypeInRunCommand, 0);
    HWND typeIn = runtest::WaitForDialog(program, L"Transform Type-In");
    ASSERT_NE(nullptr, typeIn) << program.Transcript();
    EXPECT_EQ("Absolute:World", TypeInRunText(GetDlgItem(typeIn, kTypeInRunAbsoluteGroup)));
    EXPECT_EQ("Offset:World", TypeInRunText(GetDlgItem(typeIn, kTypeInRunOffsetGroup)));

    PostMessageW(main, WM_COMMAND, kTypeInRunMoveMode, 0);
    EXPECT_TRUE(runtest::WaitForCaption(typeIn, L"Move Transform Type-In"));
    HWND offsetX = GetDlgItem(typeIn, kTypeInRunOffsetXEdit);
    // The title changes before the fields are filled and enabled.
    ASSERT_TRUE(runtest::WaitUntil([&] { return IsWindowEnabled(offsetX) != FALSE; }));
    SendMessageA(offsetX, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("10"));
    PostMessageA(offsetX, WM_KEYDOWN, VK_RETURN, 0);
    float moved[3] = {};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, reportFile);
        return TypeInRunPosition(report, "Box01", moved) && moved[0] > start[0] + 9.99f;
    })) << report;
    EXPECT_NEAR(start[0] + 10.0f, moved[0], 0.01f);
    EXPECT_NEAR(start[1], moved[1], 0.01f);

    // A position lock key at frame 5, then an animated move at frame 10:
    // the box keeps its place at frame 5 instead of passing halfway there.
    for (int frame = 0; frame < 5; ++frame)
        PostMessageW(main, WM_COMMAND, kTypeInRunNextFrame, 0);
    PostMessageW(main, WM_COMMAND, kTypeInRunLockPosition, 0);
    PostMessageW(main, WM_COMMAND, kTypeInRunAnimate, 0);
    for (int frame = 0; frame < 5; ++frame)
        PostMessageW(main, WM_COMMAND, kTypeInRunNextFrame, 0);
    ASSERT_TRUE(runtest::WaitForPostedHandled(program));
    // Another value than before, whether or not the field shows 0 again.
    SendMessageA(offsetX, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("20"));
    PostMessageA(offsetX, WM_KEYDOWN, VK_RETURN, 0);
    float atLock[3] = {};
    float atEnd[3] = {};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, reportFile);
        return runreport::PositionAt(report, "Box01", "at1600=", atEnd) && atEnd[0] > moved[0] + 19.99f;
    })) << report;
    ASSERT_TRUE(runreport::PositionAt(report, "Box01", "at800=", atLock)) << report;
    EXPECT_NEAR(moved[0], atLock[0], 0.01f) << report;
    EXPECT_NEAR(moved[0] + 20.0f, atEnd[0], 0.01f) << report;

    // Align to view (414) at the start with animate off, answered OK
    // through the modal seam: the box's Z axis turns to the active
    // (perspective) view and its scale stays.
    PostMessageW(main, WM_COMMAND, kTypeInRunAnimate, 0);
    PostMessageW(main, WM_COMMAND, kTypeInRunGoToStart, 0);
    PostMessageW(main, WM_COMMAND, kTypeInRunAlignToView, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return program.Transcript().find("|#1049") != std::string::npos; }))
        << program.Transcript();
    float tm[12] = {};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, reportFile);
        return runreport::NodeTM(report, "Box01", tm) && std::fabs(tm[8] - 1.0f) > 0.01f;
    })) << report;
    EXPECT_NEAR(1.0f, std::sqrt(tm[6] * tm[6] + tm[7] * tm[7] + tm[8] * tm[8]), 0.001f) << report;

    // Normal align: a drag over the box picks its face, one over the second
    // box that box's face; the dialog, answered OK, moves the box there.
    HWND viewport = runtest::FirstShownViewport(main);
    ASSERT_NE(nullptr, viewport);
    POINT box01{};
    POINT box02{};
    ASSERT_TRUE(runtest::WaitUntil([&] {
        return runreport::ScreenPointOf(program, viewport, kTypeInRunBox01, box01) &&
               runreport::ScreenPointOf(program, viewport, kTypeInRunBox02, box02);
    }));
    float beforeAlign[3] = {};
    ASSERT_TRUE(TypeInRunPosition(report, "Box01", beforeAlign)) << report;
    PostMessageW(main, WM_COMMAND, kTypeInRunNormalAlign, 0);
    TypeInRunClick(viewport, box01);
    TypeInRunClick(viewport, box02);
    EXPECT_TRUE(runtest::WaitUntil([&] { return program.Transcript().find("|#162") != std::string::npos; }))
        << program.Transcript();
    float aligned[3] = {};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, reportFile);
        return TypeInRunPosition(report, "Box01", aligned) && std::fabs(aligned[0] - beforeAlign[0]) +
                                                                      std::fabs(aligned[1] - beforeAlign[1]) +
                                                                      std::fabs(aligned[2] - beforeAlign[2]) >
                                                                  0.01f;
    })) << report;

    SetWindowPos(typeIn, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
    EXPECT_EQ("XfmTypeInPos=40,50\n",
              runtest::ConfigParserValues(program.File(L"lumo.ini"), "WindowState", "XfmTypeInPos"));
}

} // namespace
