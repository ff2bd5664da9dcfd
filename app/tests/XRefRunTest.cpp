// Xref objects in the real program: a script adds an object of the fixture
// scene as an xref object through objXRefs and saves the scene, and the
// XRef Objects dialog lists the file and follows it from then on; the saved
// scene opens with the object shown by its source, and follows the source
// when it changes on disk; without the source a batch run logs the missing
// file and ends by itself.
#include <app/tests/RunIds.h>

#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr int kXRefObjectsCommand = 40376;
constexpr int kXRefScenesCommand = 40368;
// The access letters of the File menu's XRefs submenu, XRef Objects and
// XRef Scenes in the menus the program ships.
constexpr wchar_t kXRefsMenuLetter = L'f';
constexpr wchar_t kXRefObjectsLetter = L'b';
constexpr wchar_t kXRefScenesLetter = L'c';
constexpr int kXRefFileList = 1685;
constexpr int kAutoUpdateCheck = 1690;
constexpr int kConvertToObjectsButton = 1729;
constexpr int kConvertToSceneButton = 1732;
constexpr int kAddXRefObjectsCommand = 40375;
constexpr int kXRefAddScene = 1686;
constexpr int kXRefRunModifyTask = 301;
// The xref object's page in the Modify task.
constexpr int kXRefPageFile = 1696;
constexpr int kXRefPageObject = 1697;
constexpr int kXRefPageFileShort = 1718;
constexpr int kXRefPageObjectShort = 1719;
constexpr int kXRefPageProxyFileShort = 1720;
constexpr int kXRefPageProxyObjectShort = 1721;
constexpr int kXRefPageBrowse = 1710;
constexpr int kXRefPageBrowseProxy = 1712;
constexpr int kXRefPageUseProxy = 1714;
constexpr int kXRefMergeList = 1107;
constexpr int kMergeSelectAll = 1108;

// Alt, Down for the File menu, F for its XRefs submenu, then the item's
// letter, as a user picks it with the keyboard: the menu loop takes the
// keys from the queue behind the opening.
void XRefRunPickFromFileMenu(HWND window, wchar_t letter)
{
    PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
    PostMessageW(window, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(window, WM_CHAR, kXRefsMenuLetter, 1);
    PostMessageW(window, WM_CHAR, letter, 1);
}

std::string XRefRunText(HWND window)
{
    wchar_t text[MAX_PATH] = {};
    if (window)
        SendMessageTimeoutW(window, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, runtest::kWaitMs,
                            nullptr);
    return lumotest::Narrow(text);
}

std::string XRefRunLineOf(const std::string& report, const std::string& node)
{
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, node.size() + 1, node + " ") == 0)
            return line;
    }
    return std::string();
}

