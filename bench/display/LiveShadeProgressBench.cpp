// Cost of one LiveShade progress call while nothing is queued: the prompt
// formatted and shown, the progress line drawn over the viewer, and the
// message pump finding the queue empty.  Beside it, measured in the same
// run: the empty queue's PeekMessage alone.  Prints microseconds per call
// for a hosted viewer of 640 x 480; asserts nothing.
//   display_liveshade_bench [calls]   (default 20000)
#include <bench/BenchPanel.h>
#include <bench/BenchTiming.h>

#include <viewport/LiveShade.h>
#include <viewport/ViewportSubsystem.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <plugins/testrenderer/TestRenderer.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDefaultCalls = 20000;
constexpr int kPanelWidth = 640;
constexpr int kPanelHeight = 480;

// The core the window asks for its renderer and shows its prompt through.
class BenchLiveShadeCore : public Interface {
  public:
    Renderer* GetRendererByMode(int mode) override { return mode == kLiveShadeRendererMode ? renderer : nullptr; }
    int GetRendWidth() override { return kPanelWidth; }
    int GetRendHeight() override { return kPanelHeight; }
    void ReplacePrompt(const char*) override {}
    int RealTimeMessagePump() override { return 1; }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

    Renderer* renderer = nullptr;
    alignas(8) char m_bitmapInfo[8] = {};
};

} // namespace

int main(int argc, char** argv)
{
    const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultCalls;
    TestRendererGetControl()->interactive.answerInterface = true;
    BenchLiveShadeCore core;
    core.renderer = TestRendererCreate();
    SetCOREInterface(&core);
    BatchModeShellServices shell;
    InstallViewportSubsystem();
    HWND parent = nullptr;
    ViewPanel* panel = MakeBenchViewPanel(shell, "LiveShadeBenchParent", kPanelWidth, kPanelHeight, parent);
    LiveShadeWindow* window = panel ? MakeLiveShadeWindow(parent, kLiveShadeHosted, -1) : nullptr;
    if (!window || !window->IsValid()) {
        std::printf("no LiveShade window could be made\n");
        return 1;
    }
    RendProgressCallback* progress = window->GetProgress();
    MSG message;
    const double peek = TimeSteps(calls, [&](int) { PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); });
    const double call = TimeSteps(calls, [&](int i) { progress->Progress(1 + i % 99, 100); });
    std::printf("LiveShade progress, %d calls, empty queue: us per call\n", calls);
    std::printf("  PeekMessage alone (baseline) %8.2f us, progress call %8.2f us (%.1f x)\n", peek * 1000.0,
                call * 1000.0, peek > 0.0 ? call / peek : 0.0);
    window->Delete();
    panel->DestroyViewPanel();
    DestroyWindow(parent);
    InstallViewportServices(nullptr);
    SetCOREInterface(nullptr);
    core.renderer->DeleteThis();
    return 0;
}
