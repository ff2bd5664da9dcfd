// The path configuration's pages in the real tabbed dialog through the
// modal seam, the adding of directories to a list, and the directory
// chooser on the real file dialog.
#include <app/paths/DirectoryChooser.h>
#include <app/paths/PathConfigDialog.h>

#include <app/Application.h>
#include <app/init/AppDirectories.h>
#include <app/init/PluginIni.h>
#include <services/TabbedDialog.h>

#include <testsupport/LumoTest.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>
#include <dlgs.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace pathconfigtest {
namespace {

// Control ids are looked up inside one page's window, so 1260 can be the plug-in page's list and
// the search page's Move Up button at once. Pair each id with the right page index below.
constexpr int kDirectoryList = 1104;
constexpr int kModifyButton = 1259;
constexpr int kPluginList = 1260;
constexpr int kMoveUpButton = 1260;
constexpr int kDeleteButton = 1262;
constexpr int kMoveDownButton = 1263;
constexpr int kSearchList = 1284;
constexpr int kPluginPage = 1;
constexpr int kMapPage = 2;
// Start of the limit warning's text. The tests append a space and the limit, as in L" 500", and
// compare the whole message.
const wchar_t kTooMany[] = L"Too many lines; a list takes at most";

// Answers the text of each line from the top; an empty list box gives an empty vector.
std::vector<std::string> Lines(HWND list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
        // LB_GETTEXT takes no buffer size, so a line must fit in 1099 characters and its
        // terminator.
        char text[1100] = "";
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

// Answers the selected line numbers in ascending order. LB_GETSEL gives a positive value for a
// selected line, 0 for an unselected one and LB_ERR, which is negative, on failure; hence the test
// for more than 0.
std::vector<int> Selected(HWND list)
{
    std::vector<int> lines;
    for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i)
        if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
            lines.push_back(i);
    return lines;
}

// Makes `lines` the whole selection of a multiple-selection list box, then tells the page as a
// click would. An empty vector leaves nothing selected.
void Select(HWND page, int listId, const std::vector<int>& lines)
{
    HWND list = GetDlgItem(page, listId);
    // Index -1 applies to every line, so an earlier selection doesn't mix with the new one.
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    for (int i : lines)
        SendMessageA(list, LB_SETSEL, TRUE, i);
    // A list box sends no LBN_SELCHANGE for LB_SETSEL. Without this message the page would not
    // hear of the new selection and its buttons would keep their old state.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// A control that isn't on `page` also reads as disabled, because GetDlgItem then gives null; an
// expected false does not prove that the id exists.
bool Enabled(HWND page, int id)
{
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}

std::string CurrentDirectory()
{
    char directory[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, directory);
    return directory;
}

// Gives each test its own Application, ini file and program directory below a temporary folder.
// The application pointer, the configuration manager and the modal queue are shared by the
// process, so SetUp points them here and TearDown lets go of them before the members are
// destroyed.
class PathConfigTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The tab control's window class must be registered before a dialog that contains one can
        // be created.
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
        InitCommonControlsEx(&classes);
        getCfgMgr()->setIniFile(m_ini.c_str());
        m_app.m_directories = std::make_unique<AppDirectories>(m_program);
        m_app.m_pluginIni = std::make_unique<PluginIni>(m_program, "");
        SetApplication(&m_app);
        // The dialog opens on the page of the last confirmed run, which could otherwise come from
        // an earlier test.
        ResetPathConfigPage();
        // Drops questions recorded before this test; the tests below compare the exact number
        // asked.
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        // Must come before m_app is destroyed, or the process would keep a pointer to a dead
        // object.
        SetApplication(nullptr);
        getCfgMgr()->setIniFile(nullptr);
        Modal::ClearAnswers();
    }
    // Runs the dialog on `index` with `drive` on that page, then OK or
    // Cancel; `then` answers the questions asked on the way.
    void OnPage(int index, const std::function<void(HWND page)>& drive, bool ok = true,
                std::vector<ModalAnswer> then = {})
    {
        // The first answer drives the tabbed dialog itself: it switches to the page, runs `drive`
        // there and closes the frame, all while RunPathConfiguration is still waiting.
        ModalAnswer answer;
        answer.drive = [&](HWND frame) {
            TabbedDialog* tabs = TabbedDialog::Of(frame);
            HWND tab = tabs->TabControl();
            // TCM_SETCURSEL changes the tab without notifying the parent, so both notifications
            // are sent by hand in the order of a real click: SELCHANGING while the old tab is
            // current, SELCHANGE once the new one is.
            NMHDR header{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), static_cast<UINT>(TCN_SELCHANGING)};
            SendMessageA(frame, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
            SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
            header.code = static_cast<UINT>(TCN_SELCHANGE);
            SendMessageA(frame, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
            // Runs after the switch, when the page is the current one, and before OK, so that what
            // it changes in the controls is what gets written back.
            drive(tabs->PageWindow(index));
            SendMessageA(frame, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
        };
        // Answers are used in the order queued: the frame's first, then those for questions that
        // `drive` or OK brings up. All must be queued before the dialog runs, as the call below
        // returns only when it has closed.
        Modal::QueueAnswer(answer);
        for (const ModalAnswer& next : then)
            Modal::QueueAnswer(next);
        RunPathConfiguration(nullptr);
        // An answer left over means that an expected question was never asked.
        EXPECT_EQ(0u, Modal::PendingAnswers());
        // Keeps a leftover answer from reaching the next run, since one test may call OnPage
        // several times.
        Modal::ClearAnswers();
    }

    // Declared first because the two paths below are built from it; members are destroyed in
    // reverse order, so the folder also outlives m_app.
    lumotest::TempDir m_dir;
    std::string m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
    // Ends in a backslash, since file names are appended to it directly, as in m_program +
    // "plugin.ini".
    std::string m_program = lumotest::Narrow(m_dir.Path()) + "\\";
    Application m_app{GetModuleHandleA(nullptr), "", SW_HIDE};
};

TEST_F(PathConfigTest, TheDirectoryPageSkipsThreeIdsAndAppliesOnlyNonEmptyPaths)
{
    m_app.m_directories->SetAppDir(APP_SCENE_DIR, "C:\\scenes");
    std::vector<std::string> lines;
    OnPage(0, [&](HWND page) {
        HWND list = GetDlgItem(page, kDirectoryList);
        lines = Lines(list);
        EXPECT_FALSE(Enabled(page, kModifyButton));
        // A line whose path was emptied changes nothing; another is taken.
        SendMessageA(list, LB_DELETESTRING, 1, 0);
        // A line is the key name, a tab and the path. Nothing follows the tab here, so OK must
        // leave C:\scenes as it was.
        const std::string scene = std::string(AppDirectories::KeyName(APP_SCENE_DIR)) + "\t";
        SendMessageA(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(scene.c_str()));
        const std::string fonts = std::string(AppDirectories::KeyName(APP_FONT_DIR)) + "\tC:\\fonts";
        SendMessageA(list, LB_DELETESTRING, 0, 0);
        SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(fonts.c_str()));
    });
    ASSERT_EQ(14u, lines.size());
    // A line of a hidden id would begin with its key name, so find would answer 0. The lines were
    // read before the edits above.
    for (int hidden : {6, 7, 11})
        for (const std::string& line : lines)
            EXPECT_NE(0u, line.find(AppDirectories::KeyName(hidden))) << line;
    EXPECT_STREQ("C:\\scenes", m_app.m_directories->GetAppDir(APP_SCENE_DIR));
    EXPECT_STREQ("C:\\fonts", m_app.m_directories->GetAppDir(APP_FONT_DIR));
}

// Every page fills the tab control's display area, above OK and Cancel,
// whichever template it comes from (the search-path pages' is a modal
// dialog's): a click in the middle of OK or Cancel reaches the button.
TEST_F(PathConfigTest, EveryPageFillsTheTabsAreaAndLeavesOkAndCancelFree)
{
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        OnPage(index, [&](HWND page) {
            HWND frame = GetParent(page);
            TabbedDialog* tabs = TabbedDialog::Of(frame);
            RECT display;
            GetWindowRect(tabs->TabControl(), &display);
            // A RECT is mapped as its two corner points, from the screen to the frame's client
            // area, so that both rectangles are compared in the same coordinates.
            MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&display), 2);
            // With FALSE the message turns the tab control's window rectangle into the area left
            // for a page, inside the borders and below the tabs.
            SendMessageA(tabs->TabControl(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
            RECT own;
            GetWindowRect(page, &own);
            MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&own), 2);
            EXPECT_TRUE(EqualRect(&display, &own))
                << own.left << "," << own.top << " " << own.right << "," << own.bottom;
            for (int id : {IDOK, IDCANCEL}) {
                HWND button = GetDlgItem(frame, id);
                RECT at;
                GetWindowRect(button, &at);
                POINT middle = {(at.left + at.right) / 2, (at.top + at.bottom) / 2};
                ScreenToClient(frame, &middle);
                // Finds the frame's topmost visible child at the point. A visible page lying over
                // the button could be found in its place; hidden pages are skipped.
                EXPECT_EQ(button, ChildWindowFromPointEx(frame, middle, CWP_SKIPINVISIBLE)) << id;
                EXPECT_LE(own.bottom, middle.y) << id;
            }
        });
    }
}

