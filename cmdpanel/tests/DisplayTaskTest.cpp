// The Display task with real windows over a small scene of real nodes: the
// three-state boxes summarize the selection, a click follows the summary,
// the buttons run their commands, an empty selection disables the boxes
// and keeps their states, and a reset puts the display colour defaults
// back as undo objects.
#include "DisplayFixture.h"

#include <cmdpanel/intern/CmdPanelServicesImpl.h>
#include <cmdpanel/intern/DisplayTask.h>

#include <scene/Scene.h>

#include <orvane/controls/CustCtrl.h>
#include <revoka/UndoManager.h>

#include <functional>

namespace displaytest {
namespace {

using namespace display_ids;

// The real command panel set, with the Display task of the test in place
// of the frame's.
class TaskPanel : public CmdPanelServicesImpl {
  public:
    void UpdateDisplayTaskControls() override
    {
        // The pointer is null while the task is being built and again while it is torn down, and a
        // request to update in those phases is ignored.
        if (task)
            task->UpdateControls();
    }
    DisplayTask* task = nullptr;
};

class DisplayTaskTest : public DisplayFixture {
  protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // Takes the place of the counting panel that the base SetUp installed. TearDown puts that
        // one back, so the base can then remove its own services as usual.
        InstallCmdPanelServices(&m_taskPanel);
        // The custom control classes must be registered before the task creates pages that use
        // them.
        InitCustomControls(GetModuleHandleA(nullptr));
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 240, 900, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        m_task = new DisplayTask(m_parent);
        m_taskPanel.task = m_task;
        m_task->TaskMove(0, 0, 240, 900);
        a = NewNode("a");
        b = NewNode("b");
        c = NewNode("c");
    }

    void TearDown() override
    {
        // Cleared before the delete, so an update requested while the task goes away cannot reach
        // a half-destroyed object. The parent window goes after the task that lives in it.
        m_taskPanel.task = nullptr;
        delete m_task;
        DestroyWindow(m_parent);
        InstallCmdPanelServices(&panel);
        DisplayFixture::TearDown();
    }

    // The page is looked up on every call, because the task can rebuild its pages and a stored
    // window handle would go stale.
    int State(int id) { return static_cast<int>(IsDlgButtonChecked(m_task->PageOfControl(id), id)); }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(m_task->PageOfControl(id), id)) != FALSE; }
    // Sends only the notification and does not change the button's check as a mouse click could.
    // The task has to work from the state the control shows at that moment.
    void Click(int id) { m_task->SendCommand(id, BN_CLICKED, nullptr); }

    TaskPanel m_taskPanel;
    HWND m_parent = nullptr;
    DisplayTask* m_task = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    Node* c = nullptr;
};

TEST_F(DisplayTaskTest, TheBoxesSummarizeTheSelectionWithTwoOfThemInverted)
{
    struct Row {
        const char* name;
        int box;
        std::function<void(Node*, BOOL)> set;
        BOOL first;
        BOOL second;
        int expected;
    };
    const auto setBox = [](Node* n, BOOL on) { n->SetDisplayAsBox(on); };
    const auto setAllEdges = [](Node* n, BOOL on) { n->SetAllEdges(on); };
    // The flag means not grey, the reverse of the box: with the flag set on both nodes the box is
    // unchecked, and with it clear on both the box is checked.
    const auto setNotGray = [](Node* n, BOOL on) {
        n->m_flags = on ? (n->m_flags | NODE_DISPLAY_FLAG19) : (n->m_flags & ~NODE_DISPLAY_FLAG19);
    };
    const Row rows[] = {
        {"box: all", kDisplayAsBox, setBox, TRUE, TRUE, BST_CHECKED},
        {"box: none", kDisplayAsBox, setBox, FALSE, FALSE, BST_UNCHECKED},
        {"box: mixed", kDisplayAsBox, setBox, TRUE, FALSE, BST_INDETERMINATE},
        {"edges only: all have all edges", kEdgesOnly, setAllEdges, TRUE, TRUE, BST_UNCHECKED},
        {"edges only: none has", kEdgesOnly, setAllEdges, FALSE, FALSE, BST_CHECKED},
        {"edges only: mixed", kEdgesOnly, setAllEdges, FALSE, TRUE, BST_INDETERMINATE},
        {"frozen in grey: all not grey", kFrozenInGray, setNotGray, TRUE, TRUE, BST_UNCHECKED},
        {"frozen in grey: none", kFrozenInGray, setNotGray, FALSE, FALSE, BST_CHECKED},
    };
    Select({a, b});
    for (const Row& row : rows) {
        row.set(a, row.first);
        row.set(b, row.second);
        // If c were counted, the row with no boxed node would come out indeterminate instead of
        // unchecked.
        c->SetDisplayAsBox(TRUE); // unselected: never counted
        // The rows change the nodes directly, without telling the panel, so the boxes have to be
        // brought up to date by hand.
        m_task->UpdateControls();
        EXPECT_EQ(row.expected, State(row.box)) << row.name;
    }
}

