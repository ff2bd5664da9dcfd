// The UI-layout file: frames, tabs and toolbars come back as they were
// written, the file's other sections survive a write, a damaged file never
// crashes, and a failed write leaves the previous file alone.
#include "TestWindows.h"

#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/ActionManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using controltest::RecordingParent;
using controltest::ScriptedMenu;

namespace {

// Drives the frame manager through real windows and a layout file in a temporary directory. The
// fixture binds the manager to a main window and a file path, BuildFrames makes the two frames
// that nearly all tests start from, and each test then writes, reads, clicks or opens the menu and
// checks the resulting windows. The manager outlives each test, so TearDown removes the frames and
// unbinds the window. Small handler and action classes further down record which commands reach
// them.
const int kUndoId = 50034;
const int kMacroId = 7001;
const int kComboId = 30100;
// The comment line and the CRLF endings matter: the text is compared byte for byte after a write,
// so a section rebuilt from its values alone would be noticed.
const char* const kColorsSection = "[Colors]\r\nSelection=1 0 0\r\n; kept as written\r\nGridIntensity=158\r\n";

// Cuts each wchar_t to one char, which keeps the text intact only for plain ASCII paths.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// A main window with the manager bound to it, and a layout file path.
class LayoutTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
        m_mgr = GetCUIFrameMgr();
        m_mgr->SetAppHWnd(m_app.Hwnd());
        m_mgr->SetDefaultData(nullptr, nullptr, nullptr);
        m_path = Narrow(m_dir.File(L"layout.cui"));
        m_mgr->SetConfigFile(m_path.c_str());
    }
    // Runs before the fixture's members are destroyed, so the main window still exists while the
    // frames below it are deleted. The binding is cleared last, so that the next test does not
    // inherit a dead window.
    void TearDown() override
    {
        m_mgr->DeleteSystemWindows(TRUE);
        m_mgr->SetAppHWnd(nullptr);
    }

    // A docked toolbar frame and a hidden tabbed frame of macro buttons.
    void BuildFrames()
    {
        HWND main = m_mgr->CreateCUIFrameWindow(m_app.Hwnd(), "Main Toolbar", 0, 0, 400, 30);
        ICUIFrame* frame = GetICUIFrame(main);
        frame->SetPosRank(1);
        frame->SetSystemWindow(TRUE);
        frame->SetPosType(95);
        // One value is negative so that the round trip also shows the sign being kept.
        frame->SetValuePair(3, -4);
        HWND bar = CreateWindowExA(0, CUSTTOOLBARWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 30, main, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        ICustToolbar* toolbar = GetICustToolbar(bar);
        ToolItem undo = ToolButtonItem(CBT_PUSH, 0, 0, 1, 1, 16, 15, 23, 22, kUndoId, 31, 5011);
        undo.tooltip = "Undo";
        toolbar->AddTool(undo);
        toolbar->AddTool(ToolSeparatorItem(6));
        toolbar->AddTool(ToolOtherItem("combobox", 70, 200, kComboId, CBS_DROPDOWNLIST | WS_VSCROLL, 2));
        frame->SetContentHandle(bar);
        // A failed ASSERT here leaves only BuildFrames; the calling test goes on.
        ASSERT_TRUE(m_mgr->DockCUIWindow(main, CUI_TOP_DOCK));

        HWND tabbed = m_mgr->CreateCUIFrameWindow(m_app.Hwnd(), "Macros Frame", 0, 0, 200, 50);
        ICUIFrame* tabs = GetICUIFrame(tabbed);
        tabs->SetSystemWindow(TRUE);
        tabs->SetTabbed(TRUE);
        const char* names[] = {"Macros", "More Macros"};
        // Tab 0 gets action 300 on tool id 7001, and tab 1 gets action 301 on tool id 7002.
        // MacroTable below defines the same two action numbers, so they must change together.
        // AddToolbarTab answers the index of the new tab.
        for (int i = 0; i < 2; ++i) {
            HWND page = CreateWindowExA(0, CUSTTOOLBARWINDOWCLASS, "", WS_CHILD, 0, 0, 200, 30, tabbed, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
            GetICustToolbar(page)->AddTool(ToolMacroItem(0, 300 + i, kMacroId + i, "Create", "Switch"));
            EXPECT_EQ(tabs->AddToolbarTab(page, nullptr, names[i]), i);
        }
        // The second tab is made current so that a reader that simply falls back to tab 0 fails
        // the round trip.
        tabs->SetCurrentTab(1);
        tabs->Hide(TRUE);
    }

    RecordingParent m_app{600, 400, WS_POPUP};
    lumotest::TempDir m_dir;
    std::string m_path;
    ICUIFrameMgr* m_mgr = nullptr;
};

// The frames are written, deleted and read back, so everything checked afterwards was rebuilt from
// the file.
TEST_F(LayoutTest, WrittenLayoutComesBackWithFramesTabsAndTools)
{
    BuildFrames();
    m_mgr->SetImageSize(16);
    m_mgr->SetTextButtonWidth(64);
    ASSERT_TRUE(m_mgr->WriteConfig());

    m_mgr->DeleteSystemWindows(TRUE);
    EXPECT_EQ(m_mgr->GetCount(), 0);
    // Sets values other than those written, so the 16 and 64 expected below can only have come
    // from the file.
    m_mgr->SetImageSize(24);
    m_mgr->SetTextButtonWidth(50);
    ASSERT_TRUE(m_mgr->ReadConfig());

    EXPECT_EQ(m_mgr->GetImageSize(), 16);
    EXPECT_EQ(m_mgr->GetTextButtonWidth(), 64);
    ICUIFrame* main = m_mgr->GetICUIFrame("Main Toolbar");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetCurPosition(), CUI_TOP_DOCK);
    EXPECT_EQ(main->GetPosType(), 95u);
    EXPECT_EQ(main->GetPosRank(), 1);
    EXPECT_TRUE(main->GetSystemWindow());
    int first = 0, second = 0;
    main->GetValuePair(first, second);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, -4);
    ICustToolbar* toolbar = GetICustToolbar(main->GetContentHandle());
    ASSERT_NE(toolbar, nullptr);
    // The button, the separator and the combo box each count as an item.
    EXPECT_EQ(toolbar->GetNumItems(), 3);
    EXPECT_NE(m_mgr->GetICustButton(kUndoId), nullptr);
    HWND combo = m_mgr->GetItemHwnd(kComboId);
    ASSERT_NE(combo, nullptr);
    char className[32] = {};
    GetClassNameA(combo, className, sizeof(className));
    // The class name is compared without case because Windows reports the name as registered,
    // "ComboBox", not as the tool spelled it.
    EXPECT_STRCASEEQ(className, "combobox");
    // The low two bits of a combo box style hold its kind: 1 simple, 2 drop-down, 3 drop-down
    // list. The mask leaves out WS_VSCROLL and the general window styles.
    EXPECT_EQ(GetWindowLongA(combo, GWL_STYLE) & 3, CBS_DROPDOWNLIST);

    ICUIFrame* tabs = m_mgr->GetICUIFrame("Macros Frame");
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->IsHidden());
    ASSERT_EQ(tabs->GetToolbarCount(), 2);
    char name[32] = {};
    tabs->GetTabName(1, name, sizeof(name));
    EXPECT_STREQ(name, "More Macros");
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
    // The tab's only tool is the toolbar's first child window, so its control id must be 7002,
    // which shows that the tools did not swap tabs.
    EXPECT_EQ(GetDlgCtrlID(GetWindow(tabs->GetToolbarHWnd(1), GW_CHILD)), kMacroId + 1);
    // The content handle of a tabbed frame follows the current tab.
    tabs->SetCurrentTab(0);
    EXPECT_EQ(tabs->GetContentHandle(), tabs->GetToolbarHWnd(0));
}

