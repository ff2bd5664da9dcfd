// The node selection: the lock, the undo records, the announcements, the
// status summary and the redraw handler.
#include <select/tests/SelectFixture.h>

#include <select/SelectServicesImpl.h>

#include <orvane/AppServices.h>

#include <lexari/ResourceManager.h>

namespace {

using seltest::SelectFixture;

// Drives the Selection functions on a few nodes and checks return values, selected bits,
// dependents, undo records and what the fixture's recorders for shell, status and modes saw.
// RecordsOf runs a change and gives the number of records it left; the step can then be undone and
// redone through steps. The watcher hears what the selection passes to its dependents and is
// cleared before a part is measured. The tests work on one shared selection and its lock, so
// earlier calls shape what later ones meet.
class NodeSelectionTest : public SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        a = NewTestNode("A");
        b = NewTestNode("B");
        c = NewTestNode("C");
    }

    // Reads the link from the node's side, so a reference that the selection left behind or never
    // made shows up even when its own table looks right.
    static bool HasSelectionDependent(Node* node)
    {
        for (int i = 0; i < node->NumDependents(); ++i) {
            if (node->GetDependent(i) == Selection::GetSelectionSet())
                return true;
        }
        return false;
    }

    Node* a = nullptr;
    Node* b = nullptr;
    Node* c = nullptr;
};

// Select B, deselect A or clear, on a selection holding A, locked or not,
// with or without ignoreLock.
TEST_F(NodeSelectionTest, ChangesAnswerTheLockAndLeaveOneRecord)
{
    enum Op { kSelect, kDeselect, kClear };
    struct Case {
        Op op;
        bool locked;
        int ignoreLock;
        int result;
        int selectedAfter;
        bool lockedAfter;
        int records;
    };
    // A is selected before each case. Under the lock without ignoreLock the call answers 0 and
    // leaves no record. With ignoreLock, selecting B gives two nodes and keeps the lock, while
    // deselecting A or clearing empties the selection, and that also releases the lock:
    // selectedAfter 0 goes with lockedAfter false.
    const Case cases[] = {
        {kSelect, false, 0, 1, 2, false, 1},   {kSelect, false, 1, 1, 2, false, 1},
        {kSelect, true, 0, 0, 1, true, 0},     {kSelect, true, 1, 1, 2, true, 1},
        {kDeselect, false, 0, 1, 0, false, 1}, {kDeselect, false, 1, 1, 0, false, 1},
        {kDeselect, true, 0, 0, 1, true, 0},   {kDeselect, true, 1, 1, 0, false, 1},
        {kClear, false, 0, 1, 0, false, 1},    {kClear, false, 1, 1, 0, false, 1},
        {kClear, true, 0, 0, 1, true, 0},      {kClear, true, 1, 1, 0, false, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "op " << k.op << " locked " << k.locked << " ignore " << k.ignoreLock);
        // Ignores the lock, as the case before may have left it on; emptying the selection also
        // releases it, so each case starts from A alone and unlocked.
        Selection::ClearSelection(0, 1, 0);
        Selection::SelectNode(a, 0, 1, 0);
        if (k.locked)
            Selection::NodeSelLock();
        int result = -1;
        const int records = RecordsOf([&] {
            if (k.op == kSelect)
                result = Selection::SelectNode(b, 0, k.ignoreLock, 0);
            else if (k.op == kDeselect)
                result = Selection::DeselectNode(a, 0, k.ignoreLock, 0);
            else
                result = Selection::ClearSelection(0, k.ignoreLock, 0);
        });
        EXPECT_EQ(k.result, result);
        EXPECT_EQ(k.selectedAfter, Selection::NodeSelGetCount());
        EXPECT_EQ(k.lockedAfter, Selection::NodeSelIsLocked());
        EXPECT_EQ(k.records, records);
        EXPECT_EQ(Selection::NodeSelGetCount() > 0 && Selection::IsNodeInSelection(a), a->IsSelectedNode() != 0);
        EXPECT_EQ(Selection::IsNodeInSelection(b), b->IsSelectedNode() != 0);
        // The selection is a dependent of exactly the nodes it holds.
        EXPECT_EQ(Selection::IsNodeInSelection(a), HasSelectionDependent(a));
        EXPECT_EQ(Selection::IsNodeInSelection(b), HasSelectionDependent(b));
    }
}