TEST_F(DisplayTaskTest, AClickFollowsTheSummary)
{
    struct Row {
        const char* name;
        std::function<void()> before;
        int box;
        std::function<bool(Node*)> after;
    };
    // A mixed state does not always resolve the same way: the box display goes on for both nodes,
    // while the trajectory goes off. The last two rows cover a pair of flags that depend on each
    // other, where replacing the object by its link needs the link to be displayed.
    const Row rows[] = {
        {"indeterminate box turns box on for all", [&] { a->SetDisplayAsBox(TRUE); }, kDisplayAsBox,
         [](Node* n) { return n->GetDisplayAsBox() != FALSE; }},
        {"indeterminate trajectory turns it off for all", [&] { a->m_flags |= NODE_TRAJECTORY_DISPLAY; }, kTrajectory,
         [](Node* n) { return (n->m_flags & (NODE_TRAJECTORY_DISPLAY | NODE_TRAJECTORY_MOTION)) == 0; }},
        {"display links off clears link replaces",
         [&] {
             for (Node* n : {a, b})
                 n->m_flags |= NODE_DISPLAY_LINKS | NODE_LINK_REPLACES_OBJECT;
         },
         kDisplayLinks, [](Node* n) { return (n->m_flags & (NODE_DISPLAY_LINKS | NODE_LINK_REPLACES_OBJECT)) == 0; }},
        {"link replaces on sets display links", [] {}, kLinkReplaces,
         [](Node* n) {
             const DWORD both = NODE_DISPLAY_LINKS | NODE_LINK_REPLACES_OBJECT;
             return (n->m_flags & both) == both;
         }},
    };
    Select({a, b});
    for (const Row& row : rows) {
        // Clears what the previous row left behind. The first row, for example, ends with both
        // nodes in box mode.
        for (Node* n : {a, b})
            n->m_flags &= ~(NODE_BOX_MODE | NODE_TRAJECTORY_DISPLAY | NODE_TRAJECTORY_MOTION | NODE_DISPLAY_LINKS |
                            NODE_LINK_REPLACES_OBJECT);
        row.before();
        // The click acts on the summary shown, so the boxes must match the nodes first. With only
        // a boxed, this makes the box indeterminate, and the click then turns it on for a and b.
        m_task->UpdateControls();
        Click(row.box);
        EXPECT_TRUE(row.after(a) && row.after(b)) << row.name;
        EXPECT_FALSE(c->GetDisplayAsBox() || (c->m_flags & NODE_DISPLAY_LINKS)) << row.name;
    }
}

TEST_F(DisplayTaskTest, TheButtonsRunTheirCommandsOnTheSelection)
{
    Select({a});
    Click(kHideSelected);
    EXPECT_TRUE(Hidden(a));
    EXPECT_FALSE(Hidden(b));
    Click(kUnhideAll);
    EXPECT_FALSE(Hidden(a));

    Select({b});
    Click(kFreezeUnselected);
    EXPECT_TRUE(Frozen(c));
    EXPECT_FALSE(Frozen(b));

    EXPECT_FALSE(GetHideFrozenObjects());
    Click(kHideFrozen);
    EXPECT_TRUE(GetHideFrozenObjects());
    EXPECT_EQ(BST_CHECKED, State(kHideFrozen));
    // The second click shows that the button toggles, and it leaves the setting off, as the test
    // found it.
    Click(kHideFrozen);
    EXPECT_FALSE(GetHideFrozenObjects());
}

TEST_F(DisplayTaskTest, WithNothingSelectedTheBoxesAreDisabledAndKeepTheirStates)
{
    a->SetDisplayAsBox(TRUE);
    Select({a});
    m_task->TaskShow();
    EXPECT_EQ(BST_CHECKED, State(kDisplayAsBox));
    EXPECT_TRUE(Enabled(kDisplayAsBox));
    EXPECT_TRUE(Enabled(kHideSelected));
    EXPECT_TRUE(Enabled(kTrajectory));

    // Clearing the bit directly sends no notification, so the refresh has to be asked for. It
    // takes effect because TaskShow has made the task active.
    AsBaseNode(a)->ClearNodeSelectedBit();
    m_task->RefreshIfActive();
    // The check still comes from a, although nothing is selected any more: the boxes are greyed
    // and not recomputed.
    EXPECT_EQ(BST_CHECKED, State(kDisplayAsBox));
    for (int id : {kDisplayAsBox, kTrajectory, kLinkReplaces, kHideSelected, kFreezeSelected})
        EXPECT_FALSE(Enabled(id)) << id;
    // With nothing selected every node is unselected, so this button still has work to do.
    EXPECT_TRUE(Enabled(kHideUnselected));
    m_task->TaskHide();
    EXPECT_FALSE(m_task->IsActive());
}

