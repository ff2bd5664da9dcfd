// The custom controls, driven by window messages as a user's mouse and
// keyboard would drive them.
#include "TestWindows.h"

#include <orvane/Notify.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Rollup.h>
#include <orvane/controls/UIServices.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using controltest::RecordingParent;
using controltest::Sent;

namespace {

const int kSpinId = 11;
const int kEditId = 12;
const int kButtonId = 13;
// The middle lies at y = 10, so a press at y = 2 falls in the upper half and one at kSpinHeight -
// 2 = 18 in the lower.
const int kSpinHeight = 20;

// Packs client coordinates as mouse messages carry them. Each takes 16 bits, so a negative one
// such as -500 arrives intact if the receiver reads the words as signed, which the drags beyond
// the window need.
LPARAM ControlAt(int x, int y)
{
    return MAKELPARAM(x, y);
}

// Reads the text through the window, not through the control's interface, so it shows what a user
// would see. Text beyond 127 characters is cut, and a failed read gives an empty string because
// the buffer starts zeroed.
std::string TextOf(HWND hwnd)
{
    char text[128] = {};
    GetWindowTextA(hwnd, text, sizeof(text));
    return text;
}

class ControlsTest : public ::testing::Test {
  protected:
    // The window classes must be registered before a child of them can be created. This runs again
    // for every test in the same process, so InitCustomControls has to answer TRUE on repeated
    // calls too.
    void SetUp() override { ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr))); }
};

// A spinner linked to an integer edit, 0..100, at 50.
class SpinnerTest : public ControlsTest {
  protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        m_edit = m_parent.AddChild(CUSTEDITWINDOWCLASS, kEditId, 10, 10, 60, 20);
        m_spinHwnd = m_parent.AddChild(SPINNERWINDOWCLASS, kSpinId, 72, 10, 12, kSpinHeight);
        m_spin = GetISpinner(m_spinHwnd);
        ASSERT_NE(m_spin, nullptr);
        m_spin->LinkToEdit(m_edit, EDITTYPE_INT);
        m_spin->SetLimits(0, 100, FALSE);
        m_spin->SetScale(1.0f);
        m_spin->SetValue(50, FALSE);
        // Drops what the setup itself sent to the parent, so that a test's first Notices() holds
        // just the notices it caused.
        m_parent.Take();
    }

    // The mouse helpers send straight to the spinner, whatever lies under the real pointer, so y
    // may be far outside the window. x = 5 stays within its 12 pixels of width.
    void Press(int y) { SendMessageA(m_spinHwnd, WM_LBUTTONDOWN, MK_LBUTTON, ControlAt(5, y)); }
    void Move(int y) { SendMessageA(m_spinHwnd, WM_MOUSEMOVE, MK_LBUTTON, ControlAt(5, y)); }
    // wParam is 0 because a button-up message reports the buttons still held after the release.
    void Release(int y) { SendMessageA(m_spinHwnd, WM_LBUTTONUP, 0, ControlAt(5, y)); }
    // Replaces the whole text, then commits it with Return. Setting the text alone is not the
    // commit; Return or the loss of focus is.
    void Type(const char* text)
    {
        SetWindowTextA(m_edit, text);
        SendMessageA(m_edit, WM_KEYDOWN, VK_RETURN, 0);
    }
    // The sequence of spinner notices as (message, HIWORD(wParam)) pairs.
    std::vector<std::pair<UINT, int>> Notices()
    {
        // Taking the parent's record empties it, so two calls in a row report separate stretches
        // of time. Messages outside the spinner range are discarded on the way.
        std::vector<std::pair<UINT, int>> out;
        for (const Sent& s : m_parent.Take()) {
            // Relies on the numbering of the notices: CC_SPINNER_CHANGE must be the lowest,
            // CC_SPINNER_BUTTONUP the highest, and CC_SPINNER_BUTTONDOWN must lie between them.
            if (s.msg < CC_SPINNER_CHANGE || s.msg > CC_SPINNER_BUTTONUP)
                continue;
            EXPECT_EQ(LOWORD(s.wParam), kSpinId);
            EXPECT_EQ(reinterpret_cast<HWND>(s.lParam), m_spinHwnd);
            // The high word depends on the notice: for a change it is 1 during a drag and 0
            // otherwise; for the button-up it is 1 when the action was completed and 0 when it was
            // cancelled.
            out.push_back({s.msg, HIWORD(s.wParam)});
        }
        return out;
    }

    RecordingParent m_parent;
    HWND m_edit = nullptr;
    HWND m_spinHwnd = nullptr;
    ISpinnerControl* m_spin = nullptr;
};

// Gives the expected lists a short type to be built with. Where they stand in EXPECT_EQ they need
// parentheses around them, since braces do not keep the preprocessor from splitting the argument
// at commas.
typedef std::vector<std::pair<UINT, int>> NoticeList;

TEST_F(SpinnerTest, ClickOnEitherHalfStepsOnceAndNotifies)
{
    // The upper half steps up by the scale of 1, from 50 to 51, and the edit follows at once.
    Press(2);
    Release(2);
    EXPECT_EQ(m_spin->GetIVal(), 51);
    EXPECT_EQ(TextOf(m_edit), "51");
    // The change carries 0 because a plain click is no drag, and the button-up carries 1 because
    // the click was completed.
    EXPECT_EQ(Notices(), (NoticeList{{CC_SPINNER_BUTTONDOWN, 0}, {CC_SPINNER_CHANGE, 0}, {CC_SPINNER_BUTTONUP, 1}}));

    // The lower half steps the other way, from 51 back to 50.
    Press(kSpinHeight - 2);
    Release(kSpinHeight - 2);
    EXPECT_EQ(m_spin->GetIVal(), 50);
}

