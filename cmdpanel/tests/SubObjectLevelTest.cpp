// The Modify task's sub-object level: switching it for the edited object,
// remembering it on the object, recording it, and what is forwarded to
// the object under edit.
#include <cmdpanel/tests/ModifyFixture.h>

#include <cmdpanel/intern/CmdPanelServicesImpl.h>

#include <drawsy/testing/RecordingGW.h>
#include <orvane/interact/testing/FakeView.h>
#include <orvane/testing/RecordingRefMaker.h>

using namespace modifytest;

// Drives the Modify task through its public calls and checks the traces left in fakes: the levels
// the modifier was told, the calls made on the mode manager and toolbar, the macro recorder's text
// and the level chunk stored on the object. The main fixture puts a two-level modifier on a node
// and shows the task, so its tests begin at object level 0. Traces build up within a test, so a
// test clears a list or takes the recorded lines before checking the next step. A second fixture
// builds its own compound object to check how stack entries map to branches.
int ReadSubObjectLevelChunk(Animatable* object, bool previous);

namespace {

// Collects the names of hold steps. A test passes Take as the sink together with the address of an
// instance, which must outlive the time the sink is set.
struct HoldSteps {
    static void Take(HoldStep* step, const char* name, void* context)
    {
        // A null name is stored as an empty string, because building a std::string from a null
        // pointer is undefined.
        static_cast<HoldSteps*>(context)->names.push_back(name ? name : "");
        // The sink owns the step it is handed, so it frees the step once the name is copied.
        delete step;
    }
    std::vector<std::string> names;
};

class SubObjectLevelTest : public ModifyFixture {
  protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        InitMacroRecorder();
        macroRecorder->SetEnabled(TRUE);
        // Drops lines recorded before this point, so they can't be taken for the test's own.
        macroRecorder->TakeLines();
        m_modifier = new TestModifier;
        m_node = NodeWithModifier("box", m_modifier);
        MakeTask().TaskShow();
    }
    void TearDown() override
    {
        // Pending output is flushed and thrown away while the recorder is still enabled, so
        // nothing carries over into the next test.
        macroRecorder->EmitPending();
        macroRecorder->TakeLines();
        macroRecorder->SetEnabled(FALSE);
        ModifyFixture::TearDown();
    }
    // Flushes what the recorder still holds back, then takes the text. Taking empties it, so a
    // second call returns only what was recorded since the first.
    std::string Recorded()
    {
        macroRecorder->EmitPending();
        return macroRecorder->TakeLines();
    }

    TestModifier* m_modifier = nullptr;
    Node* m_node = nullptr;
};

TEST_F(SubObjectLevelTest, ALevelIsActivatedOnTheObjectRecordedAndRememberedOnIt)
{
    m_task->ModifySetSubObjectLevel(2, TRUE, FALSE);
    EXPECT_EQ(2, m_task->TaskGetSubObjectLevel());
    EXPECT_EQ((std::vector<int>{2}), m_modifier->activated);
    EXPECT_NE(std::string::npos, Recorded().find("subobjectLevel = 2"));
    // With true the chunk reader gives the level the last change began at, with false the level
    // now set: here 0 and 2 after going from 0 to 2.
    EXPECT_EQ(0, ReadSubObjectLevelChunk(m_modifier, true));
    EXPECT_EQ(2, ReadSubObjectLevelChunk(m_modifier, false));
    // The order matters: the mode is saved and restored before the level's overrides are put in
    // place.
    EXPECT_EQ((std::vector<std::string>{"save 0", "restore 0 1", "overrides"}), m_modes.calls);
    EXPECT_EQ((std::vector<BOOL>{FALSE}), m_toolbar.namedField);

    // The same level without force: nothing is told or recorded, but the
    // level the change began at is kept.
    m_modes.calls.clear();
    m_task->ModifySetSubObjectLevel(2, FALSE, FALSE);
    EXPECT_EQ(1u, m_modifier->activated.size());
    EXPECT_EQ("", Recorded());
    EXPECT_TRUE(m_modes.calls.empty());
    // The call began at 2 and ended at 2, so the earlier level moves from 0 to 2 although the
    // modifier heard nothing.
    EXPECT_EQ(2, ReadSubObjectLevelChunk(m_modifier, true));

    // With force the level is activated and recorded again.
    m_task->ModifySetSubObjectLevel(2, TRUE, FALSE);
    EXPECT_EQ((std::vector<int>{2, 2}), m_modifier->activated);
    EXPECT_NE(std::string::npos, Recorded().find("subobjectLevel = 2"));

    // Back to object level: the overrides go, the object hears level 0.
    m_modes.calls.clear();
    m_task->ModifySetSubObjectLevel(0, TRUE, FALSE);
    EXPECT_EQ(0, m_modifier->activated.back());
    EXPECT_EQ("no overrides", m_modes.calls.back());
    EXPECT_EQ(2, ReadSubObjectLevelChunk(m_modifier, true));
    EXPECT_EQ(0, ReadSubObjectLevelChunk(m_modifier, false));
    EXPECT_TRUE(m_toolbar.namedField.back());
}