// A control's page is the page that holds it now: after the task builds its
// pages anew, the boxes are found and summarized on the new pages.
TEST_F(DisplayTaskTest, ControlsAreFoundOnThePagesTheTaskHoldsNow)
{
    const HWND before = m_task->PageOfControl(kDisplayAsBox);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before, m_task->PageOfControl(kDisplayAsBox));
    // An id that no page holds gives a null page instead of some default one.
    EXPECT_EQ(nullptr, m_task->PageOfControl(-7));

    m_task->TaskRefresh();
    const HWND after = m_task->PageOfControl(kDisplayAsBox);
    ASSERT_NE(after, nullptr);
    // Windows may reuse the handle value of a destroyed window, so comparing with the old handle
    // would prove nothing. The test looks for the page among those the task holds now.
    bool held = false;
    for (int i = 0; i < kPageCount; ++i)
        held = held || m_task->Page(i) == after;
    EXPECT_TRUE(held);
    EXPECT_NE(nullptr, GetDlgItem(after, kDisplayAsBox));

    Select({a});
    a->SetDisplayAsBox(TRUE);
    m_task->UpdateControls();
    EXPECT_EQ(BST_CHECKED, State(kDisplayAsBox));
}

TEST_F(DisplayTaskTest, AResetPutsOneUndoObjectPerChangedColourBit)
{
    UndoManager* undo = getUndoMgr();
    // The undo manager is shared beyond this test, so it is emptied first; otherwise the counts
    // below could include older entries.
    undo->reset();
    m_scene.displayWord = 1; // wireframe in material colour, shaded in object colour
    m_task->TaskReset();
    // Bit 0 puts the wireframe in material colour and bit 1 the shaded view. The reset goes from 1
    // to 0 for the wireframe and then from 0 to 2 for the shaded view, with one undo object for
    // each change.
    EXPECT_EQ(2, m_scene.displayWord & 3);
    m_task->UpdateControls();
    EXPECT_EQ(BST_CHECKED, State(kWireObject));
    EXPECT_EQ(BST_CHECKED, State(kShadedMaterial));

    // The objects come back in reverse order: the word goes from 2 to 0 and then to 1, and the
    // manager is empty. Redo then replays the wireframe change first, from 1 to 0.
    EXPECT_EQ(1, undo->undo());
    EXPECT_EQ(0, m_scene.displayWord & 3); // shaded back to object colour
    EXPECT_EQ(1, undo->undo());
    EXPECT_EQ(1, m_scene.displayWord & 3);
    EXPECT_EQ(0, undo->canUndo());
    EXPECT_EQ(1, undo->redo());
    EXPECT_EQ(0, m_scene.displayWord & 3);

    // The word is already at its defaults, so a reset changes no bit and must put no undo object.
    m_scene.displayWord = 2;
    undo->reset();
    m_task->TaskReset();
    EXPECT_EQ(0, undo->canUndo());
    undo->reset();
}

TEST_F(DisplayTaskTest, TheColourRadioButtonsSetTheSceneBits)
{
    // Each button changes its own bit and leaves the other: wireframe in material colour takes 2
    // to 3, and shaded in object colour then takes 3 to 1.
    m_scene.displayWord = 2;
    Click(kWireMaterial);
    EXPECT_EQ(3, m_scene.displayWord & 3);
    Click(kShadedObject);
    EXPECT_EQ(1, m_scene.displayWord & 3);
    EXPECT_EQ(BST_CHECKED, State(kShadedObject));
    EXPECT_EQ(BST_UNCHECKED, State(kShadedMaterial));
    getUndoMgr()->reset();
}

TEST_F(DisplayTaskTest, TheCategoryControlsSetTheSceneBits)
{
    // Click sends only the notification, so the check is set by hand first; the handler reads it
    // from the box to decide between hiding and showing.
    CheckDlgButton(m_task->PageOfControl(kCameras), kCameras, BST_CHECKED);
    Click(kCameras);
    EXPECT_EQ(0x8, m_scene.GetHideByCategoryFlags());
    Click(kCategoryAll);
    EXPECT_EQ(0xffff, m_scene.GetHideByCategoryFlags()); // the kinds without a box too
    EXPECT_EQ(BST_CHECKED, State(kHelpers));
    Click(kCategoryInvert);
    // Inverting flips the whole word and not just the low 16 bits. 0xffff becomes a value with the
    // low half clear and the high half set, so the category boxes show unchecked while the word is
    // not 0.
    EXPECT_EQ(~0xffff, m_scene.GetHideByCategoryFlags());
    EXPECT_EQ(BST_UNCHECKED, State(kGeometry));
    Click(kCategoryNone);
    EXPECT_EQ(0, m_scene.GetHideByCategoryFlags());
    // One step for each of the four clicks, since each gave the bits a new value: 0x8, 0xffff, its
    // complement, and 0.
    EXPECT_EQ(4u, steps.size());
}

} // namespace
} // namespace displaytest
