/*
 * Grows one scene through three box counts and times forced redraws of the whole panel at two
 * display levels for each, beside a plain memory fill of as many pixels. It then keeps the largest
 * scene, shades it, and compares passes with no box selected and with all selected, by the clock
 * and by processor time. The boxes are never removed between counts, so the counts have to rise
 * and the selection part depends on what the first loop left in the scene. When only the selection
 * part is wanted, that loop still adds its boxes but skips its timings.
 */
#include "PanelBench.h"

#include <bench/BenchPanel.h>
#include <bench/BenchTiming.h>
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
#include <orvane/interact/ViewExp.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPanelWidth = 1024;
constexpr int kPanelHeight = 768;
// Kept in ascending order, since FillBoxes only adds; a smaller count after a larger one would
// time the larger scene again.
constexpr int kBoxCounts[] = {100, 1000, 10000};
constexpr int kLevels[] = {kDisplayLevelWireframe, 0};
// The boxes stand on a square in the XY plane about this wide, which the
// default views show whole.
constexpr float kFieldWidth = 360.0f;
constexpr float kBoxShare = 0.6f; // of the spacing between box centres
constexpr int kEdgeLoops = 6;     // bottom, top and the four sides as closed loops

// A box of its own size and place (no node transform): wireframe levels draw
// its edges, shaded levels its twelve triangles.
class BenchBox : public GeomObject {
  public:
    // The size is the full edge length, so the box reaches half of it from the centre on each
    // axis: size 21.6 gives 10.8 each way.
    BenchBox(const Point3& centre, float size)
        : m_box(centre - Point3(size, size, size) * 0.5f, centre + Point3(size, size, size) * 0.5f)
    {
    }
    Class_ID ClassID() override { return Class_ID(0x7E57B0C5, 0); }
    // The corners are stored in world coordinates and the node adds no placement, so the world,
    // local and deform bounds are all the same box.
    void GetWorldBoundBox(TimeValue, INode*, ViewExp*, Box3& out) override { out = m_box; }
    void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& out) override { out = m_box; }
    void GetDeformBBox(TimeValue, Box3& out, Matrix3*, BOOL) override { out = m_box; }
    int Display(TimeValue, INode*, ViewExp* vpt, int) override
    {
        GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
        if (!gw)
            return 0;
        gw->setTransform(Matrix3());
        Point3 c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = m_box[i];
        // Faces as corner indexes of Box3 (bit 0 x, bit 1 y, bit 2 z).
        static const int kFaces[kEdgeLoops][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        // Read from the window on every call, so the box follows whatever display level its
        // viewport has at that moment.
        const bool wire = (gw->getRndLimits() & kGWWireframe) != 0;
        for (const auto& face : kFaces) {
            Point3 quad[4] = {c[face[0]], c[face[1]], c[face[2]], c[face[3]]};
            if (wire) {
                // Four points with the closed flag make four edges. Over six faces that is 24
                // segments, so each of the twelve box edges is drawn twice.
                gw->polyline(4, quad, nullptr, 1, nullptr);
            } else {
                // The face is split along the diagonal from its first to its third corner, and
                // both halves keep the corner order of the face.
                Point3 a[3] = {quad[0], quad[1], quad[2]};
                Point3 b[3] = {quad[0], quad[2], quad[3]};
                gw->triangle(a, nullptr);
                gw->triangle(b, nullptr);
            }
        }
        return 0;
    }

  private:
    Box3 m_box;
};

// Adds boxes until the root holds `count`, laid out again on one square.
void FillBoxes(RootNode* root, std::vector<BenchBox*>& boxes, int count)
{
    // The grid is the smallest square that holds the count: 1000 boxes give a side of 32 and a
    // spacing of 11.25, with the last row partly filled. Only boxes added in this call use it;
    // earlier ones keep their place and size.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float spacing = kFieldWidth / static_cast<float>(side);
    while (static_cast<int>(boxes.size()) < count) {
        const int i = static_cast<int>(boxes.size());
        // The index goes on from the boxes already present. Growing from 100 to 1000, the first
        // new box has index 100, so column 4 and row 3, with its centre at (-129.375, -140.625).
        const Point3 centre((static_cast<float>(i % side) + 0.5f) * spacing - kFieldWidth / 2.0f,
                            (static_cast<float>(i / side) + 0.5f) * spacing - kFieldWidth / 2.0f, 0.0f);
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        // A transform controller is added only where the new node came without one.
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        BenchBox* box = new BenchBox(centre, spacing * kBoxShare);
        node->ReplaceReference(NODE_REF_OBJECT, box);
        root->AddChild(node, -1);
        boxes.push_back(box);
    }
}

// Sets or clears the selected bit of every box's node, as a selection of
// all of them leaves it.
void SelectEveryBox(RootNode* root, bool selected)
{
    for (int i = 0; i < root->NumberOfChildren(); ++i) {
        // The cast relies on the root holding only the nodes that FillBoxes made. Only the bit
        // changes here and no redraw is requested; the timed pass invalidates the viewports
        // itself.
        auto* node = static_cast<BaseNode*>(root->GetChildNode(i));
        if (selected)
            node->SetNodeSelectedBit();
        else
            node->ClearNodeSelectedBit();
    }
}

// Larger scenes get fewer passes to bound the running time: 30 for 100 boxes, 10 for 1000 and 3
// for 10000. The processor time is divided by this same number later, so the timing and the
// division must both take it from here.
int PassesFor(int boxes)
{
    return boxes >= 10000 ? 3 : boxes >= 1000 ? 10 : 30;
}

} // namespace

