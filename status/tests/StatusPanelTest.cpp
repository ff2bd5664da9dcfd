// The status panel on a real window: its rows, layout, fields, prompts,
// command routing, tooltips and the cursor readout.
#include <status/StatusPanel.h>

#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/StatusServices.h>
#include <services/neutral/NeutralViewportServices.h>
#include <services/testing/RecordingCmdPanelServices.h>

#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace statusids;

// Marks a case that opens no settings page. It cannot be mistaken for one, as the pages expected
// below are 0 and 1.
constexpr int kNoPage = -1;

// The two halves of a WM_COMMAND's wParam: the command id and the high word.
struct Command {
    int id;
    int high;
};

// Global because a window procedure has no way to the fixture. SetUp empties it, and the command
// test empties it again before each case.
std::vector<Command> g_mainCommands;

// Records the command and stops there, so no default handling follows; other messages are handled
// as usual.
LRESULT CALLBACK StatusTestMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        g_mainCommands.push_back({LOWORD(wParam), HIWORD(wParam)});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A main window that records the commands it hears.
HWND MakeStatusTestMain()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = StatusTestMainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "StatusTestMain";
    RegisterClassA(&wc); // fails harmlessly once registered
    // Created without WS_VISIBLE and not shown by the tests, which is why they look at style bits
    // and not at IsWindowVisible.
    return CreateWindowExA(0, "StatusTestMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 300, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

// Stands in for the mode services and writes down which settings page is opened and when the
// type-in is hidden or shown.
class SnapSettingsRecorder : public NeutralModeServices {
  public:
    void ShowGridAndSnapSettings(HWND, HINSTANCE, int page) override { pages.push_back(page); }
    // The flag becomes part of the text, so hiding reads "HideTransformTypeIn(1)" and showing
    // "HideTransformTypeIn(0)".
    void HideTransformTypeIn(BOOL hide) override
    {
        floaterCalls.push_back("HideTransformTypeIn(" + std::to_string(hide) + ")");
    }
    std::vector<int> pages;
    std::vector<std::string> floaterCalls;
};

// An open material editor and the track views' owner, which writes into the
// mode recorder's list so that one list keeps the order of both.
class ProgressFloaterOwners : public NeutralAnimationServices, public NeutralMtlEditorServices {
  public:
    // `calls` is kept as a reference, so the list has to outlive this object; the test passes the
    // fixture's own.
    ProgressFloaterOwners(HWND editorWindow, std::vector<std::string>& calls) : editor(editorWindow), calls(calls)
    {
        InstallAnimationServices(this);
        InstallMtlEditorServices(this);
    }
    // Uninstalls both services before the object goes, in the reverse order of installing them.
    ~ProgressFloaterOwners() override
    {
        InstallMtlEditorServices(nullptr);
        InstallAnimationServices(nullptr);
    }
    HWND GetMtlEditorWindow() override { return editor; }
    // Writes down the show command as a number: 0 is SW_HIDE and 5 is SW_SHOW.
    void ShowAllTrackViewWindows(int showCommand) override
    {
        calls.push_back("ShowAllTrackViewWindows(" + std::to_string(showCommand) + ")");
    }
    // May be changed during a test; null says that no material editor is open.
    HWND editor;
    std::vector<std::string>& calls;
};

class StatusPanelTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        g_mainCommands.clear();
        main = MakeStatusTestMain();
        ASSERT_TRUE(main);
        // The switch is static and matters while Create runs. It is turned off just around that
        // call and on again afterwards, so that a test which needs the thread still gets one.
        StatusPanel::SetPollThreadEnabled(false); // the cases step the poll
        panel = StatusPanel::Create(main, WS_CHILD | WS_VISIBLE);
        StatusPanel::SetPollThreadEnabled(true);
        ASSERT_TRUE(panel);
        // 900 by 51 is the size that the layout and listener tests calculate with.
        panel->SetRect(0, 0, 900, 51);
        InstallModeServices(&modes);
    }
    void TearDown() override
    {
        // Takes the recorder out of service while it still exists; as a member it is destroyed
        // after this function.
        InstallModeServices(nullptr);
        // The panel is never deleted by hand. Destroying the main window takes it along, and Get
        // must then answer null.
        DestroyWindow(main);
        EXPECT_EQ(StatusPanel::Get(), nullptr) << "the panel goes with its window";
    }

    // Answers the class name as it was registered, whose case may differ from the constant, so
    // callers compare without regard to case.
    std::string ClassOf(HWND window)
    {
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        return name;
    }

    HWND main = nullptr;
    StatusPanel* panel = nullptr;
    SnapSettingsRecorder modes;
};