TEST_F(NodeSelectionTest, UndoAndRedoRestoreExactlyWhatEachCallRecorded)
{
    Selection::SelectNode(a, 0, 0, 0);
    // Selecting A and B adds only B: undo takes only B away.
    Tab<INode*> both = TabOf({a, b});
    RecordsOf([&] { Selection::SelectNodes(both, 0, 0, 0, 1); });
    steps.back()->Undo();
    EXPECT_EQ(std::vector<INode*>({a}), Selected());
    steps.back()->Redo();
    EXPECT_EQ(std::vector<INode*>({a, b}), Selected());

    // Undoing a deselect reselects the whole table passed, C included,
    // though C was never selected.
    Tab<INode*> deselect = TabOf({b, c});
    RecordsOf([&] { Selection::DeselectNodes(deselect, 0, 0, 0, 1); });
    EXPECT_EQ(std::vector<INode*>({a}), Selected());
    // Read before the undo to show that putting back two nodes invalidates the viewports once, not
    // once per node.
    const int invalidations = modes.viewportInvalidations;
    steps.back()->Undo();
    EXPECT_EQ(std::vector<INode*>({a, b, c}), Selected());
    EXPECT_EQ(invalidations + 1, modes.viewportInvalidations);

    // Undoing a clear brings the whole selection back in its order.
    RecordsOf([&] { Selection::ClearSelection(0, 0, 1); });
    steps.back()->Undo();
    EXPECT_EQ(std::vector<INode*>({a, b, c}), Selected());
}

TEST_F(NodeSelectionTest, RecordDescriptionNamesTheKindAndAtMostSixAddresses)
{
    std::vector<Node*> nodes;
    Tab<INode*> tab;
    // Eight nodes are more than the description lists, so the cut at six addresses shows while n
    // still gives the full 8.
    for (int i = 0; i < 8; ++i) {
        nodes.push_back(NewTestNode("N"));
        INode* node = nodes.back();
        tab.Append(1, &node);
    }
    CStr text;
    SelectRestore(tab, 1).Description(text);
    char expected[256];
    std::snprintf(expected, sizeof(expected), "Select Restore(REMOVE) n=8, addr[0] = %llX",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(tab[0])));
    std::string line = text.data();
    EXPECT_EQ(0u, line.find(expected));
    EXPECT_EQ(1 + 5, std::count(line.begin(), line.end(), ',')); // after "n=8" and five more

    Tab<INode*> one = TabOf({a});
    SelectRestore(one, 0).Description(text);
    EXPECT_EQ(0u, std::string(text.data()).find("Select Restore(ADD) n=1, addr[0] = "));
}

TEST_F(NodeSelectionTest, BatchWithTheNotifySwitchOffAnnouncesOnce)
{
    watcher->Clear();
    // Calls made while the switch is off change the selection but send nothing; the one message
    // and the one hook call come from selecting C after it is on again.
    Selection::SetSelectionNotify(FALSE);
    Selection::SelectNode(a, 0, 0, 0);
    Selection::SelectNode(b, 0, 0, 0);
    Selection::SetSelectionNotify(TRUE);
    Selection::SelectNode(c, 0, 0, 0);
    EXPECT_EQ(1, SelectionMessages());
    EXPECT_EQ(1, shell.hookCalls);

    // Selecting nodes already selected records nothing but still announces.
    watcher->Clear();
    const int records = RecordsOf([&] { Selection::SelectNode(a, 0, 0, 0); });
    EXPECT_EQ(0, records);
    EXPECT_EQ(1, SelectionMessages());
}

// What a selected node tells the selection reaches the selection's
// dependents as: a change of the selection is the plain change message, a
// change of a selected node is 262, its selected bit alone nothing, its
// new name a change of the selection whatever the part.
TEST_F(NodeSelectionTest, DependentsHearAChangedSelectionApartFromAChangedNode)
{
    Selection::SelectNode(a, 0, 0, 0);
    const PartID kNamePart = static_cast<PartID>(REFMSG_NODE_NAMECHANGE);
    struct Case {
        RefMessage fromNode;
        PartID part;
        std::vector<RefMessage> heard;
        int line;
    };
    // The third and fourth rows differ only in the part and expect the same message, so the
    // translation must go by the message. An empty list means that the selection keeps the message
    // to itself. The line number names the failing row in the trace.
    const Case cases[] = {
        {REFMSG_CHANGE, PART_ALL, {REFMSG_SEL_SET_CHANGED}, __LINE__},
        {REFMSG_TARGET_SELECTIONCHANGE, PART_ALL, {}, __LINE__},
        {REFMSG_NODE_NAMECHANGE, kNamePart, {REFMSG_CHANGE}, __LINE__},
        {REFMSG_NODE_NAMECHANGE, PART_ALL, {REFMSG_CHANGE}, __LINE__},                // a rename's part
        {REFMSG_NAME_COLOR_REFRESH, PART_ALL, {REFMSG_NAME_COLOR_REFRESH}, __LINE__}, // passed on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        watcher->Clear();
        a->NotifyDependents(FOREVER, c.part, c.fromNode);
        EXPECT_EQ(c.heard, watcher->messages);
    }

    watcher->Clear();
    Selection::ClearSelection(0, 0, 0);
    EXPECT_EQ(std::vector<RefMessage>{REFMSG_CHANGE}, watcher->messages) << "Select None";
}

