// The transform gizmo: the choice of the handle hit, what a press saves and
// what the restore after the drag gives back, the parts it draws, and its
// references to the selection.
#include <modes/TransformGizmo.h>
#include <modes/XformState.h>
#include <modes/tests/ModeTestSupport.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralStatusServices.h>

#include <orvane/INode.h>
#include <orvane/interact/OsnapManager.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace modetest;

namespace {

// The candidates: centre, X, Y, Z, XY, YZ, ZX.
struct PickCase {
    const char* name;
    bool hit[kGizmoCandidates];
    float distance[kGizmoCandidates];
    int winner;
};

class RecordingToolbar : public NeutralStatusServices {
  public:
    BOOL StatusIsButtonEnabled(int id) override { return id == kSnapButton ? snapButton : TRUE; }
    void StatusEnableButton(int id, BOOL on) override
    {
        if (id == kSnapButton)
            snapButton = on;
    }
    // The flyouts remember their entry.
    int MainToolbarGetFlyout(int id) override { return flyout[id]; }
    BOOL MainToolbarSetFlyout(int id, int entry) override
    {
        flyout[id] = entry;
        return TRUE;
    }
    static constexpr int kSnapButton = 40072;
    BOOL snapButton = TRUE;
    std::map<int, int> flyout;
};

class GizmoPref : public NeutralAppShellServices {
  public:
    int GetTransformGizmoPref() override { return on; }
    int on = 1;
};

class PlainNode : public INode {
  public:
    void MaybeAutoDelete() override {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// The selection as a reference target over a table of nodes; it records
// when the gizmo had it delete the selection objects.
class TransformGizmoSelectionTarget : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    // Owned by the test, never deleted by its last dependent leaving.
    void MaybeAutoDelete() override {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void Changed() { NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE); }
};

class TransformGizmoSelectionDouble : public NeutralSelectServices {
  public:
    ReferenceTarget* GetSelectionSetTarget() override { return &target; }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override { return nodes.at(static_cast<size_t>(i)); }
    void DeleteSelectionSets() override
    {
        // The gizmo must have let go of the selection first.
        refsWhenDeleted = GetTransformGizmo().NumRefs();
        selectionHeld = GetTransformGizmo().GetReference(0) != nullptr;
    }
    TransformGizmoSelectionTarget target;
    std::vector<INode*> nodes;
    int refsWhenDeleted = -1;
    bool selectionHeld = true;
};

class GizmoFixture : public ModeFixture {
  public:
    GizmoFixture()
    {
        GetXformState().ResetForTest();
        GetTransformGizmo().ResetForTest();
        InstallStatusServices(&toolbar);
        InstallAppShellServices(&pref);
        InstallSelectServices(&selection);
        scene.osnapManager = &snaps;
        snaps.setactive(1);
        State().SetAxisConstraint(kAxisButtonZ, 1);
    }
    ~GizmoFixture()
    {
        GetTransformGizmo().ResetForTest();
        GetXformState().ResetForTest();
        scene.osnapManager = nullptr;
        InstallAppShellServices(nullptr);
        InstallSelectServices(nullptr);
    }
    static XformState& State() { return GetXformState(); }
    static TransformGizmo& Gizmo() { return GetTransformGizmo(); }
    std::string Constraint() const
    {
        return std::to_string(State().GetAxisConstraint()) + "/" + std::to_string(State().GetPlaneConstraint());
    }

