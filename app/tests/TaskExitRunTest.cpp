// Closing the real program while a command panel task is in the middle of
// something: a creation under way in the Create task, the IK Bind mode in
// the Hierarchy task, the trajectory key level and Convert From's pick in
// the Motion task.  The main window takes the task windows first, then
// the tasks go; each copy must still exit with code 0.
#include <app/tests/RunIds.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace runids;

using runtest::WaitUntil;

constexpr int kCreateTaskCommand = 300;
constexpr int kGroupList = 1062;
constexpr int kFirstClassButton = 2000;
constexpr int kBindButton = 1110;
constexpr int kConvertFromButton = 1252;

// As a click on the control: its parent hears BN_CLICKED.
void Click(HWND control)
{
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

// Chooses the test plug-ins' group in the Create task's group list, as
// the user would: the list tells its page.
bool ChooseTestGroup(HWND window)
{
    HWND list = nullptr;
    if (!WaitUntil([&] { return (list = runtest::FindTaskControl(window, "CreateTask", kGroupList)) != nullptr; }))
        return false;
    if (SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"Test Objects")) ==
        CB_ERR)
        return false;
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kGroupList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    return true;
}

// Clicks control `id` of the task once it shows.
bool ClickWhenShown(HWND window, const char* taskClass, int id)
{
    HWND control = nullptr;
    if (!WaitUntil([&] { return (control = runtest::FindTaskControl(window, taskClass, id)) != nullptr; }))
        return false;
    Click(control);
    return true;
}

struct ExitCase {
    const char* name;
    int taskCommand;
    const char* taskClass;
    // Leaves the task busy; false when a control never showed.
    std::function<bool(HWND window)> busy;
};

TEST(TaskExitRun, ClosingWhileATaskIsBusyExitsCleanly)
{
    const ExitCase cases[] = {
        {"a creation under way", kCreateTaskCommand, "CreateTask",
         [](HWND window) {
             return ChooseTestGroup(window) && ClickWhenShown(window, "CreateTask", kFirstClassButton);
         }},
        {"the IK Bind mode", kHierarchyTaskCommand, "HierarchyTask",
         [](HWND window) {
             return ClickWhenShown(window, "HierarchyTask", kIKButton) &&
                    ClickWhenShown(window, "HierarchyTask", kBindButton);
         }},
        {"the trajectory key level and a pick", kMotionTaskCommand, "MotionTask",
         [](HWND window) {
             if (!ClickWhenShown(window, "MotionTask", kTrajectoriesButton))
                 return false;
             HWND levels = runtest::FindTaskControl(window, "MotionTask", kLevelList);
             PostMessageW(window, WM_COMMAND, kSubObjectCommand, 0);
             return levels && WaitUntil([&] { return IsWindowEnabled(levels) != FALSE; }) &&
                    ClickWhenShown(window, "MotionTask", kConvertFromButton);
         }},
    };
    for (const ExitCase& row : cases) {
        SCOPED_TRACE(row.name);
        lumotest::TempDir dir;
        std::string error;
        const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", fixture::kPlugins);
        // Closing asks whether to save the changed selection: no.
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO"));
        HWND window = program.WaitForMainWindow();
        ASSERT_TRUE(window != nullptr) << program.Transcript();
        ASSERT_TRUE(runtest::WaitForCaption(window, L"fixture.lumo"));
        PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
        PostMessageW(window, WM_COMMAND, row.taskCommand, 0);
        ASSERT_TRUE(row.busy(window)) << row.taskClass;

        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program.Wait()) << program.Transcript();
    }
}

} // namespace
