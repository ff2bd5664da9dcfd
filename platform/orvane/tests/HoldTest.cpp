/*
 * Exercises the undo recorder theHold with records that log the calls made on them, so the order
 * of restore, redo, end-of-hold and delete can be compared as one string. Records go in through
 * Put after Begin; the outermost Accept packs them into a HoldStep, which the fixture's sink
 * stores so that a test can undo and redo it by hand. theHold is shared between the tests, so the
 * fixture closes open levels and removes its sink after each one. The last test drops the sink and
 * lets the real undo manager own the step.
 */
#include "TestRefs.h"

#include <orvane/Hold.h>

#include <revoka/UndoManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using orvtest::Node;

namespace {

// Collects the steps theHold hands over, in place of the undo manager.
struct UndoList {
    // Owning pointers: clearing this list deletes the steps and with them their records, which the
    // reference test uses to trim the undo list.
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> names;
};

// Takes ownership of the step at once. The name is copied into a string, so the caller's text need
// not outlive the call.
void Collect(HoldStep* step, const char* name, void* context)
{
    UndoList* list = static_cast<UndoList*>(context);
    list->steps.emplace_back(step);
    list->names.push_back(name);
}

// A record that logs what the hold does with it.
class LogRecord : public RestoreObj {
  public:
    LogRecord(std::string* log, char id) : m_log(log), m_id(id) {}
    ~LogRecord() override { *m_log += std::string("~") + m_id + " "; }
    // The flag becomes part of the token: record a restored with 1 logs "Ra1 ", with 0 "Ra0 ".
    void Restore(int isUndo) override { *m_log += std::string("R") + m_id + std::to_string(isUndo) + " "; }
    void Redo() override { *m_log += std::string("D") + m_id + " "; }
    void EndHold() override { *m_log += std::string("E") + m_id + " "; }

