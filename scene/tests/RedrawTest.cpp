// The redraw of the views, observed through a recording viewport panel: the
// re-entry guard, batch mode, the handler and per-viewport paths, the
// display callbacks' layer rules, ghosts and the redraw bits.
#include "RecordingViewPanel.h"

#include <scene/BaseNode.h>
#include <scene/Redraw.h>
#include <scene/Scene.h>

#include <services/testing/BatchModeShellServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/ViewExpAdapter.h>

#include <drawsy/testing/RecordingGW.h>
#include <orvane/TimeUnits.h>
#include <orvane/services/SceneDisplay.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scenetest::RecordingViewPanel;
using Lines = std::vector<std::string>;

// Gives the panel slot behind a view, or -1 when the adapter yields no viewport, so a log line can
// be built without dereferencing null.
int SlotOf(ViewExp* vpt)
{
    Viewport* vp = ViewportOfViewExp(vpt);
    return vp ? vp->panelSlot : -1;
}

// The scene root: logs each tree display into the panel's log ("Nodes
// <slot> <flags> <time> <ghost side>").
class RecordingRoot : public BaseNode {
  public:
    // Each call adds one "Nodes" line and one entry to both rectangle vectors. The entries match
    // the log lines by index only as long as the log has not been cleared, because clearing the
    // log leaves the vectors as they are.
    int DrawSceneTree(TimeValue t, Viewport* vp, int flags) override
    {
        // Without ghosting data the side is logged as 0, the same value that an ordinary,
        // non-ghost display gives.
        ViewPanelGhosting* ghosting = GetViewPanelGhosting();
        panel->log.push_back("Nodes " + std::to_string(vp->panelSlot) + " " + std::to_string(flags) + " " +
                             std::to_string(t) + " " + std::to_string(ghosting ? ghosting->ghostSide : 0));
        updateRects.push_back(vp->updateRect);
        // The cast is unchecked, so a viewport drawn through this root must hold either a
        // RecordingGW or null.
        const auto* gw = static_cast<drawsytest::RecordingGW*>(vp->gw);
        // The last recorded call counts, not one made for this display in particular: a rectangle
        // set for an earlier layer shows up again here if nothing has set a new one since.
        const drawsytest::RecordingGW::Call* cut = gw ? gw->Last("setDrawRect") : nullptr;
        drawRects.push_back(cut ? cut->values : std::vector<float>());
        return 1;
    }

    // Must point to the panel before the first display, since the pointer is used unchecked. SetUp
    // sets it before the scene becomes current.
    RecordingViewPanel* panel = nullptr;
    // The viewport's update rectangle at each tree display.
    std::vector<Box2> updateRects;
    // The window's drawing rectangle (x, y, width, height) at each, empty
    // while none was set.
    std::vector<std::vector<float>> drawRects;
};

// Display callback whose layer, area and answer the test sets through public fields. It writes to
// the same log as the root and the panel, so a single list shows the order in which they all ran.
class TestCallback : public SceneDisplayCallback {
  public:
    TestCallback(const char* name, std::vector<std::string>* log) : m_name(name), m_log(log) {}

    int CallbackDisplay(TimeValue, ViewExp* vpt, int flags) override
    {
        m_log->push_back("Callback " + m_name + " " + std::to_string(SlotOf(vpt)) + " " + std::to_string(flags));
        // Runs after the line is logged, so a nested call made here would put its lines behind
        // this one.
        if (onDisplay)
            onDisplay();
        return answer;
    }
    void CallbackGetRect(TimeValue, ViewExp*, RECT* out) override { *out = rect; }
    int CallbackIsForeground() override { return foreground; }

    // Nonzero puts the callback in the foreground layer (flags 2), zero in the background layer
    // (flags 4). A one-pass redraw (flags 8) draws both sorts.
    int foreground = 0;
    // Handed back from CallbackDisplay. A nonzero answer keeps the later callbacks of the same
    // table from running in that viewport, as the "stopper" case expects.
    int answer = 0;
    RECT rect = {0, 0, 10, 10};
    // A plain function pointer, so only a lambda without captures fits. Whatever it needs has to
    // be static or global.
    void (*onDisplay)() = nullptr;

  private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// Redraw handler with a settable validity. It starts out valid, so a complete redraw on its first
// pass comes from its being new, not from its own answer.
class TestHandler : public SceneRedrawHandler {
  public:
    explicit TestHandler(std::vector<std::string>* log) : m_log(log) {}

