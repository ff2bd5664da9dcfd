// The Motion task in the real program: a private copy opens the fixture
// scene, selects everything and shows the task; the Trajectories button
// offers the key level, the main window's sub-object command switches
// sub-object mode on and off again.  Closing answers No to saving the
// changed selection.  The Trajectories page's Convert To adds one shape
// node of the selection's paths, which a save shows and undo takes back.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using runtest::WaitUntil;

constexpr int kSelectAllCommand = 40021;
constexpr int kSubObjectCommand = 40205;
constexpr int kMotionTaskCommand = 303;
constexpr int kLevelList = 1048;
constexpr int kSubObjectButton = 1248;
constexpr int kParametersButton = 1249;
constexpr int kTrajectoriesButton = 1251;
constexpr int kConvertToButton = 1251; // on the Trajectories page
constexpr int kCollapseButton = 1253;
constexpr int kFileSaveCommand = 40006;
constexpr int kUndoCommand = 40015;
constexpr int kModeStackCommand = 40071;
constexpr int kModeStackList = 1069;
constexpr int kAddKeyButton = 1250; // on the Trajectories page
// The mode stack window names a mode of the program's own by its offset
// from the first user id: the trajectory modes 74336-74341, Add Key 74342.
constexpr const char* kTrajectoryModePrefix = "CID_USER + 880";
constexpr const char* kAddKeyMode = "CID_USER + 8807";

// The nodes a scene report lists (one " tm=" line each).
size_t ReportedNodes(const std::wstring& scene)
{
    const std::string report = fixture::SceneReport(scene);
    size_t count = 0;
    for (size_t at = report.find(" tm="); at != std::string::npos; at = report.find(" tm=", at + 1))
        ++count;
    return count;
}

bool SaveAndWaitForWrite(HWND window, const std::wstring& scene)
{
    const ULONGLONG before = runtest::WriteTime(scene);
    Sleep(1100); // a later write time than the last save's
    PostMessageW(window, WM_COMMAND, kFileSaveCommand, 0);
    return WaitUntil([&] { return runtest::WriteTime(scene) != before; });
}

TEST(MotionRun, TrajectoriesOfferTheKeyLevelAndTheSubObjectCommandEntersIt)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;

    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO"));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    ASSERT_TRUE(WaitUntil([&] {
        wchar_t caption[MAX_PATH] = {};
        GetWindowTextW(window, caption, MAX_PATH);
        return wcsstr(caption, L"fixture.lumo") != nullptr;
    }));
    PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
    PostMessageW(window, WM_COMMAND, kMotionTaskCommand, 0);
    HWND trajectories = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (trajectories = runtest::FindTaskControl(window, "MotionTask", kTrajectoriesButton)) != nullptr;
    }));
    HWND subObject = runtest::FindTaskControl(window, "MotionTask", kSubObjectButton);
    HWND levels = runtest::FindTaskControl(window, "MotionTask", kLevelList);
    ASSERT_TRUE(subObject != nullptr && levels != nullptr &&
                runtest::FindTaskControl(window, "MotionTask", kParametersButton) != nullptr);
    // Parameters first: no sub-object levels.
    EXPECT_FALSE(IsWindowEnabled(subObject));

    SendMessageW(GetParent(trajectories), WM_COMMAND, MAKEWPARAM(kTrajectoriesButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(trajectories));
    EXPECT_TRUE(IsWindowEnabled(subObject));
    EXPECT_EQ(1, SendMessageW(levels, CB_GETCOUNT, 0, 0));
    EXPECT_FALSE(IsWindowEnabled(levels));
    PostMessageW(window, WM_COMMAND, kSubObjectCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(levels) != FALSE; }));

    PostMessageW(window, WM_COMMAND, kSubObjectCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(levels); }));
    EXPECT_TRUE(IsWindowEnabled(subObject));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.Wait());
    EXPECT_NE(std::string::npos, program.Transcript().find("save your changes"));
}