TEST(XRefRun, AnXRefObjectAddedByScriptIsListedShownFollowedOnDiskAndReportedMissingInABatchRun)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring source = fixture::CopyScene(dir.Path(), L"source.lumo", &error);
    ASSERT_FALSE(source.empty()) << error;
    const std::wstring scene = dir.File(L"xscene.lumo");
    const std::wstring empty = dir.File(L"empty.lumo");
    {
        lumotest::TempDir programDir;
        ProgramCopy program(programDir);
        program.AddPlugins(L"plugins", fixture::kPlugins);
        // The scene is still empty when the script starts: saved first, it
        // is the source file without its node for the watcher run below.
        ASSERT_TRUE(
            runtest::WriteAutorun(programDir, "saveKivFile(" + runtest::ScriptString(empty) + ")\n" +
                                                  "objXRefs.addNewXRefObject(" + runtest::ScriptString(source) +
                                                  ", \"Box01\", false)\n" + "assert(objXRefs.getNumFiles() == 1)\n" +
                                                  "assert(objXRefs.getNumXRefObjects(" + runtest::ScriptString(source) +
                                                  ") == 1)\n" + "saveKivFile(" + runtest::ScriptString(scene) + ")\n"));
        program.LeaveQuestionsUnscripted();
        ASSERT_TRUE(program.Start(L""));
        EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(scene); }))
            << lumotest::ReadFileBytes(program.File(L"lumo.log"));

        // File > XRef Objects lists the source file; File > XRef Scenes
        // opens its own dialog beside it; both picked from the shipped
        // File menu with the keyboard.
        HWND window = program.WaitForMainWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(runtest::Settle(window));
        XRefRunPickFromFileMenu(window, kXRefObjectsLetter);
        HWND objects = runtest::WaitForDialog(program, L"XRef Objects");
        ASSERT_NE(objects, nullptr) << program.Transcript();
        EXPECT_EQ(SendDlgItemMessageW(objects, kXRefFileList, LB_GETCOUNT, 0, 0), 1);
        // The file is followed from now on, and the scene saved so.
        HWND files = GetDlgItem(objects, kXRefFileList);
        DWORD_PTR done = 0;
        SendMessageTimeoutW(files, LB_SETSEL, TRUE, 0, SMTO_NORMAL, 10000, &done);
        SendMessageTimeoutW(objects, WM_COMMAND, MAKEWPARAM(kXRefFileList, LBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(files), SMTO_NORMAL, 10000, &done);
        runtest::ClickButton(objects, kAutoUpdateCheck);
        ASSERT_TRUE(runtest::Settle(objects));
        EXPECT_EQ(SendDlgItemMessageW(objects, kAutoUpdateCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
        // The script's save named no current file: Save asks for one.
        ASSERT_TRUE(DeleteFileW(scene.c_str()));
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(runids::kFileSaveCommand, 0), 0);
        ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Save File As", scene)) << "no save dialog";
        EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(scene); }));
        XRefRunPickFromFileMenu(window, kXRefScenesLetter);
        HWND scenes = runtest::WaitForDialog(program, L"XRef Scenes");
        ASSERT_NE(scenes, nullptr) << program.Transcript();
        EXPECT_EQ(SendDlgItemMessageW(scenes, kXRefFileList, LB_GETCOUNT, 0, 0), 0);
        runtest::PressButton(objects, IDOK);
        runtest::PressButton(scenes, IDOK);
        EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(objects) && !IsWindow(scenes); }));
        EXPECT_EQ(0, runtest::CloseAndWait(program));
    }
    ASSERT_TRUE(runtest::FileExists(scene));

    // Opened again, the node carries the xref object where the source has
    // its node.  The report run takes no question, so the update found the
    // file and the node: a missing one would have been reported.
    const std::string report = fixture::SceneReport(scene, &error);
    ASSERT_FALSE(report.empty()) << error;
    const std::string box = XRefRunLineOf(report, "Box01");
    EXPECT_NE(box.find("object=XRef Object"), std::string::npos) << report;
    EXPECT_NE(box.find("-40"), std::string::npos) << report;

    // Opened, the automatically updated file is followed: written over
    // with a scene that lacks the node, it leaves the object without source.
    {
        lumotest::TempDir programDir;
        ProgramCopy program(programDir);
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        // The report is written beside the source: the folder keeps
        // changing while the test waits, as a busy folder does.
        const std::wstring running = dir.File(L"running.txt");
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"", L"LUMO_FIXTURE_SCREEN=" + running));
        ASSERT_NE(program.WaitForMainWindow(), nullptr) << program.Transcript();
        std::string lines;
        ASSERT_TRUE(runtest::WaitUntil([&] {
            lines = XRefRunLineOf(runtest::RunningSceneReport(program, running), "Box01");
            return !lines.empty();
        }));
        EXPECT_EQ(lines.find("source=-"), std::string::npos) << lines;
        const std::string emptyScene = lumotest::ReadFileBytes(empty);
        ASSERT_FALSE(emptyScene.empty());
        ASSERT_TRUE(lumotest::WriteFileBytes(source, emptyScene));
        EXPECT_TRUE(runtest::WaitUntil([&] {
            lines = XRefRunLineOf(runtest::RunningSceneReport(program, running), "Box01");
            return lines.find("source=-") != std::string::npos;
        })) << lines;
        EXPECT_EQ(0, runtest::CloseAndWait(program));
    }

    ASSERT_TRUE(DeleteFileW(source.c_str()));
    lumotest::TempDir batchDir;
    ProgramCopy batch(batchDir);
    batch.AddPlugins(L"plugins", L"TestPlugins.dlo BatchPlugin.dlu");
    ASSERT_TRUE(batch.Start(L"\"" + scene + L"\""));
    EXPECT_EQ(0, batch.Wait());
    EXPECT_EQ("", batch.Transcript());
    const std::string log = lumotest::ReadFileBytes(batch.File(L"lumo.log"));
    EXPECT_NE(log.find("The xref file " + lumotest::Narrow(source) + " cannot be found."), std::string::npos) << log;
}

