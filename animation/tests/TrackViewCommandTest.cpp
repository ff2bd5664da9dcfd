// The track view's command dispatcher: the selection lock's repeat guard
// shared by all views, the filter toggles and presets, stepping through the
// tracks, the nudge as one undo step, the commands handed to the main window
// and the selection table.
#include <animation/intern/TrackViewCommandIds.h>
#include <animation/tests/TrackViewFixture.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <baskel/Tab.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/UIServices.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Milliseconds that CommandClock reports. A test sets it before each message, so intervals as
// close as 249 and 250 ms can be checked without waiting.
LONG s_commandClock = 0;
LONG CommandClock()
{
    return s_commandClock;
}

// Chooses `s_menuChoice` from every menu and keeps what it was shown.
UINT s_menuChoice = 0;
HMENU s_menuShown = nullptr;
POINT s_menuAt = {};
// Answers at once with the preset choice instead of showing a menu and waiting for a click. The
// menu handle and position are kept so that a test can look at them after the command has
// returned.
UINT ChooseFromMenu(HMENU menu, HWND, POINT at)
{
    s_menuShown = menu;
    s_menuAt = at;
    return s_menuChoice;
}

// Records the nodes selected one by one, in order with the other calls.
class NodeSelectRecorder : public RecordingSelectServices {
  public:
    // A null node is recorded with an empty name instead of being dereferenced.
    int SelectNode(INode* node, int, int, int) override
    {
        calls.push_back(std::string("SelectNode(") + (node ? node->GetNodeName() : "") + ")");
        return 1;
    }
};

// Owns the step it was handed, so a test can undo it later and clearing the vector deletes it.
struct HeldStep {
    std::string label;
    std::unique_ptr<HoldStep> step;
};

class TrackViewCommandTest : public TrackViewWindowTest {
  protected:
    // Gives null when no view could be embedded, so callers assert on the result before they use
    // it.
    TVWindow* Open()
    {
        ITrackView* handle = Embed();
        return handle ? TrackViewFromWindow(handle->GetHWnd()) : nullptr;
    }
    // SendMessageA returns only after the command has been handled, so a test can check its effect
    // on the next line. The notification goes into the high word, where the right click on button
    // 330 is told from a plain click.
    static void Send(TVWindow* view, int command, int notification = 0, LPARAM lp = 0)
    {
        SendMessageA(view->Window(), WM_COMMAND, MAKEWPARAM(command, notification), lp);
    }
    // The lambda captures nothing, so it can serve as a plain callback. The vector reaches it
    // through the context pointer, and each step is owned by its entry from then on. A null label
    // is stored as an empty string.
    void CatchSteps()
    {
        theHold.SetStepSink(
            [](HoldStep* step, const char* label, void* context) {
                static_cast<std::vector<HeldStep>*>(context)->push_back(
                    {label ? label : "", std::unique_ptr<HoldStep>(step)});
            },
            &steps);
    }
    // The sink goes first because it points at `steps`, which dies with the fixture. The held
    // steps are then deleted before the base class takes down its own part, and the test clock is
    // taken out so that it does not stay behind for the next test.
    void TearDown() override
    {
        theHold.SetStepSink(nullptr, nullptr);
        steps.clear();
        SetTrackViewMessageClock(nullptr);
        TrackViewWindowTest::TearDown();
    }
    std::vector<HeldStep> steps;
};

// Three command ids share one guard, and so do both views, while the lock state belongs to each
// view. An ignored call restarts the wait: the one at 1300 comes 300 ms after the last toggle but
// only 200 ms after the ignored call at 1100, so it does nothing. A gap of 249 ms is still a
// repeat, and one of exactly 250 ms already toggles.
TEST_F(TrackViewCommandTest, TheSelectionLockTogglesOncePerBurstOverEveryView)
{
    TVWindow* first = Open();
    TVWindow* second = Open();
    ASSERT_TRUE(first && second);
    SetTrackViewMessageClock(CommandClock);
    struct Case {
        TVWindow* view;
        int command;
        LONG time;
        bool firstLocked, secondLocked;
    } cases[] = {
        {first, 490, 1000, true, false},    {first, 40075, 1100, true, false}, // auto-repeat
        {second, 40328, 1300, true, false}, // 200 ms after the last call, in another view
        {second, 490, 1549, true, false},   // 249 ms
        {second, 490, 1800, true, true},    // 251 ms
        {first, 40328, 2050, false, true},  // exactly 250 ms
    };
    // Both views are checked after every message, so a toggle that reached the wrong view would
    // show as well as a missing one.
    for (const Case& c : cases) {
        s_commandClock = c.time;
        Send(c.view, c.command);
        EXPECT_EQ(first->SelectionLocked(), c.firstLocked) << "at " << c.time;
        EXPECT_EQ(second->SelectionLocked(), c.secondLocked) << "at " << c.time;
    }
}

