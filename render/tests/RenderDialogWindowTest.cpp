// The render dialog's window and its common parameters page, driven with
// the messages their controls send.
#include "HelpTopic.h"
#include "SessionFixture.h"

#include <plugins/testplugins/TestCamera.h>

#include <render/OutputFormats.h>
#include <render/RenderDialogWindow.h>
#include <render/intern/RenderCommonPage.h>
#include <render/RenderElementMgr.h>
#include <render/RenderEnvironment.h>
#include <render/intern/RenderDialogIds.h>
#include <render/testing/EnvironmentFakes.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/testing/RecordingStatusServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/Control.h>
#include <orvane/controls/CustCtrl.h>
#include <drawsy/GraphicsWindow.h>
#include <holdra/PBBitmap.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/Rollup.h>
#include <orvane/controls/UIServices.h>
#include <orvane/Notify.h>
#include <orvane/services/SceneState.h>
#include <pixmor/BitmapManager.h>
#include <pixmor/testing/RecordingDevice.h>
#include <pravel/ConfigManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace renderdlg;

namespace {

// Drives the render dialog from outside, by sending the messages its controls would send and then
// reading the render settings, the windows and the recording doubles. The fixture makes the common
// parameters page on its own under a window that is not shown, and many tests work on that page
// alone. Others open the whole dialog with OpenRenderDialogWindow and look up its pages in the
// rollup. Answers to modal questions are queued before the click that asks them, because that
// click does not return until the question is closed. Renderer slots, the format table, the
// presets and the ini file live outside the fixture, so what one test leaves there can reach the
// next.
class RenderDialogWindowTest : public sessiontest::SessionTest {
  protected:
    RenderDialogWindowTest()
    {
        // Comes before the page: Windows fails to create a dialog whose template names a control
        // class that is not registered yet.
        InitCustomControls(GetModuleHandleA(nullptr));
        // Has no WS_VISIBLE, so nothing below it counts as visible to IsWindowVisible. That is why
        // Shown reads a control's own style bit instead.
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 600, nullptr, nullptr, nullptr, nullptr);
        m_page = CreateDialogParamA(getResMgr()->getHInst(kResourceModule), MAKEINTRESOURCEA(kCommonTemplate), m_parent,
                                    RenderPageProc, 0);
    }
    ~RenderDialogWindowTest() override
    {
        // A test that stopped at a failed ASSERT may have left the dialog open. Closing it here
        // keeps the next test from finding it as the already open window.
        if (GetRenderDialogWindow())
            DestroyWindow(GetRenderDialogWindow());
        // The page goes before its parent. Destroying the parent takes its children and owned
        // windows along, so the other order would hand DestroyWindow a dead handle.
        DestroyWindow(m_page);
        DestroyWindow(m_parent);
    }

