// Set-key mode over a real scene: switching it, the walks over the scene's
// buffers (sub-animatables, custom attributes, child nodes), Set Keys as
// one step or left to the top handler, and the time change that drops the
// buffers in one step whose undo puts the time back.
#include <modes/Playback.h>
#include <modes/SetKeyMode.h>
#include <modes/tests/ModeTestSupport.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/testing/FixedTimeModeServices.h>

#include <orvane/Control.h>
#include <orvane/CustAttrib.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/services/SceneState.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace setkeytest {

const TimeValue kFrame = 160;

class SetKeyModes : public FixedTimeModeServices {
  public:
    void CmdSetTime(TimeValue t, int, int redraw) override
    {
        time = t;
        log.push_back("time " + std::to_string(t / kFrame) + (redraw ? " redraw" : ""));
    }
    std::vector<std::string> log;
};

class SetKeyShell : public NeutralAppShellServices {
  public:
    int GetAppAnimateMode() override { return animate; }
    void SetAppAnimateMode(int on) override { animate = on; }
    int animate = 0;
};

// An attribute holding one float track, its only sub-animatable.
class TrackAttrib : public CustAttrib {
  public:
    TrackAttrib() { MakeRefByID(FOREVER, 0, NewDefaultFloatController()); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_track; }
    void SetReference(int, RefTargetHandle target) override { m_track = static_cast<Control*>(target); }
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int) override { return m_track; }
    Control* Track() const { return m_track; }

  private:
    Control* m_track = nullptr;
};

class RecordingHandler : public SetKeyHandler {
  public:
    void CommitSetKeys() override { log.push_back("commit"); }
    int SetKeyModeChanged(BOOL on) override
    {
        log.push_back(on ? "changed on" : "changed off");
        return 7;
    }
    std::vector<std::string> log;
};

struct StepLog {
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> names;
};

void CollectSetKeyStep(HoldStep* step, const char* name, void* context)
{
    auto* log = static_cast<StepLog*>(context);
    log->steps.emplace_back(step);
    log->names.push_back(name ? name : "");
}

class SetKeyModeTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallAppShellServices(&m_shell);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.MakeRefByID(FOREVER, SCENE_REF_ROOT, m_root);
        theHold.SetStepSink(CollectSetKeyStep, &m_steps);
        m_featureBefore = IsSetKeyModeFeatureEnabled();
        EnableSetKeyModeFeature(TRUE);
    }
    void TearDown() override
    {
        SetSetKeyMode(FALSE);
        EnableSetKeyModeFeature(m_featureBefore);
        theHold.SetStepSink(nullptr, nullptr);
        SetCurrentScene(nullptr);
        InstallAppShellServices(nullptr);
    }
    static Node* NewNode(const char* name, BaseNode* parent) { return modetest::NewSceneNode(parent, name); }
    static Control* Position(INode* node) { return node->GetTMController()->GetPositionController(); }
    static void MoveTo(INode* node, TimeValue t, float x)
    {
        Point3 p(x, 0.0f, 0.0f);
        Position(node)->SetValue(t, &p);
    }
    static float XAt(INode* node, TimeValue t)
    {
        Interval valid = FOREVER;
        Point3 p;
        Position(node)->GetValue(t, &p, valid, CTRL_ABSOLUTE);
        return p.x;
    }

    SetKeyModes m_modes;
    SetKeyShell m_shell;
    Scene m_scene;
    RootNode* m_root = nullptr;
    StepLog m_steps;
    BOOL m_featureBefore = FALSE;
};

// Switching on turns animate mode off; changes then wait in buffers that
// switching off throws away, leaving no key.  With the feature disabled
// the stack's activate answers 0 and touches nothing, not even animate.
TEST_F(SetKeyModeTest, SwitchingOffRevertsTheBuffersAndADisabledFeatureChangesNothing)
{
    Node* box = NewNode("Box", m_root);
    m_shell.animate = 1;
    SetKeyHandlerStack& stack = GetSetKeyModeStack();
    EXPECT_EQ(stack.ActivateSetKeyMode(TRUE), 0) << "no handler on the stack";
    EXPECT_TRUE(GetSetKeyMode());
    EXPECT_EQ(m_shell.animate, 0);
    EXPECT_EQ(stack.ActivateSetKeyMode(TRUE), TRUE) << "already on: the mode itself";

    MoveTo(box, 0, 25.0f);
    EXPECT_TRUE(stack.AllTracksSetKeyBufferPresent());
    EXPECT_FLOAT_EQ(XAt(box, 0), 25.0f);
    stack.ActivateSetKeyMode(FALSE);
    EXPECT_FALSE(GetSetKeyMode());
    EXPECT_FALSE(stack.AllTracksSetKeyBufferPresent());
    EXPECT_EQ(Position(box)->NumKeys(), 0);
    EXPECT_FLOAT_EQ(XAt(box, 0), 0.0f);

    EnableSetKeyModeFeature(FALSE);
    m_shell.animate = 1;
    EXPECT_EQ(stack.ActivateSetKeyMode(TRUE), 0);
    EXPECT_EQ(m_shell.animate, 1);
    EnableSetKeyModeFeature(TRUE);
    EXPECT_FALSE(GetSetKeyMode());
    EXPECT_TRUE(m_steps.steps.empty());
}

