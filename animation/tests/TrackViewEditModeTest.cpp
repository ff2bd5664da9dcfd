// A track view's edit modes and status bar: each mode's tools, key tool and
// prompt, the tools each mode remembers, the navigation tools, the tips
// that follow the state, the key edits filled from the selected keys and
// parsed back, and the Tab cycle among them.
#include <animation/intern/TrackViewCommandIds.h>
#include <animation/tests/TrackViewFixture.h>

#include <lexari/ResourceManager.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/CustCtrl.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using LeftTool = TVWindow::LeftButtonTool;

// Tests built on this fixture drive the view through window messages, as a user's clicks and keys
// would, and read the results back from the view object and from the child windows of its status
// bar. The static helpers use the view pointer at once, so a test has to check the result of Open
// before it calls them.
class TrackViewEditModeTest : public TrackViewWindowTest {
  protected:
    TVWindow* Open(Animatable* root = nullptr)
    {
        // The cast is an unchecked downcast, so a root passed in must really be a ReferenceTarget.
        ITrackView* handle =
            root ? CreateEmbeddedTrackViewHandle(static_cast<ReferenceTarget*>(root), host.window, 0, 7, -2) : Embed();
        // A handle created here has to be added to the fixture's list by hand; the Embed path is
        // left out of this step.
        if (root && handle)
            handles.emplace_back(handle);
        return handle ? TrackViewFromWindow(handle->GetHWnd()) : nullptr;
    }
    static void Send(TVWindow* view, int command, int notification = 0)
    {
        // SendMessage returns only after the window procedure has handled the command, so
        // expectations can follow directly without a message loop.
        SendMessageA(view->Window(), WM_COMMAND, MAKEWPARAM(command, notification), 0);
    }
    static std::string FieldText(TVWindow* view, int id)
    {
        // The zeroed buffer makes an empty field read as "". Text beyond 79 characters is cut, so
        // a longer prompt would not compare equal to its full string.
        char text[80] = {};
        GetWindowTextA(GetDlgItem(view->StatusBar(), id), text, sizeof text);
        return text;
    }
    // A field id that does not exist also reads as disabled, because IsWindowEnabled fails on a
    // null window.
    static bool FieldEnabled(TVWindow* view, int id) { return IsWindowEnabled(GetDlgItem(view->StatusBar(), id)); }
    // Types a text into a status edit and confirms it with Enter.
    static void Confirm(TVWindow* view, int id, const char* text)
    {
        HWND field = GetDlgItem(view->StatusBar(), id);
        // The whole text is replaced, not appended to, and nothing is confirmed until the Enter
        // below.
        SetWindowTextA(field, text);
        // The key goes straight to the edit's window procedure, so the field needs no keyboard
        // focus.
        SendMessageA(field, WM_KEYDOWN, VK_RETURN, 0);
    }
};

TEST_F(TrackViewEditModeTest, EachModeShowsItsToolsToolAndPrompt)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    // Cleared first so that the curve row of the table starts from a known state and expects
    // prompt 30108; the toggle command after the loop then leads to 31149.
    view->modeToggleA = 0;
    // The order of the rows matters: each row's notShown tool is the shown tool of the row before
    // it, and the first row names that of the last. A switch that left the previous mode's tools
    // on the bar would therefore fail.
    struct Case {
        int command;
        int shown, notShown;
        LeftTool tool;
        int prompt;
    } cases[] = {
        {40323, kSelectTimeTool, kAddVisibilityButton, LeftTool::SelectTime, 30103},
        {40324, kSubtreeButton, kSelectTimeTool, LeftTool::RangeBar, 30106},
        {40325, kRecoupleRangesButton, kSubtreeButton, LeftTool::RangeBar, 30677},
        {40326, kEaseStateButton, kRecoupleRangesButton, LeftTool::KeySelection, 30108},
        {40322, kAddVisibilityButton, kEaseStateButton, LeftTool::KeySelection, 30099},
    };
    for (const Case& c : cases) {
        Send(view, c.command);
        // The stored mode is the command's offset from the first mode command, so the mode
        // commands have to stay consecutive.
        EXPECT_EQ(view->editMode, c.command - kFirstModeCommand);
        // The mode buttons act as one radio group: exactly the button of the command just sent may
        // be checked.
        for (int mode = kFirstModeCommand; mode <= kLastModeCommand; ++mode)
            EXPECT_EQ(view->IsButtonChecked(mode), mode == c.command) << c.command << " button " << mode;
        EXPECT_TRUE(view->HasTool(c.shown)) << c.command;
        EXPECT_FALSE(view->HasTool(c.notShown)) << c.command;
        EXPECT_TRUE(view->HasTool(kUtilityButton)) << "every mode ends with the utilities";
        EXPECT_EQ(view->InstalledLeftTool(), c.tool) << c.command;
        EXPECT_EQ(view->PromptTextId(), c.prompt) << c.command;
        // The id check above covers the choice of prompt; this one covers its arrival in the bar.
        // Loading the expected string from the same module keeps the test independent of the
        // wording.
        EXPECT_EQ(FieldText(view, kPromptField), getResMgr()->getString(c.prompt, kTrackViewResourceModule));
        EXPECT_EQ(view->IsToolEnabled(kZoomExtentsButton), c.command == 40326) << c.command;
    }
    // The curve flag decides the curve mode's move prompt.
    Send(view, 40326);
    Send(view, kCurveToggleAButton);
    EXPECT_EQ(view->PromptTextId(), 31149);
    // Whether utilities are installed depends on the environment, so the expected state is asked
    // for at run time.
    EXPECT_EQ(view->IsToolEnabled(kUtilityButton), TrackViewUtilitiesInstalled());
}