    RecordingToolbar toolbar;
    GizmoPref pref;
    TransformGizmoSelectionDouble selection;
    OsnapManager snaps;
};

} // namespace

// The nearest hit handle wins; on equal distances the lower number (X over
// Y, an axis over a plane); nothing hit gives -1.
TEST(TransformGizmoTest, PickWinner)
{
    const float kMiss = 1e30f;
    const PickCase cases[] = {
        {"nothing hit", {}, {kMiss, kMiss, kMiss, kMiss, kMiss, kMiss, kMiss}, -1},
        {"one axis", {false, false, true}, {kMiss, kMiss, 3, kMiss, kMiss, kMiss, kMiss}, kGizmoAxisY},
        {"the nearer wins", {false, true, true}, {kMiss, 5, 2, kMiss, kMiss, kMiss, kMiss}, kGizmoAxisY},
        {"a tie goes to X over Y", {false, true, true}, {kMiss, 2, 2, kMiss, kMiss, kMiss, kMiss}, kGizmoAxisX},
        {"a tie goes to an axis over a plane",
         {false, false, false, true, true},
         {kMiss, kMiss, kMiss, 1, 1, kMiss, kMiss},
         kGizmoAxisZ},
        {"the centre when nearest", {true, true}, {0, 1, kMiss, kMiss, kMiss, kMiss, kMiss}, kGizmoCentre},
        {"a plane nearer than the centre",
         {true, false, false, false, false, false, true},
         {4, kMiss, kMiss, kMiss, kMiss, kMiss, 3},
         kGizmoPlaneZX},
        {"a miss with a small distance does not count",
         {false, true},
         {0, 9, kMiss, kMiss, kMiss, kMiss, kMiss},
         kGizmoAxisX},
    };
    for (const PickCase& c : cases)
        EXPECT_EQ(c.winner, GizmoPickWinner(c.hit, c.distance)) << c.name;
}

// A press on the XY plane without the restore preference leaves the plane
// constraint after the drag; object snaps are off during the drag and come
// back as they were.
TEST(TransformGizmoTest, PressSetsTheConstraintForGood)
{
    GizmoFixture fx;
    fx.Gizmo().PressHandle(kGizmoPlaneXY);
    EXPECT_EQ("50005/1", fx.Constraint());
    EXPECT_EQ(0, fx.snaps.getactive());
    EXPECT_FALSE(fx.toolbar.snapButton);
    fx.Gizmo().RestoreSnapState();
    EXPECT_EQ("50005/1", fx.Constraint());
    EXPECT_EQ(1, fx.snaps.getactive());
    EXPECT_TRUE(fx.toolbar.snapButton);
}

// With the restore preference the constraint in force before the press
// comes back after the drag; a later drag that no press saved anything for
// (a centre-handle press) restores nothing: neither a stale snap state nor
// a constraint somebody else pushed.
TEST(TransformGizmoTest, RestoreGivesBackOnlyWhatThePressSaved)
{
    GizmoFixture fx;
    fx.Gizmo().SetRestoreAxis(1);
    fx.State().SetPlaneConstraint(kPlaneZX);
    fx.State().SetAxisConstraint(kAxisButtonPlane, 1);
    fx.Gizmo().PressHandle(kGizmoPlaneYZ);
    EXPECT_EQ("50005/2", fx.Constraint());
    fx.Gizmo().RestoreSnapState();
    EXPECT_EQ("50005/3", fx.Constraint());
    EXPECT_EQ(1, fx.snaps.getactive());

    fx.snaps.setactive(0);
    fx.State().PushAxisConstraint(kAxisButtonY);
    fx.Gizmo().RestoreSnapState();
    EXPECT_EQ("50006/3", fx.Constraint()) << "the other push stays";
    EXPECT_EQ(0, fx.snaps.getactive()) << "no stale snap state";
    fx.State().PopAxisConstraint();
    EXPECT_EQ("50005/3", fx.Constraint());
}

// Without an object-snap manager a press saves and restores no snap state.
TEST(TransformGizmoTest, WithoutSnapManagerOnlyTheConstraintMoves)
{
    GizmoFixture fx;
    fx.scene.osnapManager = nullptr;
    fx.Gizmo().SetRestoreAxis(1);
    fx.Gizmo().PressHandle(kGizmoAxisX);
    EXPECT_TRUE(fx.toolbar.snapButton);
    EXPECT_EQ("50004/0", fx.Constraint());
    fx.Gizmo().RestoreSnapState();
    EXPECT_EQ("50007/0", fx.Constraint());
    EXPECT_TRUE(fx.toolbar.snapButton);
}

// The parts and highlights handed to the tripod drawer by mode, constraint
// and hover highlight.
TEST(TransformGizmoTest, DisplayFlagsByModeConstraintAndHighlight)
{
    struct {
        const char* name;
        int modeClass;
        int button;
        int plane;
        int highlight;
        DWORD flags;
    } const cases[] = {
        {"move, Z: every part", MOVE_COMMAND, kAxisButtonZ, kPlaneXY, kGizmoNone, 0x3F800 | 0x4},
        {"rotate: no centre handle", ROTATE_COMMAND, kAxisButtonX, kPlaneXY, kGizmoNone, (0x3F800 & ~0x4000) | 0x1},
        {"plane YZ", MOVE_COMMAND, kAxisButtonPlane, kPlaneYZ, kGizmoNone, 0x3F800 | 0x6},
        {"plane ZX", MOVE_COMMAND, kAxisButtonPlane, kPlaneZX, kGizmoNone, 0x3F800 | 0x5},
        {"a hovered handle replaces the constraint", MOVE_COMMAND, kAxisButtonZ, kPlaneXY, kGizmoPlaneXY,
         0x3F800 | 0x3},
        {"uniform scale: all three axes", USCALE_COMMAND, kAxisButtonX, kPlaneXY, kGizmoAxisY,
         (0x3F800 & ~0x4000) | 0x7},
    };
    for (const auto& c : cases) {
        GizmoFixture fx;
        TestMode mode("mode", 1, c.modeClass);
        GetCommandModeStack().Set(&mode);
        fx.State().SetAxisConstraint(c.button, 1);
        fx.State().SetPlaneConstraint(c.plane);
        fx.Gizmo().SetHighlightAxis(c.highlight != kGizmoNone, c.highlight);
        // The test mode's procedure does not support the gizmo style.
        EXPECT_EQ(c.flags, fx.Gizmo().DisplayFlags()) << c.name;
        EXPECT_EQ(c.highlight, fx.Gizmo().GetHighlight()) << c.name;
    }
}

// The gizmo refers to the selection and to each selected node; a
// selection change rebuilds the node references, a deleted node leaves
// them; shutdown lets go of everything before the selection objects go.
TEST(TransformGizmoTest, ReferencesFollowTheSelection)
{
    GizmoFixture fx;
    PlainNode* a = new PlainNode;
    PlainNode* b = new PlainNode;
    PlainNode* c = new PlainNode;
    fx.selection.nodes = {a, b};
    fx.Gizmo().ConnectToSelection();
    ASSERT_EQ(3, fx.Gizmo().NumRefs());
    EXPECT_EQ(&fx.selection.target, fx.Gizmo().GetReference(0));

    fx.selection.nodes = {c, a, b};
    fx.selection.target.Changed();
    ASSERT_EQ(4, fx.Gizmo().NumRefs());
    EXPECT_EQ(c, fx.Gizmo().GetReference(1));

    fx.selection.nodes = {c, b};
    a->DeleteMe();
    ASSERT_EQ(3, fx.Gizmo().NumRefs());
    EXPECT_EQ(c, fx.Gizmo().GetReference(1));
    EXPECT_EQ(b, fx.Gizmo().GetReference(2));

    fx.Gizmo().Shutdown();
    EXPECT_EQ(1, fx.selection.refsWhenDeleted);
    EXPECT_FALSE(fx.selection.selectionHeld);
    EXPECT_EQ(0, fx.selection.target.NumDependents());
    b->DeleteMe();
    c->DeleteMe();
}

// An empty selection shows nothing and no hit test finds a handle.
TEST(TransformGizmoTest, EmptySelectionShowsNothing)
{
    GizmoFixture fx;
    fx.Gizmo().GizmoRebuild();
    EXPECT_FALSE(fx.Gizmo().IsShown());
    IPoint2 point(10, 10);
    Viewport vp;
    EXPECT_FALSE(fx.Gizmo().HitTestAxes(&point, &vp, 0x80));
    EXPECT_EQ("50007/0", fx.Constraint());
}

// Start-up puts the gizmo and the world axis tripod after the scene's nodes
// and the home grid before them, connected to the selection; a second
// start-up adds no second copy.
TEST(TransformGizmoTest, StartUpRegistersTheDisplayCallbacksOnce)
{
    GizmoFixture fx;
    PlainNode* node = new PlainNode;
    fx.selection.nodes = {node};
    for (int run = 0; run < 2; ++run)
        fx.Gizmo().Init();
    EXPECT_EQ(2, fx.scene.postSceneCallbacks.Count());
    EXPECT_EQ(static_cast<SceneDisplayCallback*>(&fx.Gizmo()), fx.scene.postSceneCallbacks[0]);
    EXPECT_EQ(1, fx.scene.preSceneCallbacks.Count());
    EXPECT_EQ(2, fx.Gizmo().NumRefs()) << "the selection and its node";
    fx.Gizmo().Shutdown();
    node->DeleteMe();
}