// The walk reaches a grandchild node's transform and a custom attribute's
// track; Set Keys keys both at the current time as one step (31220) that
// undoes to the buffers.  Outside set-key mode it does nothing.
TEST_F(SetKeyModeTest, SetKeysCommitsEveryBufferTheWalkReachesAsOneStep)
{
    Node* parent = NewNode("Parent", m_root);
    Node* child = NewNode("Child", NewNode("Middle", parent));
    auto* attrib = new TrackAttrib;
    parent->AllocCustAttribContainer()->AppendCustAttrib(attrib);
    SwitchSetKeyMode(TRUE);
    m_modes.time = 10 * kFrame;
    MoveTo(child, m_modes.time, 40.0f);
    float weight = 0.5f;
    attrib->Track()->SetValue(m_modes.time, &weight);
    EXPECT_TRUE(AnySceneSetKeyBuffer());

    CommitSetKeysStep();
    ASSERT_EQ(m_steps.names, (std::vector<std::string>{"ResID:31220"}));
    EXPECT_FALSE(AnySceneSetKeyBuffer());
    EXPECT_TRUE(Position(child)->IsKeyAtTime(10 * kFrame, 0));
    EXPECT_FLOAT_EQ(XAt(child, 0), 0.0f) << "the start keeps its place";
    EXPECT_FLOAT_EQ(XAt(child, 10 * kFrame), 40.0f);
    EXPECT_TRUE(attrib->Track()->IsKeyAtTime(10 * kFrame, 0));

    m_steps.steps[0]->Undo();
    EXPECT_EQ(Position(child)->NumKeys(), 0);
    EXPECT_TRUE(AnySceneSetKeyBuffer());

    SwitchSetKeyMode(FALSE);
    CommitSetKeysStep();
    EXPECT_EQ(m_steps.names.size(), 1u);
}

// With a handler on the stack, Set Keys is its commit and the scene's own
// buffers stay; switching tells it and answers what it answers.  Remove
// answers the count for a handler it does not hold.
TEST_F(SetKeyModeTest, TheTopHandlerTakesSetKeysAndTheModeChange)
{
    Node* box = NewNode("Box", m_root);
    RecordingHandler handler;
    SetKeyModeStack& stack = GetSetKeyModeStack();
    stack.Push(&handler);
    EXPECT_EQ(SwitchSetKeyMode(TRUE), 7);
    MoveTo(box, 0, 5.0f);
    CommitSetKeysStep();
    EXPECT_EQ(handler.log, (std::vector<std::string>{"changed on", "commit"}));
    EXPECT_TRUE(AnySceneSetKeyBuffer());

    EXPECT_EQ(stack.Remove(&handler), 0);
    EXPECT_EQ(stack.Remove(&handler), 0) << "the count of what is left";
    RecordingHandler other;
    stack.Push(&other);
    EXPECT_EQ(stack.Remove(&handler), 1);
    EXPECT_EQ(stack.Remove(&other), 0);
}

// A time change with buffers present drops them in one step (31221); its
// undo brings them back and the time to where they were dropped, without
// a redraw, and redo goes forward again.  No buffers, no step.
TEST_F(SetKeyModeTest, ATimeChangeRevertsInOneStepWhoseUndoPutsTheTimeBack)
{
    Node* box = NewNode("Box", m_root);
    SwitchSetKeyMode(TRUE);
    m_modes.time = 5 * kFrame;
    GetTimeAndPlayback().CallTimeChangeCallbacks();
    EXPECT_TRUE(m_steps.steps.empty()) << "nothing to drop";

    MoveTo(box, m_modes.time, 30.0f);
    GetTimeAndPlayback().CallTimeChangeCallbacks();
    ASSERT_EQ(m_steps.names, (std::vector<std::string>{"ResID:31221"}));
    EXPECT_FALSE(AnySceneSetKeyBuffer());
    EXPECT_FLOAT_EQ(XAt(box, m_modes.time), 0.0f);

    m_modes.time = 20 * kFrame;
    m_steps.steps[0]->Undo();
    EXPECT_TRUE(AnySceneSetKeyBuffer());
    EXPECT_EQ(m_modes.time, 5 * kFrame);
    m_steps.steps[0]->Redo();
    EXPECT_FALSE(AnySceneSetKeyBuffer());
    EXPECT_EQ(m_modes.time, 20 * kFrame);
    EXPECT_EQ(m_modes.log, (std::vector<std::string>{"time 5", "time 20"}));
}

} // namespace setkeytest
