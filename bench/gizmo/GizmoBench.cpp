// Cost of one transform gizmo hit test with many selected nodes, each with
// its own axis (the pivot centre): the hit test draws the gizmo in pick
// mode once per handle, seven passes over every axis, and asks for each
// node whether a selected ancestor carries it.  The nodes are scene nodes
// under the root, selected in the program's own selection.  The baseline,
// measured in the same run, is one display pass of the same gizmo into the
// same headless graphics window.  Prints milliseconds; asserts nothing.
//   gizmo_bench [nodes]       (default 1000)
#include <bench/BenchTiming.h>
#include <modes/ModeStack.h>
#include <modes/ModeSubsystem.h>
#include <modes/TransformGizmo.h>
#include <modes/XformState.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <select/SelectServicesImpl.h>

#include <services/SelectServices.h>
#include <services/Viewport.h>
#include <services/testing/OrthoViewport.h>

#include <drawsy/GraphicsWindow.h>
#include <orvane/Control.h>
#include <orvane/INode.h>
#include <orvane/interact/CommandMode.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDefaultNodes = 1000;
constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kRepeats = 20;

// A node under the root at the point, selected.
void AddSelectedNode(RootNode* root, const Point3& at)
{
    Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    if (!node->GetTransformController())
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
    root->AddChild(node, -1);
    Matrix3 tm;
    tm.SetTrans(at);
    node->SetNodeTransform(0, tm);
    SelectNode(node, 0, 1, 0);
}

class MoveMode : public CommandMode {
  public:
    int Class() override { return MOVE_COMMAND; }
    int ID() override { return 1; }
    MouseCallBack* MouseProc(int* points) override
    {
        *points = 2;
        return &m_proc;
    }
    SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}

  private:
    MouseCallBack m_proc;
};

int Pump()
{
    return 1;
}
void Wrap(BYTE) {}
MouseManager* NoMouse()
{
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const int nodes = argc > 1 ? std::atoi(argv[1]) : kDefaultNodes;
    InstallModeSubsystem({Pump, Wrap, NoMouse});
    InstallSelectSubsystem();
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    // The nodes on a grid across the view, so the tripods spread out.
    for (int i = 0; i < nodes; ++i)
        AddSelectedNode(root, Point3(float(i % 40) * 15.0f - 300.0f, float(i / 40) * 15.0f - 220.0f, 0.0f));

    Viewport vp;
    SetTopOrthoView(vp, kW, kH);
    GWinSetup setup;
    setup.type = kGWDriverNull;
    setup.w = kW;
    setup.h = kH;
    vp.SetViewportGraphicsWindow(createGW(nullptr, setup));

    MoveMode move;
    GetCommandModeStack().Set(&move);
    XformState& state = GetXformState();
    state.SetRefCoordSys(kRefCoordLocal);
    state.SetCenterType(kCenterPivot);
    TransformGizmo& gizmo = GetTransformGizmo();
    gizmo.GizmoRebuild();
    gizmo.GizmoBuildNodeAxes(); // the cache is built once, as between two mouse moves

    // An empty spot: every pass runs over every axis and nothing wins.
    IPoint2 point(3, 3);
    const double drawMs = TimeSteps(kRepeats, [&](int) { gizmo.Draw(vp); });
    const double hitMs = TimeSteps(kRepeats, [&](int) { gizmo.HitTestAxes(&point, &vp, 0x40); });

    std::printf("gizmo over %d per-node axes in a %dx%d headless window\n", nodes, kW, kH);
    std::printf("  baseline: one display pass   %9.3f ms\n", drawMs);
    std::printf("  one hit test (seven passes)  %9.3f ms  (%.1f x the baseline)\n", hitMs,
                drawMs > 0.0 ? hitMs / drawMs : 0.0);
    SetCurrentScene(nullptr);
    InstallSelectServices(nullptr);
    UninstallModeSubsystem();
    return 0;
}
