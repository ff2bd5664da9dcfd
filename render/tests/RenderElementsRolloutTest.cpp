// The render dialog's elements page, driven with the messages its controls
// send: mixed selections, deleting several rows, typed names, the scene's
// changed mark, the workspace browse and what the manager keeps across a
// close.
#include "SessionFixture.h"

#include <render/RenderDialogWindow.h>
#include <render/RenderElementMgr.h>
#include <render/intern/ElementsRollout.h>
#include <render/intern/RenderDialogIds.h>
#include <render/testing/EnvironmentFakes.h>

#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Rollup.h>
#include <orvane/controls/UIServices.h>
#include <orvane/services/SceneState.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts a manager with the elements A, B and C into the production settings and a renderer into
// each mode's slot, so that a test only has to open the dialog. The settings get plain pointers,
// which the destructor takes back.
class ElementsRolloutTest : public sessiontest::SessionTest {
  protected:
    ElementsRolloutTest()
    {
        InitCustomControls(GetModuleHandleA(nullptr));
        // The dialog offers the elements page only for a renderer that fills elements, so without
        // this OpenPage returns null.
        Renderer().answerElementsInterface = true;
        for (int mode = 0; mode < kRenderModeCount; ++mode) {
            m_renderers[mode] = TestRendererCreate();
            GetRenderDialog().SetRendererSlot(mode, m_renderers[mode]);
        }
        GetRenderDialog().GetSettings(kRenderModeProduction).SetElementManager(m_manager.get());
        for (const char* name : {"A", "B", "C"}) {
            // The fixture keeps these pointers for checking only; the elements live through the
            // manager's references and may be gone once it drops them.
            m_elements.push_back(new rendertest::FakeElement(name));
            m_manager->AddRenderElement(m_elements.back());
        }
        // B is the one disabled element, so selecting A and B gives a mixed Enable state.
        m_elements[1]->enabled = FALSE;
    }
    ~ElementsRolloutTest() override
    {
        // The order matters: an open page still works with the manager and the renderers, so the
        // dialog is closed first, then the pointers are taken out of the settings and slots, and
        // the renderers are deleted last. The window is checked because a test may have closed it
        // or never opened it.
        if (GetRenderDialogWindow())
            Click(GetRenderDialogWindow(), renderdlg::kCancel);
        GetRenderDialog().GetSettings(kRenderModeProduction).SetElementManager(nullptr);
        for (int mode = 0; mode < kRenderModeCount; ++mode)
            GetRenderDialog().SetRendererSlot(mode, nullptr);
        for (::Renderer* renderer : m_renderers)
            renderer->DeleteThis();
    }

    static void Click(HWND window, int id)
    {
        // Sends the notification a button would send, but does not flip a check box. Tests
        // therefore set the check state first and then click.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    // Opens the dialog and answers its elements page.
    HWND OpenPage()
    {
        OpenRenderDialogWindow(nullptr);
        HWND dialog = GetRenderDialogWindow();
        IRollupWindow* rollup = dialog ? GetIRollup(GetDlgItem(dialog, renderdlg::kRollup)) : nullptr;
        // The page is recognised by its list control, not by its position among the panels. With
        // no dialog, no rollup or no such panel the result is null, which callers assert on.
        for (int i = 0; rollup && i < rollup->GetNumPanels(); ++i) {
            if (GetDlgItem(rollup->GetPanelDlg(i), elementsdlg::kList))
                return rollup->GetPanelDlg(i);
        }
        return nullptr;
    }
    static void Select(HWND page, std::initializer_list<int> rows)
    {
        HWND list = GetDlgItem(page, elementsdlg::kList);
        LVITEMA state{};
        // The mask limits the change to the selected bit. With the state still zero, the first
        // message clears it, and index -1 applies that to every row, so the given rows replace the
        // old selection and an empty list selects nothing.
        state.stateMask = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED;
        for (int row : rows)
            SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    }
    static bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }
    static int Rows(HWND page)
    {
        return static_cast<int>(SendDlgItemMessageA(page, elementsdlg::kList, LVM_GETITEMCOUNT, 0, 0));
    }

