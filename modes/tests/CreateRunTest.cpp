// Creation and the right-click menu in the real program: a private copy
// opens the fixture scene, the Create task's Test Box button is pressed
// with posted mouse messages, a drag in a viewport makes a box and File
// Save writes it; a fresh copy reads the saved scene back.  A right-click
// in the active viewport in move mode opens the viewport menu.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCreateRunTaskCommand = 300;
constexpr int kCreateRunSaveCommand = 40006;
constexpr int kCreateRunMoveCommand = 50001;
constexpr int kCreateRunGroupList = 1062;

std::wstring CreateRunClassName(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring CreateRunText(HWND window)
{
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

// Every visible descendant of `parent` that `match` accepts.
std::vector<HWND> CreateRunFind(HWND parent, const std::function<bool(HWND)>& match)
{
    struct Search {
        const std::function<bool(HWND)>* match;
        std::vector<HWND> found;
    } search{&match, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (IsWindowVisible(child) && (*s->match)(child))
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

LPARAM CreateRunPoint(int x, int y)
{
    return MAKELPARAM(x, y);
}

// The group list of the Create task shows `group`: chosen as a user would.
bool CreateRunChooseGroup(HWND main, const wchar_t* group)
{
    std::vector<HWND> lists = CreateRunFind(
        main, [](HWND w) { return GetDlgCtrlID(w) == kCreateRunGroupList && CreateRunClassName(w) == L"ComboBox"; });
    if (lists.empty())
        return false;
    HWND list = lists[0];
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        if (std::wstring(text) != group)
            continue;
        SendMessageW(list, CB_SETCURSEL, i, 0);
        PostMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kCreateRunGroupList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        return true;
    }
    return false;
}

HWND CreateRunFirstViewport(HWND main)
{
    std::vector<HWND> views = CreateRunFind(main, [](HWND w) { return CreateRunClassName(w) == L"Label"; });
    return views.empty() ? nullptr : views[0];
}

void CreateRunClick(HWND window, int x, int y)
{
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, CreateRunPoint(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, CreateRunPoint(x, y));
}

// Lines of a scene report that name none of the fixture's nodes.
std::vector<std::string> CreateRunNewNodes(const std::string& report)
{
    std::vector<std::string> lines;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        bool known = false;
        for (const char* name : fixture::kNodeNames)
            known = known || line.rfind(std::string(name) + " ", 0) == 0;
        if (!known && !line.empty())
            lines.push_back(line);
    }
    return lines;
}

class CreateRun : public ::testing::Test {
  protected:
    // Starts a copy on a copy of the fixture scene and waits for its caption.
    void StartOnFixture()
    {
        std::string error;
        program.AddPlugins(L"plugins", fixture::kPlugins);
        scene = fixture::CopyScene(dir.Path(), L"create.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\""));
        main = program.WaitForMainWindow();
        ASSERT_TRUE(main != nullptr) << program.Transcript();
        ASSERT_TRUE(runtest::WaitUntil([&] { return CreateRunText(main).find(L"create.lumo") != std::wstring::npos; }));
        ASSERT_TRUE(runtest::WaitUntil([&] { return (viewport = CreateRunFirstViewport(main)) != nullptr; }));
        RECT client{};
        GetClientRect(viewport, &client);
        width = client.right;
        height = client.bottom;
        ASSERT_GT(width, 100);
        ASSERT_GT(height, 100);
        // A click in empty space makes this viewport the active one.
        CreateRunClick(viewport, width * 3 / 4, height * 3 / 4);
    }

    lumotest::TempDir dir;
    ProgramCopy program{dir};
    std::wstring scene;
    HWND main = nullptr;
    HWND viewport = nullptr;
    int width = 0;
    int height = 0;
};

TEST_F(CreateRun, ATestBoxPressedInTheCreateTaskAndDraggedInAViewportIsSavedWithTheScene)
{
    StartOnFixture();
    PostMessageW(main, WM_COMMAND, kCreateRunTaskCommand, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return CreateRunChooseGroup(main, L"Test Objects"); }));
    HWND button = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        std::vector<HWND> found = CreateRunFind(main, [](HWND w) { return CreateRunText(w) == L"Test Box"; });
        button = found.empty() ? nullptr : found[0];
        return button != nullptr;
    }));
    CreateRunClick(button, 5, 5);
    const int x = width * 3 / 4;
    const int y = height * 3 / 4;
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, CreateRunPoint(x, y));
    PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON, CreateRunPoint(x + 20, y + 10));
    PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON, CreateRunPoint(x + 30, y + 20));
    PostMessageW(viewport, WM_LBUTTONUP, 0, CreateRunPoint(x + 30, y + 20));
    const ULONGLONG before = runtest::WriteTime(scene);
    PostMessageW(main, WM_COMMAND, kCreateRunSaveCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; }));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_EQ("", program.Transcript());

    std::string error;
    const std::string report = fixture::SceneReport(scene, &error);
    ASSERT_FALSE(report.empty()) << error;
    const std::vector<std::string> added = CreateRunNewNodes(report);
    ASSERT_EQ(1u, added.size()) << report;
    EXPECT_NE(std::string::npos, added[0].find(" parent=- object=Test Box ")) << added[0];
}

TEST_F(CreateRun, ARightClickInMoveModeOpensTheViewportMenu)
{
    StartOnFixture();
    PostMessageW(main, WM_COMMAND, kCreateRunMoveCommand, 0);
    const int x = width * 3 / 4;
    const int y = height * 3 / 4;
    PostMessageW(viewport, WM_RBUTTONDOWN, MK_RBUTTON, CreateRunPoint(x, y));
    HWND menu = nullptr;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        menu = FindWindowW(L"#32768", nullptr);
        return menu != nullptr && IsWindowVisible(menu);
    }));
    // Escape closes it; the program goes on.
    if (menu)
        PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(viewport, WM_CANCELMODE, 0, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        HWND open = FindWindowW(L"#32768", nullptr);
        return open == nullptr || !IsWindowVisible(open);
    }));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

} // namespace