// Convert Selected in XRef Scenes saves the selected box to a file of its
// own and shows it as an xref scene; Convert Selected in XRef Objects saves
// every other node to another file and gives each an xref object whose
// source is the node's former object; the add command makes an xref
// object of a node the user picks in a file.
TEST(XRefRun, ConvertingTheSelectionAndAddingFromAFileMakeAnXRefSceneAndXRefObjects)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    const std::wstring asScene = dir.File(L"asscene.lumo");
    const std::wstring asObjects = dir.File(L"asobjects.lumo");
    const std::wstring running = dir.File(L"running.txt");
    lumotest::TempDir programDir;
    ProgramCopy program(programDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(
        program.Start(L"\"" + scene + L"\"", L"", L"LUMO_FIXTURE_CONTROL=Box01\nLUMO_FIXTURE_SCREEN=" + running));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << program.Transcript();
    ASSERT_TRUE(runtest::WaitUntil([&] { return !runtest::RunningSceneReport(program, running).empty(); }));

    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kXRefScenesCommand, 0), 0);
    HWND scenes = runtest::WaitForDialog(program, L"XRef Scenes");
    ASSERT_NE(scenes, nullptr);
    runtest::PressButton(scenes, kConvertToSceneButton);
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Save File As", asScene)) << "no save dialog";
    ASSERT_TRUE(runtest::WaitUntil([&] { return SendDlgItemMessageW(scenes, kXRefFileList, LB_GETCOUNT, 0, 0) == 1; }))
        << runtest::RunningSceneReport(program, running);
    std::string report;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, running);
        return XRefRunLineOf(report, "Box01").empty() && report.find("xref-node Box01 ") != std::string::npos;
    })) << report;
    runtest::PressButton(scenes, IDOK);

    PostMessageW(window, WM_COMMAND, MAKEWPARAM(runids::kSelectAllCommand, 0), 0);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kXRefObjectsCommand, 0), 0);
    HWND objects = runtest::WaitForDialog(program, L"XRef Objects");
    ASSERT_NE(objects, nullptr);
    runtest::PressButton(objects, kConvertToObjectsButton);
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Save File As", asObjects)) << "no save dialog";
    EXPECT_TRUE(
        runtest::WaitUntil([&] { return SendDlgItemMessageW(objects, kXRefFileList, LB_GETCOUNT, 0, 0) == 1; }));
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, running);
        const std::string box = XRefRunLineOf(report, "Box02");
        return box.find("object=XRef Object source=") != std::string::npos && box.find("source=-") == std::string::npos;
    })) << report;
    runtest::PressButton(objects, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(objects) && !IsWindow(scenes); }));

    // File > XRef Objects' add command brings the box of the first file
    // back as an xref object of it, chosen in the merge's list.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kAddXRefObjectsCommand, 0), 0);
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Open File", asScene)) << "no open dialog";
    HWND list = runtest::WaitForDialog(program, L"Merge - asscene.lumo");
    ASSERT_NE(list, nullptr);
    runtest::PressButton(list, kMergeSelectAll);
    runtest::PressButton(list, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, running);
        const std::string box = XRefRunLineOf(report, "Box01");
        return box.find("object=XRef Object source=") != std::string::npos && box.find("source=-") == std::string::npos;
    })) << report;

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND question = runtest::WaitForDialog(program, L"lumo"))
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, program.Wait()) << program.Transcript();

    // Each file holds what was converted.
    const std::string sceneFile = fixture::SceneReport(asScene, &error);
    EXPECT_NE(XRefRunLineOf(sceneFile, "Box01"), "") << sceneFile << error;
    EXPECT_EQ(XRefRunLineOf(sceneFile, "Box02"), "") << sceneFile;
    const std::string objectsFile = fixture::SceneReport(asObjects, &error);
    EXPECT_NE(XRefRunLineOf(objectsFile, "Box02"), "") << objectsFile << error;
    EXPECT_EQ(XRefRunLineOf(objectsFile, "Box01"), "") << objectsFile;
}

