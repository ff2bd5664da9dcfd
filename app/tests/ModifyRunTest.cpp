// The Modify task in the real program: a private copy starts with an ini
// holding modifier sets, shows the current set's buttons in the Modify
// task, chooses another set through the sets menu's command, and the ini
// it leaves is read back with python's configparser.  A copy that opens the
// fixture scene and selects its bent box lists the bend and the box in the
// task's stack list; the toolbar removes the bend and a set button adds one,
// and clicks on the list open the bend's row and enter its gizmo.  The stack
// menu converts a plain box to a mesh, a dragged row moves a bend or puts
// a copy on a node in a viewport, Show End Result takes the bend out of the
// box's result while the box's row is current, the stack toolbar's tips,
// the owner-drawn modifier list and the colour swatch answer, the /u switch
// opens a test utility in the Utilities task, and the Utilities task's sets
// dialog reorders its buttons by a mouse drag.
#include <testsupport/FixtureScene.h>
#include <testsupport/FullDisk.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <lexari/ResourceManager.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using runtest::WaitUntil;

constexpr int kModifyTaskCommand = 301;
constexpr int kFirstSetButton = 1055;
constexpr int kThirdSetButton = 1057;
constexpr int kChooseSetTwoCommand = 25106;
constexpr int kStackList = 1689;
constexpr int kModifierList = 1104;
constexpr int kRemoveModifierTool = 1108;

std::string TextOf(HWND window)
{
    char text[128] = {};
    if (window)
        GetWindowTextA(window, text, sizeof text);
    return text;
}

// The whole text of an edit control of the running copy.
std::string EditText(HWND edit)
{
    static wchar_t text[16384];
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(edit, WM_GETTEXT, 16384, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, runtest::kWaitMs,
                             &copied))
        return "";
    return lumotest::Narrow(text);
}

// One value of an ini file as python's configparser reads it.
std::string ConfigParserValue(const std::wstring& ini, const std::string& section, const std::string& key)
{
    runtest::HostFolder folder("lumo-modify-ini");
    CopyFileW(ini.c_str(), folder.File(L"lumo.ini").c_str(), FALSE);
    const std::string script = "import configparser,sys\n"
                               "c = configparser.ConfigParser(strict=False, interpolation=None)\n"
                               "c.read(sys.argv[1], encoding='latin-1')\n"
                               "print(c.get(sys.argv[2], sys.argv[3], fallback='-'), end='')\n";
    lumotest::WriteFileBytes(folder.File(L"read.py"), script);
    RunLinuxShell("python3 " + folder.Unix("read.py") + " " + folder.Unix("lumo.ini") + " '" + section + "' " + key +
                  " > " + folder.Unix("out.txt") + " 2>&1");
    return lumotest::ReadFileBytes(folder.File(L"out.txt"));
}

// The rows of a list box of another process, one per line.
std::string ListRows(HWND list)
{
    std::string rows;
    const int count = list ? static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)) : 0;
    for (int row = 0; row < count; ++row) {
        // The text comes across processes as wide characters.
        wchar_t text[256] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, row, 0) < static_cast<LRESULT>(sizeof text / sizeof text[0]))
            SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
        rows += lumotest::Narrow(text) + (SendMessageA(list, LB_GETSEL, row, 0) > 0 ? "*" : "") + "\n";
    }
    return rows;
}

// The rows of a combo box of another process, one per line.
std::string ComboRows(HWND combo)
{
    std::string rows;
    const int count = combo ? static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)) : 0;
    for (int row = 0; row < count; ++row) {
        wchar_t text[256] = {};
        if (SendMessageW(combo, CB_GETLBTEXTLEN, row, 0) < static_cast<LRESULT>(sizeof text / sizeof text[0]))
            SendMessageW(combo, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text));
        rows += lumotest::Narrow(text) + "\n";
    }
    return rows;
}

const char kBendAndBoxRows[] = "Test Bend*\nTest Box\n";
const char kSaveQuestion[] = "0|lumo|The scene has been modified.\\nDo you want to save your changes?\n";

// Starts the copy on the fixture scene with the node selected and shows the
// Modify task; answers the stack list once it lists `shownRows`, else null
// with the reason in `why`.
HWND ShowNodeInModifyTask(lumotest::TempDir& dir, ProgramCopy& program, const std::string& node,
                          const std::string& shownRows, const std::wstring& answers, std::string& why,
                          const std::wstring& environment = L"")
{
    // An environment asks the fixture plug-in for its report windows.
    program.AddPlugins(L"plugins", environment.empty() ? fixture::kPlugins : fixture::kReportPlugins);
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &why);
    // The saved copy says the selection is made.
    const std::wstring selected = dir.File(L"selected.lumo");
    if (scene.empty() ||
        !runtest::WriteAutorun(dir, "select $" + node + "\nsaveKivFile(" + runtest::ScriptString(selected) + ")\n") ||
        !program.Start(L"\"" + scene + L"\"", answers, environment))
        return nullptr;
    HWND window = program.WaitForMainWindow();
    if (!window || !WaitUntil([&] { return runtest::FileExists(selected); })) {
        why = "no selection saved: " + program.Transcript();
        return nullptr;
    }
    PostMessageW(window, WM_COMMAND, kModifyTaskCommand, 0);
    HWND list = nullptr;
    if (!WaitUntil([&] {
            list = runtest::FindTaskControl(window, "ModifyTask", kStackList);
            why = ListRows(list);
            return why == shownRows;
        }))
        return nullptr;
    return list;
}

// Each case runs a private copy of the program in its own folder.
class ModifyRun : public testing::Test {
  protected:
    // Starts the copy with the ini and shows the Modify task; answers its
    // first set button once it shows the Test Bend, else null.
    HWND ShowFirstSetButton(const std::string& ini, const std::wstring& answers)
    {
        m_program.AddPlugins(L"plugins", fixture::kPlugins);
        lumotest::WriteFileBytes(m_program.File(L"lumo.ini"), ini);
        if (!m_program.Start(L"", answers))
            return nullptr;
        HWND window = m_program.WaitForMainWindow();
        if (!window)
            return nullptr;
        PostMessageW(window, WM_COMMAND, kModifyTaskCommand, 0);
        HWND first = nullptr;
        WaitUntil([&] {
            first = runtest::FindTaskControl(window, "ModifyTask", kFirstSetButton);
            return TextOf(first) == "Test Bend";
        });
        return TextOf(first) == "Test Bend" ? first : nullptr;
    }
    // ShowNodeInModifyTask for the case's copy.
    HWND ShowInModifyTask(const std::string& node, const std::string& shownRows, const std::wstring& answers,
                          std::string& why, const std::wstring& environment = L"")
    {
        return ShowNodeInModifyTask(m_dir, m_program, node, shownRows, answers, why, environment);
    }
    // The same with the bent box, whose list shows the bend and the box.
    HWND ShowBentBoxInModifyTask(const std::wstring& answers, std::string& why, const std::wstring& environment = L"")
    {
        return ShowInModifyTask("Bent01", kBendAndBoxRows, answers, why, environment);
    }
    // The test utilities, and a current set whose buttons are the test
    // utility (0x7E57000A) and the broken one (0x7E57000B).
    void AddTestUtilities()
    {
        m_program.AddPlugins(L"plugins", std::wstring(fixture::kPlugins) + L" TestUtilities.dlu");
        lumotest::WriteFileBytes(m_program.File(L"lumo.ini"),
                                 "[UtilitySets]\r\nSetName0=\r\nSetButtons0=\r\n"
                                 "SetName1=Tests\r\nSetButtons1=2119630858,0,2119630859,0\r\n"
                                 "CurrentSet=1\r\n");
    }

    lumotest::TempDir m_dir;
    ProgramCopy m_program{m_dir};
};

// The cases that move the display's one pointer run while nothing else does.
class ModifyPointerRun : public ModifyRun {};

