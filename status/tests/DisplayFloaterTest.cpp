// The display floater driven in-process: one window however often it is
// opened, with its place kept; the states it shows for the selection; and
// every click handed to the Display task under the task's own id.
#include <status/DisplayFloater.h>

#include <testsupport/LumoTest.h>

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralSelectServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/testing/PipelineNode.h>
#include <pravel/ConfigManager.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Runs the real floater window against small substitutes for the core, the selection services and
// the command panel services, which install themselves globally when constructed. A test sets
// their public fields to describe a scene, opens or refreshes the window, then reads its controls
// or sends it WM_COMMAND messages. What the floater asks for comes back as text in
// FloaterPanel::calls and as mode ids in FloaterCore::standard. The substitutes must be installed
// before the window opens and stay until it has closed.
class FloaterObject : public Object {
  public:
    explicit FloaterObject(SClass_ID superClass) : m_superClass(superClass) {}
    SClass_ID SuperClassID() override { return m_superClass; }

  private:
    SClass_ID m_superClass;
};

// A node with a fixed object state, the same at any time; the tests set the two display flags
// directly.
class FloaterNode : public PipelineNode {
  public:
    explicit FloaterNode(Object* object) : m_state(object) {}
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }
    BOOL GetDisplayAsBox() override { return boxMode; }
    BOOL GetAllEdges() override { return allEdges; }

    BOOL boxMode = FALSE;
    BOOL allEdges = FALSE;

  private:
    ObjectState m_state;
};

// The Display task's pick mode, as far as the floater asks.
class PickMode : public CommandMode {
  public:
    int Class() override { return 0; }
    int ID() override { return 400; }
    MouseCallBack* MouseProc(int*) override { return nullptr; }
    SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}
};

// Installs itself as the global interface for its lifetime and clears the pointer at the end, so
// two of them must not overlap. It answers from its public fields, which a test may change between
// refreshes.
class FloaterCore : public Interface {
  public:
    FloaterCore() { SetCOREInterface(this); }
    ~FloaterCore() { SetCOREInterface(nullptr); }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    int GetSelNodeCount() override { return static_cast<int>(selection.size()); }
    INode* GetSelNode(int i) override { return selection[i]; }
    DWORD GetHideByCategoryMask() override { return categories; }
    int GetNumberDisplayFilters() override { return 2; }
    const char* GetDisplayFilterName(int i) override { return i == 0 ? "Bones" : "Particles"; }
    // Only the second filter is on, which is why the filter list is expected to show two rows with
    // one selected.
    BOOL GetDisplayFilter(int i) override { return i == 1; }

    CommandMode* GetCommandMode() override { return mode; }
    // Notes the requested mode without changing `mode`, so a test sees the request itself and must
    // reset `mode` on its own.
    int SetStdCommandMode(int id) override
    {
        standard.push_back(id);
        return 1;
    }

    std::vector<INode*> selection;
    DWORD categories = 0;
    CommandMode* mode = nullptr;
    std::vector<int> standard;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

class FloaterSelect : public NeutralSelectServices {
  public:
    FloaterSelect() { InstallSelectServices(this); }
    ~FloaterSelect() override { InstallSelectServices(nullptr); }
    // Takes the superclass from the evaluated object, so a FloaterNode counts as whatever its
    // FloaterObject was built with; no node or no object gives 0.
    ULONG GetNodeSuperClassID(INode* node, TimeValue t) override
    {
        Object* object = node ? node->EvalWorldState(t).obj : nullptr;
        return object ? object->SuperClassID() : 0;
    }
    BOOL HasGroupHead(NodeSelection*, BOOL) override { return FALSE; }
    // Ignores the selection it is given: the flag alone decides, so a case can claim a group
    // member without building a group.
    BOOL HasGroupMember(NodeSelection*, BOOL) override { return groupMember; }

