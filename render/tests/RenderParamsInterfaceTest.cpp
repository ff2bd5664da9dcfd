// The renderer parameter interface: pages in the dialog's rollup, the
// queries it answers and the pick it starts.
#include <render/RenderGlobals.h>
#include <render/RenderParamsInterface.h>

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralModeServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Rollup.h>

#include <gtest/gtest.h>

namespace {

// Returning TRUE for WM_INITDIALOG lets Windows set the default focus. FALSE for every other
// message leaves it to the default dialog handling.
INT_PTR CALLBACK PageProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// The rollup page template of resource module 3, which every rollup can show.
constexpr int kPageModule = 3;
constexpr int kPageTemplate = 209;

class RenderParamsInterfaceTest : public ::testing::Test {
  protected:
    // The custom controls are set up first because the window created next is of one of their
    // classes. It is a popup without WS_VISIBLE, so nothing appears on screen.
    RenderParamsInterfaceTest()
    {
        InitCustomControls(GetModuleHandleA(nullptr));
        m_rollupWindow =
            CreateWindowExA(0, ROLLUPWINDOWCLASS, "", WS_POPUP, 0, 0, 200, 300, nullptr, nullptr, nullptr, nullptr);
        m_rollup = GetIRollup(m_rollupWindow);
    }
    // m_params is destroyed only after this body, so it has to let go of the rollup before the
    // window behind it is destroyed.
    ~RenderParamsInterfaceTest() override
    {
        m_params.SetRollup(nullptr);
        DestroyWindow(m_rollupWindow);
    }
    // Adds a page from the shared template, so pages differ only by title. The result is the
    // page's window, or null while m_params has no rollup.
    HWND AddPage(const char* title)
    {
        return m_params.AddRollupPage(getResMgr()->getHInst(kPageModule), MAKEINTRESOURCEA(kPageTemplate), PageProc,
                                      title);
    }

    HWND m_rollupWindow = nullptr;
    IRollupWindow* m_rollup = nullptr;
    RenderParamsInterface m_params;
};

TEST_F(RenderParamsInterfaceTest, PagesComeAndGoInTheDialogsRollupAndANonPageDeletesNothing)
{
    EXPECT_EQ(nullptr, AddPage("Before")) << "without a dialog there is no rollup to add to";
    ASSERT_TRUE(m_rollup != nullptr);
    m_params.SetRollup(m_rollup);
    HWND first = AddPage("First");
    HWND second = AddPage("Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(2, m_rollup->GetNumPanels());

    // The rollup's own window is a valid handle but no page of it. The answer is negative and both
    // pages stay.
    EXPECT_LT(m_params.DeleteRollupPage(m_rollupWindow), 0);
    EXPECT_EQ(2, m_rollup->GetNumPanels());
    EXPECT_EQ(0, m_params.DeleteRollupPage(first));
    EXPECT_EQ(1, m_rollup->GetNumPanels());
    // Panels close up after a deletion: the second page moves from index 1 to 0.
    EXPECT_EQ(second, m_rollup->GetPanelDlg(0));
    EXPECT_EQ(m_rollup, m_params.GetIRollup());
}

// The pixel size is read from the globals at each call and not kept in the interface, so the new
// 2.25 shows at once. The reset at the end matters because the globals are shared by the whole
// program.
TEST_F(RenderParamsInterfaceTest, ExecuteFindsNoSupportAndTheMaximumPixelSizeIsTheGlobalsWordSix)
{
    for (int command : {0, 1, 200, 0x7FFFFFFF})
        EXPECT_EQ(0, m_params.Execute(command, 1, 2, 3)) << command;
    EXPECT_FLOAT_EQ(1.5f, m_params.GetMaxPixelSize());
    GetRenderGlobals().sizeQueryValue = 2.25f;
    EXPECT_FLOAT_EQ(2.25f, m_params.GetMaxPixelSize());
    ResetRenderGlobals();
}

// Installs itself as both service sets for as long as it lives, and takes itself out again when
// destroyed, so no later call reaches a dead object. It answers the panel task a test chooses and
// counts the requests to stop creating.
class PanelRecorder : public NeutralCmdPanelServices, public NeutralModeServices {
  public:
    PanelRecorder()
    {
        InstallCmdPanelServices(this);
        InstallModeServices(this);
    }
    ~PanelRecorder() override
    {
        InstallCmdPanelServices(nullptr);
        InstallModeServices(nullptr);
    }
    void StopCreating() override { ++stops; }
    int GetPanelTaskId() override { return task; }
    int task = 0;
    int stops = 0;
};

// Accepts every node. The test needs only an object to hand to SetPickMode and never picks through
// it.
class NodePick : public RendPickProc {
  public:
    BOOL Pick(INode*) override { return TRUE; }
    BOOL Filter(INode*) override { return TRUE; }
};

TEST_F(RenderParamsInterfaceTest, APickEndsTheCreateTasksCreationFirst)
{
    PanelRecorder panel;
    NodePick pick;
    // Under task 60001 a pick leaves creation alone. Under 60000, the create task, the same call
    // stops it exactly once.
    panel.task = 60001;
    m_params.SetPickMode(&pick);
    EXPECT_EQ(0, panel.stops);
    panel.task = 60000;
    m_params.SetPickMode(&pick);
    EXPECT_EQ(1, panel.stops);
    // pick and panel are locals while m_params outlives them, so the pick mode must end before
    // they go out of scope.
    m_params.EndPickMode();
}

} // namespace
