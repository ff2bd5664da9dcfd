// A real run of a private copy of the program: Select by Color from the
// menu, then a click on a node in a viewport, selects exactly the nodes of
// that node's wire colour.  The fixture plug-in paints three nodes one
// colour, answers where a node is on screen and reports each node's colour
// and selection.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// These numbers go out as plain message values, so they have to agree with the program's menu and
// with the fixture plug-in that answers.
constexpr WPARAM kColourRunSelectByColor = 40109;
constexpr UINT kColourRunScreenPointMessage = WM_APP + 19;
constexpr UINT kColourRunReportMessage = WM_APP + 20;
// Sent as the lParam of the screen point message to name the node whose position is wanted.
constexpr LPARAM kColourRunBox02 = 1;
constexpr const char* kColourRunIni = "[WindowState]\r\nSize=760,520\r\n";

// Returns the first visible descendant window of class Label, or null while there is none, so
// callers poll it. The callback has no captures and gets the result's address through its
// parameter, which is sound because the enumeration ends before the function returns.
HWND ColourRunViewport(HWND main)
{
    struct Search {
        HWND found = nullptr;
    } search;
    EnumChildWindows(
        main,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            // If the class name cannot be read this stays empty and the window is passed over.
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            if (!IsWindowVisible(child) || std::wstring(name) != L"Label")
                return TRUE;
            reinterpret_cast<Search*>(data)->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct ColourRunLine {
    std::string name;
    std::string wire;
    bool selected = false;
};

// Turns report text into one record per line that has a wire field and skips the others. The
// colour is kept as text, to be compared with the string given at start-up.
std::vector<ColourRunLine> ColourRunReport(const std::string& report)
{
    std::vector<ColourRunLine> nodes;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        const size_t wire = line.find(" wire=");
        if (wire == std::string::npos)
            continue;
        ColourRunLine node;
        node.name = line.substr(0, line.find(' '));
        // For "Box02 wire=10,200,30 selected" the field is found at 5, its value begins at 11 and
        // the next space is at 20, so 20 - 5 - 6 = 9 characters are taken. With no further space
        // the length becomes very large and substr stops at the end of the line.
        node.wire = line.substr(wire + 6, line.find(' ', wire + 1) - wire - 6);
        node.selected = line.find(" selected") != std::string::npos;
        nodes.push_back(node);
    }
    return nodes;
}

// The run goes in a fixed order: start with the painted nodes, wait for the layout to settle,
// activate the viewport, ask where Box02 is, choose the command, click there and poll the report.
TEST(SelectByColorRun, APickSelectsEveryNodeOfThePickedColour)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"colour.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    // Both directories are declared before the program, so they are destroyed after it and outlast
    // its use of their files.
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(lumotest::WriteFileBytes(program.File(L"lumo.ini"), kColourRunIni));
    const std::wstring reportFile = dir.File(L"report.txt");
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO,NO",
                              L"LUMO_FIXTURE_SCREEN=" + reportFile +
                                  L"\nLUMO_FIXTURE_WIRE=10,200,30:Box01,Box02,Mesh02"
                                  L"\nLUMO_SCENE_REPORT_WIRE=1\nLUMO_SCENE_REPORT_SELECTED=1"));
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(nullptr, main) << program.Transcript();
    // The views are laid out for good once the program's start-up has ended,
    // which the fixture plug-in marks.
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main)) << program.Transcript();
    HWND viewport = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (viewport = ColourRunViewport(main)) != nullptr; }));
    HWND answers = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        answers = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
        return answers != nullptr;
    }));
    RECT client{};
    GetClientRect(viewport, &client);
    // A click in empty space makes the viewport active and selects nothing.
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right * 3 / 4, client.bottom * 3 / 4));
    PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(client.right * 3 / 4, client.bottom * 3 / 4));
    POINT box{};
    ASSERT_TRUE(runtest::WaitUntil([&] {
        DWORD_PTR packed = 0;
        if (!SendMessageTimeoutW(answers, kColourRunScreenPointMessage, reinterpret_cast<WPARAM>(viewport),
                                 kColourRunBox02, SMTO_ABORTIFHUNG, runtest::kWaitMs, &packed) ||
            static_cast<LRESULT>(packed) == -1)
            return false;
        // The reply holds x in the low word and y in the high word, so 0x00500078 means 120,80.
        // The casts to short keep negative positions negative, which the range check then refuses,
        // so polling goes on until the node lies inside the view.
        box = {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
        return box.x > 0 && box.y > 0 && box.x < client.right && box.y < client.bottom;
    }));
    // The command is posted ahead of the click, which would otherwise be an ordinary pick of one
    // node.
    PostMessageW(main, WM_COMMAND, kColourRunSelectByColor, 0);
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
    std::vector<ColourRunLine> nodes;
    // The report is written when its message is handled, after the click.
    const bool picked = runtest::WaitUntil([&] {
        DWORD_PTR written = 0;
        if (!SendMessageTimeoutW(answers, kColourRunReportMessage, 0, 0, SMTO_ABORTIFHUNG, runtest::kWaitMs, &written))
            return false;
        // Kept outside the lambda, so the checks below look at the very report that ended the
        // wait.
        nodes = ColourRunReport(lumotest::ReadFileBytes(reportFile));
        for (const ColourRunLine& node : nodes) {
            if (node.name == "Box02")
                return node.selected;
        }
        return false;
    });
    ASSERT_TRUE(picked) << lumotest::ReadFileBytes(reportFile) << program.Transcript();
    std::set<std::string> selected;
    for (const ColourRunLine& node : nodes) {
        // Compared both ways: a node of the colour that was left out fails, and so does a selected
        // node of another colour.
        EXPECT_EQ(node.wire == "10,200,30", node.selected) << node.name << " wire " << node.wire;
        if (node.selected)
            selected.insert(node.name);
    }
    // The loop says nothing about a node that is absent from the report, so the three names are
    // required here as well.
    EXPECT_EQ((std::set<std::string>{"Box01", "Box02", "Mesh02"}), selected);
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

} // namespace
