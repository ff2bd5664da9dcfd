// The main toolbar on a real main window and the real frame manager: its
// frames, the tools by id with their remembered state, the named selection
// field, the frame message handler, the reference coordinate list with
// picked nodes, the selection filter list and the history list.
#include <status/MainToolbar.h>
#include <status/ToolbarFilters.h>
#include <status/intern/ToolbarIntern.h>

#include <services/neutral/NeutralModeServices.h>
#include <services/testing/RecordingSelectServices.h>
#include <services/StatusServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/INode.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/CommandMode.h>

#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>
#include <revoka/UndoManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace toolbarids;

struct ToolbarCommand {
    int id;
    int high;
};

std::vector<ToolbarCommand> g_toolbarCommands;

LRESULT CALLBACK ToolbarTestMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        g_toolbarCommands.push_back({LOWORD(wParam), HIWORD(wParam)});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeToolbarTestMain()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ToolbarTestMainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ToolbarTestMain";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "ToolbarTestMain", "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1200, 400, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

// The command modes as the toolbar meets them: the mode stack and the
// current reference system, which hands the index to the list as the
// transform state does.
class ToolbarModes : public NeutralModeServices {
  public:
    void ModeStackPush(CommandMode* mode) override
    {
        log += "push " + std::to_string(mode ? mode->ID() : -1) + "; ";
        pushed = mode;
    }
    void ModeStackPushStd(int id) override { log += "push std " + std::to_string(id) + "; "; }
    void ModeStackPop() override { log += "pop; "; }
    int ModeStackGetTopID() override { return topId; }
    int XformGetRefCoordSys(int) override { return system; }
    void XformSetRefCoordSys(int index) override
    {
        if (MainToolbar* t = MainToolbar::Get(); t && !t->SetRefCoordSysIndex(index))
            return;
        system = index;
    }
    std::string log;
    CommandMode* pushed = nullptr;
    int topId = 0;
    int system = 0;
};

// A node with a name that can be picked, renamed and deleted.
class NamedNode : public INode {
  public:
    explicit NamedNode(const char* name) : m_name(name) {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    const char* GetNodeName() override { return m_name.c_str(); }
    void DeleteThis() override {}
    void Rename(const char* name)
    {
        m_name = name;
        NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_NAMECHANGE);
    }

  private:
    std::string m_name;
};

class MainToolbarTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        g_toolbarCommands.clear();
        main = MakeToolbarTestMain();
        ASSERT_TRUE(main);
        InstallModeServices(&modes);
        ICUIFrameMgr* frames = GetCUIFrameMgr();
        frames->SetAppHWnd(main);
        toolbar = MainToolbar::Create(main);
        ASSERT_TRUE(toolbar);
        toolbar->InitControls();
    }
    void TearDown() override
    {
        ClearRefCoordSysNodes();
        ClearStoredCombinations();
        StoredClassFilters().clear();
        DestroyWindow(main);
        MainToolbar::Destroy();
        InstallModeServices(nullptr);
    }

    HWND Frame(int nameText)
    {
        ICUIFrame* frame = GetCUIFrameMgr()->GetICUIFrame(getResMgr()->getString(nameText));
        return frame ? frame->GetHwnd() : nullptr;
    }
    std::vector<std::string> Entries(int id)
    {
        HWND combo = toolbar->Item(id);
        std::vector<std::string> entries;
        const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            entries.push_back(text);
        }
        return entries;
    }
    int Current(int id) { return static_cast<int>(SendMessageA(toolbar->Item(id), CB_GETCURSEL, 0, 0)); }
    // A selection change of a list, as the list tells its toolbar.
    void Choose(int id, int entry)
    {
        HWND combo = toolbar->Item(id);
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    bool Heard(int id, int high)
    {
        for (const ToolbarCommand& c : g_toolbarCommands) {
            if (c.id == id && c.high == high)
                return true;
        }
        return false;
    }

    HWND main = nullptr;
    MainToolbar* toolbar = nullptr;
    ToolbarModes modes;
};