TEST_F(ModifyRun, TheTaskShowsTheCurrentSetsButtonsAndTheMenuChoosesAnother)
{
    // 0x7E570002: the test plug-ins' Test Bend.
    HWND first = ShowFirstSetButton("[Modstack]\r\nVisible=1\r\n"
                                    "[Modifier Sets]\r\nSetName0=\r\nSetButtons0=\r\n"
                                    "SetName1=Bends\r\nSetButtons1=2119630850,0,0,0\r\n"
                                    "SetName2=Later\r\nSetButtons2=0,0,0,0,2119630850,0\r\n"
                                    "CurrentSet=1\r\n",
                                    L"");
    ASSERT_TRUE(first != nullptr) << m_program.Transcript();
    HWND window = GetAncestor(first, GA_ROOT);
    EXPECT_EQ(nullptr, runtest::FindTaskControl(window, "ModifyTask", kThirdSetButton));

    PostMessageW(GetParent(first), WM_COMMAND, kChooseSetTwoCommand, 0);
    ASSERT_TRUE(WaitUntil(
        [&] { return TextOf(runtest::FindTaskControl(window, "ModifyTask", kThirdSetButton)) == "Test Bend"; }));
    EXPECT_EQ("", TextOf(runtest::FindTaskControl(window, "ModifyTask", kFirstSetButton)));

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ("", m_program.Transcript());
    EXPECT_EQ("2", ConfigParserValue(m_program.File(L"lumo.ini"), "Modifier Sets", "CurrentSet"));
    EXPECT_EQ("Later", ConfigParserValue(m_program.File(L"lumo.ini"), "Modifier Sets", "SetName2"));
}

// The sets menu's Configure command opens the button set dialog; its OK,
// with the current named set chosen and unedited, saves the sets and
// leaves that set's buttons as they were, as configparser reads them back.
TEST_F(ModifyRun, TheConfigureCommandOpensTheSetsDialogAndItsOkKeepsTheChosenSet)
{
    constexpr int kConfigureSetsCommand = 25103;
    HWND first = ShowFirstSetButton("[Modstack]\r\nVisible=1\r\n"
                                    "[Modifier Sets]\r\nSetName0=\r\nSetButtons0=0,0\r\n"
                                    "SetName1=Bends\r\nSetButtons1=2119630850,0,0,0\r\n"
                                    "CurrentSet=1\r\n",
                                    L"OK");
    ASSERT_TRUE(first != nullptr) << m_program.Transcript();

    PostMessageW(GetParent(first), WM_COMMAND, kConfigureSetsCommand, 0);
    // OK saves at once: the working set takes the chosen set's buttons.
    EXPECT_TRUE(WaitUntil([&] {
        return lumotest::ReadFileBytes(m_program.File(L"lumo.ini")).find("SetButtons0=2119630850") != std::string::npos;
    })) << m_program.Transcript();
    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_NE(std::string::npos, m_program.Transcript().find("#167")) << m_program.Transcript();
    EXPECT_EQ("2119630850,0,0,0", ConfigParserValue(m_program.File(L"lumo.ini"), "Modifier Sets", "SetButtons1"));
    EXPECT_EQ("2119630850,0,0,0", ConfigParserValue(m_program.File(L"lumo.ini"), "Modifier Sets", "SetButtons0"));
    EXPECT_EQ("1", ConfigParserValue(m_program.File(L"lumo.ini"), "Modifier Sets", "CurrentSet"));
}

// The stack toolbar's sets tool opens the sets menu at itself; its "Show
// Buttons" hides the set buttons and "Show All Sets in List" switches the
// list's sections, both kept in the ini as configparser reads it back.
TEST_F(ModifyRun, TheSetsToolsMenuHidesTheButtonsAndSwitchesAllSetsKeepingBothInTheIni)
{
    constexpr int kSetsTool = 63310;
    constexpr int kShowButtonsItem = 2;
    constexpr int kShowAllSetsItem = 3;
    HWND first = ShowFirstSetButton("[Modstack]\r\nVisible=1\r\nShowAllSets=1\r\n"
                                    "[Modifier Sets]\r\nSetName0=\r\nSetButtons0=\r\n"
                                    "SetName1=Bends\r\nSetButtons1=2119630850,0,0,0\r\n"
                                    "CurrentSet=1\r\n",
                                    L"");
    ASSERT_TRUE(first != nullptr) << m_program.Transcript();
    HWND rollup = GetParent(first);
    // The menu's item (from 1, separators skipped) chosen with the keyboard.
    auto choose = [&](int item) {
        PostMessageW(rollup, WM_COMMAND, kSetsTool, 0);
        HWND menu = nullptr;
        if (!WaitUntil([&] {
                menu = runtest::FindWindowOfProcess(m_program.ProcessId(), L"#32768", nullptr);
                return menu != nullptr;
            }))
            return false;
        for (int i = 0; i < item; ++i)
            PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
        return WaitUntil([&] { return !IsWindowVisible(menu); });
    };

    ASSERT_TRUE(choose(kShowButtonsItem)) << m_program.Transcript();
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(first); }));
    ASSERT_TRUE(choose(kShowAllSetsItem)) << m_program.Transcript();
    EXPECT_TRUE(WaitUntil([&] {
        const std::string ini = lumotest::ReadFileBytes(m_program.File(L"lumo.ini"));
        return ini.find("ShowAllSets=0") != std::string::npos;
    }));

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ("", m_program.Transcript());
    EXPECT_EQ("0", ConfigParserValue(m_program.File(L"lumo.ini"), "Modstack", "Visible"));
    EXPECT_EQ("0", ConfigParserValue(m_program.File(L"lumo.ini"), "Modstack", "ShowAllSets"));
}

TEST_F(ModifyRun, TheStackListShowsTheSelectedNodesModifierAndBaseObject)
{
    std::string why;
    EXPECT_TRUE(ShowBentBoxInModifyTask(L"", why)) << why;

    // An exit with the bend still edited ends cleanly.
    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ("", m_program.Transcript());
}

// The stack toolbar's Remove Modifier takes the bend off the selected box;
// the set button of the bend puts a new one back on top, and the modifier
// list dropped down offers the bend under its set's name, where a typed "t"
// selects it.
TEST_F(ModifyRun, RemoveModifierTakesTheBendOffAndItsSetButtonPutsOneBack)
{
    lumotest::WriteFileBytes(m_program.File(L"lumo.ini"), "[Modstack]\r\nVisible=1\r\nShowAllSets=1\r\n"
                                                          "[Modifier Sets]\r\nSetName0=\r\nSetButtons0=\r\n"
                                                          "SetName1=Bends\r\nSetButtons1=2119630850,0\r\n"
                                                          "CurrentSet=1\r\n");
    std::string rows;
    // The changed scene is not saved at the end.
    HWND list = ShowBentBoxInModifyTask(L"NO", rows);
    ASSERT_TRUE(list) << rows;
    HWND rollup = GetParent(list);

    PostMessageW(rollup, WM_COMMAND, kRemoveModifierTool, 0);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Test Box*\n";
    })) << rows;

    PostMessageW(rollup, WM_COMMAND, MAKEWPARAM(kFirstSetButton, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == kBendAndBoxRows;
    })) << rows;

    HWND modifierList = GetDlgItem(rollup, kModifierList);
    PostMessageW(rollup, WM_COMMAND, MAKEWPARAM(kModifierList, CBN_DROPDOWN), 0);
    std::string offered;
    EXPECT_TRUE(WaitUntil([&] {
        offered = ComboRows(modifierList);
        return offered.find("Bends\n     Test Bend\n") != std::string::npos;
    })) << offered;
    // A typed letter selects the class row of that letter.
    PostMessageW(modifierList, WM_CHAR, 't', 0);
    EXPECT_TRUE(WaitUntil([&] {
        const LRESULT row = SendMessageW(modifierList, CB_GETCURSEL, 0, 0);
        wchar_t text[64] = {};
        if (row >= 0 && SendMessageW(modifierList, CB_GETLBTEXTLEN, row, 0) < 64)
            SendMessageW(modifierList, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text));
        return lumotest::Narrow(text) == "     Test Bend";
    }));
    PostMessageW(rollup, WM_COMMAND, MAKEWPARAM(kModifierList, CBN_CLOSEUP), 0);
    EXPECT_TRUE(WaitUntil([&] { return ComboRows(modifierList) == "Modifier List\n"; }));

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ(kSaveQuestion, m_program.Transcript());
}