    // Selects an entry as a user would. CB_SETCURSEL sends no CBN_SELCHANGE by itself, so without
    // the second message the list would show the format but the page would never hear of it.
    void ChooseFormat(int index)
    {
        SendDlgItemMessageA(m_page, kFormatList, CB_SETCURSEL, index, 0);
        SendMessageA(m_page, WM_COMMAND, MAKEWPARAM(kFormatList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(m_page, kFormatList)));
    }
    // Sets the spinner first and sends the change message afterwards. The message carries only the
    // control's id and window, so whoever handles it has to read the number from the spinner.
    void Spin(HWND window, int id, float value)
    {
        GetISpinner(GetDlgItem(window, id))->SetValue(value, FALSE);
        SendMessageA(window, CC_SPINNER_CHANGE, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    // Kept apart from Spin so that SetValue receives an int; through Spin's parameter a whole
    // number would become a float first.
    void SpinInt(HWND window, int id, int value)
    {
        GetISpinner(GetDlgItem(window, id))->SetValue(value, FALSE);
        SendMessageA(window, CC_SPINNER_CHANGE, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    // Sends the notification alone and does not change the button's own check state. A caller that
    // needs a button pressed in sets that state before the click.
    void Click(HWND window, int id) { SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Shown as far as the page goes (the page itself is not on screen).
    bool Shown(int id) { return (GetWindowLongPtrA(GetDlgItem(m_page, id), GWL_STYLE) & WS_VISIBLE) != 0; }

    // Returns the live settings of the current mode, not a copy, and asks again at each call. An
    // expectation written after a commit or a mode change therefore reads the new state.
    RenderSettings& Current() { return GetRenderDialog().GetCurrentRenderSettings(); }

    // Both windows are made in the constructor and destroyed in the destructor, so they are valid
    // for the whole test body.
    HWND m_parent = nullptr;
    HWND m_page = nullptr;
};

// Goes from Custom to a video format and back. The way back has to bring the values Custom had
// before, not those the video format left on the page.
TEST_F(RenderDialogWindowTest, AVideoFormatLocksItsAspectsAndCustomGetsItsOwnValuesBack)
{
    RenderDialog& state = GetRenderDialog();
    // The last part expects the default size back, which only means something if the page started
    // from it.
    ASSERT_EQ(kDefaultOutputWidth, state.m_workWidth);
    // The format is found by its name id and not by a fixed position, so the table may be
    // reordered. The check below stops the test before a bad index reaches the list box.
    const int ntsc = FindOutputFormatByNameId(10253);
    ASSERT_GT(ntsc, 0);

    ChooseFormat(ntsc);
    // The numbers belong together: 720 * 0.9 / 486 is 1.3333, the image aspect that the format
    // locks.
    EXPECT_EQ(720, Current().m_width) << "a format choice commits";
    EXPECT_EQ(486, Current().m_height);
    EXPECT_FLOAT_EQ(0.9f, Current().m_pixelAspect);
    EXPECT_FLOAT_EQ(20.12f, Current().m_apertureWidth);
    EXPECT_EQ(1, Current().m_imageAspectLocked);
    // A locked aspect is shown as plain text in place of controls, so the texts appear while the
    // two lock buttons go away.
    EXPECT_TRUE(Shown(kPixelAspectText));
    EXPECT_TRUE(Shown(kApertureText));
    EXPECT_FALSE(Shown(kPixelAspectLock));
    EXPECT_FALSE(Shown(kImageAspectLock));

    // Width, height, pixel aspect and lock must all return. If Custom shared its storage with the
    // chosen format, 720 by 486 would still be here.
    ChooseFormat(kCustomOutputFormat);
    EXPECT_EQ(kDefaultOutputWidth, Current().m_width);
    EXPECT_EQ(kDefaultOutputHeight, Current().m_height);
    EXPECT_FLOAT_EQ(1.0f, Current().m_pixelAspect);
    EXPECT_EQ(0, Current().m_imageAspectLocked);
    EXPECT_TRUE(Shown(kImageAspectLock));
    EXPECT_FALSE(Shown(kApertureText));
}

// With the lock on there are two stages: the height spinner follows at once, while the settings
// change only when CommitRenderPage runs.
TEST_F(RenderDialogWindowTest, ALockedImageAspectFollowsTheWidthAndReachesTheSettingsAtTheCommit)
{
    // The check state is set by hand because Click only sends the notification, and the page
    // should find the lock on when it looks.
    GetICustButton(GetDlgItem(m_page, kImageAspectLock))->SetCheck(TRUE);
    Click(m_page, kImageAspectLock);
    Spin(m_page, kImageAspectSpin, 1.33333f);
    SpinInt(m_page, kWidthSpin, 800);

    // 800 * 1.0 / 1.33333 is 600.0015, which becomes 600. This is read from the spinner, since the
    // settings still hold the default size here.
    EXPECT_EQ(600, GetISpinner(GetDlgItem(m_page, kHeightSpin))->GetIVal());
    EXPECT_EQ(kDefaultOutputWidth, Current().m_width) << "with the lock on, a size edit waits for the commit";
    ASSERT_EQ(1, CommitRenderPage(m_page));
    EXPECT_EQ(800, Current().m_width);
    EXPECT_EQ(600, Current().m_height);

    // HeightForWidth is width * pixel aspect / image aspect, rounded. 720 * 0.9 / 1.33333 gives
    // 486, and 101 / 2.0 is 50.5, which goes up to 51. An image aspect of 0 cannot be divided by,
    // and the width comes back unchanged: 5 for 5.
    const struct {
        int width;
        float pixelAspect;
        float imageAspect;
        int height;
    } cases[] = {{800, 1.0f, 1.33333f, 600}, {720, 0.9f, 1.33333f, 486}, {101, 1.0f, 2.0f, 51}, {5, 1.0f, 0.0f, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(c.height, HeightForWidth(c.width, c.pixelAspect, c.imageAspect)) << c.width << " " << c.imageAspect;
    // The inverse needs rounding as well: 600 * 1.33333 is 799.998, which cutting off the fraction
    // would turn into 799.
    EXPECT_EQ(800, WidthForHeight(600, 1.0f, 1.33333f));
}

// The format table and the Custom presets outlive a test: the preset tests
// put back what they change.
class RenderPresetTest : public RenderDialogWindowTest {
  protected:
    // Saves the format and the first Custom preset before the body changes anything. Members are
    // initialised in the order they are declared, so m_pal is ready when m_palSizes uses it as an
    // index.
    RenderPresetTest()
        : m_pal(FindOutputFormatByNameId(10513)), m_palSizes(*GetOutputFormat(m_pal)),
          m_custom(GetRenderDialog().GetCustomPresets()[0])
    {
        // Gives preset 2 a known 4:3 size, which the tests' arithmetic builds on. The saved copy
        // is already taken, so this size is undone with everything else.
        GetOutputFormat(m_pal)->presets[2] = {180, 135};
    }
    // Assigns the whole format back, its dirtyMask included, so neither an edited size nor its
    // mark for the ini stays behind. This also runs when an ASSERT ended the test early.
    ~RenderPresetTest() override
    {
        *GetOutputFormat(m_pal) = m_palSizes;
        GetRenderDialog().GetCustomPresets()[0] = m_custom;
    }
    // Sends the right-click notification of a preset button; the ids run on from kFirstPreset. The
    // call returns only after the preset's dialog has closed, so its answer has to be queued
    // beforehand.
    void RightClick(int preset)
    {
        SendMessageA(m_page, WM_COMMAND, MAKEWPARAM(kFirstPreset + preset, BN_RIGHTCLICK),
                     reinterpret_cast<LPARAM>(GetDlgItem(m_page, kFirstPreset + preset)));
    }
    // Reads what the button displays, which shows that the page was refreshed and not only the
    // table behind it.
    std::string Label(int preset)
    {
        char text[32] = {};
        GetICustButton(GetDlgItem(m_page, kFirstPreset + preset))->GetText(text, sizeof text);
        return text;
    }
    // The control's own style: the dialog is not on screen yet when the
    // driver runs.
    static bool Visible(HWND dialog, int id)
    {
        return (GetWindowLongPtrA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // Reads a spinner in the dialog that a driver was handed, so a driver can look at a derived
    // value before it closes that dialog.
    static int SpinnerValue(HWND dialog, int id) { return GetISpinner(GetDlgItem(dialog, id))->GetIVal(); }

    // These three keep their declaration order for the constructor's sake: the index first, then
    // the copy taken with it.
    const int m_pal;
    const OutputFormat m_palSizes;
    const CustomPreset m_custom;
};

// Edits preset 2 through its dialog twice, first cancelled and then accepted, and checks the
// table, the dirty mask, the button's label and the untouched output size each time.
TEST_F(RenderPresetTest, ARightClickedFormatPresetFollowsTheLockAndIsMarkedOnlyWhenAccepted)
{
    ASSERT_GT(m_pal, 0);
    ChooseFormat(m_pal);
    ASSERT_EQ(768, Current().m_width);
    // The order matters, as both rows work on the same preset. The cancelled one must leave 180 by
    // 135 and a mask of 0, from which the accepted one goes to 800 by 600 and sets bit 2, a mask
    // of 4.
    const struct {
        int answer;
        int width;
        int expectedWidth;
        int expectedHeight;
        int expectedMask;
    } cases[] = {{IDCANCEL, 1000, 180, 135, 0}, {IDOK, 800, 800, 600, 1 << 2}};
    for (const auto& c : cases) {
        // Starts as true, the value that fails below, so a driver that never ran cannot pass for a
        // dialog with hidden aspect controls.
        bool aspectShown = true;
        int followedHeight = 0;
        ModalAnswer answer;
        answer.result = c.answer;
        // Runs while RightClick is still waiting in the preset's dialog. It captures by reference,
        // which holds because the locals of this round outlive that call.
        answer.drive = [&](HWND dialog) {
            aspectShown = Visible(dialog, 1302) || Visible(dialog, 1563);
            SpinInt(dialog, 1298, c.width);
            // Read before the dialog is closed, since its controls are gone afterwards. A width of
            // 1000 gives 1000 * 135 / 180 = 750, and 800 gives 600.
            followedHeight = SpinnerValue(dialog, 1300);
            SendMessageA(dialog, WM_COMMAND, c.answer, 0);
        };
        Modal::QueueAnswer(answer);
        RightClick(2);

        // Nothing left in the queue proves that the right click really opened a dialog and used
        // the answer.
        EXPECT_EQ(0u, Modal::PendingAnswers()) << c.answer;
        EXPECT_FALSE(aspectShown) << "a format's presets keep its locked aspect";
        EXPECT_EQ(c.width * 135 / 180, followedHeight) << "the height follows the locked image aspect";
        const OutputFormatPreset& size = GetOutputFormat(m_pal)->presets[2];
        EXPECT_EQ(c.expectedWidth, size.width) << c.answer;
        EXPECT_EQ(c.expectedHeight, size.height) << c.answer;
        EXPECT_EQ(c.expectedMask, GetOutputFormat(m_pal)->dirtyMask) << "only preset 2 waits for the ini";
        EXPECT_EQ(std::to_string(c.expectedWidth) + "x" + std::to_string(c.expectedHeight), Label(2));
        EXPECT_EQ(768, Current().m_width) << "editing a preset does not apply it";
    }
    // The test programs share one ini file: the commit below must not
    // write the edited size into it for later runs to read.
    GetOutputFormat(m_pal)->dirtyMask = 0;
    SendMessageA(m_page, WM_COMMAND, MAKEWPARAM(kFirstPreset + 2, BN_CLICKED), 0);
    EXPECT_EQ(800, Current().m_width) << "a left click applies the edited preset";
    EXPECT_EQ(600, Current().m_height);
}

// Runs Get Current and an aspect edit in a Custom preset's dialog, first with OK and then with
// Cancel, while the page holds different values each time.
TEST_F(RenderPresetTest, ACustomPresetTakesThePagesSizeAndItsOwnPixelAspect)
{
    ChooseFormat(kCustomOutputFormat);
    SpinInt(m_page, kWidthSpin, 400);
    SpinInt(m_page, kHeightSpin, 300);
    // The steps below rely on an unlocked preset, whose size and pixel aspect can be set
    // independently of each other.
    ASSERT_EQ(0, GetRenderDialog().GetCustomPresets()[0].aspectLock);
    bool aspectShown = false;
    long long helpTopic = 0;
    ModalAnswer answer;
    // Get Current is pressed before the aspect is set, so the 1.5 is the preset's own last word
    // and cannot be overwritten by what the button copies from the page.
    answer.drive = [&](HWND dialog) {
        aspectShown = Visible(dialog, 1302);
        helpTopic = HelpTopicAsked(dialog);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1587, BN_CLICKED), 0);
        Spin(dialog, 1302, 1.5f);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(answer);
    RightClick(0);

    // A reference to the stored preset, not a copy, so the comparisons after the cancelled dialog
    // see whatever that dialog did to it.
    const CustomPreset& preset = GetRenderDialog().GetCustomPresets()[0];
    EXPECT_TRUE(aspectShown);
    EXPECT_EQ(11160, helpTopic);
    EXPECT_EQ(400, preset.width) << "Get Current copies the page's size";
    EXPECT_EQ(300, preset.height);
    EXPECT_FLOAT_EQ(1.5f, preset.pixelAspect);
    EXPECT_EQ("400x300", Label(0));

    // Cancel after Get Current leaves the preset as it was, aspects and all.
    const CustomPreset before = preset;
    // Moves the page away from the preset, to a width of 500 and an aspect of 2.0. If Get Current
    // wrote straight into the preset, the cancelled dialog would leave these values there.
    SpinInt(m_page, kWidthSpin, 500);
    Spin(m_page, kPixelAspectSpin, 2.0f);
    ModalAnswer cancel;
    cancel.drive = [&](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1587, BN_CLICKED), 0);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(cancel);
    RightClick(0);
    // Exact comparison, even of the floats: a preset that was not touched has the very same
    // values, so no tolerance is needed.
    EXPECT_EQ(before.width, preset.width);
    EXPECT_EQ(before.height, preset.height);
    EXPECT_EQ(before.pixelAspect, preset.pixelAspect);
    EXPECT_EQ(before.imageAspect, preset.imageAspect);
}

// Devices... takes the device from the bitmap library's choice, checks Use
// Device and hands both to the settings at the commit; Cancel in the choice
// changes nothing.
TEST_F(RenderDialogWindowTest, TheDevicesButtonChoosesTheOutputDeviceThatTheCommitKeeps)
{
    // Lives on the stack while the manager holds its address, so it has to be removed again before
    // the test returns.
    pixmortest::RecordingDevice device("Monitor");
    TheManager->AddDevice(&device);
    // The cancelled choice comes first, while no device has been picked, so Use Device must still
    // be unchecked and greyed.
    Modal::QueueAnswer(IDCANCEL);
    Click(m_page, kDevices);
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(m_page, kUseDevice));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_page, kUseDevice)));

    Modal::QueueAnswer(IDOK);
    Click(m_page, kDevices);
    // Removed right after the choice and before the first ASSERT, so a failing check cannot leave
    // the manager with a dead pointer. The later checks also show that the page and the settings
    // keep the name without the device being registered.
    TheManager->RemoveDevice(&device);
    char shown[64] = {};
    GetDlgItemTextA(m_page, kDeviceName, shown, sizeof shown);
    EXPECT_STREQ("Monitor", shown);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(m_page, kUseDevice));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_page, kUseDevice)));
    EXPECT_STREQ("", Current().m_device.Device()) << "the settings wait for the commit";
    ASSERT_EQ(1, CommitRenderPage(m_page));
    EXPECT_STREQ("Monitor", Current().m_device.Device());
    EXPECT_EQ(1, Current().m_useDevice);
}