TEST_F(TrackViewEditModeTest, EachModeRemembersItsToolAndTheCurveFlyoutsAreKept)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    Send(view, 40322);
    Send(view, kScaleKeysTool);
    Send(view, kSelectTimeTool); // not shown in the key mode
    // A command for a tool the current mode does not show must change nothing, so the scale tool
    // chosen just before still stands.
    EXPECT_EQ(view->CurrentKeyTool(), kScaleKeysTool);
    EXPECT_EQ(view->PromptTextId(), 30101);
    Send(view, 40326);
    Send(view, kScaleValuesTool);
    // Nonzero entries are used so that a return to the curve mode that reset the flyouts to entry
    // 0 would be caught further down.
    view->SetFlyOffEntry(kMoveKeysTool, 2);
    view->SetFlyOffEntry(kApplyCurveButton, 1);
    Send(view, 40322);
    // The curve mode was left with its value scaling tool, yet the key mode gets its own tool
    // back: the memory is kept per mode, not shared.
    EXPECT_EQ(view->CurrentKeyTool(), kScaleKeysTool);
    EXPECT_TRUE(view->IsButtonChecked(kScaleKeysTool));
    EXPECT_FALSE(view->IsButtonChecked(kMoveKeysTool));
    Send(view, 40326);
    EXPECT_EQ(view->CurrentKeyTool(), kScaleValuesTool);
    EXPECT_EQ(view->PromptTextId(), 30110);
    EXPECT_EQ(view->FlyOffEntry(kMoveKeysTool), 2);
    EXPECT_EQ(view->FlyOffEntry(kApplyCurveButton), 1);
    EXPECT_EQ(view->modeSetting[0], 0) << "only set while a switch runs";

    // Scale in the time mode is the scale-time procedure itself.
    Send(view, 40323);
    Send(view, kScaleKeysTool);
    EXPECT_EQ(view->InstalledLeftTool(), LeftTool::ScaleTime);
    EXPECT_EQ(view->PromptTextId(), 30104);
    // The two time tools exclude each other, so choosing this one also has to release the scale
    // button.
    Send(view, kInsertTimeTool);
    EXPECT_EQ(view->InstalledLeftTool(), LeftTool::InsertTime);
    EXPECT_FALSE(view->IsButtonChecked(kScaleKeysTool));
}