    BOOL HandlerIsValid() override { return valid; }
    void HandlerInvalidate() override { valid = FALSE; }
    void HandlerValidate() override
    {
        m_log->push_back("HandlerValidate");
        valid = TRUE;
    }
    // Only adds the foreground flag to the listed nodes. Clearing NODE_IN_BACKGROUND on them, and
    // moving unlisted nodes to the background, is expected of the redraw itself.
    void HandlerSelectForeground(TimeValue, SceneEnumerator*) override
    {
        m_log->push_back("HandlerSelectForeground");
        for (BaseNode* node : foreground)
            node->m_flags |= NODE_FOREGROUND;
    }

    BOOL valid = TRUE;
    std::vector<BaseNode*> foreground;

  private:
    std::vector<std::string>* m_log;
};

class TestRedrawViewsCallback : public RedrawViewsCallback {
  public:
    TestRedrawViewsCallback(const char* name, std::vector<std::string>* log) : m_name(name), m_log(log) {}
    void proc(Interface*) override { m_log->push_back("RedrawViewsCallback " + m_name); }

  private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// Selection service that answers with a settable count and ignores the selection passed in. The
// count decides whether ghosts are drawn.
class RecordingSelection : public NeutralSelectServices {
  public:
    explicit RecordingSelection(std::vector<std::string>* log) : m_log(log) {}
    int NodeSelGetCount(NodeSelection*) override { return count; }
    void UpdateSelectionPrompt(NodeSelection*) override { m_log->push_back("UpdateSelectionPrompt"); }

    int count = 0;

  private:
    std::vector<std::string>* m_log;
};

// Animation range in ticks, not frames. Ghost times outside it are not drawn.
class AnimRange : public NeutralModeServices {
  public:
    TimeValue CmdGetAnimStart() override { return start; }
    TimeValue CmdGetAnimEnd() override { return end; }

    TimeValue start = 0;
    TimeValue end = kDefaultAnimEnd;
};

class RedrawTest : public ::testing::Test {
  protected:
    static constexpr int kViewports = 2;

    // The selection recorder keeps a pointer to the panel's log. This relies on m_panel being
    // declared before m_selection, so that the log is built first and destroyed last.
    RedrawTest() : m_panel(kViewports), m_selection(&m_panel.log) {}

    void SetUp() override
    {
        m_panel.Install();
        InstallSelectServices(&m_selection);
        InstallModeServices(&m_range);
        m_root = new RecordingRoot;
        m_root->panel = &m_panel;
        m_scene.rootNode = m_root;
        SetCurrentScene(&m_scene);
    }

    // The globals point at members of this fixture, so they are reset here, before those members
    // are destroyed. The order is the reverse of SetUp.
    void TearDown() override
    {
        SetCurrentScene(nullptr);
        InstallModeServices(nullptr);
        InstallSelectServices(nullptr);
    }

    // Links parent and child in both directions. Neither layer flag is set, so a test that depends
    // on the node's layer sets the flag itself or lets a handler split decide.
    BaseNode* AddNode()
    {
        BaseNode* node = new BaseNode;
        node->m_parent = m_root;
        m_root->m_children.Append(1, &node);
        return node;
    }

    // Only the lines with these names, in order.
    Lines Only(const Lines& names) const { return m_panel.Lines(names); }