// Commits a bad list and then a good one. The bad one must end in one message, a return of 0 and
// unchanged settings.
TEST_F(RenderDialogWindowTest, AFrameListThatDoesNotParseSaysSoAndStoresNothing)
{
    // The settings say single frame while the page has the frame list chosen. A refused commit is
    // then visible, because the stored time type stays what it was.
    Current().m_timeType = kTimeTypeSingleFrame;
    CheckRadioButton(m_page, kTimeSingle, kTimeFrames, kTimeFrames);
    // Made only of characters the edit accepts, but the range runs backwards, so it is the parser
    // that has to refuse it.
    SetDlgItemTextA(m_page, kFrameList, "5-3");
    // Drops questions recorded earlier, so the count of one below belongs to this commit alone.
    Modal::TakeTranscript();
    Modal::QueueAnswer(IDOK);

    EXPECT_EQ(0, CommitRenderPage(m_page));
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L"Render Scene", asked[0].caption);
    EXPECT_EQ(kTimeTypeSingleFrame, Current().m_timeType);

    // The page is still on the frame list after the refusal, so correcting the text is enough. The
    // commit then stores the type and the text together.
    SetDlgItemTextA(m_page, kFrameList, "1,3,5-7");
    EXPECT_EQ(1, CommitRenderPage(m_page));
    EXPECT_EQ(kTimeTypeFrameList, Current().m_timeType);
    EXPECT_STREQ("1,3,5-7", Current().m_frameList.data());
}

// Types into the edit one character at a time. The filter sits on WM_CHAR, so setting the text as
// a whole would not exercise it.
TEST_F(RenderDialogWindowTest, TheFrameListEditTakesOnlyFrameCharacters)
{
    HWND edit = GetDlgItem(m_page, kFrameList);
    SetWindowTextA(edit, "");
    // Digits, the minus sign, the comma and the space go in; the letters a and x are dropped,
    // which leaves "1-, 2".
    for (char c : std::string("1a-,x 2"))
        SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    char text[32] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ("1-, 2", text);
}