// The buttons follow the selection; moving keeps adjacent lines in order.
TEST_F(PathConfigTest, TheSearchPageButtonsFollowTheSelectionAndMovesKeepTheOrder)
{
    for (const char* path : {"C:\\a", "C:\\b", "C:\\c", "C:\\d"})
        m_app.m_directories->AddSearchPath(path, 0, kMapPathList);
    // Modify needs exactly one selected line and Delete at least one. Up also needs the first line
    // unselected, and Down the last: with {0, 3} of four lines Delete is on, but neither move is.
    const struct {
        std::vector<int> selected;
        bool modify, remove, up, down;
    } cases[] = {
        {{}, false, false, false, false},  {{0}, true, true, false, true},      {{3}, true, true, true, false},
        {{1, 2}, false, true, true, true}, {{0, 3}, false, true, false, false},
    };
    std::vector<std::string> moved;
    OnPage(kMapPage, [&](HWND page) {
        for (const auto& c : cases) {
            Select(page, kSearchList, c.selected);
            EXPECT_EQ(c.modify, Enabled(page, kModifyButton)) << c.selected.size();
            EXPECT_EQ(c.remove, Enabled(page, kDeleteButton)) << c.selected.size();
            EXPECT_EQ(c.up, Enabled(page, kMoveUpButton)) << c.selected.size();
            EXPECT_EQ(c.down, Enabled(page, kMoveDownButton)) << c.selected.size();
        }
        Select(page, kSearchList, {1, 2});
        SendMessageA(page, WM_COMMAND, kMoveDownButton, 0);
        EXPECT_EQ((std::vector<int>{2, 3}), Selected(GetDlgItem(page, kSearchList)));
        SendMessageA(page, WM_COMMAND, kMoveUpButton, 0);
        SendMessageA(page, WM_COMMAND, kMoveUpButton, 0);
        EXPECT_EQ((std::vector<int>{0, 1}), Selected(GetDlgItem(page, kSearchList)));
        EXPECT_FALSE(Enabled(page, kMoveUpButton));
        moved = Lines(GetDlgItem(page, kSearchList));
    });
    EXPECT_EQ((std::vector<std::string>{"C:\\b", "C:\\c", "C:\\a", "C:\\d"}), moved);
    ASSERT_EQ(4, m_app.m_directories->GetPathCount(kMapPathList));
    EXPECT_STREQ("C:\\b", m_app.m_directories->GetPathAt(0, kMapPathList));
    // The file numbers its keys from 1, so the path at index 0 is Dir1.
    EXPECT_EQ("Dir1=C:\\b\n", runtest::ConfigParserValues(lumotest::Widen(m_ini), "BitmapDirs", "Dir1"));
}