TEST_F(MainToolbarTest, WithoutALayoutItBuildsItsFrameAndTheHiddenMacroTabs)
{
    HWND frameWindow = Frame(20949);
    ASSERT_TRUE(frameWindow);
    EXPECT_EQ(toolbar->FrameWindow(), frameWindow);
    ICUIFrame* frame = GetICUIFrame(frameWindow);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetCurPosition() & CUI_DOCK_MASK, CUI_TOP_DOCK);
    EXPECT_TRUE(frame->GetSystemWindow());
    ICustToolbar* tools = GetICustToolbar(frame->GetContentHandle());
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->GetNumItems(), 43) << "30 items and 13 separators";
    for (int id : {40208, 50034, 50035, 50011, 50036, 50027, 50028, 50029, 50001, 50002, 50003, 50009, 50004,
                   50006, 50007, 50005, 50040, 40210, 60120, 50012, 50025, 50061, 50048, 60010, 50031, 50030})
        EXPECT_TRUE(tools->GetICustButton(id)) << id;
    for (int id : {kSelectFilterList, kRefCoordSysList, kNamedSelField, kRenderTypeList})
        EXPECT_TRUE(tools->GetItemHwnd(id)) << id;
    EXPECT_EQ(Entries(kRenderTypeList).size(), 8u);
    EXPECT_EQ(toolbar->GetFlyout(kRenderFlyout), 2) << "the render flyout starts on its third entry";

    ICUIFrame* macros = GetICUIFrame(Frame(20952));
    ASSERT_TRUE(macros);
    EXPECT_TRUE(macros->IsHidden());
    EXPECT_TRUE(macros->IsTabbed());
    ASSERT_EQ(macros->GetToolbarCount(), 2);
    char tab[64] = {};
    macros->GetTabName(0, tab, sizeof tab);
    EXPECT_STREQ(tab, "Macros");
    EXPECT_EQ(GetICustToolbar(macros->GetToolbarHWnd(0))->GetNumItems(), 3);
    EXPECT_EQ(GetICustToolbar(macros->GetToolbarHWnd(1))->GetNumItems(), 1);

    // A second toolbar finds the frames by name and makes none.
    const int frames = GetCUIFrameMgr()->GetCount();
    MainToolbar::Destroy();
    toolbar = MainToolbar::Create(main);
    EXPECT_EQ(GetCUIFrameMgr()->GetCount(), frames);
}

// Flyouts and the transform buttons keep their state while a layout lacks
// the button; a disabled button refuses a flyout entry.
TEST_F(MainToolbarTest, AbsentToolsRememberTheirFlyoutsAndTheTransformButtonsState)
{
    ASSERT_TRUE(toolbar->SetFlyout(kScaleFlyout, 2));
    EXPECT_EQ(toolbar->GetFlyout(kScaleFlyout), 2);
    toolbar->EnableButton(kAlignFlyout, FALSE);
    EXPECT_FALSE(toolbar->SetFlyout(kAlignFlyout, 1));
    toolbar->EnableButton(kAlignFlyout, TRUE);

    DestroyWindow(toolbar->FrameWindow());
    EXPECT_TRUE(toolbar->SetFlyout(kAlignFlyout, 4));
    EXPECT_EQ(toolbar->GetFlyout(kAlignFlyout), 4);
    EXPECT_EQ(toolbar->GetFlyout(50029), 0) << "no flyout of its own";
    EXPECT_EQ(toolbar->EnableButton(kRotateButton, FALSE), 0);
    EXPECT_FALSE(toolbar->IsButtonEnabled(kRotateButton));
    EXPECT_TRUE(toolbar->IsButtonEnabled(kMoveButton));
    EXPECT_FALSE(toolbar->IsButtonChecked(kMoveButton));
    toolbar->SetButtonCheck(kMoveButton, TRUE); // nothing to check
    EXPECT_EQ(toolbar->GetRenderType(), 0);
    EXPECT_FALSE(toolbar->SetRefCoordSysIndex(3)) << "no list";
    EXPECT_EQ(toolbar->RememberedRefCoordSysIndex(), 3);
}

