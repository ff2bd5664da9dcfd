// The Grid and Snap Settings floater on its real templates: one floater at
// a time, the place it reopens at, the page asked for, the page windows on
// the modeless list; the options the Options page flips and the steps its
// spinners set; the home grid's spacing redrawing the chosen viewports;
// the user grids' alignment choice.
#include <modes/GridManager.h>
#include <modes/GridSnapFloater.h>
#include <modes/HomeGrid.h>
#include <modes/SnapSettings.h>
#include <modes/tests/ModeTestSupport.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <scene/Scene.h>

#include <drawsy/testing/RecordingGW.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/OsnapManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives the settings floater as a user would and checks what reaches the state behind it. A test
// opens a page through the fixture, sends clicks or spinner changes to the page window, then reads
// the snap state, the osnap manager, the home grid or the grid manager's options. FloaterPanel
// records which viewports were invalidated on the way. Most of that state outlives the floater, so
// SetUp and TearDown put the spacing, the update choice and the remembered window place back to
// known values.
constexpr int kFloaterOptionsIndex = 1;
constexpr int kFloaterHomeGridIndex = 2;
constexpr int kFloaterUserGridsIndex = 3;
// Past the last page: the four pages have indexes 0 to 3.
constexpr int kFloaterOutsidePage = 7;

// The panel's redraw walk over two viewports, the second active.
class FloaterPanel : public NeutralViewportServices {
  public:
    // Starting a redraw rewinds the walk; each viewport is then handed out once and null ends it.
    void StartRedrawTimer(int) override { next = 0; }
    Viewport* NextViewportToRedraw() override { return next < viewports.size() ? viewports[next++] : nullptr; }
    // Anything but the first viewport is logged as "b", so the list must be filled before a
    // redraw.
    void InvalidateViewport(Viewport* vp, int) override { invalidated.push_back(vp == viewports[0] ? "a" : "b"); }
    std::vector<Viewport*> viewports;
    std::vector<std::string> invalidated;
    size_t next = 0;
};

class GridSnapFloaterTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The page templates contain custom controls, whose window classes must be registered
        // before a page can be created.
        InitCustomControls(GetModuleHandleA(nullptr));
        SetCOREInterface(&core);
        InstallViewportServices(&panel);
        scene.osnapManager = NewOsnapManager();
        // No scene drawing: the test looks at which viewports are invalidated.
        scene.sceneActive = 0;
        SetCurrentScene(&scene);
        a.gw = &gw;
        b.gw = &gw;
        // Only b is active, so an update limited to the active viewport shows up as "b" alone.
        b.active = 1;
        panel.viewports = {&a, &b};
        // The place is remembered across floaters, so one left by an earlier test must not decide
        // where this one opens.
        ForgetGridSnapFloaterPlace();
        ApplyHomeGridParams(kHomeGridDefaultSpacing, kHomeGridDefaultMajorLines, 0, 1, 0, 1);
        GetSnapState().SetGridUpdateChoice(kGridUpdateActiveViewport);
        // Cleared last, so nothing the resets above invalidated is counted as the test's doing.
        panel.invalidated.clear();
    }
    void TearDown() override
    {
        // The floater closes first, while the core, the scene and the osnap manager its pages work
        // on still exist.
        CloseGridSnapFloater();
        GetSnapState().Reset();
        ApplyHomeGridParams(kHomeGridDefaultSpacing, kHomeGridDefaultMajorLines, 0, 1, 0, 1);
        // Both viewports share gw, a member of this fixture, so they give up the pointer before
        // they are destroyed.
        a.gw = b.gw = nullptr;
        // The scene stops being current before its osnap manager is destroyed, so nobody can reach
        // the dead manager through it.
        SetCurrentScene(nullptr);
        DestroyOsnapManager(scene.osnapManager);
        scene.osnapManager = nullptr;
        InstallViewportServices(nullptr);
        SetCOREInterface(nullptr);
    }
    // Returns whichever floater is open afterwards. If one was open already, that one comes back
    // and the page argument has no effect.
    GridSnapFloater* Open(int page)
    {
        ShowGridSnapFloater(core.main, getResMgr()->getHInst(), page);
        return OpenGridSnapFloater();
    }
    static void Click(HWND page, int id)
    {
        // The page is told of a click, but the button itself is never pressed and does not change
        // its own check mark. A checked state read afterwards was therefore set by the page.
        // SendMessage returns only when the page has handled the click.
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }
    // Sets a spinner as a drag would: the page hears the change.
    static void Spin(HWND page, int id, float value)
    {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
        ASSERT_NE(nullptr, spinner) << id;
        // TRUE makes the spinner notify its page; without it the value would change but no setting
        // would follow.
        spinner->SetValue(value, TRUE);
        ReleaseISpinner(spinner);
    }
    OsnapManager& Manager() { return *scene.osnapManager; }
    // The viewports invalidated (the grid's apply and the edits' commands
    // each invalidate the chosen ones).
    std::set<std::string> Invalidated() const
    {
        // A set drops repeats and order, so only which viewports were touched matters and not how
        // often.
        return std::set<std::string>(panel.invalidated.begin(), panel.invalidated.end());
    }

    modetest::WindowCore core;
    FloaterPanel panel;
    Scene scene;
    drawsytest::RecordingGW gw;
    Viewport a;
    Viewport b;
};

