/*
 * Checks how a key message travels through the message loop's steps, with two smaller tables for
 * menu state and view commands. The fixture installs a recording shortcut service and gives its
 * windows a recording procedure; both append to one global list, so a test compares the exact
 * order in which shortcuts, dialogs and windows met a key. Windows and dialogs made through the
 * helpers are noted in the fixture, whose TearDown undoes them. Dialog registrations, the
 * installed services and the accelerator switch outlive a single test, so each test has to start
 * and end with them reset.
 */
#include <app/Application.h>
#include <app/MessageLoop.h>
#include <services/neutral/NeutralAppShellServices.h>

#include <gtest/gtest.h>

#include <orvane/controls/UIServices.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Everything that happens, in order: "shortcut:<key>", "window:<msg>:<key>".
std::vector<std::string> g_events;

// Any key but Tab and Space is named by its code as a character, which reads well only where the
// virtual key equals its ASCII letter, as 'A' to 'C' do.
std::string KeyName(WPARAM key)
{
    switch (key) {
    case VK_TAB:
        return "tab";
    case VK_SPACE:
        return "space";
    default:
        return std::string(1, static_cast<char>(key));
    }
}

class RecordingShortcuts : public NeutralAppShellServices {
  public:
    // Zero is no virtual key, so until a test sets this, key presses are recorded and passed on.
    WPARAM consumes = 0;
    BOOL TranslateActionKeys(MSG* message) override
    {
        if (message->message == WM_KEYDOWN)
            g_events.push_back("shortcut:" + KeyName(message->wParam));
        return message->wParam == consumes;
    }
};

// Records and then leaves the answer to DefWindowProc. Its reply to WM_GETDLGCODE claims no keys,
// so a dialog is free to keep Tab for navigation.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN)
        g_events.push_back("window:key:" + KeyName(wParam));
    if (message == WM_GETDLGCODE)
        g_events.push_back("window:dlgcode");
    // Only the low word is the command id; an accelerator also sets the high word, which would
    // spoil the recorded number.
    if (message == WM_COMMAND)
        g_events.push_back("window:command:" + std::to_string(LOWORD(wParam)));
    return DefWindowProcA(window, message, wParam, lParam);
}

class MessageLoop : public ::testing::Test {
  protected:
    void SetUp() override
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "MessageLoopTestWindow";
        // From the second test on this fails because the class already exists, which does no harm:
        // the first registration still serves.
        RegisterClassA(&windowClass);
        InstallAppShellServices(&m_shortcuts);
        // A test may have left accelerators off, as the last case of PreTranslationOrder does.
        EnableAccelerators();
        g_events.clear();
    }
    void TearDown() override
    {
        // The installed pointer refers to a fixture member, so it must go before the fixture does.
        InstallAppShellServices(nullptr);
        for (HWND dialog : m_dialogs)
            UnregisterModelessDialog(dialog);
        // Newest first, so children go before their parents; destroying a parent first would take
        // its children along and leave dead handles in the list.
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
            DestroyWindow(*it);
        EnableAccelerators();
    }

    // Without a parent the window is a hidden popup; with one it is a visible tab stop, which
    // dialog navigation can reach.
    HWND MakeWindow(HWND parent)
    {
        HWND window = CreateWindowA("MessageLoopTestWindow", "", parent ? WS_CHILD | WS_VISIBLE | WS_TABSTOP : WS_POPUP,
                                    0, 0, 20, 20, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
        m_windows.push_back(window);
        return window;
    }
    // A registered modeless dialog with one child that holds the keys.
    HWND MakeDialogChild()
    {
        HWND dialog = MakeWindow(nullptr);
        RegisterModelessDialog(dialog);
        m_dialogs.push_back(dialog);
        return MakeWindow(dialog);
    }
    static MSG Key(HWND window, WPARAM key)
    {
        MSG message{};
        message.hwnd = window;
        message.message = WM_KEYDOWN;
        message.wParam = key;
        return message;
    }

    RecordingShortcuts m_shortcuts;
    std::vector<HWND> m_windows;
    std::vector<HWND> m_dialogs;
};

