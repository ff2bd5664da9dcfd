#include "NavBench.h"

#include <bench/BenchPanel.h>
#include <bench/BenchTiming.h>
#include <modes/ViewNavDrags.h>
#include <modes/ZoomExtents.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/ViewportSubsystem.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/Redraw.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <services/AppShellServices.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <orvane/Control.h>
#include <orvane/Object.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/ViewExp.h>

#include <windows.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kNavPanelWidth = 1024;
constexpr int kNavPanelHeight = 768;
constexpr int kNavBoxCounts[] = {1000, 10000};
constexpr float kNavFieldWidth = 360.0f;
constexpr float kNavBoxShare = 0.6f;
constexpr int kNavEdgeLoops = 6;
// The modes whose procedures are measured.
constexpr int kNavZoomMode = 200;
constexpr int kNavPanMode = 202;
constexpr int kNavPixelsPerMove = 2;
constexpr int kNavExtentsRuns = 3;

// A box of its own size and place, drawn as six edge loops.
class NavBenchBox : public GeomObject {
  public:
    NavBenchBox(const Point3& centre, float size)
        : m_box(centre - Point3(size, size, size) * 0.5f, centre + Point3(size, size, size) * 0.5f)
    {
    }
    Class_ID ClassID() override { return Class_ID(0x7E57B0C7, 0); }
    void GetWorldBoundBox(TimeValue, INode*, ViewExp*, Box3& out) override { out = m_box; }
    void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& out) override { out = m_box; }
    void GetDeformBBox(TimeValue, Box3& out, Matrix3*, BOOL) override { out = m_box; }
    int Display(TimeValue, INode*, ViewExp* vpt, int) override
    {
        GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
        if (!gw)
            return 0;
        gw->setTransform(Matrix3());
        static const int kLoops[kNavEdgeLoops][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& loop : kLoops) {
            Point3 quad[4] = {m_box[loop[0]], m_box[loop[1]], m_box[loop[2]], m_box[loop[3]]};
            gw->polyline(4, quad, nullptr, 1, nullptr);
        }
        return 0;
    }

  private:
    Box3 m_box;
};

void NavFillBoxes(RootNode* root, int count)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float spacing = kNavFieldWidth / static_cast<float>(side);
    while (root->NumberOfChildren() < count) {
        const int i = root->NumberOfChildren();
        const Point3 centre((static_cast<float>(i % side) + 0.5f) * spacing - kNavFieldWidth / 2.0f,
                            (static_cast<float>(i / side) + 0.5f) * spacing - kNavFieldWidth / 2.0f, 0.0f);
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, new NavBenchBox(centre, spacing * kNavBoxShare));
        root->AddChild(node, -1);
    }
}

// The mean of one mouse move of a drag of `moves` moves with the mode's
// procedure in the active view, each followed by the redraw pass the
// program runs; the drag is aborted at the end, which puts the view back.
double NavDragMove(int mode, int moves)
{
    MouseCallBack* proc = GetViewNavigationProc(mode);
    const IPoint2 start(kNavPanelWidth / 4, kNavPanelHeight / 4);
    proc->proc(nullptr, MOUSE_POINT, 0, 0, start);
    const double ms = TimeSteps(moves, [&](int i) {
        const int d = (i + 1) * kNavPixelsPerMove;
        proc->proc(nullptr, MOUSE_MOVE, 1, 0, IPoint2(start.x + d, start.y + d));
        RedrawSceneViews(0, 0);
    });
    proc->proc(nullptr, MOUSE_ABORT, 1, 0, start);
    RedrawSceneViews(0, 0);
    return ms;
}

} // namespace

void RunNavBench()
{
    BenchShell shell;
    InstallAppShellServices(&shell);
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    InstallViewportSubsystem();

    HWND parent = nullptr;
    ViewPanel* panel = MakeBenchViewPanel(shell, "NavBenchParent", kNavPanelWidth, kNavPanelHeight, parent);
    if (!panel) {
        std::printf("view navigation: no viewport panel\n");
        return;
    }
    std::printf("view navigation: drags in the active view of the real panel, four headless %d x %d windows "
                "at the wireframe level (ms per mouse move, the redraw pass included)\n",
                panel->GetViewport(0)->gw->getWinSizeX(), panel->GetViewport(0)->gw->getWinSizeY());
    for (int count : kNavBoxCounts) {
        NavFillBoxes(root, count);
        const int moves = count >= 10000 ? 5 : 20;
        for (int degrade : {1, 0}) {
            for (int i = 0; i < kViewportSlotCount; ++i) {
                Viewport* vp = panel->GetViewport(i);
                SetViewportDisplayLevel(*vp, kDisplayLevelWireframe);
                vp->degradationOn = degrade;
            }
            RedrawSceneViews(0, 0);
            const double pan = NavDragMove(kNavPanMode, moves);
            const double zoom = NavDragMove(kNavZoomMode, moves);
            std::printf("  %5d boxes, %s: pan %9.3f  zoom %9.3f\n", count,
                        degrade ? "degraded to the box level" : "without degradation      ", pan, zoom);
        }
    }
    const double extents = TimeSteps(kNavExtentsRuns, [](int) { ZoomExtentsNow(TRUE, FALSE); });
    std::printf("  zoom extents of every view (1, 0), %d boxes (ms): %9.3f\n", root->NumberOfChildren(), extents);

    panel->DestroyViewPanel();
    DestroyWindow(parent);
    InstallViewportServices(nullptr);
    SetCurrentScene(nullptr);
    InstallAppShellServices(nullptr);
}
