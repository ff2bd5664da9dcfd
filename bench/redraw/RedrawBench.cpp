// Cost of one redraw pass of the views over a scene of plain nodes and four
// viewports, and the share of it spent compacting the process heap (which
// every pass outside batch mode does).  Prints milliseconds per pass for a
// one-pass redraw, a layered redraw and a complete redraw through a redraw
// handler, and the time of the heap compaction alone; then flat and smooth
// triangles per second of the software graphics window beside a plain fill
// of the same pixels; then whole passes over the real viewport panel with
// 100 to 10,000 boxes (PanelBench.h), the 10,000 shaded all selected beside
// none selected; then a background image's frame load
// and panel passes with backgrounds (BkgBench.h); then pan and zoom drags
// and zoom extents over the panel (NavBench.h).  Asserts nothing.
//   redraw_bench [passes] [nodes] [frames]   (defaults 200, 2000 and 20)
//   redraw_bench --selected [rounds]         (default 3)
// The second form times only the 10,000 shaded boxes all selected against
// none selected, by turns, for a profiler to watch.
#include "BkgBench.h"
#include "NavBench.h"
#include "PanelBench.h"
#include "TriangleBench.h"

#include <bench/BenchTiming.h>
#include <scene/BaseNode.h>
#include <scene/Redraw.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <drawsy/testing/RecordingGW.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultPasses = 200;
constexpr int kDefaultNodes = 2000;
constexpr int kDefaultFrames = 20;
constexpr int kViewports = 4;
constexpr int kSelectedRounds = 3;
constexpr const char* kSelectedSwitch = "--selected";
// Scratch blocks freed before each compaction, so that it has work to do.
constexpr int kScratchBlocks = 256;
constexpr SIZE_T kScratchSize = 16 * 1024;

// A viewport panel that keeps its viewports valid and answers cheaply; the
// graphics windows forget their calls after every pass.
class BenchPanel : public NeutralViewportServices {
  public:
    BenchPanel()
    {
        for (int i = 0; i < kViewports; ++i) {
            m_gws.push_back(std::unique_ptr<drawsytest::RecordingGW>(new drawsytest::RecordingGW));
            m_viewports.push_back(std::unique_ptr<Viewport>(new Viewport));
            Viewport& vp = *m_viewports.back();
            vp.maskBit = static_cast<BYTE>(1 << i);
            vp.panelSlot = i;
            vp.gw = m_gws.back().get();
            vp.width = vp.gw->getWinSizeX();
            vp.height = vp.gw->getWinSizeY();
        }
    }

    void StartRedrawTimer(int) override { m_next = 0; }
    Viewport* NextViewportToRedraw() override { return m_next < kViewports ? m_viewports[m_next++].get() : nullptr; }
    void EndRedrawTimer(int) override
    {
        for (auto& gw : m_gws)
            gw->Clear();
    }
    int GetNumViewports() override { return kViewports; }
    Viewport* GetLayoutViewport(int index) override { return m_viewports[index].get(); }
    BOOL IsViewportValid(Viewport*) override { return valid; }
    void GetViewportRect(Viewport* vp, RECT* rect) override { SetRect(rect, 0, 0, vp->width, vp->height); }
    BOOL ViewportCanCacheFrame(Viewport*) override { return TRUE; }
    BOOL RestoreViewportFrame(Viewport*, const RECT*) override { return TRUE; }
    BOOL IsViewportFrameCacheInvalid(Viewport*) override { return TRUE; }

    BOOL valid = FALSE;

  private:
    std::vector<std::unique_ptr<drawsytest::RecordingGW>> m_gws;
    std::vector<std::unique_ptr<Viewport>> m_viewports;
    int m_next = 0;
};

class AlwaysInvalidHandler : public SceneRedrawHandler {
  public:
    BOOL HandlerIsValid() override { return FALSE; }
    void HandlerInvalidate() override {}
    void HandlerValidate() override {}
    void HandlerSelectForeground(TimeValue, SceneEnumerator*) override {}
};

// Leaves freed memory behind in the process heap.
void ChurnHeap()
{
    HANDLE heap = GetProcessHeap();
    void* blocks[kScratchBlocks];
    for (void*& block : blocks)
        block = HeapAlloc(heap, 0, kScratchSize);
    for (void* block : blocks)
        HeapFree(heap, 0, block);
}

template <class Pass> double TimePasses(int passes, Pass pass)
{
    double total = 0.0;
    for (int i = 0; i < passes; ++i) {
        ChurnHeap();
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        pass();
        QueryPerformanceCounter(&end);
        total += Milliseconds(start, end);
    }
    return total / passes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == kSelectedSwitch) {
        const int rounds = argc > 2 ? std::atoi(argv[2]) : kSelectedRounds;
        if (rounds <= 0) {
            std::fprintf(stderr, "usage: redraw_bench --selected [rounds > 0]\n");
            return 1;
        }
        RunPanelBench(rounds, true);
        return 0;
    }
    const int passes = argc > 1 ? std::atoi(argv[1]) : kDefaultPasses;
    const int nodes = argc > 2 ? std::atoi(argv[2]) : kDefaultNodes;
    const int frames = argc > 3 ? std::atoi(argv[3]) : kDefaultFrames;
    if (passes <= 0 || nodes < 0 || frames <= 0) {
        std::fprintf(stderr, "usage: redraw_bench [passes > 0] [nodes >= 0] [frames > 0]\n");
        return 1;
    }

    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    for (int i = 0; i < nodes; ++i) {
        BaseNode* node = new BaseNode;
        node->m_parent = root;
        root->m_children.Append(1, &node);
    }
    BenchPanel panel;
    InstallViewportServices(&panel);
    AlwaysInvalidHandler handler;

    const double onePass = TimePasses(passes, [] { RedrawSceneViews(0, kRedrawKindFull); });
    panel.valid = TRUE;
    const double layered = TimePasses(passes, [&scene] {
        scene.redrawFlags = 0xFF;
        RedrawSceneViews(0, kRedrawKindInteractive);
    });
    SetSceneRedrawHandler(&handler);
    const double complete = TimePasses(passes, [] { RedrawSceneViews(0, kRedrawKindInteractive); });
    ClearSceneRedrawHandler(&handler, nullptr);
    const double compaction = TimePasses(passes, [] { HeapCompact(GetProcessHeap(), 0); });

    std::printf("redraw pass, %d nodes, %d viewports, %d passes (ms per pass)\n", nodes, kViewports, passes);
    std::printf("  one pass (kind 0):        %8.3f\n", onePass);
    std::printf("  layered (kind 2):         %8.3f\n", layered);
    std::printf("  complete, via handler:    %8.3f\n", complete);
    std::printf("  heap compaction alone:    %8.3f (%.1f%% of a layered pass)\n", compaction,
                layered > 0.0 ? 100.0 * compaction / layered : 0.0);

    InstallViewportServices(nullptr);
    SetCurrentScene(nullptr);

    RunTriangleBench(frames);
    RunPanelBench(kSelectedRounds, false);
    RunBkgBench();
    RunNavBench();
    return 0;
}
