// The application interface's command panel and toolbar positions: the
// transform buttons by kind, the task switch, the current and Modify tasks
// (also when there is none), the toolbar's lists, the display filters and
// the transform axes.
#include <app/Application.h>
#include <app/ApplicationInterface.h>

#include <cmdpanel/CommandPanelTask.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <gtest/gtest.h>

#include <drawsy/HitRegion.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/ModContextList.h>
#include <orvane/NodeDisplay.h>

#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace aipanel {
namespace {

// Stands in for four owners at once, so that calls to the toolbar, the modes, the panel and the
// selection share one log. Methods that change something append to the log, while the queries
// answer from public fields or fixed values that the tests rely on.
class PanelOwners : public NeutralStatusServices,
                    public NeutralModeServices,
                    public NeutralCmdPanelServices,
                    public NeutralSelectServices {
  public:
    PanelOwners()
    {
        // Each interface is installed on its own, and the destructor has to withdraw the same
        // four.
        InstallStatusServices(this);
        InstallModeServices(this);
        InstallCmdPanelServices(this);
        InstallSelectServices(this);
    }
    ~PanelOwners() override
    {
        // The owner lives only as long as one test, so no service may keep pointing at it
        // afterwards.
        InstallStatusServices(nullptr);
        InstallModeServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallSelectServices(nullptr);
    }
    void MainToolbarSetButtonCheck(int command, BOOL checked) override { Note("check", command, checked); }
    // Only the button 50003 counts as pressed, which is why the button test expects TRUE for kinds
    // 3, 4 and 5 alone.
    BOOL MainToolbarIsButtonChecked(int command) override { return command == 50003; }
    int MainToolbarEnableButton(int command, BOOL enabled) override
    {
        Note("enable", command, enabled);
        // A fixed 1 shows that the answer came from the toolbar: kinds outside the range answer -1
        // or 6 in the button test.
        return 1;
    }
    int MainToolbarGetSelectFilter() override { return selectFilterEntry; }
    void MainToolbarResetNamedSelSetList() override { log += "reset sets; "; }
    void MainToolbarAddNamedSelSetName(const char* name) override { log += std::string("add set ") + name + "; "; }
    // The zero only fills the third place of the log format, so entry 9 is written as "filter
    // entry 9 0; ".
    void MainToolbarSetSelectFilter(int entry) override { Note("filter entry", entry, 0); }
    int FilterCombinationCount() override { return 2; }
    // Of the two combinations only the second has any bits, and those bits are the ones the next
    // method names "GL".
    DWORD FilterCombinationBits(int index) override { return index == 1 ? 0x2800 : 0; }
    const char* FilterCombinationName(DWORD bits) override { return bits == 0x2800 ? "GL" : "?"; }
    int SelectFilterClassCount() override { return 1; }
    const char* SelectFilterClassName(int index) override { return index == 0 ? "Box" : nullptr; }
    int GetPanelTaskId() override { return taskId; }
    CommandPanelTask* GetCurrentPanelTask() override { return current; }
    // No task is found for any id, so the positions that need the Modify task have none to ask,
    // even when a current task is set.
    CommandPanelTask* GetPanelTask(int) override { return nullptr; }
    void SetHideCategoryAndFilter(int bits, int redraw, int index, int on) override
    {
        // The numbers follow the order of the parameters: category bits, redraw, filter index, on.
        log += "hide " + std::to_string(bits) + " " + std::to_string(redraw) + " " + std::to_string(index) + " " +
               std::to_string(on) + "; ";
    }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(selected.size()); }
    // The index is not checked here, so a caller has to stay below NodeSelGetCount.
    INode* NodeSelGetNode(NodeSelection*, int i) override { return selected[static_cast<size_t>(i)]; }
    Matrix3 GetNodeTransformAxis(int node, int, int* pivotCentred) override
    {
        *pivotCentred = 0;
        // The x position carries the selection index, so a test can read from the matrix which
        // node was asked for: the second selected node gives x = 1.
        Matrix3 tm(1);
        tm.SetTrans(Point3(static_cast<float>(node), 0.0f, 0.0f));
        return tm;
    }