TEST_F(TrackViewEditModeTest, NavigationToolsTakeTheButtonUntilSwitchedOff)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    Send(view, 40322);
    Send(view, kPanButton);
    EXPECT_EQ(view->NavigationTool(), kPanTool);
    EXPECT_EQ(view->InstalledLeftTool(), LeftTool::Pan);
    // The navigation tool takes over the left button and the key tool's button comes up, but the
    // key tool is only set aside: the second press below brings it back.
    EXPECT_FALSE(view->IsButtonChecked(kMoveKeysTool));
    EXPECT_EQ(view->PromptTextId(), 30111);
    Send(view, kPanButton);
    EXPECT_EQ(view->NavigationTool(), -1) << "pressed twice";
    EXPECT_EQ(view->InstalledLeftTool(), LeftTool::KeySelection);
    EXPECT_TRUE(view->IsButtonChecked(kMoveKeysTool));

    // Zoom values goes with the curve mode; zoom time stays.
    struct Case {
        // One zoom button serves several tools: the flyout entry selects which navigation tool its
        // command starts.
        int entry, kind;
        bool survives;
    } zooms[] = {{2, kZoomValuesTool, false}, {1, kZoomTimeTool, true}};
    for (const Case& c : zooms) {
        Send(view, 40326);
        view->SetFlyOffEntry(kZoomButton, c.entry);
        Send(view, kZoomButton);
        EXPECT_EQ(view->NavigationTool(), c.kind);
        EXPECT_EQ(view->InstalledLeftTool(), LeftTool::Zoom);
        // Leaving the curve mode is the step under test. Entry 2 must fall back to -1 here with
        // the button released, while entry 1 keeps both its tool and its check.
        Send(view, 40322);
        EXPECT_EQ(view->NavigationTool(), c.survives ? c.kind : -1) << c.entry;
        EXPECT_EQ(view->IsButtonChecked(kZoomButton), c.survives) << c.entry;
        // A surviving zoom is ended by choosing a key tool; the other is already gone. Both rounds
        // thus reach -1, and the next one starts without a navigation tool.
        if (c.survives)
            Send(view, kMoveKeysTool);
        EXPECT_EQ(view->NavigationTool(), -1);
    }
    Send(view, kZoomRegionButton);
    EXPECT_EQ(view->InstalledLeftTool(), LeftTool::ZoomRegion);
    EXPECT_EQ(view->PromptTextId(), 30115);
}

TEST_F(TrackViewEditModeTest, TipsFollowTheModeAndTheFlyouts)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    Send(view, 40322);
    // The same button has a different tip in each mode: scale gives 30056 here and 30078 in the
    // time mode, so the tip cannot be looked up by button alone.
    EXPECT_EQ(view->ToolTipTextId(kScaleKeysTool), 30056);
    EXPECT_EQ(view->ToolTipTextId(kDeleteKeysButton), 30057);
    Send(view, 40323);
    EXPECT_EQ(view->ToolTipTextId(kScaleKeysTool), 30078);
    EXPECT_EQ(view->ToolTipTextId(kDeleteKeysButton), 30077);
    Send(view, 40324);
    // Zero means that the button has no tip in this mode.
    EXPECT_EQ(view->ToolTipTextId(kDeleteKeysButton), 0);
    Send(view, 40326);
    const struct {
        int button, entry, tip;
    } flyouts[] = {{kApplyCurveButton, 0, 30141},  {kApplyCurveButton, 1, 30180}, {kFitTimeAxisButton, 0, 30090},
                   {kFitTimeAxisButton, 1, 30686}, {kZoomButton, 0, 30097},       {kZoomButton, 1, 30091},
                   {kZoomButton, 2, 30094}};
    // The tip has to follow the entry currently on top of the flyout, so it is asked for again
    // after each change.
    for (const auto& f : flyouts) {
        view->SetFlyOffEntry(f.button, f.entry);
        EXPECT_EQ(view->ToolTipTextId(f.button), f.tip) << f.button << " entry " << f.entry;
    }
    EXPECT_EQ(view->ToolTipTextId(kMakeUniqueButton), 30236) << "nothing selected";

    // The toolbar asks its parent for the text.
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = nullptr;
    // The id field carries the button's window handle, as tooltips do for tools registered by
    // window, so the view has to work back from the handle to the button.
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(view->StatusBar(), kPanButton));
    info.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(view->Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    // The view leaves a pointer in the structure, and it must still be readable after the message
    // has returned.
    EXPECT_STREQ(info.lpszText, getResMgr()->getString(30092, kTrackViewResourceModule));
}