// File > XRef Scenes' Add, picked from the shipped menu with the
// keyboard: the scene chosen in the open dialog joins the list as its
// selected entry and its nodes load under the entry.  The open scene
// itself is refused with a message and adds nothing.
TEST(XRefRun, AddInXRefScenesListsTheChosenSceneAndLoadsItsNodes)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    const std::wstring street = fixture::CopyScene(dir.Path(), L"street.lumo", &error);
    ASSERT_FALSE(street.empty()) << error;
    const std::wstring running = dir.File(L"running.txt");
    lumotest::TempDir programDir;
    ProgramCopy program(programDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"", L"LUMO_FIXTURE_SCREEN=" + running));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << program.Transcript();
    ASSERT_TRUE(runtest::WaitUntil([&] { return !runtest::RunningSceneReport(program, running).empty(); }));

    XRefRunPickFromFileMenu(window, kXRefScenesLetter);
    HWND scenes = runtest::WaitForDialog(program, L"XRef Scenes");
    ASSERT_NE(scenes, nullptr) << program.Transcript();
    runtest::PressButton(scenes, kXRefAddScene);
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"XRef", street)) << "no open dialog";
    EXPECT_TRUE(runtest::WaitUntil([&] {
        return SendDlgItemMessageW(scenes, kXRefFileList, LB_GETCOUNT, 0, 0) == 1 &&
               SendDlgItemMessageW(scenes, kXRefFileList, LB_GETSEL, 0, 0) > 0;
    }));
    std::string report;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, running);
        return report.find("\nxref " + lumotest::Narrow(street) + " flags=") != std::string::npos &&
               report.find("\nxref-node Box01 parent=-") != std::string::npos &&
               report.find("\nxref-node Mesh02 parent=Mesh01") != std::string::npos;
    })) << report;

    // The refusal has the open dialog's title: found once that is gone.
    runtest::PressButton(scenes, kXRefAddScene);
    HWND chooser = runtest::WaitForDialog(program, L"XRef");
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"XRef", scene)) << "no open dialog";
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(chooser); }));
    HWND refusal = runtest::WaitForDialog(program, L"XRef");
    ASSERT_NE(refusal, nullptr);
    EXPECT_NE(program.Transcript().find("|XRef|The current scene cannot be its own xref."), std::string::npos)
        << program.Transcript();
    runtest::PressButton(refusal, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(refusal); }));
    ASSERT_TRUE(runtest::WaitForPostedHandled(program));
    EXPECT_EQ(SendDlgItemMessageW(scenes, kXRefFileList, LB_GETCOUNT, 0, 0), 1);
    report = runtest::RunningSceneReport(program, running);
    EXPECT_EQ(report.find("\nxref " + lumotest::Narrow(scene)), std::string::npos) << report;

    runtest::PressButton(scenes, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(scenes); }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND question = runtest::WaitForDialog(program, L"lumo"))
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, program.Wait()) << program.Transcript();
}

