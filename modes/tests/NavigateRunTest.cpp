// View navigation in the real program, over the fixture scene with a free
// camera and a spot light: in the rotate view mode an arrow key turns the
// active view while the pointer is over it (the viewport takes arrow keys
// as navigation only then); the zoom, region zoom and zoom all drags, the
// middle button's pan and the zoom and rotation steps move it too, and
// the view's undo takes each back.  In a view through the camera, and then
// through the light, each navigation button's drag moves the node itself,
// and one scene undo puts it back as it was.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>

namespace navigaterun {
namespace {

constexpr int kRotateViewCommand = 50018;
constexpr int kSelectModeCommand = 50027;
constexpr int kUndoViewCommand = 40104;
constexpr int kUndoCommand = 40015;
constexpr int kCameraViewCommand = 40068;
constexpr int kSpotViewCommand = 217;
constexpr UINT kActiveViewportMessage = WM_APP + 24;
constexpr int kDragMoves = 4;
constexpr POINT kDragFrom = {60, 60};
constexpr POINT kDragBy = {40, 30};

class NavigatePointerRun : public ::testing::Test {
  protected:
    void Start()
    {
        std::string error;
        const std::wstring scene = fixture::CopyScene(dir.Path(), L"navigate.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO",
                                  L"LUMO_FIXTURE_FREE_CAMERA=1\nLUMO_FIXTURE_LIGHT=255,255,255\n"
                                  L"LUMO_FIXTURE_SPOT=1\nLUMO_SCENE_REPORT_CAMERA=1\nLUMO_FIXTURE_SCREEN=" +
                                      ReportFile()));
        main = probe::WaitForShownMainWindow(program);
        ASSERT_NE(nullptr, main) << program.Transcript();
        ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main)) << program.Transcript();
    }
    void TearDown() override
    {
        if (main) {
            EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
        }
    }
    std::wstring ReportFile() const { return dir.File(L"report.txt"); }
    std::string Line(const std::string& head)
    {
        return runtest::ReportLine(runtest::RunningSceneReport(program, ReportFile()), head);
    }
    HWND ActiveViewport()
    {
        HWND answers = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
        DWORD_PTR window = 0;
        if (!answers ||
            !SendMessageTimeoutW(answers, kActiveViewportMessage, 0, 0, SMTO_ABORTIFHUNG, runtest::kWaitMs, &window))
            return nullptr;
        // The fixture answers the view's graphics window, which lets the
        // pointer through to the viewport window under it.
        HWND graphics = reinterpret_cast<HWND>(window);
        RECT rc;
        if (!graphics || !GetWindowRect(graphics, &rc))
            return nullptr;
        const POINT centre = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        for (HWND slot : probe::FindChildren(GetParent(graphics), "Label")) {
            RECT slotRect;
            if (IsWindowVisible(slot) && GetWindowRect(slot, &slotRect) && PtInRect(&slotRect, centre))
                return slot;
        }
        return nullptr;
    }
    void Command(int id) { PostMessageW(main, WM_COMMAND, id, 0); }
    // Waits until the report line of `head` is `expected` (or, with
    // `differ`, anything else); the last line read in `line`.
    bool WaitForLine(const std::string& head, const std::string& expected, bool differ, std::string& line)
    {
        return runtest::WaitUntil([&] {
            line = Line(head);
            return !line.empty() && (line != expected) == differ;
        });
    }

    lumotest::TempDir dir;
    ProgramCopy program{dir};
    HWND main = nullptr;
};

enum class Drag { None, Left, Middle };

void DragIn(HWND view, Drag drag = Drag::Left)
{
    if (drag == Drag::None)
        return;
    const bool left = drag == Drag::Left;
    const WPARAM button = left ? MK_LBUTTON : MK_MBUTTON;
    PostMessageW(view, left ? WM_LBUTTONDOWN : WM_MBUTTONDOWN, button, MAKELPARAM(kDragFrom.x, kDragFrom.y));
    for (int step = 1; step <= kDragMoves; ++step)
        PostMessageW(
            view, WM_MOUSEMOVE, button,
            MAKELPARAM(kDragFrom.x + kDragBy.x * step / kDragMoves, kDragFrom.y + kDragBy.y * step / kDragMoves));
    PostMessageW(view, left ? WM_LBUTTONUP : WM_MBUTTONUP, 0,
                 MAKELPARAM(kDragFrom.x + kDragBy.x, kDragFrom.y + kDragBy.y));
}