    void Note(const char* what, int command, int value)
    {
        // Each entry ends in "; ", so several calls can follow one another in the log and still be
        // told apart.
        log += std::string(what) + " " + std::to_string(command) + " " + std::to_string(value) + "; ";
    }

    int selectFilterEntry = 0;
    int taskId = 0;
    CommandPanelTask* current = nullptr;
    std::vector<INode*> selected;
    std::string log;
};

// One row is a kind with what it must do when set, queried and enabled. An empty log string means
// that the toolbar must not be called at all.
struct ButtonCase {
    int kind;
    const char* setLog; // SetToolButtonState (kind, 1)
    BOOL checked;       // GetToolButtonState
    int enableAnswer;   // EnableToolButton (kind, 0)
    const char* enableLog;
};

// Kinds 1-6 reach their toolbar button (3-5 the one scale flyout); kinds
// outside do nothing, answer 0 and, when enabled, the kind minus one.
TEST(AppPanel, ToolButtonKindsReachTheirToolbarButtons)
{
    PanelOwners owners;
    Interface& ip = GetApplicationInterface();
    // Kinds 3, 4 and 5 share button 50003. Kinds 0 and 7 lie just outside the range, and their
    // enable answers are the kind minus one: -1 and 6.
    const ButtonCase cases[] = {
        {1, "check 50001 1; ", FALSE, 1, "enable 50001 0; "},
        {2, "check 50002 1; ", FALSE, 1, "enable 50002 0; "},
        {3, "check 50003 1; ", TRUE, 1, "enable 50003 0; "},
        {4, "check 50003 1; ", TRUE, 1, "enable 50003 0; "},
        {5, "check 50003 1; ", TRUE, 1, "enable 50003 0; "},
        {6, "check 50027 1; ", FALSE, 1, "enable 50027 0; "},
        {0, "", FALSE, -1, ""},
        {7, "", FALSE, 6, ""},
    };
    for (const ButtonCase& c : cases) {
        owners.log.clear();
        ip.SetToolButtonState(c.kind, TRUE);
        EXPECT_EQ(c.setLog, owners.log) << c.kind;
        EXPECT_EQ(c.checked, ip.GetToolButtonState(c.kind)) << c.kind;
        // The log is emptied between the two halves, so the enable entry is compared without the
        // check entry before it.
        owners.log.clear();
        EXPECT_EQ(c.enableAnswer, ip.EnableToolButton(c.kind, FALSE)) << c.kind;
        EXPECT_EQ(c.enableLog, owners.log) << c.kind;
    }
}

// ---- the task switch ----

std::vector<WPARAM>& SentCommands()
{
    // The window procedure is a plain callback with no object to write to, so the list is a static
    // one. It is returned by reference, which lets the window fixture empty it.
    static std::vector<WPARAM> s_sent;
    return s_sent;
}

