// The editor window's buttons: their states follow the active slot, and
// commands from a click or from a shortcut act on it.
#include "ZirodTestSupport.h"

#include <zirod/EditorControls.h>
#include <zirod/MtlEditorActions.h>
#include <zirod/MapDisplay.h>
#include <zirod/MtlEditorWindow.h>
#include <zirod/Navigation.h>

#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/ActionManager.h>

#include <memory>

#include <vector>
#include <services/neutral/NeutralAppShellServices.h>

namespace {

// The main window's side: what reached it, and in which preview mode.
class RecordingShell : public NeutralAppShellServices {
  public:
    HWND GetAppMainWindow() override { return window; }
    // Each call is appended to modes as well as stored in mode, so a test can tell a mode that was
    // switched on and back off from one that was left alone.
    int SetMtlPreviewMode(int on) override
    {
        mode = on;
        modes.push_back(on);
        return on;
    }
    HWND window = nullptr;
    int mode = 0;
    std::vector<int> modes;
};

// A command that reached the main window, with the preview mode in force at the moment it arrived.
struct SeenCommand {
    WPARAM command;
    int mode;
};
// These are globals because the window procedure gets no pointer to the fixture. SetUp points
// s_shell at the fixture's shell and empties the list; while s_shell is null a command is recorded
// with mode -1.
std::vector<SeenCommand> s_seen;
RecordingShell* s_shell = nullptr;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        s_seen.push_back({wParam, s_shell ? s_shell->mode : -1});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class ZirodControlsTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        InitCustomControls(GetModuleHandleA(nullptr));
        OpenPlainEditorWindow();
        ZirodCreateControls(m_window);
        // With the gate closed the editor's commands do nothing, as the action table test shows,
        // so the fixture opens it for each test and TearDown closes it again.
        ZirodSetCommandGate(true);
        WNDCLASSA cls = {};
        cls.lpfnWndProc = MainWindowProc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "ZirodControlsTestMain";
        // The class stays registered for the life of the process. From the second test on this
        // call fails because the name is taken, and CreateWindowExA uses the class that is already
        // there, so the result is not looked at.
        RegisterClassA(&cls);
        shell.window =
            CreateWindowExA(0, cls.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, cls.hInstance, nullptr);
        s_shell = &shell;
        s_seen.clear();
        InstallAppShellServices(&shell);
    }
    void TearDown() override
    {
        // The shell is a member of the fixture and ends with it, so both global pointers to it are
        // cleared first. The main window is destroyed after that, and MainWindowProc copes with a
        // null s_shell.
        InstallAppShellServices(nullptr);
        s_shell = nullptr;
        DestroyWindow(shell.window);
        ZirodSetCommandGate(false);
        ZirodTest::TearDown();
    }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(m_window, id)) != FALSE; }
    // A control that is not there reads as unchecked. GetICustButton has to be paired with
    // ReleaseICustButton, so the state is copied out before the release.
    bool Checked(int id)
    {
        ICustButton* button = GetICustButton(GetDlgItem(m_window, id));
        const bool checked = button && button->IsChecked();
        ReleaseICustButton(button);
        return checked;
    }
    // Gives the index of the fly-off's current choice, or -1 when there is no such button, which
    // no row of expectations uses.
    int FlyOff(int id)
    {
        ICustButton* button = GetICustButton(GetDlgItem(m_window, id));
        const int index = button ? button->GetCurFlyOff() : -1;
        ReleaseICustButton(button);
        return index;
    }

    RecordingShell shell;
};