// Checks that a second open gives the same window, and that Cancel undoes changes which were
// already committed while the dialog was open.
TEST_F(RenderDialogWindowTest, OpeningTwiceRaisesOneWindowAndCancelPutsTheModeAndSizeBack)
{
    ::Renderer* renderers[kRenderModeCount] = {TestRendererCreate(), TestRendererCreate(), TestRendererCreate()};
    // Each mode gets a renderer of its own. The test keeps the pointers, since it has to free the
    // renderers itself at the end.
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, renderers[mode]);
    // The value Cancel has to bring back. It is set before opening, so it is part of the state the
    // dialog starts from.
    GetRenderDialog().GetSettings(kRenderModeProduction).m_width = 320;

    OpenRenderDialogWindow(nullptr);
    HWND dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);
    OpenRenderDialogWindow(nullptr);
    EXPECT_EQ(dialog, GetRenderDialogWindow());
    EXPECT_EQ(10005u, GetWindowContextHelpId(dialog));
    EXPECT_EQ(11140, HelpTopicAsked(dialog));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, kModeProduction));

    IRollupWindow* rollup = GetIRollup(GetDlgItem(dialog, kRollup));
    // Pages are recognised by a control they contain and not by position, so their order does not
    // matter here.
    for (int i = 0; i < rollup->GetNumPanels(); ++i) {
        const bool assignPage = GetDlgItem(rollup->GetPanelDlg(i), kProductionChoose) != nullptr;
        EXPECT_EQ(assignPage, !rollup->IsPanelOpen(i)) << "only the renderer assignment page opens closed";
    }

    Click(dialog, kModeDraft);
    EXPECT_EQ(kRenderModeDraft, GetRenderDialog().GetMode());
    Click(dialog, kModeProduction);
    // Looked up after the mode clicks, not before them, so the handle belongs to the page that is
    // in the rollup now.
    HWND page = nullptr;
    for (int i = 0; i < rollup->GetNumPanels() && !page; ++i) {
        if (GetDlgItem(rollup->GetPanelDlg(i), kWidthSpin))
            page = rollup->GetPanelDlg(i);
    }
    ASSERT_TRUE(page != nullptr);
    // The image aspect is not locked here, so the edit reaches the settings at once. Cancel thus
    // has a committed 1000 to turn back into 320.
    SpinInt(page, kWidthSpin, 1000);
    EXPECT_EQ(1000, GetRenderDialog().GetSettings(kRenderModeProduction).m_width);
    // Leaves the dialog in draft mode, so Cancel has to restore the mode as well as the size.
    Click(dialog, kModeDraft);

    Click(dialog, kCancel);
    EXPECT_EQ(nullptr, GetRenderDialogWindow());
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(kRenderModeProduction, GetRenderDialog().GetMode());
    EXPECT_EQ(320, GetRenderDialog().GetSettings(kRenderModeProduction).m_width);

    // The slots are emptied before the renderers are freed; the other order would leave the dialog
    // state pointing at deleted objects.
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, nullptr);
    for (::Renderer* renderer : renderers)
        renderer->DeleteThis();
}

// Counts how often the renderer's page is made, accepted, rejected and deleted over one mode
// change and a Cancel. At the end two creations stand against two deletions.
TEST_F(RenderDialogWindowTest, TheCurrentRenderersPageComesWithTheDialogAndGoesWithItsMode)
{
    ::Renderer* renderers[kRenderModeCount] = {TestRendererCreate(), TestRendererCreate(), TestRendererCreate()};
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, renderers[mode]);
    // One control record serves all the test renderers, so its counts add up over the modes and do
    // not start again with the draft renderer.
    TestRendererControl& control = *TestRendererGetControl();

    OpenRenderDialogWindow(nullptr);
    HWND dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);
    IRollupWindow* rollup = GetIRollup(GetDlgItem(dialog, kRollup));
    EXPECT_EQ(1, control.pageCreations);
    // The common page, the renderer assignment page and the page the current renderer adds.
    EXPECT_EQ(3, rollup->GetNumPanels());
    ASSERT_TRUE(control.page != nullptr);
    EXPECT_GE(rollup->GetPanelIndex(control.page), 0);

    // The production renderer's page is accepted and deleted and the draft renderer's is made, so
    // the rollup still has three panels. A page left behind would make four.
    Click(dialog, kModeDraft);
    EXPECT_EQ(2, control.pageCreations) << "the draft renderer makes its own page";
    EXPECT_EQ(1, control.pageDeletes);
    EXPECT_EQ(3, rollup->GetNumPanels());
    EXPECT_EQ(1, control.pageAccepts) << "the mode change commits";

    // Cancel rejects only the page that is open now. The earlier one was already accepted at the
    // mode change, so its count stays at one.
    Click(dialog, kCancel);
    EXPECT_EQ(1, control.pageRejects);
    EXPECT_EQ(2, control.pageDeletes);
    EXPECT_EQ(nullptr, control.page);

    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, nullptr);
    for (::Renderer* renderer : renderers)
        renderer->DeleteThis();
}

// The dialog's page that holds a control of that id, or null.
HWND PageWith(HWND dialog, int id)
{
    IRollupWindow* rollup = GetIRollup(GetDlgItem(dialog, kRollup));
    // The null test in the condition makes a dialog without a rollup end in a null result, the
    // same as a control that no page has.
    for (int i = 0; rollup && i < rollup->GetNumPanels(); ++i) {
        if (GetDlgItem(rollup->GetPanelDlg(i), id))
            return rollup->GetPanelDlg(i);
    }
    return nullptr;
}

// The viewport render dialog replaces an open render dialog, edits only the
// options (what its page does not show stays as it was), puts them back on
// Cancel, keeps them on OK and has a place of its own in the ini.
TEST_F(RenderDialogWindowTest, TheViewportVariantEditsTheOptionsAloneWithItsOwnPlace)
{
    ::Renderer* renderers[kRenderModeCount] = {TestRendererCreate(), TestRendererCreate(), TestRendererCreate()};
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, renderers[mode]);
    // A reference to the live production settings, good for all the openings below, so each check
    // sees what the last OK or Cancel left.
    RenderSettings& settings = GetRenderDialog().GetSettings(kRenderModeProduction);
    // The width, the skip flag and the range stand for what must survive untouched. The two
    // options are set to opposite values, so the page's check boxes show that it was really filled
    // from them.
    settings.m_width = 320;
    settings.m_optionA = 1;
    settings.m_skipExistingFiles = 1;
    settings.m_effects = 0;
    settings.m_timeType = kTimeTypeRange;

    OpenRenderDialogWindow(nullptr);
    HWND normal = GetRenderDialogWindow();
    ASSERT_TRUE(normal != nullptr);
    // The second argument asks for the viewport variant. A different kind of dialog is wanted than
    // the one open, so here a second call does not just return the existing window.
    OpenRenderDialogWindow(nullptr, true);
    HWND dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);
    EXPECT_FALSE(IsWindow(normal)) << "the render dialog made way";
    EXPECT_EQ(nullptr, GetDlgItem(dialog, kModeProduction));
    EXPECT_EQ(nullptr, GetDlgItem(dialog, kViewList));
    EXPECT_EQ(nullptr, PageWith(dialog, kWidthSpin)) << "no size, time or output";
    EXPECT_TRUE(PageWith(dialog, kProductionChoose) != nullptr) << "the renderers";
    EXPECT_TRUE(TestRendererGetControl()->page != nullptr) << "and the renderer's own page";
    HWND page = PageWith(dialog, kEffects);
    ASSERT_TRUE(page != nullptr);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, kOptionA));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(page, kEffects));

    // CheckDlgButton sends no notification, so the change exists only in the control until
    // something commits the page.
    CheckDlgButton(page, kEffects, BST_CHECKED);
    Click(dialog, kCancel);
    EXPECT_EQ(nullptr, GetRenderDialogWindow());
    EXPECT_EQ(0, settings.m_effects);

    OpenRenderDialogWindow(nullptr, true);
    dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);
    // Moves the window without resizing it, to a corner that can be recognised in the ini after
    // the OK.
    SetWindowPos(dialog, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    page = PageWith(dialog, kEffects);
    CheckDlgButton(page, kEffects, BST_CHECKED);
    Click(dialog, IDOK);
    EXPECT_EQ(nullptr, GetRenderDialogWindow());
    EXPECT_EQ(1, settings.m_effects);
    EXPECT_EQ(1, settings.m_optionA);
    EXPECT_EQ(1, settings.m_skipExistingFiles);
    EXPECT_EQ(320, settings.m_width);
    EXPECT_EQ(kTimeTypeRange, settings.m_timeType);
    ConfigManager* ini = getCfgMgr();
    // Read after the dialog has closed. The first two numbers of the entry are the window's left
    // and top.
    ini->setSection("VPRenderDialogPosition");
    int values[4] = {};
    int count = 0;
    ASSERT_TRUE(ini->getIntArray("Dimension", values, &count, 4));
    EXPECT_EQ(40, values[0]);
    EXPECT_EQ(30, values[1]);

    // Opens the normal dialog after the variant has stored its place. Shared storage would put
    // this one at 40, 30 too.
    OpenRenderDialogWindow(nullptr);
    dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);
    EXPECT_TRUE(GetDlgItem(dialog, kModeProduction) != nullptr) << "the render dialog again";
    EXPECT_TRUE(PageWith(dialog, kWidthSpin) != nullptr);
    RECT rect{};
    GetWindowRect(dialog, &rect);
    EXPECT_FALSE(rect.left == 40 && rect.top == 30) << "the render dialog keeps its own place";
    Click(dialog, kCancel);

    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, nullptr);
    for (::Renderer* renderer : renderers)
        renderer->DeleteThis();
}