// Command 40098 twice opens then closes; the next opening is where the
// last one was closed, on the page asked for; page 7 means page 0.
TEST_F(GridSnapFloaterTest, OneFloaterComesBackWhereItWasAndListsItsPagesWhileOpen)
{
    GridSnapFloater* floater = Open(kFloaterOutsidePage);
    ASSERT_NE(nullptr, floater);
    EXPECT_TRUE(GridSnapFloaterIsOpen());
    EXPECT_EQ(0, floater->CurrentPage());
    EXPECT_EQ(4, floater->PageCount());
    // The windows are noted while the floater is open, because after closing it can no longer be
    // asked for them. They then serve only as keys to look up in the list.
    std::vector<HWND> pages;
    for (int i = 0; i < floater->PageCount(); ++i) {
        ASSERT_NE(nullptr, floater->PageWindow(i)) << i;
        pages.push_back(floater->PageWindow(i));
        EXPECT_TRUE(core.Listed(pages.back())) << i;
    }
    EXPECT_EQ(floater, Open(kFloaterHomeGridIndex)) << "a second show keeps the one open";
    // The second show asked for page 2, yet the open floater stays on page 0.
    EXPECT_EQ(0, floater->CurrentPage());
    char caption[64] = {};
    GetWindowTextA(floater->Window(), caption, sizeof caption);
    EXPECT_STREQ("Grid and Snap Settings", caption);

    // SWP_NOSIZE makes the two zeros after the position ignored, so the window moves to (123, 77)
    // and keeps its size.
    SetWindowPos(floater->Window(), nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CloseGridSnapFloater();
    EXPECT_FALSE(GridSnapFloaterIsOpen());
    EXPECT_EQ(nullptr, OpenGridSnapFloater());
    for (HWND page : pages)
        EXPECT_FALSE(core.Listed(page));
    EXPECT_TRUE(core.listed.empty()) << "the snaps toolbar leaves the list too";

    floater = Open(kFloaterHomeGridIndex);
    ASSERT_NE(nullptr, floater);
    EXPECT_EQ(kFloaterHomeGridIndex, floater->CurrentPage());
    RECT place;
    GetWindowRect(floater->Window(), &place);
    EXPECT_EQ(123, place.left);
    EXPECT_EQ(77, place.top);
}

TEST_F(GridSnapFloaterTest, TheSnapsPageShowsTheCategoriesTheToolbarAndTheCheckedCustomButton)
{
    GridSnapFloater* floater = Open(0);
    ASSERT_NE(nullptr, floater);
    HWND page = floater->PageWindow(0);
    EXPECT_EQ(Manager().NumCategories(),
              static_cast<int>(SendMessageA(GetDlgItem(page, kSnapsCategoryList), CB_GETCOUNT, 0, 0)));
    ASSERT_NE(nullptr, floater->toolbarWindow);
    // The toolbar is a child of the page and still has its own entry on the modeless list, so
    // closing has to remove both.
    EXPECT_EQ(page, GetParent(floater->toolbarWindow));
    EXPECT_TRUE(core.Listed(floater->toolbarWindow));
    ICustButton* custom = GetICustButton(GetDlgItem(page, kSnapsCustomButton));
    ASSERT_NE(nullptr, custom);
    EXPECT_EQ(CBT_CHECK, custom->GetType());
    EXPECT_TRUE(custom->IsChecked());
    ReleaseICustButton(custom);
}

// The marker's display box flips bits 2 and 4 together; the other boxes
// their own bit; the four spinners set what they name.
TEST_F(GridSnapFloaterTest, TheOptionsPageFlipsTheManagersOptionsAndTakesTheSpinnersValues)
{
    Manager().ClearAFlag(kOsnapDisplayBits | kOsnapAxisConstraints | kOsnapSnapToFrozen);
    // Bit 2 alone is a half-set display, which the box must show as unchecked. The first click
    // then sets both bits and the second clears both. The flags are set before opening so that the
    // page starts from them.
    Manager().SetAFlag(2);
    GridSnapFloater* floater = Open(kFloaterOptionsIndex);
    ASSERT_NE(nullptr, floater);
    HWND page = floater->PageWindow(kFloaterOptionsIndex);
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(page, kOptionsMarkerDisplay));
    Click(page, kOptionsMarkerDisplay);
    EXPECT_TRUE(Manager().TestAFlag(2) && Manager().TestAFlag(4));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, kOptionsMarkerDisplay));
    Click(page, kOptionsMarkerDisplay);
    EXPECT_FALSE(Manager().TestAFlag(2) || Manager().TestAFlag(4));
    Click(page, kOptionsAxisConstraints);
    Click(page, kOptionsSnapToFrozen);
    EXPECT_TRUE(Manager().TestAFlag(kOsnapAxisConstraints));
    EXPECT_TRUE(Manager().TestAFlag(kOsnapSnapToFrozen));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, kOptionsSnapToFrozen));

    // Each spinner beside its edit, showing the value it sets.
    const struct {
        int spinner;
        int edit;
        float value;
    } spins[] = {
        {kOptionsAngleSpinner, kOptionsAngleEdit, 15.0f},
        {kOptionsPercentSpinner, kOptionsPercentEdit, 25.0f},
        {kOptionsStrengthSpinner, kOptionsStrengthEdit, 12.0f},
        {kOptionsMarkerSizeSpinner, kOptionsMarkerSizeEdit, 9.0f},
    };
    for (const auto& s : spins) {
        ASSERT_NE(nullptr, GetDlgItem(page, s.edit)) << s.edit;
        Spin(page, s.spinner, s.value);
    }
    EXPECT_EQ(15.0f, GetSnapState().GetAngleStep());
    EXPECT_EQ(25.0f, GetSnapState().GetPercentStep());
    // Strength and marker size are whole numbers, so the spinner's 12.0 is stored as 12. The
    // marker size goes to the osnap manager, the other three values to the snap state.
    EXPECT_EQ(12, GetSnapState().GetStrength());
    EXPECT_EQ(9, Manager().GetMarkerSize());
    // The edit must show the new value too, not just the state behind it.
    ICustEdit* angle = GetICustEdit(GetDlgItem(page, kOptionsAngleEdit));
    ASSERT_NE(nullptr, angle);
    EXPECT_EQ(15.0f, angle->GetFloat());
    ReleaseICustEdit(angle);
}