    rendertest::ManagerPtr m_manager{new RenderElementMgr(kRenderModeProduction)};
    std::vector<rendertest::FakeElement*> m_elements;
    ::Renderer* m_renderers[kRenderModeCount] = {};
};

TEST_F(ElementsRolloutTest, AMixedSelectionShowsEnableIndeterminateAndLocksTheEdits)
{
    HWND page = OpenPage();
    ASSERT_TRUE(page != nullptr) << "a renderer that fills elements gets the page";
    EXPECT_EQ(3, Rows(page));

    Select(page, {0, 1});
    // A is enabled and B is not, so Enable has no single answer, while the filter is on in both
    // and shows a plain check. A name or a file can belong to one element only, so those edits are
    // locked.
    EXPECT_EQ(BST_INDETERMINATE, IsDlgButtonChecked(page, elementsdlg::kEnable));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, elementsdlg::kFilter));
    EXPECT_FALSE(Enabled(page, elementsdlg::kNameEdit));
    EXPECT_FALSE(Enabled(page, elementsdlg::kOutputEdit));
    EXPECT_TRUE(Enabled(page, elementsdlg::kEnable));
    EXPECT_TRUE(Enabled(page, elementsdlg::kDelete));

    // A name typed with one element selected goes to that element only.
    Select(page, {2});
    EXPECT_TRUE(Enabled(page, elementsdlg::kNameEdit));
    // Setting the text alone must reach the element; no change of focus or Enter follows it.
    SetDlgItemTextA(page, elementsdlg::kNameEdit, "Glow");
    EXPECT_STREQ("Glow", m_elements[2]->ElementName());
    EXPECT_STREQ("A", m_elements[0]->ElementName());

    Select(page, {});
    EXPECT_FALSE(Enabled(page, elementsdlg::kDelete));
    EXPECT_FALSE(Enabled(page, elementsdlg::kEnable));
}

TEST_F(ElementsRolloutTest, DeleteRemovesEverySelectedElementAndOnlyFilterMarksTheScene)
{
    HWND page = OpenPage();
    ASSERT_TRUE(page != nullptr);
    const struct {
        int id;
        BOOL marks;
    } switches[] = {{elementsdlg::kDisplayElements, FALSE}, {elementsdlg::kFilter, TRUE}};
    // The filter belongs to an element, so it needs a selected row before its click can do
    // anything.
    Select(page, {0});
    for (const auto& s : switches) {
        // Cleared before each click, so that a mark found afterwards comes from this switch and
        // not from the one before.
        SetSaveRequiredFlag(0);
        CheckDlgButton(page, s.id, BST_UNCHECKED);
        Click(page, s.id);
        EXPECT_EQ(s.marks, GetSaveRequiredFlag()) << s.id;
    }
    EXPECT_FALSE(m_manager->GetDisplayElements());
    EXPECT_FALSE(m_elements[0]->IsFilterEnabled());
    SetSaveRequiredFlag(0);
    CheckDlgButton(page, elementsdlg::kEnable, BST_UNCHECKED);
    Click(page, elementsdlg::kEnable);
    EXPECT_FALSE(m_elements[0]->IsEnabled());
    EXPECT_FALSE(GetSaveRequiredFlag()) << "Enable leaves the scene unchanged";

    // Removing an entry moves the later ones up. Deleting the rows 0, 1 and 2 by index in that
    // order would skip some, so the test takes all three and expects none left.
    Select(page, {0, 1, 2});
    Click(page, elementsdlg::kDelete);
    EXPECT_EQ(0, m_manager->Count());
    EXPECT_EQ(0, Rows(page));
    // The manager no longer refers to the elements, so the fixture's pointers to them are dropped
    // too.
    m_elements.clear();
}