TEST_F(TrackViewCommandTest, FilterPresetsReplaceOnlyTheirBitsAndTogglesFlipOneBit)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    // Ten bits: 3 to 6 (0x78) and 19 to 24 (0x1F80000). A preset may change these and must leave
    // the rest of the filter word alone.
    constexpr DWORD kPresetBits = 0x1F80078;
    // Taken once before the first preset, so a change outside the mask that builds up over several
    // presets is noticed too.
    const DWORD outside = view->filter[0] & ~kPresetBits;
    struct Case {
        int command;
        DWORD expected;
    } presets[] = {{40028, 0x20}, {40029, 0x400000}, {40030, 0x800000}, {40031, kPresetBits}, {40029, 0x400000}};
    // 40029 runs a second time after 40031 has set the whole mask. Getting 0x400000 again shows
    // that a preset clears the other preset bits first and does not just add its own.
    for (const Case& c : presets) {
        Send(view, c.command);
        EXPECT_EQ(view->filter[0] & kPresetBits, c.expected) << c.command;
        EXPECT_EQ(view->filter[0] & ~kPresetBits, outside) << c.command;
    }
    // The id gives the bit: 40001 flips bit 0 (0x1) and 40007 flips bit 6 (0x40). The whole word
    // is compared, so no other bit may change, and the second send must bring the first value
    // back.
    for (int command = 40001; command <= 40007; ++command) {
        const DWORD bit = 1u << (command - 40001);
        const DWORD before = view->filter[0];
        Send(view, command);
        EXPECT_EQ(view->filter[0], before ^ bit) << command;
        Send(view, command);
        EXPECT_EQ(view->filter[0], before) << command;
    }
}

TEST_F(TrackViewCommandTest, SelectedTracksFilterKeepsTheSelectionAsItsTableAndEmptiesItWhenOff)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    // The command is a toggle, so the flag is cleared first to make sure that the first send turns
    // it on.
    view->ClearTrackFilterFlag(TVF_SELECTED_TRACKS, 0);
    TrackList& list = view->GetTrackList();
    const int row = list.FindTrackRow(a, 0);
    ASSERT_GE(row, 0);
    list.ClickSelectTrack(row, true, false, false);
    // The selection moves out of the list: the one selected row becomes one entry for `a` in
    // SelectedTracks(), and the list then counts no selected rows.
    Send(view, 40002);
    ASSERT_TRUE(view->TestTrackFilterFlag(TVF_SELECTED_TRACKS, 0));
    ASSERT_EQ(view->SelectedTracks().size(), 1u);
    EXPECT_EQ(view->SelectedTracks()[0].anim, a);
    EXPECT_EQ(view->GetTrackList().CountSelectedTracks(), 0);
    Send(view, 40002);
    EXPECT_FALSE(view->TestTrackFilterFlag(TVF_SELECTED_TRACKS, 0));
    EXPECT_TRUE(view->SelectedTracks().empty());
}

TEST_F(TrackViewCommandTest, NextAndPreviousTrackWrapAround)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    TrackList& list = view->GetTrackList();
    const int count = list.Count();
    // With a single row, wrapping around could not be told from staying in place.
    ASSERT_GE(count, 2);
    list.ClickSelectTrack(0, true, false, false);
    // 40331 goes up and 40332 goes down. From row 0 the selection passes to the last row, back to
    // row 0 and then to row 1. It moves rather than grows, so one row stays selected.
    Send(view, 40331);
    EXPECT_EQ(list.FirstSelectedTrack(), count - 1) << "above the first comes the last";
    EXPECT_EQ(list.CountSelectedTracks(), 1);
    Send(view, 40332);
    EXPECT_EQ(list.FirstSelectedTrack(), 0) << "below the last comes the first";
    Send(view, 40332);
    EXPECT_EQ(list.FirstSelectedTrack(), 1);
}