TEST_F(StatusPanelTest, EachRowHoldsItsItemsOfTheirClasses)
{
    struct Item {
        int row;
        int id;
        const char* className;
    };
    // The row, the id and the window class of each item; the bare numbers are ids used as they
    // stand.
    const Item items[] = {
        {0, kSelectionField, CUSTSTATUSWINDOWCLASS},
        {0, kLockButton, CUSTBUTTONWINDOWCLASS},
        {0, kTypeInModeButton, CUSTBUTTONWINDOWCLASS},
        {0, 29, "Static"},
        {0, 1, CUSTEDITWINDOWCLASS},
        {0, 26, SPINNERWINDOWCLASS},
        {0, 3, CUSTEDITWINDOWCLASS},
        {0, 28, SPINNERWINDOWCLASS},
        {0, kGridField, CUSTSTATUSWINDOWCLASS},
        {1, kPromptField, CUSTSTATUSWINDOWCLASS},
        {1, kTimeTagField, CUSTSTATUSWINDOWCLASS},
        {1, kPluginKeysButton, CUSTBUTTONWINDOWCLASS},
        {1, kCrossingButton, CUSTBUTTONWINDOWCLASS},
        {1, kDegradeButton, CUSTBUTTONWINDOWCLASS},
        {1, kSnapButton, CUSTBUTTONWINDOWCLASS},
        {1, kAngleSnapButton, CUSTBUTTONWINDOWCLASS},
        {1, kPercentSnapButton, CUSTBUTTONWINDOWCLASS},
        {1, kSpinnerSnapButton, CUSTBUTTONWINDOWCLASS},
    };
    for (const Item& item : items) {
        // Asks the toolbar of the given row, so an item that sits in the other row fails here as
        // missing.
        HWND window = panel->Toolbar(item.row)->GetItemHwnd(item.id);
        ASSERT_TRUE(window) << item.id;
        EXPECT_EQ(_stricmp(ClassOf(window).c_str(), item.className), 0) << item.id << " " << ClassOf(window);
        // The items must be direct children of their row and not of the panel.
        EXPECT_EQ(GetParent(window), panel->Row(item.row)) << item.id;
    }
    // Without "ShowFPS" and "DPButton" their items are absent.
    EXPECT_EQ(panel->Toolbar(1)->GetItemHwnd(kFirstFpsField), nullptr);
    EXPECT_EQ(panel->Toolbar(1)->GetItemHwnd(kDualPlaneButton), nullptr);
    EXPECT_EQ(ClassOf(panel->Row(0)), CUSTTOOLBARWINDOWCLASS);
    // The snap toggle's flyout has three entries and the panel answers it.
    EXPECT_TRUE(panel->SetButtonFlyout(kSnapButton, 2));
    // Index 2 is the last of the three entries. It must also survive the refused change to 1 made
    // while the button is disabled.
    EXPECT_EQ(panel->GetButtonFlyout(kSnapButton), 2);
    panel->EnableButton(kSnapButton, FALSE);
    EXPECT_FALSE(panel->SetButtonFlyout(kSnapButton, 1)) << "a disabled button refuses";
    EXPECT_EQ(panel->GetButtonFlyout(kSnapButton), 2);
    // Absent buttons change nothing and answer 0.
    panel->SetButtonCheck(12345, TRUE);
    EXPECT_FALSE(panel->IsButtonChecked(12345));
    EXPECT_FALSE(panel->SetButtonFlyout(12345, 1));
}

TEST_F(StatusPanelTest, LayoutKeepsAMinimumWidthAndTheSeparatorStaysInside)
{
    // Sent straight to the panel, so its size handler is tested without the window really being
    // 300 wide. The panel lays itself out for the minimum width instead.
    SendMessageA(panel->Window(), WM_SIZE, 0, MAKELPARAM(300, 51));
    EXPECT_EQ(panel->Width(), kMinimumWidth);
    RECT row{};
    GetWindowRect(panel->Row(1), &row);
    // What remains for the row is the panel's width less the listener area and six pixels. The
    // drag limit below keeps the same six.
    EXPECT_EQ(row.right - row.left, kMinimumWidth - panel->ListenerWidth() - 6);

    SendMessageA(panel->Window(), WM_SIZE, 0, MAKELPARAM(900, 51));
    HWND separator = FindWindowExA(panel->Window(), nullptr, SEPWINDOWCLASS, nullptr);
    ASSERT_TRUE(separator);
    // Points of the drag in the panel's coordinates; the separator sends
    // them in its own, as a word each.
    struct Drag {
        int x;
        int width;
    };
    // Far to the left stops at 2, far to the right at 900 - 6 = 894, and a point between the
    // limits is taken as it is.
    const Drag drags[] = {{-400, 2}, {2000, 900 - 6}, {50, 50}};
    for (const Drag& drag : drags) {
        // The separator starts where the listener area ends, so its own x is the panel's x less
        // that width. It is worked out anew for each drag because the previous one moved the
        // separator: after the second drag the third sends 50 - 894 = -844.
        const int x = drag.x - panel->ListenerWidth();
        // The cast keeps the low 16 bits, so a negative x travels as a word and must be read back
        // as signed. MK_LBUTTON says the button is held, which makes the move a drag.
        SendMessageA(separator, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(x), 0));
        EXPECT_EQ(panel->ListenerWidth(), drag.width) << drag.x;
    }
}