TEST_F(NodeSelectionTest, LockGreysTheMenuUntilTheSelectionEmpties)
{
    Selection::NodeSelLock(); // an empty selection cannot be locked
    EXPECT_FALSE(Selection::NodeSelIsLocked());

    Selection::SelectNode(a, 0, 0, 0);
    Selection::NodeSelLock();
    // Locks are counted: this makes 2, and the single unlock below leaves 1.
    Selection::NodeSelLock();
    EXPECT_TRUE(shell.lockGreyed);
    Selection::NodeSelUnlock(); // from 2: still locked, nothing else happens
    EXPECT_TRUE(Selection::NodeSelIsLocked());
    EXPECT_TRUE(shell.lockGreyed);

    status.buttonChecks.clear();
    // The lock still stands, so ignoreLock is 1. Emptying the selection then drops the lock at
    // whatever count, ends the greying of the menu and unchecks the status button.
    Selection::DeselectNode(a, 0, 1, 0);
    EXPECT_FALSE(Selection::NodeSelIsLocked());
    EXPECT_FALSE(shell.lockGreyed);
    ASSERT_FALSE(status.buttonChecks.empty());
    EXPECT_EQ(std::make_pair(59231, FALSE), status.buttonChecks.back());

    // Were the count to go to -1 here, the lock and unlock below would pass through 0 and end at
    // -1 instead of going to 1 and back to 0.
    Selection::NodeSelUnlock(); // unlocked: the count stays at 0
    Selection::SelectNode(a, 0, 0, 0);
    Selection::NodeSelLock();
    Selection::NodeSelUnlock();
    EXPECT_FALSE(Selection::NodeSelIsLocked());
}

TEST_F(NodeSelectionTest, DeletingTheLastSelectedNodeUnlocksAndForgetsIt)
{
    Selection::SelectNode(a, 0, 0, 0);
    Selection::NodeSelLock();
    // The pointer a must not be used past this line. The lock has to go with the node, since an
    // empty selection cannot be locked.
    a->RemoveNode(0, TRUE); // outside a hold the node is freed at once
    EXPECT_EQ(0, Selection::NodeSelGetCount());
    EXPECT_FALSE(Selection::NodeSelIsLocked());
    EXPECT_FALSE(shell.lockGreyed);
}

TEST_F(NodeSelectionTest, IndexOutsideTheTableIsReportedAndAnswersNull)
{
    static int s_reports = 0;
    // Takes the reports so that the two bad indexes can be counted; the valid index 0 adds none,
    // so the total is 2. The former hook is put back before the count is checked.
    AssertHook previous = SetAssertHook([](int, const char*) { ++s_reports; });
    Selection::SelectNode(a, 0, 0, 0);
    EXPECT_EQ(nullptr, Selection::NodeSelGetNode(1));
    EXPECT_EQ(nullptr, Selection::NodeSelGetNode(-1));
    EXPECT_EQ(a, Selection::NodeSelGetNode(0));
    SetAssertHook(previous);
    EXPECT_EQ(2, s_reports);
}

TEST_F(NodeSelectionTest, PromptCountsACameraWithItsTargetOnce)
{
    Node* target = NewTestNode("Camera.Target");
    target->SetLookatTarget(TRUE);
    Node* camera = NewTestNode("Camera", nullptr, false);
    camera->ReplaceReference(NODE_REF_OBJECT, new seltest::TestCameraObject);
    // Links the camera to its target. With both selected the selection holds two nodes and the
    // prompt counts 1; adding A makes three nodes and a count of 2.
    camera->ReplaceReference(NODE_REF_TM, new scenetest::LookatControl(target));

    Selection::UpdateSelectionPrompt();
    EXPECT_EQ(getResMgr()->getString(20670), status.selectionText);

    Tab<INode*> pair = TabOf({camera, target});
    Selection::SelectNodes(pair, 0, 0, 0, 1);
    Selection::UpdateSelectionPrompt();
    EXPECT_EQ("1 Camera Selected", status.selectionText);

    // A geometry node beside them makes the selection mixed.
    Selection::SelectNode(a, 0, 0, 0);
    Selection::UpdateSelectionPrompt();
    EXPECT_EQ("2 Objects Selected", status.selectionText);
}

