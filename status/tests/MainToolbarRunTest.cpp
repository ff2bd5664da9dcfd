// The main toolbar in the real program: a private copy without a UI layout
// file builds the toolbar frame; a name typed into its named selection
// field stores the selection and choosing it brings the selection back; a
// right click on Undo lists the steps and confirming undoes them; Filter
// Combinations adds a combination to the list and to the ini file.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include "StatusRunWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ids the tests use from outside the program's process, either in WM_COMMAND messages or to find a
// control among its parent's direct children.
constexpr int kToolbarRunSelectAll = 40021;
constexpr int kToolbarRunSelectNone = 40043;
constexpr int kToolbarRunSelectionField = 19;
constexpr int kToolbarRunNamedField = 50037;
constexpr int kToolbarRunUndo = 50034;
constexpr int kToolbarRunFilterList = 30100;
// Entries 0 to 5 are the fixed filters, 6 and 8 are dividers and 7 opens the dialog, so the first
// stored combination lands at 9.
constexpr int kToolbarRunCombinationsEntry = 7;
constexpr int kToolbarRunFirstCombination = 9;
constexpr int kToolbarRunStepList = 1406;
// Travels as the notification code in the high word of WM_COMMAND, with the tool's id in the low
// word.
constexpr WORD kToolbarRunRightClick = 8183;

// The tool of that id in the main toolbar's frame.
HWND ToolbarRunTool(HWND main, int id)
{
    // Frames share one window class, so the caption picks the right one. GetDlgItem sees direct
    // children only, which is why each toolbar inside the frame is asked in turn.
    for (HWND frame : StatusRunChildrenOfClass(main, "CUIFrame")) {
        char name[64] = {};
        GetWindowTextA(frame, name, sizeof name);
        if (std::string(name) != "Main Toolbar")
            continue;
        for (HWND bar : StatusRunChildrenOfClass(frame, "CustToolbar")) {
            if (HWND tool = GetDlgItem(bar, id))
                return tool;
        }
    }
    // Null also means "not built yet"; Open polls on it until the toolbar is there.
    return nullptr;
}

std::string ToolbarRunSelectionText(HWND main)
{
    for (HWND panel : StatusRunChildrenOfClass(main, "StatusPanel")) {
        for (HWND row : StatusRunChildrenOfClass(panel, "CustToolbar")) {
            if (HWND field = GetDlgItem(row, kToolbarRunSelectionField)) {
                char text[256] = {};
                GetWindowTextA(field, text, sizeof text);
                return text;
            }
        }
    }
    // Holds no digit 5, so a missing field reads as "not all selected", and the text shows up in
    // the failure message.
    return "(no field)";
}

bool ToolbarRunAllSelected(HWND main)
{
    // Tied to the five-node scene: a 5 anywhere in the field's text counts as all nodes selected.
    return ToolbarRunSelectionText(main).find('5') != std::string::npos;
}