// Subdirectories come by full path, depth first, each selected; the
// process directory stays; the limit stops the adding with one warning.
TEST_F(PathConfigTest, AddingWithSubdirectoriesAddsEachBelowWithoutMovingTheProcess)
{
    const std::string root = lumotest::Narrow(m_dir.Path()) + "\\tree";
    // CreateDirectoryA makes only the last folder of a path, so each parent comes before its
    // children; the empty entry makes the root itself.
    for (const char* sub : {"", "\\a", "\\a\\x", "\\b"})
        CreateDirectoryA((root + sub).c_str(), nullptr);
    const std::string before = CurrentDirectory();
    std::vector<std::string> lines;
    std::vector<int> selected;
    bool stoppedAtLimit = false;
    // The run ends with Cancel, so these lines are not written back. The one extra answer is for
    // the warning that the second AddDirToList call brings up.
    OnPage(kPluginPage,
           [&](HWND page) {
               HWND list = GetDlgItem(page, kPluginList);
               SendMessageA(list, LB_RESETCONTENT, 0, 0);
               int count = 0;
               // At -1 each line is appended, which gives the order checked below.
               int insertAt = -1;
               bool stop = false;
               EXPECT_LT(0, AddDirToList(page, kPluginList, count, insertAt, "Tree", root.c_str(), true, stop, 1024));
               EXPECT_FALSE(stop);
               EXPECT_EQ(4, count);
               lines = Lines(list);
               selected = Selected(list);
               // The limit is held against `count`, not against the lines in the box. Starting
               // again from 0 with four lines already there, the second call adds two and stops at
               // its limit of 2.
               count = 0;
               AddDirToList(page, kPluginList, count, insertAt, nullptr, root.c_str(), true, stop, 2);
               stoppedAtLimit = stop && count == 2;
           },
           false, {ModalAnswer{}});
    ASSERT_EQ(4u, lines.size());
    // The description is repeated before every subdirectory, not just before the root.
    EXPECT_EQ("Tree\t" + root, lines[0]);
    EXPECT_EQ("Tree\t" + root + "\\a", lines[1]);
    EXPECT_EQ("Tree\t" + root + "\\a\\x", lines[2]);
    EXPECT_EQ("Tree\t" + root + "\\b", lines[3]);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), selected);
    EXPECT_EQ(before, CurrentDirectory());
    EXPECT_TRUE(stoppedAtLimit);
    // The transcript holds the tabbed dialog first and the warning second, so the message is at
    // index 1.
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(std::wstring(kTooMany) + L" 2", asked[1].text);
}

