// Rendering as a new user does it, in the real program with the renderer it
// ships: Rendering > Render... opens the render dialog, its Files... button
// chooses a PNG in the real save dialog, Render writes it, and an outside
// reader (ImageMagick on the host) finds the dialog's size and the
// fixture's meshes drawn over the background (the image's alpha covers
// them; the fixture's nodes keep the black wire colour they were made
// with, so their colour alone would not tell them from the background).
#include <testsupport/FixtureScene.h>
#include <testsupport/FullDisk.h>
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr WPARAM kRenderDialogCommand = 40026;
constexpr int kFilesButton = 1318;
constexpr int kRenderButton = 1733;
constexpr const wchar_t* kShippedPlugins = L"TestPlugins.dlo DefaultRenderer.dlo";

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindControl(HWND child, LPARAM data)
{
    auto* search = reinterpret_cast<ControlSearch*>(data);
    if (GetDlgCtrlID(child) != search->id)
        return TRUE;
    search->found = GetParent(child);
    return FALSE;
}

// The dialog's page that holds a control of that id.
HWND PageWithControl(HWND dialog, int id)
{
    ControlSearch search{id, nullptr};
    EnumChildWindows(dialog, FindControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(RenderRun, RenderFromTheDialogWritesThePngItChoseWithTheScenesMeshes)
{
    lumotest::TempDir dir;
    runtest::HostFolder host("lumo-render");
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", kShippedPlugins);
    const std::wstring scene = fixture::CopyScene(dir.Path());
    ASSERT_FALSE(scene.empty());
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\""));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr);
    ASSERT_TRUE(runtest::WaitForCaption(window, L"fixture.lumo"));

    PostMessageW(window, WM_COMMAND, kRenderDialogCommand, 0);
    HWND dialog = runtest::WaitForDialog(program, L"Render Scene");
    ASSERT_TRUE(dialog != nullptr) << program.Transcript();
    HWND page = PageWithControl(dialog, kFilesButton);
    ASSERT_TRUE(page != nullptr);
    runtest::PressButton(page, kFilesButton);
    const std::wstring shot = host.File(L"shot.png");
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Render Output File", shot));
    ASSERT_TRUE(runtest::Settle(page));
    runtest::PressButton(dialog, kRenderButton);
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(shot); })) << program.Transcript();
    runtest::PressButton(dialog, IDCANCEL);

    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(program, L"lumo");
    ASSERT_TRUE(question != nullptr) << "the dialog's commit marks the scene changed";
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, program.Wait());

    ASSERT_TRUE(RunLinuxShell("identify -format '%w %h\\n' " + host.Unix("shot.png") + " > " + host.Unix("size.txt") +
                              " 2>&1; convert " + host.Unix("shot.png") +
                              " -alpha extract -threshold 50% -format '%[fx:mean]\\n' info: > " +
                              host.Unix("covered.txt") + " 2>&1"));
    EXPECT_EQ("640 480\n", lumotest::ReadFileBytes(host.File(L"size.txt")));
    const std::string covered = lumotest::ReadFileBytes(host.File(L"covered.txt"));
    const double share = std::atof(covered.c_str());
    EXPECT_GT(share, 0.005) << "the meshes show: " << covered;
    EXPECT_LT(share, 0.9) << "over the background: " << covered;
}

} // namespace