LRESULT CALLBACK RecordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only commands are kept. The rest must go to the default procedure, since creating a window
    // fails if its first messages are not answered properly.
    if (message == WM_COMMAND) {
        SentCommands().push_back(wParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A main window that records the commands sent to it.
class RecordingMainWindow {
  public:
    RecordingMainWindow() : m_app(GetModuleHandleA(nullptr), "", SW_HIDE)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = RecordCommands;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "AppPanelRecordingMain";
        // The class stays registered after the fixture is gone. Registering the name again in the
        // same process fails and leaves the first registration in use, so the result is not
        // needed.
        RegisterClassA(&windowClass);
        // The window needs this class of its own, because a sent command goes directly to the
        // window procedure and not through the message queue.
        m_app.m_mainWindow = CreateWindowA("AppPanelRecordingMain", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                           GetModuleHandleA(nullptr), nullptr);
        SetApplication(&m_app);
        // The list outlives the fixture, so it is emptied last, once setting up can add nothing
        // more.
        SentCommands().clear();
    }
    ~RecordingMainWindow()
    {
        // The application is withdrawn first, so that the interface cannot reach a window that is
        // being destroyed.
        SetApplication(nullptr);
        DestroyWindow(m_app.m_mainWindow);
    }

  private:
    Application m_app;
};

// Tasks 60000-60005 are modes 1-6; setting mode k sends command 300 + k - 1
// with notification 1, and a mode outside 1-6 sends nothing.
TEST(AppPanel, TheTaskModeSwitchSendsTheTaskCommand)
{
    PanelOwners owners;
    RecordingMainWindow main;
    Interface& ip = GetApplicationInterface();
    // Each pair is a task id and its mode, the id minus 59999: 60005 gives 6. The ids on either
    // side of the range, and 0, give mode 0.
    const int modes[][2] = {{60000, 1}, {60001, 2}, {60005, 6}, {60006, 0}, {59999, 0}, {0, 0}};
    for (const auto& m : modes) {
        owners.taskId = m[0];
        EXPECT_EQ(m[1], ip.GetCommandPanelTaskMode()) << m[0];
    }
    for (int mode = 1; mode <= 6; ++mode)
        ip.SetCommandPanelTaskMode(mode);
    // Outside 1-6 the answer is still the mode minus one, so 0 gives -1 and 7 gives 6.
    EXPECT_EQ(-1, ip.SetCommandPanelTaskMode(0));
    EXPECT_EQ(6, ip.SetCommandPanelTaskMode(7));
    // Mode 3, for example, is command 302 in the low word with 1 in the high word. The whole list
    // is compared, so a command sent for mode 0 or 7 would show up as an extra entry.
    std::vector<WPARAM> expected;
    for (int mode = 1; mode <= 6; ++mode)
        expected.push_back(MAKEWPARAM(300 + mode - 1, 1));
    EXPECT_EQ(expected, SentCommands());
}

// ---- the current task and the Modify task ----

class LevelTask : public CommandPanelTask {
  public:
    void TaskMove(int, int, int, int) override {}
    void TaskShow() override {}
    void TaskHide() override {}
    HWND TaskGetWindow() override { return nullptr; }
    void TaskCommandModeChanged(CommandMode*, CommandMode*) override {}
    int TaskGetSubObjectLevel() override { return level; }
    void TaskSetSubObjectLevel(int value, BOOL) override { level = value; }
    int TaskGetNumSubObjectLevels() override { return 3; }
    void TaskPassText(const char* text) override { passed = text; }
    // This value is what GetTaskOption is expected to hand back.
    int TaskSubObjectSwitch() override { return 7; }
    int TaskRegisterSubObjectTypes(const char**, int count, int third) override
    {
        ++obsoleteCalls;
        // Both numbers can be read from the answer: 2 and 5 give 25, which also differs from the
        // TRUE answered while the call lock is held.
        return count * 10 + third;
    }
    int TaskHitTestSubObjects(TimeValue, int type, int, int, IPoint2* points, ViewExp*) override
    {
        // The points are written out as text during the call, so the pointer is not kept, and the
        // old ones are dropped so that each hit test is judged alone.
        hitPoints.clear();
        // The tests pass the region's kind as the hit type.
        const int count = type == kHitRegionPoint ? 1 : (type == kHitRegionFence ? 3 : 2);
        // The count comes from the hit type alone, so the caller must supply at least that many
        // points: one for a point, three for a fence, two for the other kinds.
        for (int i = 0; i < count; ++i)
            hitPoints.push_back(std::to_string(points[i].x) + "," + std::to_string(points[i].y));
        // It reports a hit each time, so a failed SubObHitTest means that the task was not asked.
        return 1;
    }

    std::vector<std::string> hitPoints;
    int level = 0;
    std::string passed;
    int obsoleteCalls = 0;
};

// Without a current task, and without a Modify task, every position that
// asks one answers 0 or null and calls nothing.
TEST(AppPanel, TaskPositionsReachTheCurrentTaskAndAnswerNothingWithoutOne)
{
    PanelOwners owners;
    Interface& ip = GetApplicationInterface();
    EXPECT_EQ(0, ip.GetSubObjectLevel());
    EXPECT_EQ(0, ip.SetSubObjectLevel(2, FALSE));
    EXPECT_EQ(0, ip.GetNumSubObjectLevels());
    EXPECT_EQ(0, ip.PassTaskText("x"));
    // There is no answer to compare; the call only has to return when there is no Modify task.
    ip.InvalidateModifyStack();
    EXPECT_EQ(0, ip.PassModifyText("x"));
    EXPECT_EQ(nullptr, ip.GetCurEditObject());
    EXPECT_EQ(0, ip.EnableShowEndResult(TRUE));
    EXPECT_EQ(FALSE, ip.GetShowEndResult());
    EXPECT_EQ(0, ip.SetShowEndResult(TRUE));
    EXPECT_EQ(0, ip.GetTaskOption());
    EXPECT_EQ(0, ip.CheckObsoleteCall("x", 2, 5));
    ModContextList contexts;
    INodeTab nodes;
    EXPECT_EQ(0, ip.GetModContexts(contexts, nodes));
    HitRegion region;
    // The region is a usable one, so the refusal below comes from the missing task and not from
    // the region.
    region.type = kHitRegionPoint;
    EXPECT_FALSE(ip.SubObHitTest(0, kHitRegionPoint, 0, 0, &region, nullptr));

    LevelTask task;
    owners.current = &task;
    // The same call answered 0 above; with a current task it answers 1, and the level can be read
    // back.
    EXPECT_EQ(1, ip.SetSubObjectLevel(2, FALSE));
    EXPECT_EQ(2, ip.GetSubObjectLevel());
    EXPECT_EQ(3, ip.GetNumSubObjectLevels());
    EXPECT_EQ(1, ip.PassTaskText("text"));
    EXPECT_EQ("text", task.passed);
    EXPECT_EQ(7, ip.GetTaskOption());
    EXPECT_EQ(25, ip.CheckObsoleteCall("x", 2, 5));
    // While the call lock is held the task is not asked.
    ASSERT_TRUE(ip.SetCallLock(TRUE, 5, 6));
    EXPECT_EQ(TRUE, ip.CheckObsoleteCall("x", 2, 5));
    // The lock is released with the same two numbers it was taken with, so it does not stay held
    // for later tests.
    ASSERT_TRUE(ip.SetCallLock(FALSE, 5, 6));
    // The count is still 1, from the call made before the lock was taken.
    EXPECT_EQ(1, task.obsoleteCalls);
}

// The task hit-tests against the points the region was made from.
TEST(AppPanel, ASubObjectHitTestHandsTheTaskTheRegionsPoints)
{
    PanelOwners owners;
    LevelTask task;
    owners.current = &task;
    const IPoint2 fence[] = {IPoint2(1, 2), IPoint2(3, 4), IPoint2(5, 6), IPoint2(-1, 0)};
    // The region called none is left without a kind, to be refused further down.
    HitRegion point, rect, circle, fenced, none;
    point.type = kHitRegionPoint;
    point.point = {7, 8};
    rect.type = kHitRegionRect;
    rect.rect = {10, 20, 30, 40};
    circle.type = kHitRegionCircle;
    circle.center = {50, 60};
    // A circle reaches the task as its centre and a point one radius to the right: 50 + 5 gives
    // "55,60".
    circle.radius = 5;
    fenced.type = kHitRegionFence;
    fenced.fence = fence;
    // The fence is given by its first point with a separate count, so only the first three of the
    // four points belong to the region.
    fenced.fenceCount = 3;
    const struct {
        const HitRegion* region;
        std::vector<std::string> points;
    } cases[] = {
        {&point, {"7,8"}},
        {&rect, {"10,20", "30,40"}},
        {&circle, {"50,60", "55,60"}},
        {&fenced, {"1,2", "3,4", "5,6"}},
    };
    Interface& ip = GetApplicationInterface();
    for (const auto& c : cases) {
        EXPECT_TRUE(ip.SubObHitTest(0, c.region->type, 1, 0, c.region, nullptr));
        EXPECT_EQ(c.points, task.hitPoints) << c.region->type;
    }
    // The last case left its points behind; they are dropped so that an empty list proves the two
    // refused calls did not reach the task, which is still current.
    task.hitPoints.clear();
    EXPECT_FALSE(ip.SubObHitTest(0, 1, 1, 0, &none, nullptr));
    EXPECT_FALSE(ip.SubObHitTest(0, 1, 1, 0, nullptr, nullptr));
    EXPECT_TRUE(task.hitPoints.empty());
}

// ---- the toolbar's lists, the selection filter and the display filters ----

// The fixed filters are named by the program's strings, after them come
// the stored combinations and the registered filter objects.
TEST(AppPanel, TheToolbarListsReachTheToolbarAndTheFixedFiltersHaveNames)
{
    PanelOwners owners;
    Interface& ip = GetApplicationInterface();
    ip.ClearNamedSelSetList();
    EXPECT_EQ(1, ip.AddNamedSelSetToToolbar("Front"));
    // A null name is refused with 0, and the log checked next shows that nothing was added for it.
    EXPECT_EQ(0, ip.AddNamedSelSetToToolbar(nullptr));
    EXPECT_EQ("reset sets; add set Front; ", owners.log);
    EXPECT_EQ(9, ip.GetNumberSelectFilters());
    EXPECT_STREQ("All", ip.GetSelectFilterName(0));
    EXPECT_STREQ("Helpers", ip.GetSelectFilterName(5));
    // Index 7 reaches the stored combination with bits 0x2800, and index 8 the only registered
    // filter class. That is the last of the nine, so -1 and 9 lie just outside.
    EXPECT_STREQ("GL", ip.GetSelectFilterName(7));
    EXPECT_STREQ("Box", ip.GetSelectFilterName(8));
    EXPECT_EQ(nullptr, ip.GetSelectFilterName(-1));
    EXPECT_EQ(nullptr, ip.GetSelectFilterName(9));
}

// The toolbar answers the filters after its dividers by their interface
// index already; setting one skips the three dividing entries.
TEST(AppPanel, TheSelectFilterSkipsTheListsDividersOnlyWhenSetting)
{
    PanelOwners owners;
    Interface& ip = GetApplicationInterface();
    for (int index : {0, 5, 6, 8}) {
        owners.selectFilterEntry = index;
        EXPECT_EQ(index, ip.GetSelectFilter()) << index;
    }
    // Each pair is an interface index and the toolbar entry it must set. Up to 5 they are equal;
    // from 6 on the three dividers are added, so 6 becomes 9 and 8 becomes 11.
    const int set[][2] = {{0, 0}, {5, 5}, {6, 9}, {8, 11}};
    for (const auto& e : set) {
        owners.log.clear();
        EXPECT_EQ(1, ip.SetSelectFilter(e[0]));
        // The entry is looked for within the log rather than compared with all of it, since Note
        // adds a trailing value.
        EXPECT_NE(owners.log.find("filter entry " + std::to_string(e[1])), std::string::npos) << owners.log;
    }
    owners.log.clear();
    // With nine filters the last valid index is 8, so 9 and -1 are the nearest ones outside;
    // neither may touch the toolbar.
    EXPECT_EQ(0, ip.SetSelectFilter(9));
    EXPECT_EQ(0, ip.SetSelectFilter(-1));
    EXPECT_EQ("", owners.log);
}

// A filter that catches nodes by superclass 0x10 alone, so visibility can be tested without a real
// node.
class NamedFilter : public DisplayFilterCallback {
  public:
    explicit NamedFilter(const char* name) : m_name(name) {}
    const char* FilterName() override { return m_name; }
    BOOL CatchesNode(SClass_ID superClass, ULONG, ULONG, INode*) override { return superClass == 0x10; }

  private:
    // The pointer is kept and the text is not copied, so the name must outlive the filter; the
    // tests pass literals.
    const char* m_name;
};

// An index outside the scene's list answers 0 or null and changes nothing;
// a filter hides the nodes it catches; the change goes through the Display
// task with the scene's hidden categories.
TEST(AppPanel, DisplayFiltersAreTheScenesListAndNothingOutsideIt)
{
    PanelOwners owners;
    Scene scene;
    SetCurrentScene(&scene);
    NamedFilter bones("Bones"), lights("Lights");
    scene.displayFilters = {&bones, &lights};
    scene.hideByCategory = 0x24;
    // Only the second filter is on, so the two queries below must give different answers.
    lights.on = 1;
    Interface& ip = GetApplicationInterface();
    EXPECT_EQ(2, ip.GetNumberDisplayFilters());
    EXPECT_EQ(FALSE, ip.GetDisplayFilter(0));
    EXPECT_EQ(TRUE, ip.GetDisplayFilter(1));
    EXPECT_STREQ("Lights", ip.GetDisplayFilterName(1));
    EXPECT_EQ(FALSE, ip.DisplayFilterIsNodeVisible(0, 0x10, Class_ID(1, 0), nullptr));
    EXPECT_EQ(TRUE, ip.DisplayFilterIsNodeVisible(0, 0x20, Class_ID(1, 0), nullptr));
    for (int outside : {-1, 2}) {
        EXPECT_EQ(FALSE, ip.GetDisplayFilter(outside));
        EXPECT_EQ(nullptr, ip.GetDisplayFilterName(outside));
        EXPECT_EQ(FALSE, ip.DisplayFilterIsNodeVisible(outside, 0x20, Class_ID(1, 0), nullptr));
        ip.SetDisplayFilter(outside, TRUE);
    }
    // Checked before the valid change, so that an entry logged for an outside index cannot be
    // mistaken for it.
    EXPECT_EQ("", owners.log);
    ip.SetDisplayFilter(0, TRUE);
    // The hidden categories 0x24 appear in decimal as 36, followed by no redraw, filter index 0
    // and on.
    EXPECT_EQ("hide 36 0 0 1; ", owners.log);
    // The filters are declared after the scene and so are destroyed before it; the list is emptied
    // first, so the scene does not end up holding pointers to dead filters.
    scene.displayFilters.clear();
    // The scene is a local object, so it must stop being the current one before the test returns.
    SetCurrentScene(nullptr);
}

// ---- the transform axes ----

class PlainNode : public INode {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// A selected node has its axis by its selection index; any other node the
// identity, locked.
TEST(AppPanel, TheTransformAxisOfANodeOutsideTheSelectionIsTheLockedIdentity)
{
    PanelOwners owners;
    PlainNode first, second, other;
    owners.selected = {&first, &second};
    Interface& ip = GetApplicationInterface();
    // Seven is neither TRUE nor FALSE, so the check below passes only if the call writes the flag.
    BOOL locked = 7;
    // The second node has selection index 1, which the owner's matrix shows as x = 1.
    EXPECT_TRUE(Point3(1.0f, 0.0f, 0.0f) == ip.GetTransformAxis(&second, 0, &locked).GetTrans());
    EXPECT_EQ(FALSE, locked);
    const Matrix3 identity(1);
    EXPECT_TRUE(identity == ip.GetTransformAxis(&other, 0, &locked));
    EXPECT_EQ(TRUE, locked);
    // A null node is treated like one outside the selection and gets the identity.
    EXPECT_TRUE(identity == ip.GetTransformAxis(nullptr, 0, &locked));
}

} // namespace
} // namespace aipanel