  private:
    std::string* m_log;
    char m_id;
};

// A record whose replay fails.
class ThrowingRecord : public RestoreObj {
  public:
    void Restore(int) override { throw std::runtime_error("restore failed"); }
    void Redo() override { throw std::runtime_error("redo failed"); }
};

class HoldTest : public ::testing::Test {
  protected:
    void SetUp() override { theHold.SetStepSink(Collect, &m_undo); }
    void TearDown() override
    {
        // A failed ASSERT leaves a test in the middle of a hold. Each Cancel closes one level, so
        // the loop ends at level 0 and the next test starts with nothing open.
        while (theHold.HoldLevel() > 0)
            theHold.Cancel();
        // The sink's context points into this fixture, so it must not stay installed once the
        // fixture is gone.
        theHold.SetStepSink(nullptr, nullptr);
    }
    UndoList m_undo;
    std::string m_log;
};

TEST_F(HoldTest, NestedAcceptMakesOneStepAndEmptyHoldsMakeNone)
{
    theHold.Put(new LogRecord(&m_log, 'x')); // not holding: deleted at once
    EXPECT_EQ(m_log, "~x ");
    m_log.clear();

    theHold.Begin();
    theHold.Put(new LogRecord(&m_log, 'a'));
    theHold.Begin();
    theHold.Put(new LogRecord(&m_log, 'b'));
    // An inner Accept makes no step and its name is dropped; record b passes to the outer level,
    // which is still open.
    theHold.Accept("inner");
    EXPECT_TRUE(m_undo.steps.empty());
    theHold.Accept("Move");
    ASSERT_EQ(m_undo.steps.size(), 1u);
    EXPECT_EQ(m_undo.names[0], "Move");
    EXPECT_EQ(m_undo.steps[0]->NumRecords(), 2);
    // Ea before Eb also shows that the inner Accept ended nothing: had it done so, b would have
    // logged first.
    EXPECT_EQ(m_log, "Ea Eb "); // end-of-hold once per record

    m_log.clear();
    m_undo.steps[0]->Undo();
    m_undo.steps[0]->Redo();
    // Undo runs backwards through the records with isUndo 1, redo forwards in the order they were
    // put.
    EXPECT_EQ(m_log, "Rb1 Ra1 Da Db ");

    // A hold that received no record leaves no step, so the count stays at the one from above.
    theHold.Begin();
    theHold.Accept("Nothing");
    EXPECT_EQ(m_undo.steps.size(), 1u);
}

TEST_F(HoldTest, IsUndoConventionOfCancelAndRestore)
{
    theHold.Begin();
    theHold.Put(new LogRecord(&m_log, 'a'));
    theHold.Put(new LogRecord(&m_log, 'b'));
    theHold.Restore(); // a drag re-applying from the press state
    // Restore runs newest first with isUndo 0. No E or ~ token appears: the records stay held and
    // the level stays open, so a drag can restore repeatedly.
    EXPECT_EQ(m_log, "Rb0 Ra0 ");
    EXPECT_EQ(theHold.HoldLevel(), 1);

    m_log.clear();
    theHold.Begin();
    theHold.Put(new LogRecord(&m_log, 'c'));
    theHold.Cancel(); // only the inner level's record
    EXPECT_EQ(m_log, "Rc1 Ec ~c ");

    m_log.clear();
    theHold.Cancel();
    // Cancel makes three passes: restore newest first with isUndo 1, end-of-hold in put order,
    // then delete newest first.
    EXPECT_EQ(m_log, "Rb1 Ra1 Ea Eb ~b ~a ");
    EXPECT_TRUE(m_undo.steps.empty());
    EXPECT_FALSE(theHold.Holding());
}

TEST_F(HoldTest, SuspendAndDisabledUndoRecordNothing)
{
    theHold.Begin();
    // While suspended the level is still open but Holding is false, so Put deletes the record at
    // once, just as it does outside a hold.
    theHold.Suspend();
    EXPECT_FALSE(theHold.Holding());
    theHold.Put(new LogRecord(&m_log, 'a'));
    theHold.Resume();
    theHold.DisableUndo();
    theHold.Put(new LogRecord(&m_log, 'b'));
    theHold.EnableUndo();
    DWORD puts = theHold.GetGlobalPutCount();
    theHold.Put(new LogRecord(&m_log, 'c'));
    EXPECT_EQ(theHold.GetGlobalPutCount(), puts + 1);
    theHold.Accept("x");
    // a and b were deleted on arrival, before the Accept; c logs only its end-of-hold because the
    // step still owns it.
    EXPECT_EQ(m_log, "~a ~b Ec ");
    ASSERT_EQ(m_undo.steps.size(), 1u);
    EXPECT_EQ(m_undo.steps[0]->NumRecords(), 1);
}

TEST_F(HoldTest, RecordThrowingDuringReplayLeavesTheHoldRecording)
{
    theHold.Begin();
    theHold.Put(new ThrowingRecord);
    // The exception passes out of Restore to the caller, yet the restoring flag must be cleared on
    // the way. If it stayed set, the hold would go on believing it was in a replay.
    EXPECT_ANY_THROW(theHold.Restore());
    EXPECT_FALSE(theHold.Restoring());
    theHold.Put(new LogRecord(&m_log, 'a'));
    theHold.Accept("x");
    ASSERT_EQ(m_undo.steps.size(), 1u);
    // The record that threw stays held, and the one put after the failure joins it: 1 + 1 = 2.
    EXPECT_EQ(m_undo.steps[0]->NumRecords(), 2);

    EXPECT_ANY_THROW(m_undo.steps[0]->Undo());
    EXPECT_FALSE(theHold.Restoring());
    EXPECT_ANY_THROW(m_undo.steps[0]->Redo());
    EXPECT_FALSE(theHold.Redoing());
    // A failed undo and redo of a finished step must not disturb new recording either; the second
    // step holds just record b.
    theHold.Begin();
    theHold.Put(new LogRecord(&m_log, 'b'));
    theHold.Accept("y");
    ASSERT_EQ(m_undo.steps.size(), 2u);
    EXPECT_EQ(m_undo.steps[1]->NumRecords(), 1);
}

TEST_F(HoldTest, SuperHoldGroupsAcceptedHolds)
{
    theHold.SuperBegin();
    for (char id : {'a', 'b'}) {
        theHold.Begin();
        theHold.Put(new LogRecord(&m_log, id));
        // Inside a super hold even an outermost Accept only adds its records to the group, and the
        // name "part" is not used for a step.
        theHold.Accept("part");
    }
    EXPECT_TRUE(m_undo.steps.empty());
    theHold.SuperAccept("Align");
    ASSERT_EQ(m_undo.steps.size(), 1u);
    EXPECT_EQ(m_undo.names[0], "Align");
    EXPECT_EQ(m_undo.steps[0]->NumRecords(), 2);

    m_log.clear();
    theHold.SuperBegin();
    theHold.Begin();
    theHold.Put(new LogRecord(&m_log, 'c'));
    theHold.Accept("part");
    // Reaches back to a hold that was already accepted: c is restored with isUndo 1, ended and
    // deleted, and no second step appears.
    theHold.SuperCancel();
    EXPECT_EQ(m_log, "Rc1 Ec ~c ");
    EXPECT_EQ(m_undo.steps.size(), 1u);
}

// The node-deletion scenario: a node drops its object (which holds a
// controller) under a hold; undo brings the whole chain back, redo drops it
// again, and the chain is freed only when the undo step itself goes.
TEST_F(HoldTest, ReferenceRestoresAreReversible)
{
    // A running count over the nodes of earlier tests too, so only differences from this start
    // value mean something.
    int deletedBefore = Node::s_deleted;
    Node* node = new Node("node");
    node->Slots(1);
    node->SetAFlag(A_LOCK_TARGET);
    Node* object = new Node("object");
    object->Slots(1);
    Node* control = new Node("control");
    node->MakeRefByID(FOREVER, 0, object);
    object->MakeRefByID(FOREVER, 0, control);

    theHold.Begin();
    node->DeleteAllRefsFromMe();
    theHold.Accept("Delete");
    EXPECT_EQ(Node::s_deleted, deletedBefore); // kept alive by the record
    EXPECT_EQ(node->GetReference(0), nullptr);
    // Both directions of the link have to go: the node's slot is empty and the object no longer
    // lists the node as a dependent.
    EXPECT_FALSE(object->HasDependents());
    ASSERT_EQ(m_undo.steps.size(), 1u);

    m_undo.steps[0]->Undo();
    EXPECT_EQ(node->GetReference(0), object);
    EXPECT_EQ(object->GetDependent(0), node);
    // The object kept its own reference to the controller while the record held it, so restoring
    // one link brings back the whole chain.
    EXPECT_EQ(object->GetReference(0), control);

    m_undo.steps[0]->Redo();
    EXPECT_EQ(node->GetReference(0), nullptr);
    EXPECT_FALSE(object->HasDependents());

    m_undo.steps[0]->Undo();
    EXPECT_EQ(node->GetReference(0), object); // undo after redo compares equal to the start

    // The step must be in its redone state before it is trimmed. After an undo the node would
    // refer to the object again, and the object would not be freed with the step.
    m_undo.steps[0]->Redo();
    m_undo.steps.clear(); // the undo list trims the step
    // Two nodes go, the object and then its controller. The node itself is not among them; the
    // test frees it below.
    EXPECT_EQ(Node::s_deleted, deletedBefore + 2);
    node->DeleteThis();
}

TEST_F(HoldTest, CancelledReferenceToNewTargetFreesIt)
{
    int deletedBefore = Node::s_deleted;
    Node* maker = new Node("m");
    maker->Slots(1);
    maker->SetAFlag(A_LOCK_TARGET);

    theHold.Begin();
    // The target is created inside the hold and nothing else refers to it, so once Cancel takes
    // the reference back no one keeps it and it is deleted, for a count of one.
    maker->MakeRefByID(FOREVER, 0, new Node("fresh"));
    theHold.Cancel();
    EXPECT_EQ(maker->GetReference(0), nullptr);
    EXPECT_EQ(Node::s_deleted, deletedBefore + 1);
    maker->DeleteThis();
}

// Without a sink, the outermost Accept hands one step to the scene's undo
// manager; its undo and redo reach the records.
TEST_F(HoldTest, AcceptedStepGoesToTheUndoManager)
{
    theHold.SetStepSink(nullptr, nullptr);
    UndoManager* undo = getUndoMgr();
    ASSERT_NE(undo, nullptr);
    // The manager outlives single tests; emptying it makes the canUndo check below speak of this
    // test's step.
    undo->reset();

    theHold.Begin();
    theHold.Put(new LogRecord(&m_log, 'a'));
    theHold.Put(new LogRecord(&m_log, 'b'));
    theHold.Accept(10504);
    ASSERT_TRUE(undo->canUndo());
    // Drops the end-of-hold entries that Accept logged, so the next comparison sees the undo
    // alone.
    m_log.clear();
    undo->undo();
    EXPECT_EQ(m_log, "Rb1 Ra1 ");
    m_log.clear();
    undo->redo();
    EXPECT_EQ(m_log, "Da Db ");
    m_log.clear();
    undo->reset(); // the manager deletes the step and so its records
    EXPECT_EQ(m_log, "~b ~a ");
}

} // namespace