// Pin Stack, clicked on the stack toolbar, keeps the bent box's stack in the
// task when the selection is cleared: Remove Modifier then still takes the
// bend off the pinned box (without the pin the list would be empty and the
// tool would have nothing to remove).
TEST_F(ModifyRun, PinStackKeepsTheBoxsStackThroughSelectNone)
{
    constexpr int kStackToolbar = 1697;
    constexpr int kPinStackTool = 1401;
    constexpr int kSelectNoneCommand = 40043;
    std::string rows;
    HWND list = ShowBentBoxInModifyTask(L"NO", rows);
    ASSERT_TRUE(list) << rows;
    HWND rollup = GetParent(list);
    HWND pin = GetDlgItem(GetDlgItem(rollup, kStackToolbar), kPinStackTool);
    ASSERT_TRUE(pin != nullptr);

    PostMessageW(pin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(pin, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    PostMessageW(GetAncestor(list, GA_ROOT), WM_COMMAND, kSelectNoneCommand, 0);
    PostMessageW(rollup, WM_COMMAND, kRemoveModifierTool, 0);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Test Box*\n";
    })) << rows;

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ(kSaveQuestion, m_program.Transcript());
}

// Opens the stack list's right-click menu over the row `rowIndex` (the
// bend's by default) and chooses its item `item` (from 1) with the
// keyboard; false when no menu came.
bool ChooseFromStackMenu(ProgramCopy& program, HWND list, int item, int rowIndex = 0)
{
    RECT row = {};
    SendMessageW(list, LB_GETITEMRECT, rowIndex, reinterpret_cast<LPARAM>(&row));
    POINT at = {row.left + 40, (row.top + row.bottom) / 2};
    ClientToScreen(list, &at);
    PostMessageW(GetParent(list), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(at.x, at.y));
    HWND menu = nullptr;
    if (!WaitUntil([&] {
            menu = runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr);
            return menu != nullptr;
        }))
        return false;
    for (int i = 0; i < item; ++i)
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    // Gone before the next menu is looked for.
    return WaitUntil([&] { return !IsWindowVisible(menu); });
}

// The stack list's right-click menu, answered with the keyboard: its second
// item, Delete, takes the bend off.
TEST_F(ModifyRun, TheStackMenusDeleteTakesTheBendOff)
{
    std::string rows;
    HWND list = ShowBentBoxInModifyTask(L"NO", rows);
    ASSERT_TRUE(list) << rows;

    ASSERT_TRUE(ChooseFromStackMenu(m_program, list, 2)) << m_program.Transcript();
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Test Box*\n";
    })) << rows;

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ(kSaveQuestion, m_program.Transcript());
}

// A click posted to a row of the stack list of another process.
void ClickRow(HWND list, int row, int x)
{
    RECT rect = {};
    SendMessageW(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM(rect.left + x, (rect.top + rect.bottom) / 2);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
}

// The bend's open box shows its gizmo's row; the main window's cycle
// command or a click on the bend's name enters the gizmo, whose row the
// list then selects, and a click on the selected row leaves it.
TEST_F(ModifyRun, TheStackListsOpenBoxAndAClickOnTheBendEnterItsGizmo)
{
    constexpr int kOpenBoxX = 28;
    constexpr int kNameX = 60;
    constexpr int kCycleSubObjectCommand = 226;
    std::string rows;
    HWND list = ShowBentBoxInModifyTask(L"NO", rows);
    ASSERT_TRUE(list) << rows;

    ClickRow(list, 0, kOpenBoxX);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Test Bend*\nGizmo\nTest Box\n";
    })) << rows;
    // The main window's cycle command enters the bend's one sub-object
    // level, and stays there; a click on its row leaves it.
    for (int cycle = 0; cycle < 2; ++cycle) {
        PostMessageW(GetAncestor(list, GA_ROOT), WM_COMMAND, kCycleSubObjectCommand, 0);
        EXPECT_TRUE(WaitUntil([&] {
            rows = ListRows(list);
            return rows == "Test Bend\nGizmo*\nTest Box\n";
        })) << rows;
    }
    ClickRow(list, 1, kNameX);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Test Bend*\nGizmo\nTest Box\n";
    })) << rows;
    ClickRow(list, 0, kNameX);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Test Bend\nGizmo*\nTest Box\n";
    })) << rows;
    ClickRow(list, 1, kNameX);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Test Bend*\nGizmo\nTest Box\n";
    })) << rows;

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
}

// The menu's Rename puts an edit over the bend's row; the new name typed
// there shows in the list once Enter ends the edit.
TEST_F(ModifyRun, TheStackMenusRenameGivesTheBendANewName)
{
    constexpr int kNameEditor = 1695;
    std::string rows;
    HWND list = ShowBentBoxInModifyTask(L"NO", rows);
    ASSERT_TRUE(list) << rows;

    ASSERT_TRUE(ChooseFromStackMenu(m_program, list, 1)) << m_program.Transcript();
    HWND editor = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        editor = GetDlgItem(list, kNameEditor);
        return editor != nullptr;
    })) << m_program.Transcript();
    SendMessageW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Bent twice"));
    PostMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Bent twice*\nTest Box\n";
    })) << rows;
    EXPECT_FALSE(IsWindow(editor));

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
}

// The menu's Collapse To (on the bend) and Collapse All, each after its own
// warning is answered Yes, leave the box the bend made as the node's only
// object.
TEST_F(ModifyRun, TheStackMenusCollapseToAndCollapseAllLeaveTheBentBoxAlone)
{
    struct Case {
        int item;
        const char* dialog;
    } cases[] = {{8, "#250"}, {9, "#249"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        std::string rows;
        HWND list = ShowNodeInModifyTask(dir, program, "Bent01", kBendAndBoxRows, L"OK,NO", rows);
        ASSERT_TRUE(list) << rows;

        ASSERT_TRUE(ChooseFromStackMenu(program, list, c.item)) << program.Transcript();
        EXPECT_TRUE(WaitUntil([&] {
            rows = ListRows(list);
            return rows == "Test Box*\n";
        })) << rows
            << program.Transcript();

        EXPECT_EQ(0, runtest::CloseAndWait(program));
        EXPECT_NE(std::string::npos, program.Transcript().find(c.dialog)) << program.Transcript();
    }
}

// The " world=" box of a node's report line (six numbers), or none.
std::vector<float> WorldBoxOf(const std::string& report, const std::string& node)
{
    const size_t line = report.find(node + " parent=");
    const size_t at = line == std::string::npos ? line : report.find(" world=", line);
    std::vector<float> box(6);
    if (at == std::string::npos || at > report.find('\n', line) ||
        sscanf(report.c_str() + at, " world=%f %f %f %f %f %f", &box[0], &box[1], &box[2], &box[3], &box[4], &box[5]) !=
            6)
        return {};
    return box;
}

// Mesh02 (a quad scaled by 2) bound to the test space warp, whose binding
// lifts it 10 units in the world: the menu's Collapse To on the binding
// bakes the lift into the mesh, in the node's own space, so the saved
// scene's quad lies as the binding showed it, the binding gone.
TEST_F(ModifyRun, CollapseToOnASpaceWarpBindingKeepsTheShapeItGave)
{
    constexpr int kCollapseToItem = 8;
    constexpr int kSaveCommand = 40006;
    constexpr float kLift = 10.0f;
    std::string error;
    const std::vector<float> unbound =
        WorldBoxOf(fixture::SceneReport(fixture::ScenePath(&error), &error, L"LUMO_SCENE_REPORT_WORLD=1"), "Mesh02");
    ASSERT_EQ(6u, unbound.size()) << error;
    std::string rows;
    HWND list = ShowInModifyTask("Mesh02", "Test Warp Binding*\nEditable Mesh\n", L"OK", rows,
                                 L"LUMO_FIXTURE_WARP=1\nLUMO_FIXTURE_BIND=Mesh02");
    ASSERT_TRUE(list) << rows;

    ASSERT_TRUE(ChooseFromStackMenu(m_program, list, kCollapseToItem)) << m_program.Transcript();
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Editable Mesh*\n";
    })) << rows
        << m_program.Transcript();
    const std::wstring scene = m_dir.File(L"fixture.lumo");
    const ULONGLONG before = runtest::WriteTime(scene);
    PostMessageW(GetAncestor(list, GA_ROOT), WM_COMMAND, kSaveCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return runtest::WriteTime(scene) != before; }));
    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_NE(std::string::npos, m_program.Transcript().find("#250")) << m_program.Transcript();

    const std::string report = fixture::SceneReport(scene, &error, L"LUMO_SCENE_REPORT_WORLD=1");
    const std::vector<float> collapsed = WorldBoxOf(report, "Mesh02");
    ASSERT_EQ(6u, collapsed.size()) << report << error;
    for (size_t i = 0; i < collapsed.size(); ++i)
        EXPECT_NEAR(unbound[i] + (i == 2 || i == 5 ? kLift : 0.0f), collapsed[i], 0.002f) << i << "\n" << report;
    EXPECT_EQ(std::string::npos, report.find(" bindings=")) << report;
}