// A script engine's mini listener, handed over through the status set,
// fills the listener area inside a small margin and is what the set hands
// back; null takes it out.
TEST_F(StatusPanelTest, AListenerWindowFillsTheListenerAreaThroughTheStatusSet)
{
    // Connects the status services to the panel, so that the calls below reach it.
    InstallStatusSubsystem();
    // A child of the panel, 10 by 10 at first, so the size checked below can only come from the
    // panel's layout. It is destroyed with the panel.
    HWND listener = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, panel->Window(), nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(listener);
    GetStatusServices().StatusSetListenerWindow(listener);
    EXPECT_EQ(listener, GetStatusServices().StatusGetPromptWindow());
    RECT placed{};
    GetWindowRect(listener, &placed);
    // Converts from screen to panel coordinates; the RECT is passed as its two corner points.
    MapWindowPoints(nullptr, panel->Window(), reinterpret_cast<POINT*>(&placed), 2);
    // The margin is 2 on each side, so the width and the height are each 4 less than the area: 51
    // - 4 = 47 high.
    EXPECT_EQ(2, placed.left);
    EXPECT_EQ(2, placed.top);
    EXPECT_EQ(panel->ListenerWidth() - 4, placed.right - placed.left);
    EXPECT_EQ(51 - 4, placed.bottom - placed.top);

    GetStatusServices().StatusSetListenerWindow(nullptr);
    EXPECT_EQ(nullptr, GetStatusServices().StatusGetPromptWindow());
    // Disconnects the status services again, so that they do not outlast the panel of this test.
    InstallStatusServices(nullptr);
}

TEST_F(StatusPanelTest, AFieldTextEqualButForCaseIsKept)
{
    // The second text differs only in case and is ignored, so the first spelling stays. "Box02"
    // differs in a character and is written.
    panel->SetSelectionText("Box01");
    panel->SetSelectionText("BOX01");
    EXPECT_EQ(panel->FieldText(kSelectionField), "Box01");
    panel->SetSelectionText("Box02");
    EXPECT_EQ(panel->FieldText(kSelectionField), "Box02");
    // A text over 255 characters is cut, and a missing field changes nothing.
    panel->SetFieldText(kGridField, std::string(400, 'g').c_str());
    // 400 characters go in and the first 255 come back.
    EXPECT_EQ(panel->FieldText(kGridField), std::string(255, 'g'));
    // No field has the id 4321, and the call must simply do nothing.
    panel->SetFieldText(4321, "none");
    panel->SetFieldText(2, "12.5");
    EXPECT_EQ(panel->FieldText(2), "12.5");
}

// The active viewport's grid spacing as the viewports answer it.
class GridSpacingViewports : public NeutralViewportServices {
  public:
    // Writes `out` only when a viewport is active, so a caller may not rely on it after FALSE.
    BOOL GetActiveViewportGridSpacing(float& out) override
    {
        if (active)
            out = spacing;
        return active;
    }
    BOOL active = FALSE;
    float spacing = 0.0f;
};