// The program's keys come before the dialogs' in the main loop: while the
// list has the focus they are off, so that its Delete key reaches it, and
// a page closed meanwhile gives them back.
TEST_F(ElementsRolloutTest, TheListTakesTheKeysWhileItHasTheFocus)
{
    HWND page = OpenPage();
    ASSERT_TRUE(page != nullptr);
    // Checked first, as the later checks would mean nothing if the keys had been off from the
    // start.
    ASSERT_TRUE(AcceleratorsEnabled());
    SetFocus(GetDlgItem(page, elementsdlg::kList));
    EXPECT_FALSE(AcceleratorsEnabled());
    SetFocus(GetDlgItem(page, elementsdlg::kAdd));
    EXPECT_TRUE(AcceleratorsEnabled());

    SetFocus(GetDlgItem(page, elementsdlg::kList));
    ASSERT_FALSE(AcceleratorsEnabled());
    // The list still has the focus here, so no move to another control turns the keys on again;
    // closing has to do it, or the main window would stay without them.
    Click(GetRenderDialogWindow(), renderdlg::kCancel);
    EXPECT_TRUE(AcceleratorsEnabled());
}

TEST_F(ElementsRolloutTest, ALongWorkspacePathMakesTheBrowseDoNothing)
{
    HWND page = OpenPage();
    ASSERT_TRUE(page != nullptr);
    m_manager->SetPyrelOutputPath(std::string(512, 'p').c_str());
    // Eight bytes hold seven characters and the terminator, so a shortened read is expected and
    // enough to show that the page displays the path.
    char shown[8] = {};
    GetDlgItemTextA(page, elementsdlg::kPyrelPath, shown, sizeof shown);
    EXPECT_STREQ("ppppppp", shown) << "the manager shows its path";
    // Empties the record of dialogs shown so far, so that anything found after the click was
    // opened by the browse.
    Modal::TakeTranscript();
    Click(page, elementsdlg::kPyrelBrowse);
    EXPECT_TRUE(Modal::TakeTranscript().empty()) << "no file dialog for a path the buffer cannot hold";
    EXPECT_EQ(std::string(512, 'p'), m_manager->GetPyrelOutputPath());
}

TEST_F(ElementsRolloutTest, ColumnWidthsAndTheClosedStateOutliveTheDialog)
{
    EXPECT_EQ(1, m_manager->GetRolloutClosed()) << "the page starts closed";
    HWND page = OpenPage();
    ASSERT_TRUE(page != nullptr);
    HWND dialog = GetRenderDialogWindow();
    IRollupWindow* rollup = GetIRollup(GetDlgItem(dialog, renderdlg::kRollup));
    // The page is opened because it starts closed; only a state other than the default can show
    // that it was kept.
    rollup->SetPanelOpen(rollup->GetPanelIndex(page), TRUE);
    SendDlgItemMessageA(page, elementsdlg::kList, LVM_SETCOLUMNWIDTH, 4, 200);
    // Leaving with Cancel must still store the width and the open state in the manager, and must
    // clear its pointer to the page, which no longer exists.
    Click(dialog, renderdlg::kCancel);
    EXPECT_EQ(nullptr, m_manager->GetRollout());
    EXPECT_EQ(0, m_manager->GetRolloutClosed());
    EXPECT_EQ(200, m_manager->GetColumnWidth(4));

    page = OpenPage();
    ASSERT_TRUE(page != nullptr);
    // This is a new list control, so the width of 200 can only have come back from the manager.
    EXPECT_EQ(200, SendDlgItemMessageA(page, elementsdlg::kList, LVM_GETCOLUMNWIDTH, 4, 0));
    // Fetched again because the earlier rollup went with the first dialog.
    rollup = GetIRollup(GetDlgItem(GetRenderDialogWindow(), renderdlg::kRollup));
    ASSERT_TRUE(rollup != nullptr);
    EXPECT_TRUE(rollup->IsPanelOpen(rollup->GetPanelIndex(page)));
}

} // namespace
