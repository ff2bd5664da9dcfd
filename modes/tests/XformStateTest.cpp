/*
 * Drives the shared transform state through mode switches, constraint changes and selection
 * changes, and checks the coordinate system, axis, plane and centre it then reports. The fixture
 * resets that state, puts doubles for toolbar, preferences, viewport and selection behind the
 * service interfaces, and sets a start-up state. A test alters the doubles or calls the state,
 * then reads the outcome through Summary, a listener's count, the toolbar's record or the recorded
 * script lines. The state is reached through one global accessor, so a fixture has to exist before
 * it is used, and its teardown resets the state for the next test.
 */
#include <modes/XformState.h>
#include <modes/tests/ModeTestSupport.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralViewportServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralStatusServices.h>

#include <baskel/CStr.h>
#include <orvane/Reference.h>
#include <quenta/MacroRecorder.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace modetest;

namespace {

// The main toolbar as far as the transform state uses it: the reference
// coordinate list (which may refuse), the axis buttons and two flyouts.
class ToolbarDouble : public NeutralStatusServices {
  public:
    BOOL SetRefCoordSysIndex(int) override { return acceptCoordSys; }
    // The fixed name lets the recording test expect $Box01 when a picked node is chosen as the
    // coordinate system.
    void GetRefCoordSysName(int, CStr& name) override { name = "Box01"; }
    void MainToolbarSetButtonCheck(int id, BOOL on) override { checked[id] = on; }
    // An id that was not set before reads as entry 0, because the map inserts a zero on first
    // access.
    int MainToolbarGetFlyout(int id) override { return flyout[id]; }
    // A refusal leaves the stored entry as it was and returns FALSE, which is how a case makes the
    // state give up a centre change.
    BOOL MainToolbarSetFlyout(int id, int entry) override
    {
        if (!acceptFlyout)
            return FALSE;
        flyout[id] = entry;
        return TRUE;
    }
    BOOL acceptCoordSys = TRUE;
    BOOL acceptFlyout = TRUE;
    std::map<int, BOOL> checked;
    std::map<int, int> flyout;
};

class PrefDouble : public NeutralAppShellServices {
  public:
    // Off by default, so modes keep separate axes unless a case turns it on.
    BOOL GetConstantAxisRestrictionPref() override { return constantAxes; }
    BOOL constantAxes = FALSE;
};

class ViewportDouble : public NeutralViewportServices {
  public:
    Viewport* GetActiveViewport() override { return &active; }
    Viewport active;
};

// The node selection: a reference target that counts its nodes.
class SelectionTarget : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    // Owned by the test, never deleted by its last dependent leaving.
    void MaybeAutoDelete() override {}
    // Required by the base class; the target has nothing of its own to update when something it
    // references changes.
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // Stores the count before notifying, because a dependent that reacts by asking NodeSelGetCount
    // must already see the new number.
    void SetCount(int n)
    {
        count = n;
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    int count = 0;
};

class SelectionDouble : public NeutralSelectServices {
  public:
    ReferenceTarget* GetSelectionSetTarget() override { return &target; }
    // Ignores the selection passed in and reads the target's count, so the number and the change
    // notice come from the same object.
    int NodeSelGetCount(NodeSelection*) override { return target.count; }
    SelectionTarget target;
};

// Counts notices instead of reacting to them; changes of centre type arrive here as well as
// changes of coordinate system.
class CountingListener : public CoordSysChangeCallback {
  public:
    void CoordSysChanged(Interface*) override { ++told; }
    int told = 0;
};

class XformFixture : public ModeFixture {
  public:
    XformFixture()
    {
        // The state outlives a single test, so whatever an earlier one left is cleared before the
        // doubles go in.
        GetXformState().ResetForTest();
        InstallStatusServices(&toolbar);
        InstallAppShellServices(&prefs);
        InstallViewportServices(&viewports);
        InstallSelectServices(&selection);
        // The start-up state the command modes set.
        State().SetAxisConstraint(kAxisButtonPlane, 0);
        // Set after the plane button, since a press with argument 0 can step the plane; this pins
        // it to XY, plane 1.
        State().SetPlaneConstraint(kPlaneXY);
        State().SetCenterType(kCenterPivot);
        // Added after the set-up calls above so that they are not counted.
        State().AddCoordSysListener(&listener);
        listener.told = 0;
    }
    ~XformFixture()
    {
        // Ends the dependency on selection.target while that member still exists. It also runs for
        // cases that did not create the dependency.
        DestroyModeSelDependency();
        GetXformState().ResetForTest();
        InstallAppShellServices(nullptr);
        InstallViewportServices(nullptr);
        InstallSelectServices(nullptr);
    }
    static XformState& State() { return GetXformState(); }
    void SetMode(TestMode& mode) { GetCommandModeStack().Set(&mode); }
    // Passes 0 to GetRefCoordSys to get the chosen entry, not the one the viewport resolves it to,
    // so the view system reads as 0 here.
    std::string Summary() const
    {
        const XformState& s = GetXformState();
        return "coord " + std::to_string(s.GetRefCoordSys(0)) + " axis " + std::to_string(s.GetAxisConstraint()) +
               " plane " + std::to_string(s.GetPlaneConstraint()) + " centre " + std::to_string(s.GetCenterType());
    }