TEST_F(StatusPanelTest, TheGridFieldShowsTheActiveViewportsSpacingOnceItHasOne)
{
    GridSpacingViewports viewports;
    InstallViewportServices(&viewports);
    const struct {
        BOOL active;
        float spacing;
        // The field changes only with an active viewport and a spacing other than 0. The first two
        // rows each lack one of these, the third has both.
        bool shown;
    } cases[] = {{FALSE, 25.0f, false}, {TRUE, 0.0f, false}, {TRUE, 25.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        // A marker text: if it is still there afterwards, nothing was written.
        panel->SetFieldText(kGridField, "before");
        viewports.active = c.active;
        viewports.spacing = c.spacing;
        panel->ShowGridSpacing();
        const std::string text = panel->FieldText(kGridField);
        // Looks only for the part with the number, as the words around it are not fixed by this
        // test.
        if (c.shown)
            EXPECT_NE(std::string::npos, text.find(" = 25")) << text;
        else
            EXPECT_EQ("before", text);
    }
    // `viewports` is a local, so it must be taken out of service before the test returns.
    InstallViewportServices(nullptr);
}

TEST_F(StatusPanelTest, PromptsFollowTheStackAndTemporaryPromptsEnd)
{
    HWND window = panel->Window();
    auto shown = [&] { return panel->FieldText(kPromptField); };
    // A new panel already has one prompt on its stack. It is popped here so that the steps below
    // start from an empty one.
    const size_t base = panel->PromptDepth(); // the first prompt
    ASSERT_EQ(base, 1u);
    panel->PopPrompt();
    ASSERT_EQ(panel->PromptDepth(), 0u);

    // With A and B pushed, the first pop goes back to A. The second empties the stack but leaves A
    // on display, and a further pop changes nothing.
    panel->PushPrompt("A");
    panel->PushPrompt("B");
    panel->PopPrompt();
    EXPECT_EQ(shown(), "A");
    panel->PopPrompt();
    EXPECT_EQ(shown(), "A") << "the last pop leaves its text";
    EXPECT_EQ(panel->PromptDepth(), 0u);
    panel->PopPrompt();
    EXPECT_EQ(shown(), "A");
    panel->ReplacePrompt("R");
    EXPECT_EQ(shown(), "A") << "a replace on an empty stack shows nothing new";

    // Gets a 2000 ms timer. The push that follows must both end that timer and show its own text.
    panel->DisplayTempPrompt("T", 2000);
    panel->PushPrompt("C");
    // KillTimer answers FALSE when there is no such timer, so this checks that the panel has
    // already removed it.
    EXPECT_FALSE(KillTimer(window, kTempPromptTimer)) << "the push ended the temporary prompt";
    EXPECT_EQ(shown(), "C");

    // A time of 0 sets no timer: the text stays until it is removed, and then the top of the stack
    // returns.
    panel->DisplayTempPrompt("Z", 0);
    EXPECT_FALSE(KillTimer(window, kTempPromptTimer));
    EXPECT_EQ(shown(), "Z");
    panel->RemoveTempPrompt();
    EXPECT_EQ(shown(), "C");

    panel->DisplayTempPrompt("T", 2000);
    // The timer message is sent by hand, so the test need not wait two seconds. The panel still
    // has to stop the real timer, which is checked two lines on.
    SendMessageA(window, WM_TIMER, kTempPromptTimer, 0);
    EXPECT_EQ(shown(), "C") << "the expiry shows the stack top again";
    EXPECT_FALSE(KillTimer(window, kTempPromptTimer));

    // Mode 3 is the one ProgressStart sets. The expiry must not write the prompt there; C comes
    // back only with the return to mode 1.
    panel->SetMode(3);
    panel->DisplayTempPrompt("P", 2000);
    SendMessageA(window, WM_TIMER, kTempPromptTimer, 0);
    EXPECT_EQ(shown(), "P") << "outside prompt mode the temporary text stays";
    panel->SetMode(1);
    EXPECT_EQ(shown(), "C");
}

TEST_F(StatusPanelTest, CommandsGoToTheMainWindowOrTheirSettings)
{
    struct Case {
        int id;
        int code;
        std::vector<int> forwarded; // commands the main window hears (high word 1)
        int snapPage;
    };
    // Right clicks go to a command or to a page of the snap settings, plain clicks to a command of
    // their own. An edit change, a click on a field and the unknown id 7500 lead nowhere. For
    // example, the spinner snap button sends 280 on a click and 60222 on a right click.
    const Case cases[] = {
        {kDualPlaneButton, BN_RIGHTCLICK, {40023}, kNoPage},
        {kDegradeButton, BN_RIGHTCLICK, {40023}, kNoPage},
        {kSpinnerSnapButton, BN_RIGHTCLICK, {60222}, kNoPage},
        {kSnapButton, BN_RIGHTCLICK, {}, 0},
        {kAngleSnapButton, BN_RIGHTCLICK, {}, 1},
        {kPercentSnapButton, BN_RIGHTCLICK, {}, 1},
        {40224, BN_RIGHTCLICK, {}, 1},
        {kSpinnerSnapButton, BN_CLICKED, {280}, kNoPage},
        {kSnapButton, BN_FLYOFF, {40072}, kNoPage}, // object snap off: a command
        {kCrossingButton, BN_CLICKED, {202}, kNoPage},
        {1, EN_CHANGE, {}, kNoPage},
        {kGridField, BN_CLICKED, {}, kNoPage},
        {7500, BN_CLICKED, {}, kNoPage},
    };
    for (const Case& c : cases) {
        // Both records are emptied, so that a case is judged only by what it caused itself.
        g_mainCommands.clear();
        modes.pages.clear();
        // No messages are pumped before the check, so the panel has to send its command on at
        // once; a posted one would not be heard in time.
        SendMessageA(panel->Window(), WM_COMMAND, MAKEWPARAM(c.id, c.code), 0);
        std::vector<int> heard;
        for (const Command& command : g_mainCommands) {
            heard.push_back(command.id);
            // The high word 1 is the form that an accelerator's command has.
            EXPECT_EQ(command.high, 1) << c.id;
        }
        EXPECT_EQ(heard, c.forwarded) << c.id << " code " << c.code;
        // Without a page the list must be empty, so opening any page fails the case.
        EXPECT_EQ(modes.pages, c.snapPage == kNoPage ? std::vector<int>{} : std::vector<int>{c.snapPage}) << c.id;
    }
}

TEST_F(StatusPanelTest, ATooltipShowsAsATemporaryPromptUntilItPops)
{
    panel->PushPrompt("Pick a node");
    HWND button = panel->Toolbar(1)->GetItemHwnd(kPercentSnapButton);
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = button;
    // Carries the button's window handle and not its control id; the panel has to find the item
    // from the handle.
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(button);
    info.hdr.code = static_cast<UINT>(-520);
    SendMessageA(panel->Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    // The panel fills in the text during the notification and shows the same text as a temporary
    // prompt.
    EXPECT_STREQ(info.lpszText, "Percent Snap");
    EXPECT_EQ(panel->FieldText(kPromptField), "Percent Snap");
    // The pop notice for the same button ends the temporary prompt, and the pushed one returns.
    NMHDR pop = {button, reinterpret_cast<UINT_PTR>(button), static_cast<UINT>(-522)};
    SendMessageA(panel->Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&pop));
    EXPECT_EQ(panel->FieldText(kPromptField), "Pick a node");

    // The selection toggle's tip follows its state.
    HWND crossing = panel->Toolbar(1)->GetItemHwnd(kCrossingButton);
    // Only this field moves to the other button while hwndFrom keeps the old one, so the tip must
    // be chosen by idFrom.
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(crossing);
    panel->SetButtonCheck(kCrossingButton, TRUE);
    SendMessageA(panel->Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.lpszText, "Window Selection");
}

int s_setTexts = 0;
// The procedure that was replaced. There is only one such variable, so only one window at a time
// can be counted.
WNDPROC s_editProc = nullptr;
// Counts the text writes and passes them on, so the control behaves as before. Two tests use it
// and reset the count themselves.
LRESULT CALLBACK CountingSetTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        ++s_setTexts;
    return CallWindowProcA(s_editProc, window, message, wParam, lParam);
}

