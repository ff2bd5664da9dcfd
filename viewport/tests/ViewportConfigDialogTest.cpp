// The Viewport Configuration dialog's pages on a real panel, driven as the
// tabbed frame drives them (initialisation, commands, the hidden, shown and
// apply messages): the rendering method page's apply-to choice, its field
// of view and inverted "Disable Textures"; the layout page's layout
// buttons, the A and B layouts with Cancel, and a slot chooser's choice.
#include <viewport/DefaultViews.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewZoom.h>
#include <viewport/ViewportConfigDialog.h>
#include <viewport/ViewportLayout.h>
#include <viewport/ViewportSubsystem.h>

#include <services/testing/BatchModeShellServices.h>
#include <services/TabbedDialog.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/CustCtrl.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test registers the class again. From the second call on RegisterClassA fails because the
// name is taken, and the result is ignored since CreateWindowExA still finds the class from the
// first call.
HWND MakeConfigDialogParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ConfigDialogTestParent";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

BOOL CALLBACK CollectSlotChooser(HWND child, LPARAM out)
{
    // Names of 16 characters or more are cut to 15, which can never equal the nine letters
    // compared below, so the small buffer is enough.
    char name[16] = {};
    GetClassNameA(child, name, sizeof name);
    if (std::string(name) == "CamSelect")
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(child);
    // TRUE keeps EnumChildWindows going; FALSE would stop it at the first chooser.
    return TRUE;
}

class ViewportConfigDialogTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InitCustomControls(GetModuleHandleA(nullptr));
        InstallViewportSubsystem();
        m_parent = MakeConfigDialogParent();
        ASSERT_TRUE(m_panel.CreateViewPanel(m_parent, WS_CHILD | WS_VISIBLE));
        m_panel.SetAspectLock(0.0f);
        m_panel.ResizeViewPanel(400, 300);
        // The pages get no panel when they are created (their init parameter is 0), so they find
        // it through this pointer. It must be set before OpenPage.
        SetViewportConfigPanel(&m_panel);
    }
    // The page goes first, while the panel it works on still exists and is still set. The pointer
    // is cleared before the panel is destroyed, so it never names a dead panel.
    void TearDown() override
    {
        if (m_page)
            DestroyWindow(m_page);
        SetViewportConfigPanel(nullptr);
        m_panel.DestroyViewPanel();
        DestroyWindow(m_parent);
        InstallViewportServices(nullptr);
    }
    // Initialisation runs inside CreateDialogParamA, so the viewports and the active index must be
    // set up before this call. Only one page is tracked: destroy the old one before opening
    // another.
    HWND OpenPage(int templateId, DLGPROC proc)
    {
        m_page = CreateDialogParamA(getResMgr()->getHInst(), MAKEINTRESOURCEA(templateId), m_parent, proc, 0);
        return m_page;
    }
    // The high word of wParam is 0, which is BN_CLICKED. Only the page hears of it; the button
    // control itself is not clicked.
    void Command(int id) { SendMessageA(m_page, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    // CheckDlgButton sends no WM_COMMAND, so the page learns of the new state only when it reads
    // the control itself.
    void Check(int id, bool on) { CheckDlgButton(m_page, id, on ? BST_CHECKED : BST_UNCHECKED); }
    Viewport& Vp(int i) { return *m_panel.GetViewport(i); }

    BatchModeShellServices m_shell;
    HWND m_parent = nullptr;
    HWND m_page = nullptr;
    ViewPanel m_panel;
};

TEST_F(ViewportConfigDialogTest, TheRenderingMethodGoesToTheViewportsItsApplyToChoiceNames)
{
    // Viewport 3 is the perspective view; the active one is the top view.
    const struct {
        int applyTo;
        bool changed[4];
    } cases[] = {
        {1000, {true, false, false, false}}, {1001, {true, true, true, true}}, {1002, {false, true, true, true}}};
    for (const auto& c : cases) {
        // Each round changes these values, so they are set again. 6 and 0x10 differ from the 3 and
        // 0 the page applies, which tells an untouched viewport from a changed one.
        for (int i = 0; i < 4; ++i) {
            Vp(i).displayLevel = 6;
            Vp(i).textures = 0x10;
        }
        m_panel.SetActiveViewportIndex(0);
        const float fov = Vp(3).projWords[2];
        ASSERT_TRUE(OpenPage(kRenderMethodPage, ViewportConfigPage));
        // An orthographic active view shows no field of view to edit.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_page, 1111)));
        Command(1024); // "Facets"
        Command(c.applyTo);
        Check(1341, true); // "Disable Textures"
        // The box was checked without a command, so its state can reach the viewports only through
        // these two messages.
        SendMessageA(m_page, kTabbedPageHidden, 0, 0);
        SendMessageA(m_page, kTabbedPageApply, 0, 0);
        // With viewport 0 active, choice 1002 leaves it at 6 and 0x10 while viewports 1 to 3 go to
        // 3 and 0; choice 1000 does the reverse.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c.changed[i] ? 3 : 6, Vp(i).displayLevel) << c.applyTo << " viewport " << i;
            EXPECT_EQ(c.changed[i] ? 0 : 0x10, Vp(i).textures) << c.applyTo << " viewport " << i;
        }
        EXPECT_FLOAT_EQ(fov, Vp(3).projWords[2]) << "no field of view from an orthographic page";
        DestroyWindow(m_page);
        // Without this TearDown would destroy the same window a second time.
        m_page = nullptr;
    }
    // The apply-to choice outlives the page (the next opening shows it):
    // put back the program's first choice, "Active Viewport Only".
    ASSERT_TRUE(OpenPage(kRenderMethodPage, ViewportConfigPage));
    Command(1000);
}