// A scene reset puts the lists and flyouts back and empties the scene's
// named selection sets with the field.
TEST_F(MainToolbarTest, ResetStatePutsTheListsBackAndDeletesTheNamedSelectionSets)
{
    std::vector<std::string> selectCalls;
    {
        RecordingSelectServices sets;
        toolbar->AddNamedSelSet("Front");
        ASSERT_TRUE(toolbar->SetFlyout(kScaleFlyout, 2));
        Choose(kRefCoordSysList, 3);
        toolbar->ResetState();
        selectCalls = sets.calls;
    }
    EXPECT_EQ(selectCalls, std::vector<std::string>{"DeleteAllNamedSelSets"});
    EXPECT_TRUE(Entries(kNamedSelField).empty());
    EXPECT_EQ(toolbar->GetFlyout(kScaleFlyout), 0);
    EXPECT_EQ(Current(kRefCoordSysList), 0);
    EXPECT_EQ(modes.system, 0);
}

// Enter in the field: a new name (case counts) is added and announced with
// 10000, a known one selected and announced as a selection change.
TEST_F(MainToolbarTest, EnterInTheNamedSelectionFieldAddsOrPicksTheName)
{
    toolbar->AddNamedSelSet("Front");
    HWND combo = toolbar->Item(kNamedSelField);
    HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
    ASSERT_TRUE(edit);
    struct Case {
        const char* typed;
        int code;
        size_t entries;
    };
    const Case cases[] = {{"Front", 1, 1}, {"front", kNameEntered, 2}, {"Back", kNameEntered, 3}};
    for (const Case& c : cases) {
        g_toolbarCommands.clear();
        SetWindowTextA(combo, c.typed);
        SendMessageA(edit, WM_CHAR, VK_RETURN, 0);
        EXPECT_TRUE(Heard(kNamedSelField, c.code)) << c.typed;
        EXPECT_EQ(Entries(kNamedSelField).size(), c.entries) << c.typed;
        char shown[64] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(Current(kNamedSelField)),
                     reinterpret_cast<LPARAM>(shown));
        EXPECT_STREQ(shown, c.typed);
    }
    toolbar->ResetNamedSelSetList();
    EXPECT_TRUE(Entries(kNamedSelField).empty());
}

TEST_F(MainToolbarTest, TheFrameHandlerTakesTheListsAndTheRightClicksItOwns)
{
    // The dividers of the reference list reselect the current system.
    modes.system = 3;
    for (int divider : {6, 8}) {
        Choose(kRefCoordSysList, divider);
        EXPECT_EQ(Current(kRefCoordSysList), 3) << divider;
    }
    // "Pick" starts the picking mode; a fixed system goes on to the main
    // window.
    Choose(kRefCoordSysList, kRefPickEntry);
    EXPECT_EQ(modes.log, "push 700; ");
    g_toolbarCommands.clear();
    Choose(kRefCoordSysList, 4);
    EXPECT_TRUE(Heard(kRefCoordSysList, CBN_SELCHANGE));

    // The render type list ends the region mode and takes it up again for
    // the region-like types.
    struct RenderCase {
        int top;
        int entry;
        const char* log;
    };
    const RenderCase renders[] = {{205, 1, "pop; "}, {205, 3, "pop; push std 205; "}, {1, 3, ""}};
    for (const RenderCase& r : renders) {
        modes.log.clear();
        modes.topId = r.top;
        Choose(kRenderTypeList, r.entry);
        EXPECT_EQ(modes.log, r.log) << r.top << " " << r.entry;
    }

    // A right click on a transform button asks for the floating type-in.
    g_toolbarCommands.clear();
    HWND move = toolbar->Item(kMoveButton);
    SendMessageA(GetParent(move), WM_COMMAND, MAKEWPARAM(kMoveButton, BN_RIGHTCLICK), reinterpret_cast<LPARAM>(move));
    EXPECT_TRUE(Heard(kTransformTypeInCommand, 1));
    EXPECT_FALSE(Heard(kMoveButton, BN_RIGHTCLICK));

    // The align flyout's last entry is a push button, the others check.
    ICustButton* align = toolbar->Button(kAlignFlyout);
    for (int entry : {4, 0}) {
        align->SetCurFlyOff(entry, FALSE);
        SendMessageA(GetParent(toolbar->Item(kAlignFlyout)), WM_COMMAND, MAKEWPARAM(kAlignFlyout, BN_FLYOFF),
                     reinterpret_cast<LPARAM>(toolbar->Item(kAlignFlyout)));
        EXPECT_EQ(align->GetType(), entry == 4 ? CBT_PUSH : CBT_CHECK) << entry;
    }

    // A right click on Undo drops the history list instead of undoing.
    g_toolbarCommands.clear();
    HWND undo = toolbar->Item(kUndoButton);
    SendMessageA(GetParent(undo), WM_COMMAND, MAKEWPARAM(kUndoButton, BN_RIGHTCLICK), reinterpret_cast<LPARAM>(undo));
    EXPECT_TRUE(UndoRedoListWindow());
    EXPECT_TRUE(g_toolbarCommands.empty());
    if (HWND list = UndoRedoListWindow())
        SendMessageA(list, WM_CLOSE, 0, 0);
    EXPECT_FALSE(UndoRedoListWindow());
}