TEST_F(TrackViewEditModeTest, TimeButtonsFollowTheRangeAndTheKeepButtonsGiveTheCopyFlags)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    Send(view, 40323);
    const struct {
        bool left, right;
        // Each button that is up adds its own bit: left up gives 1024, right up gives 2048, both
        // up give 1024 + 2048 = 3072, and both down give 0.
        DWORD flags;
    } keeps[] = {{true, true, 0}, {false, true, 1024}, {true, false, 2048}, {false, false, 3072}};
    for (const auto& k : keeps) {
        view->SetButtonCheck(kKeepLeftKeysButton, k.left);
        view->SetButtonCheck(kKeepRightKeysButton, k.right);
        EXPECT_EQ(view->GetKeyCopyFlags(), k.flags) << k.left << k.right;
    }
    view->SetTimeRange(160, 160);
    // The buttons are brought up to date explicitly after each change to the range or the
    // selection, before their state is read.
    view->UpdateTrackViewButtons();
    EXPECT_FALSE(view->IsToolEnabled(kReverseTimeButton)) << "a one-tick range";
    view->SetTimeRange(160, 320);
    view->UpdateTrackViewButtons();
    EXPECT_TRUE(view->IsToolEnabled(kReverseTimeButton));

    Send(view, 40322);
    view->GetTrackList().DeselectAllTracks();
    view->UpdateTrackViewButtons();
    EXPECT_FALSE(view->IsToolEnabled(kAddNoteTrackButton));
    // One selected row is enough to enable the note track button; with none selected it has to
    // stay disabled.
    view->GetTrackList().SelectTrackRow(0);
    view->UpdateTrackViewButtons();
    EXPECT_TRUE(view->IsToolEnabled(kAddNoteTrackButton));
}

// The subtree button stays in over the modes that show it, counts only in
// them, keeps slide keys out of reach and answers the plug-ins.
TEST_F(TrackViewEditModeTest, TheSubtreeButtonHoldsOverTheModesThatShowIt)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    Send(view, 40322);
    // Slide keys is chosen first so that the switch into subtree mode has a tool to push out.
    Send(view, kSlideKeysTool);
    EXPECT_FALSE(view->InSubtreeMode());
    // The check is set before the command is sent, so that the handler finds the button already
    // down.
    view->SetButtonCheck(kSubtreeButton, true);
    Send(view, kSubtreeButton);
    EXPECT_TRUE(view->InSubtreeMode());
    EXPECT_FALSE(view->IsToolEnabled(kSlideKeysTool));
    EXPECT_EQ(view->CurrentKeyTool(), kMoveKeysTool) << "slide keys gives way to move keys";
    const struct {
        int command;
        bool subtree;
    } modes[] = {{40323, true}, {40326, false}, {40325, false}, {40324, true}, {40322, true}};
    for (const auto& m : modes) {
        Send(view, m.command);
        EXPECT_EQ(view->InSubtreeMode(), m.subtree) << m.command;
        // The BOOL answer for plug-ins has to agree with the view's own in every mode.
        EXPECT_EQ(view->IsSubtreeMode(), m.subtree ? TRUE : FALSE) << m.command;
        EXPECT_EQ(view->IsButtonChecked(kSubtreeButton), m.subtree) << m.command;
    }
    EXPECT_FALSE(view->IsToolEnabled(kSlideKeysTool)) << "still out of reach after the round";
    Send(view, 40324);
    EXPECT_EQ(view->PromptTextId(), 30107);
    // Command 2060 ends subtree mode with no check set by the test, and the range mode's prompt
    // changes from 30107 back to 30106.
    Send(view, 2060);
    EXPECT_FALSE(view->InSubtreeMode());
    EXPECT_EQ(view->PromptTextId(), 30106);
    Send(view, 40322);
    EXPECT_TRUE(view->IsToolEnabled(kSlideKeysTool));
    EXPECT_FALSE(view->IsButtonChecked(kSubtreeButton));
}

// What a key move leaves in the hold.
class KeyMoveRecord : public RestoreObj {
  public:
    // Nothing is restored or redone: the record only has to be present, so that the hold closes
    // with something in it and yields a step.
    void Restore(int) override {}
    void Redo() override {}
};