// Render renders the current settings; with a region, crop or blow-up
// chosen on the main toolbar the user first picks it in the viewport (mode
// 205); settings to hand off take the hand-off path instead of either.
TEST_F(RenderDialogWindowTest, RenderRendersOrPicksTheRegionFirstOrHandsOff)
{
    ::Renderer* renderers[kRenderModeCount] = {TestRendererCreate(), TestRendererCreate(), TestRendererCreate()};
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, renderers[mode]);
    GetRenderDialog().GetSettings(kRenderModeProduction).m_showRenderedFrame = 0;
    RecordingStatusServices status;
    OpenRenderDialogWindow(nullptr);
    HWND dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);
    HWND page = PageWith(dialog, kHandOff);
    ASSERT_TRUE(page != nullptr);
    // Exactly one of the three counts is 1 in each row. The last row has both a region type and
    // the hand-off set, and shows that the hand-off wins: no frame and no pick.
    struct Case {
        const char* name;
        int toolbarEntry;
        int handOff;
        size_t frames, picks, logs;
    } cases[] = {
        {"view", 0, 0, 1, 0, 0},
        {"region", 2, 0, 0, 1, 0},
        {"blow-up", 4, 0, 0, 1, 0},
        {"hand-off", 0, 1, 0, 0, 1},
        {"hand-off over a region", 3, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status.renderType = c.toolbarEntry;
        CheckDlgButton(page, kHandOff, c.handOff ? BST_CHECKED : BST_UNCHECKED);
        // The recorders are emptied for each case, so each count comes from the one Render click
        // below.
        Renderer().frames.clear();
        m_modes.pushed.clear();
        m_shell.lines.clear();
        Click(dialog, kRender);
        EXPECT_EQ(c.frames, Renderer().frames.size());
        EXPECT_EQ(c.picks, m_modes.pushed.size());
        // Only a case that picks has an entry to read; in the others the list is empty and index 0
        // would be out of range.
        if (c.picks) {
            EXPECT_EQ(205, m_modes.pushed[0]);
        }
        EXPECT_EQ(c.logs, m_shell.lines.size());
    }
    CheckDlgButton(page, kHandOff, BST_UNCHECKED);
    Click(dialog, kCancel);

    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, nullptr);
    for (::Renderer* renderer : renderers)
        renderer->DeleteThis();
}

// Saving the scene with the dialog open saves what its page shows; once the
// dialog is closed, a save commits nothing.
TEST_F(RenderDialogWindowTest, ASaveWithTheDialogOpenCommitsItsPageFirst)
{
    ::Renderer* renderers[kRenderModeCount] = {TestRendererCreate(), TestRendererCreate(), TestRendererCreate()};
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, renderers[mode]);
    RenderSettings& settings = GetRenderDialog().GetSettings(kRenderModeProduction);
    // The opposite of what the page is set to below, so the value shows whether a commit took
    // place.
    settings.m_effects = 0;

    OpenRenderDialogWindow(nullptr);
    HWND dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);
    HWND page = PageWith(dialog, kEffects);
    // Changes the control without telling the dialog, so the notification is the only thing that
    // can carry the new state into the settings.
    CheckDlgButton(page, kEffects, BST_CHECKED);
    EXPECT_EQ(0, settings.m_effects);
    BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
    EXPECT_EQ(1, settings.m_effects);
    Click(dialog, kCancel);
    // Set back after the dialog is gone. If the dialog still listened, the second notification
    // would commit once more or reach a destroyed page.
    settings.m_effects = 0;
    BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
    EXPECT_EQ(0, settings.m_effects);

    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, nullptr);
    for (::Renderer* renderer : renderers)
        renderer->DeleteThis();
}

// Moving the dialog while a region is picked in views that redraw the whole
// scene on each repaint holds the scene's redraw until the move ends; at
// other times the move holds nothing.
TEST_F(RenderDialogWindowTest, MovingTheDialogOverARegionBeingPickedHoldsTheSceneRedrawUntilTheEnd)
{
    ::Renderer* renderers[kRenderModeCount] = {TestRendererCreate(), TestRendererCreate(), TestRendererCreate()};
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, renderers[mode]);
    GWinSetup setup;
    setup.type = kGWDriverNull;
    // The view gets a graphics window on the null driver, so the dialog has one to ask about full
    // redraws without any real drawing.
    m_view.SetViewportGraphicsWindow(createGW(nullptr, setup));
    SetGWSupportOverride(kGWCapFullRedrawOnRepaint, 1);
    OpenRenderDialogWindow(nullptr);
    HWND dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);

    // Both conditions are needed. Mode 205 with full redraw holds the scene, and each of the other
    // rows takes one of the two away and expects no hold.
    struct Case {
        const char* name;
        int mode;
        int fullRedraw;
        int heldDuringMove;
    } cases[] = {{"picking a region", 205, 1, 1}, {"another mode", 1, 1, 0}, {"views that keep the scene", 205, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_modes.topMode = c.mode;
        SetGWSupportOverride(kGWCapFullRedrawOnRepaint, c.fullRedraw);
        SendMessageA(dialog, WM_ENTERSIZEMOVE, 0, 0);
        // Cleared between the two messages, so the release at the end has to follow from what the
        // start of the move did and not from the mode found then.
        m_modes.topMode = 0; // the mode may change during the move
        EXPECT_EQ(c.heldDuringMove, m_shell.redrawHolds);
        SendMessageA(dialog, WM_EXITSIZEMOVE, 0, 0);
        // Expected after all three cases: a held redraw is released once, and a move that held
        // nothing must not release anything and drive the count below zero.
        EXPECT_EQ(0, m_shell.redrawHolds);
    }
    SetGWSupportOverride(kGWCapFullRedrawOnRepaint, -1);
    Click(dialog, kCancel);
    m_view.SetViewportGraphicsWindow(nullptr);

    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, nullptr);
    for (::Renderer* renderer : renderers)
        renderer->DeleteThis();
}