TEST(MotionRun, ConvertToAddsOneShapeNodeThatUndoTakesBack)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    const size_t nodes = ReportedNodes(scene);
    ASSERT_EQ(nodes, std::size(fixture::kNodeNames));
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO"));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    ASSERT_TRUE(WaitUntil([&] {
        wchar_t caption[MAX_PATH] = {};
        GetWindowTextW(window, caption, MAX_PATH);
        return wcsstr(caption, L"fixture.lumo") != nullptr;
    }));
    PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
    PostMessageW(window, WM_COMMAND, kMotionTaskCommand, 0);
    HWND trajectories = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (trajectories = runtest::FindTaskControl(window, "MotionTask", kTrajectoriesButton)) != nullptr;
    }));
    SendMessageW(GetParent(trajectories), WM_COMMAND, MAKEWPARAM(kTrajectoriesButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(trajectories));
    HWND collapse = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (collapse = runtest::FindTaskControl(window, "MotionTask", kCollapseButton)) != nullptr; }));
    EXPECT_TRUE(IsWindowEnabled(collapse)) << "a selection and Position, Rotation on";
    HWND page = GetParent(collapse);
    HWND convertTo = GetDlgItem(page, kConvertToButton);
    ASSERT_TRUE(convertTo != nullptr);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(kConvertToButton, BN_CLICKED), reinterpret_cast<LPARAM>(convertTo));
    ASSERT_TRUE(SaveAndWaitForWrite(window, scene));
    EXPECT_EQ(ReportedNodes(scene), nodes + 1);
    PostMessageW(window, WM_COMMAND, kUndoCommand, 0);
    ASSERT_TRUE(SaveAndWaitForWrite(window, scene));
    EXPECT_EQ(ReportedNodes(scene), nodes);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.Wait());
}

// The top line of the Command Mode Stack window.
std::string TopMode(HWND stackWindow)
{
    HWND list = GetDlgItem(stackWindow, kModeStackList);
    wchar_t line[256] = {};
    if (SendMessageW(list, LB_GETCOUNT, 0, 0) > 0)
        SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    std::string narrow;
    for (const wchar_t* c = line; *c; ++c)
        narrow += static_cast<char>(*c < 128 ? *c : '?');
    return narrow;
}

// The key level puts the trajectory key modes in place of the toolbar's
// transforms; Add Key's button makes its mode current; level 0 gives the
// standard modes back.
TEST(MotionRun, TheKeyLevelPutsTheTrajectoryKeyModesInPlace)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO"));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    ASSERT_TRUE(WaitUntil([&] {
        wchar_t caption[MAX_PATH] = {};
        GetWindowTextW(window, caption, MAX_PATH);
        return wcsstr(caption, L"fixture.lumo") != nullptr;
    }));
    PostMessageW(window, WM_COMMAND, kModeStackCommand, 0);
    HWND stack = runtest::WaitForDialog(program, L"Command Mode Stack");
    ASSERT_TRUE(stack != nullptr) << program.Transcript();
    PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
    PostMessageW(window, WM_COMMAND, kMotionTaskCommand, 0);
    HWND trajectories = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (trajectories = runtest::FindTaskControl(window, "MotionTask", kTrajectoriesButton)) != nullptr;
    }));
    SendMessageW(GetParent(trajectories), WM_COMMAND, MAKEWPARAM(kTrajectoriesButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(trajectories));
    const std::string standard = TopMode(stack);
    EXPECT_EQ(standard.find(kTrajectoryModePrefix), std::string::npos) << standard;

    PostMessageW(window, WM_COMMAND, kSubObjectCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return TopMode(stack).find(kTrajectoryModePrefix) != std::string::npos; }))
        << TopMode(stack);
    HWND addKey = runtest::FindTaskControl(window, "MotionTask", kAddKeyButton);
    ASSERT_TRUE(addKey != nullptr);
    EXPECT_TRUE(IsWindowEnabled(addKey));
    SendMessageW(GetParent(addKey), WM_COMMAND, MAKEWPARAM(kAddKeyButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(addKey));
    EXPECT_TRUE(WaitUntil([&] { return TopMode(stack).find(kAddKeyMode) != std::string::npos; })) << TopMode(stack);

    PostMessageW(window, WM_COMMAND, kSubObjectCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(addKey); }));
    SendMessageW(GetParent(trajectories), WM_COMMAND, MAKEWPARAM(kParametersButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(GetParent(trajectories), kParametersButton)));
    EXPECT_TRUE(WaitUntil([&] { return TopMode(stack).find("CID_USER + 88") == std::string::npos; }))
        << "leaving the sub-panel ends Add Key: " << TopMode(stack);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.Wait());
}

} // namespace
