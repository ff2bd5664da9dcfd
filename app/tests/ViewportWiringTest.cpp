// The viewports and the command modes as the application wires them: a real
// mouse message in a viewport window reaches the procedure of the command
// mode on top of the stack through the application's mouse manager, and the
// application interface registers time-change and mode-change callbacks with
// the command modes.
#include <app/Application.h>
#include <app/ApplicationInterface.h>

#include <modes/ModeStack.h>
#include <modes/ModeSubsystem.h>
#include <viewport/ViewPanel.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <orvane/AppServices.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/MouseManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps each mouse call in order with its window, message, point number and position. The unnamed
// fourth argument is dropped.
class ViewportWiringRecordingProc : public MouseCallBack {
  public:
    int proc(HWND window, int msg, int point, int, IPoint2 m) override
    {
        calls.push_back({window, msg, point, m.x, m.y});
        return 1;
    }
    struct Call {
        HWND window;
        int msg, point, x, y;
    };
    std::vector<Call> calls;
};

// A minimal mode on the select class and id that asks for two points, so one press and one release
// complete its input.
class RecordingMode : public CommandMode {
  public:
    int Class() override { return SELECT_COMMAND; }
    int ID() override { return MODE_ID_SELECT; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        *numPoints = 2;
        // The procedure is a member of the mode, so the mode must outlive any use of this pointer.
        return &proc;
    }
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_NONE; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}
    ViewportWiringRecordingProc proc;
};

class TimeRecorder : public TimeChangeCallback {
  public:
    void TimeChanged(TimeValue) override { ++calls; }
    int calls = 0;
};

class ModeRecorder : public CommandModeChangedCallback {
  public:
    // Only the mode being entered is kept; the one being left is ignored.
    void ModeChanged(CommandMode*, CommandMode* newMode) override { modes.push_back(newMode); }
    std::vector<CommandMode*> modes;
};

// Creates a hidden top-level window to hold the panel. The caller destroys it.
HWND MakeParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ViewportWiringTestParent";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

class ViewportWiringTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_app = std::make_unique<Application>(GetModuleHandleA(nullptr), "", SW_SHOW);
        m_app->m_batchMode = 1;
        SetApplication(m_app.get());
        InstallApplicationShell();
        // The mode stack is shared by all tests in the process, so each one starts by emptying it.
        GetCommandModeStack().ResetForTest();
        // The mouse manager is supplied as a function, which connects the mode subsystem to the
        // application's own manager.
        InstallModeSubsystem({nullptr, nullptr, GetMouseManager});
    }
    // Undoes SetUp in roughly reverse order. The application itself lives until the fixture is
    // destroyed, after the global pointer to it has been cleared.
    void TearDown() override
    {
        GetCommandModeStack().ResetForTest();
        UninstallModeSubsystem();
        InstallAppShellServices(nullptr);
        SetApplication(nullptr);
    }

    std::unique_ptr<Application> m_app;
};

TEST_F(ViewportWiringTest, MouseInputReachesTheTopCommandModesProcedure)
{
    HWND parent = MakeParent();
    ViewPanel panel;
    ASSERT_TRUE(panel.CreateViewPanel(parent, WS_CHILD | WS_VISIBLE));
    panel.ResizeViewPanel(400, 300);
    panel.SetActiveViewportIndex(3);
    RecordingMode mode;
    // The mode must be on the stack before the mouse messages, as the top mode's procedure
    // receives them.
    ModeStackPush(&mode);

    HWND label = panel.GetLabelWindow(3);
    // SendMessageA returns only after the window has handled the message, so the calls can be
    // checked below without a message loop.
    SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 80));
    SendMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(125, 82));

    ASSERT_EQ(2u, mode.proc.calls.size());
    EXPECT_EQ(label, mode.proc.calls[0].window);
    EXPECT_EQ(MOUSE_POINT, mode.proc.calls[0].msg);
    // Points count from 0: the press at (120, 80) is point 0 and the release at (125, 82) is point
    // 1.
    EXPECT_EQ(0, mode.proc.calls[0].point);
    EXPECT_EQ(120, mode.proc.calls[0].x);
    EXPECT_EQ(1, mode.proc.calls[1].point);
    EXPECT_EQ(125, mode.proc.calls[1].x);
    // After the second of the two requested points the manager is idle again.
    EXPECT_EQ(MOUSE_DRAG_IDLE, GetMouseManager()->GetDragMode());

    // The panel goes before the parent window that contains it.
    panel.DestroyViewPanel();
    DestroyWindow(parent);
}

TEST_F(ViewportWiringTest, InterfaceRegistersTimeAndModeChangeCallbacks)
{
    Interface& ip = GetApplicationInterface();
    TimeRecorder time;
    ModeRecorder modes;
    EXPECT_EQ(1, ip.RegisterTimeChangeCallback(&time));
    EXPECT_EQ(1, ip.RegisterCommandModeChangedCallback(&modes));
    // This time change and the mode push below should each reach their callback exactly once.
    CmdSetTime(160, 1, 0);
    RecordingMode mode;
    ModeStackPush(&mode);
    EXPECT_EQ(1, time.calls);
    EXPECT_EQ(std::vector<CommandMode*>{&mode}, modes.modes);

    // Both callbacks are locals, so they are unregistered before they go out of scope.
    ip.UnregisterTimeChangeCallback(&time);
    ip.UnregisterCommandModeChangedCallback(&modes);
    // A time other than 160 and a new mode object are real changes, so the unchanged counts show
    // that unregistering worked.
    CmdSetTime(320, 1, 0);
    RecordingMode next;
    ModeStackPush(&next);
    EXPECT_EQ(1, time.calls);
    EXPECT_EQ(1u, modes.modes.size());
}

} // namespace
