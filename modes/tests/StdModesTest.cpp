// The standard modes' procedures, buttons and prompts, the replacement of
// the working modes by a panel's own, and the selection processor's small
// pieces (the static cloner, the drop-placement mode, the light test).
#include <modes/tests/ModeTestSupport.h>

#include <modes/StdModes.h>
#include <modes/TransformSelectionProcessor.h>

#include <scene/BaseNode.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/ids.h>
#include <orvane/interact/TransformMode.h>

#include <lexari/ResourceManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using modetest::JoinLog;
using modetest::Log;
using modetest::ModeFixture;
using modetest::TestMode;

namespace {

// The toolbar buttons and the prompt stack, logged in order.
class StdModesToolbar : public modetest::StatusDouble {
  public:
    void MainToolbarSetButtonCheck(int id, BOOL on) override
    {
        Log().push_back("check " + std::to_string(id) + "=" + std::to_string(on));
    }
    int MainToolbarEnableButton(int id, BOOL on) override
    {
        Log().push_back("enable " + std::to_string(id) + "=" + std::to_string(on));
        return 1;
    }
    void StatusPushPrompt(const char* text) override { Log().push_back(std::string("push ") + text); }
    void StatusPopPrompt() override { Log().push_back("pop"); }
};

class Playing : public NeutralModeServices {
  public:
    BOOL CmdIsAnimPlaying() override { return playing; }
    BOOL playing = FALSE;
};

class StdModesFixture : public ::testing::Test, public ModeFixture {
  protected:
    void SetUp() override
    {
        InstallStatusServices(&m_toolbar);
        InstallModeServices(&m_playing);
        Log().clear();
    }
    void TearDown() override
    {
        SetTransformModeOverrides(nullptr);
        GetCommandModeStack().ResetForTest();
        InstallModeServices(nullptr);
        InstallStatusServices(nullptr);
    }
    static std::string Push(int id) { return std::string("push ") + getResMgr()->getString(id); }

