// Real runs of private copies of the program: a named selection set made
// from the toolbar's field is saved with the scene, and picking it from the
// field in the next run selects its nodes again.  The fixture plug-in
// stands in for the field inside the program (LUMO_FIXTURE_NAMED_SET).
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr WPARAM kFileSave = 40006;
constexpr WPARAM kDelete = 40020;
constexpr WPARAM kSelectAll = 40021;
constexpr WPARAM kSelectNone = 40043;
constexpr UINT kFieldMessage = WM_APP + 22;
constexpr WPARAM kNameEntered = 0;
constexpr WPARAM kNamePicked = 1;
constexpr const wchar_t* kSetName = L"Fixture Boxes";
constexpr const wchar_t* kAnswers = L"NO,NO";
constexpr const char* kIni = "[WindowState]\r\nSize=760,520\r\n";
constexpr DWORD kSaveSettleMs = 1100;

class NamedSelSetsRun : public ::testing::Test {
  protected:
    // Opens the scene in a fresh copy whose fixture plug-in stands in for
    // the named-selection field; the main window, or null.
    HWND Open(ProgramCopy& program, const std::wstring& scene)
    {
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kIni) ||
            !program.Start(L"\"" + scene + L"\"", kAnswers, std::wstring(L"LUMO_FIXTURE_NAMED_SET=") + kSetName))
            return nullptr;
        HWND mainWindow = probe::WaitForShownMainWindow(program);
        if (mainWindow)
            runtest::WaitUntil([&] { return (m_field = FieldOf(program)) != nullptr; });
        return m_field ? mainWindow : nullptr;
    }

    static HWND FieldOf(ProgramCopy& program)
    {
        return runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureFieldWindow", nullptr, false);
    }

    // The field's message goes to the same thread as the commands posted
    // before it, so it is handled after them.
    void Field(WPARAM what) { PostMessageW(m_field, kFieldMessage, what, 0); }

    // Posts File Save and waits for the file to change.
    static bool Save(HWND mainWindow, const std::wstring& scene)
    {
        const ULONGLONG before = runtest::WriteTime(scene);
        Sleep(kSaveSettleMs); // a later write time than the one before
        PostMessageW(mainWindow, WM_COMMAND, kFileSave, 0);
        return runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; });
    }

    HWND m_field = nullptr;
};

TEST_F(NamedSelSetsRun, ASavedSetIsRecalledInTheNextRun)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    {
        lumotest::TempDir copyDir;
        ProgramCopy program(copyDir);
        HWND mainWindow = Open(program, scene);
        ASSERT_NE(nullptr, mainWindow) << program.Transcript();
        PostMessageW(mainWindow, WM_COMMAND, kSelectAll, 0);
        Field(kNameEntered);
        PostMessageW(mainWindow, WM_COMMAND, kSelectNone, 0);
        EXPECT_TRUE(Save(mainWindow, scene)) << program.Transcript();
        EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
    }
    {
        lumotest::TempDir copyDir;
        ProgramCopy program(copyDir);
        HWND mainWindow = Open(program, scene);
        ASSERT_NE(nullptr, mainWindow) << program.Transcript();
        PostMessageW(mainWindow, WM_COMMAND, kSelectNone, 0);
        Field(kNamePicked);
        PostMessageW(mainWindow, WM_COMMAND, kDelete, 0);
        EXPECT_TRUE(Save(mainWindow, scene)) << program.Transcript();
        EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
    }
    // The recalled set held every node, so the delete left none.
    error.clear();
    const std::string report = fixture::SceneReport(scene, &error);
    EXPECT_EQ("", error);
    EXPECT_EQ("", report);
}

} // namespace