// Makes key times floats so that they compare directly with sums that use the float frame length.
// Whole tick counts as small as these are exact in a float.
float KeyTimeOf(Control* c, int key)
{
    return static_cast<float>(c->GetKeyTime(key));
}

TEST_F(TrackViewCommandTest, NudgeMovesTheSelectedKeysOneFrameAsOneUndoStep)
{
    Control* keyed = NewDefaultFloatController();
    // Animate mode is on while the values are set, so each becomes a key: key 0 at 0 and key 1 at
    // 800 ticks.
    AnimateOn();
    for (TimeValue t : {0, 800}) {
        float v = 1.0f;
        keyed->SetValue(t, &v);
    }
    AnimateOff();
    // Only key 1 is selected. Key 0 is there to show that a nudge passes over the unselected keys
    // of a selected track.
    keyed->SelectKeyByIndex(1, TRUE);
    TrackHolder holder({keyed});
    OpenTreeEntry(&holder, 1, 0xFFFF);
    ITrackView* handle = CreateEmbeddedTrackViewHandle(&holder, host.window, 0, 7, -2);
    ASSERT_TRUE(handle);
    handles.emplace_back(handle);
    TVWindow* view = TrackViewFromWindow(handle->GetHWnd());
    TrackList& list = view->GetTrackList();
    for (int i = 0; i < list.Count(); ++i)
        list.SelectTrackRow(i);
    const float frame = static_cast<float>(GetTicksPerFrame());

    CatchSteps();
    // 40330 moves forward a frame and 40329 back. With 160 ticks per frame, key 1 goes from 800 to
    // 960, back to 800 and on to 640. Each send makes its own step, so undoing the third returns
    // the key to 800 and not to 960.
    Send(view, 40330);
    EXPECT_EQ(KeyTimeOf(keyed, 1), 800 + frame);
    Send(view, 40329);
    Send(view, 40329);
    EXPECT_EQ(KeyTimeOf(keyed, 1), 800 - frame);
    EXPECT_EQ(KeyTimeOf(keyed, 0), 0.0f) << "an unselected key stays";
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].label, "Move Keys");
    steps[2].step->Undo();
    EXPECT_EQ(KeyTimeOf(keyed, 1), 800.0f);
    EXPECT_FALSE(theHold.Holding());
    // The view shows the holder and the controller, so it is closed before the controller is
    // deleted and the local holder goes out of scope.
    handles.clear();
    keyed->DeleteThis();
}

// In subtree mode a nudge reaches the selected keys of tracks the rows do
// not show, under a closed entry, and clearing the key selection clears
// theirs; out of it they are left alone.
TEST_F(TrackViewCommandTest, TheSubtreeModeReachesTheKeysOfClosedTracks)
{
    Control* keyed = NewDefaultFloatController();
    AnimateOn();
    for (TimeValue t : {0, 800}) {
        float v = 1.0f;
        keyed->SetValue(t, &v);
    }
    AnimateOff();
    keyed->SelectKeyByIndex(1, TRUE);
    TrackHolder inner({keyed});
    TrackHolder holder({&inner});
    // Only the outer holder's entry is opened. The inner holder therefore has a row, but the
    // controller below it has none, and its keys can be reached only through the subtree.
    OpenTreeEntry(&holder, 1, 0xFFFF);
    ITrackView* handle = CreateEmbeddedTrackViewHandle(&holder, host.window, 0, 7, -2);
    ASSERT_TRUE(handle);
    handles.emplace_back(handle);
    TVWindow* view = TrackViewFromWindow(handle->GetHWnd());
    TrackList& list = view->GetTrackList();
    ASSERT_LT(list.FindTrackRow(keyed, 0), 0) << "the inner entry is closed";
    list.SelectTrackRow(list.FindTrackRow(&inner, 0));
    Send(view, 40322);
    Send(view, 40330);
    EXPECT_EQ(KeyTimeOf(keyed, 1), 800.0f);
    // A press of the button is imitated in two steps: its check is set, then its command is sent.
    view->SetButtonCheck(kSubtreeButton, true);
    Send(view, kSubtreeButton);
    Send(view, 40330);
    EXPECT_EQ(KeyTimeOf(keyed, 1), 800.0f + static_cast<float>(GetTicksPerFrame()));
    EXPECT_EQ(KeyTimeOf(keyed, 0), 0.0f);
    // The mode is switched directly here to compare both cases on the same key. The case with the
    // mode off has to come first, because the other one clears the selection it checks.
    view->subtreeOn = 0;
    view->ClearAllKeySelection();
    EXPECT_EQ(keyed->NumSelKeys(), 1);
    view->subtreeOn = 1;
    view->ClearAllKeySelection();
    EXPECT_EQ(keyed->NumSelKeys(), 0);
    handles.clear();
    keyed->DeleteThis();
}