// A track whose selected keys answer what the test sets, and that takes
// texts as its own expression form when asked to.
class KeyInfoTrack : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    // The count comes from the same answer as the coordinates, so the two cannot contradict each
    // other about whether keys are selected.
    int NumSelKeys() override { return answer & KEYCOORDS_NOKEYS ? 0 : 1; }
    int GetSelKeyCoords(TimeValue& t, float& v, DWORD) override
    {
        // Both outputs are filled whatever the answer says, so the view must go by the flags: with
        // KEYCOORDS_VALUE alone the time is still 320 here, but the time edit has to stay empty.
        t = time;
        v = value;
        return answer;
    }
    void SetSelKeyCoords(TimeValue t, float v, DWORD) override
    {
        sets.push_back({t, v});
        // A record is put only while a hold is open, so a key move made outside one is logged in
        // sets but gives no step.
        if (theHold.Holding())
            theHold.Put(new KeyMoveRecord);
    }
    int SetSelKeyCoordsExpr(ParamDimension*, const char*, const char*, DWORD) override { return exprAnswer; }
    int answer = KEYCOORDS_TIME | KEYCOORDS_VALUE;
    // By default the track declines expression texts; a test sets another answer to exercise a
    // refusal.
    int exprAnswer = KEYCOORDS_EXPR_UNSUPPORTED;
    TimeValue time = 320;
    float value = 2.5f;
    struct Set {
        TimeValue t;
        float v;
    };
    std::vector<Set> sets;
};

class StatusEditTest : public TrackViewEditModeTest {
  protected:
    void SetUp() override
    {
        TrackViewEditModeTest::SetUp();
        OpenTreeEntry(&holder, 1, 0xFFFF);
        view = Open(&holder);
        // A fatal failure in SetUp skips the test body but still runs TearDown, so the tests can
        // use view without checking it again.
        ASSERT_TRUE(view);
        TrackList& list = view->GetTrackList();
        // All rows and the track's curve are selected, so that the edits find keys in the key mode
        // as well as in the curve mode.
        for (int i = 0; i < list.Count(); ++i)
            list.SelectTrackRow(i);
        SelectCurve(&track, TRUE);
        theHold.SetStepSink(
            [](HoldStep* step, const char* label, void* context) {
                static_cast<std::vector<std::string>*>(context)->push_back(label ? label : "");
                delete step;
            },
            &steps);
    }
    void TearDown() override
    {
        // The sink is removed first because it points at steps, a member that dies with this
        // fixture.
        theHold.SetStepSink(nullptr, nullptr);
        SelectCurve(&track, FALSE);
        TrackViewEditModeTest::TearDown();
    }
    void Refresh()
    {
        // Tests change the track's answers behind the view's back, so the edits are marked stale
        // before the refresh to make it read the keys again.
        view->InvalidateStatusEdits();
        view->RefreshStatusEdits();
    }
    // Declared before holder, which is built with its address.
    KeyInfoTrack track;
    TrackHolder holder{{&track}};
    TVWindow* view = nullptr;
    std::vector<std::string> steps;
};

TEST_F(StatusEditTest, TheEditsFollowTheSelectedKeysInfo)
{
    CStr shared;
    // The expected text comes from the same formatter the program uses, so the test does not
    // depend on the time display format.
    TimeToString(320, shared);
    struct Case {
        int mode;
        int answer;
        bool timeOn, valueOn;
        std::string time, value;
    } cases[] = {
        {kEditKeysMode, KEYCOORDS_NOKEYS, false, false, "", ""},
        {kEditKeysMode, KEYCOORDS_VARIES, true, false, "", ""},
        {kEditCurvesMode, KEYCOORDS_VARIES, true, true, "", ""},
        {kEditKeysMode, KEYCOORDS_TIME | KEYCOORDS_VALUE, true, false, shared.data(), ""},
        {kEditCurvesMode, KEYCOORDS_TIME | KEYCOORDS_VALUE, true, true, shared.data(), "2.500"},
        {kEditCurvesMode, KEYCOORDS_VALUE, true, true, "", "2.500"},
    };
    SetSpinnerPrecision(3);
    for (const Case& c : cases) {
        view->SetEditMode(c.mode);
        track.answer = c.answer;
        Refresh();
        EXPECT_EQ(FieldEnabled(view, kTimeField), c.timeOn) << c.mode << " " << c.answer;
        EXPECT_EQ(FieldEnabled(view, kValueField), c.valueOn) << c.mode << " " << c.answer;
        EXPECT_EQ(FieldText(view, kTimeField), c.time) << c.mode << " " << c.answer;
        EXPECT_EQ(FieldText(view, kValueField), c.value) << c.mode << " " << c.answer;
    }
    SetSpinnerPrecision(1);
    Refresh();
    EXPECT_EQ(FieldText(view, kValueField), "2.5") << "as many decimals as the spinners";
    // The precision is not part of this view and would outlast the test, so it goes back to 3,
    // which the test of confirmed texts relies on when it expects "2.500".
    SetSpinnerPrecision(3);
}

