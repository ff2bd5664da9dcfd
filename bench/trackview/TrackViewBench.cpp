// Costs of one track view over a large scene: 1,000 and 10,000 animated
// nodes under one root.  Each cost is printed beside a baseline measured in
// the same run:
//   - a rebuild of the track list, collapsed (every node a row) and fully
//     open (capped at 32767 rows), beside a plain walk over the same tree;
//   - 10,000 reference messages reaching the open view (each only marks
//     the rows stale), beside 10,000 calls of an empty message handler;
//   - one paint of the key pane 1920 pixels wide, beside filling it.
// Prints milliseconds; asserts nothing.
//   trackview_bench [repeats]   (default 5)
#include <bench/BenchTiming.h>

#include <animation/AnimationSubsystem.h>
#include <animation/intern/TrackViewKeyPane.h>
#include <animation/intern/TrackViewWindow.h>

#include <scene/Node.h>

#include <orvane/Control.h>
#include <orvane/TreeEntries.h>
#include <orvane/services/TrackView.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kDefaultRepeats = 5;
constexpr int kNodeCounts[] = {1000, 10000};
constexpr int kMessages = 10000;
constexpr int kPaneWidth = 1920;
constexpr int kPaneHeight = 800;

// Does nothing at each stop but count and let the walk go on, so the time measured is that of the
// traversal itself.
class CountWalk : public AnimEnum {
  public:
    explicit CountWalk(DWORD views) : AnimEnum(ANIMENUM_SCOPE_SUBANIMS | ANIMENUM_SCOPE_CHILDREN, 0, views) {}
    int proc(Animatable*, Animatable*, int) override
    {
        ++count;
        return ANIM_ENUM_PROCEED;
    }
    int count = 0;
};

// Takes the same arguments as the track list's handler, so the loop around both costs the same and
// the difference is the list's own work.
class EmptyMaker : public GlobalReferenceMaker {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// A flat tree: every node hangs directly under the root. The scene owns them all; the root is not
// in the vector and is deleted apart, after its children.
struct BenchScene {
    explicit BenchScene(int nodes)
    {
        root = NewNode();
        for (int i = 0; i < nodes; ++i) {
            Node* node = NewNode();
            AnimateOn();
            // Key times repeat every 100 nodes, from 0 to 99 * 160 = 15840, so the keys spread
            // over the pane instead of standing in one column.
            node->GetTMController()->CreateKeys(160 * (i % 100), KEY_CHANNEL_ALL);
            AnimateOff();
            root->LinkChild(node);
            all.push_back(node);
        }
    }
    ~BenchScene()
    {
        for (Node* n : all)
            n->DeleteThis();
        root->DeleteThis();
    }
    Node* NewNode()
    {
        Node* node = new Node;
        node->NodeInitTransform(FALSE);
        return node;
    }
    // Sets the entries for the view whose id is given. The root is opened either way, so the nodes
    // keep their rows; closing a node is enough to hide what lies below it, so its controller's
    // entry is left as it was.
    void Open(bool everything, DWORD views)
    {
        OpenTreeEntry(root, 0, views);
        for (Node* n : all) {
            if (everything) {
                OpenTreeEntry(n, 1, views);
                OpenTreeEntry(n->GetTMController(), 1, views);
            } else {
                CloseTreeEntry(n, 1, views);
            }
        }
    }
    Node* root;
    std::vector<Node*> all;
};

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRepeats;
    InstallAnimationSubsystem();
    HWND host = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, kPaneWidth + 400, kPaneHeight, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    for (int nodes : kNodeCounts) {
        BenchScene scene(nodes);
        // Declared after the scene, so it is destroyed first at the end of each pass, while the
        // nodes it shows still exist.
        std::unique_ptr<ITrackView> handle(CreateEmbeddedTrackViewHandle(nullptr, host, 0, 0, -2));
        TVWindow* view = TrackViewFromWindow(handle->GetHWnd());
        view->SetTrackViewRoot(scene.root, nullptr, 0);
        // The open state comes last and stays: the messages and the paint below are measured on
        // the fully open list.
        for (bool open : {false, true}) {
            scene.Open(open, view->treeEntryId);
            TrackList& list = view->GetTrackList();
            const double rebuild = TimeSteps(repeats, [&](int) { list.RebuildTrackList(); });
            // Given the same view id as the list, so that both go by the same open and closed
            // entries.
            CountWalk walk(view->treeEntryId);
            const double baseline = TimeSteps(repeats, [&](int) { scene.root->EnumAnimTree(&walk, nullptr, 0); });
            std::printf("rebuild %s %d nodes: %.3f ms (%d rows), plain walk %.3f ms\n", open ? "open" : "collapsed",
                        nodes, rebuild, list.Count(), baseline);
        }
        TrackList& list = view->GetTrackList();
        PartID part = PART_ALL;
        const double messages = TimeSteps(repeats, [&](int) {
            // Asking for a row brings a stale list up to date, so each pass starts with fresh
            // rows: its first message marks them stale and the others find them marked. That
            // rebuild is part of the time.
            list.GetTrackItem(0);
            // The messages go round the nodes: with 1,000 nodes each sends 10, with 10,000 each
            // sends one.
            for (int i = 0; i < kMessages; ++i)
                list.NotifyRefChanged(FOREVER, scene.all[static_cast<size_t>(i) % scene.all.size()], part, 0x20);
        });
        EmptyMaker empty;
        const double emptyMessages = TimeSteps(repeats, [&](int) {
            for (int i = 0; i < kMessages; ++i)
                empty.NotifyRefChanged(FOREVER, scene.all[static_cast<size_t>(i) % scene.all.size()], part, 0x20);
        });
        std::printf("%d messages, %d nodes: %.3f ms (first rebuild included), empty handler %.3f ms\n", kMessages,
                    nodes, messages, emptyMessages);

        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // Made from the screen's DC, not the memory DC: a new memory DC holds a one-pixel
        // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, kPaneWidth, kPaneHeight);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const RECT pane = {0, 0, kPaneWidth, kPaneHeight};
        // Both panes get the bitmap's size; FALSE keeps the move from asking for a repaint of its
        // own.
        for (int v = 0; v < 2; ++v)
            MoveWindow(view->KeyPane(v), 0, 0, kPaneWidth, kPaneHeight, FALSE);
        // A step paints both panes, one over the other in the same bitmap, so the figure is for
        // the two together; the fill covers that area once.
        const double paint = TimeSteps(repeats, [&](int) {
            view->TrackPane(0)->Paint(dc, pane);
            view->TrackPane(1)->Paint(dc, pane);
        });
        const double fill = TimeSteps(repeats, [&](int) { FillRect(dc, &pane, (HBRUSH)GetStockObject(GRAY_BRUSH)); });
        std::printf("key pane paint %d px, %d nodes: %.3f ms, fill %.3f ms\n", kPaneWidth, nodes, paint, fill);
        // The old bitmap goes back first, since a bitmap still selected into a DC cannot be
        // deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // By now each pass has destroyed its own view, so no view is left in the host.
    DestroyWindow(host);
    ShutdownAnimationSubsystem();
    return 0;
}