TEST_F(StatusPanelTest, TheCursorReadoutEmptiesOffTheViewportsAndWaitsWhileSuspended)
{
    panel->SetFieldText(1, "5");
    // While suspended, a cursor message must not overwrite what stands in the field, so the 5
    // survives.
    panel->SuspendTypeIn(true);
    SendMessageA(panel->Window(), kCursorMessage, 10, 10);
    EXPECT_EQ(panel->FieldText(1), "5");
    panel->SuspendTypeIn(false);
    SendMessageA(panel->Window(), kCursorMessage, 10, 10);
    EXPECT_EQ(panel->FieldText(1), "") << "no active viewport: the fields empty";

    // Every mouse move comes here: a field that already shows the text is
    // not written again (an edit written redraws and notifies).
    HWND edit = panel->Toolbar(0)->GetItemHwnd(1);
    ASSERT_TRUE(edit);
    s_setTexts = 0;
    // Puts the counter in front of the edit's own procedure and keeps the old one for forwarding.
    s_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingSetTextProc)));
    SendMessageA(panel->Window(), kCursorMessage, 10, 10);
    EXPECT_EQ(s_setTexts, 0);
    // Shows that the counter works: a text that really differs is written exactly once.
    panel->SetFieldText(1, "7");
    EXPECT_EQ(s_setTexts, 1);
    // Gives the control its own procedure back before the window is destroyed.
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_editProc));
}

TEST_F(StatusPanelTest, APromptAlreadyShownIsNotWrittenAgain)
{
    HWND field = panel->Toolbar(1)->GetItemHwnd(kPromptField);
    ASSERT_TRUE(field);
    panel->PushPrompt("Pick a node");
    s_setTexts = 0;
    s_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingSetTextProc)));
    // The push, the pop and the replace all end with the text already on display, so none of them
    // may write to the field.
    panel->PushPrompt("Pick a node");
    panel->PopPrompt();
    panel->ReplacePrompt("Pick a node");
    EXPECT_EQ(s_setTexts, 0);
    // Here the text does change: one write for the push and one for the pop back make 2.
    panel->PushPrompt("Pick a face");
    panel->PopPrompt();
    EXPECT_EQ(s_setTexts, 2);
    EXPECT_EQ(panel->FieldText(kPromptField), "Pick a node");
    SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_editProc));
}

