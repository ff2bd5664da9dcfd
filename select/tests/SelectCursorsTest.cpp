// The cursors of selecting, linking and binding, the selection-filter
// registry and the axis tripod switch.
#include <select/tests/SelectFixture.h>

#include <select/AxisTripod.h>
#include <select/SelectCursors.h>
#include <select/SelectFilters.h>

#include <lexari/ResourceManager.h>
#include <orvane/interact/HitFlags.h>
#include <pravel/ConfigManager.h>

namespace {

using seltest::SelectFixture;

// Differs from the plain test object only in its superclass, which is what gives the warp node a
// different cursor from the plain one in the bind cases.
class SpaceWarpObject : public scenetest::TestObject {
  public:
    SClass_ID SuperClassID() override { return WSM_OBJECT_CLASS_ID; }
};

// The queries answer from public fields that a test sets before the call under test. Rebuilds and
// highlights go into one shared list, so a single comparison at the end checks both how many there
// were and in what order.
class CursorModes : public seltest::RecordingModes {
  public:
    int ModeStackGetTopID() override { return topId; }
    int InvalidateTransformAxes() override
    {
        calls.push_back("rebuild");
        return 0;
    }
    void GizmoSetHighlightAxis(int axis, int) override { calls.push_back("highlight " + std::to_string(axis)); }
    BOOL GizmoIsDisplayed() override { return displayed; }
    // Kept as real state because the tripod switch is read back through GizmoIsTripodHidden. A
    // stub that dropped the value would make the tripod look shown after hiding it.
    void GizmoSetTripodHidden(BOOL on) override { hidden = on; }
    BOOL GizmoIsTripodHidden() override { return hidden; }

    int topId = 0;
    BOOL displayed = FALSE;
    BOOL hidden = FALSE;
    std::vector<std::string> calls;
};

class FilterListStatus : public seltest::RecordingStatus {
  public:
    void MainToolbarFillSelectFilterList() override { ++refills; }
    int refills = 0;
};

class SelectCursorsTest : public SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // The shared fixture's SetUp installs the shell, status and panel doubles but not this
        // one, so it goes in here, after the base call.
        InstallModeServices(&m_modes);
        Selection::LoadSelectCursors();
    }
    // Handles are compared, not pictures, so the tests rely on the resource manager answering the
    // same handle each time for one id.
    static HCURSOR Res(int id) { return getResMgr()->getCursor(id); }
    // With a null instance LoadCursor returns the shared system cursor, so repeated calls give
    // equal handles and nothing has to be destroyed.
    static HCURSOR Arrow() { return LoadCursor(nullptr, IDC_ARROW); }

    CursorModes m_modes;
};

TEST_F(SelectCursorsTest, EachModeHasItsCursorByKind)
{
    // The kind matters only in some modes: in mode 100 kinds 0 and 1 share cursor 141 while kind 2
    // gets 147, and mode 110 tells kind 0 from kind 1. Modes 0 and 710 both end at 121.
    const struct {
        int mode, kind, id;
    } cases[] = {
        {1, 0, 137},   {2, 0, 138},   {3, 0, 307},    {4, 0, 140},    {5, 0, 306}, {100, 2, 147},
        {100, 0, 141}, {100, 1, 141}, {110, 1, 1051}, {110, 0, 1050}, {0, 0, 121}, {710, 2, 121},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " kind " << c.kind);
        m_modes.topId = c.mode;
        // Without this check a missing resource would pass unnoticed, since two null handles
        // compare equal.
        ASSERT_NE(Res(c.id), nullptr);
        EXPECT_EQ(Selection::GetModeCursor(c.kind), Res(c.id));
    }
}