// A main window that records the commands a view hands on.
struct MainWindowShell : NeutralAppShellServices {
    HWND GetAppMainWindow() override { return window; }
    // Null until the test has created the window, and GetAppMainWindow hands out whatever is here.
    HWND window = nullptr;
};
std::vector<WPARAM> s_mainCommands;
// Messages go on to DefWindowProcA after recording. WM_NCCREATE needs its answer from there, or
// CreateWindowExA would fail.
LRESULT CALLBACK MainCommandProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND)
        s_mainCommands.push_back(wp);
    return DefWindowProcA(w, msg, wp, lp);
}

TEST_F(TrackViewCommandTest, MainWindowCommandsGoOnAsAcceleratorsAndOthersStay)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainCommandProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TrackViewCommandMain";
    RegisterClassA(&wc);
    MainWindowShell shell;
    shell.window =
        CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    InstallAppShellServices(&shell);
    s_mainCommands.clear();
    // The last two ids, 50023 and 40033, are the ones that must stay in the view. The other eight
    // go to the main window in the order they were sent.
    for (int command : {50020, 50021, 50022, 50030, 50031, 50034, 50035, 60010, 50023, 40033})
        Send(view, command);
    // The services are taken out before the window is destroyed, so nothing can ask for a dead
    // handle, and before the local shell ends.
    InstallAppShellServices(nullptr);
    DestroyWindow(shell.window);
    std::vector<WPARAM> expected;
    // A high word of 1 marks an accelerator in WM_COMMAND. The view got these commands with 0
    // there, so the word is set when they are handed on. Comparing the whole vector also catches
    // an extra or a misplaced command.
    for (int command : {50020, 50021, 50022, 50030, 50031, 50034, 50035, 60010})
        expected.push_back(MAKEWPARAM(command, 1));
    EXPECT_EQ(s_mainCommands, expected);
}

TEST_F(TrackViewCommandTest, TheSelectionTableTakesTheSelectedTracksInRowOrderOrStaysWithoutOne)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    // Two pointers and a number that is padded to pointer size. The table's address crosses the
    // message as a bare LPARAM, so the compiler cannot check that both sides agree on the layout.
    static_assert(sizeof(TrackViewSelectionRecord) == 3 * sizeof(void*), "three machine words");
    Tab<TrackViewSelectionRecord> table;
    TrackViewSelectionRecord stale;
    // An unlikely value that marks the old entry, so the test can see whether the table was
    // touched.
    stale.subNum = 99;
    table.Append(1, &stale);
    Send(view, 680, 0, reinterpret_cast<LPARAM>(&table));
    ASSERT_EQ(table.Count(), 1) << "no track selected: the table is left as it is";
    EXPECT_EQ(table[0].subNum, 99);

    TrackList& list = view->GetTrackList();
    ASSERT_GE(list.Count(), 2);
    list.ClickSelectTrack(1, true, false, false);
    list.ClickSelectTrack(0, true, false, false);
    list.SetTrackItemSelected(1, true);
    // The old entry is still in the table at this point. A count of 2 and not 3 shows that the
    // selected tracks replace the contents and are not appended to them.
    Send(view, 680, 0, reinterpret_cast<LPARAM>(&table));
    ASSERT_EQ(table.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(table[i].anim, list.GetTrackItem(i).anim);
        EXPECT_EQ(table[i].client, list.GetTrackItem(i).client);
        EXPECT_EQ(table[i].subNum, list.GetTrackItem(i).subNum);
    }
}