// Reads the window's own style bit. The main window is never shown, so IsWindowVisible would
// answer no for its children whatever the panel did.
bool Shown(HWND window)
{
    return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

int s_jobRuns = 0;
// Has the form of a thread routine, but the tests read the count directly after ProgressStart, so
// the job must have run by the time that call returns.
DWORD WINAPI CountingJob(LPVOID)
{
    ++s_jobRuns;
    return 0;
}

TEST_F(StatusPanelTest, NestedProgressHidesAndRestoresOnlyAtTheOutermostPair)
{
    // A visible popup owned by the main window; the outermost progress must hide it and show it
    // again at its end.
    HWND owned = CreateWindowExA(0, "StatusTestMain", "owned", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, main, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // Sets a known starting state, as the test later checks that the accelerators go off and come
    // back.
    EnableAccelerators();
    s_jobRuns = 0;
    // Records what the panel asks of the current command panel task, so the order of the calls can
    // be compared.
    RecordingCmdPanelServices tasks;
    EXPECT_EQ(panel->ProgressStart("Outer", CountingJob, nullptr), 1);
    EXPECT_EQ(s_jobRuns, 1);
    EXPECT_EQ(panel->Mode(), 3);
    EXPECT_FALSE(Shown(owned));
    EXPECT_FALSE(AcceleratorsEnabled());
    EXPECT_TRUE(Shown(panel->EatInputWindow()));
    EXPECT_TRUE(Shown(panel->ProgressBar()));
    EXPECT_FALSE(Shown(panel->Row(0)));

    // An inner start replaces the title, cut from 300 to 255 characters, and runs its job, but
    // does not hide anything a second time.
    panel->ProgressStart(std::string(300, 't').c_str(), CountingJob, nullptr);
    EXPECT_EQ(s_jobRuns, 2) << "an inner start runs its job";
    EXPECT_EQ(panel->ProgressTitle(), std::string(255, 't'));
    panel->ProgressEnd();
    EXPECT_FALSE(Shown(owned)) << "the inner end shows nothing yet";
    EXPECT_FALSE(AcceleratorsEnabled());
    EXPECT_TRUE(panel->InProgress());
    // Two starts and one end so far, yet just one call: the task is told only by the outermost
    // start.
    EXPECT_EQ(tasks.calls, std::vector<std::string>{"TaskEndEditing"}) << "the current task lets go once";

    // The matching end of the outermost start: the task resumes, and the popup, the accelerators
    // and the prompt layout return.
    panel->ProgressEnd();
    EXPECT_EQ(tasks.calls, (std::vector<std::string>{"TaskEndEditing", "TaskBeginEditing"}));
    EXPECT_TRUE(Shown(owned));
    EXPECT_TRUE(AcceleratorsEnabled());
    EXPECT_EQ(panel->Mode(), 1);
    EXPECT_FALSE(Shown(panel->EatInputWindow()));
    EXPECT_TRUE(Shown(panel->Row(0)));
    panel->ProgressEnd(); // one end too many changes nothing
    EXPECT_TRUE(AcceleratorsEnabled());

    // Ending in mode 4 leaves the progress layout to the caller.
    panel->ProgressStart("Own cancel", nullptr, nullptr);
    // A caller that switches to mode 4 keeps it past ProgressEnd, with the input-eating window
    // still up, and has to set mode 1 itself when it is done.
    panel->SetMode(4);
    panel->ProgressEnd();
    EXPECT_EQ(panel->Mode(), 4);
    EXPECT_TRUE(Shown(panel->EatInputWindow()));
    panel->SetMode(1);
    DestroyWindow(owned);
}

// Every progress starts with the Cancel caption; a caller whose stop keeps
// the work done (key reduction) asks for the Stop caption through the
// status set.
TEST_F(StatusPanelTest, TheProgressCancelButtonCarriesTheCaptionOfItsKind)
{
    InstallStatusSubsystem();
    // The button has the control id 2 inside the window that takes the input during progress.
    HWND cancel = GetDlgItem(panel->EatInputWindow(), 2);
    ASSERT_TRUE(cancel);
    // Reads the caption afresh at each call, because the panel changes it in between.
    const auto caption = [cancel] {
        char text[32] = {};
        GetWindowTextA(cancel, text, sizeof text);
        return std::string(text);
    };
    panel->ProgressStart("Job", nullptr, nullptr);
    EXPECT_EQ("Cancel", caption());
    // 2 asks for Stop and 1 for Cancel.
    StatusSetCancelButtonText(2);
    EXPECT_EQ("Stop", caption());
    StatusSetCancelButtonText(1);
    EXPECT_EQ("Cancel", caption());
    // The progress is left on Stop on purpose, so that the next start has something to reset.
    StatusSetCancelButtonText(2);
    panel->ProgressEnd();
    panel->ProgressStart("Next job", nullptr, nullptr);
    EXPECT_EQ("Cancel", caption()) << "each progress starts with Cancel";
    panel->ProgressEnd();
    InstallStatusServices(nullptr);
}

// The editor is not owned by the main window here, so only its owner's
// window handle can hide it.
TEST_F(StatusPanelTest, TheOutermostProgressHidesTheEditorTheTypeInAndTheTrackViewsAndShowsThemAgain)
{
    HWND editor = CreateWindowExA(0, "StatusTestMain", "editor", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // Writes into the same list as the mode recorder, so one comparison covers the calls of both
    // and their order.
    ProgressFloaterOwners owners(editor, modes.floaterCalls);
    panel->ProgressStart("Outer", nullptr, nullptr);
    EXPECT_FALSE(Shown(editor));
    // The type-in comes first and the track views second, both when hiding and when showing.
    const std::vector<std::string> hidden{"HideTransformTypeIn(1)", "ShowAllTrackViewWindows(0)"};
    EXPECT_EQ(modes.floaterCalls, hidden);
    // An inner pair must add nothing to the list and must not bring the editor back.
    panel->ProgressStart("Inner", nullptr, nullptr);
    panel->ProgressEnd();
    EXPECT_FALSE(Shown(editor)) << "an inner pair leaves them hidden";
    EXPECT_EQ(modes.floaterCalls, hidden);
    panel->ProgressEnd();
    EXPECT_TRUE(Shown(editor));
    EXPECT_EQ(modes.floaterCalls, (std::vector<std::string>{"HideTransformTypeIn(1)", "ShowAllTrackViewWindows(0)",
                                                            "HideTransformTypeIn(0)", "ShowAllTrackViewWindows(5)"}));

    // A closed editor is left alone.
    owners.editor = nullptr;
    // Hidden by hand while the services report no editor. If it were visible afterwards, the panel
    // would have kept the old handle.
    ShowWindow(editor, SW_HIDE);
    panel->ProgressStart("Closed", nullptr, nullptr);
    panel->ProgressEnd();
    EXPECT_FALSE(Shown(editor));
    // No window owns the editor, so destroying the main window would not take it along.
    DestroyWindow(editor);
}

TEST_F(StatusPanelTest, ProgressUpdatesClampTheirPercentAndHandBackAQuit)
{
    panel->ProgressStart("Job", nullptr, nullptr);
    struct Case {
        float percent;
        BOOL showPercent;
        const char* text;
        int shown;
        std::string percentText;
    };
    // -5 is raised to 0 and 150 lowered to 100. When the percentage is shown, a text passed along
    // is ignored; when it is not, the text is shown instead, and a null text leaves the line
    // empty.
    const Case cases[] = {
        {-5.0f, TRUE, nullptr, 0, "0%"}, {150.0f, TRUE, nullptr, 100, "100%"},     {42.0f, TRUE, "ignored", 42, "42%"},
        {10.0f, FALSE, nullptr, 10, ""}, {10.0f, FALSE, "Frame 3", 10, "Frame 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(panel->ProgressUpdate(c.percent, c.showPercent, c.text), 1);
        EXPECT_EQ(panel->Percent(), c.shown) << c.percent;
        EXPECT_EQ(panel->PercentText(), c.percentText) << c.percent;
        // The bar control itself must have the clamped value too, not just the panel's record of
        // it.
        EXPECT_EQ(SendMessageA(panel->ProgressBar(), PBM_GETPOS, 0, 0), c.shown);
    }
    // An update handles waiting messages and so may meet the quit. It then answers 0 to make the
    // job stop, and posts the quit again for the outer message loop.
    PostQuitMessage(7);
    EXPECT_EQ(panel->ProgressUpdate(50.0f, TRUE, nullptr), 0);
    MSG msg;
    // Also takes the quit out of the queue, so it cannot end the message handling of a later test
    // on this thread.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit is posted again";
    EXPECT_EQ(msg.wParam, 7u);
    panel->ProgressEnd();
}

TEST_F(StatusPanelTest, CancelEscapeAndARightPressOnTheEatingWindowSetTheCancelFlag)
{
    panel->ProgressStart("Job", nullptr, nullptr);
    struct Case {
        UINT message;
        WPARAM wParam;
        BOOL cancels;
    };
    // The cancel button, the Escape character and a right press cancel. A left press and an
    // ordinary character are taken in without effect.
    const Case cases[] = {
        {WM_COMMAND, MAKEWPARAM(kCancelButton, 0), TRUE},
        {WM_CHAR, VK_ESCAPE, TRUE},
        {WM_RBUTTONDOWN, MK_RBUTTON, TRUE},
        {WM_LBUTTONDOWN, MK_LBUTTON, FALSE},
        {WM_CHAR, 'a', FALSE},
    };
    for (const Case& c : cases) {
        // Cleared before each message, so a flag set by the case before cannot be mistaken for
        // this one's.
        panel->SetCancelFlag(FALSE);
        SendMessageA(panel->EatInputWindow(), c.message, c.wParam, 0);
        EXPECT_EQ(panel->CancelFlag(), c.cancels) << c.message << " " << c.wParam;
    }
    panel->ProgressEnd();
    EXPECT_FALSE(panel->CancelFlag()) << "the prompt layout clears it";
}

TEST_F(StatusPanelTest, TheInterruptTestLooksAtTheQueueOncePerTickForButtonPresses)
{
    MSG msg;
    // Empties the thread's queue, since a press left by an earlier test would count as an
    // interruption.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    auto drop = [&] {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    };
    struct Case {
        const char* name;
        // 0 is idle, 1 means a look at the queue is due, 2 means a press was found.
        int state;
        UINT waiting; // 0: nothing
        BOOL answer;
        int after;
    };
    // In state 0 even a waiting press is not looked for. In state 1 the look leads to 2 for a left
    // or right press and to 0 for nothing or a key. In state 2 the answer stays TRUE without a new
    // look, although the queue is empty by then.
    const Case cases[] = {
        {"no poll due", 0, WM_LBUTTONDOWN, FALSE, 0},      {"due, nothing waits", 1, 0, FALSE, 0},
        {"due, a left press", 1, WM_LBUTTONDOWN, TRUE, 2}, {"due, a right press", 1, WM_RBUTTONDOWN, TRUE, 2},
        {"due, a key", 1, WM_KEYDOWN, FALSE, 0},           {"interrupted, nothing waits any more", 2, 0, TRUE, 2},
    };
    for (const Case& c : cases) {
        drop();
        if (c.waiting)
            PostMessageA(main, c.waiting, 0, 0);
        panel->SetPollState(c.state);
        EXPECT_EQ(panel->CheckForInterrupt(), c.answer) << c.name;
        EXPECT_EQ(panel->PollState(), c.after) << c.name;
        if (c.waiting) {
            // The check only looks at the press. It must still be in the queue for whoever handles
            // it next.
            EXPECT_TRUE(PeekMessageA(&msg, nullptr, c.waiting, c.waiting, PM_NOREMOVE)) << c.name << ": left waiting";
        }
    }
    // The state is still 2 from the last case. With the queue empty, a tick makes a new look due,
    // and that look finds nothing.
    drop();
    panel->PollTick();
    EXPECT_FALSE(panel->CheckForInterrupt()) << "the tick after the press was taken ends the interruption";
    // With interval 0 a tick sets the state to idle, so no look becomes due.
    panel->SetPollInterval(0);
    panel->PollTick();
    EXPECT_EQ(panel->PollState(), 0);
}

TEST(StatusPanelPoll, ThePollThreadTicksAndStopsWithThePanel)
{
    HWND main = MakeStatusTestMain();
    ASSERT_TRUE(main);
    // Made without the fixture, which would switch the poll thread off.
    StatusPanel* panel = StatusPanel::Create(main, WS_CHILD);
    ASSERT_TRUE(panel);
    panel->SetPollInterval(10);
    const DWORD start = GetTickCount();
    // Waits for the thread with a limit of five seconds, so a thread that never ticks fails the
    // check instead of hanging the run.
    while (panel->PollState() != 1 && GetTickCount() - start < 5000)
        Sleep(5);
    EXPECT_EQ(panel->PollState(), 1);
    panel->SetPollInterval(0);
    // Set by hand after the interval became 0, so that only a tick of the thread can bring it back
    // to 0.
    panel->SetPollState(1);
    // Measured from the same start, so the limit is ten seconds in total and at least about five
    // remain for this wait.
    while (panel->PollState() != 0 && GetTickCount() - start < 10000)
        Sleep(5);
    EXPECT_EQ(panel->PollState(), 0) << "interval 0: the poll stays idle";
    DestroyWindow(main); // ends the thread
    EXPECT_EQ(StatusPanel::Get(), nullptr);
}

} // namespace