// The search lists stop at what the ini file keeps: 500.
TEST_F(PathConfigTest, TheSearchPagesStopAtTheLinesTheIniFileKeeps)
{
    bool stopped = false;
    int count = 0;
    OnPage(kMapPage,
           [&](HWND page) {
               int insertAt = -1;
               bool stop = false;
               // Offers one path more than the limit: indexes 0 to 499 fill the 500 lines, and
               // index 500 would be the 501st. The loop also ends as soon as `stop` is set, so
               // only one warning is asked.
               for (int i = 0; i < kSearchPathLines + 1 && !stop; ++i) {
                   const std::string path = "C:\\maps\\" + std::to_string(i);
                   AddDirToList(page, kSearchList, count, insertAt, nullptr, path.c_str(), false, stop,
                                kSearchPathLines);
               }
               stopped = stop;
           },
           true, {ModalAnswer{}});
    EXPECT_TRUE(stopped);
    EXPECT_EQ(kSearchPathLines, count);
    // The run ended with OK, so the 500 lines have reached the application's own list, not only
    // the list box.
    EXPECT_EQ(kSearchPathLines, m_app.m_directories->GetPathCount(kMapPathList));
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(std::wstring(kTooMany) + L" 500", asked[1].text);
}

// A drive root's subfolders are joined with one separator.
TEST_F(PathConfigTest, TheSubfoldersOfADriveRootTakeOneSeparator)
{
    std::vector<std::string> lines;
    OnPage(kPluginPage,
           [&](HWND page) {
               HWND list = GetDlgItem(page, kPluginList);
               SendMessageA(list, LB_RESETCONTENT, 0, 0);
               int count = 0;
               int insertAt = -1;
               bool stop = false;
               // A limit of 3 ends the walk of the real drive after the root and two folders. The
               // warning this causes takes the queued answer.
               AddDirToList(page, kPluginList, count, insertAt, nullptr, "C:\\", true, stop, 3);
               lines = Lines(list);
           },
           false, {ModalAnswer{}});
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("C:\\", lines[0]);
    // The root already ends in a backslash; adding another before the folder name would show up as
    // two in a row.
    for (const std::string& line : lines)
        EXPECT_EQ(std::string::npos, line.find("\\\\")) << line;
    Modal::TakeTranscript();
}