constexpr int kUndoCommand = 40015;
const char kInstancedBendRows[] = "Test Bend*\nTest Bend*\nTest Box\n";

// The bend copied and pasted as an instance onto the box's row, where it
// goes in below itself; both its rows are current.  False, with the rows
// in `rows`, when the list does not show that.
bool PasteTheBendAsItsOwnInstance(ProgramCopy& program, HWND list, std::string& rows)
{
    constexpr int kCopyItem = 4;
    constexpr int kPasteInstancedItem = 6;
    if (!ChooseFromStackMenu(program, list, kCopyItem) || !ChooseFromStackMenu(program, list, kPasteInstancedItem, 1))
        return false;
    return WaitUntil([&] {
        rows = ListRows(list);
        return rows == kInstancedBendRows;
    });
}

// The bend copied and pasted as an instance onto the box's row goes in
// below itself, and both its rows are current; the menu's Delete takes
// both off, the viewports drawing the box alone, and the main window's
// Undo brings them back.
TEST_F(ModifyRun, TheBendPastedInstancedOntoTheBoxAndDeletedLeavesTheBoxAndUndoBringsItBack)
{
    constexpr int kDeleteItem = 2;
    std::string rows;
    HWND list = ShowBentBoxInModifyTask(L"NO", rows);
    ASSERT_TRUE(list) << rows;
    ASSERT_TRUE(PasteTheBendAsItsOwnInstance(m_program, list, rows)) << rows << m_program.Transcript();
    ASSERT_TRUE(ChooseFromStackMenu(m_program, list, kDeleteItem)) << m_program.Transcript();
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Test Box*\n";
    })) << rows
        << m_program.Transcript();
    PostMessageW(GetAncestor(list, GA_ROOT), WM_COMMAND, kUndoCommand, 0);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        rows.erase(std::remove(rows.begin(), rows.end(), '*'), rows.end());
        return rows == "Test Bend\nTest Bend\nTest Box\n";
    })) << rows;

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ(kSaveQuestion, m_program.Transcript());
}

// The bend pasted as an instance below itself is one modifier, so both its
// rows are current; the toolbar's Make Unique gives the current row a
// modifier of its own, which leaves the other row out of the selection,
// and the main window's Undo makes them one again.
TEST_F(ModifyRun, MakeUniqueSplitsTheBendsInstanceAndUndoJoinsItAgain)
{
    constexpr int kMakeUniqueTool = 1154;
    std::string rows;
    HWND list = ShowBentBoxInModifyTask(L"NO", rows);
    ASSERT_TRUE(list) << rows;
    ASSERT_TRUE(PasteTheBendAsItsOwnInstance(m_program, list, rows)) << rows << m_program.Transcript();

    PostMessageW(GetParent(list), WM_COMMAND, kMakeUniqueTool, 0);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Test Bend*\nTest Bend\nTest Box\n";
    })) << rows
        << m_program.Transcript();
    PostMessageW(GetAncestor(list, GA_ROOT), WM_COMMAND, kUndoCommand, 0);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == kInstancedBendRows;
    })) << rows;

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ(kSaveQuestion, m_program.Transcript());
}

// The stack menu of a box without modifiers offers its conversion: the box
// becomes an editable mesh, and the main window's Undo gives it back.
TEST_F(ModifyRun, TheStackMenusConvertToMakesTheBoxAMeshAndUndoGivesItBack)
{
    // Paste, Paste Instanced, Make Unique, the heading, then the mesh.
    constexpr int kEditableMeshItem = 5;
    std::string rows;
    HWND list = ShowInModifyTask("Box01", "Test Box*\n", L"NO", rows);
    ASSERT_TRUE(list) << rows;

    ASSERT_TRUE(ChooseFromStackMenu(m_program, list, kEditableMeshItem)) << m_program.Transcript();
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Editable Mesh*\n";
    })) << rows
        << m_program.Transcript();
    PostMessageW(GetAncestor(list, GA_ROOT), WM_COMMAND, kUndoCommand, 0);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows.rfind("Test Box", 0) == 0;
    })) << rows;

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
}

constexpr int kUtilitiesTaskCommand = 305;

// The /u switch opens the test utility with its argument in the Utilities
// task, whose buttons hold the current set; a click on the open utility's
// button closes it and another opens it again, and leaving the task and
// coming back reopens it.
TEST_F(ModifyRun, TheStartUpSwitchOpensAUtilityAndItsButtonClosesIt)
{
    constexpr int kCreateTaskCommand = 300;
    constexpr int kMoreButton = 1412;
    constexpr int kUtilityParameter = 7211;
    AddTestUtilities();
    ASSERT_TRUE(m_program.Start(L"/u \"Test Utility\" hello"));
    HWND window = m_program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    auto parameter = [&](bool shownOnly) {
        return runtest::FindTaskControl(window, "UtilTask", kUtilityParameter, shownOnly);
    };
    ASSERT_TRUE(WaitUntil([&] { return TextOf(parameter(true)) == "hello"; })) << m_program.Transcript();
    HWND first = runtest::FindTaskControl(window, "UtilTask", kFirstSetButton);
    EXPECT_EQ("Test Utility", TextOf(first));
    EXPECT_EQ("Test Broken Utility", TextOf(runtest::FindTaskControl(window, "UtilTask", kFirstSetButton + 1)));
    EXPECT_FALSE(IsWindowEnabled(runtest::FindTaskControl(window, "UtilTask", kMoreButton)))
        << "every utility is on a button";

    PostMessageW(GetParent(first), WM_COMMAND, MAKEWPARAM(kFirstSetButton, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] { return parameter(false) == nullptr; }));
    PostMessageW(GetParent(first), WM_COMMAND, MAKEWPARAM(kFirstSetButton, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] { return parameter(true) != nullptr; }));
    PostMessageW(window, WM_COMMAND, kCreateTaskCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return parameter(false) == nullptr; }));
    PostMessageW(window, WM_COMMAND, kUtilitiesTaskCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return parameter(true) != nullptr; }));

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ("", m_program.Transcript());
}

