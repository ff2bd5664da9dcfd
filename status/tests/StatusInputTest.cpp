// The status panel against real input from the display: a mouse move
// reaches the cursor readout only through the thread's mouse hook, and a
// button press waiting in the queue is what the interrupt test looks for.
// Posted messages show neither (the hook does not run for them, and the
// queue status does not count them as mouse buttons), so these cases send
// input with SendInput to a window in front: they need the display to
// themselves.
#include <status/StatusPanel.h>

#include <services/testing/PlaneViewServices.h>

#include <orvane/TimeUnits.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace statusinput {
namespace {

constexpr int kViewSide = 300;
constexpr float kUnitsPerPixel = 0.25f;
constexpr DWORD kStateWaitMs = 20000;

void PumpPending()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps until `done` holds or the wait's bound passes; answers `done`.
template <typename Done> bool PumpUntil(Done done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > kStateWaitMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        PumpPending();
    }
    return true;
}

void SendMouse(DWORD flags, POINT screen)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

void SendKey(WORD key, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

LRESULT CALLBACK QuietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

class StatusInput : public ::testing::Test {
  protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = QuietProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.lpszClassName = "StatusInputMain";
        RegisterClassA(&wc); // fails harmlessly once registered
        main = CreateWindowExA(WS_EX_TOPMOST, "StatusInputMain", "status input", WS_POPUP | WS_VISIBLE, 0, 0,
                               kViewSide + 200, kViewSide + 100, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_TRUE(main);
        views.window = CreateWindowExA(0, "StatusInputMain", "", WS_CHILD | WS_VISIBLE, 0, 0, kViewSide, kViewSide,
                                       main, nullptr, wc.hInstance, nullptr);
        StatusPanel::SetPollThreadEnabled(false); // the cases step the poll
        panel = StatusPanel::Create(main, WS_CHILD | WS_VISIBLE);
        StatusPanel::SetPollThreadEnabled(true);
        ASSERT_TRUE(panel);
        panel->SetRect(0, kViewSide + 40, kViewSide + 200, 51);
        ASSERT_TRUE(PumpUntil([&] {
            SetForegroundWindow(main);
            return GetForegroundWindow() == main;
        })) << "the test window never came to the front";
    }
    void TearDown() override
    {
        PumpPending();
        DestroyWindow(main);
    }

    // A screen point inside the view, `x` and `y` from its corner.
    POINT InView(int x, int y) const
    {
        POINT at{x, y};
        ClientToScreen(views.window, &at);
        return at;
    }

    PlaneViewServices views{kViewSide, kUnitsPerPixel};
    HWND main = nullptr;
    StatusPanel* panel = nullptr;
};

TEST_F(StatusInput, TheMouseHookShowsARealMoveOverTheViewInTheFields)
{
    // What the fields must show for where the display put the cursor.
    const auto expected = [&](int axis) {
        POINT at{};
        GetCursorPos(&at);
        ScreenToClient(views.window, &at);
        return std::string(FormatUniverseValue(static_cast<float>(axis == 1 ? at.x : at.y) * kUnitsPerPixel).data());
    };
    SendMouse(0, InView(40, 80));
    EXPECT_TRUE(PumpUntil([&] { return panel->FieldText(1) == expected(1) && panel->FieldText(2) == expected(2); }))
        << "the hook never wrote the point: X \"" << panel->FieldText(1) << "\", Y \"" << panel->FieldText(2) << "\"";
    EXPECT_EQ(panel->FieldText(1), "10");
    EXPECT_EQ(panel->FieldText(2), "20");

    // Off the view the fields empty.
    SendMouse(0, InView(40, kViewSide + 10));
    EXPECT_TRUE(PumpUntil([&] { return panel->FieldText(1).empty(); }));
}

TEST_F(StatusInput, ARealButtonPressWaitingInTheQueueInterruptsAndAKeyDoesNot)
{
    struct Case {
        const char* input;
        int answer;
    };
    const Case cases[] = {{"left press", 1}, {"right press", 1}, {"key press", 0}};
    const POINT at = InView(60, 60);
    SendMouse(0, at);
    PumpPending();
    for (const Case& c : cases) {
        const std::string input = c.input;
        if (input == "left press") {
            SendMouse(MOUSEEVENTF_LEFTDOWN, at);
            SendMouse(MOUSEEVENTF_LEFTUP, at);
        } else if (input == "right press") {
            SendMouse(MOUSEEVENTF_RIGHTDOWN, at);
            SendMouse(MOUSEEVENTF_RIGHTUP, at);
        } else {
            SetFocus(main);
            SendKey('Q', 0);
            SendKey('Q', KEYEVENTF_KEYUP);
        }
        // The input is in the queue once the thread is told of it.
        const DWORD kind = c.answer ? QS_MOUSEBUTTON : QS_KEY;
        const DWORD start = GetTickCount();
        while (!(HIWORD(GetQueueStatus(kind)) & kind) && GetTickCount() - start < kStateWaitMs)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, kind);
        panel->PollTick();
        EXPECT_EQ(panel->CheckForInterrupt(), c.answer) << c.input;
        EXPECT_EQ(panel->CheckForInterrupt(), c.answer) << c.input << ": kept until the next tick";
        PumpPending();
        panel->PollTick();
        EXPECT_EQ(panel->CheckForInterrupt(), 0) << c.input << ": the press was taken";
    }
}

} // namespace
} // namespace statusinput