TEST_F(MainToolbarTest, PickedNodesStayFourNewestFirstAndLeaveWhenDeleted)
{
    NamedNode nodes[5] = {NamedNode("A"), NamedNode("B"), NamedNode("C"), NamedNode("D"), NamedNode("E")};
    for (NamedNode& n : nodes)
        AddPickedRefCoordSysNode(&n);
    std::vector<std::string> entries = Entries(kRefCoordSysList);
    ASSERT_EQ(entries.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(entries.begin() + 9, entries.end()),
              (std::vector<std::string>{"E", "D", "C", "B"}));
    EXPECT_EQ(modes.system, 9);
    EXPECT_EQ(Current(kRefCoordSysList), 9);

    // A re-pick only reselects; a rename shows in the list.
    AddPickedRefCoordSysNode(&nodes[2]);
    EXPECT_EQ(modes.system, 11);
    EXPECT_EQ(Entries(kRefCoordSysList)[11], "C");
    nodes[3].Rename("D2");
    EXPECT_EQ(Entries(kRefCoordSysList)[10], "D2");
    EXPECT_EQ(Current(kRefCoordSysList), 11) << "a refill keeps the entry";

    // Deleting an older node keeps the current one at its new entry;
    // deleting the current one goes back to entry 0.
    nodes[1].DeleteMe();
    EXPECT_EQ(modes.system, 11);
    EXPECT_EQ(Entries(kRefCoordSysList).size(), 12u);
    nodes[4].DeleteMe();
    EXPECT_EQ(modes.system, 10) << "C moved up one";
    EXPECT_EQ(Entries(kRefCoordSysList)[10], "C");
    nodes[2].DeleteMe();
    EXPECT_EQ(modes.system, 0);
    EXPECT_EQ(RefCoordSysNodeCount(), 1);

    // The list reads dividers and "pick" as the world system; while it is
    // disabled an index is only remembered.
    for (int entry : {6, 7, 8}) {
        SendMessageA(toolbar->Item(kRefCoordSysList), CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        EXPECT_EQ(toolbar->GetRefCoordSysIndex(), 2) << entry;
    }
    EXPECT_FALSE(toolbar->EnableRefCoordSys(FALSE));
    EXPECT_TRUE(toolbar->SetRefCoordSysIndex(4));
    EXPECT_EQ(Current(kRefCoordSysList), 8);
    EXPECT_TRUE(toolbar->EnableRefCoordSys(TRUE));
    EXPECT_EQ(Current(kRefCoordSysList), 4) << "the remembered index comes back";
}

TEST(ToolbarFilters, CombinationsAreUniqueCappedAndNamedInCategoryOrder)
{
    ClearStoredCombinations();
    const DWORD geometryLights = 0x800 | 0x2000;
    EXPECT_EQ(AddStoredCombination(0x2000 | 0x800), 0);
    EXPECT_EQ(AddStoredCombination(geometryLights), 0) << "the same set again";
    EXPECT_EQ(StoredCombinationCount(), 1);
    EXPECT_EQ(CombinationName(geometryLights), "GL");
    EXPECT_EQ(CombinationName(0x4000 | 0x10000 | 0x1000), "SCH");
    EXPECT_EQ(ParseCombinationName("L-G x"), geometryLights) << "other characters are ignored";
    for (DWORD bit = 1; StoredCombinationCount() < kMaxCombinations; bit <<= 1)
        AddStoredCombination(bit);
    EXPECT_EQ(AddStoredCombination(0x8000 | 0x800), 0) << "a 33rd adds nothing";
    EXPECT_EQ(StoredCombinationCount(), kMaxCombinations);
    RemoveStoredCombination(geometryLights);
    EXPECT_EQ(StoredCombinationCount(), kMaxCombinations - 1);
    ClearStoredCombinations();
}

TEST_F(MainToolbarTest, TheFilterListShowsTheCombinationsAndTheDialogStoresThemOnOK)
{
    lumotest::TempDir dir;
    const std::wstring path = dir.File(L"filters.ini");
    const std::string ini(path.begin(), path.end());
    getCfgMgr()->setIniFile(ini.c_str());
    AddStoredCombination(0x800 | 0x2000);
    AddStoredClassFilter(16, 0x28BF6E8D, 0x2ECCA840);
    toolbar->FillSelectFilterList(0);
    const std::vector<std::string> entries = Entries(kSelectFilterList);
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[0], "All");
    EXPECT_EQ(entries[6], "-----");
    EXPECT_EQ(entries[9], "GL");
    struct Entry {
        int entry;
        int filter;
    };
    for (const Entry& e :
         {Entry{0, 0}, Entry{5, 5}, Entry{6, -1}, Entry{7, -2}, Entry{8, -1}, Entry{9, 6}, Entry{10, 7}}) {
        toolbar->SetSelectFilter(e.entry);
        EXPECT_EQ(toolbar->GetSelectFilter(), e.filter) << e.entry;
    }

    // Cancel leaves entry 0 and stores nothing.
    Modal::SetScripted(true);
    Modal::QueueAnswer(IDCANCEL);
    Choose(kSelectFilterList, kCombinationsEntry);
    EXPECT_EQ(Current(kSelectFilterList), 0);
    EXPECT_EQ(StoredCombinationCount(), 1);

    // OK after adding Shapes and Cameras: the list shows the new one, the
    // ini keeps both and the class filter's six words.
    ModalAnswer add;
    add.drive = [](HWND dialog) {
        CheckDlgButton(dialog, 1004, BST_CHECKED);
        CheckDlgButton(dialog, 1002, BST_CHECKED);
        SendMessageA(dialog, WM_COMMAND, 1289, 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(add);
    Choose(kSelectFilterList, kCombinationsEntry);
    Modal::SetScripted(false);
    ASSERT_EQ(StoredCombinationCount(), 2);
    EXPECT_EQ(Current(kSelectFilterList), 10);
    EXPECT_EQ(Entries(kSelectFilterList)[10], "SC");
    ConfigManager* config = getCfgMgr();
    config->setSection("Performance");
    int count = 0;
    EXPECT_TRUE(config->getInt("CustomClassIDFiltersCount", &count));
    EXPECT_EQ(count, 1);
    int words[6] = {};
    int held = 6;
    EXPECT_TRUE(config->getIntArray("CustomClassIDFilters", words, &held));
    EXPECT_EQ(std::vector<int>(words, words + 6),
              (std::vector<int>{16, 0, static_cast<int>(0x28BF6E8D), 0, static_cast<int>(0x2ECCA840), 0}));
    int bits[4] = {};
    held = 4;
    EXPECT_TRUE(config->getIntArray("CustomFilters", bits, &held));
    EXPECT_EQ(held, 2);
    getCfgMgr()->setIniFile(nullptr);
}

} // namespace