TEST_F(TrackViewCommandTest, MenuEntriesSelectRowsAndFlipTheirFilterBits)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    TrackList& list = view->GetTrackList();
    const int count = list.Count();
    ASSERT_GE(count, 2);
    list.ClickSelectTrack(0, true, false, false);
    // Each case starts from the selection the one before it left. From one selected row, 40015
    // inverts to count - 1, 40014 selects all rows, 40016 none, and inverting none gives all rows
    // again.
    const struct {
        int command;
        int selected;
    } selections[] = {{40015, count - 1}, {40014, count}, {40016, 0}, {40015, count}};
    for (const auto& c : selections) {
        Send(view, c.command);
        EXPECT_EQ(list.CountSelectedTracks(), c.selected) << c.command;
    }
    const struct {
        int command;
        DWORD bit;
    } bits[] = {{40022, TVF_CONTROLLER_TYPES},
                {40025, TVF_SOUND},
                {40026, TVF_MATERIALS_MAPS},
                {40027, TVF_MATERIAL_PARAMETERS}};
    // The starting state of each bit does not matter: it is read first, and the command must leave
    // the opposite.
    for (const auto& b : bits) {
        const bool before = view->TestTrackFilterFlag(b.bit, 0);
        Send(view, b.command);
        EXPECT_NE(view->TestTrackFilterFlag(b.bit, 0), before) << b.command;
    }
}

