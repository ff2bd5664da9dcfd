// Cost of one mouse move of a move drag over 1,000 selected boxes: the hold
// restored, the whole offset re-applied to every box, and the four viewports
// of the real panel redrawn.  The boxes are selected in the program's own
// selection.  Each is measured over a short and a long drag (10 and 400
// mouse moves), since a move must cost as much late in a long drag as in a
// short one.  Beside them, measured in the same run: the redraw of the same
// scene alone.  Then a drag of the transform type-in's offset spinner
// over the same boxes (each step restores the hold and moves them again),
// early and late in the drag; the mirror's preview step (the
// hold restored, the mirror applied again) early and late in one dialog,
// and a snapshot of 100 of the boxes at 100 times.  Prints milliseconds;
// asserts nothing.
//   transform_bench [boxes]   (default 1000)
#include <bench/BenchPanel.h>
#include <bench/BenchTiming.h>
#include <modes/Mirror.h>
#include <modes/Snapshot.h>
#include <modes/TransformMouseProc.h>
#include <modes/TransformTypeIn.h>
#include <select/SelectServicesImpl.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/ViewportSubsystem.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/Redraw.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <services/AppShellServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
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

// The drag lengths compared, in mouse moves.
constexpr int kShortDrag = 10;
constexpr int kLongDrag = 400;
constexpr int kDefaultBoxes = 1000;
constexpr int kPanelWidth = 1024;
constexpr int kPanelHeight = 768;
constexpr float kFieldWidth = 360.0f;
constexpr float kBoxShare = 0.6f;
constexpr int kEdgeLoops = 6;
constexpr int kPixelsPerMove = 3;
// The mirror's preview steps timed early and late in one dialog.
constexpr int kMirrorSteps = 10;
constexpr int kMirrorLateStart = 90;
// The snapshot: boxes selected, copies over the range.
constexpr int kSnapshotBoxes = 100;
constexpr int kSnapshotCopies = 100;
constexpr TimeValue kSnapshotRangeEnd = 16000;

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

// The move mode on top of the stack, as the type-in reads it.
class BenchMoveMode : public CommandMode {
  public:
    int Class() override { return MOVE_COMMAND; }
    int ID() override { return 0; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        *numPoints = 0;
        return nullptr;
    }
    SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}
};

// Each selected box turns about its own position in world axes.
class BenchAxes : public FixedTimeModeServices {
  public:
    CommandMode* ModeStackGetTop() override { return &m_move; }
    Matrix3 GetNodeTransformAxis(int index, int, int* pivotCentred) override
    {
        if (pivotCentred)
            *pivotCentred = 1;
        Matrix3 axis;
        if (INode* node = NodeSelGetNode(GetSelectionSet(), index))
            axis.SetTrans(node->GetNodeTM(0).GetTrans());
        return axis;
    }

  private:
    BenchMoveMode m_move;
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

// The application's node making, as the snapshot asks for it: a node under
// the root with a default transform controller.
class BenchCore : public Interface {
  public:
    explicit BenchCore(RootNode* root) : m_root(root) {}
    INode* CreateObjectNode(Object* object) override
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeObjectRef(object);
        m_root->AddChild(node, -1);
        return node;
    }
    void MakeNameUnique(CStr&) override {}
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

  private:
    RootNode* m_root;
    alignas(8) char m_bitmapInfo[64] = {};
};

// A drag of the type-in's offset X spinner: the mean of kMirrorSteps steps
// from its first, and from step kMirrorLateStart on; right-clicked away.
void MeasureTypeInDrag(double& early, double& late)
{
    ShowTypeInWindow();
    TransformTypeInDialog* typeIn = TheTransformTypeIn();
    HWND window = typeIn ? typeIn->window : nullptr;
    const int id = kTypeInOffsetSpinners[0];
    HWND spinnerWindow = window ? GetDlgItem(window, id) : nullptr;
    ISpinnerControl* spinner = spinnerWindow ? GetISpinner(spinnerWindow) : nullptr;
    if (!spinner) {
        early = late = 0.0;
        return;
    }
    const auto step = [spinner](int i) { spinner->SetValue(static_cast<float>(i + 1), TRUE); };
    SendMessageA(window, CC_SPINNER_BUTTONDOWN, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(spinnerWindow));
    early = TimeSteps(kMirrorSteps, step);
    for (int i = kMirrorSteps; i < kMirrorLateStart; ++i)
        step(i);
    late = TimeSteps(kMirrorSteps, [&](int i) { step(kMirrorLateStart + i); });
    SendMessageA(window, CC_SPINNER_BUTTONUP, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(spinnerWindow));
    ReleaseISpinner(spinner);
    CloseTypeInWindow();
}

// The mean of kMirrorSteps preview steps from the first one, and from
// step kMirrorLateStart on, in one hold as the dialog keeps it.
void MeasureMirror(double& early, double& late)
{
    const auto step = [](int i) {
        theHold.Restore();
        ApplyMirror(i % 2 ? kMirrorX : kMirrorXY, static_cast<float>(i));
    };
    theHold.Begin();
    ApplyMirror(kMirrorX, 0.0f);
    early = TimeSteps(kMirrorSteps, step);
    for (int i = kMirrorSteps; i < kMirrorLateStart; ++i)
        step(i);
    late = TimeSteps(kMirrorSteps, step);
    theHold.Cancel();
}

void AddBoxes(RootNode* root, int count)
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
        SelectNode(node, 0, 1, 0);
    }
}