TEST_F(MessageLoop, PreTranslationOrder)
{
    struct Case {
        const char* name;
        WPARAM key;
        bool inDialog;
        bool acceleratorsOn;
        std::vector<std::string> expected;
    } cases[] = {
        // A key the shortcuts consume never reaches a dialog.
        {"consumed shortcut", 'A', true, true, {"shortcut:A"}},
        // Other keys go to the shortcuts first, then to the dialog.
        {"free key in a dialog", 'B', true, true, {"shortcut:B", "window:dlgcode", "window:key:B"}},
        // Navigation keys go to the dialog first, and it keeps them.
        {"tab in a dialog", VK_TAB, true, true, {"window:dlgcode"}},
        // A Space no dialog takes fires its shortcut and is still dispatched.
        {"space outside dialogs", VK_SPACE, false, true, {"shortcut:space", "window:key:space"}},
        {"consumed space outside dialogs", 'A', false, true, {"shortcut:A"}},
        // With accelerators off, keys pass straight through.
        {"accelerators off", 'A', true, false, {"window:dlgcode", "window:key:A"}},
    };
    m_shortcuts.consumes = 'A';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND target = c.inDialog ? MakeDialogChild() : MakeWindow(nullptr);
        if (c.acceleratorsOn)
            EnableAccelerators();
        else
            DisableAccelerators();
        // Creating the windows may itself record events, so the list is emptied only now.
        g_events.clear();
        MSG message = Key(target, c.key);
        // The test dispatches nothing itself: the window events expected above arise inside this
        // call.
        PreTranslateAppMessage(&message);
        // Dialog navigation may ask a control more than once.
        std::vector<std::string> seen;
        // Collapses neighbouring repeats only: dlgcode, dlgcode, key:B becomes dlgcode, key:B,
        // while the order stays checked.
        for (const std::string& event : g_events) {
            if (seen.empty() || seen.back() != event)
                seen.push_back(event);
        }
        EXPECT_EQ(c.expected, seen);
    }
}