// Shortened from the left, a path never grows past the caller's buffer,
// even where "..." is narrower than the characters it stands for.
TEST(DirectoryChooserText, AShortenedPathStaysInsideItsBuffer)
{
    HWND window =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 20, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(window);
    const std::string path = "WWWWWWWW\\folder";
    HDC dc = GetDC(window);
    // A window that was never given a font answers null to WM_GETFONT. SelectObject then changes
    // nothing and the text is measured in the device context's default font.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, path.c_str(), static_cast<int>(path.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    // One pixel narrower than the text, so the path only just fails to fit and as little as
    // possible has to be cut.
    RECT frame = {0, 0, size.cx - 1, 20};
    AdjustWindowRectEx(&frame, WS_POPUP, FALSE, 0);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    // The path has 15 characters, so its terminator is at index 15 and the guard characters are at
    // 16 and 17. Replacing a single W by "..." would make 17 characters with the terminator at 17,
    // overwriting both guards.
    std::vector<char> buffer(path.size() + 3, '#');
    std::copy(path.begin(), path.end(), buffer.begin());
    buffer[path.size()] = '\0';
    FitTextWidth(window, buffer.data(), 0, true);
    EXPECT_EQ('#', buffer[path.size() + 1]);
    EXPECT_EQ('#', buffer[path.size() + 2]);
    // Shows that the path really was shortened, and from the left; the guards would also survive
    // if nothing had been done.
    EXPECT_EQ(0, std::strncmp(buffer.data(), "...", 3)) << buffer.data();
    DestroyWindow(window);
}

// An edited description is the plug-in directory's new name in the file,
// read back by python's configparser.
TEST_F(PathConfigTest, ThePluginPageWritesTheEditedDescriptionIntoThePluginIni)
{
    // The path is given with a closing backslash, listed without it, and written to the file with
    // it again.
    m_app.m_pluginIni->AddPluginDir("Old Name", "C:\\plugs\\");
    bool deleteWithAll = true;
    ModalAnswer renamed;
    renamed.result = 1;
    OnPage(kPluginPage, [&](HWND page) {
        HWND list = GetDlgItem(page, kPluginList);
        EXPECT_EQ((std::vector<std::string>{"Old Name\tC:\\plugs"}), Lines(list));
        Select(page, kPluginList, {0});
        // The list has a single line, so selecting it selects them all, and Delete must then be
        // off. The variable starts as true so that the check fails if the page is never driven.
        deleteWithAll = Enabled(page, kDeleteButton);
        // Replaces the line's text directly, standing in for an edit; OK then has to work from
        // what the list box holds.
        SendMessageA(list, LB_DELETESTRING, 0, 0);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Renamed\tC:\\plugs"));
    });
    EXPECT_FALSE(deleteWithAll) << "every line selected";
    EXPECT_EQ("Renamed=C:\\plugs\\\n",
              runtest::ConfigParserValues(lumotest::Widen(m_program + "plugin.ini"), "Directories", "Renamed"));
}