TEST_F(SpinnerTest, DragChangesByDistanceAndClampsToTheRange)
{
    // The drag starts at y = 10 with the value 50, and the press must take the capture, or moves
    // outside the 20 pixel window would not reach the spinner from a real mouse.
    Press(10);
    EXPECT_EQ(GetCapture(), m_spinHwnd);
    Move(0); // up 10 pixels
    EXPECT_EQ(m_spin->GetIVal(), 60);
    // 510 pixels above the press would give 560, which is held at the upper limit of 100.
    Move(-500);
    EXPECT_EQ(m_spin->GetIVal(), 100);
    // 590 pixels below the press would give -540, which is held at 0.
    Move(600);
    EXPECT_EQ(m_spin->GetIVal(), 0);
    Release(600);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(TextOf(m_edit), "0");
    NoticeList notices = Notices();
    // One button-down, one change for each of the three moves, and one button-up. Neither the
    // press nor the release after a drag may add a step of its own.
    ASSERT_EQ(notices.size(), 5u);
    EXPECT_EQ(notices[1], std::make_pair(static_cast<UINT>(CC_SPINNER_CHANGE), 1)); // while dragging
    EXPECT_EQ(notices.back(), std::make_pair(static_cast<UINT>(CC_SPINNER_BUTTONUP), 1));
}

TEST_F(SpinnerTest, CancelledDragPutsTheStartValueBack)
{
    // A drag can end early in two ways: the other mouse button is pressed, or another window takes
    // the capture. Both must restore the start value, and the second round also depends on the
    // first having left 50 behind.
    const UINT cancels[] = {WM_RBUTTONDOWN, WM_CAPTURECHANGED};
    for (UINT cancel : cancels) {
        SCOPED_TRACE(cancel);
        Press(10);
        // From y = 10 to y = -20 is 30 pixels up, so 50 becomes 80.
        Move(-20);
        EXPECT_EQ(m_spin->GetIVal(), 80);
        // Discards the button-down and the drag's own change, leaving just the notices of the
        // cancellation to compare.
        m_parent.Take();
        SendMessageA(m_spinHwnd, cancel, 0, 0);
        EXPECT_EQ(m_spin->GetIVal(), 50);
        EXPECT_EQ(TextOf(m_edit), "50");
        // Restoring the value is itself a change, sent with 0 as the drag is over. The 0 in the
        // button-up lets the parent tell a cancelled drag from a finished one.
        EXPECT_EQ(Notices(), (NoticeList{{CC_SPINNER_CHANGE, 0}, {CC_SPINNER_BUTTONUP, 0}}));
        // The release that follows is no second end.
        Release(10);
        EXPECT_TRUE(Notices().empty());
    }
}

