// Real runs of private copies of the program: a named selection set made
// from the toolbar's field is saved with the scene, and picking it from the
// field in the next run selects its nodes again.  The fixture plug-in
// stands in for the field inside the program (LUMO_FIXTURE_NAMED_SET).
// Edit Named Selections renames a set in the real dialog, and the renamed
// set is what the dialog lists when it opens again; after File > New All
// it lists none.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr WPARAM kFileNew = 40004;
constexpr WPARAM kFileSave = 40006;
constexpr WPARAM kDelete = 40020;
constexpr WPARAM kSelectAll = 40021;
constexpr WPARAM kSelectNone = 40043;
constexpr WPARAM kEditNamedSelections = 40092;
constexpr int kSetList = 1104;
constexpr int kObjectList = 1105;
constexpr int kSetNameField = 1398;
constexpr UINT kFieldEnter = 1709;
constexpr int kFixtureNodes = 5;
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
            !program.Start(L"\"" + scene + L"\"", m_answers, std::wstring(L"LUMO_FIXTURE_NAMED_SET=") + kSetName))
            return nullptr;
        HWND mainWindow = probe::WaitForShownMainWindow(program);
        if (mainWindow)
            runtest::WaitUntil([&] { return (m_field = FieldOf(program)) != nullptr; });
        return m_field ? mainWindow : nullptr;
    }

    // A copy of the fixture in `dir`, opened in `program` with every node
    // in the set the field names; the main window, or null.
    HWND OpenWithSetOfAll(ProgramCopy& program, const lumotest::TempDir& dir)
    {
        std::string error;
        const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
        HWND mainWindow = scene.empty() ? nullptr : Open(program, scene);
        if (mainWindow) {
            PostMessageW(mainWindow, WM_COMMAND, kSelectAll, 0);
            Field(kNameEntered);
        }
        return mainWindow;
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
    std::wstring m_answers = kAnswers;
};

// The text of one entry of a list box of another process.
std::wstring ListText(HWND list, int row)
{
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length < 0)
        return L"";
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

TEST_F(NamedSelSetsRun, EditNamedSelectionsRenamesASet)
{
    lumotest::TempDir dir;
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    // Each dialog's scripted answer is a command it ignores, so it stays
    // open for the test; No to saving at the end.
    m_answers = L"0,0,NO,NO";
    HWND mainWindow = OpenWithSetOfAll(program, dir);
    ASSERT_NE(nullptr, mainWindow) << program.Transcript();
    PostMessageW(mainWindow, WM_COMMAND, kEditNamedSelections, 0);
    HWND dialog = runtest::WaitForDialog(program, L"Edit Named Selections");
    ASSERT_NE(nullptr, dialog) << program.Transcript();
    {
        runtest::KeepDialogDriven driven(dialog);
        HWND sets = GetDlgItem(dialog, kSetList);
        ASSERT_EQ(1, SendMessageW(sets, LB_GETCOUNT, 0, 0));
        EXPECT_EQ(kSetName, ListText(sets, 0));
        SendMessageW(sets, LB_SETSEL, TRUE, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kSetList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(sets));
        EXPECT_EQ(kFixtureNodes, SendDlgItemMessageW(dialog, kObjectList, LB_GETCOUNT, 0, 0));
        SetDlgItemTextW(dialog, kSetNameField, L"Renamed Boxes");
        SendMessageW(dialog, kFieldEnter, kSetNameField, 0);
        runtest::PressButton(dialog, IDOK);
        EXPECT_TRUE(runtest::WaitUntil([dialog] { return !IsWindow(dialog); })) << program.Transcript();
    }
    PostMessageW(mainWindow, WM_COMMAND, kEditNamedSelections, 0);
    dialog = runtest::WaitForDialog(program, L"Edit Named Selections");
    ASSERT_NE(nullptr, dialog) << program.Transcript();
    {
        runtest::KeepDialogDriven driven(dialog);
        HWND sets = GetDlgItem(dialog, kSetList);
        ASSERT_EQ(1, SendMessageW(sets, LB_GETCOUNT, 0, 0));
        EXPECT_EQ(L"Renamed Boxes", ListText(sets, 0));
        runtest::PressButton(dialog, IDCANCEL);
        EXPECT_TRUE(runtest::WaitUntil([dialog] { return !IsWindow(dialog); })) << program.Transcript();
    }
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

TEST_F(NamedSelSetsRun, NewAllTakesTheSetsAlong)
{
    lumotest::TempDir dir;
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    // No to saving the set, OK to New's dialog (New All is its default),
    // then the sets dialog stays open for the test.
    m_answers = L"NO,OK,0";
    HWND mainWindow = OpenWithSetOfAll(program, dir);
    ASSERT_NE(nullptr, mainWindow) << program.Transcript();
    // The field hands the name on to the main window: the set is made once
    // both have handled what came before.
    ASSERT_TRUE(runtest::Settle(m_field) && runtest::Settle(mainWindow));
    PostMessageW(mainWindow, WM_COMMAND, kFileNew, 0);
    // A new scene has no file name: New is done.
    ASSERT_TRUE(runtest::WaitForCaption(mainWindow, L"Untitled")) << program.Transcript();
    PostMessageW(mainWindow, WM_COMMAND, kEditNamedSelections, 0);
    HWND dialog = runtest::WaitForDialog(program, L"Edit Named Selections");
    ASSERT_NE(nullptr, dialog) << program.Transcript();
    {
        runtest::KeepDialogDriven driven(dialog);
        EXPECT_EQ(0, SendDlgItemMessageW(dialog, kSetList, LB_GETCOUNT, 0, 0));
        runtest::PressButton(dialog, IDCANCEL);
        EXPECT_TRUE(runtest::WaitUntil([dialog] { return !IsWindow(dialog); })) << program.Transcript();
    }
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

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