TEST_F(SelectCursorsTest, CursorFollowsWhatLiesUnderTheMouse)
{
    // Mode 1 fixes the mode cursor at 137, so 137 in the cases means the action is possible and
    // the mode's own cursor is shown.
    m_modes.topId = 1; // move
    Node* plain = NewTestNode("plain");
    Node* warp = NewTestNode("warp", nullptr, false);
    warp->ReplaceReference(NODE_REF_OBJECT, new SpaceWarpObject);
    Node* selected = NewTestNode("selected");

    struct Case {
        const char* what;
        int kind;
        INode* unselectedHit; // what a hit test for unselected nodes (or any node) finds
        INode* selectedHit;   // what the select kind's second probe finds
        std::vector<INode*> selection;
        bool locked;
        int cursorId; // 0 for the arrow
    };
    // Binding needs a warp on one side: plain to plain gives 1052, while a warp as either the
    // target or the selected node gives 137. Linking to a node that is itself selected gives 1053.
    // With a locked selection the mode cursor appears even though both probes find nothing.
    const Case cases[] = {
        {"select over an unselected node", 0, plain, nullptr, {}, false, 137},
        {"select over a selected node", 0, nullptr, selected, {selected}, false, 121},
        {"select over nothing", 0, nullptr, nullptr, {}, false, 0},
        {"locked selection over nothing", 0, nullptr, nullptr, {selected}, true, 137},
        {"bind over nothing", 1, nullptr, nullptr, {}, false, 0},
        {"bind a node to a node", 1, plain, nullptr, {selected}, false, 1052},
        {"bind to a space warp", 1, warp, nullptr, {selected}, false, 137},
        {"bind the selected warp to a node", 1, plain, nullptr, {warp}, false, 137},
        {"link over nothing", 2, nullptr, nullptr, {}, false, 0},
        {"link to a selected node", 2, selected, nullptr, {selected}, false, 1053},
        {"link to another node", 2, plain, nullptr, {selected}, false, 137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Selection and lock are global to the scene, so each case starts from an empty selection
        // and drops its lock at the end of the loop body.
        Selection::ClearSelection(0, 1, 1);
        for (INode* node : c.selection)
            Selection::SelectNode(node, 0, 1, 1);
        if (c.locked)
            Selection::NodeSelLock();
        // The lambda stands in for the hit test. Both flags together mark the second probe of the
        // select kind; any other combination is answered as the first probe.
        const HCURSOR cursor = Selection::ChooseSelectCursor(0, c.kind, [&](int flags) -> INode* {
            return flags == (HIT_SELONLY | HIT_UNSELONLY) ? c.selectedHit : c.unselectedHit;
        });
        EXPECT_EQ(cursor, c.cursorId ? Res(c.cursorId) : Arrow());
        if (c.locked)
            Selection::NodeSelUnlock();
    }
}

TEST_F(SelectCursorsTest, FiltersListAsOftenAsRegisteredAndRefillTheToolbar)
{
    // Hides the fixture's member of the same name. It lives on the stack, so the member must be
    // installed again before the test returns.
    FilterListStatus status;
    InstallStatusServices(&status);
    // These addresses point at nothing. The registry may store and compare them, but a call
    // through one would crash.
    auto* one = reinterpret_cast<SelectFilterCallback*>(0x10);
    auto* two = reinterpret_cast<SelectFilterCallback*>(0x20);
    // Counts and indices are taken relative to this value, so filters registered earlier do not
    // disturb the test.
    const int before = Selection::GetSelectFilterCount();
    Selection::RegisterSelectFilter(one);
    Selection::RegisterSelectFilter(two);
    Selection::RegisterSelectFilter(one);
    EXPECT_EQ(Selection::GetSelectFilterCount(), before + 3);
    // Removes only the first match: the list one, two, one becomes two, one, which the next index
    // checks confirm.
    Selection::UnRegisterSelectFilter(one);
    EXPECT_EQ(Selection::GetSelectFilterCount(), before + 2);
    EXPECT_EQ(Selection::GetSelectFilter(before), two);
    EXPECT_EQ(Selection::GetSelectFilter(before + 1), one);
    // An index equal to the count is answered with null, so a caller can walk the list until null.
    EXPECT_EQ(Selection::GetSelectFilter(before + 2), nullptr);
    Selection::UnRegisterSelectFilter(reinterpret_cast<SelectFilterCallback*>(0x30)); // not listed
    Selection::UnRegisterSelectFilter(one);
    Selection::UnRegisterSelectFilter(two);
    EXPECT_EQ(Selection::GetSelectFilterCount(), before);
    // Three registrations and four removals make seven.
    EXPECT_EQ(status.refills, 7); // every call, the one that found nothing too
    InstallStatusServices(&this->status);
}

TEST_F(SelectCursorsTest, AxisTripodSwitchIsKeptByTheGizmoAndRemembered)
{
    ConfigManager* config = getCfgMgr();
    auto remembered = [&] {
        // Starts at a value that neither switch position stores, so it cannot be mistaken for a
        // remembered 0 or 1.
        int value = -1;
        config->setSection("Performance");
        config->getInt("ShowAxisIcon", &value);
        return value;
    };
    Selection::HideAxisTripod();
    EXPECT_FALSE(Selection::IsAxisTripodShown());
    EXPECT_EQ(remembered(), 0);
    Selection::ShowAxisTripod(); // not displayed: rebuilt
    EXPECT_TRUE(Selection::IsAxisTripodShown());
    EXPECT_EQ(remembered(), 1);
    m_modes.displayed = TRUE;
    Selection::ShowAxisTripod(); // displayed: only the highlight goes
    Selection::ClearGizmoHighlight();
    m_modes.displayed = FALSE;
    Selection::ClearGizmoHighlight(); // nothing to clear
    // Hiding and the first showing each rebuild, because the gizmo is not displayed. The second
    // showing and the first clearing each send highlight 0 while it is displayed, and the last
    // clearing adds nothing.
    EXPECT_EQ(m_modes.calls, (std::vector<std::string>{"rebuild", "rebuild", "highlight 0", "highlight 0"}));
}

} // namespace
