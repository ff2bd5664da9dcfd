// Cloning the selection as a Shift-drag does: the first copies, the end
// through the Clone Options dialog (driven through the modal seam) or with
// a preset kind, cancelling, further copies in a transform mode, and the
// one undo step.
#include "SelectFixture.h"

#include <select/CloneNodes.h>
#include <select/SelectionClones.h>

#include <scene/NodeClone.h>
#include <scene/SceneStrings.h>

#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/CommandMode.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Selection::CloneOptions;
namespace Dlg = Selection::CloneOptionsDialog;

// The current mode as the clone operations see it: a move mode whose
// repeated step moves the selection by `step`.
class MoveModes : public seltest::RecordingModes {
  public:
    // Identifies itself as a move mode; its mouse, redraw, enter and exit parts do nothing.
    class FakeMove : public CommandMode {
      public:
        int Class() override { return MOVE_COMMAND; }
        int ID() override { return 1; }
        MouseCallBack* MouseProc(int*) override { return nullptr; }
        SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
        BOOL ChangeFG(CommandMode*) override { return FALSE; }
        void EnterMode() override {}
        void ExitMode() override {}
    };
    // With transform off there is no current mode at all, which is how a test reaches the dialog's
    // state outside a transform.
    CommandMode* ModeStackGetTop() override { return transform ? &mode : nullptr; }
    BOOL RepeatTransformStep() override
    {
        // Moves whatever is selected at the time of the call, and by a relative step. A new copy
        // must therefore already be the selection when the step is repeated, or the wrong nodes
        // would move.
        for (int i = 0; i < Selection::NodeSelGetCount(); ++i)
            Selection::NodeSelGetNode(i)->Move(0, Matrix3(), step, FALSE, TRUE, 0, FALSE);
        ++repeats;
        return TRUE;
    }

    FakeMove mode;
    bool transform = true;
    Point3 step{10.0f, 0.0f, 0.0f};
    int repeats = 0;
};

class SelectionClonesTest : public seltest::SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        InstallModeServices(&moves);
        // The dialog contains custom controls such as the spinner, whose window classes must be
        // registered before it can be created.
        InitCustomControls(GetModuleHandleA(nullptr));
        // The options are global and remember the last dialog, so a count of 3 or the instance
        // kind from one test would otherwise leak into the next.
        Selection::GetCloneOptions() = CloneOptions();
    }

    // Selecting can leave undo steps of its own, so the caught steps are dropped afterwards and
    // the tests count only what cloning adds.
    void Select(std::initializer_list<INode*> nodes)
    {
        Selection::ClearSelection(0, 1, 0);
        Tab<INode*> tab = TabOf(nodes);
        Selection::SelectNodes(tab, 0, 1, 0, 0);
        steps.clear();
        stepNames.clear();
    }

    static std::vector<std::string> SelectedNames()
    {
        std::vector<std::string> names;
        for (INode* node : Selected())
            names.push_back(node->GetNodeName());
        return names;
    }

    // Names come in child order. The tests index into that order, since copies are appended after
    // the originals.
    std::vector<std::string> RootChildren() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_root->NumberOfChildren(); ++i)
            names.push_back(m_root->GetChildNode(i)->GetNodeName());
        return names;
    }

    // The drag's start and end as the processor brackets them.
    void Begin()
    {
        // The hold opens before the first copies exist, so their creation is recorded in it and
        // undone together with everything that follows. The state object then carries the copies
        // over to EndWith.
        theHold.Begin();
        Selection::MakeSelectionClones(state, 1);
    }
    // The answer is queued first because the dialog opens and closes inside AcceptSelectionClones.
    // Cancelling closes the hold itself, which shows as a changed hold level; accepting again
    // would then close a hold that is no longer open. Only an unchanged level means the caller
    // still has to accept.
    void EndWith(const std::function<void(HWND)>& drive)
    {
        ModalAnswer answer;
        answer.drive = drive;
        Modal::QueueAnswer(answer);
        const int level = theHold.HoldLevel();
        Selection::AcceptSelectionClones(state);
        if (theHold.HoldLevel() == level)
            theHold.Accept(Cloning::kCloneUndoNameId);
    }

    // Sent rather than posted, so the dialog has handled the command by the time this returns.
    static void Click(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, id, 0); }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

    MoveModes moves;
    SelCloneState state;
};