struct DragCost {
    double applyOnly;
    double perMove;
};

// One drag of `moves` mouse moves, then the same drag restoring and
// re-applying alone, without the redraw.
template <class InvalidateAll> DragCost MeasureDrag(int moves, InvalidateAll invalidateAll)
{
    DragCost cost;
    BenchMove apply;
    FakeView view;
    apply.proc(nullptr, MOUSE_POINT, 0, 0, IPoint2(0, 0));
    cost.applyOnly = TimeSteps(moves, [&](int i) {
        theHold.Restore();
        apply.GetTransformer()->SetMouse(IPoint2((i + 1) * kPixelsPerMove, 0), &view);
        apply.Step(&view, 0);
    });
    apply.proc(nullptr, MOUSE_ABORT, 0, 0, IPoint2(0, 0));

    BenchMove drag;
    drag.proc(nullptr, MOUSE_POINT, 0, 0, IPoint2(0, 0));
    cost.perMove = TimeSteps(moves, [&](int i) {
        invalidateAll();
        drag.proc(nullptr, MOUSE_MOVE, 1, 0, IPoint2((i + 1) * kPixelsPerMove, 0));
    });
    drag.proc(nullptr, MOUSE_ABORT, 0, 0, IPoint2(0, 0));
    return cost;
}

} // namespace

int main(int argc, char** argv)
{
    const int boxes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultBoxes;

    BatchModeShellServices shell;
    BenchAxes axes;
    InstallSelectSubsystem();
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
    AddBoxes(root, boxes);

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

    // Baseline: the four viewports redrawn with nothing moved.
    const double redrawOnly = TimeSteps(kShortDrag, [&](int) { redrawAll(); });
    const DragCost shortDrag = MeasureDrag(kShortDrag, invalidateAll);
    const DragCost longDrag = MeasureDrag(kLongDrag, invalidateAll);

    std::printf("transform drag: %d selected boxes, four %d x %d viewports at the wireframe level "
                "(ms per mouse move)\n",
                boxes, panel->GetViewport(0)->gw->getWinSizeX(), panel->GetViewport(0)->gw->getWinSizeY());
    std::printf("  baseline: redraw of the four viewports alone:          %10.3f\n", redrawOnly);
    std::printf("  restore and re-apply alone, over %3d moves:             %10.3f\n", kShortDrag, shortDrag.applyOnly);
    std::printf("  restore and re-apply alone, over %3d moves:             %10.3f  (%.2f x the short drag's)\n",
                kLongDrag, longDrag.applyOnly,
                shortDrag.applyOnly > 0.0 ? longDrag.applyOnly / shortDrag.applyOnly : 0.0);
    std::printf("  mouse move (restore, re-apply, redraw), over %3d moves: %10.3f  (%.2f x the redraw alone)\n",
                kShortDrag, shortDrag.perMove, redrawOnly > 0.0 ? shortDrag.perMove / redrawOnly : 0.0);
    std::printf("  mouse move (restore, re-apply, redraw), over %3d moves: %10.3f  (%.2f x the short drag's)\n",
                kLongDrag, longDrag.perMove, shortDrag.perMove > 0.0 ? longDrag.perMove / shortDrag.perMove : 0.0);

    InitCustomControls(GetModuleHandleA(nullptr));
    double typeInEarly = 0.0;
    double typeInLate = 0.0;
    MeasureTypeInDrag(typeInEarly, typeInLate);
    std::printf("  type-in spinner step (restore, move), steps 1-%d:      %10.3f\n", kMirrorSteps, typeInEarly);
    std::printf("  type-in spinner step (restore, move), steps %d-%d:    %10.3f  (%.2f x the early steps')\n",
                kMirrorLateStart + 1, kMirrorLateStart + kMirrorSteps, typeInLate,
                typeInEarly > 0.0 ? typeInLate / typeInEarly : 0.0);

    double mirrorEarly = 0.0;
    double mirrorLate = 0.0;
    MeasureMirror(mirrorEarly, mirrorLate);
    std::printf("  mirror preview step (restore, mirror), steps 1-%d:      %10.3f\n", kMirrorSteps, mirrorEarly);
    std::printf("  mirror preview step (restore, mirror), steps %d-%d:    %10.3f  (%.2f x the early steps')\n",
                kMirrorLateStart + 1, kMirrorLateStart + kMirrorSteps, mirrorLate,
                mirrorEarly > 0.0 ? mirrorLate / mirrorEarly : 0.0);

    BenchCore core(root);
    SetCOREInterface(&core);
    ClearSelection(0, 1, 0);
    for (int i = 0; i < std::min(kSnapshotBoxes, root->NumberOfChildren()); ++i)
        SelectNode(root->GetChildNode(i), 0, 1, 0);
    // Instances: the boxes have no copies of their own to make.
    const int nodesBefore = root->NumberOfChildren();
    const double snapshot = TimeSteps(
        1, [](int) { ApplySnapshot(kSnapshotRange, 0, kSnapshotRangeEnd, kSnapshotCopies, kSnapshotInstance); });
    std::printf("  snapshot of %d boxes x %d copies, %d nodes made (ms):  %10.3f\n", kSnapshotBoxes, kSnapshotCopies,
                root->NumberOfChildren() - nodesBefore, snapshot);
    SetCOREInterface(nullptr);

    panel->DestroyViewPanel();
    DestroyWindow(parent);
    InstallViewportServices(nullptr);
    SetCurrentScene(nullptr);
    InstallSelectServices(nullptr);
    return 0;
}