// A tool found by its id is answered again only while it is still that
// tool on a toolbar in a live frame: deleted, moved out of its frame or
// built anew, the lookup finds what is there now.
TEST_F(LayoutTest, ToolsFoundByIdFollowTheirToolbars)
{
    BuildFrames();
    HWND undo = m_mgr->GetItemHwnd(kUndoId);
    ASSERT_NE(undo, nullptr);
    // Asking twice checks that a repeated lookup gives the same window as the first.
    EXPECT_EQ(m_mgr->GetItemHwnd(kUndoId), undo);

    ICustToolbar* toolbar = GetICustToolbar(GetParent(undo));
    // Removes one tool from position 0, which is the undo button, while the toolbar and its frame
    // live on. An answer remembered from the lookups above would now be stale.
    toolbar->DeleteTools(0, 1);
    EXPECT_EQ(m_mgr->GetItemHwnd(kUndoId), nullptr);
    toolbar->AddTool(ToolButtonItem(CBT_PUSH, 0, 0, 1, 1, 16, 15, 23, 22, kUndoId), 0);
    undo = m_mgr->GetItemHwnd(kUndoId);
    ASSERT_NE(undo, nullptr);
    // The manager must agree with the toolbar itself about the button that was just put back.
    EXPECT_EQ(undo, toolbar->GetItemHwnd(kUndoId));

    HWND bar = GetParent(undo);
    HWND frame = GetParent(bar);
    // The toolbar and its button still exist here, but no frame holds them, so the lookup must
    // fail although the window is alive. Moving the toolbar back makes the same button findable
    // again.
    SetParent(bar, m_app.Hwnd());
    EXPECT_EQ(m_mgr->GetItemHwnd(kUndoId), nullptr);
    SetParent(bar, frame);
    EXPECT_EQ(m_mgr->GetItemHwnd(kUndoId), undo);

    // The layout must be written before the frames are deleted, as the later read builds the new
    // button from it.
    ASSERT_TRUE(m_mgr->WriteConfig());
    m_mgr->DeleteSystemWindows(TRUE);
    EXPECT_EQ(m_mgr->GetItemHwnd(kUndoId), nullptr);
    ASSERT_TRUE(m_mgr->ReadConfig());
    HWND again = m_mgr->GetItemHwnd(kUndoId);
    ASSERT_NE(again, nullptr);
    // The new button is judged by its id and not compared with the old handle, because Windows may
    // use a handle value again.
    EXPECT_TRUE(IsWindow(again));
    EXPECT_EQ(GetDlgCtrlID(again), kUndoId);
}

