/*
 * Runs the tabbed dialog for the program's paths: the directory table, the plug-in folders and two
 * search path lists. A page copies its table into a list box when it opens, its buttons change
 * only the lines of that box, and the apply message turns the lines back into the table. A line is
 * either a plain path or a name and a path with a tab between them, and SplitLine takes both
 * apart. Folders come from ChooseDirectoryDialog, and AddDirToList inserts them, with their
 * subfolders if asked. The search path page also runs as a dialog of its own, so it checks whether
 * its parent is a tabbed dialog.
 */
#include <app/paths/PathConfigDialog.h>

#include <app/Application.h>
#include <app/init/AppDirectories.h>
#include <app/init/PluginIni.h>
#include <app/paths/DirectoryChooser.h>
#include <app/resource.h>
#include <services/TabbedDialog.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/UIServices.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pathconfig {
namespace {

constexpr int kPathModule = 1;
constexpr int kFrameTemplate = 224;
// Between the tab control and the OK and Cancel buttons, in pixels.
constexpr int kButtonMargin = 6;
constexpr DWORD kFrameHelp = 7050;
constexpr int kHelpType = 1;
// The system uses the low four bits of a WM_SYSCOMMAND code itself, so the context help command
// can arrive as any of these sixteen values.
constexpr WPARAM kFirstContextHelpCode = 0xF180;
constexpr WPARAM kLastContextHelpCode = 0xF18F;

// The ids belong to several templates and have meaning only together with their page: 1260 is the
// list on the plug-in page and the move-up button on the search path page.
enum PathControl {
    kDirectoryList = 1104,
    kModifyButton = 1259,
    kPluginList = 1260,
    kMoveUpButton = 1260,
    kAddButton = 1261,
    kDeleteButton = 1262,
    kMoveDownButton = 1263,
    kSearchList = 1284,
};

constexpr int kChooseTitleString = 20303;
constexpr int kPluginDescriptionString = 20524;
constexpr int kMapPathTitleString = 20525;
constexpr int kXrefPathTitleString = 31141;
constexpr int kXrefCaptionString = 31140;
constexpr int kTooManyLinesString = 60038;
// The directory table's ids the page leaves out.
constexpr int kHiddenDirectories[] = {6, 7, 11};
constexpr int kDirectoryTabStop = 50;
// Room for a description, a tab, a path and the closing null: 2 * 512 + 2 = 1026 characters.
constexpr int kMaxLine = 2 * kChooserTextMax + 2;

// The page the dialog opens on next. It takes over s_confirmedPage only after OK, so a cancelled
// dialog doesn't change it.
int s_lastPage = 0;
int s_confirmedPage = 0;

const char* PathString(int id)
{
    return getResMgr()->getString(id, kPathModule);
}

// Null while there is no application object or no directory table, so callers have to check the
// result.
AppDirectories* Directories()
{
    Application* app = GetApplication();
    return app ? app->m_directories.get() : nullptr;
}

PluginIni* Plugins()
{
    Application* app = GetApplication();
    return app ? app->m_pluginIni.get() : nullptr;
}

// Gives an empty string, never null, when the directory isn't known, so the result can be copied
// without a check.
std::string ProgramDirectory()
{
    AppDirectories* directories = Directories();
    const char* program = directories ? directories->GetAppDir(APP_PROGRAM_DIR) : nullptr;
    return program ? program : "";
}

// ---- list boxes ----

HWND List(HWND page, int id)
{
    return GetDlgItem(page, id);
}

int LineCount(HWND list)
{
    return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
}

std::string Line(HWND list, int index)
{
    // The length leaves out the closing null, which LB_GETTEXT writes as well: hence one character
    // more in the buffer, cut off again afterwards. An index outside the list gives an empty
    // string.
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return "";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

// The parts of a line before and after its tab; without one, all of it is
// the second part.
void SplitLine(const std::string& line, std::string& first, std::string& second)
{
    // Only the first tab divides: "Name\tC:\Work" gives "Name" and "C:\Work", while a plain
    // "C:\Work" gives an empty first part.
    const size_t tab = line.find('\t');
    first = tab == std::string::npos ? "" : line.substr(0, tab);
    second = tab == std::string::npos ? line : line.substr(tab + 1);
}

bool IsMultiple(HWND list)
{
    return (GetWindowLongA(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
}

// A list box accepts just one of the two messages, depending on its selection style. LB_SETSEL
// takes the flag first and the index second, the other way round from LB_SETCURSEL.
void SelectLine(HWND list, int index)
{
    if (IsMultiple(list))
        SendMessageA(list, LB_SETSEL, TRUE, index);
    else
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Works for lists with multiple selection; for another list the message fails and the result is
// empty. Callers take front() and back() as the lowest and highest line, which holds because of
// the sort.
std::vector<int> SelectedLines(HWND list)
{
    std::vector<int> lines(kPluginPathLines);
    const LRESULT n = SendMessageA(list, LB_GETSELITEMS, lines.size(), reinterpret_cast<LPARAM>(lines.data()));
    lines.resize(n > 0 ? static_cast<size_t>(n) : 0);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// FitTextWidth wants a buffer it may write to, so the line is copied, though nothing is written
// back with shortening off.
int LineWidth(HWND list, const std::string& text)
{
    char buffer[kMaxLine] = "";
    lstrcpynA(buffer, text.c_str(), sizeof buffer);
    return FitTextWidth(list, buffer, 0, false);
}

// Only ever widens, which is enough after an insertion because the other lines are still there.
// After a deletion ResetExtent has to measure them all again.
void WidenExtent(HWND list, int width)
{
    if (width > static_cast<int>(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0)))
        SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
}

// An empty list gets an extent of zero.
void ResetExtent(HWND list)
{
    int widest = 0;
    for (int i = 0; i < LineCount(list); ++i)
        widest = std::max(widest, LineWidth(list, Line(list, i)));
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
}

// A list box has no message that changes a line's text, so the line is deleted and inserted again.
// That loses its selection, which is set anew for the buttons and the next edit.
void ReplaceLine(HWND list, int index, const std::string& text)
{
    SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    const LRESULT at =
        SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    if (at >= 0)
        SelectLine(list, static_cast<int>(at));
    WidenExtent(list, LineWidth(list, text));
}

void DeleteSelected(HWND list)
{
    std::vector<int> lines = SelectedLines(list);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(*it), 0);
    ResetExtent(list);
}

// The result is a temporary. Callers pass its c_str() directly in a call, where it lives until
// that call returns; a stored pointer would dangle.
std::string ChooseTitle(const char* second)
{
    return std::string(PathString(kChooseTitleString)) + " " + second;
}

// ---- the directory table ----

void FillDirectories(HWND page)
{
    HWND list = List(page, kDirectoryList);
    int tab = kDirectoryTabStop;
    SendMessageA(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
    AppDirectories* directories = Directories();
    // Without a directory table the loop doesn't run and the list stays empty.
    for (int id = 0; directories && id < kAppDirCount; ++id) {
        if (std::find(std::begin(kHiddenDirectories), std::end(kHiddenDirectories), id) != std::end(kHiddenDirectories))
            continue;
        const char* path = directories->GetAppDir(id);
        const std::string line = std::string(AppDirectories::KeyName(id)) + "\t" + (path ? path : "");
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    // Nothing is selected yet; the first selection change enables the button.
    EnableWindow(GetDlgItem(page, kModifyButton), FALSE);
}

void ModifyDirectory(HWND page)
{
    HWND list = List(page, kDirectoryList);
    const int index = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL answers -1 when no line is selected.
    if (index < 0)
        return;
    std::string key, path;
    SplitLine(Line(list, index), key, path);
    char directory[kChooserTextMax] = "";
    lstrcpynA(directory, path.c_str(), sizeof directory);
    if (!ChooseDirectoryDialog(page, ChooseTitle(key.c_str()).c_str(), directory, nullptr, nullptr))
        return;
    // The key is put back in front unchanged, since ApplyDirectories finds the table entry by it.
    ReplaceLine(list, index, key + "\t" + directory);
}

void ApplyDirectories(HWND page)
{
    AppDirectories* directories = Directories();
    HWND list = List(page, kDirectoryList);
    for (int i = 0; directories && i < LineCount(list); ++i) {
        std::string key, path;
        SplitLine(Line(list, i), key, path);
        for (int id = 0; id < kAppDirCount; ++id) {
            if (key == AppDirectories::KeyName(id)) {
                // An empty path is skipped, so the table keeps the directory it had.
                if (!path.empty())
                    directories->SetAppDir(id, path.c_str());
                break;
            }
        }
    }
}

INT_PTR CALLBACK GeneralPathsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        FillDirectories(page);
        return TRUE;
    case kTabbedPageShown:
        return TRUE;
    case kTabbedPageApply:
    // Closing writes the lines back just as applying does; the page has no way of its own to
    // discard them.
    case WM_CLOSE:
        ApplyDirectories(page);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kDirectoryList && HIWORD(wParam) == LBN_SELCHANGE) {
            // This list loses no lines, so once something is selected the button can stay enabled.
            EnableWindow(GetDlgItem(page, kModifyButton), TRUE);
            return TRUE;
        }
        if (LOWORD(wParam) == kModifyButton || (LOWORD(wParam) == kDirectoryList && HIWORD(wParam) == LBN_DBLCLK)) {
            ModifyDirectory(page);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// ---- the plug-in directories ----

void UpdatePluginButtons(HWND page)
{
    HWND list = List(page, kPluginList);
    const int selected = static_cast<int>(SelectedLines(list).size());
    EnableWindow(GetDlgItem(page, kModifyButton), selected == 1);
    // At least one plug-in folder has to remain: with three lines, two selected may be deleted,
    // but with all three the button is off.
    EnableWindow(GetDlgItem(page, kDeleteButton), selected >= 1 && selected < LineCount(list));
}

void FillPlugins(HWND page)
{
    HWND list = List(page, kPluginList);
    if (PluginIni* plugins = Plugins()) {
        for (int i = 0; i < plugins->GetPluginDirCount(); ++i) {
            std::string path = plugins->GetPluginDirPath(i);
            // The closing separator is dropped for the list: "C:\Work\" shows as "C:\Work".
            if (!path.empty() && path.back() == '\\')
                path.pop_back();
            const std::string line = std::string(plugins->GetPluginDirName(i)) + "\t" + path;
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
    }
    ResetExtent(list);
    UpdatePluginButtons(page);
}

// The new line goes in front of the first selected one. -1 makes LB_INSERTSTRING append, and
// AddDirToList keeps it at that value.
int FirstSelectedOrAppend(HWND list)
{
    const std::vector<int> lines = SelectedLines(list);
    return lines.empty() ? -1 : lines.front();
}

void AddPluginDirectory(HWND page)
{
    char directory[kChooserTextMax] = "";
    char description[kChooserTextMax] = "";
    lstrcpynA(directory, ProgramDirectory().c_str(), sizeof directory);
    lstrcpynA(description, PathString(kPluginDescriptionString), sizeof description);
    int subdirectories = 0;
    if (!ChooseDirectoryDialog(page, ChooseTitle(PathString(kPluginDescriptionString)).c_str(), directory, description,
                               &subdirectories))
        return;
    HWND list = List(page, kPluginList);
    // Has to be read before the selection is cleared on the next line, or new folders would go to
    // the end each time.
    int insertAt = FirstSelectedOrAppend(list);
    // The index -1 addresses all lines. AddDirToList then selects what it inserts, so afterwards
    // the selection is exactly the new folders.
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    int count = LineCount(list);
    bool stop = false;
    // The count, the position and the stop flag are passed by reference, as the call goes down
    // into subfolders and all levels share them.
    WidenExtent(list, AddDirToList(page, kPluginList, count, insertAt, description, directory, subdirectories != 0,
                                   stop, kPluginPathLines));
    UpdatePluginButtons(page);
}

// Serves the plug-in page and the search path page. A double click gets here without regard to the
// buttons, so the single selection is checked again. Without a description the line is rewritten
// as the bare path.
void ModifyListLine(HWND page, int listId, const char* title, bool withDescription)
{
    HWND list = List(page, listId);
    const std::vector<int> lines = SelectedLines(list);
    if (lines.size() != 1)
        return;
    std::string first, path;
    SplitLine(Line(list, lines.front()), first, path);
    char directory[kChooserTextMax] = "";
    char description[kChooserTextMax] = "";
    lstrcpynA(directory, path.c_str(), sizeof directory);
    lstrcpynA(description, first.c_str(), sizeof description);
    if (!ChooseDirectoryDialog(page, title, directory, withDescription ? description : nullptr, nullptr))
        return;
    ReplaceLine(list, lines.front(), withDescription ? std::string(description) + "\t" + directory : directory);
}

void ApplyPlugins(HWND page)
{
    PluginIni* plugins = Plugins();
    if (!plugins)
        return;
    HWND list = List(page, kPluginList);
    // The table is emptied and built again from the list, so that deletions, changes and the order
    // all carry over without comparing old and new.
    plugins->DeletePluginDirs(0, plugins->GetPluginDirCount());
    for (int i = 0; i < LineCount(list); ++i) {
        std::string name, path;
        SplitLine(Line(list, i), name, path);
        plugins->AddPluginDir(name.c_str(), path.c_str());
    }
    // Written once, after the last folder has been added, so the file never receives a half-filled
    // table from here.
    plugins->WritePluginIni();
}

INT_PTR CALLBACK PluginPathsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        FillPlugins(page);
        return TRUE;
    case kTabbedPageShown:
        return TRUE;
    case kTabbedPageApply:
    case WM_CLOSE:
        ApplyPlugins(page);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kPluginList:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                UpdatePluginButtons(page);
            else if (HIWORD(wParam) == LBN_DBLCLK)
                ModifyListLine(page, kPluginList, ChooseTitle(PathString(kPluginDescriptionString)).c_str(), true);
            return TRUE;
        case kAddButton:
            AddPluginDirectory(page);
            return TRUE;
        case kDeleteButton:
            DeleteSelected(List(page, kPluginList));
            // Deleting the selected lines leaves nothing selected, so neither button has a line to
            // work on.
            EnableWindow(GetDlgItem(page, kModifyButton), FALSE);
            EnableWindow(GetDlgItem(page, kDeleteButton), FALSE);
            return TRUE;
        case kModifyButton:
            ModifyListLine(page, kPluginList, ChooseTitle(PathString(kPluginDescriptionString)).c_str(), true);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// ---- the search paths ----

const char* SearchTitle(int list)
{
    // Any list number other than kMapPathList gets the second title.
    return PathString(list == kMapPathList ? kMapPathTitleString : kXrefPathTitleString);
}

void UpdateSearchButtons(HWND page)
{
    HWND list = List(page, kSearchList);
    const std::vector<int> lines = SelectedLines(list);
    EnableWindow(GetDlgItem(page, kModifyButton), lines.size() == 1);
    EnableWindow(GetDlgItem(page, kDeleteButton), !lines.empty());
    EnableWindow(GetDlgItem(page, kMoveUpButton), !lines.empty() && lines.front() != 0);
    EnableWindow(GetDlgItem(page, kMoveDownButton), !lines.empty() && lines.back() != LineCount(list) - 1);
}

// Run inside the tabbed dialog, the template's own window becomes a child
// page without its caption and buttons; run alone, it keeps them.
void FitIntoTabs(HWND page)
{
    HWND parent = GetParent(page);
    // No parent, or one that isn't a tabbed dialog, means that the page runs alone.
    if (!parent || !TabbedDialog::Of(parent))
        return;
    LONG style = GetWindowLongA(page, GWL_STYLE);
    style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME);
    // The style is changed before SetParent, which doesn't turn a popup into a child window by
    // itself.
    SetWindowLongA(page, GWL_STYLE, style | WS_CHILD | DS_CONTROL);
    SetWindowLongA(page, GWL_EXSTYLE, GetWindowLongA(page, GWL_EXSTYLE) & ~WS_EX_DLGMODALFRAME);
    SetParent(page, parent);
    // Moves and sizes nothing; a changed frame style takes effect only once SetWindowPos is told
    // that the frame has changed.
    SetWindowPos(page, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The frame has an OK and a Cancel of its own; the template's pair is for running alone.
    ShowWindow(GetDlgItem(page, IDOK), SW_HIDE);
    ShowWindow(GetDlgItem(page, IDCANCEL), SW_HIDE);
}

void FillSearchPaths(HWND page, int listNumber)
{
    // Both lists share template 260, so the caption for this one has to be set at run time.
    if (listNumber == kXrefPathList)
        SetWindowTextA(page, PathString(kXrefCaptionString));
    FitIntoTabs(page);
    HWND list = List(page, kSearchList);
    if (AppDirectories* directories = Directories()) {
        for (int i = 0; i < directories->GetPathCount(listNumber); ++i)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(directories->GetPathAt(i, listNumber)));
    }
    ResetExtent(list);
    UpdateSearchButtons(page);
}

void MoveSelected(HWND page, bool up)
{
    HWND list = List(page, kSearchList);
    std::vector<int> lines = SelectedLines(list);
    // A block moves without its lines overtaking one another only if the line nearest the target
    // goes first. Moving B and C of A B C D up takes B first, giving B A C D, then C, giving B C A
    // D. Moving down therefore starts at the bottom.
    if (!up)
        std::reverse(lines.begin(), lines.end());
    for (int index : lines) {
        const int to = up ? index - 1 : index + 1;
        // A line already at the edge stays where it is.
        if (to < 0 || to >= LineCount(list))
            continue;
        const std::string text = Line(list, index);
        SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
        SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(to), reinterpret_cast<LPARAM>(text.c_str()));
        // Deleting the line dropped its selection; setting it again lets the user press the button
        // several times in a row.
        SelectLine(list, to);
    }
    UpdateSearchButtons(page);
}

void AddSearchDirectory(HWND page, int listNumber)
{
    char directory[kChooserTextMax] = "";
    lstrcpynA(directory, ProgramDirectory().c_str(), sizeof directory);
    int subdirectories = 0;
    // A null description leaves that field out of the chooser and makes the inserted lines plain
    // paths.
    if (!ChooseDirectoryDialog(page, SearchTitle(listNumber), directory, nullptr, &subdirectories))
        return;
    HWND list = List(page, kSearchList);
    int insertAt = FirstSelectedOrAppend(list);
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    int count = LineCount(list);
    bool stop = false;
    WidenExtent(list, AddDirToList(page, kSearchList, count, insertAt, nullptr, directory, subdirectories != 0, stop,
                                   kSearchPathLines));
    UpdateSearchButtons(page);
}

void ApplySearchPaths(HWND page, int listNumber)
{
    AppDirectories* directories = Directories();
    if (!directories)
        return;
    HWND list = List(page, kSearchList);
    // Ends only because each call takes at least one path off this list's count.
    while (directories->GetPathCount(listNumber) > 0)
        directories->DeleteSearchPath(0, 0, listNumber);
    // Added in list order, so what the move buttons arranged is the order that gets stored.
    for (int i = 0; i < LineCount(list); ++i)
        directories->AddSearchPath(Line(list, i).c_str(), 0, listNumber);
    directories->WriteSearchPaths(listNumber);
}

// The common procedure behind both search path pages. It handles being a tab page as well as a
// dialog of its own: centring and ending the dialog on WM_CLOSE happen only when it runs alone,
// since a page is closed by its frame.
INT_PTR SearchPathsPage(HWND page, UINT msg, WPARAM wParam, int listNumber)
{
    switch (msg) {
    case WM_INITDIALOG:
        FillSearchPaths(page, listNumber);
        if (!TabbedDialog::Of(GetParent(page)))
            CenterWindow(page, GetParent(page));
        return TRUE;
    case kTabbedPageShown:
        return TRUE;
    case kTabbedPageApply:
        ApplySearchPaths(page, listNumber);
        return TRUE;
    case WM_CLOSE:
        ApplySearchPaths(page, listNumber);
        if (!TabbedDialog::Of(GetParent(page)))
            EndDialog(page, 1);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kSearchList:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                UpdateSearchButtons(page);
            else if (HIWORD(wParam) == LBN_DBLCLK)
                ModifyListLine(page, kSearchList, SearchTitle(listNumber), false);
            return TRUE;
        case kMoveUpButton:
            MoveSelected(page, true);
            return TRUE;
        case kMoveDownButton:
            MoveSelected(page, false);
            return TRUE;
        case kAddButton:
            AddSearchDirectory(page, listNumber);
            return TRUE;
        case kDeleteButton:
            DeleteSelected(List(page, kSearchList));
            // Nothing is selected after the deletion, and all four commands need a selection.
            for (int id : {kModifyButton, kDeleteButton, kMoveUpButton, kMoveDownButton})
                EnableWindow(GetDlgItem(page, id), FALSE);
            return TRUE;
        case kModifyButton:
            ModifyListLine(page, kSearchList, SearchTitle(listNumber), false);
            return TRUE;
        case IDOK:
            // The paths are read from the list box, so they are stored before the dialog is ended.
            ApplySearchPaths(page, listNumber);
            EndDialog(page, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(page, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// A page row holds a procedure but no list number, so each list needs a procedure that supplies
// its own.
INT_PTR CALLBACK MapPathsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM)
{
    return SearchPathsPage(page, msg, wParam, kMapPathList);
}

INT_PTR CALLBACK XrefPathsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM)
{
    return SearchPathsPage(page, msg, wParam, kXrefPathList);
}

// ---- the frame ----

INT_PTR CALLBACK PathConfigDialogProc(HWND frame, UINT msg, WPARAM wParam, LPARAM)
{
    // Messages that arrive while no tabbed dialog is known for the frame are left to the default
    // handling.
    TabbedDialog* tabs = TabbedDialog::Of(frame);
    if (!tabs)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        // The search-path pages come from a modal template: without their
        // caption they would reach over OK and Cancel at their old size.
        tabs->LeaveRoomForButtons(kButtonMargin);
        tabs->SizePagesToDisplayArea();
        CenterWindow(frame, GetWindow(frame, GW_OWNER));
        SetWindowContextHelpId(frame, kFrameHelp);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            if (HWND page = tabs->PageWindow(tabs->CurrentPage()))
                SendMessageA(page, kTabbedPageHidden, 0, 0);
            tabs->ApplyPages();
            // Noted here while the frame still knows its page; RunPathConfiguration takes it over
            // once the dialog has returned IDOK.
            s_confirmedPage = tabs->CurrentPage();
            EndDialog(frame, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            // The result 0 differs from IDOK, so RunPathConfiguration keeps the page remembered
            // before.
            EndDialog(frame, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(frame, 0);
        return TRUE;
    case WM_SYSCOMMAND:
        if (wParam < kFirstContextHelpCode || wParam > kLastContextHelpCode)
            return FALSE;
        getHelpSys()->help(kHelpType, kFrameHelp);
        return TRUE;
    case WM_HELP:
        getHelpSys()->help(kHelpType, kFrameHelp);
        return TRUE;
    default:
        return FALSE;
    }
}

// One tab of the dialog. The title is a string id and the template a dialog id, both looked up in
// resource module 1.
struct PathPageRow {
    int title;
    int dialogTemplate;
    DLGPROC proc;
    DWORD help;
};

// Tabs are added in this order, and s_lastPage is an index into it. The last two rows share a
// template and a help id and differ in title and procedure.
const PathPageRow kPathPages[] = {
    {20290, 225, GeneralPathsPageProc, 7051},
    {20291, 226, PluginPathsPageProc, 7061},
    {20417, 260, MapPathsPageProc, 7062},
    {31129, 260, XrefPathsPageProc, 7062},
};

} // namespace
} // namespace pathconfig

// The remembered page changes only after OK, so the dialog opens next time on the page where the
// user last confirmed.
void RunPathConfiguration(HWND owner)
{
    using namespace pathconfig;
    TabbedDialog tabs;
    tabs.Init(owner, getResMgr()->getHInst(kPathModule), kFrameTemplate, PathConfigDialogProc, FALSE, kFrameHelp);
    for (const PathPageRow& row : kPathPages)
        tabs.AddPage(PathString(row.title), TCIF_TEXT, 0, row.dialogTemplate, row.proc, row.help);
    if (tabs.RunTabbedDialog(s_lastPage) == IDOK)
        s_lastPage = s_confirmedPage;
}

// Shows the search path page as a modal dialog. The result is 1 after OK or closing, both of which
// store the paths, and 0 after Cancel. A list number other than kXrefPathList opens the map paths.
INT_PTR RunSearchPathsDialog(HWND owner, int list)
{
    using namespace pathconfig;
    return ModalDialogBoxA(getResMgr()->getHInst(kPathModule), MAKEINTRESOURCEA(260), owner,
                           list == kXrefPathList ? XrefPathsPageProc : MapPathsPageProc, 0);
}

// Resetting s_lastPage is enough: s_confirmedPage is set again by the next OK before it is read.
void ResetPathConfigPage()
{
    pathconfig::s_lastPage = 0;
}

// Inserts a folder and, if asked, all folders below it, each one ahead of its own subfolders. With
// insertAt 2 and a folder holding a and b, the lines land at 2, 3 and 4 and insertAt ends at 5. It
// answers the greatest line width, for the caller to widen the list with, or 0 when nothing was
// inserted.
int AddDirToList(HWND dialog, int listId, int& count, int& insertAt, const char* description, const char* path,
                 bool recurse, bool& stop, int limit)
{
    if (stop)
        return 0;
    HWND list = GetDlgItem(dialog, listId);
    const std::string line = description ? std::string(description) + "\t" + path : std::string(path);
    LRESULT at = LB_ERR;
    // At the limit nothing is inserted and `at` keeps its error value, so a full list and a failed
    // insertion end in the same warning below.
    if (count < limit)
        at = SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(insertAt), reinterpret_cast<LPARAM>(line.c_str()));
    if (at < 0) {
        const std::string text =
            std::string(pathconfig::PathString(pathconfig::kTooManyLinesString)) + " " + std::to_string(limit);
        ModalMessageBoxA(dialog, text.c_str(), AppString(IDS_PRODUCT_NAME), MB_OK | MB_ICONWARNING);
        // Ends the whole recursion: the levels above stop their loops and the warning appears
        // once, not for each remaining folder.
        stop = true;
        return 0;
    }
    pathconfig::SelectLine(list, static_cast<int>(at));
    ++count;
    // Moves on so that the next folder follows this one; inserting at the same place again would
    // reverse the order. When appending, -1 has to stay.
    if (insertAt >= 0)
        insertAt = static_cast<int>(at) + 1;
    int widest = pathconfig::LineWidth(list, line);
    if (!recurse)
        return widest;
    // By full path: the process directory stays where it is.
    // A drive root ("C:\\") ends with its separator already.
    std::string folder = path;
    // "C:\Work" gets a separator and is searched as "C:\Work\*", while "C:\" is searched as
    // "C:\*".
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    // A folder that can't be read keeps the line it already has; only its subfolders are missing.
    if (search == INVALID_HANDLE_VALUE)
        return widest;
    do {
        const std::string name = found.cFileName;
        // "." and ".." name the folder itself and its parent; following them would walk the same
        // folders over and over.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == "." || name == "..")
            continue;
        const std::string below = folder + name;
        // Subfolders take over the description of the folder the user chose.
        widest = std::max(widest,
                          AddDirToList(dialog, listId, count, insertAt, description, below.c_str(), true, stop, limit));
    } while (!stop && FindNextFileA(search, &found));
    // Reached after an early stop as well, so each level closes its own search handle.
    FindClose(search);
    return widest;
}