TEST_F(SpinnerTest, TypedValuesAreTakenClampedOrRefused)
{
    // The cases run in order on one spinner, so each starts from the value the last one left: 75,
    // then 500 clamped to 100, then -3 clamped to 0. The three refused texts therefore all expect
    // that 0 to stay.
    struct Case {
        const char* typed;
        int value;
        const char* shown;
        bool notified;
    } cases[] = {
        {"75", 75, "75", true}, {"500", 100, "100", true}, {"-3", 0, "0", true},
        {"abc", 0, "0", false}, {"12x", 0, "0", false},    {"", 0, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        EXPECT_EQ(m_spin->GetIVal(), c.value);
        // The edit is rewritten in both cases: a clamped entry shows the limit and a refused one
        // shows the old value again. \"12x\" is refused as a whole and not read as 12.
        EXPECT_EQ(TextOf(m_edit), c.shown);
        EXPECT_EQ(!Notices().empty(), c.notified);
    }
}

TEST_F(SpinnerTest, FocusLossCommitsTheTypedValue)
{
    // No Return follows the text, so the loss of focus is the sole thing that can commit it.
    SetWindowTextA(m_edit, "42");
    SendMessageA(m_edit, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(m_spin->GetIVal(), 42);
}

TEST_F(SpinnerTest, DisabledSpinnerIgnoresThePressAndLimitsClampTheCurrentValue)
{
    m_spin->Disable();
    // Disabling reaches the linked edit as well, so no value can be typed past a disabled spinner.
    EXPECT_FALSE(IsWindowEnabled(m_edit));
    // A disabled window still receives messages that are sent to it directly; Windows holds back
    // just real input. The spinner has to ignore the press by its own check.
    Press(2);
    Release(2);
    EXPECT_EQ(m_spin->GetIVal(), 50);
    EXPECT_TRUE(Notices().empty());

    // With TRUE the current value is pulled into the new range, so 50 becomes 10. With FALSE
    // below, the value stays at 10 although the range now starts at 20.
    m_spin->SetLimits(0, 10, TRUE);
    EXPECT_EQ(m_spin->GetIVal(), 10);
    m_spin->SetLimits(20, 30, FALSE);
    EXPECT_EQ(m_spin->GetIVal(), 10);
}

TEST_F(SpinnerTest, FloatSpinnerKeepsFractionsAndIndeterminateShowsNothing)
{
    // Links the same edit again, now as a float field. The scale of 0.25 makes a click step from
    // 0.5 to 0.75, fractions that binary floats hold exactly.
    m_spin->LinkToEdit(m_edit, EDITTYPE_FLOAT);
    m_spin->SetLimits(-1.0f, 1.0f, FALSE);
    m_spin->SetScale(0.25f);
    m_spin->SetValue(0.5f, FALSE);
    Press(2);
    Release(2);
    EXPECT_FLOAT_EQ(m_spin->GetFVal(), 0.75f);
    // Float values are shown with three decimals, trailing zeros included.
    EXPECT_EQ(TextOf(m_edit), "0.750");
    Type("0.125");
    EXPECT_FLOAT_EQ(m_spin->GetFVal(), 0.125f);

    // An indeterminate spinner shows an empty edit in place of a number. Setting a value ends that
    // state, even when no notice is asked for.
    m_spin->SetIndeterminate(TRUE);
    EXPECT_TRUE(m_spin->IsIndeterminate());
    EXPECT_EQ(TextOf(m_edit), "");
    m_spin->SetValue(0.5f, FALSE);
    EXPECT_FALSE(m_spin->IsIndeterminate());
}

TEST_F(ControlsTest, EditHandsEnterAndTabToItsParentAndSwitchesAccelerators)
{
    RecordingParent parent;
    HWND hEdit = parent.AddChild(CUSTEDITWINDOWCLASS, kEditId, 0, 0, 80, 20);
    ICustEdit* edit = GetICustEdit(hEdit);
    ASSERT_NE(edit, nullptr);

    // Without WantReturn, Return is neither passed to the parent nor remembered by the edit.
    SendMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(parent.Take(CC_EDIT_ENTER).empty());
    EXPECT_FALSE(edit->GotReturn());

    edit->WantReturn(TRUE);
    SendMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 0);
    std::vector<Sent> enters = parent.Take(CC_EDIT_ENTER);
    ASSERT_EQ(enters.size(), 1u);
    // The notice names its sender twice, by control id in wParam and by window handle in lParam.
    EXPECT_EQ(enters[0].wParam, static_cast<WPARAM>(kEditId));
    EXPECT_EQ(reinterpret_cast<HWND>(enters[0].lParam), hEdit);
    // Reading the mark clears it, so the second call answers FALSE for the same key press. Callers
    // must keep the first answer if they need it more than once.
    EXPECT_TRUE(edit->GotReturn());
    EXPECT_FALSE(edit->GotReturn());

    // WM_NEXTDLGCTL is the message by which a dialog is asked to move the focus. It goes to the
    // parent, though WantReturn concerns just the Return key.
    SendMessageA(hEdit, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(parent.Take(WM_NEXTDLGCTL).size(), 1u);

    // The focus messages are sent by hand, so the real focus does not move. The edit switches
    // accelerators off while it has the focus, and the matching WM_KILLFOCUS must follow, or they
    // would stay off for the tests after this one.
    SendMessageA(hEdit, WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(AcceleratorsEnabled());
    SendMessageA(hEdit, WM_KILLFOCUS, 0, 0);
    EXPECT_TRUE(AcceleratorsEnabled());
}

TEST_F(ControlsTest, EditReadsNumbersAndReportsChanges)
{
    RecordingParent parent;
    HWND hEdit = parent.AddChild(CUSTEDITWINDOWCLASS, kEditId, 0, 0, 80, 20);
    ICustEdit* edit = GetICustEdit(hEdit);
    ASSERT_NE(edit, nullptr);
    parent.Take();
    // The second argument is the number of decimals, so 2.5 is shown as \"2.50\".
    edit->SetText(2.5f, 2);
    EXPECT_EQ(TextOf(hEdit), "2.50");
    std::vector<Sent> commands = parent.Take(WM_COMMAND);
    ASSERT_FALSE(commands.empty());
    // Setting the text may send more than one command; what counts is that the last is EN_CHANGE,
    // as from a system edit.
    EXPECT_EQ(HIWORD(commands.back().wParam), EN_CHANGE);
    // Starts as FALSE so that the TRUE expected below must have been written by GetFloat. GetInt
    // then meets a TRUE and has to write FALSE itself.
    BOOL valid = FALSE;
    EXPECT_FLOAT_EQ(edit->GetFloat(&valid), 2.5f);
    EXPECT_TRUE(valid);
    // A leading number does not make the text valid: the words after the 7 spoil the whole entry.
    edit->SetText("7 apples");
    edit->GetInt(&valid);
    EXPECT_FALSE(valid);
}

class ButtonTest : public ControlsTest {
  protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        m_hwnd = m_parent.AddChild(CUSTBUTTONWINDOWCLASS, kButtonId, 0, 0, 60, 24, 0, "Go");
        m_button = GetICustButton(m_hwnd);
        ASSERT_NE(m_button, nullptr);
    }
    // Presses inside the 60 by 24 button and releases at the given point. A point outside it makes
    // the release one that must not count as a click.
    void Click(LPARAM up = ControlAt(5, 5))
    {
        SendMessageA(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, ControlAt(5, 5));
        SendMessageA(m_hwnd, WM_LBUTTONUP, 0, up);
    }
    // The notification codes sent since the last call, in the order they arrived. The order
    // matters to the tests that expect several codes from one click.
    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (const Sent& s : m_parent.Take(WM_COMMAND)) {
            EXPECT_EQ(LOWORD(s.wParam), kButtonId);
            codes.push_back(HIWORD(s.wParam));
        }
        return codes;
    }

    RecordingParent m_parent;
    HWND m_hwnd = nullptr;
    ICustButton* m_button = nullptr;
};

TEST_F(ButtonTest, ClickCountsOnlyWhenReleasedOverTheButton)
{
    Click();
    EXPECT_EQ(Codes(), std::vector<int>{BN_CLICKED});
    EXPECT_FALSE(m_button->IsChecked()); // push buttons do not stay in

    // A check button toggles with each completed click and keeps its state between them.
    m_button->SetType(CBT_CHECK);
    Click();
    EXPECT_TRUE(m_button->IsChecked());
    EXPECT_EQ(BST_CHECKED, SendMessageA(m_hwnd, BM_GETCHECK, 0, 0)) << "readable as a system button's";
    // x = 200 is beyond the button's width of 60, so the state stays checked and no command is
    // sent. The single BN_CLICKED below belongs to the click before this one.
    Click(ControlAt(200, 5)); // released outside
    EXPECT_TRUE(m_button->IsChecked());
    EXPECT_EQ(Codes(), std::vector<int>{BN_CLICKED});
    Click();
    EXPECT_FALSE(m_button->IsChecked());
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(m_hwnd, BM_GETCHECK, 0, 0));
}

TEST_F(ButtonTest, OptionalNoticesAreSentOnlyWhenAskedFor)
{
    // The right-click and the button-down notices are off until asked for, so a parent that knows
    // just BN_CLICKED gets no other codes.
    SendMessageA(m_hwnd, WM_RBUTTONUP, 0, ControlAt(5, 5));
    EXPECT_TRUE(Codes().empty());
    m_button->SetRightClickNotify(TRUE);
    m_button->SetButtonDownNotify(TRUE);
    SendMessageA(m_hwnd, WM_RBUTTONUP, 0, ControlAt(5, 5));
    Click();
    // One right click gives one code; the left click gives three, and BN_CLICKED comes last, after
    // the button-up.
    EXPECT_EQ(Codes(), (std::vector<int>{BN_RIGHTCLICK, BN_BUTTONDOWN, BN_BUTTONUP, BN_CLICKED}));

    m_button->Disable();
    // The notices asked for above remain on, yet a disabled button sends none, even for messages
    // sent to it directly.
    Click();
    SendMessageA(m_hwnd, WM_RBUTTONUP, 0, ControlAt(5, 5));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ButtonTest, ControlMessageSetsTypeStateAndHighlight)
{
    // The same settings can be made by message without holding the interface: wParam names the
    // setting and lParam carries its value.
    SendMessageA(m_hwnd, CC_COMMAND, CC_CMD_SET_TYPE, CBT_CHECK);
    SendMessageA(m_hwnd, CC_COMMAND, CC_CMD_SET_STATE, TRUE);
    SendMessageA(m_hwnd, CC_COMMAND, CC_CMD_HILITE_COLOR, RGB(1, 2, 3));
    EXPECT_EQ(m_button->GetType(), CBT_CHECK);
    EXPECT_TRUE(m_button->IsChecked());
    EXPECT_EQ(m_button->GetHighlightColor(), RGB(1, 2, 3));

    GetColorManager()->SetColor(ColorId(kColorButtonHighlight), RGB(9, 8, 7));
    // A colour id replaces the fixed colour set above, so the button now answers with the colour
    // manager's value for that id.
    m_button->SetHighlightColorId(kColorButtonHighlight);
    EXPECT_EQ(m_button->GetHighlightColor(), RGB(9, 8, 7));
    // The colour manager is shared by the whole process; without the reset the changed colour
    // would remain for later tests.
    GetColorManager()->ResetDefaultColors();
}