// The Modify task's page of a selected xref object: it names the file and
// the object with their short forms; a name typed into the object field
// (Enter) makes the node show that object of the file, the pyramid; Browse
// for the proxy file goes on to pick its object, a box, in the merge list
// and turns the proxy on; unticking Use Proxy shows the pyramid again.  A
// file typed into the file field (Enter) without that name leaves the node
// without its object, and Browse back to the first file brings it back.
TEST(XRefRun, TheXRefObjectsPageInTheModifyTaskSwitchesItsObjectAndItsProxy)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring source = fixture::CopyScene(dir.Path(), L"source.lumo", &error);
    ASSERT_FALSE(source.empty()) << error;
    const std::wstring empty = dir.File(L"empty.lumo");
    const std::wstring running = dir.File(L"running.txt");
    lumotest::TempDir programDir;
    ProgramCopy program(programDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    // The scene is saved while still empty, for a file without the nodes.
    ASSERT_TRUE(runtest::WriteAutorun(programDir, "saveKivFile(" + runtest::ScriptString(empty) +
                                                      ")\nobjXRefs.addNewXRefObject(" + runtest::ScriptString(source) +
                                                      ", \"Box01\", false)\nselect $Box01\n"));
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"", L"", L"LUMO_FIXTURE_SCREEN=" + running));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << program.Transcript();
    std::string box;
    const auto boxShows = [&](const char* object) {
        return runtest::WaitUntil([&] {
            box = XRefRunLineOf(runtest::RunningSceneReport(program, running), "Box01");
            return box.find(std::string(" source=") + object + " ") != std::string::npos;
        });
    };
    ASSERT_TRUE(boxShows("Test Box")) << box;

    PostMessageW(window, WM_COMMAND, kXRefRunModifyTask, 0);
    HWND objectName = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        objectName = runtest::FindTaskControl(window, "ModifyTask", kXRefPageObject);
        return objectName != nullptr;
    }));
    HWND page = GetParent(objectName);
    EXPECT_EQ("source.lumo", XRefRunText(GetDlgItem(page, kXRefPageFileShort)));
    EXPECT_EQ("Box01", XRefRunText(GetDlgItem(page, kXRefPageObjectShort)));
    EXPECT_EQ("", XRefRunText(GetDlgItem(page, kXRefPageProxyFileShort)));

    SendMessageTimeoutW(objectName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Mesh01"), SMTO_NORMAL, runtest::kWaitMs,
                        nullptr);
    PostMessageW(objectName, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(boxShows("Editable Mesh")) << box;
    EXPECT_TRUE(runtest::WaitUntil([&] { return XRefRunText(GetDlgItem(page, kXRefPageObjectShort)) == "Mesh01"; }));

    runtest::PressButton(page, kXRefPageBrowseProxy);
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Open File", source)) << "no open dialog";
    HWND list = runtest::WaitForDialog(program, L"Merge - source.lumo");
    ASSERT_NE(list, nullptr) << program.Transcript();
    ASSERT_TRUE(runtest::PickListLine(list, kXRefMergeList, L"Box02"));
    runtest::PressButton(list, IDOK);
    EXPECT_TRUE(boxShows("Test Box")) << box;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        return XRefRunText(GetDlgItem(page, kXRefPageProxyObjectShort)) == "Box02" &&
               SendDlgItemMessageW(page, kXRefPageUseProxy, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }));
    EXPECT_EQ("source.lumo", XRefRunText(GetDlgItem(page, kXRefPageProxyFileShort)));

    runtest::ClickButton(page, kXRefPageUseProxy);
    EXPECT_TRUE(boxShows("Editable Mesh")) << box;

    HWND file = GetDlgItem(page, kXRefPageFile);
    SendMessageTimeoutW(file, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(empty.c_str()), SMTO_NORMAL, runtest::kWaitMs,
                        nullptr);
    PostMessageW(file, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(boxShows("-")) << box;
    EXPECT_TRUE(runtest::WaitUntil([&] { return XRefRunText(GetDlgItem(page, kXRefPageFileShort)) == "empty.lumo"; }));
    runtest::PressButton(page, kXRefPageBrowse);
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Open File", source)) << "no open dialog";
    EXPECT_TRUE(boxShows("Editable Mesh")) << box;
    EXPECT_TRUE(runtest::WaitUntil([&] { return XRefRunText(GetDlgItem(page, kXRefPageFileShort)) == "source.lumo"; }));

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND question = runtest::WaitForDialog(program, L"lumo"))
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, program.Wait()) << program.Transcript();
}

} // namespace