TEST_F(ZirodControlsTest, TheButtonsFollowTheActiveSlot)
{
    MtlBase* top = m_editor->MtlEditorGetSlotMtl(0);
    // Each row sets flags on slot 0's material and lists what the buttons must show. A choice is
    // stored as a number shifted into its field: 2u << MTL_UV_TILING_SHIFT must appear as tiling
    // choice 2, and 1u << MTL_SAMPLE_OBJECT_SHIFT as sample choice 1.
    const struct {
        ULONG flags;
        bool subLevel;
        bool expectBacklight, expectBackground, expectOptionA;
        int expectSample, expectTiling;
    } rows[] = {
        {0, false, false, false, false, 0, 0},
        {MTL_BACKLIGHT | MTL_OPTION_A | (2u << MTL_UV_TILING_SHIFT), false, true, false, true, 0, 2},
        {MTL_BACKGROUND | (1u << MTL_SAMPLE_OBJECT_SHIFT), true, false, true, false, 1, 0},
        // The file sample without a file set is taken back to the sphere.
        {3u << MTL_SAMPLE_OBJECT_SHIFT, false, false, false, false, 0, 0},
    };
    for (const auto& row : rows) {
        // Clears bits 8 and up and leaves the low eight alone, so the flags of the row before do
        // not leak into this one.
        top->ClearMtlFlag(0xFFFFFF00);
        top->SetMtlFlag(row.flags, TRUE);
        // Goes back to the top level. Without this the row after the sub-level one would start
        // below the top and find the parent button enabled.
        m_editor->Slot(0).navPath.clear();
        m_editor->ZirodSetEditedMtl(top, 0, 1, 1);
        if (row.subLevel) {
            Texmap* map = NewDefaultBitmapTex();
            // The map goes in at index 1, and the same index is passed on when going down to it.
            top->SetSubTexmap(1, map);
            ZirodGoToSubMtl(map, 1);
        }
        ZirodUpdateButtons();
        const int line = static_cast<int>(&row - rows);
        EXPECT_EQ(row.expectBacklight, Checked(kZirodBacklightButton)) << line;
        EXPECT_EQ(row.expectBackground, Checked(kZirodBackgroundButton)) << line;
        EXPECT_EQ(row.expectOptionA, Checked(kZirodOptionAButton)) << line;
        EXPECT_EQ(row.expectSample, FlyOff(kZirodSampleObjectFlyOff)) << line;
        EXPECT_EQ(row.expectTiling, FlyOff(kZirodUvTilingFlyOff)) << line;
        // Going to the parent and showing the end result make sense just below the top level, so
        // both buttons follow subLevel.
        EXPECT_EQ(row.subLevel, Enabled(kZirodGoToParentButton)) << line;
        EXPECT_EQ(row.subLevel, Enabled(kZirodShowEndResultButton)) << line;
        // Nothing in the scene uses the slot.
        EXPECT_FALSE(Enabled(kZirodMakeCopyButton)) << line;
        EXPECT_FALSE(Enabled(kZirodSelectByMtlButton)) << line;
        EXPECT_FALSE(Enabled(kZirodAssignButton)) << line;
    }
    // The update corrects the material and not just the button: the last row stored 3 in this
    // field, and it is 0 now.
    EXPECT_EQ(0u, top->GetMtlFlags() & MTL_SAMPLE_OBJECT_MASK);
}

TEST_F(ZirodControlsTest, TheShowMapButtonShowsTheEditedMapAndFollowsItsDisplay)
{
    MtlBase* top = m_editor->MtlEditorGetSlotMtl(0);
    Texmap* map = NewDefaultBitmapTex();
    ZirodDisplayMap plain("Plain", FALSE);
    top->SetSubTexmap(1, map);
    top->SetSubTexmap(2, &plain);
    m_editor->ZirodSetEditedMtl(top, 0, 1, 1);
    ZirodGoToSubMtl(map, 1);
    ZirodUpdateButtons();
    EXPECT_TRUE(Enabled(kZirodShowMapButton));
    EXPECT_FALSE(Checked(kZirodShowMapButton));

    // One press marks the map as displayed, activates it, flags the parent material and makes the
    // map the parent's active one. The checks below cover each of these, since hiding has to undo
    // them together.
    MtlEditorDispatchCommand(kZirodShowMapButton);
    EXPECT_TRUE(Checked(kZirodShowMapButton));
    EXPECT_TRUE(map->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED));
    EXPECT_EQ(1, map->Active());
    EXPECT_TRUE(top->TestMtlFlag(MTL_SUB_DISPLAY_ENABLED));
    EXPECT_EQ(map, static_cast<Mtl*>(top)->GetActiveTexmap());

    // Hidden from elsewhere (a script): the button follows.
    ZirodHideMapInViewport(map, top, -1);
    // ZirodUpdateButtons is not called in between, so hiding the map must refresh the button by
    // itself.
    EXPECT_FALSE(Checked(kZirodShowMapButton));
    EXPECT_FALSE(top->TestMtlFlag(MTL_SUB_DISPLAY_ENABLED));
    // Two presses, on and off again. The end state has to be free of traces: no display flags, an
    // inactive map and no active map on the parent.
    MtlEditorDispatchCommand(kZirodShowMapButton);
    MtlEditorDispatchCommand(kZirodShowMapButton);
    EXPECT_FALSE(Checked(kZirodShowMapButton));
    EXPECT_EQ(0u, map->GetMtlFlags() & (MTL_TEX_DISPLAY_ENABLED | MTL_SUB_DISPLAY_ENABLED));
    EXPECT_EQ(0, map->Active());
    EXPECT_EQ(nullptr, static_cast<Mtl*>(top)->GetActiveTexmap());

    // A map the viewports cannot show: the button is off and its shortcut
    // does nothing.
    ZirodGoUpLevels(1);
    ZirodGoToSubMtl(&plain, 2);
    ZirodUpdateButtons();
    EXPECT_FALSE(Enabled(kZirodShowMapButton));
    MtlEditorDispatchCommand(kZirodShowMapButton);
    EXPECT_FALSE(plain.TestMtlFlag(MTL_TEX_DISPLAY_ENABLED));
    ZirodGoUpLevels(1);
    // The plain map lives on this function's stack while the slot's material outlives it, so the
    // material has to let go of it here.
    top->SetSubTexmap(2, nullptr);
}