// The title menu's entry of that text, as a user would choose it.
UINT ChooseResetRollupOrder(HMENU menu, HWND, POINT)
{
    // Goes by position because the entry's command id is not known here; the text from the same
    // resource string identifies it.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text) == getResMgr()->getString(kResetRollupOrderMenuText))
            return GetMenuItemID(menu, i);
    }
    // The value a popup menu returns when it is dismissed without a choice, so a missing entry
    // shows up as a reset that did not happen.
    return 0;
}

// "Reset Rollup Order" on a page title forgets the page order kept for the
// current renderer's class and opens the dialog again, keeping what was
// edited.
TEST_F(RenderDialogWindowTest, ResetRollupOrderForgetsTheRenderersPageOrderAndOpensTheDialogAgain)
{
    ::Renderer* renderers[kRenderModeCount] = {TestRendererCreate(), TestRendererCreate(), TestRendererCreate()};
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, renderers[mode]);
    IRollupOrderStore* store = GetRollupOrderStore();
    // The order is stored by class, and the three renderers are of one class, so it makes no
    // difference which of them supplies the id.
    const Class_ID renderer = renderers[0]->ClassID();
    // A made-up page title with a category that is easy to tell from the default, so its removal
    // can be seen without moving a real page.
    store->Remember(RENDERER_CLASS_ID, renderer, "Moved Page", 7777);
    GetRenderDialog().GetSettings(kRenderModeProduction).m_effects = 0;

    OpenRenderDialogWindow(nullptr);
    HWND dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);
    // An edit not yet committed when the dialog is torn down and opened again; it survives only if
    // the reset commits first.
    CheckDlgButton(PageWith(dialog, kEffects), kEffects, BST_CHECKED);
    HWND title = FindWindowExA(GetDlgItem(dialog, kRollup), nullptr, ROLLUPTITLEWINDOWCLASS, nullptr);
    ASSERT_TRUE(title != nullptr);
    // Stands in for the user's choice while the menu is up. It is put back straight after the
    // click, before any check can end the test.
    const PopupMenuChooser previous = SetPopupMenuChooser(ChooseResetRollupOrder);
    SendMessageA(title, WM_RBUTTONUP, 0, 0);
    SetPopupMenuChooser(previous);

    // The last argument is what comes back for a title the store does not know, so -1 here means
    // the 7777 is forgotten.
    EXPECT_EQ(-1, store->GetCategory(RENDERER_CLASS_ID, renderer, "Moved Page", -1));
    EXPECT_FALSE(IsWindow(dialog));
    HWND again = GetRenderDialogWindow();
    ASSERT_TRUE(again != nullptr);
    EXPECT_EQ(1, GetRenderDialog().GetSettings(kRenderModeProduction).m_effects) << "committed before";
    // The commit came before the new dialog opened, so the edit is part of the state that dialog
    // starts from, and its Cancel does not take it back.
    Click(again, kCancel);
    EXPECT_EQ(1, GetRenderDialog().GetSettings(kRenderModeProduction).m_effects);

    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, nullptr);
    for (::Renderer* renderer : renderers)
        renderer->DeleteThis();
}

// The class chooser as the assignment page uses it: what its filter lets
// through of the test renderer's class, and that class as the choice.
const Class_ID kTestRendererClass(1, 0);

class RendererChooser : public sessiontest::ShellDouble {
  public:
    // Answers as a user would who picks the one class on offer. The page's own filter decides
    // whether that class is listed; if it is refused, the result is null, as with no choice made.
    ClassDesc* ChoosePluginClass(HWND, const char*, ULONG, PluginClassFilter* filter) override
    {
        offered = filter->ListClass(&desc) != 0;
        return offered ? &desc : nullptr;
    }
    class TestRendererDesc : public ClassDesc {
      public:
        int IsPublic() override { return 1; }
        void* Create(BOOL) override { return TestRendererCreate(); }
        const char* ClassName() override { return "Test Renderer"; }
        SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
        Class_ID ClassID() override { return id; }
        const char* Category() override { return ""; }
        // The class offered; its renderers are the test renderer's.
        Class_ID id = kTestRendererClass;
    } desc;
    // The filter's verdict from the latest call, which lets a test see a refusal and not only its
    // consequences.
    bool offered = false;
};

// Takes the place of the material editor for as long as it exists and counts the notices of a
// changed renderer. The destructor uninstalls it, so no notice can reach it after its end.
class RendererChanges : public NeutralMtlEditorServices {
  public:
    RendererChanges() { InstallMtlEditorServices(this); }
    ~RendererChanges() override { InstallMtlEditorServices(nullptr); }
    void MtlEditorRendererChanged() override { ++changes; }
    int changes = 0;
};

TEST_F(RenderDialogWindowTest, AChosenRendererClassIsOneTheModeLacksAndTheEditorHearsOfTheCurrentOne)
{
    // In this test the renderers belong to the scene's environment and not to bare slots, so there
    // is no loop at the end that frees them.
    Scene scene;
    SetCurrentScene(&scene);
    auto* environment = new RenderEnvironment();
    scene.ReplaceReference(SCENE_REF_RENDER_ENVIRONMENT, environment);
    environment->SetRendererForMode(kRenderModeProduction, TestRendererCreate());
    RendererChooser chooser;
    RendererChanges editor;
    OpenRenderDialogWindow(nullptr);
    HWND dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);
    HWND assign = PageWith(dialog, kProductionChoose);
    ASSERT_TRUE(assign != nullptr);

    // Differs from the test renderer's class id, so the filter sees a class that the production
    // mode does not have yet.
    const Class_ID other(0x7E570F00, 1);
    // The rows run in order and build on each other, and changes is a running total. It goes to 1
    // when the current production mode gets the new class and stays there, since draft and
    // LiveShade are not the current mode.
    const struct {
        int button;
        Class_ID offer;
        bool interactive;
        bool offered;
        int changes;
    } cases[] = {
        {kProductionChoose, kTestRendererClass, false, false, 0}, // the mode's own class
        {kProductionChoose, other, false, true, 1},               // the current mode: the editor hears it
        {kDraftChoose, other, false, true, 1},                    // another mode: it does not
        {kLiveShadeChoose, other, false, false, 1},               // LiveShade takes interactive classes only
        {kLiveShadeChoose, other, true, true, 1},
    };
    for (const auto& c : cases) {
        chooser.desc.id = c.offer;
        // Decides whether the test renderers answer for the interactive interface, which is all
        // that separates the last two rows.
        TestRendererGetControl()->interactive.answerInterface = c.interactive;
        Click(assign, c.button);
        EXPECT_EQ(c.offered, chooser.offered) << c.button << " " << c.interactive;
        EXPECT_EQ(c.changes, editor.changes) << c.button;
    }
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        EXPECT_TRUE(GetRenderDialog().GetRenderer(mode) != nullptr) << mode;

    // The dialog closes while the scene and its environment are still in place; only then is the
    // environment released and the scene no longer current.
    Click(dialog, kCancel);
    scene.DeleteReference(SCENE_REF_RENDER_ENVIRONMENT);
    SetCurrentScene(nullptr);
}

