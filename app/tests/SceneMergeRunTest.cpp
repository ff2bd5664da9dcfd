// Merging in the real program: a plug-in merges the fixture scene through
// the application interface (merge all, merged nodes selected), and the
// scene the program then holds is reported by FixtureScene.gup; File Merge
// is driven through its real file dialog and object list.
#include <app/tests/RunIds.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

namespace {

using namespace runids;

constexpr DWORD kMergePollMs = 100;
constexpr DWORD kMergeWaitMs = 60000;

// Starts a copy (on `scene`, or the start-up scene when empty) that merges
// `source` with the clash action, and answers its scene report.  `prepare`
// may set up the copy (its lumo.ini, say) before it starts.
std::string MergeAndReport(const std::wstring& scene, const std::wstring& source, int clash, std::string* error,
                           const std::function<void(ProgramCopy&)>& prepare = {})
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    if (prepare)
        prepare(program);
    const std::wstring report = dir.File(L"scene-report.txt");
    const std::wstring environment = L"LUMO_SCENE_REPORT=" + report + L"\nLUMO_FIXTURE_MERGE=" + source +
                                     L"\nLUMO_FIXTURE_MERGE_CLASH=" + std::to_wstring(clash);
    // Closing asks whether to save the changed scene: No.
    if (!program.Start(scene.empty() ? L"" : L"\"" + scene + L"\"", L"NO", environment)) {
        *error = "the program copy could not be started";
        return std::string();
    }
    for (DWORD waited = 0; waited < kMergeWaitMs && !runtest::FileExists(report) && program.Running();
         waited += kMergePollMs)
        Sleep(kMergePollMs);
    if (HWND window = program.WaitForMainWindow())
        PostMessageW(window, WM_CLOSE, 0, 0);
    const long code = program.Wait();
    const std::string text = lumotest::ReadFileBytes(report);
    if (code != 0 || text.empty())
        *error = "exit " + std::to_string(code) + ", questions: " + program.Transcript() + "\nlog:\n" +
                 lumotest::ReadFileBytes(program.File(L"lumo.log"));
    return text;
}

// Into an empty scene every node comes with its object, modifier and
// parent, and the five merged nodes are the selection.
TEST(SceneMergeRun, MergeAllBringsTheFixtureIntoAnEmptyScene)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring source = fixture::CopyScene(dir.Path(), L"source.lumo", &error);
    ASSERT_FALSE(source.empty()) << error;
    const std::string report = MergeAndReport(L"", source, 1, &error);
    EXPECT_TRUE(error.empty()) << error;
    for (const char* line : {"Box01 parent=- object=Test Box modifiers=-", "Box02 parent=Box01 object=Test Box",
                             "Bent01 parent=- object=Test Box modifiers=Test Bend", "Mesh02 parent=Mesh01"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    EXPECT_NE(report.find("merged=1 selected=5\n"), std::string::npos) << report;
}

// Into the fixture itself: Skip keeps the scene as it was; Merge brings a
// second node of each name.
TEST(SceneMergeRun, NameClashesTakeTheCallersAction)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"scene.lumo", &error);
    const std::wstring source = fixture::CopyScene(dir.Path(), L"source.lumo", &error);
    ASSERT_FALSE(scene.empty() || source.empty()) << error;
    constexpr int kSkip = 2;
    constexpr int kMerge = 1;
    const std::string skipped = MergeAndReport(scene, source, kSkip, &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(CountOf(skipped, "Mesh02 parent=Mesh01"), 1u) << skipped;
    const std::string merged = MergeAndReport(scene, source, kMerge, &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(CountOf(merged, "Mesh02 parent=Mesh01"), 2u) << merged;
    EXPECT_NE(merged.find("merged=1 selected=5\n"), std::string::npos) << merged;
}

// The translation the report gives a node ("tm=" ends with it), or empty.
std::string TranslationOf(const std::string& report, const std::string& name)
{
    const size_t line = report.find(name + " parent=");
    if (line == std::string::npos)
        return std::string();
    const size_t end = report.find('\n', line);
    const std::string text = report.substr(line, end == std::string::npos ? std::string::npos : end - line);
    size_t at = text.size();
    for (int numbers = 0; numbers < 3 && at != std::string::npos && at > 0; ++numbers)
        at = text.rfind(' ', at - 1);
    return at == std::string::npos ? std::string() : text.substr(at + 1);
}

// The fixture is written in inches; merged into a system in centimetres
// with automatic conversion on, its nodes stand 2.54 times as far out,
// children included.
TEST(SceneMergeRun, NodesMergedFromAFileInOtherUnitsStandAtTheirConvertedPlaces)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring source = fixture::CopyScene(dir.Path(), L"source.lumo", &error);
    ASSERT_FALSE(source.empty()) << error;
    const auto centimetres = [](ProgramCopy& program) {
        const std::wstring ini = program.File(L"lumo.ini");
        const wchar_t* const keys[][2] = {{L"UnitType", L"4"}, {L"UnitScale", L"1.0"}, {L"AutoUnitConvert", L"1"}};
        for (const auto& key : keys)
            WritePrivateProfileStringW(L"Performance", key[0], key[1], ini.c_str());
    };
    const std::string report = MergeAndReport(L"", source, 1, &error, centimetres);
    EXPECT_TRUE(error.empty()) << error;
    struct Case {
        const char* node;
        const char* translation;
    } cases[] = {
        {"Box01", "-101.600 0.000 0.000"},
        {"Box02", "-101.600 88.900 0.000"},
        {"Mesh02", "101.600 88.900 12.700"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslationOf(report, c.node), c.translation) << c.node << "\n" << report;
}

// ---- File Merge through the real dialogs ----

constexpr WORD kMergeCommand = 40195;
constexpr int kFileNameCombo = 0x47c;
constexpr int kFileNameEdit = 0x480;
constexpr int kObjectList = 1107;
constexpr int kSelectAllButton = 1108;
const wchar_t kMergeHoldFile[] = L"autoback\\hold.lumo";

using runtest::PressButton;
using runtest::Settle;
using runtest::WaitForDialog;

// Starts the copy with the report plug-ins and no scripted answers, and
// answers its main window once it has handled its start-up (null when it
// did not come up).
HWND StartUnscripted(ProgramCopy& program, const std::wstring& environment)
{
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    program.LeaveQuestionsUnscripted();
    if (!program.Start(L"", L"", environment))
        return nullptr;
    HWND window = program.WaitForMainWindow();
    return window && Settle(window) ? window : nullptr;
}

// Holds the scene the copy then has, ends the copy and answers the scene
// report of the hold file.
std::string HoldAndReport(ProgramCopy& program, HWND window, std::string* error)
{
    Settle(window);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kHoldCommand, 0), 0);
    Settle(window);
    program.Wait(1000); // ended unasked: closing would ask about the changed scene
    return fixture::SceneReport(program.File(kMergeHoldFile), error);
}