// Starts from a file that holds only the foreign section, writes the layout into it twice, and
// then makes a third write fail.
TEST_F(LayoutTest, WriteKeepsOtherSectionsAndAFailedWriteKeepsTheFile)
{
    BuildFrames();
    ASSERT_TRUE(lumotest::WriteFileBytes(m_dir.File(L"layout.cui"), kColorsSection));
    ASSERT_TRUE(m_mgr->WriteConfig());
    ASSERT_TRUE(m_mgr->WriteConfig()); // the second write replaces its own sections only
    std::string written = lumotest::ReadFileBytes(m_dir.File(L"layout.cui"));
    // Offset 0 means the foreign section still opens the file, unchanged down to its comment line.
    EXPECT_EQ(written.find(kColorsSection), 0u);
    // The first and the last match are the same, so the second write did not append another layout
    // section.
    EXPECT_EQ(written.find("[CUILayout]"), written.rfind("[CUILayout]"));

    // The temporary file cannot be made: the write fails and the file stays.
    const std::wstring temp = m_dir.File(L"layout.cui." + std::to_wstring(GetCurrentProcessId()) + L".tmp");
    // A directory with the temporary file's exact name keeps that file from being created. The
    // name, with the process id in it, must stay the same as the one the writer builds.
    ASSERT_TRUE(CreateDirectoryW(temp.c_str(), nullptr));
    // Changes the layout first, so that a write that went through after all would leave different
    // bytes in the file.
    GetICUIFrame(m_mgr->GetICUIFrame("Main Toolbar")->GetHwnd())->SetPosRank(9);
    EXPECT_FALSE(m_mgr->WriteConfig());
    EXPECT_EQ(lumotest::ReadFileBytes(m_dir.File(L"layout.cui")), written);
    RemoveDirectoryW(temp.c_str());
}