TEST_F(SubObjectLevelTest, CyclingGoesToTheNextLevelAndNeverBackToObjectLevel)
{
    // The test modifier has two sub-object levels.
    std::vector<int> levels;
    for (int i = 0; i < 4; ++i) {
        CycleTaskSubObjectLevel(*m_task);
        levels.push_back(m_task->TaskGetSubObjectLevel());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 1, 2}), levels);
}

TEST_F(SubObjectLevelTest, TheStackSelectionStepsDownAndUpThroughTheLevels)
{
    // The modifier (1), its derived object's end (2), the base object (3).
    ASSERT_EQ(1, m_task->Table().CurrentLevel());
    // Levels count from 0, so the last one shown is the count less one. One step down from the
    // modifier lands there directly, passing over the derived object's end, and a further step
    // down stays put.
    const int bottom = m_task->Table().ShownLevels() - 1;
    StepModifyTaskStack(*m_task, 0);
    EXPECT_EQ(bottom, m_task->Table().CurrentLevel());
    StepModifyTaskStack(*m_task, 0);
    EXPECT_EQ(bottom, m_task->Table().CurrentLevel());
    StepModifyTaskStack(*m_task, 1);
    EXPECT_LT(m_task->Table().CurrentLevel(), bottom);
}

TEST_F(SubObjectLevelTest, AViewModeOnTopIsPoppedByALevelChange)
{
    m_modes.topId = 1;
    m_task->ModifySetSubObjectLevel(1, TRUE, FALSE);
    // The pop comes third, after the save and restore entries. Using at() makes a shorter list
    // throw instead of being read past its end.
    EXPECT_EQ("pop", m_modes.calls.at(2));
    m_modes.topId = 5;
    m_modes.calls.clear();
    m_task->ModifySetSubObjectLevel(2, TRUE, FALSE);
    EXPECT_EQ(std::find(m_modes.calls.begin(), m_modes.calls.end(), "pop"), m_modes.calls.end());
}

TEST_F(SubObjectLevelTest, ALockedLevelStaysAndHidingReturnsToObjectLevel)
{
    m_task->TaskLockSubObjectLevel();
    // While locked, the request is dropped whole: the level stays 0 and the modifier isn't called.
    m_task->TaskSetSubObjectLevel(1, TRUE);
    EXPECT_EQ(0, m_task->TaskGetSubObjectLevel());
    EXPECT_TRUE(m_modifier->activated.empty());
    m_task->TaskUnlockSubObjectLevel();

    m_task->TaskSetSubObjectLevel(1, FALSE);
    EXPECT_EQ(1, m_task->TaskGetSubObjectLevel());
    EXPECT_EQ((std::vector<int>{1}), m_modifier->activated); // always activated with force
    EXPECT_EQ(2, m_task->TaskGetNumSubObjectLevels());

    m_task->TaskHide();
    EXPECT_EQ(0, m_task->TaskGetSubObjectLevel());
    // Hiding also tells the modifier about level 0, so it isn't left at a level the task has given
    // up.
    EXPECT_EQ(0, m_modifier->activated.back());
}

TEST_F(SubObjectLevelTest, SelectionOperationsReachTheEditedObjectAtTheLevel)
{
    m_task->TaskSetSubObjectLevel(2, FALSE);
    m_task->TaskSelectionOpA();
    m_task->TaskSelectionOpB();
    m_task->TaskSelectionOpC();
    EXPECT_EQ((std::vector<std::string>{"all 2", "none 2", "invert 2"}), m_modifier->selections);

    m_task->TaskHide();
    m_task->TaskSelectionOpA();
    // The count is still the three from before hiding, so the last operation was not forwarded.
    EXPECT_EQ(3u, m_modifier->selections.size());
    EXPECT_FALSE(m_task->TaskSupportsNamedSubSels());
    EXPECT_EQ(0, m_task->TaskGetNumSubObjectNamedSets());
}