TEST_F(SelectionClonesTest, ACameraBringsItsTargetAndTheCloneIsOneUndoStep)
{
    Node* target = NewTestNode("Camera01.Target");
    target->SetLookatTarget(TRUE);
    Node* camera = NewTestNode("Camera01");
    camera->ReplaceReference(NODE_REF_TM, new seltest::CloningLookat(target));
    Select({camera});

    Begin();
    // Only the camera's copy is selected, yet the root already has four children: two originals,
    // the camera's copy and the target's copy.
    EXPECT_EQ((std::vector<std::string>{"Camera02"}), SelectedNames());
    EXPECT_EQ(4, m_root->NumberOfChildren());
    EndWith([](HWND dialog) { Click(dialog, IDOK); });

    EXPECT_EQ((std::vector<std::string>{"Camera01.Target", "Camera01", "Camera02", "Camera02.Target"}), RootChildren());
    INode* copy = m_root->GetChildNode(2);
    // The cloned controller first aims at the original target, so this holds only if the
    // references were re-pointed to the copied target.
    EXPECT_EQ(m_root->GetChildNode(3), copy->GetTarget());
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ("ResID:10009", stepNames[0]);
    // Accepting empties the list, so the state can serve another drag.
    EXPECT_EQ(0, state.clones.Count());

    steps[0]->Undo();
    EXPECT_EQ((std::vector<std::string>{"Camera01.Target", "Camera01"}), RootChildren());
    EXPECT_EQ((std::vector<std::string>{"Camera01"}), SelectedNames());
    steps[0]->Redo();
    EXPECT_EQ(4, m_root->NumberOfChildren());
    EXPECT_EQ((std::vector<std::string>{"Camera02"}), SelectedNames());
}

TEST_F(SelectionClonesTest, AChildsCopyHangsUnderItsParentsCopy)
{
    Node* parent = NewTestNode("Arm01");
    Node* child = NewTestNode("Hand01", parent);
    Select({parent, child});

    Begin();
    ASSERT_EQ(2, state.clonesToSelect.Count());
    // The copies keep the order of the selection, so index 0 is the parent's copy and index 1 the
    // child's.
    EXPECT_EQ(state.clonesToSelect[0], state.clonesToSelect[1]->GetParentNode());
    EXPECT_EQ("Hand02", std::string(state.clonesToSelect[1]->GetNodeName()));
    // A preset kind finishes without a dialog, so the hold is accepted directly instead of through
    // EndWith.
    Selection::FinishSelectionClones(state, kCloneCopy);
    theHold.Accept(Cloning::kCloneUndoNameId);
    // The original parent keeps just its own child, and the root holds the two arms; a copy hung
    // on the wrong parent would change one of these counts.
    EXPECT_EQ(1, parent->NumberOfChildren());
    EXPECT_EQ(2, m_root->NumberOfChildren());
}

TEST_F(SelectionClonesTest, CancelRemovesTheCopiesAndLocksTheSelectionAgain)
{
    Node* box = NewTestNode("Box01");
    Select({box});
    Selection::NodeSelLock();

    Begin();
    // The lock is lifted for the drag, since the selection has to pass from the originals to the
    // copies. Cancel puts it back.
    EXPECT_FALSE(Selection::NodeSelIsLocked());
    EndWith([](HWND dialog) { Click(dialog, IDCANCEL); });

    EXPECT_EQ((std::vector<std::string>{"Box01"}), RootChildren());
    EXPECT_EQ((std::vector<std::string>{"Box01"}), SelectedNames());
    EXPECT_TRUE(Selection::NodeSelIsLocked());
    EXPECT_TRUE(steps.empty());
    // Begin raised the level to one and the cancel brought it back to zero, so no step was
    // accepted and no hold stays open.
    EXPECT_EQ(0, theHold.HoldLevel());
}