// A script error raised by a page's handler (the test utility's Fail
// button) is told in the listener as scripts tell theirs, and the program
// runs on: the page's Close button still closes the utility, and the
// program ends normally without the crash guard's save question.
TEST_F(ModifyRun, AScriptErrorInAPagesHandlerIsToldAndTheProgramRunsOn)
{
    constexpr WPARAM kListenerCommand = 40472;
    constexpr int kListenerOutputPane = 2;
    constexpr int kUtilityParameter = 7211;
    constexpr int kCloseButton = 7212;
    constexpr int kFailButton = 7213;
    AddTestUtilities();
    ASSERT_TRUE(m_program.Start(L"/u \"Test Utility\" hello"));
    HWND window = m_program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    PostMessageW(window, WM_COMMAND, kListenerCommand, 0);
    HWND listener = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (listener = runtest::FindWindowOfProcess(m_program.ProcessId(), L"QuentaListener", nullptr)) != nullptr;
    })) << m_program.Transcript();
    HWND fail = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (fail = runtest::FindTaskControl(window, "UtilTask", kFailButton)) != nullptr;
    })) << m_program.Transcript();
    HWND page = GetParent(fail);

    runtest::ClickButton(page, kFailButton);
    std::string output;
    EXPECT_TRUE(WaitUntil([&] {
        output = EditText(GetDlgItem(listener, kListenerOutputPane));
        return output.find("Test Utility: the Fail button's script failed") != std::string::npos;
    })) << output;
    EXPECT_NE(std::string::npos, output.find("-- Error in ")) << output;

    runtest::ClickButton(page, kCloseButton);
    EXPECT_TRUE(WaitUntil([&] {
        return runtest::FindTaskControl(window, "UtilTask", kUtilityParameter, false) == nullptr;
    })) << "the page still answers its buttons";
    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ("", m_program.Transcript());
}

// The Utilities task's configure button opens the one-column button set
// dialog for real; a slot pressed, moved over the next slot and released
// there moves its utility down one, and OK saves the working set, which the
// task's buttons then show and configparser reads back.  The mouse goes to
// the slot as posted messages, so the display's pointer plays no part; but a
// slot lets the mouse go when its dialog loses the focus, which another
// program starting on the display takes, so the case runs while nothing
// else does.
TEST_F(ModifyPointerRun, TheUtilitiesSetsDialogMovesADraggedSlotAndOkSavesIt)
{
    constexpr int kConfigureButton = 1411;
    constexpr int kFirstSlot = 1256;
    constexpr int kSecondSlot = 1257;
    AddTestUtilities();
    m_program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(m_program.Start(L""));
    HWND window = m_program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    PostMessageW(window, WM_COMMAND, kUtilitiesTaskCommand, 0);
    HWND first = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        first = runtest::FindTaskControl(window, "UtilTask", kFirstSetButton);
        return TextOf(first) == "Test Utility";
    })) << m_program.Transcript();

    PostMessageW(GetParent(first), WM_COMMAND, MAKEWPARAM(kConfigureButton, BN_CLICKED), 0);
    HWND dialog = runtest::WaitForDialog(m_program, L"Configure Button Sets");
    ASSERT_TRUE(dialog != nullptr) << m_program.Transcript();
    HWND source = GetDlgItem(dialog, kFirstSlot);
    HWND target = GetDlgItem(dialog, kSecondSlot);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(source) == "Test Utility" && TextOf(target) == "Test Broken Utility"; }));
    RECT pressed = {};
    RECT over = {};
    GetClientRect(source, &pressed);
    GetWindowRect(target, &over);
    POINT drop = {over.left + 5, (over.top + over.bottom) / 2};
    ScreenToClient(source, &drop);
    PostMessageW(source, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pressed.right / 2, pressed.bottom / 2));
    PostMessageW(source, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(drop.x, drop.y));
    PostMessageW(source, WM_LBUTTONUP, 0, MAKELPARAM(drop.x, drop.y));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(target) == "Test Utility"; })) << TextOf(target);
    EXPECT_EQ("Test Broken Utility", TextOf(source));

    runtest::PressButton(dialog, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(first) == "Test Broken Utility"; })) << TextOf(first);
    EXPECT_EQ("Test Utility", TextOf(runtest::FindTaskControl(window, "UtilTask", kFirstSetButton + 1)));
    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_NE(std::string::npos, m_program.Transcript().find("#1050")) << m_program.Transcript();
    EXPECT_EQ("2119630859,0,2119630858,0",
              ConfigParserValue(m_program.File(L"lumo.ini"), "UtilitySets", "SetButtons0"));
    EXPECT_EQ("0", ConfigParserValue(m_program.File(L"lumo.ini"), "UtilitySets", "CurrentSet"));
}

// A name typed in the task's name box renames the one node shown, as the
// saved scene tells.
TEST_F(ModifyRun, TheNameBoxRenamesTheSelectedBox)
{
    constexpr int kNameBox = 1054;
    constexpr int kFileSaveCommand = 40006;
    std::string rows;
    HWND list = ShowInModifyTask("Box01", "Test Box*\n", L"", rows);
    ASSERT_TRUE(list) << rows;
    HWND window = GetAncestor(list, GA_ROOT);
    HWND nameBox = runtest::FindTaskControl(window, "ModifyTask", kNameBox);
    ASSERT_TRUE(nameBox != nullptr);
    // File Save writes the scene the copy opened.
    const std::wstring scene = m_dir.File(L"fixture.lumo");
    const ULONGLONG before = runtest::WriteTime(scene);
    Sleep(1100); // a later write time than the copy's
    SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Renamed01"));
    PostMessageW(window, WM_COMMAND, kFileSaveCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return runtest::WriteTime(scene) != before; })) << m_program.Transcript();
    EXPECT_EQ(0, runtest::CloseAndWait(m_program));

    std::string error;
    const std::string report = fixture::SceneReport(scene, &error);
    EXPECT_NE(std::string::npos, report.find("Renamed01 parent=-")) << report << error;
    EXPECT_EQ(std::string::npos, report.find("Box01 ")) << report;
}

// With only the broken test utility on a button, "More..." is enabled and
// opens the list of the other utilities (dialog 351, answered OK with none
// chosen, so nothing opens); the dialog's rectangle is kept in the ini.
TEST_F(ModifyRun, MoreOpensTheOtherUtilitiesAndKeepsItsRectangleInTheIni)
{
    constexpr int kUtilitiesTaskCommand = 305;
    constexpr int kMoreButton = 1412;
    m_program.AddPlugins(L"plugins", std::wstring(fixture::kPlugins) + L" TestUtilities.dlu");
    lumotest::WriteFileBytes(m_program.File(L"lumo.ini"), "[UtilitySets]\r\nSetName0=\r\nSetButtons0=\r\n"
                                                          "SetName1=Tests\r\nSetButtons1=2119630859,0\r\n"
                                                          "CurrentSet=1\r\n");
    ASSERT_TRUE(m_program.Start(L"", L"OK"));
    HWND window = m_program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    PostMessageW(window, WM_COMMAND, kUtilitiesTaskCommand, 0);
    HWND more = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        more = runtest::FindTaskControl(window, "UtilTask", kMoreButton);
        return more && IsWindowEnabled(more);
    })) << m_program.Transcript();

    PostMessageW(GetParent(more), WM_COMMAND, MAKEWPARAM(kMoreButton, BN_CLICKED), reinterpret_cast<LPARAM>(more));
    EXPECT_TRUE(WaitUntil([&] { return m_program.Transcript().find("#351") != std::string::npos; }))
        << m_program.Transcript();
    // The main window is enabled again once the dialog has ended.
    EXPECT_TRUE(runtest::Settle(window));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(window) != FALSE; }));

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_NE("-", ConfigParserValue(m_program.File(L"lumo.ini"), "MoreUtilitiesDlgSize", "Size"));
}

// Rests the display's one pointer at the screen point `rest`, then starts
// a drag in the stack list by a press at `press` (a client point of the
// list) and a move of `dy` pixels.  OLE's drag loop then looks at the real
// pointer, at `rest`, where no button is really down: the drag drops there.
bool DragRowWithPointerResting(HWND list, POINT press, int dy, POINT rest)
{
    if (!SetCursorPos(rest.x, rest.y))
        return false;
    // The pointer is shared: wait until it rests where it was put.
    if (!WaitUntil([&] {
            POINT at = {};
            return GetCursorPos(&at) && at.x == rest.x && at.y == rest.y;
        }))
        return false;
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    PostMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x, press.y + dy));
    return true;
}