bool PointerRestsAt(POINT at)
{
    if (!SetCursorPos(at.x, at.y))
        return false;
    // The pointer is the display's: wait until it is where it was put.
    return runtest::WaitUntil([&] {
        POINT now = {};
        return GetCursorPos(&now) && now.x == at.x && now.y == at.y;
    });
}

TEST_F(NavigatePointerRun, ArrowKeysDragsAndStepsMoveTheViewAndEachCameraOrLightDragIsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND view = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (view = ActiveViewport()) != nullptr; }));

    // Arrow keys, in the rotate view mode with the pointer over the view.
    Command(kRotateViewCommand);
    RECT rc;
    ASSERT_TRUE(GetWindowRect(view, &rc));
    ASSERT_TRUE(PointerRestsAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
    ASSERT_TRUE(runtest::Settle(main));
    const std::string framed = Line("view ");
    ASSERT_FALSE(framed.empty());
    for (WPARAM key : {VK_LEFT, VK_UP}) {
        SCOPED_TRACE(key);
        PostMessageW(view, WM_KEYDOWN, key, 1);
        PostMessageW(view, WM_KEYUP, key, 1);
        std::string line;
        EXPECT_TRUE(WaitForLine("view ", framed, true, line)) << line;
        Command(kUndoViewCommand);
        EXPECT_TRUE(WaitForLine("view ", framed, false, line)) << line << "\n" << framed;
    }
    // Away from the view again, so that no real pointer move joins the
    // posted drags below.
    ASSERT_TRUE(PointerRestsAt(POINT{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}));
    // With the pointer elsewhere the view leaves the key alone.
    PostMessageW(view, WM_KEYDOWN, VK_LEFT, 1);
    PostMessageW(view, WM_KEYUP, VK_LEFT, 1);
    ASSERT_TRUE(runtest::WaitForPostedHandled(program));
    EXPECT_EQ(framed, Line("view "));
    Command(kSelectModeCommand);

    // The other ways to move the view: the zoom, region zoom and zoom all
    // buttons' drags, the middle button's pan, a zoom step and a rotation
    // step; each is one step of the view's undo.
    struct ViewRow {
        int command;
        Drag drag;
    };
    const ViewRow viewRows[] = {
        {50013, Drag::Left}, {50014, Drag::Left}, {1, Drag::Left}, {kSelectModeCommand, Drag::Middle},
        {320, Drag::None},   {350, Drag::None},
    };
    for (const ViewRow& r : viewRows) {
        SCOPED_TRACE(r.command);
        Command(r.command);
        DragIn(view, r.drag);
        std::string line;
        EXPECT_TRUE(WaitForLine("view ", framed, true, line)) << line;
        ASSERT_TRUE(runtest::Settle(main));
        Command(kUndoViewCommand);
        EXPECT_TRUE(WaitForLine("view ", framed, false, line)) << line << "\n" << framed;
    }
    Command(kSelectModeCommand);

    // The navigation buttons in a view through the camera (Camera02 is
    // selected), then through the one spot light: dolly, truck, orbit,
    // roll, field of view and perspective; a light has no orbit nor field
    // of view here.
    struct Row {
        int viewCommand;
        const char* node;
        int command;
    };
    const Row rows[] = {
        {kCameraViewCommand, "Camera02 ", 50013}, {kCameraViewCommand, "Camera02 ", 50017},
        {kCameraViewCommand, "Camera02 ", 156},   {kCameraViewCommand, "Camera02 ", 158},
        {kCameraViewCommand, "Camera02 ", 159},   {kCameraViewCommand, "Camera02 ", 155},
        {kSpotViewCommand, "Light01 ", 50013},    {kSpotViewCommand, "Light01 ", 50017},
        {kSpotViewCommand, "Light01 ", 158},
    };
    int shownView = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.node) + std::to_string(r.command));
        if (r.viewCommand != shownView) {
            Command(r.viewCommand);
            shownView = r.viewCommand;
            ASSERT_TRUE(runtest::Settle(main));
        }
        const std::string before = Line(r.node);
        ASSERT_FALSE(before.empty());
        Command(r.command);
        DragIn(view);
        std::string line;
        EXPECT_TRUE(WaitForLine(r.node, before, true, line)) << line;
        ASSERT_TRUE(runtest::Settle(main));
        Command(kUndoCommand);
        EXPECT_TRUE(WaitForLine(r.node, before, false, line)) << line << "\n" << before;
    }
}

} // namespace
} // namespace navigaterun