    BOOL groupMember = FALSE;
};

class FloaterPanel : public NeutralCmdPanelServices {
  public:
    FloaterPanel() { InstallCmdPanelServices(this); }
    ~FloaterPanel() override { InstallCmdPanelServices(nullptr); }
    void SendDisplayTaskCommand(int id, int, HWND) override { calls.push_back("task " + std::to_string(id)); }
    // The three flags are joined without spaces, so all bits with each flag at 1 reads "categories
    // 65535 111". The call is only noted, and core.categories keeps its value.
    void SetHideByCategory(int bits, int redraw, int undo, int deselect) override
    {
        calls.push_back("categories " + std::to_string(bits) + " " + std::to_string(redraw) + std::to_string(undo) +
                        std::to_string(deselect));
    }
    // A kind counts as present when its number is in `states`, whatever nodes are selected.
    BOOL AnyNodeInDisplayState(int kind) override { return states.count(kind) ? TRUE : FALSE; }
    BOOL GetHideFrozenObjects() override { return FALSE; }

    std::vector<std::string> calls;
    std::set<int> states;
};

// The substitutes are members, so they are installed before SetUp and removed after TearDown,
// which closes the window while they still answer.
class DisplayFloaterTest : public ::testing::Test {
  protected:
    // The floater's place goes to an ini file of the test's own, which
    // no case running beside it writes.
    void SetUp() override
    {
        // The floater holds custom buttons, so their window classes have to be registered before
        // the first Open.
        InitCustomControls(GetModuleHandleA(nullptr));
        ConfigManager* config = getCfgMgr();
        ASSERT_TRUE(config != nullptr);
        // The old path is kept before the switch, since TearDown needs it to put the shared
        // configuration back.
        m_programIni = config->getIniFile();
        config->setIniFile(lumotest::Narrow(m_ini.File(L"floater.ini")).c_str());
    }
    void TearDown() override
    {
        // The close comes before the path is restored because closing stores the window's place,
        // which belongs in the test's own file.
        CloseDisplayFloaterWindow();
        Pump();
        // TearDown also runs after a failed assertion in SetUp, so the manager may be null here.
        if (ConfigManager* config = getCfgMgr())
            config->setIniFile(m_programIni.c_str());
    }

    // Handles what is queued now and returns when the queue is empty; it never waits for a
    // message.
    static void Pump()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    HWND Open()
    {
        OpenDisplayFloaterWindow();
        return DisplayFloaterWindow();
    }

    // UpdateWindow delivers a pending WM_PAINT at once, so the checks that follow need no message
    // loop.
    static void Refresh(HWND window)
    {
        UpdateDisplayFloaterWindow();
        UpdateWindow(window);
    }

    // Hands back the raw button state rather than a bool, because a mixed selection shows as
    // BST_INDETERMINATE.
    static LRESULT Check(HWND window, int id) { return SendDlgItemMessageA(window, id, BM_GETCHECK, 0, 0); }
    static bool Enabled(HWND window, int id) { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }
    // IsWindowVisible also requires visible parents, so true here means that the floater itself is
    // showing too.
    static bool Shown(HWND window, int id) { return IsWindowVisible(GetDlgItem(window, id)) != FALSE; }

    FloaterCore core;
    FloaterSelect select;
    FloaterPanel panel;
    FloaterObject geometry{GEOMOBJECT_CLASS_ID};
    FloaterObject camera{CAMERA_CLASS_ID};