// A private copy on the five-node fixture scene, its main window shown.
class MainToolbarRun : public ::testing::Test {
  protected:
    void Open(bool unscripted = false)
    {
        // The scene copy, the plugins and the question setting must be in place before Start,
        // which launches the program with the quoted scene path.
        std::string error;
        const std::wstring scene = fixture::CopyScene(dir.Path(), L"toolbar.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        program.AddPlugins(L"plugins", fixture::kPlugins);
        if (unscripted)
            program.LeaveQuestionsUnscripted();
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO"));
        main = program.WaitForMainWindow();
        ASSERT_TRUE(main != nullptr) << program.Transcript();
        // The caption takes up the name of toolbar.lumo once the scene is open; the main window
        // alone does not prove that.
        ASSERT_TRUE(runtest::WaitUntil([&] {
            char caption[256] = {};
            GetWindowTextA(main, caption, sizeof caption);
            return std::string(caption).find("toolbar") != std::string::npos;
        })) << "the scene opens";
        ASSERT_TRUE(runtest::WaitUntil([&] { return ToolbarRunTool(main, kToolbarRunNamedField) != nullptr; }));
    }
    void SelectAll()
    {
        // A posted command returns before it is carried out, so the status panel's text is polled
        // for the effect.
        PostMessageW(main, WM_COMMAND, kToolbarRunSelectAll, 0);
        ASSERT_TRUE(runtest::WaitUntil([&] { return ToolbarRunAllSelected(main); })) << ToolbarRunSelectionText(main);
    }
    void SelectNone()
    {
        PostMessageW(main, WM_COMMAND, kToolbarRunSelectNone, 0);
        ASSERT_TRUE(runtest::WaitUntil([&] { return !ToolbarRunAllSelected(main); }));
    }

    // Declared before the program, which is built from it; members are destroyed in reverse order,
    // so the folder outlives the program object.
    lumotest::TempDir dir;
    ProgramCopy program{dir};
    HWND main = nullptr;
};

TEST_F(MainToolbarRun, ANameEnteredInTheFieldKeepsTheSelectionAndChoosingItBringsItBack)
{
    Open();
    SelectAll();
    HWND combo = ToolbarRunTool(main, kToolbarRunNamedField);
    HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
    ASSERT_TRUE(edit);
    // The text is set on the combo box, but Enter must go to its inner edit control, where typing
    // would arrive.
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Front"));
    PostMessageA(edit, WM_CHAR, VK_RETURN, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return SendMessageA(combo, CB_GETCOUNT, 0, 0) == 1; }));

    // Emptying the selection first makes the later return of all five nodes proof that the entry
    // restored it.
    SelectNone();
    // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE that a user's choice would cause is
    // posted to the parent toolbar.
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    PostMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(kToolbarRunNamedField, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    EXPECT_TRUE(runtest::WaitUntil([&] { return ToolbarRunAllSelected(main); })) << ToolbarRunSelectionText(main);
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

TEST_F(MainToolbarRun, ARightClickOnUndoListsTheStepsAndConfirmingUndoesThem)
{
    Open();
    SelectAll();
    HWND undo = ToolbarRunTool(main, kToolbarRunUndo);
    ASSERT_TRUE(undo);
    PostMessageA(GetParent(undo), WM_COMMAND, MAKEWPARAM(kToolbarRunUndo, kToolbarRunRightClick),
                 reinterpret_cast<LPARAM>(undo));
    HWND list = nullptr;
    // Other dialogs share the class #32770; the window counts only when it holds the step list.
    ASSERT_TRUE(runtest::WaitUntil([&] {
        list = runtest::FindWindowOfProcess(program.ProcessId(), L"#32770", nullptr);
        return list && GetDlgItem(list, kToolbarRunStepList);
    }));
    HWND steps = GetDlgItem(list, kToolbarRunStepList);
    EXPECT_GE(SendMessageA(steps, LB_GETCOUNT, 0, 0), 1);
    // LB_GETSEL gives 1 for a selected entry, here entry 0 at the top.
    EXPECT_EQ(SendMessageA(steps, LB_GETSEL, 0, 0), 1) << "the newest step is chosen";
    EXPECT_TRUE(ToolbarRunAllSelected(main)) << "nothing is undone before the choice";
    runtest::PressButton(list, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !ToolbarRunAllSelected(main); })) << ToolbarRunSelectionText(main);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

TEST_F(MainToolbarRun, FilterCombinationsAddsACombinationToTheListAndTheIniFile)
{
    // Questions stay unscripted because this test works the dialog itself.
    Open(true);
    HWND filters = ToolbarRunTool(main, kToolbarRunFilterList);
    ASSERT_TRUE(filters);
    // Comparing with the count beforehand keeps the check independent of how many class filters
    // the list already shows.
    const LRESULT before = SendMessageA(filters, CB_GETCOUNT, 0, 0);
    SendMessageA(filters, CB_SETCURSEL, kToolbarRunCombinationsEntry, 0);
    PostMessageA(GetParent(filters), WM_COMMAND, MAKEWPARAM(kToolbarRunFilterList, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(filters));
    HWND dialog = runtest::WaitForDialog(program, L"Filter Combinations");
    ASSERT_TRUE(dialog);
    // BM_SETCHECK sets the box without a click notification; the boxes take effect when the add
    // button, 1289, is pressed.
    SendMessageA(GetDlgItem(dialog, 1388), BM_SETCHECK, BST_CHECKED, 0); // Geometry
    SendMessageA(GetDlgItem(dialog, 1003), BM_SETCHECK, BST_CHECKED, 0); // Lights
    runtest::PressButton(dialog, 1289);
    // The combination must be in the dialog's own list before OK closes it.
    EXPECT_TRUE(runtest::WaitUntil([&] { return SendDlgItemMessageA(dialog, 1104, LB_GETCOUNT, 0, 0) == 1; }));
    runtest::PressButton(dialog, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(runtest::WaitUntil([&] { return SendMessageA(filters, CB_GETCOUNT, 0, 0) == before + 1; }));
    EXPECT_EQ(SendMessageA(filters, CB_GETCURSEL, 0, 0), kToolbarRunFirstCombination)
        << "the new combination, listed before the class filters, is chosen";
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
    // Read after the program has exited, so its writing is finished.
    const std::string ini = lumotest::ReadFileBytes(program.File(L"lumo.ini"));
    // Geometry is 0x800 and Lights 0x2000: 2048 + 8192 = 10240, stored as one decimal number.
    EXPECT_NE(ini.find("CustomFilters=10240"), std::string::npos) << ini;
}

} // namespace