TEST_F(StatusEditTest, ConfirmedTextsMoveTheKeysInOneStepOrPutTheEditsBack)
{
    view->SetEditMode(kEditCurvesMode);
    Refresh();
    const std::string shown = FieldText(view, kTimeField);
    CStr later;
    TimeToString(480, later);

    // Enter on unchanged text must not open a hold, or it would leave a step behind for no edit.
    Confirm(view, kTimeField, shown.c_str());
    EXPECT_TRUE(steps.empty()) << "the text as shown does nothing";
    Confirm(view, kTimeField, "not a time");
    EXPECT_TRUE(steps.empty()) << "a time that does not read opens no hold";
    EXPECT_EQ(FieldText(view, kTimeField), shown);
    EXPECT_FALSE(theHold.Holding());

    Confirm(view, kTimeField, later.data());
    ASSERT_EQ(steps, std::vector<std::string>{"Move Keys"});
    ASSERT_EQ(track.sets.size(), 1u);
    // The track gets the typed time itself, 480, not the distance of 160 from its old time of 320.
    EXPECT_EQ(track.sets[0].t, 480);

    // The track refuses the value text: the hold closes with no change and
    // the edit comes back.
    steps.clear();
    track.exprAnswer = KEYCOORDS_EXPR_ERROR;
    Confirm(view, kValueField, "1+");
    EXPECT_TRUE(steps.empty());
    // The one entry is still that of the time edit: after an expression error the view must not
    // fall back to setting a plain value.
    EXPECT_EQ(track.sets.size(), 1u);
    EXPECT_EQ(FieldText(view, kValueField), "2.500");
    EXPECT_FALSE(theHold.Holding());
}

TEST_F(StatusEditTest, TheTimeModeEditsTheRangeAndKeepsItInOrder)
{
    view->SetEditMode(kEditTimeMode);
    // In this mode the time edit holds the start of the range and the value edit holds its end.
    view->SetTimeRange(160, 800);
    Refresh();
    EXPECT_TRUE(FieldEnabled(view, kTimeField));
    EXPECT_TRUE(FieldEnabled(view, kValueField));
    CStr text;
    TimeToString(320, text);
    Confirm(view, kTimeField, text.data());
    EXPECT_EQ(view->timeRange[0], 320);
    EXPECT_EQ(view->timeRange[1], 800);
    // 1600 lies beyond the end at 800, so the start stops at 800 and the end does not move; the
    // edit then shows the stored 800, not the typed time.
    TimeToString(1600, text);
    Confirm(view, kTimeField, text.data());
    EXPECT_EQ(view->timeRange[0], 800) << "a start after the end is the end";
    EXPECT_EQ(view->timeRange[1], 800);
    TimeToString(800, text);
    EXPECT_EQ(FieldText(view, kTimeField), text.data());
    // The range is now 800 to 800, so an end of 0 would put it out of order and is raised to the
    // start.
    TimeToString(0, text);
    Confirm(view, kValueField, text.data());
    EXPECT_EQ(view->timeRange[1], 800) << "an end before the start is the start";
    EXPECT_TRUE(steps.empty()) << "range edits are not undo steps";
}

TEST_F(StatusEditTest, TabCyclesTheEditsBothWays)
{
    HWND time = GetDlgItem(view->StatusBar(), kTimeField);
    HWND value = GetDlgItem(view->StatusBar(), kValueField);
    HWND find = GetDlgItem(view->StatusBar(), kFindField);
    view->SetEditMode(kEditTimeMode);
    SetFocus(view->Window());
    const struct {
        bool backwards;
        // Forwards the cycle runs find, time, value and back to find; backwards it is reversed.
        // Each row starts from the focus the row before left, so the rows cannot be reordered.
        HWND expected;
    } tabs[] = {{false, find}, {false, time}, {false, value}, {false, find}, {true, value}, {true, time}, {true, find}};
    SetFocus(view->Window());
    for (const auto& s : tabs) {
        // A zero low word in the last argument makes the move relative, and the first argument
        // gives its direction.
        SendMessageA(view->Window(), WM_NEXTDLGCTL, s.backwards ? 1 : 0, 0);
        EXPECT_EQ(GetFocus(), s.expected);
    }
    SetFocus(view->Window());
    SendMessageA(view->Window(), WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(GetFocus(), time) << "backwards without a focused edit";
    // Tab typed in an edit goes the same way through the bar.
    SendMessageA(time, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), value);
}

} // namespace