// ---- the chooser ----

class DirectoryChooserTest : public ::testing::Test {
  protected:
    void SetUp() override { Modal::TakeTranscript(); }
    void TearDown() override
    {
        // Runs before m_dir is destroyed: Windows does not remove a folder that is still a
        // process's current directory.
        SetCurrentDirectoryA(m_before.c_str());
        Modal::ClearAnswers();
    }
    lumotest::TempDir m_dir;
    std::string m_before = CurrentDirectory();
};

// Typing a folder and pressing Enter in the real dialog ends with it.
TEST_F(DirectoryChooserTest, AFolderTypedAndEnteredIsTheChoice)
{
    const std::string target = lumotest::Narrow(m_dir.Path()) + "\\typed";
    CreateDirectoryA(target.c_str(), nullptr);
    ModalAnswer typing;
    typing.drive = [&](HWND dialog) {
        HWND field = nullptr;
        // EnumChildWindows also visits nested windows, so an edit field inside a combo box is
        // found. Both ids are accepted, and returning FALSE ends the search at the first match.
        EnumChildWindows(
            dialog,
            [](HWND child, LPARAM found) CALLBACK -> BOOL {
                char name[16] = "";
                GetClassNameA(child, name, sizeof name);
                const int id = GetDlgCtrlID(child);
                if (lstrcmpiA(name, "Edit") != 0 || (id != edt1 && id != cmb13))
                    return TRUE;
                *reinterpret_cast<HWND*>(found) = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&field));
        ASSERT_NE(nullptr, field);
        // The keys are posted, not sent, so the dialog's own message loop handles them in order
        // after this function returns. Selecting the whole text first makes the first character
        // replace what was there.
        PostMessageA(field, EM_SETSEL, 0, -1);
        // The cast to unsigned char keeps a character above 127 from being sign-extended into a
        // different WM_CHAR value.
        for (char c : target)
            PostMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 0);
        // Posted last, so OK is handled only after every character has arrived.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(typing);
    char directory[kChooserTextMax] = "C:\\";
    // Starts at a value other than the expected 0, so the check below proves that the call wrote
    // it.
    int check = 5;
    EXPECT_TRUE(ChooseDirectoryDialog(nullptr, "Choose", directory, nullptr, &check));
    EXPECT_EQ(0, _stricmp(target.c_str(), directory)) << directory;
    EXPECT_EQ(0, check);
}