TEST_F(ZirodControlsTest, ShortcutsFlipOnlyEnabledButtonsAndTheRestGoToTheMainWindow)
{
    MtlBase* top = m_editor->MtlEditorGetSlotMtl(0);
    top->ClearMtlFlag(MTL_BACKLIGHT);
    ZirodUpdateButtons();
    EnableWindow(GetDlgItem(m_window, kZirodBacklightButton), FALSE);
    // The result is 1 although the disabled button ignores the command: the shortcut counts as
    // handled, and neither the flag nor the button changes.
    EXPECT_EQ(1, MtlEditorDispatchCommand(kZirodBacklightButton));
    EXPECT_FALSE(top->TestMtlFlag(MTL_BACKLIGHT));
    EXPECT_FALSE(Checked(kZirodBacklightButton));
    EnableWindow(GetDlgItem(m_window, kZirodBacklightButton), TRUE);
    MtlEditorDispatchCommand(kZirodBacklightButton);
    EXPECT_TRUE(top->TestMtlFlag(MTL_BACKLIGHT));
    EXPECT_TRUE(Checked(kZirodBacklightButton));

    // Manual update switched off brings every slot up to date; on, none.
    for (int slot = 0; slot < kZirodSlots; ++slot)
        m_editor->Slot(slot).imageValid = FOREVER;
    // Starting from 0, the first 1156 sets the option to 1 and leaves the images valid. The second
    // takes it back to 0 and empties each slot's validity, which had been set to FOREVER above so
    // that the change can be seen.
    m_editor->Options().manualUpdate = 0;
    MtlEditorDispatchCommand(1156);
    EXPECT_EQ(1, m_editor->Options().manualUpdate);
    EXPECT_FALSE(m_editor->Slot(23).imageValid.Empty());
    MtlEditorDispatchCommand(1156);
    for (int slot = 0; slot < kZirodSlots; ++slot)
        EXPECT_TRUE(m_editor->Slot(slot).imageValid.Empty()) << slot;

    // The zoom shortcut cycles through the three levels.
    ZirodChangeZoom(2);
    // From level 2 the next step wraps to 0, and the one after gives 1.
    MtlEditorDispatchCommand(40293);
    EXPECT_EQ(0, ZirodLayout().zoomLevel);
    MtlEditorDispatchCommand(40293);
    EXPECT_EQ(1, ZirodLayout().zoomLevel);

    s_seen.clear();
    shell.modes.clear();
    MtlEditorDispatchCommand(40021);
    ASSERT_EQ(1u, s_seen.size());
    // An id the editor passes on arrives as 40021 + 0x10000 = 105557. Its low word is the command
    // and its high word is 1, which is how WM_COMMAND marks an accelerator.
    EXPECT_EQ(static_cast<WPARAM>(40021 + 0x10000), s_seen[0].command);
    EXPECT_EQ(1, s_seen[0].mode);
    // The preview mode is switched on for the main window's handling and off afterwards. The
    // command itself saw mode 1, and the list shows the 0 that followed.
    EXPECT_EQ((std::vector<int>{1, 0}), shell.modes);
}

TEST_F(ZirodControlsTest, ThePreviewFlyOffMakesViewsOrRenamesThePreviewByItsChoice)
{
    constexpr int kPreviewButton = 1099;
    ICustButton* button = GetICustButton(GetDlgItem(m_window, kPreviewButton));
    ASSERT_NE(nullptr, button);
    ReleaseICustButton(button);
    // The expected values carry the accelerator mark in the high word: 105706 is 40170 + 0x10000
    // and 105707 is 40171 + 0x10000.
    const struct {
        int choice;
        WPARAM command;
    } rows[] = {{1, 105706}, {2, 105707}};
    for (const auto& row : rows) {
        // Emptied for each row, so that the count of one below speaks for this choice alone.
        s_seen.clear();
        button = GetICustButton(GetDlgItem(m_window, kPreviewButton));
        button->SetCurFlyOff(row.choice, FALSE);
        ReleaseICustButton(button);
        ASSERT_EQ(row.choice, FlyOff(kPreviewButton));
        MtlEditorCommand(m_window, kPreviewButton, GetDlgItem(m_window, kPreviewButton), BN_CLICKED);
        ASSERT_EQ(1u, s_seen.size()) << row.choice;
        EXPECT_EQ(row.command, s_seen[0].command);
        EXPECT_EQ(1, s_seen[0].mode) << "in material preview mode";
    }
}

