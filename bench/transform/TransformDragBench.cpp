// Cost of one mouse move of a move drag over 1,000 selected boxes: the hold
// restored, the whole offset re-applied to every box, and the four viewports
// of the real panel redrawn.  Beside it, measured in the same run: the
// redraw of the same scene alone, and the restore and re-apply alone.
// Prints milliseconds per mouse move; asserts nothing.
//   transform_bench [moves] [boxes]   (defaults 40 and 1000)
#include <bench/BenchPanel.h>
#include <bench/BenchTiming.h>
#include <modes/TransformMouseProc.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/ViewportSubsystem.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/Redraw.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>
#include <orvane/interact/ViewExp.h>
#include <orvane/interact/testing/FakeView.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDefaultMoves = 40;
constexpr int kDefaultBoxes = 1000;
constexpr int kPanelWidth = 1024;
constexpr int kPanelHeight = 768;
constexpr float kFieldWidth = 360.0f;
constexpr float kBoxShare = 0.6f;
constexpr int kEdgeLoops = 6;
constexpr int kPixelsPerMove = 3;

// A box about its node's origin: wireframe levels draw its edges under the
// node's transform.
class BenchBox : public GeomObject {
  public:
    explicit BenchBox(float size) : m_box(Point3(-size, -size, -size) * 0.5f, Point3(size, size, size) * 0.5f) {}
    Class_ID ClassID() override { return Class_ID(0x7E57B0C6, 0); }
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& out) override
    {
        out = node ? m_box * node->GetNodeTM(t) : m_box;
    }
    void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& out) override { out = m_box; }
    void GetDeformBBox(TimeValue, Box3& out, Matrix3*, BOOL) override { out = m_box; }
    int Display(TimeValue t, INode* node, ViewExp* vpt, int) override
    {
        GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
        if (!gw || !node)
            return 0;
        gw->setTransform(node->GetNodeTM(t));
        static const int kFaces[kEdgeLoops][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& face : kFaces) {
            Point3 quad[4] = {m_box[face[0]], m_box[face[1]], m_box[face[2]], m_box[face[3]]};
            gw->polyline(4, quad, nullptr, 1, nullptr);
        }
        return 0;
    }

  private:
    Box3 m_box;
};

// Every box selected; each turns about its own position in world axes.
class BenchSelection : public SelectServices, public ModeServices {
  public:
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(this); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override
    {
        return i >= 0 && i < static_cast<int>(nodes.size()) ? nodes[i] : nullptr;
    }
    BOOL IsAncestorSelected(NodeSelection*, INode*) override { return FALSE; }
    Matrix3 GetNodeTransformAxis(int index, int, int* pivotCentred) override
    {
        if (pivotCentred)
            *pivotCentred = 1;
        Matrix3 axis;
        if (INode* node = NodeSelGetNode(nullptr, index))
            axis.SetTrans(node->GetNodeTM(0).GetTrans());
        return axis;
    }
    TimeValue CmdGetTime() override { return 0; }
    std::vector<INode*> nodes;
};

// The move procedure measured in a flat view, as a drag in the top view is.
class BenchMove : public MoveMouseProc {
  public:
    BenchMove() { GetTransformer()->SetConstraint(AXIS_CONSTRAINT_XY); }

  protected:
    ViewExp* DragView(ViewExp*) override { return &m_view; }

  private:
    FakeView m_view;
};

void AddBoxes(RootNode* root, BenchSelection& selection, int count)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float spacing = kFieldWidth / static_cast<float>(side);
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, new BenchBox(spacing * kBoxShare));
        root->AddChild(node, -1);
        Matrix3 tm;
        tm.SetTrans(Point3((static_cast<float>(i % side) + 0.5f) * spacing - kFieldWidth / 2.0f,
                           (static_cast<float>(i / side) + 0.5f) * spacing - kFieldWidth / 2.0f, 0.0f));
        node->SetNodeTransform(0, tm);
        selection.nodes.push_back(node);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultMoves;
    const int boxes = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultBoxes;

    BenchShell shell;
    BenchSelection selection;
    InstallAppShellServices(&shell);
    InstallSelectServices(&selection);
    InstallModeServices(&selection);
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    InstallViewportSubsystem();

    HWND parent = nullptr;
    ViewPanel* panel = MakeBenchViewPanel(shell, "TransformBenchParent", kPanelWidth, kPanelHeight, parent);
    if (!panel) {
        std::printf("transform drag: no viewport panel\n");
        return 1;
    }
    for (int i = 0; i < kViewportSlotCount; ++i)
        SetViewportDisplayLevel(*panel->GetViewport(i), kDisplayLevelWireframe);
    AddBoxes(root, selection, boxes);

    // Each measured step redraws the four viewports whole, as a drag's
    // redraw does when every box moved.
    const auto invalidateAll = [panel] {
        for (int i = 0; i < kViewportSlotCount; ++i)
            InvalidateViewport(panel->GetViewport(i), 0);
    };
    const auto redrawAll = [&] {
        invalidateAll();
        RedrawSceneViews(0, 0);
    };
    redrawAll();

    // Baseline 1: the four viewports redrawn with nothing moved.
    const double redrawOnly = TimeSteps(moves, [&](int) { redrawAll(); });

    // Baseline 2: restore and re-apply without the redraw, in one hold.
    BenchMove apply;
    FakeView view;
    apply.proc(nullptr, MOUSE_POINT, 0, 0, IPoint2(0, 0));
    const double applyOnly = TimeSteps(moves, [&](int i) {
        theHold.Restore();
        apply.GetTransformer()->SetMouse(IPoint2((i + 1) * kPixelsPerMove, 0), &view);
        apply.Step(&view, 0);
    });
    apply.proc(nullptr, MOUSE_ABORT, 0, 0, IPoint2(0, 0));

    // The mouse moves of a real drag: restore, re-apply, redraw.
    BenchMove drag;
    drag.proc(nullptr, MOUSE_POINT, 0, 0, IPoint2(0, 0));
    const double perMove = TimeSteps(moves, [&](int i) {
        invalidateAll();
        drag.proc(nullptr, MOUSE_MOVE, 1, 0, IPoint2((i + 1) * kPixelsPerMove, 0));
    });
    drag.proc(nullptr, MOUSE_POINT, 1, 0, IPoint2(moves * kPixelsPerMove, 0));

    std::printf("transform drag: %d selected boxes, four %d x %d viewports at the wireframe level, "
                "%d mouse moves (ms per move)\n",
                boxes, panel->GetViewport(0)->gw->getWinSizeX(), panel->GetViewport(0)->gw->getWinSizeY(), moves);
    std::printf("  baseline: redraw of the four viewports alone:     %10.3f\n", redrawOnly);
    std::printf("  baseline: restore and re-apply alone:              %10.3f\n", applyOnly);
    std::printf("  mouse move: restore, re-apply, redraw:             %10.3f  (%.2f x the redraw alone)\n", perMove,
                redrawOnly > 0.0 ? perMove / redrawOnly : 0.0);

    panel->DestroyViewPanel();
    DestroyWindow(parent);
    InstallViewportServices(nullptr);
    SetCurrentScene(nullptr);
    InstallModeServices(nullptr);
    InstallSelectServices(nullptr);
    InstallAppShellServices(nullptr);
    return 0;
}