TEST_F(ButtonTest, FlyOffChoiceIsKeptInRangeAndNotified)
{
    const FlyOffData flyOffs[3] = {{0, 1, 0, 1}, {2, 3, 2, 3}, {4, 5, 4, 5}};
    // Three entries, with entry 1 as the first choice.
    m_button->SetFlyOff(3, flyOffs, 300, 1, FLY_UP);
    EXPECT_EQ(m_button->GetCurFlyOff(), 1);
    // The last argument decides on the notice: this change is silent, the next one to 0 sends
    // BN_FLYOFF.
    m_button->SetCurFlyOff(2, FALSE);
    EXPECT_TRUE(Codes().empty());
    m_button->SetCurFlyOff(0, TRUE);
    EXPECT_EQ(Codes(), std::vector<int>{BN_FLYOFF});
    // The valid indices are 0 to 2. Both 3 and -1 are ignored, not clamped: the choice stays at 0
    // and no notice is sent although TRUE asks for one.
    m_button->SetCurFlyOff(3, TRUE);
    m_button->SetCurFlyOff(-1, TRUE);
    EXPECT_EQ(m_button->GetCurFlyOff(), 0);
    EXPECT_TRUE(Codes().empty());
}

// The fly-off window the held press opens, once the delay has run; null when
// none shows.  Only the timers run: the press is sent, not made with the real
// pointer, and a move of the real pointer (or a window appearing under it)
// reaches the button holding the capture as a move away from it, which
// rightly ends the held press.
HWND WaitForFlyOff(bool shown)
{
    // The elapsed time is computed by unsigned subtraction, so it stays right even if the tick
    // count wraps around during the wait.
    const DWORD start = GetTickCount();
    HWND flyOff = nullptr;
    do {
        MSG msg;
        // The filter leaves other posted messages in the queue, among them the mouse move posted
        // by the test below, which would otherwise end the held press.
        while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
            DispatchMessageA(&msg);
        flyOff = FindWindowA("CustButtonFlyOff", nullptr);
        // When waiting for no window this returns null on the first pass that finds none. A caller
        // expecting absence must first give the timer time to fall due.
        if ((flyOff != nullptr) == shown)
            return flyOff;
        Sleep(10);
    } while (GetTickCount() - start < 5000);
    // After five seconds the last state seen is handed back, so the caller's own check reports the
    // failure.
    return flyOff;
}

TEST_F(ButtonTest, AHeldPressOpensTheFlyOffAndTheReleaseChoosesTheEntryUnderIt)
{
    const FlyOffData flyOffs[3] = {{0, 1, 0, 1}, {2, 3, 2, 3}, {4, 5, 4, 5}};
    // Each cell is as high as the button, 24. Downwards y = 53 lies in cell 2 and y = 5 in cell 0;
    // upwards y = -19 lies one cell above the button, which is entry 1.
    struct Case {
        int direction;
        LPARAM release; // button client coordinates
        int entry;      // chosen, -1 for none
    } cases[] = {
        {FLY_DOWN, ControlAt(5, 2 * 24 + 5), 2}, // the third cell below the button's own
        {FLY_DOWN, ControlAt(5, 5), 0},          // the button's own place is the first
        {FLY_UP, ControlAt(5, -24 + 5), 1},      // upwards the cells rise from the button
        {FLY_DOWN, ControlAt(200, 5), -1},       // beside them: no entry, no click
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Setting the entries again puts the choice back to 1 for every case, which is why a
        // release beside the cells expects 1 below.
        m_button->SetFlyOff(3, flyOffs, 50, 1, c.direction);
        SendMessageA(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, ControlAt(5, 5));
        // Where the real pointer lies, far from the button.
        PostMessageA(m_hwnd, WM_MOUSEMOVE, MK_LBUTTON, ControlAt(2000, 2000));
        HWND flyOff = WaitForFlyOff(true);
        ASSERT_NE(flyOff, nullptr);
        RECT area, button;
        GetWindowRect(flyOff, &area);
        GetWindowRect(m_hwnd, &button);
        // Three cells of 24 make 72 pixels. The window covers the button itself: downwards the top
        // edges meet, upwards the bottom edges.
        EXPECT_EQ(area.bottom - area.top, 3 * (button.bottom - button.top));
        EXPECT_EQ(c.direction == FLY_UP ? area.bottom : area.top, c.direction == FLY_UP ? button.bottom : button.top);
        EXPECT_NE(GetForegroundWindow(), flyOff) << "the press keeps the activation where it was";
        SendMessageA(m_hwnd, WM_MOUSEMOVE, MK_LBUTTON, c.release);
        SendMessageA(m_hwnd, WM_LBUTTONUP, 0, c.release);
        // The release closes the window before it returns, whether or not an entry was chosen.
        EXPECT_FALSE(IsWindow(flyOff));
        EXPECT_EQ(m_button->GetCurFlyOff(), c.entry >= 0 ? c.entry : 1);
        // Choosing an entry sends BN_FLYOFF in place of BN_CLICKED, even when it is the entry
        // already current, as in the FLY_UP case. A release beside the cells sends nothing.
        EXPECT_EQ(Codes(), c.entry >= 0 ? std::vector<int>{BN_FLYOFF} : std::vector<int>{});
    }

    // A quick click is a click, and a single entry never flies off.
    Click();
    EXPECT_EQ(Codes(), std::vector<int>{BN_CLICKED});
    m_button->SetFlyOff(1, flyOffs, 50, 0, FLY_DOWN);
    SendMessageA(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, ControlAt(5, 5));
    // Waits twice the 50 passed to SetFlyOff, so that a timer started by the press would be due.
    // WaitForFlyOff then dispatches it before it looks for the window.
    Sleep(100);
    EXPECT_EQ(WaitForFlyOff(false), nullptr);
    // With nothing to fly off, even a long press remains an ordinary click.
    SendMessageA(m_hwnd, WM_LBUTTONUP, 0, ControlAt(5, 5));
    EXPECT_EQ(Codes(), std::vector<int>{BN_CLICKED});
}