// A stack row dragged in the real program.  The bend, renamed "Moved",
// gets a second bend above it from its set button; "Moved" dragged onto the
// top row lands above the new bend and becomes current; the main window's
// Undo takes the whole drag back as one step.  OLE's drag loop reads the
// real pointer and buttons: the pointer waits on the top row and no button
// is really down, so the drag drops there at its first look.
TEST_F(ModifyPointerRun, AStackRowDraggedOntoTheTopRowMovesTheBendThereAndUndoTakesItBack)
{
    constexpr int kNameEditor = 1695;
    constexpr int kNameX = 60;
    lumotest::WriteFileBytes(m_program.File(L"lumo.ini"), "[Modstack]\r\nVisible=1\r\n"
                                                          "[Modifier Sets]\r\nSetName0=\r\nSetButtons0=\r\n"
                                                          "SetName1=Bends\r\nSetButtons1=2119630850,0\r\n"
                                                          "CurrentSet=1\r\n");
    std::string rows;
    HWND list = ShowBentBoxInModifyTask(L"NO", rows);
    ASSERT_TRUE(list) << rows;
    ASSERT_TRUE(ChooseFromStackMenu(m_program, list, 1)) << m_program.Transcript();
    HWND editor = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        editor = GetDlgItem(list, kNameEditor);
        return editor != nullptr;
    })) << m_program.Transcript();
    SendMessageW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Moved"));
    PostMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Moved*\nTest Box\n";
    })) << rows;
    PostMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kFirstSetButton, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Test Bend*\nMoved\nTest Box\n";
    })) << rows;

    RECT moved = {};
    RECT top = {};
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&moved));
    SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&top));
    POINT over = {top.left + kNameX, (top.top + top.bottom) / 2};
    ClientToScreen(list, &over);
    ASSERT_TRUE(DragRowWithPointerResting(list, POINT{moved.left + kNameX, (moved.top + moved.bottom) / 2}, -10, over));
    // Without the drop the undo below has nothing to check: end here.
    ASSERT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Moved*\nTest Bend\nTest Box\n";
    })) << rows
        << m_program.Transcript();

    PostMessageW(GetAncestor(list, GA_ROOT), WM_COMMAND, kUndoCommand, 0);
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        rows.erase(std::remove(rows.begin(), rows.end(), '*'), rows.end());
        return rows == "Test Bend\nMoved\nTest Box\n";
    })) << rows;

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ(kSaveQuestion, m_program.Transcript());
}

// The fixture plug-in's report windows in a copy started with
// LUMO_FIXTURE_SCREEN: the scene report and a node's point in a viewport.
class FixtureScreen {
  public:
    static constexpr UINT kPointMessage = WM_APP + 19;
    static constexpr UINT kReportMessage = WM_APP + 20;

    FixtureScreen(lumotest::TempDir& dir, ProgramCopy& program) : m_dir(dir), m_program(program) {}

    static std::wstring Environment(lumotest::TempDir& dir, const std::wstring& more = L"")
    {
        return L"LUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt") + more;
    }

    // The line of `node` in the report written now, or empty.  The
    // questions wait for the program (SMTO_NORMAL): a busy program does not
    // count as hung.
    std::string LineOf(const std::string& node)
    {
        DWORD_PTR written = 0;
        if (!SendMessageTimeoutW(Window(), kReportMessage, 0, 0, SMTO_NORMAL, runtest::kWaitMs, &written))
            return "";
        const std::string report = "\n" + lumotest::ReadFileBytes(m_dir.File(L"report.txt"));
        const size_t line = report.find("\n" + node + " parent=");
        if (line == std::string::npos)
            return "";
        return report.substr(line + 1, report.find('\n', line + 1) - line - 1);
    }

    // The window point of node `index` (of the fixture's node list) in
    // `viewport`; false when it lies outside the view.
    bool PointOf(HWND viewport, LPARAM index, POINT& at)
    {
        DWORD_PTR packed = 0;
        if (!SendMessageTimeoutW(Window(), kPointMessage, reinterpret_cast<WPARAM>(viewport), index, SMTO_NORMAL,
                                 runtest::kWaitMs, &packed) ||
            static_cast<LRESULT>(packed) == -1)
            return false;
        at = {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
        RECT client{};
        GetClientRect(viewport, &client);
        return at.x > 0 && at.y > 0 && at.x < client.right && at.y < client.bottom;
    }

  private:
    HWND Window()
    {
        return runtest::FindWindowOfProcess(m_program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
    }

    lumotest::TempDir& m_dir;
    ProgramCopy& m_program;
};

using runtest::ProgramOnTopAt;
using runtest::ScreenPixelsOf;

int CountDifferent(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
{
    if (a.size() != b.size())
        return static_cast<int>(std::max(a.size(), b.size()));
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

// Show End Result on the stack toolbar, clicked in the real program with
// the box's own row current: the button shows itself out, and the bend
// below it drops out of the box's evaluation (the Test Bend changes no
// geometry, so the views draw the same either way; the fixture's report
// says whether the bend's application takes part).  A second click brings
// the button and the bend back.  The test reads the display, so it runs
// with the pointer cases, alone.
TEST_F(ModifyPointerRun, ShowEndResultClickedBelowTheBendTakesItOutOfTheBoxsResultAndBack)
{
    constexpr int kStackToolbar = 1697;
    constexpr int kShowEndResultTool = 1090;
    constexpr int kNameX = 60;
    FixtureScreen screen(m_dir, m_program);
    std::string rows;
    HWND list =
        ShowBentBoxInModifyTask(L"NO", rows, FixtureScreen::Environment(m_dir, L"\nLUMO_SCENE_REPORT_APPLIED=1"));
    ASSERT_TRUE(list) << rows;
    HWND main = GetAncestor(list, GA_ROOT);
    HWND button = GetDlgItem(GetDlgItem(GetParent(list), kStackToolbar), kShowEndResultTool);
    ASSERT_TRUE(button != nullptr);
    std::string line;

    ClickRow(list, 1, kNameX);
    ASSERT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Test Bend\nTest Box*\n";
    })) << rows;
    ASSERT_TRUE(WaitUntil([&] {
        line = screen.LineOf("Bent01");
        return line.find(" modifiers=Test Bend applied=1 ") != std::string::npos;
    })) << line
        << m_program.Transcript();
    RECT rect{};
    GetWindowRect(button, &rect);
    ASSERT_TRUE(ProgramOnTopAt(m_program, main, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}));
    const std::vector<DWORD> shownIn = ScreenPixelsOf(button);
    ASSERT_FALSE(shownIn.empty());

    const char* applied[] = {" modifiers=Test Bend applied=0 ", " modifiers=Test Bend applied=1 "};
    for (const char* expected : applied) {
        SCOPED_TRACE(expected);
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        EXPECT_TRUE(WaitUntil([&] {
            line = screen.LineOf("Bent01");
            return line.find(expected) != std::string::npos;
        })) << line;
        // Out after the first click, as at the start after the second.
        const bool out = expected == applied[0];
        int different = 0;
        EXPECT_TRUE(WaitUntil([&] {
            different = CountDifferent(shownIn, ScreenPixelsOf(button));
            return out ? different > 0 : different == 0;
        })) << different
            << " pixels differ";
    }
    EXPECT_EQ("Test Bend\nTest Box*\n", ListRows(list));

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
}

// Whether a pixel is the selection's white, which neither the background
// nor the grid reaches.
bool IsSelectionWhite(DWORD pixel)
{
    constexpr DWORD kAbove = 230;
    return ((pixel >> 16) & 0xFF) > kAbove && ((pixel >> 8) & 0xFF) > kAbove && (pixel & 0xFF) > kAbove;
}