// Copying the production settings into draft mode: the settings always, the
// renderer too (as a copy of its own) only when both are of one class.
TEST_F(RenderDialogWindowTest, CopyingIntoDraftTakesTheSettingsAndASameClassRenderer)
{
    Scene scene;
    SetCurrentScene(&scene);
    auto* environment = new RenderEnvironment();
    scene.ReplaceReference(SCENE_REF_RENDER_ENVIRONMENT, environment);
    ::Renderer* production = TestRendererCreate();
    environment->SetRendererForMode(kRenderModeProduction, production);
    // Differs from the 111 given to draft below, so a copied width cannot be mistaken for the old
    // one.
    GetRenderDialog().GetSettings(kRenderModeProduction).m_width = 333;
    OpenRenderDialogWindow(nullptr);
    HWND dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);

    const struct {
        bool sameClass;
        bool copied;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        ::Renderer* draft = c.sameClass ? TestRendererCreate() : new rendertest::FakeRenderer;
        // Taken before the copy, because the copy may free the draft renderer and its class could
        // not be asked afterwards.
        const Class_ID draftClass = draft->ClassID();
        // The environment frees the draft renderer a copy replaces.
        environment->SetRendererForMode(kRenderModeDraft, draft);
        // The copy goes into the mode that is current, so draft has to be chosen before the button
        // is pressed.
        Click(dialog, kModeDraft);
        GetRenderDialog().GetSettings(kRenderModeDraft).m_width = 111;
        Modal::QueueAnswer(IDOK);
        Click(dialog, kCopySettings);
        EXPECT_EQ(333, GetRenderDialog().GetSettings(kRenderModeDraft).m_width) << c.sameClass;
        ::Renderer* now = GetRenderDialog().GetRenderer(kRenderModeDraft);
        ASSERT_TRUE(now != nullptr);
        // Compares addresses only and does not look into draft, which no longer exists if the copy
        // replaced it.
        EXPECT_EQ(c.copied, now != draft) << c.sameClass;
        EXPECT_NE(production, now) << "a copy, not the production renderer itself";
        EXPECT_EQ(draftClass, now->ClassID());
        // Back to production, so the next round exchanges the draft renderer while it is not the
        // one the dialog is showing.
        Click(dialog, kModeProduction);
    }

    Click(dialog, kCancel);
    scene.DeleteReference(SCENE_REF_RENDER_ENVIRONMENT);
    SetCurrentScene(nullptr);
}

// A commit that changes the output size tells each camera of the scene once
// (cameras draw their cone from it); a commit that changes nothing tells
// none.
TEST_F(RenderDialogWindowTest, ASizeChangeTellsEachCameraOnceACommit)
{
    Scene scene;
    SetCurrentScene(&scene);
    auto* root = new RootNode;
    scene.rootNode = root;
    // One counter for each camera. The loop takes them by reference, so every camera holds the
    // address of its own element.
    int notices[2] = {0, 0};
    // The nodes form a chain of root, first camera, second camera, so a walk that looked only at
    // the root's direct children would miss the second one.
    BaseNode* parent = root;
    for (int& count : notices) {
        auto* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        auto* camera = new TestCamera;
        camera->apertureNotices = &count;
        node->ReplaceReference(NODE_REF_OBJECT, camera);
        parent->AddChild(node, -1);
        parent = node; // the second camera is the first one's child
    }

    m_view.maskBit = 1;
    SpinInt(m_page, kWidthSpin, 500);
    EXPECT_EQ(500, Current().m_width) << "without the image-aspect lock a size edit commits";
    EXPECT_EQ(1, notices[0]);
    EXPECT_EQ(1, notices[1]);
    EXPECT_EQ(2, m_viewports.damages) << "each camera's old place is damaged";
    // Nothing was edited since the last commit, so this one must leave the counts at one and the
    // damages at two.
    ASSERT_EQ(1, CommitRenderPage(m_page));
    EXPECT_EQ(1, notices[0]) << "nothing changed";
    EXPECT_EQ(1, notices[1]);
    EXPECT_EQ(2, m_viewports.damages);
    SetCurrentScene(nullptr);
}

// Fault mended: every commit marked the scene changed, and closing the
// dialog commits, so opening and closing it made the next New ask to save.
TEST_F(RenderDialogWindowTest, ACommitMarksTheSceneChangedOnlyWhenAValueChanged)
{
    // The edits are plain function pointers, so their lambdas capture nothing and get the page as
    // a parameter.
    struct Step {
        const char* what;
        void (*edit)(HWND page);
        BOOL marks;
    };
    // The steps share one page and run in order, which is why the same check box counts once and
    // not twice. The frame list marks the scene even though the step before it chose the range, so
    // the text is compared whatever the time type.
    const Step steps[] = {
        {"nothing", [](HWND) {}, FALSE},
        {"a check box", [](HWND page) { CheckDlgButton(page, kEffects, BST_UNCHECKED); }, TRUE},
        {"the same check box again", [](HWND page) { CheckDlgButton(page, kEffects, BST_UNCHECKED); }, FALSE},
        {"a time type", [](HWND page) { CheckRadioButton(page, kTimeSingle, kTimeFrames, kTimeRange); }, TRUE},
        {"the frame list", [](HWND page) { SetDlgItemTextA(page, kFrameList, "2,4"); }, TRUE},
        {"the width", [](HWND page) { GetISpinner(GetDlgItem(page, kWidthSpin))->SetValue(321, FALSE); }, TRUE},
    };
    for (const Step& s : steps) {
        // Cleared before each step, so the flag read afterwards tells about this commit and not an
        // earlier one.
        SetSaveRequiredFlag(0);
        s.edit(m_page);
        ASSERT_EQ(1, CommitRenderPage(m_page)) << s.what;
        EXPECT_EQ(s.marks, GetSaveRequiredFlag()) << s.what;
    }
}

// The commit refreshes what takes its shape from the output: views with
// the safe frame are drawn again with fresh node caches, backgrounds are
// loaded again.
TEST_F(RenderDialogWindowTest, ACommitRefreshesSafeFramesAndReloadsShownBackgrounds)
{
    // All four combinations, so that neither refresh can hang on the other: a safe frame alone
    // resets the caches once, a background alone is reloaded once.
    const struct {
        int safeFrame;
        BOOL background;
        int cacheResets;
        size_t reloads;
    } cases[] = {{0, FALSE, 0, 0}, {1, FALSE, 1, 0}, {0, TRUE, 0, 1}, {1, TRUE, 1, 1}};
    for (const auto& c : cases) {
        m_view.safeFrameOn = c.safeFrame;
        m_viewports.backgroundShown = c.background;
        m_viewports.dirtyBackgrounds.clear();
        m_modes.cacheResets = 0;
        ASSERT_EQ(1, CommitRenderPage(m_page));
        EXPECT_EQ(c.cacheResets, m_modes.cacheResets) << c.safeFrame << c.background;
        // An ASSERT and not an EXPECT, because the next check reads the first element of this
        // list.
        ASSERT_EQ(c.reloads, m_viewports.dirtyBackgrounds.size()) << c.safeFrame << c.background;
        if (c.reloads) {
            EXPECT_EQ(&m_view, m_viewports.dirtyBackgrounds[0]);
        }
    }
}

