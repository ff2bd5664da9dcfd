// The Motion task in the real program: a private copy opens the fixture
// scene, selects everything and shows the task; the Trajectories button
// offers the key level, the main window's sub-object command switches
// sub-object mode on and off again.  Closing answers No to saving the
// changed selection.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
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

} // namespace
