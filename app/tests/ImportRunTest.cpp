// Importing in the real program: File Import with nothing scripted, the
// file typed into the real open dialog; the test importer library reads a
// list of node names into the fixture scene, whose Box01 clashes and is
// renamed in the real name-conflict dialog.  The scene the program then
// holds is read back from its hold file.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr WORD kImportCommand = 40010;
constexpr WORD kHoldCommand = 40087;
constexpr int kFileNameCombo = 0x47c;
constexpr int kFileNameEdit = 0x480;
constexpr int kNewNameEdit = 1005;
const wchar_t kImportHoldFile[] = L"autoback\\hold.lumo";

std::wstring DialogText(HWND dialog, int control)
{
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, control, text, 256);
    return text;
}

TEST(ImportRun, FileImportReadsTheNodesAndRenamesAClashInTheRealDialogs)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"scene.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    const std::wstring list = dir.File(L"nodes.tnl");
    std::ofstream(lumotest::Narrow(list)) << "Imported\r\nBox01\r\n";
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", std::wstring(fixture::kReportPlugins) + L" TestImporters.dli");
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\""));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(runtest::Settle(window));
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kImportCommand, 0), 0);

    HWND fileDialog = runtest::WaitForDialog(program, L"Select File to Import");
    ASSERT_NE(fileDialog, nullptr) << "no file dialog";
    for (int field : {kFileNameCombo, kFileNameEdit})
        SetDlgItemTextW(fileDialog, field, list.c_str());
    runtest::PressButton(fileDialog, IDOK);

    HWND conflict = runtest::WaitForDialog(program, L"Import Name Conflict");
    ASSERT_NE(conflict, nullptr) << "no name-conflict dialog";
    EXPECT_EQ(DialogText(conflict, kNewNameEdit), L"Box03") << "the fixture has Box01 and Box02";
    runtest::PressButton(conflict, IDOK);
    ASSERT_TRUE(runtest::Settle(window));
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kHoldCommand, 0), 0);
    ASSERT_TRUE(runtest::Settle(window));
    program.Wait(1000); // ended unasked: closing would ask about the changed scene

    const std::string report = fixture::SceneReport(program.File(kImportHoldFile), &error);
    EXPECT_TRUE(error.empty()) << error;
    for (const char* line : {"Imported parent=- object=Test Box", "Box03 parent=- object=Test Box",
                             "Box01 parent=- object=Test Box", "Box02 parent=Box01"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

} // namespace
