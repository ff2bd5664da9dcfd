#include "NavBench.h"

#include <bench/BenchPanel.h>
#include <bench/BenchTiming.h>
#include <modes/CameraNavDrags.h>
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
#include <orvane/builtin/CameraLight.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/ViewExp.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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
// The camera view's perspective drag, whose every move restores the hold to
// the press and moves the camera again: its late moves must cost what its
// early ones do.
constexpr int kNavCameraMode = 212;
constexpr int kNavCameraMoves = 100;
constexpr int kNavCameraBoxes = 1000;
// Moves averaged at each end of the drag, so one slow move of a loaded
// machine does not make the figure.
constexpr int kNavCameraWindow = 10;

// A camera that keeps its field of view, as a view's perspective drag
// narrows it on every move.
class NavBenchCamera : public CameraObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57B0D4, 0); }
    void SetFOV(TimeValue, float fov) override { m_fov = fov; }
    float GetFOV(TimeValue) override { return m_fov; }

  private:
    float m_fov = 0.785398f;
};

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

// The milliseconds of each move of a perspective drag in a camera view,
// each followed by the redraw pass; the drag is released at the end, which
// keeps one scene undo step.
std::vector<double> NavCameraDragMoves(int moves)
{
    MouseCallBack* proc = GetCameraNavigationProc(kNavCameraMode);
    const IPoint2 start(kNavPanelWidth / 4, kNavPanelHeight / 4);
    std::vector<double> ms;
    if (!proc->proc(nullptr, MOUSE_POINT, 0, 0, start))
        return ms;
    for (int i = 0; i < moves; ++i) {
        ms.push_back(TimeSteps(1, [&](int) {
            proc->proc(nullptr, MOUSE_MOVE, 1, 0, IPoint2(start.x, start.y + (i + 1) * kNavPixelsPerMove));
            RedrawSceneViews(0, 0);
        }));
    }
    proc->proc(nullptr, MOUSE_POINT, 1, 0, IPoint2(start.x, start.y + moves * kNavPixelsPerMove));
    return ms;
}

double NavMean(const std::vector<double>& values, size_t from, size_t count)
{
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i)
        sum += values[i];
    return sum / static_cast<double>(count);
}

void NavCameraBench(RootNode* root, Viewport* vp)
{
    NavFillBoxes(root, kNavCameraBoxes);
    Node* camera = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    camera->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
    camera->ReplaceReference(NODE_REF_OBJECT, new NavBenchCamera);
    root->AddChild(camera, -1);
    // Above the field, looking down at it.
    Matrix3 tm;
    tm.SetTrans(Point3(0.0f, 0.0f, kNavFieldWidth));
    camera->SetNodeTransform(0, tm);
    SetCameraView(vp, camera);
    SetViewportDisplayLevel(*vp, kDisplayLevelWireframe);
    vp->degradationOn = 0;
    RedrawSceneViews(0, 0);
    const std::vector<double> ms = NavCameraDragMoves(kNavCameraMoves);
    if (ms.size() < static_cast<size_t>(kNavCameraMoves)) {
        std::printf("  perspective drag in a camera view: the drag did not start\n");
        return;
    }
    const double early = NavMean(ms, 0, kNavCameraWindow);
    const double late = NavMean(ms, ms.size() - kNavCameraWindow, kNavCameraWindow);
    std::printf("  perspective drag in a camera view, %d boxes (ms per move): 1st %9.3f  100th %9.3f;"
                " moves 1-%d %9.3f  %d-100 %9.3f (%.2f x)\n",
                kNavCameraBoxes, ms.front(), ms.back(), kNavCameraWindow, early, kNavCameraMoves - kNavCameraWindow + 1,
                late, early > 0.0 ? late / early : 0.0);
}

} // namespace

void RunNavBench()
{
    BatchModeShellServices shell;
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
    // Before the larger fields, so the camera's redraws stay cheap beside
    // the restore they are measured with.
    NavCameraBench(root, panel->GetViewport(3));
    SetActiveViewType(kViewPerspective);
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
}