TEST_F(ControlsTest, AccessorsAnswerOnlyForTheirOwnClass)
{
    RecordingParent parent;
    // Pairs a window class with the accessor meant for it. The lambdas capture nothing, so they
    // convert to plain function pointers.
    struct Case {
        const char* className;
        bool (*accessorAnswers)(HWND);
    } cases[] = {
        {SPINNERWINDOWCLASS, [](HWND h) { return GetISpinner(h) != nullptr; }},
        {CUSTEDITWINDOWCLASS, [](HWND h) { return GetICustEdit(h) != nullptr; }},
        {CUSTSTATUSEDITWINDOWCLASS, [](HWND h) { return GetICustEdit(h) != nullptr; }},
        {CUSTBUTTONWINDOWCLASS, [](HWND h) { return GetICustButton(h) != nullptr; }},
        {CUSTTOOLBARWINDOWCLASS, [](HWND h) { return GetICustToolbar(h) != nullptr; }},
        {VERTTOOLBARWINDOWCLASS, [](HWND h) { return GetIVertToolbar(h) != nullptr; }},
        {CUSTSTATUSWINDOWCLASS, [](HWND h) { return GetICustStatus(h) != nullptr; }},
        {COLORSWATCHWINDOWCLASS, [](HWND h) { return GetIColorSwatch(h) != nullptr; }},
        {ROLLUPWINDOWCLASS, [](HWND h) { return GetIRollup(h) != nullptr; }},
    };
    std::vector<HWND> windows;
    for (const Case& c : cases) {
        HWND hwnd = parent.AddChild(c.className, 1, 0, 0, 40, 20);
        // A failure ends the test here, which keeps windows[i] in step with cases[i] for the loops
        // below.
        ASSERT_NE(hwnd, nullptr) << c.className;
        windows.push_back(hwnd);
    }
    HWND plain = parent.AddChild("STATIC", 2, 0, 0, 10, 10);
    // Tries every accessor on every one of the nine windows, and also on a system control and on a
    // null handle. Both of those must give null.
    for (size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(cases[i].className);
        EXPECT_FALSE(cases[i].accessorAnswers(plain));
        EXPECT_FALSE(cases[i].accessorAnswers(nullptr));
        for (size_t j = 0; j < windows.size(); ++j) {
            // Rows 1 and 2 of the table are the two edit classes, and GetICustEdit answers for
            // both. The test goes by row number, so moving those rows means changing the indices
            // here.
            bool sameFamily = lstrcmpA(cases[i].className, cases[j].className) == 0 ||
                              (i <= 2 && j <= 2 && i >= 1 && j >= 1); // the two edit classes
            EXPECT_EQ(cases[i].accessorAnswers(windows[j]), sameFamily) << cases[j].className;
        }
    }
    // The simple painted classes exist too.
    const char* painted[] = {CUSTSEPARATORWINDOWCLASS, SLIDERWINDOWCLASS, CUITBTABWINDOWCLASS,   GRAYWINDOWCLASS,
                             RESIZEHANDLEWINDOWCLASS,  SEPWINDOWCLASS,    ROLLUPTITLEWINDOWCLASS};
    // These classes have no accessor in the table above, so being able to create a window of each
    // is all that is checked.
    for (const char* name : painted)
        EXPECT_NE(parent.AddChild(name, 3, 0, 0, 10, 10), nullptr) << name;
}