// Typed before the dialog reports its first folder (characters sent as soon
// as the dialog is up), the folder is still the choice.
TEST_F(DirectoryChooserTest, AFirstFolderReportAfterTypingKeepsTheTypedFolder)
{
    const std::string target = lumotest::Narrow(m_dir.Path()) + "\\late";
    CreateDirectoryA(target.c_str(), nullptr);
    // Carries both windows out of one enumeration through its LPARAM, as the callback captures
    // nothing.
    struct Found {
        HWND field = nullptr;
        HWND hook = nullptr;
    };
    ModalAnswer typing;
    typing.drive = [&](HWND dialog) {
        Found found;
        EnumChildWindows(
            dialog,
            [](HWND child, LPARAM param) CALLBACK -> BOOL {
                Found& into = *reinterpret_cast<Found*>(param);
                char name[16] = "";
                GetClassNameA(child, name, sizeof name);
                const int id = GetDlgCtrlID(child);
                if (lstrcmpiA(name, "Edit") == 0 && (id == edt1 || id == cmb13) && !into.field)
                    into.field = child;
                // "#32770" is the system's window class for dialogs; this finds the first one
                // nested inside the file dialog.
                if (lstrcmpA(name, "#32770") == 0 && GetParent(child) != nullptr && !into.hook)
                    into.hook = child;
                // Goes on after a match, because the two windows can turn up in either order.
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        ASSERT_NE(nullptr, found.field);
        ASSERT_NE(nullptr, found.hook);
        // Sent rather than posted, so the text is in the field before the dialog's loop gets to
        // its waiting messages. Only OK is posted, and so takes its place behind what is already
        // queued.
        SendMessageA(found.field, EM_SETSEL, 0, -1);
        for (char c : target)
            SendMessageA(found.field, WM_CHAR, static_cast<unsigned char>(c), 0);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(typing);
    char directory[kChooserTextMax] = "C:\\";
    EXPECT_TRUE(ChooseDirectoryDialog(nullptr, "Choose", directory, nullptr, nullptr));
    EXPECT_EQ(0, _stricmp(target.c_str(), directory)) << directory;
}

TEST_F(DirectoryChooserTest, RefusedFoldersAskAgainNetworkPathsStayAndCancelEmpties)
{
    const std::string good = lumotest::Narrow(m_dir.Path());
    // An answer with a result and a text stands for a choice made in the dialog, so nothing has to
    // be typed here.
    ModalAnswer missing;
    missing.result = 1;
    missing.text = L"C:\\no\\such\\folder";
    ModalAnswer existing;
    existing.result = 1;
    existing.text = m_dir.Path();
    // A single call uses all three answers: the missing folder, OK on the warning, then the
    // existing folder. The transcript therefore has the warning at index 1, between two runs of
    // the chooser.
    Modal::QueueAnswer(missing);
    Modal::QueueAnswer(IDOK);
    Modal::QueueAnswer(existing);
    char directory[kChooserTextMax] = "C:\\";
    char description[kChooserTextMax] = "Label";
    EXPECT_TRUE(ChooseDirectoryDialog(nullptr, "Choose", directory, description, nullptr));
    EXPECT_EQ(good, directory);
    EXPECT_STREQ("Label", description);
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(3u, asked.size());
    EXPECT_EQ(L"That directory cannot be entered.  Choose another.", asked[1].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONWARNING), asked[1].style);

    ModalAnswer network;
    network.result = 1;
    // No warning is answered for this path, so it must be accepted as it stands, without being
    // entered.
    network.text = L"\\\\server\\share";
    Modal::QueueAnswer(network);
    lstrcpyA(directory, "\\\\server\\share");
    EXPECT_TRUE(ChooseDirectoryDialog(nullptr, "Choose", directory, nullptr, nullptr));
    EXPECT_STREQ("\\\\server\\share", directory);

    // A result of 0 is Cancel; the network path still in the buffer from the call before must be
    // cleared.
    Modal::QueueAnswer(0);
    EXPECT_FALSE(ChooseDirectoryDialog(nullptr, "Choose", directory, nullptr, nullptr));
    EXPECT_STREQ("", directory);
}

// The old-style form, by messages: one click opens a directory, and its OK
// takes the path the form shows.
TEST_F(DirectoryChooserTest, TheOldStyleFormTakesThePathItShows)
{
    HWND form = CreateDialogParamA(getResMgr()->getHInst(1), MAKEINTRESOURCEA(317), nullptr, ChooseDirOldStyleProc, 0);
    ASSERT_NE(nullptr, form);
    HWND list = GetDlgItem(form, 1121);
    // Sends the notification a click in the list would cause; the form is modeless, so no message
    // loop is running.
    SendMessageA(form, WM_COMMAND, MAKEWPARAM(1121, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    MSG message;
    bool posted = false;
    // Takes only the form's posted WM_COMMAND messages and removes them without dispatching, so
    // the form never acts on the posted 1286; the test checks just that it was posted.
    while (PeekMessageA(&message, form, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        posted = posted || LOWORD(message.wParam) == 1286;
    EXPECT_TRUE(posted);
    DestroyWindow(form);
}

} // namespace
} // namespace pathconfigtest