TEST_F(MessageLoop, NewestDialogComesFirst)
{
    // The inner dialog lies within the outer one; both could take a Tab
    // for the inner dialog's controls, and each moves the focus within
    // itself.
    HWND outer = MakeWindow(nullptr);
    // The popup is created hidden, and its children count as visible only once it is shown.
    ShowWindow(outer, SW_SHOW);
    HWND outerControl = MakeWindow(outer);
    HWND inner = MakeWindow(outer);
    // Lets the outer dialog's navigation step into the inner one, so that both really compete for
    // the Tab.
    SetWindowLongPtrA(inner, GWL_EXSTYLE, GetWindowLongPtrA(inner, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    HWND first = MakeWindow(inner);
    HWND second = MakeWindow(inner);
    (void)outerControl;
    RegisterModelessDialog(outer);
    RegisterModelessDialog(inner);
    m_dialogs = {outer, inner};
    SetForegroundWindow(outer);
    SetFocus(first);
    // Without the focus on the first control, the move checked below would prove nothing.
    ASSERT_EQ(first, GetFocus());
    MSG message = Key(first, VK_TAB);
    EXPECT_NE(0, PreTranslateAppMessage(&message));
    EXPECT_EQ(second, GetFocus());
}

TEST_F(MessageLoop, StaleDialogsAreDroppedBeforeAMessageIsOffered)
{
    HWND child = MakeDialogChild();
    HWND dialog = GetParent(child);
    DestroyWindow(dialog);
    // Destroying the dialog took its child along, so TearDown must not destroy either handle
    // again.
    m_windows.clear();
    // Destruction alone does not unregister; the entry goes when the next message, here one for an
    // unrelated window, is offered.
    EXPECT_EQ(1, ModelessDialogCount());
    HWND other = MakeWindow(nullptr);
    MSG message = Key(other, 'B');
    PreTranslateAppMessage(&message);
    EXPECT_EQ(0, ModelessDialogCount());
    m_dialogs.clear();
}

TEST_F(MessageLoop, RegisteringTwiceAndUnregisteringOnceLeavesOneEntry)
{
    HWND dialog = MakeWindow(nullptr);
    RegisterModelessDialog(dialog);
    RegisterModelessDialog(dialog);
    EXPECT_EQ(1, UnregisterModelessDialog(dialog));
    EXPECT_EQ(1, ModelessDialogCount());
    EXPECT_EQ(1, UnregisterModelessDialog(dialog));
    EXPECT_EQ(0, UnregisterModelessDialog(dialog));
    EXPECT_EQ(0, ModelessDialogCount());

    // A made-up handle is enough, since no message is translated while it is registered.
    HACCEL table = reinterpret_cast<HACCEL>(static_cast<INT_PTR>(0x1234));
    RegisterAccelTable(dialog, table);
    RegisterAccelTable(dialog, table);
    // The window alone does not identify an entry; the table must match too.
    EXPECT_EQ(0, UnregisterAccelTable(dialog, nullptr));
    EXPECT_EQ(1, UnregisterAccelTable(dialog, table));
    EXPECT_EQ(1, UnregisterAccelTable(dialog, table));
    EXPECT_EQ(0, UnregisterAccelTable(dialog, table));
}

TEST_F(MessageLoop, AcceleratorStackReadsTheKeyboardState)
{
    // TranslateAccelerator reads the modifiers from the keyboard state, so
    // a built message with Ctrl held there matches Ctrl+A.
    ACCEL accel{FCONTROL | FVIRTKEY, 'A', 4711};
    HACCEL table = CreateAcceleratorTableA(&accel, 1);
    HWND window = MakeWindow(nullptr);
    RegisterAccelTable(window, table);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE held[256];
    memcpy(held, keys, sizeof held);
    // The high bit marks a key as held down.
    held[VK_CONTROL] = 0x80;
    SetKeyboardState(held);
    MSG message = Key(window, 'A');
    EXPECT_EQ(1, TranslateAppAccelerators(&message));
    // Restored so that Ctrl does not stay held for later tests; the same message then no longer
    // matches, and the count below stays at one.
    SetKeyboardState(keys);
    EXPECT_EQ(0, TranslateAppAccelerators(&message));
    UnregisterAccelTable(window, table);
    DestroyAcceleratorTable(table);
    EXPECT_EQ(1, std::count(g_events.begin(), g_events.end(), "window:command:4711"));
}

// A render's own loop hands each message to the main loop's steps through
// the shell, which then counts it as handled.
TEST_F(MessageLoop, TheShellRunsTheMainLoopsStepsForAnotherLoop)
{
    InstallApplicationShell();
    ACCEL accel{FVIRTKEY, 'B', 4712};
    HACCEL table = CreateAcceleratorTableA(&accel, 1);
    HWND window = MakeWindow(nullptr);
    RegisterAccelTable(window, table);
    MSG message = Key(window, 'B');
    EXPECT_TRUE(MainLoopPreTranslate(&message));
    UnregisterAccelTable(window, table);
    DestroyAcceleratorTable(table);
    EXPECT_EQ(1, std::count(g_events.begin(), g_events.end(), "window:command:4712"));
}

TEST_F(MessageLoop, PumpPostsTheQuitRequestAgain)
{
    HWND window = MakeWindow(nullptr);
    PostMessageA(window, WM_KEYDOWN, 'C', 0);
    // Windows delivers WM_QUIT only after the posted messages, so the key is handled first.
    PostQuitMessage(7);
    EXPECT_EQ(0, PumpPendingMessages());
    // A key no step consumes meets the shortcuts twice: before the dialogs
    // and again before it is dispatched.
    EXPECT_EQ(std::vector<std::string>({"shortcut:C", "shortcut:C", "window:key:C"}), g_events);
    MSG message{};
    // Takes the reposted quit, with its exit code 7, off the queue; left there, it would end the
    // next pump too.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), message.message);
    EXPECT_EQ(7u, message.wParam);
    EXPECT_EQ(1, PumpPendingMessages());
}

TEST(MenuState, IsMenuItemEnabled)
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "Open");
    AppendMenuA(file, MF_STRING | MF_GRAYED, 101, "Save");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    AppendMenuA(bar, MF_STRING | MF_GRAYED, 200, "Greyed");
    AppendMenuA(bar, MF_STRING, 201, "Plain");
    struct Case {
        HMENU menu;
        int position;
        int command;
        int expected;
    } cases[] = {
        {nullptr, 0, 100, 1},
        {bar, 0, 100, 1},
        {bar, 0, 101, 0},
        {bar, 1, 100, 0},
        {bar, 2, 100, 1},
        // A command or a position the menu does not have is not enabled.
        {bar, 0, 999, 0},
        {bar, 7, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, IsMenuItemEnabledIn(c.menu, c.position, c.command)) << c.position << "/" << c.command;
    // Destroys the File popup as well, since it is attached to the bar.
    DestroyMenu(bar);
}

TEST(ViewCommands, ViewCommandToViewType)
{
    // Pairs of command and view type. The last row shows that a command of 0 falls back to type 2,
    // the same answer 40065 gives.
    const int table[][2] = {{40060, 4}, {40061, 0}, {40062, 1}, {40063, 3}, {40064, 5},
                            {40182, 7}, {40183, 6}, {40065, 2}, {0, 2}};
    for (const auto& row : table)
        EXPECT_EQ(row[1], ViewCommandToViewType(row[0])) << row[0];
}

} // namespace