TEST_F(ViewportConfigDialogTest, APerspectiveViewTakesTheFieldOfViewAndCancelChangesNothing)
{
    m_panel.SetActiveViewportIndex(3);
    Vp(3).textureCorrection = 0x40;
    Vp(3).textures = 0;
    ASSERT_TRUE(OpenPage(kRenderMethodPage, ViewportConfigPage));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_page, 1111)));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(m_page, 1341)) << "texture correction counts as textures on";
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(m_page, 1000)) << "\"Active Viewport Only\" until another is chosen";
    const int level = Vp(3).displayLevel;
    Command(1028); // "Bounding Box"
    // The page stays open after the cancel, and the rest of the test goes on with the same window.
    Command(IDCANCEL);
    EXPECT_EQ(level, Vp(3).displayLevel);

    ISpinnerControl* spinner = GetISpinner(GetDlgItem(m_page, 1111));
    ASSERT_TRUE(spinner);
    spinner->SetValue(60.0f, FALSE);
    // Each GetISpinner needs its release, and the value stays in the control afterwards.
    ReleaseISpinner(spinner);
    Command(1021);
    SendMessageA(m_page, kTabbedPageHidden, 0, 0);
    SendMessageA(m_page, kTabbedPageApply, 0, 0);
    // The spinner works in degrees and the viewport in radians: 60 * 0.017453292 is about 1.0472.
    EXPECT_NEAR(60.0f * 0.017453292f, Vp(3).projWords[2], 1e-4f);
    EXPECT_EQ(0, Vp(3).displayLevel);
}

TEST_F(ViewportConfigDialogTest, ALayoutButtonAndAChooserChoiceReachThePanelOnApply)
{
    SetViewportZoom(Vp(0), 3.0f, nullptr); // the top view's framing
    ASSERT_TRUE(OpenPage(kLayoutPage, ViewportLayoutPageDlgProc));
    // The pointer is fetched once and read again after the chooser's command, so it must show the
    // page's live choices and not a copy.
    const SlotViewChoice* choices = GetSlotViewChoices();
    const int opened[4] = {kViewTop, kViewFront, kViewLeft, kViewPerspective};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(opened[i], choices[i].type) << i;
    std::vector<HWND> choosers;
    EnumChildWindows(m_page, CollectSlotChooser, reinterpret_cast<LPARAM>(&choosers));
    ASSERT_EQ(4u, choosers.size());

    // The bottom right slot is made a top view; three slots stay shown.
    HWND last = choosers[3];
    ASSERT_EQ(3, GetWindowLongPtrA(last, GWLP_USERDATA));
    SendMessageA(last, WM_COMMAND, 40059, 0);
    EXPECT_EQ(kViewTop, choices[3].type);
    // The layout button comes after the chooser's choice, so the checks below also show that
    // changing the layout keeps the view type picked for slot 3.
    Command(1101); // "4 VL"
    SendMessageA(m_page, kTabbedPageApply, 0, 0);
    EXPECT_EQ(kLayoutFourThreeLeft, m_panel.GetLayoutCode());
    Viewport& changed = Vp(m_panel.GetViewportOfSlot(3));
    EXPECT_EQ(kViewTop, changed.viewType);
    EXPECT_FLOAT_EQ(3.0f, changed.zoom) << "the framing another slot had for the type";
    EXPECT_FLOAT_EQ(3.0f, Vp(0).zoom) << "a slot that keeps its view keeps its framing";
}

TEST_F(ViewportConfigDialogTest, CancelPutsTheLayoutIndexBack)
{
    ASSERT_TRUE(OpenPage(kLayoutPage, ViewportLayoutPageDlgProc));
    // The panel switches to index 1 at once, without an apply message, so the cancel has something
    // to undo.
    Command(1001); // "Layout B"
    EXPECT_EQ(1, m_panel.GetLayoutIndex());
    Command(IDCANCEL);
    EXPECT_EQ(0, m_panel.GetLayoutIndex());
}

} // namespace