TEST_F(SelectionClonesTest, ThreeCopiesInAMoveStandOneStepApart)
{
    Node* box = NewTestNode("Box01");
    Select({box});

    Begin();
    // The drag moved the first copy one step.
    Selection::NodeSelGetNode(0)->Move(0, Matrix3(), moves.step, FALSE, TRUE, 0, FALSE);
    EndWith([](HWND dialog) {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, Dlg::kCopiesSpinner));
        // Set without notification, so the dialog has to take the count from the spinner when OK
        // is pressed. Each GetISpinner needs its ReleaseISpinner.
        spinner->SetValue(3, FALSE);
        ReleaseISpinner(spinner);
        Click(dialog, IDOK);
    });

    ASSERT_EQ(4, m_root->NumberOfChildren());
    // The drag put the first copy at 10. Each repeat adds 10 to a further copy, giving 20 and 30,
    // so three copies need only two repeats.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Point3(10.0f * i, 0.0f, 0.0f), m_root->GetChildNode(i)->GetNodeTM(0).GetTrans()) << i;
    EXPECT_EQ(2, moves.repeats);
    // Of the three copies only the last stays selected, ready for a further step.
    EXPECT_EQ((std::vector<std::string>{"Box04"}), SelectedNames());
    EXPECT_EQ(3, Selection::GetCloneOptions().copies);

    ASSERT_EQ(1u, steps.size());
    steps[0]->Undo();
    EXPECT_EQ((std::vector<std::string>{"Box01"}), RootChildren());
    steps[0]->Redo();
    EXPECT_EQ(4, m_root->NumberOfChildren());
}

TEST_F(SelectionClonesTest, TheDialogAsksForANameAndOffersOnlyWhatApplies)
{
    Node* box = NewTestNode("Box01");
    Select({box});
    moves.transform = false;

    Begin();
    // Discards questions asked earlier, so the transcript read at the end holds just the clone
    // dialog and its message box.
    Modal::TakeTranscript();
    // These start at the opposite of the expected results, so the checks fail if the dialog is
    // never driven.
    bool copiesEnabled = true;
    bool controllerEnabled = true;
    bool instanceEnabled = false;
    EndWith([&](HWND dialog) {
        copiesEnabled = Enabled(dialog, Dlg::kCopiesEdit);
        controllerEnabled = Enabled(dialog, Dlg::kControllerCopy);
        instanceEnabled = Enabled(dialog, Dlg::kInstance);
        char name[64] = {};
        GetDlgItemTextA(dialog, Dlg::kNameEdit, name, sizeof(name));
        EXPECT_STREQ("Box02", name);
        // An empty name is refused with a message; the dialog stays.
        Modal::QueueAnswer(IDOK);
        // The answer to the message box is already queued, because the box opens inside the next
        // click and would otherwise find none.
        SetDlgItemTextA(dialog, Dlg::kNameEdit, "");
        Click(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog));
        SetDlgItemTextA(dialog, Dlg::kNameEdit, "Crate");
        Click(dialog, Dlg::kInstance);
        // Click sends only the command and does not tick the radio button, so the checked state is
        // set by hand before OK.
        CheckRadioButton(dialog, Dlg::kCopy, Dlg::kReference, Dlg::kInstance);
        Click(dialog, IDOK);
    });

    EXPECT_FALSE(copiesEnabled);     // not a transform mode
    EXPECT_FALSE(controllerEnabled); // no copy has a copied parent
    EXPECT_TRUE(instanceEnabled);
    std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(2u, asked.size());
    // Entry 0 is the clone dialog itself; entry 1 is the refusal of the empty name.
    EXPECT_EQ(ModalKind::MessageBox, asked[1].kind);
    EXPECT_EQ(asked[1].caption, std::wstring(L"Clone Options"));
    EXPECT_EQ((std::vector<std::string>{"Box01", "Crate"}), RootChildren());
    // An instance shares the object.
    EXPECT_EQ(box->GetObjectRef(), m_root->GetChildNode(1)->GetObjectRef());
    EXPECT_EQ(1, Selection::GetCloneOptions().objectKind);
}

} // namespace