TEST_F(NodeSelectionTest, WorldBoxAndCentreCoverTheSelectedObjects)
{
    Node* left = NewTestNode("left", nullptr, false);
    Node* right = NewTestNode("right", nullptr, false);
    for (Node* node : {left, right})
        node->ReplaceReference(NODE_REF_OBJECT, new seltest::PlacedBoxObject);
    Matrix3 tm;
    // Moves only the right node, leaving the left one at the origin. Each box reaches 1 to either
    // side along x, so together they span -1 to 11, and the centre is (-1 + 11) / 2 = 5.
    tm.SetTrans(Point3(10.0f, 0.0f, 0.0f));
    right->SetWorldTransform(0, tm);

    Box3 box;
    EXPECT_EQ(0, Selection::GetSelectionWorldBox(0, box));
    EXPECT_TRUE(box.IsEmpty());
    Tab<INode*> both = TabOf({left, right});
    Selection::SelectNodes(both, 0, 0, 0, 1);
    EXPECT_EQ(2, Selection::GetSelectionWorldBox(0, box));
    EXPECT_FLOAT_EQ(-1.0f, box.pmin.x);
    EXPECT_FLOAT_EQ(11.0f, box.pmax.x);
    Point3 centre;
    Selection::GetSelectionCenter(0, nullptr, centre, 1);
    EXPECT_FLOAT_EQ(5.0f, centre.x);
}

// Takes the scene's place in the redraw handler test. Just UpdateSelected keeps anything, the time
// it was given; the other calls answer 0. The start value -1 tells an untouched scene from one
// updated at 160.
class FakeScene : public SceneEnumerator {
  public:
    int EnumTree(ITreeEnumProc*) override { return 0; }
    void UpdateSelected(TimeValue t) override { updatedAt = t; }
    int UpdateAnimated(TimeValue) override { return 0; }
    int NotifyObjectAtTime(TimeValue, ReferenceTarget*) override { return 0; }
    TimeValue updatedAt = -1;
};

TEST_F(NodeSelectionTest, ChangeFlagIsTheRedrawHandlerOfTheSelectedForeground)
{
    SelectServicesImpl services;
    SceneRedrawHandler* handler = services.GetNodeSelectionRedrawHandler();
    ASSERT_NE(nullptr, handler);
    // Valid means that nothing has changed since the last validation. Selecting a node makes the
    // handler invalid, and so does NodeSelClearFlags; HandlerValidate makes it valid again.
    EXPECT_TRUE(handler->HandlerIsValid());
    Selection::SelectNode(a, 0, 0, 0);
    EXPECT_FALSE(handler->HandlerIsValid());
    handler->HandlerValidate();
    EXPECT_TRUE(handler->HandlerIsValid());
    services.NodeSelClearFlags();
    EXPECT_FALSE(handler->HandlerIsValid());

    FakeScene scene;
    handler->HandlerSelectForeground(160, &scene);
    EXPECT_EQ(160, scene.updatedAt);
}

TEST_F(NodeSelectionTest, SecondSelectionStaysEmptyAndBothAreMadeAfresh)
{
    Selection::SelectNode(a, 0, 0, 0);
    NodeSelection* second = Selection::GetSecondSelectionSet();
    EXPECT_NE(Selection::GetSelectionSet(), second);
    EXPECT_EQ(0, second->NumRefs());

    // The watcher goes before the selection it listens to is destroyed.
    watcher.reset();
    Selection::DestroySelectionSets();
    EXPECT_FALSE(HasSelectionDependent(a)); // the deleted selection let go of A
    // Calls after the destroy need no setup of their own: a new, empty selection is there when
    // asked for.
    EXPECT_EQ(0, Selection::NodeSelGetCount());
    CStr name;
    Selection::GetSelectionSet()->GetClassName(name);
    EXPECT_STREQ("NodeSelection", name.data());
}

} // namespace