TEST_F(ControlsTest, ToolbarHoldsToolsAndPassesTheirCommandsOn)
{
    const int kToolButton = 101, kToolEdit = 102, kToolStatus = 103;
    RecordingParent parent;
    HWND hBar = parent.AddChild(CUSTTOOLBARWINDOWCLASS, 100, 0, 0, 300, 30);
    ICustToolbar* bar = GetICustToolbar(hBar);
    ASSERT_NE(bar, nullptr);
    bar->AddTool(ToolButtonItem(CBT_CHECK, 0, 1, 2, 3, 16, 15, 23, 22, kToolButton));
    bar->AddTool(ToolSeparatorItem(3));
    bar->AddTool(ToolOtherItem(CUSTEDITWINDOWCLASS, 60, 20, kToolEdit));
    bar->AddTool(ToolStatusItem(kToolStatus, 80, TRUE));
    // The separator counts as an item too, so indices passed to DeleteTools must include it.
    EXPECT_EQ(bar->GetNumItems(), 4);
    ICustButton* button = bar->GetICustButton(kToolButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetType(), CBT_CHECK);
    EXPECT_NE(bar->GetICustEdit(kToolEdit), nullptr);
    EXPECT_NE(bar->GetICustStatus(kToolStatus), nullptr);
    // The id exists but belongs to an edit, so asking for it as a button gives null.
    EXPECT_EQ(bar->GetICustButton(kToolEdit), nullptr);

    // Tools are laid out left to right in the order added.
    RECT first, third;
    // Both rectangles are in screen coordinates, so they compare directly. The separator lies
    // between the two tools.
    GetWindowRect(bar->GetItemHwnd(kToolButton), &first);
    GetWindowRect(bar->GetItemHwnd(kToolEdit), &third);
    EXPECT_LT(first.right, third.left);

    parent.Take();
    HWND hButton = button->GetHwnd();
    SendMessageA(hButton, WM_LBUTTONDOWN, MK_LBUTTON, ControlAt(2, 2));
    SendMessageA(hButton, WM_LBUTTONUP, 0, ControlAt(2, 2));
    // Sent to the bar itself and not to a tool, so the command below carries the bar's own id,
    // 100, where the click carries the tool's.
    SendMessageA(hBar, WM_RBUTTONUP, 0, ControlAt(290, 5));
    std::vector<Sent> commands = parent.Take(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(kToolButton, BN_CLICKED));
    EXPECT_EQ(commands[1].wParam, MAKEWPARAM(100, TB_RIGHTCLICK));

    // An edit's Enter and Tab reach the toolbar's parent, which moves the
    // focus among its fields.
    ICustEdit* edit = bar->GetICustEdit(kToolEdit);
    edit->WantReturn(TRUE);
    SendMessageA(edit->GetHwnd(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(parent.Take(CC_EDIT_ENTER).size(), 1u);
    SendMessageA(edit->GetHwnd(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(parent.Take(WM_NEXTDLGCTL).size(), 1u);
    // Gives back the interface taken from the toolbar before the tool it belongs to is deleted.
    ReleaseICustEdit(edit);

    // Without a count, everything from index 1 to the end goes: four items become one.
    bar->DeleteTools(1);
    EXPECT_EQ(bar->GetNumItems(), 1);
    EXPECT_EQ(bar->GetItemHwnd(kToolEdit), nullptr);
    // The button must be the bar's sole remaining child, which shows that the deleted tools'
    // windows are gone and not just their entries in the list.
    EXPECT_EQ(GetWindow(hBar, GW_CHILD), hButton);
    EXPECT_EQ(GetWindow(hButton, GW_HWNDNEXT), nullptr);
}

// A status field that is not fixed takes the room the row's other tools
// leave, shared with the others of its kind, and follows the row's width;
// it never shrinks below the width it was added with.
TEST_F(ControlsTest, ToolbarStretchesItsStatusFieldsThatAreNotFixed)
{
    const int kPrompt = 101, kSelection = 102, kFixed = 103;
    RecordingParent parent;
    HWND hBar = parent.AddChild(CUSTTOOLBARWINDOWCLASS, 100, 0, 0, 400, 30);
    ICustToolbar* bar = GetICustToolbar(hBar);
    ASSERT_NE(bar, nullptr);
    // The two fields that may stretch start at 15; the fixed one has 100 and the separator 4.
    bar->AddTool(ToolStatusItem(kPrompt, 15, FALSE));
    bar->AddTool(ToolSeparatorItem(4));
    bar->AddTool(ToolStatusItem(kFixed, 100, TRUE));
    bar->AddTool(ToolStatusItem(kSelection, 15, FALSE));
    // Measures the window afresh on each call, so the same lambda serves after every resize.
    auto width = [&](int id) {
        RECT r;
        GetWindowRect(bar->GetItemHwnd(id), &r);
        return static_cast<int>(r.right - r.left);
    };
    auto right = [&](int id) {
        RECT r;
        GetWindowRect(bar->GetItemHwnd(id), &r);
        // Brings the right edge into the bar's client coordinates, where it can be compared with
        // the bar's width.
        POINT corner{r.right, r.top};
        ScreenToClient(hBar, &corner);
        return static_cast<int>(corner.x);
    };

    EXPECT_EQ(100, width(kFixed));
    EXPECT_EQ(width(kPrompt), width(kSelection));
    // In a bar of 400, the fixed field and the separator leave 296 for two fields, at most 148
    // each. Margins and gaps take some of that, so the check asks for more than 120 and not for an
    // exact width.
    EXPECT_GT(width(kPrompt), 120);
    EXPECT_LE(right(kSelection), 400);
    EXPECT_GE(right(kSelection), 400 - 6) << "the fields leave no room unused";

    SetWindowPos(hBar, nullptr, 0, 0, 600, 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GE(right(kSelection), 600 - 6);
    EXPECT_LE(right(kSelection), 600);
    EXPECT_EQ(100, width(kFixed));

    // The added widths 15 + 4 + 100 + 15 = 134 do not fit into 90, so nothing is left to share and
    // both fields fall back to 15.
    SetWindowPos(hBar, nullptr, 0, 0, 90, 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(15, width(kPrompt));
    EXPECT_EQ(15, width(kSelection));
}

// Tips ask for their text when they show: whoever handles the toolbar's
// notifications answers first; otherwise the tool's own tip is shown.
class TipHandler : public CUIFrameMsgHandler {
  public:
    // TRUE claims the request, and FALSE lets the toolbar fall back to the tool's own tip.
    LRESULT ProcessMessage(UINT msg, WPARAM, LPARAM lParam) override
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        // The message is checked first because lParam points to a notification header just for
        // WM_NOTIFY.
        if (msg != WM_NOTIFY || header->code != TTN_GETDISPINFOA)
            return FALSE;
        // Counted before the id is looked at, so requests this handler declines are included.
        ++asked;
        // The tip identifies its tool by window handle, so idFrom has to be turned into a control
        // id first.
        if (GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)) != 201)
            return FALSE;
        // The limit of 80 is the size of szText and includes the terminating null.
        lstrcpynA(reinterpret_cast<NMTTDISPINFOA*>(lParam)->szText, "From handler", 80);
        return TRUE;
    }
    int asked = 0;
};

// The tip windows owned by the toolbar's top-level window: the toolbar's
// tip, once the toolbar has made it.
std::vector<HWND> ToolbarTipWindows(HWND toolbar)
{
    std::vector<HWND> tips;
    // The children of the desktop window are the top-level windows, in their stacking order.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(w, name, sizeof(name));
        // The tip is owned by the window at the root of the toolbar's parents, not by the toolbar.
        // Window class names ignore case, and so does the comparison.
        if (GetWindow(w, GW_OWNER) == GetAncestor(toolbar, GA_ROOT) && lstrcmpiA(name, TOOLTIPS_CLASSA) == 0)
            tips.push_back(w);
    }
    return tips;
}

// Null until the toolbar has made its tip window.
HWND ToolbarTipWindow(HWND toolbar)
{
    const std::vector<HWND> tips = ToolbarTipWindows(toolbar);
    return tips.empty() ? nullptr : tips.back();
}

// Asks the toolbar for a tool's tip as the tip window would, without waiting for one to show. The
// structure starts zeroed, so a tip nobody answers leaves lpszText null and comes back as an empty
// string.
std::string AskTip(HWND toolbar, HWND tool)
{
    NMTTDISPINFOA info = {};
    // The mouse over the tool makes the tip window, which sends the
    // notifications.
    SendMessageA(tool, WM_MOUSEMOVE, 0, ControlAt(2, 2));
    // Must come after the mouse message above, since before it there may be no tip window to name
    // as sender.
    info.hdr.hwndFrom = ToolbarTipWindow(toolbar);
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(tool);
    info.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(toolbar, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return info.lpszText ? info.lpszText : "";
}

// The relayed mouse messages the toolbar's tip window is sent, as
// "tool message" pairs.
std::vector<std::pair<HWND, UINT>> s_relayed;
// A hook procedure gets no argument of its own, so the window to watch and the record are kept in
// globals.
HWND s_relayTips = nullptr;

// A WH_CALLWNDPROC hook sees sent messages before their window does. The relayed MSG belongs to
// the sender, so its two fields are copied here and the pointer is not kept.
LRESULT CALLBACK RecordRelays(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->hwnd == s_relayTips && call->message == TTM_RELAYEVENT) {
        const MSG* relayed = reinterpret_cast<const MSG*>(call->lParam);
        s_relayed.emplace_back(relayed->hwnd, relayed->message);
    }
    // Passes the call on so that other hooks still see it; the first argument is ignored by
    // Windows.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A tool's mouse messages reach the toolbar's tip, which shows the tool's
// tip from them; its other messages do not, and the tool still gets them
// all (its click still reaches the parent).
TEST_F(ControlsTest, ToolMouseMessagesReachTheToolbarsTip)
{
    RecordingParent parent;
    HWND hBar = parent.AddChild(CUSTTOOLBARWINDOWCLASS, 400, 0, 0, 300, 30);
    ICustToolbar* bar = GetICustToolbar(hBar);
    bar->AddTool(ToolButtonItem(CBT_PUSH, -1, -1, -1, -1, 16, 15, 23, 22, 401));
    bar->AddTool(ToolOtherItem(CUSTEDITWINDOWCLASS, 40, 20, 402));
    HWND button = bar->GetItemHwnd(401);
    HWND edit = bar->GetItemHwnd(402);
    // The first mouse message makes the tip window.
    SendMessageA(button, WM_MOUSEMOVE, 0, ControlAt(2, 2));
    s_relayTips = ToolbarTipWindow(hBar);
    ASSERT_NE(s_relayTips, nullptr);
    s_relayed.clear();
    // Limited to this thread, so the procedure needs no module handle.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordRelays, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    parent.Take();
    SendMessageA(button, WM_MOUSEMOVE, 0, ControlAt(3, 3));
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, ControlAt(3, 3));
    SendMessageA(button, WM_LBUTTONUP, 0, ControlAt(3, 3));
    SendMessageA(edit, WM_RBUTTONDOWN, MK_RBUTTON, ControlAt(2, 2));
    // Not a mouse message, so it must be absent from the expected list.
    SendMessageA(button, WM_SETFOCUS, 0, 0);
    // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
    // the hook in place.
    UnhookWindowsHookEx(hook);
    const std::vector<std::pair<HWND, UINT>> expected = {
        {button, WM_MOUSEMOVE}, {button, WM_LBUTTONDOWN}, {button, WM_LBUTTONUP}, {edit, WM_RBUTTONDOWN}};
    EXPECT_EQ(expected, s_relayed);
    std::vector<Sent> commands = parent.Take(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(401, BN_CLICKED));

    // A tool deleted and added again is followed anew.
    bar->DeleteTools(0, 1);
    // Put back at position 0 under the same id, but as a new window, so its handle has to be
    // fetched again. The tip window stays the same one, and s_relayTips still names it.
    bar->AddTool(ToolButtonItem(CBT_PUSH, -1, -1, -1, -1, 16, 15, 23, 22, 401), 0);
    button = bar->GetItemHwnd(401);
    s_relayed.clear();
    hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordRelays, nullptr, GetCurrentThreadId());
    SendMessageA(button, WM_MOUSEMOVE, 0, ControlAt(4, 4));
    UnhookWindowsHookEx(hook);
    const std::vector<std::pair<HWND, UINT>> again = {{button, WM_MOUSEMOVE}};
    EXPECT_EQ(again, s_relayed);
}

// A toolbar makes its tip window (a top-level window) only when the mouse
// first comes to a tool, not for tools added, laid out, recoloured or
// deleted; the tip then holds every tool but the separators, those added
// later too, and gives each its text.
TEST_F(ControlsTest, ToolbarMakesItsTipWindowWhenTheMouseFirstComesToATool)
{
    RecordingParent parent;
    HWND hBar = parent.AddChild(CUSTTOOLBARWINDOWCLASS, 500, 0, 0, 300, 30);
    ICustToolbar* bar = GetICustToolbar(hBar);
    ToolItem first = ToolButtonItem(CBT_PUSH, -1, -1, -1, -1, 16, 15, 23, 22, 501);
    first.tooltip = "First";
    ToolItem second = ToolButtonItem(CBT_PUSH, -1, -1, -1, -1, 16, 15, 23, 22, 502);
    second.tooltip = "Second";
    ToolItem third = ToolButtonItem(CBT_PUSH, -1, -1, -1, -1, 16, 15, 23, 22, 503);
    third.tooltip = "Third";
    bar->AddTool(ToolButtonItem(CBT_PUSH, -1, -1, -1, -1, 16, 15, 23, 22, 500));
    bar->AddTool(first);
    bar->AddTool(ToolSeparatorItem(8));
    bar->AddTool(second);
    // Removes the tool with id 500 that was added first, leaving 501, the separator and 502.
    bar->DeleteTools(0, 1);
    bar->SetTopBorder(TRUE);
    BroadcastNotification(TB_REFRESH_NOTIFY);
    // A message to a tool that does not come from the mouse must not bring the tip window into
    // being.
    SendMessageA(bar->GetItemHwnd(501), WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(ToolbarTipWindows(hBar).empty());

    SendMessageA(bar->GetItemHwnd(502), WM_MOUSEMOVE, 0, ControlAt(3, 3));
    HWND tips = ToolbarTipWindow(hBar);
    ASSERT_NE(tips, nullptr);
    // Tools 501 and 502 count; the separator does not, and the deleted tool has left no trace.
    EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 2);
    bar->AddTool(third);
    EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 3);
    EXPECT_EQ(lumotest::TipText(tips, hBar, bar->GetItemHwnd(501)), "First");
    EXPECT_EQ(lumotest::TipText(tips, hBar, bar->GetItemHwnd(502)), "Second");
    EXPECT_EQ(lumotest::TipText(tips, hBar, bar->GetItemHwnd(503)), "Third");

    // More mouse keeps the one tip window.
    SendMessageA(bar->GetItemHwnd(503), WM_MOUSEMOVE, 0, ControlAt(3, 3));
    EXPECT_EQ(ToolbarTipWindows(hBar), std::vector<HWND>{tips});
    bar->DeleteTools(0, 1);
    EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 2);
    // The tip's owner is the parent window, which lives on, so Windows would not destroy the tip
    // along with the bar. The toolbar has to do it.
    DestroyWindow(hBar);
    EXPECT_FALSE(IsWindow(tips));
}