void RunPanelBench(int selectedRounds, bool selectedOnly)
{
    BatchModeShellServices shell;
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    InstallViewportSubsystem();

    HWND parent = nullptr;
    ViewPanel* panel = MakeBenchViewPanel(shell, "PanelBenchParent", kPanelWidth, kPanelHeight, parent);
    if (!panel) {
        std::printf("panel pass: no viewport panel\n");
        return;
    }

    size_t pixels = 0;
    for (int i = 0; i < kViewportSlotCount; ++i) {
        GraphicsWindow* gw = panel->GetViewport(i)->gw;
        // Widened before the multiplication, so the product is computed as size_t.
        pixels += static_cast<size_t>(gw->getWinSizeX()) * gw->getWinSizeY();
    }
    // The baseline: a plain fill of the same pixels, colour and depth.
    std::vector<DWORD> colour(pixels);
    std::vector<float> depth(pixels);
    DWORD value = 0;
    const double fill = TimeSteps(30, [&](int) {
        // The value changes at every step, so each fill stores new data.
        std::fill(colour.begin(), colour.end(), ++value);
        std::fill(depth.begin(), depth.end(), static_cast<float>(value));
    });
    // Reading the buffers into a volatile keeps the optimiser from dropping the fills as unused.
    // The remainder keeps the index within the buffer.
    volatile DWORD sink = colour[value % colour.size()] + static_cast<DWORD>(depth[0]);
    (void)sink;

    std::printf("panel pass: RedrawViews over the real panel, four headless %d x %d windows in two by two, "
                "every viewport redrawn whole (ms per pass)\n",
                panel->GetViewport(0)->gw->getWinSizeX(), panel->GetViewport(0)->gw->getWinSizeY());
    std::printf("  baseline fill of the same pixels (colour and depth): %8.3f\n", fill);
    std::vector<BenchBox*> boxes;
    for (int count : kBoxCounts) {
        FillBoxes(root, boxes, count);
        // Skipped only after the boxes are added, because the selection part below needs the full
        // scene.
        if (selectedOnly)
            continue;
        for (int level : kLevels) {
            for (int i = 0; i < kViewportSlotCount; ++i)
                SetViewportDisplayLevel(*panel->GetViewport(i), level);
            const double ms = TimeSteps(PassesFor(count), [panel](int) {
                for (int i = 0; i < kViewportSlotCount; ++i)
                    InvalidateViewport(panel->GetViewport(i), 0);
                RedrawSceneViews(0, kRedrawKindForced);
            });
            std::printf("  %5d boxes, display level %d (%s): %10.3f  (%.0f x the fill)\n", count, level,
                        level == 0 ? "smooth + highlights" : "wireframe", ms, fill > 0.0 ? ms / fill : 0.0);
        }
    }
    // The same boxes all selected in a shaded view, against the same pass
    // with none selected.
    for (int i = 0; i < kViewportSlotCount; ++i)
        SetViewportDisplayLevel(*panel->GetViewport(i), 0);
    // Shared by both halves of each round, so the selected bits are the only difference between
    // them.
    auto pass = [panel](int) {
        for (int i = 0; i < kViewportSlotCount; ++i)
            InvalidateViewport(panel->GetViewport(i), 0);
        RedrawSceneViews(0, kRedrawKindForced);
    };
    // This is the last and largest count, 10000, whether or not the loop above took its timings.
    const int count = static_cast<int>(boxes.size());
    // The processor time of all rounds beside the clock's: on a loaded
    // machine the clock's ratio moves by half from round to round.
    double unselectedCpu = 0.0;
    double selectedCpu = 0.0;
    for (int round = 0; round < selectedRounds; ++round) {
        // The selection is changed before the processor time is sampled, so its cost is in neither
        // figure. Running both states within each round spreads a drift in machine load over the
        // two.
        SelectEveryBox(root, false);
        double cpuStart = ProcessCpuMilliseconds();
        const double unselected = TimeSteps(PassesFor(count), pass);
        // This difference covers all passes of the call, while the clock figure beside it is
        // already per pass.
        unselectedCpu += ProcessCpuMilliseconds() - cpuStart;
        SelectEveryBox(root, true);
        cpuStart = ProcessCpuMilliseconds();
        const double selected = TimeSteps(PassesFor(count), pass);
        selectedCpu += ProcessCpuMilliseconds() - cpuStart;
        std::printf("  %5d boxes, shaded, all selected: %10.3f against none selected %10.3f  (%.2f x)\n", count,
                    selected, unselected, unselected > 0.0 ? selected / unselected : 0.0);
    }
    // The processor totals run over every round, so they are divided by rounds times passes: 5
    // rounds at 3 passes each give 15.
    const int passes = selectedRounds * PassesFor(count);
    std::printf("  %5d boxes, shaded, by processor time over the rounds: all selected %10.3f against none selected "
                "%10.3f  (%.2f x)\n",
                count, selectedCpu / passes, unselectedCpu / passes,
                unselectedCpu > 0.0 ? selectedCpu / unselectedCpu : 0.0);
    SelectEveryBox(root, false);

    // The panel goes before its parent window, and the current scene is reset before the local it
    // points to is destroyed.
    panel->DestroyViewPanel();
    DestroyWindow(parent);
    InstallViewportServices(nullptr);
    SetCurrentScene(nullptr);
}