    StdModesToolbar m_toolbar;
    Playing m_playing;
};

// The transform modes select through a processor that hands drags to their
// transform procedure and supports the gizmo; select only selects; link
// and bind hand drags to their own procedures; the view modes have none.
TEST(StdModeProcessors, EachModeHasTheProcessorOfItsKind)
{
    struct Row {
        int id;
        bool processor;
        bool dragProc;
        BOOL gizmo;
    };
    const Row rows[] = {
        {1, true, true, TRUE},      {2, true, true, TRUE},      {3, true, true, TRUE},      {4, true, true, TRUE},
        {5, true, true, TRUE},      {6, true, false, FALSE},    {100, true, true, FALSE},   {110, true, true, FALSE},
        {200, false, false, FALSE}, {214, false, false, FALSE}, {300, false, false, FALSE}, {600, false, false, FALSE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        CommandMode* mode = GetStdCommandModeObject(r.id);
        int points = 0;
        MouseCallBack* proc = mode->MouseProc(&points);
        auto* processor = dynamic_cast<TransformSelectionProcessor*>(proc);
        ASSERT_EQ(processor != nullptr, r.processor);
        EXPECT_EQ(proc->SupportTransformGizmo(), r.gizmo);
        if (!processor)
            continue;
        EXPECT_EQ(processor->GetDragProc() != nullptr, r.dragProc);
        EXPECT_EQ(processor->GetSecondArg(), 1);
        EXPECT_EQ(processor->GetOwner(), nullptr);
        if (TransformModeProc* drag = TransformModeProcOf(mode)) {
            EXPECT_EQ(processor->GetDragProc(), drag);
        }
    }
    // The three scales own identical but separate procedures.
    EXPECT_NE(TransformModeProcOf(GetStdCommandModeObject(3)), TransformModeProcOf(GetStdCommandModeObject(4)));
}

// Entering and leaving a mode checks and releases its button and pushes and
// pops its prompt; the standard null mode has neither.
TEST_F(StdModesFixture, EnterAndExitShowTheModesButtonAndPrompt)
{
    struct Row {
        int id;
        bool playing;
        std::string wantEnter;
        std::string wantExit;
    };
    const Row rows[] = {
        {1, false, "check 50001=1, " + Push(20107), "check 50001=0, pop"},
        {4, false, "check 50003=1, " + Push(20110), "check 50003=0, pop"},
        {6, false, "check 50027=1, " + Push(20112), "check 50027=0, pop"},
        {110, false, "check 50036=1, " + Push(20114), "check 50036=0, pop"},
        {600, false, "", ""},
        {300, true, Push(20128), "pop"},
        {300, false, Push(20571), "pop"},
        // Not looking through a camera: the light prompts; dolly has one.
        {210, false, Push(20556), "pop"},
        {211, false, Push(20121), "pop"},
        {214, false, Push(20126), "pop"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        m_playing.playing = r.playing;
        CommandMode* mode = GetStdCommandModeObject(r.id);
        Log().clear();
        mode->EnterMode();
        EXPECT_EQ(JoinLog(), r.wantEnter);
        Log().clear();
        mode->ExitMode();
        EXPECT_EQ(JoinLog(), r.wantExit);
    }
    EXPECT_EQ(getResMgr()->getString(20128), std::string("Playing animation"));
}

// A record whose rotate entry is null: id 2 answers the null mode and its
// button goes grey; a current rotate mode gives way to the null mode and
// then to the walk's last given entry (move).  A null record brings back
// the standard modes, replacing a panel's current move mode.
TEST_F(StdModesFixture, OverridesReplaceTheWorkingModesAndTheCurrentOne)
{
    CommandModeStack& stack = GetCommandModeStack();
    TestMode panelMove("panel move", 1, MOVE_COMMAND);
    TestMode panelSelect("panel select", 6, SELECT_COMMAND);
    stack.Set(GetStdCommandModeObject(2));
    Log().clear();
    CommandMode* record[6] = {&panelMove, nullptr, nullptr, nullptr, nullptr, &panelSelect};
    SetTransformModeOverrides(record);
    EXPECT_EQ(GetStdCommandModeObject(2), GetStdCommandModeObject(600));
    EXPECT_EQ(GetStdCommandModeObject(1), &panelMove);
    EXPECT_EQ(stack.GetTop(), &panelMove);
    const std::string log = JoinLog();
    EXPECT_NE(log.find("enable 50002=0"), std::string::npos) << log;
    EXPECT_NE(log.find("enable 50003=0, enable 50027=1, enable 50001=1"), std::string::npos) << log;

    SetTransformModeOverrides(nullptr);
    EXPECT_EQ(stack.GetTop(), GetDefaultModeOfClass(MOVE_COMMAND));
    EXPECT_EQ(GetStdCommandModeObject(2), GetDefaultModeOfClass(ROTATE_COMMAND));
}

// A panel's overrides pop any view mode on top first, a display mode
// (class 15) among them.
TEST_F(StdModesFixture, OverridesPopADisplayModeOnTop)
{
    CommandModeStack& stack = GetCommandModeStack();
    TestMode panelMove("panel move", 1, MOVE_COMMAND);
    TestMode display("display", 900, DISPLAY_COMMAND);
    stack.Set(GetStdCommandModeObject(1));
    stack.Push(&display);
    CommandMode* record[6] = {&panelMove, nullptr, nullptr, nullptr, nullptr, nullptr};
    SetTransformModeOverrides(record);
    EXPECT_EQ(stack.GetTop(), &panelMove);
    EXPECT_EQ(stack.GetSize(), 1);
    SetTransformModeOverrides(nullptr);
}

// A light object's node is a light node; a node without object is not.
class LightObject : public GeomObject {
  public:
    SClass_ID SuperClassID() override { return LIGHT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7E570010, 0); }
};

TEST(SelectionProcessorPieces, LightTestClonerAndDropPlacement)
{
    Node* bare = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    EXPECT_EQ(IsLightNode(bare), 0);
    EXPECT_EQ(IsLightNode(nullptr), 0);
    bare->ReplaceReference(NODE_REF_OBJECT, new LightObject);
    EXPECT_EQ(IsLightNode(bare), 1);

    TransformSelectionProcessor* cloner = GetSelectionCloner();
    EXPECT_EQ(cloner, GetSelectionCloner());
    EXPECT_EQ(cloner->GetDragProc(), nullptr);
    EXPECT_EQ(cloner->GetSecondArg(), 1);
    EXPECT_EQ(cloner->CloneState().remap, nullptr);
    EXPECT_EQ(cloner->CloneState().clones.Count(), 0);

    CommandMode* drop = GetDropPlacementMode();
    EXPECT_EQ(drop->Class(), 10);
    EXPECT_EQ(drop->ID(), 0x13332);
    int points = 0;
    EXPECT_NE(drop->MouseProc(&points), nullptr);
    EXPECT_EQ(points, 1);
    EXPECT_EQ(drop->ChangeFGProc(), CHANGE_FG_SELECTED);
    EXPECT_TRUE(drop->ChangeFG(nullptr));
    SetDropPlacementSwitch(1);
    drop->EnterMode();
    drop->ExitMode();

    // A processor whose tables were never filled goes without harm.
    delete new TransformSelectionProcessor(nullptr, 0, nullptr);

    // The group-box switch is the selection's own.
    RecordingSelectServices select;
    InstallSelectServices(&select);
    EnableGroupBoxInvalidation(FALSE);
    InstallSelectServices(nullptr);
    EXPECT_EQ(std::vector<std::string>{"SetGroupBoxInvalidation(0)"}, select.calls);
}

} // namespace