TEST_F(ControlsTest, ToolbarRepaintsOnColourChangeUntilDestroyed)
{
    // The parent must be visible, since a hidden window collects no update region and the checks
    // below would find nothing.
    RecordingParent parent(320, 240, WS_POPUP | WS_VISIBLE);
    HWND hBar = parent.AddChild(CUSTTOOLBARWINDOWCLASS, 300, 0, 0, 300, 30);
    GetICustToolbar(hBar)->AddTool(ToolButtonItem(CBT_PUSH, -1, -1, -1, -1, 16, 15, 23, 22, 301));
    HWND hButton = GetDlgItem(hBar, 301);
    RECT dirty;
    // Settles painting still pending from the creation, so that the update regions found later
    // come from the broadcast alone.
    UpdateWindow(parent.Hwnd());
    ASSERT_FALSE(GetUpdateRect(hButton, &dirty, FALSE));
    BroadcastNotification(TB_REFRESH_NOTIFY);
    EXPECT_TRUE(GetUpdateRect(hBar, &dirty, FALSE));
    EXPECT_TRUE(GetUpdateRect(hButton, &dirty, FALSE));
    DestroyWindow(hBar);
    BroadcastNotification(TB_REFRESH_NOTIFY); // nothing left registered
}

TEST_F(ControlsTest, ToolTipsComeFromTheHandlerOrTheToolItself)
{
    RecordingParent parent;
    HWND hBar = parent.AddChild(CUSTTOOLBARWINDOWCLASS, 200, 0, 0, 300, 30);
    ICustToolbar* bar = GetICustToolbar(hBar);
    ToolItem answered = ToolButtonItem(CBT_PUSH, -1, -1, -1, -1, 16, 15, 23, 22, 201);
    ToolItem own = ToolButtonItem(CBT_PUSH, -1, -1, -1, -1, 16, 15, 23, 22, 202);
    own.tooltip = "Own tip";
    bar->AddTool(answered);
    bar->AddTool(own);
    bar->AddTool(ToolOtherItem(CUSTEDITWINDOWCLASS, 40, 20, 203));
    TipHandler handler;
    // No frame is given, just the handler, which is enough for it to be asked about tips.
    bar->LinkToCUIFrame(nullptr, &handler);
    EXPECT_EQ(AskTip(hBar, bar->GetItemHwnd(201)), "From handler");
    EXPECT_EQ(AskTip(hBar, bar->GetItemHwnd(202)), "Own tip");
    // This tool has no tip of its own and the handler declines it, so the answer is empty.
    EXPECT_EQ(AskTip(hBar, bar->GetItemHwnd(203)), "");
    // The handler is asked once per tool, including the one that has its own tip.
    EXPECT_EQ(handler.asked, 3);
}