    RecordingViewPanel m_panel;
    BatchModeShellServices m_batch{FALSE};
    RecordingSelection m_selection;
    AnimRange m_range;
    Scene m_scene;
    RecordingRoot* m_root = nullptr;
};

// ---- the re-entry guard, an inactive scene, batch mode ----

TEST_F(RedrawTest, CallFromDisplayCallbackDuringPassIsDropped)
{
    // Static so that the captureless lambda below can read it. The value 77 is unlike the outer
    // pass's time 0, so a nested display would show as " 77 " in a "Nodes" line.
    static int s_nestedTime = 77;
    TestCallback callback("nested", &m_panel.log);
    callback.onDisplay = [] { RedrawSceneViews(s_nestedTime, kRedrawKindFull); };
    AddSceneDisplayCallback(0, &callback);
    // Both viewports are made invalid so that the pass draws them and runs the callback. If
    // nothing were drawn, the nested call would not be made and the guard would go untested.
    m_panel.At(0).valid = 0;
    m_panel.At(1).valid = 0;

    RedrawSceneViews(0, kRedrawKindFull);

    EXPECT_EQ(m_panel.CountOf("StartRedrawTimer 0"), 1);
    for (const std::string& line : Only({"Nodes"}))
        EXPECT_EQ(line.find(" 77 "), std::string::npos) << line;
    // The guard is down again after the pass: the next call runs.
    m_panel.log.clear();
    RedrawSceneViews(0, kRedrawKindFull);
    EXPECT_EQ(m_panel.CountOf("StartRedrawTimer 0"), 1);
}

TEST_F(RedrawTest, InactiveSceneDrawsNothing)
{
    m_scene.sceneActive = 0;
    m_panel.At(0).valid = 0;
    // Registered to show that an inactive scene silences the callbacks that follow a pass as well
    // as the drawing.
    TestRedrawViewsCallback after("after", &m_panel.log);
    AddRedrawViewsCallback(&after);

    RedrawSceneViews(0, kRedrawKindForced);
    // The single-viewport call is a separate entry point and has to check the scene's active state
    // too.
    SceneRedrawViewport(m_panel.Vp(0), 0, kRedrawKindForced);

    EXPECT_EQ(m_panel.log, Lines());
    // The callback lives on the stack, so it leaves the list before it goes out of scope.
    RemoveRedrawViewsCallback(&after);
}

TEST_F(RedrawTest, BatchModeOnlyStartsTimerAndUpdatesLabels)
{
    m_batch.batch = TRUE;
    // Slot 1 is active, so its label is expected before that of slot 0.
    m_panel.activeSlot = 1;
    m_panel.At(0).valid = 0;
    TestRedrawViewsCallback after("after", &m_panel.log);
    AddRedrawViewsCallback(&after);
    TestHandler handler(&m_panel.log);
    SetSceneRedrawHandler(&handler);

    RedrawSceneViews(0, kRedrawKindFull);

    // A newly set handler raises the timer's number from 0 to 2 here as it does outside batch
    // mode, but no HandlerSelectForeground or HandlerValidate line appears: the handler is not
    // consulted. The prompt, the end of the timer and the "after" callback are missing as well.
    EXPECT_EQ(m_panel.log, (Lines{"StartRedrawTimer 2", "UpdateViewportLabel 1", "UpdateViewportLabel 0"}));
    RemoveRedrawViewsCallback(&after);
}

// ---- the per-viewport path: kinds against viewport states ----

struct KindCase {
    // The raw number of the redraw kind, passed on unchanged to SceneRedrawViewport.
    int kind;
    int valid;
    Lines expected; // drawing lines of viewport 0
};

TEST_F(RedrawTest, KindsDecideHowAViewportIsDrawn)
{
    // In "Nodes 0 8 0 0" the fields are slot 0, flags 8, time 0 and ghost side 0. Flags 8 draw all
    // layers in one pass, while 4 and 2 draw the background and the foreground alone. From
    // scratch, the frame is saved between these two, so the saved picture holds no foreground.
    const Lines allInOne = {"Nodes 0 8 0 0", "EndViewportRedraw 0 1", "TestViewportFrameCache 0"};
    const Lines fromScratch = {"InvalidateViewport 0 0", "Nodes 0 4 0 0",         "SaveViewportFrame 0",
                               "Nodes 0 2 0 0",          "EndViewportRedraw 0 1", "InvalidateViewportFrameCache 0"};
    // Each row is kind, valid, expected lines. An invalid viewport is drawn in one pass by kinds 0
    // and 4, from scratch by 2 and 8, and not at all by 3. A valid, undamaged one is drawn by kind
    // 8 only.
    const KindCase cases[] = {
        {0, 0, allInOne}, {4, 0, allInOne}, {2, 0, fromScratch}, {8, 0, fromScratch}, {3, 0, {}},
        {0, 1, {}},       {2, 1, {}},       {4, 1, {}},          {8, 1, fromScratch},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " valid " + std::to_string(c.valid));
        m_panel.log.clear();
        m_panel.At(0).valid = c.valid;
        // Reset on each turn, since a case that draws may have changed the cache state and the
        // cases must not depend on their order.
        m_panel.At(0).frameCacheInvalid = 0;
        // Sets the bits of all viewports but the first, whose bit is added only when it is
        // invalid. Ending at 0xFE then shows that bit 0 was cleared and that no other bit was
        // lost.
        m_scene.redrawFlags = 0xFE;
        if (!c.valid)
            m_scene.redrawFlags |= 0x1;

        SceneRedrawViewport(m_panel.Vp(0), 0, c.kind);

        EXPECT_EQ(Only({"Nodes", "InvalidateViewport", "SaveViewportFrame", "EndViewportRedraw",
                        "TestViewportFrameCache", "InvalidateViewportFrameCache"}),
                  c.expected);
        // Drawn or not, the viewport's own bit is clear and no other moved.
        EXPECT_EQ(m_scene.redrawFlags, 0xFE);
    }
}

TEST_F(RedrawTest, CachedBackgroundIsRestoredAndOnlyTheForegroundDrawn)
{
    m_panel.At(0).frameCacheInvalid = 1;
    // This damage leaves the saved background usable, so the frame is restored. Damage in
    // bkgDamageRect, as used further down, makes the background be drawn again instead.
    m_panel.Vp(0)->damageRect = Box2(IPoint2(5, 5), IPoint2(50, 50));

    SceneRedrawViewport(m_panel.Vp(0), 0, kRedrawKindInteractive);

    EXPECT_EQ(Only({"Nodes", "RestoreViewportFrame", "EndViewportRedraw"}),
              (Lines{"RestoreViewportFrame 0", "Nodes 0 2 0 0", "EndViewportRedraw 0 1"}));
    EXPECT_EQ(m_scene.redrawFlags & 0x1, 0);
}

// A time change re-evaluates an animated node in the background and marks
// it for redraw without damaging anything: the cached background still
// holds it where it stood, so its old place is drawn again.
TEST_F(RedrawTest, ABackgroundNodeMarkedForRedrawIsDrawnAgainOverTheCachedBackground)
{
    BaseNode* animated = AddNode();
    animated->m_flags |= NODE_IN_BACKGROUND;
    const Box2 was(IPoint2(20, 20), IPoint2(40, 40));
    // View rectangles are indexed by viewport slot. This is the node's place in viewport 0, the
    // area that the background pass has to cover.
    animated->m_viewRects[0] = was;
    // Redraw bits hold one bit per viewport: 0x1 is slot 0 and 0x2 is slot 1.
    animated->MarkNodeForRedraw(0x1);
    m_panel.At(0).frameCacheInvalid = 1;
    m_panel.At(1).frameCacheInvalid = 1;

    SceneRedrawViewport(m_panel.Vp(0), 0, kRedrawKindInteractive);

    EXPECT_EQ(Only({"Nodes", "RestoreViewportFrame", "EndViewportRedraw"}),
              (Lines{"Nodes 0 4 0 0", "Nodes 0 2 0 0", "EndViewportRedraw 0 1"}));
    // Calling front() on an empty vector is undefined, so the test stops here if nothing was
    // drawn.
    ASSERT_FALSE(m_root->updateRects.empty());
    const Box2& drawn = m_root->updateRects.front();
    // Containment is checked rather than equality, because the pass may draw a larger area than
    // the node's own.
    EXPECT_TRUE(drawn.left <= was.left && drawn.top <= was.top && drawn.right >= was.right &&
                drawn.bottom >= was.bottom);
    // The other viewport's cache does not hold it (the node is not marked
    // for it): only its foreground is drawn.
    m_panel.log.clear();
    animated->ClearRedrawBits(0x1);
    // Asks for viewport 1 through the scene's flags alone. The node carries no bit for it, which
    // is what should keep its background from being drawn again.
    m_scene.redrawFlags |= 0x2;
    SceneRedrawViewport(m_panel.Vp(1), 0, kRedrawKindInteractive);
    EXPECT_EQ(Only({"Nodes"}), (Lines{"Nodes 1 2 0 0"}));
}

// The background pass clears only its damage: a layer drawn beyond it (a
// grid over the whole view) would cover there what lies over the layer and
// is not drawn again (the axis tripod in a corner).  A background callback
// marked for redraw joins the damage, so that it is drawn whole.
TEST_F(RedrawTest, ABackgroundPassDrawsOnlyInsideItsDamage)
{
    TestCallback moved("moved", &m_panel.log);
    moved.rect = {100, 100, 120, 110};
    AddSceneDisplayCallback(0, &moved);
    // The callback's rectangle lies outside the damage set below, so only this mark brings it into
    // the pass.
    moved.DisplayCallbackMarkRedraw(0x1);
    m_scene.redrawFlags |= 0x1;
    m_panel.At(0).frameCacheInvalid = 1;
    m_panel.Vp(0)->bkgDamageRect = Box2(IPoint2(20, 30), IPoint2(60, 70));

    SceneRedrawViewport(m_panel.Vp(0), 0, kRedrawKindInteractive);

    // Must be fatal, since the checks below index the first and second recorded rectangles.
    ASSERT_EQ(Only({"Nodes"}), (Lines{"Nodes 0 4 0 0", "Nodes 0 2 0 0"}));
    // The damage 20,30 to 60,70 joined with the callback's 100,100 to 120,110 gives 20,30 to
    // 120,110. As x, y, width and height that is 20, 30, 100, 80.
    EXPECT_EQ(m_root->drawRects[0], (std::vector<float>{20, 30, 100, 80}));
    // The foreground draws over the whole window again.
    const Viewport* vp = m_panel.Vp(0);
    EXPECT_EQ(m_root->drawRects[1], (std::vector<float>{0, 0, float(vp->width), float(vp->height)}));
    RemoveSceneDisplayCallback(0, &moved);
}

TEST_F(RedrawTest, DegradedForegroundKeepsTheRedrawBit)
{
    m_panel.At(0).frameCacheInvalid = 1;
    m_panel.At(0).degradeLevel = 3;
    m_scene.redrawFlags = 0x1;

    SceneRedrawViewport(m_panel.Vp(0), 0, kRedrawKindInteractive);

    // 18 is the foreground flag 2 plus 16, which a viewport degraded to this level adds. The bit
    // stays set because this picture is not the final one, so the viewport still counts as waiting
    // for a redraw.
    EXPECT_EQ(Only({"Nodes"}), (Lines{"Nodes 0 18 0 0"}));
    EXPECT_EQ(m_scene.redrawFlags, 0x1);
}

TEST_F(RedrawTest, InterruptedPassLeavesTheOtherViewportsBits)
{
    // Makes the panel break off the pass once one viewport has been drawn.
    m_panel.stopAfter = 1;
    m_panel.At(0).valid = 0;
    m_panel.At(1).valid = 0;
    m_scene.redrawFlags = 0x3;

    RedrawSceneViews(0, kRedrawKindFull);

    EXPECT_EQ(Only({"Nodes"}), (Lines{"Nodes 0 8 0 0"}));
    // Of 0x3 only the bit of viewport 0, which was drawn, is cleared. Viewport 1 stays marked, so
    // its redraw is not lost with the interrupted pass.
    EXPECT_EQ(m_scene.redrawFlags, 0x2);
}

// ---- the handler path against the per-viewport path ----

TEST_F(RedrawTest, NewOrInvalidHandlerCostsOneCompleteRedraw)
{
    TestHandler handler(&m_panel.log);
    BaseNode* moving = AddNode();
    BaseNode* still = AddNode();
    // Both nodes start in the layer opposite to the one the handler will choose, so the checks
    // below fail unless the pass moves each of them.
    moving->m_flags |= NODE_IN_BACKGROUND;
    still->m_flags |= NODE_FOREGROUND;
    handler.foreground = {moving};
    const Lines pathLines = {"StartRedrawTimer", "HandlerSelectForeground", "HandlerValidate"};

    // Setting a handler returns the previous one, which is null here.
    EXPECT_EQ(SetSceneRedrawHandler(&handler), nullptr);
    RedrawSceneViews(0, kRedrawKindFull);
    // The layers are split before the timer starts, and the handler is validated after that. The
    // full kind is otherwise logged as 0, so the 2 shows that the pass was raised to a complete
    // redraw.
    EXPECT_EQ(Only(pathLines), (Lines{"HandlerSelectForeground", "StartRedrawTimer 2", "HandlerValidate"}));
    EXPECT_EQ(moving->m_flags & (NODE_FOREGROUND | NODE_IN_BACKGROUND), NODE_FOREGROUND);
    EXPECT_EQ(still->m_flags & (NODE_FOREGROUND | NODE_IN_BACKGROUND), NODE_IN_BACKGROUND);

    struct Step {
        const char* what;
        void (*before)(TestHandler&);
        Lines expected;
    };
    // The steps run in order and build on each other: "still none" means something only after
    // "replaced by none". Taking the handler away also costs one complete redraw, although there
    // is then no handler left to log a line.
    const Step steps[] = {
        {"same valid handler", [](TestHandler&) {}, {"StartRedrawTimer 4"}},
        {"handler says invalid",
         [](TestHandler& h) { h.valid = FALSE; },
         {"HandlerSelectForeground", "StartRedrawTimer 2", "HandlerValidate"}},
        {"cleared and set again",
         [](TestHandler& h) {
             // Clearing and setting the same object makes it count as new, although its own
             // validity is still TRUE.
             ClearSceneRedrawHandler(&h, nullptr);
             SetSceneRedrawHandler(&h);
         },
         {"HandlerSelectForeground", "StartRedrawTimer 2", "HandlerValidate"}},
        {"replaced by none", [](TestHandler&) { SetSceneRedrawHandler(nullptr); }, {"StartRedrawTimer 2"}},
        {"still none", [](TestHandler&) {}, {"StartRedrawTimer 4"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        m_panel.log.clear();
        step.before(handler);
        // With this kind an ordinary pass logs timer number 4, so a 2 in the steps can only come
        // from a raised redraw.
        RedrawSceneViews(0, kRedrawKindEnd);
        EXPECT_EQ(Only(pathLines), step.expected);
    }
}

TEST_F(RedrawTest, HandlerPathDrawsEveryViewportInLayers)
{
    TestHandler handler(&m_panel.log);
    SetSceneRedrawHandler(&handler);
    // The active viewport is drawn first, which is why the lines of slot 1 come before those of
    // slot 0.
    m_panel.activeSlot = 1;
    m_panel.At(0).valid = 0;
    m_scene.redrawFlags = 0x3;

    // Time 5 rather than 0 shows in each "Nodes" line that the caller's time reaches the root.
    RedrawSceneViews(5, kRedrawKindFull);

    // The invalid viewport draws its background first; the valid one with
    // no damage draws only its foreground.
    EXPECT_EQ(Only({"Nodes", "SaveViewportFrame", "EndViewportRedraw"}),
              (Lines{"Nodes 1 2 5 0", "EndViewportRedraw 1 1", "Nodes 0 4 5 0", "SaveViewportFrame 0", "Nodes 0 2 5 0",
                     "EndViewportRedraw 0 1"}));
    EXPECT_EQ(m_scene.redrawFlags, 0);

    // A background node waiting for viewport 1 brings its background back.
    BaseNode* wall = AddNode();
    // No layer flag is set here. The handler does not list the node, so the next split leaves it
    // in the background, waiting for viewport 1 only.
    wall->m_redrawBits = 0x2;
    // Forces a new split on the next pass, which places the new node in a layer.
    handler.valid = FALSE;
    m_panel.log.clear();
    RedrawSceneViews(5, kRedrawKindFull);
    EXPECT_EQ(Only({"Nodes", "SaveViewportFrame"}),
              (Lines{"Nodes 1 4 5 0", "SaveViewportFrame 1", "Nodes 1 2 5 0", "Nodes 0 2 5 0"}));
}

// ---- display callbacks ----

TEST_F(RedrawTest, ResplitRedrawsForegroundCallbacksAndStoresTheirArea)
{
    TestHandler handler(&m_panel.log);
    SetSceneRedrawHandler(&handler);
    TestCallback overlay("overlay", &m_panel.log);
    overlay.foreground = 1;
    overlay.rect = {400, 300, 420, 310};
    TestCallback grid("grid", &m_panel.log);
    AddSceneDisplayCallback(1, &overlay);
    AddSceneDisplayCallback(0, &grid);

    RedrawSceneViews(0, kRedrawKindInteractive);

    // Both viewports are valid and undamaged: only the foreground overlay is
    // drawn, because the new split asks every viewport for it.
    EXPECT_EQ(Only({"Callback"}), (Lines{"Callback overlay 0 2", "Callback overlay 1 2"}));
    for (int i = 0; i < kViewports; ++i) {
        // The area is stored per viewport, so it is checked in both. It equals the overlay's
        // rectangle alone: the grid's 0,0 to 10,10 is not joined in, as the grid is a background
        // callback.
        const Box2& stored = m_panel.Vp(i)->foregroundRect;
        EXPECT_EQ((std::vector<LONG>{stored.left, stored.top, stored.right, stored.bottom}),
                  (std::vector<LONG>{400, 300, 420, 310}));
    }
}

TEST_F(RedrawTest, PassRunsCallbacksAroundNodesThenRedrawViewsCallbacks)
{
    TestCallback first("first", &m_panel.log);
    TestCallback stopper("stopper", &m_panel.log);
    TestCallback skipped("skipped", &m_panel.log);
    TestCallback post("post", &m_panel.log);
    // Ends the walk through the callbacks before the nodes, so "skipped" logs nothing. The nodes
    // and the callbacks of the other table still follow.
    stopper.answer = 1;
    AddSceneDisplayCallback(0, &first);
    AddSceneDisplayCallback(0, &stopper);
    AddSceneDisplayCallback(0, &skipped);
    AddSceneDisplayCallback(1, &post);
    TestRedrawViewsCallback a("a", &m_panel.log);
    TestRedrawViewsCallback b("b", &m_panel.log);
    AddRedrawViewsCallback(&a);
    AddRedrawViewsCallback(&b);
    m_panel.activeSlot = 1;
    // The disabled viewport still has its lights reset but is not drawn, so all callback and node
    // lines carry slot 1.
    m_panel.Vp(0)->enabled = 0;
    m_panel.At(1).valid = 0;

    RedrawSceneViews(0, kRedrawKindFull);

    EXPECT_EQ(Only({"Callback", "Nodes", "UpdateSelectionPrompt", "RedrawViewsCallback", "ResetViewportLights",
                    "StartRedrawTimer", "EndRedrawTimer"}),
              (Lines{"ResetViewportLights 0", "ResetViewportLights 1", "StartRedrawTimer 0", "Callback first 1 8",
                     "Callback stopper 1 8", "Nodes 1 8 0 0", "Callback post 1 8", "EndRedrawTimer 0",
                     "UpdateSelectionPrompt", "RedrawViewsCallback a", "RedrawViewsCallback b"}));
    RemoveRedrawViewsCallback(&a);
    RemoveRedrawViewsCallback(&b);
}

struct CallbackCase {
    const char* what;
    int foreground;
    // Nonzero marks the callback for redraw in viewport 0 before the first call.
    int pending;
    bool inside; // its rectangle meets the damage
    Lines drawn; // flags it is drawn with, in order
};

// A valid viewport whose frame cannot be restored redraws its background
// layer (flags 4) and then its foreground (flags 2) inside a small damage
// rectangle; a one-pass redraw (flags 8) draws every callback.
TEST_F(RedrawTest, CallbacksFollowTheirLayerPendingBitAndRectangle)
{
    // The last "8" in each list comes from the second, one-pass call; the entries before it come
    // from the layered call. An idle callback is drawn in its layer only when it meets the damage,
    // whereas a pending one is drawn wherever it lies.
    const CallbackCase cases[] = {
        {"background, idle, outside", 0, 0, false, {"8"}},
        {"background, idle, inside", 0, 0, true, {"4", "8"}},
        // Its area joins the background damage: drawn again whole there.
        {"background, pending, outside", 0, 1, false, {"4", "4", "8"}},
        {"foreground, idle, outside", 1, 0, false, {"8"}},
        {"foreground, idle, inside", 1, 0, true, {"2", "8"}},
        {"foreground, pending, outside", 1, 1, false, {"2", "8"}},
    };
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_panel.log.clear();
        // A fresh callback for each case, so no redraw bit carries over. It is removed at the end
        // of the turn because the table holds its address.
        TestCallback callback("c", &m_panel.log);
        callback.foreground = c.foreground;
        // 15 to 18 lies within the damage of 10 to 20 set below, while 400 to 410 is well clear of
        // it.
        callback.rect = c.inside ? RECT{15, 15, 18, 18} : RECT{400, 400, 410, 410};
        if (c.pending)
            callback.DisplayCallbackMarkRedraw(0x1);
        AddSceneDisplayCallback(0, &callback);
        RecordingViewPanel::Slot& slot = m_panel.At(0);
        slot.valid = 1;
        slot.frameCacheInvalid = 1;
        // Makes restoring the saved frame fail, which forces the background to be drawn. With a
        // working restore the flags 4 expected above would not appear for the idle callback.
        slot.restoresFrame = 0;
        m_panel.Vp(0)->damageRect = Box2(IPoint2(10, 10), IPoint2(20, 20));

        SceneRedrawViewport(m_panel.Vp(0), 0, kRedrawKindInteractive);
        slot.valid = 0;
        SceneRedrawViewport(m_panel.Vp(0), 0, kRedrawKindFull);

        Lines flags;
        // Keeps only the text after the last space: "Callback c 0 4" becomes "4".
        for (const std::string& line : Only({"Callback"}))
            flags.push_back(line.substr(line.rfind(' ') + 1));
        EXPECT_EQ(flags, c.drawn);
        // The pending bit must be gone after the two redraws. In the idle cases this also shows
        // that drawing does not set it.
        EXPECT_EQ(callback.DisplayCallbackTestRedraw(0x1), 0);
        RemoveSceneDisplayCallback(0, &callback);
    }
}

TEST_F(RedrawTest, DisplayCallbackTablesKeepOneEntryEach)
{
    TestCallback callback("c", &m_panel.log);

    EXPECT_EQ(AddSceneDisplayCallback(1, &callback), 1);
    // A second add reports success like the first but stores nothing new, so the single removal
    // below empties the table.
    EXPECT_EQ(AddSceneDisplayCallback(1, &callback), 1);
    EXPECT_EQ(m_scene.postSceneCallbacks.Count(), 1);
    EXPECT_EQ(m_scene.preSceneCallbacks.Count(), 0);
    // Removal looks only in the table it is given: 0 is the one run before the nodes, 1 the one
    // run after them.
    EXPECT_EQ(RemoveSceneDisplayCallback(0, &callback), 0);
    EXPECT_EQ(RemoveSceneDisplayCallback(1, &callback), 1);
    EXPECT_EQ(RemoveSceneDisplayCallback(1, &callback), 0);
}

// ---- redraw bits, the redraw mask, the layout walk ----

TEST_F(RedrawTest, RedrawMaskFollowsDisplayWordAndRenderModes)
{
    m_scene.displayWord = 0x2;
    m_panel.At(0).gw.rndMode = 0x4;
    m_panel.At(1).gw.rndMode = 0x5;
    // With this display word, viewport 0 (mode 0x4) is in the mask and viewport 1 (mode 0x5) is
    // not. Changing only the second mode to 0x4 adds bit 0x2 below.
    EXPECT_EQ(GetViewportRedrawMask(), 0x1);

    m_panel.At(1).gw.rndMode = 0x4;
    EXPECT_EQ(GetViewportRedrawMask(), 0x3);

    m_scene.displayWord = 0x3;
    m_panel.At(0).gw.rndMode = 0x1;
    // The mask is not cut down to the two viewports that exist: all eight bits are set.
    EXPECT_EQ(GetViewportRedrawMask(), 0xFF);

    AddSceneRedrawFlags(0x5);
    ClearSceneRedrawFlags(0x1);
    // Adding 0x5 and clearing 0x1 leaves 0x4. The query is true only if none of the asked bits is
    // set: 0x3 misses 0x4, while 0x6 contains it.
    EXPECT_TRUE(IsSceneRedrawFlagClear(0x3));
    EXPECT_FALSE(IsSceneRedrawFlagClear(0x6));
}

class StopAt : public LayoutViewportCallback {
  public:
    explicit StopAt(int slot) : m_slot(slot) {}
    int Proc(Viewport* vp) override
    {
        seen.push_back(vp->panelSlot);
        // Nonzero lets the walk go on and zero ends it. The slot is recorded first, so the
        // viewport that stops the walk is in the list too.
        return vp->panelSlot != m_slot;
    }
    std::vector<int> seen;

  private:
    int m_slot;
};

TEST_F(RedrawTest, EnumLayoutViewportsStopsWhenTheCallbackSaysSo)
{
    // Slots start at 0, so -1 matches none and the walk runs to its end.
    StopAt never(-1);
    EXPECT_EQ(EnumLayoutViewports(&never), kViewports);
    EXPECT_EQ(never.seen, (std::vector<int>{0, 1}));

    StopAt first(0);
    // A walk stopped at the first viewport returns 0 although that viewport was visited, so the
    // result is not the number of calls made.
    EXPECT_EQ(EnumLayoutViewports(&first), 0);
    EXPECT_EQ(first.seen, (std::vector<int>{0}));
}

// ---- ghosts ----

TEST_F(RedrawTest, GhostsStayInsideTheAnimationRange)
{
    const int frame = GetTicksPerFrame();
    m_range.start = 3 * frame;
    // Around frame 5, three ghosts on each side would reach from frame 2 to frame 8. The range 3
    // to 7 cuts off both ends and leaves 3, 4, 6 and 7.
    m_range.end = 7 * frame;
    m_selection.count = 1;
    m_panel.ghosting.ghostingOn = 1;
    m_panel.ghosting.ghostBits = kGhostBefore | kGhostAfter;
    m_panel.ghosting.ghostFrames = 3;
    m_panel.ghosting.ghostStep = 1;
    // Builds an expected line for slot 0 from a frame number, converted to ticks. Side -1 is a
    // ghost before the current time, 1 one after it, and 0 the current time itself, which is drawn
    // last and so over the ghosts.
    auto at = [frame](int f, int flags, int side) {
        return "Nodes 0 " + std::to_string(flags) + " " + std::to_string(f * frame) + " " + std::to_string(side);
    };

    // One pass: before-ghosts nearest first.
    m_panel.At(0).valid = 0;
    SceneRedrawViewport(m_panel.Vp(0), 5 * frame, kRedrawKindFull);
    EXPECT_EQ(Only({"Nodes"}), (Lines{at(4, 8, -1), at(3, 8, -1), at(6, 8, 1), at(7, 8, 1), at(5, 8, 0)}));

    // The foreground layer: before-ghosts farthest first.
    m_panel.log.clear();
    m_panel.At(0).valid = 1;
    m_panel.At(0).frameCacheInvalid = 1;
    m_scene.redrawFlags = 0x1;
    SceneRedrawViewport(m_panel.Vp(0), 5 * frame, kRedrawKindInteractive);
    EXPECT_EQ(Only({"Nodes"}), (Lines{at(3, 2, -1), at(4, 2, -1), at(6, 2, 1), at(7, 2, 1), at(5, 2, 0)}));

    // No selection, no ghosts.
    m_panel.log.clear();
    m_selection.count = 0;
    m_panel.At(0).valid = 0;
    SceneRedrawViewport(m_panel.Vp(0), 5 * frame, kRedrawKindFull);
    EXPECT_EQ(Only({"Nodes"}), (Lines{at(5, 8, 0)}));
}

} // namespace
