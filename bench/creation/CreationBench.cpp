// What creating objects with the mouse asks of the viewports: boxes made
// through the creation manager, each a press, a drag of some mouse moves
// and a release, with the redraws the creation asks for counted by kind
// (the views are not drawn: each complete redraw is a pass over every
// viewport, which the count alone tells).  Beside them, measured in the
// same run, the same boxes made as nodes without the mouse, as the
// baseline of the time; the redraws' baseline is one complete redraw per
// finished object and one interactive redraw per mouse move (the press
// that starts the drag counting as one).  Prints the
// counts per object and milliseconds; asserts nothing.
//   creation_bench [boxes] [moves per drag]   (defaults 1000 and 10)
#include <bench/BenchTiming.h>
#include <modes/CreationManager.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/Redraw.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <services/neutral/NeutralViewportServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/interact/CreateMouseCallBack.h>
#include <orvane/interact/MouseManager.h>
#include <orvane/interact/testing/FakeView.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDefaultBoxes = 1000;
constexpr int kDefaultMoves = 10;
constexpr int kBoxStep = 3; // pixels between the presses of two boxes
const HWND kBenchWindow = reinterpret_cast<HWND>(0x10);

// The press places the box, the moves size it, the release finishes it.
class BoxCreation : public CreateMouseCallBack {
  public:
    int proc(ViewExp*, int msg, int point, int, IPoint2 m, Matrix3& mat) override
    {
        if (msg == MOUSE_ABORT)
            return CREATE_ABORT;
        if (msg == MOUSE_POINT && point == 0)
            mat.SetTrans(Point3(static_cast<float>(m.x), static_cast<float>(m.y), 0.0f));
        return msg == MOUSE_POINT && point == 1 ? CREATE_STOP : CREATE_CONTINUE;
    }
};

class BenchBox : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57C4EA, 0); }
    CreateMouseCallBack* GetCreateMouseCallBack() override { return &m_creation; }

  private:
    BoxCreation m_creation;
};

class BenchBoxDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new BenchBox); }
    const char* ClassName() override { return "Bench Box"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7E57C4EA, 0); }
    const char* Category() override { return ""; }
};

// The interface as the creation sees it, counting the redraws it asks for.
class CountingCore : public Interface {
  public:
    int PushCommandMode(CommandMode*) override { return 1; }
    int RemoveMode(CommandMode* mode) override
    {
        mode->ExitMode();
        return 1;
    }
    INode* CreateObjectNode(Object* object) override { return AddObjectNodeToScene(object); }
    void SelectSceneNode(INode*, BOOL) override {}
    void SetNodeTMRelConstPlane(INode* node, Matrix3& tm) override { node->SetNodeTM(0, tm); }
    ViewExp* GetViewExp(HWND) override { return &m_view; }
    void ReleaseViewExp(ViewExp*) override {}
    void RedrawViewsAt(TimeValue, DWORD flags, ReferenceTarget*) override
    {
        if (flags & kRedrawKindForced)
            ++complete;
        else
            ++interactive;
    }
    void PopPrompt() override {}
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

    long complete = 0;
    long interactive = 0;

  private:
    FakeView m_view;
    alignas(8) char m_bitmapInfo[64] = {};
};

class OneViewport : public NeutralViewportServices {
  public:
    int GetActiveViewportIndex() override { return 0; }
};

// A scene of its own for each run, so that both start from an empty root.
struct FreshScene {
    FreshScene()
    {
        root = new RootNode;
        scene.rootNode = root;
        SetCurrentScene(&scene);
    }
    ~FreshScene() { SetCurrentScene(nullptr); }
    Scene scene;
    RootNode* root;
};

} // namespace

int main(int argc, char** argv)
{
    const int boxes = argc > 1 ? std::atoi(argv[1]) : kDefaultBoxes;
    const int moves = argc > 2 ? std::atoi(argv[2]) : kDefaultMoves;
    if (boxes <= 0 || moves < 0) {
        std::fprintf(stderr, "usage: creation_bench [boxes > 0] [moves >= 0]\n");
        return 1;
    }
    OneViewport viewport;
    InstallViewportServices(&viewport);

    double plainMs = 0.0;
    int plainNodes = 0;
    {
        FreshScene fresh;
        plainMs = TimeSteps(1, [&](int) {
            for (int i = 0; i < boxes; ++i) {
                Node* node = AddObjectNodeToScene(new BenchBox);
                Matrix3 placed(TRUE);
                placed.SetTrans(Point3(static_cast<float>(i * kBoxStep), 0.0f, 0.0f));
                node->SetNodeTM(0, placed);
            }
        });
        plainNodes = fresh.root->NumberOfChildren();
    }

    CountingCore core;
    BenchBoxDesc desc;
    double createdMs = 0.0;
    int createdNodes = 0;
    {
        FreshScene fresh;
        TheCreationManager().Start(&core, &desc);
        createdMs = TimeSteps(1, [&](int) {
            for (int i = 0; i < boxes; ++i) {
                const int x = i * kBoxStep;
                TheCreationManager().Proc(kBenchWindow, MOUSE_POINT, 0, 0, IPoint2(x, 0));
                for (int m = 1; m <= moves; ++m)
                    TheCreationManager().Proc(kBenchWindow, MOUSE_MOVE, 1, 0, IPoint2(x + m, m));
                TheCreationManager().Proc(kBenchWindow, MOUSE_POINT, 1, 0, IPoint2(x + moves, moves));
            }
        });
        TheCreationManager().Stop(&core, nullptr);
        while (theHold.Holding())
            theHold.Accept("creation bench");
        createdNodes = fresh.root->NumberOfChildren();
    }
    InstallViewportServices(nullptr);

    std::printf("creating %d boxes with the mouse, a press, %d moves and a release each\n", boxes, moves);
    std::printf("  baseline: the same boxes made as nodes without the mouse: %.2f ms (%d nodes)\n", plainMs,
                plainNodes);
    std::printf("  through the creation manager: %.2f ms (%.1f x), %d nodes\n", createdMs,
                plainMs > 0.0 ? createdMs / plainMs : 0.0, createdNodes);
    std::printf("  complete redraws asked: %ld, %.2f per object (baseline 1 per finished object)\n", core.complete,
                static_cast<double>(core.complete) / boxes);
    std::printf("  interactive redraws asked: %ld, %.2f per object (baseline %d, one per mouse move and the press)\n",
                core.interactive, static_cast<double>(core.interactive) / boxes, moves + 1);
    return createdNodes == boxes && plainNodes == boxes ? 0 : 1;
}