// With "Active Viewport" a new spacing redraws only the active viewport;
// with "All Viewports" every one.
TEST_F(GridSnapFloaterTest, ANewSpacingRedrawsTheViewportsTheUpdateChoiceNames)
{
    GridSnapFloater* floater = Open(kFloaterHomeGridIndex);
    ASSERT_NE(nullptr, floater);
    HWND page = floater->PageWindow(kFloaterHomeGridIndex);
    // The constant serves both as the button's id and as the value of the choice, which is why the
    // same name is clicked and compared below.
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, kGridUpdateActiveViewport));
    panel.invalidated.clear();
    Spin(page, kHomeGridSpacingSpinner, 25.0f);
    EXPECT_EQ(25.0f, GetHomeGridSpacing());
    EXPECT_EQ((std::set<std::string>{"b"}), Invalidated());

    Click(page, kGridUpdateAllViewports);
    EXPECT_EQ(kGridUpdateAllViewports, GetSnapState().GetGridUpdateChoice());
    // Cleared after the click, so only the spinner's redraw is counted.
    panel.invalidated.clear();
    Spin(page, kHomeGridMajorSpinner, 4.0f);
    EXPECT_EQ(4, GetHomeGridMajorLines());
    // The extra parentheses keep the macro from splitting its arguments at the comma between "a"
    // and "b".
    EXPECT_EQ((std::set<std::string>{"a", "b"}), Invalidated());
}

TEST_F(GridSnapFloaterTest, ClickingTheAlignmentInForceChangesNothing)
{
    // Starts from world space with automatic activation off, so each later bit can be traced to
    // one click.
    GridMgrClearOptions(kGridOptObjectSpaceAlign | kGridOptAutoActivation);
    GridSnapFloater* floater = Open(kFloaterUserGridsIndex);
    ASSERT_NE(nullptr, floater);
    HWND page = floater->PageWindow(kFloaterUserGridsIndex);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, kUserGridsWorldSpace));
    Click(page, kUserGridsWorldSpace);
    EXPECT_EQ(0u, GridMgrOptions() & kGridOptObjectSpaceAlign);
    Click(page, kUserGridsObjectSpace);
    EXPECT_NE(0u, GridMgrOptions() & kGridOptObjectSpaceAlign);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, kUserGridsObjectSpace));
    // The two alignments are a choice and not a toggle: a second click on object space leaves the
    // bit set. Automatic activation below is a box of its own.
    Click(page, kUserGridsObjectSpace);
    EXPECT_NE(0u, GridMgrOptions() & kGridOptObjectSpaceAlign);
    Click(page, kUserGridsAutoActivate);
    EXPECT_NE(0u, GridMgrOptions() & kGridOptAutoActivation);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, kUserGridsAutoActivate));
    // The options belong to the shared grid manager, and the fixture's TearDown does not reset
    // them.
    GridMgrClearOptions(kGridOptObjectSpaceAlign | kGridOptAutoActivation);
}

} // namespace