// The filter button's right click shows its menu under the button with the
// bits it flips checked; the other menu entries select the menu row's node
// with its children, or with Ctrl all the controllers' tracks.
TEST_F(TrackViewCommandTest, TheFilterMenuAndTheSelectionEntries)
{
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    PopupMenuChooser before = SetPopupMenuChooser(ChooseFromMenu);
    // One bit is set and the other cleared, so the menu must show one checked and one unchecked
    // entry. 40005 belongs to the cleared one, and choosing it must set that bit.
    view->SetTrackFilterFlag(TVF_TRANSFORMS, 0);
    view->ClearTrackFilterFlag(TVF_MODIFIED_OBJECTS, 0);
    s_menuChoice = 40005;
    Send(view, 330, BN_RIGHTCLICK);
    ASSERT_TRUE(s_menuShown);
    EXPECT_TRUE(GetMenuState(s_menuShown, 40006, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(s_menuShown, 40005, MF_BYCOMMAND) & MF_CHECKED);
    // GetMenuState answers -1 for an id the menu does not have, so this shows that the entry is
    // absent and not merely unchecked.
    EXPECT_EQ(GetMenuState(s_menuShown, 40004, MF_BYCOMMAND), static_cast<UINT>(-1)) << "taken out at load";
    RECT button = {};
    GetWindowRect(GetDlgItem(view->MainToolbar(), 330), &button);
    EXPECT_EQ(s_menuAt.x, button.left);
    EXPECT_EQ(s_menuAt.y, button.bottom);
    EXPECT_TRUE(view->TestTrackFilterFlag(TVF_MODIFIED_OBJECTS, 0)) << "the chosen entry ran";

    TrackList& list = view->GetTrackList();
    // Opening the entry gives the node's controllers rows of their own, but the list shows them
    // only once it is rebuilt. Row numbers are looked up after that.
    OpenTreeEntry(a, 1, view->treeEntryId);
    list.RebuildTrackList();
    const int nodeRow = list.FindTrackRow(a, 0);
    ASSERT_GE(nodeRow, 0);
    int controllers = 0;
    // Counts the rows whose object offers the controller interface. A row without an object counts
    // as 0.
    for (int i = 0; i < list.Count(); ++i)
        controllers += list.GetTrackItem(i).anim && list.GetTrackItem(i).anim->GetInterface(I_CONTROL) ? 1 : 0;
    ASSERT_GT(controllers, 0);
    list.DeselectAllTracks();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE ctrl = keys[VK_CONTROL];
    // The high bit of a key's byte means that it is down. The state is changed for this thread
    // just around the send and then put back, so that later commands do not see Ctrl held.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    Send(view, 40014);
    keys[VK_CONTROL] = ctrl;
    SetKeyboardState(keys);
    EXPECT_EQ(list.CountSelectedTracks(), controllers);
    EXPECT_FALSE(list.IsTrackRowSelected(nodeRow));

    NodeSelectRecorder select;
    s_menuChoice = 40051;
    // The same entry is chosen on both rows. On the row below the node it must select nothing, and
    // on the node's own row it selects the node first and its children after.
    view->ShowControllerMenu(0, 0, nodeRow + 1);
    EXPECT_TRUE(select.calls.empty()) << "the menu row is not a node";
    view->ShowControllerMenu(0, 0, nodeRow);
    EXPECT_EQ(select.calls, (std::vector<std::string>{"SelectNode(a)", "SelectChildrenCommand"}));
    EXPECT_FALSE(theHold.Holding());
    SetPopupMenuChooser(before);
    s_menuShown = nullptr;
}

// Keys 2300 and 2310 move the selected node among its siblings; its row
// stays the selected one, also past a sibling that shows its tracks.
TEST_F(TrackViewCommandTest, ANodeTradesPlacesWithItsSiblings)
{
    Node* b = NewNode("b");
    Node* c = NewNode("c");
    world->LinkChild(b);
    world->LinkChild(c);
    TVWindow* view = Open();
    ASSERT_TRUE(view);
    TrackList& list = view->GetTrackList();
    // Joins the children's names in order, so that a whole arrangement compares as one string such
    // as "abc".
    const auto order = [this] {
        std::string names;
        for (int i = 0; i < world->NumberOfChildren(); ++i)
            names += world->GetChildNode(i)->GetNodeName();
        return names;
    };
    const auto select = [&list](Animatable* anim) {
        list.DeselectAllTracks();
        list.ClickSelectTrack(list.FindTrackRow(anim, 0), true, false, false);
    };
    // Looks the row of `b` up afresh, since each move shifts the row numbers.
    const auto onlyBSelected = [&list, b] {
        return list.CountSelectedTracks() == 1 && list.FirstSelectedTrack() == list.FindTrackRow(b, 0);
    };
    // With its entry open, `a` takes up several rows, so passing it moves the row of `b` by more
    // than one.
    OpenTreeEntry(a, 1, view->treeEntryId);
    list.RebuildTrackList();
    ASSERT_GE(list.FindTrackRow(a->GetTMController(), 0), 0) << "a shows its tracks";
    select(b);
    const struct {
        int key;
        const char* order;
    } moves[] = {{2300, "bac"}, {2300, "bac"}, {2310, "abc"}, {2310, "acb"}, {2310, "acb"}};
    // 2300 moves `b` towards the front and 2310 towards the end. From "abc" it goes to "bac" and
    // stays there on the second 2300, then through "abc" to "acb", where the last 2310 changes
    // nothing. There is no wrapping at either end.
    for (const auto& m : moves) {
        Send(view, m.key);
        EXPECT_EQ(order(), m.order) << m.key;
        EXPECT_TRUE(onlyBSelected()) << m.key << " " << m.order;
    }
    select(a->GetTMController());
    Send(view, 2300);
    EXPECT_EQ(order(), "acb") << "not a node row";
    handles.clear();
    b->DeleteThis();
    c->DeleteThis();
}

TEST_F(TrackViewCommandTest, ReverseTimeTurnsTheRangeAroundInOneStep)
{
    Control* keyed = NewDefaultFloatController();
    AnimateOn();
    for (TimeValue t : {0, 160}) {
        // Each key's value equals its time, so after the reversal the value at 0 tells which key
        // landed there: 160 instead of 0.
        float v = static_cast<float>(t);
        keyed->SetValue(t, &v);
    }
    AnimateOff();
    TrackHolder holder({keyed});
    OpenTreeEntry(&holder, 1, 0xFFFF);
    ITrackView* handle = CreateEmbeddedTrackViewHandle(&holder, host.window, 0, 7, -2);
    ASSERT_TRUE(handle);
    handles.emplace_back(handle);
    TVWindow* view = TrackViewFromWindow(handle->GetHWnd());
    TrackList& list = view->GetTrackList();
    for (int i = 0; i < list.Count(); ++i)
        list.SelectTrackRow(i);
    view->SetEditMode(kEditTimeMode);
    view->SetTimeRange(0, 160);
    CatchSteps();
    Send(view, 400);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].label, "Reverse Time");
    Interval valid = FOREVER;
    float first = -1.0f;
    keyed->GetValue(0, &first, valid, CTRL_ABSOLUTE);
    EXPECT_EQ(first, 160.0f) << "the last value comes first";
    steps[0].step->Undo();
    // GetValue narrows the interval it is given, so it is set back to FOREVER before each reading.
    valid = FOREVER;
    keyed->GetValue(0, &first, valid, CTRL_ABSOLUTE);
    EXPECT_EQ(first, 0.0f);
    handles.clear();
    keyed->DeleteThis();
}

} // namespace