// The page tells the element manager the output it shows, so element files
// follow an output name from a loaded scene or another mode at once.
TEST_F(RenderDialogWindowTest, FillingThePageNamesTheElementFilesAfterTheOutput)
{
    rendertest::ManagerPtr manager(new RenderElementMgr(kRenderModeProduction));
    auto* element = new rendertest::FakeElement("Alpha");
    ASSERT_TRUE(manager->AddRenderElement(element));
    RenderSettings& settings = Current();
    settings.SetElementManager(manager.get());
    settings.m_output.SetName("C:\\shots\\take.png");
    // Only fills the page from the settings. No control is touched and nothing is committed, so
    // the element's file name has to come from the fill itself.
    RenderPageFill(m_page);
    PBBitmap* output = nullptr;
    element->GetPBBitmap(output);
    ASSERT_NE(nullptr, output);
    EXPECT_NE(std::string::npos, std::string(output->bi.Name()).find("take")) << output->bi.Name();
    EXPECT_STREQ(settings.m_output.Name(), manager->GetMainOutput().Name());
    // The settings outlive the manager, which is freed at the end of this test, so they must not
    // keep its address.
    settings.SetElementManager(nullptr);
}

// A drag on the ground of the renderer assignment page or the common page
// scrolls the rollup by the drag's height.
TEST_F(RenderDialogWindowTest, ADragOnAPagesGroundScrollsTheRollup)
{
    ::Renderer* renderers[kRenderModeCount] = {TestRendererCreate(), TestRendererCreate(), TestRendererCreate()};
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, renderers[mode]);
    OpenRenderDialogWindow(nullptr);
    HWND dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);
    IRollupWindow* rollup = GetIRollup(GetDlgItem(dialog, kRollup));
    for (HWND page : {PageWith(dialog, kProductionChoose), PageWith(dialog, kEffects)}) {
        ASSERT_TRUE(page != nullptr);
        // Both pages start from the top, so the second one's 30 cannot be left over from the
        // first.
        rollup->SetScrollPos(0);
        // Pressed at y 40 and moved to y 10: dragging the ground up by 30 scrolls the rollup down
        // by 30.
        SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 40));
        SendMessageA(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 10));
        SendMessageA(page, WM_LBUTTONUP, 0, MAKELPARAM(5, 10));
        EXPECT_EQ(30, rollup->GetScrollPos());
        // The same upward movement with the button released. If the drag were still on, another 10
        // would be added.
        SendMessageA(page, WM_MOUSEMOVE, 0, MAKELPARAM(5, 0));
        EXPECT_EQ(30, rollup->GetScrollPos()) << "the drag ended";
    }
    Click(dialog, kCancel);

    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, nullptr);
    for (::Renderer* renderer : renderers)
        renderer->DeleteThis();
}

// The dark pixels of a lock image drawn over white, as a row-major mask.
std::string LockImagePixels(HIMAGELIST images, int index)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen and not the memory DC, which starts out monochrome and would give a
    // bitmap without colours.
    HBITMAP target = CreateCompatibleBitmap(screen, kLockImageWidth, kLockImageHeight);
    // The bitmap that was there is kept, to be selected again before the clean-up: a bitmap cannot
    // be deleted while a DC holds it.
    HGDIOBJ old = SelectObject(dc, target);
    RECT all = {0, 0, kLockImageWidth, kLockImageHeight};
    // White under a transparent draw: wherever the image's mask lets the ground through, the pixel
    // stays white and counts as clear.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ImageList_Draw(images, index, dc, 0, 0, ILD_TRANSPARENT);
    std::string pixels;
    // The pixel at x, y lands at y * kLockImageWidth + x. A red part below 64 counts as dark, so
    // greys and the white ground both become dots.
    for (int y = 0; y < kLockImageHeight; ++y) {
        for (int x = 0; x < kLockImageWidth; ++x)
            pixels += GetRValue(GetPixel(dc, x, y)) < 64 ? '#' : '.';
    }
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The lock and copy buttons draw from module 3's two images, whose mask
// lets the button's face show around them.
TEST_F(RenderDialogWindowTest, TheLockImagesAreALockAndTheCopyArrowsOverAClearGround)
{
    HIMAGELIST images = RenderLockImages();
    ASSERT_TRUE(images != nullptr);
    EXPECT_EQ(2, ImageList_GetImageCount(images));
    const std::string lock = LockImagePixels(images, kLockImageLock);
    const std::string copy = LockImagePixels(images, kLockImageCopy);
    for (const std::string* image : {&lock, &copy}) {
        // The bounds catch two opposite failures: an image that draws nothing has no dark pixels,
        // and one drawn without its mask over a dark ground would fill more than half.
        const size_t dark = static_cast<size_t>(std::count(image->begin(), image->end(), '#'));
        EXPECT_GT(dark, 10u) << "something is drawn";
        EXPECT_LT(dark, image->size() / 2) << "the ground stays clear";
    }
    EXPECT_NE(lock, copy);
    EXPECT_EQ(images, RenderLockImages()) << "made once";
}

// Fault mended: a place kept from a larger screen (or the middle of a main
// window near the screen's edge) left the tall dialog, and the last group of
// its common page, partly off the screen.
TEST_F(RenderDialogWindowTest, ADialogPlacedOffTheScreenOpensWhollyOnIt)
{
    ::Renderer* renderers[kRenderModeCount] = {TestRendererCreate(), TestRendererCreate(), TestRendererCreate()};
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, renderers[mode]);
    MONITORINFO screen{};
    // GetMonitorInfo fails unless the structure's size is filled in first.
    screen.cbSize = sizeof screen;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY), &screen));
    const RECT& work = screen.rcWork;
    ConfigManager* ini = getCfgMgr();
    // The section chosen on the shared config object is remembered and put back, so the dialog
    // finds it as it was before the test wrote its entry.
    const std::string section = ini->getSection();
    ini->setSection("RenderDialogPosition");
    // Leaves 100 by 60 pixels between the kept corner and the end of the work area, so a dialog
    // any larger than that would cross the right and bottom edges if it were opened there.
    const int kept[4] = {work.right - 100, work.bottom - 60, 500, 600};
    ini->putIntArray("Dimension", kept, 4);
    ini->setSection(section.c_str());

    OpenRenderDialogWindow(nullptr);
    HWND dialog = GetRenderDialogWindow();
    ASSERT_TRUE(dialog != nullptr);
    RECT rect{};
    GetWindowRect(dialog, &rect);
    // All four edges are checked: moving the dialog in from the right and bottom must not push it
    // out at the left or top. The work area also leaves out the taskbar.
    EXPECT_GE(rect.left, work.left);
    EXPECT_GE(rect.top, work.top);
    EXPECT_LE(rect.right, work.right);
    EXPECT_LE(rect.bottom, work.bottom);
    Click(dialog, kCancel);

    for (int mode = 0; mode < kRenderModeCount; ++mode)
        GetRenderDialog().SetRendererSlot(mode, nullptr);
    for (::Renderer* renderer : renderers)
        renderer->DeleteThis();
}

// Opening must end in one message and no window when there is no view to render.
TEST_F(RenderDialogWindowTest, WithNoViewToRenderTheDialogSaysSoAndDoesNotOpen)
{
    m_viewports.view = nullptr;
    Modal::TakeTranscript();
    // The answer for the message box, queued first because the open call does not return until the
    // message is answered.
    Modal::QueueAnswer(IDOK);
    OpenRenderDialogWindow(nullptr);
    EXPECT_EQ(nullptr, GetRenderDialogWindow());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L"Render", asked[0].caption);
}

} // namespace