    TestMode move{"move", 1, MOVE_COMMAND};
    TestMode rotate{"rotate", 2, ROTATE_COMMAND};
    TestMode select{"select", 6, SELECT_COMMAND};
    ToolbarDouble toolbar;
    PrefDouble prefs;
    ViewportDouble viewports;
    SelectionDouble selection;
    CountingListener listener;
};

// One row of the table: act runs on a fresh fixture in move mode, and expected is the Summary text
// afterwards.
struct EdgeCase {
    const char* name;
    std::function<void(XformFixture&)> act;
    const char* expected;
};

} // namespace

// The edge cases of the per-mode state, each from the start-up state with
// the move mode current.
TEST(XformStateTest, EdgeCases)
{
    const EdgeCase cases[] = {
        {"move's axis comes back after rotate; rotate has its own (Z)",
         [](XformFixture& fx) {
             // Move is given Y (50006). Rotate shows its own Z, and returning to move brings 50006
             // back.
             fx.State().SetAxisConstraint(kAxisButtonY, 1);
             fx.SetMode(fx.rotate);
             EXPECT_EQ(kAxisButtonZ, fx.State().GetAxisConstraint());
             fx.SetMode(fx.move);
         },
         "coord 0 axis 50006 plane 1 centre 0"},
        {"a second selected node switches to the several-nodes centre",
         [](XformFixture& fx) {
             CreateModeSelDependency();
             fx.selection.target.SetCount(1);
             fx.selection.target.SetCount(2);
             EXPECT_EQ(kCenterSelection, fx.State().GetCenterType());
             fx.selection.target.SetCount(3);
             EXPECT_EQ(kCenterSelection, fx.State().GetCenterType());
             fx.selection.target.SetCount(1);
         },
         "coord 0 axis 50005 plane 1 centre 0"},
        {"a centre chosen with several nodes is kept for several nodes",
         [](XformFixture& fx) {
             // The centre is kept separately for one node and for several: 2 nodes choose centre
             // 2, 1 node shows the pivot again, and 2 nodes bring back centre 2.
             CreateModeSelDependency();
             fx.selection.target.SetCount(2);
             fx.State().SetCenterType(kCenterCoordSys);
             fx.selection.target.SetCount(1);
             EXPECT_EQ(kCenterPivot, fx.State().GetCenterType());
             fx.selection.target.SetCount(2);
         },
         "coord 0 axis 50005 plane 1 centre 2"},
        {"the pressed plane button steps through the plane types",
         [](XformFixture& fx) {
             std::string planes;
             for (int press = 0; press < 3; ++press) {
                 // Argument 0 acts as a user's press. The plane button is already down, so the
                 // plane steps from 1 to 2, 3 and back to 1.
                 fx.State().SetAxisConstraint(kAxisButtonPlane, 0);
                 planes += std::to_string(fx.State().GetPlaneConstraint());
             }
             EXPECT_EQ("231", planes);
         },
         "coord 0 axis 50005 plane 1 centre 0"},
        {"code re-applies the pressed plane button without stepping",
         [](XformFixture& fx) {
             fx.State().SetPlaneConstraint(kPlaneZX);
             // Argument 1 marks a call from code, so plane 3 stays; a step would have wrapped it
             // to 1.
             fx.State().SetAxisConstraint(kAxisButtonPlane, 1);
         },
         "coord 0 axis 50005 plane 3 centre 0"},
        {"a push of X over plane ZX pops back to plane ZX",
         [](XformFixture& fx) {
             fx.State().SetPlaneConstraint(kPlaneZX);
             fx.State().PushAxisConstraint(kAxisButtonX);
             EXPECT_EQ(kAxisButtonX, fx.State().GetAxisConstraint());
             fx.State().PopAxisConstraint();
         },
         "coord 0 axis 50005 plane 3 centre 0"},
        {"a push of code 50008 sets plane YZ; a pop of nothing changes nothing",
         [](XformFixture& fx) {
             fx.State().SetAxisConstraint(kAxisButtonZ, 1);
             // The pushed code changes the plane to 2 as a lasting effect: the first pop restores
             // the Z button (50007) but not plane XY, and the second finds nothing to pop.
             fx.State().PushAxisConstraint(kPushedPlaneYZ);
             fx.State().PopAxisConstraint();
             fx.State().PopAxisConstraint();
         },
         "coord 0 axis 50007 plane 2 centre 0"},
        {"with constant axes a mode switch keeps system and constraint",
         [](XformFixture& fx) {
             // Without this preference rotate would show its own Z, as in the first case; with it,
             // Local (4) and Y carry over.
             fx.prefs.constantAxes = TRUE;
             fx.State().SetRefCoordSys(kRefCoordLocal);
             fx.State().SetAxisConstraint(kAxisButtonY, 1);
             fx.SetMode(fx.rotate);
         },
         "coord 4 axis 50006 plane 1 centre 0"},
        {"a refused coordinate system changes nothing and tells nobody",
         [](XformFixture& fx) {
             fx.toolbar.acceptCoordSys = FALSE;
             fx.State().SetRefCoordSys(kRefCoordLocal);
             EXPECT_EQ(0, fx.listener.told);
         },
         "coord 0 axis 50005 plane 1 centre 0"},
        {"a refused or unknown centre type changes nothing and tells nobody",
         [](XformFixture& fx) {
             // The toolbar still accepts at this point, so it is the state itself that turns down
             // 3; the next call is refused by the flyout instead.
             fx.State().SetCenterType(3);
             fx.toolbar.acceptFlyout = FALSE;
             fx.State().SetCenterType(kCenterSelection);
             EXPECT_EQ(0, fx.listener.told);
         },
         "coord 0 axis 50005 plane 1 centre 0"},
        {"the cycle goes X, Y, Z, plane",
         [](XformFixture& fx) {
             // From Z the cycle wraps to the plane button. The plane stays 1, so cycling does not
             // step it as a press would.
             fx.State().SetAxisConstraint(kAxisButtonZ, 1);
             fx.State().CycleAxisConstraint();
             EXPECT_TRUE(fx.toolbar.checked[kAxisButtonPlane]);
             EXPECT_FALSE(fx.toolbar.checked[kAxisButtonZ]);
         },
         "coord 0 axis 50005 plane 1 centre 0"},
        {"a reset gives every mode its initial state again",
         [](XformFixture& fx) {
             // Without the reset, going back to move would bring X back; with it, move starts
             // again at the plane button.
             fx.State().SetAxisConstraint(kAxisButtonX, 1);
             fx.SetMode(fx.rotate);
             fx.State().ResetModeTables();
             fx.SetMode(fx.move);
         },
         "coord 0 axis 50005 plane 1 centre 0"},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        XformFixture fx;
        fx.SetMode(fx.move);
        // Entering move mode may itself notify the listener, so the count restarts and covers the
        // act alone.
        fx.listener.told = 0;
        c.act(fx);
        // Compares text, not pointers, because Summary returns a std::string.
        EXPECT_EQ(c.expected, fx.Summary());
    }
}