// The manager the editor's table registers its context with.
class ContextManager : public ActionManager {};

TEST_F(ZirodControlsTest, TheActionTableRunsItsItemsOnlyWhileTheEditorIsOpen)
{
    HINSTANCE program = GetModuleHandleA(nullptr);
    ContextManager manager;
    // The table is declared after the manager and is therefore destroyed before it.
    std::unique_ptr<ActionTable> table(CreateMtlEditorActionTable(manager, program));
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(kMtlEditorActionTableId, table->GetId());
    EXPECT_EQ(kMtlEditorActionContextId, table->GetContextId());
    // The shortcut-only commands are items, and have texts and keys.
    for (int command : {1156, 1192, 1401, 1403, 1404, 1405, 40293}) {
        EXPECT_NE(nullptr, table->GetAction(command)) << command;
        CStr text;
        EXPECT_TRUE(table->GetDescriptionText(command, text)) << command;
        EXPECT_GT(text.Length(), 0) << command;
    }
    EXPECT_NE(nullptr, table->GetHAccel());

    // Level 0 is a known start: one zoom action gives 1, and a second one behind the closed gate
    // must leave it at 1.
    ZirodChangeZoom(0);
    MtlEditorActionCallback& callback = GetMtlEditorActionCallback();
    EXPECT_TRUE(callback.ExecuteAction(40293));
    EXPECT_EQ(1, ZirodLayout().zoomLevel);
    ZirodSetCommandGate(false);
    EXPECT_TRUE(callback.ExecuteAction(40293)) << "handled, though it does nothing";
    EXPECT_EQ(1, ZirodLayout().zoomLevel);
}

TEST_F(ZirodControlsTest, TheFileSampleNeedsAFileAndSiblingsGoRound)
{
    MtlBase* top = m_editor->MtlEditorGetSlotMtl(0);
    top->ClearMtlFlag(MTL_SAMPLE_OBJECT_MASK);
    // The file was set when the choice was offered, and is gone since.
    m_editor->Options().sampleObject = "C:\\lumotest\\sample.max";
    ZirodSetSampleShapeChoices();
    m_editor->Options().sampleObject.clear();
    ICustButton* sample = GetICustButton(GetDlgItem(m_window, kZirodSampleObjectFlyOff));
    ASSERT_NE(nullptr, sample);
    sample->SetCurFlyOff(3, FALSE);
    ASSERT_EQ(3, sample->GetCurFlyOff());
    // No control handle and no notification code are passed, so the handler has to read the choice
    // from the fly-off itself. Choice 3 without a file ends as 0 in the flags, while choice 2
    // below is stored as it is.
    MtlEditorCommand(m_window, kZirodSampleObjectFlyOff, nullptr, 0);
    EXPECT_EQ(0u, top->GetMtlFlags() & MTL_SAMPLE_OBJECT_MASK);
    sample->SetCurFlyOff(2, FALSE);
    MtlEditorCommand(m_window, kZirodSampleObjectFlyOff, nullptr, 0);
    EXPECT_EQ(2u << MTL_SAMPLE_OBJECT_SHIFT, top->GetMtlFlags() & MTL_SAMPLE_OBJECT_MASK);
    ReleaseICustButton(sample);

    Mtl* multi = NewDefaultMultiMtl(3);
    for (int i = 0; i < 3; ++i)
        multi->SetSubMtl(i, NewDefaultStdMat());
    m_editor->MtlEditorPutMtlToSlot(0, multi);
    // Starts at index 2, the last of the three sub-materials, so that the next sibling has to wrap
    // round to index 0.
    ZirodGoToSubMtl(multi->GetSubMtl(2), 2);
    ZirodUpdateButtons();
    ASSERT_TRUE(Enabled(kZirodGoToSiblingButton));
    MtlEditorCommand(m_window, kZirodGoToSiblingButton, nullptr, BN_CLICKED);
    EXPECT_EQ(multi->GetSubMtl(0), m_editor->EditedMtl());
    // Going to a sibling replaces the last step of the path and adds none, so a single step up
    // reaches the multi material.
    MtlEditorCommand(m_window, kZirodGoToParentButton, nullptr, BN_CLICKED);
    EXPECT_EQ(multi, m_editor->EditedMtl());
}

} // namespace