// File Merge with nothing scripted: the file is typed into the real open
// dialog, the object list shows the file's five nodes, Select All and OK
// merge them; the scene the program then holds is read back from its hold
// file.
TEST(SceneMergeRun, FileMergeChoosesTheFileAndTheNodesInTheRealDialogs)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring source = fixture::CopyScene(dir.Path(), L"source.lumo", &error);
    ASSERT_FALSE(source.empty()) << error;
    ProgramCopy program(dir);
    HWND window = StartUnscripted(program, L"");
    ASSERT_NE(window, nullptr) << program.Transcript();
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kMergeCommand, 0), 0);

    HWND fileDialog = WaitForDialog(program, L"Merge File");
    ASSERT_NE(fileDialog, nullptr) << "no file dialog";
    for (int field : {kFileNameCombo, kFileNameEdit})
        SetDlgItemTextW(fileDialog, field, source.c_str());
    PressButton(fileDialog, IDOK);

    HWND list = WaitForDialog(program, L"Merge - source.lumo");
    ASSERT_NE(list, nullptr) << "no object list";
    EXPECT_EQ(SendDlgItemMessageW(list, kObjectList, LB_GETCOUNT, 0, 0), 5);
    PressButton(list, kSelectAllButton);
    PressButton(list, IDOK);
    ASSERT_TRUE(Settle(list) || !IsWindow(list));
    const std::string report = HoldAndReport(program, window, &error);
    EXPECT_TRUE(error.empty()) << error;
    for (const char* line : {"Box01 parent=- object=Test Box", "Box02 parent=Box01", "Bent01 parent=- object=Test Box",
                             "Mesh02 parent=Mesh01"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

// The texts of a message box's static controls, one after another.
std::wstring BoxText(HWND box)
{
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[32] = {};
        wchar_t part[512] = {};
        GetClassNameW(child, className, 32);
        if (_wcsicmp(className, L"Static") == 0 && GetWindowTextW(child, part, 512) > 0)
            text += part;
    }
    return text;
}

// A shown message box of the process whose text holds `part`.
HWND ShownBoxSaying(DWORD process, const wchar_t* part)
{
    struct Search {
        DWORD process;
        const wchar_t* part;
        HWND found;
    } search{process, part, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) CALLBACK -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (owner != search->process || !IsWindowVisible(window) || wcscmp(className, L"#32770") != 0 ||
                BoxText(window).find(search->part) == std::wstring::npos)
                return TRUE;
            search->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// File Replace with nothing scripted: a scene whose only node is a test box
// named Mesh01; the object list of the fixture shows only its same-named
// node, and after the question about materials the scene's Mesh01 holds the
// file's mesh, with no node added.
TEST(SceneMergeRun, FileReplaceSwapsTheObjectOfTheSameNamedNodeInTheRealDialogs)
{
    constexpr WORD kReplaceCommand = 40245;
    lumotest::TempDir dir;
    std::string error;
    const std::wstring source = fixture::CopyScene(dir.Path(), L"source.lumo", &error);
    ASSERT_FALSE(source.empty()) << error;
    ProgramCopy program(dir);
    HWND window = StartUnscripted(program, L"LUMO_FIXTURE_NAMES=Mesh");
    ASSERT_NE(window, nullptr) << program.Transcript();
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kReplaceCommand, 0), 0);
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Replace", source)) << "no file dialog";

    HWND list = WaitForDialog(program, L"Replace - source.lumo");
    ASSERT_NE(list, nullptr) << "no object list";
    EXPECT_EQ(SendDlgItemMessageW(list, kObjectList, LB_GETCOUNT, 0, 0), 1);
    PressButton(list, kSelectAllButton);
    PressButton(list, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([list] { return !IsWindow(list); }));
    HWND question = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&program, &question] {
        question = ShownBoxSaying(program.ProcessId(), L"materials");
        return question != nullptr;
    })) << "no question about the materials";
    PressButton(question, IDNO);
    ASSERT_TRUE(runtest::WaitUntil([question] { return !IsWindow(question); }));
    const std::string report = HoldAndReport(program, window, &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_NE(report.find("Mesh01 parent=- object=Editable Mesh"), std::string::npos) << report;
    EXPECT_EQ(CountOf(report, "parent="), 1u) << report;
}

} // namespace