// The view system resolves by the active viewport: screen in a fixed
// orthographic view, world in a perspective one and in the orthographic
// user view; the same decides whether the axes follow the view.
TEST(XformStateTest, ViewSystemResolvesByTheActiveViewport)
{
    struct {
        int perspective;
        int viewType;
        int resolved;
    } const cases[] = {{1, kViewPerspective, kRefCoordWorld}, {0, 3, kRefCoordScreen}, {0, 6, kRefCoordWorld}};
    for (const auto& c : cases) {
        XformFixture fx;
        fx.viewports.active.perspective = c.perspective;
        fx.viewports.active.viewType = c.viewType;
        // Argument 1 asks for the resolved system, while 0 below still gives the view entry that
        // was chosen.
        EXPECT_EQ(c.resolved, fx.State().GetRefCoordSys(1)) << c.viewType;
        EXPECT_EQ(kRefCoordView, fx.State().GetRefCoordSys(0));
        EXPECT_EQ(c.resolved == kRefCoordScreen, fx.State().IsViewDependentCoordSys()) << c.viewType;
    }
}

// A chosen coordinate system becomes one script line, once per change;
// entries 6-8 record nothing and leave the last recorded entry as it was.
TEST(XformStateTest, CoordinateSystemChoicesAreRecorded)
{
    XformFixture fx;
    MacroRecorder recorder;
    MacroRecorder* previous = macroRecorder;
    macroRecorder = &recorder;
    recorder.SetEnabled(TRUE);

    // The second and fourth Local add no line: one repeats the last recorded entry, and the 7
    // between them did not replace it. View is recorded as #world, so six choices give three
    // lines.
    const int choices[] = {kRefCoordLocal, kRefCoordLocal, 7, kRefCoordLocal, kRefCoordView, kRefCoordFirstPicked};
    for (int index : choices) {
        fx.State().SetRefCoordSys(index);
        recorder.EmitPending();
    }
    EXPECT_EQ("set(#coordsys, #local)\nset(#coordsys, #world)\nset(#coordsys, $Box01)\n", recorder.TakeLines());
    EXPECT_EQ(6, fx.listener.told) << "every accepted choice is told";

    // The global must stop pointing at the local recorder before that goes out of scope.
    macroRecorder = previous;
}

