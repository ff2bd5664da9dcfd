// Costs of the status panel's busiest paths, each printed beside a baseline
// measured in the same run:
//   - a cursor move (message 2259, as the mouse hook sends it) over the
//     active viewport, which writes the construction-plane point into the
//     X/Y/Z fields, beside a message the panel ignores (WM_NULL);
//   - the same move where the fields already show that point (a text equal
//     but for case is kept, so nothing repaints);
//   - CheckForInterrupt with no poll due, beside reading an atomic word;
//   - a prompt push and pop, beside setting the prompt field's text alone,
//     and a push and pop of the prompt already shown (nothing to paint).
// Prints microseconds per call; asserts nothing.
//   statusbar_bench [repeats]   (default 5)
#include <bench/BenchTiming.h>

#include <status/StatusPanel.h>

#include <services/testing/PlaneViewServices.h>

#include <orvane/controls/CustCtrl.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kDefaultRepeats = 5;
constexpr int kMoves = 20000;
constexpr int kInterruptChecks = 10000000;
constexpr int kPrompts = 20000;
constexpr int kViewSide = 400;
constexpr float kUnitsPerPixel = 0.25f;
constexpr double kMicrosecondsPerMillisecond = 1000.0;

HWND MakeWindow(HWND parent, DWORD style, int width, int height)
{
    return CreateWindowExA(0, "STATIC", "", style, 0, 0, width, height, parent, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

// What the program's message loop would have done by now: the type-in's
// first refresh (posted while the panel is built) hides its values, and
// only then does the cursor readout write the fields.
void PumpPending()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

double Microseconds(double milliseconds)
{
    return milliseconds * kMicrosecondsPerMillisecond;
}

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRepeats;
    InitCustomControls(GetModuleHandleA(nullptr));
    PlaneViewServices views(kViewSide, kUnitsPerPixel);
    HWND main = MakeWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 1000, 600);
    views.window = MakeWindow(main, WS_CHILD | WS_VISIBLE, kViewSide, kViewSide);
    StatusPanel::SetPollThreadEnabled(false); // no tick: no poll is ever due
    StatusPanel* panel = StatusPanel::Create(main, WS_CHILD | WS_VISIBLE);
    if (!panel) {
        std::printf("no status panel\n");
        return 1;
    }
    panel->SetRect(0, 540, 1000, 51);
    PumpPending();
    POINT origin{0, 0};
    ClientToScreen(views.window, &origin);
    HWND panelWindow = panel->Window();

    SendMessageA(panelWindow, statusids::kCursorMessage, static_cast<WPARAM>(origin.x + 40), origin.y + 80);
    const std::string x = panel->FieldText(1);
    const std::string y = panel->FieldText(2);
    std::printf("Status panel (microseconds per call); a move to (40, 80) shows X \"%s\" Y \"%s\"\n", x.c_str(),
                y.c_str());
    if (x == y) {
        std::printf("the cursor readout does not follow the point: the figures below would time nothing\n");
        return 1;
    }
    for (int r = 0; r < repeats; ++r) {
        const double ignored = TimeSteps(kMoves, [&](int) { SendMessageA(panelWindow, WM_NULL, 0, 0); });
        const double moving = TimeSteps(kMoves, [&](int i) {
            SendMessageA(panelWindow, statusids::kCursorMessage, static_cast<WPARAM>(origin.x + 1 + i % 300),
                         origin.y + 1 + i % 200);
        });
        const double still = TimeSteps(kMoves, [&](int) {
            SendMessageA(panelWindow, statusids::kCursorMessage, static_cast<WPARAM>(origin.x + 5), origin.y + 5);
        });
        std::atomic<int> word{0};
        int seen = 0;
        const double reading = TimeSteps(kInterruptChecks, [&](int) { seen += word.load(); });
        const double checking = TimeSteps(kInterruptChecks, [&](int) { seen += panel->CheckForInterrupt(); });
        const double fieldOnly = TimeSteps(kPrompts, [&](int i) {
            panel->SetPromptText(i % 2 ? "Click and drag to select and move objects" : "Select objects");
        });
        const double pushPop = TimeSteps(kPrompts, [&](int) {
            panel->PushPrompt("Click and drag to select and move objects");
            panel->PopPrompt();
        });
        panel->PushPrompt("Select objects");
        const double samePushPop = TimeSteps(kPrompts, [&](int) {
            panel->PushPrompt("Select objects");
            panel->PopPrompt();
        });
        panel->PopPrompt();
        std::printf("run %d: cursor move %.2f (still point %.2f; ignored message %.2f)\n", r + 1, Microseconds(moving),
                    Microseconds(still), Microseconds(ignored));
        std::printf("       CheckForInterrupt %.4f (%.0f calls/s; atomic read %.4f)%s\n", Microseconds(checking),
                    1.0 / (checking / kMicrosecondsPerMillisecond), Microseconds(reading), seen ? " !" : "");
        std::printf("       prompt push and pop %.2f (%.0f pairs/s; prompt text alone %.2f)\n", Microseconds(pushPop),
                    1.0 / (pushPop / kMicrosecondsPerMillisecond), Microseconds(fieldOnly));
        std::printf("       push and pop of the prompt shown %.2f\n", Microseconds(samePushPop));
    }
    DestroyWindow(main);
    return 0;
}