// Damaged files read without a crash: no layout section, a wrong version,
// huge counts, malformed numbers, refused window classes.
TEST_F(LayoutTest, DamagedFilesAreRefusedOrReadSafely)
{
    // Each case gives the file's text and the expected outcome. A count in the file may exceed
    // what follows it: FrameCount=99999999 with one frame section yields one frame, and
    // ItemCount=4000000 with three items, among them a refused class and a number too large for an
    // int, yields one tool. In the last case neither frame has a usable name, so the read succeeds
    // with no frames.
    struct Case {
        const char* text;
        BOOL result;
        int frames;
        int tools; // tools of the frame "F", -1 when there is none
    } cases[] = {
        {"", FALSE, 0, -1},
        {"\x01\x02\xff[[[\r\n=\r\n", FALSE, 0, -1},
        {"[CUILayout]\r\nVersion=7\r\nFrameCount=1\r\n[CUIFrame0]\r\nName=F\r\n", FALSE, 0, -1},
        {"[CUILayout]\r\nVersion=1\r\nFrameCount=99999999\r\n[CUIFrame0]\r\nName=F\r\n", TRUE, 1, -1},
        {"[CUILayout]\r\nVersion=1\r\nFrameCount=1\r\n[CUIFrame0]\r\nName=F\r\nRect=1 2 x\r\nToolbarCount=1\r\n"
         "[CUIFrame0.Toolbar0]\r\nItemCount=4000000\r\nItem0=0 1 0 0 0 0 0 16 15 23 22\r\n"
         "Item1=1 2 0 -1 -1 -1 -1 0 0 50 20 0 0 0 0 0 0 0\r\nItem1Class=MDIClient\r\n"
         "Item2=0 3 1 99999999999 0 0 0 16 15 23 22 0 0 0 0 0 0 0\r\n",
         TRUE, 1, 1},
        {"[CUILayout]\r\nVersion=1\r\nFrameCount=2\r\n[CUIFrame0]\r\nName=\r\n[CUIFrame1]\r\nPosition=-5\r\n", TRUE, 0,
         -1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(lumotest::WriteFileBytes(m_dir.File(L"layout.cui"), c.text));
        EXPECT_EQ(m_mgr->ReadConfig(), c.result) << c.text;
        EXPECT_EQ(m_mgr->GetCount(), c.frames) << c.text;
        ICUIFrame* frame = m_mgr->GetICUIFrame("F");
        ICustToolbar* bar = frame ? GetICustToolbar(frame->GetContentHandle()) : nullptr;
        // The result is -1 both when frame "F" is missing and when it has no toolbar, as in the
        // fourth case.
        EXPECT_EQ(bar ? bar->GetNumItems() : -1, c.tools) << c.text;
        // The next case compares the frame count exactly, so it must start from none. Going from
        // the last frame to the first keeps the remaining indices valid while frames leave the
        // list.
        for (int i = m_mgr->GetCount(); i-- > 0;)
            DestroyWindow(m_mgr->GetFrame(i)->GetHwnd());
    }
    m_mgr->SetConfigFile(Narrow(m_dir.File(L"missing.cui")).c_str());
    EXPECT_FALSE(m_mgr->ReadConfig());
}

// ProcessCUIMenu runs three times, each with another entry chosen: one shows a frame, one hides a
// frame, and one locks the layout.
TEST_F(LayoutTest, MainWindowMenuShowsAndHidesFrames)
{
    BuildFrames();
    ScriptedMenu menu("Macros Frame");
    POINT at = {10, 10};
    EXPECT_TRUE(m_mgr->ProcessCUIMenu(m_app.Hwnd(), at));
    ASSERT_EQ(menu.Shown().size(), 3u);
    // The check marks show the state when the menu opened: the main toolbar was visible and the
    // macro frame hidden. The choice then takes effect, so the macro frame is visible afterwards.
    EXPECT_TRUE(menu.Shown()[0].checked);
    EXPECT_FALSE(menu.Shown()[1].checked);
    EXPECT_FALSE(m_mgr->GetICUIFrame("Macros Frame")->IsHidden());
    menu.Choose("Main Toolbar");
    m_mgr->ProcessCUIMenu(m_app.Hwnd(), at);
    EXPECT_TRUE(m_mgr->GetICUIFrame("Main Toolbar")->IsHidden());
    // The hidden frame was the only one docked at the top, so that edge gives up its space.
    EXPECT_EQ(m_mgr->GetPanelSize(CUI_TOP_DOCK, TRUE), 0);
    menu.Choose("Lock UI Layout");
    m_mgr->ProcessCUIMenu(m_app.Hwnd(), at);
    EXPECT_EQ(m_mgr->GetLockLayout() & 1u, 1u);
}

// A click on a tab shows its toolbar and hides the others.
TEST_F(LayoutTest, ClickedTabBecomesCurrent)
{
    BuildFrames();
    ICUIFrame* tabs = m_mgr->GetICUIFrame("Macros Frame");
    tabs->Hide(FALSE);
    tabs->SetCurrentTab(0);
    HWND first = tabs->GetToolbarHWnd(0), second = tabs->GetToolbarHWnd(1);
    // Reads the style bit because IsWindowVisible would also depend on the parent windows being
    // visible.
    EXPECT_TRUE(GetWindowLongA(first, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongA(second, GWL_STYLE) & WS_VISIBLE);
    // The second tab starts where the first one's text and padding end.
    HDC dc = GetDC(tabs->GetHwnd());
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    GetTextExtentPoint32A(dc, "Macros", 6, &size);
    // The old font must be selected back before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(tabs->GetHwnd(), dc);
    // A tab is as wide as its text plus 12, but at least 40, and the click lands 3 pixels into the
    // next one. A text width of 38 gives 50 and a click at 53; a width of 20 gives the minimum of
    // 40 and a click at 43. The sum must match the frame's own tab layout and font.
    int secondX = std::max(40, static_cast<int>(size.cx) + 12) + 3;
    SendMessageA(tabs->GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(secondX, 5));
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
    EXPECT_FALSE(GetWindowLongA(first, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongA(second, GWL_STYLE) & WS_VISIBLE);
    SendMessageA(tabs->GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
    EXPECT_EQ(tabs->GetCurrentTab(), 0);
    // Deleting a tab destroys its toolbar window, and the remaining tab moves to index 0 and is
    // current.
    tabs->DeleteToolbarTab(0);
    EXPECT_EQ(tabs->GetToolbarCount(), 1);
    EXPECT_EQ(tabs->GetCurrentTab(), 0);
    EXPECT_FALSE(IsWindow(first));
}

TEST_F(LayoutTest, ExpertModeHidesShownFramesAndBringsOnlyThoseBack)
{
    BuildFrames(); // the tabbed frame starts hidden
    m_mgr->ExpertMode(TRUE);
    EXPECT_TRUE(m_mgr->GetExpertMode());
    // The hidden toolbar also frees its edge, so the top panel size drops to 0 until expert mode
    // ends.
    EXPECT_TRUE(m_mgr->GetICUIFrame("Main Toolbar")->IsHidden());
    EXPECT_EQ(m_mgr->GetPanelSize(CUI_TOP_DOCK, TRUE), 0);
    m_mgr->ExpertMode(FALSE);
    EXPECT_FALSE(m_mgr->GetICUIFrame("Main Toolbar")->IsHidden());
    EXPECT_TRUE(m_mgr->GetICUIFrame("Macros Frame")->IsHidden());
    // The panel is back at 30, the height BuildFrames gave the toolbar frame.
    EXPECT_EQ(m_mgr->GetPanelSize(CUI_TOP_DOCK, TRUE), 30);
}

// Commands of a frame's toolbar reach its handler first and, when the
// handler leaves them, the main window.
class CommandHandler : public CUIFrameMsgHandler {
  public:
    LRESULT ProcessMessage(UINT msg, WPARAM wParam, LPARAM) override
    {
        if (msg != WM_COMMAND)
            return FALSE;
        // Counted before the answer is chosen, so commands the handler leaves to the main window
        // are counted too.
        ++seen;
        return LOWORD(wParam) == kUndoId ? TRUE : FALSE;
    }
    int seen = 0;
};

TEST_F(LayoutTest, ToolCommandsGoToTheHandlerThenTheMainWindow)
{
    BuildFrames();
    CommandHandler handler;
    ICUIFrame* main = m_mgr->GetICUIFrame("Main Toolbar");
    main->InstallMsgHandler(&handler);
    ICustToolbar* bar = GetICustToolbar(main->GetContentHandle());
    // Adds a second button whose id the handler does not take, so both routes are tested.
    bar->AddTool(ToolButtonItem(CBT_PUSH, 0, 0, 0, 0, 16, 15, 23, 22, 40208));
    // Throws away what the main window recorded during the setup, so that only the clicks count
    // below.
    m_app.Take();
    HWND undo = bar->GetItemHwnd(kUndoId);
    HWND help = bar->GetItemHwnd(40208);
    // A click is a button press and a release at the same point inside the button.
    for (HWND button : {undo, help}) {
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    // The handler saw both commands but took only undo, so the main window got just the other one.
    EXPECT_EQ(handler.seen, 2);
    std::vector<controltest::Sent> commands = m_app.Take(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 40208);
}

// Macro buttons run their action and show its checked and enabled states.
class MacroTable : public ActionTable {
  public:
    MacroTable() : ActionTable(0, 0, "Main UI")
    {
        AppendOperation({300, 0, 0, 0}, "Create", "", "");
        AppendOperation({301, 0, 0, 0}, "Modify", "", "");
    }
    // One command at most is checked and one disabled; the initial 0 matches neither 300 nor 301,
    // so both begin unchecked and enabled.
    BOOL IsChecked(int cmd) override { return cmd == checkedCmd; }
    BOOL IsEnabled(int cmd) override { return cmd != disabledCmd; }
    int checkedCmd = 0;
    int disabledCmd = 0;
};

class MacroCallback : public ActionCallback {
  public:
    explicit MacroCallback(MacroTable* table) : m_table(table) {}
    BOOL ExecuteAction(int cmd) override
    {
        ran.push_back(cmd);
        // Running an action also makes it the checked one, so a click has a visible effect on the
        // button that caused it.
        m_table->checkedCmd = cmd;
        return TRUE;
    }
    std::vector<int> ran;

  private:
    MacroTable* m_table;
};

class MacroManager : public ActionManager {
  public:
    // The interface id has to be set before registration, because registered interfaces are looked
    // up by it.
    explicit MacroManager(ActionTable* table) : m_table(table) { ID = ACTION_MANAGER_INTERFACE; }
    ActionTable* FindActionTable(ActionTableId id) override { return id == m_table->GetId() ? m_table : nullptr; }

  private:
    ActionTable* m_table;
};

TEST_F(LayoutTest, MacroButtonsRunTheirActionsAndFollowTheirStates)
{
    MacroTable table;
    MacroCallback callback(&table);
    table.SetCallback(&callback);
    MacroManager manager(&table);
    // From here on, the buttons can reach `table` through the registered manager, and their clicks
    // end in `callback`.
    ASSERT_TRUE(RegisterCOREInterface(&manager));
    BuildFrames();
    m_app.Take();
    ICustButton* create = m_mgr->GetICustButton(kMacroId);
    ICustButton* modify = m_mgr->GetICustButton(kMacroId + 1);
    ASSERT_TRUE(create && modify);
    SendMessageA(create->GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(create->GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    ASSERT_EQ(callback.ran.size(), 1u);
    EXPECT_EQ(callback.ran[0], 300);
    EXPECT_TRUE(m_app.Take(WM_COMMAND).empty()); // the action ran instead
    EXPECT_TRUE(create->IsChecked());

    // Changing the table sends nothing to the buttons. The call to SetMacroButtonStates makes them
    // ask again, after which the check mark has moved from 300 to 301 and 300 is disabled.
    table.checkedCmd = 301;
    table.disabledCmd = 300;
    m_mgr->SetMacroButtonStates(FALSE);
    EXPECT_FALSE(create->IsChecked());
    EXPECT_FALSE(create->IsEnabled());
    EXPECT_TRUE(modify->IsChecked());
    // The manager is a local object, so it must leave the registry before it goes out of scope.
    UnregisterCOREInterface(&manager);
}

} // namespace