// Listeners are told in the order added; removing takes the first equal
// entry only.
TEST(XformStateTest, ListenersAreToldInOrder)
{
    XformFixture fx;
    CountingListener second;
    fx.State().AddCoordSysListener(&second);
    fx.State().AddCoordSysListener(&second);
    fx.State().RemoveCoordSysListener(&second);
    fx.State().SetCenterType(kCenterSelection);
    EXPECT_EQ(1, fx.listener.told);
    // Two additions less one removal leave one entry; 0 would mean both were removed, 2 that none
    // was.
    EXPECT_EQ(1, second.told);
}

// At sub-object level the modes keep a second set of tables.
TEST(XformStateTest, SubObjectLevelKeepsItsOwnTables)
{
    XformFixture fx;
    fx.SetMode(fx.move);
    fx.State().SetAxisConstraint(kAxisButtonX, 1);
    fx.SetMode(fx.select);
    // The level changes while select is current, so the following switch to move is what brings in
    // the other set of tables.
    fx.panel.subObjectLevel = 1;
    fx.SetMode(fx.move);
    // The X set at object level does not show here; sub-object move starts at the plane button.
    EXPECT_EQ(kAxisButtonPlane, fx.State().GetAxisConstraint());
    fx.State().SetAxisConstraint(kAxisButtonY, 1);
    fx.SetMode(fx.select);
    fx.panel.subObjectLevel = 0;
    fx.SetMode(fx.move);
    // The Y set at sub-object level has not overwritten the X kept for object level.
    EXPECT_EQ(kAxisButtonX, fx.State().GetAxisConstraint());
}