  private:
    lumotest::TempDir m_ini;
    std::string m_programIni;
};

// Goes through one life of the window: opened twice, moved, closed, its stored place read back,
// and opened again at that place.
TEST_F(DisplayFloaterTest, OneWindowShowsItsPageAndComesBackWhereItWasClosed)
{
    HWND window = Open();
    ASSERT_TRUE(window != nullptr);
    EXPECT_EQ(window, Open()) << "a second open raises the first";
    EXPECT_EQ(2, SendDlgItemMessageA(window, kFloaterTabs, TCM_GETITEMCOUNT, 0, 0));
    // The controls of both pages exist from the start; the page not chosen is merely hidden, so
    // its rectangles can be measured below.
    EXPECT_TRUE(Shown(window, kFloaterHideSelected));
    EXPECT_FALSE(Shown(window, kFloaterDisplayAsBox));

    // Page one moved over page zero's place, inside the tab control.
    RECT tabs, box, hide;
    GetWindowRect(GetDlgItem(window, kFloaterTabs), &tabs);
    GetWindowRect(GetDlgItem(window, kFloaterDisplayAsBox), &box);
    GetWindowRect(GetDlgItem(window, kFloaterHideSelected), &hide);
    EXPECT_LT(box.right, tabs.right);
    // The box must start less than one button width past the Hide Selected button's right edge:
    // with that button from 100 to 180, the limit is 260.
    EXPECT_LT(box.left, hide.right + (hide.right - hide.left));

    SetWindowPos(window, nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CloseDisplayFloaterWindow();
    EXPECT_EQ(nullptr, DisplayFloaterWindow());
    ConfigManager* config = getCfgMgr();
    ASSERT_TRUE(config != nullptr);
    // The section is chosen first because getIntArray looks its key up in the current one.
    config->setSection("WindowState");
    int place[2] = {};
    int count = 2;
    ASSERT_TRUE(config->getIntArray("DisplayFloaterPos", place, &count, 2));
    EXPECT_EQ(37, place[0]);
    EXPECT_EQ(41, place[1]);

    window = Open();
    RECT again;
    GetWindowRect(window, &again);
    EXPECT_EQ(37, again.left);
    EXPECT_EQ(41, again.top);
}

// Walks one open window through several selections, so each refresh has to replace what the case
// before it left in the controls.
TEST_F(DisplayFloaterTest, TheBoxesAndCommandsFollowTheSelection)
{
    FloaterNode boxed(&geometry), plain(&geometry), cam(&camera);
    boxed.boxMode = TRUE;
    // Kinds 0 and 1, which the click test adds, are left out here, and Unhide All is expected to
    // stay disabled in each case.
    panel.states = {7, 11, 12};
    // Display as Box sums up the selection: all boxed gives checked, one of two gives
    // indeterminate. A camera disables that box but leaves Trajectory on, and a group member turns
    // off hiding by selection while hiding by hit stays.
    struct {
        const char* what;
        std::vector<INode*> selection;
        BOOL groupMember;
        LRESULT displayAsBox;
        bool boxEnabled, trajectoryEnabled, hideSelected, hideUnselected, hideByHit;
    } cases[] = {
        {"nothing", {}, FALSE, BST_UNCHECKED, false, false, false, true, true},
        {"one boxed mesh", {&boxed}, FALSE, BST_CHECKED, true, true, true, true, true},
        {"boxed and plain", {&boxed, &plain}, FALSE, BST_INDETERMINATE, true, true, true, true, true},
        {"a camera", {&cam}, FALSE, BST_UNCHECKED, false, true, true, true, true},
        {"a group member", {&boxed}, TRUE, BST_CHECKED, true, true, false, false, true},
    };
    HWND window = Open();
    ASSERT_TRUE(window != nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core.selection = c.selection;
        select.groupMember = c.groupMember;
        Refresh(window);
        EXPECT_EQ(c.displayAsBox, Check(window, kFloaterDisplayAsBox));
        EXPECT_EQ(c.boxEnabled, Enabled(window, kFloaterDisplayAsBox));
        EXPECT_EQ(c.trajectoryEnabled, Enabled(window, kFloaterTrajectory));
        EXPECT_EQ(c.hideSelected, Enabled(window, kFloaterHideSelected));
        // Freeze Selected shares the hideSelected column, as both commands are expected to be
        // enabled together.
        EXPECT_EQ(c.hideSelected, Enabled(window, kFloaterFreezeSelected));
        EXPECT_EQ(c.hideUnselected, Enabled(window, kFloaterHideUnselected));
        EXPECT_EQ(c.hideByHit, Enabled(window, kFloaterHideByHit));
        EXPECT_FALSE(Enabled(window, kFloaterUnhideAll)) << "nothing is hidden";
    }

    // Edges Only is checked when no node shows all edges.
    core.selection = {&plain};
    // The last case left this TRUE, and it would otherwise carry over into the checks below.
    select.groupMember = FALSE;
    Refresh(window);
    EXPECT_EQ(BST_CHECKED, Check(window, kFloaterEdgesOnly));

    // The mask becomes 5, and each of its two bits must check its own box.
    core.categories = 4 | 1;
    Refresh(window);
    EXPECT_EQ(BST_CHECKED, Check(window, kFloaterLights));
    EXPECT_EQ(BST_CHECKED, Check(window, kFloaterGeometry));
    EXPECT_FALSE(Enabled(window, kFloaterBones)) << "bones follow geometry";
    EXPECT_EQ(2, SendDlgItemMessageA(window, kFloaterFilters, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(1, SendDlgItemMessageA(window, kFloaterFilters, LB_GETSELCOUNT, 0, 0));
}

// Each control must lead to exactly one call with the expected number. The messages go straight to
// the window, so no button is really pressed and no check mark changes by itself.
TEST_F(DisplayFloaterTest, ClicksGoToTheDisplayTaskUnderItsOwnIds)
{
    FloaterNode node(&geometry);
    core.selection = {&node};
    panel.states = {0, 1, 7, 11, 12};
    // With 2 as the starting mask, Invert must send 65535 - 2 = 65533. The panel substitute only
    // notes calls, so the All and None rows before it do not change this mask.
    core.categories = 2;
    HWND window = Open();
    ASSERT_TRUE(window != nullptr);
    const struct {
        int control;
        const char* call;
    } cases[] = {
        {kFloaterHideSelected, "task 1200"},
        {kFloaterHideUnselected, "task 999"},
        {kFloaterHideByName, "task 1232"},
        {kFloaterUnhideAll, "task 1204"},
        {kFloaterFreezeSelected, "task 1206"},
        {kFloaterHideFrozen, "task 1629"},
        {kFloaterDisplayAsBox, "task 1023"},
        {kFloaterFrozenInGray, "task 1674"},
        {kFloaterIgnoreExtents, "task 1650"},
        {kFloaterSeeThrough, "task 1627"},
        {kFloaterCategoriesAll, "categories 65535 111"},
        {kFloaterCategoriesNone, "categories 0 111"},
        {kFloaterCategoriesInvert, "categories 65533 111"},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so the size check proves one call per click and guards the index
        // after it.
        panel.calls.clear();
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(c.control, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, c.control)));
        ASSERT_EQ(1u, panel.calls.size()) << c.control;
        EXPECT_EQ(c.call, panel.calls[0]) << c.control;
    }

    // A category box sends the set its boxes make.
    panel.calls.clear();
    // The message alone would not check the box, so it is checked by hand first; the set then
    // grows from 2 to 2 + 8 = 10.
    CheckDlgButton(window, kFloaterCameras, BST_CHECKED);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(kFloaterCameras, BN_CLICKED), 0);
    EXPECT_EQ((std::vector<std::string>{"categories 10 111"}), panel.calls);

    // A pick button ends the pick mode first.
    panel.calls.clear();
    PickMode pick;
    // A non-null current mode lets the floater find a pick under way; the expected result is one
    // request for standard mode 1, then the task command.
    core.mode = &pick;
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(kFloaterFreezeByHit, BN_CLICKED), 0);
    // Reset right after the click, as `pick` is local and the window stays open beyond this test
    // body.
    core.mode = nullptr;
    EXPECT_EQ((std::vector<int>{1}), core.standard);
    EXPECT_EQ((std::vector<std::string>{"task 1212"}), panel.calls);

    // The middle value is the one that belongs to Freeze by Hit, as the button's checked state
    // shows.
    SetDisplayFloaterPickStates(0, 1, 0);
    ICustButton* freeze = GetICustButton(GetDlgItem(window, kFloaterFreezeByHit));
    ASSERT_TRUE(freeze != nullptr);
    EXPECT_TRUE(freeze->IsChecked());
    // Each GetICustButton is paired with a release, and the pointer is not used afterwards.
    ReleaseICustButton(freeze);
    SetDisplayFloaterPickStates(0, 0, 0);
}

} // namespace