TEST_F(SubObjectLevelTest, MakingAnObjectCurrentSelectsItsNodeInOneStep)
{
    TestModifier* other = new TestModifier;
    Node* second = NodeWithModifier("second", other);
    // Only the first node is selected, so making the second node's modifier current has to change
    // the selection.
    m_selection.nodes = {m_node};
    m_task->TaskRebuildStack();
    HoldSteps steps;
    theHold.SetStepSink(HoldSteps::Take, &steps);
    m_task->TaskSetCurEditObject(other, second);
    // The sink is removed before the checks, since it points at a local object.
    theHold.SetStepSink(nullptr, nullptr);
    EXPECT_EQ((std::vector<std::string>{"clear", "select"}), m_selection.calls);
    ASSERT_EQ(1u, steps.names.size());
    EXPECT_EQ("ResID:10007", steps.names[0]);

    // Its node already the one selected: no step, the stack is rebuilt.
    m_selection.calls.clear();
    m_task->TaskRebuildStack();
    theHold.SetStepSink(HoldSteps::Take, &steps);
    m_task->TaskSetCurEditObject(other, second);
    theHold.SetStepSink(nullptr, nullptr);
    EXPECT_TRUE(m_selection.calls.empty());
    // The list was not cleared, so one name still means that the second call added no step.
    EXPECT_EQ(1u, steps.names.size());
    EXPECT_EQ(static_cast<ReferenceTarget*>(other), m_task->EditedObject());
}

TEST_F(SubObjectLevelTest, AnObjectsNodeIsFoundThroughItsDependentsOrTheHint)
{
    EXPECT_EQ(static_cast<INode*>(m_node), m_task->FindNodeOfObject(m_modifier, nullptr));
    EXPECT_EQ(static_cast<INode*>(m_node), m_task->FindNodeOfObject(m_node->GetObjectRef()->FindBaseObject(), nullptr));
    Node* other = NewTestNode("other");
    // A hint wins over the search: the modifier was put on the first node, yet the hinted node is
    // returned. A null object gives null even with a hint.
    EXPECT_EQ(static_cast<INode*>(other), m_task->FindNodeOfObject(m_modifier, other));
    EXPECT_EQ(nullptr, m_task->FindNodeOfObject(nullptr, other));
}

TEST_F(SubObjectLevelTest, AHitTestLeavesTheViewsRenderLimitsAsTheyWere)
{
    drawsytest::RecordingGW gw;
    // A recognisable value is set first, so that a hit test which changed the limits without
    // restoring them would show.
    gw.setRndLimits(0x27);
    struct View : FakeView {
        GraphicsWindow* getGW() override { return gw; }
        GraphicsWindow* gw = nullptr;
    } view;
    view.gw = &gw;
    IPoint2 point(1, 1);
    EXPECT_EQ(0, m_task->TaskHitTestSubObjects(0, 1, 0, 0, &point, &view));
    EXPECT_EQ(0x27u, gw.getRndLimits());
}

TEST_F(SubObjectLevelTest, TheContextsOfTheCurrentLevelAreHandedOut)
{
    Tab<ModContext*> contexts;
    Tab<INode*> nodes;
    m_task->TaskGetModContexts(contexts, nodes);
    // Stops the test when the table is empty, before entry 0 is read.
    ASSERT_EQ(1, nodes.Count());
    EXPECT_EQ(static_cast<INode*>(m_node), nodes[0]);
    EXPECT_EQ(1, contexts.Count());
}

// A compound object whose operands are one shared object; the branch
// count may change after the stack was built.
class CompoundObject : public GeomObject {
  public:
    int NumPipeBranches(BOOL) override { return branches; }
    // Each branch yields the same object, so entries can't be told apart by their operand, only by
    // index.
    Object* GetPipeBranch(int, BOOL) override { return operand; }
    INode* GetBranchINode(TimeValue, INode* node, int i, BOOL) override
    {
        // Notes which branch index the task worked out. The returned node is the one passed in, so
        // the result alone would not reveal it.
        asked.push_back(i);
        return node;
    }

    int branches = 3;
    Object* operand = nullptr;
    std::vector<int> asked;
};

class BranchNodeTest : public ModifyFixture {};

// Entry i of a level below a compound object stands for branch
// i x branches / entries, in whole numbers.
TEST_F(BranchNodeTest, TheBranchOfAnEntryIsFoundInWholeNumbers)
{
    Node* node = NewTestNode("compound", nullptr, false);
    CompoundObject* compound = new CompoundObject;
    compound->operand = new scenetest::TestObject;
    // Holds a reference to the operand for the whole test, because the compound keeps only a plain
    // pointer to it.
    RecordingRefMaker operandKeeper(compound->operand);
    node->ReplaceReference(NODE_REF_OBJECT, compound);
    m_selection.nodes.push_back(node);
    ModifyTask& task = MakeTask();
    task.TaskShow();
    ASSERT_TRUE(task.Table().SetCurrentStackLevel(2, false, true));
    // The shared operand still gets one entry per branch, three in all.
    ASSERT_EQ(3, task.Table().Level(2)->Count());

    // The stack keeps its three entries while the object now reports two branches. Entries 0, 1
    // and 2 give 0 x 2 / 3 = 0, 1 x 2 / 3 = 0 and 2 x 2 / 3 = 1, so no index reaches past the last
    // branch.
    compound->branches = 2;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<INode*>(node), task.GetBranchNode(node, i));
    EXPECT_EQ((std::vector<int>{0, 0, 1}), compound->asked);
    task.TaskHide();
}

} // namespace