TEST_F(ControlsTest, SwatchAndStatusKeepTheirValues)
{
    RecordingParent parent;
    HWND hSwatch = parent.AddChild(COLORSWATCHWINDOWCLASS, 7, 0, 0, 30, 20);
    // The colour and the name given here are starting values, and setting them tells the parent
    // nothing.
    IColorSwatch* swatch = GetIColorSwatch(hSwatch, RGB(10, 20, 30), "Wire");
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->GetColor(), RGB(10, 20, 30));
    char name[16] = {};
    swatch->GetName(name, sizeof(name));
    EXPECT_STREQ(name, "Wire");
    EXPECT_TRUE(parent.Take(CC_COLOR_CHANGE).empty());
    // Returns the colour it replaces. TRUE asks for the notice, whose low word is the swatch's id.
    EXPECT_EQ(swatch->SetColor(RGB(1, 1, 1), TRUE), RGB(10, 20, 30));
    std::vector<Sent> changes = parent.Take(CC_COLOR_CHANGE);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].wParam, MAKEWPARAM(7, 1));
    // Nothing is compared afterwards; the call just has to get through with a live swatch present.
    RefreshAllColorSwatches();

    ICustStatus* status = GetICustStatus(parent.AddChild(CUSTSTATUSWINDOWCLASS, 8, 0, 30, 100, 20));
    ASSERT_NE(status, nullptr);
    status->SetText("Ready");
    char text[16] = {};
    status->GetText(text, sizeof(text));
    EXPECT_STREQ(text, "Ready");
}

TEST_F(ControlsTest, SetupIntSpinnerLinksTheDialogPair)
{
    RecordingParent parent;
    parent.AddChild(CUSTEDITWINDOWCLASS, kEditId, 0, 0, 60, 20);
    parent.AddChild(SPINNERWINDOWCLASS, kSpinId, 62, 0, 12, 20);
    // The arguments after the ids are the lower limit, the upper limit and the start value. The
    // parent need not be a real dialog, just a window with both children.
    ISpinnerControl* spin = SetupIntSpinner(parent.Hwnd(), kSpinId, kEditId, 1, 9, 4);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(parent.Hwnd(), kEditId)), "4");
    // With the ids swapped the spinner id names an edit, so the setup gives null.
    EXPECT_EQ(SetupIntSpinner(parent.Hwnd(), kEditId, kSpinId, 1, 9, 4), nullptr);
}

} // namespace