// Why the top view's picture of a box at `centre` (a pixel of `pixels`,
// `width` across) does not show its outline alone: empty when it does.
std::string OutlineWithoutDiagonals(const std::vector<DWORD>& pixels, int width, POINT centre)
{
    constexpr int kMaxHalfSide = 80;
    constexpr int kMinHalfSide = 6;
    const int height = width > 0 ? static_cast<int>(pixels.size()) / width : 0;
    auto white = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && IsSelectionWhite(pixels[size_t(y) * width + x]);
    };
    // Two rows below the pivot: the move gizmo's x axis covers its own row.
    constexpr int kBelowGizmo = 2;
    int half = 1;
    while (half < kMaxHalfSide && !white(centre.x + half, centre.y + kBelowGizmo))
        ++half;
    if (half < kMinHalfSide || half >= kMaxHalfSide)
        return "no outline right of the pivot (" + std::to_string(half) + ")";
    // Points along both diagonals, away from the outline and the axes
    // through the pivot, each with its neighbours.
    for (double t : {0.35, 0.5, 0.65}) {
        const int d = static_cast<int>(t * half + 0.5);
        for (POINT p : {POINT{centre.x + d, centre.y - d}, POINT{centre.x - d, centre.y + d},
                        POINT{centre.x + d, centre.y + d}, POINT{centre.x - d, centre.y - d}}) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (white(p.x + dx, p.y + dy))
                        return "a line across the box at " + std::to_string(p.x + dx - centre.x) + "," +
                               std::to_string(p.y + dy - centre.y) + " of its pivot (half side " +
                               std::to_string(half) + ")";
                }
            }
        }
    }
    return "";
}

// Box01 converted to an editable mesh through the stack menu: the top view
// (wireframe) shows the mesh as the box it was, its outline without the
// diagonals its sides are split along.  The test reads the display, so it
// runs with the pointer cases, alone.
TEST_F(ModifyPointerRun, ABoxConvertedToAMeshShowsItsOutlineWithoutDiagonalsInTheTopView)
{
    constexpr int kEditableMeshItem = 5;
    constexpr LPARAM kBox01 = 0;
    FixtureScreen screen(m_dir, m_program);
    std::string rows;
    HWND list = ShowInModifyTask("Box01", "Test Box*\n", L"NO", rows, FixtureScreen::Environment(m_dir));
    ASSERT_TRUE(list) << rows;
    HWND main = GetAncestor(list, GA_ROOT);
    ASSERT_TRUE(probe::WaitForFixtureStarted(main) != nullptr) << m_program.Transcript();
    ASSERT_TRUE(ChooseFromStackMenu(m_program, list, kEditableMeshItem)) << m_program.Transcript();
    ASSERT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == "Editable Mesh*\n";
    })) << rows
        << m_program.Transcript();

    // The shown viewport highest and furthest left: the top view of the
    // four-view layout, which draws wireframe.
    const auto topView = [main] {
        HWND found = nullptr;
        LONG best = LONG_MAX;
        for (HWND label : probe::FindChildren(main, "Label")) {
            RECT r{};
            if (IsWindowVisible(label) && GetWindowRect(label, &r) && r.left + r.top < best) {
                best = r.left + r.top;
                found = label;
            }
        }
        return found;
    };
    HWND top = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (top = topView()) != nullptr; }));
    POINT pivot{};
    ASSERT_TRUE(WaitUntil([&] { return screen.PointOf(top, kBox01, pivot); }));
    POINT onScreen = pivot;
    ClientToScreen(top, &onScreen);
    ASSERT_TRUE(ProgramOnTopAt(m_program, main, onScreen));
    RECT rect{};
    GetWindowRect(top, &rect);
    const POINT centre{onScreen.x - rect.left, onScreen.y - rect.top};
    std::string why;
    EXPECT_TRUE(WaitUntil([&] {
        why = OutlineWithoutDiagonals(ScreenPixelsOf(top), rect.right - rect.left, centre);
        return why.empty();
    })) << why;

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
}

// The bend's row dragged from the stack list onto Box01 in a viewport: the
// drop selects Box01, whose list then shows a copy of the bend on top of
// the box, while the bent box keeps its own; one Undo takes the copy away.
// OLE's drag loop reads the real pointer, which waits over Box01, and no
// button is really down, so the drag drops there at its first look.
TEST_F(ModifyPointerRun, AStackRowDroppedOnANodeInAViewportPutsACopyOfTheBendOnIt)
{
    constexpr LPARAM kBox01 = 0;
    constexpr int kNameX = 60;
    FixtureScreen screen(m_dir, m_program);
    std::string rows;
    HWND list = ShowBentBoxInModifyTask(L"NO", rows, FixtureScreen::Environment(m_dir));
    ASSERT_TRUE(list) << rows;
    HWND main = GetAncestor(list, GA_ROOT);
    // The views are laid out for good once the start-up has ended.
    ASSERT_TRUE(probe::WaitForFixtureStarted(main) != nullptr) << m_program.Transcript();
    HWND viewport = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (viewport = runtest::FirstShownViewport(main)) != nullptr; }));
    POINT box{};
    ASSERT_TRUE(WaitUntil([&] { return screen.PointOf(viewport, kBox01, box); }));
    std::string line = screen.LineOf("Box01");
    ASSERT_NE(std::string::npos, line.find(" modifiers=- ")) << line;

    POINT over = box;
    ClientToScreen(viewport, &over);
    ASSERT_TRUE(ProgramOnTopAt(m_program, main, over));
    RECT bend = {};
    SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bend));
    ASSERT_TRUE(DragRowWithPointerResting(list, POINT{bend.left + kNameX, (bend.top + bend.bottom) / 2}, 10, over));
    ASSERT_TRUE(WaitUntil([&] {
        line = screen.LineOf("Box01");
        return line.find(" modifiers=Test Bend ") != std::string::npos;
    })) << line
        << m_program.Transcript();
    EXPECT_NE(std::string::npos, screen.LineOf("Bent01").find(" modifiers=Test Bend ")) << screen.LineOf("Bent01");
    // Box01 is the selection now, its new bend current.
    EXPECT_TRUE(WaitUntil([&] {
        rows = ListRows(list);
        return rows == kBendAndBoxRows;
    })) << rows;

    PostMessageW(main, WM_COMMAND, kUndoCommand, 0);
    EXPECT_TRUE(WaitUntil([&] {
        line = screen.LineOf("Box01");
        return line.find(" modifiers=- ") != std::string::npos;
    })) << line;
    EXPECT_NE(std::string::npos, screen.LineOf("Bent01").find(" modifiers=Test Bend ")) << screen.LineOf("Bent01");

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
    EXPECT_EQ(kSaveQuestion, m_program.Transcript());
}

// The tooltip controls of another process.
std::vector<HWND> TipsOfProcess(DWORD processId)
{
    struct Search {
        DWORD processId;
        std::vector<HWND> found;
    } search = {processId, {}};
    EnumWindows(
        [](HWND window, LPARAM context) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[32] = {};
            GetClassNameA(window, name, sizeof name);
            if (owner == s->processId && lstrcmpiA(name, TOOLTIPS_CLASSA) == 0)
                s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text the tip `tips` of the copy gives `tool` of `toolbar` (empty when
// it does not hold the tool), asked as the tip asks when it shows: the
// request's record and text live in the copy's memory (a message above
// WM_USER crosses processes as it stands).
std::string RemoteTipText(DWORD processId, HWND tips, HWND toolbar, HWND tool)
{
    struct Request {
        TTTOOLINFOA info;
        char text[80];
    };
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return "";
    auto* remote = static_cast<Request*>(VirtualAllocEx(process, nullptr, sizeof(Request), MEM_COMMIT, PAGE_READWRITE));
    Request request = {};
    request.info.cbSize = TTTOOLINFOA_V1_SIZE;
    request.info.hwnd = toolbar;
    request.info.uId = reinterpret_cast<UINT_PTR>(tool);
    request.info.lpszText = remote ? remote->text : nullptr;
    std::string text;
    SIZE_T moved = 0;
    if (remote && WriteProcessMemory(process, remote, &request, sizeof request, &moved)) {
        SendMessageA(tips, TTM_GETTEXTA, sizeof request.text, reinterpret_cast<LPARAM>(remote));
        if (ReadProcessMemory(process, remote, &request, sizeof request, &moved)) {
            request.text[sizeof request.text - 1] = '\0';
            text = request.text;
        }
    }
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return text;
}

// The stack rollup in the real program: the header names the selected box,
// the toolbar's tips give each tool's text, the dropped modifier list has
// its owner-drawn row heights (the separator row 8 pixels), and a click on
// the header's colour swatch asks for the wire colour in the Object Color
// dialog (cancelled).
TEST_F(ModifyRun, TheToolbarTipsTheDroppedListsRowsAndTheSwatchClickAnswerInTheRealProgram)
{
    constexpr int kStackToolbar = 1697;
    constexpr int kColorSwatch = 1109;
    constexpr int kNameBox = 1054;
    std::string rows;
    HWND list = ShowBentBoxInModifyTask(L"CANCEL", rows);
    ASSERT_TRUE(list) << rows;
    HWND rollup = GetParent(list);
    HWND window = GetAncestor(list, GA_ROOT);

    // The header names the shown box (showing the task once renamed it "").
    // (GetWindowText does not ask a window of another process.)
    wchar_t name[64] = {};
    SendMessageW(runtest::FindTaskControl(window, "ModifyTask", kNameBox), WM_GETTEXT, 64,
                 reinterpret_cast<LPARAM>(name));
    EXPECT_EQ("Bent01", lumotest::Narrow(name));

    HWND toolbar = GetDlgItem(rollup, kStackToolbar);
    // The mouse over a tool makes the toolbar's tip window.
    SendMessageW(GetDlgItem(toolbar, 1090), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    const std::vector<HWND> tips = TipsOfProcess(m_program.ProcessId());
    const std::pair<int, const char*> tools[] = {
        {1090, "Show end result on/off toggle"},
        {1108, "Remove modifier from the stack"},
        {1154, "Make unique"},
        {1401, "Pin Stack"},
        {63310, "Configure Modifier Sets"},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.first);
        HWND button = GetDlgItem(toolbar, tool.first);
        ASSERT_TRUE(button != nullptr);
        std::string text;
        for (HWND tip : tips)
            if (text.empty())
                text = RemoteTipText(m_program.ProcessId(), tip, toolbar, button);
        EXPECT_EQ(tool.second, text);
    }

    HWND modifierList = GetDlgItem(rollup, kModifierList);
    SendMessageW(modifierList, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(WaitUntil([&] { return ComboRows(modifierList).find("____") != std::string::npos; }))
        << ComboRows(modifierList);
    EXPECT_EQ(14, SendMessageW(modifierList, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(8, SendMessageW(modifierList, CB_GETITEMHEIGHT, 1, 0));
    EXPECT_EQ(14, SendMessageW(modifierList, CB_GETITEMHEIGHT, 2, 0));
    SendMessageW(modifierList, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_TRUE(WaitUntil([&] { return ComboRows(modifierList) == "Modifier List\n"; }));

    HWND swatch = runtest::FindTaskControl(window, "ModifyTask", kColorSwatch);
    ASSERT_TRUE(swatch != nullptr);
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongW(swatch, GWL_STYLE) & BS_TYPEMASK);
    PostMessageW(GetParent(swatch), WM_COMMAND, MAKEWPARAM(kColorSwatch, BN_CLICKED), reinterpret_cast<LPARAM>(swatch));
    EXPECT_TRUE(WaitUntil([&] { return m_program.Transcript().find("#455") != std::string::npos; }))
        << m_program.Transcript();
    // Closed only once the dialog has gone (the program has pumped messages
    // since it asked): a close posted while it runs would end the task
    // under the click that opened it.
    EXPECT_TRUE(runtest::Settle(window));
    EXPECT_TRUE(WaitUntil(
        [&] { return !runtest::FindWindowOfProcess(m_program.ProcessId(), L"#32770", L"Object Color", false); }));

    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
}

// A close posted to the main window while the Object Color dialog, opened
// by the Modify task's swatch, is still up waits for the dialog: the task
// and the scene outlive the click that opened it, and once the dialog is
// cancelled the program closes by itself and exits cleanly.
TEST_F(ModifyRun, AClosePostedWhileTheSwatchsDialogIsUpWaitsForTheDialog)
{
    constexpr int kColorSwatch = 1109;
    m_program.LeaveQuestionsUnscripted();
    std::string rows;
    HWND list = ShowBentBoxInModifyTask(L"", rows);
    ASSERT_TRUE(list) << rows;
    HWND window = GetAncestor(list, GA_ROOT);
    HWND swatch = runtest::FindTaskControl(window, "ModifyTask", kColorSwatch);
    ASSERT_TRUE(swatch != nullptr);
    PostMessageW(GetParent(swatch), WM_COMMAND, MAKEWPARAM(kColorSwatch, BN_CLICKED), reinterpret_cast<LPARAM>(swatch));
    HWND dialog = runtest::WaitForDialog(m_program, L"Object Color");
    ASSERT_TRUE(dialog != nullptr) << m_program.Transcript();

    PostMessageW(window, WM_CLOSE, 0, 0);
    // The dialog's loop has taken the close, and the window kept it.
    EXPECT_TRUE(runtest::Settle(window));
    EXPECT_TRUE(m_program.Running());
    EXPECT_TRUE(IsWindow(window) && IsWindow(dialog));

    runtest::PressButton(dialog, IDCANCEL);
    EXPECT_EQ(0, m_program.Wait());
}

// The texts the Modify task shows, each read where the program reads it:
// the resource modules through Lexari's getString, the program's own string
// table from the built Lumo.exe.
TEST(ModifyTexts, TheStackRollupsTextsAreTheProgramsAndTheModulesOwn)
{
    enum Source { Module, Program };
    const struct {
        int id;
        Source source;
        const char* text;
    } texts[] = {
        {63108, Module, "Modifier List"},
        {63301, Module, "Use Pivot Points"},
        {63310, Module, "Configure Modifier Sets"},
        {63311, Module, "Show Buttons"},
        {63352, Module, "Show All Sets in List"},
        {63355, Module, "Delete Modifier"},
        {63358, Module, "Make Unique"},
        {63112, Program, "Rename"},
        {63113, Program, "Delete"},
        {63114, Program, "Cut"},
        {63115, Program, "Copy"},
        {63116, Program, "Paste"},
        {63117, Program, "Paste Instanced"},
        {63118, Program, "Make Unique"},
        {63119, Program, "Collapse All"},
        {63120, Program, "Collapse To"},
        {63121, Program, "On"},
        {63122, Program, "Off"},
        {63312, Program, "Make Reference"},
        {63354, Program, "Convert to Base Object"},
        {63356, Program, "Cut Modifier"},
        {63357, Program, "Paste Modifier"},
        {63359, Program, "Collapse To"},
        {63360, Program, "Collapse All"},
        {63361, Program, "Make Reference"},
        {1090, Program, "Show end result on/off toggle"},
        {1108, Program, "Remove modifier from the stack"},
        {1154, Program, "Make unique"},
        {1401, Program, "Pin Stack"},
        {63310, Program, "Configure Modifier Sets"},
    };
    HMODULE program = LoadLibraryExW((lumotest::BinDir() + L"\\Lumo.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(program != nullptr);
    for (const auto& t : texts) {
        SCOPED_TRACE(t.id);
        char text[256] = {};
        if (t.source == Program)
            LoadStringA(program, static_cast<UINT>(t.id), text, sizeof text);
        else if (const char* found = getResMgr()->getString(t.id))
            lstrcpynA(text, found, sizeof text);
        EXPECT_STREQ(t.text, text);
    }
    FreeLibrary(program);
}

// Cycling the scale flyout onto the non-uniform scale asks first, with its
// "do not show again" box, while the preference is on (as it is by default).
TEST_F(ModifyRun, TheNonUniformScaleModeAsksFirst)
{
    constexpr int kCycleScaleCommand = 278;
    m_program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(m_program.Start(L"", L"NO"));
    HWND window = m_program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    PostMessageW(window, WM_COMMAND, kCycleScaleCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return m_program.Transcript().find("#3120") != std::string::npos; }))
        << m_program.Transcript();
    EXPECT_EQ(0, runtest::CloseAndWait(m_program));
}

} // namespace
